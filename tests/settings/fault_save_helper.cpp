// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// Saves settings through save_settings_file while libfiu makes POSIX calls of that one save
// fail, for tst_save_faults. Runs with libfiu's POSIX wrappers preloaded (LD_PRELOAD of
// fiu_posix_preload.so), which ask this program's callback before each wrapped call.
//   fault_save_helper ROOT count            no call fails
//   fault_save_helper ROOT nth N ERROR      the N-th wrapped call (from 1) fails with ERROR
//   fault_save_helper ROOT random SEED P    each wrapped call fails with P percent chance and
//                                           an error drawn from the four below
// After that save it prints "saved" or "failed" and every wrapped call it made, in order, a
// failed one as "name!ERROR"; then it waits for a line on stdin (the test looks at the file
// meanwhile), saves the next settings with no fault and prints "saved" or "failed".
#include <QString>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <random>
#include <string>

#include <fiu-control.h>
#include <fiu.h>

#include "saved_texts.h"
#include "settings/config_writer.h"

namespace {

// Every failure point of the preloaded wrappers that a save may pass through.
constexpr std::array<const char *, 10> POINTS = {
    "posix/io/oc/open",    "posix/io/oc/close",       "posix/io/rw/write",
    "posix/io/rw/pwrite",  "posix/io/rw/writev",      "posix/io/rw/ftruncate",
    "posix/io/sync/fsync", "posix/io/sync/fdatasync", "posix/io/dir/rename",
    "posix/io/dir/unlink",
};

struct Error {
    const char *name;
    int number;
};

constexpr std::array<Error, 4> ERRORS = {{
    {"ENOSPC", ENOSPC},
    {"EIO", EIO},
    {"EDQUOT", EDQUOT},
    {"EACCES", EACCES},
}};

enum class Mode { COUNT, NTH, RANDOM };

struct Plan {
    Mode mode = Mode::COUNT;
    bool armed = false;
    int nth = 0;
    int nth_error = 0;
    std::mt19937 random;
    int percent = 0;
    int calls = 0;
    std::string passed;  // the calls made while armed
};

Plan plan;

const Error *error_named(const char *name) {
    for (const Error &error : ERRORS) {
        if (std::strcmp(error.name, name) == 0) {
            return &error;
        }
    }
    return nullptr;
}

// libfiu's question before each wrapped call: fail it or not. The wrapper sets errno to what
// failinfo holds.
int decide(const char *name, int *, void **failinfo, unsigned int *) {
    if (!plan.armed) {
        return 0;
    }
    ++plan.calls;
    const Error *error = nullptr;
    if (plan.mode == Mode::NTH && plan.calls == plan.nth) {
        error = &ERRORS[plan.nth_error];
    } else if (plan.mode == Mode::RANDOM &&
               std::uniform_int_distribution<int>(0, 99)(plan.random) < plan.percent) {
        error =
            &ERRORS[std::uniform_int_distribution<std::size_t>(0, ERRORS.size() - 1)(plan.random)];
    }
    plan.passed.append(" ").append(name);
    if (error == nullptr) {
        return 0;
    }
    plan.passed.append("!").append(error->name);
    *failinfo = reinterpret_cast<void *>(static_cast<std::intptr_t>(error->number));
    return 1;
}

bool read_plan(int argc, char *argv[]) {
    const std::string mode = argv[2];
    if (mode == "count" && argc == 3) {
        return true;
    }
    if (mode == "nth" && argc == 5) {
        const Error *error = error_named(argv[4]);
        plan.mode = Mode::NTH;
        plan.nth = std::atoi(argv[3]);
        plan.nth_error = error ? static_cast<int>(error - ERRORS.data()) : -1;
        return plan.nth > 0 && error != nullptr;
    }
    if (mode == "random" && argc == 5) {
        plan.mode = Mode::RANDOM;
        plan.random.seed(
            static_cast<std::mt19937::result_type>(std::strtoul(argv[3], nullptr, 10)));
        plan.percent = std::atoi(argv[4]);
        return true;
    }
    return false;
}

void say(const char *outcome, const std::string &calls = {}) {
    std::printf("%s%s\n", outcome, calls.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char *argv[]) {
    if (argc < 3 || !read_plan(argc, argv) || fiu_init(0) != 0) {
        return 2;
    }
    for (const char *point : POINTS) {
        if (fiu_enable_external(point, 1, nullptr, 0, decide) != 0) {
            return 2;
        }
    }
    const SettingsLocations locations = SettingsLocations::under(QString::fromLocal8Bit(argv[1]));

    plan.armed = true;
    const bool saved = static_cast<bool>(save_folders_and_file(locations, small_settings()));
    plan.armed = false;
    say(saved ? "saved" : "failed", plan.passed);

    std::string line;
    if (!std::getline(std::cin, line)) {
        return 3;
    }
    say(save_folders_and_file(locations, next_settings()) ? "saved" : "failed");
    return 0;
}
