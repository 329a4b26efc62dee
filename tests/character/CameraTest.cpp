/*
 * Checks how the local character drives the scene camera: which anchor it follows, how wide and
 * how shifted its view is, and how the look input turns and bends the body. The fixture opens the
 * stage and spawns one character, and each test then feeds it through HUD widgets, stored settings
 * or direct fields. Frames must be stepped between an input and its check, because the character
 * applies input while the engine runs.
 */
#include <cmath>
#include <limits>

#include "CharacterScene.h"
#include "character/CharacterAnimator.h"
#include "platform/render/Light.h"
#include "platform/render/RenderTexture.h"
#include "profile/Prefs.h"
#include "profile/ProfileKeys.h"

namespace bf::test {
namespace {

struct CameraTest : CharacterScene {
    Player* player = nullptr;
    void SetUp() override {
        OpenStage();
        player = Spawn();
        engine->StepFrames(30);
    }
    // A smaller sensor width narrows the view, so aiming shows up here as a lower number.
    float Width() const { return camera->sensorSize.x; }
    // The gun position hangs below the right hand, so its world direction includes the spine's
    // bend as well as the arm's pose. A positive y means the muzzle points upward.
    Vector3 MuzzleForward() {
        return player->transform().Find("Figure")->Find(
            "Hips_jnt/Spine_jnt/Shoulder_Right_jnt/Arm_Right_jnt/Forearm_Right_jnt/Hand_Right_jnt/listPositionGun/"
            "PositionGun0")->forward();
    }
};

TEST_F(CameraTest, TheCameraFollowsTheAnchorsAndTheSceneLightIsGone) {
    EXPECT_EQ(follow->positionCamera.Get(), player->positionCamera.Get());
    EXPECT_EQ(player->camera.Get(), camera);
    engine->StepFrames(120);
    EXPECT_LT(Vec3::Distance(camera->transform().position(), player->positionCamera->transform().position()), 0.05f);
    EXPECT_FALSE(match().mainDirectionalLight);
    EXPECT_TRUE(player->directionalLight);
    // The mini-map camera draws into the HUD's picture; without one it stays off.
    auto* mini = player->miniMapCamera->GetComponent<Camera>();
    EXPECT_TRUE(mini->enabled());
    EXPECT_EQ(mini->targetTexture, match().miniMapTexture);
    EXPECT_TRUE(mini->orthographic);
    engine->DestroyImmediate(&player->gameObject());
    // Cleared before the new spawn, so that this character never sees a picture to draw into.
    match().miniMapTexture = nullptr;
    player = Spawn();
    engine->StepFrames(2);
    EXPECT_FALSE(player->miniMapCamera->GetComponent<Camera>()->enabled());
}

// Each pull is a Lerp of 0.2 a frame; walking and running pull toward the idle width too,
// so the width settles between the two targets.
TEST_F(CameraTest, SensorWidthsSettle) {
    struct Row {
        const char* gait;
        float h, v;
        bool runButton, aiming;
        float width;
    };
    // Two pulls of 0.2 leave 0.8 * 0.8 = 0.64 of the old width, hence the division by 0.36. The
    // settled width is (0.16 * a + 0.2 * b) / 0.36, with b the later target: for walking forward,
    // 0.16 * 100 + 0.2 * 95 = 35.
    const Row rows[] = {
        {"idle", 0, 0, false, false, 95},
        {"walking forward", 0.3f, 1, false, false, 35.0f / 0.36f},     // 97.2
        {"walking backward", 0.3f, -1, false, false, 32.12f / 0.36f},  // 89.2
        {"running", 0, 0, true, false, 39.0f / 0.36f},                 // 108.3
        {"aiming", 0, 0, false, true, 40},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.gait);
        if (r.h != 0 || r.v != 0)
            Hold(move, r.h, r.v);
        if (r.runButton)
            Press(run);
        if (r.aiming)
            Click(aim);
        engine->StepFrames(120);
        EXPECT_NEAR(Width(), r.width, 0.05f);
        EXPECT_EQ(player->isAiming, r.aiming);
        if (r.aiming) {
            EXPECT_NEAR(camera->lensShift.x, 0.09f, 1e-3f);
        }
        Release(move);
        Lift(run);
        // The aim button toggles, so only the aiming row clicks again; a click in another row
        // would switch aiming on.
        if (r.aiming)
            Click(aim);
        engine->StepFrames(120);
        // Back at the idle width, so no row starts from the previous one's zoom.
        EXPECT_NEAR(Width(), 95, 0.05f);
    }
}

TEST_F(CameraTest, PressingAimTwiceDriftsTheLensBackByAFifthAFrame) {
    Click(aim);
    engine->StepFrames(60);
    ASSERT_NEAR(camera->lensShift.x, 0.09f, 1e-3f);
    Click(aim);
    engine->StepFrames(1);
    const float first = camera->lensShift.x;
    engine->StepFrames(1);
    EXPECT_FALSE(player->isAiming);
    // Comparing two successive frames tests the rate alone, whatever the shift was after the
    // first: 0.09 would become 0.072.
    EXPECT_NEAR(camera->lensShift.x, first * 0.8f, 1e-5f);
}

// Absent (read as 0) keeps 100; the settings page writes 200..1400; a tampered non-finite
// or negative value keeps what was there.
TEST_F(CameraTest, SensitivityFromTheStore) {
    EXPECT_FLOAT_EQ(player->rotationSpeedX, 800); // the settings' first-run value
    // A fresh character is needed here, since a stored 0 would leave the old one at 800.
    engine->DestroyImmediate(&player->gameObject());
    Prefs::Set(key::Sensitivity, 0.0f);
    player = Spawn();
    engine->StepFrames(2);
    EXPECT_FLOAT_EQ(player->rotationSpeedX, 100);
    struct Row {
        float stored, applied;
    };
    // The order matters: the rejected values expect 1400 only because the second row left it
    // there.
    const Row rows[] = {{200, 200}, {1400, 1400}, {std::numeric_limits<float>::quiet_NaN(), 1400},
                        {std::numeric_limits<float>::infinity(), 1400}, {-5, 1400}, {0, 1400}};
    for (const Row& r : rows) {
        Prefs::Set(key::Sensitivity, r.stored);
        engine->StepFrames(1);
        EXPECT_FLOAT_EQ(player->rotationSpeedX, r.applied) << r.stored;
    }
    // Applied: a full look stick and the fire button's stick add up in one frame.
    const float yaw = player->rotY;
    Hold(look, 1, 0, 2);
    Hold(fire, 1, 0, 3);
    engine->StepFrames(1);
    // Both sticks at full give 2 * 1400 / 120, about 23.3 degrees.
    EXPECT_NEAR(player->rotY - yaw, 2 * 1400 / 120.0f, 0.5f);
    EXPECT_TRUE(std::isfinite(player->transform().eulerAngles().y));
}

// rotX 0 bends the upper body up to 0.35, 50 down to -0.6, and the muzzle follows.
TEST_F(CameraTest, PitchTableClampAndTheMuzzleFollows) {
    player->GetComponent<Animator>()->SetInteger("WeaponType_int", kWeaponTypeAuto);
    struct Row {
        float rotX, clamped, bend;
    };
    // The bend is linear, 0.35 - 0.019 * rotX, so 21 gives 0.35 - 0.399 = -0.049. The last two
    // rows lie outside 0..50 and must be clamped before the bend is taken.
    const Row rows[] = {{0, 0, 0.35f}, {50, 50, -0.6f}, {21, 21, -0.049f}, {-30, 0, 0.35f}, {90, 50, -0.6f}};
    float upward = 0, downward = 0;
    for (const Row& r : rows) {
        player->rotX = r.rotX;
        engine->StepFrames(1);
        EXPECT_FLOAT_EQ(player->rotX, r.clamped);
        EXPECT_NEAR(player->GetComponent<Animator>()->GetFloat("Body_Vertical_f"), r.bend, 1e-4f);
        if (r.rotX == 0)
            upward = MuzzleForward().y;
        if (r.rotX == 50)
            downward = MuzzleForward().y;
    }
    EXPECT_GT(upward, 0.3f);
    EXPECT_LT(downward, -0.5f);
    // The chest's hit box bends with the spine.
    Transform* torso = player->listBodyCollider->transform().Find("Torso");
    Transform* spine = player->transform().Find("Figure/Hips_jnt/Spine_jnt");
    EXPECT_LT(Vec3::Distance(torso->up(), spine->up()), 1e-3f);
    EXPECT_GT(torso->up().z, 0.5f); // bent forward, looking down
}

TEST_F(CameraTest, DeathSetsTheDeathViewAtOnce) {
    Click(aim);
    engine->StepFrames(30);
    ASSERT_LT(Width(), 60);
    player->hp = 0;
    engine->StepFrames(2);
    EXPECT_TRUE(player->isDeath);
    EXPECT_FALSE(player->isAiming);
    EXPECT_FALSE(player->isPressButtonAim);
    // Two pulls of 0.2 from about 40 would only reach about 60, so an exact 95 shows that the
    // width is set, not eased.
    EXPECT_FLOAT_EQ(Width(), 95);
    EXPECT_FLOAT_EQ(camera->lensShift.x, 0);
    EXPECT_EQ(follow->positionCamera.Get(), player->positionDeath.Get());
}

} // namespace
} // namespace bf::test
