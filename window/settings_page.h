// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

class RestDaysRow;
class TextVariable;

// The settings page, built as it is made, top to bottom: the heading with its auto-save note,
// the panel with the daily salary, the four labelled fields in two columns of equal width, the
// error line, the hint and the row of rest days under its caption. Its fields edit the settings'
// text variables and its labels follow the others, also while the page is hidden.
class SettingsPage : public QWidget {
    Q_OBJECT
  public:
    // The text variables the page shows.
    struct Variables {
        TextVariable *salary;
        TextVariable *workdays;
        TextVariable *start;
        TextVariable *end;
        TextVariable *daily;
        TextVariable *error;
    };

    SettingsPage(const Variables &variables, QWidget *parent);

    // The window shows the rest days in it and takes the user's edits from it.
    RestDaysRow *rest_days_row() const { return _rest_days_row; }

  private:
    RestDaysRow *_rest_days_row;
};
