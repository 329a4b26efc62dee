/*
 * Assembles a complete character under an empty root, for humans and bots alike, and registers the
 * builders by template name. BuildCharacter first makes the skeleton and copies its renderer, then
 * hangs hit boxes, camera anchors and gun holders on it, then adds physics, animation and network
 * components. Children are found by index, so the order of the Child calls is part of the result.
 * Near the end the finished parts are handed to Player, which holds the references to them.
 */
#include "character/CharacterTemplates.h"

#include <string>

#include "character/CharacterAnimator.h"
#include "character/FigurePoser.h"
#include "character/IKPlayer.h"
#include "character/MainCamera.h"
#include "character/Player.h"
#include "character/SkinLooks.h"
#include "character/SkinPlayer.h"
#include "content/ContentLibrary.h"
#include "content/Layers.h"
#include "content/ModelBuilder.h"
#include "match/FaceCamera.h"
#include "network/NetworkBodySync.h"
#include "network/NetworkSmoothing.h"
#include "network/NetworkTemplates.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "profile/WeaponCatalogue.h"

namespace bf {

namespace {

constexpr float kCapsuleRadius = 0.5f; // the navigation agent's
constexpr float kCapsuleHeight = 2.0f;

// Position and angles are local to the parent. A new object goes behind the parent's existing
// children, so the calls made on the root must keep their order.
GameObject* Child(Engine& engine, const char* name, Transform& parent, Vector3 position = {0, 0, 0},
                  Vector3 euler = {0, 0, 0}) {
    GameObject* go = engine.CreateGameObject(name, &parent);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalEulerAngles(euler);
    return go;
}

// Shares the mesh and the joints of `from`, so that several renderers bend with one skeleton while
// each has its own material.
SkinnedMeshRenderer* BodyRenderer(GameObject& go, const SkinnedMeshRenderer& from, std::shared_ptr<Material> material) {
    auto* r = go.AddComponent<SkinnedMeshRenderer>();
    r->mesh = from.mesh;
    r->joints = from.joints;
    r->material = std::move(material);
    return r;
}

// A chevron over the head in the team's colour.
GameObject* TeamMark(Engine& engine, const char* name, Transform& root, Color color) {
    GameObject* mark = Child(engine, name, root, {0, 2.55f, 0});
    auto material = std::make_shared<Material>(color);
    // The two bars lean 40 degrees in opposite directions with their outer ends up. Half a bar
    // spans 0.15 x cos 40, about 0.115, so from 0.1 off centre the inner ends just meet and form a
    // V pointing at the head.
    for (float side : {-1.0f, 1.0f}) {
        GameObject* arm = Child(engine, "Arm", mark->transform(), {side * 0.1f, 0.06f, 0}, {0, 0, side * 40});
        arm->transform().SetLocalScale({0.3f, 0.08f, 0.08f});
        arm->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Cube), material);
    }
    mark->AddComponent<FaceCamera>();
    mark->SetActive(false);
    return mark;
}

AudioSource* Audio(Engine& engine, const char* name, Transform& root) {
    auto* source = Child(engine, name, root, {0, 1, 0})->AddComponent<AudioSource>();
    source->playOnAwake = false;
    return source;
}

void BuildCharacter(Engine& engine, GameObject& root, bool bot) {
    const ContentLibrary& library = ContentLibrary::Shared();
    Transform& t = root.transform();
    root.SetTag(std::string(tag::Player));
    root.SetLayer(layer::Character);

    // 0, 1, 2: the skeleton, the body and the protection look.
    GameObject* figure = BuildFigure(engine, library, "player", &t, "skin_0");
    // Without a figure the root keeps no more than its tag and layer: no Player, body or network
    // view is added.
    if (!figure)
        return;
    // The renderer on the skeleton serves as a pattern only. Two sibling objects take over the
    // drawing, so the body can be hidden without switching off the joints and everything that
    // hangs from them.
    auto* built = figure->GetComponent<SkinnedMeshRenderer>();
    GameObject* body = Child(engine, "Body", t);
    BodyRenderer(*body, *built, SkinMaterial());
    GameObject* immortal = Child(engine, "ImmortalEffect", t);
    // It has the same shape as the body, so a shadow of its own would add nothing.
    BodyRenderer(*immortal, *built, ImmortalMaterial())->castShadows = false;
    immortal->SetActive(false);
    // Comes after both copies, which read its mesh and joints. Left in place, it would draw a
    // further figure.
    engine.DestroyImmediate(built);

    auto* poser = root.AddComponent<FigurePoser>();
    // Both lookups may give null; the anchors, gun holders and arm joints that depend on them are
    // then left out.
    Transform* spine = figure->transform().Find("Hips_jnt/Spine_jnt");
    Transform* hand = spine ? spine->Find("Shoulder_Right_jnt/Arm_Right_jnt/Forearm_Right_jnt/Hand_Right_jnt") : nullptr;

    // 3: the hit boxes, moved out of the joints so that their grandparent is the root.
    GameObject* boxes = Child(engine, "listBodyCollider", t);
    for (const char* path : {"Hips_jnt/Spine_jnt/Torso", "Hips_jnt/Spine_jnt/Head_jnt/Skull"}) {
        Transform* box = figure->transform().Find(path);
        if (!box)
            continue;
        // Must come before SetParent: Follow reads the box's local pose, which counts from the
        // joint only while the box is still its child.
        poser->Follow(box->gameObject(), box->parent()->gameObject());
        box->SetParent(&boxes->transform(), true);
        // Kinematic and free of gravity, so that physics does not pull the box away from where the
        // poser puts it every frame.
        auto* kinematic = box->gameObject().AddComponent<Rigidbody>();
        kinematic->SetIsKinematic(true);
        kinematic->SetUseGravity(false);
    }

    // Camera anchors ride the spine, so the view pitches with the upper body.
    auto* player = root.AddComponent<Player>();
    if (spine) {
        player->positionCamera = Child(engine, "positionCamera", *spine, {0.55f, 1.05f, -2.5f}, {8, 0, 0});
        player->positionFocus = Child(engine, "positionFocus", *spine, {0, 0.35f, 0});
        // As far up as back, 4.5 each, so the 45 degree tilt looks straight at the spine's origin.
        player->positionDeath = Child(engine, "positionDeath", *spine, {0, 4.5f, -4.5f}, {45, 0, 0});
    }
    if (hand) {
        // The quarter turn undoes the arm's: in the hold, the right shoulder's -86 and the
        // forearm's -4 add up to -90, and 90 here brings the gun back in line with the spine.
        GameObject* holders = Child(engine, "listPositionGun", *hand, {0, -0.1f, 0.02f}, {90, 0, 0});
        // Holders are added in id order, so the list index is the weapon id, as in listGun below.
        for (int id = 0; id < WeaponCatalogue::kWeaponCount; ++id)
            player->listPositionGun.emplace_back(
                Child(engine, ("PositionGun" + std::to_string(id)).c_str(), holders->transform()));
    }
    // The weapon models by id, under the names peers create them from.
    for (int id = 0; id < WeaponCatalogue::kWeaponCount; ++id)
        player->listGun.push_back(NetworkTemplates::Of(engine).GunTemplate(id));

    // 4..10
    Child(engine, "Camera", t, {0, 2.3f, -2.6f});
    GameObject* light = Child(engine, "Directional Light (2)", t, {0, 6, 0}, {50, -30, 0});
    auto* sun = light->AddComponent<Light>();
    sun->shadows = true;
    sun->intensity = 0.9f;
    // Looks straight down from 40 above and moves with the root. Being orthographic, it shows
    // things at the same size whatever that height is.
    GameObject* miniMap = Child(engine, "MiniMapCamera", t, {0, 40, 0}, {90, 0, 0});
    auto* miniCamera = miniMap->AddComponent<Camera>();
    miniCamera->orthographic = true;
    miniCamera->orthographicSize = 30;
    miniCamera->depth = -10;
    player->team1Mark = TeamMark(engine, "Team1Mark", t, {0.25f, 0.5f, 1.0f, 1});
    player->team2Mark = TeamMark(engine, "Team2Mark", t, {1.0f, 0.3f, 0.25f, 1});
    player->mainAudioSource = Audio(engine, "MainAudioSource", t);
    // The main source repeats its clip until stopped; the second does not loop, so a single sound
    // can play over it.
    player->mainAudioSource->loop = true;
    player->secondAudioSource = Audio(engine, "SecondAudioSource", t);

    // The body: jumps are impulses on mass 1 (3.8 up gives 3.8 m/s).
    auto* rb = root.AddComponent<Rigidbody>();
    rb->SetMass(1);
    // Keeps contacts from tipping the capsule over; turning is left to code.
    rb->SetFreezeRotation(true);
    // Smooths the drawn position between physics steps.
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    auto* capsule = root.AddComponent<CapsuleCollider>();
    capsule->SetRadius(kCapsuleRadius);
    capsule->SetHeight(kCapsuleHeight);
    // Half the height up, so the capsule reaches from 0 to 2 and the root's origin lies at the
    // feet.
    capsule->SetCenter({0, kCapsuleHeight / 2, 0});
    if (bot) {
        // Uses the capsule's own size, so that paths are planned for the space the body really
        // takes.
        auto* agent = root.AddComponent<NavMeshAgent>();
        agent->SetRadius(kCapsuleRadius);
        agent->SetHeight(kCapsuleHeight);
    }

    root.AddComponent<Animator>()->SetController(CharacterController());
    // Remote copies follow the controller's transform and body; every peer's copy
    // observes the same two components in this order.
    auto* view = root.AddComponent<NetworkView>();
    view->AddObserved(root.AddComponent<NetworkSmoothing>());
    view->AddObserved(root.AddComponent<NetworkBodySync>());
    auto* skin = root.AddComponent<SkinPlayer>();
    skin->skinnedMesh = body->GetComponent<SkinnedMeshRenderer>();
    skin->skinnedMeshImmortal = immortal->GetComponent<SkinnedMeshRenderer>();
    // The three lists run in parallel: one index gives a skin's mesh, its material and its
    // protection material. Every entry gets materials from its own calls.
    for (const auto& mesh : SkinMeshes(library)) {
        skin->listMesh.push_back(mesh);
        skin->listMaterials.push_back(SkinMaterial());
        skin->listMaterialsImmortal.push_back(ImmortalMaterial());
    }
    skin->SetSkinInGameplay(0); // until the character's own skin is known
    auto* ik = root.AddComponent<IKPlayer>();
    ik->isHandgun = true;
    if (spine) {
        Transform* s = spine->Find("Shoulder_Left_jnt");
        ik->Shoulder_Left_jnt = &s->gameObject();
        ik->Arm_Left_jnt = &s->Find("Arm_Left_jnt")->gameObject();
        ik->Forearm_Left_jnt = &s->Find("Arm_Left_jnt/Forearm_Left_jnt")->gameObject();
        ik->Hand_Left_jnt = &s->Find("Arm_Left_jnt/Forearm_Left_jnt/Hand_Left_jnt")->gameObject();
    }
    // The supporting hand reaches across to the pistol's grip.
    ik->offsetRotation1 = {-6, 0, 8};
    ik->offsetRotation2 = {0, 0, 0};
    ik->offsetRotation3 = {-18, 0, 0};
    ik->offsetRotation4 = {0, 0, 10};
    // FigurePoser calls ApplyOffsets without looking at this flag, so switching the component off
    // does not by itself stop that call.
    ik->SetEnabled(false);

    player->mainCollider = capsule;
    player->listBodyCollider = boxes;
    player->immortalEffect = immortal;
    player->skinMeshPlayer = body;
    player->miniMapCamera = miniMap;
    player->directionalLight = light;
    const AudioClips& clips = AudioClips::Builtin();
    player->runningSound = clips.Get("footsteps_run");
    player->WalkingSound = clips.Get("footsteps_walk");
    player->jumpSound = clips.Get("jump");
    player->reloadAutomaticGunSound = clips.Get("reload");
    player->reloadShotgunSound = clips.Get("reload_shotgun");
    player->reloadSniperSound = clips.Get("reload_sniper");
    player->reloadRPGSound = clips.Get("reload_launcher");
    // Together with the navigation agent, this is all that sets a bot apart from a human here.
    player->isBot = bot;
}

} // namespace

// The builders keep a reference to the engine, which therefore must outlive them.
void RegisterCharacterTemplates(Engine& engine) {
    engine.RegisterTemplate("Player", [&engine](GameObject& root) { BuildCharacter(engine, root, false); });
    engine.RegisterTemplate("Bot", [&engine](GameObject& root) { BuildCharacter(engine, root, true); });
    engine.RegisterTemplate("MainCamera", [](GameObject& root) { root.AddComponent<MainCamera>(); });
    NetworkTemplates& names = NetworkTemplates::Of(engine);
    // These must equal the names registered above, because the network side looks the templates up
    // by them.
    names.playerGO = "Player";
    names.botGO = "Bot";
}

void RegisterCharacterFields() {
    FieldRegistry::Expose<Player>("Player");
    FieldRegistry::Expose<MainCamera>("MainCamera");
    FieldRegistry::Expose<SkinPlayer>("SkinPlayer");
}

} // namespace bf
