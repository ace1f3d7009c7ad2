/*
 * Stands in for the program's dialogs, clock and exit: each call is recorded, then answered from
 * the test's queues, front first. Message boxes fall back to a default answer once their queue is
 * empty, and file dialogs to cancelling. The clock keeps a time of day that wraps at kDay and a
 * monotonic count that does not; Advance moves both, SetTime only the first.
 */
#include "support/ScriptedSeams.h"

#include <algorithm>
#include <cmath>

namespace kestrum::test {

MsgAnswer ScriptedMessageBoxes::Show(const std::string& text, MsgButtons buttons, MsgIcon icon,
                                     const std::string& caption, const std::string& details) {
    shown.push_back({text, buttons, icon, caption, details});
    if (onShow) onShow(shown.back());
    if (!answers.empty()) {
        const MsgAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::OK;
}

namespace {
std::optional<std::string> Next(std::deque<std::optional<std::string>>& answers) {
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
}
}  // namespace

std::optional<std::string> ScriptedFileDialogs::SaveFile(const FileDialogRequest& request) {
    saveRequests.push_back(request);
    return Next(saveAnswers);
}

std::optional<std::string> ScriptedFileDialogs::OpenFile(const FileDialogRequest& request) {
    openRequests.push_back(request);
    return Next(openAnswers);
}

float ScriptedClock::SecondsSinceMidnight() {
    const auto reading = static_cast<float>(now_);
    ++readings;
    Advance(step);
    return reading;
}

TimeLineReading ScriptedClock::TimeLine() {
    ++readings;
    // Gives the time of day at monotonic zero, kept in [0, kDay): now_ 36000 and elapsed_ 40000
    // give fmod -4000, which becomes 82400.
    const double toLocal = std::fmod(now_ - elapsed_, kDay);
    return {elapsed_, toLocal < 0.0 ? toLocal + kDay : toLocal};
}

void ScriptedClock::Nap(float ms) {
    ++naps;
    longestNapMs = std::max(longestNapMs, ms);
    Advance(napsTakeTheirLength ? ms / 1000.0 : kNap);
}

void ScriptedClock::SetTime(double secondsSinceMidnight) { now_ = std::fmod(secondsSinceMidnight, kDay); }

void ScriptedClock::Advance(double seconds) {
    elapsed_ += seconds;
    now_ = std::fmod(now_ + seconds, kDay);
}

void ScriptedProgramEnd::Exit(int status) {
    exits.push_back(status);
    // Throws, so no code after a call to Exit runs in a test.
    throw ProgramEnded{status};
}

}  // namespace kestrum::test
