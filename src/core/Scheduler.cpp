/*
 * Runs the master timer's tick over a fixed table of ten tasks, checked in order. Each task has an
 * enabled check, a period in seconds and an action. A task that is enabled and due by the
 * seconds-since-midnight clock runs, and its last-run time is stamped after it finishes. Windows
 * plug their updates into file-level slots through the setters or TaskAttachment. Each setter
 * gives its slot a new token, and an attachment empties its slot on Detach only while the slot
 * still holds its token. ResetSchedulerState clears the times, hooks, tokens and measurement
 * cycle.
 */
#include "core/Scheduler.h"

#include <array>
#include <limits>
#include <utility>

#include "core/Channels.h"
#include "core/Conversions.h"
#include "core/Declarations.h"
#include "core/General.h"
#include "core/LogFile.h"
#include "core/Measurement.h"
#include "core/USBStuff.h"
#include "platform/Seams.h"

namespace kestrum {

namespace {

// Measurement groups are numbered 1..6, and one group is read per measurement run; group 6 is also
// when the demonstration shifts Remote 2's settings.
constexpr int16_t kGroupCount = 6;

// The dynamic Tmin demonstration shows Remote 2 this much hotter, and once pulses its
// THERM2 limit down to 0 degrees and back when the shown reading reaches 50.
constexpr int16_t kDemoOffset = 15;
constexpr float kDemoPulseTemperature = 50.0f;
constexpr int32_t kDemoPulseLow = 0x40;
constexpr float kDemoPulseMs = 500.0f;

// One slot for each WindowTask value from 0 through Gpio; a task value above Gpio would index past
// both this array and the token array.
constexpr size_t kWindowTaskCount = static_cast<size_t>(WindowTask::Gpio) + 1;
std::array<std::function<void()>, kWindowTaskCount> windowActions;
// Extra condition on the register-map task: while it is unset, that task is never enabled.
std::function<bool()> continuousReadTicked;
HeaterLabelSink heaterLabelSink;
std::function<void()> manualStatusUpdate;
std::function<void()> manualSliderUpdate;
std::function<void()> loggingStoppedSink;

// One token per slot: the window tasks, then heater labels, manual control and the
// logging-stopped sink. Every change of a slot gives it a new token, so a stale attachment
// cannot empty it.
constexpr int kHeaterSlot = static_cast<int>(kWindowTaskCount);
constexpr int kManualSlot = kHeaterSlot + 1;
constexpr int kLoggingStoppedSlot = kManualSlot + 1;
// After ResetSchedulerState every token is 0, and Renew never hands out 0, so an attachment made
// before the reset cannot match any slot.
std::array<uint64_t, kWindowTaskCount + 3> slotTokens{};
uint64_t nextToken = 0;

// Tokens only rise. For example, an attachment takes token 5; a later set of the same slot stores
// 6, so the old attachment's Detach sees 6 ≠ 5 and leaves the newer action in place.
void Renew(int slot) { slotTokens[slot] = ++nextToken; }

// The index 0..5 of the last group read; the next run reads group measurementStep + 1.
int16_t measurementStep = 0;
// A tick that starts while another is still inside RunMasterTick returns at once, so no task runs
// twice over.
bool tickRunning = false;
std::array<std::string, 2> heaterLabels;
std::string logLine;

// An empty function is skipped, so an unset slot costs nothing.
void Run(const std::function<void()>& action) {
    if (action) action();
}

void PulseDemoThermLimit() {
    // Writes the low limit, waits kDemoPulseMs, then restores kDemoTherm2Limit; gDemoThermDone
    // keeps this to once until ResetSchedulerState clears it.
    WriteRegister(gDeviceAddress, kDemoTherm2LimitRegister, int32_t{kDemoPulseLow});
    Delay(kDemoPulseMs);
    WriteRegister(gDeviceAddress, kDemoTherm2LimitRegister, int32_t{kDemoTherm2Limit});
    gDemoThermDone = true;
}

// The log channels keep the unshifted values acquisition copied.
void ApplyDemoOffsets(int16_t group) {
    // The offset is added right after group 1 is read, so the shown Remote 2 reading is the fresh
    // one shifted. For example, 35 read shows as 50.
    if (group == 1) gTemperature[2] += kDemoOffset;
    if (group != kGroupCount) return;
    for (int16_t* value : {&gTmin[2], &gOpPoint[2], &gTempLowLimit[2], &gTempHighLimit[2]})
        *value = static_cast<int16_t>(*value + kDemoOffset);
    // With a shown 50 (35 read), this is the first group-6 pass to pulse.
    if (!gDemoThermDone && gTemperature[2] >= kDemoPulseTemperature) PulseDemoThermLimit();
}

void RunMeasurement() {
    // Example: step 5 reads group 6, then 6 % 6 sets step back to 0, so the next run reads group
    // 1.
    const auto group = static_cast<int16_t>(measurementStep + 1);
    ReadMeasurementGroup(group);
    measurementStep = static_cast<int16_t>(group % kGroupCount);
    // The offsets go on after the read, so the read cannot overwrite them.
    if (gDemoRunning) ApplyDemoOffsets(group);
}

void RunHeaterLabels() {
    // The two label strings are kept between runs and handed to the sink together.
    FormatTemperatureLabel(heaterLabels[0], TempChannelName(TempChannel::Remote1), gTemperature[1]);
    FormatTemperatureLabel(heaterLabels[1], TempChannelName(TempChannel::Remote2), gTemperature[2]);
    if (heaterLabelSink) heaterLabelSink(heaterLabels[0], heaterLabels[1]);
}

void RunManualControl() {
    Run(manualStatusUpdate);
    // While gManualSliderHeld is set, only the status updates and the sliders are left alone.
    if (!gManualSliderHeld) Run(manualSliderUpdate);
}

// A log file that cannot be written stops logging instead of failing on every tick.
void StopLoggingAfterWriteFailure() {
    // Logging is stopped before the sink and the message box, in that order.
    StopLogging();
    Run(loggingStoppedSink);
    Messages().Show("Logging stopped: cannot write to the log file " + gLogFileName, MsgButtons::OK,
                    MsgIcon::Exclamation, kAppTitle);
}

// A file moved away, removed or emptied while logging runs starts again with the block
// head, so that its lines can be read on their own.
void RunDataLog() {
    BuildLogLine(logLine);
    // On false the line is not in the file and gLogLineCount stays as it was.
    if (!AppendLogLine(gLogFileName, logLine, BuildLogBlockHead)) {
        StopLoggingAfterWriteFailure();
        return;
    }
    // The count stops at the int32_t maximum instead of overflowing.
    if (gLogLineCount < std::numeric_limits<int32_t>::max()) ++gLogLineCount;
}

// Example: 250 ms gives 0.25 s.
double Seconds(int32_t ms) { return ms / 1000.0; }

// One row of kTasks; the period is read on every check, so a changed interval applies at the next
// tick.
struct TaskEntry {
    bool (*enabled)();
    double (*periodSeconds)();
    void (*run)();
};

// The ten tasks in the order a tick checks them.
constexpr std::array<TaskEntry, 10> kTasks = {{
    {[] { return gMeasureEnabled; }, [] { return Seconds(gMeasurePeriodMs); }, RunMeasurement},
    {[] { return gGraphFormOpen; }, [] { return Seconds(gGraphPeriodMs); },
     [] { RunWindowTask(WindowTask::Graphs); }},
    {[] { return gRegMapFormOpen && continuousReadTicked && continuousReadTicked(); }, [] { return 1.0; },
     [] { RunWindowTask(WindowTask::RegisterMap); }},
    {[] { return gHeatersFormOpen; }, [] { return 1.0; }, RunHeaterLabels},
    {[] { return gLimitsFormOpen; }, [] { return 0.5; }, [] { RunWindowTask(WindowTask::Limits); }},
    {[] { return gManualControlFormOpen; }, [] { return 1.0; }, RunManualControl},
    {[] { return gAutoGraphFormOpen; }, [] { return 0.3; }, [] { RunWindowTask(WindowTask::AutoControl); }},
    {[] { return gDynTminFormOpen; }, [] { return 0.1; }, [] { RunWindowTask(WindowTask::DynamicTmin); }},
    {[] { return gGPIOFormOpen; }, [] { return 0.5; }, [] { RunWindowTask(WindowTask::Gpio); }},
    {[] { return gLoggingOn; }, [] { return Seconds(gLogIntervalMs); }, RunDataLog},
}};

// All entries start at 0.0, so each enabled task is due on its first check. For example, at 3600 s
// with a period of 1 s the task is due.
std::array<double, kTasks.size()> lastRun{};

// Reads the clock once. Both bounds are compared as singles, like the clock; a reading
// equal to last + period is not yet due, and one before last means midnight has passed.
bool IsDue(double last, double periodSeconds) {
    // Near 86400 s a float steps about 0.008 s, so last + period is rounded the same way before
    // comparing.
    const float now = SystemClock().SecondsSinceMidnight();
    // Example: last 100.0, period 0.5: a reading of 100.5 is not due and 100.51 is. After midnight
    // a reading of 5 is below a last of 86399, so the task is due.
    return now > static_cast<float>(last + periodSeconds) || now < static_cast<float>(last);
}

}  // namespace

void RunWindowTask(WindowTask task) { Run(windowActions[static_cast<size_t>(task)]); }

void RunMasterTick() {
    if (tickRunning) return;
    tickRunning = true;
    // The destructor clears tickRunning on every way out of the tick, an exception included.
    struct TickEnd {
        ~TickEnd() { tickRunning = false; }
    } tickEnd;

    for (size_t i = 0; i < kTasks.size(); ++i) {
        const TaskEntry& task = kTasks[i];
        // A disabled task does not read the clock; an enabled one reads it once in IsDue.
        if (!task.enabled() || !IsDue(lastRun[i], task.periodSeconds())) continue;
        task.run();
        // The period counts from the end of this run.
        lastRun[i] = SystemClock().SecondsSinceMidnight();
    }
}

void ResetSchedulerState() {
    // Zero times make every enabled task due on the first tick after the reset.
    lastRun.fill(0.0);
    measurementStep = 0;
    tickRunning = false;
    gDemoThermDone = false;
    // nextToken is kept, so tokens handed out after the reset stay above any a stale attachment
    // holds.
    for (auto& action : windowActions) action = nullptr;
    continuousReadTicked = nullptr;
    heaterLabelSink = nullptr;
    manualStatusUpdate = nullptr;
    manualSliderUpdate = nullptr;
    loggingStoppedSink = nullptr;
    slotTokens.fill(0);
}

void SetTaskAction(WindowTask task, std::function<void()> action) {
    windowActions[static_cast<size_t>(task)] = std::move(action);
    Renew(static_cast<int>(task));
}

// This gets no token of its own; it shares the RegisterMap slot through ContinuousRead and Detach.
void SetContinuousReadCheck(std::function<bool()> isTicked) { continuousReadTicked = std::move(isTicked); }

void SetHeaterLabelSink(HeaterLabelSink show) {
    heaterLabelSink = std::move(show);
    Renew(kHeaterSlot);
}

void SetManualControlActions(std::function<void()> updateStatus, std::function<void()> updateSliders) {
    manualStatusUpdate = std::move(updateStatus);
    manualSliderUpdate = std::move(updateSliders);
    Renew(kManualSlot);
}

void SetLoggingStoppedSink(std::function<void()> show) {
    loggingStoppedSink = std::move(show);
    Renew(kLoggingStoppedSlot);
}

TaskAttachment TaskAttachment::Window(WindowTask task, std::function<void()> action) {
    SetTaskAction(task, std::move(action));
    const int slot = static_cast<int>(task);
    // The returned token is the one SetTaskAction has just stored.
    return {slot, slotTokens[slot]};
}

TaskAttachment TaskAttachment::ContinuousRead(std::function<void()> read, std::function<bool()> isTicked) {
    SetContinuousReadCheck(std::move(isTicked));
    return Window(WindowTask::RegisterMap, std::move(read));
}

TaskAttachment TaskAttachment::HeaterLabels(HeaterLabelSink show) {
    SetHeaterLabelSink(std::move(show));
    return {kHeaterSlot, slotTokens[kHeaterSlot]};
}

TaskAttachment TaskAttachment::ManualControl(std::function<void()> updateStatus,
                                             std::function<void()> updateSliders) {
    SetManualControlActions(std::move(updateStatus), std::move(updateSliders));
    return {kManualSlot, slotTokens[kManualSlot]};
}

TaskAttachment TaskAttachment::LoggingStopped(std::function<void()> show) {
    SetLoggingStoppedSink(std::move(show));
    return {kLoggingStoppedSlot, slotTokens[kLoggingStoppedSlot]};
}

TaskAttachment::TaskAttachment(TaskAttachment&& other) noexcept
    : slot_(std::exchange(other.slot_, -1)), token_(other.token_) {}

TaskAttachment& TaskAttachment::operator=(TaskAttachment&& other) noexcept {
    if (this != &other) {
        // Whatever slot this attachment held is released before it takes over the other's.
        Detach();
        slot_ = std::exchange(other.slot_, -1);
        token_ = other.token_;
    }
    return *this;
}

void TaskAttachment::Detach() {
    const int slot = std::exchange(slot_, -1);
    // A detached attachment (-1), or one whose slot has since been set again, leaves the slot
    // alone.
    if (slot < 0 || slotTokens[slot] != token_) return;
    if (slot == kHeaterSlot) {
        SetHeaterLabelSink(nullptr);
    } else if (slot == kManualSlot) {
        SetManualControlActions(nullptr, nullptr);
    } else if (slot == kLoggingStoppedSlot) {
        SetLoggingStoppedSink(nullptr);
    } else {
        // Detaching the register-map task also removes its continuous-read check.
        if (slot == static_cast<int>(WindowTask::RegisterMap)) SetContinuousReadCheck(nullptr);
        SetTaskAction(static_cast<WindowTask>(slot), nullptr);
    }
}

void FormatTemperatureLabel(std::string& text, std::string_view name, float celsius) {
    // Example: name "Remote1" and 25.25 give "Remote1 = " followed by SingleText's text and "°C".
    text.assign(name);
    text += " = ";
    text += SingleText(celsius);
    text += "\u00B0C";
}

}  // namespace kestrum
