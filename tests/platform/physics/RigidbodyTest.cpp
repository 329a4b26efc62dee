/*
 * Steps bodies under gravity, forces, constraints and direct transform writes, then compares where
 * they end up with values worked out from the 0.02 s step. Control runs both ways: the simulation
 * writes a dynamic body's pose to its transform, and a write to the transform by a test is taken
 * up by the body in the next step. Later tests put several child colliders under one body and
 * check which object, layer and body each contact or ray hit is credited to. Tolerances are tight
 * where one step has an exact answer and loose where contacts settle.
 */
#include "PhysicsFixture.h"

namespace bf::test {
namespace {

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, CapsuleFallsAndRestsOnBox) {
    Floor();
    GameObject* character = engine.CreateGameObject("Character");
    character->transform().SetPosition({0, 4, 0});
    auto* capsule = character->AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 1, 0}); // feet at the object's origin
    auto* body = character->AddComponent<Rigidbody>();
    // Without this the capsule could tip over and its origin would no longer be at its feet.
    body->SetFreezeRotation(true);
    auto* log = character->AddComponent<ContactLog>();

    Steps(150);

    EXPECT_NEAR(character->transform().position().y, 0.0f, 0.03f);
    EXPECT_NEAR(Vec3::Magnitude(body->velocity()), 0.0f, 0.05f);
    EXPECT_EQ(log->Count("CollisionEnter Floor"), 1);
    EXPECT_EQ(log->Count("CollisionExit"), 0);
    // Falling 4 m takes about 0.9 s, or 45 of the 150 steps, which leaves some 105 steps of
    // contact. A higher drop or fewer steps would break this bound.
    EXPECT_GT(log->Count("CollisionStay Floor"), 100);
    // Stops the test before the index below could read an empty list.
    ASSERT_FALSE(log->firstContacts.empty());
    EXPECT_NEAR(log->firstContacts[0].normal.y, 1.0f, 1e-3f); // from the floor toward the capsule
    // It met the floor falling: about sqrt(2 g h) for a 4 m drop.
    EXPECT_NEAR(log->collisions[0].relativeVelocity.y, -std::sqrt(2 * 9.81f * 4), 0.6f);
    EXPECT_EQ(capsule->attachedRigidbody(), body);
}

// For mass 2 and a push of 10 the modes give 0.1, 0.2, 5 and 10 m/s: only Force and Impulse divide
// by the mass, and only Force and Acceleration scale with the step. Gravity is off so that nothing
// else changes the velocity.
TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected; // velocity after one 0.02 s step, mass 2, push 10
    } cases[] = {
        {ForceMode::Force, 10.0f / 2 * kStep},
        {ForceMode::Acceleration, 10.0f * kStep},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        GameObject* ball = Ball("Ball", {0, 10, 0}, 0.5f, false);
        auto* body = ball->GetComponent<Rigidbody>();
        body->SetMass(2);
        body->AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        // A force lasts one step only.
        Steps(1);
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        // The next ball is made at the same place, so this one must be gone before then.
        engine.DestroyImmediate(ball);
    }
}

TEST_F(RigidbodyTest, FrozenAxesHoldAndDragSlows) {
    GameObject* ball = Ball("Ball", {0, 10, 0});
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetConstraints(FreezePositionY | FreezeRotation);
    body->SetDrag(2);
    body->SetVelocity({5, 3, 0});
    body->SetAngularVelocity({0, 4, 0});
    Steps(1);
    EXPECT_FLOAT_EQ(ball->transform().position().y, 10.0f); // neither gravity nor the push moved it up
    EXPECT_EQ(body->angularVelocity(), Vector3(0, 0, 0));
    // Drag divides the speed by 1 + drag * step: 5 / 1.04 = 4.808. The tolerance is tight enough
    // to reject 5 * (1 - 0.04) = 4.8.
    EXPECT_NEAR(body->velocity().x, 5.0f / (1 + 2 * kStep), 1e-3f);
    EXPECT_TRUE(Quat::Approximately(ball->transform().rotation(), Quat::identity));
}

// Constraints set on a body in motion must also cancel the speed it already has. After ten steps
// the ball falls at about 2 m/s, which would carry it on if only new forces were blocked.
TEST_F(RigidbodyTest, AxesFrozenWhileMovingStopAtOnce) {
    GameObject* ball = Ball("Ball", {0, 10, 0});
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetVelocity({2, 0, 1});
    body->SetAngularVelocity({0, 4, 3});
    Steps(10); // falling, sliding and spinning

    body->SetConstraints(FreezePositionY | FreezePositionX | FreezeRotationY);
    // Taken after the constraints are set and before the next step, so even one more step of drift
    // along a frozen axis would show.
    Vector3 at = ball->transform().position();
    Vector3 spin = body->angularVelocity();
    Steps(10);
    EXPECT_FLOAT_EQ(ball->transform().position().y, at.y);
    EXPECT_FLOAT_EQ(ball->transform().position().x, at.x);
    // At 1 m/s, ten steps cover about 0.2 m.
    EXPECT_GT(ball->transform().position().z, at.z + 0.1f); // the free axis keeps going
    EXPECT_FLOAT_EQ(body->velocity().y, 0.0f);
    EXPECT_FLOAT_EQ(body->angularVelocity().y, 0.0f);
    EXPECT_NEAR(body->angularVelocity().z, spin.z, 0.1f);
}

TEST_F(RigidbodyTest, TransformWritesTeleportPositionAndRotationSeparately) {
    Floor();
    GameObject* ball = Ball("Ball", {0, 0.5f, 0});
    auto* body = ball->GetComponent<Rigidbody>();
    Steps(10);

    ball->transform().SetPosition({3, 5, 0});
    Steps(1);
    EXPECT_NEAR(body->position().x, 3.0f, 1e-4f);
    EXPECT_LT(body->position().y, 5.0f); // falling from the new place
    // One step of gravity from rest moves the ball only 9.81 * 0.02 * 0.02 = 0.004 m, so a drop of
    // 0.1 would mean that it kept some other speed.
    EXPECT_GT(body->position().y, 4.9f);

    // Turning by the transform keeps the simulated position.
    Steps(10);
    // Some 11 steps after the teleport the ball has dropped only about 0.26 m, so it is still well
    // clear of the floor and must be lower again one step later.
    Vector3 before = body->position();
    ball->transform().SetRotation(Quat::Euler(0, 90, 0));
    Steps(1);
    EXPECT_TRUE(Quat::Approximately(body->rotation(), Quat::Euler(0, 90, 0)));
    EXPECT_LT(body->position().y, before.y); // still falling, not put back
}

TEST_F(RigidbodyTest, KinematicBodyMovesToTargetAndPushesDynamicOnes) {
    Floor();
    GameObject* pusher = StaticBox("Pusher", {-3, 0.5f, 0}, {1, 1, 1});
    auto* kinematic = pusher->AddComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);
    GameObject* ball = Ball("Ball", {0, 0.5f, 0});

    for (int i = 1; i <= 100; ++i) {
        // Each target is computed from the start, not from the current position, so rounding
        // errors do not add up. The box advances 0.05 m a step, or 2.5 m/s, and ends at -3 + 5 =
        // 2.
        kinematic->MovePosition({-3 + 0.05f * i, 0.5f, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 2.0f, 1e-4f);
    // The front face of the box ends at 2.5 and the ball began at 0, so it can only be here if it
    // was pushed.
    EXPECT_GT(ball->transform().position().x, 2.4f); // shoved ahead of the box
    // The box touches the floor all the way, yet contacts must not lift or sink a kinematic body.
    EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-5f);
}

TEST_F(RigidbodyTest, KinematicBodyTeleportedByItsTransformFlingsNothing) {
    // A kinematic box written far across the floor lands against a resting ball: a
    // teleport is a placement, not a 10 m move within one step.
    Floor();
    GameObject* box = StaticBox("Box", {-10, 0.5f, 0}, {1, 1, 1});
    auto* kinematic = box->AddComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);
    GameObject* ball = Ball("Ball", {0.95f, 0.5f, 0});
    Steps(20);

    // The right face lands at 0.5 while the ball reaches back to 0.45, an overlap of 0.05. Taken
    // as a motion, 10 m in one step would be 500 m/s, and the ball would be struck at that speed.
    box->transform().SetPosition({0, 0.5f, 0});
    Steps(1);
    EXPECT_NEAR(box->transform().position().x, 0.0f, 1e-5f);
    EXPECT_LT(Vec3::Magnitude(ball->GetComponent<Rigidbody>()->velocity()), 5.0f);
    Steps(50);
    EXPECT_LT(ball->transform().position().x, 3.0f); // eased out of the overlap, no more
}

TEST_F(RigidbodyTest, DestroyedBodyLeavesItsCollidersStatic) {
    Floor();
    GameObject* ball = Ball("Ball", {0, 5, 0});
    auto* sphere = ball->GetComponent<SphereCollider>();
    // Lets the ball pick up speed first, so that any motion left after the body is gone would
    // show.
    Steps(10);
    engine.Destroy(ball->GetComponent<Rigidbody>());
    Steps(1);
    // Read after the step that follows Destroy, so the height is compared only across steps
    // without a body.
    float y = ball->transform().position().y;
    Steps(20);
    EXPECT_EQ(sphere->attachedRigidbody(), nullptr);
    EXPECT_FLOAT_EQ(ball->transform().position().y, y);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, Vec3::down, hit));
    EXPECT_EQ(hit.collider.Get(), sphere);
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST_F(RigidbodyTest, ChildCollidersFormOneCompoundBody) {
    Floor();
    GameObject* root = engine.CreateGameObject("Root");
    root->transform().SetPosition({0, 3, 0});
    auto* body = root->AddComponent<Rigidbody>();
    body->SetFreezeRotation(true);
    GameObject* left = StaticBox("Left", {-1, 3, 0}, {1, 1, 1});
    GameObject* right = StaticBox("Right", {1, 3, 0}, {1, 1, 1});
    // Parenting keeps the world position. If the 3 became a local height instead, the root would
    // come to rest 3 m lower, at -2.5.
    left->transform().SetParent(&root->transform());
    right->transform().SetParent(&root->transform());
    auto* rootLog = root->AddComponent<ContactLog>();
    auto* leftLog = left->AddComponent<ContactLog>();

    Steps(100);
    EXPECT_EQ(left->GetComponent<BoxCollider>()->attachedRigidbody(), body);
    EXPECT_NEAR(root->transform().position().y, 0.5f, 0.03f); // both boxes rest on the floor
    EXPECT_NEAR(left->transform().position().x, -1.0f, 1e-3f);
    // The body's object hears of each child's contact; the child of its own.
    EXPECT_EQ(rootLog->Count("CollisionEnter Floor"), 2);
    // The log on one child must not hear of its sibling's landing, while the root above counts
    // both.
    EXPECT_EQ(leftLog->Count("CollisionEnter Floor"), 1);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 10, 0}, Vec3::down, hit));
    // The hit names the transform of the child that was struck, not of the body's object;
    // rigidbody() leads to the body.
    EXPECT_EQ(hit.transform(), &right->transform());
    EXPECT_EQ(hit.rigidbody(), body);
}

TEST_F(RigidbodyTest, CompoundChildrenCollideByTheirOwnLayers) {
    GameObject* floor = Floor();
    auto* floorLog = floor->AddComponent<ContactLog>();
    GameObject* root = engine.CreateGameObject("Character");
    root->transform().SetPosition({0, 3, 0});
    root->AddComponent<Rigidbody>()->SetFreezeRotation(true);
    StaticBox("Feet", {0, 3, 0}, {1, 1, 1})->transform().SetParent(&root->transform());
    // Spans 1.5 to 0.5 below the root. If it met the floor, the root would come to rest at 1.5
    // instead of 0.5.
    GameObject* hitbox = StaticBox("Hitbox", {0, 2, 0}, {0.5f, 1, 0.5f}); // hangs below the feet
    hitbox->SetLayer(8);
    hitbox->transform().SetParent(&root->transform());
    Physics::IgnoreLayerCollision(8, 0);

    Steps(100);
    // Standing on its feet, the hitbox sunk into the floor unnoticed.
    EXPECT_NEAR(root->transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(floorLog->Count("CollisionEnter Feet"), 1);
    EXPECT_EQ(floorLog->Count("CollisionEnter Hitbox"), 0);
}

TEST_F(RigidbodyTest, InterpolationMovesTheTransformEveryFrame) {
    GameObject* ball = Ball("Ball", {0, 100, 0});
    ball->GetComponent<Rigidbody>()->SetInterpolation(RigidbodyInterpolation::Interpolate);
    // Calls StepFrames directly because Steps would run one physics step in each frame. These 12
    // frames make 0.1 s, which gives the ball some speed and past poses to blend between before
    // the checks begin.
    engine.StepFrames(12, 1.0f / 120); // physics steps on 2 or 3 frames out of 5
    float last = ball->transform().position().y;
    for (int i = 0; i < 12; ++i) {
        engine.StepFrames(1, 1.0f / 120);
        float y = ball->transform().position().y;
        // The strict comparison is the point: without interpolation, a frame that runs no physics
        // step would show the same height again.
        EXPECT_LT(y, last) << "frame " << i;
        last = y;
    }
}

} // namespace
} // namespace bf::test
