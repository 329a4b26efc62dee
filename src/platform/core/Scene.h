#pragma once
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace bf {

class Engine;
class GameObject;

// A loaded scene: a name, its build index (order of registration) and the root objects
// that belong to it. Scenes are created and destroyed by the engine's scene loading, and
// handed out as Ref<Scene> (activeScene(), GetSceneByName(), GameObject::scene()), which
// reads null once the scene is unloaded.
class Scene final : public Object {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    // Root objects in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class Engine;
    Scene(Engine& engine, std::string name, int buildIndex)
        : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}
    Engine* engine_;
    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
};

} // namespace bf
