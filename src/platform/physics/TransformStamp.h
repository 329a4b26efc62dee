#pragma once
#include <cstdint>

#include "platform/core/Transform.h"

namespace bf {

// A cheap fingerprint of a transform's world pose: the sum of the versions of the
// transform and its ancestors (each only grows), with the parent and root it hangs from.
// Comparing two stamps tells whether anything above could have moved it, without
// computing a pose. `stopAt` ends the walk below an ancestor (a body's own transform),
// giving a stamp of the pose relative to that ancestor.
struct TransformStamp {
    uint64_t versions = 0;
    const Transform* parent = nullptr;
    const Transform* root = nullptr;

    static TransformStamp Of(const Transform& t, const Transform* stopAt = nullptr) {
        TransformStamp s;
        s.parent = t.parent();
        const Transform* at = &t;
        for (; at && at != stopAt; at = at->parent()) {
            s.versions += at->version();
            s.root = at;
        }
        return s;
    }
    bool SameHierarchy(const TransformStamp& o) const { return parent == o.parent && root == o.root; }
    bool operator==(const TransformStamp&) const = default;
};

} // namespace bf
