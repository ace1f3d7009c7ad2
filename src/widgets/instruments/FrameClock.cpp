#include "widgets/instruments/FrameClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace kestrum::FrameClock {
namespace {

class Frames final : public QObject {
public:
    explicit Frames(QObject* owner) : QObject(owner) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] { Run(); });
    }

    void Request(FrameClient& client) {
        if (std::find(due_.begin(), due_.end(), &client) == due_.end()) due_.push_back(&client);
        if (timer_.isActive()) return;
        const qint64 since = last_.isValid() ? last_.elapsed() : kIntervalMs;
        timer_.start(static_cast<int>(std::max<qint64>(0, kIntervalMs - since)));
    }
    void Withdraw(const FrameClient& client) {
        std::erase(due_, &client);
        // One whose turn in the frame running now has not come yet is passed over.
        std::replace_if(
            running_.begin(), running_.end(), [&client](const FrameClient* c) { return c == &client; },
            nullptr);
        if (due_.empty()) timer_.stop();
    }
    bool Requested(const FrameClient& client) const {
        return std::find(due_.begin(), due_.end(), &client) != due_.end();
    }
    bool Pending() const { return timer_.isActive(); }

    // The clients that asked run in turn; what they ask for meanwhile comes in the next
    // frame. Both lists keep their capacity, so a steady frame allocates nothing.
    void Run() {
        timer_.stop();
        last_.start();
        running_.swap(due_);
        due_.clear();
        for (std::size_t i = 0; i < running_.size(); ++i)
            if (FrameClient* client = running_[i]) client->Frame();
        running_.clear();
    }

private:
    QTimer timer_;
    QElapsedTimer last_;  // since the last frame
    std::vector<FrameClient*> due_;
    std::vector<FrameClient*> running_;
};

// Owned by the application, made on first use, and gone with it.
QPointer<Frames>& Existing() {
    static QPointer<Frames> frames;
    return frames;
}

Frames& Shared() {
    QPointer<Frames>& frames = Existing();
    if (!frames) frames = new Frames(QCoreApplication::instance());
    return *frames;
}

}  // namespace

void Request(FrameClient& client) { Shared().Request(client); }
void Withdraw(FrameClient& client) {
    if (Existing()) Existing()->Withdraw(client);
}
bool Requested(const FrameClient& client) { return Existing() && Existing()->Requested(client); }
bool Pending() { return Existing() && Existing()->Pending(); }
void RunFrame() { Shared().Run(); }

}  // namespace kestrum::FrameClock
