#pragma once
// One frame timer for every chart. Charts due in the same frame repaint in one pass of the
// event loop, so the window system gets one paint and one flush a frame, not one per chart.

namespace kestrum {

// What the frame clock runs each frame.
class FrameClient {
public:
    // Repaints what changed since the last frame; false once there has been nothing new for
    // a while, and the client leaves the clock. A frame may hide, show or delete any client,
    // its own included, as long as it touches nothing of its own afterwards.
    virtual bool Frame() = 0;

protected:
    ~FrameClient() = default;
};

namespace FrameClock {

inline constexpr int kIntervalMs = 40;

// The client's Frame runs each frame from now on, until it answers false; joining twice is
// joining once. A client leaves before it is destroyed.
void Join(FrameClient& client);
void Leave(FrameClient& client);
bool Joined(const FrameClient& client);
// Whether the frame timer runs: only while some client is joined.
bool Running();
// One frame now, as the timer runs it: for tests, which need not wait for the timer.
void RunFrame();

}  // namespace FrameClock
}  // namespace kestrum
