/*
 * Registers the recipe from which the engine builds each zone object. The recipe scales the root,
 * hangs the edge marker and the visible shell beneath it, then adds the network view and the
 * effect that drives the shell's renderer. Marker and shell are placed in the root's local space,
 * so rescaling the root moves both together.
 */
#include "content/ForceFieldTemplate.h"

#include <memory>

#include "content/Island.h"
#include "match/ForceFieldEffect.h"
#include "network/NetworkTemplates.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/net/NetworkView.h"
#include "platform/render/MeshRenderer.h"

namespace bf {

namespace {

constexpr Color kZoneColor{0.62f, 0.28f, 1.0f, 0.35f};
constexpr Color kWaitingColor{0.78f, 0.40f, 1.0f, 1};
constexpr Color kShrinkingColor{1.0f, 0.30f, 0.25f, 1};

// A sphere of `radius` with every triangle also facing in.
std::shared_ptr<const Mesh> TwoSidedSphere(float radius) {
    // Works on its own copy of the primitive, so other spheres keep their size and single side.
    auto mesh = std::make_shared<Mesh>(Mesh::Build(PrimitiveType::Sphere));
    const size_t outside = mesh->vertices.size();
    for (size_t i = 0; i < outside; ++i) {
        Vertex& v = mesh->vertices[i];
        v.position *= 2 * radius; // the primitive's diameter is 1
        // The push may move the vertex storage and leave `v` dangling, so nothing may use `v`
        // after it; the next turn fetches it again.
        mesh->vertices.push_back({v.position, -v.normal, v.uv});
    }
    // Counted before the loop, which appends to the same list and would otherwise never end.
    const size_t triangles = mesh->indices.size();
    for (size_t i = 0; i < triangles; i += 3) {
        const auto base = static_cast<uint32_t>(outside);
        mesh->indices.push_back(mesh->indices[i] + base);
        // The last two corners swap places, which turns the copy to face inward: (0, 1, 2) becomes
        // (base, base + 2, base + 1).
        mesh->indices.push_back(mesh->indices[i + 2] + base);
        mesh->indices.push_back(mesh->indices[i + 1] + base);
    }
    mesh->MarkChanged();
    return mesh;
}

void BuildForceField(Engine& engine, GameObject& root) {
    root.transform().SetLocalScale({zone::kStartScale, ForceFieldEffect::kScaleY, zone::kStartScale});
    // Created before the shell, so that it is child 0.
    engine.CreateGameObject("Edge", &root.transform())->transform().SetLocalPosition({zone::kEdgeDistance, 0, 0});
    GameObject* shell = engine.CreateGameObject("Shell", &root.transform());
    auto* renderer = shell->AddComponent<MeshRenderer>(TwoSidedSphere(zone::kEdgeDistance),
                                                       std::make_shared<Material>(kZoneColor, BlendMode::Transparent));
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    root.AddComponent<NetworkView>();
    auto* zone = root.AddComponent<ForceFieldEffect>();
    zone->renderer = renderer;
    zone->normalColor = kWaitingColor;
    zone->warningColor = kShrinkingColor;
    zone->color = {1, 1, 1, 1};
    zone->min = 40;
    zone->max = 110;
    zone->maxTime = 1.2f;
}

} // namespace

void RegisterForceFieldTemplate(Engine& engine) {
    engine.RegisterTemplate("ForceField", [&engine](GameObject& root) { BuildForceField(engine, root); });
    // Must be the name registered above.
    NetworkTemplates::Of(engine).forceField = "ForceField";
}

} // namespace bf
