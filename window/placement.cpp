/*
 * Wraps the widget in a nested layout whose margins are the gaps; `stretch` applies to that whole
 * band.
 */
#include "window/placement.h"

#include <QBoxLayout>
#include <QWidget>

void place(QBoxLayout *box, QWidget *widget, Gaps gaps, Qt::Alignment alignment, int stretch) {
    auto *band = new QVBoxLayout;
    band->setContentsMargins(gaps.left, gaps.above, gaps.right, gaps.below);
    band->setSpacing(0);
    band->addWidget(widget, 0, alignment);
    box->addLayout(band, stretch);
}
