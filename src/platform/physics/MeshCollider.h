#pragma once
#include "platform/physics/Collider.h"

namespace bf {

// Static triangle geometry (map floors, ramps, walls), in the object's local space. Faces
// are one-sided for ray casts: a triangle is seen from the side its counter-clockwise
// winding faces. Only static: a MeshCollider that belongs to a body is left out of the
// world with an error; give bodies box, sphere or capsule colliders.
class MeshCollider final : public Collider {
public:
    // `indices` holds three vertex indices per triangle. Malformed input is refused with
    // an error and the previous mesh is kept.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
};

} // namespace bf
