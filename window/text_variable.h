// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;

// An observable text: labels and fields bound to it always show its current value, a field
// writes it on every edit, and every write notifies at once, also when the text is unchanged.
class TextVariable : public QObject {
    Q_OBJECT
  public:
    explicit TextVariable(const QString &initial = {}, QObject *parent = nullptr);

    const QString &value() const { return _value; }
    void set(const QString &value);

  signals:
    void written(const QString &value);

  private:
    QString _value;
};

void bind_label(QLabel *label, TextVariable *variable);
void bind_field(QLineEdit *field, TextVariable *variable);
