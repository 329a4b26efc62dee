#pragma once
#include <concepts>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FrameHooks.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace bf {

class Component;
class Engine;
class Scene;

// A named node of a scene: a transform, a tag, a layer, an active flag and an ordered
// list of components. Created only by the engine (Engine::CreateGameObject,
// Engine::Instantiate, scene builders) and owned by it; hold one through Ref<GameObject>.
class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; } // 0..31
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Deactivating disables every component below (OnDisable) and stops their sequences.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }
    // The scene of its root; null once that scene is unloaded.
    Ref<Scene> scene() const;

    // --- Components ---------------------------------------------------------------------
    // Awake and OnEnable run at once when the object is active, or when it first becomes
    // active; inside a scene or template builder they wait until the builder returns, so
    // fields set by the builder are in place before Awake.
    // Null, with a log line, on an object that is being destroyed, or when the new
    // component destroyed itself in Awake.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...), FrameHooksOf<T>()));
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy())
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then each ancestor; inactive objects only when asked.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (includeInactive || t->gameObject().activeInHierarchy())
                if (T* c = t->gameObject().GetComponent<T>())
                    return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    GameObject(Engine& engine, std::string name);
    Component* Attach(std::unique_ptr<Component> component, uint8_t frameHooks);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy())
            return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    Engine* engine_;
    Ref<Scene> scene_; // set on roots; children use their root's
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool constructing_ = false; // created inside a builder that has not returned yet
    size_t slot_ = 0;           // position in the engine's object list
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Children by position, the way menus and HUDs find their widgets ("child 0 of a tab is
// its marker"). Quiet by design: a null object or a position out of range gives null,
// or does nothing, without a log line.
//
//     SetChildActive(tab, 0, selected);
//     if (GameObject* label = ChildAt(levelButton, 1)) ...
//     ChildAt(panel, 2, 0)  // child 0 of child 2
GameObject* ChildAt(GameObject* obj, int index);
template <std::convertible_to<int>... More>
GameObject* ChildAt(GameObject* obj, int index, int next, More... more) {
    return ChildAt(ChildAt(obj, index), next, static_cast<int>(more)...);
}
// True when there was such a child.
bool SetChildActive(GameObject* obj, int index, bool active);

} // namespace bf
