// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// Renders the widget to a PNG without a display, at a chosen moment and with chosen settings:
//   snapshot --out main.png [--page main|settings] [--at "2026-12-14 13:30[:SS]"]
//            [--salary 10000] [--workdays 21.75] [--start 09:00] [--end 18:00]
//            [--rest-days 6,7] [--dpr 2]
#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>

#include "window/application_setup.h"
#include "window/coinhaven.h"
#include "window/settings_fields.h"
#include "window/title_button.h"

namespace {

Moment moment_from(const QString &text) {
    const QDateTime at =
        QDateTime::fromString(text, text.size() > 16 ? "yyyy-MM-dd HH:mm:ss" : "yyyy-MM-dd HH:mm");
    if (!at.isValid()) {
        return local_now();
    }
    const QDate date = at.date();
    const QTime time = at.time();
    return make_moment(date.year(), static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()), time.hour(), time.minute(),
                       time.second());
}

// Lets the deferred refresh and any pending layout run, as the event loop would on screen.
void settle(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

}  // namespace

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--dpr") == 0) {
            qputenv("QT_SCALE_FACTOR", argv[i + 1]);
        }
    }
    QApplication app(argc, argv);
    set_up_application();
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption out({"o", "out"}, "PNG file to write.", "file");
    const QCommandLineOption page("page", "main or settings.", "page", "main");
    const QCommandLineOption at("at", "Local moment, yyyy-MM-dd HH:mm[:ss].", "moment");
    const QCommandLineOption salary("salary", "Monthly salary field text.", "text");
    const QCommandLineOption workdays("workdays", "Workdays field text.", "text");
    const QCommandLineOption start("start", "Start time field text.", "text");
    const QCommandLineOption end("end", "End time field text.", "text");
    const QCommandLineOption rest_days("rest-days", "Rest weekdays, Monday 1 … Sunday 7.", "list");
    const QCommandLineOption dpr("dpr", "Device pixel ratio.", "ratio", "1");
    parser.addOptions({out, page, at, salary, workdays, start, end, rest_days, dpr});
    parser.process(app);
    if (!parser.isSet(out)) {
        std::fputs("snapshot: --out is required\n", stderr);
        return 2;
    }

    const Moment now = parser.isSet(at) ? moment_from(parser.value(at)) : local_now();
    // An empty settings folder of its own: the picture shows the defaults and the options given.
    const QTemporaryDir settings_root;
    auto *widget =
        new Coinhaven(SettingsLocations::under(settings_root.path()), [now] { return now; });
    // Set as an edit of the field would set them.
    const auto apply = [&](const QCommandLineOption &option, const char *variable) {
        if (parser.isSet(option)) {
            widget->findChild<TextVariable *>(variable)->set(parser.value(option));
        }
    };
    apply(salary, "salary_var");
    apply(workdays, "workdays_var");
    apply(start, "start_var");
    apply(end, "end_var");
    if (parser.isSet(rest_days)) {
        RestDays days;
        for (const QString &day : parser.value(rest_days).split(',')) {
            days.set(day.toInt(), true);
        }
        widget->findChild<SettingsFields *>("settings_fields")->set_rest_days(days);
    }
    widget->show();
    if (parser.value(page) == "settings") {
        widget->findChild<QAbstractButton *>("page_button")->click();
    }
    settle(400);

    const bool saved = widget->grab().save(parser.value(out));
    delete widget;
    return saved ? 0 : 1;
}
