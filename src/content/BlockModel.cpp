/*
 * Turns a model's JSON into a tree of nodes, parts and locators, and builds the matrices that
 * place them. ReadBlockModel descends through ReadNode, ReadPart and ReadCollider, which report
 * faults to the shared reader and carry on, so one pass can gather several errors. The returned
 * model may therefore be half filled, and callers must look at the reader's error count before
 * keeping it. Name and joint checks run last, on the finished tree.
 */
#include "content/BlockModel.h"

#include <functional>
#include <set>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "content/Layers.h"

namespace bf {

namespace {

constexpr std::pair<std::string_view, PartShape> kShapes[] = {
    {"cube", PartShape::Cube}, {"cylinder", PartShape::Cylinder},
    {"sphere", PartShape::Sphere}, {"capsule", PartShape::Capsule},
};

std::optional<PartCollider> ReadCollider(JsonReader& r, const JsonReader::At& part) {
    auto at = r.Member(part, "collider");
    if (!at || !r.Object(*at, {"layer", "tag", "trigger"}))
        return std::nullopt;
    PartCollider c;
    std::string layerName = r.String(*at, "layer", false, "Default");
    c.layer = layer::FromName(layerName);
    if (c.layer < 0) {
        r.Fail(at->path + "/layer", fmt::format("names '{}', which is not a layer of the collision plan", layerName));
        // The fault is already recorded; layer 0 only replaces the negative result so that reading
        // can go on.
        c.layer = 0;
    }
    c.tag = r.String(*at, "tag", false, "Untagged");
    if (!tag::Known(c.tag))
        r.Fail(at->path + "/tag", fmt::format("names '{}', which is not a tag the game uses", c.tag));
    c.trigger = r.Bool(*at, "trigger", false);
    return c;
}

ModelPart ReadPart(JsonReader& r, const JsonReader::At& at) {
    ModelPart p;
    p.path = at.path;
    if (!r.Object(at, {"name", "shape", "size", "offset", "rotation", "slot", "collider"}))
        return p;
    std::string shape = r.String(at, "shape", false, "cube");
    bool found = false;
    for (auto [n, s] : kShapes)
        if (n == shape) {
            p.shape = s;
            found = true;
        }
    if (!found)
        r.Fail(at.path + "/shape", fmt::format("'{}' is not a shape; use cube, cylinder, sphere or capsule", shape));
    // The shape text is the fallback, so an unnamed part with shape "sphere" is called "sphere",
    // and one that gives neither is called "cube".
    p.name = r.String(at, "name", false, shape);
    p.size = r.Vec3(at, "size", p.size, true, true);
    p.offset = r.Vec3(at, "offset", p.offset);
    p.rotation = r.Vec3(at, "rotation", p.rotation);
    p.slot = r.String(at, "slot");
    p.collider = ReadCollider(r, at);
    return p;
}

ModelNode ReadNode(JsonReader& r, const JsonReader::At& at, int depth) {
    ModelNode n;
    n.path = at.path;
    if (!r.Object(at, {"name", "position", "rotation", "scale", "joint", "model", "palette", "parts", "locators",
                       "children"}))
        return n;
    n.name = r.String(at, "name");
    n.position = r.Vec3(at, "position", n.position);
    n.rotation = r.Vec3(at, "rotation", n.rotation);
    n.scale = r.Vec3(at, "scale", n.scale, false, true);
    n.joint = r.Bool(at, "joint", false);
    n.model = r.String(at, "model", false);
    n.palette = r.String(at, "palette", false);
    // A model's own parts are checked against the model's palette, so a palette on a node has
    // meaning only for the model it references.
    if (!n.palette.empty() && n.model.empty())
        r.Fail(at.path + "/palette", "only a node that references a model may name a palette");
    for (const auto& p : r.Array(at, "parts"))
        n.parts.push_back(ReadPart(r, p));
    for (const auto& l : r.Array(at, "locators")) {
        ModelLocator loc;
        if (r.Object(l, {"name", "position", "rotation"})) {
            loc.name = r.String(l, "name");
            loc.position = r.Vec3(l, "position", loc.position);
            loc.rotation = r.Vec3(l, "rotation", loc.rotation);
        }
        // A malformed locator is still added, with default values; its empty name is passed over
        // by CheckNames.
        n.locators.push_back(loc);
    }
    // The root has depth 0, so depths 0 to 31 pass and a node at depth 32 fails, even without
    // children. Returning before the children are read bounds the recursion on hostile or broken
    // nesting.
    if (depth >= 32) {
        r.Fail(at.path, "nests deeper than 32 nodes");
        return n;
    }
    for (const auto& c : r.Array(at, "children"))
        n.children.push_back(ReadNode(r, c, depth + 1));
    return n;
}

// Names must be unique within a model: gameplay finds joints and locators by name.
void CheckNames(JsonReader& r, const ModelNode& root) {
    // One set serves nodes and locators alike, so a node "Muzzle" and a locator "Muzzle" clash.
    // Part names are not entered and may repeat.
    std::set<std::string> seen;
    std::function<void(const ModelNode&)> visit = [&](const ModelNode& n) {
        if (!n.name.empty() && !seen.insert(n.name).second)
            r.Fail(n.path + "/name", fmt::format("'{}' names another node or locator of this model too", n.name));
        for (const ModelLocator& l : n.locators)
            if (!l.name.empty() && !seen.insert(l.name).second)
                r.Fail(n.path + "/locators", fmt::format("'{}' names another node or locator of this model too", l.name));
        for (const ModelNode& c : n.children)
            visit(c);
    };
    visit(root);
}

} // namespace

BlockModel ReadBlockModel(JsonReader& r, const JsonReader::At& root, std::string name) {
    BlockModel m;
    m.name = std::move(name);
    if (!r.Object(root, {"palette", "root"}))
        return m;
    m.palette = r.String(root, "palette");
    if (auto at = r.Member(root, "root")) {
        m.root = ReadNode(r, *at, 0);
        CheckNames(r, m.root);
        // A figure is drawn in one call that takes the root and up to 31 joints.
        if (size_t joints = m.JointNames().size(); joints > kMaxFigureJoints)
            r.Fail("/root", fmt::format("has {} joints; a figure has {} at most", joints, kMaxFigureJoints));
    } else {
        r.Fail("/root", "is required");
    }
    return m;
}

const ModelNode* BlockModel::FindNode(std::string_view name) const {
    // The search looks at a node before its children and stops at the first match. The pointer
    // leads into this model's own tree, so it does not outlive the model or a change to the child
    // lists above it.
    std::function<const ModelNode*(const ModelNode&)> find = [&](const ModelNode& n) -> const ModelNode* {
        if (n.name == name)
            return &n;
        for (const ModelNode& c : n.children)
            if (const ModelNode* f = find(c))
                return f;
        return nullptr;
    };
    return find(root);
}

std::vector<std::string> BlockModel::JointNames() const {
    std::vector<std::string> out;
    // A parent comes before its children and siblings keep their file order. A root marked as a
    // joint is listed too, and so counts toward the limit in ReadBlockModel.
    std::function<void(const ModelNode&)> visit = [&](const ModelNode& n) {
        if (n.joint)
            out.push_back(n.name);
        for (const ModelNode& c : n.children)
            visit(c);
    };
    visit(root);
    return out;
}

Matrix4 ComposeMatrix(Vector3 position, Vector3 eulerDegrees, Vector3 scale) {
    // Applied to a point, the scale acts first, then the rotation, then the translation. With
    // scale 2, no rotation and position x = 5, a point at x = 1 goes to 2 and then to 7.
    Matrix4 m = glm::translate(Matrix4(1), position) * glm::mat4_cast(Quat::Euler(eulerDegrees));
    return glm::scale(m, scale);
}

Matrix4 PartMatrix(const ModelPart& part) {
    // A cylinder of size (0.2, 1, 0.2) gets a y scale of 0.5, and its mesh height of 2 then comes
    // out as 1.
    Vector3 scale = part.size;
    // The primitive cylinder and capsule are 2 high.
    if (part.shape == PartShape::Cylinder || part.shape == PartShape::Capsule)
        scale.y *= 0.5f;
    return ComposeMatrix(part.offset, part.rotation, scale);
}

} // namespace bf
