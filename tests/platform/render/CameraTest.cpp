/*
 * Checks camera mathematics without looking at pixels: field of view, projection, conversions
 * between world, viewport and screen space, pixel rectangles, and which cameras get drawn. Each
 * test calls Screen before it touches the camera, sets fields on the camera and then asks for
 * derived values, with no refresh call in between. Expected angles come from trigonometry on the
 * inputs, while the round trip plays the conversions against each other. Two suites run one body
 * over a table, of gate fits and of projections.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIDrawList.h"

using namespace bf;

namespace {

float Deg(float radians) { return radians * Mathf::Rad2Deg; }

// A headless engine whose screen is `width` x `height`, with one camera at the origin
// looking along +z.
class CameraMath : public ::testing::Test {
protected:
    // Must run before a test uses the camera, which is null until then. The renderer goes in
    // first, so the camera is created in an engine that already has a screen size.
    void Screen(int width, int height) {
        RendererOptions options;
        options.width = width;
        options.height = height;
        engine.AddSubsystem<Renderer>(engine, options);
        camera = engine.CreateGameObject("Camera")->AddComponent<Camera>();
    }
    Engine engine;
    Camera* camera = nullptr;
};

// One row: the inputs, then the full angles (not half angles) expected on screen. The name becomes
// the test's suffix, so it must be unique and made of letters and digits.
struct GateCase {
    const char* name;
    GateFit fit;
    int width, height;
    float sensorW, sensorH, focal;
    float horizontalDeg, verticalDeg; // the angles actually drawn
};

// CameraMath already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PhysicalCamera : public CameraMath, public ::testing::WithParamInterface<GateCase> {};

TEST_P(PhysicalCamera, AnglesFollowSensorLensAndGateFit) {
    const GateCase& g = GetParam();
    Screen(g.width, g.height);
    camera->usePhysicalProperties = true;
    camera->sensorSize = {g.sensorW, g.sensorH};
    camera->focalLength = g.focal;
    camera->gateFit = g.fit;

    // The reported field of view follows the sensor height alone, whatever the gate fit. For
    // HorizontalWide it is 2 * atan(24 / 100) = 26.991 degrees, although the picture spans only
    // 22.895 vertically.
    EXPECT_NEAR(camera->fieldOfView(), Deg(2 * std::atan(g.sensorH / (2 * g.focal))), 1e-3f);
    // These tangents do include the gate fit. HorizontalWide takes x = 18 / 50 = 0.36 from the
    // sensor width and y = 0.36 / (1600 / 900) = 0.2025 from the screen's aspect.
    Vector2 t = camera->halfAngleTangents();
    EXPECT_NEAR(Deg(2 * std::atan(t.x)), g.horizontalDeg, 0.05f);
    EXPECT_NEAR(Deg(2 * std::atan(t.y)), g.verticalDeg, 0.05f);

    // The projection draws exactly those angles: points on the frustum edges land on the
    // edges of the picture.
    float h = g.horizontalDeg * 0.5f * Mathf::Deg2Rad, v = g.verticalDeg * 0.5f * Mathf::Deg2Rad;
    // At depth 10 the right edge lies at x = 10 * tan(h), 3.6 units for HorizontalWide. Viewport
    // coordinates run from 0 to 1 with y upward, so the lower edge is 0.
    EXPECT_NEAR(camera->WorldToViewportPoint({10 * std::tan(h), 0, 10}).x, 1.0f, 1e-4f);
    EXPECT_NEAR(camera->WorldToViewportPoint({0, -10 * std::tan(v), 10}).y, 0.0f, 1e-4f);
}

// 36 x 24 mm is the classic full-frame gate; 95 and 40 mm are the game's idle and aim widths.
INSTANTIATE_TEST_SUITE_P(
    Gates, PhysicalCamera,
    ::testing::Values(
        GateCase{"HorizontalWide", GateFit::Horizontal, 1600, 900, 36, 24, 50, 39.598f, 22.895f},
        GateCase{"VerticalWide", GateFit::Vertical, 1600, 900, 36, 24, 50, 46.213f, 26.991f},
        GateCase{"FillWideIsHorizontal", GateFit::Fill, 1600, 900, 36, 24, 50, 39.598f, 22.895f},
        GateCase{"FillTallIsVertical", GateFit::Fill, 900, 1600, 36, 24, 50, 15.377f, 26.991f},
        GateCase{"OverscanWideIsVertical", GateFit::Overscan, 1600, 900, 36, 24, 50, 46.213f, 26.991f},
        GateCase{"NoneStretches", GateFit::None, 1600, 900, 36, 24, 50, 39.598f, 26.991f},
        GateCase{"IdleSensorOnPhone", GateFit::Horizontal, 2340, 1080, 95, 24, 50, 87.062f, 47.351f},
        GateCase{"AimSensorOnPhone", GateFit::Horizontal, 2340, 1080, 40, 24, 50, 43.603f, 20.920f}),
    [](const auto& info) { return std::string(info.param.name); });

// The sensor stays fixed and the lens gives way: with a 24 mm high sensor, 60 degrees needs 12 /
// tan(30) = 20.785 mm. Reading the angle back must return what was set.
TEST_F(CameraMath, SettingTheAngleOfAPhysicalCameraMovesTheFocalLength) {
    Screen(800, 600);
    camera->usePhysicalProperties = true;
    camera->SetFieldOfView(60);
    EXPECT_NEAR(camera->focalLength, 24 / (2 * std::tan(30 * Mathf::Deg2Rad)), 1e-3f);
    EXPECT_NEAR(camera->fieldOfView(), 60, 1e-3f);
}

// The shift is a fraction of the whole picture, so it subtracts directly from viewport
// coordinates: 0.5 - 0.09 = 0.41 in x, and 0.5 + 0.25 = 0.75 in y for a downward shift.
TEST_F(CameraMath, LensShiftMovesThePictureByFractionsOfItsSize) {
    Screen(1600, 900);
    camera->usePhysicalProperties = true;
    Vector3 ahead{0, 0, 10};
    EXPECT_NEAR(camera->WorldToViewportPoint(ahead).x, 0.5f, 1e-5f);
    camera->lensShift = {0.09f, 0};
    // Shifting the lens right shows more of the right, so what is straight ahead moves left.
    Vector3 v = camera->WorldToViewportPoint(ahead);
    EXPECT_NEAR(v.x, 0.5f - 0.09f, 1e-5f);
    EXPECT_NEAR(v.y, 0.5f, 1e-5f);
    camera->lensShift = {0, -0.25f};
    EXPECT_NEAR(camera->WorldToViewportPoint(ahead).y, 0.75f, 1e-5f);
}

struct RoundTripCase {
    const char* name;
    bool orthographic, physical;
    Vector2 lensShift;
    Vector4 rect;
};

// The camera is moved and turned off the axes in this suite, so a swapped axis or a missing view
// transform can't cancel out.
class CameraRoundTrip : public CameraMath, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(CameraRoundTrip, ScreenPointsRaysAndWorldPointsAgree) {
    const RoundTripCase& c = GetParam();
    Screen(1280, 720);
    camera->orthographic = c.orthographic;
    camera->usePhysicalProperties = c.physical;
    camera->lensShift = c.lensShift;
    camera->rect = c.rect;
    camera->transform().SetPosition({3, 2, -4});
    camera->transform().SetEulerAngles({15, -30, 0});

    for (Vector3 world : {Vector3{0, 0, 0}, Vector3{1, 3, 2}, Vector3{-2, -1, 5}}) {
        Vector3 screen = camera->WorldToScreenPoint(world);
        // Screen z is the distance along the forward axis, not the straight line to the point. For
        // the world origin that is about 5.31, while the camera is 5.39 away. ScreenToWorldPoint
        // needs this same z to undo the projection.
        float depth = glm::dot(world - camera->transform().position(), camera->transform().forward());
        EXPECT_NEAR(screen.z, depth, 1e-4f);
        Vector3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_NEAR(glm::distance(back, world), 0, 1e-3f);
        // The ray through the screen point passes through the world point.
        Ray ray = camera->ScreenPointToRay(screen);
        // Projecting onto the ray gives the nearest point on it only if the direction has unit
        // length, so this also fails for an unnormalised direction.
        float along = glm::dot(world - ray.origin, ray.direction);
        EXPECT_NEAR(glm::distance(ray.GetPoint(along), world), 0, 1e-3f);
        // A positive distance means the point lies ahead of the ray's origin; a ray pointing
        // backward would still pass the distance check above.
        EXPECT_GT(along, 0);
    }
    // The picture's centre looks along the camera's forward axis unless the lens is shifted.
    Vector4 px = camera->pixelRect();
    // The rectangle is x, y, width, height in pixels. ViewportRect gives (640, 180, 640, 360), so
    // its centre is (960, 360) and not the middle of the screen.
    Ray centre = camera->ScreenPointToRay({px.x + px.z / 2, px.y + px.w / 2, 0});
    if (c.lensShift == Vector2{0, 0} || !c.physical) {
        EXPECT_GT(glm::dot(centre.direction, camera->transform().forward()), 0.99999f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Projections, CameraRoundTrip,
    ::testing::Values(RoundTripCase{"Perspective", false, false, {0, 0}, {0, 0, 1, 1}},
                      RoundTripCase{"Orthographic", true, false, {0, 0}, {0, 0, 1, 1}},
                      RoundTripCase{"PhysicalShifted", false, true, {0.09f, -0.1f}, {0, 0, 1, 1}},
                      RoundTripCase{"ViewportRect", false, false, {0, 0}, {0.5f, 0.25f, 0.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

// The normalised rect scales with whatever the camera draws to. Half of 1000 x 500 is 500 x 500,
// hence aspect 1; a 256 x 128 texture replaces the screen size and gives 128 x 128 starting at x =
// 128.
TEST_F(CameraMath, RectAndRenderTextureSetThePixelRect) {
    Screen(1000, 500);
    camera->rect = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(camera->pixelRect(), Vector4(500, 0, 500, 500));
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
    camera->targetTexture = std::make_shared<RenderTexture>(256, 128);
    EXPECT_EQ(camera->pixelRect(), Vector4(128, 0, 128, 128));
    EXPECT_NE(camera->targetTexture->id() & kRenderTargetBit, 0u);
}

// Cameras draw in ascending depth and inactive ones drop out, so the minimap comes first although
// it was created last.
TEST_F(CameraMath, ActivationAndDepthDecideWhichCamerasDraw) {
    Screen(800, 600);
    camera->gameObject().SetTag("MainCamera");
    GameObject* scopeObject = engine.CreateGameObject("Scope");
    auto* scope = scopeObject->AddComponent<Camera>();
    scope->depth = 1;
    auto* minimap = engine.CreateGameObject("MiniMap")->AddComponent<Camera>();
    minimap->depth = -5;
    scopeObject->SetActive(false);

    auto& renderer = *engine.Get<Renderer>();
    EXPECT_EQ(renderer.SortedCameras(), (std::vector<Camera*>{minimap, camera}));
    EXPECT_EQ(Camera::main(), camera);

    // The scope view: the scene camera's object goes inactive, the scope's active.
    camera->gameObject().SetActive(false);
    scopeObject->SetActive(true);
    EXPECT_EQ(renderer.SortedCameras(), (std::vector<Camera*>{minimap, scope}));
    // The main camera is found by tag among active objects. The scope draws but lacks the tag, so
    // callers must be ready for null.
    EXPECT_EQ(Camera::main(), nullptr);
    // Its math still works while it does not draw.
    EXPECT_NEAR(camera->WorldToViewportPoint({0, 0, 5}).x, 0.5f, 1e-5f);
}

} // namespace
