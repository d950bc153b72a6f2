// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// How long programs take from exec to their first picture on an X server, and how much memory
// each then holds: bench_first_window RUNS -- PROGRAM_A ARGS... -- PROGRAM_B ARGS... [-- ...]
//
// The programs run in turn, A B A B..., on the server that DISPLAY names, each until it has shown
// its first picture and two seconds more. A program's first picture is the first drawing into a
// window that carries the program's process id (_NET_WM_PID, which Qt sets on its windows): the X
// Damage extension reports it the moment the server has it. Qt's windows have no background for
// the server to paint, so that drawing is the program's own. Prints each run, then each
// program's medians and their ratio to the last program's.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto SETTLE = std::chrono::seconds(2);
constexpr auto GIVE_UP = std::chrono::seconds(60);

struct Run {
    double first_picture_ms = 0;
    long rss_kib = 0;
};

[[noreturn]] void fail(const std::string &why) {
    std::fprintf(stderr, "bench_first_window: %s\n", why.c_str());
    std::exit(1);
}

class XWatch {
  public:
    XWatch() : _connection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(_connection)) {
            fail("cannot connect to the X server at DISPLAY");
        }
        const xcb_query_extension_reply_t *damage =
            xcb_get_extension_data(_connection, &xcb_damage_id);
        if (!damage || !damage->present) {
            fail("the X server has no Damage extension");
        }
        _damage_event = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(_connection,
                                            xcb_damage_query_version(_connection, 1, 1), nullptr));
        _root = xcb_setup_roots_iterator(xcb_get_setup(_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(_connection, _root, XCB_CW_EVENT_MASK, &mask);
        xcb_intern_atom_reply_t *pid_atom = xcb_intern_atom_reply(
            _connection, xcb_intern_atom(_connection, 0, 11, "_NET_WM_PID"), nullptr);
        _pid_atom = pid_atom->atom;
        free(pid_atom);
        xcb_flush(_connection);
    }
    ~XWatch() { xcb_disconnect(_connection); }

    // Waits for the first drawing into a window of process `pid`; false if none comes in time.
    bool wait_for_picture_of(pid_t pid, Clock::time_point deadline) {
        pollfd connection{xcb_get_file_descriptor(_connection), POLLIN, 0};
        while (Clock::now() < deadline) {
            while (auto *raw = xcb_poll_for_event(_connection)) {
                const std::unique_ptr<xcb_generic_event_t, decltype(&free)> event(raw, &free);
                if (is_first_picture(event.get(), pid)) {
                    return true;
                }
            }
            if (xcb_connection_has_error(_connection)) {
                fail("the X server went away");
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            poll(&connection, 1, static_cast<int>(std::max<long>(left.count(), 0)));
        }
        return false;
    }

  private:
    // Every new window is watched for drawing; the first drawing into one of `pid` ends the wait.
    bool is_first_picture(const xcb_generic_event_t *event, pid_t pid) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto *created = reinterpret_cast<const xcb_create_notify_event_t *>(event);
            xcb_damage_create(_connection, xcb_generate_id(_connection), created->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(_connection);
            return false;
        }
        if (type == _damage_event) {
            const auto *damaged = reinterpret_cast<const xcb_damage_notify_event_t *>(event);
            return pid_of(damaged->drawable) == pid;
        }
        return false;
    }

    long pid_of(xcb_window_t window) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
            xcb_get_property_reply(
                _connection,
                xcb_get_property(_connection, 0, window, _pid_atom, XCB_ATOM_CARDINAL, 0, 1),
                nullptr),
            &free);
        if (!reply || xcb_get_property_value_length(reply.get()) < 4) {
            return -1;
        }
        return *static_cast<uint32_t *>(xcb_get_property_value(reply.get()));
    }

    xcb_connection_t *_connection;
    xcb_window_t _root = 0;
    xcb_atom_t _pid_atom = 0;
    uint8_t _damage_event = 0;
};

long rss_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

Run run_once(XWatch &watch, const std::vector<char *> &command) {
    const Clock::time_point started = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(command[0], command.data());
        std::perror(command[0]);
        _exit(127);
    }
    const bool shown = watch.wait_for_picture_of(pid, started + GIVE_UP);
    const Clock::time_point pictured = Clock::now();
    std::this_thread::sleep_for(SETTLE);
    const long rss = rss_kib(pid);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!shown) {
        fail(std::string(command[0]) + " showed nothing within a minute");
    }
    return {std::chrono::duration<double, std::milli>(pictured - started).count(), rss};
}

template <class Value>
Value median(std::vector<Value> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char *argv[]) {
    const char *const usage =
        "usage: bench_first_window RUNS -- PROGRAM_A ARGS... -- PROGRAM_B ARGS... [-- ...]";
    if (argc < 5 || std::string(argv[2]) != "--") {
        fail(usage);
    }
    const int runs = std::atoi(argv[1]);
    std::vector<std::vector<char *>> commands;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "--") {
            commands.emplace_back();
        } else {
            commands.back().push_back(argv[i]);
        }
    }
    const bool empty = std::any_of(commands.begin(), commands.end(),
                                   [](const auto &command) { return command.empty(); });
    if (commands.size() < 2 || empty || runs < 1) {
        fail(usage);
    }
    for (auto &command : commands) {
        command.push_back(nullptr);
    }
    XWatch watch;
    std::vector<std::vector<double>> times(commands.size());
    std::vector<std::vector<long>> memory(commands.size());
    for (int run = 0; run < runs; ++run) {
        for (std::size_t which = 0; which < commands.size(); ++which) {
            const Run result = run_once(watch, commands[which]);
            times[which].push_back(result.first_picture_ms);
            memory[which].push_back(result.rss_kib);
            std::printf("%c run %d: first picture %.1f ms, RSS %ld KiB\n",
                        static_cast<char>('A' + which), run + 1, result.first_picture_ms,
                        result.rss_kib);
        }
    }
    const double last_time = median(times.back());
    const auto last_rss = static_cast<double>(median(memory.back()));
    for (std::size_t which = 0; which < commands.size(); ++which) {
        const double time = median(times[which]);
        const long rss = median(memory[which]);
        std::printf("%c median: first picture %.1f ms (%.3f of the last), RSS %ld KiB (%.3f)\n",
                    static_cast<char>('A' + which), time, time / last_time, rss,
                    static_cast<double>(rss) / last_rss);
    }
}
