#pragma once
// A model flattened to its parts in one space, references followed: what the CPU
// rasteriser draws, what the figure builder skins, and what merged geometry is made of.
#include <string>
#include <string_view>
#include <vector>

#include "content/BlockModel.h"

namespace bf {

class ContentLibrary;
enum class PrimitiveType;

struct PlacedPart {
    const ModelPart* part;
    Matrix4 matrix;   // primitive mesh to the space of `base` (or of the joint, see below)
    Color color;
    int joint = -1;   // index into BlockModel::JointNames() of the part's nearest joint
};

// Appends every part of `model` painted with `palette` (the model's own when empty),
// placed by `base`. With `relativeToJoints`, a part under a joint is placed relative to
// that joint instead (as the figure's skinned mesh needs); parts under no joint stay in
// the space of `base`.
void CollectParts(const ContentLibrary& library, const BlockModel& model, std::string_view palette,
                  const Matrix4& base, std::vector<PlacedPart>& out, bool relativeToJoints = false);

PrimitiveType PrimitiveOf(PartShape shape);

} // namespace bf
