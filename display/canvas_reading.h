// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QString>

class QWidget;

// What a screen reader is told of a painted canvas, which it cannot read off the pixels: a text
// and, for a bar, the value it shows. Setting it tells no one, so it may follow every refresh;
// announce() tells screen readers, at a pace the owner chooses. A screen reader is given the
// reading through now(), once the owner has been asked for a current one, since the figures may
// not follow the clock while nobody sees them.
class CanvasReading : public QObject {
    Q_OBJECT
  public:
    // What an announcement says changed: the canvas's name (a text) or its value (a bar).
    enum class Announces { name, value };

    CanvasReading(Announces announces, QWidget *canvas);

    void set(const QString &text, double value = 0.0);
    const QString &text() const { return _text; }
    double value() const { return _value; }

    // The reading as a screen reader is given it.
    const CanvasReading &now();
    void announce();

  signals:
    // A screen reader asks: the owner may set a current reading before it is given.
    void wanted();

  private:
    QWidget *_canvas;
    Announces _announces;
    QString _text;
    double _value = 0.0;
};
