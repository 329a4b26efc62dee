/*
 * Builds the object tree of an offline arena from map data: groups of protected objects, captives
 * and spawners, then the supply props. BuildOfflineRoot walks the map's lists and hands each entry
 * to a builder that places an object and gives it colliders, kinematic bodies, models and world
 * canvases. Users of the tree find objects by child index, so the order in which children are
 * created must not change. The mission components are not attached during the build: a callback
 * kept per engine does that when AttachOfflineRootComponents is called on a root.
 */
#include "content/OfflineRoot.h"

#include <spdlog/spdlog.h>

#include "content/ContentLibrary.h"
#include "content/Effects.h"
#include "content/Layers.h"
#include "content/MapScene.h"
#include "content/MenuBuilder.h"
#include "content/ModelBuilder.h"
#include "match/FaceCamera.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace bf {

namespace {

using menukit::MenuBuilder;

// World canvases: 1 canvas unit is 2 mm, so a full bar is about 2.4 m wide.
constexpr float kWorldCanvasScale = 0.002f;
constexpr Color kBarBack{0.08f, 0.08f, 0.1f, 0.8f};
constexpr Color kHealth{0.86f, 0.26f, 0.24f, 1};
constexpr Color kWave{1.0f, 0.7f, 0.2f, 1};
constexpr Color kRecharge{0.3f, 0.85f, 0.45f, 1};

// Children take their index from the order of these calls, and `localPosition` is relative to the
// parent.
GameObject* Child(Engine& engine, const std::string& name, Transform* parent, Vector3 localPosition = {}) {
    GameObject* go = engine.CreateGameObject(name, parent);
    go->transform().SetLocalPosition(localPosition);
    return go;
}

// A kinematic body is moved by its transform and not by forces, yet still owns the colliders on
// its object and on children without a body of their own.
void Kinematic(GameObject* go) { go->AddComponent<Rigidbody>()->SetIsKinematic(true); }

BoxCollider* Box(GameObject* go, Vector3 size, Vector3 center, bool trigger) {
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    box->SetIsTrigger(trigger);
    return box;
}

} // namespace

// The plate must be built before its fill, which becomes its child 0. The fill is anchored at the
// plate's left edge with no offset, so the pivot has to move there too: with a centred pivot half
// of it, 607.5 units, would hang out on the left.
void WorldBar(MenuBuilder& ui, GameObject* parent, const std::string& name, Vector2 offset, float height, Color color) {
    GameObject* back = ui.Rect(name, parent, {0.5f, 0.5f}, offset, {kWorldBarWidth, height});
    ui.Paint(back, kBarBack, SpriteShape::None);
    GameObject* fill = ui.Rect("Fill", back, {0, 0.5f}, {0, 0}, {kWorldBarWidth, height});
    fill->GetComponent<RectTransform>()->pivot = {0, 0.5f};
    ui.Paint(fill, color, SpriteShape::None);
}

// `size` is in canvas units: 1300 comes to 2.6 m at the scale of 0.002. The panel is the only
// child made here, which is why callers fetch it with GetChild(0).
GameObject* WorldCanvas(MenuBuilder& ui, Transform* parent, float height, Vector2 size) {
    Engine& engine = ui.engine();
    GameObject* canvas = engine.CreateGameObject("Canvas", parent);
    canvas->transform().SetLocalPosition({0, height, 0});
    canvas->transform().SetLocalScale({kWorldCanvasScale, kWorldCanvasScale, kWorldCanvasScale});
    canvas->AddComponent<RectTransform>()->sizeDelta = size;
    canvas->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    group->blocksRaycasts = false;
    canvas->AddComponent<FaceCamera>();
    ui.Fill("Panel", canvas);
    return canvas;
}

// Call this after the last bar, label or image is added, since graphics created later are not
// reached.
void NoRaycastTargets(GameObject* canvas) {
    for (Graphic* g : canvas->GetComponentsInChildren<Graphic>(true))
        g->raycastTarget = false;
}

namespace {

// Positions are local to the group, whose own offset is zero, and only the turn about the vertical
// axis comes from the map.
void Place(GameObject* go, const MapPoint& p) {
    go->transform().SetLocalPosition(p.position);
    go->transform().SetLocalEulerAngles({0, p.yaw, 0});
}

// Creation order gives the child indices: canvas 0, trigger 1, solid box 2, intact model 3, glow
// 4, wreck 5.
void ProtectObject(Engine& engine, const ContentLibrary& library, MenuBuilder& ui, Transform* group, int index,
                   const MapPoint& at) {
    GameObject* go = Child(engine, "ProtectObject " + std::to_string(index), group);
    Place(go, at);
    GameObject* canvas = WorldCanvas(ui, &go->transform(), 3.6f, {1300, 200});
    GameObject* panel = &canvas->transform().GetChild(0)->gameObject();
    WorldBar(ui, panel, "Health", {0, 0}, kWorldBarHeight, kHealth);
    // The text follows the bar, so it is child 1 of the panel. It starts empty and stands 75 units
    // above the bar's centre.
    ui.Label("Text", panel, "", 56)->rectTransform()->anchoredPosition = {0, 75};
    NoRaycastTargets(canvas);
    // The object's own kinematic body owns the trigger, so the component on the object
    // hears the attack boxes that enter it (the solid box below joins that body too).
    Kinematic(go);
    // The trigger reaches 4.3 from the centre along each side. An attack box 2.2 ahead of a zombie
    // standing 6 away comes to 3.8, half a unit inside.
    GameObject* trigger = Child(engine, "Trigger", &go->transform());
    trigger->SetLayer(layer::IgnoreRaycast);
    // Wide enough that a zombie swinging from where it stops (up to 6 from the centre,
    // its box reaching 2.2 ahead) still enters it.
    Box(trigger, {8.6f, 3, 8.6f}, {0, 1.5f, 0}, true);
    Box(Child(engine, "Solid", &go->transform()), {2.2f, 2.8f, 2.2f}, {0, 1.4f, 0}, false);
    BuildModel(engine, library, "generator", &go->transform());
    AddEffect(*Child(engine, "Glow", &go->transform(), {0, 2.2f, 0}), Effect::ProtectionGlow);
    // Both looks exist from the start, so destruction only has to swap which one is active.
    BuildModel(engine, library, "generator_wreck", &go->transform())->SetActive(false);
}

// The children are figure 0, cage 1 and canvas 2. The capsule is 1.9 high with its centre at 0.95,
// so it stands on the object's origin.
void Captive(Engine& engine, const ContentLibrary& library, MenuBuilder& ui, Transform* group, int index,
             const MapPoint& at) {
    GameObject* go = Child(engine, "Captive " + std::to_string(index), group);
    Place(go, at);
    go->SetLayer(layer::Character);
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.9f);
    capsule->SetCenter({0, 0.95f, 0});
    Kinematic(go);
    BuildFigure(engine, library, "figure", &go->transform());
    GameObject* cage = Child(engine, "Cage", &go->transform());
    Box(cage, {1.7f, 2.4f, 1.7f}, {0, 1.2f, 0}, false);
    // Without its own body the cage's box would also join the captive's body, one level up.
    Kinematic(cage); // a body keeps the cage out of the navigation mesh: it hides when opened
    BuildModel(engine, library, "cage", &cage->transform());
    GameObject* canvas = WorldCanvas(ui, &go->transform(), 2.9f, {700, 200});
    GameObject* panel = &canvas->transform().GetChild(0)->gameObject();
    ui.Label("Label", panel, "HELP!", 90, TextAnchor::MiddleCenter, menukit::kAccent);
    ui.Paint(ui.Rect("Image", panel, {0.5f, 0}, {0, -40}, {80, 80}), menukit::kAccent, SpriteShape::Circle);
    NoRaycastTargets(canvas);
}

// The spawner object stands at the portal's point, with the marker as child 0, the portal as child
// 1 and the spawn point as child 2.
void Spawner(Engine& engine, const ContentLibrary& library, MenuBuilder& ui, Transform* group, int index,
             const MapSpawner& s) {
    GameObject* go = Child(engine, "Spawner " + std::to_string(index), group);
    Place(go, s.portal);
    Transform* t = &go->transform();

    GameObject* marker = Child(engine, "Marker", t);
    // The map gives the marker in arena space, so the world position is set: a local one would be
    // shifted and turned by the portal's placement. This relies on the root lying at the origin.
    marker->transform().SetPosition(s.marker.position);
    BuildModel(engine, library, "beacon", &marker->transform());
    GameObject* markerCanvas = WorldCanvas(ui, &marker->transform(), 0.6f, {1300, 120});
    WorldBar(ui, &markerCanvas->transform().GetChild(0)->gameObject(), "Wave", {0, 0}, kWorldBarHeight, kWave);
    NoRaycastTargets(markerCanvas);

    GameObject* portal = Child(engine, "Portal", t);
    portal->SetTag(std::string(tag::Portal));
    portal->SetLayer(layer::Enemy);
    Box(portal, {3.6f, 4.2f, 1.2f}, {0, 2.1f, 0}, false);
    Kinematic(portal);
    AddEffect(*portal, Effect::PortalSwirl);
    BuildModel(engine, library, "portal", &portal->transform());
    GameObject* canvas = WorldCanvas(ui, &portal->transform(), 5.0f, {1300, 260});
    GameObject* panel = &canvas->transform().GetChild(0)->gameObject();
    // The panel's children are health bar 0, text 1 and wave bar 2. The health bar spans 0 to 60
    // in height and the half-height wave bar -55 to -25, which leaves 25 units between them.
    WorldBar(ui, panel, "Health", {0, 30}, kWorldBarHeight, kHealth);
    ui.Label("Text", panel, "", 56)->rectTransform()->anchoredPosition = {0, 100};
    WorldBar(ui, panel, "Wave", {0, -40}, kWorldBarHeight * 0.5f, kWave);
    NoRaycastTargets(canvas);
    // The core is built after the canvas and the portal's looks because it is looked up as the
    // last child.
    GameObject* core = BuildModel(engine, library, "portal_core", &portal->transform());
    AddEffect(*core, Effect::PortalSwirl);

    GameObject* spawn = Child(engine, "SpawnPoint", t);
    spawn->transform().SetPosition(s.spawn.position);
    // The yaw is set in world space too, so the portal's own turn is not added to it.
    spawn->transform().SetEulerAngles({0, s.spawn.yaw, 0});
}

// The trigger box and the body sit on the prop itself, so the prop is the object that owns the
// contact.
void SupportProp(Engine& engine, const ContentLibrary& library, MenuBuilder& ui, Transform* root,
                 const MapSupply& supply) {
    GameObject* go = Child(engine, "SupportProp " + supply.type, root);
    Place(go, supply.at);
    go->SetLayer(layer::IgnoreRaycast);
    Box(go, {2, 2.2f, 2}, {0, 1.1f, 0}, true);
    Kinematic(go);
    // Any type other than "Ammo" gets the health looks and no pickup sphere.
    bool ammo = supply.type == "Ammo";
    if (ammo) {
        // The pickup is made before the model and the canvas so that it is child 0 of an ammo
        // prop.
        GameObject* pickup = Child(engine, "Pickup", &go->transform());
        pickup->SetLayer(layer::IgnoreRaycast);
        auto* sphere = pickup->AddComponent<SphereCollider>();
        sphere->SetRadius(1.2f);
        sphere->SetCenter({0, 1, 0});
        sphere->SetIsTrigger(true);
    }
    BuildModel(engine, library, ammo ? "supply_ammo" : "supply_hp", &go->transform());
    GameObject* canvas = WorldCanvas(ui, &go->transform(), 2.0f, {1300, 120});
    WorldBar(ui, &canvas->transform().GetChild(0)->gameObject(), "Recharge", {0, 0}, kWorldBarHeight, kRecharge);
    NoRaycastTargets(canvas);
}

} // namespace

namespace {
// Only the address of this constant matters: it is the key under which an engine keeps the
// callback, so the setter and the reader must share it.
const int rootComponentsKey = 0;
} // namespace

// A later call replaces the earlier callback for the same engine.
void SetOfflineRootComponents(Engine& engine, OfflineRootComponents attach) {
    engine.Static<OfflineRootComponents>(&rootComponentsKey) = std::move(attach);
}

// An empty std::function tests false, which makes this a no-op before a callback is set.
// BuildOfflineRoot does not call it, so whoever builds a root has to.
void AttachOfflineRootComponents(Engine& engine, GameObject& root) {
    if (const OfflineRootComponents& attach = engine.Static<OfflineRootComponents>(&rootComponentsKey))
        attach(root);
}

// The map is read only during the call. The three groups are created even when their lists are
// empty, which keeps Captives at index 1 and Spawners at 2.
GameObject* BuildOfflineRoot(Engine& engine, const ContentLibrary& library, const MapData& map, Transform* parent) {
    if (!map.offline) {
        spdlog::error("map {} has no offline section", map.name);
        return nullptr;
    }
    const MapOfflineRoot& o = *map.offline;
    MenuBuilder ui(engine);
    GameObject* root = engine.CreateGameObject("Offline " + map.name, parent);
    Transform* r = &root->transform();
    Transform* protect = &Child(engine, "ProtectObjects", r)->transform();
    for (size_t i = 0; i < o.protect.size(); ++i)
        ProtectObject(engine, library, ui, protect, static_cast<int>(i), o.protect[i]);
    Transform* captives = &Child(engine, "Captives", r)->transform();
    for (size_t i = 0; i < o.captives.size(); ++i)
        Captive(engine, library, ui, captives, static_cast<int>(i), o.captives[i]);
    Transform* spawners = &Child(engine, "Spawners", r)->transform();
    for (size_t i = 0; i < o.spawners.size(); ++i)
        Spawner(engine, library, ui, spawners, static_cast<int>(i), o.spawners[i]);
    // Supply props hang directly from the root, so they start at index 3, in the map's order.
    for (const MapSupply& s : o.supplies)
        SupportProp(engine, library, ui, r, s);
    return root;
}

// Turns the id into the map's data name and looks it up; a missing map ends here, a missing
// offline section in the overload below.
GameObject* BuildOfflineRoot(Engine& engine, const ContentLibrary& library, int mapId, Transform* parent) {
    const MapData* map = library.FindMap(ArenaDataName(mapId));
    if (!map) {
        spdlog::error("offline root {}: the map file {} was not loaded", mapId, ArenaDataName(mapId));
        return nullptr;
    }
    return BuildOfflineRoot(engine, library, *map, parent);
}

} // namespace bf
