#pragma once
// A character in a real gameplay scene, headless: the scene's controller, HUD and camera,
// and a floor. The character is the real "Player" template; the HUD's sticks and buttons
// are driven by pointer events through the event system, as a finger would.
#include <string>

#include "character/MainCamera.h"
#include "character/Player.h"
#include "content/MapScene.h"
#include "match/ForceFieldEffect.h"
#include "match/MatchScene.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bf::test {

struct CharacterScene : testing::Test, MatchScene {
    Camera* camera = nullptr;
    MainCamera* follow = nullptr;
    Joystick *move = nullptr, *look = nullptr, *fire = nullptr;
    Button *jump = nullptr, *aim = nullptr;
    EventTrigger* run = nullptr;
    RectTransform *hpBar = nullptr, *spBar = nullptr;

    // Opens `scene` and adds a floor; the camera and controls are the scene's own.
    G& OpenStage(const std::string& scene = "OfflineGameplay") {
        G& g = Open(scene);
        if (scene == "OfflineGameplay")
            ClearOfflineMission(); // the waves and the scene's own spawn of the local player
        // The scene brings its level's map; a stage is the bare floor below instead, so the
        // map goes at once, and with its team lists the scene's own spawn of a character.
        for (int id = 0; id < kArenaCount; ++id)
            if (GameObject* map = engine->Find(ArenaDataName(id)))
                engine->DestroyImmediate(map);
        engine->StepSeconds(1.2f); // past the fade-in, which takes the touches until it ends
        GameObject* floor = engine->CreateGameObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
        camera = g.mainCamera.Get();
        follow = camera ? camera->GetComponent<MainCamera>() : nullptr;
        EXPECT_TRUE(follow) << "the scene camera follows with MainCamera";
        move = g.joystickMovement.Get();
        look = g.joystickRoateCamera.Get();
        fire = g.fireButton.Get();
        jump = g.jumpButton.Get();
        aim = g.aimButton.Get();
        run = g.runButton.Get();
        hpBar = g.hpBar.Get();
        spBar = g.spBar.Get();
        return g;
    }

    // The "Player" template at `position`; a local character takes the HUD when it spawns.
    Player* Spawn(Vector3 position = {0, 0, 0}, int team = 0, const char* name = "Player") {
        GameObject* go = engine->Instantiate(name, position, Quaternion(1, 0, 0, 0));
        auto* p = go->GetComponent<Player>();
        p->idTeam = team;
        return p;
    }

    // A zone at `centre` whose edge marker lies `radius` away; it measures itself and
    // becomes the controller's forceField on its first frame.
    ForceFieldEffect* AddZone(Vector3 centre, float radius) {
        GameObject* go = engine->CreateGameObject("ForceField");
        go->transform().SetPosition(centre);
        engine->CreateGameObject("Edge", &go->transform())->transform().SetLocalPosition({radius, 0, 0});
        return go->AddComponent<ForceFieldEffect>();
    }

    // --- Fingers (the sticks' Hold and Release are MatchScene's) ----------------------------
    void Press(Component* widget, int finger = 5) { engine->Get<EventSystem>()->PointerDown(finger, Centre(widget)); }
    void Lift(Component* widget, int finger = 5) { engine->Get<EventSystem>()->PointerUp(finger, Centre(widget)); }
    void Click(Component* widget, int finger = 6) {
        Press(widget, finger);
        Lift(widget, finger);
    }

    static std::string Layer0(const Player& p) {
        const Animator* a = p.GetComponent<Animator>();
        return std::string(a->GetLayerPose(0).state);
    }
    static float Speed(const Player& p) { return p.GetComponent<Animator>()->GetFloat("Speed_f"); }
    std::string TextOfBar(RectTransform* bar) {
        return bar->transform().parent()->GetChild(1)->gameObject().GetComponent<Text>()->text;
    }
};

} // namespace bf::test
