// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <array>

// Every text the widget shows, in one place; the engine's figures and status lines are its own.
namespace texts {

inline const QString APP_NAME = QStringLiteral(DAYGILD_PRODUCT_NAME);

// The window's commands, on the title bar and in its menu. The page switch names the page it
// leads to; the pin button shows the current state.
inline const QString OPEN_SETTINGS = QStringLiteral("设置");
inline const QString BACK = QStringLiteral("返回");
inline const QString ON_TOP = QStringLiteral("置顶");
inline const QString NOT_ON_TOP = QStringLiteral("普通");
inline const QString CLOSE = QStringLiteral("×");
inline const QString CLOSE_NAME = QStringLiteral("关闭");
inline const QString START_AT_LOGIN = QStringLiteral("开机启动");
inline const QString QUIT = QStringLiteral("退出");

// What a click on each title button does, said when the pointer rests on it.
inline const QString OPEN_SETTINGS_TIP = QStringLiteral("打开设置（也可双击金额）");
inline const QString BACK_TIP = QStringLiteral("返回主页（Esc）");
inline const QString ON_TOP_TIP = QStringLiteral("点击后不再保持在最前");
inline const QString NOT_ON_TOP_TIP = QStringLiteral("点击后保持在最前");
// Where the desktop keeps no window above the others: the pin's tooltip and its menu entry.
inline const QString ON_TOP_UNAVAILABLE = QStringLiteral("此桌面不支持置顶");
inline const QString CLOSE_TIP = QStringLiteral("关闭（Esc）");

// What a screen reader calls the pin button, by what it switches rather than by its label, and
// the bar, which shows no text.
inline const QString PIN_NAME = QStringLiteral("置顶");
inline const QString SHIFT_PROGRESS_NAME = QStringLiteral("班次进度");

// Main page, before the first refresh fills it.
inline const QString EARNED_CAPTION = QStringLiteral("今天已经赚到");
inline const QString NO_AMOUNT_YET = QStringLiteral("¥0.00");
inline const QString NOT_COMPUTED_YET = QStringLiteral("等待计算");

// Settings page.
inline const QString SETTINGS_HEADING = QStringLiteral("薪资设置");
inline const QString SAVES_ITSELF = QStringLiteral("自动保存");
inline const QString DAILY_SALARY_CAPTION = QStringLiteral("自动计算日薪");
inline const QString MONTHLY_SALARY_LABEL = QStringLiteral("月薪（元）");
inline const QString WORKDAYS_LABEL = QStringLiteral("每月计薪工作日");
inline const QString START_TIME_LABEL = QStringLiteral("上班时间");
inline const QString END_TIME_LABEL = QStringLiteral("下班时间");
inline const QString TIME_FORMAT_HINT = QStringLiteral("时间格式 HH:MM · 支持跨午夜班次");
inline const QString REST_DAYS_CAPTION = QStringLiteral("休息日");
// The weekdays, Monday first: as the row of rest days shows them, and as a screen reader names
// them.
inline const std::array<QString, 7> WEEKDAY_LABELS = {
    QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
    QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("日")};
inline const std::array<QString, 7> WEEKDAY_NAMES = {
    QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
    QStringLiteral("星期四"), QStringLiteral("星期五"), QStringLiteral("星期六"),
    QStringLiteral("星期日")};

}  // namespace texts
