#pragma once
// A block model: a tree of named nodes, each with a transform, primitive parts painted
// with palette slots, named locators and references to other models. One format serves
// figures (nodes marked as joints), weapons (locators "Muzzle", "Laser", "ShellPort"),
// enemies, props, the helicopter and cages. Angles are Euler degrees (z, then x, then y).
//
//     { "palette": "weapon_rifle",
//       "root": { "name": "Rifle",
//         "parts": [ { "shape": "cube", "size": [0.08, 0.12, 0.7], "slot": "body" } ],
//         "locators": [ { "name": "Muzzle", "position": [0, 0.03, 0.4] } ],
//         "children": [ { "name": "Scope", "model": "scope_small", "position": [0, 0.1, 0] } ] } }
//
// Part sizes are the extent on each axis: a cube's edges, a sphere's diameters, and a
// cylinder's or capsule's diameter (x, z) and height (y).
#include <optional>
#include <string>
#include <vector>

#include "content/JsonReader.h"
#include "platform/core/Math.h"

namespace bf {

enum class PartShape { Cube, Cylinder, Sphere, Capsule };

// Joints a figure may have: its skinned mesh draws the root and these in one call
// (SkinnedMeshRenderer::kMaxJoints).
inline constexpr size_t kMaxFigureJoints = 31;

struct PartCollider {
    int layer = 0;             // a layer of the collision plan (content/Layers.h)
    std::string tag = "Untagged";
    bool trigger = false;
};

struct ModelPart {
    std::string name;          // the part's object name; the shape's name when not given
    PartShape shape = PartShape::Cube;
    Vector3 size{1, 1, 1};
    Vector3 offset{0, 0, 0};
    Vector3 rotation{0, 0, 0};
    std::string slot;          // palette slot
    std::optional<PartCollider> collider;
    std::string path;          // JSON path, for messages about the part found later
};

struct ModelLocator {
    std::string name;
    Vector3 position{0, 0, 0};
    Vector3 rotation{0, 0, 0};
};

struct ModelNode {
    std::string name;
    Vector3 position{0, 0, 0};
    Vector3 rotation{0, 0, 0};
    Vector3 scale{1, 1, 1};
    bool joint = false;        // a figure's joint: the figure builder and skinning use it
    std::string model;         // another model built in place below this node
    std::string palette;       // the referenced model's palette, if not its own
    std::vector<ModelPart> parts;
    std::vector<ModelLocator> locators;
    std::vector<ModelNode> children;
    std::string path;
};

struct BlockModel {
    std::string name;          // the file name without extension
    std::string palette;
    ModelNode root;

    // The node named `name` anywhere in the tree, or null.
    const ModelNode* FindNode(std::string_view name) const;
    // Joint names, depth first from the root.
    std::vector<std::string> JointNames() const;
};

// Reads a model file's JSON; errors go to the reader. Names of palettes and other
// models are checked later, against the whole library.
BlockModel ReadBlockModel(JsonReader& reader, const JsonReader::At& root, std::string name);

// Local matrix of a translation, Euler rotation (degrees) and scale.
Matrix4 ComposeMatrix(Vector3 position, Vector3 eulerDegrees, Vector3 scale);
// A part's matrix relative to its node: offset, rotation and the primitive mesh scaled
// to the part's size.
Matrix4 PartMatrix(const ModelPart& part);

} // namespace bf
