/*
 * Turns a MapData into game objects under one root. The block loop makes a collider per block and
 * bakes each visible block's cube into a mesh shared by its colour, so physics stays per block
 * while drawing is batched. Renderers are added only after that loop, when the meshes are
 * complete. Props, trigger volumes, point lists and the optional sun hang under the same root,
 * while the lighting goes to the renderer's own settings and so reaches beyond the root.
 */
#include "content/MapBuilder.h"

#include <map>

#include "content/ContentLibrary.h"
#include "content/DecorHash.h"
#include "content/ModelBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace bf {

namespace {

// Appends a unit cube placed by `m` (rotation and scale without shear) to `out`.
void AppendBox(Mesh& out, const Mesh& cube, const Matrix4& m) {
    // The inverse transpose keeps normals perpendicular to their faces under uneven scale. It
    // needs an invertible matrix, so no side of a block may be zero.
    glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(m)));
    // Taken before any vertex is added, because the cube's indices count from its own first
    // vertex. With 48 vertices already in the mesh, index 3 becomes 51.
    auto base = static_cast<uint32_t>(out.vertices.size());
    for (const Vertex& v : cube.vertices)
        out.vertices.push_back({Vector3(m * Vector4(v.position, 1)), glm::normalize(normal * v.normal), v.uv});
    for (uint32_t i : cube.indices)
        out.indices.push_back(base + i);
}

Matrix4 BlockMatrix(const MapBlock& b) { return ComposeMatrix(b.center, b.rotation, b.size); }

} // namespace

void ApplyLighting(const MapLighting& l, RenderSettings& s) {
    s.ambientLight = l.ambient;
    s.skyColor = l.sky;
    s.horizonColor = l.horizon;
    s.groundColor = l.ground;
    s.fog = l.fog;
    // Linear is the mode that uses the start and end distances set below.
    s.fogMode = FogMode::Linear;
    s.fogColor = l.fogColor;
    s.fogStartDistance = l.fogStart;
    s.fogEndDistance = l.fogEnd;
}

Quaternion SunRotation(const MapLighting& l) { return Quat::Euler(l.sunPitch, l.sunYaw, 0); }

GameObject* BuildMap(Engine& engine, const ContentLibrary& library, const MapData& map, const MapBuildOptions& options) {
    GameObject* root = engine.CreateGameObject(map.name);
    Transform* r = &root->transform();

    // Geometry: one mesh per distinct colour, keyed by slot and jitter step.
    std::map<std::pair<std::string, int>, std::shared_ptr<Mesh>> merged;
    std::shared_ptr<const Mesh> cube = Mesh::Primitive(PrimitiveType::Cube);
    GameObject* blocks = engine.CreateGameObject("Blocks", r);
    for (size_t i = 0; i < map.blocks.size(); ++i) {
        const MapBlock& b = map.blocks[i];
        GameObject* go = engine.CreateGameObject("Block " + std::to_string(i), &blocks->transform());
        go->transform().SetLocalPosition(b.center);
        go->transform().SetLocalEulerAngles(b.rotation);
        go->SetLayer(b.layer);
        go->AddComponent<BoxCollider>()->SetSize(b.size);
        // The collider is already in place here, so an invisible block still stops things but adds
        // nothing to the meshes.
        if (!b.visible)
            continue;
        // The jitter step comes from the block's index in the whole list, invisible blocks
        // included, so inserting or reordering blocks can change the shade of later ones. A new
        // key yields a null pointer, which is filled through the reference.
        auto& mesh = merged[{b.slot, JitterStep(static_cast<uint32_t>(i))}];
        if (!mesh)
            mesh = std::make_shared<Mesh>();
        AppendBox(*mesh, *cube, BlockMatrix(b));
    }
    GameObject* geometry = engine.CreateGameObject("Geometry", r);
    for (auto& [key, mesh] : merged) {
        // The vertices were appended directly to the mesh, so the change is announced once, after
        // the last one.
        mesh->MarkChanged();
        Color c = Jittered(library.SlotColor(map.palette, key.first), key.second);
        GameObject* go = engine.CreateGameObject(key.first + " " + std::to_string(key.second), &geometry->transform());
        go->AddComponent<MeshRenderer>(mesh, library.MaterialFor(c));
    }

    GameObject* props = engine.CreateGameObject("Props", r);
    // A prop for which BuildModel returns null is skipped, and the rest of the map is still built.
    for (const MapProp& p : map.props)
        if (GameObject* prop = BuildModel(engine, library, p.model, &props->transform(), p.palette)) {
            prop->transform().SetLocalPosition(p.position);
            prop->transform().SetLocalEulerAngles({0, p.yaw, 0});
        }

    GameObject* volumes = engine.CreateGameObject("Volumes", r);
    for (const MapVolume& v : map.volumes) {
        GameObject* go = engine.CreateGameObject(v.name, &volumes->transform());
        go->transform().SetLocalPosition(v.center);
        go->SetLayer(v.layer);
        go->SetTag(v.tag);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(v.size);
        box->SetIsTrigger(true);
    }

    for (const MapPointList& list : map.points) {
        GameObject* go = engine.CreateGameObject(list.name, r);
        for (size_t i = 0; i < list.points.size(); ++i) {
            GameObject* p = engine.CreateGameObject(std::to_string(i), &go->transform());
            p->transform().SetLocalPosition(list.points[i].position);
            p->transform().SetLocalEulerAngles({0, list.points[i].yaw, 0});
        }
    }

    // Without a renderer the map is built all the same and the lighting is left out.
    if (options.applyLighting)
        if (Renderer* renderer = engine.Get<Renderer>())
            ApplyLighting(map.lighting, renderer->settings());
    if (options.sun) {
        GameObject* sun = engine.CreateGameObject("Sun", r);
        sun->transform().SetRotation(SunRotation(map.lighting));
        auto* light = sun->AddComponent<Light>();
        light->color = map.lighting.sunColor;
        light->intensity = map.lighting.sunIntensity;
        light->shadows = true;
    }
    return root;
}

} // namespace bf
