// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <csignal>

#include <sys/resource.h>

// While it lives, files of this process cannot grow beyond `bytes`: a write past that fails, as
// on a full disk, instead of ending the process with SIGXFSZ. POSIX only.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &_before);
        _signal_before = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, _before.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_before);
        std::signal(SIGXFSZ, _signal_before);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

  private:
    rlimit _before{};
    void (*_signal_before)(int) = nullptr;
};
