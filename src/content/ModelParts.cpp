/*
 * Flattens a model tree into a list of placed parts by a depth-first walk. CollectParts settles
 * the starting palette and the joint names of the outermost model, then Walk::Node multiplies
 * transforms downwards and appends a node's own parts before those of its children and, last,
 * those of the model it refers to. Entries point at parts held by the models, so the models must
 * outlive the list.
 */
#include "content/ModelParts.h"

#include "content/ContentLibrary.h"
#include "platform/render/Mesh.h"

namespace bf {

namespace {

struct Walk {
    const ContentLibrary& library;
    std::vector<PlacedPart>& out;
    bool relativeToJoints;
    const std::vector<std::string>* joints; // the outermost model's joints

    void Node(const ModelNode& n, std::string_view palette, const Matrix4& parent, int joint) {
        Matrix4 local = ComposeMatrix(n.position, n.rotation, n.scale);
        Matrix4 m = parent * local;
        // Joints of referenced models are not the figure's: they stay plain nodes.
        for (size_t i = 0; n.joint && i < joints->size(); ++i)
            if ((*joints)[i] == n.name) {
                // Resetting the matrix drops the joint's own transform and all above it, so parts
                // on the joint keep just PartMatrix.
                joint = static_cast<int>(i);
                if (relativeToJoints)
                    m = Matrix4(1);
            }
        for (const ModelPart& part : n.parts)
            out.push_back({&part, m * PartMatrix(part), library.SlotColor(palette, part.slot), joint});
        for (const ModelNode& c : n.children)
            Node(c, palette, m, joint);
        // A reference that names no palette takes its own model's, not the caller's.
        if (const BlockModel* ref = n.model.empty() ? nullptr : library.FindModel(n.model))
            Node(ref->root, n.palette.empty() ? std::string_view(ref->palette) : std::string_view(n.palette), m, joint);
    }
};

} // namespace

void CollectParts(const ContentLibrary& library, const BlockModel& model, std::string_view palette,
                  const Matrix4& base, std::vector<PlacedPart>& out, bool relativeToJoints) {
    std::vector<std::string> joints = model.JointNames();
    Walk walk{library, out, relativeToJoints, &joints};
    walk.Node(model.root, palette.empty() ? std::string_view(model.palette) : palette, base, -1);
}

PrimitiveType PrimitiveOf(PartShape shape) {
    switch (shape) {
    case PartShape::Cube: return PrimitiveType::Cube;
    case PartShape::Cylinder: return PrimitiveType::Cylinder;
    case PartShape::Sphere: return PrimitiveType::Sphere;
    case PartShape::Capsule: return PrimitiveType::Capsule;
    }
    // Reached only by a value outside the enumerators.
    return PrimitiveType::Cube;
}

} // namespace bf
