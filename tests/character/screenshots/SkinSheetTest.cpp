// The 14 skins and a figure's poses drawn by the game in a window (the X display, or
// SDL's offscreen driver). Set BOXFIRE_SHOT_DIR to keep the sheets for a look.
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "character/CharacterAnimator.h"
#include "character/Player.h"
#include "character/SkinPlayer.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "support/WindowedGame.h"

namespace bf::test {
namespace {

// Spawns figures on a lit floor in a real window, photographs them and checks that each figure can
// be told from its background. SetUp builds the set, Figure adds one character with a chosen skin,
// and a test then aims the camera, takes the picture with Shot and hands it to ExpectDrawn. The
// camera must stay put between the picture and that check, because ExpectDrawn projects the
// figures through it afterwards.
class SkinSheet : public WindowedGame<::testing::Test> {
protected:
    SkinSheet() : WindowedGame("character", 2) {}

    void SetUp() override {
        OpenWindow();
        // A skip raised inside OpenWindow returns only from that call, so SetUp has to ask before
        // it touches the engine.
        if (IsSkipped())
            return;
        engine->RegisterScene("SkinSheet", [](Scene&) {});
        engine->LoadSceneNow("SkinSheet");
        GameObject* floor = engine->CreateGameObject("Floor");
        // The cube is 1 high and centred at -0.5, so its top face lies at height 0, where the
        // figures are placed.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->transform().SetLocalScale({40, 1, 40});
        floor->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Cube),
                                          std::make_shared<Material>(Color{0.55f, 0.6f, 0.5f, 1}));
        floor->AddComponent<BoxCollider>();
        GameObject* sun = engine->CreateGameObject("Sun");
        sun->transform().SetEulerAngles({50, 150, 0});
        auto* light = sun->AddComponent<Light>();
        light->shadows = true;
        GameObject* cam = engine->CreateGameObject("Main Camera");
        camera = cam->AddComponent<Camera>();
    }

    // A figure that is nobody's local player, out of its spawn protection.
    Player* Figure(Vector3 at, int skin, float yaw = 0) {
        GameObject* go = engine->Instantiate("Player", at, glm::angleAxis(glm::radians(yaw), Vector3(0, 1, 0)));
        auto* p = go->GetComponent<Player>();
        p->idTeam = 1;
        p->onceTimeImmortal = false;
        engine->StepFrames(1);
        // The skin goes on after a first frame, so nothing the character does in that frame can
        // replace it.
        p->GetComponent<SkinPlayer>()->SetSkinInGameplay(skin);
        return p;
    }

    // Every figure's chest is drawn: its colour is not the sky above it.
    void ExpectDrawn(const Picture& p, const std::vector<Player*>& figures) {
        for (Player* f : figures) {
            // Two pixels per figure are compared, 1.35 and 3.2 above its feet. Both points must
            // fall inside the picture.
            const Vector3 chest = camera->WorldToScreenPoint(f->transform().position() + Vector3(0, 1.35f, 0));
            const Vector3 sky = camera->WorldToScreenPoint(f->transform().position() + Vector3(0, 3.2f, 0));
            const Color a = p.At(int(chest.x), int(chest.y)), b = p.At(int(sky.x), int(sky.y));
            // The differences of the three channels are summed and alpha is left out, so a change
            // of 0.11 in red alone is enough.
            EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 0.1f) << f->idSkin;
        }
    }

    // Belongs to the "Main Camera" object and is null until SetUp has made it.
    Camera* camera = nullptr;
};

TEST_F(SkinSheet, FourteenSkins) {
    std::vector<Player*> figures;
    // Ids 0 to 6 form the front row and the rest stand 3.2 behind, shifted by 0.8 into the gaps.
    // Id 9 gives 9 % 7 = 2, so x = (2 - 3) * 1.6 + 0.8 = -0.8.
    for (int id = 0; id < SkinPlayer::kSkinCount; ++id)
        figures.push_back(Figure({(id % 7 - 3) * 1.6f + (id < 7 ? 0.0f : 0.8f), 0, id < 7 ? 0.0f : -3.2f}, id, id < 7 ? 0.0f : 30.0f));
    camera->transform().SetPosition({0, 5.5f, 9.5f});
    camera->transform().LookAt(Vector3(0.4f, 0.6f, -1.6f));
    for (int id = 0; id < SkinPlayer::kSkinCount; ++id)
        EXPECT_EQ(figures[static_cast<size_t>(id)]->GetComponent<SkinPlayer>()->idSkin, id);
    ExpectDrawn(Shot("skins"), figures);
}

TEST_F(SkinSheet, WalkingAimingReloadingAndDying) {
    struct Pose {
        const char* name;
        float speed, bodyVertical;
        bool reload, death;
    };
    // The order of the rows matters: rows 0 and 3 are read back by index as the walk and the
    // reload, and the last row is dropped before the drawing check.
    const Pose poses[] = {{"walk", 0.45f, -0.05f, false, false},
                          {"aim up", 0, 0.35f, false, false},
                          {"aim down", 0, -0.6f, false, false},
                          {"reload", 0, -0.05f, true, false},
                          {"death", 0, 0, false, true}};
    std::vector<Player*> figures;
    // Five figures 2.2 apart run from -4.4 to 4.4, centred on the point the camera looks at.
    float x = -4.4f;
    for (const Pose& pose : poses) {
        Player* p = Figure({x, 0, 0}, 0);
        x += 2.2f;
        auto* anim = p->GetComponent<Animator>();
        anim->SetInteger("WeaponType_int", kWeaponTypeAuto);
        anim->SetFloat("Speed_f", pose.speed);
        anim->SetFloat("Body_Vertical_f", pose.bodyVertical);
        anim->SetBool("Reload_b", pose.reload);
        // Death is not set as an animator value: the health goes to zero and the character's own
        // handling brings the fall.
        if (pose.death)
            p->hp = 0;
        figures.push_back(p);
    }
    // Side-on, so that the pitch and the fall read.
    camera->transform().SetPosition({9, 2.2f, 6});
    camera->transform().LookAt(Vector3(0, 1.0f, 0));
    // 27 frames: long enough for the walk to be entered, short enough for the reload to be still
    // playing when the states are read.
    engine->StepSeconds(0.45f, 1.0f / 60);
    EXPECT_EQ(figures[0]->GetComponent<Animator>()->GetLayerPose(0).state, "Walk_Static");
    EXPECT_EQ(figures[3]->GetComponent<Animator>()->GetLayerPose(5).state, "Character_Auto_Reload");
    figures.pop_back(); // the fallen one lies below the chest height
    ExpectDrawn(Shot("poses"), figures);
}

} // namespace
} // namespace bf::test
