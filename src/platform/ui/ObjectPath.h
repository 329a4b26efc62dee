#pragma once
#include <string>
#include <string_view>

namespace bf {

class Engine;
class GameObject;
class Transform;

// Finds objects by path for tools and the automation driver: names separated by '/',
// and "#i" for the child at index i, as menus find their widgets ("the third child's
// second child" of the home page is "Canvas/HomePage/#2/#1"). Inactive objects count.
// A path that does not resolve says which segment failed and why.
class ObjectPath {
public:
    struct Result {
        GameObject* object = nullptr;
        int failedSegment = -1;  // index of the segment that did not resolve, from 0
        std::string error;       // empty on success
        explicit operator bool() const { return object != nullptr; }
    };

    // The first segment names a root object of a loaded scene (or of DontDestroyOnLoad).
    static Result Find(Engine& engine, std::string_view path);
    // Below `from`, which the path does not name.
    static Result Find(Transform& from, std::string_view path);
    // Names from the root down to `go`, for log lines.
    static std::string Of(const GameObject& go);
};

} // namespace bf
