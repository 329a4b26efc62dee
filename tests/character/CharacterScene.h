#pragma once
// A character in a real gameplay scene, headless: the scene's controller and HUD canvas,
// a floor, the scene camera with its follow component, and a stand-in for the match HUD's
// controls (the sticks, the jump, aim and run controls, the two bars) until the HUD's own
// arrive. The character is the real "Player" template; sticks and buttons are driven by
// pointer events through the event system, as a finger would.
#include <string>

#include "character/MainCamera.h"
#include "character/Player.h"
#include "content/MenuBuilder.h"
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

    // Opens `scene` and adds the floor, the camera and the stand-in controls.
    G& OpenStage(const std::string& scene = "OfflineGameplay") {
        G& g = Open(scene);
        if (scene == "OfflineGameplay")
            ClearOfflineMission();
        GameObject* floor = engine->CreateGameObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
        // The scene's own camera, with its follow component.
        GameObject* cam = engine->Find("Main Camera");
        camera = cam->GetComponent<Camera>();
        follow = cam->GetComponent<MainCamera>();
        BuildControls(engine->Find("Canvas")); // the HUD canvas
        return g;
    }

    void BuildControls(GameObject* canvas) {
        menukit::MenuBuilder ui(*engine);
        auto stick = [&](const char* name, Vector2 at) {
            GameObject* area = ui.Rect(name, canvas, {0, 0}, at, {200, 200});
            ui.Paint(area, {1, 1, 1, 0.2f}, SpriteShape::None);
            return area->AddComponent<Joystick>();
        };
        move = stick("JoystickMovement", {200, 200});
        look = stick("JoystickRoateCamera", {1080, 200});
        fire = stick("FireButton", {1080, 480});
        jump = ui.MakeButton("JumpButton", canvas, {0, 0}, {640, 100}, {120, 80}, {1, 1, 1, 1}, nullptr, [] {});
        aim = ui.MakeButton("AimButton", canvas, {0, 0}, {800, 100}, {120, 80}, {1, 1, 1, 1}, nullptr, [] {});
        GameObject* runArea = ui.Rect("RunButton", canvas, {0, 0}, {200, 520}, {160, 120});
        ui.Paint(runArea, {1, 1, 1, 0.2f}, SpriteShape::None);
        run = runArea->AddComponent<EventTrigger>();
        auto bar = [&](const char* name, float y) {
            GameObject* holder = ui.Rect(name, canvas, {0, 1}, {640, y}, {1215, 60});
            GameObject* fill = ui.Rect("Bar", holder, {0, 0.5f}, {0, 0}, {1215, 60});
            ui.Label("Text", holder, "", 24);
            return fill->GetComponent<RectTransform>();
        };
        hpBar = bar("HP", -120);
        spBar = bar("SP", -190);
    }

    // The "Player" template at `position`, wired to the stand-in controls.
    Player* Spawn(Vector3 position = {0, 0, 0}, int team = 0, const char* name = "Player") {
        GameObject* go = engine->Instantiate(name, position, Quaternion(1, 0, 0, 0));
        auto* p = go->GetComponent<Player>();
        p->idTeam = team;
        p->joystickMovement = move;
        p->joystickRoateCamera = look;
        p->fireButton = fire;
        p->jumpButton = jump;
        p->aimButton = aim;
        p->runButton = run;
        p->hpBar = hpBar;
        p->spBar = spBar;
        return p;
    }

    // --- Fingers ---------------------------------------------------------------------------
    static Vector2 Centre(Component* widget) {
        return widget->GetComponent<RectTransform>()->worldRect().center();
    }
    static float Radius(Component* widget) {
        Vector2 size = widget->GetComponent<RectTransform>()->worldRect().size();
        return std::min(size.x, size.y) / 2;
    }
    // Holds `stick` at (h, v), each -1..1, with finger `finger`.
    void Hold(Joystick* stick, float h, float v, int finger = 1) {
        auto& events = *engine->Get<EventSystem>();
        const Vector2 c = Centre(stick);
        if (!stick->isPressed())
            events.PointerDown(finger, c);
        events.PointerMove(finger, c + Vector2(h, v) * Radius(stick));
    }
    void Release(Joystick* stick, int finger = 1) {
        engine->Get<EventSystem>()->PointerUp(finger, Centre(stick));
    }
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
