/*
 * Turns one plain figure model into a mesh per skin and keeps the results. SkinMeshes takes the
 * figure from the library, and for each row of the looks table SkinModel copies it, hangs on
 * headwear and torso gear, then thickens or thins the parts; the dressed model and the row's
 * palette go to the mesh builder. A row's position is its skin id. Looks, meshes and the two
 * materials live in function statics, so they are made on first use and then shared by callers.
 */
#include "character/SkinLooks.h"

#include <map>

#include "content/BlockModel.h"
#include "content/ContentLibrary.h"
#include "content/ModelBuilder.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bf {

namespace {

ModelNode* FindNode(ModelNode& node, std::string_view name) {
    if (node.name == name)
        return &node;
    for (ModelNode& c : node.children)
        if (ModelNode* found = FindNode(c, name))
            return found;
    return nullptr;
}

void Attach(BlockModel& model, std::string_view joint, const char* name, const char* gear, const char* palette) {
    ModelNode* at = FindNode(model.root, joint);
    // An empty model name means no accessory, as for the Cowboy's torso; a missing joint also
    // leaves the model as it was.
    if (!at || !*gear)
        return;
    ModelNode accessory;
    accessory.name = name;
    accessory.model = gear;
    accessory.palette = palette;
    at->children.push_back(std::move(accessory));
}

void ScaleParts(ModelNode& node, float width, float depth) {
    for (ModelPart& part : node.parts) {
        // Offset takes the same factor as size, so parts stay in proportion around the joint: at
        // 1.3, a depth of 0.2 at offset 0.1 becomes 0.26 at 0.13.
        part.size.x *= width, part.offset.x *= width;
        part.size.z *= depth, part.offset.z *= depth;
    }
}

// Thighs, shins, shoulders and arms go thicker or thinner about their joints; hands, feet
// and the head keep their size, so hats, gloves and shoes fit every build.
void Shape(ModelNode& node, const SkinBuild& build) {
    const std::string_view name = node.name;
    if (name == "Hips_jnt" || name == "Spine_jnt") {
        ScaleParts(node, build.torsoWidth, build.torsoDepth);
    } else if (name.starts_with("Shoulder_") || name.starts_with("Arm_") || name.starts_with("Forearm_") ||
               name.starts_with("UpLeg_") || name.starts_with("Leg_")) {
        ScaleParts(node, build.limbs, build.limbs);
    } else if (name == "TorsoGear") {
        // The gear's shape comes from the model it names, not from parts of its own, so the node
        // itself is scaled. The name must match the one SkinModel gives to Attach.
        node.scale.x *= build.torsoWidth, node.scale.z *= build.torsoDepth;
    }
    for (ModelNode& c : node.children)
        Shape(c, build);
}

constexpr SkinBuild kSlim{1.0f, 0.85f, 0.85f};
constexpr SkinBuild kRegular{};
constexpr SkinBuild kBroad{1.12f, 1.1f, 1.1f};
constexpr SkinBuild kHeavy{1.15f, 1.3f, 1.05f};

} // namespace

const std::vector<SkinLook>& SkinLooks() {
    static const std::vector<SkinLook> looks = {
        {"Soldier", "skin_0", "gear_0", "gear_helmet", "gear_vest", kBroad},
        {"Police", "skin_1", "gear_1", "gear_police_cap", "gear_vest", kRegular},
        {"Ninja", "skin_2", "gear_2", "gear_ninja_mask", "gear_scabbard", kSlim},
        {"Medic", "skin_3", "gear_3", "gear_medic_cap", "gear_backpack", kRegular},
        {"Builder", "skin_4", "gear_4", "gear_hard_hat", "gear_hi_vis", kHeavy},
        {"Cowboy", "skin_5", "gear_5", "gear_cowboy_hat", "", kRegular},
        {"Astronaut", "skin_6", "gear_6", "gear_space_helmet", "gear_air_tank", kBroad},
        {"Pirate", "skin_7", "gear_7", "gear_bandana", "gear_backpack", kRegular},
        {"Robot", "skin_8", "gear_8", "gear_robot_head", "gear_chest_plate", kBroad},
        {"Hazmat", "skin_9", "gear_9", "gear_hazmat_hood", "gear_air_tank", kRegular},
        {"Ranger", "skin_10", "gear_10", "gear_ranger_hat", "gear_backpack", kSlim},
        {"Diver", "skin_11", "gear_11", "gear_diver_mask", "gear_air_tank", kBroad},
        {"Chef", "skin_12", "gear_12", "gear_chef_hat", "gear_apron", kHeavy},
        {"Runner", "skin_13", "gear_13", "gear_hood", "", kSlim},
    };
    return looks;
}

BlockModel SkinModel(const BlockModel& figure, int id) {
    // An id outside the table throws; a negative one becomes a huge size_t and throws too.
    const SkinLook& look = SkinLooks().at(static_cast<size_t>(id));
    BlockModel model = figure;
    Attach(model, "Head_jnt", "Headwear", look.head, look.gear);
    Attach(model, "Spine_jnt", "TorsoGear", look.torso, look.gear);
    // Shaping follows attaching, since Shape must find the TorsoGear node to fit it to the build.
    Shape(model.root, look.build);
    return model;
}

const std::vector<std::shared_ptr<const SkinnedMesh>>& SkinMeshes(const ContentLibrary& library) {
    static std::map<const ContentLibrary*, std::vector<std::shared_ptr<const SkinnedMesh>>> built;
    // Without a figure the entry stays empty and the next call looks again. References handed out
    // stay valid when other libraries are added, since a map does not move its elements.
    auto& meshes = built[&library];
    if (!meshes.empty())
        return meshes;
    const BlockModel* figure = library.FindModel("player");
    if (!figure)
        return meshes;
    for (size_t id = 0; id < SkinLooks().size(); ++id)
        meshes.push_back(BuildFigureMesh(library, SkinModel(*figure, static_cast<int>(id)), SkinLooks()[id].palette));
    return meshes;
}

std::shared_ptr<Material> SkinMaterial() {
    static const auto material = std::make_shared<Material>(Color::White());
    return material;
}

std::shared_ptr<Material> ImmortalMaterial() {
    static const auto material = [] {
        auto m = std::make_shared<Material>(Color{0.35f, 0.95f, 1.0f, 0.45f}, BlendMode::Transparent);
        m->SetColor("_EmissionColor", Color{0.1f, 0.6f, 0.75f, 1});
        return m;
    }();
    return material;
}

} // namespace bf
