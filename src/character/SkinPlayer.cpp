#include "character/SkinPlayer.h"

#include "platform/render/SkinnedMeshRenderer.h"
#include "profile/Prefs.h"
#include "profile/ProfileKeys.h"

namespace bf {

void SkinPlayer::Awake() {
    Instace = this;
    if (isMainMenu) {
        idSkin = StoredSkin();
        Apply(skinnedMesh.Get(), idSkin, listMaterials);
    }
}

int SkinPlayer::ValidId(int id) const {
    return id >= 0 && id < static_cast<int>(listMesh.size()) ? id : 0;
}

int SkinPlayer::StoredSkin() const { return ValidId(Prefs::Get(key::SkinPlayer)); }

void SkinPlayer::Apply(SkinnedMeshRenderer* renderer, int id, const std::vector<std::shared_ptr<Material>>& materials) {
    if (!renderer || listMesh.empty())
        return;
    const auto i = static_cast<size_t>(ValidId(id));
    renderer->mesh = listMesh[i];
    if (i < materials.size())
        renderer->material = materials[i];
}

void SkinPlayer::SetSkinPreview(int id) { Apply(skinnedMesh.Get(), id, listMaterials); }

void SkinPlayer::SetSkinDefault() {
    idSkin = StoredSkin();
    Apply(skinnedMesh.Get(), idSkin, listMaterials);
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
