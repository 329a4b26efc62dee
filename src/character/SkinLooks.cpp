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
    if (!at || !*gear)
        return;
    ModelNode accessory;
    accessory.name = name;
    accessory.model = gear;
    accessory.palette = palette;
    at->children.push_back(std::move(accessory));
}

} // namespace

const std::vector<SkinLook>& SkinLooks() {
    static const std::vector<SkinLook> looks = {
        {"Soldier", "skin_0", "gear_0", "gear_helmet", "gear_vest"},
        {"Police", "skin_1", "gear_1", "gear_police_cap", "gear_vest"},
        {"Ninja", "skin_2", "gear_2", "gear_ninja_mask", "gear_scabbard"},
        {"Medic", "skin_3", "gear_3", "gear_medic_cap", "gear_backpack"},
        {"Builder", "skin_4", "gear_4", "gear_hard_hat", "gear_hi_vis"},
        {"Cowboy", "skin_5", "gear_5", "gear_cowboy_hat", ""},
        {"Astronaut", "skin_6", "gear_6", "gear_space_helmet", "gear_air_tank"},
        {"Pirate", "skin_7", "gear_7", "gear_bandana", "gear_backpack"},
        {"Robot", "skin_8", "gear_8", "gear_robot_head", "gear_chest_plate"},
        {"Hazmat", "skin_9", "gear_9", "gear_hazmat_hood", "gear_air_tank"},
        {"Ranger", "skin_10", "gear_10", "gear_ranger_hat", "gear_backpack"},
        {"Diver", "skin_11", "gear_11", "gear_diver_mask", "gear_air_tank"},
        {"Chef", "skin_12", "gear_12", "gear_chef_hat", "gear_apron"},
        {"Runner", "skin_13", "gear_13", "gear_hood", ""},
    };
    return looks;
}

BlockModel SkinModel(const BlockModel& figure, int id) {
    const SkinLook& look = SkinLooks().at(static_cast<size_t>(id));
    BlockModel model = figure;
    Attach(model, "Head_jnt", "Headwear", look.head, look.gear);
    Attach(model, "Spine_jnt", "TorsoGear", look.torso, look.gear);
    return model;
}

const std::vector<std::shared_ptr<const SkinnedMesh>>& SkinMeshes(const ContentLibrary& library) {
    static std::map<const ContentLibrary*, std::vector<std::shared_ptr<const SkinnedMesh>>> built;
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
