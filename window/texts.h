#pragma once

#include <QString>

// Every text the widget shows, in one place; the engine's figures and status lines are its own.
namespace texts {

inline const QString APP_NAME = QStringLiteral("Daygild");

// Title bar. The page button names the page it leads to; the pin button shows the current state.
inline const QString OPEN_SETTINGS = QStringLiteral("设置");
inline const QString BACK = QStringLiteral("返回");
inline const QString ON_TOP = QStringLiteral("置顶");
inline const QString NOT_ON_TOP = QStringLiteral("普通");
inline const QString CLOSE = QStringLiteral("×");
inline const QString START_AT_LOGIN = QStringLiteral("开机启动");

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

}  // namespace texts
