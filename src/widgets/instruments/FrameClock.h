#pragma once
// The frames of every chart. A chart with something new asks for a frame; the frames come
// at most every kIntervalMs, each running every chart that asked, in one pass of the event
// loop, so the window system gets one paint and one flush a frame, not one per chart. With
// nothing asked for, nothing wakes the program.

namespace kestrum {

// What the frame clock runs.
class FrameClient {
public:
    // Repaints what changed since the last frame. A frame may hide, show or delete any
    // client, its own included, as long as it touches nothing of its own afterwards.
    virtual void Frame() = 0;

protected:
    ~FrameClient() = default;
};

namespace FrameClock {

inline constexpr int kIntervalMs = 40;

// The client's Frame runs at the next frame: at once when the last was kIntervalMs ago or
// more, else then. Asking twice is asking once. A client withdraws before it is destroyed.
void Request(FrameClient& client);
void Withdraw(FrameClient& client);
bool Requested(const FrameClient& client);
// Whether a frame is to come.
bool Pending();
// The frame now, as its timer runs it: for tests, which need not wait for the timer.
void RunFrame();

}  // namespace FrameClock
}  // namespace kestrum
