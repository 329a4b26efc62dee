/*
 * Renders one small scene with a single effect switched on and compares the picture with a
 * baseline taken while everything was off. The fixture builds the scene and captures the baseline
 * last, so a test only flips a switch, captures again and looks at the difference. A whole-picture
 * difference shows that the effect did something; brightness at chosen pixels shows that it did so
 * in the right place. Those pixels are found by projecting world points through the same camera,
 * so they depend on the positions given in SetUp.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/fx/PostProcessVolume.h"
#include "platform/fx/QualitySettings.h"
#include "platform/fx/ResolutionScaler.h"
#include "platform/render/Camera.h"
#include "platform/render/GLFixture.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

using namespace bf;
using bf::test::GLFixture;
using bf::test::Picture;

namespace {

// A floor, a row of blocks fading into the distance and one glowing block, seen by a
// camera with every quality switch off; each test turns one on.
class EffectsFrame : public GLFixture {
protected:
    void SetUp() override {
        GLFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the code
        // below would go on without a usable engine.
        if (IsSkipped())
            return;
        quality = &engine->AddSubsystem<QualitySettings>(*engine);
        GameObject* cam = engine->CreateGameObject("Camera");
        cam->transform().SetPosition({0, 2, -6});
        cam->transform().LookAt({0, 0.5f, 2});
        camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = {0.5f, 0.6f, 0.7f, 1};
        engine->CreateGameObject("Sun")->AddComponent<Light>()->transform().SetEulerAngles({50, 20, 0});

        auto grey = std::make_shared<Material>(Color{0.7f, 0.7f, 0.7f});
        engine->CreateGameObject("Floor")->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Plane), grey);
        for (int i = 0; i < 5; ++i) {
            GameObject* block = engine->CreateGameObject("Block");
            // The blocks run from (-2, 0.5, 0) to (2, 0.5, 12); at height 0.5 the unit cubes stand
            // on the floor. Several tests aim at these positions, so moving a block means moving
            // their sample points too.
            block->transform().SetPosition({-2.0f + i, 0.5f, i * 3.0f});
            block->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Cube),
                                              std::make_shared<Material>(Color{0.2f + 0.15f * i, 0.3f, 0.8f}));
        }
        auto glow = std::make_shared<Material>(Color::White());
        glow->SetColor("_EmissionColor", Color::White());
        GameObject* lamp = engine->CreateGameObject("Lamp");
        lamp->transform().SetPosition({2, 0.5f, 0});
        lamp->transform().SetLocalScale(Vector3(0.5f));
        lamp->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Cube), glow);

        volume = engine->CreateGameObject("Volume")->AddComponent<PostProcessVolume>();
        // Taken last, when the scene is complete and the volume exists with its effects still off,
        // so that later differences come from the switch a test flips.
        baseline = Capture("baseline");
    }

    // Drops the depth of the projected point, which leaves the pixel position that Picture::At is
    // asked for.
    Vector2 Screen(Vector3 world) const {
        Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    QualitySettings* quality = nullptr;
    Camera* camera = nullptr;
    PostProcessVolume* volume = nullptr;
    Picture baseline;
};

// The weights add up to 1, so a grey keeps its own value and white gives 1.
float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

TEST_F(EffectsFrame, VignetteDarkensTheCornersOnly) {
    volume->vignette.enabled = true;
    Picture p = Capture("vignette");
    EXPECT_GT(p.Difference(baseline), 0.005);
    EXPECT_LT(Luma(p.At(2, 2)), Luma(baseline.At(2, 2)) - 0.15f);
    EXPECT_NEAR(Luma(p.At(kWidth / 2, kHeight / 2)), Luma(baseline.At(kWidth / 2, kHeight / 2)), 0.02f);
}

TEST_F(EffectsFrame, AmbientOcclusionDarkensWhereBlockMeetsFloor) {
    volume->ambientOcclusion.enabled = true;
    Picture p = Capture("occlusion");
    EXPECT_GT(p.Difference(baseline), 0.002);
    // Floor just in front of the nearest block, against an open patch of floor.
    Vector2 crease = Screen({-2, 0, -0.55f}), open = Screen({-0.5f, 0, -3});
    // A drop is baseline minus effect, so a positive number means the pixel got darker. The crease
    // point lies 0.05 in front of the block's face at z = -0.5.
    float creaseDrop = Luma(baseline.At(int(crease.x), int(crease.y))) - Luma(p.At(int(crease.x), int(crease.y)));
    float openDrop = Luma(baseline.At(int(open.x), int(open.y))) - Luma(p.At(int(open.x), int(open.y)));
    EXPECT_GT(creaseDrop, 0.04f);
    // The limit is relative: if the crease darkens by 0.04, the open floor may lose less than
    // 0.02.
    EXPECT_LT(openDrop, creaseDrop * 0.5f);
}

TEST_F(EffectsFrame, BloomMakesTheLampGlowAroundIt) {
    volume->bloom.enabled = true;
    Picture p = Capture("bloom");
    EXPECT_GT(p.Difference(baseline), 0.001);
    Vector2 beside = Screen({2.6f, 0.5f, 0}); // just right of the glowing block
    // The lamp is 0.5 wide around x = 2 and ends at 2.25, so the sample at 2.6 misses it and can
    // only brighten through light that spread.
    EXPECT_GT(Luma(p.At(int(beside.x), int(beside.y))), Luma(baseline.At(int(beside.x), int(beside.y))) + 0.05f);
}

TEST_F(EffectsFrame, DepthOfFieldBlursWhatIsOutOfFocus) {
    volume->depthOfField.enabled = true;
    // The far block is about 18 units from the camera, well outside a focus at 6 with a range of
    // 3.
    volume->depthOfField.focusDistance = 6;
    volume->depthOfField.focusRange = 3;
    Picture p = Capture("depth_of_field");
    EXPECT_GT(p.Difference(baseline), 0.002);
    // The far block's edge against the sky loses contrast.
    auto contrast = [&](const Picture& pic) {
        // The block's top is at height 1, so 0.5 lies on the block and 1.4 in the background above
        // it.
        Vector2 inside = Screen({2, 0.5f, 12}), outside = Screen({2, 1.4f, 12});
        return std::abs(Luma(pic.At(int(inside.x), int(inside.y))) - Luma(pic.At(int(outside.x), int(outside.y))));
    };
    EXPECT_LT(contrast(p), contrast(baseline) * 0.9f);
}

TEST_F(EffectsFrame, DisabledVolumeDrawsThePlainScene) {
    // Two effects are on, so an unchanged picture can only come from the volume being disabled.
    volume->vignette.enabled = volume->bloom.enabled = true;
    volume->SetEnabled(false);
    EXPECT_EQ(Capture("disabled").Difference(baseline), 0.0);
}

TEST_F(EffectsFrame, AntiAliasingSmoothsEdges) {
    quality->SetAntiAliasing(4);
    Picture p = Capture("msaa");
    double d = p.Difference(baseline);
    EXPECT_GT(d, 0.0);
    EXPECT_LT(d, 0.02) << "only edges change";
}

TEST_F(EffectsFrame, RenderScaleDrawsFewerPixelsAndStretchesThem) {
    auto* scaler = engine->CreateGameObject("Scaler")->AddComponent<ResolutionScaler>();
    // Which factor applies depends on whether the camera moved; setting both to the same value
    // makes that irrelevant here.
    scaler->downsamplingFactor = scaler->staticDownsamplingFactor = 0.5f;
    scaler->method = ResolutionScaler::Method::Point;
    Picture blocky = Capture("scale_point");
    // The captured picture keeps its full size; only the drawing before the stretch is smaller.
    EXPECT_EQ(blocky.width, kWidth);
    EXPECT_GT(blocky.Difference(baseline), 0.001);
    // At half size with point filtering, pixels come in identical 2 x 2 blocks.
    int same = 0, pairs = 0;
    // Steps of two line up with the blocks. A block counts when its first pixel equals the ones
    // beside it in x and in y, and both sizes must be even for those neighbours to stay inside the
    // picture.
    for (int y = 0; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; x += 2, ++pairs)
            same += blocky.At(x, y) == blocky.At(x + 1, y) && blocky.At(x, y) == blocky.At(x, y + 1);
    EXPECT_GT(same, pairs * 95 / 100);

    scaler->method = ResolutionScaler::Method::Quad;
    // Compared with the point-filtered picture rather than the baseline, because the two methods
    // must differ from each other at the same scale.
    EXPECT_GT(Capture("scale_quad").Difference(blocky), 0.0005);
}

} // namespace
