// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <Qt>
#include <string_view>

class QBoxLayout;
class QFont;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

// What the window's parts are built with: plain elements named for tests and tools, columns and
// rows with no room of their own, elements placed in bands with gaps around them, and labels in
// a palette colour.

// Empty space outside an element, per side, in pixels.
struct Gaps {
    int left = 0;
    int right = 0;
    int above = 0;
    int below = 0;
};

// Adds `widget` to `box` in a band of its own with the given gaps around it. With no alignment
// it fills the band across; otherwise it keeps its own size and is aligned inside the band.
void place(QBoxLayout *box, QWidget *widget, Gaps gaps, Qt::Alignment alignment = {},
           int stretch = 0);

// A column or a row laid out in `widget`, with no margins and no spacing: every gap is named.
QVBoxLayout *column_of(QWidget *widget);
QHBoxLayout *row_of(QWidget *widget);

// A plain element with the name tests and tools find it by.
QWidget *named_widget(const char *name, QWidget *parent);

// A label in palette colour `colour`; `name`, when given, is its object name.
QLabel *make_label(const QString &text, std::string_view colour, const QFont &font, QWidget *parent,
                   const char *name = nullptr);

// Labels whose text follows a variable get a fixed size, one line high, so that a new text
// repaints the label alone instead of laying out the whole window again.
void fix_label_size(QLabel *label, int width);
