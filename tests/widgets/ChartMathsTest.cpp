// The strip chart's arithmetic, without painting: ring buffer, time line, frame plan, ticks,
// layout fractions and zoom limits.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "support/CommaLocale.h"
#include "widgets/instruments/AxisTicks.h"
#include "widgets/instruments/ChartFrame.h"
#include "widgets/instruments/ChartLayout.h"
#include "widgets/instruments/ChartTime.h"
#include "widgets/instruments/ChartZoom.h"
#include "widgets/instruments/PlotImage.h"
#include "widgets/instruments/TraceBuffer.h"
#include "widgets/instruments/TraceExtremes.h"

namespace kestrum {
namespace {

// Six pushes into four slots drop keys 1 and 2, so index 0 reads key 3 and Newest gives 60, the
// value pushed with key 6.
TEST(TraceBuffer, KeepsTheNewestInOrderOnceFullAndFindsKeysAcrossTheWrap) {
    TraceBuffer buffer(4);
    for (int i = 1; i <= 6; ++i) buffer.Push(i, 10.0 * i);
    ASSERT_EQ(buffer.Size(), 4u);
    EXPECT_EQ(buffer.Capacity(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(buffer[i].key, 3.0 + i) << "oldest first";
    EXPECT_DOUBLE_EQ(buffer.Newest().value, 60.0);

    // Keys 3 4 5 6, stored from the middle of the storage.
    EXPECT_EQ(buffer.FirstAtOrAfter(0.0), 0u);
    // FirstAtOrAfter gives the first index whose key is not below its argument: 4.0 matches index
    // 1 exactly, and 4.5 falls between keys 4 and 5 and gives 2.
    EXPECT_EQ(buffer.FirstAtOrAfter(4.0), 1u);
    EXPECT_EQ(buffer.FirstAtOrAfter(4.5), 2u);
    EXPECT_EQ(buffer.FirstAtOrAfter(6.0), 3u);
    // Past the newest key it returns Size(), here 4, so a loop starting there runs no times.
    EXPECT_EQ(buffer.FirstAtOrAfter(7.0), 4u) << "none at or after";
}

// The extremes kept from frame to frame are those of a fresh look at the span, whatever
// came and left: plateaus, gaps, a wrapped buffer, a span reaching back, a cleared trace.
TEST(TraceExtremes, MatchAFreshLookAsTheSpanMovesOn) {
    // 300 slots at 0.05 s per key hold 15 s of keys; with 0 to 3 samples a frame, about 1.5 on
    // average, the buffer wraps after about 200 frames.
    TraceBuffer buffer(300);
    TraceExtremes kept;
    std::mt19937 random(7);
    double key = 0.0;
    double span = 10.0;
    for (int frame = 0; frame < 3000; ++frame) {
        const int phase = frame / 500;  // flat, stepped, noisy with gaps, ...
        for (int i = static_cast<int>(random() % 4); i > 0; --i) {
            // Phases 0 and 3 stay at 5.0, phases 1 and 4 step up every 3 s of key, and phases 2
            // and 5 draw 0 to 8 at random; only phase 2, frames 1000 to 1499, adds NaN gaps.
            double value = phase % 3 == 0 ? 5.0 : phase % 3 == 1 ? std::floor(key / 3.0) : random() % 9;
            if (phase == 2 && random() % 5 == 0) value = NAN;
            buffer.Push(key += 0.05, value);
        }
        // With only 15 s of keys held, a 40 s span starts before the oldest sample and the whole
        // buffer counts; the 2 s span at frame 1900 covers about 40 keys.
        if (frame == 1200) span = 40.0;  // reaches back beyond what was kept
        if (frame == 1900) span = 2.0;
        // After Clear, a frame that pushes nothing leaves no finite value, so From must answer
        // false.
        if (frame == 2500) buffer.Clear();
        const double start = key - span;
        // From fills low and high; fresh gets the brute-force minimum and maximum over the same
        // span.
        double low = 0.0;
        double high = 0.0;
        bool any = false;
        double fresh[2] = {0.0, 0.0};
        for (std::size_t i = buffer.FirstAtOrAfter(start); i < buffer.Size(); ++i) {
            const double value = buffer[i].value;
            if (!std::isfinite(value)) continue;
            fresh[0] = any ? std::min(fresh[0], value) : value;
            fresh[1] = any ? std::max(fresh[1], value) : value;
            any = true;
        }
        // Exact comparison of doubles: both sides pick values stored in the buffer, so they must
        // agree bit for bit.
        ASSERT_EQ(kept.From(buffer, start, low, high), any) << "frame " << frame;
        if (!any) continue;
        ASSERT_EQ(low, fresh[0]) << "frame " << frame;
        ASSERT_EQ(high, fresh[1]) << "frame " << frame;
    }
}

TEST(TraceBuffer, TakesItsStorageOnceAndKeepsItThroughClear) {
    TraceBuffer buffer(1000);
    EXPECT_EQ(buffer.BytesHeld(), 0u) << "an unused trace costs nothing";
    buffer.Push(1.0, 2.0);
    // The first Push takes the whole capacity at once, 1000 samples; the 5000 pushes after it only
    // overwrite.
    const std::size_t held = buffer.BytesHeld();
    EXPECT_EQ(held, 1000 * sizeof(ChartSample));
    for (int i = 0; i < 5000; ++i) buffer.Push(i, i);
    EXPECT_EQ(buffer.BytesHeld(), held);

    buffer.Clear();
    EXPECT_TRUE(buffer.Empty());
    EXPECT_EQ(buffer.BytesHeld(), held);
    // After Clear, the first new sample is index 0 again, wherever the wrap had left the storage.
    buffer.Push(7.0, 8.0);
    ASSERT_EQ(buffer.Size(), 1u);
    EXPECT_DOUBLE_EQ(buffer[0].key, 7.0);
    EXPECT_EQ(buffer.FirstAtOrAfter(7.0), 0u);
}

TEST(ChartTime, ALineBreaksOnlyWhereATraceWaitedSeveralOfItsIntervals) {
    TraceBuffer samples(16);
    for (const double key : {0.0, 0.1, 0.2, 0.5, 0.6, 5.0, 5.1, 5.2, 5.2, 5.2, 5.35, 9.0})
        samples.Push(key, 1.0);
    // Index 0 has nothing before it and is not among the breaks.
    std::vector<std::size_t> breaks;
    for (std::size_t i = 0; i < samples.Size(); ++i)
        if (ChartTime::BreakBefore(samples, i)) breaks.push_back(i);
    // 0.3 s after steps of 0.1 s is under four steps; 4.4 s is not; a burst at one time
    // counts as the shortest interval, so 0.15 s after it still joins.
    EXPECT_EQ(breaks, (std::vector<std::size_t>{5, 11}));

    // LineOffset moves a time a day or more from zero: 3600.5 gives 90000.5, -1 gives 172799, two
    // days on, and NaN gives 86400.
    EXPECT_DOUBLE_EQ(ChartTime::LineOffset(3600.5), 90000.5) << "a day on: far from zero";
    EXPECT_DOUBLE_EQ(ChartTime::LineOffset(-1.0), 172799.0);
    EXPECT_DOUBLE_EQ(ChartTime::LineOffset(NAN), 86400.0);
    // With the previous offset as second argument, a reading 0.0004 s away returns that offset
    // unchanged, while one 0.002 s away gives a new one.
    EXPECT_EQ(ChartTime::LineOffset(3600.5004, 90000.5), 90000.5) << "the same, read a hair apart";
    EXPECT_DOUBLE_EQ(ChartTime::LineOffset(3600.502, 90000.5), 90000.502);
}

// A later frame puts every time on the line whole pixels further left, bit for bit, from
// the first span after the line's start on: what moves matches what is drawn afresh.
TEST(ChartFrame, TimesMoveByWholePixelsExactly) {
    std::mt19937 random(3);
    // Pixel widths such as 1/13 s and 0.7/130 s are not exact in binary, and times 40 days on hold
    // fewer fractional bits.
    for (const double perSecond : {1.3, 10.0, 13.0, 130.0 / 0.7, 200.0}) {
        for (const double newest : {86400.0, 86400.0 + 600.0, 3.5 * 86400.0 + 0.123, 40 * 86400.0 + 7.77}) {
            const double end = WholePixelEnd(newest, perSecond);
            EXPECT_GE(end, newest);
            EXPECT_LT((end - newest) * perSecond, 1.0) << "within a pixel of the newest";
            const TimeToPixel now(650.0, end, perSecond);
            for (int i = 0; i < 200; ++i) {
                // Random times from 0.01 s to about 600 s before the end, in steps of 0.06 s.
                const double time = end - 600.0 * (random() % 10000) / 10000.0 - 0.01;
                const int pixels = 1 + static_cast<int>(random() % 40);
                // An end pixels/perSecond seconds later must move each time exactly pixels columns
                // left, compared without a tolerance.
                const TimeToPixel later(650.0, end + pixels / perSecond, perSecond);
                ASSERT_EQ(later(time), now(time) - pixels) << perSecond << " " << newest << " " << time;
            }
        }
    }
}

TEST(ChartFrame, PlansAMoveOnlyByWholePixelsWithinThePlot) {
    const QRectF plot(50, 30, 600, 300);  // frame columns 50 and 650
    const QRect image = plot.adjusted(-1.5, -1.5, 1.5, 1.5).toAlignedRect();
    const double inf = std::numeric_limits<double>::infinity();
    const double shown = 90000.0;
    const auto plan = [&](double end, double changedFrom) {
        // At 10 columns a second, 0.1 s is one column; the last argument widens a redrawn strip 7
        // columns to its left, as the expected 650 - 20 - 7 shows.
        return PlanMove(image, plot, 10.0, shown, end, changedFrom, 7.0);
    };
    const auto columns = [](const QRect& strip) { return std::pair(strip.left(), strip.right()); };

    // clang-format off
    struct NoMove { double end; double changedFrom; const char* why; };
    // 0.05 s is half a column and 59.9 s is 599 columns; each case must give no plan.
    for (const NoMove& c : {NoMove{shown - 0.1, inf,        "backwards"},
                            NoMove{shown + 0.05, inf,       "half a pixel"},
                            NoMove{shown + 59.9, inf,       "all but the frame's columns"},
                            NoMove{shown + 0.1, -inf,       "a change from anywhere"},
                            NoMove{shown + 0.1, NAN,        "no time"}})
        EXPECT_FALSE(plan(c.end, c.changedFrom)) << c.why;
    // clang-format on

    const std::optional<ImageMove> still = plan(shown, inf);
    // The same end with changedFrom at +inf still gives a plan, with nothing moved.
    ASSERT_TRUE(still);
    EXPECT_EQ(still->shift, 0);
    EXPECT_TRUE(still->strips[0].isEmpty() && still->strips[1].isEmpty()) << "nothing to draw";

    // A sample 2 s back changed, in place: its line from there to the right edge.
    const std::optional<ImageMove> inPlace = plan(shown, shown - 2.0);
    ASSERT_TRUE(inPlace);
    EXPECT_TRUE(inPlace->strips[0].isEmpty());
    // 2 s at 10 columns a second is 20 columns left of the right frame at 650, then 7 more: from
    // column 623 to the image's right edge.
    EXPECT_EQ(columns(inPlace->strips[1]), std::pair(650 - 20 - 7, image.right()));
    EXPECT_EQ(inPlace->strips[1].height(), image.height());

    // Three pixels on: the columns the frame uncovered, and those up to the left frame.
    const std::optional<ImageMove> on = plan(shown + 0.3, shown - 0.05);
    ASSERT_TRUE(on);
    // 0.3 s is 3 columns; the right strip starts at 650 - 3 - 1 - 7 = 639, and the left one runs
    // from the image's edge through column 51, one past the left frame.
    EXPECT_EQ(on->shift, 3);
    EXPECT_EQ(columns(on->strips[1]), std::pair(650 - 3 - 1 - 7, image.right()));
    EXPECT_EQ(columns(on->strips[0]), std::pair(image.left(), 51));

    // A trace last fed days ago, or at a time no int holds: from the image's left edge.
    for (const double longAgo : {shown - 3 * 86400.0, -1e300}) {
        const std::optional<ImageMove> old = plan(shown + 0.1, longAgo);
        ASSERT_TRUE(old);
        EXPECT_EQ(columns(old->strips[1]), std::pair(image.left(), image.right()));
    }
}

// Drawn and copied in the chart's coordinates; moved left, the columns uncovered at the
// right keep what they had until drawn again.
TEST(PlotImage, MovesLeftAndCopiesInTheChartsCoordinates) {
    PlotImage image;
    const QRect rect(10, 5, 6, 2);
    image.Reset(rect, 1.0);
    // Columns 10 to 15, rows 5 and 6; each column is painted with red equal to its x plus tint.
    const auto paintColumns = [&](const QRect& area, int tint) {
        image.Draw(area, [&](QPainter& painter) {
            for (int x = rect.left(); x <= rect.right(); ++x)
                painter.fillRect(QRect(x, rect.top(), 1, rect.height()), QColor(x + tint, 0, 0));
        });
    };
    paintColumns(rect, 0);
    image.MarkDrawn();
    // After MarkDrawn, Drawn is true for 1.0, the value Reset took, and false for 2.0.
    EXPECT_TRUE(image.Drawn(1.0));
    EXPECT_FALSE(image.Drawn(2.0));
    image.Move(2);  // chart column x now shows what x + 2 showed
    paintColumns(QRect(15, 5, 1, 2), 100);

    // Black, so any pixel the copy leaves reads red 0.
    QImage screen(20, 10, QImage::Format_RGB32);
    screen.fill(Qt::black);
    QPainter painter(&screen);
    image.CopyTo(painter, QRect(8, 6, 12, 1));  // one row, beyond the image at both ends
    painter.end();
    const auto red = [&](int x, int y) { return qRed(screen.pixel(x, y)); };
    // After Move(2), columns 10 to 13 show what 12 to 15 first held.
    for (int x = 10; x <= 13; ++x) EXPECT_EQ(red(x, 6), x + 2) << x;
    EXPECT_EQ(red(14, 6), 14) << "uncovered, not drawn again: as it was";
    EXPECT_EQ(red(15, 6), 115) << "drawn again";
    EXPECT_EQ(red(9, 6), 0) << "only the image";
    EXPECT_EQ(red(10, 5), 0) << "only the area asked for";
}

TEST(AxisTicks, RangesCoverTheDataWithRoundEnds) {
    // 93.9 over at most 5 intervals needs a step of at least 18.78, rounded up to 20; the ends
    // round outwards to 0 and 100, giving 6 ticks.
    const AxisRange percent = NiceRange(3.2, 97.1, 5);
    EXPECT_EQ(percent, (AxisRange{0.0, 100.0, 20.0}));
    EXPECT_EQ(percent.TickCount(), 6);
    EXPECT_DOUBLE_EQ(percent.Tick(5), 100.0);

    const AxisRange negative = NiceRange(-12.3, 7.9, 5);
    // 20.2 over 5 needs at least 4.04, so the step is 5; -15 to 10 is 5 intervals.
    EXPECT_EQ(negative, (AxisRange{-15.0, 10.0, 5.0}));
    EXPECT_EQ(negative.TickCount(), 6);

    const AxisRange reversed = NiceRange(7.9, -12.3, 5);
    EXPECT_EQ(reversed, negative) << "ends given the wrong way round";

    // Rounding both ends outwards can need one step more than the data's span: the step grows.
    const AxisRange tight = NiceRange(1.0, 9.0, 4);
    EXPECT_LE(tight.TickCount() - 1, 4);
    EXPECT_LE(tight.minimum, 1.0);
    EXPECT_GE(tight.maximum, 9.0);
}

TEST(AxisTicks, AFlatTraceGetsASmallRangeThatStaysAtOrAboveZeroWhenItDoes) {
    // A flat value gets ends either side: 25 gives 23 to 27 in steps of 1, -5 gives -6 to -4 in
    // steps of 0.5.
    EXPECT_EQ(NiceRange(25.0, 25.0, 5), (AxisRange{23.0, 27.0, 1.0}));
    EXPECT_EQ(NiceRange(0.0, 0.0, 5), (AxisRange{0.0, 1.0, 0.2})) << "a stalled fan: no negative speeds";
    EXPECT_EQ(NiceRange(-5.0, -5.0, 5), (AxisRange{-6.0, -4.0, 0.5}));
    const AxisRange large = NiceRange(2450.0, 2450.0, 5);
    EXPECT_LT(large.minimum, 2450.0);
    EXPECT_GT(large.maximum, 2450.0);
    EXPECT_LE(large.TickCount() - 1, 5);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(NiceRange(nan, 1.0, 5), AxisRange{}) << "no data: the default range";
}

TEST(AxisTicks, FixedEndsKeepTheirValuesAndTickOnRoundNumbersBetween) {
    // The ends stay -20 and 125; ticks fall on the multiples of the step 50 between them,
    // FirstTick being the smallest.
    const AxisRange range = FixedRange(-20.0, 125.0, 6);
    EXPECT_DOUBLE_EQ(range.minimum, -20.0);
    EXPECT_DOUBLE_EQ(range.maximum, 125.0);
    EXPECT_DOUBLE_EQ(range.step, 50.0);
    EXPECT_DOUBLE_EQ(range.FirstTick(), 0.0);
    EXPECT_EQ(range.TickCount(), 3) << "0, 50 and 100";
}

TEST(AxisTicks, LabelsReadAsPlainNumbersAndClockTimesWhateverTheLocale) {
    const test::CommaLocale comma;
    ASSERT_TRUE(comma.Active()) << "the German locale could not be set up";
    // Under a comma locale, labels still use a point; decimals follow the step, so
    // 0.30000000000000004 at step 0.1 prints as 0.3.
    EXPECT_EQ(TickLabel(2.5, 0.5), "2.5");
    EXPECT_EQ(TickLabel(100.0, 20.0), "100");
    EXPECT_EQ(TickLabel(0.30000000000000004, 0.1), "0.3");
    EXPECT_EQ(TickLabel(-1e-17, 0.2), "0.0") << "no negative zero";
    EXPECT_EQ(TickDecimals(0.05), 2);

    // TimeLabel takes seconds since midnight: 36330 reads 10 05 30, and 86461.9 wraps past the day
    // and drops its fraction.
    EXPECT_EQ(TimeLabel(10 * 3600 + 5 * 60 + 30), "10 05 30");
    EXPECT_EQ(TimeLabel(86400.0 + 61.9), "00 01 01") << "the day after, whole seconds";
    // 600 s over 6 ticks gives 120 rather than 100, and 7 s over 20 ticks gives 1, not 0.35.
    EXPECT_DOUBLE_EQ(TimeStep(60.0, 6), 10.0);
    EXPECT_DOUBLE_EQ(TimeStep(600.0, 6), 120.0);
    EXPECT_DOUBLE_EQ(TimeStep(7.0, 20), 1.0);
}

ChartMetrics Sizes(double width, double height) {
    // A 16-pixel line, 24 pixels for the first value axis's labels and a 120-pixel legend; the
    // second axis's label width keeps its default.
    ChartMetrics metrics;
    metrics.width = width;
    metrics.height = height;
    metrics.lineHeight = 16.0;
    metrics.valueLabelWidth[0] = 24.0;
    metrics.legendWidth = 120.0;
    return metrics;
}

TEST(ChartLayout, GivesThePlotsEdgesAndPlacesLabelsAsFractionsOfTheHeight) {
    const ChartLayout layout(Sizes(600, 400));
    const QRectF plot = layout.Plot();
    EXPECT_DOUBLE_EQ(layout.PlotLowerEdge() * 400, plot.bottom());
    EXPECT_DOUBLE_EQ(layout.ReferenceHeight() * 400, plot.top());
    EXPECT_LT(layout.ReferenceHeight(), 0.15) << "the title band is one line";
    EXPECT_GT(layout.PlotLowerEdge(), 0.85);
    EXPECT_TRUE(QRectF(0, 0, 600, 400).contains(plot));
    EXPECT_GE(layout.Legend().left(), plot.right()) << "legend beside the plot";
    EXPECT_LE(layout.Legend().right(), 600);
    EXPECT_GE(layout.ValueScale(0).width(), 24.0) << "room for the tick labels";

    // LabelCentre scales a fraction by the height of 400 and keeps half a 16-pixel line inside:
    // 0.0 gives 8 and 1.0 gives 392.
    EXPECT_DOUBLE_EQ(layout.LabelCentre(0.5), 200.0);
    EXPECT_DOUBLE_EQ(layout.LabelCentre(0.0), 8.0) << "kept inside the chart";
    EXPECT_DOUBLE_EQ(layout.LabelCentre(1.0), 392.0);
    // Legend slots start at the plot's top and sit 19 pixels apart, 3 more than a line.
    EXPECT_DOUBLE_EQ(layout.LegendSlotCentre(0), plot.top());
    EXPECT_DOUBLE_EQ(layout.LegendSlotCentre(2) - layout.LegendSlotCentre(1), 19.0)
        << "a line and a bit apart";
}

TEST(ChartLayout, ASecondAxisAndTheArrowsKeepClearOfThePlot) {
    ChartMetrics metrics = Sizes(600, 400);
    const ChartLayout one(metrics);
    // Giving the second axis 40 pixels of labels narrows the plot; the checks below hold with one
    // axis and with two.
    metrics.valueLabelWidth[1] = 40.0;
    const ChartLayout two(metrics);
    EXPECT_LT(two.Plot().right(), one.Plot().right()) << "the second axis's labels take room";
    EXPECT_EQ(two.Plot().top(), one.Plot().top()) << "only the width changes";
    EXPECT_GE(two.ValueScale(1).width(), 40.0);

    for (const ChartLayout* layout : {&one, &two}) {
        EXPECT_FALSE(layout->HorizontalArrow().intersects(layout->Plot()));
        EXPECT_FALSE(layout->ValueArrow(0).intersects(layout->Plot()));
        EXPECT_FALSE(layout->ValueArrow(1).intersects(layout->Plot()));
        EXPECT_FALSE(layout->HorizontalArrow().intersects(layout->Legend()));
        EXPECT_GE(layout->HorizontalArrow().left(), layout->Plot().right());
        EXPECT_LE(layout->ValueArrow(0).bottom(), layout->Plot().top());
        EXPECT_TRUE(layout->HorizontalScale().contains(layout->HorizontalArrow()));
    }
}

TEST(ChartLayout, ATinyChartStillHasAPlotAndAnEmptyOneNoFractions) {
    const ChartLayout tiny(Sizes(30, 20));
    EXPECT_GT(tiny.Plot().width(), 0.0);
    EXPECT_GT(tiny.Plot().height(), 0.0);
    // A zero height must give 0 and finite values, not fractions of nothing.
    const ChartLayout empty(Sizes(0, 0));
    EXPECT_DOUBLE_EQ(empty.PlotLowerEdge(), 0.0);
    EXPECT_TRUE(std::isfinite(empty.LabelCentre(0.5)));
}

TEST(ChartLayout, LinesSitOnDevicePixelCentres) {
    // Snaps to the middle of the device pixel holding the value: at ratio 2, 10.3 is 20.6 device
    // pixels, in pixel 20, whose centre 20.5 is 10.25.
    EXPECT_DOUBLE_EQ(PixelCentre(10.0, 1.0), 10.5);
    EXPECT_DOUBLE_EQ(PixelCentre(10.7, 1.0), 10.5);
    EXPECT_DOUBLE_EQ(PixelCentre(10.3, 2.0), 10.25) << "HiDPI: half a logical pixel is one device pixel";
    EXPECT_DOUBLE_EQ(PixelCentre(10.0, 0.0), 10.5) << "no ratio counts as one";
}

TEST(ChartZoom, ExtentsStayWithinTheirLimits) {
    ChartZoom zoom;
    EXPECT_DOUBLE_EQ(zoom.time.Value(), ChartZoom::kDefaultTimeSpan);
    EXPECT_DOUBLE_EQ(zoom.xSpan.Value(), 150.0);
    // Set clamps to the extent's limits and returns true only when the value changed, so a second
    // step below the minimum returns false; NaN returns false.
    EXPECT_TRUE(zoom.time.Set(1.0));
    EXPECT_DOUBLE_EQ(zoom.time.Value(), ChartZoom::kMinimumTimeSpan);
    EXPECT_FALSE(zoom.time.Set(2.0)) << "already at the limit";
    EXPECT_TRUE(zoom.time.Set(1e6));
    EXPECT_DOUBLE_EQ(zoom.time.Value(), ChartZoom::kMaximumTimeSpan);
    EXPECT_FALSE(zoom.time.Set(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_LT(ChartZoom::kMaximumXSpan, 1000.0) << "the no-limit point stays out of view";
    EXPECT_TRUE(zoom.valueFactor[1].Set(100.0));
    EXPECT_DOUBLE_EQ(zoom.valueFactor[1].Value(), ChartZoom::kMaximumValueFactor);
    EXPECT_DOUBLE_EQ(zoom.valueFactor[0].Value(), 1.0) << "axes zoom apart";
}

TEST(ChartZoom, DraggingOutwardsStretchesAndInwardsSqueezes) {
    // An extent of 60 clamped to 5 and 600: dragging 200 of a 400-pixel axis outwards halves it to
    // 30, inwards doubles it to 120.
    const ZoomExtent extent(60.0, 5.0, 600.0);
    EXPECT_DOUBLE_EQ(extent.Dragged(60.0, 200.0, 400.0), 30.0) << "half the axis out: half the span";
    EXPECT_DOUBLE_EQ(extent.Dragged(60.0, -200.0, 400.0), 120.0);
    EXPECT_DOUBLE_EQ(extent.Dragged(60.0, 0.0, 400.0), 60.0);
    EXPECT_DOUBLE_EQ(extent.Dragged(60.0, 5000.0, 400.0), 5.0);
    EXPECT_DOUBLE_EQ(extent.Dragged(60.0, -5000.0, 400.0), 600.0);
    EXPECT_DOUBLE_EQ(extent.Dragged(60.0, 100.0, 0.0), 60.0) << "an axis of no length";

    // ZoomAboutCentre keeps the centre 25 and doubles the span of 10 to 20; ZoomFromMinimum keeps
    // 0 and halves 100 to 50.
    const ZoomedRange centred = ZoomAboutCentre(20.0, 30.0, 2.0);
    EXPECT_DOUBLE_EQ(centred.minimum, 15.0);
    EXPECT_DOUBLE_EQ(centred.maximum, 35.0);
    const ZoomedRange floored = ZoomFromMinimum(0.0, 100.0, 0.5);
    EXPECT_DOUBLE_EQ(floored.minimum, 0.0);
    EXPECT_DOUBLE_EQ(floored.maximum, 50.0);
}

}  // namespace
}  // namespace kestrum
