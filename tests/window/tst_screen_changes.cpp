// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The widget while the screens change under it: a monitor pulled out, a screen made smaller.
// Qt's offscreen platform is given new screens at run time, as the window system would tell of
// them; the widget must stay within reach and save where it went.
#include <qpa/qplatformnativeinterface.h>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "native_text.h"
#include "test_files.h"
#include "widget_test_main.h"
#include "window/coinhaven.h"

namespace {

struct Screen {
    const char *name;
    QRect geometry;
};

// The first screen named is the primary one.
bool set_screens(const QList<Screen> &screens) {
    QJsonArray list;
    for (const Screen &screen : screens) {
        list.append(QJsonObject{{"name", screen.name},
                                {"x", screen.geometry.x()},
                                {"y", screen.geometry.y()},
                                {"width", screen.geometry.width()},
                                {"height", screen.geometry.height()},
                                {"logicalDpi", 96}});
    }
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    using SetConfiguration = void (*)(const QJsonObject &, QPlatformNativeInterface *);
    const auto set = reinterpret_cast<SetConfiguration>(
        native->nativeResourceForIntegration("setConfiguration"));
    if (!set) {
        return false;
    }
    set(QJsonObject{{"screens", list}}, native);
    // A new size of a screen that stays comes as an event, as from a window system.
    QCoreApplication::processEvents();
    const QList<QScreen *> now = QGuiApplication::screens();
    return now.size() == screens.size() &&
           std::all_of(screens.begin(), screens.end(), [&](const Screen &screen) {
               return std::any_of(now.begin(), now.end(), [&](const QScreen *present) {
                   return present->name() == screen.name && present->geometry() == screen.geometry;
               });
           });
}

const Screen MAIN{"1 main", QRect(0, 0, 1920, 1080)};
const Screen RIGHT{"2 right", QRect(1920, 0, 1920, 1080)};
const Screen SMALLER_RIGHT{"2 right", QRect(1920, 0, 1280, 1024)};

}  // namespace

class TestScreenChanges : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root;
    QPointer<Coinhaven> widget;

    QString settings_path() const { return root->filePath("Goldmere/settings.json"); }
    QByteArray saved() const { return read_file(settings_path()); }
    void start_widget_at(QPoint place) {
        write_file(settings_path(),
                   QStringLiteral("{\"x\": %1, \"y\": %2}").arg(place.x()).arg(place.y()).toUtf8());
        widget = new Coinhaven(SettingsLocations::under(root->path()));
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        QCOMPARE(widget->pos(), place);
    }

  private slots:
    void init() {
        root = std::make_unique<QTemporaryDir>();
        QVERIFY2(set_screens({MAIN, RIGHT}), "the offscreen platform took no new screens");
    }
    void cleanup() { delete widget; }

    void a_change_of_the_screens_keeps_the_widget_within_reach_data() {
        QTest::addColumn<QList<Screen>>("screens");
        QTest::addColumn<QPoint>("place");
        const QPoint start(3300, 500);  // on the right-hand monitor
        // 30 px from the right edge and 60 px below the top of the primary screen.
        const QPoint home(1500, 60);
        QTest::newRow("the monitor it stood on pulled out") << QList<Screen>{MAIN} << home;
        QTest::newRow("that monitor made smaller") << QList<Screen>{MAIN, SMALLER_RIGHT} << home;
        QTest::newRow("the other one pulled out") << QList<Screen>{RIGHT} << start;
        QTest::newRow("one more plugged in")
            << QList<Screen>{MAIN, RIGHT, {"3 above", QRect(0, -1080, 1920, 1080)}} << start;
    }
    void a_change_of_the_screens_keeps_the_widget_within_reach() {
        QFETCH(QList<Screen>, screens);
        QFETCH(QPoint, place);
        start_widget_at({3300, 500});
        QVERIFY(set_screens(screens));
        QTRY_COMPARE(widget->pos(), place);
        if (place == QPoint(3300, 500)) {
            QTest::qWait(600);  // past the save's delay: a move would have been saved by now
            QCOMPARE(widget->pos(), place);
            QVERIFY(saved().startsWith("{\"x\""));  // still the file the test wrote
        } else {
            // Saved there, as after a drag.
            QTRY_VERIFY2(saved().contains(native_text(QStringLiteral("\"x\": %1,\n  \"y\": %2,")
                                                          .arg(place.x())
                                                          .arg(place.y())
                                                          .toUtf8())),
                         saved().constData());
        }
    }
};

DAYGILD_WIDGET_TEST_MAIN(TestScreenChanges)
#include "tst_screen_changes.moc"
