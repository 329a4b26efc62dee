#include "content/ModelBuilder.h"

#include <spdlog/spdlog.h>

#include "content/ContentLibrary.h"
#include "content/ModelParts.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"

namespace bf {

namespace {

// The collider fits the primitive the part's object scales, so unit sizes are right.
void AddCollider(GameObject& go, const ModelPart& part) {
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

void BuildNode(Engine& engine, const ContentLibrary& library, const ModelNode& node, std::string_view palette,
               GameObject& go) {
    Transform& t = go.transform();
    t.SetLocalPosition(node.position);
    t.SetLocalEulerAngles(node.rotation);
    t.SetLocalScale(node.scale);
    for (const ModelPart& part : node.parts) {
        GameObject* p = engine.CreateGameObject(part.name, &t);
        Matrix4 m = PartMatrix(part);
        p->transform().SetLocalPosition(part.offset);
        p->transform().SetLocalEulerAngles(part.rotation);
        p->transform().SetLocalScale({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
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
    for (const ModelNode& c : node.children)
        BuildNode(engine, library, c, palette, *engine.CreateGameObject(c.name, &t));
    if (!node.model.empty())
        BuildModel(engine, library, node.model, &t, node.palette);
}

} // namespace

GameObject* BuildModel(Engine& engine, const ContentLibrary& library, std::string_view model, Transform* parent,
                       std::string_view palette) {
    const BlockModel* m = library.FindModel(model);
    if (!m) {
        spdlog::error("BuildModel: no model '{}' was loaded (see the content log for why)", model);
        return nullptr;
    }
    return BuildModel(engine, library, *m, parent, palette);
}

GameObject* BuildModel(Engine& engine, const ContentLibrary& library, const BlockModel& model, Transform* parent,
                       std::string_view palette) {
    GameObject* root = engine.CreateGameObject(model.root.name, parent);
    BuildNode(engine, library, model.root, palette.empty() ? std::string_view(model.palette) : palette, *root);
    return root;
}

} // namespace bf
