// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/text_variable.h"

#include <QLabel>
#include <QLineEdit>

TextVariable::TextVariable(const QString &initial, QObject *parent)
    : QObject(parent), _value(initial) {
}

void TextVariable::set(const QString &value) {
    _value = value;
    emit written(_value);
}

void bind_label(QLabel *label, TextVariable *variable) {
    label->setText(variable->value());
    // QLabel ignores a text equal to the one it shows, so the four writes a second that leave
    // a figure unchanged cost no repaint.
    QObject::connect(variable, &TextVariable::written, label, &QLabel::setText);
}

void bind_field(QLineEdit *field, TextVariable *variable) {
    field->setText(variable->value());
    QObject::connect(field, &QLineEdit::textEdited, variable, &TextVariable::set);
    QObject::connect(variable, &TextVariable::written, field, [field](const QString &value) {
        if (field->text() != value) {
            field->setText(value);
        }
    });
}
