/*
 * Maps view ids to live NetworkViews, hands out ids from the granted blocks, and creates and
 * destroys the objects that carry them. Build writes ids into the views while the engine is still
 * constructing the object, so they can register under those ids once they wake. Fresh ids come
 * from TakeId, which uses up the blocks AddIdBlock stored, while TakeIdRequest watches how many
 * remain. Destruction takes the views out of the map before the engine is asked to destroy the
 * object.
 */
#include "platform/net/NetworkViewRegistry.h"

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/net/NetworkView.h"
#include "platform/net/WireLimits.h"

namespace bf {

// emplace leaves an existing entry alone, so the first view keeps a contested id. Registering the
// same view again succeeds.
bool NetworkViewRegistry::Register(NetworkView& view) {
    auto [it, inserted] = views_.emplace(view.viewID(), &view);
    if (!inserted && it->second != &view) {
        spdlog::error("view id {} on '{}' is already used by '{}'; the new view is not networked",
                      view.viewID(), view.gameObject().name(), it->second->gameObject().name());
        return false;
    }
    return true;
}

// A view that was refused its id must not remove the holder's entry, so the pointer is compared
// before erasing. The flag is cleared either way; DestroyInstantiated reads it.
void NetworkViewRegistry::Unregister(NetworkView& view) {
    auto it = views_.find(view.viewID());
    if (it != views_.end() && it->second == &view)
        views_.erase(it);
    view.registered_ = false;
}

NetworkView* NetworkViewRegistry::Get(int viewId) const {
    auto it = views_.find(viewId);
    return it == views_.end() ? nullptr : it->second;
}

void NetworkViewRegistry::AddIdBlock(int32_t start, uint32_t count) {
    // An empty block must not be stored: TakeId decrements before comparing with zero, so the
    // unsigned count would wrap.
    if (count == 0)
        return;
    // Ids below the dynamic range name scene views, and a block must end below the
    // largest id: either would make this client's objects collide with others'.
    if (start < WireLimits::kFirstDynamicViewId || int64_t{start} + count > INT32_MAX) {
        spdlog::error("the room server granted view ids {} to {}, outside the range it hands out; ignored",
                      start, int64_t{start} + count - 1);
        return;
    }
    idBlocks_.emplace_back(start, count);
}

void NetworkViewRegistry::ClearIdBlocks() {
    idBlocks_.clear();
    idsRequested_ = false;
}

size_t NetworkViewRegistry::freeIds() const {
    size_t n = 0;
    for (auto& [start, count] : idBlocks_)
        n += count;
    return n;
}

bool NetworkViewRegistry::TakeIdRequest() {
    // One request is open at a time. Asking below half a block leaves some ids to use while the
    // answer is on its way.
    if (idsRequested_ || freeIds() >= WireLimits::kViewIdBlock / 2)
        return false;
    idsRequested_ = true;
    return true;
}

// Needs at least one stored block, which the caller must ensure. A block {100, 2} yields 100, then
// 101, and is then erased, so the front block has an id left whenever one exists.
int32_t NetworkViewRegistry::TakeId() {
    auto& [start, count] = idBlocks_.front();
    int32_t id = start++;
    if (--count == 0)
        idBlocks_.erase(idBlocks_.begin());
    return id;
}

GameObject* NetworkViewRegistry::Build(std::string_view templateName, Vector3 position, Quaternion rotation,
                                       std::vector<int32_t>& viewIds, int owner, int creator,
                                       std::vector<NetValue> data) {
    // Read before the lambda appends ids, after which the list no longer tells the two cases
    // apart.
    bool fresh = viewIds.empty();
    GameObject* go = nullptr;
    size_t found = 0;
    engine_.Construct([&] {
        go = engine_.Instantiate(templateName, position, rotation);
        if (!go)
            return;
        auto views = go->GetComponentsInChildren<NetworkView>(true);
        found = views.size();
        // Checked before any id is taken, so an unsuitable template uses none up. The lambda can
        // only stop here; the same test after Construct logs and destroys the object.
        if (found == 0 || found > WireLimits::kMaxViewsPerObject || (!fresh && found != viewIds.size()))
            return;
        for (size_t i = 0; i < views.size(); ++i) {
            if (fresh)
                viewIds.push_back(TakeId());
            // Before Awake, so the views register under their ids and the components see
            // their owner from their first callback on.
            views[i]->viewId_ = viewIds[i];
            views[i]->owner_ = owner;
            views[i]->creator_ = creator;
            views[i]->root_ = go;
            views[i]->data_ = NetArgs(data);
        }
    });
    if (!go)
        return nullptr;
    if (found == 0 || found > WireLimits::kMaxViewsPerObject || found != viewIds.size()) {
        if (fresh)
            spdlog::error("Instantiate('{}'): the template needs 1 to {} NetworkViews, it has {}",
                          templateName, WireLimits::kMaxViewsPerObject, found);
        else
            spdlog::error("'{}' from actor {} has {} view ids but the local template {} NetworkViews; "
                          "is this peer's content of another version?",
                          templateName, creator, viewIds.size(), found);
        engine_.DestroyImmediate(go);
        return nullptr;
    }
    return go;
}

GameObject* NetworkViewRegistry::BuildRemote(const wire::Instantiated& m) {
    if (m.viewIds.empty()) {
        spdlog::warn("'{}' from actor {} came without view ids; ignored", m.templateName, m.creator);
        return nullptr;
    }
    for (int32_t id : m.viewIds)
        if (Get(id)) {
            spdlog::error("'{}' from actor {} reuses view id {}; ignored", m.templateName, m.creator, id);
            return nullptr;
        }
    if (!engine_.HasTemplate(m.templateName)) {
        spdlog::error("cannot create '{}' sent by actor {}: no such template here", m.templateName, m.creator);
        return nullptr;
    }
    // Build takes a modifiable list, hence the copy. It is not empty, so Build uses these ids
    // instead of taking fresh ones.
    std::vector<int32_t> ids = m.viewIds;
    return Build(m.templateName, m.position, m.rotation, ids, m.owner, m.creator, m.data);
}

// Build sets root_ on each view, so any view of an instantiated object brings down the whole
// object.
void NetworkViewRegistry::DestroyObject(NetworkView& view) {
    GameObject* target = view.root_ ? view.root_.Get() : &view.gameObject();
    for (NetworkView* v : target->GetComponentsInChildren<NetworkView>(true))
        Unregister(*v);
    engine_.Destroy(target);
}

void NetworkViewRegistry::DestroyInstantiated(const std::function<bool(const NetworkView&)>& which) {
    // Collected first because DestroyObject erases from views_, which would invalidate the loop.
    // One object may have several matching views; destroying it through the first clears
    // registered_ on the others, which are then skipped.
    std::vector<Ref<NetworkView>> doomed;
    for (auto& [id, view] : views_)
        if (!view->isSceneView() && which(*view))
            doomed.emplace_back(view);
    for (auto& v : doomed)
        if (v && v->registered_)
            DestroyObject(*v);
}

} // namespace bf
