// The strip chart's painting: everything of the chart that lies in an area, drawn from one
// geometry, so that pieces painted apart meet as one paint of the whole.

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "widgets/instruments/ChartFrame.h"
#include "widgets/instruments/ChartTime.h"
#include "widgets/instruments/LinearScale.h"
#include "widgets/instruments/StripChart.h"

namespace kestrum {

namespace {

// Mid-tone colours that keep their contrast on a light and on a dark plot, neighbours
// well apart in hue.
constexpr std::array<QRgb, StripChart::kTraceCount> kTraceColours = {
    0xff1f77b4, 0xffd62728, 0xff2ca02c, 0xffff7f0e, 0xff9467bd, 0xff17becf, 0xffe377c2, 0xff8c564b,
    0xffbcbd22, 0xff7f7f7f, 0xff6b6ecf, 0xffad494a, 0xff00a087, 0xffc51b7d, 0xffb8860b, 0xff7b4173,
};

QColor Mix(const QColor& from, const QColor& to, double share) {
    const auto blend = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    return QColor(blend(from.red(), to.red()), blend(from.green(), to.green()),
                  blend(from.blue(), to.blue()));
}

// A scale's mapping as value * slope + offset, for the loops over thousands of samples.
struct PixelMap {
    explicit PixelMap(const LinearScale& scale)
        : offset(scale.ToPixel(0.0)), slope(scale.ToPixel(1.0) - offset) {}
    double operator()(double value) const { return value * slope + offset; }
    double offset;
    double slope;
};

// Fills the area but for the hole, each pixel once: the bands above, below, left and
// right of the hole share its edges, so they meet it exactly as a fill of the hole does.
void FillAround(QPainter& painter, const QRectF& area, const QRectF& hole, const QColor& colour) {
    const double top = std::clamp(hole.top(), area.top(), area.bottom());
    const double bottom = std::clamp(hole.bottom(), top, area.bottom());
    const double left = std::clamp(hole.left(), area.left(), area.right());
    const double right = std::clamp(hole.right(), left, area.right());
    painter.fillRect(QRectF(QPointF(area.left(), area.top()), QPointF(area.right(), top)), colour);
    painter.fillRect(QRectF(QPointF(area.left(), bottom), QPointF(area.right(), area.bottom())), colour);
    painter.fillRect(QRectF(QPointF(area.left(), top), QPointF(left, bottom)), colour);
    painter.fillRect(QRectF(QPointF(right, top), QPointF(area.right(), bottom)), colour);
}

bool ValidTrace(int trace) { return trace >= 0 && trace < StripChart::kTraceCount; }

// Lines along rows or columns, cut to the area with room to spare, so that the pixels in
// the area are those of the whole lines (the raster engine walks a line whole and clips it
// pixel by pixel), and drawn in one call.
class CutLines {
public:
    CutLines(std::vector<QLineF>& lines, const QRect& area)
        : lines_(lines),
          left_(area.left() - 2.0),
          right_(area.right() + 3.0),
          top_(area.top() - 2.0),
          bottom_(area.bottom() + 3.0) {}

    void Add(QPointF from, QPointF to) {
        if (from.y() == to.y()) {
            if (from.y() < top_ || from.y() > bottom_) return;
            const double first = std::max(std::min(from.x(), to.x()), left_);
            const double last = std::min(std::max(from.x(), to.x()), right_);
            if (first <= last) lines_.emplace_back(first, from.y(), last, from.y());
        } else if (from.x() == to.x()) {
            if (from.x() < left_ || from.x() > right_) return;
            const double first = std::max(std::min(from.y(), to.y()), top_);
            const double last = std::min(std::max(from.y(), to.y()), bottom_);
            if (first <= last) lines_.emplace_back(from.x(), first, from.x(), last);
        } else {
            lines_.emplace_back(from, to);
        }
    }
    void Draw(QPainter& painter) {
        if (!lines_.empty()) painter.drawLines(lines_.data(), static_cast<int>(lines_.size()));
        lines_.clear();
    }

private:
    std::vector<QLineF>& lines_;
    double left_;
    double right_;
    double top_;
    double bottom_;
};

}  // namespace

QColor StripChart::TraceColour(int trace) {
    return ValidTrace(trace) ? QColor::fromRgba(kTraceColours[trace]) : QColor(Qt::gray);
}

void StripChart::PaintArea(QPainter& painter, const Geometry& g, const QRect& area) {
    const QPalette& colours = palette();
    const QRectF plot = g.layout.Plot();
    FillAround(painter, area, plot, colours.color(QPalette::Window));
    painter.fillRect(plot, colours.color(QPalette::Base));

    PaintScales(painter, g, area);
    const double ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    const QRectF frame(QPointF(PixelCentre(plot.left(), ratio), PixelCentre(plot.top(), ratio)),
                       QPointF(PixelCentre(plot.right(), ratio), PixelCentre(plot.bottom(), ratio)));
    painter.setPen(QPen(Mix(colours.color(QPalette::Base), colours.color(QPalette::Text), 0.45), 0));
    CutLines edges(lines_, area);
    edges.Add(frame.topLeft(), frame.topRight());
    edges.Add(frame.bottomLeft(), frame.bottomRight());
    edges.Add(frame.topLeft(), frame.bottomLeft());
    edges.Add(frame.topRight(), frame.bottomRight());
    edges.Draw(painter);

    // Traces over the frame, their full width kept where they run along an edge (a fan
    // curve at 100 %).
    const QRectF traceClip = plot.adjusted(-kTraceWidth, -kTraceWidth, kTraceWidth, kTraceWidth);
    if (area.intersects(traceClip.toAlignedRect())) {
        painter.save();
        painter.setClipRect(traceClip, Qt::IntersectClip);
        painter.setRenderHint(QPainter::Antialiasing);
        if (mode_ == Mode::Time)
            PaintTimeTraces(painter, g, area);
        else
            PaintPointTraces(painter, g);
        painter.restore();
    }

    if (area.intersects(g.layout.TitleBand().toAlignedRect())) PaintTitles(painter, g);
    if (area.intersects(g.layout.Legend().toAlignedRect())) PaintLegend(painter, g);
    PaintArrows(painter, g, area);
}

// Grid lines, tick marks and tick labels, each line on a device pixel's centre.
void StripChart::PaintScales(QPainter& painter, const Geometry& g, const QRect& dirty) {
    const QPalette& colours = palette();
    const double ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    const QRectF plot = g.layout.Plot();
    const double line = g.layout.LineHeight();
    const double tickLength = ChartLayout::kTickLength;
    const double bottom = PixelCentre(plot.bottom(), ratio);
    const AxisRange& horizontal = g.horizontal;
    const LinearScale xScale(horizontal.minimum, horizontal.maximum, plot.left(), plot.right());
    const double span = horizontal.maximum - horizontal.minimum;
    const TimeToPixel time(plot.right(), horizontal.maximum, span > 0.0 ? plot.width() / span : 0.0);
    const auto tickX = [&](int i) {
        const double value = horizontal.Tick(i);
        return PixelCentre(mode_ == Mode::Time ? time(value) : xScale.ToPixel(value), ratio);
    };
    const auto tickY = [&](int axis, int i) {
        const AxisRange& range = g.value[axis];
        return PixelCentre(
            LinearScale(range.minimum, range.maximum, plot.bottom(), plot.top()).ToPixel(range.Tick(i)),
            ratio);
    };

    // The grid follows axis 0 and the horizontal scale; axis 1 has its own ticks on the right.
    CutLines lines(lines_, dirty);
    painter.setPen(QPen(Mix(colours.color(QPalette::Base), colours.color(QPalette::Text), 0.12), 0));
    for (int i = 0; i < g.value[0].TickCount(); ++i) {
        const double y = tickY(0, i);
        if (y > plot.top() + 1 && y < plot.bottom() - 1)
            lines.Add(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    for (int i = 0; i < horizontal.TickCount(); ++i) {
        const double x = tickX(i);
        if (x > plot.left() + 1 && x < plot.right() - 1)
            lines.Add(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    lines.Draw(painter);
    painter.setPen(QPen(Mix(colours.color(QPalette::Window), colours.color(QPalette::WindowText), 0.45), 0));
    for (int axis = 0; axis < kAxisCount; ++axis) {
        if (!AxisInUse(axis)) continue;
        const double edge = axis == 0 ? PixelCentre(plot.left(), ratio) : PixelCentre(plot.right(), ratio);
        const double outwards = axis == 0 ? -tickLength : tickLength;
        for (int i = 0; i < g.value[axis].TickCount(); ++i) {
            const double y = tickY(axis, i);
            lines.Add(QPointF(edge, y), QPointF(edge + outwards, y));
        }
    }
    for (int i = 0; i < horizontal.TickCount(); ++i)
        lines.Add(QPointF(tickX(i), bottom), QPointF(tickX(i), bottom + tickLength));
    lines.Draw(painter);

    // The labels, each where it does not touch the area left out.
    painter.setPen(colours.color(QPalette::WindowText));
    const double gap = tickLength + ChartLayout::kGap / 2;
    for (int axis = 0; axis < kAxisCount; ++axis) {
        if (!AxisInUse(axis) ||
            !dirty.intersects(g.layout.ValueScale(axis).adjusted(0, -line, 0, line).toAlignedRect()))
            continue;
        const std::vector<QString>& texts = texts_.ValueLabels(axis, g.value[axis]).texts;
        for (int i = 0; i < g.value[axis].TickCount(); ++i) {
            const double y = tickY(axis, i);
            const QRectF box = axis == 0 ? QRectF(0, y - line / 2, plot.left() - gap, line)
                                         : QRectF(plot.right() + gap, y - line / 2, width(), line);
            if (!dirty.intersects(box.toAlignedRect().adjusted(-1, -1, 1, 1))) continue;
            painter.drawText(box, (axis == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                             texts[static_cast<std::size_t>(i)]);
        }
    }
    // Clock times or x values, kept clear of the arrow.
    const double labelTop = plot.bottom() + tickLength + 2;
    const double rightmost = g.layout.HorizontalArrow().left() - ChartLayout::kGap;
    for (int i = 0; i < horizontal.TickCount(); ++i) {
        const double x = tickX(i);
        const ChartTexts::Label& label =
            texts_.HorizontalLabel(horizontal.Tick(i), horizontal.step, mode_ == Mode::Time);
        const double half = label.width / 2;
        const QRectF box(x - half - 1, labelTop, 2 * half + 2, line);
        if (x - half < 0 || x + half > rightmost ||
            !dirty.intersects(box.toAlignedRect().adjusted(-1, -1, 1, 1)))
            continue;
        // Shaped once: these labels are drawn again at every move of the plot.
        painter.drawStaticText(QPointF(x - half, labelTop + (line - texts_.TextHeight()) / 2), label.laidOut);
    }
}

// The traces' lines over `area`, drawn from the samples that reach into it.
void StripChart::PaintTimeTraces(QPainter& painter, const Geometry& g, const QRect& area) {
    const QRectF plot = g.layout.Plot();
    const double span = g.horizontal.maximum - g.horizontal.minimum;
    const TimeToPixel xScale(plot.right(), g.horizontal.maximum, span > 0.0 ? plot.width() / span : 0.0);
    const double perPixel = plot.width() > 0.0 ? span / plot.width() : 0.0;
    // Sample times, not times on the line.
    const double start = g.horizontal.minimum - g.lineOffset;
    const double fromTime = start + (area.left() - kSampleReach - plot.left()) * perPixel;
    const double toTime = start + (area.right() + 1 + kSampleReach - plot.left()) * perPixel;
    for (int trace = 0; trace < kTraceCount; ++trace) {
        const TraceBuffer& buffer = samples_[trace];
        if (buffer.Empty()) continue;
        const AxisRange& range = g.value[traceAxis_[trace]];
        const PixelMap yScale(LinearScale(range.minimum, range.maximum, plot.bottom(), plot.top()));
        std::size_t shown = buffer.FirstAtOrAfter(start);
        if (shown > 0) --shown;  // the line comes in from the left edge
        const bool dense = g.dense[trace] && span > 0.0;
        std::size_t first = std::max(shown, buffer.FirstAtOrAfter(fromTime));
        if (first > shown) --first;
        const std::size_t end = std::min(buffer.Size(), buffer.FirstAtOrAfter(toTime) + 1);
        // All on one side of the area, its samples draw nothing there (not even a lone dot).
        if (first >= end || buffer[end - 1].key < fromTime || buffer[first].key > toTime) continue;

        polyline_.clear();
        QPen pen(ColourOf(trace), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
        pen.setCosmetic(true);
        painter.setPen(pen);
        // A dense trace keeps, per pixel column, its first, lowest, highest and last value.
        long column = std::numeric_limits<long>::min();
        double firstY = 0, lowY = 0, highY = 0, lastY = 0, columnX = 0;
        const auto flushColumn = [&] {
            if (column == std::numeric_limits<long>::min()) return;
            polyline_.emplace_back(columnX, firstY);
            if (lowY != firstY) polyline_.emplace_back(columnX, lowY);
            if (highY != lowY) polyline_.emplace_back(columnX, highY);
            if (lastY != highY) polyline_.emplace_back(columnX, lastY);
        };
        // A gap in the trace, a value that is no number or a pause in its feed, ends the line.
        const auto breakLine = [&] {
            flushColumn();
            column = std::numeric_limits<long>::min();
            PaintPolyline(painter, trace);
        };
        for (std::size_t i = first; i < end; ++i) {
            const ChartSample& sample = buffer[i];
            if (!std::isfinite(sample.value)) {
                breakLine();
                continue;
            }
            if (i > first && ChartTime::BreakBefore(buffer, i)) breakLine();
            const double x = xScale(sample.key + g.lineOffset);
            const double y = yScale(sample.value);
            if (!dense) {
                polyline_.emplace_back(x, y);
                continue;
            }
            const long here = std::lround(x);
            if (here != column) {
                flushColumn();
                column = here;
                columnX = static_cast<double>(here);
                firstY = lowY = highY = lastY = y;
            } else {
                lowY = std::max(lowY, y);  // pixels grow downwards
                highY = std::min(highY, y);
                lastY = y;
            }
        }
        flushColumn();
        PaintPolyline(painter, trace);
    }
}

void StripChart::PaintPointTraces(QPainter& painter, const Geometry& g) {
    const QRectF plot = g.layout.Plot();
    const LinearScale xScale(g.horizontal.minimum, g.horizontal.maximum, plot.left(), plot.right());
    for (int trace = 0; trace < kTraceCount; ++trace) {
        const TraceBuffer& buffer = points_[trace];
        if (buffer.Empty()) continue;
        const AxisRange& range = g.value[traceAxis_[trace]];
        const LinearScale yScale(range.minimum, range.maximum, plot.bottom(), plot.top());
        polyline_.clear();
        for (std::size_t i = 0; i < buffer.Size(); ++i)
            polyline_.emplace_back(xScale.ToPixel(buffer[i].key), yScale.ToPixel(buffer[i].value));
        painter.setPen(QPen(ColourOf(trace), kTraceWidth + 0.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        PaintPolyline(painter, trace);
    }
}

// Draws and empties the collected points; a lone point is a dot, ringed in the plot's
// colour so that it stands out on a line of another trace.
void StripChart::PaintPolyline(QPainter& painter, int trace) {
    if (polyline_.size() == 1) {
        painter.save();
        painter.setPen(QPen(palette().color(QPalette::Base), 1.0));
        painter.setBrush(ColourOf(trace));
        painter.drawEllipse(polyline_.front(), kDotRadius + 0.5, kDotRadius + 0.5);
        painter.restore();
    } else if (polyline_.size() > 1) {
        painter.drawPolyline(polyline_.data(), static_cast<int>(polyline_.size()));
    }
    polyline_.clear();
}

void StripChart::PaintTitles(QPainter& painter, const Geometry& g) {
    const QRectF band = g.layout.TitleBand();
    const QRectF plot = g.layout.Plot();
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(palette().color(QPalette::WindowText));
    const ChartLabels::Label& title = labels_[0];
    const double left = g.layout.ValueArrow(0).right() + ChartLayout::kGap;
    if (title.shown)
        painter.drawText(QRectF(left, band.top(), plot.right() - left, band.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, title.caption);
    const int second = labels_.AxisTitle();
    if (second >= 0 && labels_[second].shown && AxisInUse(1)) {
        const double right = g.layout.ValueArrow(1).left() - ChartLayout::kGap;
        painter.drawText(QRectF(plot.left(), band.top(), right - plot.left(), band.height()),
                         Qt::AlignRight | Qt::AlignVCenter, labels_[second].caption);
    }
    painter.setFont(font());
}

void StripChart::PaintLegend(QPainter& painter, const Geometry& g) {
    const QRectF legend = g.layout.Legend();
    if (legend.width() <= 0) return;
    const double line = g.layout.LineHeight();
    const double textLeft = legend.left() + kSwatchLength + ChartLayout::kGap;
    const double textWidth = std::max(0.0, legend.right() - textLeft);
    const QColor text = palette().color(QPalette::WindowText);
    for (int label = 1; label < kLabelCount; ++label) {
        if (!labels_.InLegend(label)) continue;
        const ChartLabels::Label& entry = labels_[label];
        const double y = labels_.LegendCentre(label, g.layout);
        if (ValidTrace(entry.trace)) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.fillRect(QRectF(legend.left(), std::round(y) - 1, kSwatchLength, 3),
                             ColourOf(entry.trace));
        }
        painter.setPen(text);
        // A caption that fits is drawn as shaped when it was last set; one too wide, elided.
        if (labels_.CaptionWidth(label, texts_) <= textWidth) {
            if (entry.laidOut.text() != entry.caption) entry.laidOut.setText(entry.caption);
            painter.drawStaticText(QPointF(textLeft, y - texts_.TextHeight() / 2), entry.laidOut);
        } else {
            painter.drawText(QRectF(textLeft, y - line / 2, textWidth, line),
                             Qt::AlignLeft | Qt::AlignVCenter, texts_.Elided(entry.caption, textWidth));
        }
    }
}

// Double-headed arrows at the scales' ends: the user drags them to zoom.
void StripChart::PaintArrows(QPainter& painter, const Geometry& g, const QRect& area) {
    const QPalette& colours = palette();
    const QColor normal = Mix(colours.color(QPalette::Window), colours.color(QPalette::WindowText), 0.55);
    const QColor active = colours.color(QPalette::Highlight);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const auto colourOf = [&](Handle handle) {
        return (pointer_.dragging == handle ||
                (pointer_.dragging == Handle::None && pointer_.hovered == handle))
                   ? active
                   : normal;
    };
    const auto paintPair = [&](const QRectF& box, bool horizontal, Handle handle) {
        if (!area.intersects(box.toAlignedRect())) return;
        const QPointF c = box.center();
        const double a = g.layout.ArrowSize();
        QPainterPath path;
        if (horizontal) {
            path.addPolygon(QPolygonF(
                {QPointF(box.left(), c.y()), QPointF(c.x() - 1, c.y() - a), QPointF(c.x() - 1, c.y() + a)}));
            path.addPolygon(QPolygonF(
                {QPointF(box.right(), c.y()), QPointF(c.x() + 1, c.y() - a), QPointF(c.x() + 1, c.y() + a)}));
        } else {
            path.addPolygon(QPolygonF(
                {QPointF(c.x(), box.top()), QPointF(c.x() - a, c.y() - 1), QPointF(c.x() + a, c.y() - 1)}));
            path.addPolygon(QPolygonF({QPointF(c.x(), box.bottom()), QPointF(c.x() - a, c.y() + 1),
                                       QPointF(c.x() + a, c.y() + 1)}));
        }
        painter.fillPath(path, colourOf(handle));
    };
    paintPair(g.layout.HorizontalArrow(), true, Handle::Horizontal);
    paintPair(g.layout.ValueArrow(0), false, Handle::Value0);
    if (AxisInUse(1)) paintPair(g.layout.ValueArrow(1), false, Handle::Value1);
}

}  // namespace kestrum
