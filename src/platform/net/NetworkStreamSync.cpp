/*
 * Gathers the state of the views this client controls into sequenced packets, and applies the
 * packets of other actors to the views they control. Write runs at most once per interval, and
 * Apply drops a whole packet by its sequence number before it looks at single views. Both reach
 * the components through NetworkView::Serialize, which may run game code that destroys views.
 */
#include "platform/net/NetworkStreamSync.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/core/Ref.h"
#include "platform/net/NetworkStream.h"
#include "platform/net/NetworkView.h"
#include "platform/net/NetworkViewRegistry.h"
#include "platform/net/WireLimits.h"

namespace bf {

namespace {
// Newer in 16-bit sequence arithmetic, so the counter may wrap.
bool SequenceNewer(uint16_t a, uint16_t b) { return static_cast<int16_t>(a - b) > 0; }
} // namespace

// The lower bound also keeps Write's 1.0 / rate_ from dividing by zero.
void NetworkStreamSync::SetRate(int perSecond) { rate_ = std::clamp(perSecond, 1, 1000); }

void NetworkStreamSync::Write(double now, const NetworkViewRegistry& views, int localActor,
                              const std::function<void(const wire::Stream&)>& send) {
    // A negative lastWrite_ makes the first write due at once. At rate 10 the next is due 0.1 s
    // later, less a microsecond so that rounding does not cost a frame.
    if (lastWrite_ >= 0 && now - lastWrite_ < 1.0 / rate_ - 1e-6)
        return;
    lastWrite_ = now;
    wire::Stream packet;
    size_t bytes = 0;
    auto flush = [&] {
        if (packet.entries.empty())
            return;
        packet.sequence = ++sequence_;
        // The entries are cleared right after this call, so send must have finished with the
        // packet when it returns.
        send(packet);
        packet.entries.clear();
        bytes = 0;
    };
    ByteWriter state;
    // Stream callbacks run game code, which may destroy views: walk weak copies.
    std::vector<std::pair<int, Ref<NetworkView>>> streaming;
    for (auto& [id, view] : views.all())
        if (view->hasObserved() && view->isActiveAndEnabled() && view->isMine())
            streaming.emplace_back(id, view);
    for (auto& [id, view] : streaming) {
        state.Clear();
        NetworkStream stream(state);
        if (!view)
            continue;
        view->Serialize(stream, localActor);
        // The callback may have destroyed its own view, and a view that wrote nothing takes no
        // entry.
        if (!view || state.size() == 0)
            continue;
        if (state.size() > WireLimits::kMaxStreamBytes) {
            spdlog::error("view {} on '{}' streams {} bytes, more than {}; not sent", id,
                          view->gameObject().name(), state.size(), WireLimits::kMaxStreamBytes);
            continue;
        }
        // Keep each packet within bounds the server accepts.
        if (packet.entries.size() == WireLimits::kMaxStreamEntries ||
            bytes + state.size() + 16 > WireLimits::kMaxPacketBytes / 2)
            flush();
        packet.entries.push_back({id, state.bytes()});
        bytes += state.size() + 8;
    }
    // Sends the last, partly filled packet; with no entries it does nothing and uses up no
    // sequence number.
    flush();
}

void NetworkStreamSync::Apply(const wire::StreamRelay& m, const NetworkViewRegistry& views) {
    auto [it, first] = lastSequence_.try_emplace(m.sender, m.sequence);
    if (!first) {
        // After 65535, sequence 0 gives a difference of 1 and counts as newer; a duplicate gives 0
        // and is dropped.
        if (!SequenceNewer(m.sequence, it->second))
            return; // older than what we already applied
        it->second = m.sequence;
    }
    for (const wire::StreamEntry& e : m.entries) {
        NetworkView* view = views.Get(e.viewId);
        // The controller may have changed since the packet left (a master switch).
        if (!view || view->isMine() || view->controllerActorNr() != m.sender)
            continue;
        NetworkStream stream(std::span<const uint8_t>(e.state));
        if (!view->Serialize(stream, m.sender))
            spdlog::debug("stream of view {} from actor {} did not match what its components read",
                          e.viewId, m.sender);
    }
}

} // namespace bf
