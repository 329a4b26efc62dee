/*
 * Keeps one room's state consistent as players and objects come and go. Objects live in a map
 * keyed by creation order, and a second map leads from each view id to that key, so adding and
 * removing must update both. Announcements and buffered calls count towards a room total and
 * towards the holding of the actor that brought them, and every removal takes them off again. View
 * ids are first granted in blocks, then claimed. Sessions are held as plain pointers, so a session
 * must be removed before it is destroyed.
 */
#include "server/ServerRoom.h"

#include <algorithm>

#include "server/ServerSession.h"

namespace bf {

ServerRoom::ServerRoom(std::string name, std::string appVersion, wire::RoomOptions options,
                       FanoutBudget fanout)
    : name_(std::move(name)), appVersion_(std::move(appVersion)), options_(std::move(options)),
      fanout_(fanout) {}

void ServerRoom::SetFlags(bool isOpen, bool isVisible) {
    options_.isOpen = isOpen;
    options_.isVisible = isVisible;
}

ServerSession* ServerRoom::Member(int32_t actor) const {
    for (ServerSession* s : members_)
        if (s->actor == actor)
            return s;
    return nullptr;
}

// Actor numbers only rise, so a number left behind by a leaver is not given to a later joiner. A
// master of 0 means the room has no members.
int32_t ServerRoom::Add(ServerSession& session) {
    session.room = this;
    session.actor = nextActor_++;
    members_.push_back(&session);
    if (master_ == 0)
        master_ = session.actor;
    return session.actor;
}

// The holding is erased last because dropping objects and calls still subtracts from it. A session
// that is not a member is left untouched.
int32_t ServerRoom::Remove(ServerSession& session) {
    auto it = std::find(members_.begin(), members_.end(), &session);
    if (it == members_.end())
        return 0;
    size_t index = static_cast<size_t>(it - members_.begin());
    int32_t actor = session.actor;
    members_.erase(it);
    session.room = nullptr;
    session.actor = 0;

    grants_.erase(actor);
    // Collected first, since RemoveObject erases from the map this loop walks. One view id is
    // enough to find an object, so each needs at least one.
    std::vector<int32_t> owned;
    for (const auto& [order, object] : objects_)
        if (object.owner == actor)
            owned.push_back(object.viewIds.front());
    for (int32_t viewId : owned)
        RemoveObject(viewId);
    // A leaver's buffered calls go with it: the state they set up is its own, and a new
    // master re-announces what the room still needs.
    DropBufferedIf([&](const BufferedCall& b) { return b.sender == actor; });
    // The room objects it created stay, outside anyone's share.
    holdings_.erase(actor);

    if (actor != master_)
        return 0;
    if (members_.empty()) {
        master_ = 0;
        return 0;
    }
    // The next player in join order after the one that left, wrapping to the first.
    master_ = members_[index % members_.size()]->actor;
    return master_;
}

bool ServerRoom::SetMaster(int32_t actor) {
    if (!Member(actor))
        return false;
    master_ = actor;
    return true;
}

ServerRoom::ViewIdGrant ServerRoom::GrantViewIds(int32_t actor, int maxOpenBlocks) {
    auto& list = grants_[actor];
    constexpr uint32_t n = WireLimits::kViewIdBlock;
    // A block counts as open until its last id is claimed, so claiming frees room for another
    // grant.
    if (static_cast<int>(list.size()) >= maxOpenBlocks || nextViewId_ + n > INT32_MAX)
        return {};
    Grant g;
    g.start = static_cast<int32_t>(nextViewId_);
    nextViewId_ += n;
    list.push_back(g);
    return {g.start, n};
}

bool ServerRoom::ClaimViewIds(int32_t actor, std::span<const int32_t> ids) {
    auto it = grants_.find(actor);
    if (it == grants_.end() || ids.empty())
        return false;
    auto& list = it->second;
    constexpr int64_t n = WireLimits::kViewIdBlock;
    // Check everything before marking anything, so a refused request changes nothing.
    std::vector<std::pair<Grant*, size_t>> slots;
    for (int32_t id : ids) {
        auto g = std::find_if(list.begin(), list.end(), [&](const Grant& gr) {
            return id >= gr.start && int64_t{id} < int64_t{gr.start} + n;
        });
        if (g == list.end())
            return false;
        size_t bit = static_cast<size_t>(id - g->start);
        if (g->used.test(bit))
            return false;
        // Bits are not set until the whole request passes, so an id repeated within it shows up
        // only here.
        for (auto& [grant, b] : slots)
            if (grant == &*g && b == bit)
                return false;
        slots.emplace_back(&*g, bit);
    }
    for (auto& [grant, bit] : slots)
        grant->used.set(bit);
    // Must follow the marking: erasing moves grants, and `slots` holds pointers to them.
    std::erase_if(list, [](const Grant& g) { return g.used.all(); });
    return true;
}

bool ServerRoom::IsSceneView(int32_t viewId) const {
    return viewId > 0 && viewId < WireLimits::kFirstDynamicViewId &&
           std::find(destroyedScene_.begin(), destroyedScene_.end(), viewId) == destroyedScene_.end();
}

const ServerRoom::LiveObject* ServerRoom::FindObject(int32_t viewId) const {
    auto it = byView_.find(viewId);
    return it == byView_.end() ? nullptr : &objects_.at(it->second);
}

bool ServerRoom::Controls(int32_t actor, int32_t viewId) const {
    if (IsSceneView(viewId))
        return actor == master_;
    const LiveObject* object = FindObject(viewId);
    if (!object)
        return false;
    return object->owner == 0 ? actor == master_ : actor == object->owner;
}

bool ServerRoom::WithinShare(int32_t actor, size_t calls, size_t bytes, size_t maxCalls,
                             size_t maxBytes) const {
    // Whole division: 4096 calls among 16 members allow 256 each. A join shrinks the share, but
    // what is already held stays.
    size_t members = std::max<size_t>(members_.size(), 1);
    auto it = holdings_.find(actor);
    Holding h = it == holdings_.end() ? Holding{} : it->second;
    return h.calls + calls <= maxCalls / members && h.bytes + bytes <= maxBytes / members;
}

void ServerRoom::AddObject(LiveObject object) {
    uint64_t order = nextObjectOrder_++;
    replayBytes_ += object.announcement.size();
    holdings_[object.creator].bytes += object.announcement.size();
    for (int32_t id : object.viewIds)
        byView_[id] = order;
    objects_.emplace(order, std::move(object));
}

void ServerRoom::RemoveObject(int32_t viewId) {
    // A destroyed scene view no longer passes this test, so a second removal does not list it
    // twice.
    if (IsSceneView(viewId)) {
        destroyedScene_.push_back(viewId);
        DropBufferedFor({viewId});
        return;
    }
    auto it = byView_.find(viewId);
    if (it == byView_.end())
        return;
    auto object = objects_.find(it->second);
    // Moved out because the ids are still needed after the object is erased.
    std::vector<int32_t> ids = std::move(object->second.viewIds);
    replayBytes_ -= object->second.announcement.size();
    // The creator may have left while its room object stayed, so a missing holding is normal.
    if (auto h = holdings_.find(object->second.creator); h != holdings_.end())
        h->second.bytes -= std::min(h->second.bytes, object->second.announcement.size());
    objects_.erase(object);
    for (int32_t id : ids)
        byView_.erase(id);
    DropBufferedFor(ids);
}

void ServerRoom::DropBufferedFor(const std::vector<int32_t>& viewIds) {
    DropBufferedIf([&](const BufferedCall& b) {
        return std::find(viewIds.begin(), viewIds.end(), b.viewId) != viewIds.end();
    });
}

} // namespace bf
