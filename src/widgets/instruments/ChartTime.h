#pragma once
// A time chart's time line. Samples are placed by a clock that never steps, so a step of the
// wall clock, a daylight-saving change or midnight neither freezes nor jumps the traces: they
// move on at the pace of the feed. The scale names the local time of day: a sample's time
// plus the offset to local time that came with the newest reading, so after a step the
// labels name the new time.

#include <cstddef>

#include "widgets/instruments/TraceBuffer.h"

namespace kestrum {

class ChartTime {
public:
    static constexpr double kDay = 86400.0;
    // A line is broken where a trace had no sample for longer than this many of its own
    // intervals (a window blocked, a feed stopped and started): a line there would show
    // readings that were never taken.
    static constexpr double kGapIntervals = 4.0;
    // The shortest interval a feed counts as its own: a burst of samples at one time still
    // draws one line.
    static constexpr double kShortestInterval = 0.05;

    // Offsets to local time closer than this are the same: the two clocks are read one
    // after the other, and the plot moves only while its offset stays.
    static constexpr double kSameOffset = 0.001;

    // The offset from a sample's time to the time line the chart draws on: the local time
    // of day plus one day, so that every time drawn lies far from zero, where a pixel's
    // place is exact to the bit (see TimeToPixel). The previous offset, when as good as it.
    static double LineOffset(double toLocal, double previous = 0.0);

    // Whether no line joins sample i - 1 to sample i: the time between them is more than
    // kGapIntervals of the interval before. The trace's own samples decide, so the break
    // lies in the same place in every frame.
    static bool BreakBefore(const TraceBuffer& samples, std::size_t i);
};

}  // namespace kestrum
