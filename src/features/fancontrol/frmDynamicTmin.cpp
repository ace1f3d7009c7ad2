/*
 * Builds the Dynamic Tmin window. A tabbed panel holds the controls of the two channels in
 * kDynamicTminChannels, and beside it stands one StripChart per tab, only the front tab's shown.
 * BindRegisters ties controls to register bits, fields or whole registers; user changes write
 * through those bindings at once, and Form_Load reads them back. The constructor attaches
 * UpdateDynTminGraph to the DynamicTmin window task, which the scheduler runs every 0.1 s while
 * gDynTminFormOpen is set. Each update feeds both charts at one clock reading and rebuilds the
 * duty legends from the PWM configuration. The demo button writes a demonstration setup, reloads
 * the controls and raises gDemoRunning, which the scheduler's measurement task reads.
 */
#include "features/fancontrol/frmDynamicTmin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/Channels.h"
#include "core/ChipAccess.h"
#include "core/Conversions.h"
#include "core/Declarations.h"
#include "core/Measurement.h"
#include "core/PinDefinitions.h"
#include "core/Twips.h"
#include "features/fancontrol/ChannelLabel.h"
#include "features/fancontrol/DynTminDemo.h"
#include "platform/Seams.h"
#include "widgets/Controls.h"
#include "widgets/UpDown.h"
#include "widgets/WrappingCheckBox.h"
#include "widgets/instruments/StripChart.h"

namespace kestrum {

namespace {

// Window and layout sizes are in twips and turned into pixels by SetSizeTwips and TwipsToPixels.
constexpr int kWidthTwips = 13965;
constexpr int kHeightTwips = 9165;
constexpr int kChartBottomGapTwips = 600;
constexpr int kPanelWidthTwips = 4800;

// Every spinner tops out at kTemperatureMaximum; only the operating points start at 0 instead of
// -20.
constexpr int kOpPointMinimum = 0;
constexpr int kTemperatureMinimum = -20;
constexpr int kTemperatureMaximum = 120;
constexpr int kHysteresisMaximum = 15;

// Tab indexes, which are also the indexes into Strip2 and duties_.
constexpr int kRemote1Tab = 0;
constexpr int kRemote2Tab = 1;

// Added to a chart's reference height for kDutyLabels[0..3] in turn, so the duty legends stack
// 0.02 apart.
constexpr std::array<double, 4> kDutyLabelOffsets{0.04, 0.06, 0.08, 0.10};

const QString kRunDemo = QStringLiteral("Run Demo");
const QString kStopDemo = QStringLiteral("Stop...");
// Indexed by PWM output number 0..3 as listed in DutyList.
const std::array<QString, 4> kPwmNames{QStringLiteral("PWM1"), QStringLiteral("PWM2"), QStringLiteral("PWM3"),
                                       QStringLiteral("PWM4")};
// Legend texts of traces 0..4, labels 1..5.
const std::array<const char*, 5> kTraceLabels{"Temp", "Op-Point", "Tmin", "High Limit", "Low Limit"};

// The channel of each tab and chart.
const char* ChannelName(int tab) { return TempChannelName(kDynamicTminChannels[tab]); }

// Example: Caption(0, "Tmin") gives the first channel's name, a space and "Tmin".
QString Caption(int tab, const char* what) { return QString("%1 %2").arg(ChannelName(tab), what); }

// The note shown as the first duty legend of chart 0 or 1 when no PWM follows its channel.
const std::array<QString, 2> kNoFans{QString("No fans controlled by %1").arg(ChannelName(0)),
                                     QString("No fans controlled by %1").arg(ChannelName(1))};

}  // namespace

frmDynamicTmin::frmDynamicTmin(QWidget* parent) : WriteAtOnceWindow(parent) {
    setObjectName("frmDynamicTmin");
    setWindowTitle("Dynamic Tmin Settings");
    // The panel is built first: BuildCharts places the charts right of panel_, and BindRegisters
    // needs the controls.
    panel_ = BuildPanel();
    BuildCharts();
    BindRegisters();
    WireUserSignals();
    SetFormOpenFlag(gDynTminFormOpen);
    // The attachment is handed to KeepTimerTask; the scheduler reaches UpdateDynTminGraph only
    // through this slot.
    KeepTimerTask(TaskAttachment::Window(WindowTask::DynamicTmin, [this] { UpdateDynTminGraph(); }));
}

QGroupBox* frmDynamicTmin::BuildChannelFrame(int channel, const ChannelBoxes& boxes) {
    QGroupBox* frame = NewFrame(this, channel == 0 ? "Frame1" : "Frame2");
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(kInnerMargins);
    grid->setVerticalSpacing(6);
    int row = 0;
    // The check boxes were created in BuildPanel and are moved here into the frame, one row each
    // across three columns.
    for (QCheckBox* box : {boxes.enable, boxes.loadOnTherm1, boxes.loadOnTherm2}) {
        box->setParent(frame);
        grid->addWidget(box, row++, 0, 1, 3);
    }
    const auto addRow = [&](const char* what, QWidget* field, QWidget* buddy) {
        QLabel* label = NewLabel(frame, QString(), Caption(channel, what));
        label->setBuddy(buddy);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1, Qt::AlignLeft);
    };
    const auto addSpinner = [&](const char* what, const QString& name, int minimum, QLineEdit*& text) {
        // name.mid(3) drops the first three characters. For example, "txtR1OpPoint" gives
        // "UpDownR1OpPoint".
        const SpinnerBox box =
            NewSpinnerBox(frame, name, "UpDown" + name.mid(3), minimum, kTemperatureMaximum);
        // text is a reference to the caller's member pointer, so this fills txtTmin[channel] and
        // the other boxes.
        text = box.text;
        addRow(what, box.box, text);
    };
    // Eight choices, so the selected index runs 0..7.
    cmbCycle[channel] =
        NewList(frame, ElementName("cmbCycle", channel),
                {"0.5 Sec", "1 Sec", "2 Sec", "4 Sec", "8 Sec", "16 Sec", "32 Sec", "64 Sec"});
    addRow("Cycle Time", cmbCycle[channel], cmbCycle[channel]);
    // boxes.opPoint refers to txtR1OpPoint or txtR2OpPoint, so this call fills that member.
    addSpinner("Op-Point", boxes.opPointName, kOpPointMinimum, boxes.opPoint);
    addSpinner("Tmin", ElementName("txtTmin", channel), kTemperatureMinimum, txtTmin[channel]);
    addSpinner("Low Limit", ElementName("txtLowLim", channel), kTemperatureMinimum, txtLowLim[channel]);
    addSpinner("High Limit", ElementName("txtHighLim", channel), kTemperatureMinimum, txtHighLim[channel]);
    // Only the empty third column stretches, keeping labels and fields at their natural width.
    grid->setColumnStretch(2, 1);
    return frame;
}

QWidget* frmDynamicTmin::BuildPanel() {
    auto* panel = new QWidget(this);
    // Created before the frames because BuildChannelFrame takes them.
    chkEnDynR1 = NewCheckBox(this, "chkEnDynR1", "Enable Dynamic Tmin for Remote1");
    chkEnDynR2 = NewCheckBox(this, "chkEnDynR2", "Enable Dynamic Tmin for Remote2");
    // The long captions wrap, leaving the charts room for their legends.
    const auto wrapping = [this](const char* name, const char* caption) -> QCheckBox* {
        return Named(new WrappingCheckBox(caption, this), name);
    };
    chkLoadOp1Th1 = wrapping("chkLoadOp1Th1", "Load Remote1 Op-Point with Remote1 Value on THERM1 event");
    chkLoadOp2Th1 = wrapping("chkLoadOp2Th1", "Load Remote2 Op-Point with Remote2 Value on THERM1 event");
    chkLoadOp1Th2 = wrapping("chkLoadOp1Th2", "Load Remote1 Op-Point with Remote1 Value on THERM2 event");
    chkLoadOp2Th2 = wrapping("chkLoadOp2Th2", "Load Remote2 Op-Point with Remote2 Value on THERM2 event");

    SSTab1 = Named(new QTabWidget(panel), "SSTab1");
    const auto addTab = [this](QGroupBox* frame, int channel) {
        auto* page = new QWidget(SSTab1);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(kInnerMargins);
        frame->setParent(page);
        layout->addWidget(frame);
        layout->addStretch(1);
        SSTab1->addTab(page, ChannelName(channel));
    };
    // The frames are built before their tabs; after this call txtR1OpPoint is set.
    Frame1 = BuildChannelFrame(0, {chkEnDynR1, chkLoadOp1Th1, chkLoadOp1Th2, "txtR1OpPoint", txtR1OpPoint});
    addTab(Frame1, 0);
    Frame2 = BuildChannelFrame(1, {chkEnDynR2, chkLoadOp2Th1, chkLoadOp2Th2, "txtR2OpPoint", txtR2OpPoint});
    addTab(Frame2, 1);

    chkConLoop = NewCheckBox(panel, "chkConLoop", "Backwards Compatible Control Loop");
    QLabel* hysteresisLabel = NewLabel(panel, QString(), "Operating Point Hysteresis ");
    const SpinnerBox hysteresis =
        NewSpinnerBox(panel, "txtOpPointHyst", "UpDownOpPointHyst", 0, kHysteresisMaximum);
    txtOpPointHyst = hysteresis.text;
    hysteresisLabel->setBuddy(txtOpPointHyst);
    cmdDemo = NewButton(panel, "cmdDemo", kRunDemo);
    cmdCancel = NewButton(panel, "cmdCancel", "Close");

    auto* hysteresisRow = new QHBoxLayout;
    hysteresisRow->addWidget(hysteresisLabel);
    hysteresisRow->addWidget(hysteresis.box);
    hysteresisRow->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDemo);
    buttons->addStretch(1);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(kNoMargins);
    layout->addWidget(SSTab1);
    layout->addSpacing(4);
    layout->addWidget(chkConLoop);
    layout->addLayout(hysteresisRow);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->addStretch(1);
    // The panel sits at the window margin with a fixed width; adjustSize sets only its height.
    panel->move(kWindowMargins.left(), kWindowMargins.top());
    panel->setFixedWidth(TwipsToPixels(kPanelWidthTwips));
    panel->adjustSize();
    return panel;
}

// The charts stand beside the controls, a window margin from them; Form_Resize gives them
// the rest of the window.
void frmDynamicTmin::BuildCharts() {
    for (int i = 0; i < 2; ++i) {
        auto* chart = new StripChart(this);
        Strip2[i] = chart;
        chart->SetLabelCaption(0, ChannelName(i));
        // Label 0 carries the channel name, and labels 1..5 the legends of traces 0..4.
        for (int label = 1; label <= 5; ++label) chart->SetLabelCaption(label, kTraceLabels[label - 1]);
        chart->SetLabelCaption(kDutyAxisLabel, "% Duty");
        chart->SetAxisTitleLabel(1, kDutyAxisLabel);
        // Duty traces 5..8 use axis 1, which is fixed at 0..100 % below.
        for (size_t k = 0; k < kDutyLabels.size(); ++k) {
            const int trace = kFirstDutyTrace + static_cast<int>(k);
            chart->SetTraceAxis(trace, 1);
            chart->SetLabelTrace(kDutyLabels[k], trace);
        }
        chart->SetAxisRange(1, 0.0, 100.0);
        // geometry().right() is the panel's last pixel, hence the + 1 before the margin.
        chart->move(panel_->geometry().right() + 1 + kWindowMargins.right(), kWindowMargins.top());
        // Only chart 0 shows at first, matching the first tab.
        chart->setVisible(i == 0);
        // On each layout change the duty legends are placed again relative to the new reference
        // height.
        connect(chart, &StripChart::layoutChanged, this, [this, i] { Strip2_LayoutChange(i); });
    }
    NameArray(Strip2, "Strip2");
}

void frmDynamicTmin::BindRegisters() {
    // Register 0x0B: bits 0..5 from the six check boxes.
    tminCal1_.Bit(chkEnDynR1, 0)
        .Bit(chkEnDynR2, 1)
        .Bit(chkLoadOp1Th1, 2)
        .Bit(chkLoadOp2Th1, 3)
        .Bit(chkLoadOp1Th2, 4)
        .Bit(chkLoadOp2Th2, 5);
    // Register 0x0C: the cycle lists take bits 0..2 and 3..5, and chkConLoop bit 6 with inverted
    // sense.
    tminCal2_.Field(cmbCycle[0], 0, 3).Field(cmbCycle[1], 3, 3).Bit(chkConLoop, 6, Sense::Inverted);
    opPoint_[0].Celsius(txtR1OpPoint);
    opPoint_[1].Celsius(txtR2OpPoint);
    for (int i = 0; i < 2; ++i) {
        tmin_[i].Celsius(txtTmin[i]);
        lowLimit_[i].Celsius(txtLowLim[i]);
        highLimit_[i].Celsius(txtHighLim[i]);
    }
    hysteresis_.NumberField(txtOpPointHyst, 4, 4);
}

void frmDynamicTmin::WireUserSignals() {
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Unload(); });
    connect(cmdDemo, &QPushButton::clicked, this, [this] { cmdDemo_Click(); });
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
    // The charts subtract the number in the box, whoever put it there.
    connect(txtOpPointHyst, &QLineEdit::textChanged, this,
            [this](const QString& text) { hysteresisShown_ = LeadingNumber(text.toStdString()); });

    // Each box writes through tminCal1_ naming only itself.
    for (QCheckBox* box :
         {chkEnDynR1, chkEnDynR2, chkLoadOp1Th1, chkLoadOp2Th1, chkLoadOp1Th2, chkLoadOp2Th2})
        OnUserClick(box, [this, box] { tminCal1_.WriteModified(box); });
    OnUserClick(chkConLoop, [this] { tminCal2_.WriteModified(chkConLoop); });
    for (QComboBox* list : cmbCycle) OnUserChoice(list, [this, list] { tminCal2_.WriteModified(list); });

    // A temperature is written whole, with no read, on every change of its text.
    const auto writeWhole = [this](QLineEdit* box, const RegisterBinding& binding) {
        // binding is a member of this window, so the reference the handler keeps stays valid as
        // long as the window.
        OnUserEdit(box, [&binding] { binding.WriteRebuilt(); });
    };
    writeWhole(txtR1OpPoint, opPoint_[0]);
    writeWhole(txtR2OpPoint, opPoint_[1]);
    for (int i = 0; i < 2; ++i) {
        writeWhole(txtTmin[i], tmin_[i]);
        writeWhole(txtLowLim[i], lowLimit_[i]);
        writeWhole(txtHighLim[i], highLimit_[i]);
    }
    // Bits 3:0 of the register have no control and are written 0.
    writeWhole(txtOpPointHyst, hysteresis_);
}

void frmDynamicTmin::Form_Load() {
    SetSizeTwips(kWidthTwips, kHeightTwips);
    // Both calibration registers are read together, then each register pair and the hysteresis
    // register.
    LoadBlock(tminCal1_, tminCal2_);
    LoadBlock(opPoint_);
    LoadBlock(tmin_);
    LoadBlock(lowLimit_);
    LoadBlock(highLimit_);
    LoadBlock(hysteresis_);

    // With Remote1 off, its tab is disabled and Remote2's chart is shown directly, since
    // setCurrentIndex signals nothing when tab 1 is already current.
    if (!gRemote1Enabled) {
        SSTab1->setCurrentIndex(kRemote2Tab);
        SSTab1->setTabEnabled(kRemote1Tab, false);
        SSTab1->setTabText(kRemote1Tab, "R1 not enabled");
        ShowChart(kRemote2Tab);
    }
    // The caption follows a demonstration started in an earlier opening of the window.
    if (gDemoRunning) cmdDemo->setText(kStopDemo);
}

void frmDynamicTmin::cmdDemo_Click() {
    // Stopping only changes the caption and clears the flag; the chip keeps the demonstration
    // configuration.
    if (gDemoRunning) {
        cmdDemo->setText(kRunDemo);
        gDemoRunning = false;
        return;
    }
    // The chip is written first so that Form_Load shows the demonstration values.
    WriteDemoConfiguration();
    cmdDemo->setText(kStopDemo);
    // Refilled from code: nothing is written back.
    Form_Load();
    SSTab1->setCurrentIndex(kRemote2Tab);
    ShowChart(kRemote2Tab);  // also when the tab was already in front
    // The demonstration starts on an empty chart.
    Strip2[kRemote2Tab]->Clear();
    // Raised last, so the scheduler's offsets begin only once the window is set up.
    gDemoRunning = true;
}

void frmDynamicTmin::ShowChart(int index) {
    // All charts are hidden before the chosen one is shown; at() throws for an index outside 0..1.
    for (StripChart* chart : Strip2) chart->setVisible(false);
    Strip2.at(index)->setVisible(true);
}

void frmDynamicTmin::SSTab1_Click() {
    // currentIndex() is -1 when there are no tabs.
    if (SSTab1->currentIndex() >= 0) ShowChart(SSTab1->currentIndex());
}

void frmDynamicTmin::resizeEvent(QResizeEvent* event) {
    // The base handler runs first, so Form_Resize uses the new width and height.
    WriteAtOnceWindow::resizeEvent(event);
    Form_Resize();
}

// A window smaller than a chart's place leaves the chart at no size, not a negative one.
void frmDynamicTmin::Form_Resize() {
    const int bottomGap = TwipsToPixels(kChartBottomGapTwips);
    for (StripChart* chart : Strip2)
        chart->resize(std::max(0, width() - chart->x()), std::max(0, height() - chart->y() - bottomGap));
}

void frmDynamicTmin::Strip2_LayoutChange(int index) {
    StripChart& chart = *Strip2.at(index);
    // Duty legends go at the reference height plus 0.04, 0.06, 0.08 and 0.10.
    const double reference = chart.ReferenceHeight();
    for (size_t i = 0; i < kDutyLabels.size(); ++i)
        chart.SetLabelPosition(kDutyLabels[i], reference + kDutyLabelOffsets[i]);
}

void frmDynamicTmin::UpdateDynTminGraph() {
    // Every sample of this update at one reading of the clock.
    const TimeLineReading now = SystemClock().TimeLine();
    FeedChart(0, now);
    FeedChart(1, now);
    // The legends are rebuilt before the duty samples, so the samples follow the current PWM
    // lists.
    SetUpDutyChannels();
    for (size_t strip = 0; strip < Strip2.size(); ++strip) {
        const DutyList& list = duties_[strip];
        // Example: a list of {0, 2} gives traces 5 and 6 the duties of PWM1 and PWM3, and traces 7
        // and 8 the value 0.
        for (int i = 0; i < 4; ++i)
            Strip2[strip]->AddSample(kFirstDutyTrace + i, i < list.count ? gPWMDuty[list.pwm[i]] : 0, now);
    }
}

// Traces 0..4 with their labels at their values, then the operating point less the
// hysteresis shown in the window.
void frmDynamicTmin::FeedChart(int strip, const TimeLineReading& now) {
    StripChart& chart = *Strip2.at(strip);
    // c indexes the global channel arrays, not the strip.
    const auto c = static_cast<size_t>(kDynamicTminChannels[strip]);
    chart.AddSample(0, gTemperature[c], now);
    // The label position uses the reading rounded to a whole degree.
    PositionChannelLabel(strip, 0, RoundToInt16(gTemperature[c]));
    // The order matches traces 1..4 and kTraceLabels: operating point, Tmin, high limit, low
    // limit.
    const std::array<int16_t, 4> settings{gOpPoint[c], gTmin[c], gTempHighLimit[c], gTempLowLimit[c]};
    for (int i = 0; i < 4; ++i) {
        chart.AddSample(i + 1, settings[i], now);
        PositionChannelLabel(strip, i + 1, settings[i]);
    }
    // Example: an operating point of 40 with 5 in txtOpPointHyst gives 35.
    chart.AddSample(kHysteresisTrace, gOpPoint[c] - hysteresisShown_, now);
}

void frmDynamicTmin::SetUpDutyChannels() {
    // One block read of kPwmOutputCount registers starting at kPwmConfig1.
    const RegisterBlock config = ChipReadBlock(kPwmConfig1, kPwmOutputCount);
    // Lists are rebuilt from empty on every update.
    duties_ = {};
    for (int pwm = 0; pwm < kPwmOutputCount; ++pwm) {
        // A PWM whose source covers both channels is listed on both strips, in ascending PWM
        // order.
        const FollowedChannels followed = ChannelsFollowed(PwmSourceOf(config[pwm]));
        for (size_t strip = 0; strip < duties_.size(); ++strip)
            if (followed.Includes(kDynamicTminChannels[strip]))
                duties_[strip].pwm[duties_[strip].count++] = pwm;
    }
    // Each legend entry is set once to what it ends as: an unchanged legend costs nothing.
    for (size_t strip = 0; strip < Strip2.size(); ++strip) {
        StripChart& chart = *Strip2[strip];
        const DutyList& list = duties_[strip];
        for (int k = 0; k < 4; ++k) {
            const int label = kDutyLabels[k];
            const bool listed = k < list.count;
            if (listed) {
                chart.SetLabelCaption(label, kPwmNames[list.pwm[k]]);
            } else {
                // Only the first legend holds the no-fans note; the rest are blanked.
                chart.SetLabelCaption(label, k == 0 ? kNoFans[strip] : QString());
            }
            // The note that no fan follows the channel is shown, not only set.
            chart.SetLabelShown(label, listed || (k == 0 && list.count == 0));
        }
    }
}

// Label channel + 1 at the height of value on the temperature axis.
void frmDynamicTmin::PositionChannelLabel(int strip, int channel, int value) {
    StripChart& chart = *Strip2.at(strip);
    // Converts the value into a label position from the plot's lower edge and the range of axis 0.
    const double position =
        ChannelLabelFraction(value, chart.PlotLowerEdge(), chart.AxisMinimum(0), chart.AxisMaximum(0));
    chart.SetLabelPosition(channel + 1, position);
}

}  // namespace kestrum
