#include "widgets/instruments/ChartFrame.h"

#include <algorithm>
#include <cstring>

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
    // The columns up to the left frame, and the traces' ends just inside it.
    if (shift > 0)
        move.strips[0] = QRect(QPoint(image.left(), image.top()),
                               QPoint(left + static_cast<int>(std::ceil(reach)), image.bottom()))
                             .intersected(image);
    return move;
}

void MoveLeft(QImage& image, int pixels) {
    if (pixels <= 0 || pixels >= image.width()) return;
    const auto bytesPerPixel = static_cast<std::size_t>(image.depth() / 8);
    const std::size_t offset = static_cast<std::size_t>(pixels) * bytesPerPixel;
    const std::size_t kept = static_cast<std::size_t>(image.width() - pixels) * bytesPerPixel;
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        std::memmove(row, row + offset, kept);
    }
}

}  // namespace kestrum
