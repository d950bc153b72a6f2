// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// A running copy (running_copy.h) in a process of its own, for the tests that stall or stop one
// copy in the middle of its work. It follows lines on standard input and answers each with one
// line:
//   edit MEMBER TEXT   the user changes monthly_salary or workdays    -> "edited"
//   save               a save, waiting for the lock as a closing copy -> "saved SALARY WORKDAYS"
//                                                                        or "failed REASON"
//   show               what the copy shows                            -> "shows SALARY WORKDAYS"
// Usage: shared_copy_helper ROOT
#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

#include "running_copy.h"

namespace {

void answer(const std::string &line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string shown(const RunningCopy &copy) {
    return copy.shown.monthly_salary + ' ' + copy.shown.workdays;
}

}  // namespace

int main(int argc, char *argv[]) {
    if (argc != 2) {
        return 2;
    }
    const QCoreApplication application(argc, argv);
    RunningCopy copy(SettingsLocations::under(QString::fromLocal8Bit(argv[1])));
    for (std::string command; std::cin >> command;) {
        if (command == "edit") {
            std::string member;
            std::string text;
            std::cin >> member >> text;
            copy.edit([&](SavedSettings &shown) {
                (member == "workdays" ? shown.workdays : shown.monthly_salary) = text;
            });
            answer("edited");
        } else if (command == "save") {
            const SaveResult result = copy.save();
            answer(result ? "saved " + shown(copy) : "failed " + result.reason().toStdString());
        } else if (command == "show") {
            answer("shows " + shown(copy));
        } else {
            return 2;
        }
    }
    return 0;
}
