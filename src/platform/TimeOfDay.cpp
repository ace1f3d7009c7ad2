/*
 * Gives a cheap local time of day: SystemTimeSource reads CLOCK_MONOTONIC, CLOCK_REALTIME and the
 * C library's zone offset, and TimeOfDay adds a stored offset to the monotonic reading. Both
 * public readings go through Monotonic, which refreshes that offset from the wall clock on the
 * first call and again once kWallCheckNs has passed. A refresh also reloads the zone's rules on
 * the first call and then every kZoneReloadNs.
 */
#include "platform/TimeOfDay.h"

#include <time.h>

#include <cstdlib>

namespace kestrum {

namespace {

int64_t Read(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<int64_t>(now.tv_sec) * TimeOfDay::kSecondNs + now.tv_nsec;
}

// Rounds toward negative infinity, unlike C++ division: FloorDivide(-1, 10) is 0 - 1 = -1, so
// times before the epoch or negative offsets still fold into one day.
int64_t FloorDivide(int64_t a, int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

}  // namespace

int64_t SystemTimeSource::MonotonicNs() { return Read(CLOCK_MONOTONIC); }

int64_t SystemTimeSource::WallNs() { return Read(CLOCK_REALTIME); }

int64_t SystemTimeSource::LocalOffsetSeconds(int64_t wallSeconds) {
    const auto seconds = static_cast<time_t>(wallSeconds);
    tm local{};
    // When the conversion fails the offset is 0, and readings fall back to UTC.
    if (localtime_r(&seconds, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

void SystemTimeSource::ReloadZone() { tzset(); }

int64_t TimeOfDay::Monotonic() {
    const int64_t monotonic = source_.MonotonicNs();
    if (!started_ || monotonic >= nextWallCheck_) CheckWallClock(monotonic);
    return monotonic;
}

float TimeOfDay::SecondsSinceMidnight() {
    const int64_t monotonic = Monotonic();
    const int64_t local = monotonic + toLocalNs_;
    // For local = -1 s the floor is -1 day, so ofDay is 86399 s rather than a negative value.
    const int64_t ofDay = local - FloorDivide(local, kDayNs) * kDayNs;
    // Cut to whole milliseconds while still an integer, so the float never carries a finer, noisy
    // part.
    return static_cast<float>(ofDay / 1'000'000) / 1000.0f;
}

TimeLineReading TimeOfDay::TimeLine() {
    const int64_t monotonic = Monotonic();
    const int64_t toLocal = toLocalNs_ - FloorDivide(toLocalNs_, kDayNs) * kDayNs;
    return {static_cast<double>(monotonic) / kSecondNs, static_cast<double>(toLocal) / kSecondNs};
}

void TimeOfDay::CheckWallClock(int64_t monotonic) {
    if (!started_ || monotonic >= nextZoneReload_) {
        source_.ReloadZone();
        nextZoneReload_ = monotonic + kZoneReloadNs;
    }
    const int64_t wall = source_.WallNs();
    const int64_t zone = source_.LocalOffsetSeconds(FloorDivide(wall, kSecondNs));
    const int64_t toLocal = wall - monotonic + zone * kSecondNs;
    // Offsets within kSameOffsetNs of the stored one keep it, so jitter between the two clock
    // reads never moves readings back.
    if (!started_ || std::llabs(toLocal - toLocalNs_) >= kSameOffsetNs) toLocalNs_ = toLocal;
    started_ = true;
    nextWallCheck_ = monotonic + kWallCheckNs;
}

}  // namespace kestrum
