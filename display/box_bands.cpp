// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "display/box_bands.h"

#include <algorithm>

namespace display {

// Sorts the non-empty boxes by top edge, sweeps them into bands, then merges each band from left
// to right. Every piece takes its band's full height, so the cover can include pixels that lie in
// no box.
std::vector<QRect> banded_cover(std::span<const QRect> boxes) {
    std::vector<QRect> sorted;
    std::copy_if(boxes.begin(), boxes.end(), std::back_inserter(sorted),
                 [](const QRect &box) { return !box.isEmpty(); });
    std::sort(sorted.begin(), sorted.end(),
              [](const QRect &a, const QRect &b) { return a.top() < b.top(); });
    std::vector<QRect> cover;
    for (auto band_begin = sorted.begin(); band_begin != sorted.end();) {
        int top = band_begin->top();
        int bottom = band_begin->bottom();
        auto band_end = band_begin;
        // Edges are inclusive and bottom grows along the way: rows 0-4, 3-8 and 7-9 chain into one
        // band, 0-9.
        while (band_end != sorted.end() && band_end->top() <= bottom) {
            bottom = std::max(bottom, band_end->bottom());
            ++band_end;
        }
        std::sort(band_begin, band_end,
                  [](const QRect &a, const QRect &b) { return a.left() < b.left(); });
        int left = band_begin->left();
        int right = band_begin->right();
        for (auto box = band_begin + 1; box != band_end; ++box) {
            // Columns 0-9 and 10-14 touch and merge; a start at 11 leaves column 10 free and opens
            // a new piece.
            if (box->left() > right + 1) {
                cover.emplace_back(QPoint(left, top), QPoint(right, bottom));
                left = box->left();
            }
            right = std::max(right, box->right());
        }
        cover.emplace_back(QPoint(left, top), QPoint(right, bottom));
        band_begin = band_end;
    }
    return cover;
}

}  // namespace display
