// Transform hierarchy: ordered children, lookups, poses through parents, re-parenting,
// and component lookups along the hierarchy.
#include <gtest/gtest.h>

#include "NearlyEqual.h"
#include "Probe.h"

namespace bf::test {
namespace {

class Hierarchy : public ::testing::Test {
protected:
    GameObject* Make(const char* name, GameObject* parent = nullptr) {
        return engine.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    }
    CallLog log; // outlives the engine, whose shutdown still logs
    Engine engine{EngineOptions{.seed = 1}};
};

TEST_F(Hierarchy, ChildHelpersAreQuietOnNullAndOutOfRange) {
    GameObject* tab = Make("Tab");
    GameObject* marker = Make("Selected", tab);
    GameObject* caption = Make("Caption", tab);
    GameObject* text = Make("Text", caption);
    // The reference is kept past its object, which gives ChildAt a target that existed once, next
    // to the plain null.
    Ref<GameObject> gone(Make("Gone"));
    engine.DestroyImmediate(gone.Get());

    struct Case {
        GameObject* found;
        GameObject* expected;
    };
    // The indices form a path, one level each: 1, 0 goes from tab to caption and on to text. A
    // step that finds no child ends with null, so in 5, 0, 1 the first index already decides the
    // result.
    for (auto [found, expected] : {Case{ChildAt(tab, 0), marker}, Case{ChildAt(tab, 1, 0), text},
                                   Case{ChildAt(tab, 2), nullptr}, Case{ChildAt(tab, -1), nullptr},
                                   Case{ChildAt(tab, 0, 0), nullptr}, Case{ChildAt(tab, 5, 0, 1), nullptr},
                                   Case{ChildAt(static_cast<GameObject*>(nullptr), 0), nullptr}, Case{ChildAt(gone, 0), nullptr}})
        EXPECT_EQ(found, expected);

    // The result tells whether a child was there to change. Only marker, at index 0, is switched
    // off, and caption keeps its state.
    EXPECT_TRUE(SetChildActive(tab, 0, false));
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_FALSE(SetChildActive(tab, 2, false));
    EXPECT_FALSE(SetChildActive(Ref<GameObject>(), 0, true));
    EXPECT_TRUE(caption->activeSelf());
}

TEST_F(Hierarchy, ChildrenKeepTheirOrderAndAreFoundByIndexNameAndPath) {
    GameObject* canvas = Make("Canvas");
    GameObject* home = Make("HomePage", canvas);
    GameObject* shop = Make("Shop", canvas);
    GameObject* buy = Make("Buy", shop);
    Transform& t = canvas->transform();

    EXPECT_EQ(t.childCount(), 2);
    EXPECT_EQ(t.GetChild(0), &home->transform());
    EXPECT_EQ(t.GetChild(1), &shop->transform());
    EXPECT_EQ(t.GetChild(2), nullptr);
    EXPECT_EQ(t.GetChild(-1), nullptr);
    EXPECT_EQ(t.Find("Shop"), &shop->transform());
    // A slash goes down one level, so Buy is reached through Shop although its bare name is not
    // found from here.
    EXPECT_EQ(t.Find("Shop/Buy"), &buy->transform());
    EXPECT_EQ(t.Find("Buy"), nullptr) << "Find looks at direct children only";
    EXPECT_EQ(t.Find("Shop/Nope"), nullptr);

    shop->transform().SetAsFirstSibling();
    EXPECT_EQ(t.GetChild(0), &shop->transform());
    EXPECT_EQ(home->transform().GetSiblingIndex(), 1);
    // An index past the end is clamped: with two children, 99 becomes 1.
    shop->transform().SetSiblingIndex(99);
    EXPECT_EQ(shop->transform().GetSiblingIndex(), 1);

    // A grandchild counts too: Buy is two levels below the canvas.
    EXPECT_TRUE(buy->transform().IsChildOf(t));
    EXPECT_FALSE(t.IsChildOf(buy->transform()));
    EXPECT_EQ(buy->transform().root(), &t);
}

TEST_F(Hierarchy, WorldPoseComposesThroughParents) {
    GameObject* parent = Make("parent");
    parent->transform().SetPosition({1, 0, 0});
    parent->transform().SetRotation(Quat::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = Make("child", parent);
    child->transform().SetLocalPosition({0, 0, 1});

    // yaw 90 turns +z into +x; scale 2 doubles the offset.
    EXPECT_TRUE(Near(child->transform().position(), Vector3(3, 0, 0)));
    EXPECT_TRUE(Near(child->transform().forward(), Vec3::right));
    // The same yaw carries +x to -z, so the child's right side points back.
    EXPECT_TRUE(Near(child->transform().right(), Vec3::back));
    EXPECT_TRUE(Near(child->transform().up(), Vec3::up));
    EXPECT_TRUE(Near(child->transform().lossyScale(), Vector3(2, 2, 2)));
    EXPECT_TRUE(Near(child->transform().eulerAngles(), Vector3(0, 90, 0)));

    Transform& c = child->transform();
    // Directions are only rotated, vectors are also scaled by 2, and points get the child's
    // position on top: 3 + 2 = 5 on x. Each inverse must give back the input.
    EXPECT_TRUE(Near(c.TransformDirection(Vec3::forward), Vec3::right));
    EXPECT_TRUE(Near(c.InverseTransformDirection(Vec3::right), Vec3::forward));
    EXPECT_TRUE(Near(c.TransformVector(Vec3::forward), Vector3(2, 0, 0)));
    EXPECT_TRUE(Near(c.InverseTransformVector(Vector3(2, 0, 0)), Vec3::forward));
    EXPECT_TRUE(Near(c.TransformPoint(Vec3::forward), Vector3(5, 0, 0)));
    EXPECT_TRUE(Near(c.InverseTransformPoint(Vector3(5, 0, 0)), Vec3::forward));
    // With w at 1 the matrix adds the translation, so the result must equal that of
    // TransformPoint.
    glm::vec4 viaMatrix = c.localToWorldMatrix() * glm::vec4(0, 0, 1, 1);
    EXPECT_TRUE(Near(Vector3(viaMatrix), Vector3(5, 0, 0)));

    // From the parent at (1, 0, 0) the offset is (0, 4, 0); the yaw leaves it alone, and dividing
    // by the scale 2 gives a local height of 2.
    child->transform().SetPosition({1, 4, 0});
    EXPECT_TRUE(Near(child->transform().localPosition(), Vector3(0, 2, 0)));
    // To face along the world axes the child has to undo its parent's 90 degree yaw, hence -90.
    child->transform().SetRotation(Quat::identity);
    EXPECT_TRUE(Near(child->transform().localRotation(), Quat::Euler(0, -90, 0)));
}

TEST_F(Hierarchy, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    auto makeParent = [&] {
        GameObject* p = Make("parent");
        p->transform().SetPosition({1, 0, 0});
        p->transform().SetRotation(Quat::Euler(0, 90, 0));
        p->transform().SetLocalScale({2, 2, 2});
        return p;
    };
    GameObject* kept = Make("kept");
    kept->transform().SetPosition({0, 0, 5});
    GameObject* parentA = makeParent();
    kept->transform().SetParent(&parentA->transform());
    EXPECT_TRUE(Near(kept->transform().position(), Vector3(0, 0, 5)));
    EXPECT_TRUE(Near(kept->transform().rotation(), Quat::identity));
    EXPECT_TRUE(Near(kept->transform().lossyScale(), Vec3::one));
    // The offset from the parent is (-1, 0, 5). Undoing yaw 90 gives (-5, 0, -1), and dividing by
    // the scale 2 gives (-2.5, 0, -0.5). The local scale becomes 1 / 2 for the same reason.
    EXPECT_TRUE(Near(kept->transform().localPosition(), Vector3(-2.5f, 0, -0.5f)));
    EXPECT_TRUE(Near(kept->transform().localScale(), Vector3(0.5f, 0.5f, 0.5f)));

    GameObject* moved = Make("moved");
    moved->transform().SetPosition({0, 0, 5});
    GameObject* parentB = makeParent();
    // With false the local values stay and the world pose follows: 5 is doubled to 10, turned from
    // z to x, and added to the parent's 1, which makes 11.
    moved->transform().SetParent(&parentB->transform(), false);
    EXPECT_TRUE(Near(moved->transform().localPosition(), Vector3(0, 0, 5)));
    EXPECT_TRUE(Near(moved->transform().position(), Vector3(11, 0, 0)));

    moved->transform().SetParent(nullptr);
    EXPECT_EQ(moved->transform().parent(), nullptr);
    EXPECT_TRUE(Near(moved->transform().position(), Vector3(11, 0, 0)));
    EXPECT_EQ(parentB->transform().childCount(), 0);
}

TEST_F(Hierarchy, SetParentRefusesACycle) {
    GameObject* a = Make("a");
    GameObject* b = Make("b", a);
    // b is already below a, so this would close a loop. The call is ignored and both parent links
    // stay as they were; making a its own parent is refused likewise.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
    a->transform().SetParent(&a->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST_F(Hierarchy, ReparentingUnderAnInactiveParentDisablesAndBack) {
    GameObject* off = Make("off");
    off->SetActive(false);
    GameObject* on = Make("on");
    GameObject* child = Make("child");
    child->AddComponent<Probe>("C", log);

    // Awake ran when the Probe was added to the active child, so each move only toggles: OnDisable
    // under the inactive parent, OnEnable under the active one. No frame runs here, hence no
    // Start.
    child->transform().SetParent(&off->transform());
    child->transform().SetParent(&on->transform());
    EXPECT_EQ(log, (CallLog{"C:Awake", "C:OnEnable", "C:OnDisable", "C:OnEnable"}));
}

TEST_F(Hierarchy, MovingAndTurning) {
    GameObject* go = Make("go");
    Transform& t = go->transform();
    t.SetRotation(Quat::Euler(0, 90, 0));
    t.Translate({0, 0, 2});
    EXPECT_TRUE(Near(t.position(), Vector3(2, 0, 0))) << "Self space moves along the own forward";
    t.Translate({0, 0, 2}, Space::World);
    EXPECT_TRUE(Near(t.position(), Vector3(2, 0, 2)));

    t.SetRotation(Quat::identity);
    t.Rotate({0, 90, 0});
    t.Rotate({90, 0, 0}); // self: pitch about the turned right axis
    EXPECT_TRUE(Near(t.forward(), Vec3::down));
    // At a pitch of 90, yaw and roll turn about the same axis, so several angle triples describe
    // this pose; the one with zero roll is expected.
    EXPECT_TRUE(Near(t.eulerAngles(), Vector3(90, 90, 0)));
    t.SetRotation(Quat::identity);
    t.Rotate(Vec3::up, 90, Space::World);
    EXPECT_TRUE(Near(t.forward(), Vec3::right));

    t.SetPosition({1, 0, 0});
    t.SetRotation(Quat::identity);
    // Both the position and the facing turn: (1, 0, 0) swings round the origin to (0, 0, -1), and
    // forward goes from +z to +x.
    t.RotateAround(Vec3::zero, Vec3::up, 90);
    EXPECT_TRUE(Near(t.position(), Vector3(0, 0, -1)));
    EXPECT_TRUE(Near(t.forward(), Vec3::right));

    t.SetPosition({0, 0, 0});
    t.LookAt(Vector3(0, -5, 5)); // 45 degrees down, straight ahead
    EXPECT_TRUE(Near(t.eulerAngles(), Vector3(45, 0, 0)));
    t.LookAt(Vector3(-3, 0, 0));
    // Facing -x is a yaw of -90, reported as 270.
    EXPECT_TRUE(Near(t.eulerAngles(), Vector3(0, 270, 0)));
    t.LookAt(Vector3(0, 0, 0)); // at its own position: unchanged
    EXPECT_TRUE(Near(t.eulerAngles(), Vector3(0, 270, 0)));

    t.SetForward(Vec3::back);
    EXPECT_TRUE(Near(t.forward(), Vec3::back));
    t.SetLocalEulerAngles({10, 20, 30});
    EXPECT_TRUE(Near(t.localEulerAngles(), Vector3(10, 20, 30)));
}

TEST_F(Hierarchy, VersionMarksEveryChangeOfTheLocalPose) {
    Transform& t = Make("go")->transform();
    uint32_t v = t.version();
    t.SetLocalPosition({1, 2, 3});
    EXPECT_GT(t.version(), v);
    v = t.version();
    t.Rotate({0, 10, 0});
    EXPECT_GT(t.version(), v);
    v = t.version();
    // Passing false leaves the local values as they are, yet the change of parent alone must raise
    // the version.
    t.SetParent(&Make("p")->transform(), false);
    EXPECT_GT(t.version(), v);
}

// Empty types, told apart by the lookups through their type alone.
class Marker : public Component {};
class OtherMarker : public Component {};

TEST_F(Hierarchy, ComponentLookupsAlongTheHierarchy) {
    GameObject* root = Make("root");
    GameObject* mid = Make("mid", root);
    GameObject* leafA = Make("leafA", mid);
    GameObject* leafB = Make("leafB", mid);
    Marker* onRoot = root->AddComponent<Marker>();
    Marker* onA = leafA->AddComponent<Marker>();
    Marker* onB = leafB->AddComponent<Marker>();
    OtherMarker* other = mid->AddComponent<OtherMarker>();

    EXPECT_EQ(root->GetComponent<OtherMarker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<OtherMarker>(), other);
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(), onA) << "depth first, in child order";
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{onRoot, onA, onB}));
    // The walk goes upwards: leafB has no OtherMarker, its parent mid has.
    EXPECT_EQ(leafB->GetComponentInParent<OtherMarker>(), other);
    EXPECT_EQ(leafB->GetComponentInParent<Marker>(), onB) << "the object itself first";
    EXPECT_EQ(mid->GetComponentInParent<Marker>(), onRoot);
    EXPECT_EQ(onA->GetComponent<Component>(), onA);

    leafA->SetActive(false);
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(), onB);
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(true), onA);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{onRoot, onB}));
    // The object the search starts from is skipped as well when inactive; mid carries no Marker,
    // so root's is the answer. Passing true lets it count again.
    EXPECT_EQ(leafA->GetComponentInParent<Marker>(), onRoot) << "inactive objects are skipped";
    EXPECT_EQ(leafA->GetComponentInParent<Marker>(true), onA);
}

TEST_F(Hierarchy, NameTagAndLayer) {
    engine.SetLayerName(8, "Player");
    GameObject* go = Make("go");
    go->SetTag("Enemy");
    EXPECT_TRUE(go->CompareTag("Enemy"));
    go->SetLayer(engine.NameToLayer("Player"));
    EXPECT_EQ(go->layer(), 8);
    go->SetLayer(32);
    EXPECT_EQ(go->layer(), 8) << "out-of-range layers are refused";
    EXPECT_EQ(engine.LayerToName(0), "Default");
    // A name without a layer gives -1 instead of an error.
    EXPECT_EQ(engine.NameToLayer("Nope"), -1);
    EXPECT_EQ(engine.LayerToName(40), "");
}

} // namespace
} // namespace bf::test
