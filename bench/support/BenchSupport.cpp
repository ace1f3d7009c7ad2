/*
 * Counts every heap allocation by defining malloc, calloc and realloc, which bump one relaxed
 * atomic counter and hand the request to the C library's own entry points. ReportAllocations turns
 * the counter's growth over a benchmark loop into allocs_per_iter. BoardRig installs the bench
 * clock, the aborting end and the simulated board as the USB backend, then runs start-up in a
 * fixed order; its destructor uninstalls them. MeasureSteadyState builds on both: a sizing run,
 * one recorded run for transfers, then the timed loop.
 */
#include "support/BenchSupport.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "core/General.h"
#include "core/Measurement.h"
#include "core/PinDefinitions.h"
#include "core/Scheduler.h"
#include "core/USBStuff.h"
#include "platform/LinkLibraries.h"

namespace {
// Relaxed order is enough: only the total is read, never used to order other memory.
std::atomic<int64_t> allocations{0};
}  // namespace

// The C library's own entry points, under the names it keeps for programs that wrap them.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);

void* malloc(std::size_t size) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(block, size);
}
}

namespace kestrum {

int64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }

// Example: the counter growing by 500 over 250 iterations gives 2.0.
double ReportAllocations(benchmark::State& state, int64_t before) {
    const double perIteration =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["allocs_per_iter"] = perIteration;
    return perIteration;
}

void AbortingEnd::Exit(int) { std::abort(); }

// The seams, backend, interface and address are set before the start-up calls below, which run
// against them.
BoardRig::BoardRig() {
    InstallSeams({nullptr, nullptr, &clock, &end, nullptr});
    board.SetFirmwareLoaded(true);
    InstallUsbBackend(&board);
    gInterfaceType = kInterfaceUsb;
    gDeviceAddress = sim::SimulatedBoard::kDefaultChipAddress;
    ResetSchedulerState();
    InitDefaults();
    InitBoardIO();
    InitVoltageNames();
    ReadPinConfig();
    UpdateBoardSwitches();
}

// Example: from the start (now_ 36000, monotonic_ 0), Advance(51000) gives monotonic_ 51000, now_
// 600, and toLocal fmod(-50400, 86400) = -50400, lifted to 36000, so the offset holds across
// midnight.
void BenchClock::Advance(double seconds) {
    monotonic_ += seconds;
    now_ = std::fmod(now_ + seconds, 86400.0);
    const double toLocal = std::fmod(now_ - monotonic_, 86400.0);
    toLocal_ = toLocal < 0.0 ? toLocal + 86400.0 : toLocal;
}

void BoardRig::TickAfter(double seconds) {
    clock.Advance(seconds);
    RunMasterTick();
}

// The first run is kept out of both counts: the recording is cleared after it, so only the second
// run's transfers are counted, and allocations are counted only inside the loop.
SteadyState MeasureSteadyState(benchmark::State& state, BoardRig& rig, const std::function<void()>& run) {
    run();  // the first run sizes what it keeps
    rig.board.ClearRecording();
    rig.board.SetRecording(true);
    run();
    rig.board.SetRecording(false);
    SteadyState result;
    result.transfers = static_cast<double>(rig.board.Transfers().size());
    const int64_t before = AllocationCount();
    for (auto _ : state) run();
    result.allocations = ReportAllocations(state, before);
    state.counters["transfers_per_refresh"] = result.transfers;
    return result;
}

// Uninstalled so that later benchmarks never reach this rig's board or clock once they are
// destroyed.
BoardRig::~BoardRig() {
    InstallUsbBackend(nullptr);
    InstallSeams({});
}

}  // namespace kestrum
