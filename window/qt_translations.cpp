// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/qt_translations.h"

#include <QCoreApplication>
#include <QTranslator>

void install_qt_translations() {
    const QString name = QStringLiteral("qtbase_zh_CN");
    // The named child of the application marks an earlier call, so the application object must
    // exist before this runs.
    if (QCoreApplication::instance()->findChild<QTranslator *>(name, Qt::FindDirectChildrenOnly)) {
        return;
    }
    auto *translator = new QTranslator(QCoreApplication::instance());
    translator->setObjectName(name);
    // After a failed load the translator stays as that child, so later calls return early.
    if (translator->load(name, QStringLiteral(":/translations"))) {
        QCoreApplication::installTranslator(translator);
    }
}
