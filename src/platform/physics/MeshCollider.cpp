/*
 * Keeps a checked triangle list and makes from it either a Bullet mesh shape or world-space
 * triangles. SetMesh is the one way in, so the other methods can index the vertices without
 * checking. Each shape owns its own scaled copy, so a later SetMesh cannot pull the data from
 * under a shape still in use.
 */
#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <spdlog/spdlog.h>

namespace bf {

namespace {
// Bullet's mesh shape only points at its triangles; this keeps them alive with it. The
// data base comes first so it is built before the shape reads it.
struct MeshData {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    // Must stay after the two vectors: members are built in declaration order, and this one takes
    // pointers into both.
    btTriangleIndexVertexArray array;
    MeshData(std::vector<btScalar> v, std::vector<int> i)
        : vertices(std::move(v)), indices(std::move(i)),
          array(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
                static_cast<int>(vertices.size() / 3), vertices.data(), 3 * sizeof(btScalar)) {}
};

struct OwnedTriangleMesh final : private MeshData, public btBvhTriangleMeshShape {
    OwnedTriangleMesh(std::vector<btScalar> v, std::vector<int> i)
        : MeshData(std::move(v), std::move(i)), btBvhTriangleMeshShape(&array, true) {}
};
} // namespace

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    // An empty list passes and clears the mesh; CreateShape then returns null.
    if (indices.size() % 3 != 0) {
        spdlog::error("MeshCollider on '{}': {} indices is not a whole number of triangles; "
                      "mesh unchanged", gameObject().name(), indices.size());
        return false;
    }
    // Everything is checked before anything is stored, so a refusal leaves the old mesh whole.
    // Four vertices allow indices 0 to 3.
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) {
            spdlog::error("MeshCollider on '{}': index {} is outside the {} vertices; mesh unchanged",
                          gameObject().name(), i, vertices.size());
            return false;
        }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
    return true;
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vector3 scale) const {
    if (indices_.empty())
        return nullptr;
    // Scale is baked into the vertices: maps are built once and rarely rescaled.
    std::vector<btScalar> scaled;
    scaled.reserve(vertices_.size() * 3);
    for (Vector3 v : vertices_) {
        Vector3 p = v * scale;
        scaled.insert(scaled.end(), {p.x, p.y, p.z});
    }
    return std::make_unique<OwnedTriangleMesh>(std::move(scaled), indices_);
}

void MeshCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    // Indices are shifted past the vertices already there: after 8 of them, index 2 becomes 10.
    int first = static_cast<int>(vertices.size());
    for (Vector3 v : vertices_)
        vertices.push_back(transform().TransformPoint(center() + v));
    for (int i : indices_)
        indices.push_back(first + i);
}

} // namespace bf
