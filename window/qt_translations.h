// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

// Qt's own texts, such as the entries of a field's edit menu, in Chinese like every other text
// of the widget: Qt's translations, built into the program, for the whole application. Once per
// application, however many widgets are made.
void install_qt_translations();
