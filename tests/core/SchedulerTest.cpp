/*
 * Tests the master tick scheduler by setting global flags and task actions, moving a simulated
 * clock, and checking which measurement groups, window tasks, log lines and chip writes each tick
 * produces. SetUp resets the defaults, starts the clock at 100 s and collects status texts. Ticks
 * steps 50 ms at a time; TickAt jumps to an exact time of day, including backwards to model the
 * midnight wrap. Board recording captures register traffic, and GroupsRead and WritesTo filter it
 * afterwards, so a test clears the recording before the ticks it wants to inspect.
 */
#include "core/Scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/Declarations.h"
#include "core/General.h"
#include "core/Measurement.h"
#include "core/USBStuff.h"
#include "support/FileText.h"
#include "support/Fixture.h"

namespace kestrum {
namespace {

using test::KestrumTest;
using test::ReadFileBytes;
namespace fs = std::filesystem;

// Whether this process holds the file open.
bool HeldOpen(const std::string& path) {
    // weakly_canonical resolves links and relative parts, so the target can be compared with the
    // absolute paths that the descriptor links in /proc name.
    const fs::path target = fs::weakly_canonical(path);
    // Each entry under /proc/self/fd is a link for one descriptor this process holds open, which
    // makes this check Linux-specific.
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // The error_code overload gives an empty path for a link that cannot be read, so such a
        // descriptor never matches and never throws.
        if (fs::read_symlink(entry.path(), error) == target) return true;
    }
    return false;
}

class SchedulerTest : public KestrumTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, then InitDefaults resets the scheduler's globals on
        // top of it.
        KestrumTest::SetUp();
        InitDefaults();
        clock.SetTime(100.0);
        SetStatusTextSink([this](const std::string& text) { statusTexts.push_back(text); });
    }

    // Ticks as the master timer does, 50 ms apart.
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            RunMasterTick();
            // The clock moves after the tick, so the first tick runs at the time that was set
            // before the call.
            clock.Advance(0.05);
        }
    }
    void TickAt(double secondsSinceMidnight) {
        clock.SetTime(secondsSinceMidnight);
        RunMasterTick();
    }
    // The groups read since recording was last cleared, by their first block read.
    std::vector<int> GroupsRead() const {
        // Each group is recognised by the register of its first block read; block reads of any
        // other register are ignored.
        static const std::map<int32_t, int> kFirstRead = {{0x88, 1}, {0x98, 2}, {0xAA, 3},
                                                          {0x8B, 4}, {0xAE, 5}, {0x5A, 6}};
        std::vector<int> groups;
        // Only block accesses are counted, in traffic order, so single reads and writes never add
        // a group.
        for (const test::Access& a : Traffic())
            if (a.kind == test::AccessKind::Block && kFirstRead.count(a.reg))
                groups.push_back(kFirstRead.at(a.reg));
        return groups;
    }
    std::vector<int32_t> WritesTo(int32_t reg) const {
        std::vector<int32_t> values;
        // Only writes are kept, in the order they happened, so a register written twice yields two
        // values.
        for (const test::Access& a : test::WritesOnly(Traffic()))
            if (a.reg == reg) values.push_back(a.value);
        return values;
    }
    void StartLogging(const std::string& path) {
        gLogFileName = path;
        // A count of zero makes the first line's nominal time 0.
        gLogLineCount = 0;
        gLoggingOn = true;
    }

    std::vector<std::string> statusTexts;
};

TEST_F(SchedulerTest, OneGroupEveryTenthOfASecondInOrder) {
    board.SetRecording(true);
    std::vector<std::vector<int>> perTick;
    for (int i = 0; i < 26; ++i) {
        // Clearing before each tick makes each perTick entry hold only the groups that tick read.
        board.ClearRecording();
        Ticks(1);
        perTick.push_back(GroupsRead());
    }
    // Read on the first tick after 0.1 s have passed since the previous read ended.
    for (int i = 0; i < 26; ++i) {
        // Odd ticks come only 0.05 s after the previous read and read nothing; even tick i reads
        // group (i/2)%6+1, so tick 12 wraps back to group 1 and tick 14 reads group 2.
        const std::vector<int> expected = i % 2 == 0 ? std::vector<int>{(i / 2) % 6 + 1} : std::vector<int>{};
        EXPECT_EQ(perTick[i], expected) << "tick " << i;
    }
}

TEST_F(SchedulerTest, AReadingEqualToLastRunPlusPeriodIsNotDue) {
    // With no step, reading the clock does not move it, so the run ends at exactly 100.0 and the
    // period counts from there.
    clock.step = 0.0;
    gMeasurePeriodMs = 110;
    board.SetRecording(true);
    TickAt(100.0);
    ASSERT_EQ(GroupsRead(), std::vector<int>{1});

    // Compared as singles: 100.11 rounds up to a single just above the double sum.
    const float dueAt = static_cast<float>(100.0 + 0.11);
    // This precondition guards the test: if the single did not round up, the next tick would not
    // sit at the boundary.
    ASSERT_GT(static_cast<double>(dueAt), 100.0 + 0.11);
    // A time exactly equal to the last run plus the period is not due: the comparison needs
    // strictly more.
    TickAt(dueAt);
    EXPECT_EQ(GroupsRead(), std::vector<int>{1});
    // The next single above dueAt is the first time that counts as due, and it reads group 2.
    TickAt(std::nextafter(dueAt, 200.0f));
    EXPECT_EQ(GroupsRead(), (std::vector<int>{1, 2}));
}

TEST_F(SchedulerTest, ThePeriodCountsFromTheEndOfTheRun) {
    clock.step = 0.0;
    // Measurement is off, so the graph task is the only work done in these ticks.
    gMeasureEnabled = false;
    gGraphFormOpen = true;
    int runs = 0;
    SetTaskAction(WindowTask::Graphs, [&] {
        ++runs;
        clock.Advance(0.3);  // a slow redraw
    });
    TickAt(100.0);
    EXPECT_EQ(runs, 1);
    TickAt(100.32);
    EXPECT_EQ(runs, 1) << "0.05 s have not passed since the redraw ended at 100.3";
    // 100.36 is 0.06 s after the redraw ended, past its 0.05 s period.
    TickAt(100.36);
    EXPECT_EQ(runs, 2);
}

TEST_F(SchedulerTest, WindowTasksRunAtTheirPeriodsOnlyWhileTheirWindowIsLoaded) {
    struct Case {
        WindowTask task;
        bool* flag;
        double period;
    };
    // A 200 ms graph period gives the Graphs case its 0.2 s; the other periods are the defaults.
    gGraphPeriodMs = 200;
    const Case cases[] = {
        {WindowTask::Graphs, &gGraphFormOpen, 0.2},
        {WindowTask::Limits, &gLimitsFormOpen, 0.5},
        {WindowTask::AutoControl, &gAutoGraphFormOpen, 0.3},
        {WindowTask::DynamicTmin, &gDynTminFormOpen, 0.1},
        {WindowTask::Gpio, &gGPIOFormOpen, 0.5},
    };
    clock.step = 0.0;
    gMeasureEnabled = false;
    double t = 1000.0;
    for (const Case& c : cases) {
        int runs = 0;
        SetTaskAction(c.task, [&] { ++runs; });
        TickAt(t);
        EXPECT_EQ(runs, 0) << "window not loaded";
        *c.flag = true;
        // A task that has never run is due on the first tick after its window loads.
        TickAt(t);
        // Just short of one period after that run, the task is not due yet.
        TickAt(t + c.period - 0.01);
        EXPECT_EQ(runs, 1) << c.period;
        TickAt(t + c.period + 0.01);
        EXPECT_EQ(runs, 2) << c.period;
        *c.flag = false;
        // Once the window is closed, the task stays idle even when it is long overdue.
        TickAt(t + 10.0);
        EXPECT_EQ(runs, 2);
        t += 100.0;
    }
}

TEST_F(SchedulerTest, AWindowTaskRunOnRequestLeavesItsTimerPeriodAlone) {
    RunWindowTask(WindowTask::Gpio);  // no GPIO window has installed its action: nothing to run
    clock.step = 0.0;
    gMeasureEnabled = false;
    gGPIOFormOpen = true;
    int runs = 0;
    {
        // The attachment installs the GPIO action for the length of this block only.
        const TaskAttachment gpio = TaskAttachment::Window(WindowTask::Gpio, [&] { ++runs; });
        TickAt(500.0);
        ASSERT_EQ(runs, 1);
        clock.Advance(0.1);
        RunWindowTask(WindowTask::Gpio);
        EXPECT_EQ(runs, 2) << "runs at once, not when due";
        // 500.51 is just past 0.5 s after the timer's run at 500.0; had the run on request at
        // 500.1 reset the period, nothing would be due before 500.6.
        TickAt(500.51);
        EXPECT_EQ(runs, 3) << "the timer's period still counts from its own last run";
    }
    RunWindowTask(WindowTask::Gpio);
    EXPECT_EQ(runs, 3) << "the closed window's action is gone";
}

TEST_F(SchedulerTest, TheRegisterMapIsReadOnlyWhileContinuousReadIsTicked) {
    clock.step = 0.0;
    gRegMapFormOpen = true;
    bool ticked = false;
    int asked = 0;
    int reads = 0;
    SetContinuousReadCheck([&] {
        ++asked;
        return ticked;
    });
    SetTaskAction(WindowTask::RegisterMap, [&] { ++reads; });
    // Thirty ticks span 100.0 to 101.45 with the box unticked, so the register map is never read.
    for (int i = 0; i < 30; ++i) TickAt(100.0 + 0.05 * i);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(asked, 30) << "the box is read on every tick";

    ticked = true;
    TickAt(101.5);
    EXPECT_EQ(reads, 1) << "more than 1 s since its last run (never)";
    // 102.4 is 0.9 s after the run at 101.5, so it is not due; 102.6 is 1.1 s after it and is due.
    TickAt(102.4);
    EXPECT_EQ(reads, 1);
    TickAt(102.6);
    EXPECT_EQ(reads, 2);
    ticked = false;
    // The run is long overdue here, but with the box unticked the task is still skipped.
    TickAt(104.0);
    EXPECT_EQ(reads, 2);
}

TEST_F(SchedulerTest, AHeldManualSliderStopsOnlyTheSliderUpdate) {
    clock.step = 0.0;
    gManualControlFormOpen = true;
    gManualSliderHeld = true;
    std::vector<std::string> calls;
    SetManualControlActions([&] { calls.push_back("status"); }, [&] { calls.push_back("sliders"); });
    TickAt(100.0);
    // 100.9 is within the manual-control period of the 100.0 run, so nothing runs.
    TickAt(100.9);
    EXPECT_EQ(calls, std::vector<std::string>{"status"});
    TickAt(101.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"status", "status"}));
    gManualSliderHeld = false;
    // The sliders have never been updated, so once released they run in the same tick as the
    // status, right after it.
    TickAt(102.2);
    EXPECT_EQ(calls, (std::vector<std::string>{"status", "status", "status", "sliders"}));
}

TEST_F(SchedulerTest, HeaterLabelsShowTheTemperaturesInTheirShortestForm) {
    Chip().Poke(0x8A, 0x40);
    Chip().Poke(0x8B, 0x59);  // Remote 1 25.25
    Chip().Poke(0x8C, 0x80);
    Chip().Poke(0x8D, 0x5E);  // Remote 2 30.5
    gHeatersFormOpen = true;
    std::vector<std::string> shown;
    SetHeaterLabelSink([&](const std::string& remote1, const std::string& remote2) {
        shown.push_back(remote1);
        shown.push_back(remote2);
    });
    Ticks(1);  // group 1 is read first, in the same tick
    EXPECT_EQ(shown, (std::vector<std::string>{"Remote1 = 25.25\u00B0C", "Remote2 = 30.5\u00B0C"}));

    // The text starts longer than any result, which shows that the whole string is replaced rather
    // than overwritten from the start.
    std::string text = "something longer than the label";
    // -64 has no fractional part and is shown without decimals; 191.75 keeps both of its places.
    FormatTemperatureLabel(text, "Remote2", -64.0f);
    EXPECT_EQ(text, "Remote2 = -64\u00B0C");
    FormatTemperatureLabel(text, "Remote1", 191.75f);
    EXPECT_EQ(text, "Remote1 = 191.75\u00B0C");
}

TEST_F(SchedulerTest, EveryEnabledTaskRunsAtItsFirstCheckAfterMidnight) {
    std::map<std::string, int> runs;
    // Each call makes a closure that bumps the count under its own name; runs is captured by
    // reference and the name by value.
    auto count = [&](const char* name) { return [&runs, name] { ++runs[name]; }; };
    gGraphFormOpen = gRegMapFormOpen = gHeatersFormOpen = gLimitsFormOpen = true;
    gManualControlFormOpen = gAutoGraphFormOpen = gDynTminFormOpen = gGPIOFormOpen = true;
    SetTaskAction(WindowTask::Graphs, count("graphs"));
    SetTaskAction(WindowTask::RegisterMap, count("regmap"));
    SetTaskAction(WindowTask::Limits, count("limits"));
    SetTaskAction(WindowTask::AutoControl, count("auto"));
    SetTaskAction(WindowTask::DynamicTmin, count("dyntmin"));
    SetTaskAction(WindowTask::Gpio, count("gpio"));
    // With continuous read ticked, the register map task can run too, so all nine counters take
    // part.
    SetContinuousReadCheck([] { return true; });
    SetHeaterLabelSink([&](const std::string&, const std::string&) { ++runs["heaters"]; });
    SetManualControlActions(count("manual"), count("sliders"));
    StartLogging(TempPath("wrap.csv"));
    board.SetRecording(true);

    // 86399.9 is 0.1 s before midnight; nothing has run yet, so every enabled task runs and one
    // log line is written.
    TickAt(86399.9);
    const std::map<std::string, int> once = {{"graphs", 1}, {"regmap", 1},  {"heaters", 1},
                                             {"limits", 1}, {"manual", 1},  {"sliders", 1},
                                             {"auto", 1},   {"dyntmin", 1}, {"gpio", 1}};
    EXPECT_EQ(runs, once);
    EXPECT_EQ(gLogLineCount, 1);
    // 0.05 s later the register map (1 s) and the limits (0.5 s) are not due.
    TickAt(86399.95);
    EXPECT_EQ(runs["regmap"], 1);
    EXPECT_EQ(runs["limits"], 1);

    // After midnight the time is smaller than every last run, yet each task runs again as if its
    // period had passed.
    TickAt(0.01);
    for (const auto& [name, n] : runs) EXPECT_GE(n, 2) << name;
    EXPECT_EQ(gLogLineCount, 2);
    // Group 1 is read before midnight, and group 2 is read after the wrap.
    EXPECT_EQ(GroupsRead(), (std::vector<int>{1, 2}));
}

TEST_F(SchedulerTest, TheDemonstrationShiftsRemote2AndPulsesItsThermLimitOnce) {
    Chip().Poke(0x8C, 0x00);
    Chip().Poke(0x8D, 64 + 34);  // Remote 2 at 34, shown as 49
    Chip().Poke(0x5B, 0x95);     // operating point 85
    Chip().Poke(0x5E, 0x68);     // Tmin 40
    Chip().Poke(0x46, 0x5F);     // low limit 31
    Chip().Poke(0x4A, 0x6D);     // high limit 45
    Chip().Poke(0x5D, 0x50);     // Remote 1 Tmin 16, never shifted
    gDemoRunning = true;
    board.SetRecording(true);
    // Each step moves the clock 0.2 s before the tick, past the measurement period, so every tick
    // reads the next group.
    auto measurementTicks = [&](int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(0.2);
            RunMasterTick();
        }
    };

    // One tick reads Remote 2 at 34 and shifts it to 49 for display, while the log keeps the
    // unshifted 34.
    measurementTicks(1);
    EXPECT_EQ(gTemperature[2], 49.0f);
    EXPECT_EQ(gLogChannel[2].Value, 34.0f);
    // Five more ticks complete the six groups: the Remote 2 settings are each shifted up by 15,
    // Remote 1's Tmin stays put, and the log keeps the unshifted 40 and 85.
    measurementTicks(5);
    EXPECT_EQ(gTmin[2], 55);
    EXPECT_EQ(gOpPoint[2], 100);
    EXPECT_EQ(gTempLowLimit[2], 46);
    EXPECT_EQ(gTempHighLimit[2], 60);
    EXPECT_EQ(gTmin[1], 16);
    EXPECT_EQ(gLogChannel[41].Value, 40.0f);
    EXPECT_EQ(gLogChannel[44].Value, 85.0f);
    EXPECT_TRUE(WritesTo(0x52).empty()) << "49 is below 50";

    Chip().Poke(0x8D, 64 + 35);  // shown as 50
    // These five ticks read groups 1 to 5 again, so the THERM pulse waits for group 6.
    measurementTicks(5);
    EXPECT_TRUE(WritesTo(0x52).empty());
    const double before = clock.Now();
    measurementTicks(1);  // group 6
    EXPECT_EQ(WritesTo(0x52), (std::vector<int32_t>{0x40, 0x9A}));
    // The time covers the 0.2 s step plus the half-second wait between the two writes.
    EXPECT_GE(clock.Now() - before, 0.2 + 0.5) << "half a second between the two writes";
    EXPECT_EQ(Chip().Peek(0x52), 0x9A);
    EXPECT_TRUE(gDemoThermDone);

    gDemoRunning = false;
    // Pausing and restarting the demo does not clear the done flag, so there is no second pulse.
    measurementTicks(6);
    gDemoRunning = true;
    measurementTicks(12);
    EXPECT_EQ(WritesTo(0x52).size(), 2u) << "once per program run";
    // 1 + 5 + 5 + 1 + 6 + 12 = 30 ticks, each reading one group.
    EXPECT_EQ(GroupsRead().size(), 30u);
}

TEST_F(SchedulerTest, EachLogTickAppendsOneLineAndClosesTheFile) {
    const std::string path = TempPath("log.csv");
    std::ofstream(path, std::ios::binary)
        << "\r\nKestrum Log File\r\n\r\nTime ,Local Temp ,Tach1 ,Tach2 ,\r\n";
    clock.step = 0.0;
    gMeasureEnabled = false;
    // The fields are value, available and selected: channel 1 is not selected and is left out, and
    // channel 5 is selected but unavailable and still gets a column.
    gLogChannel[0] = {25.25f, 1.0f, 1.0f};
    gLogChannel[1] = {7.0f, 1.0f, 0.0f};
    gLogChannel[4] = {2450.0f, 1.0f, 1.0f};
    gLogChannel[5] = {3.0f, 0.0f, 1.0f};  // no longer available, keeps its column
    StartLogging(path);

    // 100.05 is not due for logging; 100.11 and 100.22 are, so three lines are written in all.
    for (const double t : {100.0, 100.05, 100.11, 100.22}) {
        TickAt(t);
        EXPECT_FALSE(HeldOpen(path));
    }
    EXPECT_EQ(gLogLineCount, 3);
    // Times are the line count multiplied by the interval (0, 0.1, 0.2), not the tick times 100.11
    // or 100.22.
    EXPECT_EQ(ReadFileBytes(path),
              "\r\nKestrum Log File\r\n\r\nTime ,Local Temp ,Tach1 ,Tach2 ,\r\n"
              "0,25.25 ,2450 ,3 ,\r\n0.1,25.25 ,2450 ,3 ,\r\n0.2,25.25 ,2450 ,3 ,\r\n");

    // The line count stops at its largest value instead of overflowing.
    gLogLineCount = std::numeric_limits<int32_t>::max();
    // With a 1000 ms interval, the nominal time in seconds equals the line count.
    gLogIntervalMs = 1000;
    TickAt(200.0);
    EXPECT_EQ(gLogLineCount, std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(ReadFileBytes(path).ends_with("\r\n2147483647,25.25 ,2450 ,3 ,\r\n"));
    // Reaching the count's maximum raises no message.
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SchedulerTest, TheLogTimeIsNominalAndCountsPast32BitsOfMilliseconds) {
    gLogLineCount = 3;
    gLogIntervalMs = 100;
    // Three lines at 100 ms give 300 ms, printed as 0.3 seconds.
    EXPECT_EQ(BuildLogLine(), "0.3,");
    gLogChannel[4] = {2450.0f, 1.0f, 1.0f};
    gLogChannel[6] = {1.23f, 1.0f, 0.5f};  // only exactly 1.0 counts as selected
    // Channel 39 is unavailable but selected, so its value still appears.
    gLogChannel[39] = {-64.0f, 0.0f, 1.0f};
    EXPECT_EQ(BuildLogLine(), "0.3,2450 ,-64 ,");

    gLogLineCount = 0;
    EXPECT_EQ(BuildLogLine(), "0,2450 ,-64 ,");
    gLogLineCount = 21474837;  // 2147483700 ms
    // 21474837 × 100 exceeds the largest 32-bit value, 2147483647, and is still printed exactly,
    // so the product is not kept in 32 bits.
    EXPECT_EQ(BuildLogLine(), "2147483.7,2450 ,-64 ,");
    gLogLineCount = std::numeric_limits<int32_t>::max();
    gLogIntervalMs = 1000;
    EXPECT_EQ(BuildLogLine(), "2147483647,2450 ,-64 ,");
    gLogLineCount = 3;
    gLogIntervalMs = -250;
    // A negative interval is not rejected: 3 × -250 ms gives -0.75.
    EXPECT_EQ(BuildLogLine(), "-0.75,2450 ,-64 ,");
}

TEST_F(SchedulerTest, AnUnwritableLogFileStopsLoggingWithOneMessage) {
    // The folder does not exist, so the file cannot be created.
    const std::string path = TempPath("removed-folder/log.csv");
    StartLogging(path);
    board.SetRecording(true);
    // Twenty ticks 50 ms apart give ten measurement reads, and the failure shows only one message.
    Ticks(20);

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Logging stopped: cannot write to the log file " + path);
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::OK);
    EXPECT_EQ(messages.shown[0].caption, "Kestrum Evaluation Software");
    EXPECT_FALSE(gLoggingOn);
    // The status line is reset once, when logging stops.
    EXPECT_EQ(statusTexts, std::vector<std::string>{"Ready"});
    EXPECT_EQ(gLogLineCount, 0);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(GroupsRead().size(), 10u) << "measurement goes on";

    // A device is no log file: /dev/full is refused before any line could fail on it.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    StartLogging("/dev/full");
    Ticks(4);
    // The refused device adds exactly one more message.
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_FALSE(gLoggingOn);
    EXPECT_EQ(gLogLineCount, 0);
}

TEST_F(SchedulerTest, ATickDoesNotStartWhileOneIsRunningAndRecoversFromAnEndedOne) {
    StartLogging(TempPath("nested.csv"));
    gGraphFormOpen = true;
    int depth = 0;
    SetTaskAction(WindowTask::Graphs, [&] {
        if (depth++ == 0) RunMasterTick();  // as from a nested event loop
    });
    // A depth of 1 shows that the inner tick returned without running the graph task again.
    Ticks(1);
    EXPECT_EQ(depth, 1) << "the nested tick ran nothing";
    EXPECT_EQ(gLogLineCount, 1);
    // With no channel selected, the header has only the time column and the line has only the
    // time.
    EXPECT_EQ(ReadFileBytes(TempPath("nested.csv")), "\r\nKestrum Log File\r\n\r\nTime ,\r\n0,\r\n");

    // A failed transfer ends the program from inside a tick; under test the tick unwinds.
    gGraphFormOpen = false;
    gLoggingOn = false;
    board.SetRecording(true);
    // The next transfer fails, which ends the program inside the tick.
    board.FailTransfer(1);
    clock.Advance(1.0);
    EXPECT_THROW(RunMasterTick(), ProgramEnded);
    EXPECT_EQ(messages.shown.back().text, "Communications Interrupted - Check USB connections");
    board.ClearRecording();
    clock.Advance(1.0);
    // A normal tick after the unwound one proves that the running-tick guard was released during
    // the unwinding.
    RunMasterTick();
    EXPECT_EQ(GroupsRead().size(), 1u);
}

}  // namespace
}  // namespace kestrum
