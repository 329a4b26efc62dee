/*
 * Compares the touching pairs of this step with those of the last and tells both sides what began,
 * went on or ended. Collect gathers contact points, sorts them into pairs and merges them with
 * current_ into events_; Dispatch then runs the handlers. Handlers can re-enter through Remove, so
 * each enter or stay is checked against current_ just before it is delivered. The contact ranges
 * in a pair index contacts_, which holds good until the next Collect or Clear.
 */
#include "platform/physics/ContactReporter.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace bf {

namespace {
// Solid shapes within this distance count as touching, as a contact offset does: resting
// bodies hover around zero and must not flicker between enter and exit. Triggers report
// only real overlap, since Bullet keeps manifold points up to 0.02 apart.
constexpr float kContactOffset = 0.01f;

// Ids 3 and 7 give 0x0000000300000007. The casts to uint32_t keep the second id from spilling into
// the first one's half.
uint64_t KeyOf(const Collider& a, const Collider& b) {
    return (uint64_t{static_cast<uint32_t>(a.GetInstanceID())} << 32) |
           static_cast<uint32_t>(b.GetInstanceID());
}

// The body's object when the collider sits below it, else null.
GameObject* OwnerOf(const Collider& c) {
    Rigidbody* body = c.attachedRigidbody();
    return body && &body->gameObject() != &c.gameObject() ? &body->gameObject() : nullptr;
}

uint32_t IdOf(const GameObject* go) { return go ? static_cast<uint32_t>(go->GetInstanceID()) : 0; }
} // namespace

void ContactReporter::Collect(btDispatcher& dispatcher, const PhysicsWorld& world) {
    // current_ is not cleared: it still holds the last step's pairs, which the merge below needs.
    points_.clear();
    next_.clear();
    events_.clear();
    contacts_.clear();

    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* c0 = world.ColliderAt(m->getBody0(), pt.m_index0);
            Collider* c1 = world.ColliderAt(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1)
                continue;
            bool trigger = c0->isTrigger() || c1->isTrigger();
            if (pt.getDistance() >= (trigger ? 0.0f : kContactOffset))
                continue;
            // Ordering by id gives a pair the same key whichever body Bullet lists first, so it
            // can be matched with its entry from the last step.
            bool swap = c1->GetInstanceID() < c0->GetInstanceID();
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            // Bullet's normal points from body 1 to body 0; ours from b to a.
            Vector3 normal = FromBt(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
            Vector3 at = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // The normal points towards a, so normal times impulse is the push on a.
            points_.push_back({KeyOf(*a, *b), trigger, a, b, {at, normal, pt.getDistance(), a, b},
                               normal * pt.getAppliedImpulse()});
        }
    }
    // Brings the points of a pair together, deepest first: a separation of -0.03 sorts before
    // 0.005.
    std::sort(points_.begin(), points_.end(), [](const Point& x, const Point& y) {
        if (x.key != y.key)
            return x.key < y.key;
        if (x.trigger != y.trigger)
            return x.trigger < y.trigger;
        return x.contact.separation < y.contact.separation;
    });

    for (size_t i = 0; i < points_.size();) {
        size_t end = i;
        // One run of equal key and trigger becomes one pair, even when its points came from
        // several manifolds.
        while (end < points_.size() && points_[end].key == points_[i].key && points_[end].trigger == points_[i].trigger)
            ++end;
        const Point& first = points_[i];
        Pair pair;
        pair.key = first.key;
        pair.trigger = first.trigger;
        pair.a = first.a;
        pair.b = first.b;
        GameObject* ownerA = OwnerOf(*first.a);
        GameObject* ownerB = OwnerOf(*first.b);
        pair.ownerA = ownerA;
        pair.ownerB = ownerB;
        pair.owners = (uint64_t{IdOf(ownerA)} << 32) | IdOf(ownerB);
        if (!pair.trigger) {
            pair.velocity = VelocityAtStep(*first.a) - VelocityAtStep(*first.b);
            pair.count = static_cast<uint32_t>(end - i);
            pair.firstA = static_cast<uint32_t>(contacts_.size());
            for (size_t k = i; k < end; ++k) {
                contacts_.push_back(points_[k].contact);
                pair.impulse += points_[k].impulse;
            }
            // The points are stored a second time, turned round for b. Three points added to an
            // empty list give firstA 0, firstB 3 and count 3.
            pair.firstB = static_cast<uint32_t>(contacts_.size());
            for (size_t k = i; k < end; ++k) {
                ContactPoint c = points_[k].contact;
                c.normal = -c.normal;
                std::swap(c.thisCollider, c.otherCollider);
                contacts_.push_back(c);
            }
        }
        next_.push_back(std::move(pair));
        i = end;
    }

    // Both lists are sorted: one merge gives every enter, stay and exit.
    size_t i = 0, j = 0;
    // With A and B touching before and B and C now, this yields exit A, stay B, enter C.
    while (i < current_.size() || j < next_.size()) {
        if (j == next_.size() || (i < current_.size() && current_[i] < next_[j]))
            events_.push_back({Kind::Exit, current_[i++]});
        else if (i == current_.size() || next_[j] < current_[i])
            events_.push_back({Kind::Enter, next_[j++]});
        else if (current_[i].owners != next_[j].owners) {
            // A collider moved to another body: the old receivers hear the end first.
            events_.push_back({Kind::Exit, current_[i++]});
            events_.push_back({Kind::Enter, next_[j++]});
        } else {
            // The pair was built afresh with both flags false; without this, Remove would withhold
            // the exits of a lasting pair.
            next_[j].enteredA = next_[j].enteredB = true;
            events_.push_back({Kind::Stay, next_[j++]});
            ++i;
        }
    }
    // current_ must be this step's set before Dispatch runs, since FindCurrent and Remove work on
    // it.
    std::swap(current_, next_);
}

// Uses the velocity the body kept for the step; a static collider counts as standing still.
Vector3 ContactReporter::VelocityAtStep(const Collider& c) {
    Rigidbody* body = c.attachedRigidbody();
    return body ? body->stepVelocity_ : Vector3{0, 0, 0};
}

ContactReporter::Pair* ContactReporter::FindCurrent(const Pair& pair) {
    // The ordering ignores owners, so they are compared separately: a pair that came back under
    // another body is not the same one.
    auto it = std::lower_bound(current_.begin(), current_.end(), pair);
    return it != current_.end() && !(pair < *it) && it->owners == pair.owners ? &*it : nullptr;
}

void ContactReporter::Dispatch() {
    // Handlers may end pairs (disabling or destroying colliders); an ended pair gets no
    // further enter or stay, and its exit has already gone out from Remove to each side
    // that had its enter.
    for (const Event& e : events_) {
        if (!e.pair.a || !e.pair.b)
            continue;
        for (bool selfIsA : {true, false}) {
            if (e.kind != Kind::Exit) {
                // Looked up again for each side, because the first side's handler may have ended
                // the pair or changed current_. Exits skip this, as their pair has already left
                // the list.
                Pair* current = FindCurrent(e.pair);
                if (!current)
                    break;
                // Marked first: this side's own handler may end the pair.
                (selfIsA ? current->enteredA : current->enteredB) = true;
            }
            // An exit gets no contacts: its ranges refer to an earlier step's contacts_, which has
            // been refilled.
            Deliver(e.kind, e.pair, selfIsA, e.kind == Kind::Exit);
        }
    }
}

// The pairs leave current_ before any handler runs. A handler may disable another collider and so
// re-enter here, which would upset a loop still walking the list.
void ContactReporter::Remove(Collider& leaving) {
    std::vector<Pair> ended;
    std::erase_if(current_, [&](const Pair& p) {
        // Pairs without `leaving` stay, unless one of their colliders is already gone; those are
        // dropped without an exit.
        if (p.a.Get() != &leaving && p.b.Get() != &leaving)
            return !p.a || !p.b;
        ended.push_back(p);
        return true;
    });
    for (const Pair& p : ended) {
        // The receiver is the side that stays: when `leaving` is b, a is told.
        bool toA = p.b.Get() == &leaving;
        if (toA ? p.enteredA : p.enteredB)
            Deliver(Kind::Exit, p, toA, true);
    }
}

void ContactReporter::Clear() {
    current_.clear();
    next_.clear();
    events_.clear();
    points_.clear();
    contacts_.clear();
}

void ContactReporter::Deliver(Kind kind, const Pair& pair, bool selfIsA, bool emptyContacts) {
    const Ref<Collider>& self = selfIsA ? pair.a : pair.b;
    const Ref<Collider>& other = selfIsA ? pair.b : pair.a;
    if (!self || !other)
        return;
    // The collider's own object, and the object of the body it sat below in this pair.
    Ref<GameObject> receivers[2] = {&self->gameObject(), selfIsA ? pair.ownerA : pair.ownerB};

    for (const Ref<GameObject>& receiver : receivers) {
        // An owner is null when the collider sits on its body's own object, so that object is not
        // told twice.
        if (!receiver || !receiver->activeInHierarchy())
            continue;
        // Handlers may add or remove components; call a snapshot.
        std::vector<Ref<Component>> components;
        components.reserve(receiver->components().size());
        for (auto& c : receiver->components())
            components.emplace_back(c.get());
        for (const Ref<Component>& ref : components) {
            Component* component = ref.Get();
            // Checked before each call, since the previous component's handler may have destroyed
            // either collider.
            if (!self || !other)
                return;
            if (!component || !component->awoken())
                continue;
            Collider* o = other.Get();
            if (pair.trigger) {
                switch (kind) {
                case Kind::Enter: component->OnTriggerEnter(o); break;
                case Kind::Stay: component->OnTriggerStay(o); break;
                case Kind::Exit: component->OnTriggerExit(o); break;
                }
                continue;
            }
            // Built anew for each component, so the body is read as the earlier handlers left it.
            Collision collision;
            collision.collider = o;
            collision.rigidbody = o->attachedRigidbody();
            collision.gameObject = &o->gameObject();
            collision.transform = &o->transform();
            // The pair stores a's view, so b gets the opposite sign: if a met a resting b at (3,
            // 0, 0), b reads (-3, 0, 0).
            collision.relativeVelocity = selfIsA ? pair.velocity : -pair.velocity;
            collision.impulse = selfIsA ? pair.impulse : -pair.impulse;
            if (!emptyContacts)
                collision.contacts = {contacts_.data() + (selfIsA ? pair.firstA : pair.firstB), pair.count};
            switch (kind) {
            case Kind::Enter: component->OnCollisionEnter(collision); break;
            case Kind::Stay: component->OnCollisionStay(collision); break;
            case Kind::Exit: component->OnCollisionExit(collision); break;
            }
        }
    }
}

} // namespace bf
