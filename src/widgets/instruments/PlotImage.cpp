/*
 * Holds the plot's pixels in an RGB32 image sized in device pixels for its chart rectangle,
 * translated by that rectangle's corner when drawn or copied; Reset sets both before use.
 */
#include "widgets/instruments/PlotImage.h"

#include <cstring>

namespace kestrum {

void PlotImage::Reset(const QRect& rect, double ratio) {
    // The ratio is truncated to a whole number: a 300 by 200 rect at ratio 2 takes 600 by 400
    // pixels.
    const QSize size = rect.size() * static_cast<int>(ratio);
    if (pixels_.size() != size) pixels_ = QImage(size, QImage::Format_RGB32);
    pixels_.setDevicePixelRatio(ratio);
    rect_ = rect;
    drawn_ = false;
}

void PlotImage::Release() {
    pixels_ = QImage();
    drawn_ = false;
}

void PlotImage::Move(int columns) {
    const int pixels = columns * static_cast<int>(pixels_.devicePixelRatio());
    // Example: 5 columns at ratio 2 move each 600-pixel row 10 pixels left, keeping 590; a shift
    // of nothing or of the whole width changes nothing.
    if (pixels <= 0 || pixels >= pixels_.width()) return;
    const auto offset = static_cast<std::size_t>(pixels) * sizeof(QRgb);
    const auto kept = static_cast<std::size_t>(pixels_.width() - pixels) * sizeof(QRgb);
    for (int y = 0; y < pixels_.height(); ++y) {
        uchar* row = pixels_.scanLine(y);
        std::memmove(row, row + offset, kept);
    }
}

void PlotImage::CopyTo(QPainter& painter, const QRect& area) const {
    const QRect part = area.intersected(rect_);
    if (part.isEmpty()) return;
    const double ratio = pixels_.devicePixelRatio();
    // Taken into image coordinates, then scaled by the ratio to device pixels.
    const QRect source = part.translated(-rect_.topLeft());
    // Within one rectangle the copy is a plain blit; within a region of several it goes line
    // by line through the blending code.
    painter.setClipRect(part);
    painter.drawImage(part, pixels_, QRect(source.topLeft() * ratio, source.size() * ratio));
}

}  // namespace kestrum
