#pragma once
// Builds block models and maps as object trees.
//
// A model node becomes an object with the node's name and transform; below it, in this
// order: one object per part (a MeshRenderer with the primitive and its colour's shared
// material, and the part's collider with its layer, tag and trigger flag), one empty
// object per locator, the child nodes, and the root of a referenced model.
#include <string_view>

namespace bf {

class ContentLibrary;
class Engine;
class GameObject;
class Transform;
struct BlockModel;

// Null, with a log line, when the library has no such model.
GameObject* BuildModel(Engine& engine, const ContentLibrary& library, std::string_view model,
                       Transform* parent = nullptr, std::string_view palette = {});
GameObject* BuildModel(Engine& engine, const ContentLibrary& library, const BlockModel& model,
                       Transform* parent = nullptr, std::string_view palette = {});

} // namespace bf
