#include <cmath>

#include "CharacterScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Physics.h"

namespace bf::test {
namespace {

struct MovementTest : CharacterScene {
    Player* player = nullptr;
    void SetUp() override {
        OpenStage();
        player = Spawn();
        engine->StepFrames(30); // settle on the floor
    }
    Vector3 Position() const { return player->transform().position(); }
};

TEST_F(MovementTest, TheFigureStandsOnTheFloorAsTheLocalPlayer) {
    EXPECT_TRUE(player->isMainPlayer);
    EXPECT_TRUE(player->_isGrounded);
    EXPECT_NEAR(Position().y, 0, 0.05f);
    EXPECT_EQ(match().mainPlayer.Get(), player);
    EXPECT_EQ(Layer0(*player), "Idle");
    EXPECT_EQ(player->transform().GetChild(1)->gameObject().name(), "Body");
    EXPECT_FLOAT_EQ(player->rotX, 21);
}

// The movement stick's angle decides the gait; later tests override earlier ones, so at
// exactly 45° the strafe wins; a stick along one axis leaves the gait as it was.
TEST_F(MovementTest, StickAngleTable) {
    struct Row {
        float h, v;
        const char* state;
        bool walking, walkL, walkR;
    };
    const Row rows[] = {
        {0.3f, 1, "Walk_Static", true, false, false},        // -17°: forward
        {0.3f, -1, "WalkBack_Static", true, false, false},   // back
        {-1, 0.3f, "WalkLeft_Static", true, true, false},    // +73°: left
        {1, -0.3f, "WalkRight_Static", true, false, true},   // -107°: right
        {-0.7f, 0.7f, "WalkLeft_Static", true, true, false}, // exactly 45°: strafe left wins
        {0.7f, 0.7f, "WalkRight_Static", true, false, true}, // exactly -45°: strafe right wins
        {0, 1, "Idle", false, false, false},                 // one axis: gait unchanged
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "stick " << r.h << ", " << r.v);
        const Vector3 before = Position();
        Hold(move, r.h, r.v);
        engine->StepFrames(40);
        EXPECT_EQ(Layer0(*player), r.state);
        EXPECT_EQ(player->isWalking, r.walking);
        auto* anim = player->GetComponent<Animator>();
        EXPECT_EQ(anim->GetBool("WalkL"), r.walkL);
        EXPECT_EQ(anim->GetBool("WalkR"), r.walkR);
        // The body moves along the stick whatever the gait.
        const Vector3 moved = Position() - before;
        EXPECT_GT(Vec3::Magnitude({moved.x, 0, moved.z}), 0.5f);
        Release(move);
        engine->StepFrames(40);
        EXPECT_EQ(Layer0(*player), "Idle");
        EXPECT_FALSE(player->isWalking);
    }
}

TEST_F(MovementTest, AHeldRunButtonWalksForwardUntilRunStaticThenRuns) {
    Press(run);
    engine->StepFrames(1);
    EXPECT_TRUE(player->isWalking);
    EXPECT_FALSE(player->isRuning);
    EXPECT_NEAR(Speed(*player), 0.475f, 1e-4f);
    engine->StepFrames(1); // 0.594: past the threshold, the animator switches
    EXPECT_EQ(Layer0(*player), "Run_Static");
    EXPECT_FALSE(player->isRuning);
    engine->StepFrames(1);
    EXPECT_TRUE(player->isRuning);
    engine->StepFrames(60);
    const Vector3 v = player->GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(Vec3::Magnitude({v.x, 0, v.z}), player->runningSpeed, 0.1f);
    EXPECT_FLOAT_EQ(Speed(*player), 1);
    // The footsteps follow the state.
    auto* steps = player->mainAudioSource.Get();
    EXPECT_TRUE(steps->isPlaying());
    EXPECT_EQ(steps->clip, player->runningSound);
    Lift(run);
    engine->StepFrames(60);
    EXPECT_FALSE(player->isRuning);
    EXPECT_EQ(Layer0(*player), "Idle");
    EXPECT_FALSE(steps->isPlaying());
}

TEST_F(MovementTest, AJumpInTheAirIsDiscarded) {
    Click(jump);
    engine->StepFrames(1);
    auto* body = player->GetComponent<Rigidbody>();
    EXPECT_FALSE(player->_isGrounded);
    EXPECT_NEAR(body->velocity().y, player->jumpForce, 0.2f); // mass 1: 3.8 m/s up
    engine->StepFrames(10);
    const float rising = body->velocity().y;
    Click(jump);
    engine->StepFrames(1);
    EXPECT_FALSE(player->isPressButtonJump);
    EXPECT_FALSE(player->isJump);
    EXPECT_LT(body->velocity().y, rising); // no second impulse
    EXPECT_TRUE(player->secondAudioSource->isPlaying());
    EXPECT_EQ(player->secondAudioSource->clip, player->jumpSound);
    engine->StepFrames(120);
    EXPECT_TRUE(player->_isGrounded);
    EXPECT_NEAR(Position().y, 0, 0.05f);
}

// In the air a wall within 4 % of the radius stops the drive; on the ground it is not tested.
TEST_F(MovementTest, TheWallTestActsOnlyInTheAir) {
    GameObject* wall = engine->CreateGameObject("Wall");
    wall->transform().SetPosition({0, 1.5f, 0.5f + 0.01f + 0.25f});
    wall->AddComponent<BoxCollider>()->SetSize({4, 3, 0.5f});
    engine->StepFrames(1);
    EXPECT_FALSE(player->CheckCollisionsWithWalls({0, 0, 1}));
    player->transform().SetPosition({0, 0.5f, 0}); // in the air, clear of the floor
    Physics::SyncTransforms();
    player->_isGrounded = false;
    EXPECT_TRUE(player->CheckCollisionsWithWalls({0, 0, 1}));
    EXPECT_FALSE(player->CheckCollisionsWithWalls({0, 0, -1}));
}

// A later character replaces the jump and aim listeners and adds its own run entries,
// while the entries of the one before stay inert once it is gone.
TEST_F(MovementTest, ALaterCharacterRebindsTheHud) {
    const size_t entries = run->triggers.size();
    engine->DestroyImmediate(&player->gameObject());
    player = Spawn();
    engine->StepFrames(2);
    EXPECT_EQ(jump->onClick.listenerCount(), 1);
    EXPECT_EQ(aim->onClick.listenerCount(), 1);
    EXPECT_EQ(run->triggers.size(), entries + 2);
    Press(run);
    engine->StepFrames(1);
    EXPECT_TRUE(player->isPressButtonRun);
    Lift(run);
    engine->StepFrames(1);
    EXPECT_FALSE(player->isPressButtonRun);
}

} // namespace
} // namespace bf::test
