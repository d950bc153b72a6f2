// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

class Coinhaven;

// What the whole application shares, however many windows it makes: Qt's own texts in Chinese
// (see install_qt_translations) and the tooltips in the widget's colours. Once, before the first
// window; the program's main() and the widget tests' call it alike.
void set_up_application();

// The application's icon, set once `window` has shown its first picture.
void set_icon_after_first_picture(Coinhaven *window);
