/*
 * Gives each test its own engine and physics world and lets it advance time by hand. A test places
 * objects through the helpers, adds a ContactLog where it wants to listen, calls Steps, then reads
 * transforms, bodies or the log. Trigger and collision hooks append to the same events list, so it
 * keeps the order in which the two kinds arrived.
 */
#pragma once
// A headless engine with a physics world, helpers that build bodies and statics, and a
// component that records every contact event its object receives.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace bf::test {

// Records "<hook> <other object>" for each contact hook, in order.
class ContactLog : public Component {
public:
    std::vector<std::string> events;
    // Only collision hooks add here, so an index into this list is not an index into events.
    std::vector<Collision> collisions; // copies without contacts
    // Gains an entry only when an event carries contacts, so it can be shorter than collisions.
    std::vector<ContactPoint> firstContacts;

    // Counts the events that start with prefix, as rfind from position 0 can match nowhere else.
    // "CollisionExit" counts exits from any object, and "TriggerEnter Ball" would also count an
    // object named Ball2.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (auto& e : events)
            n += e.rfind(prefix, 0) == 0;
        return n;
    }
    void OnTriggerEnter(Collider* o) override { events.push_back("TriggerEnter " + o->gameObject().name()); }
    void OnTriggerStay(Collider* o) override { events.push_back("TriggerStay " + o->gameObject().name()); }
    void OnTriggerExit(Collider* o) override { events.push_back("TriggerExit " + o->gameObject().name()); }
    void OnCollisionEnter(const Collision& c) override { Record("CollisionEnter ", c); }
    void OnCollisionStay(const Collision& c) override { Record("CollisionStay ", c); }
    void OnCollisionExit(const Collision& c) override { Record("CollisionExit ", c); }

private:
    void Record(const char* hook, const Collision& c) {
        events.push_back(hook + c.gameObject->name());
        Collision copy = c;
        copy.contacts = {};
        collisions.push_back(copy);
        if (!c.contacts.empty())
            firstContacts.push_back(c.contacts[0]);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f; // one physics step per frame

    Engine engine{EngineOptions{1, true}};
    // Must stay below engine: members are built in order of declaration and this one is made from
    // it.
    PhysicsWorld& world = engine.AddSubsystem<PhysicsWorld>(engine);

    // size holds full edge lengths: {2, 2, 2} at the origin spans -1 to 1. The box has no
    // Rigidbody, so it stays static unless a test adds one or parents it under a body.
    GameObject* StaticBox(const std::string& name, Vector3 position, Vector3 size, bool trigger = false) {
        GameObject* go = engine.CreateGameObject(name);
        go->transform().SetPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }
    // A floor whose top face is at y = 0.
    GameObject* Floor(float halfWidth = 20) { return StaticBox("Floor", {0, -0.5f, 0}, {2 * halfWidth, 1, 2 * halfWidth}); }

    GameObject* Ball(const std::string& name, Vector3 position, float radius = 0.5f, bool gravity = true) {
        GameObject* go = engine.CreateGameObject(name);
        go->transform().SetPosition(position);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        go->AddComponent<Rigidbody>()->SetUseGravity(gravity);
        return go;
    }

    void Steps(int n) { engine.StepFrames(n, kStep); }
};

} // namespace bf::test
