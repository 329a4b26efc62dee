/*
 * Draws small scenes through a real OpenGL context and checks single pixels of the resulting
 * screenshot. SetUp builds a camera, a light, a grey floor and a red cube; each test adds what it
 * needs, captures a frame and finds the pixel to inspect by projecting a world point through the
 * same camera. Screen points and Picture::At both count y from the bottom, so no flip is needed.
 * Colours are compared with loose bounds, or with another pixel or frame, because lighting changes
 * them.
 */
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "GLFixture.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/UIDrawList.h"

using namespace bf;
using bf::test::GLFixture;
using bf::test::Picture;

namespace {

class RenderFrame : public GLFixture {
protected:
    void SetUp() override {
        GLFixture::SetUp();
        // A skip in the base SetUp only returns from that function. Without this check the code
        // below would go on building a scene with no window to draw it.
        if (IsSkipped())
            return;
        GameObject* cam = engine->CreateGameObject("Camera");
        cam->transform().SetPosition({0, 3, -6});
        // Position comes before LookAt, since the direction is worked out from where the camera
        // stands.
        cam->transform().LookAt({0, 0.5f, 0});
        camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 0.5f, 1};

        GameObject* sun = engine->CreateGameObject("Sun");
        sun->transform().SetEulerAngles({40, 90, 0}); // down and toward +x
        light = sun->AddComponent<Light>();
        light->shadows = true;

        GameObject* floor = engine->CreateGameObject("Floor");
        floor->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Plane),
                                          std::make_shared<Material>(Color{0.8f, 0.8f, 0.8f}));
        cube = engine->CreateGameObject("Cube");
        cube->transform().SetPosition({0, 0.5f, 0});
        cube->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Cube),
                                         std::make_shared<Material>(Color{0.9f, 0.1f, 0.1f}));
    }

    Camera* camera = nullptr;
    Light* light = nullptr;
    // Centred at y = 0.5, so the unit cube rests on the floor at y = 0 and its near face is at z =
    // -0.5.
    GameObject* cube = nullptr;
};

TEST_F(RenderFrame, DrawsLitCubeOnFloorWithUIOnTop) {
    // A 2x2 RGBA image and a 1-channel "glyph" that the quad's colour tints.
    UIImage image{7, 2, 2, 4, std::vector<uint8_t>(16, 0), 1};
    for (int i = 0; i < 4; ++i)
        image.pixels[i * 4 + 1] = image.pixels[i * 4 + 3] = 255; // green, opaque
    UIImage glyph{8, 1, 1, 1, {255}, 1};
    UIDrawList list;
    UIBatch batch;
    // A quad is two corners in pixels from the bottom left, two texture corners, a colour and an
    // image id. The id must match an entry in the list's images.
    batch.quads.push_back({{10, 10}, {50, 50}, {0, 0}, {1, 1}, Color::White(), image.id});
    batch.quads.push_back({{270, 190}, {310, 230}, {0, 0}, {1, 1}, Color::Yellow(), glyph.id});
    list.batches.push_back(batch);
    list.images = {&image, &glyph};
    // The list goes in by address and itself points at both images, so these locals must stay in
    // scope until Capture has drawn the frame.
    renderer->SetUIDrawList(&list);

    Picture p = Capture("lit_cube");
    ASSERT_EQ(p.width, kWidth);
    ASSERT_EQ(p.height, kHeight);

    Vector3 c = camera->WorldToScreenPoint({0, 0.5f, -0.5f}); // centre of the face toward us
    Color face = p.At(int(c.x), int(c.y));
    EXPECT_GT(face.r, 0.3f);
    EXPECT_LT(face.g, 0.15f);

    Vector3 f = camera->WorldToScreenPoint({-3.5f, 0, -2}); // bare floor
    Color floor = p.At(int(f.x), int(f.y));
    EXPECT_GT(floor.r, 0.4f);
    // The floor's material is a neutral grey, so red and green should stay close however bright
    // the light makes it.
    EXPECT_NEAR(floor.r, floor.g, 0.05f);

    Color sky = p.At(160, 235); // above the 10 x 10 floor's far edge
    // The background is not lit, so the clear colour's blue of 0.5 should arrive almost unchanged.
    EXPECT_NEAR(sky.b, 0.5f, 0.03f);
    EXPECT_LT(sky.r, 0.05f);

    Color ui = p.At(30, 30);
    EXPECT_LT(ui.r, 0.05f);
    EXPECT_GT(ui.g, 0.95f);
    Color text = p.At(290, 210);
    // The glyph's single channel of 255 means full coverage, so the quad's yellow shows at full
    // strength.
    EXPECT_GT(text.r, 0.95f);
    EXPECT_GT(text.g, 0.85f);
    EXPECT_LT(text.b, 0.1f);
}

TEST_F(RenderFrame, CubeCastsShadowOnFloor) {
    // A floor point the cube hides from the light, and one well clear of the shadow.
    Vector3 lightDir = light->transform().forward();
    // Follows the light from the cube's centre down to the floor. The direction is about (0.766,
    // -0.643, 0), so the factor is 0.5 / 0.643 = 0.778 and the point is (0.596, 0, 0), just beyond
    // the cube's side at x = 0.5.
    Vector3 shaded = Vector3{0, 0.5f, 0} + lightDir * (0.5f / -lightDir.y);
    // The light has no z component, so the shadow stays within the cube's own z range of -0.5 to
    // 0.5; z = -2.5 is well outside it.
    Vector3 lit = shaded + Vector3{0, 0, -2.5f};
    Picture p = Capture("shadow");
    Vector3 s = camera->WorldToScreenPoint(shaded), l = camera->WorldToScreenPoint(lit);
    float inShadow = p.At(int(s.x), int(s.y)).r, inLight = p.At(int(l.x), int(l.y)).r;
    EXPECT_LT(inShadow, inLight * 0.75f) << "shadow " << inShadow << " lit " << inLight;

    // The same pixel without shadows must be brighter. This shows that the darkness came from the
    // shadow and not from the pixel's place in the picture.
    light->shadows = false;
    Picture unshadowed = Capture("no_shadow");
    EXPECT_GT(unshadowed.At(int(s.x), int(s.y)).r, inShadow * 1.2f);
}

} // namespace

namespace {

TEST_F(RenderFrame, MiniMapTextureWorldCanvasLinesAndParticlesShow) {
    // A top-down camera draws into a texture that a screen quad shows.
    auto minimap = std::make_shared<RenderTexture>(64, 64);
    GameObject* top = engine->CreateGameObject("MiniMapCamera");
    top->transform().SetPosition({0, 20, 0});
    top->transform().SetEulerAngles({90, 0, 0});
    auto* topCamera = top->AddComponent<Camera>();
    topCamera->orthographic = true;
    topCamera->orthographicSize = 1; // the red cube fills the view
    topCamera->targetTexture = minimap;
    // Lower depth draws first, so the texture already holds this frame's picture when the screen
    // quad samples it.
    topCamera->depth = -10;

    UIDrawList list;
    UIBatch screen;
    // A render texture is used by its id directly and needs no entry in the list's images.
    screen.quads.push_back({{250, 10}, {310, 70}, {0, 0}, {1, 1}, Color::White(), minimap->id()});
    // A world canvas over the cube, one unit square of plain green, facing the camera.
    UIBatch bar;
    bar.worldSpace = true;
    // The model matrix places the bar's own units in the world: it spans x from -0.5 to 0.5 and y
    // from 1.6 to 1.9, which puts its centre at the (0, 1.75, 0) sampled below.
    bar.model = glm::translate(Matrix4(1), Vector3{-0.5f, 1.6f, 0});
    bar.quads.push_back({{0, 0}, {1, 0.3f}, {0, 0}, {1, 1}, Color::Green(), 0});
    list.batches = {bar, screen};
    renderer->SetUIDrawList(&list);

    GameObject* laser = engine->CreateGameObject("Laser");
    auto* line = laser->AddComponent<LineRenderer>();
    // At z = -1 the line passes in front of the cube's near face, so the cube can't hide it from
    // the camera.
    line->SetPositions({{-2, 0.2f, -1}, {2, 0.2f, -1}});
    line->startWidth = line->endWidth = 0.2f;
    line->startColor = line->endColor = Color::Yellow();

    GameObject* fx = engine->CreateGameObject("Flame");
    fx->transform().SetPosition({-2.5f, 2.5f, 0});
    auto* flame = fx->AddComponent<ParticleSystem>();
    // Zero speed and zero radius keep the particle exactly at the object's position, which is the
    // point sampled below.
    flame->startSpeed = 0;
    flame->radius = 0;
    flame->startSize = 0.8f;
    flame->startColor = {1, 0.4f, 0, 1};
    flame->material = std::make_shared<Material>(Color::White(), BlendMode::Additive);
    flame->playOnAwake = false;
    flame->Emit(1);

    Picture p = Capture("minimap");
    // The middle of the quad that runs from (250, 10) to (310, 70), which is also the middle of
    // the top camera's view.
    Color map = p.At(280, 40);
    EXPECT_GT(map.r, 0.3f);
    EXPECT_LT(map.g, 0.15f) << "the texture shows the red cube from above";
    Vector3 b = camera->WorldToScreenPoint({0, 1.75f, 0});
    Color barColor = p.At(int(b.x), int(b.y));
    EXPECT_GT(barColor.g, 0.9f);
    EXPECT_LT(barColor.r, 0.1f);
    Vector3 l = camera->WorldToScreenPoint({-1.5f, 0.2f, -1});
    Color lineColor = p.At(int(l.x), int(l.y));
    EXPECT_GT(lineColor.r, 0.9f);
    EXPECT_GT(lineColor.g, 0.8f);
    EXPECT_LT(lineColor.b, 0.2f);
    Vector3 f = camera->WorldToScreenPoint(fx->transform().position());
    Color flameColor = p.At(int(f.x), int(f.y));
    EXPECT_GT(flameColor.r, 0.8f) << "additive orange over the dark blue background";
    // The count adds up over cameras, 1 + 1 for the single particle. It includes the top camera
    // although the flame, at x = -2.5, is far outside that narrow view.
    EXPECT_EQ(renderer->stats().particles, 2) << "drawn by both cameras";
    EXPECT_EQ(renderer->stats().cameras, 2);
}

} // namespace
