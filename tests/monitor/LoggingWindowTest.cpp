// The data logger as a user drives it: ticking channels, choosing the file, starting and
// stopping, and the file the program wrote, read back byte for byte.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Declarations.h"
#include "core/General.h"
#include "core/Scheduler.h"
#include "monitor/frmLogging.h"
#include "support/Fifo.h"
#include "support/FileText.h"
#include "support/LayoutChecks.h"
#include "support/WindowFixture.h"
#include "widgets/UpDown.h"

namespace kestrum {
namespace {

// Drives the frmLogging window through the WindowTest fixture and reads back the file the program
// wrote. Tests tick channel boxes, type the interval, queue an answer for the fake save dialog,
// press cmdLogData, and then advance the clock one second per tick. Every start appends kBlockHead
// and a header of the chosen columns. Each later line is stamped from 0 in steps of
// gLogIntervalMs/1000, not with clock time, so lines one second apart read 0, 0.1, 0.2 at 100 ms.
// Messages, dialog requests and status-bar texts are recorded so the tests can check that they
// appear only where expected.
const std::string kBlockHead = "\r\nKestrum Log File\r\n\r\n";

class LoggingWindowTest : public test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        clock.step = 0.0;
        clock.SetTime(100.0);
        gLogIntervalMs = 100;
        // Every channel starts available, so every box is enabled unless a test clears Available.
        for (LogChannel& channel : gLogChannel) channel.Available = 1.0f;
        // Collects each status-bar text; ExpectOff relies on the list staying empty when nothing
        // started.
        SetStatusTextSink([this](const std::string& text) { statusTexts.push_back(text); });
    }

    frmLogging& Open() { return WindowTest::Open<frmLogging>(); }
    QCheckBox& Box(frmLogging& window, int channel) {
        return Control<QCheckBox>(window, QString("chkLog_%1").arg(channel));
    }
    QPushButton& Button(frmLogging& window, const char* name) { return Control<QPushButton>(window, name); }
    // Each click toggles a box, so naming a channel that is already checked clears it.
    void Tick(const std::vector<int>& channels, frmLogging& window) {
        for (int channel : channels) Box(window, channel).click();
    }
    // Text goes in as key clicks after clearing, as a user would type it.
    void TypeInterval(frmLogging& window, const QString& text) {
        QLineEdit& box = Control<QLineEdit>(window, "txtLogInt");
        box.clear();
        QTest::keyClicks(&box, text);
    }
    // The user presses the start/stop button and, when asked, picks this file.
    void PressStartChoosing(frmLogging& window, const std::string& path) {
        // The fake dialog answers requests in queue order; a press that stops logging consumes no
        // answer.
        fileDialogs.saveAnswers.push_back(path);
        Button(window, "cmdLogData").click();
    }
    // Master-timer ticks a second apart: one log line each.
    void LogTicks(int count) {
        // One second is far longer than any interval these tests use, so each call writes one
        // line.
        for (int k = 0; k < count; ++k) TickAfter(1.0);
    }
    // Exactly one message box is required, then the list is cleared so later checks start empty.
    void ExpectOneMessage(const std::string& text, MsgIcon icon) {
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, text);
        EXPECT_EQ(messages.shown[0].icon, icon);
        EXPECT_EQ(messages.shown[0].buttons, MsgButtons::OK);
        EXPECT_EQ(messages.shown[0].caption, "Kestrum Evaluation Software");
        messages.shown.clear();
    }
    void ExpectOff(frmLogging& window) {
        EXPECT_FALSE(gLoggingOn);
        EXPECT_EQ(Button(window, "cmdLogData").text(), "Start Logging");
        EXPECT_TRUE(statusTexts.empty());
    }
    static bool Exists(const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0;
    }

    std::vector<std::string> statusTexts;
};

TEST_F(LoggingWindowTest, WindowAsTheUserSeesIt) {
    frmLogging& window = Open();
    EXPECT_EQ(window.windowTitle(), "Data Logging");
    EXPECT_EQ(window.parentWidget()->size(), QSize(595, 532));  // 8925 x 7980 twips

    const std::vector<std::string> captions = {
        "Local Temp", "Remote1 Temp", "Remote2 Temp", "Remote3 Temp", "Tach1", "Tach2", "Tach3", "Tach4",
        "Tach5", "Tach6", "Tach7", "Tach8", "PWM1%", "PWM2%", "PWM3%", "PWM4%", "12V1", "12V2", "3.3V-Pin13",
        "2.5V-Pin15", "1.8V-Pin15", "1.25V-Pin20", "0.9V-Pin20", "5V", "12V3", "Vccp1", "1.5V-Pin23",
        "1.8-Pin23", "2.5V-Pin23", "Vccp2", "1.5V-Pin24", "1.8V-Pin24", "2.5V-Pin24", "1.2V-Pin25",
        "3.3V-Pin25", "1.2V-Pin26", "VBatt",
        // Named as acquisition names the voltage channels 21 and 22 they carry.
        "1.5V1", "1.5V2", "Local Tmin", "Remote1 Tmin", "Remote2 Tmin", "Remote3 Tmin", "Remote1 Op-Point",
        "Remote2 Op-Point"};
    // The list must match kLogChannelCount.
    ASSERT_EQ(captions.size(), 45u);
    for (int i = 0; i < kLogChannelCount; ++i) {
        const QCheckBox& box = Box(window, i);
        EXPECT_EQ(box.text().toStdString(), captions[i]) << i;
        // Channels 0-3 and 39-44 belong in the temperature frame, 4-15 in the fan frame and the
        // rest in the voltage frame.
        const bool temperature = i <= 3 || i >= 39;
        const bool fan = i >= 4 && i <= 15;
        const auto* frame = qobject_cast<const QGroupBox*>(box.parentWidget());
        ASSERT_NE(frame, nullptr) << i;
        EXPECT_EQ(frame->title(), temperature ? "Temperature Values"
                                  : fan       ? "Fan Values"
                                              : "Voltage Values")
            << i;
        EXPECT_TRUE(box.isVisible()) << i;
        EXPECT_TRUE(frame->contentsRect().contains(box.geometry())) << i << " fits its frame";
    }
    EXPECT_EQ(window.lblLogInt->text(), "Interval (ms)");
    EXPECT_EQ(Control<QLineEdit>(window, "txtLogInt").text(), "100");
    EXPECT_EQ(Button(window, "cmdSelectAll").text(), "Select  All");
    test::ExpectTidy(window, "logging-window");

    // The interval spinner steps by 10 from whatever is typed, within 10 ms to an hour.
    UpDown& spinner = Control<UpDown>(window, "UpDown1");
    // 105 + 10 = 115; 15 - 10 is held at 10; 3599995 + 10 is held at 3600000.
    TypeInterval(window, "105");
    spinner.upButton->click();
    EXPECT_EQ(window.txtLogInt->text(), "115");
    TypeInterval(window, "15");
    spinner.downButton->click();
    EXPECT_EQ(window.txtLogInt->text(), "10");
    TypeInterval(window, "3599995");
    spinner.upButton->click();
    EXPECT_EQ(window.txtLogInt->text(), "3600000");
    EXPECT_EQ(gLogIntervalMs, 100) << "nothing counts until the next start";

    Button(window, "cmdClose").click();
    EXPECT_EQ(Find<frmLogging>(), nullptr);
    ExpectTraffic({});
}

TEST_F(LoggingWindowTest, StartWritesABlockHeadTheTimerAppendsLinesAndStopEndsThem) {
    const std::string path = TempPath("bench.csv");
    gLogChannel[0].Value = 25.25f;
    gLogChannel[4].Value = 2450.0f;
    gLogChannel[16].Value = 12.13f;
    frmLogging& window = Open();
    Tick({0, 4}, window);
    PressStartChoosing(window, path);

    ASSERT_EQ(fileDialogs.saveRequests.size(), 1u);
    // The dialog opens in the fixture's temporary directory.
    EXPECT_EQ(fileDialogs.saveRequests[0].initialDirectory, tempDir.path().toStdString());
    EXPECT_EQ(fileDialogs.saveRequests[0].filter, "Log Files (*.csv)|*.csv");
    EXPECT_EQ(fileDialogs.saveRequests[0].defaultExtension, "") << "the log is the path chosen";
    EXPECT_FALSE(fileDialogs.saveRequests[0].confirmOverwrite) << "logging appends";
    EXPECT_TRUE(gLoggingOn);
    EXPECT_EQ(gLogFileName, path);
    EXPECT_EQ(Button(window, "cmdLogData").text(), "Stop logging...");
    EXPECT_EQ(statusTexts, std::vector<std::string>{"Logging Enabled"});
    // Columns appear in channel order, each followed by " ,", and every line ends with CRLF.
    EXPECT_EQ(test::ReadFileBytes(path), kBlockHead + "Time ,Local Temp ,Tach1 ,\r\n");

    // The columns were taken at the start: a box ticked now changes nothing.
    Tick({16}, window);
    // Four lines stamped 0 to 0.3 from the 100 ms interval, although the ticks are a second apart.
    LogTicks(4);
    const std::string firstBlock = kBlockHead +
                                   "Time ,Local Temp ,Tach1 ,\r\n"
                                   "0,25.25 ,2450 ,\r\n"
                                   "0.1,25.25 ,2450 ,\r\n"
                                   "0.2,25.25 ,2450 ,\r\n"
                                   "0.3,25.25 ,2450 ,\r\n";
    EXPECT_EQ(test::ReadFileBytes(path), firstBlock);

    Button(window, "cmdLogData").click();
    EXPECT_FALSE(gLoggingOn);
    EXPECT_EQ(Button(window, "cmdLogData").text(), "Start Logging");
    EXPECT_EQ(statusTexts, (std::vector<std::string>{"Logging Enabled", "Ready"}));
    // After stopping, further ticks leave the file unchanged.
    LogTicks(2);
    EXPECT_EQ(test::ReadFileBytes(path), firstBlock);

    // A second start on the same file appends a second block, its time from 0 again.
    TypeInterval(window, "250.5");
    PressStartChoosing(window, path);
    // Typed 250.5 takes effect at this start.
    EXPECT_EQ(gLogIntervalMs, 250) << "half to even";
    LogTicks(2);
    // The second header includes 12V1 because channel 16 was ticked during the first run.
    EXPECT_EQ(test::ReadFileBytes(path), firstBlock + kBlockHead +
                                             "Time ,Local Temp ,Tach1 ,12V1 ,\r\n"
                                             "0,25.25 ,2450 ,12.13 ,\r\n"
                                             "0.25,25.25 ,2450 ,12.13 ,\r\n");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LoggingWindowTest, ALogFileThatCannotBeWrittenShowsLoggingOffInTheWindow) {
    const std::string path = TempPath("removed-folder/log.csv");
    frmLogging& window = Open();
    Tick({0}, window);
    PressStartChoosing(window, TempPath("kept.csv"));
    ASSERT_EQ(Button(window, "cmdLogData").text(), "Stop logging...");
    gLogFileName = path;  // the file's folder goes away while logging runs
    // The first write that fails stops logging, shows one message and resets the button.
    LogTicks(1);
    ASSERT_FALSE(gLoggingOn);
    ExpectOneMessage("Logging stopped: cannot write to the log file " + path, MsgIcon::Exclamation);
    EXPECT_EQ(Button(window, "cmdLogData").text(), "Start Logging");

    // Pressed now, the button starts logging again rather than stopping it twice.
    PressStartChoosing(window, TempPath("again.csv"));
    EXPECT_TRUE(gLoggingOn);
}

TEST_F(LoggingWindowTest, AFileMovedRemovedOrEmptiedWhileLoggingStartsAgainWithTheBlockHead) {
    const std::string path = TempPath("run.csv");
    const std::string head = kBlockHead + "Time ,Local Temp ,Tach1 ,\r\n";
    gLogChannel[0].Value = 30.0f;
    gLogChannel[4].Value = 2450.0f;
    frmLogging& window = Open();
    Tick({0, 4}, window);
    PressStartChoosing(window, path);
    LogTicks(2);

    // Moved away, as a rotation does: the moved file keeps its lines whole.
    std::filesystem::rename(path, path + ".1");
    LogTicks(1);
    // The renamed file keeps the lines written before the move. The next tick recreates the path
    // with a fresh block head, but the line times run on (0.2) rather than restarting.
    EXPECT_EQ(test::ReadFileBytes(path + ".1"), head + "0,30 ,2450 ,\r\n0.1,30 ,2450 ,\r\n");
    EXPECT_EQ(test::ReadFileBytes(path), head + "0.2,30 ,2450 ,\r\n");

    std::filesystem::remove(path);
    LogTicks(1);
    EXPECT_EQ(test::ReadFileBytes(path), head + "0.3,30 ,2450 ,\r\n");
    std::filesystem::resize_file(path, 0);  // emptied in place, as a copying rotation does
    LogTicks(1);
    // A file emptied to zero bytes gets the block head again before the next line.
    EXPECT_EQ(test::ReadFileBytes(path), head + "0.4,30 ,2450 ,\r\n");
    EXPECT_TRUE(gLoggingOn);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LoggingWindowTest, APipeIsNoLogFileInTheFilesPlaceWhileLoggingNorAtStart) {
    frmLogging& window = Open();
    Tick({0}, window);
    const std::string path = TempPath("run.csv");
    PressStartChoosing(window, path);
    ASSERT_TRUE(gLoggingOn);
    std::filesystem::remove(path);
    {
        // A fifo placed at the log path while logging runs stops logging with the write-failure
        // message.
        const test::WatchedFifo fifo(path);
        LogTicks(1);
        EXPECT_FALSE(gLoggingOn);
        ExpectOneMessage("Logging stopped: cannot write to the log file " + path, MsgIcon::Exclamation);
        EXPECT_EQ(Button(window, "cmdLogData").text(), "Start Logging");
    }

    statusTexts.clear();
    const test::WatchedFifo fifo(TempPath("pipe.csv"));
    // A fifo chosen at start is refused as a file that cannot be opened, and logging never turns
    // on.
    PressStartChoosing(window, fifo.Path());
    ExpectOneMessage("The log file \"" + fifo.Path() + "\" could not be opened.", MsgIcon::Critical);
    ExpectOff(window);
}

TEST_F(LoggingWindowTest, LoggingGoesOnWhileTheWindowIsClosedAndReopeningShowsIt) {
    const std::string path = TempPath("closed.csv");
    {
        // The existing text stays, and the new block is appended after it.
        std::ofstream existing(path, std::ios::binary);
        existing << "earlier run\r\n";
    }
    gLogChannel[6].Value = 1.5f;
    // An unavailable channel shows a disabled box on reopen.
    gLogChannel[3].Available = 0.0f;
    frmLogging& window = Open();
    Tick({6}, window);
    TypeInterval(window, "99.5");
    PressStartChoosing(window, path);
    EXPECT_EQ(gLogIntervalMs, 100) << "half to even";
    // Closing the window does not stop logging; the timer keeps writing.
    Close(window);
    LogTicks(2);
    EXPECT_EQ(test::ReadFileBytes(path),
              "earlier run\r\n" + kBlockHead + "Time ,Tach3 ,\r\n0,1.5 ,\r\n0.1,1.5 ,\r\n");

    frmLogging& again = Open();
    // The reopened window shows the running state, the interval in force and the channels chosen
    // at start.
    EXPECT_EQ(Button(again, "cmdLogData").text(), "Stop logging...");
    EXPECT_EQ(again.txtLogInt->text(), "100");
    for (int i = 0; i < kLogChannelCount; ++i) {
        EXPECT_EQ(Box(again, i).isChecked(), i == 6) << i;
        EXPECT_EQ(Box(again, i).isEnabled(), i != 3) << i;
    }
    Button(again, "cmdLogData").click();
    EXPECT_FALSE(gLoggingOn);
    EXPECT_EQ(statusTexts, (std::vector<std::string>{"Logging Enabled", "Ready"}));
    EXPECT_EQ(fileDialogs.saveRequests.size(), 1u) << "stopping asks for no file";
}

TEST_F(LoggingWindowTest, OnlyAvailableChannelsCanBeChosenAndAStaleSelectionIsDropped) {
    // Channel 5 was selected at an earlier start and is no longer available.
    gLogChannel[5] = {3.0f, 0.0f, 1.0f};
    gLogChannel[2] = {40.0f, 1.0f, 1.0f};
    gLogChannel[44] = {0.0f, 0.0f, 0.0f};
    frmLogging& window = Open();
    EXPECT_FALSE(Box(window, 5).isEnabled());
    EXPECT_FALSE(Box(window, 5).isChecked());
    EXPECT_TRUE(Box(window, 2).isChecked());
    EXPECT_FALSE(Box(window, 0).isChecked());

    // Select All ticks only the enabled boxes.
    Button(window, "cmdSelectAll").click();
    for (int i = 0; i < kLogChannelCount; ++i) EXPECT_EQ(Box(window, i).isChecked(), i != 5 && i != 44) << i;
    Button(window, "cmdDeselectAll").click();
    for (int i = 0; i < kLogChannelCount; ++i) EXPECT_FALSE(Box(window, i).isChecked()) << i;

    Tick({2, 43}, window);
    const std::string path = TempPath("stale.csv");
    PressStartChoosing(window, path);
    EXPECT_EQ(gLogChannel[5].Selected, 0.0f);
    EXPECT_EQ(gLogChannel[2].Selected, 1.0f);
    // Header columns follow channel order: Remote2 Temp (2), then Remote1 Op-Point (43).
    EXPECT_EQ(test::ReadFileBytes(path), kBlockHead + "Time ,Remote2 Temp ,Remote1 Op-Point ,\r\n");
}

TEST_F(LoggingWindowTest, NothingStartsWithoutAFileAChannelOrAPositiveInterval) {
    const std::string path = TempPath("never.csv");
    frmLogging& window = Open();
    // A cancelled or empty answer clears the old file name.
    gLogFileName = "old.csv";

    // Cancelled or empty: nothing, not a word.
    fileDialogs.saveAnswers.push_back(std::nullopt);
    Button(window, "cmdLogData").click();
    PressStartChoosing(window, "");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(gLogFileName, "");
    ExpectOff(window);

    // No channel: the message, with the all-clear selection kept; the interval is not looked at.
    gLogChannel[7].Selected = 1.0f;
    TypeInterval(window, "0");
    PressStartChoosing(window, path);
    ExpectOneMessage("At least one item must be selected for logging", MsgIcon::Exclamation);
    EXPECT_EQ(gLogChannel[7].Selected, 0.0f);
    ExpectOff(window);

    // An interval that rounds to 0 or less would stamp every line with time 0.
    Tick({0}, window);
    // 0.4 and 0.5 both round to 0 (half to even); empty and non-numeric text are not numbers.
    for (const char* interval : {"0", "-5", "abc", "0.4", "0.5", ""}) {
        TypeInterval(window, interval);
        PressStartChoosing(window, path);
        ExpectOneMessage("The logging interval must be a positive number of milliseconds.",
                         MsgIcon::Exclamation);
        ExpectOff(window);
        // A refused start leaves the previous interval in force.
        EXPECT_EQ(gLogIntervalMs, 100) << interval;
    }
    EXPECT_FALSE(Exists(path)) << "nothing written";
    LogTicks(2);
    EXPECT_FALSE(Exists(path));

    // A file that cannot be opened says so.
    TypeInterval(window, "0.6");
    const std::string unreachable = TempPath("no-such-folder/run.csv");
    PressStartChoosing(window, unreachable);
    ExpectOneMessage("The log file \"" + unreachable + "\" could not be opened.", MsgIcon::Critical);
    ExpectOff(window);
    EXPECT_EQ(gLogIntervalMs, 100);

    // Then a good start: 0.6 ms rounds to 1.
    PressStartChoosing(window, path);
    EXPECT_TRUE(gLoggingOn);
    EXPECT_EQ(gLogIntervalMs, 1);
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace kestrum
