/*
 * Generates the built-in shapes as vertex and index arrays and keeps one shared copy of each.
 * Build picks a shape and composes it from quads, grids and discs; these append to the same mesh,
 * offsetting their indices by the vertices already there, and pass their triangles through one
 * helper that settles the winding. MarkChanged then computes the bounds, so it has to follow the
 * last vertex. Primitive wraps Build in a cache guarded by a mutex.
 */
#include "platform/render/Mesh.h"

#include <array>
#include <atomic>
#include <cmath>
#include <mutex>

namespace bf {

namespace {

// Atomic, so that meshes constructed on different threads draw different numbers.
std::atomic<uint64_t> nextUid{1};

// Appends a triangle, fixing its winding so that its face normal agrees with the vertex
// normals; generators then need not care about the order of their corners.
void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    const Vertex& va = m.vertices[a];
    const Vertex& vb = m.vertices[b];
    const Vertex& vc = m.vertices[c];
    Vector3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0)
        std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

void AddQuad(Mesh& m, Vector3 center, Vector3 u, Vector3 v, Vector3 normal) {
    auto base = static_cast<uint32_t>(m.vertices.size());
    const std::array<Vector2, 4> corners{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
    for (Vector2 c : corners)
        m.vertices.push_back({center + u * c.x + v * c.y, normal, {c.x * 0.5f + 0.5f, c.y * 0.5f + 0.5f}});
    // Both triangles share the diagonal from corner 0 to corner 2.
    AddTriangle(m, base, base + 1, base + 2);
    AddTriangle(m, base, base + 2, base + 3);
}

// A grid of (columns + 1) x (rows + 1) vertices from a surface function, triangulated.
template <class Fn>
void AddGrid(Mesh& m, int columns, int rows, Fn&& surface) {
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            // Both ends are included, so on a closed shape the last column repeats the first one's
            // positions with u = 1 instead of 0, and the texture does not run backwards across the
            // seam.
            float u = static_cast<float>(c) / columns, v = static_cast<float>(r) / rows;
            Vertex vert = surface(u, v);
            vert.uv = {u, v};
            m.vertices.push_back(vert);
        }
    // Row-major: with 24 columns a row holds 25 vertices, so at(2, 1) is base + 27.
    auto at = [&](int c, int r) { return base + static_cast<uint32_t>(r * (columns + 1) + c); };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Skip the degenerate triangles of rings collapsed to a pole.
            Vector3 p00 = m.vertices[at(c, r)].position, p10 = m.vertices[at(c + 1, r)].position;
            Vector3 p01 = m.vertices[at(c, r + 1)].position, p11 = m.vertices[at(c + 1, r + 1)].position;
            // The length is twice the triangle's area. On the sphere's v = 0 ring p00 equals p10,
            // so this triangle is dropped and the next one alone fills the cell.
            if (glm::length(glm::cross(p10 - p00, p11 - p00)) > 1e-9f)
                AddTriangle(m, at(c, r), at(c + 1, r), at(c + 1, r + 1));
            if (glm::length(glm::cross(p11 - p00, p01 - p00)) > 1e-9f)
                AddTriangle(m, at(c, r), at(c + 1, r + 1), at(c, r + 1));
        }
}

// The rim has segments + 1 vertices, the last on top of the first, so the fan needs no
// wrap-around. The normal alone decides which side is the front, through AddTriangle.
void AddDisc(Mesh& m, float y, float radius, Vector3 normal, int segments) {
    auto center = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, normal, {0.5f, 0.5f}});
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * Mathf::PI * i / segments;
        Vector2 d{std::sin(a), std::cos(a)};
        m.vertices.push_back({{d.x * radius, y, d.y * radius}, normal, {d.x * 0.5f + 0.5f, d.y * 0.5f + 0.5f}});
    }
    for (int i = 0; i < segments; ++i)
        AddTriangle(m, center, center + 1 + i, center + 2 + i);
}

Vector3 OnCircle(float u, float radius, float y) {
    float a = 2 * Mathf::PI * u;
    return {std::sin(a) * radius, y, std::cos(a) * radius};
}

constexpr int kSegments = 24;
// Must stay even: the capsule doubles ring kRings / 2 as its equator, which has to lie at exactly
// a quarter turn.
constexpr int kRings = 16;

} // namespace

Mesh::Mesh() : uid_(nextUid++) {}

void Mesh::MarkChanged() {
    // Starts from a real vertex, since starting from zero would stretch the box to the origin. An
    // empty mesh gets a zero box.
    boundsMin_ = boundsMax_ = vertices.empty() ? Vector3{0, 0, 0} : vertices[0].position;
    for (const Vertex& v : vertices) {
        boundsMin_ = glm::min(boundsMin_, v.position);
        boundsMax_ = glm::max(boundsMax_, v.position);
    }
    ++version_;
}

Mesh Mesh::Build(PrimitiveType type) {
    Mesh m;
    switch (type) {
    case PrimitiveType::Cube: {
        const Vector3 axes[3] = {Vec3::right, Vec3::up, Vec3::forward};
        for (int a = 0; a < 3; ++a)
            for (float s : {1.0f, -1.0f}) {
                Vector3 n = axes[a] * s;
                // For a = 0 the edges are up and forward, whose cross product is +x. That suits s
                // = 1; for s = -1 AddTriangle swaps two corners.
                AddQuad(m, n * 0.5f, axes[(a + 1) % 3] * 0.5f, axes[(a + 2) % 3] * 0.5f, n);
            }
        break;
    }
    case PrimitiveType::Sphere:
        AddGrid(m, kSegments, kRings, [](float u, float v) {
            // Runs from the bottom pole (v = 0, y = -0.5) to the top one, so v grows with height.
            float polar = Mathf::PI * v;
            Vector3 n = OnCircle(u, std::sin(polar), -std::cos(polar));
            return Vertex{n * 0.5f, n, {}};
        });
        break;
    case PrimitiveType::Cylinder:
        AddGrid(m, kSegments, 1, [](float u, float v) {
            return Vertex{OnCircle(u, 0.5f, v * 2 - 1), OnCircle(u, 1, 0), {}};
        });
        AddDisc(m, 1, 0.5f, Vec3::up, kSegments);
        AddDisc(m, -1, 0.5f, Vec3::down, kSegments);
        break;
    case PrimitiveType::Capsule:
        // Two hemispheres of radius 0.5 joined by a straight band from y = -0.5 to 0.5.
        AddGrid(m, kSegments, kRings + 1, [](float u, float v) {
            // Recovers the ring number from v. Of the 18 rings, 8 and 9 both get polar = PI / 2,
            // but offsets of -0.5 and 0.5: the cells between them form the straight band.
            int ring = static_cast<int>(std::lround(v * (kRings + 1)));
            int half = kRings / 2;
            float polar = Mathf::PI * (ring <= half ? ring : ring - 1) / kRings;
            Vector3 n = OnCircle(u, std::sin(polar), -std::cos(polar));
            float offset = ring <= half ? -0.5f : 0.5f;
            return Vertex{n * 0.5f + Vector3{0, offset, 0}, n, {}};
        });
        break;
    case PrimitiveType::Plane:
        AddGrid(m, 10, 10, [](float u, float v) {
            return Vertex{{(u - 0.5f) * 10, 0, (v - 0.5f) * 10}, Vec3::up, {}};
        });
        break;
    case PrimitiveType::Quad:
        AddQuad(m, Vec3::zero, Vec3::right * 0.5f, Vec3::up * 0.5f, Vec3::back);
        break;
    }
    m.MarkChanged();
    return m;
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    // Shared by every engine in the process; immutable once built.
    static std::mutex lock;
    // Indexed by the enumerator's value, so a new PrimitiveType needs a larger array.
    static std::shared_ptr<const Mesh> cache[6];
    // Held during Build too, so that two first callers cannot both build the shape.
    std::lock_guard guard(lock);
    auto& slot = cache[static_cast<int>(type)];
    if (!slot)
        slot = std::make_shared<const Mesh>(Build(type));
    return slot;
}

} // namespace bf
