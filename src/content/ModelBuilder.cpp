/*
 * Turns block models into trees of game objects. NodeBuilder walks a model's nodes depth first for
 * both kinds of result: a plain model gets a rendered object per part, while a figure gets objects
 * just for nodes, locators and colliders, and its visible parts are merged by BuildFigureMesh into
 * one skinned mesh. The walk also gathers the figure's joint objects, whose order must match the
 * joint numbers stored in the mesh's vertices. Lookups by name end in a log line and null when the
 * model is missing.
 */
#include "content/ModelBuilder.h"

#include <spdlog/spdlog.h>

#include "content/ContentLibrary.h"
#include "content/ModelParts.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bf {

namespace {

// The collider fits the primitive the part's object scales, so unit sizes are right.
void AddCollider(GameObject& go, const ModelPart& part) {
    // The part must have a collider, which Build checks before calling. A new PartShape needs a
    // case of its own below, because `collider` is used right after the switch.
    const PartCollider& c = *part.collider;
    Collider* collider = nullptr;
    switch (part.shape) {
    case PartShape::Cube: collider = go.AddComponent<BoxCollider>(); break;
    case PartShape::Sphere: {
        auto* s = go.AddComponent<SphereCollider>();
        s->SetRadius(0.5f);
        collider = s;
        break;
    }
    // Both shapes get a capsule, so a cylinder collides with rounded ends.
    case PartShape::Cylinder:
    case PartShape::Capsule: {
        auto* s = go.AddComponent<CapsuleCollider>();
        s->SetRadius(0.5f);
        s->SetHeight(2);
        collider = s;
        break;
    }
    }
    collider->SetIsTrigger(c.trigger);
    go.SetLayer(c.layer);
    go.SetTag(c.tag);
}

// `joints` may be null when `figure` is false, as it is read for figures alone.
struct NodeBuilder {
    Engine& engine;
    const ContentLibrary& library;
    bool figure;                    // parts go into the skinned mesh, not into objects
    std::vector<GameObject*>* joints; // figures: joint objects in JointNames() order

    void Build(const ModelNode& node, std::string_view palette, GameObject& go) {
        Transform& t = go.transform();
        t.SetLocalPosition(node.position);
        t.SetLocalEulerAngles(node.rotation);
        t.SetLocalScale(node.scale);
        // A joint is recorded before its children are visited, so the list is in depth-first
        // order, parents first. Recording it after the recursion would attach the mesh's parts to
        // the wrong objects.
        if (figure && node.joint)
            joints->push_back(&go);
        for (const ModelPart& part : node.parts) {
            // In a figure just the parts with a collider get an object, and that object has no
            // renderer, since the mesh already draws the part.
            if (figure && !part.collider)
                continue;
            GameObject* p = engine.CreateGameObject(part.name, &t);
            Matrix4 m = PartMatrix(part);
            p->transform().SetLocalPosition(part.offset);
            p->transform().SetLocalEulerAngles(part.rotation);
            // The part's size is read from its matrix: the length of each of the first three
            // columns is the scale along that axis, whatever the rotation. A column of (0, 0, 3)
            // gives 3.
            p->transform().SetLocalScale(
                {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
            if (!figure)
                p->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveOf(part.shape)),
                                              library.MaterialFor(library.SlotColor(palette, part.slot)));
            if (part.collider)
                AddCollider(*p, part);
        }
        for (const ModelLocator& l : node.locators) {
            GameObject* loc = engine.CreateGameObject(l.name, &t);
            loc->transform().SetLocalPosition(l.position);
            loc->transform().SetLocalEulerAngles(l.rotation);
        }
        // Children inherit the palette in use here, whereas a referenced model below is built with
        // the node's own `palette` and, if that is empty, falls back to the referenced model's.
        for (const ModelNode& c : node.children)
            Build(c, palette, *engine.CreateGameObject(c.name, &t));
        // A figure's references are drawn in its mesh.
        if (!node.model.empty() && !figure)
            BuildModel(engine, library, node.model, &t, node.palette);
    }
};

// `caller` goes into the log line, which tells which of the two lookups by name failed.
const BlockModel* Find(const ContentLibrary& library, std::string_view model, const char* caller) {
    const BlockModel* m = library.FindModel(model);
    if (!m)
        spdlog::error("{}: no model '{}' was loaded (see the content log for why)", caller, model);
    return m;
}

} // namespace

GameObject* BuildModel(Engine& engine, const ContentLibrary& library, std::string_view model, Transform* parent,
                       std::string_view palette) {
    const BlockModel* m = Find(library, model, "BuildModel");
    return m ? BuildModel(engine, library, *m, parent, palette) : nullptr;
}

GameObject* BuildModel(Engine& engine, const ContentLibrary& library, const BlockModel& model, Transform* parent,
                       std::string_view palette) {
    GameObject* root = engine.CreateGameObject(model.root.name, parent);
    // Build overwrites the root's local position, rotation and scale with the model's, so a caller
    // that wants to place the object must do so after this returns.
    NodeBuilder{engine, library, false, nullptr}.Build(model.root,
                                                      palette.empty() ? std::string_view(model.palette) : palette, *root);
    return root;
}

GameObject* BuildFigure(Engine& engine, const ContentLibrary& library, std::string_view model, Transform* parent,
                        std::string_view palette) {
    const BlockModel* m = Find(library, model, "BuildFigure");
    if (!m)
        return nullptr;
    GameObject* root = engine.CreateGameObject(m->root.name, parent);
    std::vector<GameObject*> joints;
    // In figure mode the walk takes no colour from the palette; the look comes entirely from the
    // mesh built below.
    NodeBuilder{engine, library, true, &joints}.Build(m->root, palette, *root);
    auto* skin = root->AddComponent<SkinnedMeshRenderer>();
    skin->mesh = BuildFigureMesh(library, *m, palette);
    // The root takes slot 0, which moves the model's joint i to slot i + 1, the same shift that
    // BuildFigureMesh writes into the vertices.
    skin->joints.push_back(root);
    for (GameObject* j : joints)
        skin->joints.push_back(j);
    // Too many joints are logged and the figure is still returned. The list includes the root,
    // hence the 1 taken off both numbers in the message.
    if (skin->joints.size() > SkinnedMeshRenderer::kMaxJoints)
        spdlog::error("BuildFigure: '{}' has {} joints; only the first {} move their parts", model,
                      skin->joints.size() - 1, SkinnedMeshRenderer::kMaxJoints - 1);
    return root;
}

std::shared_ptr<SkinnedMesh> BuildFigureMesh(const ContentLibrary& library, const BlockModel& model,
                                             std::string_view palette) {
    std::vector<PlacedPart> parts;
    CollectParts(library, model, palette, Matrix4(1), parts, true);
    auto mesh = std::make_shared<SkinnedMesh>();
    for (const PlacedPart& p : parts) {
        const Mesh& primitive = *Mesh::Primitive(PrimitiveOf(p.part->shape));
        // The inverse transpose keeps normals perpendicular under uneven scale: with a scale of
        // (2, 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalized. A scale of
        // 0 on an axis has no inverse, so parts need some thickness.
        glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(p.matrix)));
        // Taken before the part's vertices are appended, because the primitive's indices count
        // from 0. If the first part brings 24 vertices, index 3 of the second becomes 27.
        auto base = static_cast<uint32_t>(mesh->vertices.size());
        for (const Vertex& v : primitive.vertices)
            mesh->vertices.push_back({Vector3(p.matrix * Vector4(v.position, 1)), glm::normalize(normal * v.normal),
                                      p.color, static_cast<float>(p.joint + 1)});
        for (uint32_t i : primitive.indices)
            mesh->indices.push_back(base + i);
    }
    // Comes after the last vertex and index are in place, so the change is announced for the
    // complete mesh.
    mesh->MarkChanged();
    return mesh;
}

GameObject* AddChild(Engine& engine, const char* name, Transform& parent, Vector3 position, Vector3 euler) {
    GameObject* go = engine.CreateGameObject(name, &parent);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalEulerAngles(euler);
    return go;
}

} // namespace bf
