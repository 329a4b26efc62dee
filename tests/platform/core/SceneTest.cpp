// Scenes loaded by name or index, single and additive, the objects kept across loads,
// templates, and finding objects.
#include <gtest/gtest.h>

#include "NearlyEqual.h"
#include "Probe.h"
#include "platform/core/Time.h"
#include "support/LogCapture.h"

namespace bf::test {
namespace {

// Seconds handed to each stepped frame.
constexpr float kFrame = 0.1f;

class Scenes : public ::testing::Test {
protected:
    // The order of registration sets the build indices the tests rely on: Menu 0, Game 1, Map1 2.
    // Nothing is created until a scene is loaded, because the objects are made inside the builder.
    Scenes() {
        // Each scene has one root named after it, with a probe of that name.
        for (const char* name : {"Menu", "Game", "Map1"})
            engine.RegisterScene(name, [this, name](Scene&) {
                // The captured name points to a string literal, so it stays valid when the builder
                // runs long after the loop has ended.
                engine.CreateGameObject(std::string(name) + "Root")->AddComponent<Probe>(name, log);
            });
    }
    // Finds the probe through the root's name, so it returns null unless that scene is loaded and
    // its root is active. Callers use the result unchecked and must load the scene first.
    Probe* ProbeOf(const char* scene) {
        GameObject* root = engine.Find(std::string(scene) + "Root");
        return root ? root->GetComponent<Probe>() : nullptr;
    }
    CallLog log; // outlives the engine, whose shutdown still logs
    // Declared after the log because members are destroyed in reverse order, and the probes keep a
    // plain pointer to that log.
    Engine engine{EngineOptions{.seed = 1}};
};

TEST_F(Scenes, SingleLoadReplacesTheSceneAtTheEndOfTheFrame) {
    // Called between frames, so the scene is there on the next line without stepping a frame.
    engine.LoadSceneNow("Menu");
    ASSERT_NE(engine.activeScene(), nullptr);
    EXPECT_EQ(engine.activeScene()->name(), "Menu");
    EXPECT_EQ(engine.activeScene()->buildIndex(), 0);
    engine.StepFrames(3, kFrame);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.3f, 1e-5f);

    // The request comes in the middle of a frame. The old scene must still get its LateUpdate, and
    // be fully torn down before the new one wakes.
    ProbeOf("Menu")->on["Update"] = [](Probe& self) { self.engine().LoadScene("Game"); };
    log.clear();
    engine.Frame(kFrame);
    EXPECT_EQ(Only(log, {"Update", "LateUpdate", "OnDisable", "OnDestroy", "Awake", "OnEnable"}),
              (CallLog{"Menu:Update", "Menu:LateUpdate", "Menu:OnDisable", "Menu:OnDestroy",
                       "Game:Awake", "Game:OnEnable"}));
    EXPECT_EQ(engine.activeScene()->name(), "Game");
    EXPECT_EQ(engine.activeScene()->buildIndex(), 1);
    EXPECT_EQ(engine.GetSceneByName("Menu"), nullptr);
    EXPECT_EQ(engine.loadedScenes().size(), 1u);
    // The swap comes after the frame's time has advanced, so the new scene starts at 0 and does
    // not inherit that 0.1.
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0f, 1e-6f);

    log.clear();
    engine.Frame(kFrame);
    // Start waits for the first full frame after the load, although Awake and OnEnable ran during
    // it.
    EXPECT_EQ(Only(log, {"Start"}), (CallLog{"Game:Start"}));
}

TEST_F(Scenes, DontDestroyOnLoadKeepsARootAndItsChildrenAcrossSingleLoads) {
    engine.LoadSceneNow("Menu");
    GameObject* ads = engine.CreateGameObject("AdManager");
    GameObject* banner = engine.CreateGameObject("Banner", &ads->transform());
    engine.DontDestroyOnLoad(ads);
    engine.DontDestroyOnLoad(banner); // refused: not a root, and harmless
    // These handles read null once their object is destroyed and do not keep it alive, so they can
    // be tested after the load where raw pointers could not.
    Ref<GameObject> rAds(ads), rBanner(banner), rMenu(engine.Find("MenuRoot"));

    engine.LoadScene("Game");
    engine.Frame(kFrame);
    EXPECT_TRUE(rAds);
    EXPECT_TRUE(rBanner);
    EXPECT_FALSE(rMenu);
    EXPECT_EQ(ads->scene(), &engine.dontDestroyScene());
    EXPECT_EQ(banner->scene(), &engine.dontDestroyScene());
    // The banner moved along with its parent but is not a root, so it is missing from this list.
    EXPECT_EQ(engine.dontDestroyScene().GetRootGameObjects(), std::vector<GameObject*>{ads});

    engine.LoadScene("Menu");
    engine.Frame(kFrame);
    EXPECT_TRUE(rAds) << "kept across every later load";
}

// Leaves debris when it dies (an explosion, a dropped gun), which leaves more, `depth` deep.
class Debris : public Component {
public:
    // Set after AddComponent returns, which is early enough because it is read no sooner than
    // OnDestroy.
    int depth = 1;
    // Creates its successor while its own object is being destroyed. Depth 3 therefore yields
    // three more objects, with depths 2, 1 and 0, and the last leaves nothing.
    void OnDestroy() override {
        if (depth > 0)
            engine().CreateGameObject("Debris")->AddComponent<Debris>()->depth = depth - 1;
    }
};

TEST_F(Scenes, ObjectsCreatedWhileTheirSceneUnloadsGoWithIt) {
    engine.LoadSceneNow("Game");
    engine.Find("GameRoot")->AddComponent<Debris>()->depth = 3;
    Ref<Scene> game = engine.activeScene();

    engine.LoadScene("Menu");
    engine.Frame(kFrame);
    EXPECT_FALSE(game) << "a handle to an unloaded scene reads null";
    EXPECT_EQ(engine.Find("Debris"), nullptr) << "debris of the unloading scene is unloaded with it";
    // Just the new scene's root remains, so no link of the debris chain slipped into Menu.
    ASSERT_EQ(engine.AllGameObjects().size(), 1u);
    EXPECT_EQ(engine.AllGameObjects()[0]->scene(), engine.activeScene());
}

TEST_F(Scenes, ASceneThatNeverStopsCreatingLeavesObjectsWithoutAScene) {
    LogCapture logs;
    engine.LoadSceneNow("Game");
    // Far deeper than the unload is willing to follow, which forces it to give up and log the
    // message checked below.
    engine.Find("GameRoot")->AddComponent<Debris>()->depth = 1000;

    engine.LoadScene("Menu");
    engine.Frame(kFrame);
    EXPECT_NE(logs.Text().find("'Game' kept creating objects while unloading"), std::string::npos) << logs.Text();
    GameObject* left = engine.Find("Debris");
    ASSERT_NE(left, nullptr);
    // A null handle is the expected result: the survivor can still be found, but must not point to
    // the destroyed scene.
    if (Ref<Scene> scene = left->scene())
        ADD_FAILURE() << "its scene is gone, yet it names '" << scene->name() << "'";
    EXPECT_EQ(engine.activeScene()->name(), "Menu");
    // The leftover debris must not be adopted by the scene that replaced its own.
    EXPECT_EQ(engine.activeScene()->GetRootGameObjects().size(), 1u);
}

TEST_F(Scenes, AdditiveLoadKeepsTheActiveSceneAndUnloadsAlone) {
    engine.LoadSceneNow("Game");
    engine.LoadScene("Map1", LoadSceneMode::Additive);
    EXPECT_EQ(engine.GetSceneByName("Map1"), nullptr) << "not before the end of the frame";
    engine.Frame(kFrame);

    Scene* game = engine.GetSceneByName("Game");
    Scene* map = engine.GetSceneByName("Map1");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(engine.activeScene(), game);
    EXPECT_EQ(engine.loadedScenes(), (std::vector<Ref<Scene>>{game, map}));
    // Objects made by a scene's builder belong to the scene being loaded, even though Game stays
    // the active one.
    EXPECT_EQ(engine.Find("Map1Root")->scene(), map);
    EXPECT_EQ(engine.Find("GameRoot")->scene(), game);
    EXPECT_EQ(engine.CreateGameObject("spawned")->scene(), game) << "new roots go to the active scene";

    Ref<GameObject> mapRoot(engine.Find("Map1Root"));
    engine.UnloadScene("Map1");
    engine.Frame(kFrame);
    EXPECT_FALSE(mapRoot);
    EXPECT_EQ(engine.GetSceneByName("Map1"), nullptr);
    EXPECT_EQ(engine.activeScene(), game);
    EXPECT_NE(engine.Find("GameRoot"), nullptr);
}

// Covers an unknown name, an index past the end, a negative index, the immediate load and the
// unload. The frame that follows gives any wrongly queued request the chance to take effect.
TEST_F(Scenes, UnknownScenesAreRefusedAndNothingChanges) {
    engine.LoadSceneNow("Game");
    engine.LoadScene("Nope");
    engine.LoadScene(99);
    engine.LoadScene(-1);
    engine.LoadSceneNow("Nope");
    engine.UnloadScene("Nope");
    engine.Frame(kFrame);
    EXPECT_EQ(engine.activeScene()->name(), "Game");
    EXPECT_EQ(engine.loadedScenes().size(), 1u);
    // The index is known from registration alone; Map1 has not been loaded at this point.
    EXPECT_EQ(engine.SceneBuildIndex("Map1"), 2);
    EXPECT_EQ(engine.SceneBuildIndex("Nope"), -1);

    engine.LoadScene(2);
    engine.Frame(kFrame);
    EXPECT_EQ(engine.activeScene()->name(), "Map1");
}

TEST_F(Scenes, LoadRequestedWhileLoadingWaitsForTheNextFrame) {
    engine.RegisterScene("Logo", [this](Scene&) {
        // The action is attached after AddComponent, so it can fire only because Awake waits until
        // the scene's builder has returned.
        engine.CreateGameObject("logo")->AddComponent<Probe>("Logo", log)->on["Awake"] =
            [](Probe& self) { self.engine().LoadScene("Menu"); };
    });
    engine.LoadScene("Logo");
    engine.Frame(kFrame);
    // Menu was requested during this frame's load, yet Logo stays active until the next frame
    // ends.
    EXPECT_EQ(engine.activeScene()->name(), "Logo");
    engine.Frame(kFrame);
    EXPECT_EQ(engine.activeScene()->name(), "Menu");
}

TEST_F(Scenes, LoadSceneNowDuringAFrameIsDeferredToItsEnd) {
    engine.LoadSceneNow("Menu");
    engine.CreateGameObject("bystander")->AddComponent<Probe>("bystander", log);
    ProbeOf("Menu")->on["Update"] = [](Probe& self) {
        // Makes the request a single one. Probe runs a copy of the action, so removing the map
        // entry during the call does not destroy the running function.
        self.on.erase("Update");
        self.engine().LoadSceneNow("Game");
    };
    log.clear();
    engine.Frame(kFrame);
    // The bystander's hooks after the request show that the rest of the frame runs undisturbed
    // before Game wakes.
    EXPECT_EQ(Only(log, {"Update", "LateUpdate", "Awake"}),
              (CallLog{"Menu:Update", "bystander:Update", "Menu:LateUpdate", "bystander:LateUpdate",
                       "Game:Awake"}));
    EXPECT_EQ(engine.activeScene()->name(), "Game");
}

// Records what Awake could see, so a test can tell settings made before it from those made after.
class Gun : public Component {
public:
    int damage = 1;
    int damageAtAwake = 0;
    Vector3 positionAtAwake{};
    Transform* parentAtAwake = nullptr;
    void Awake() override {
        damageAtAwake = damage;
        positionAtAwake = transform().position();
        parentAtAwake = transform().parent();
    }
};

TEST_F(Scenes, TemplatesAreConfiguredAndPlacedBeforeAwake) {
    engine.RegisterTemplate("Gun", [](GameObject& root) {
        root.transform().SetPosition({9, 9, 9}); // the caller's pose wins
        root.AddComponent<Gun>()->damage = 25;
    });
    GameObject* hand = engine.CreateGameObject("hand");
    hand->transform().SetPosition({0, 1, 0});
    // The position is in world space: with the hand at (0, 1, 0), world (1, 2, 3) becomes local
    // (1, 1, 3).
    GameObject* gun = engine.Instantiate("Gun", {1, 2, 3}, Quat::Euler(0, 90, 0), &hand->transform());
    ASSERT_NE(gun, nullptr);
    Gun* g = gun->GetComponent<Gun>();
    // 25 and not the default 1 shows that the builder finished before Awake ran.
    EXPECT_EQ(g->damageAtAwake, 25);
    EXPECT_TRUE(Near(g->positionAtAwake, Vector3(1, 2, 3)));
    EXPECT_EQ(g->parentAtAwake, &hand->transform());
    EXPECT_TRUE(Near(gun->transform().localPosition(), Vector3(1, 1, 3)));
    EXPECT_TRUE(Near(gun->transform().rotation(), Quat::Euler(0, 90, 0)));
    EXPECT_EQ(gun->name(), "Gun");

    EXPECT_TRUE(engine.HasTemplate("Gun"));
    EXPECT_FALSE(engine.HasTemplate("Nope"));
    EXPECT_EQ(engine.Instantiate("Nope"), nullptr);
}

TEST_F(Scenes, NestedTemplatesWakeTogetherAfterTheOuterBuilder) {
    engine.RegisterTemplate("Gun", [this](GameObject& root) { root.AddComponent<Probe>("gun", log); });
    engine.RegisterTemplate("Player", [this](GameObject& root) {
        root.AddComponent<Probe>("player", log);
        GameObject* gun = engine.Instantiate("Gun", &root.transform());
        EXPECT_TRUE(log.empty()) << "the inner template waits for the outer builder";
        // Relabelled after the inner Instantiate returned; the new label in the log shows that the
        // outer builder can still configure the inner object before it wakes.
        gun->GetComponent<Probe>()->label = "configured gun";
    });
    engine.Instantiate("Player");
    // Each object gets Awake and OnEnable as a pair, the outer one first.
    EXPECT_EQ(log, (CallLog{"player:Awake", "player:OnEnable", "configured gun:Awake",
                            "configured gun:OnEnable"}));
}

TEST_F(Scenes, InstantiateUnderAnInactiveParentWaitsForActivation) {
    engine.RegisterTemplate("Gun", [this](GameObject& root) { root.AddComponent<Probe>("gun", log); });
    GameObject* holster = engine.CreateGameObject("holster");
    holster->SetActive(false);
    engine.Instantiate("Gun", &holster->transform());
    // Not even Awake has run: an object under an inactive parent stays asleep until the parent is
    // activated.
    EXPECT_TRUE(log.empty());
    holster->SetActive(true);
    EXPECT_EQ(log, (CallLog{"gun:Awake", "gun:OnEnable"}));
}

// Has no behaviour; it gives the type searches something that nothing else in the fixture carries.
class Marker : public Component {};

TEST_F(Scenes, FindingByNamePathTagAndType) {
    GameObject* canvas = engine.CreateGameObject("Canvas");
    GameObject* home = engine.CreateGameObject("HomePage", &canvas->transform());
    GameObject* hidden = engine.CreateGameObject("Hidden");
    hidden->SetActive(false);
    GameObject* second = engine.CreateGameObject("Canvas");
    // Tagged in a different order from creation, so the tag search below shows that results follow
    // creation.
    for (GameObject* go : {canvas, second, home})
        go->SetTag("UI");
    Marker* m1 = canvas->AddComponent<Marker>();
    Marker* m2 = hidden->AddComponent<Marker>();
    Marker* m3 = home->AddComponent<Marker>();
    Marker* m4 = second->AddComponent<Marker>();

    EXPECT_EQ(engine.Find("Canvas"), canvas) << "the first in creation order";
    EXPECT_EQ(engine.Find("Canvas/HomePage"), home);
    EXPECT_EQ(engine.Find("HomePage"), home);
    EXPECT_EQ(engine.Find("Hidden"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(engine.Find("Nope"), nullptr);
    EXPECT_EQ(engine.FindWithTag("UI"), canvas);
    EXPECT_EQ(engine.FindGameObjectsWithTag("UI"), (std::vector<GameObject*>{canvas, home, second}));
    EXPECT_EQ(engine.FindWithTag("Nope"), nullptr);

    EXPECT_EQ(engine.FindObjectsOfType<Marker>(), (std::vector<Marker*>{m1, m3, m4}));
    // The order is that in which the components were added: m2 comes before m3, although home was
    // created before hidden.
    EXPECT_EQ(engine.FindObjectsOfType<Marker>(true), (std::vector<Marker*>{m1, m2, m3, m4}));
    EXPECT_EQ(engine.FindObjectOfType<Marker>(), m1);

    // The order survives destruction and the compaction that follows it.
    engine.Destroy(m1);
    engine.Frame(kFrame);
    // Added to the oldest object, yet it must be listed last because it is the newest component.
    Marker* m5 = canvas->AddComponent<Marker>();
    EXPECT_EQ(engine.FindObjectsOfType<Marker>(true), (std::vector<Marker*>{m2, m3, m4, m5}));
    engine.Destroy(canvas);
    EXPECT_EQ(engine.Find("Canvas"), canvas) << "still there until the end of the frame";
    engine.Frame(kFrame);
    EXPECT_EQ(engine.Find("Canvas"), second);
    // Destroying canvas takes its child home along, so m3 disappears together with m5.
    EXPECT_EQ(engine.FindObjectsOfType<Marker>(true), (std::vector<Marker*>{m2, m4}));
}

} // namespace
} // namespace bf::test
