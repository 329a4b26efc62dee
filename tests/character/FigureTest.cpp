// The character templates as the Parts read them, the animator controller's reachable
// states, and the skin component's rules.
#include "CharacterScene.h"
#include "character/CharacterAnimator.h"
#include "character/SkinLooks.h"
#include "character/SkinPlayer.h"
#include "content/ContentLibrary.h"
#include "network/NetworkTemplates.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bf::test {
namespace {

struct FigureTest : CharacterScene {
    void SetUp() override { OpenStage(); }
};

TEST_F(FigureTest, TemplatesCarryWhatTheCharacterReads) {
    const NetworkTemplates& names = NetworkTemplates::Of(*engine);
    EXPECT_EQ(names.playerGO, "Player");
    EXPECT_EQ(names.botGO, "Bot");
    for (const std::string& missing : names.Missing(*engine))
        EXPECT_NE(missing, "Player") << missing;

    for (const char* name : {"Player", "Bot"}) {
        SCOPED_TRACE(name);
        Player* p = Spawn({0, 0, 0}, 1, name);
        Transform& root = p->transform();
        EXPECT_EQ(root.GetChild(1)->gameObject().GetComponent<SkinnedMeshRenderer>()->mesh,
                  p->GetComponent<SkinPlayer>()->listMesh[0]);
        EXPECT_EQ(p->skinMeshPlayer.Get(), &root.GetChild(1)->gameObject());
        // Hit boxes: triggers on layer 10 whose grandparent is the character.
        int heads = 0, bodies = 0;
        for (Transform* box : p->listBodyCollider->transform().children()) {
            EXPECT_EQ(box->parent()->parent(), &root);
            EXPECT_EQ(box->gameObject().layer(), 10);
            EXPECT_TRUE(box->gameObject().GetComponent<Collider>()->isTrigger());
            heads += box->gameObject().tag() == "Head";
            bodies += box->gameObject().tag() == "Body";
        }
        EXPECT_EQ(heads, 1);
        EXPECT_EQ(bodies, 1);
        Transform* spine = root.Find("Figure/Hips_jnt/Spine_jnt");
        ASSERT_TRUE(spine);
        for (const Ref<GameObject>* anchor : {&p->positionCamera, &p->positionFocus, &p->positionDeath})
            EXPECT_TRUE((*anchor)->transform().IsChildOf(*spine));
        Transform* holders = spine->Find("Shoulder_Right_jnt/Arm_Right_jnt/Forearm_Right_jnt/Hand_Right_jnt/listPositionGun");
        ASSERT_TRUE(holders);
        EXPECT_EQ(holders->childCount(), 22);
        EXPECT_TRUE(root.Find("Camera"));
        EXPECT_TRUE(root.Find("Directional Light (2)"));
        // The body that decides the feel, and the capsule that matches the agent.
        auto* body = p->GetComponent<Rigidbody>();
        EXPECT_FLOAT_EQ(body->mass(), 1);
        EXPECT_TRUE(body->freezeRotation());
        EXPECT_EQ(body->interpolation(), RigidbodyInterpolation::Interpolate);
        auto* capsule = p->GetComponent<CapsuleCollider>();
        EXPECT_EQ(p->gameObject().tag(), "Player");
        EXPECT_EQ(p->gameObject().layer(), 8);
        auto* agent = p->GetComponent<NavMeshAgent>();
        EXPECT_EQ(agent != nullptr, std::string(name) == "Bot");
        if (agent) {
            EXPECT_FLOAT_EQ(agent->radius(), capsule->radius());
            EXPECT_FLOAT_EQ(agent->height(), capsule->height());
        }
    }
    engine->StepFrames(2);
}

// Every weapon kind with a reserve reaches a reload state, and its shot.
TEST_F(FigureTest, EveryWeaponKindReloadsAndShoots) {
    Player* p = Spawn({0, 0, 0}, 1);
    engine->StepFrames(2);
    auto* anim = p->GetComponent<Animator>();
    struct Row {
        int kind;
        const char *shot, *reload;
    };
    const Row rows[] = {
        {kWeaponTypeHandgun, "Character_Auto_SingleShot", "Character_Handgun_Reload"},
        {kWeaponTypeAuto, "Character_Auto_SingleShot", "Character_Auto_Reload"},
        {kWeaponTypeShotgun, "Character_Shotgun_Shoot", "Character_Shotgun_Reload"},
        {kWeaponTypeSniper, "Character_Rifle_Shoot_Reload", "Character_Rifle_Shoot_Reload 1"},
        {kWeaponTypeLauncher, "Character_RPG_Shoot", "Character_Auto_Reload 0"},
        {kWeaponTypeSmg, "Character_Auto_SingleShot", "Character_Auto_Reload 0"},
        {kWeaponTypeFlame, "Character_Auto_SingleShot", "Character_Auto_Reload"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        anim->SetInteger("WeaponType_int", r.kind);
        anim->Play("NoWeapon", 5, 0);
        engine->StepFrames(1);
        const int sounds = p->secondAudioSource->oneShotCount();
        anim->SetBool("Shoot_b", true);
        engine->StepFrames(1);
        EXPECT_EQ(anim->GetLayerPose(5).state, r.shot);
        anim->SetBool("Shoot_b", false);
        anim->SetBool("Reload_b", true);
        engine->StepFrames(1);
        EXPECT_EQ(anim->GetLayerPose(5).state, r.reload);
        // Each reload clip plays once, the frame after its state is entered: the sniper's
        // bolt and the launcher's reload come with the shot too; flame weapons are silent.
        engine->StepFrames(2);
        const bool withShot = r.kind == kWeaponTypeSniper || r.kind == kWeaponTypeLauncher;
        EXPECT_EQ(p->secondAudioSource->oneShotCount() - sounds, (withShot ? 1 : 0) + (r.kind == kWeaponTypeFlame ? 0 : 1));
        anim->SetBool("Reload_b", false);
        engine->StepSeconds(1.5f);
        EXPECT_EQ(anim->GetLayerPose(5).state, "NoWeapon");
    }
}

// Ids a tampered store or a bad call gives read as skin 0.
TEST_F(FigureTest, SkinsAppliedPreviewedAndDefaulted) {
    store.SetInt("SkinPlayer", 99);
    Player* p = Spawn();
    engine->StepFrames(2);
    auto* skin = p->GetComponent<SkinPlayer>();
    EXPECT_EQ(SkinPlayer::Instace.Get(), skin);
    EXPECT_EQ(p->idSkin, 0);
    ASSERT_EQ(skin->listMesh.size(), 14u);
    for (size_t i = 1; i < skin->listMesh.size(); ++i)
        EXPECT_NE(skin->listMesh[i], skin->listMesh[0]);

    store.SetInt("SkinPlayer", 5);
    skin->SetSkinInGameplay(7);
    EXPECT_EQ(skin->idSkin, 7);
    EXPECT_EQ(skin->skinnedMesh->mesh, skin->listMesh[7]);
    EXPECT_EQ(skin->skinnedMeshImmortal->mesh, skin->listMesh[7]);
    EXPECT_EQ(skin->skinnedMeshImmortal->material, skin->listMaterialsImmortal[7]);
    skin->SetSkinPreview(11);
    EXPECT_EQ(skin->skinnedMesh->mesh, skin->listMesh[11]);
    EXPECT_EQ(skin->idSkin, 7);
    skin->SetSkinDefault();
    EXPECT_EQ(skin->idSkin, 5);
    EXPECT_EQ(skin->skinnedMesh->mesh, skin->listMesh[5]);
    skin->SetSkinInGameplay(-3);
    EXPECT_EQ(skin->idSkin, 0);
}

// Skins differ in build as well as in gear: thinner or thicker limbs, a deeper or wider
// torso, drawn about the same joints.
TEST_F(FigureTest, SkinsHaveTheirOwnBuildOnTheSameJoints) {
    const ContentLibrary& library = ContentLibrary::Shared();
    const std::vector<std::string> joints = library.FindModel("player")->JointNames();
    const auto& meshes = SkinMeshes(library);
    ASSERT_EQ(meshes.size(), 14u);
    // The extent on one axis of the vertices that follow `joint`, in the joint's space.
    auto extent = [&](int skin, const char* joint, int axis) {
        const auto at = std::find(joints.begin(), joints.end(), joint);
        const float index = static_cast<float>(at - joints.begin() + 1);
        float lo = 1e9f, hi = -1e9f;
        for (const SkinnedVertex& v : meshes[static_cast<size_t>(skin)]->vertices)
            if (v.joint == index)
                lo = std::min(lo, v.position[axis]), hi = std::max(hi, v.position[axis]);
        return hi - lo;
    };
    constexpr int kSoldier = 0, kPolice = 1, kNinja = 2, kChef = 12;
    for (const char* limb : {"UpLeg_Left_jnt", "Arm_Right_jnt"}) {
        EXPECT_LT(extent(kNinja, limb, 0), extent(kPolice, limb, 0)) << limb;
        EXPECT_LT(extent(kPolice, limb, 0), extent(kSoldier, limb, 0)) << limb;
    }
    EXPECT_GT(extent(kChef, "Hips_jnt", 2), 1.2f * extent(kPolice, "Hips_jnt", 2)) << "a deep belly";
    EXPECT_GT(extent(kSoldier, "Hips_jnt", 0), extent(kPolice, "Hips_jnt", 0));
    EXPECT_FLOAT_EQ(extent(kNinja, "Hand_Left_jnt", 0), extent(kChef, "Hand_Left_jnt", 0)) << "hands keep their size";
    // Heights stay, so the head and its headwear sit where every skin's anchors expect.
    EXPECT_FLOAT_EQ(extent(kNinja, "UpLeg_Left_jnt", 1), extent(kChef, "UpLeg_Left_jnt", 1));
}

} // namespace
} // namespace bf::test
