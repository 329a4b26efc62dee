/*
 * Translates between text paths and objects in both directions. Both Find overloads split the path
 * and hand the pieces to Walk, which goes down one segment at a time and stops at the first that
 * fails. Of goes the other way, climbing the parents recursively and spelling each level with
 * Segment. Both directions number root objects through Roots, so an index written by one means the
 * same to the other while the hierarchy stays unchanged.
 */
#include "platform/ui/ObjectPath.h"

#include <charconv>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Engine.h"

namespace bf {

namespace {

// Empty pieces are kept: "a//b" gives "a", "", "b", and an empty path gives one empty piece. The
// result therefore has at least one entry, which lets Find read parts[0] unchecked. The views
// point into the caller's text and must not outlive it.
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

// "#i": the index, or -1 when the segment is "#" without a number after it.
bool ChildNumber(std::string_view part, int& index) {
    // The return value only says that the segment is written with '#'. Callers must still test the
    // index for -1, so a malformed number gets its own error rather than a search by name.
    if (part.empty() || part[0] != '#')
        return false;
    index = -1;
    const auto [end, ec] = std::from_chars(part.data() + 1, part.data() + part.size(), index);
    // Parsing has to reach the end of the segment: "#12x" reads 12, stops at the x and is refused.
    // "#-1" parses completely, so the sign needs its own test.
    if (ec != std::errc() || end != part.data() + part.size() || part.size() == 1 || index < 0)
        index = -1;
    return true;
}

std::string NotAChildNumber(std::string_view path, std::string_view part) {
    return fmt::format("'{}': '{}' is not a child number (write #0, #1…)", path, part);
}

// How `siblings[i]` appears in a path: by name unless an earlier sibling shares it or a
// path could not spell it.
std::string Segment(const std::vector<GameObject*>& siblings, size_t i) {
    const std::string& name = siblings[i]->name();
    // A name starting with '#' would be read back as an index, and one containing '/' would be
    // split in two.
    const bool spellable = !name.empty() && name[0] != '#' && name.find('/') == std::string::npos;
    bool first = true;
    // A lookup by name takes the first match, so only the first bearer of a name may use it. With
    // siblings A, B, A the last one is written "#2".
    for (size_t j = 0; j < i && first; ++j)
        first = siblings[j]->name() != name;
    return spellable && first ? name : "#" + std::to_string(i);
}

std::vector<GameObject*> ChildrenOf(const Transform& t) {
    std::vector<GameObject*> out;
    for (Transform* c : t.children())
        out.push_back(&c->gameObject());
    return out;
}

// Walks parts[first..] down from `t`.
ObjectPath::Result Walk(Transform* t, const std::vector<std::string_view>& parts, size_t first,
                        std::string_view path) {
    for (size_t i = first; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        const int segment = static_cast<int>(i);
        // Doubled and trailing slashes end up here: "A/" fails at segment 1.
        if (part.empty())
            return Fail(segment, fmt::format("'{}': segment {} is empty", path, segment));
        Transform* next = nullptr;
        int index = -1;
        if (ChildNumber(part, index)) {
            if (index < 0)
                return Fail(segment, NotAChildNumber(path, part));
            // The upper bound is tested against the live child count before the children are
            // indexed below.
            if (index >= t->childCount())
                return Fail(segment, fmt::format("'{}': '{}' has {} children, so there is no {}", path,
                                                 ObjectPath::Of(t->gameObject()), t->childCount(), part));
            next = t->children()[index];
        } else {
            // The first child with the name wins and there is no backtracking: if the rest of the
            // path exists only under a later namesake, the lookup fails.
            for (Transform* c : t->children())
                if (c->gameObject().name() == part) {
                    next = c;
                    break;
                }
            if (!next)
                return Fail(segment, fmt::format("'{}': '{}' has no child named '{}'", path,
                                                 ObjectPath::Of(t->gameObject()), part));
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
    // A leading slash also gives an empty first piece, so "/Canvas" is refused.
    if (parts[0].empty())
        return Fail(0, fmt::format("'{}': the first segment must name a root object", path));
    const std::vector<GameObject*> roots = Roots(engine);
    int index = -1;
    if (ChildNumber(parts[0], index)) {
        if (index < 0)
            return Fail(0, NotAChildNumber(path, parts[0]));
        if (index >= static_cast<int>(roots.size()))
            return Fail(0, fmt::format("'{}': there are {} root objects, so there is no {}", path,
                                       roots.size(), parts[0]));
        // Walking starts at piece 1 of the full list, so failedSegment still counts from the start
        // of the path.
        return Walk(&roots[index]->transform(), parts, 1, path);
    }
    for (GameObject* root : roots)
        if (root->name() == parts[0])
            return Walk(&root->transform(), parts, 1, path);
    return Fail(0, fmt::format("'{}': no root object is named '{}'", path, parts[0]));
}

ObjectPath::Result ObjectPath::Find(Transform& from, std::string_view path) {
    return Walk(&from, Split(path), 0, path);
}

std::string ObjectPath::Of(const GameObject& go) {
    // The recursion ends at the object without a parent. Segment needs the complete sibling list,
    // as it must compare names with the earlier ones.
    if (const Transform* parent = go.transform().parent())
        return Of(parent->gameObject()) + "/" + Segment(ChildrenOf(*parent), go.transform().GetSiblingIndex());
    // Namesakes are looked for across all scenes, so a root that shares its name with one in an
    // earlier scene is written by number.
    const std::vector<GameObject*> roots = Roots(go.engine());
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i] == &go)
            return Segment(roots, i);
    return go.name(); // being destroyed: no longer among the roots
}

std::vector<GameObject*> ObjectPath::Roots(Engine& engine) {
    std::vector<Ref<Scene>> scenes = engine.loadedScenes();
    // This list is a local copy, so the extra scene is not added to the engine's own. Its place at
    // the end matters: changing the order would renumber the roots that "#i" refers to.
    scenes.push_back(&engine.dontDestroyScene());
    std::vector<GameObject*> roots;
    for (Scene* scene : scenes)
        for (GameObject* root : scene->GetRootGameObjects())
            roots.push_back(root);
    return roots;
}

} // namespace bf
