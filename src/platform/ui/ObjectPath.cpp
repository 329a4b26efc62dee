#include "platform/ui/ObjectPath.h"

#include <charconv>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Engine.h"

namespace bf {

namespace {

std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos)
            return parts;
        start = slash + 1;
    }
}

ObjectPath::Result Fail(int segment, std::string error) {
    ObjectPath::Result r;
    r.failedSegment = segment;
    r.error = std::move(error);
    return r;
}

// Walks parts[first..] down from `t`; `where` names `t` in messages.
ObjectPath::Result Walk(Transform* t, const std::vector<std::string_view>& parts, size_t first,
                        std::string_view path) {
    for (size_t i = first; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        const int segment = static_cast<int>(i);
        const std::string where = ObjectPath::Of(t->gameObject());
        if (part.empty())
            return Fail(segment, fmt::format("'{}': segment {} is empty", path, segment));
        Transform* next = nullptr;
        if (part[0] == '#') {
            int index = -1;
            const auto [end, ec] = std::from_chars(part.data() + 1, part.data() + part.size(), index);
            if (ec != std::errc() || end != part.data() + part.size() || part.size() == 1 || index < 0)
                return Fail(segment, fmt::format("'{}': '{}' is not a child number (write #0, #1…)", path, part));
            if (index >= t->childCount())
                return Fail(segment, fmt::format("'{}': '{}' has {} children, so there is no {}", path,
                                                 where, t->childCount(), part));
            next = t->children()[index];
        } else {
            for (Transform* c : t->children())
                if (c->gameObject().name() == part) {
                    next = c;
                    break;
                }
            if (!next)
                return Fail(segment, fmt::format("'{}': '{}' has no child named '{}'", path, where, part));
        }
        t = next;
    }
    ObjectPath::Result r;
    r.object = &t->gameObject();
    return r;
}

} // namespace

ObjectPath::Result ObjectPath::Find(Engine& engine, std::string_view path) {
    const std::vector<std::string_view> parts = Split(path);
    if (parts[0].empty())
        return Fail(0, fmt::format("'{}': the first segment must name a root object", path));
    std::vector<Scene*> scenes = engine.loadedScenes();
    scenes.push_back(&engine.dontDestroyScene());
    for (Scene* scene : scenes)
        for (GameObject* root : scene->GetRootGameObjects())
            if (root->name() == parts[0])
                return Walk(&root->transform(), parts, 1, path);
    return Fail(0, fmt::format("'{}': no root object is named '{}'", path, parts[0]));
}

ObjectPath::Result ObjectPath::Find(Transform& from, std::string_view path) {
    return Walk(&from, Split(path), 0, path);
}

std::string ObjectPath::Of(const GameObject& go) {
    const Transform* parent = go.transform().parent();
    return parent ? Of(parent->gameObject()) + "/" + go.name() : go.name();
}

} // namespace bf
