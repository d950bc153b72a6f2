// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The least any X client can do at the widget's pace, as the floor under every toolkit: libxcb
// alone, one window of the widget's size, and every 1/RATE s (16 a second, the widget's frames
// and refreshes together; `--rate 12.5` for its frames alone) six images of 15 × 22 pixels, about
// the 8 KB the widget sends for its six stars in a frame, put in the request itself as the widget
// does without MIT-SHM, and one flush. It sleeps to an absolute time, so each frame is one
// wake-up, and reads the server's events only then.
#include <time.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint16_t WIDTH = 390;
constexpr std::uint16_t HEIGHT = 252;
constexpr std::uint16_t IMAGE_WIDTH = 15;
constexpr std::uint16_t IMAGE_HEIGHT = 22;
constexpr std::array<std::int16_t, 6> IMAGE_X{60, 120, 170, 220, 280, 320};
constexpr std::uint32_t BACKGROUND = 0x16130d;
constexpr std::uint32_t GOLD = 0xf5c451;
constexpr long NANOSECONDS = 1'000'000'000;

double rate_from(int argc, char *argv[]) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--rate") {
            return std::strtod(argv[i + 1], nullptr);
        }
    }
    return 16;
}

void advance(timespec &at, long nanoseconds) {
    at.tv_nsec += nanoseconds;
    at.tv_sec += at.tv_nsec / NANOSECONDS;
    at.tv_nsec %= NANOSECONDS;
}

}  // namespace

int main(int argc, char *argv[]) {
    const double rate = rate_from(argc, argv);
    if (!(rate > 0)) {
        return 2;
    }
    int screen_number = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screen_number);
    if (xcb_connection_has_error(connection)) {
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen_number; ++i) {
        xcb_screen_next(&screens);
    }
    const xcb_screen_t *screen = screens.data;

    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t values[] = {BACKGROUND, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, WIDTH, HEIGHT,
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    constexpr std::string_view NAME = "bench_bare_xcb";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, NAME.size(), NAME.data());
    const xcb_gcontext_t context = xcb_generate_id(connection);
    xcb_create_gc(connection, context, window, 0, nullptr);
    xcb_map_window(connection, window);
    xcb_flush(connection);

    // 32 bits a pixel, as the server takes a depth of 24; the shade moves a little each frame.
    std::vector<std::uint32_t> pixels(IMAGE_WIDTH * IMAGE_HEIGHT);
    const long period = static_cast<long>(NANOSECONDS / rate);
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (std::uint32_t tick = 0;; ++tick) {
        advance(next, period);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) != 0) {
        }
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            std::free(event);
        }
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = (i + tick) % 7 == 0 ? GOLD : BACKGROUND;
        }
        for (const std::int16_t x : IMAGE_X) {
            xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, context, IMAGE_WIDTH,
                          IMAGE_HEIGHT, x, 80, 0, screen->root_depth,
                          static_cast<std::uint32_t>(pixels.size() * sizeof pixels[0]),
                          reinterpret_cast<const std::uint8_t *>(pixels.data()));
        }
        xcb_flush(connection);
        if (xcb_connection_has_error(connection)) {
            return 1;
        }
    }
}
