#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace bf {

class Engine;
class GameObject;
class Transform;

// Finds objects by path for tools and the automation driver: names separated by '/',
// and "#i" for the child at index i, as menus find their widgets ("the third child's
// second child" of the home page is "Canvas/HomePage/#2/#1"). Inactive objects count.
// A path that does not resolve says which segment failed and why.
//
// The roots, in the order a first segment "#i" counts them: those of the active scene,
// then of the other loaded scenes in load order, then the ones kept by DontDestroyOnLoad.
class ObjectPath {
public:
    struct Result {
        GameObject* object = nullptr;
        int failedSegment = -1;  // index of the segment that did not resolve, from 0
        std::string error;       // empty on success
        explicit operator bool() const { return object != nullptr; }
    };

    // The first segment names a root object, or is "#i" for root number i.
    static Result Find(Engine& engine, std::string_view path);
    // Below `from`, which the path does not name.
    static Result Find(Transform& from, std::string_view path);
    // The path from the root down to `go` that Find resolves back to it: each object by
    // its name, or by "#i" where an earlier sibling has the same name (or the name
    // cannot be written in a path).
    static std::string Of(const GameObject& go);
    // Every root object, in the order "#i" counts them.
    static std::vector<GameObject*> Roots(Engine& engine);
};

} // namespace bf
