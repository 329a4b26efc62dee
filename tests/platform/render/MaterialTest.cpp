/*
 * Checks materials, the built-in meshes and line positions through their data alone, without a
 * renderer. The material tests follow a colour from a named property to the value that is drawn,
 * and show when renderers share a material and when one gets its own copy. The mesh suite measures
 * bounds and walks the triangles of each primitive type. The last test covers how line points
 * relate to their object's transform.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

using namespace bf;

namespace {

TEST(Material, NamedColourPropertiesFeedTheShaderColour) {
    Material m(Color{0.5f, 1, 1, 1}, BlendMode::Transparent);
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_TRUE(m.HasProperty("_TintColor"));
    EXPECT_TRUE(m.HasProperty("_EmissionColor"));
    EXPECT_FALSE(m.HasProperty("_RimColor"));
    // Reading a property that was never set yields black and adds nothing, so HasProperty is the
    // way to tell a missing colour from a stored black one.
    EXPECT_EQ(m.GetColor("_RimColor"), Color::Black());

    m.SetColor("_TintColor", {1, 0, 0.5f, 0.25f});
    EXPECT_EQ(m.tint(), (Color{1, 0, 0.5f, 0.25f}));
    // The final colour is colour times tint per channel, alpha included: (0.5 * 1, 1 * 0, 1 * 0.5,
    // 1 * 0.25).
    EXPECT_EQ(m.finalColor(), (Color{0.5f, 0, 0.5f, 0.25f}));
    m.SetColor("_EmissionColor", Color::Red());
    EXPECT_EQ(m.emission(), Color::Red());
    m.SetColor("_Color", Color::Green());
    EXPECT_EQ(m.color(), Color::Green());

    m.SetColor("_RimColor", Color::Blue()); // stored, and read back, but not drawn
    EXPECT_TRUE(m.HasProperty("_RimColor"));
    EXPECT_EQ(m.GetColor("_RimColor"), Color::Blue());
    m.SetColor("_RimColor", Color::White());
    EXPECT_EQ(m.GetColor("_RimColor"), Color::White());
}

TEST(Material, SharedMaterialChangesShowEverywhereAndOwnCopiesDoNot) {
    Engine engine;
    auto shared = std::make_shared<Material>(Color::White());
    auto* a = engine.CreateGameObject("a")->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Cube), shared);
    auto* b = engine.CreateGameObject("b")->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Cube), shared);
    // The zone tints its shared material: every renderer with it follows.
    a->sharedMaterial()->SetColor("_TintColor", {1, 0, 0, 0.5f});
    EXPECT_EQ(b->sharedMaterial()->tint(), (Color{1, 0, 0, 0.5f}));

    // The first call to material() clones the shared material and puts the clone in this
    // renderer's slot, so sharedMaterial() returns the clone from here on. Later changes to the
    // original no longer reach this renderer.
    a->material().SetColor(Color::Blue());
    EXPECT_EQ(a->sharedMaterial()->color(), Color::Blue());
    EXPECT_EQ(shared->color(), Color::White());
    EXPECT_EQ(a->sharedMaterial()->tint(), (Color{1, 0, 0, 0.5f})) << "the copy starts from the shared values";
    EXPECT_EQ(&a->material(), a->sharedMaterial().get()) << "copied once";
}

// Expected corners of the bounding box in the mesh's own space. Plane and Quad have no thickness
// along y and z.
struct PrimitiveCase {
    PrimitiveType type;
    Vector3 min, max;
};

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitives, HaveEditorSizesAndFaceOutward) {
    auto mesh = Mesh::Primitive(GetParam().type);
    // Repeated requests give the same mesh, so editing its vertices would change every object that
    // uses the primitive.
    EXPECT_EQ(mesh, Mesh::Primitive(GetParam().type)) << "shared";
    EXPECT_TRUE(Vec3::Approximately(mesh->boundsMin(), GetParam().min));
    EXPECT_TRUE(Vec3::Approximately(mesh->boundsMax(), GetParam().max));
    // Fatal, because the loop reads three indices at a time and would run past the end on a
    // partial triangle.
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    // Every primitive is convex (or flat), so each face turns away from the centre and
    // agrees with its vertex normals.
    Vector3 centre = (mesh->boundsMin() + mesh->boundsMax()) * 0.5f;
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
        const Vertex& a = mesh->vertices[mesh->indices[i]];
        const Vertex& b = mesh->vertices[mesh->indices[i + 1]];
        const Vertex& c = mesh->vertices[mesh->indices[i + 2]];
        // The winding order sets the direction of this cross product. A triangle without area
        // gives a zero vector and fails the strict comparison with the normals.
        Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << i / 3;
        // For Plane and Quad the centre lies in the surface itself, so the product is about zero;
        // the small negative bound absorbs rounding.
        ASSERT_GE(glm::dot(face, (a.position + b.position + c.position) / 3.0f - centre), -1e-6f);
    }
}

INSTANTIATE_TEST_SUITE_P(All, Primitives,
                         ::testing::Values(PrimitiveCase{PrimitiveType::Cube, Vector3(-0.5f), Vector3(0.5f)},
                                           PrimitiveCase{PrimitiveType::Sphere, Vector3(-0.5f), Vector3(0.5f)},
                                           PrimitiveCase{PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           PrimitiveCase{PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           PrimitiveCase{PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}},
                                           PrimitiveCase{PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}));

TEST(LineRenderer, PointsInLocalOrWorldSpace) {
    Engine engine;
    GameObject* gun = engine.CreateGameObject("Laser");
    gun->transform().SetPosition({1, 2, 3});
    auto* line = gun->AddComponent<LineRenderer>();
    // The count comes first, since SetPosition drops any index at or beyond it.
    line->SetPositionCount(2);
    line->SetPosition(0, {0, 0, 0});
    line->SetPosition(1, {0, 0, 10});
    line->SetPosition(2, {9, 9, 9}); // out of range: ignored
    EXPECT_EQ(line->positionCount(), 2);
    // World space is the default, so the object's own position (1, 2, 3) isn't added. In local
    // space the same point becomes (0 + 1, 0 + 2, 10 + 3).
    EXPECT_EQ(line->WorldPositions()[1], Vector3(0, 0, 10));
    line->useWorldSpace = false;
    EXPECT_EQ(line->WorldPositions()[1], Vector3(1, 2, 13));
}

} // namespace
