#pragma once
// The 14 skins as content: each is the "player" figure painted with its own palette, in
// its own build (the thickness of torso and limbs), with its headwear on the head joint
// and its vest, backpack or tank on the spine (models "gear_*" in their gear palette), so
// that skins differ in silhouette, not in colour alone. The spawn-protection look is a
// translucent glowing cyan over the same mesh.
//
// A build changes only the drawn parts: every skin keeps the figure's joints, so the
// anchors, gun holders and hit boxes are the same whatever a player wears.
#include <memory>
#include <vector>

namespace bf {

struct BlockModel;
class ContentLibrary;
class Material;
class SkinnedMesh;

// Widths (x) and depths (z) of the parts, as factors of the plain figure's; heights and
// joints stay.
struct SkinBuild {
    float torsoWidth = 1, torsoDepth = 1; // pelvis, torso and the gear worn on it
    float limbs = 1;                      // shoulders, arms, thighs and shins
};

struct SkinLook {
    const char* name;
    const char* palette; // the body's colours
    const char* gear;    // the accessories' colours
    const char* head;    // headwear model
    const char* torso;   // vest, backpack or tank model, or ""
    SkinBuild build;
};

// By skin id.
const std::vector<SkinLook>& SkinLooks();
// The figure model dressed as skin `id` (0..13): its headwear on the head joint, its torso
// gear on the spine. Painted with the skin's palette it is the skin's look.
BlockModel SkinModel(const BlockModel& figure, int id);
// The figure mesh of every skin, by id; built once per library.
const std::vector<std::shared_ptr<const SkinnedMesh>>& SkinMeshes(const ContentLibrary& library);
std::shared_ptr<Material> SkinMaterial();
std::shared_ptr<Material> ImmortalMaterial();

} // namespace bf
