/*
 * Keeps each object's pose relative to its parent and works out world values on demand by walking
 * up the parent chain, with no cached world pose. World setters convert into the parent's space
 * and end in the local setters, which bump the version. Parent and child links are changed
 * together, so a transform with a parent is listed exactly once among that parent's children.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace bf {

Vector3 Transform::localEulerAngles() const { return Quat::EulerAngles(localRotation_); }

void Transform::SetLocalPosition(Vector3 p) { localPosition_ = p; Touch(); }
// Normalizing here keeps rounding from building up when rotations are multiplied turn after turn.
void Transform::SetLocalRotation(Quaternion q) { localRotation_ = glm::normalize(q); Touch(); }
void Transform::SetLocalScale(Vector3 s) { localScale_ = s; Touch(); }
void Transform::SetLocalEulerAngles(Vector3 d) { SetLocalRotation(Quat::Euler(d)); }

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

Vector3 Transform::eulerAngles() const { return Quat::EulerAngles(rotation()); }

// Multiplies the scales axis by axis and ignores rotations between the levels, so it cannot
// express the skew that localToWorldMatrix keeps under a turned, unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent times local, so the parent's inverse goes on the left to solve for
    // local.
    SetLocalRotation(parent_ ? Quat::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetEulerAngles(Vector3 d) { SetRotation(Quat::Euler(d)); }

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::forward() const { return rotation() * Vec3::forward; }
Vector3 Transform::right() const { return rotation() * Vec3::right; }
Vector3 Transform::up() const { return rotation() * Vec3::up; }

void Transform::SetForward(Vector3 direction) { SetRotation(Quat::LookRotation(direction)); }

Matrix4 Transform::localToWorldMatrix() const {
    // Read right to left: scale, then rotate, then move, the same order as TransformPoint.
    Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::Translate(Vector3 offset, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(Vector3 euler, Space space) {
    Quaternion q = Quat::Euler(euler);
    // Multiplying on the right turns about the object's own axes; on the left, about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    Vector3 worldAxis = space == Space::Self ? TransformDirection(axis) : axis;
    SetRotation(Quat::AngleAxis(degrees, worldAxis) * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    // Turns the arm from the pivot to the object: with the pivot at (1,0,0), the object at (3,0,0)
    // and 180 degrees about y, the arm (2,0,0) becomes (-2,0,0) and the object lands at (-1,0,0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (Vec3::SqrMagnitude(d) > 1e-12f)
        SetRotation(Quat::LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform& target, Vector3 worldUp) { LookAt(target.position(), worldUp); }

Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector3 local = localRotation_ * (localScale_ * p) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes TransformPoint from the root down: the parents' steps first, then this move, rotation and
// scale. With position (5,0,0), scale 2 and no rotation or parent, (7,0,0) gives (1,0,0).
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 s = localScale_;
    Vector3 r = Quat::Inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to 0 has lost its coordinate, so it reads 0 instead of dividing by zero.
    return {s.x != 0 ? r.x / s.x : 0, s.y != 0 ? r.y / s.y : 0, s.z != 0 ? r.z / s.z : 0};
}

Vector3 Transform::TransformDirection(Vector3 d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(Vector3 d) const { return Quat::Inverse(rotation()) * d; }

// Like TransformPoint without the positions, so moving an object or its parents does not change
// the result.
Vector3 Transform::TransformVector(Vector3 v) const {
    Vector3 local = localRotation_ * (localScale_ * v);
    return parent_ ? parent_->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    Vector3 s = localScale_;
    Vector3 r = Quat::Inverse(localRotation_) * inParent;
    return {s.x != 0 ? r.x / s.x : 0, s.y != 0 ? r.y / s.y : 0, s.z != 0 ? r.z / s.z : 0};
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

void Transform::Detach() {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    // The search relies on the link being two-way: a set parent_ means this is in that list, and
    // erasing the end iterator would be undefined.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_)
        return;
    if (newParent && newParent->owner_->destroying_) {
        spdlog::error("SetParent: '{}' cannot move under '{}', which is being destroyed",
                      owner_->name(), newParent->owner_->name());
        return;
    }
    // This also refuses the transform itself as parent. A cycle would make root() and every walk
    // up the parents endless.
    if (newParent && newParent->IsChildOf(*this)) {
        spdlog::error("SetParent: '{}' cannot become a child of its own descendant '{}'",
                      owner_->name(), newParent->owner_->name());
        return;
    }
    // The world pose, activity and scene must be read before Detach, while the old parent chain
    // still stands.
    Vector3 p = position();
    Quaternion r = rotation();
    Vector3 s = lossyScale();
    bool wasActive = owner_->activeInHierarchy();
    Scene* oldScene = owner_->scene();
    Detach();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
    }
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
        // Divides out the new parent's scale: world scale 6 under a parent of scale 2 becomes
        // local 3. Where the parent's axis is 0, the old world scale is stored as the local one.
        Vector3 ps = parent_ ? parent_->lossyScale() : Vec3::one;
        SetLocalScale({ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y,
                       ps.z != 0 ? s.z / ps.z : s.z});
    } else {
        // The local values are unchanged but the world pose may have moved, so the version is
        // bumped by hand; the other branch gets this from its setters.
        Touch();
    }
    owner_->engine().OnReparented(*owner_, wasActive, oldScene);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        spdlog::error("GetChild({}): '{}' has {} children", index, owner_->name(), childCount());
        return nullptr;
    }
    return children_[index];
}

// Takes one name per round: "a/b" looks for "a", then for "b" under it. The first child with a
// matching name is followed without going back to try a later namesake. An empty path returns this
// transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->owner_->name() == part) {
                next = c;
                break;
            }
        if (!next)
            return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    if (!parent_)
        return owner_->engine().RootSiblingIndex(*owner_);
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_)
        return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // The clamp comes after the removal, when the list is one shorter: moving A to 2 in A, B, C
    // leaves B, C and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // The full count is one past the last valid place, and SetSiblingIndex clamps it to the end.
    if (parent_)
        SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor)
            return true;
    return false;
}

} // namespace bf
