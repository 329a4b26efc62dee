#include "PhysicsFixture.h"

namespace bf::test {
namespace {

class ContactTest : public PhysicsTest {
protected:
    // A trigger volume at the origin and a weightless ball gliding through it along x.
    GameObject* volume = StaticBox("Volume", {0, 0, 0}, {2, 2, 2}, true);
    ContactLog* volumeLog = volume->AddComponent<ContactLog>();

    GameObject* Glider(float x, float speed) {
        GameObject* ball = Ball("Ball", {x, 0, 0}, 0.25f, false);
        ball->GetComponent<Rigidbody>()->SetVelocity({speed, 0, 0});
        return ball;
    }
};

TEST_F(ContactTest, TriggerReportsEnterStayAndExitOnceEach) {
    GameObject* ball = Glider(-3, 5);
    auto* ballLog = ball->AddComponent<ContactLog>();
    Steps(80); // 8 m: in at x = -1.25, out at 1.25

    for (ContactLog* log : {volumeLog, ballLog}) {
        const std::string other = log == volumeLog ? "Ball" : "Volume";
        EXPECT_EQ(log->Count("TriggerEnter " + other), 1);
        EXPECT_EQ(log->Count("TriggerExit " + other), 1);
        // 2.5 m at 5 m/s: about 25 steps inside.
        EXPECT_NEAR(log->Count("TriggerStay " + other), 24, 2);
        EXPECT_EQ(log->events.front(), "TriggerEnter " + other);
        EXPECT_EQ(log->events.back(), "TriggerExit " + other);
        EXPECT_EQ(log->Count("Collision"), 0);
    }
    EXPECT_NEAR(ball->transform().position().x, 5.0f, 1e-3f); // a trigger pushes nothing
}

TEST_F(ContactTest, LeavingTheWorldInsideATriggerEndsWithOneExit) {
    enum How { DestroyObject, Deactivate, DisableCollider, DestroyBody };
    for (How how : {DestroyObject, Deactivate, DisableCollider, DestroyBody}) {
        volumeLog->events.clear();
        Ref<GameObject> ball = Glider(0, 0);
        Steps(5);
        ASSERT_EQ(volumeLog->Count("TriggerEnter Ball"), 1) << how;
        switch (how) {
        case DestroyObject: engine.Destroy(ball); break;
        case Deactivate: ball->SetActive(false); break;
        case DisableCollider: ball->GetComponent<SphereCollider>()->SetEnabled(false); break;
        // Without its body the ball is static, and statics do not meet static triggers.
        case DestroyBody: engine.Destroy(ball->GetComponent<Rigidbody>()); break;
        }
        Steps(10);
        EXPECT_EQ(volumeLog->Count("TriggerExit Ball"), 1) << how;
        EXPECT_EQ(volumeLog->events.back(), "TriggerExit Ball") << how;
        if (ball)
            engine.DestroyImmediate(ball);
        Steps(1);
    }
}

// Destroys the other object at once when entering, as a careless handler might.
class Destroyer : public Component {
public:
    int enters = 0;
    void OnTriggerEnter(Collider* other) override {
        ++enters;
        engine().DestroyImmediate(&other->gameObject());
    }
};

TEST_F(ContactTest, HandlersMayDestroyTheOtherObjectOutright) {
    auto* destroyer = volume->AddComponent<Destroyer>();
    Ref<GameObject> first = Glider(0, 0);
    first->AddComponent<ContactLog>(); // dies before its turn comes
    Ref<GameObject> second = Glider(0.5f, 0);
    second->SetName("Second");

    Steps(3);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(destroyer->enters, 2);
    // Destroyed inside the volume: each leaves with its exit, right after its enter.
    EXPECT_EQ(volumeLog->events, (std::vector<std::string>{"TriggerEnter Ball", "TriggerExit Ball",
                                                           "TriggerEnter Second", "TriggerExit Second"}));
}

// On its first enter, takes a collider out of the world: its own or another one.
class Ender : public Component {
public:
    Collider* target = nullptr;
    bool done = false;
    void OnTriggerEnter(Collider*) override {
        if (!done && target)
            target->SetEnabled(false);
        done = true;
    }
};

TEST_F(ContactTest, APairEndedBeforeItsEnterReachedASideSendsThatSideNoExit) {
    // Two balls enter the volume in the same step; the volume's pairs are handed out in
    // the order the balls were made, the volume's side of each pair first.
    enum Ends { SecondBall, TheVolume };
    for (Ends ends : {SecondBall, TheVolume}) {
        volumeLog->events.clear();
        volume->GetComponent<BoxCollider>()->SetEnabled(true);
        GameObject* first = Glider(0, 0);
        first->SetName("First");
        auto* firstLog = first->AddComponent<ContactLog>();
        GameObject* second = Glider(0.6f, 0); // clear of the first
        second->SetName("Second");
        auto* secondLog = second->AddComponent<ContactLog>();
        auto* ender = volume->AddComponent<Ender>();
        ender->target = ends == SecondBall ? static_cast<Collider*>(second->GetComponent<SphereCollider>())
                                           : volume->GetComponent<BoxCollider>();
        Steps(3);

        if (ends == SecondBall) {
            // The volume met the first ball, then the second left before it was met.
            EXPECT_EQ(volumeLog->events, (std::vector<std::string>{"TriggerEnter First", "TriggerStay First",
                                                                   "TriggerStay First"}));
            EXPECT_EQ(firstLog->events.front(), "TriggerEnter Volume");
            EXPECT_TRUE(secondLog->events.empty()) << secondLog->events.front();
        } else {
            // The volume left while handling its first enter: it had met only the first
            // ball, and neither ball had been told of it.
            EXPECT_EQ(volumeLog->events, (std::vector<std::string>{"TriggerEnter First"}));
            EXPECT_TRUE(firstLog->events.empty()) << firstLog->events.front();
            EXPECT_TRUE(secondLog->events.empty()) << secondLog->events.front();
        }
        engine.DestroyImmediate(first);
        engine.DestroyImmediate(second);
        engine.DestroyImmediate(ender);
        Steps(1);
    }
}

TEST_F(ContactTest, ABodyThatHeardAnEnterThroughAChildColliderHearsItsExit) {
    // A part of body A sits inside the volume; then it goes to body B, or A loses its body.
    enum Change { MoveToOtherBody, DestroyBody };
    for (Change change : {MoveToOtherBody, DestroyBody}) {
        volumeLog->events.clear();
        auto KinematicBody = [&](const std::string& name, Vector3 at) {
            GameObject* go = engine.CreateGameObject(name);
            go->transform().SetPosition(at);
            go->AddComponent<Rigidbody>()->SetIsKinematic(true);
            return go;
        };
        GameObject* a = KinematicBody("A", {-4, 0, 0});
        GameObject* b = KinematicBody("B", {4, 0, 0});
        auto* aLog = a->AddComponent<ContactLog>();
        auto* bLog = b->AddComponent<ContactLog>();
        GameObject* part = StaticBox("Part", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
        part->transform().SetParent(&a->transform());
        Steps(3);
        ASSERT_EQ(aLog->Count("TriggerEnter Volume"), 1) << change;

        if (change == MoveToOtherBody)
            part->transform().SetParent(&b->transform());
        else
            engine.Destroy(a->GetComponent<Rigidbody>());
        Steps(3);

        EXPECT_EQ(aLog->Count("TriggerExit Volume"), 1) << change;
        EXPECT_EQ(aLog->events.back(), "TriggerExit Volume") << change;
        if (change == MoveToOtherBody) {
            EXPECT_EQ(part->GetComponent<BoxCollider>()->attachedRigidbody(), b->GetComponent<Rigidbody>());
            EXPECT_EQ(bLog->Count("TriggerEnter Volume"), 1);
            EXPECT_EQ(bLog->Count("TriggerExit Volume"), 0);
            // The volume hears the part end with A before it starts with B.
            EXPECT_EQ(volumeLog->Count("TriggerExit Part"), 1);
            EXPECT_EQ(volumeLog->Count("TriggerEnter Part"), 2);
            EXPECT_EQ(volumeLog->events.back(), "TriggerStay Part");
        } else {
            EXPECT_TRUE(bLog->events.empty());
        }
        engine.DestroyImmediate(a);
        engine.DestroyImmediate(b);
        Steps(1);
    }
}

TEST_F(ContactTest, TriggerOnAKinematicBodyMovesWithItAndTellsBothObjects) {
    GameObject* enemy = engine.CreateGameObject("Enemy");
    enemy->transform().SetPosition({-5, 0, 5});
    auto* body = enemy->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    auto* enemyLog = enemy->AddComponent<ContactLog>();
    GameObject* attack = StaticBox("AttackBox", {-5, 0, 6}, {1, 1, 1}, true);
    attack->transform().SetParent(&enemy->transform());
    auto* attackLog = attack->AddComponent<ContactLog>();
    auto* playerLog = Ball("Player", {0, 0, 6}, 0.5f, false)->AddComponent<ContactLog>();

    for (int i = 1; i <= 50; ++i) { // sweeps the box past the player
        body->MovePosition({-5 + 0.2f * static_cast<float>(i), 0, 5});
        Steps(1);
    }
    EXPECT_EQ(attack->GetComponent<BoxCollider>()->attachedRigidbody(), body);
    EXPECT_NEAR(attack->GetComponent<BoxCollider>()->bounds().center.x, 5.0f, 1e-3f);
    for (ContactLog* log : {attackLog, enemyLog}) {
        EXPECT_EQ(log->Count("TriggerEnter Player"), 1);
        EXPECT_EQ(log->Count("TriggerExit Player"), 1);
    }
    EXPECT_EQ(playerLog->Count("TriggerEnter AttackBox"), 1);
    EXPECT_EQ(playerLog->Count("TriggerExit AttackBox"), 1);
}

TEST_F(ContactTest, SwitchingToTriggerLetsARestingBallFallThrough) {
    GameObject* floor = Floor();
    auto* floorLog = floor->AddComponent<ContactLog>();
    GameObject* ball = Ball("Ball", {0, 0.5f, 0});
    Steps(20);
    ASSERT_EQ(floorLog->Count("CollisionEnter Ball"), 1);

    floor->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Steps(30);
    EXPECT_EQ(floorLog->Count("CollisionExit Ball"), 1);
    EXPECT_EQ(floorLog->Count("TriggerEnter Ball"), 1);
    EXPECT_LT(ball->transform().position().y, -1.0f);
}

TEST_F(ContactTest, IgnoredLayersAndPairsPassThrough) {
    engine.SetLayerName(8, "Ghost");
    GameObject* floor = Floor();
    GameObject* ghost = Ball("Ghost", {-2, 1, 0});
    ghost->SetLayer(engine.NameToLayer("Ghost"));
    GameObject* ignored = Ball("Ignored", {0, 1, 0});
    GameObject* solid = Ball("Solid", {2, 1, 0});
    Physics::IgnoreLayerCollision(8, 0);
    Physics::IgnoreCollision(ignored->GetComponent<SphereCollider>(), floor->GetComponent<BoxCollider>());
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 8));

    Steps(50);
    EXPECT_LT(ghost->transform().position().y, -2.0f);
    EXPECT_LT(ignored->transform().position().y, -2.0f);
    EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.02f);

    // Back on, the floor holds the ghost again.
    Physics::IgnoreLayerCollision(8, 0, false);
    ghost->transform().SetPosition({-2, 1, 0});
    ghost->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    Steps(50);
    EXPECT_NEAR(ghost->transform().position().y, 0.5f, 0.02f);
}

TEST_F(ContactTest, FastBodyWithContinuousDetectionStopsAtAThinWall) {
    GameObject* wall = StaticBox("Wall", {0, 0, 10}, {4, 4, 0.1f});
    auto* wallLog = wall->AddComponent<ContactLog>();
    GameObject* bullet = Ball("Bullet", {0, 0, 0}, 0.05f, false);
    auto* body = bullet->GetComponent<Rigidbody>();
    body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    body->SetVelocity({0, 0, 400}); // 8 m per step

    Steps(10);
    EXPECT_LT(bullet->transform().position().z, 10.0f);
    EXPECT_EQ(wallLog->Count("CollisionEnter Bullet"), 1);
}

} // namespace
} // namespace bf::test
