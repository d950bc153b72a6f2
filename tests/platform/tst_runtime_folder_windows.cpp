// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// Where the locks of running widgets lie on Windows: a folder of the widget's own in the user's
// local application data, found as the system's known folder, the same whatever %TEMP%, %TMP%
// or %LOCALAPPDATA% say in a start.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "platform/runtime_folder.h"

class TestRuntimeFolder : public QObject {
    Q_OBJECT

  private slots:
    void the_runtime_folder_is_one_whatever_the_environment_says() {
        const RuntimeFolder folder = runtime_folder();
        QVERIFY2(folder.problem.isEmpty(), qPrintable(folder.problem));
        QVERIFY(QFileInfo(folder.path).isDir());
        QCOMPARE(QFileInfo(folder.path).fileName(), QStringLiteral("Daygild"));

        const QTemporaryDir elsewhere;
        const char *const names[] = {"TEMP", "TMP", "LOCALAPPDATA"};
        QByteArray saved[3];
        for (int i = 0; i < 3; ++i) {
            saved[i] = qgetenv(names[i]);
            qputenv(names[i], QDir::toNativeSeparators(elsewhere.path()).toLocal8Bit());
        }
        const RuntimeFolder again = runtime_folder();
        for (int i = 0; i < 3; ++i) {
            qputenv(names[i], saved[i]);
        }
        QCOMPARE(again.path, folder.path);
        QVERIFY(!folder.path.startsWith(elsewhere.path(), Qt::CaseInsensitive));
    }
};

QTEST_GUILESS_MAIN(TestRuntimeFolder)
#include "tst_runtime_folder_windows.moc"
