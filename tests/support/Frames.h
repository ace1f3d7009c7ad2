#pragma once
// The charts' frame clock run by hand: a test need not wait for its timer.

#include <QApplication>

#include "widgets/instruments/FrameClock.h"

namespace kestrum::test {

// One frame of every joined chart, and the paint it asks for.
inline void RunChartFrame() {
    FrameClock::RunFrame();
    QApplication::processEvents();
}

}  // namespace kestrum::test
