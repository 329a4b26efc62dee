#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace bf {

struct Vertex {
    Vector3 position{0, 0, 0};
    Vector3 normal{0, 1, 0};
    Vector2 uv{0, 0};
};

// The engine's built-in shapes, sized like the editor primitives everyone knows: a unit
// cube, a sphere of diameter 1, a cylinder and a capsule of height 2 and diameter 1, a
// 10 x 10 plane facing +y and a unit quad in the xy plane facing -z.
enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, Plane, Quad };

// Triangles in local space. Front faces wind so that cross(b - a, c - a) points out of
// the surface. Meshes are shared by many renderers through shared_ptr; after editing the
// arrays call MarkChanged() so the renderer uploads them again.
class Mesh {
public:
    Mesh();

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices; // three per triangle

    // The shared, immutable instance of a primitive (built on first use).
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
    static Mesh Build(PrimitiveType type);

    // Recomputes the bounds and bumps the version.
    void MarkChanged();
    Vector3 boundsMin() const { return boundsMin_; }
    Vector3 boundsMax() const { return boundsMax_; }
    uint64_t uid() const { return uid_; }         // distinct for every mesh ever made
    uint32_t version() const { return version_; }

private:
    Vector3 boundsMin_{0, 0, 0}, boundsMax_{0, 0, 0};
    uint64_t uid_;
    uint32_t version_ = 0;
};

} // namespace bf
