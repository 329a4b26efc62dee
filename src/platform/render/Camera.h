#pragma once
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/Ray.h"
#include "platform/render/RegisteredComponent.h"
#include "platform/render/Renderer.h"

namespace bf {

class RenderTexture;

// What a camera paints before drawing its objects.
enum class CameraClearFlags {
    Skybox,     // the sky gradient of the render settings, and depth
    SolidColor, // backgroundColor, and depth
    Depth,      // depth only: draws over the cameras before it
    Nothing,
};

// How a physical camera's sensor gate is fitted to the picture when their shapes differ.
enum class GateFit {
    Vertical,   // sensor height gives the vertical angle; the width follows the picture
    Horizontal, // sensor width gives the horizontal angle; the height follows the picture
    Fill,       // the gate fills the picture: horizontal when the picture is wider
    Overscan,   // the whole gate is visible: vertical when the picture is wider
    None,       // the gate is stretched over the picture
};

// A view into the scene. Active cameras draw in ascending `depth`; one whose object is
// deactivated simply stops drawing, which is how a scope camera replaces the main one.
// Cameras are plain math as well and answer their projections headless.
//
// Screen points are pixels of the target with the origin at the bottom-left; their z is
// the distance in front of the camera along its forward axis. Viewport points go from
// (0, 0) to (1, 1) over the camera's rect.
class Camera : public RegisteredComponent<Camera, Renderer> {
public:
    // --- Projection ---------------------------------------------------------------------
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height, in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    // A physical camera derives its angles from a sensor (millimetres) and a lens.
    bool usePhysicalProperties = false;
    Vector2 sensorSize{36, 24};
    float focalLength = 50;      // millimetres
    Vector2 lensShift{0, 0};     // in units of the picture size: 0.5 moves by half of it
    GateFit gateFit = GateFit::Horizontal;

    // Vertical angle in degrees. A physical camera reports 2 atan(sensorHeight / 2 focal),
    // and setting it changes the focal length.
    float fieldOfView() const;
    void SetFieldOfView(float degrees);
    // Tangents of the half angles actually drawn (after the gate fit), and the matrices.
    Vector2 halfAngleTangents() const;
    Matrix4 projectionMatrix() const; // OpenGL clip space
    Matrix4 viewMatrix() const;       // world to a right-handed eye space looking down -z

    // --- Output -------------------------------------------------------------------------
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    Vector4 rect{0, 0, 1, 1};    // x, y, width, height as fractions of the target
    uint32_t cullingMask = ~0u;  // layers drawn
    std::shared_ptr<RenderTexture> targetTexture; // null: the screen

    // Size of what the camera draws into: its texture, else the renderer's screen.
    Vector2 targetSize() const;
    Vector4 pixelRect() const;   // x, y, width, height in pixels
    float aspect() const;

    // --- Conversions --------------------------------------------------------------------
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // The first active camera tagged "MainCamera" of the current engine, or null.
    static Camera* main();

private:
    float fieldOfView_ = 60;
};

} // namespace bf
