/*
 * Builds the menu's preview stage and supplies the icons and names of weapons and skins.
 * Registration stores two callbacks: the template's builder, which makes camera, light and
 * turntable and then the character on it, and the source of the item looks. The character is put
 * together from the shared content library, and its parts depend on each other: the skin component
 * needs the renderer made for the body, and the weapons hang from a joint of the figure. A missing
 * figure or joint leaves out what depends on it.
 */
#include "weapons/MenuPreview.h"

#include <cctype>
#include <memory>
#include <string>

#include "character/CharacterAnimator.h"
#include "character/FigurePoser.h"
#include "character/IKPlayer.h"
#include "character/SkinLooks.h"
#include "character/SkinPlayer.h"
#include "content/BlockRaster.h"
#include "content/ContentLibrary.h"
#include "content/ItemLooks.h"
#include "content/MenuTheme.h"
#include "content/ModelBuilder.h"
#include "menu/ObjectRotateScale.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/UISystem.h"
#include "weapons/GunTemplates.h"
#include "weapons/ShowWeapon.h"

namespace bf {

namespace {

// Far below the menu's camera, which draws nothing of it.
constexpr Vector3 kStage{0, -200, 0};
// The picture the pages show: portrait, as the stage is.
constexpr int kTextureWidth = 448, kTextureHeight = 640;

// Position and angles are local to `parent`, so the whole stage follows wherever its root is put.
GameObject* Child(Engine& engine, const char* name, Transform& parent, Vector3 position = {0, 0, 0},
                  Vector3 euler = {0, 0, 0}) {
    GameObject* go = engine.CreateGameObject(name, &parent);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalEulerAngles(euler);
    return go;
}

// "AssaultRifle" → "ASSAULT RIFLE".
std::string DisplayName(std::string_view name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // A space goes in only where a capital follows a small letter: in "AssaultRifle" the R
        // after the t gets one, while the first A, a run of capitals or a capital after a digit
        // does not. The casts to unsigned char matter because the character functions are
        // undefined for negative values.
        if (i > 0 && std::isupper(static_cast<unsigned char>(c)) && std::islower(static_cast<unsigned char>(name[i - 1])))
            out += ' ';
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

// Each skin's dressed figure from three quarters, for its card. Drawn once per process,
// as the weapon icons are: every engine's first scene asks for them.
std::vector<Sprite> SkinPortraits(UISystem& ui) {
    static const std::vector<RasterImage> pictures = [] {
        std::vector<RasterImage> drawn;
        const ContentLibrary& library = ContentLibrary::Shared();
        const BlockModel* figure = library.FindModel("player");
        // Without the "player" model the loop does not run, and the empty list is then kept for
        // the rest of the process.
        for (size_t id = 0; figure && id < SkinLooks().size(); ++id)
            drawn.push_back(RasterModel(library, SkinModel(*figure, static_cast<int>(id)),
                                        {.width = 96, .height = 128, .view = RasterView::ThreeQuarter, .margin = 0.02f},
                                        SkinLooks()[id].palette));
        return drawn;
    }();
    // The pixels are shared by the whole process, but the images are made by the `ui` passed in,
    // so each call copies the pictures into new ones.
    std::vector<Sprite> portraits;
    for (const RasterImage& picture : pictures) {
        UIImage& image = ui.CreateImage(picture.width, picture.height, 4);
        picture.CopyTo(image);
        portraits.push_back(Sprite::FromImage(image));
    }
    return portraits;
}

ItemLooks DrawItemLooks(Engine& engine) {
    ItemLooks looks;
    // Without a UI system the icon lists stay empty, but the names below are still filled.
    if (UISystem* ui = engine.Get<UISystem>()) {
        looks.gunIcons = GunIconSprites(*ui);
        looks.skinIcons = SkinPortraits(*ui);
    }
    // The names follow the order of their tables, so a name's index is its entry's index in
    // kGunModels or SkinLooks.
    for (const GunModel& m : kGunModels)
        looks.gunNames.push_back(DisplayName(m.name));
    for (const SkinLook& skin : SkinLooks())
        looks.skinNames.push_back(DisplayName(skin.name));
    return looks;
}

// The figure with its poser, left-arm IK, skins and the display weapons.
void BuildCharacter(Engine& engine, GameObject& character) {
    const ContentLibrary& library = ContentLibrary::Shared();
    Transform& t = character.transform();
    GameObject* figure = BuildFigure(engine, library, "player", &t, "skin_0");
    if (!figure)
        return;
    // The mesh and joints move from the renderer that came with the figure to a new one on "Body".
    // They have to be copied before the old renderer is destroyed, and it has to go or the figure
    // would be drawn twice.
    auto* built = figure->GetComponent<SkinnedMeshRenderer>();
    GameObject* body = Child(engine, "Body", t);
    auto* renderer = body->AddComponent<SkinnedMeshRenderer>();
    renderer->mesh = built->mesh;
    renderer->joints = built->joints;
    renderer->material = SkinMaterial();
    engine.DestroyImmediate(built);

    character.AddComponent<FigurePoser>();
    character.AddComponent<Animator>()->SetController(CharacterController());
    auto* ik = character.AddComponent<IKPlayer>();
    Transform* spine = figure->transform().Find("Hips_jnt/Spine_jnt");
    // Only the spine and the shoulder are checked. The rest of the arm is dereferenced at once, so
    // a model that has "Shoulder_Left_jnt" must have the whole chain down to the hand under these
    // names.
    if (Transform* s = spine ? spine->Find("Shoulder_Left_jnt") : nullptr) {
        ik->Shoulder_Left_jnt = &s->gameObject();
        ik->Arm_Left_jnt = &s->Find("Arm_Left_jnt")->gameObject();
        ik->Forearm_Left_jnt = &s->Find("Arm_Left_jnt/Forearm_Left_jnt")->gameObject();
        ik->Hand_Left_jnt = &s->Find("Arm_Left_jnt/Forearm_Left_jnt/Hand_Left_jnt")->gameObject();
    }
    // The supporting hand reaches across to a pistol's grip, as in a match.
    ik->offsetRotation1 = {-6, 0, 8};
    ik->offsetRotation3 = {-18, 0, 0};
    ik->offsetRotation4 = {0, 0, 10};

    auto* skin = character.AddComponent<SkinPlayer>();
    skin->isMainMenu = true;
    skin->skinnedMesh = renderer;
    // Both lists grow together, one material for each mesh, so one index serves for the pair.
    for (const auto& mesh : SkinMeshes(library)) {
        skin->listMesh.push_back(mesh);
        skin->listMaterials.push_back(SkinMaterial());
    }

    auto* show = character.AddComponent<ShowWeapon>();
    Transform* hand =
        spine ? spine->Find("Shoulder_Right_jnt/Arm_Right_jnt/Forearm_Right_jnt/Hand_Right_jnt") : nullptr;
    // Without the right hand the character keeps its skin and animator, but `listWeapon` stays
    // empty.
    if (!hand)
        return;
    // One holder carries the offset and quarter turn from the hand joint to the grip, so all the
    // models share it and a change here moves every weapon.
    GameObject* holders = Child(engine, "listPositionGun", *hand, {0, -0.1f, 0.02f}, {90, 0, 0});
    for (const GunModel& m : kGunModels) {
        GameObject* model = BuildModel(engine, library, m.model, &holders->transform());
        if (model)
            model->SetActive(false);
        // A model that could not be built still adds a null entry. Skipping it would shift the
        // later weapons, and an index into `listWeapon` would no longer match kGunModels.
        show->listWeapon.emplace_back(model);
    }
}

void BuildStage(Engine& engine, GameObject& root) {
    using namespace menukit;
    root.transform().SetPosition(kStage);
    Transform& t = root.transform();

    // Level with the chest, a little above, so the figure stands tall in the picture.
    GameObject* eye = Child(engine, "PreviewCamera", t, {0, 1.45f, 6.4f}, {5, 180, 0});
    auto* camera = eye->AddComponent<Camera>();
    camera->SetFieldOfView(28);
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = kBar;
    camera->depth = -5;
    // The texture's 448 by 640 gives the picture an aspect of 0.7; a page showing it in another
    // shape would stretch the figure.
    camera->targetTexture = std::make_shared<RenderTexture>(kTextureWidth, kTextureHeight);

    auto* light = Child(engine, "PreviewLight", t, {0, 5, 0}, {38, 150, 0})->AddComponent<Light>();
    light->intensity = 1.1f;

    // Disc and character both hang from the turntable and turn as one, while the camera and light
    // stay outside it and keep still.
    GameObject* turntable = Child(engine, "Turntable", t, {0, 0, 0}, {0, 200, 0});
    turntable->AddComponent<ObjectRotateScale>();
    GameObject* disc = Child(engine, "Disc", turntable->transform(), {0, -0.05f, 0});
    disc->transform().SetLocalScale({2.4f, 0.05f, 2.4f});
    disc->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Cylinder), std::make_shared<Material>(kPlate));
    BuildCharacter(engine, *Child(engine, "Character", turntable->transform()));
}

} // namespace

void RegisterMenuPreview(Engine& engine) {
    // The stage is built when the template is instantiated, not here. The lambda holds `engine` by
    // reference, so the engine must outlive the registered template.
    engine.RegisterTemplate("MenuPreview", [&engine](GameObject& root) { BuildStage(engine, root); });
    SetItemLooksSource(engine, DrawItemLooks);
}

} // namespace bf
