#pragma once
// Paths to scene objects as a script names them: object names from a root object,
// separated by '/', where a segment "#i" is child number i from 0 ("Canvas/HomePage/#3/#1").
// For the first segment "#i" is root number i in the order Roots() lists them.
// Inactive objects resolve too: a script asks whether they are active.
#include <string>
#include <string_view>
#include <vector>

namespace bf {

class Engine;
class GameObject;

class ScenePath {
public:
    struct Result {
        GameObject* object = nullptr; // null on failure
        std::string error;            // which segment failed, and what was there instead
    };

    static Result Resolve(Engine& engine, std::string_view path);
    // A path that resolves back to `object`: names where they are unique among the
    // siblings before them, "#i" otherwise.
    static std::string Of(const GameObject& object);
    // Root objects of the active scene, then of the other loaded scenes in load order,
    // then the ones kept by DontDestroyOnLoad.
    static std::vector<GameObject*> Roots(Engine& engine);
};

} // namespace bf
