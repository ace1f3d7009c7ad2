// The strip chart as the windows drive it: samples at scripted clock times, x-y points,
// labels, axes, zoom by its arrows, and what its frames put on the screen.

#include "widgets/instruments/StripChart.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include "support/Fixture.h"
#include "support/Frames.h"
#include "support/Pictures.h"
#include "widgets/instruments/ChartTime.h"
#include "widgets/instruments/FrameClock.h"
#include "widgets/instruments/LinearScale.h"

namespace kestrum {
namespace {

using test::PixelsOf;
using test::RunChartFrame;

// Counts the paint events a widget receives and where they asked to paint.
class PaintCounter final : public QObject {
public:
    // Counts paint events since ShowAndSettle last zeroed it, so a test sees only the paints its
    // own steps cause.
    int paints = 0;
    // Rect of the most recent paint event. A test checks that it lies inside the plot and time
    // scale, to show a frame repainted only that part.
    QRect lastRect;

protected:
    // Returns the base class result, which is false, so the event is only observed: the widget
    // still receives and handles every paint.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            lastRect = static_cast<QPaintEvent*>(event)->rect();
        }
        return QObject::eventFilter(watched, event);
    }
};

// The pixels of `shown` that differ from `whole`, leaving out a rect.
int Differing(const QImage& shown, const QImage& whole, const QRect& leftOut = QRect()) {
    // Both images are converted to one format so that pixel() gives comparable values, whether the
    // image came from a screen grab or from a widget grab.
    const QImage a = shown.convertToFormat(QImage::Format_RGB32);
    const QImage b = whole.convertToFormat(QImage::Format_RGB32);
    // A size mismatch gives -1. Callers compare the result with 0, so the mismatch fails instead
    // of comparing only part of the image.
    if (a.size() != b.size()) return -1;
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differ += !leftOut.contains(x, y) && a.pixel(x, y) != b.pixel(x, y);
    return differ;
}

class StripChartTest : public test::KestrumTest {
protected:
    // Each test starts from one clock state: samples carry exactly the time the test sets, and the
    // wall clock reads 10 hours (36000 s) into the day.
    void SetUp() override {
        KestrumTest::SetUp();
        clock.step = 0.0;  // each sample at the time the test sets
        clock.SetTime(10 * 3600.0);
        chart = std::make_unique<StripChart>();
        // The 640x360 size is the one the partly-covered test's region is cut from.
        chart->resize(640, 360);
    }
    // The chart is destroyed here, before the base fixture's TearDown and before the member
    // counter that may still be installed on it as a filter.
    void TearDown() override {
        chart.reset();
        KestrumTest::TearDown();
    }
    // Waits for exposure and runs one frame so that the first full paint is over. Only then is the
    // counter installed and zeroed, so later counts exclude the startup paints.
    void ShowAndSettle() {
        chart->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(chart.get()));
        RunChartFrame();
        chart->installEventFilter(&counter);
        counter.paints = 0;
    }
    // Feeds `seconds` of samples at `rate` per second to traces 0..traces-1.
    void Feed(int traces, double seconds, double rate, double (*value)(int trace, double t)) {
        // The sample count is seconds * rate, truncated: 60 s at 20 Hz gives 1200 samples per
        // trace. The first batch goes at the current time and the clock advances 1/rate before
        // each later batch. `value` gets t = i / rate counted from zero, not the clock's time.
        for (int i = 0; i < static_cast<int>(seconds * rate); ++i) {
            if (i > 0) clock.Advance(1.0 / rate);
            for (int trace = 0; trace < traces; ++trace) chart->AddSample(trace, value(trace, i / rate));
        }
    }
    // A press on the arrow's centre, a move by `by` with the button held, a release.
    void Drag(const QRectF& arrow, QPointF by) {
        // Events go through sendEvent, so each one is handled before the next is built. The move
        // carries Qt::NoButton as its button but LeftButton in its buttons, which is how a held
        // button looks during a move.
        const QPointF from = arrow.center();
        const QPointF to = from + by;
        QMouseEvent press(QEvent::MouseButtonPress, from, chart->mapToGlobal(from), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(chart.get(), &press);
        QMouseEvent move(QEvent::MouseMove, to, chart->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(chart.get(), &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, chart->mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(chart.get(), &release);
    }

    std::unique_ptr<StripChart> chart;
    PaintCounter counter;
};

double Wave(int trace, double t) { return 20.0 + 5.0 * trace + 3.0 * std::sin(t / 4.0 + trace); }

TEST_F(StripChartTest, SamplesTakeTheClocksTimeAndTracesKeepTheirOwn) {
    chart->AddSample(0, 25.25);
    chart->AddSample(3, -4.5);
    clock.Advance(0.5);
    chart->AddSample(0, 25.5);
    EXPECT_EQ(chart->sampleCount(0), 2);
    EXPECT_EQ(chart->sampleCount(3), 1);
    EXPECT_EQ(chart->sampleCount(1), 0);
    EXPECT_DOUBLE_EQ(chart->lastSample(0), 25.5);
    EXPECT_DOUBLE_EQ(chart->lastSample(3), -4.5);
    EXPECT_TRUE(std::isnan(chart->lastSample(1))) << "a trace without samples";
    // The newest time on the chart follows the clock, here after its 0.5 s advance.
    EXPECT_DOUBLE_EQ(chart->TimeMaximum(), clock.Elapsed());

    const double newest = chart->Samples(3).Newest().key;
    // The third argument gives a sample its own time, one second older than the trace's newest.
    // The test expects the trace's newest time to stay where it was.
    chart->AddSample(3, 1.0, {newest - 1.0, 0.0});
    EXPECT_DOUBLE_EQ(chart->Samples(3).Newest().key, newest) << "a trace's times never go back";

    // Trace -1 and kTraceCount lie just outside the valid range on either side.
    chart->AddSample(-1, 9.0);
    chart->AddSample(StripChart::kTraceCount, 9.0);
    EXPECT_EQ(chart->sampleCount(StripChart::kTraceCount), 0) << "traces out of range are ignored";
}

// The wall clock stepped back, forward, across midnight: the traces go on at the feed's
// pace, their newest point at the right edge, and the scale names the new time of day.
TEST_F(StripChartTest, TracesMoveOnAtTheFeedsPaceWhateverTheWallClockDoes) {
    ShowAndSettle();
    chart->AddSample(0, 20.0);
    const double interval = 0.1;
    struct Step {
        const char* what;
        double to;  // the time of day the wall clock is set to
    };
    const double hour = 3600.0;
    // Each step sets the wall clock once, halfway through 60 samples 0.1 s apart. Backward jumps,
    // forward jumps and a crossing of midnight are covered: from 86398 s, the last 3 s run past
    // the end of the day.
    for (const Step& step : {Step{"an hour back", 10 * hour - hour}, Step{"an hour forward", 10 * hour},
                             Step{"ten seconds back", 10 * hour - 10.0}, Step{"to midnight", 86400.0 - 2.0},
                             Step{"twenty hours forward", 20 * hour}}) {
        SCOPED_TRACE(step.what);
        const double start = chart->TimeMaximum();
        for (int i = 0; i < 60; ++i) {
            if (i == 30) clock.SetTime(step.to);
            clock.Advance(interval);
            chart->AddSample(0, Wave(0, i * interval));
            // A frame after every second sample, so frames see one or two new samples.
            if (i % 2 == 0) RunChartFrame();
        }
        RunChartFrame();
        // 60 samples at 0.1 s must advance the newest time by exactly 6.0 s, whatever the wall
        // clock did.
        EXPECT_NEAR(chart->TimeMaximum() - start, 60 * interval, 1e-9) << "the line moved on with the feed";
        const TraceBuffer& samples = chart->Samples(0);
        // The window starts one sample before this step's batch. In the first step the trace holds
        // 61 samples, so the first gap checked is between the sample from before the loop and the
        // first sample of the batch.
        for (std::size_t i = samples.Size() - 60; i < samples.Size(); ++i) {
            ASSERT_NEAR(samples[i].key - samples[i - 1].key, interval, 1e-9) << i;
            ASSERT_FALSE(ChartTime::BreakBefore(samples, i)) << "one unbroken line";
        }
        const AxisRange scale = chart->TimeScale();
        const double pixel = chart->TimeSpan() / chart->Layout().Plot().width();
        const double shownNow = std::fmod(scale.maximum, ChartTime::kDay);
        // std::remainder wraps the difference into half a day either side of zero. Across
        // midnight, a scale end at 86399.95 s and a clock at 0.05 s then differ by -0.1 s, not by
        // almost a whole day.
        const double late = std::remainder(shownNow - clock.Now(), ChartTime::kDay);
        EXPECT_GE(late, -1e-6) << "the scale ends on the newest sample";
        EXPECT_LT(late, pixel) << "within a pixel of it, named as the time of day now";
    }
}

// A trace that waited many of its intervals is drawn with a break, not a line across the
// time in which nothing was read; a trace fed throughout is one line.
TEST_F(StripChartTest, APauseInATracesFeedIsABreakAndASteadyFeedOneLine) {
    // A fixed value range and a 30 s span keep the full 28 s of feed on screen at a known scale.
    chart->SetAxisRange(0, 0.0, 100.0);
    chart->SetTimeSpan(30.0);
    for (int k = 0; k < 280; ++k) {
        clock.Advance(0.1);
        chart->AddSample(1, 70.0);
        // Both traces get a sample every 0.1 s, except that trace 0 skips k = 100..179. Its last
        // sample before the pause is 18.0 s before the newest (k = 279) and its first after the
        // pause is 9.9 s before the newest.
        if (k < 100 || k >= 180) chart->AddSample(0, 40.0);  // a pause of 8 s
    }
    const QImage image = chart->grab().toImage();
    test::KeepPicture(image, "instrument-chart-pause.png");
    const QRectF plot = chart->Layout().Plot();
    const QColor base = chart->palette().color(QPalette::Base);
    // Whether the line of the trace crosses the column this long before the newest sample.
    const auto crosses = [&](int trace, double before) {
        // Maps a time before the newest to a plot column. With a 30 s span, before = 15 gives the
        // column in the middle of the plot.
        const int x = qRound(plot.right() - before / chart->TimeSpan() * plot.width());
        for (int y = static_cast<int>(plot.top()); y < static_cast<int>(plot.bottom()); ++y)
            if (test::Coverage(image.pixelColor(x, y), StripChart::TraceColour(trace), base) > 0.3)
                return true;
        return false;
    };
    // No sample of trace 0 from 18 s to 9.9 s before the newest; a pixel's slack each side.
    for (double before = 0.2; before < 27.7; before += 0.25) {
        EXPECT_TRUE(crosses(1, before)) << before;
        // Columns within 0.2 s of either edge of the pause are skipped, so rounding a column to a
        // pixel cannot decide the result.
        if (std::abs(before - 9.9) < 0.2 || std::abs(before - 18.0) < 0.2) continue;
        EXPECT_EQ(crosses(0, before), before < 9.9 || before > 18.0) << before;
    }
}

TEST_F(StripChartTest, EachTraceKeepsABoundedHistoryOfItsNewestSamples) {
    // 100 samples more than the capacity, so the oldest 100 must have been dropped.
    const int total = static_cast<int>(StripChart::kSampleCapacity) + 100;
    for (int i = 0; i < total; ++i) {
        clock.Advance(0.05);
        chart->AddSample(2, i);
    }
    EXPECT_EQ(chart->sampleCount(2), static_cast<int>(StripChart::kSampleCapacity));
    EXPECT_DOUBLE_EQ(chart->lastSample(2), total - 1);
    // Only trace 2 holds samples, so the bytes held equal exactly one full trace.
    EXPECT_EQ(chart->BytesHeld(), StripChart::kSampleCapacity * sizeof(ChartSample)) << "one trace in use";
    // At 0.05 s per sample, a full history must cover the widest time span the zoom allows.
    EXPECT_GE(StripChart::kSampleCapacity * 0.05, ChartZoom::kMaximumTimeSpan) << "the widest zoom at 20 Hz";
}

TEST_F(StripChartTest, ClearEmptiesEveryTraceAndKeepsLabelsAndMode) {
    chart->SetLabelCaption(0, "Temperature (°C)");
    chart->AddSample(0, 1.0);
    chart->AddSample(5, 2.0);
    chart->Clear();
    EXPECT_EQ(chart->sampleCount(0), 0);
    EXPECT_EQ(chart->sampleCount(5), 0);
    EXPECT_TRUE(std::isnan(chart->lastSample(0)));
    EXPECT_EQ(chart->labelCaption(0), "Temperature (°C)");

    // PlotPoint puts the chart into XY mode. Clear must drop the points but not change the mode
    // back.
    chart->PlotPoint(1, 10.0, 20.0);
    chart->Clear();
    EXPECT_TRUE(chart->points(1).isEmpty());
    EXPECT_EQ(chart->ChartMode(), StripChart::Mode::XY);
}

TEST_F(StripChartTest, ValueAxesRangeOverTheirOwnTracesUnlessSet) {
    QSignalSpy layout(chart.get(), &StripChart::layoutChanged);
    // Trace 4 goes on value axis 1 and trace 0 stays on axis 0, so the two automatic ranges follow
    // different data.
    chart->SetTraceAxis(4, 1);
    chart->AddSample(0, 25.0);
    EXPECT_LE(chart->AxisMinimum(0), 25.0);
    EXPECT_GE(chart->AxisMaximum(0), 25.0);
    EXPECT_LT(chart->AxisMaximum(0) - chart->AxisMinimum(0), 10.0) << "a flat trace gets a close range";

    // The spy is cleared so that only the signal caused by the widening sample is counted.
    layout.clear();
    chart->AddSample(0, 80.0);
    EXPECT_GE(chart->AxisMaximum(0), 80.0) << "a value beyond the axis widens it at once";
    EXPECT_GE(layout.count(), 1);

    chart->AddSample(4, 2450.0);
    chart->AddSample(4, 3100.0);
    EXPECT_GE(chart->AxisMaximum(1), 3100.0);
    EXPECT_LE(chart->AxisMinimum(1), 2450.0);
    EXPECT_LT(chart->AxisMaximum(0), 1000.0) << "fans stay off the temperature axis";

    layout.clear();
    // Setting a range emits exactly one layoutChanged. After that, samples outside it no longer
    // move it, until SetAxisAutomatic hands the axis back to the data.
    chart->SetAxisRange(0, -20.0, 120.0);
    EXPECT_DOUBLE_EQ(chart->AxisMinimum(0), -20.0);
    EXPECT_DOUBLE_EQ(chart->AxisMaximum(0), 120.0);
    EXPECT_EQ(layout.count(), 1);
    chart->AddSample(0, 500.0);
    EXPECT_DOUBLE_EQ(chart->AxisMaximum(0), 120.0) << "a set range stays";
    chart->SetAxisAutomatic(0);
    EXPECT_GE(chart->AxisMaximum(0), 500.0);
}

TEST_F(StripChartTest, AnAutomaticRangeFollowsOnlyWhatTheTimeSpanShows) {
    ShowAndSettle();
    chart->AddSample(0, 500.0);
    // Two default spans later, the 500 sample lies outside the visible time. The frame lets the
    // automatic range drop it.
    clock.Advance(2 * ChartZoom::kDefaultTimeSpan);
    chart->AddSample(0, 10.0);
    chart->AddSample(0, 20.0);
    RunChartFrame();
    EXPECT_LT(chart->AxisMaximum(0), 100.0) << "the old peak has scrolled out of view";
    EXPECT_LE(chart->AxisMinimum(0), 10.0);
}

TEST_F(StripChartTest, XYPointsJoinInOrderInTheDefaultViewAndKeepPointsBeyondIt) {
    chart->PlotPoint(0, 0.0, 0.0);
    chart->PlotPoint(0, 40.0, 20.0);
    chart->PlotPoint(0, 52.0, 100.0);
    // x = 1000 lies far beyond the default view of 0..150, yet it is kept in the list in the order
    // it was plotted.
    chart->PlotPoint(0, 1000.0, 100.0);
    EXPECT_EQ(chart->ChartMode(), StripChart::Mode::XY);
    EXPECT_EQ(chart->points(0), (QList<QPointF>{{0, 0}, {40, 20}, {52, 100}, {1000, 100}}));
    EXPECT_DOUBLE_EQ(chart->xSpan(), 150.0);
    EXPECT_DOUBLE_EQ(chart->xMaximum(), 150.0);
    EXPECT_DOUBLE_EQ(chart->AxisMinimum(0), 0.0);
    EXPECT_DOUBLE_EQ(chart->AxisMaximum(0), 100.0);
    EXPECT_EQ(chart->sampleCount(0), 0) << "points are not time samples";
}

TEST_F(StripChartTest, ALonePointShowsAsADotAndOneBeyondTheViewNotAtAll) {
    chart->SetMode(StripChart::Mode::XY);
    chart->PlotPoint(4, 75.0, 50.0);
    chart->PlotPoint(6, 1000.0, 50.0);
    const QImage image = chart->grab().toImage();
    const QRectF plot = chart->Layout().Plot();
    // The scales rebuild the chart's default XY view: x 0..150 across the plot, y 0..100 from
    // bottom to top. The point (75, 50) therefore lands at the plot's centre.
    const LinearScale x(0.0, 150.0, plot.left(), plot.right());
    const LinearScale y(0.0, 100.0, plot.bottom(), plot.top());
    const QPoint centre(static_cast<int>(x.ToPixel(75.0)), static_cast<int>(y.ToPixel(50.0)));
    const QColor colour = StripChart::TraceColour(4);
    int hits = 0;
    // A 5x5 block around the centre holds 25 pixels. At least 20 of them must be trace 4's colour,
    // which a thin line would not give.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            hits += PixelsOf(image.copy(QRect(centre + QPoint(dx, dy), QSize(1, 1))), colour);
    EXPECT_GE(hits, 20) << "a filled dot, several pixels across";
    EXPECT_EQ(PixelsOf(image, StripChart::TraceColour(6)), 0) << "x = 1000 lies beyond the view";
}

TEST_F(StripChartTest, ATraceTakesAnotherColourForItsLineDotAndLegend) {
    const QColor teal(0, 128, 128);
    chart->SetTraceColour(4, teal);
    // Trace 99 does not exist and an invalid QColor is no colour, so both calls must leave the
    // colours as they were.
    chart->SetTraceColour(99, Qt::red);  // no such trace
    chart->SetTraceColour(5, QColor());  // no colour
    EXPECT_EQ(chart->ColourOf(4), teal);
    EXPECT_EQ(chart->ColourOf(5), StripChart::TraceColour(5));
    EXPECT_EQ(StripChart::TraceColour(4), QColor::fromRgba(0xff9467bd)) << "the palette stays";
    // The label, as well as the dot, shows the override, so no pixel may keep trace 4's palette
    // colour.
    chart->SetLabelCaption(5, "Live");  // label 5 goes with trace 4
    chart->PlotPoint(4, 75.0, 50.0);
    const QImage image = chart->grab().toImage();
    EXPECT_GT(PixelsOf(image, teal, 12), 20) << "the dot and the swatch";
    EXPECT_EQ(PixelsOf(image, StripChart::TraceColour(4), 12), 0);
}

TEST_F(StripChartTest, LabelsKeepCaptionTraceVisibilityAndPosition) {
    chart->SetLabelCaption(0, "Remote1");
    chart->SetLabelCaption(1, "Temp");
    chart->SetLabelCaption(2, "Op-Point");
    chart->SetLabelCaption(3, "Tmin");
    EXPECT_EQ(chart->labelCaption(2), "Op-Point");
    EXPECT_TRUE(chart->labelShown(2));
    // The default mapping is label n to trace n - 1, so label 2 shows trace 1. SetLabelTrace can
    // move it to any trace.
    EXPECT_EQ(chart->LabelTrace(2), 1) << "label n goes with trace n - 1";
    chart->SetLabelTrace(2, 9);
    EXPECT_EQ(chart->LabelTrace(2), 9);

    // The default legend stacks the shown entries in order.
    const double first = chart->labelPosition(1);
    const double second = chart->labelPosition(2);
    EXPECT_GT(second, first);
    // Label positions are fractions of the widget's height. The first entry sits at
    // ReferenceHeight, which times the height gives the plot's top.
    EXPECT_NEAR(first, chart->ReferenceHeight(), 1e-9) << "the legend starts level with the plot's top";
    chart->SetLabelShown(2, false);
    EXPECT_FALSE(chart->labelShown(2));
    // With label 2 hidden, label 3 moves up into label 2's slot.
    EXPECT_DOUBLE_EQ(chart->labelPosition(3), second) << "a hidden entry leaves no gap";

    // An explicit position overrides the stacking. ResetLabelPosition puts label 3 back into the
    // slot the stacking gives it.
    chart->SetLabelPosition(3, 0.4);
    EXPECT_DOUBLE_EQ(chart->labelPosition(3), 0.4);
    chart->ResetLabelPosition(3);
    EXPECT_DOUBLE_EQ(chart->labelPosition(3), second);

    // kLabelCount lies just past the last label: setting it is ignored and reading it gives an
    // empty caption. A negative index reads as not shown.
    chart->SetLabelCaption(StripChart::kLabelCount, "none");
    EXPECT_EQ(chart->labelCaption(StripChart::kLabelCount), "");
    EXPECT_FALSE(chart->labelShown(-1));
}

TEST_F(StripChartTest, LayoutChangesAreSignalledOnResizeZoomAndRange) {
    ShowAndSettle();
    QSignalSpy layout(chart.get(), &StripChart::layoutChanged);
    const double lower = chart->PlotLowerEdge();
    chart->resize(640, 500);
    ASSERT_EQ(layout.count(), 1);
    EXPECT_NE(chart->PlotLowerEdge(), lower);
    // PlotLowerEdge and ReferenceHeight are fractions of the widget's height. Multiplied by the
    // height, they give the plot's bottom and top in pixels.
    EXPECT_DOUBLE_EQ(chart->PlotLowerEdge() * chart->height(), chart->Layout().Plot().bottom());
    EXPECT_DOUBLE_EQ(chart->ReferenceHeight() * chart->height(), chart->Layout().Plot().top());
    chart->resize(640, 500);
    EXPECT_EQ(layout.count(), 1) << "the same size changes nothing";

    chart->SetAxisRange(0, 0.0, 100.0);
    // The frame lays out the arrows, so the drag presses where a user would see the value arrow.
    RunChartFrame();  // the arrows where the user sees them
    layout.clear();
    // Dragging the value arrow up by half the plot's height halves the range from 0..100 to 0..50,
    // and the minimum stays put.
    Drag(chart->Layout().ValueArrow(0), QPointF(0, -chart->Layout().Plot().height() / 2));
    EXPECT_EQ(layout.count(), 1) << "zooming the value axis moves its range";
    EXPECT_DOUBLE_EQ(chart->AxisMinimum(0), 0.0);
    EXPECT_DOUBLE_EQ(chart->AxisMaximum(0), 50.0);
}

// The widths are measured when a text or the font changes, and kept between: the layout
// still follows every change.
TEST_F(StripChartTest, TheLegendAndScalesFollowTheirTextsAndTheFont) {
    chart->SetLabelCaption(1, "Tach1=900");
    chart->SetAxisRange(0, 0.0, 10.0);
    ShowAndSettle();
    const double narrow = chart->Layout().Legend().width();
    const double left = chart->Layout().Plot().left();
    chart->SetLabelCaption(1, "Tach1=12500 and more");
    RunChartFrame();
    EXPECT_GT(chart->Layout().Legend().width(), narrow);
    chart->SetAxisRange(0, 0.0, 100000.0);
    EXPECT_GT(chart->Layout().Plot().left(), left) << "wider tick labels";

    const QRectF plot = chart->Layout().Plot();
    const double legend = chart->Layout().Legend().width();
    const double line = chart->Layout().LineHeight();
    QFont larger = chart->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    // A font 1.5 times larger must raise the line height, widen the legend, move the plot's left
    // edge right and its bottom up.
    chart->setFont(larger);
    EXPECT_GT(chart->Layout().LineHeight(), line);
    EXPECT_GT(chart->Layout().Legend().width(), legend);
    EXPECT_GT(chart->Layout().Plot().left(), plot.left());
    EXPECT_LT(chart->Layout().Plot().bottom(), plot.bottom());
}

TEST_F(StripChartTest, TheArrowsZoomTheTimeAndXSpansWithinLimits) {
    ShowAndSettle();
    const double half = chart->Layout().Plot().width() / 2;
    // Dragging the horizontal arrow outwards by half the plot's width halves the time span.
    // Dragging it 50 half-widths inwards stops at the maximum span.
    Drag(chart->Layout().HorizontalArrow(), QPointF(half, 0));
    EXPECT_DOUBLE_EQ(chart->TimeSpan(), ChartZoom::kDefaultTimeSpan / 2) << "dragged outwards: zoomed in";
    Drag(chart->Layout().HorizontalArrow(), QPointF(-50 * half, 0));
    EXPECT_DOUBLE_EQ(chart->TimeSpan(), ChartZoom::kMaximumTimeSpan);

    chart->SetMode(StripChart::Mode::XY);
    RunChartFrame();
    // In XY mode, half a plot's width inwards doubles the x span from 150 to 300, and xMaximum
    // moves with it. The time zoom keeps its own value.
    Drag(chart->Layout().HorizontalArrow(), QPointF(-half, 0));
    EXPECT_DOUBLE_EQ(chart->xSpan(), 300.0);
    EXPECT_DOUBLE_EQ(chart->xMaximum(), 300.0);
    EXPECT_DOUBLE_EQ(chart->TimeSpan(), ChartZoom::kMaximumTimeSpan) << "each mode keeps its own zoom";

    const double span = chart->xSpan();
    // A 1x1 rect at the plot's centre starts the drag away from any arrow.
    Drag(QRectF(chart->Layout().Plot().center(), QSizeF(1, 1)), QPointF(200, 0));
    EXPECT_DOUBLE_EQ(chart->xSpan(), span) << "a drag inside the plot zooms nothing";
}

// Feeding never paints; the next frame paints once whatever came, and with nothing new
// no frame is to come.
TEST_F(StripChartTest, AddingASampleNeverPaintsAndFramesCoalesce) {
    chart->SetAxisRange(0, 0.0, 10.0);
    ShowAndSettle();
    chart->AddSample(0, 1.0);
    chart->SetLabelCaption(1, "Local = 25.25°C");
    // A sample and a caption only ask for a frame. Processing events must not paint them.
    EXPECT_TRUE(FrameClock::Requested(*chart));
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0) << "the repaint waits for the frame";
    for (int i = 0; i < 50; ++i) {
        clock.Advance(0.05);
        chart->AddSample(0, i % 7);
    }
    RunChartFrame();
    // 50 samples and a caption change since the last frame give exactly one paint.
    EXPECT_EQ(counter.paints, 1) << "fifty samples and a caption: one paint";

    // A frame that moves the plot repaints the plot and its time scale, not the title.
    clock.Advance(1.0);
    chart->AddSample(0, 5.0);
    RunChartFrame();
    EXPECT_EQ(counter.paints, 2);
    const ChartLayout& layout = chart->Layout();
    // The plot is grown by 2 px on each side and joined with the horizontal scale. The repaint
    // must fall inside this, leaving the rest of the widget, such as the title, alone.
    const QRect plotAndScale =
        layout.Plot().adjusted(-2, -2, 2, 2).united(layout.HorizontalScale()).toAlignedRect();
    EXPECT_TRUE(plotAndScale.contains(counter.lastRect));
    // The frame served the request, and nothing new came after it, so no frame is asked for.
    EXPECT_FALSE(FrameClock::Requested(*chart));
    EXPECT_FALSE(FrameClock::Pending()) << "nothing new: nothing wakes the program";
}

// A frame may hide, delete or ask for charts: the clock runs each that asked and still
// waits when its turn comes, once, and none that has gone.
TEST_F(StripChartTest, AFrameThatHidesOrDeletesOtherChartsSkipsNoneAndTouchesNoneGone) {
    // Client withdraws itself on destruction, so a client destroyed during a frame leaves nothing
    // behind on the clock.
    struct Client final : FrameClient {
        std::function<void()> onFrame;
        int frames = 0;
        ~Client() { FrameClock::Withdraw(*this); }
        void Frame() override {
            ++frames;
            if (onFrame) onFrame();
        }
    };
    QWidget window;
    window.resize(700, 400);
    auto* deleted = new StripChart(&window);
    auto* hidden = new StripChart(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Client first;
    auto doomed = std::make_unique<Client>();
    Client withdrawn;
    Client last;
    Client added;
    FrameClock::Request(first);
    // The two charts ask for frames by taking a sample. The order of requests is first, the two
    // charts, then doomed, withdrawn and last.
    for (StripChart* c : {deleted, hidden}) c->AddSample(0, 1.0);
    for (Client* c : {doomed.get(), &withdrawn, &last}) FrameClock::Request(*c);
    // During its frame, first removes every other kind of entry: one chart is deleted, one is
    // hidden, one client is destroyed and one withdrawn. It also asks for a new client.
    first.onFrame = [&] {
        delete deleted;
        hidden->hide();
        doomed.reset();
        FrameClock::Withdraw(withdrawn);
        FrameClock::Request(added);
    };
    FrameClock::RunFrame();
    EXPECT_EQ(first.frames, 1);
    // Withdrawn before its turn, it is not run. Last runs even though entries ahead of it were
    // removed.
    EXPECT_EQ(withdrawn.frames, 0);
    EXPECT_EQ(last.frames, 1) << "none skipped";
    EXPECT_EQ(added.frames, 0) << "asked during the frame: in the next one";
    EXPECT_FALSE(FrameClock::Requested(*hidden));
    // Pending is true because of the request for `added` made during the frame.
    EXPECT_TRUE(FrameClock::Pending());
    FrameClock::RunFrame();
    EXPECT_EQ(added.frames, 1);
    // First asked only once, so the second frame does not run it again.
    EXPECT_EQ(first.frames, 1) << "a frame each time it asks";
}

TEST_F(StripChartTest, AHiddenChartKeepsItsSamplesAndDoesNoPaintingWork) {
    QWidget window;
    window.resize(700, 400);
    auto* shown = new StripChart(&window);
    auto* hidden = new StripChart(&window);
    // Both charts cover the same area, and only one is hidden.
    shown->setGeometry(0, 0, 700, 400);
    hidden->setGeometry(0, 0, 700, 400);
    hidden->hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    PaintCounter shownPaints;
    PaintCounter hiddenPaints;
    shown->installEventFilter(&shownPaints);
    hidden->installEventFilter(&hiddenPaints);

    for (int i = 0; i < 100; ++i) {
        clock.Advance(0.05);
        shown->AddSample(0, i);
        hidden->AddSample(0, i);
        // Caption changes on the hidden chart must not lead to paints or frame requests either.
        hidden->SetLabelCaption(1, QString::number(i));
    }
    RunChartFrame();
    EXPECT_EQ(hidden->sampleCount(0), 100);
    EXPECT_EQ(hiddenPaints.paints, 0);
    EXPECT_FALSE(FrameClock::Requested(*hidden));
    // The hidden chart holds no image, while the shown one, fed the same way, holds one.
    EXPECT_EQ(hidden->ImageBytes(), 0u) << "no image held";
    EXPECT_GE(shownPaints.paints, 1) << "the shown one, fed alike, did paint";
    EXPECT_GT(shown->ImageBytes(), 0u);

    hidden->show();
    shown->hide();
    QApplication::processEvents();
    // On being shown, the chart paints from the samples it kept while hidden. The chart hidden at
    // the same time drops its image.
    EXPECT_GE(hiddenPaints.paints, 1) << "shown again, it paints what it kept";
    EXPECT_EQ(shown->ImageBytes(), 0u) << "hidden, its image is let go";
}

TEST_F(StripChartTest, RendersATimeChartWithLegendAndTwoAxes) {
    chart->resize(760, 380);
    chart->SetLabelCaption(0, "Temperature (°C)");
    const char* names[] = {"Local", "Remote1", "Remote2", "Remote3"};
    for (int i = 0; i < 4; ++i)
        chart->SetLabelCaption(i + 1, QString("%1 = %2°C").arg(names[i]).arg(25 + 5 * i));
    chart->SetLabelCaption(5, "Fan Speed (RPM)");
    // Label 5 titles value axis 1. Traces 4..7 go on that axis, with labels 6..9 naming them.
    chart->SetAxisTitleLabel(1, 5);
    for (int i = 0; i < 4; ++i) {
        chart->SetTraceAxis(4 + i, 1);
        chart->SetLabelTrace(6 + i, 4 + i);
        chart->SetLabelCaption(6 + i, QString("Tach%1=%2").arg(i + 1).arg(1800 + 400 * i));
    }
    // 60 s at 20 Hz gives 1200 samples per trace. Trace 7 swings ±150 around 3000, so axis 1 must
    // reach at least 2900.
    Feed(8, 60.0, 20.0, [](int trace, double t) {
        return trace < 4 ? Wave(trace, t) : 1800.0 + 400.0 * (trace - 4) + 150.0 * std::sin(t / 6.0 + trace);
    });
    EXPECT_GE(chart->AxisMaximum(1), 2900.0);
    const QImage image = chart->grab().toImage();
    test::KeepPicture(image, "instrument-chart-time.png");
    for (int trace = 0; trace < 8; ++trace)
        EXPECT_GT(PixelsOf(image, StripChart::TraceColour(trace), 30), 20) << "trace " << trace << " shows";
}

// A window over part of the chart leaves a region of several rectangles to paint; the
// traces drawn into it must be the pixels a paint of the whole chart has there, at any scale.
TEST_F(StripChartTest, APartlyCoveredChartPaintsThePixelsOfAWholePaint) {
    Feed(4, 30.0, 20.0, [](int trace, double t) {
        if (trace == 1) return 30.0;                                         // flat
        // A NaN sample leaves a gap in trace 2 between 10 s and 12 s.
        if (trace == 2) return t > 10.0 && t < 12.0 ? NAN : Wave(trace, t);  // a gap
        // Trace 3 is a sawtooth between 40 and 43 with a fast step. It gives a jagged line that
        // crosses many pixels per column.
        if (trace == 3) return 40.0 + std::fmod(t * 7.31, 3.0);              // noisy
        return Wave(trace, t);
    });
    chart->AddSample(5, 35.0);  // a lone point
    // Edges on multiples of 4 land on device pixels at every scale tried.
    const QRegion covered = QRegion(0, 0, 640, 360) - QRegion(0, 0, 240, 120) - QRegion(400, 200, 240, 160);
    ASSERT_GT(covered.rectCount(), 1);
    for (const double scale : {1.0, 1.25, 2.0}) {
        QImage whole(chart->size() * scale, QImage::Format_ARGB32_Premultiplied);
        whole.setDevicePixelRatio(scale);
        // The copy shares data with `whole` until fill detaches it. It is filled magenta, so any
        // pixel the region paint misses shows up as a difference.
        QImage part = whole;
        part.fill(Qt::magenta);
        chart->render(&whole);
        chart->render(&part, QPoint(), covered);
        // The region is mapped to device pixels at this scale, so that the comparison covers the
        // same pixels that were painted.
        const QRegion pixels = QTransform::fromScale(scale, scale).map(covered);
        int differ = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (pixels.contains(QPoint(x, y)) && whole.pixel(x, y) != part.pixel(x, y)) ++differ;
        EXPECT_EQ(differ, 0) << "scale " << scale;
    }
}

// Frame after frame the screen shows a whole paint of the frame's state, though the image
// only moves and draws its newest columns: with samples of one to three a frame, a dense
// trace, a gap, a trace fed once and one now and then, a label moved to the top and back, a
// window over part of the plot, and samples beyond the automatic axis arriving between a
// frame and its paint. The reference is a hidden twin fed alike, which paints it afresh.
TEST_F(StripChartTest, EveryFrameShowsAWholePaintOfItsState) {
    QWidget window;
    window.resize(640, 360);
    auto* shown = new StripChart(&window);
    shown->setGeometry(0, 0, 640, 360);
    auto* cover = new QWidget(&window);
    cover->setAutoFillBackground(true);
    cover->setGeometry(200, 90, 170, 130);
    cover->hide();
    StripChart twin;
    twin.resize(640, 360);
    // Applies every change to the shown chart and to the twin in the same order, so their states
    // match.
    const auto both = [&](const std::function<void(StripChart&)>& change) {
        change(*shown);
        change(twin);
    };
    both([](StripChart& c) {
        c.SetTimeSpan(20.0);
        for (int i = 0; i < 4; ++i) c.SetLabelCaption(i + 1, QString("Trace %1").arg(i));
    });
    // Trace 0 at 80 Hz: more samples than twice the plot's columns, drawn column by column.
    const auto fast = [&](StripChart& c) {
        const TimeLineReading now = clock.TimeLine();
        // Four samples 12.5 ms apart end at the clock's current reading, 80 Hz in each 50 ms step.
        // Each sample carries an explicit time with the clock's local time.
        for (int k = 3; k >= 0; --k) {
            const double t = now.monotonic - k * 0.0125;
            c.AddSample(0, Wave(0, t) + std::fmod(t * 13.7, 1.5), {t, now.toLocal});
        }
    };
    // 500 steps of 0.05 s give 25 s of history, more than the 20 s span, so the plot starts out
    // full.
    for (int i = 0; i < 500; ++i) {
        clock.Advance(0.05);
        both([&](StripChart& c) {
            fast(c);
            for (int trace = 1; trace < 4; ++trace) c.AddSample(trace, Wave(trace, i * 0.05));
        });
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    RunChartFrame();

    for (int frame = 0; frame < 36; ++frame) {
        // One to three steps per frame vary how far the image moves on each frame.
        for (int i = 0; i < 1 + frame % 3; ++i) {  // 1 to 3 samples a frame: part and whole pixels
            clock.Advance(0.05);
            both([&](StripChart& c) {
                fast(c);
                // Frames 11..13 give trace 1 a gap. Trace 2 gets its only later sample at frame
                // 20, and trace 3 gets samples at frames 5, 15, 25 and 35.
                c.AddSample(1, frame > 10 && frame < 14 ? NAN : 30.0);  // a gap
                if (frame == 20 && i == 0) c.AddSample(2, 45.0);        // once, long after
                if (frame % 10 == 5) c.AddSample(3, 40.0 + frame % 4);  // now and then
            });
        }
        if (frame == 6) both([](StripChart& c) { c.SetLabelPosition(2, 0.03); });
        if (frame == 9) both([](StripChart& c) { c.ResetLabelPosition(2); });
        // The cover is shown for frames 14..25, and those pixels are left out of the comparison
        // while it is visible.
        if (frame == 14) cover->show();
        if (frame == 26) cover->hide();
        FrameClock::RunFrame();
        const bool late = frame == 17 || frame == 30;
        // The late sample reaches the shown chart after its frame but before processEvents paints.
        // The screen must still match the twin, which lacks it. The twin gets it after the
        // comparison, so both have the same data for the next frame.
        if (late) shown->AddSample(0, 80.0 + frame);  // beyond the axis, before the frame's paint
        QApplication::processEvents();
        // The window is grabbed from the screen, so the check covers what was actually composed
        // there, including the cover.
        const QImage screen = window.screen()->grabWindow(window.winId()).toImage();
        ASSERT_EQ(Differing(screen, twin.grab().toImage(), cover->isVisible() ? cover->geometry() : QRect()),
                  0)
            << "frame " << frame;
        if (late) twin.AddSample(0, 80.0 + frame);
    }
}

TEST_F(StripChartTest, RendersAnXYFanCurveWithItsOperatingPoint) {
    chart->SetLabelCaption(0, "PWM1");
    chart->SetLabelCaption(1, "Local");
    chart->SetLabelCaption(2, "Remote1");
    // The list includes (1000, 100), beyond the view, and after it (149, 100). The points are
    // joined in the order plotted.
    const QList<QPointF> local = {{0, 0}, {40, 0}, {40, 20}, {52, 100}, {1000, 100}, {149, 100}};
    for (const QPointF& p : local) chart->PlotPoint(0, p.x(), p.y());
    const QList<QPointF> remote = {{0, 20}, {60, 20}, {60, 30}, {70, 84}, {70, 100}, {149, 100}};
    for (const QPointF& p : remote) chart->PlotPoint(1, p.x(), p.y());
    // Trace 8's three points form a step, up from (36, 0) and across to (40, 20).
    chart->PlotPoint(8, 36, 0);
    chart->PlotPoint(8, 36, 20);
    chart->PlotPoint(8, 40, 20);
    chart->PlotPoint(4, 45.5, 55.0);
    chart->PlotPoint(5, 63.0, 40.0);
    const QImage image = chart->grab().toImage();
    test::KeepPicture(image, "instrument-chart-xy.png");
    // Traces 4 and 5 hold a single point each, drawn as a dot. More than 10 pixels is the
    // threshold for them too.
    for (const int trace : {0, 1, 4, 5, 8})
        EXPECT_GT(PixelsOf(image, StripChart::TraceColour(trace), 30), 10) << "trace " << trace << " shows";
}

}  // namespace
}  // namespace kestrum
