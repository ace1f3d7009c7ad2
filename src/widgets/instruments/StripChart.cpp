/*
 * Keeps each trace's samples or x-y points in ring buffers and turns every change into marks in
 * screen_: the earliest trace time changed, the labels, or the whole chart. The first mark since a
 * frame asks the shared frame clock, and Frame turns the marks into work. In time mode, a frame
 * that only moves the span's end shifts the plot image left and draws strips; otherwise it redraws
 * the image whole. paintEvent copies the image and paints everything else, rectangle by rectangle,
 * from screen_.shown. Readers get Current(), a cached geometry worked out again when stale or
 * resized, and Relayout emits layoutChanged only when edges or ranges moved.
 */
#include "widgets/instruments/StripChart.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "widgets/instruments/ChartFrame.h"
#include "widgets/instruments/ChartTime.h"

namespace kestrum {

namespace {

// Used as a trace change time: the minimum taken in TracesChanged then covers every time, so the
// whole plot is redrawn.
constexpr double kEverywhere = -std::numeric_limits<double>::infinity();
// The value of tracesFrom when no trace changed, the same as Screen's default; Pending compares
// against it.
constexpr double kNowhere = std::numeric_limits<double>::infinity();

// Out-of-range indices are ignored by setters and give neutral results from getters rather than
// touching the arrays.
bool ValidTrace(int trace) { return trace >= 0 && trace < StripChart::kTraceCount; }
bool ValidAxis(int axis) { return axis >= 0 && axis < StripChart::kAxisCount; }

// The rect less a hole: up to four bands, empty rects for none.
std::array<QRect, 4> Around(const QRect& area, const QRect& hole) {
    // Example: area 0..99 by 0..99 and a hole of columns 20..79, rows 30..59 give rows 0..29 and
    // 60..99 at full width, then columns 0..19 and 80..99 over rows 30..59; a band where the hole
    // reaches the edge comes out empty.
    const QRect inner = area.intersected(hole);
    // No overlap: the area is painted whole as its own first band.
    if (inner.isEmpty()) return {area, QRect(), QRect(), QRect()};
    return {QRect(QPoint(area.left(), area.top()), QPoint(area.right(), inner.top() - 1)),
            QRect(QPoint(area.left(), inner.bottom() + 1), QPoint(area.right(), area.bottom())),
            QRect(QPoint(area.left(), inner.top()), QPoint(inner.left() - 1, inner.bottom())),
            QRect(QPoint(inner.right() + 1, inner.top()), QPoint(area.right(), inner.bottom()))};
}

}  // namespace

// Every trace gets a sample buffer and a point buffer; the line offset starts from a local offset
// of zero until a reading brings another.
StripChart::StripChart(QWidget* parent)
    : QWidget(parent),
      samples_(kTraceCount, TraceBuffer(kSampleCapacity)),
      points_(kTraceCount, TraceBuffer(kPointCapacity)),
      lineOffset_(ChartTime::LineOffset(0.0)),
      texts_(font()) {
    // Qt does not clear the background before paintEvent, so each paint must cover its whole
    // region; paintEvent does, by copying the image or painting the bands around it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button pressed still reach mouseMoveEvent, which sets the cursor over the
    // zoom arrows.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// The frame clock keeps a raw pointer to a chart that asked; withdrawing here keeps a pending
// frame from calling Frame on a destroyed chart.
StripChart::~StripChart() { FrameClock::Withdraw(*this); }

// ---- feeding ----

void StripChart::AddSample(int trace, double value) { AddSample(trace, value, SystemClock().TimeLine()); }

void StripChart::AddSample(int trace, double value, const TimeLineReading& now) {
    if (!ValidTrace(trace)) return;
    TraceBuffer& buffer = samples_[trace];
    // A trace's times only grow, whatever the clock said.
    const double time = buffer.Empty() ? now.monotonic : std::max(now.monotonic, buffer.Newest().key);
    newest_ = std::max(newest_, time);
    // Only a changed offset works the line offset out again; LineOffset is handed the old one to
    // keep when it can.
    if (now.toLocal != toLocal_) {
        toLocal_ = now.toLocal;
        lineOffset_ = ChartTime::LineOffset(toLocal_, lineOffset_);
    }
    // The trace's line changes from its newest sample on.
    const double changedFrom = buffer.Empty() ? time : buffer.Newest().key;
    buffer.Push(time, value);
    // In x-y mode samples are still stored, but nothing is laid out or repainted for them.
    if (mode_ != Mode::Time) return;
    // A value beyond the axis widens it at once, so that readers of the range see it;
    // a range that may shrink waits for the next frame.
    Axis& axis = axes_[traceAxis_[trace]];
    // NaN and infinities never widen an axis, and a fixed axis never follows its data.
    if (!axis.fixed && std::isfinite(value)) {
        const AxisRange& range = Current().value[traceAxis_[trace]];
        // A false hasData (a fresh, cleared or newly assigned axis) makes the first sample
        // relayout even when it lies inside the shown range.
        if (!axis.hasData || value < range.minimum || value > range.maximum) {
            axis.hasData = true;
            Relayout();
        }
    }
    TracesChanged(changedFrom);
}

void StripChart::PlotPoint(int trace, double x, double y) {
    if (!ValidTrace(trace)) return;
    // SetMode relayouts and marks the whole chart when the first point arrives in time mode.
    if (mode_ != Mode::XY) SetMode(Mode::XY);
    points_[trace].Push(x, y);
    // A point may land anywhere on the x range, so the whole plot is marked.
    TracesChanged(kEverywhere);
}

void StripChart::Clear() {
    for (TraceBuffer& buffer : samples_) buffer.Clear();
    for (TraceBuffer& buffer : points_) buffer.Clear();
    // Automatic axes forget their data, so the next sample relayouts them at once.
    for (Axis& axis : axes_) axis.hasData = false;
    // An x-y plot's scales do not follow its points: a fan curve redrawn from scratch
    // three times a second lays nothing out again.
    if (mode_ == Mode::Time) Relayout();
    TracesChanged(kEverywhere);
}

void StripChart::SetMode(Mode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    Relayout();
    Changed(Part::Whole);
}

void StripChart::SetTimeSpan(double seconds) {
    // A false from Set leaves the layout and the screen untouched.
    if (!zoom_.time.Set(seconds)) return;
    Relayout();
    Changed(Part::Whole);
}

// ---- axes ----

void StripChart::SetTraceAxis(int trace, int axis) {
    if (!ValidTrace(trace) || !ValidAxis(axis) || traceAxis_[trace] == axis) return;
    traceAxis_[trace] = axis;
    // The new axis forgets its data, so the trace's next sample relayouts it at once.
    axes_[axis].hasData = false;
    Relayout();
    Changed(Part::Whole);
}

int StripChart::TraceAxis(int trace) const { return ValidTrace(trace) ? traceAxis_[trace] : 0; }

double StripChart::AxisMinimum(int axis) const {
    return ValidAxis(axis) ? Current().value[axis].minimum : 0.0;
}
double StripChart::AxisMaximum(int axis) const {
    return ValidAxis(axis) ? Current().value[axis].maximum : 0.0;
}

void StripChart::SetAxisRange(int axis, double minimum, double maximum) {
    // Non-finite or equal bounds are refused; swapped bounds are accepted, so (50, 10) sets
    // 10..50.
    if (!ValidAxis(axis) || !std::isfinite(minimum) || !std::isfinite(maximum) || minimum == maximum) return;
    axes_[axis].fixed = true;
    axes_[axis].minimum = std::min(minimum, maximum);
    axes_[axis].maximum = std::max(minimum, maximum);
    Relayout();
    Changed(Part::Whole);
}

void StripChart::SetAxisAutomatic(int axis) {
    // Only a fixed axis can return to automatic; its data flag resets so the next sample ranges
    // it.
    if (!ValidAxis(axis) || !axes_[axis].fixed) return;
    axes_[axis].fixed = false;
    axes_[axis].hasData = false;
    Relayout();
    Changed(Part::Whole);
}

void StripChart::SetAxisTitleLabel(int axis, int label) {
    // Only axis 1 takes a title label; SetAxisTitle reports whether anything changed.
    if (axis != 1 || !labels_.SetAxisTitle(label)) return;
    Relayout();
    Changed(Part::Whole);
}

bool StripChart::AxisInUse(int axis) const {
    // Axis 0 always counts, axis 1 only when some trace is assigned to it; an unused axis gets no
    // measured label width and no zoom arrow hit.
    if (axis == 0) return true;
    return std::any_of(traceAxis_.begin(), traceAxis_.end(), [axis](int a) { return a == axis; });
}

// ---- labels ----

void StripChart::SetLabelCaption(int label, const QString& caption) {
    if (labels_.SetCaption(label, caption)) Changed(Part::Labels);
}

void StripChart::SetLabelTrace(int label, int trace) {
    // An invalid trace detaches the label, stored as -1.
    if (labels_.SetTrace(label, ValidTrace(trace) ? trace : -1)) Changed(Part::Labels);
}

void StripChart::SetLabelShown(int label, bool shown) {
    if (labels_.SetShown(label, shown)) Changed(Part::Labels);
}

void StripChart::SetLabelPosition(int label, double fractionFromTop) {
    if (labels_.SetPosition(label, fractionFromTop)) Changed(Part::Labels);
}

void StripChart::ResetLabelPosition(int label) {
    if (labels_.ResetPosition(label)) Changed(Part::Labels);
}

int StripChart::LabelTrace(int label) const { return ChartLabels::Valid(label) ? labels_[label].trace : -1; }

void StripChart::SetTraceColour(int trace, const QColor& colour) {
    if (!ValidTrace(trace) || !colour.isValid() || colours_[trace] == colour) return;
    colours_[trace] = colour;
    Changed(Part::Whole);
}

QColor StripChart::ColourOf(int trace) const {
    // An invalid stored colour falls back to the trace's default, as does an invalid trace.
    return ValidTrace(trace) && colours_[trace].isValid() ? colours_[trace] : TraceColour(trace);
}

// ---- reading ----

const TraceBuffer& StripChart::Samples(int trace) const { return samples_.at(ValidTrace(trace) ? trace : 0); }

// The plot image is not counted here; ImageBytes reports it.
std::size_t StripChart::BytesHeld() const {
    std::size_t bytes = 0;
    for (const TraceBuffer& buffer : samples_) bytes += buffer.BytesHeld();
    for (const TraceBuffer& buffer : points_) bytes += buffer.BytesHeld();
    return bytes;
}

int StripChart::sampleCount(int trace) const {
    return ValidTrace(trace) ? static_cast<int>(samples_[trace].Size()) : 0;
}

double StripChart::lastSample(int trace) const {
    // NaN marks an invalid or empty trace, so a caller can tell no value from zero.
    if (!ValidTrace(trace) || samples_[trace].Empty()) return std::numeric_limits<double>::quiet_NaN();
    return samples_[trace].Newest().value;
}

QList<QPointF> StripChart::points(int trace) const {
    QList<QPointF> result;
    if (!ValidTrace(trace)) return result;
    const TraceBuffer& buffer = points_[trace];
    result.reserve(static_cast<qsizetype>(buffer.Size()));
    for (std::size_t i = 0; i < buffer.Size(); ++i) result.append(QPointF(buffer[i].key, buffer[i].value));
    return result;
}

QString StripChart::labelCaption(int label) const {
    return ChartLabels::Valid(label) ? labels_[label].caption : QString();
}
bool StripChart::labelShown(int label) const { return ChartLabels::Valid(label) && labels_[label].shown; }

// Positions come from the current layout: the title band's centre for the title, the legend centre
// for any other label, as fractions of the height; an invalid label reads 0.
double StripChart::labelPosition(int label) const {
    if (!ChartLabels::Valid(label)) return 0.0;
    const ChartLayout& layout = Current().layout;
    if (labels_.IsTitle(label)) return layout.ToFraction(layout.TitleBand().center().y());
    return layout.ToFraction(labels_.LegendCentre(label, layout));
}

// ---- geometry ----

bool StripChart::Geometry::MovesTo(const Geometry& next) const {
    // Everything but where the span ends must match: the metrics, both value ranges, the tick
    // step, the span's width, the line offset and which traces are dense.
    return layout.Metrics() == next.layout.Metrics() && value[0] == next.value[0] &&
           value[1] == next.value[1] && horizontal.step == next.horizontal.step &&
           horizontal.maximum - horizontal.minimum == next.horizontal.maximum - next.horizontal.minimum &&
           lineOffset == next.lineOffset && dense == next.dense;
}

const StripChart::Geometry& StripChart::Current() const {
    // Readers may call this at any time; the geometry is worked out again only when marked stale
    // or when the widget's size changed since the last computation.
    if (currentStale_ || currentSize_ != size()) {
        current_ = Compute();
        currentSize_ = size();
        currentStale_ = false;
    }
    return current_;
}

// Works in two passes: a layout without label widths gives the plot height, which sets the value
// ranges; their labels' widths and the legend's width then give the final layout.
StripChart::Geometry StripChart::Compute() const {
    ChartMetrics sizes;
    sizes.width = width();
    sizes.height = height();
    sizes.lineHeight = texts_.LineHeight();
    // The plot's height does not depend on the labels' widths: the ranges come first.
    const double plotHeight = ChartLayout(sizes).Plot().height();

    Geometry g;
    for (int axis = 0; axis < kAxisCount; ++axis) {
        g.value[axis] = ValueRange(axis, plotHeight);
        // An axis with no trace still gets its range, but its label width is not measured.
        if (!AxisInUse(axis)) continue;
        sizes.valueLabelWidth[axis] = texts_.ValueLabels(axis, g.value[axis]).widest;
    }
    sizes.legendWidth = LegendWidth();
    g.layout = ChartLayout(sizes);

    const double plotWidth = g.layout.Plot().width();
    if (mode_ == Mode::XY) {
        // Example: a 400 px plot with 80 px of room per number label gets 5 intervals; never fewer
        // than one.
        const int count = std::max(1, static_cast<int>(plotWidth / texts_.NumberLabelRoom()));
        g.horizontal = FixedRange(XMinimum(), XMaximum(), count);
        return g;
    }
    const int count = std::max(1, static_cast<int>(plotWidth / texts_.TimeLabelRoom()));
    const double span = TimeSpan();
    // The span ends on the time line (newest sample plus line offset) and is placed against the
    // pixel grid by pixels per second: 600 px over 60 s is 10.
    const double end = WholePixelEnd(newest_ + lineOffset_, plotWidth / span);
    g.horizontal = {end - span, end, TimeStep(span, count)};
    g.lineOffset = lineOffset_;
    // Whether a trace is dense depends on all it shows, not on the area painted.
    for (int trace = 0; trace < kTraceCount; ++trace) {
        const TraceBuffer& buffer = samples_[trace];
        // The span's start is taken back to sample time; one sample before it counts too, since
        // the line enters the plot from it. Example: a 400 px plot makes a trace dense above 800
        // shown samples.
        const std::size_t first = buffer.FirstAtOrAfter(g.horizontal.minimum - g.lineOffset);
        const std::size_t shown = buffer.Size() - first + (first > 0 ? 1 : 0);
        g.dense[trace] = static_cast<double>(shown) > kDenseSamplesPerPixel * plotWidth;
    }
    return g;
}

// In time mode the start is in sample time, without the line offset, as DataRange compares it with
// stored keys.
double StripChart::HorizontalStart() const { return mode_ == Mode::XY ? XMinimum() : newest_ - TimeSpan(); }

AxisRange StripChart::ValueRange(int axis, double plotHeight) const {
    // One interval per two text lines: a 300 px plot with 15 px lines gets 10, never fewer than
    // one.
    const int intervals = std::max(1, static_cast<int>(plotHeight / (texts_.LineHeight() * 2.0)));
    const Axis& state = axes_[axis];
    const double factor = zoom_.valueFactor[axis].Value();
    // A fixed axis, or any axis in x-y mode, shows its stored bounds zoomed from their minimum; an
    // axis never set keeps 0..100.
    if (state.fixed || mode_ == Mode::XY) {
        const ZoomedRange zoomed = ZoomFromMinimum(state.minimum, state.maximum, factor);
        return FixedRange(zoomed.minimum, zoomed.maximum, intervals);
    }
    double minimum = 0.0;
    double maximum = 0.0;
    // No finite data in the span falls back to the default 0..100, zoomed the same way.
    if (!DataRange(axis, minimum, maximum)) {
        const ZoomedRange zoomed = ZoomFromMinimum(kDefaultYMinimum, kDefaultYMaximum, factor);
        return FixedRange(zoomed.minimum, zoomed.maximum, intervals);
    }
    const AxisRange data = NiceRange(minimum, maximum, intervals);
    // Unzoomed, the data range rounded to nice ticks is shown as it is; zoomed, it is scaled about
    // its centre and rounded again.
    if (factor == 1.0) return data;
    const ZoomedRange zoomed = ZoomAboutCentre(data.minimum, data.maximum, factor);
    return NiceRange(zoomed.minimum, zoomed.maximum, intervals);
}

// The smallest and largest finite value the axis's traces show in the time span.
bool StripChart::DataRange(int axis, double& minimum, double& maximum) const {
    const double start = HorizontalStart();
    bool any = false;
    for (int trace = 0; trace < kTraceCount; ++trace) {
        double low = 0.0;
        double high = 0.0;
        // Only traces on this axis count; extremes_ is mutable, so From may update its state here
        // even though this method is const.
        if (traceAxis_[trace] != axis || !extremes_[trace].From(samples_[trace], start, low, high)) continue;
        // The first trace with data seeds both bounds, so the callers' initial zeros never enter
        // the range.
        minimum = any ? std::min(minimum, low) : low;
        maximum = any ? std::max(maximum, high) : high;
        any = true;
    }
    return any;
}

double StripChart::LegendWidth() const {
    const double widest = labels_.WidestInLegend(texts_);
    // No legend text gives no legend column at all; otherwise the widest caption plus the swatch
    // and two gaps, rounded up to whole pixels.
    return widest > 0.0 ? std::ceil(widest + kSwatchLength + ChartLayout::kGap * 2) : 0.0;
}

// Marking stale forces Current to recompute even when the size is unchanged.
const StripChart::Geometry& StripChart::Fresh() const {
    currentStale_ = true;
    return Current();
}

void StripChart::Relayout() { SignalLayout(Fresh()); }

void StripChart::SignalLayout(const Geometry& g) {
    const LayoutTold now{g.layout.PlotLowerEdge(), g.layout.ReferenceHeight(), {g.value[0], g.value[1]}};
    // layoutChanged goes out only when the lower edge, the reference height or a value range
    // differs from what it last told.
    if (now == told_) return;
    told_ = now;
    emit layoutChanged();
}

// ---- frames ----

void StripChart::Changed(Part part) {
    // Read before marking: only the first change since the last frame asks the clock; later ones
    // find Pending already true.
    const bool asked = Pending();
    (part == Part::Labels ? screen_.labels : screen_.whole) = true;
    if (!asked) AskForFrame();
}

void StripChart::TracesChanged(double from) {
    const bool asked = Pending();
    // Several trace changes before a frame keep the earliest time.
    screen_.tracesFrom = std::min(screen_.tracesFrom, from);
    if (!asked) AskForFrame();
}

bool StripChart::Pending() const { return screen_.labels || screen_.whole || screen_.tracesFrom != kNowhere; }

// A hidden chart asks for nothing: being shown paints it whole.
void StripChart::AskForFrame() {
    if (isVisible()) FrameClock::Request(*this);
}

// Drops every mark and any requested frame, used where the chart is about to be painted whole or
// hidden.
void StripChart::ForgetChanges() {
    screen_.tracesFrom = kNowhere;
    screen_.labels = screen_.whole = false;
    FrameClock::Withdraw(*this);
}

void StripChart::Frame() {
    // A chart hidden after asking, or whose marks were forgotten, does nothing.
    if (!Pending() || !isVisible()) return;
    const Geometry before = screen_.shown;
    // Marks are cleared before the work, so a change made during this frame, by a slot or a new
    // sample, asks for the next frame.
    const double from = std::exchange(screen_.tracesFrom, kNowhere);
    const bool labels = std::exchange(screen_.labels, false);
    const bool whole = std::exchange(screen_.whole, false);
    // Samples that left the time span may let a range shrink, captions may widen the legend.
    screen_.shown = Fresh();
    const Geometry& g = screen_.shown;
    const QRectF plot = g.layout.Plot();
    const double span = g.horizontal.maximum - g.horizontal.minimum;
    std::optional<ImageMove> move;
    // The change time is taken onto the time line by adding the line offset; PlanMove also gets
    // the old and new span ends and the pixels per second.
    if (!whole && screen_.image.Drawn() && mode_ == Mode::Time && before.MovesTo(g) && span > 0.0)
        move = PlanMove(screen_.image.Rect(), plot, plot.width() / span, before.horizontal.maximum,
                        g.horizontal.maximum, from + g.lineOffset, kSampleReach);
    if (!move) {
        // Drawn now, not when painted: samples may come before the paint.
        screen_.image.Forget();
        // ImageReady redraws the image whole at the widget's ratio, or does nothing when the chart
        // is hidden or the ratio is fractional, leaving update to paint directly.
        ImageReady(devicePixelRatioF());
        update();
    } else {
        // The image's pixels move first, so the strips drawn next land on the moved picture.
        screen_.image.Move(move->shift);
        // The window system moves what it shows alike (on X, in the server), or repaints it
        // where it cannot (a window over part of the plot): either way the image is copied.
        if (move->shift > 0) {
            // The time scale lies outside the image and changes with every move, so it is
            // repainted.
            scroll(-move->shift, 0, screen_.image.Rect());
            update(g.layout.HorizontalScale().toAlignedRect());
        }
        for (const QRect& strip : move->strips) {
            if (strip.isEmpty()) continue;
            // Each strip is drawn into the image before update, so the paint that follows copies
            // it.
            DrawImage(strip);
            update(strip);
        }
        if (labels) {
            // With a move, only the title band and the legend repaint for a label change; without
            // one, the update() above covered everything.
            update(g.layout.TitleBand().toAlignedRect());
            update(g.layout.Legend().toAlignedRect());
        }
    }
    // Last: a window's slot may hide or delete this chart.
    SignalLayout(g);
}

// Forgetting the image makes the next paint's ImageReady redraw it whole from the new geometry.
void StripChart::ShowWhole() {
    screen_.shown = Fresh();
    screen_.image.Forget();
    update();
}

bool StripChart::ImageReady(double ratio) {
    if (!isVisible()) return false;
    if (screen_.image.Drawn(ratio)) return true;
    // Only a shown chart keeps an image, of its own ratio (a picture at another is painted
    // afresh), and only whole device pixels copy as they are drawn.
    if (ratio != devicePixelRatioF() || ratio != std::floor(ratio)) return false;
    // Drawn whole from the chart's state now, and the screen takes its geometry.
    screen_.shown = Fresh();
    const QRectF plot = screen_.shown.layout.Plot();
    // The image reaches a trace width past the plot on every side, so strokes at the edges are
    // kept; toAlignedRect rounds outward, so plot edges at 50.0 and 450.0 cover pixels 48 through
    // 451.
    const QRect rect = plot.adjusted(-kTraceWidth, -kTraceWidth, kTraceWidth, kTraceWidth).toAlignedRect();
    // A plot too small for any pixel keeps no image; paintEvent then paints directly.
    if (rect.isEmpty()) return false;
    screen_.image.Reset(rect, ratio);
    DrawImage(rect);
    // Marked only after the drawing, which uses the screen_.shown just set.
    screen_.image.MarkDrawn();
    return true;
}

void StripChart::DrawImage(const QRect& area) {
    // Paints with the screen's geometry, not Current, so the image matches what the paint around
    // it shows.
    screen_.image.Draw(area, [this, &area](QPainter& painter) { PaintArea(painter, screen_.shown, area); });
}

void StripChart::paintEvent(QPaintEvent* event) {
    // A hidden chart has no frames: painted all the same (a picture of it), it shows its state now.
    if (!isVisible()) screen_.shown = Fresh();
    QPainter painter(this);
    // The ratio of what is painted on, the window's buffer or a picture: cheaper to ask of it.
    const double ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    // With no image every piece is painted directly, since intersecting with an empty rect leaves
    // nothing to copy.
    const QRect imageRect = ImageReady(ratio) ? screen_.image.Rect() : QRect();
    // The region's rectangles are handled one by one: the image part is copied and the up to four
    // bands around it are painted.
    for (const QRect& piece : event->region()) {
        const QRect copied = piece.intersected(imageRect);
        if (!copied.isEmpty()) screen_.image.CopyTo(painter, copied);
        for (const QRect& rest : Around(piece, copied))
            if (!rest.isEmpty()) PaintPiece(painter, rest);
    }
}

// Each rectangle is painted on its own: the painter clips a line to a region of several
// rectangles pixel by pixel, up to fifteen times slower than to one rectangle.
void StripChart::PaintPiece(QPainter& painter, const QRect& area) {
    // Save and restore keep one piece's clip from narrowing the next.
    painter.save();
    painter.setClipRect(area);
    PaintArea(painter, screen_.shown, area);
    painter.restore();
}

void StripChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Relayout first, so readers and layoutChanged see the new size before the whole repaint.
    Relayout();
    ShowWhole();
}

void StripChart::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Being shown paints everything: what changed while hidden needs no frame of its own.
    ForgetChanges();
    Relayout();
    ShowWhole();
}

void StripChart::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A hidden chart holds no image; ImageBytes then counts an empty one.
    ForgetChanges();
    screen_.image.Release();
}

void StripChart::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Text measurements and cached label widths depend on the font, so both are renewed before
        // the layout.
        texts_.SetFont(font());
        labels_.ForgetWidths();
        Relayout();
        ShowWhole();
    } else if (event->type() == QEvent::PaletteChange) {
        // Colours change but sizes do not, so no relayout is needed.
        ShowWhole();
    }
}

// ---- zooming by the arrows ----

StripChart::Handle StripChart::HandleAt(QPointF position) const {
    // Hit tests use the geometry on screen, with 3 px of slack around each arrow; axis 1's arrow
    // counts only while that axis is in use.
    const ChartLayout& layout = screen_.shown.layout;
    const auto near = [position](const QRectF& box) { return box.adjusted(-3, -3, 3, 3).contains(position); };
    if (near(layout.HorizontalArrow())) return Handle::Horizontal;
    if (near(layout.ValueArrow(0))) return Handle::Value0;
    if (AxisInUse(1) && near(layout.ValueArrow(1))) return Handle::Value1;
    return Handle::None;
}

ZoomExtent* StripChart::ExtentOf(Handle handle) {
    switch (handle) {
        // The horizontal arrow zooms the time span in time mode and the x span in x-y mode.
        case Handle::Horizontal: return mode_ == Mode::Time ? &zoom_.time : &zoom_.xSpan;
        case Handle::Value0: return &zoom_.valueFactor[0];
        case Handle::Value1: return &zoom_.valueFactor[1];
        case Handle::None: break;
    }
    return nullptr;
}

void StripChart::mousePressEvent(QMouseEvent* event) {
    // Only a left press on an arrow starts a drag; anything else goes to QWidget.
    const Handle handle = event->button() == Qt::LeftButton ? HandleAt(event->position()) : Handle::None;
    if (handle == Handle::None) return QWidget::mousePressEvent(event);
    pointer_.dragging = handle;
    pointer_.start = event->position();
    // The drag is measured from the press: each move sets the extent from this start value, so
    // moves do not add up.
    pointer_.startValue = ExtentOf(handle)->Value();
    event->accept();
    update();
}

void StripChart::mouseMoveEvent(QMouseEvent* event) {
    if (pointer_.dragging == Handle::None) {
        const Handle handle = HandleAt(event->position());
        // The cursor changes only when the hovered arrow does.
        if (handle != pointer_.hovered) {
            pointer_.hovered = handle;
            if (handle == Handle::Horizontal)
                setCursor(Qt::SizeHorCursor);
            else if (handle != Handle::None)
                setCursor(Qt::SizeVerCursor);
            else
                unsetCursor();
            update();
        }
        return QWidget::mouseMoveEvent(event);
    }
    event->accept();
    const QRectF plot = screen_.shown.layout.Plot();
    const QPointF moved = event->position() - pointer_.start;
    const bool horizontal = pointer_.dragging == Handle::Horizontal;
    ZoomExtent* extent = ExtentOf(pointer_.dragging);
    // Dragging up counts as positive for the value arrows; the plot's size in the drag's direction
    // scales the move.
    const double value = horizontal ? extent->Dragged(pointer_.startValue, moved.x(), plot.width())
                                    : extent->Dragged(pointer_.startValue, -moved.y(), plot.height());
    // When Set reports no change, nothing is laid out or marked.
    if (!extent->Set(value)) return;
    Relayout();
    Changed(Part::Whole);
}

void StripChart::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left release ends a drag; a release with no drag goes to QWidget.
    if (pointer_.dragging == Handle::None || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    pointer_.dragging = Handle::None;
    event->accept();
    update();
}

void StripChart::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Leaving during a drag keeps the cursor, since the drag still owns it.
    if (pointer_.hovered == Handle::None || pointer_.dragging != Handle::None) return;
    pointer_.hovered = Handle::None;
    unsetCursor();
    update();
}

}  // namespace kestrum
