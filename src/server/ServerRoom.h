#pragma once
// One room on the server: its members in join order, the master client, the flags and
// properties matchmaking reads, the live networked objects, the buffered calls and the
// view ids handed out. It holds the authority rules (who controls a view, who may
// destroy it) so that every request is judged in one place; RoomServer does the talking.
#include <algorithm>
#include <bitset>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/net/WireLimits.h"
#include "platform/net/WireMessages.h"
#include "server/FanoutBudget.h"

namespace bf {

struct ServerSession;

class ServerRoom {
public:
    struct LiveObject {
        int32_t owner = 0;                 // 0: a room object, controlled by the master
        int32_t creator = 0;               // whose share of the replay budget it takes
        std::vector<int32_t> viewIds;
        std::vector<uint8_t> announcement; // the encoded Instantiated, replayed to joiners
    };
    struct BufferedCall {
        int32_t viewId = 0;
        int32_t sender = 0;
        std::vector<uint8_t> call;         // the encoded RpcCall
    };
    struct ViewIdGrant {
        int32_t start = 0;
        uint32_t count = 0;
    };

    ServerRoom(std::string name, std::string appVersion, wire::RoomOptions options,
               FanoutBudget fanout = FanoutBudget(1e18, 1e18));

    const std::string& name() const { return name_; }
    const std::string& appVersion() const { return appVersion_; }
    const wire::RoomOptions& options() const { return options_; }
    void SetFlags(bool isOpen, bool isVisible);
    FanoutBudget& fanout() { return fanout_; }

    // --- Members -------------------------------------------------------------------------
    const std::vector<ServerSession*>& members() const { return members_; }
    ServerSession* Member(int32_t actor) const;
    int32_t master() const { return master_; }
    int32_t joinedTotal() const { return nextActor_ - 1; }
    // Gives the session the next actor number; the first member becomes master.
    int32_t Add(ServerSession& session);
    // Drops the member with its owned objects, its view ids and its buffered calls.
    // Returns the new master when the master left and someone remains, else 0.
    int32_t Remove(ServerSession& session);
    bool SetMaster(int32_t actor);

    // --- View ids ------------------------------------------------------------------------
    // A fresh block for `actor`, or count 0 when it already holds its maximum of unused
    // blocks or the id space is spent.
    ViewIdGrant GrantViewIds(int32_t actor, int maxOpenBlocks);
    // True, and the ids marked used, when every id was granted to `actor`, is unused and
    // appears once.
    bool ClaimViewIds(int32_t actor, std::span<const int32_t> ids);

    // --- Views and objects ---------------------------------------------------------------
    bool IsSceneView(int32_t viewId) const;
    bool ViewExists(int32_t viewId) const { return IsSceneView(viewId) || byView_.count(viewId); }
    const LiveObject* FindObject(int32_t viewId) const;
    // The controller of a view: its owner, or the master for room objects and scene views.
    bool Controls(int32_t actor, int32_t viewId) const;
    size_t objectCount() const { return objects_.size(); }
    void AddObject(LiveObject object);
    // Removes the object holding `viewId` (or marks a scene view destroyed) and the
    // buffered calls of its views.
    void RemoveObject(int32_t viewId);
    const std::vector<int32_t>& destroyedSceneViews() const { return destroyedScene_; }

    // --- Buffered calls ------------------------------------------------------------------
    size_t bufferedCount() const { return buffered_.size(); }
    void Buffer(BufferedCall call) {
        replayBytes_ += call.call.size();
        Holding& h = holdings_[call.sender];
        ++h.calls;
        h.bytes += call.call.size();
        buffered_.push_back(std::move(call));
    }
    // What ForEachReplay sends a joiner, in bytes.
    size_t replayBytes() const { return replayBytes_; }
    // Whether `actor` may add `calls` buffered calls and `bytes` to replay and still hold
    // no more than its share of `maxCalls` and `maxBytes`: the budget over the members.
    bool WithinShare(int32_t actor, size_t calls, size_t bytes, size_t maxCalls, size_t maxBytes) const;

    // What a late joiner is sent after JoinedRoom, oldest first.
    template <class Fn>
    void ForEachReplay(Fn&& send) const {
        for (const auto& [order, object] : objects_)
            send(object.announcement);
        for (const BufferedCall& b : buffered_)
            send(b.call);
    }

private:
    struct Holding {
        size_t calls = 0; // buffered calls sent
        size_t bytes = 0; // replay bytes of those calls and of the objects created
    };
    struct Grant {
        int32_t start = 0;
        std::bitset<WireLimits::kViewIdBlock> used;
    };
    void DropBufferedFor(const std::vector<int32_t>& viewIds);
    template <class Pred>
    void DropBufferedIf(Pred pred) {
        std::erase_if(buffered_, [&](const BufferedCall& b) {
            if (!pred(b))
                return false;
            replayBytes_ -= b.call.size();
            Holding& h = holdings_[b.sender];
            --h.calls;
            h.bytes -= b.call.size();
            return true;
        });
    }

    std::string name_;
    std::string appVersion_;
    wire::RoomOptions options_;

    std::vector<ServerSession*> members_;
    int32_t master_ = 0;
    int32_t nextActor_ = 1;

    int64_t nextViewId_ = WireLimits::kFirstDynamicViewId;
    std::unordered_map<int32_t, std::vector<Grant>> grants_; // by actor
    uint64_t nextObjectOrder_ = 0;
    std::map<uint64_t, LiveObject> objects_;                 // creation order
    std::unordered_map<int32_t, uint64_t> byView_;           // view id -> objects_ key
    std::vector<int32_t> destroyedScene_;
    std::vector<BufferedCall> buffered_;
    size_t replayBytes_ = 0;
    std::unordered_map<int32_t, Holding> holdings_; // by actor
    FanoutBudget fanout_;
};

} // namespace bf
