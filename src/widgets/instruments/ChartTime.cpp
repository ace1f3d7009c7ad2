/*
 * Gives a chart's time line two small rules: how to fold a local-time offset into a stable value,
 * and when a gap between samples breaks a trace.
 */
#include "widgets/instruments/ChartTime.h"

#include <algorithm>
#include <cmath>

namespace kestrum {

double ChartTime::LineOffset(double toLocal, double previous) {
    const double ofDay = std::isfinite(toLocal) ? std::fmod(toLocal, kDay) : 0.0;
    // Kept in [kDay, 2 * kDay), so times on the line stay far from zero even for a negative
    // offset.
    const double offset = (ofDay < 0.0 ? ofDay + kDay : ofDay) + kDay;
    // A nearly equal offset keeps the previous one, so the line does not shift by a rounding.
    return std::abs(offset - previous) < kSameOffset ? previous : offset;
}

bool ChartTime::BreakBefore(const TraceBuffer& samples, std::size_t i) {
    if (i < 2 || i >= samples.Size()) return false;
    const double gap = samples[i].key - samples[i - 1].key;
    const double interval = samples[i - 1].key - samples[i - 2].key;
    // Needs two earlier samples; the previous interval counts as at least kShortestInterval.
    return gap > kGapIntervals * std::max(interval, kShortestInterval);
}

}  // namespace kestrum
