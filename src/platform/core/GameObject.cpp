/*
 * Answers queries about one object from its own fields and parent chain, and passes activation
 * changes and new components to the owning engine.
 */
#include "platform/core/GameObject.h"

#include <spdlog/spdlog.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace bf {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(this) {}

// Defaulted here because destroying the component list needs Component to be a complete type,
// which the header only forward-declares.
GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        spdlog::error("SetLayer({}) on '{}': layers are 0 to 31", layer, name_);
        return;
    }
    layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_)
            return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Must be read before the flag flips, since the walk includes this object's own flag. Under an
    // inactive parent it is false both before and after.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    engine_->OnActiveChanged(*this, was);
}

Ref<Scene> GameObject::scene() const { return engine_->SceneOf(*this); }

Component* GameObject::Attach(std::unique_ptr<Component> component, uint8_t frameHooks) {
    return engine_->AttachComponent(*this, std::move(component), frameHooks);
}

GameObject* ChildAt(GameObject* obj, int index) {
    if (!obj || index < 0 || index >= obj->transform().childCount())
        return nullptr;
    return &obj->transform().children()[static_cast<size_t>(index)]->gameObject();
}

bool SetChildActive(GameObject* obj, int index, bool active) {
    GameObject* child = ChildAt(obj, index);
    if (child)
        child->SetActive(active);
    // Reports that the child exists, even if its flag already had the requested value.
    return child != nullptr;
}

} // namespace bf
