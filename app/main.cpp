#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "coinhaven.h"
#include "style.h"

namespace {

// Without a display Qt would abort; say what is wrong and how to see the widget anyway.
bool display_missing() {
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    const auto unset = [](const char *name) {
        const char *value = std::getenv(name);
        return value == nullptr || *value == '\0';
    };
    return unset("QT_QPA_PLATFORM") && unset("DISPLAY") && unset("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

}  // namespace

int main(int argc, char *argv[]) {
    if (display_missing()) {
        std::fputs(
            "daygild: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); to see the widget "
            "without one, render it to PNG with build/tools/snapshot\n",
            stderr);
        return 2;
    }
#ifdef SIGXFSZ
    // Past a file-size limit the kernel would end the widget with SIGXFSZ in the middle of a
    // save; ignored, the write fails instead and the save is dropped like any other failure.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QApplication app(argc, argv);
    install_font_substitutes();
    auto *widget = new Coinhaven(SettingsLocations::from_environment());  // deleted when closed
    widget->show();
    return app.exec();
}
