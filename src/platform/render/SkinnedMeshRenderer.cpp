/*
 * Numbers skinned meshes as they are constructed and looks up the world matrix for a joint index.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include <atomic>

#include "platform/core/GameObject.h"

namespace bf {

namespace {
// Atomic, so meshes constructed on different threads still get different ids.
std::atomic<uint64_t> nextSkinnedUid{1};
} // namespace

SkinnedMesh::SkinnedMesh() : uid_(nextSkinnedUid++) {}

Matrix4 SkinnedMeshRenderer::JointMatrix(int i) const {
    if (i < 0 || i >= kMaxJoints || i >= static_cast<int>(joints.size()))
        return Matrix4(0);
    GameObject* joint = joints[i].Get();
    if (!joint || !joint->activeInHierarchy())
        return Matrix4(0);
    return joint->transform().localToWorldMatrix();
}

} // namespace bf
