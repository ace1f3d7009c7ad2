/*
 * Carries out the program-wide procedures: probing which bus links exist at start-up, setting
 * scheduler defaults, composing log lines, the busy-wait, and ending the program. Two callbacks
 * installed from outside, the status text sink and the window unloader, live here and are cleared
 * by ResetGeneralState. ProbeLinks runs before anything talks to a chip, since it ends the program
 * when neither link is present. InitDefaults finishes by reading the selected chip, so
 * gDeviceAddress must already name it.
 */
#include "core/General.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>

#include "core/Conversions.h"
#include "core/Declarations.h"
#include "core/LogFile.h"
#include "core/Measurement.h"
#include "core/Settings.h"
#include "core/USBStuff.h"
#include "platform/LinkLibraries.h"
#include "platform/Seams.h"

namespace kestrum {

namespace {
// A nap of Delay: what remains of the wait, within these bounds.
constexpr float kShortestNapMs = 1.0f;
constexpr float kLongestNapMs = 20.0f;

// Empty until installed; while empty, SetStatusText shows nothing and EndProgram unloads no
// windows.
std::function<void()> unloadAllWindows;
std::function<void(const std::string&)> statusTextSink;

// Compared in lower case, so "File Not Found" also counts; any other error means the library is
// there but the call failed.
bool IsLibraryMissing(const std::exception& error) {
    std::string text = error.what();
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.find("file not found") != std::string::npos;
}

void ReportFirmwareFailure() {
    std::string fault = FirmwareFileFault(gFirmwarePath);
    if (fault.empty()) fault = "the adapter did not accept firmware file " + gFirmwarePath;
    Diagnostics() << "kestrum-eval: USB adapter not available: " << fault << '\n';
}
}  // namespace

void ResetGeneralState() {
    gSMBusPresent = false;
    gUSBPresent = false;
    gPartName.clear();
    gTachClockHz = 0;
    gLogIntervalMs = 0;
    gMeasurePeriodMs = 0;
    gGraphPeriodMs = 0;
    gMeasureEnabled = false;
    gChipRevision = 0;
    gMasterTimer = nullptr;
    unloadAllWindows = nullptr;
    statusTextSink = nullptr;
}

void ProbeLinks() {
    // A missing library is not an error: its link is simply absent.
    try {
        // The value read is discarded; only whether the call throws matters.
        ReadSmbus(0, 0);
        gSMBusPresent = true;
    } catch (const std::exception& error) {
        // An error other than a missing library still leaves the link marked present.
        gSMBusPresent = !IsLibraryMissing(error);
    }
    if (gSMBusPresent) {
        try {
            // Detection errors are ignored and leave the link marked present.
            DetectSmbus(0);
        } catch (const std::exception&) {
        }
    }

    bool adapterLibraryPresent = true;
    try {
        gUSBPresent = DownloadFirmware() >= 1;
    } catch (const std::exception& error) {
        gUSBPresent = false;
        // Only a library that is present but failed leads to the firmware report below.
        adapterLibraryPresent = !IsLibraryMissing(error);
    }
    // Said even when the PC SMBus carries on: the user meant to use the adapter.
    if (adapterLibraryPresent && !gUSBPresent) ReportFirmwareFailure();

    // Reached when no SMBus library call succeeded and the firmware download also failed; the
    // program ends here without returning.
    if (!gSMBusPresent && !gUSBPresent) {
        // The reasons, said on standard error, also for a user who started from a desktop.
        Messages().Show("USB/SMBus Hardware not detected", MsgButtons::OK, MsgIcon::Critical, kAppTitle,
                        DiagnosticsSaid());
        EndProgramAtOnce(kFatalExitStatus);
    }
}

std::string ProgramVersion() {
    return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
           std::to_string(kVersionRevision);
}

bool ShouldOpenEasySetup() { return SettingTextToBool(GetSetting("OpenEasySetup", "True")); }

void InitDefaults() {
    gTachClockHz = 90000;
    gLogIntervalMs = 100;
    gMeasurePeriodMs = 100;
    gGraphPeriodMs = 50;
    gMeasureEnabled = true;
    ReadChipState();
}

void ReadChipState() {
    // Registers 0x21 to 0x24 each pass through AfterRegisterWrite so that the cached PWM
    // manual-mode flags follow them; register 0x3F then gives the revision.
    for (int32_t reg = 0x21; reg <= 0x24; ++reg) AfterRegisterWrite(reg);
    gChipRevision = static_cast<int16_t>(ReadRegister(gDeviceAddress, 0x3F));
}

void SetStatusText(const std::string& text) {
    if (statusTextSink) statusTextSink(text);
}

void SetStatusTextSink(std::function<void(const std::string&)> sink) { statusTextSink = std::move(sink); }

void SetPartName() { gPartName = "Kestrum"; }

std::string BuildLogLine() {
    std::string line;
    BuildLogLine(line);
    return line;
}

void BuildLogLine(std::string& line) {
    // In 64 bits, so that the time keeps counting past 2^31 ms.
    const int64_t ms = static_cast<int64_t>(gLogLineCount) * gLogIntervalMs;
    line = DoubleText(RoundHalfEven(static_cast<double>(ms) / 1000.0, 3));
    // About 16 characters per channel are reserved, so the appends below rarely reallocate.
    line.reserve(line.size() + 1 + 16 * kLogChannelCount);
    line += ',';
    for (const LogChannel& channel : gLogChannel) {
        // Uses the same test as BuildLogHeader, exactly 1.0, so each value lines up under its
        // column name.
        if (channel.Selected != 1.0f) continue;
        line += SingleText(channel.Value);
        line += " ,";
    }
}

std::string BuildLogHeader() {
    std::string header = "Time ,";
    for (int i = 0; i < kLogChannelCount; ++i) {
        if (gLogChannel[i].Selected != 1.0f) continue;
        header += kLogChannelCaption[i];
        header += " ,";
    }
    return header;
}

std::string BuildLogBlockHead() { return "\r\nKestrum Log File\r\n\r\n" + BuildLogHeader(); }

bool AppendLogBlockHead(const std::string& path) { return AppendLogLine(path, BuildLogBlockHead()); }

void StartLogging(int32_t intervalMs) {
    gLogIntervalMs = intervalMs;
    gLoggingOn = true;
    // The nominal time in each line restarts at 0 with the count.
    gLogLineCount = 0;
    SetStatusText("Logging Enabled");
}

void StopLogging() {
    gLoggingOn = false;
    SetStatusText("Ready");
}

void Delay(float ms) {
    Clock& clock = SystemClock();
    const float start = clock.SecondsSinceMidnight();
    const float end = start + ms / 1000.0f;
    for (;;) {
        const float now = clock.SecondsSinceMidnight();
        // With 50 ms and a start of 10.000 s the end is 10.050 s; a reading below the start means
        // midnight has passed, and the wait ends rather than waiting a day.
        if (now > end || now < start) return;
        // Asleep through what remains, a bounded nap at a time: the clock still decides the end.
        clock.Nap(std::clamp((end - now) * 1000.0f, kShortestNapMs, kLongestNapMs));
    }
}

// The flags are indexed from 1, so output 0 reads entry 1; at() throws for an output out of range.
bool ManualControlEnabled(int output) { return gPWMManual.at(output + 1); }

// A measured duty above 100, such as 104.7, shows as 100.
double ManualSliderPercent(int output) { return std::min<double>(gPWMDuty.at(output), 100.0); }

int32_t ManualDutyRegister(double percent) {
    return AdjustForRevision(static_cast<int16_t>(RegisterOfPercent(percent)));
}

void SetWindowUnloader(std::function<void()> unloadAll) { unloadAllWindows = std::move(unloadAll); }

void EndProgram(int status) {
    // Taken out first, so that a failure while unloading cannot unload twice.
    if (auto unload = std::exchange(unloadAllWindows, nullptr)) unload();
    EndProgramAtOnce(status);
}

void EndProgramAtOnce(int status) {
    Ending().Exit(status);
    std::abort();  // an ending that returns is a broken seam
}

}  // namespace kestrum
