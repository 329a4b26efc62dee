/*
 * Lets a renderer use a shared material or a private copy made on the first call to material();
 * ownsMaterial_ tells which, and assigning a shared material resets it.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Engine.h"

namespace bf {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    ownsMaterial_ = false;
}

Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial_ = sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_)
                                          : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *sharedMaterial_;
}

} // namespace bf
