#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/net/NetValue.h"
#include "platform/net/WireMessages.h"

namespace bf {

class Engine;
class GameObject;
class NetworkView;

// The networked views of one room client by view id, the ids it may still hand out, and
// the building and tearing down of networked objects, whose views must carry their ids
// before anything of the object wakes.
class NetworkViewRegistry {
public:
    explicit NetworkViewRegistry(Engine& engine) : engine_(engine) {}

    // --- Views ------------------------------------------------------------------------------
    // False, with a log line, when another view holds the id.
    bool Register(NetworkView& view);
    void Unregister(NetworkView& view);
    NetworkView* Get(int viewId) const;
    const std::unordered_map<int, NetworkView*>& all() const { return views_; }

    // --- Ids --------------------------------------------------------------------------------
    // Keeps a block the service granted, when it lies within the ids a server hands out.
    void AddIdBlock(int32_t start, uint32_t count);
    void ClearIdBlocks();
    size_t freeIds() const;
    // True once the free ids run low: the caller then asks for a block, and reports the
    // answer (a block or a refusal) with IdRequestAnswered.
    bool TakeIdRequest();
    void IdRequestAnswered() { idsRequested_ = false; }

    // --- Objects ----------------------------------------------------------------------------
    // Builds a template and hands its views their ids before anything of it wakes: the
    // given ones (a remote object), or fresh ones appended to an empty `viewIds` (then
    // at least WireLimits::kMaxViewsPerObject must be free). Null, with a log line, when
    // the template has no views, too many, or not as many as the ids given.
    GameObject* Build(std::string_view templateName, Vector3 position, Quaternion rotation,
                      std::vector<int32_t>& viewIds, int owner, int creator, std::vector<NetValue> data);
    // The copy of an object another peer created; null, with a log line, when it comes
    // without ids, reuses one, or names a template this peer lacks.
    GameObject* BuildRemote(const wire::Instantiated& m);
    // Destroys the object the view came with, forgetting its views at once: a call for
    // them in this frame finds nothing, as on a peer where the object is already gone.
    void DestroyObject(NetworkView& view);
    // Destroys the copies of networked objects that match; scene views stay.
    void DestroyInstantiated(const std::function<bool(const NetworkView&)>& which);

private:
    int32_t TakeId();

    Engine& engine_;
    std::unordered_map<int, NetworkView*> views_;
    std::vector<std::pair<int32_t, uint32_t>> idBlocks_; // [start, count) still free
    bool idsRequested_ = false;
};

} // namespace bf
