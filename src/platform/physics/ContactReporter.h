#pragma once
// Turns the touching pairs of each physics step into enter / stay / exit events and hands
// them to the components of both sides. Part of PhysicsWorld.
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/PhysicsTypes.h"

class btDispatcher;

namespace bf {

class Collider;
class GameObject;
class PhysicsWorld;

class ContactReporter {
public:
    // Reads this step's touching pairs from Bullet's contact manifolds and works out the
    // events. Runs inside the locked world; calls no user code.
    void Collect(btDispatcher& dispatcher, const PhysicsWorld& world);
    // Hands out the events of the last Collect. Handlers may destroy, disable or move
    // anything, the two colliders of the pair included.
    void Dispatch();
    // `leaving` is leaving the world: the colliders it touched get their exit at once (it
    // gets none itself).
    void Remove(Collider& leaving);
    void Clear();

private:
    enum class Kind { Enter, Stay, Exit };
    struct Pair {
        uint64_t key = 0; // instance ids of the colliders, smaller first
        bool trigger = false;
        Ref<Collider> a, b; // a has the smaller id
        // The object of the body each collider sat below when the pair was seen (null when
        // the collider is on its body's object or static): it hears the pair too, up to
        // the exit, even once the collider has moved to another body or lost its own.
        Ref<GameObject> ownerA, ownerB;
        uint64_t owners = 0; // their instance ids, a's high; a pair that changes them ends
        uint32_t firstA = 0, firstB = 0, count = 0; // contact points seen from a and from b
        Vector3 velocity{0, 0, 0}; // a's velocity minus b's
        Vector3 impulse{0, 0, 0};  // on a
        // Whether each side has been handed its enter: a side that has not gets no exit
        // when the pair ends before its turn (a handler of the other side ended it).
        bool enteredA = false, enteredB = false;
        bool operator<(const Pair& o) const { return key != o.key ? key < o.key : trigger < o.trigger; }
    };
    struct Event {
        Kind kind;
        Pair pair;
    };
    struct Point {
        uint64_t key;
        bool trigger;
        Collider* a;
        Collider* b;
        ContactPoint contact; // seen from a
        Vector3 impulse;      // on a
    };

    static Vector3 VelocityAtStep(const Collider& c);
    // The touching pair with the same colliders and owners, or null once it has ended.
    Pair* FindCurrent(const Pair& pair);
    // Calls the hooks of `self`'s object (and of its body's object) about `other`.
    void Deliver(Kind kind, const Pair& pair, bool selfIsA, bool emptyContacts);

    std::vector<Pair> current_; // touching now, sorted
    std::vector<Pair> next_;
    std::vector<Event> events_;
    std::vector<Point> points_;
    std::vector<ContactPoint> contacts_;
};

} // namespace bf
