#pragma once
// How a time chart follows the clock cheaply. The chart keeps its plot (the grid and the
// traces) in an image of its own (PlotImage). The time span ends on a whole pixel, so that
// as time moves on, the image moves left by whole pixels, and only what moving cannot show
// is drawn into it again: the newest columns at the right, and the columns at the left that
// stay where they are (the margin, the frame, the scale's ticks).

#include <QRect>
#include <QRectF>
#include <array>
#include <cmath>
#include <optional>

namespace kestrum {

// The end of a time span: the newest time, moved up to the next whole pixel of a plot of
// this many pixels a second. The newest sample stays inside the plot.
double WholePixelEnd(double newest, double pixelsPerSecond);

// Where a time falls on a plot whose right edge shows `end`, a time on a whole pixel.
// Exact to the bit for times more than half of `end` (so the chart's time line keeps its
// times far from zero): a later frame puts every point whole pixels further left, so moved
// pixels match fresh ones.
class TimeToPixel {
public:
    TimeToPixel(double right, double end, double pixelsPerSecond)
        : right_(right), endPixel_(std::round(end * pixelsPerSecond)), perSecond_(pixelsPerSecond) {}
    double operator()(double time) const { return right_ - (endPixel_ - time * perSecond_); }

private:
    double right_;
    double endPixel_;
    double perSecond_;
};

// One frame's work on the image: move it left, then draw the strips again (empty rects
// are none). Rects are in the chart's pixels.
struct ImageMove {
    int shift = 0;
    std::array<QRect, 2> strips;
};

// From an image of `image` showing a plot up to `shownEnd` to one up to `end` (seconds, at
// `pixelsPerSecond`), where traces changed from `changedFrom` on (+infinity: none). `reach`
// is how far a sample's drawing reaches beside it. None when the image cannot be moved
// there and must be drawn whole: backwards, by a part of a pixel, by the whole plot, or a
// change from anywhere.
std::optional<ImageMove> PlanMove(const QRect& image, const QRectF& plot, double pixelsPerSecond,
                                  double shownEnd, double end, double changedFrom, double reach);

}  // namespace kestrum
