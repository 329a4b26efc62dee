#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace bf {

class GameObject;

enum class Space { World, Self };

// Position, rotation and scale of a game object relative to its parent, and its place
// among its parent's ordered children. Every game object has exactly one.
class Transform {
public:
    GameObject& gameObject() const { return *owner_; }

    // --- Local pose -------------------------------------------------------------------
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const;
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 degrees);

    // --- World pose -------------------------------------------------------------------
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const;
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 degrees);
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void SetForward(Vector3 direction); // rotates so that forward points there, up kept near +y
    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;

    // --- Moving -----------------------------------------------------------------------
    void Translate(Vector3 offset, Space space = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 target, Vector3 worldUp = Vec3::up);
    void LookAt(const Transform& target, Vector3 worldUp = Vec3::up);

    // --- Converting -------------------------------------------------------------------
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const; // rotation only
    Vector3 InverseTransformDirection(Vector3 d) const;
    Vector3 TransformVector(Vector3 v) const;    // rotation and scale
    Vector3 InverseTransformVector(Vector3 v) const;

    // --- Hierarchy --------------------------------------------------------------------
    Transform* parent() const { return parent_; }
    Transform* root();
    // worldPositionStays keeps the world pose; false keeps the local values instead.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const; // null, with a log line, when out of range
    // Direct child by name; "a/b" walks down the path.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;     // a root's place among its scene's roots, by creation
    void SetSiblingIndex(int index); // orders children; roots keep their place
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const; // true for itself too
    const std::vector<Transform*>& children() const { return children_; }

    // Bumped on every change of this transform's local pose; physics and rendering
    // compare it to notice a teleport.
    uint32_t version() const { return version_; }

private:
    friend class GameObject;
    friend class Engine;
    explicit Transform(GameObject* owner) : owner_(owner) {}
    void Touch() { ++version_; }
    void Detach();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    uint32_t version_ = 0;
};

} // namespace bf
