// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/page_layout.h"

#include <QBoxLayout>
#include <QLabel>
#include <QWidget>

#include "style/style.h"

// The widget sits in a nested layout whose margins are the gaps, so `stretch` shares out the box's
// spare room among bands, gaps included.
void place(QBoxLayout *box, QWidget *widget, Gaps gaps, Qt::Alignment alignment, int stretch) {
    auto *band = new QVBoxLayout;
    // Qt takes left, top, right, bottom, which is not the order of the fields in Gaps.
    band->setContentsMargins(gaps.left, gaps.above, gaps.right, gaps.below);
    band->setSpacing(0);
    band->addWidget(widget, 0, alignment);
    box->addLayout(band, stretch);
}

QVBoxLayout *column_of(QWidget *widget) {
    // Constructing with `widget` installs the layout on it; a widget holds one layout, so call
    // this or row_of once per widget.
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

QHBoxLayout *row_of(QWidget *widget) {
    auto *row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}

QWidget *named_widget(const char *name, QWidget *parent) {
    auto *widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel *make_label(const QString &text, std::string_view colour, const QFont &font, QWidget *parent,
                   const char *name) {
    auto *label = new QLabel(text, parent);
    if (name) {
        label->setObjectName(QString::fromLatin1(name));
    }
    label->setFont(font);
    // A copy is changed and set back, so the label's other palette roles stay as they were.
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, qcolor(colour));
    label->setPalette(colours);
    return label;
}

void fix_label_size(QLabel *label, int width) {
    // The height comes from the label's current font, so set the font first.
    label->setFixedSize(width, label->fontMetrics().height());
}
