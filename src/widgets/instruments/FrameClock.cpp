#include "widgets/instruments/FrameClock.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace kestrum::FrameClock {
namespace {

bool Contains(const std::vector<FrameClient*>& clients, const FrameClient* client) {
    return std::find(clients.begin(), clients.end(), client) != clients.end();
}

class Frames final : public QObject {
public:
    explicit Frames(QObject* owner) : QObject(owner) {
        timer_.setInterval(kIntervalMs);
        connect(&timer_, &QTimer::timeout, this, [this] { Run(); });
    }

    void Join(FrameClient& client) {
        if (!Contains(clients_, &client)) clients_.push_back(&client);
        if (!timer_.isActive()) timer_.start();
    }
    void Leave(const FrameClient& client) {
        std::erase(clients_, &client);
        if (clients_.empty()) timer_.stop();
    }
    bool Joined(const FrameClient& client) const { return Contains(clients_, &client); }
    bool Running() const { return timer_.isActive(); }

    // A frame may make clients join, leave or end: it walks a copy of the list and runs
    // only those still joined when their turn comes. Both lists keep their capacity, so a
    // steady frame allocates nothing.
    void Run() {
        running_.assign(clients_.begin(), clients_.end());
        for (FrameClient* client : running_) {
            if (!Joined(*client)) continue;
            if (!client->Frame()) std::erase(clients_, client);  // by address: it may be gone
        }
        if (clients_.empty()) timer_.stop();
    }

private:
    QTimer timer_;
    std::vector<FrameClient*> clients_;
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

void Join(FrameClient& client) { Shared().Join(client); }
void Leave(FrameClient& client) {
    if (Existing()) Existing()->Leave(client);
}
bool Joined(const FrameClient& client) { return Existing() && Existing()->Joined(client); }
bool Running() { return Existing() && Existing()->Running(); }
void RunFrame() { Shared().Run(); }

}  // namespace kestrum::FrameClock
