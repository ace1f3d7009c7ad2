/*
 * Places every part of a chart once, in the constructor, from ChartMetrics; the accessors then
 * only read or offset the stored rects. Vertically there are a margin, the title band, half a
 * line, the plot and the scale; horizontally a margin, the left gutter, the plot, the right
 * gutter, a gap and the legend. The remaining methods turn label fractions into pixel heights and
 * the other way round.
 */
#include "widgets/instruments/ChartLayout.h"

#include <algorithm>
#include <cmath>

namespace kestrum {

ChartLayout::ChartLayout(const ChartMetrics& metrics) : metrics_(metrics) {
    // At least one pixel, so a zero line height cannot collapse the bands.
    const double line = std::max(metrics.lineHeight, 1.0);
    // For lineHeight 16: 16 * 0.35 = 5.6, rounded to 6, giving arrowLength 14.
    arrow_ = std::round(std::max(line * 0.35, 4.0));
    const double arrowLength = 2 * arrow_ + 2;

    // Vertically: title band, half a line so the top tick label fits, plot, scale below.
    const double titleHeight = std::max(line, arrowLength) + 2;
    titleBand_ = QRectF(0, kMargin, metrics.width, titleHeight);
    const double top = kMargin + titleHeight + line / 2;
    const double scaleHeight = kTickLength + 2 + line;
    // The plot keeps at least one pixel of height on a chart too short for it; the scale then runs
    // past the bottom.
    const double bottom = std::max(top + 1, metrics.height - kMargin - scaleHeight);

    // Horizontally: left gutter, plot, right gutter (second axis and the x arrow), legend.
    const double leftGutter =
        std::max(metrics.valueLabelWidth[0] + kTickLength + kGap, 2 * arrow_ + 2 * kGap);
    const double secondAxis =
        metrics.valueLabelWidth[1] > 0.0 ? metrics.valueLabelWidth[1] + kTickLength + kGap : 0.0;
    rightGutter_ = std::max(secondAxis, arrowLength + 2 * kGap);
    // A 200-pixel legend on a 300-pixel chart is cut to 120.
    double legendWidth = std::min(metrics.legendWidth, metrics.width * kMostLegendShare);
    const double left = kMargin + leftGutter;
    const double legendGap = legendWidth > 0.0 ? 2 * kGap : 0.0;
    // As with the height, the plot keeps at least one pixel of width.
    const double right = std::max(left + 1, metrics.width - kMargin - legendWidth - legendGap - rightGutter_);

    plot_ = QRectF(QPointF(left, top), QPointF(right, bottom));
    // Starts at x 0 and covers the right gutter as well, so the horizontal arrow beside the plot's
    // right end lies inside it.
    horizontalScale_ = QRectF(0, bottom, right + rightGutter_, scaleHeight);
    legend_ = QRectF(right + rightGutter_ + legendGap, 0, legendWidth, metrics.height);
}

QRectF ChartLayout::ValueScale(int axis) const {
    if (axis == 0) return QRectF(QPointF(kMargin, plot_.top()), QPointF(plot_.left(), plot_.bottom()));
    // Any axis other than 0 is given the right gutter.
    return QRectF(QPointF(plot_.right(), plot_.top()), QPointF(plot_.right() + rightGutter_, plot_.bottom()));
}

QRectF ChartLayout::HorizontalArrow() const {
    const double y = plot_.bottom() + kTickLength + 2 + metrics_.lineHeight / 2;
    return QRectF(plot_.right() + kGap, y - arrow_, 2 * arrow_ + 2, 2 * arrow_);
}

QRectF ChartLayout::ValueArrow(int axis) const {
    // The arrows end a pixel above the half line left free above the plot.
    const double bottom = plot_.top() - metrics_.lineHeight / 2 - 1;
    const double centre = axis == 0 ? plot_.left() - kGap - arrow_ : plot_.right() + kGap + arrow_;
    return QRectF(centre - arrow_, bottom - (2 * arrow_ + 2), 2 * arrow_, 2 * arrow_ + 2);
}

// A chart of no height gives 0 instead of dividing by zero.
double ChartLayout::ToFraction(double y) const { return metrics_.height > 0.0 ? y / metrics_.height : 0.0; }

double ChartLayout::LabelCentre(double fraction) const {
    const double half = metrics_.lineHeight / 2;
    const double y = std::isfinite(fraction) ? fraction * metrics_.height : 0.0;
    // The upper bound never drops below the lower one, which std::clamp requires, even when the
    // chart is shorter than a line.
    return std::clamp(y, half, std::max(half, metrics_.height - half));
}

double ChartLayout::LegendSlotCentre(int slot) const {
    // Slots are 1.2 lines apart, rounded: for lineHeight 16 that is 19 pixels, so slot 2 sits 38
    // pixels below the plot's top.
    return plot_.top() + slot * std::round(metrics_.lineHeight * 1.2);
}

double PixelCentre(double logical, double devicePixelRatio) {
    const double ratio = devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
    // With ratio 2, logical 10.3 is device 20.6, floored to 20, and its centre 20.5 / 2 gives
    // 10.25; a ratio that is not positive counts as 1.
    return (std::floor(logical * ratio) + 0.5) / ratio;
}

}  // namespace kestrum
