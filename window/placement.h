#pragma once

#include <Qt>

class QBoxLayout;
class QWidget;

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
