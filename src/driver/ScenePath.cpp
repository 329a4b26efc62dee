/*
 * Translates between path strings and scene objects in both directions. Resolve walks down from
 * the roots one segment at a time, while Of climbs from an object to its root and then joins the
 * segments in reverse. The two agree because they number objects in the same order and both let a
 * name mean the first sibling that bears it. Nothing is cached, so a "#i" segment can reach a
 * different object once siblings are added, removed or reordered.
 */
#include "driver/ScenePath.h"

#include <algorithm>
#include <charconv>

#include "platform/core/Engine.h"

namespace bf {

namespace {
// Lists at most this many names in an error, enough to spot a typo.
constexpr size_t kMaxNamesListed = 16;

std::string NameList(const std::vector<GameObject*>& objects) {
    if (objects.empty())
        return "none";
    std::string out;
    for (size_t i = 0; i < objects.size() && i < kMaxNamesListed; ++i) {
        if (i)
            out += ", ";
        out += "'" + objects[i]->name() + "'";
    }
    // Sixteen names are listed in full; a seventeenth object shows only as the dots.
    if (objects.size() > kMaxNamesListed)
        out += ", ...";
    return out;
}

std::vector<GameObject*> ChildrenOf(const GameObject& go) {
    std::vector<GameObject*> out;
    for (Transform* t : go.transform().children())
        out.push_back(&t->gameObject());
    return out;
}

// "#i": true with the index; other segments are names.
bool ParseIndex(std::string_view segment, int& index, bool& malformed) {
    // A bad number still returns true, with `malformed` set, so the caller reports it instead of
    // searching for an object of that name.
    malformed = false;
    if (!segment.starts_with('#'))
        return false;
    std::string_view digits = segment.substr(1);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // from_chars stops at the first character that is no digit, so "#3x" is caught by the end
    // check. It does accept a minus sign, hence the test for negatives; a number too large for int
    // sets `ec`.
    malformed = digits.empty() || ec != std::errc{} || end != digits.data() + digits.size() || index < 0;
    return true;
}

// The segment naming `objects[i]` among its siblings.
std::string SegmentFor(const std::vector<GameObject*>& siblings, size_t i) {
    const std::string& name = siblings[i]->name();
    // Resolve would misread these names: a leading '#' as a child number, a '/' as two segments,
    // an empty one as an error.
    bool nameable = !name.empty() && !name.starts_with('#') && name.find('/') == std::string::npos;
    // Only earlier siblings matter, because Resolve takes the first match: siblings A, B, A become
    // "A", "B", "#2".
    bool first = std::none_of(siblings.begin(), siblings.begin() + i,
                              [&](GameObject* s) { return s->name() == name; });
    return nameable && first ? name : "#" + std::to_string(i);
}
} // namespace

// The order here is what a first segment "#i" counts in, for Resolve and Of alike, so changing it
// changes what such paths reach.
std::vector<GameObject*> ScenePath::Roots(Engine& engine) {
    std::vector<GameObject*> roots;
    for (Scene* scene : engine.loadedScenes())
        for (GameObject* go : scene->GetRootGameObjects())
            roots.push_back(go);
    for (GameObject* go : engine.dontDestroyScene().GetRootGameObjects())
        roots.push_back(go);
    return roots;
}

ScenePath::Result ScenePath::Resolve(Engine& engine, std::string_view path) {
    if (path.empty())
        return {nullptr, "empty path: name a root object, e.g. 'Canvas/HomePage/#3'"};
    GameObject* at = nullptr;
    std::string walked; // names of the objects resolved so far, for messages
    while (true) {
        // Without a slash this is npos, and substr then takes the whole rest as the last segment.
        size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        std::vector<GameObject*> candidates = at ? ChildrenOf(*at) : Roots(engine);
        std::string where = at ? "under '" + walked + "'" : "among the root objects";
        // Catches a trailing slash as well: "A/" leaves an empty path for the second round.
        if (segment.empty())
            return {nullptr, walked.empty() ? "path starts with '/': begin with a root object's name"
                                            : "empty segment after '" + walked + "'"};
        int index = 0;
        bool malformed = false;
        if (ParseIndex(segment, index, malformed)) {
            if (malformed)
                return {nullptr, "segment '" + std::string(segment) +
                                     "' is not a child number ('#' then digits, from 0)"};
            if (index >= static_cast<int>(candidates.size()))
                return {nullptr, "segment '" + std::string(segment) + "' is out of range: " +
                                     std::to_string(candidates.size()) + " objects " + where};
            at = candidates[index];
        } else {
            // Among siblings of the same name the first wins; the later ones are reachable only by
            // "#i".
            auto it = std::find_if(candidates.begin(), candidates.end(),
                                   [&](GameObject* c) { return c->name() == segment; });
            if (it == candidates.end())
                return {nullptr, "no object '" + std::string(segment) + "' " + where +
                                     " (there: " + NameList(candidates) + ")"};
            at = *it;
        }
        // Names rather than "#i", so a message shows what a child number reached.
        walked += (walked.empty() ? "" : "/") + at->name();
        if (slash == std::string_view::npos)
            return {at, {}};
        path = path.substr(slash + 1);
    }
}

std::string ScenePath::Of(const GameObject& object) {
    std::vector<std::string> segments;
    const Transform* t = &object.transform();
    // Stops with `t` at the root, which is left out here because its siblings come from Roots()
    // and not from a parent.
    for (; t->parent(); t = t->parent()) {
        std::vector<GameObject*> siblings = ChildrenOf(t->parent()->gameObject());
        segments.push_back(SegmentFor(siblings, t->GetSiblingIndex()));
    }
    std::vector<GameObject*> roots = Roots(object.engine());
    auto it = std::find(roots.begin(), roots.end(), &t->gameObject());
    // A root that is in none of the listed scenes has no position to number, so its bare name
    // stands in.
    segments.push_back(it == roots.end() ? t->gameObject().name() : SegmentFor(roots, it - roots.begin()));
    std::string path;
    // The segments were gathered from the object upwards, so they are joined back to front.
    for (auto s = segments.rbegin(); s != segments.rend(); ++s)
        path += (path.empty() ? "" : "/") + *s;
    return path;
}

} // namespace bf
