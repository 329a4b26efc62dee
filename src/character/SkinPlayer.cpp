/*
 * Puts a skin on a character by swapping the mesh and material of its renderers. A menu character
 * takes the stored skin in Awake, while a match passes an id to SetSkinInGameplay. A preview
 * leaves idSkin untouched, and SetSkinDefault reads the stored choice again to undo it.
 */
#include "character/SkinPlayer.h"

#include "menu/WeaponPreview.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "profile/Prefs.h"
#include "profile/ProfileKeys.h"

namespace bf {

void SkinPlayer::Awake() {
    Instace = this;
    SkinPreview::Instance = this;
    if (isMainMenu) {
        idSkin = StoredSkin();
        Apply(skinnedMesh.Get(), idSkin, listMaterials);
    }
}

int SkinPlayer::ValidId(int id) const {
    // With 14 meshes, 13 stays 13, while 14 and -1 become 0. An empty list gives 0 too, so Apply
    // tests for that before indexing.
    return id >= 0 && id < static_cast<int>(listMesh.size()) ? id : 0;
}

int SkinPlayer::StoredSkin() const { return ValidId(Prefs::Get(key::SkinPlayer)); }

void SkinPlayer::Apply(SkinnedMeshRenderer* renderer, int id, const std::vector<std::shared_ptr<Material>>& materials) {
    if (!renderer || listMesh.empty())
        return;
    const auto i = static_cast<size_t>(ValidId(id));
    renderer->mesh = listMesh[i];
    // Ids are checked against listMesh only, so a shorter material list leaves the renderer's
    // present material in place.
    if (i < materials.size())
        renderer->material = materials[i];
}

namespace {
// The pose belongs to the weapon: a new model takes it up again.
void ReapplyWeapon() {
    if (WeaponPreview* preview = WeaponPreview::Instance)
        preview->SetWeapon();
}
} // namespace

void SkinPlayer::SetSkinPreview(int id) {
    Apply(skinnedMesh.Get(), id, listMaterials);
    ReapplyWeapon();
}

void SkinPlayer::SetSkinDefault() {
    idSkin = StoredSkin();
    Apply(skinnedMesh.Get(), idSkin, listMaterials);
    ReapplyWeapon();
}

void SkinPlayer::SetSkinInGameplay(int id) {
    idSkin = ValidId(id);
    Apply(skinnedMesh.Get(), idSkin, listMaterials);
    Apply(skinnedMeshImmortal.Get(), idSkin, listMaterialsImmortal);
}

void SkinPlayer::Expose(FieldRegistry::Builder<SkinPlayer>& f) {
    f.Field("idSkin", &SkinPlayer::idSkin).Field("isMainMenu", &SkinPlayer::isMainMenu);
}

} // namespace bf
