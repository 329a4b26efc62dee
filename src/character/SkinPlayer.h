#pragma once
// The look a block figure wears: one of the 14 skins, each a mesh (proportions, headwear,
// vest or backpack, in its palette) and a material; the spawn-protection look draws the
// same mesh in a translucent glowing material. Applying skin s to a renderer is
// mesh = listMesh[s], material = listMaterials[s].
//
// Ids outside the lists (a tampered "SkinPlayer", a bad call) read as skin 0. It is the
// skin page's SkinPreview too: the most recently created one, as `Instace` is.
#include <memory>
#include <vector>

#include "menu/SkinPreview.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"
#include "platform/core/Static.h"

namespace bf {

class Material;
class SkinnedMesh;
class SkinnedMeshRenderer;

class SkinPlayer : public SkinPreview {
public:
    static constexpr int kSkinCount = 14;
    // The most recently created one: in the menu, the preview character.
    static inline StaticRef<SkinPlayer> Instace;

    bool isMainMenu = false;
    int idSkin = 0;
    Ref<SkinnedMeshRenderer> skinnedMesh, skinnedMeshImmortal;
    std::vector<std::shared_ptr<const SkinnedMesh>> listMesh;
    std::vector<std::shared_ptr<Material>> listMaterials, listMaterialsImmortal;

    void Awake() override;

    // Shows `id` on the body without wearing it, and the preview's weapon again.
    void SetSkinPreview(int id) override;
    // Back to the worn skin (stored "SkinPlayer"), and the preview's weapon again.
    void SetSkinDefault() override;
    // Wears `id` in a match: the body and the protection look.
    void SetSkinInGameplay(int id);

    // `id` when the lists hold it, else 0.
    int ValidId(int id) const;
    // The stored "SkinPlayer", 0 when out of range.
    int StoredSkin() const;

    static void Expose(FieldRegistry::Builder<SkinPlayer>& f);

private:
    void Apply(SkinnedMeshRenderer* renderer, int id, const std::vector<std::shared_ptr<Material>>& materials);
};

} // namespace bf
