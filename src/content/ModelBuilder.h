#pragma once
// Builds block models and maps as object trees.
//
// A model node becomes an object with the node's name and transform; below it, in this
// order: one object per part (a MeshRenderer with the primitive and its colour's shared
// material, and the part's collider with its layer, tag and trigger flag), one empty
// object per locator, the child nodes, and the root of a referenced model.
//
// A figure (a model with joints) is built the same way but without an object per part:
// its nodes, locators and part colliders become objects, and every part, referenced
// models' included, goes into one rigid-skinned mesh on the root object, drawn at the
// joints (SkinnedMeshRenderer). Posing the figure is turning its joint objects.
#include <memory>
#include <string_view>

#include "platform/core/Math.h"

namespace bf {

class ContentLibrary;
class Engine;
class GameObject;
class SkinnedMesh;
class Transform;
struct BlockModel;

// Null, with a log line, when the library has no such model.
GameObject* BuildModel(Engine& engine, const ContentLibrary& library, std::string_view model,
                       Transform* parent = nullptr, std::string_view palette = {});
GameObject* BuildModel(Engine& engine, const ContentLibrary& library, const BlockModel& model,
                       Transform* parent = nullptr, std::string_view palette = {});

// Null, with a log line, when the library has no such model.
GameObject* BuildFigure(Engine& engine, const ContentLibrary& library, std::string_view model,
                        Transform* parent = nullptr, std::string_view palette = {});
// The figure's mesh in `palette` (a look): joint 0 is the root, joint i + 1 the model's
// i-th joint (BlockModel::JointNames()). Swapping a look is swapping this mesh.
std::shared_ptr<SkinnedMesh> BuildFigureMesh(const ContentLibrary& library, const BlockModel& model,
                                             std::string_view palette = {});

// An empty object under `parent` at a local position and rotation: the locators and
// holders that templates add by hand beside a built model.
GameObject* AddChild(Engine& engine, const char* name, Transform& parent, Vector3 position = {0, 0, 0},
                     Vector3 euler = {0, 0, 0});

} // namespace bf
