#include "display/progress_rules.h"

#include <algorithm>

namespace display {

ProgressLines progress_lines(int canvas_width, double progress) {
    const double start_x = PROGRESS_INSET;
    const double end_x = std::max(canvas_width, PROGRESS_MIN_WIDTH) - PROGRESS_INSET;
    ProgressLines lines{.track = QLineF(start_x, PROGRESS_Y, end_x, PROGRESS_Y), .fill = {}};
    if (progress > 0) {
        const double fill_x = start_x + (end_x - start_x) * progress;
        lines.fill = QLineF(start_x, PROGRESS_Y, fill_x, PROGRESS_Y);
    }
    return lines;
}

}  // namespace display
