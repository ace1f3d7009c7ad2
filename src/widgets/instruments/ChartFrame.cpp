#include "widgets/instruments/ChartFrame.h"

#include <algorithm>

namespace kestrum {

double WholePixelEnd(double newest, double pixelsPerSecond) {
    if (!(pixelsPerSecond > 0.0) || !std::isfinite(newest)) return newest;
    return std::ceil(newest * pixelsPerSecond) / pixelsPerSecond;
}

std::optional<ImageMove> PlanMove(const QRect& image, const QRectF& plot, double pixelsPerSecond,
                                  double shownEnd, double end, double changedFrom, double reach) {
    const double exact = (end - shownEnd) * pixelsPerSecond;
    if (!std::isfinite(exact) || std::isnan(changedFrom) || (std::isinf(changedFrom) && changedFrom < 0.0))
        return std::nullopt;
    // The plot's inside moves; the frame's columns and what lies beyond them stay.
    const int left = static_cast<int>(std::floor(plot.left())) + 1;
    const int right = static_cast<int>(std::floor(plot.right()));
    if (exact < -1e-3 || exact >= right - left) return std::nullopt;
    const auto shift = static_cast<int>(std::lround(exact));
    if (std::abs(exact - shift) > 1e-3 || shift >= right - left) return std::nullopt;

    ImageMove move;
    move.shift = shift;
    // From where the oldest changed line starts, or the columns moving in from the frame,
    // to the image's right edge. Clamped while a double: a change long ago lies far left.
    double from = std::isfinite(changedFrom) ? plot.right() - (end - changedFrom) * pixelsPerSecond - reach
                                             : static_cast<double>(image.right()) + 1;
    if (shift > 0) from = std::min(from, static_cast<double>(right - shift) - reach);
    const double first = std::clamp(std::floor(from), static_cast<double>(image.left()),
                                    static_cast<double>(image.right()) + 1);
    move.strips[1] = QRect(QPoint(static_cast<int>(first), image.top()), image.bottomRight());
    // The columns up to the left frame: the margin, the frame and the scale's ticks stay,
    // and the traces cross them. Inside, moved pixels are those a whole paint draws.
    if (shift > 0)
        move.strips[0] =
            QRect(QPoint(image.left(), image.top()), QPoint(left, image.bottom())).intersected(image);
    return move;
}

}  // namespace kestrum
