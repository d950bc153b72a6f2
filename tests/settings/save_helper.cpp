// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// Saves settings through save_settings_file for the crash-safety tests:
//   save_helper ROOT loop         saves the small and the large settings in turn until killed,
//                                 saying "saving" once the first save is on disk;
//   save_helper ROOT once small|large...
//                                 saves each named settings once, in order, and says "saved"
//                                 or "failed" for each.
#include <QElapsedTimer>
#include <QString>
#include <cstdio>
#include <cstring>

#include "saved_texts.h"
#include "settings/config_writer.h"

namespace {

// A safety net for a test that dies without killing its helper: the loop ends by itself.
constexpr qint64 LONGEST_LOOP_MS = 60 * 1000;

int save_in_a_loop(const SettingsLocations &locations) {
    if (!save_folders_and_file(locations, small_settings())) {
        return 1;
    }
    std::puts("saving");
    std::fflush(stdout);
    QElapsedTimer running;
    running.start();
    for (bool large = true; running.elapsed() < LONGEST_LOOP_MS; large = !large) {
        save_folders_and_file(locations, large ? large_settings() : small_settings());
    }
    return 0;
}

}  // namespace

int main(int argc, char *argv[]) {
    if (argc < 3) {
        return 2;
    }
    const SettingsLocations locations = SettingsLocations::under(QString::fromLocal8Bit(argv[1]));
    if (std::strcmp(argv[2], "loop") == 0) {
        return save_in_a_loop(locations);
    }
    if (std::strcmp(argv[2], "once") != 0) {
        return 2;
    }
    for (int i = 3; i < argc; ++i) {
        const bool large = std::strcmp(argv[i], "large") == 0;
        const bool saved = static_cast<bool>(
            save_folders_and_file(locations, large ? large_settings() : small_settings()));
        std::puts(saved ? "saved" : "failed");
    }
    return 0;
}
