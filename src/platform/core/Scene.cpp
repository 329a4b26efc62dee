/*
 * Filters the engine's whole object list on each call, keeping this scene's parentless objects in
 * list order.
 */
#include "platform/core/Scene.h"

#include "platform/core/Engine.h"

namespace bf {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (GameObject* go : engine_->AllGameObjects())
        if (!go->transform().parent() && go->scene() == this)
            roots.push_back(go);
    return roots;
}

} // namespace bf
