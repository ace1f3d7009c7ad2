// The Graphs window as a user sees it, fed by the master timer: which chart shows, the
// legends' texts, the samples every chart receives, and the update period box.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/Declarations.h"
#include "core/General.h"
#include "core/Measurement.h"
#include "core/PinDefinitions.h"
#include "core/Scheduler.h"
#include "monitor/GraphSubs.h"
#include "monitor/frmGraph.h"
#include "support/Frames.h"
#include "support/LayoutChecks.h"
#include "support/Pictures.h"
#include "support/WindowFixture.h"
#include "widgets/UpDown.h"
#include "widgets/instruments/StripChart.h"

namespace kestrum {
namespace {

// Drives the frmGraph window through the WindowTest fixture and checks what a user would see. Each
// test sets the global readings (gTemperature, gFanRPM, gPWMDuty, gVoltage, gThermPercent) and
// advances the fixture's clock with Tick, so the master timer runs the graph task. It then checks
// the chart chosen in cmbGraph, legend captions, per-trace sample counts and, in the last test,
// the rendered pixels. SetUp stops the clock from moving on its own and sets a 50 ms period, so
// only the seconds passed to Tick decide when the task is due. kDegrees is the suffix every
// temperature legend ends with.
const QString kDegrees = QString(QChar(0x00B0)) + "C";

// Shared setup and lookups; charts, boxes and spinners are found by object name, so a renamed
// control breaks every test that uses it.
class GraphsWindowTest : public test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        clock.step = 0.0;  // the tests move the clock themselves
        gGraphPeriodMs = 50;
        // Runs before any Open, because the voltage chart's legend names are taken when the window
        // opens, as the reopen at the end of EveryChartReceivesEverySampleShownOrNot shows.
        InitVoltageNames();
    }

    // The fixture's Open returns the frmGraph it created.
    frmGraph& Open() { return WindowTest::Open<frmGraph>(); }
    // Charts are named stpGraph_0 up to kChartCount-1 in cmbGraph's item order, so index 3 is the
    // Temperature and Tach chart and 5 the Voltage chart.
    StripChart& Chart(frmGraph& window, int index) {
        return Control<StripChart>(window, QString("stpGraph_%1").arg(index));
    }
    // One master-timer tick, long enough after the last for the graph task to be due.
    void Tick(double seconds = 0.1) { TickAfter(seconds); }
    // Indices come back in ascending order; with one graph chosen, exactly one index is expected.
    std::vector<int> VisibleCharts(frmGraph& window) {
        std::vector<int> visible;
        for (int i = 0; i < frmGraph::kChartCount; ++i)
            if (Chart(window, i).isVisible()) visible.push_back(i);
        return visible;
    }
    // Label 0 is the chart's title; higher labels are legend entries and, on two-axis charts, the
    // second axis title.
    static std::string Caption(const StripChart& chart, int label) {
        return chart.labelCaption(label).toStdString();
    }
    // The chart's picture shows trace i in its colour at values[i], `before` seconds before
    // the newest sample: the middle of the line's pixels in that column lies at the value,
    // within a step of the temperatures' staircase (3 pixels).
    static void ExpectTracesShow(StripChart& chart, double before, const std::vector<double>& values) {
        // Finds the column for `before` by scaling the plot width. For example, before = 0 gives
        // the right edge and before = TimeSpan gives the left. Each value is mapped linearly onto
        // its trace's axis, with the minimum at the bottom and the maximum at the top. It then
        // takes the coverage-weighted centre of the rows y-3 to y+4, using row+0.5 as the pixel
        // centre.
        const QImage image = chart.grab().toImage();
        const QRectF plot = chart.Layout().Plot();
        const QColor background = chart.palette().color(QPalette::Base);
        const int x = qRound(plot.right() - before / chart.TimeSpan() * plot.width());
        for (int trace = 0; trace < static_cast<int>(values.size()); ++trace) {
            const int axis = chart.TraceAxis(trace);
            const double share = (values[trace] - chart.AxisMinimum(axis)) /
                                 (chart.AxisMaximum(axis) - chart.AxisMinimum(axis));
            const double y = plot.bottom() - share * plot.height();
            double weight = 0.0;
            double sum = 0.0;
            for (int row = static_cast<int>(y) - 3; row <= static_cast<int>(y) + 4; ++row) {
                const double coverage =
                    test::Coverage(image.pixelColor(x, row), chart.ColourOf(trace), background);
                // Faint pixels are skipped so that anti-aliased edges and neighbouring traces do
                // not pull the centre away.
                if (coverage < 0.2) continue;
                weight += coverage;
                sum += coverage * (row + 0.5);
            }
            // A total weight above 0.5 demands at least about one well-covered pixel, so a missing
            // line fails here rather than in the position check.
            ASSERT_GT(weight, 0.5) << "trace " << trace << " in column " << x;
            EXPECT_NEAR(sum / weight, y, 2.5) << "trace " << trace << " in column " << x;
        }
    }
};

TEST_F(GraphsWindowTest, OpensOnTemperatureAndTachWithItsTitlesAndLegends) {
    // A period other than the default shows that txtUpdate is filled from gGraphPeriodMs.
    gGraphPeriodMs = 120;
    frmGraph& window = Open();
    EXPECT_EQ(window.windowTitle(), "Graphing");
    EXPECT_EQ(window.parentWidget()->size(), QSize(689, 555));  // 10335 x 8325 twips
    EXPECT_TRUE(gGraphFormOpen);

    auto& list = Control<QComboBox>(window, "cmbGraph");
    std::vector<std::string> items;
    for (int i = 0; i < list.count(); ++i) items.push_back(list.itemText(i).toStdString());
    EXPECT_EQ(items,
              (std::vector<std::string>{"Temperature Only", "Tach Only", "PWM Only", "Temperature and Tach",
                                        "Temperature and PWM", "Voltage", "THERM"}));
    EXPECT_EQ(list.currentText(), "Temperature and Tach");
    // The default item is the fourth, so only chart 3 shows.
    EXPECT_EQ(VisibleCharts(window), std::vector<int>{3});
    EXPECT_EQ(window.lblGraph->text(), "Select Graph");
    EXPECT_EQ(window.lblUpdate->text(), "Update Rate(ms)");
    EXPECT_EQ(Control<QLineEdit>(window, "txtUpdate").text(), "120");
    EXPECT_EQ(&Control<UpDown>(window, "UpDown1").Buddy(), window.txtUpdate);

    const std::vector<std::string> titles = {
        "Temperature (\u00B0C)", "Fan Speed (RPM)", "PWM Drive (% Duty)", "Temperature (\u00B0C)",
        "Temperature (\u00B0C)", "Voltage",         "THERM Timer %"};
    for (int i = 0; i < frmGraph::kChartCount; ++i) {
        EXPECT_EQ(Caption(Chart(window, i), 0), titles[i]) << i;
        EXPECT_EQ(Chart(window, i).toolTip(),
                  "Drag the arrows at the edges of this graph to zoom in and out");
    }
    // The design legends, until the first sample names the values.
    StripChart& tach = Chart(window, 3);
    EXPECT_EQ(Caption(tach, 1), "Local");
    EXPECT_EQ(Caption(tach, 4), "Remote3");
    EXPECT_EQ(Caption(tach, 5), "Fan Speed (RPM)");
    EXPECT_EQ(Caption(tach, 6), "Tach1");
    EXPECT_EQ(Caption(tach, 13), "Tach8");
    // Labels 1-4 are the temperatures and label 5 the tach axis title, so legend 6 maps to trace
    // 4, the first tach trace.
    EXPECT_EQ(tach.LabelTrace(6), 4) << "Tach1's legend names its own trace";
    // Temperature traces 0-3 use axis 0; tach traces 4-11 use axis 1.
    EXPECT_EQ(tach.TraceAxis(3), 0);
    EXPECT_EQ(tach.TraceAxis(4), 1);
    EXPECT_EQ(tach.TraceAxis(11), 1);
    StripChart& pwm = Chart(window, 4);
    EXPECT_EQ(Caption(pwm, 5), "PWM Drive (% Duty)");
    EXPECT_EQ(Caption(pwm, 9), "PWM4");
    EXPECT_EQ(pwm.TraceAxis(7), 1);
    EXPECT_EQ(Caption(Chart(window, 1), 8), "Tach8");
    EXPECT_EQ(Caption(Chart(window, 2), 1), "PWM1");
    EXPECT_EQ(Caption(Chart(window, 6), 2), "THERM2");
    test::ExpectTidy(window, "graphs-window-opened");
    // Opening alone causes no recorded traffic.
    ExpectTraffic({});
}

TEST_F(GraphsWindowTest, LegendsFollowTheNewestValuesOnEveryChartThatShowsThem) {
    frmGraph& window = Open();
    gTemperature = {25.25f, -0.75f, 40.0f, 0.0f};
    gFanRPM = {0, 1200, 2450, 0, 0, 0, 0, 9000, 0};
    gPWMDuty = {0, 40, 100, 33, 0};
    // A single tick is enough to rewrite every legend from the globals.
    Tick();

    for (int chart : {0, 3, 4}) {
        // Temperature legends use " = ", print the shortest decimal ("40", not "40.00") and end
        // with the degree suffix. The same text appears on charts 0, 3 and 4.
        EXPECT_EQ(Chart(window, chart).labelCaption(1), "Local = 25.25" + kDegrees) << chart;
        EXPECT_EQ(Chart(window, chart).labelCaption(2), "Remote1 = -0.75" + kDegrees) << chart;
        EXPECT_EQ(Chart(window, chart).labelCaption(3), "Remote2 = 40" + kDegrees) << chart;
        EXPECT_EQ(Chart(window, chart).labelCaption(4), "Remote3 = 0" + kDegrees) << chart;
    }
    // Tach and PWM legends use "=" with no spaces. A tach's label index is its number on chart 1
    // and its number plus 5 on chart 3; PWM follows the same pattern on charts 2 and 4.
    EXPECT_EQ(Caption(Chart(window, 1), 1), "Tach1=0") << "a stalled fan";
    EXPECT_EQ(Caption(Chart(window, 1), 3), "Tach3=2450");
    EXPECT_EQ(Caption(Chart(window, 3), 8), "Tach3=2450");
    EXPECT_EQ(Caption(Chart(window, 3), 13), "Tach8=9000");
    EXPECT_EQ(Caption(Chart(window, 3), 5), "Fan Speed (RPM)") << "the axis title stays";
    EXPECT_EQ(Caption(Chart(window, 2), 2), "PWM2=40%");
    EXPECT_EQ(Caption(Chart(window, 4), 7), "PWM2=40%");
    EXPECT_EQ(Caption(Chart(window, 4), 9), "PWM4=33%");
    EXPECT_EQ(Caption(Chart(window, 6), 1), "THERM1") << "THERM labels are not rewritten";

    // Values that change, change back and stay: every chart keeps up at every tick.
    const std::vector<float> local = {26.5f, 25.25f, 25.25f, 101.75f, 26.5f};
    const std::vector<std::string> localText = {"26.5", "25.25", "25.25", "101.75", "26.5"};
    const std::vector<int32_t> tach3 = {2460, 2450, 2450, 0, 123456};
    for (size_t k = 0; k < local.size(); ++k) {
        gTemperature[0] = local[k];
        gFanRPM[2] = tach3[k];
        Tick();
        const QString expected = QString::fromStdString("Local = " + localText[k]) + kDegrees;
        for (int chart : {0, 3, 4})
            EXPECT_EQ(Chart(window, chart).labelCaption(1), expected) << k << " " << chart;
        const std::string tach = "Tach3=" + std::to_string(tach3[k]);
        EXPECT_EQ(Caption(Chart(window, 1), 3), tach) << k;
        EXPECT_EQ(Caption(Chart(window, 3), 8), tach) << k;
        // An untouched value keeps its text across ticks.
        EXPECT_EQ(Caption(Chart(window, 0), 2), "Remote1 = -0.75\u00B0C") << k;
    }
}

TEST_F(GraphsWindowTest, EveryChartReceivesEverySampleShownOrNot) {
    // Six voltage channels in use; Remote 3 disabled by the pin configuration.
    gVoltageInUse.fill(false);
    const std::vector<int> inUse = {0, 1, 7, 8, 20, 22};
    for (int channel : inUse) gVoltageInUse[channel] = true;
    for (int channel = 0; channel < kVoltageChannelCount; ++channel)
        gVoltage[channel] = 1.0f + channel * 0.5f;
    // Remote 3 is disabled, yet its -64 reading is still appended as trace 3, as checked after
    // switching back to the temperature chart.
    gRemote3Enabled = false;
    gTemperature = {20.0f, 21.0f, 22.0f, -64.0f};
    gFanRPM = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 0};
    gPWMDuty = {10, 20, 30, 40, 0};
    gThermPercent = {0.0f, 12.0f, 34.0f};

    frmGraph& window = Open();
    Pick(Control<QComboBox>(window, "cmbGraph"), "Voltage");
    EXPECT_EQ(VisibleCharts(window), std::vector<int>{5});
    StripChart& volts = Chart(window, 5);
    const std::vector<std::string> names = {"12V1", "12V2", "5V(P21)", "12V3", "VBatt", "1.5V2"};
    // Legend entries beyond the six channels in use are blank.
    for (int label = 1; label <= 14; ++label)
        EXPECT_EQ(Caption(volts, label), label <= 6 ? names[label - 1] : "") << label;

    constexpr int kTicks = 5;
    for (int k = 0; k < kTicks; ++k) Tick();

    // A trace must hold one sample per tick and the newest value, whether or not its chart is
    // showing.
    auto expectTrace = [&](int chart, int trace, double value) {
        EXPECT_EQ(Chart(window, chart).sampleCount(trace), kTicks) << chart << "/" << trace;
        EXPECT_EQ(Chart(window, chart).lastSample(trace), value) << chart << "/" << trace;
    };
    for (int i = 0; i < 4; ++i) {
        for (int chart : {0, 3, 4}) expectTrace(chart, i, gTemperature[i]);
        expectTrace(2, i, gPWMDuty[i]);
        // The PWM half of chart 4 starts at trace 4.
        expectTrace(4, i + 4, gPWMDuty[i]);
    }
    for (int i = 0; i < 8; ++i) {
        expectTrace(1, i, gFanRPM[i]);
        expectTrace(3, i + 4, gFanRPM[i]);
    }
    for (size_t trace = 0; trace < inUse.size(); ++trace)
        expectTrace(5, static_cast<int>(trace), gVoltage[inUse[trace]]);
    // Only as many voltage traces as channels in use receive samples.
    EXPECT_EQ(volts.sampleCount(6), 0);
    // THERM trace 0 takes gThermPercent[1] (12) and trace 1 takes gThermPercent[2] (34).
    expectTrace(6, 0, 12.0);
    expectTrace(6, 1, 34.0);
    EXPECT_EQ(Chart(window, 2).sampleCount(4), 0) << "no trace beyond a chart's own";

    // Back to a temperature chart: what the hidden chart received is there.
    Pick(Control<QComboBox>(window, "cmbGraph"), "Temperature Only");
    EXPECT_EQ(VisibleCharts(window), std::vector<int>{0});
    expectTrace(0, 3, -64.0);

    // A new pin configuration changes what is appended, not the legend, until reopened.
    gVoltageInUse[0] = false;
    // With channel 0 dropped, trace 0 now receives channel 1 (2.0), while the legend keeps the
    // names from opening time.
    Tick();
    EXPECT_EQ(volts.lastSample(0), gVoltage[1]);
    EXPECT_EQ(Caption(volts, 1), "12V1");

    // A direct call to UpdateLiveGraphs must read the clock exactly once, however many traces it
    // feeds.
    const int readings = clock.readings;
    UpdateLiveGraphs(window.stpGraph);
    EXPECT_EQ(clock.readings - readings, 1) << "one reading of the clock for all the samples";
    Close(window);
    // Only a reopen rebuilds the legend from the new set of channels.
    EXPECT_EQ(Caption(Chart(Open(), 5), 1), "12V2");
}

TEST_F(GraphsWindowTest, ThePeriodBoxTakesPositiveNumbersUpTo32767) {
    frmGraph& window = Open();
    QLineEdit& box = Control<QLineEdit>(window, "txtUpdate");
    UpDown& spinner = Control<UpDown>(window, "UpDown1");
    struct Case {
        const char* text;
        int16_t period;
    };
    // Zero, negative and non-numeric text keep the previous period. 40000 is capped at 32767.
    // Halves round to even, so 99.5 gives 100 and 250.5 gives 250. Empty text keeps 250, and
    // "1e2ms" is read as 100.
    for (const Case& c :
         {Case{"0", 50}, Case{"abc", 50}, Case{"-5", 50}, Case{"25", 25}, Case{"40000", 32767},
          Case{"99.5", 100}, Case{"250.5", 250}, Case{"", 250}, Case{"1e2ms", 100}}) {
        Type(box, c.text);
        EXPECT_EQ(gGraphPeriodMs, c.period) << c.text;
    }

    // The spinner steps by 10 within 10..32767, from whatever the box holds.
    Type(box, "25");
    spinner.upButton->click();
    EXPECT_EQ(box.text(), "35");
    EXPECT_EQ(gGraphPeriodMs, 35);
    // 15 - 10 = 5 is held at 10, so the second click leaves 10.
    Type(box, "15");
    spinner.downButton->click();
    spinner.downButton->click();
    EXPECT_EQ(box.text(), "10");
    EXPECT_EQ(gGraphPeriodMs, 10);
    // 32760 + 10 = 32770 is held at 32767.
    Type(box, "32760");
    spinner.upButton->click();
    EXPECT_EQ(box.text(), "32767");

    // Typing 25 makes the graph task run 25 ms after its last run ended, not before
    // (just after midnight, where the clock's single has room for milliseconds).
    clock.SetTime(100.0);
    Type(box, "25");
    // This tick runs the task at 100.1 s and starts the 25 ms wait.
    Tick();
    const int before = Chart(window, 3).sampleCount(0);
    // 24 ms after the last run, which is short of 25, so no sample is added.
    Tick(0.024);
    EXPECT_EQ(Chart(window, 3).sampleCount(0), before);
    // 26 ms after the last run, so exactly one sample is added.
    Tick(0.002);
    EXPECT_EQ(Chart(window, 3).sampleCount(0), before + 1);

    // Reopened, the box shows the period in force.
    Close(window);
    EXPECT_EQ(Control<QLineEdit>(Open(), "txtUpdate").text(), "25");
}

TEST_F(GraphsWindowTest, ClosedTheWindowIsNoLongerFedAndReadsNoChip) {
    // With measuring off and recording started, any chip access from the graph path would show up
    // in ExpectTraffic.
    gMeasureEnabled = false;
    StartRecording();
    frmGraph& window = Open();
    StripChart& chart = Chart(window, 3);
    Tick();
    EXPECT_EQ(chart.sampleCount(0), 1);
    Close(window);
    EXPECT_FALSE(gGraphFormOpen);
    // A tick after Close must not reach the destroyed window; it must neither crash nor read
    // anything.
    Tick();
    EXPECT_EQ(Find<frmGraph>(), nullptr);
    ExpectTraffic({});
}

// A minute of data at the default period: each chart shows every trace in its colour at
// the values it was fed. The pictures are kept for a person to look at.
TEST_F(GraphsWindowTest, AMinuteOfDataShowsEachTraceAtItsValues) {
    // 1200 samples at a hair over 50 ms span about a minute, and each tick still finds the task
    // due despite floating-point rounding of the clock.
    constexpr int kSamples = 1200;
    constexpr double kPeriod = 0.05001;
    const std::vector<int> inUse = {0, 1, 2, 7, 8, 20};
    gVoltageInUse.fill(false);
    for (int channel : inUse) gVoltageInUse[channel] = true;
    // What sample k feeds: the temperatures and tachs (traces 0-3, 4-11), the voltages.
    const auto temperatures = [](int k) {
        std::array<float, 4> values{};
        for (int i = 0; i < 4; ++i)
            values[i] = static_cast<float>(std::round((30 + 8 * i + 3 * std::sin(k * 0.05 / 7 + i)) * 4) / 4);
        return values;
    };
    const auto rpm = [](int k, int i) {
        return static_cast<int32_t>(1500 + 400 * i + 300 * std::sin(k * 0.05 / 9));
    };
    const auto volts = [](int k, int channel) {
        return static_cast<float>(1.2 + channel * 0.5 + 0.02 * std::sin(k * 0.05 + channel));
    };
    frmGraph& window = Open();
    for (int k = 0; k < kSamples; ++k) {
        const std::array<float, 4> t = temperatures(k);
        std::copy(t.begin(), t.end(), gTemperature.begin());
        // Tachs 5-8 stay at 0, and only traces 4-7 are checked in the picture.
        for (int i = 0; i < 8; ++i) gFanRPM[i] = i < 4 ? rpm(k, i) : 0;
        for (int i = 0; i < 4; ++i)
            gPWMDuty[i] = static_cast<int16_t>(30 + 10 * i + 10 * std::sin(k * 0.05 / 9));
        for (int channel = 0; channel < kVoltageChannelCount; ++channel)
            gVoltage[channel] = volts(k, channel);
        Tick(kPeriod);
    }
    // One chart frame is rendered before grabbing, so the picture holds all samples.
    test::RunChartFrame();
    test::KeepPicture(window.parentWidget()->grab().toImage(), "graphs-window.png");
    for (int k : {100, 700, 1190}) {
        const std::array<float, 4> t = temperatures(k);
        std::vector<double> values(t.begin(), t.end());
        for (int i = 0; i < 4; ++i) values.push_back(rpm(k, i));
        // before = (1199 - k) * kPeriod; for k = 1190 that is 9 * 0.05001, about 0.45 s back from
        // the newest sample. The values are the four temperatures followed by tach traces 4-7.
        ExpectTracesShow(Chart(window, frmGraph::kTemperatureTachChart), (kSamples - 1 - k) * kPeriod,
                         values);
    }

    Pick(Control<QComboBox>(window, "cmbGraph"), "Voltage");
    test::RunChartFrame();
    test::KeepPicture(window.parentWidget()->grab().toImage(), "graphs-window-voltage.png");
    for (int k : {100, 1190}) {
        std::vector<double> values;
        for (int channel : inUse) values.push_back(volts(k, channel));
        ExpectTracesShow(Chart(window, frmGraph::kVoltageChart), (kSamples - 1 - k) * kPeriod, values);
    }
}

}  // namespace
}  // namespace kestrum
