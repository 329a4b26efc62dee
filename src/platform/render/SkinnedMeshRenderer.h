#pragma once
// Rigid skinning for block figures, which have joints but no skeleton: one mesh per look,
// each vertex carrying its colour and the index of the one joint it moves with. The mesh
// is drawn in a single call at the joints' world matrices, so posing a figure is moving
// its joint objects, and a look is one mesh whatever its number of parts.
//
// A joint that is gone or inactive in the hierarchy hides exactly its own vertices
// (they collapse to a point): hiding the body leaves the head, or the arms, in view.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/RegisteredComponent.h"
#include "platform/render/Renderer.h"

namespace bf {

class GameObject;

struct SkinnedVertex {
    Vector3 position{0, 0, 0}; // in the space of its joint
    Vector3 normal{0, 1, 0};
    Color color = Color::White();
    float joint = 0;           // index into the renderer's joints
};

// Triangles whose vertices each follow one joint. Shared through shared_ptr like Mesh;
// after editing the arrays call MarkChanged() so the renderer uploads them again.
class SkinnedMesh {
public:
    SkinnedMesh();
    std::vector<SkinnedVertex> vertices;
    std::vector<uint32_t> indices; // three per triangle

    void MarkChanged() { ++version_; }
    uint64_t uid() const { return uid_; }
    uint32_t version() const { return version_; }

private:
    uint64_t uid_;
    uint32_t version_ = 0;
};

class SkinnedMeshRenderer : public RegisteredComponent<SkinnedMeshRenderer, Renderer> {
public:
    static constexpr int kMaxJoints = 32; // joints one draw call can take

    std::shared_ptr<const SkinnedMesh> mesh;
    std::vector<Ref<GameObject>> joints;  // vertex joint i follows joints[i]
    // Multiplies the vertex colours (its tint too) and adds its emission; null is white.
    std::shared_ptr<Material> material;
    bool castShadows = true;
    bool receiveShadows = true;

    // Where joint i's vertices are drawn this frame: the joint's world matrix, or all
    // zeros when the joint is gone, inactive or beyond kMaxJoints.
    Matrix4 JointMatrix(int i) const;
};

} // namespace bf
