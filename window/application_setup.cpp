// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/application_setup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include "style/style.h"
#include "window/coinhaven.h"
#include "window/qt_translations.h"

namespace {

// The icon ships in "assets" beside the program's own files, wherever a link to it was started.
const QString &icon_file() {
    static const QString path =
        QDir(QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath())
            .filePath(QStringLiteral("assets/goldmere.ico"));
    return path;
}

void set_icon() {
    if (QFileInfo::exists(icon_file())) {
        QApplication::setWindowIcon(QIcon(icon_file()));
    }
}

}  // namespace

void set_up_application() {
    install_tooltip_style();
    install_qt_translations();
}

// Reading the icon (seven sizes in the .ico, through an image plug-in) took a tenth of the start:
// it follows the first picture instead of delaying it.
void set_icon_after_first_picture(Coinhaven *window) {
    QObject::connect(
        window, &Coinhaven::exposed, window, &set_icon,
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}
