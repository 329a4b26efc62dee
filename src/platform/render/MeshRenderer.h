#pragma once
#include <memory>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RegisteredComponent.h"
#include "platform/render/Renderer.h"

namespace bf {

// Draws a mesh with a material at its object's transform, for every camera whose
// culling mask holds the object's layer. Many small renderers sharing a mesh are drawn
// together in one instanced call, whatever their colours.
class MeshRenderer : public RegisteredComponent<MeshRenderer, Renderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
        : mesh(std::move(mesh)), sharedMaterial_(std::move(material)) {}

    std::shared_ptr<const Mesh> mesh;
    bool castShadows = true;
    bool receiveShadows = true;

    // The material as shared with other renderers: a change shows on all of them.
    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: copied from the shared one on first use, so a change
    // shows on this renderer only.
    Material& material();

private:
    std::shared_ptr<Material> sharedMaterial_;
    bool ownsMaterial_ = false;
};

} // namespace bf
