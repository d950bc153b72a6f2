// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QRect>
#include <span>
#include <vector>

namespace display {

// Rectangles that cover `boxes` and that QRegion::setRects takes as they are: boxes whose rows
// overlap share one band of rows, and in a band the boxes that meet or touch side by side become
// one; bands run top to bottom, boxes in a band left to right. A region made of a frame's few
// star boxes by uniting them is cut into a piece for every change of rows, and each piece is a
// request to the X server; a band of rows holds one piece per star.
std::vector<QRect> banded_cover(std::span<const QRect> boxes);

}  // namespace display
