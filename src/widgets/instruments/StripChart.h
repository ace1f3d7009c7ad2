#pragma once
// The strip chart: live traces against clock time, or x-y points (a fan curve and its
// operating point), with a title, a legend and two value axes, zoomed by dragging the
// arrows at the ends of its scales.
//
// Feeding is cheap and never paints: a sample goes into its trace's ring buffer and, on
// a visible chart, asks the frame clock shared by all charts for a frame, at most 25 a
// second. Every change says what it changed (the traces from a time on, the labels, or the
// whole chart); the frame turns that into work. A shown chart keeps its plot (grid and
// traces) in an image of its own: a time chart's frame moves the image left by whole
// pixels and draws only the new columns into it (see ChartFrame), or draws it whole where
// it cannot be moved. A paint copies the image and draws the scales, labels, title and
// legend around it from the geometry of the last frame, so the screen always shows one
// frame whole. A hidden chart keeps its samples, holds no image and does no painting work.
//
// History: each trace keeps kSampleCapacity samples of 16 bytes, taken on its first
// sample: the widest time span a user can zoom out to (600 s) at the fastest feed
// (20 Hz) with slack. That is 192 KiB a trace, 2.6 MiB for a chart of 14 traces.

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <bitset>
#include <cstddef>
#include <limits>
#include <vector>

#include "platform/Seams.h"
#include "widgets/instruments/AxisTicks.h"
#include "widgets/instruments/ChartLabels.h"
#include "widgets/instruments/ChartLayout.h"
#include "widgets/instruments/ChartTexts.h"
#include "widgets/instruments/ChartZoom.h"
#include "widgets/instruments/FrameClock.h"
#include "widgets/instruments/PlotImage.h"
#include "widgets/instruments/TraceBuffer.h"
#include "widgets/instruments/TraceExtremes.h"

namespace kestrum {

class StripChart final : public QWidget, public FrameClient {
    Q_OBJECT
    Q_PROPERTY(double xSpan READ xSpan)
    Q_PROPERTY(double xMaximum READ xMaximum)
    Q_PROPERTY(double timeSpan READ TimeSpan WRITE SetTimeSpan)

public:
    enum class Mode { Time, XY };

    static constexpr int kTraceCount = 16;
    static constexpr int kLabelCount = ChartLabels::kCount;
    static constexpr int kAxisCount = 2;
    static constexpr double kFastestFeedHz = 20.0;
    static constexpr std::size_t kSampleCapacity = 12288;
    static_assert(kSampleCapacity >= ChartZoom::kMaximumTimeSpan * kFastestFeedHz + 2,
                  "the widest zoom must stay complete at the fastest feed");
    // Points a trace of an x-y plot keeps; a fan curve needs a dozen.
    static constexpr std::size_t kPointCapacity = 1024;
    // The default view of an x-y plot.
    static constexpr double kDefaultXMinimum = 0.0;
    static constexpr double kDefaultYMinimum = 0.0;
    static constexpr double kDefaultYMaximum = 100.0;
    static constexpr double kTraceWidth = 1.5;
    static constexpr double kDotRadius = 3.5;
    static constexpr double kSwatchLength = 14.0;
    // How far a sample's drawing reaches beside it: a lone point's dot, and the pixel column
    // a dense trace gathers it into.
    static constexpr double kSampleReach = kDotRadius + kTraceWidth + 2.0;
    // Below this many samples per pixel column a trace is drawn point by point.
    static constexpr double kDenseSamplesPerPixel = 2.0;

    explicit StripChart(QWidget* parent = nullptr);
    ~StripChart() override;

    // Time mode: one sample of a trace at the clock's current time, or at this reading of
    // the clock (a feed of many samples reads the clock once).
    void AddSample(int trace, double value);
    void AddSample(int trace, double value, const TimeLineReading& now);
    // x-y mode (entered by the first point): one point of a trace, joined to the trace's
    // previous point; a trace of one point shows as a dot.
    void PlotPoint(int trace, double x, double y);
    // Empties every trace; the mode, labels, axes and zoom stay.
    void Clear();
    void SetMode(Mode mode);
    Mode ChartMode() const { return mode_; }

    // The visible time span (time mode) and x range (x-y mode).
    double TimeSpan() const { return zoom_.time.Value(); }
    void SetTimeSpan(double seconds);
    // The newest sample's time: seconds on the clock that never steps.
    double TimeMaximum() const { return newest_; }
    // The time scale shown: times of day (seconds from the midnight before the day before,
    // so from 86400 on), ticks on round times. It ends within a pixel after the newest sample.
    AxisRange TimeScale() const { return screen_.shown.horizontal; }
    double XSpan() const { return zoom_.xSpan.Value(); }
    double XMinimum() const { return kDefaultXMinimum; }
    double XMaximum() const { return XMinimum() + XSpan(); }

    // Value axes: each trace is drawn on axis 0 unless assigned to axis 1. An axis ranges
    // over what its traces show unless a range is set; in x-y mode it shows 0..100.
    void SetTraceAxis(int trace, int axis);
    int TraceAxis(int trace) const;
    double AxisMinimum(int axis) const;
    double AxisMaximum(int axis) const;
    void SetAxisRange(int axis, double minimum, double maximum);
    void SetAxisAutomatic(int axis);
    // The label whose caption names an axis: label 0 for axis 0; none (-1) for axis 1
    // until a window names one. That label shows above its axis, not in the legend.
    void SetAxisTitleLabel(int axis, int label);

    // Labels: label 0 is the title, the others legend entries drawn in their trace's
    // colour (label n goes with trace n - 1 until set otherwise). A legend entry sits in
    // the default legend order unless a position (fraction of the height) is set.
    void SetLabelCaption(int label, const QString& caption);
    void SetLabelTrace(int label, int trace);
    void SetLabelShown(int label, bool shown);
    void SetLabelPosition(int label, double fractionFromTop);
    void ResetLabelPosition(int label);
    int LabelTrace(int label) const;
    // The plot's lower and upper edges as fractions of the chart height from the top.
    double PlotLowerEdge() const { return Current().layout.PlotLowerEdge(); }
    double ReferenceHeight() const { return Current().layout.ReferenceHeight(); }
    const ChartLayout& Layout() const { return Current().layout; }

    static QColor TraceColour(int trace);
    // A trace drawn in another colour than its default (a live point in its curve's
    // colour); the legend swatch follows. An invalid trace or colour changes nothing.
    void SetTraceColour(int trace, const QColor& colour);
    QColor ColourOf(int trace) const;
    // A trace's samples, oldest first.
    const TraceBuffer& Samples(int trace) const;
    // Memory held by the traces' histories, and by the plot's image while shown.
    std::size_t BytesHeld() const;
    std::size_t ImageBytes() const { return screen_.image.Bytes(); }
    void Frame() override;

    Q_INVOKABLE int sampleCount(int trace) const;
    Q_INVOKABLE double lastSample(int trace) const;
    Q_INVOKABLE QList<QPointF> points(int trace) const;
    Q_INVOKABLE QString labelCaption(int label) const;
    Q_INVOKABLE bool labelShown(int label) const;
    Q_INVOKABLE double labelPosition(int label) const;
    Q_INVOKABLE double xSpan() const { return XSpan(); }
    Q_INVOKABLE double xMaximum() const { return XMaximum(); }

    QSize sizeHint() const override { return {480, 300}; }
    QSize minimumSizeHint() const override { return {160, 100}; }

signals:
    // The plot's edges or an axis's range changed: labels placed by fraction need moving.
    void layoutChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    enum class Handle { None, Horizontal, Value0, Value1 };
    // What a change touched: the labels around the plot, or everything.
    enum class Part { Labels, Whole };

    struct Axis {
        bool fixed = false;
        double minimum = kDefaultYMinimum;
        double maximum = kDefaultYMaximum;
        bool hasData = false;  // an automatic axis has ranged over a sample
    };
    // Where everything goes, worked out from the chart's state.
    struct Geometry {
        ChartLayout layout;
        AxisRange value[kAxisCount];
        AxisRange horizontal;            // time mode: on the time line, sample time + lineOffset
        double lineOffset = 0.0;         // see ChartTime::LineOffset
        std::bitset<kTraceCount> dense;  // traces drawn by pixel column
        // Whether `next` differs only by where the time span ends, so the plot can move there.
        bool MovesTo(const Geometry& next) const;
    };
    // What the screen shows, and what changed since: the one place of repaint state.
    struct Screen {
        Geometry shown;  // of the last frame: every paint draws this
        // Changed since the last frame: the traces from this time on (+infinity: none).
        double tracesFrom = std::numeric_limits<double>::infinity();
        bool labels = false;
        bool whole = false;
        PlotImage image;  // the plot at `shown`, while the chart is shown
    };

    const Geometry& Current() const;
    // Worked out again from the chart's state now.
    const Geometry& Fresh() const;
    Geometry Compute() const;
    AxisRange ValueRange(int axis, double plotHeight) const;
    bool DataRange(int axis, double& minimum, double& maximum) const;
    double HorizontalStart() const;
    double LegendWidth() const;
    bool AxisInUse(int axis) const;

    // Says what changed; the next frame does the work. The first change since the last
    // frame asks for one.
    void Changed(Part part);
    void TracesChanged(double from);
    bool Pending() const;
    void AskForFrame();
    void ForgetChanges();
    // Works the geometry out again; signals when the plot's edges or a range moved.
    void Relayout();
    void SignalLayout(const Geometry& g);
    // The screen takes the current geometry at once, drawn whole (resize, font, palette).
    void ShowWhole();
    // Whether paints onto a device of this pixel ratio copy the image, drawn first if need be.
    bool ImageReady(double ratio);
    void DrawImage(const QRect& area);

    // Everything of the chart that lies in `area`, within the painter's clip.
    void PaintPiece(QPainter& painter, const QRect& area);
    void PaintArea(QPainter& painter, const Geometry& g, const QRect& area);
    void PaintScales(QPainter& painter, const Geometry& g, const QRect& dirty);
    void PaintTimeTraces(QPainter& painter, const Geometry& g, const QRect& area);
    void PaintPointTraces(QPainter& painter, const Geometry& g);
    void PaintPolyline(QPainter& painter, int trace);
    void PaintTitles(QPainter& painter, const Geometry& g);
    void PaintLegend(QPainter& painter, const Geometry& g);
    void PaintArrows(QPainter& painter, const Geometry& g, const QRect& area);

    Handle HandleAt(QPointF position) const;
    ZoomExtent* ExtentOf(Handle handle);

    Mode mode_ = Mode::Time;
    std::vector<TraceBuffer> samples_;
    std::vector<TraceBuffer> points_;
    mutable std::array<TraceExtremes, kTraceCount> extremes_;
    double newest_ = 0.0;      // the newest sample's time
    double toLocal_ = 0.0;     // of the newest reading of the clock
    double lineOffset_ = 0.0;  // from it
    std::array<int, kTraceCount> traceAxis_{};
    std::array<QColor, kTraceCount> colours_;
    ChartLabels labels_;
    std::array<Axis, kAxisCount> axes_;
    ChartZoom zoom_;
    mutable ChartTexts texts_;

    // The geometry of the chart's state now, for its readers; worked out when needed.
    mutable Geometry current_;
    mutable bool currentStale_ = true;
    mutable QSize currentSize_;
    // What layoutChanged last told of: the plot's edges and the value ranges.
    struct LayoutTold {
        double lower = -1.0;
        double reference = -1.0;
        AxisRange value[kAxisCount];
        bool operator==(const LayoutTold&) const = default;
    };
    LayoutTold told_;

    Screen screen_;

    // The zoom arrow the pointer drags or hovers over, and where the drag started.
    struct Pointer {
        Handle dragging = Handle::None;
        Handle hovered = Handle::None;
        QPointF start;
        double startValue = 0.0;
    };
    Pointer pointer_;

    std::vector<QPointF> polyline_;  // reused by every paint
    std::vector<QLineF> lines_;
};

}  // namespace kestrum
