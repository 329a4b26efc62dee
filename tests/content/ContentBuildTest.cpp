/*
 * Checks that content data turns into the right objects in a running engine without a window:
 * layer collision rules, block models, skinned figures, maps and their navigation mesh. Most tests
 * start a fresh headless game, call a builder or load a scene, step frames, then look the results
 * up by name path and compare them with the model, palette or map data they came from. The map
 * tests share a fixture that loads the sample map as an additive scene before each test. The last
 * test creates its own engines, because it needs to choose their seeds.
 */
#include <gtest/gtest.h>

#include "content/ContentLibrary.h"
#include "content/Layers.h"
#include "content/MapBuilder.h"
#include "content/ModelBuilder.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/HeadlessGame.h"

namespace bf::test {
namespace {

// The builders and the expected values read the same library, so a palette edit changes both sides
// of a colour check together.
const ContentLibrary& Assets() { return ContentLibrary::Shared(); }

TEST(CollisionPlan, TheGameNamesItsLayersAndBulletsMeetOnlyStaticGeometry) {
    HeadlessGame game;
    Engine& e = *game.engine;
    // Code uses the layer constants while the engine resolves names, so the two numberings have to
    // agree.
    EXPECT_EQ(e.NameToLayer("HitBox"), layer::HitBox);
    EXPECT_EQ(e.NameToLayer("Enemy"), layer::Enemy);
    struct Pair {
        int a, b;
        bool collide;
    };
    // Each pair is listed in one order only; the loop below checks it both ways round.
    const Pair pairs[] = {
        {layer::Projectile, layer::Default, true},     {layer::Projectile, layer::Character, false},
        {layer::Projectile, layer::HitBox, false},     {layer::Projectile, layer::Enemy, false},
        {layer::HitBox, layer::Character, false},      {layer::HitBox, layer::HitBox, false},
        {layer::Character, layer::Character, true},    {layer::Character, layer::Barrier, true},
        {layer::Explosive, layer::Enemy, true},        {layer::Enemy, layer::Default, true},
        {layer::IgnoreRaycast, layer::Character, true}, {layer::IgnoreRaycast, layer::Projectile, false},
        {layer::FX, layer::Character, false},          {layer::Barrier, layer::Projectile, false},
    };
    for (const Pair& p : pairs) {
        // The engine stores "ignore", the table stores "collide", hence the negation. Checking (a,
        // b) and (b, a) proves the setting is symmetric.
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(p.a, p.b), !p.collide) << p.a << " / " << p.b;
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(p.b, p.a), !p.collide) << p.b << " / " << p.a;
    }
}

TEST(CollisionPlan, TheBulletRaySeesHitBoxesAndWallsButNotPickupVolumesOrCapsules) {
    HeadlessGame game;
    Engine& e = *game.engine;
    // Along +z: a pickup trigger, a character capsule's box, a hit box, then a wall.
    auto box = [&](const char* name, float z, int l, bool trigger) {
        // Boxes are centred at height 1, the height of the rays below, so a ray along +z passes
        // through each of them and only the layer mask and trigger mode decide what it reports.
        GameObject* go = e.CreateGameObject(name);
        go->transform().SetPosition({0, 1, z});
        go->SetLayer(l);
        auto* c = go->AddComponent<BoxCollider>();
        c->SetIsTrigger(trigger);
        if (trigger)
            go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        return go;
    };
    box("GunItem", 2, layer::IgnoreRaycast, true);
    // The helper adds a body only to triggers, so this solid box gets its kinematic body here.
    box("Capsule", 4, layer::Character, false)->AddComponent<Rigidbody>()->SetIsKinematic(true);
    box("Head", 6, layer::HitBox, true);
    box("Wall", 8, layer::Default, false);
    e.StepFrames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vec3::forward, hit, 100, mask::BulletRay, QueryTriggerInteraction::Collide));
    // Pickup and capsule are both nearer, at z 2 and 4. Triggers are included in this query, so
    // only the layer mask can have skipped the pickup.
    EXPECT_EQ(hit.transform()->gameObject().name(), "Head");
    // Without triggers the same ray goes on to the wall.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vec3::forward, hit, 100, mask::BulletRay, QueryTriggerInteraction::Ignore));
    // The mask is unchanged; the head drops out purely because it is a trigger.
    EXPECT_EQ(hit.transform()->gameObject().name(), "Wall");
    // A character's sweep meets the capsule, never the hit box or the pickup.
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.2f, Vec3::forward, hit, 100, mask::CharacterSweep,
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.transform()->gameObject().name(), "Capsule");
}

TEST(ModelBuilder, BuildsNodesPartsLocatorsCollidersAndReferences) {
    HeadlessGame game;
    Engine& e = *game.engine;
    GameObject* rifle = BuildModel(e, Assets(), "rifle");
    ASSERT_NE(rifle, nullptr);
    for (const char* path : {"Rifle/Muzzle", "Rifle/Laser", "Rifle/ShellPort", "Rifle/Barrel", "Rifle/Scope/ScopeSmall/Lens"})
        EXPECT_NE(e.Find(path), nullptr) << path;
    // The scope keeps its own palette: its lens is the rifle palette's accent.
    auto* lens = e.Find("Rifle/Scope/ScopeSmall/Lens")->GetComponent<MeshRenderer>();
    EXPECT_EQ(lens->sharedMaterial()->color(), Assets().SlotColor("weapon_rifle", "sight"));

    GameObject* figure = BuildModel(e, Assets(), "figure");
    GameObject* skull = e.Find("Figure/Hips/Spine/Head/Skull");
    ASSERT_NE(skull, nullptr);
    // Layer, tag and trigger flag go together on a hit box: the bullet ray's mask needs the layer,
    // and being a trigger keeps the box out of queries that ignore triggers.
    EXPECT_EQ(skull->layer(), layer::HitBox);
    EXPECT_EQ(skull->tag(), "Head");
    EXPECT_TRUE(skull->GetComponent<Collider>()->isTrigger());
    // A palette swap repaints, and equal colours share one material.
    GameObject* other = BuildModel(e, Assets(), "figure", nullptr, "figure_default");
    // This compares pointers, so two separate materials of equal colour would fail. One figure was
    // built with no palette named and the other with "figure_default", and both must end up at the
    // same material. Each pelvis is found from its own root, since both figures come from the same
    // model.
    EXPECT_EQ(other->transform().Find("Hips/Pelvis")->gameObject().GetComponent<MeshRenderer>()->sharedMaterial(),
              figure->transform().Find("Hips/Pelvis")->gameObject().GetComponent<MeshRenderer>()->sharedMaterial());
    // An unknown model id yields null from both builders, so callers can test the result.
    EXPECT_EQ(BuildModel(e, Assets(), "no_such_model"), nullptr);
    EXPECT_EQ(BuildFigure(e, Assets(), "no_such_model"), nullptr);
}

TEST(FigureBuilder, MakesNamedJointsAndOneSkinnedMeshThatFollowsThem) {
    HeadlessGame game;
    Engine& e = *game.engine;
    const BlockModel& model = *Assets().FindModel("figure");
    GameObject* figure = BuildFigure(e, Assets(), "figure");
    ASSERT_NE(figure, nullptr);
    auto* skin = figure->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    // Joint 0 is the root, then the model's joints in order, each the object of that name.
    std::vector<std::string> names = model.JointNames();
    // The extra entry is the root, which shifts every model joint by one: names[0] is joints[1].
    ASSERT_EQ(skin->joints.size(), names.size() + 1);
    EXPECT_EQ(skin->joints[0].Get(), figure);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(skin->joints[i + 1]->name(), names[i]);
    EXPECT_EQ(e.Find("Figure/Hips/Spine/Head")->transform().childCount(), 2); // the skull's hit box, the camera anchor
    // No renderer per part: the look is the one mesh. Hit boxes stay as objects.
    EXPECT_TRUE(figure->GetComponentsInChildren<MeshRenderer>().empty());
    GameObject* skull = e.Find("Figure/Hips/Spine/Head/Skull");
    ASSERT_NE(skull, nullptr);
    EXPECT_TRUE(skull->GetComponent<Collider>()->isTrigger());
    // Every vertex names a joint the renderer has; the head's parts follow the head.
    int head = static_cast<int>(std::find(names.begin(), names.end(), "Head") - names.begin()) + 1;
    // The head index above includes that shift. If no joint were called "Head", the index would
    // equal joints.size(), no vertex could match it, and the count would stay 0 and fail the test.
    int onHead = 0;
    Color skin0 = Assets().SlotColor("figure_default", "skin");
    for (const SkinnedVertex& v : skin->mesh->vertices) {
        ASSERT_LT(static_cast<size_t>(v.joint), skin->joints.size());
        // Adds 1 for a vertex that is both bound to the head joint and painted in the skin colour.
        onHead += static_cast<int>(v.joint) == head && v.color == skin0;
    }
    EXPECT_GT(onHead, 0);
    // A look is a mesh: another palette paints the same shape in its colours.
    auto zombie = BuildFigureMesh(Assets(), model, "enemy_zombie");
    // Must stop the test on a mismatch, because the loop below indexes both meshes with the same
    // i.
    ASSERT_EQ(zombie->vertices.size(), skin->mesh->vertices.size());
    Color green = Assets().SlotColor("enemy_zombie", "skin");
    for (size_t i = 0; i < zombie->vertices.size(); ++i) {
        // Vertices are matched by position in the list, so this also relies on both meshes being
        // built in the same order.
        if (skin->mesh->vertices[i].color == skin0) {
            ASSERT_EQ(zombie->vertices[i].color, green);
        }
    }
}

// The sample map's scene as a gameplay scene would load it, additively.
class SampleMap : public ::testing::Test {
protected:
    // Declared before the engine reference, which is initialised from it; members initialise in
    // declaration order.
    HeadlessGame game;
    Engine& e = *game.engine;
    const MapData& map = *Assets().FindMap("sample");

    void SetUp() override {
        // The scene has to be registered before it is loaded by name. The callback captures the
        // fixture and builds from its map.
        e.RegisterScene("Sample", [this](Scene&) { BuildMap(e, Assets(), map); });
        e.LoadScene("Sample", LoadSceneMode::Additive);
        e.StepFrames(2);
    }
};

TEST_F(SampleMap, MergesGeometryByColourWithOneColliderPerBlock) {
    GameObject* geometry = e.Find("sample/Geometry");
    ASSERT_NE(geometry, nullptr);
    int visible = 0;
    for (const MapBlock& b : map.blocks)
        visible += b.visible;
    EXPECT_GT(visible, 20);
    EXPECT_LE(geometry->transform().childCount(), 5 * 5); // five slots, five jitter steps
    // The cap of 25 alone is not proof: 21 visible blocks left unmerged would pass it. Having
    // fewer children than visible blocks shows that some were merged.
    EXPECT_LT(geometry->transform().childCount(), visible);
    // Counts all blocks, invisible ones included, since those still need a collider.
    EXPECT_EQ(e.Find("sample/Blocks")->transform().childCount(), static_cast<int>(map.blocks.size()));
    // The barrier is picked by child index, so reordering the sample map's blocks can break this
    // check. A child without a box collider gives null and stops at the assertion.
    GameObject* barrier = e.Find("sample/Blocks")->transform().GetChild(12)->gameObject().GetComponent<BoxCollider>()
                              ? &e.Find("sample/Blocks")->transform().GetChild(12)->gameObject() : nullptr;
    ASSERT_NE(barrier, nullptr);
    EXPECT_EQ(barrier->layer(), layer::Barrier);
    EXPECT_EQ(e.Find("ListSpawnTeam1")->transform().childCount(), 8);
    GameObject* heli = e.Find("sample/Volumes/Helicopter");
    ASSERT_NE(heli, nullptr);
    EXPECT_EQ(heli->tag(), "Helicopter");
    EXPECT_EQ(heli->layer(), layer::IgnoreRaycast);
}

TEST_F(SampleMap, ItsNavigationMeshReachesThePlatformByTheStairs) {
    NavMesh& nav = *e.Get<NavMesh>();
    ASSERT_TRUE(nav.hasMesh());
    Vector3 onMesh;
    // Every team spawn is on the mesh, at ground height.
    for (const char* list : {"ListSpawnTeam1", "ListSpawnTeam2"})
        for (const MapPoint& p : map.FindPoints(list)->points) {
            ASSERT_TRUE(nav.SamplePosition(p.position, 0.5f, onMesh)) << list;
            // The search radius of 0.5 could accept a point well above or below the spawn, so the
            // height is checked separately.
            EXPECT_NEAR(onMesh.y, 0, 0.3f);
        }
    GameObject* walker = e.CreateGameObject("Walker");
    // Placed on a spawn before the agent is added, so the walk starts from a point already shown
    // to be on the mesh.
    walker->transform().SetPosition(map.FindPoints("ListSpawnTeam1")->points[0].position);
    auto* agent = walker->AddComponent<NavMeshAgent>();
    agent->SetSpeed(6);
    e.StepFrames(1);
    const Vector3 platformTop{8, 2.5f, 10};
    ASSERT_TRUE(agent->SetDestination(platformTop));
    // At most 600 steps of 1/30 s, which is 20 simulated seconds, or up to 120 units of travel at
    // speed 6. The loop ends early on arrival; running out of steps is caught by the checks after
    // it.
    for (int i = 0; i < 20 * 30 && glm::distance(walker->transform().position(), platformTop) > 0.6f; ++i)
        e.StepFrames(1, 1.0f / 30);
    // Standing on the ground beneath the platform leaves y near 0, so only a real climb passes.
    EXPECT_NEAR(walker->transform().position().y, 2.5f, 0.3f);
    EXPECT_LT(glm::distance(walker->transform().position(), platformTop), 0.6f);
}

TEST(Showcase, TheSampleFigureWeaponAndMapAppearInOneSceneWithItsNavigationMesh) {
    HeadlessGame game;
    Engine& e = *game.engine;
    e.LoadScene("Showcase");
    e.StepFrames(2);
    GameObject* figure = e.Find("Figure");
    ASSERT_NE(figure, nullptr);
    EXPECT_NE(figure->GetComponent<SkinnedMeshRenderer>(), nullptr);
    GameObject* muzzle = e.Find("Figure/Hips/Spine/ArmR/RightHand/Rifle/Muzzle");
    ASSERT_NE(muzzle, nullptr);
    // Held forward: the muzzle is ahead of the figure, about shoulder height.
    Vector3 local = figure->transform().InverseTransformPoint(muzzle->transform().position());
    // Measured in the figure's own space, so where the scene places or turns the figure does not
    // matter.
    EXPECT_GT(local.z, 0.5f);
    EXPECT_NEAR(local.y, 1.4f, 0.3f);
    EXPECT_NE(e.Find("sample/Geometry"), nullptr);
    EXPECT_NE(e.Find("sample/Sun"), nullptr);
    EXPECT_TRUE(e.Get<NavMesh>()->hasMesh());
}

TEST(MapDecor, EveryPeerBuildsTheSameColoursWithoutTouchingTheRandomStream) {
    auto colours = [](uint32_t seed, std::vector<Color>& out) {
        auto engine = CreateGame({.profilePath = "", .seed = seed, .headless = true});
        // A copy of the generator's state taken before the build; equality afterwards means not a
        // single number was drawn.
        auto before = engine->rng();
        BuildMap(*engine, Assets(), *Assets().FindMap("sample"));
        EXPECT_EQ(engine->rng(), before) << "building a map drew from the engine's random source";
        // Keeps only the merged map meshes. Colours are copied out by value because the engine is
        // destroyed when the lambda returns.
        for (MeshRenderer* m : engine->FindObjectsOfType<MeshRenderer>())
            if (m->transform().parent() && m->transform().parent()->gameObject().name() == "Geometry")
                out.push_back(m->sharedMaterial()->color());
    };
    std::vector<Color> a, b;
    // Two different seeds: colours drawn from the engine's random source would be expected to
    // differ between the runs.
    colours(1, a);
    colours(99, b);
    // Compares order as well as values, so the meshes must also be listed in the same sequence.
    EXPECT_EQ(a, b);
    EXPECT_GT(a.size(), 5u); // jitter splits a slot's blocks over several colours
}

} // namespace
} // namespace bf::test
