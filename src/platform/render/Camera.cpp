/*
 * Computes a camera's projection and view matrices and converts points between world, viewport and
 * screen pixels. Results are worked out anew on each call from the camera's fields and its
 * transform, so nothing needs refreshing after a change. The target's size and `rect` give the
 * pixel rectangle, which gives the aspect, then the half angles and the perspective projection.
 * Screen conversions are the viewport ones with the pixel rectangle applied.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"

namespace bf {

float Camera::fieldOfView() const {
    if (usePhysicalProperties)
        return 2 * std::atan(sensorSize.y / (2 * focalLength)) * Mathf::Rad2Deg;
    return fieldOfView_;
}

void Camera::SetFieldOfView(float degrees) {
    // The clamp keeps the tangent below positive and finite; at 180 degrees the focal length would
    // collapse to zero. With a 24 mm sensor height, 60 degrees gives about 20.8 mm.
    degrees = Mathf::Clamp(degrees, 1e-5f, 179.0f);
    fieldOfView_ = degrees;
    if (usePhysicalProperties)
        focalLength = sensorSize.y / (2 * std::tan(degrees * 0.5f * Mathf::Deg2Rad));
}

Vector2 Camera::halfAngleTangents() const {
    float a = aspect();
    if (!usePhysicalProperties) {
        float ty = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
        return {ty * a, ty};
    }
    // The default 36x24 sensor at 50 mm gives tangents (0.36, 0.24). For a 16:9 picture, wider
    // than the sensor's 1.5, Fill becomes Horizontal and yields (0.36, 0.2025), while Overscan
    // becomes Vertical and yields about (0.427, 0.24).
    Vector2 gate = sensorSize / (2 * focalLength);
    GateFit fit = gateFit;
    bool pictureWider = a > sensorSize.x / sensorSize.y;
    if (fit == GateFit::Fill)
        fit = pictureWider ? GateFit::Horizontal : GateFit::Vertical;
    else if (fit == GateFit::Overscan)
        fit = pictureWider ? GateFit::Vertical : GateFit::Horizontal;
    switch (fit) {
    case GateFit::Vertical: return {gate.y * a, gate.y};
    case GateFit::Horizontal: return {gate.x, gate.x / a};
    default: return gate;
    }
}

Matrix4 Camera::projectionMatrix() const {
    float n = nearClipPlane, f = farClipPlane;
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, n, f);
    }
    Vector2 t = halfAngleTangents() * n;
    // The picture is 2t wide at the near plane, so a lens shift of 0.5 moves the frustum by half a
    // picture.
    Vector2 shift = usePhysicalProperties ? lensShift * 2.0f * t : Vector2{0, 0};
    return glm::frustum(-t.x + shift.x, t.x + shift.x, -t.y + shift.y, t.y + shift.y, n, f);
}

Matrix4 Camera::viewMatrix() const {
    // Our world is left-handed (z forward); mirroring z gives the eye space GL expects.
    const Transform& t = transform();
    // Built from position and rotation alone, so the object's scale never distorts the view.
    Matrix4 world = glm::translate(Matrix4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(Matrix4(1), Vector3{1, 1, -1}) * glm::inverse(world);
}

Vector2 Camera::targetSize() const {
    if (targetTexture)
        return {targetTexture->width(), targetTexture->height()};
    if (const Renderer* r = engine().Get<Renderer>())
        return {r->screenWidth(), r->screenHeight()};
    RendererOptions defaults;
    return {defaults.width, defaults.height};
}

Vector4 Camera::pixelRect() const {
    Vector2 size = targetSize();
    return {rect.x * size.x, rect.y * size.y, rect.z * size.x, rect.w * size.y};
}

float Camera::aspect() const {
    Vector4 r = pixelRect();
    // A rect without height would divide by zero; it counts as square.
    return r.w > 0 ? r.z / r.w : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector4 clip = projectionMatrix() * viewMatrix() * Vector4(world, 1);
    // Only a w near zero is replaced. A negative w, from a point behind a perspective camera, is
    // kept, so such a point comes back mirrored, with a negative distance.
    float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const Transform& t = transform();
    float distance = glm::dot(world - t.position(), t.forward());
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, distance};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Ray ray = ViewportPointToRay(viewport);
    // Points along the ray move away from the camera at a fixed rate per unit length.
    const Transform& t = transform();
    // The ray starts on the near plane, not at the camera, so that head start is subtracted: with
    // near 0.3 and a depth of 10, 9.7 units remain along forward.
    float along = glm::dot(ray.direction, t.forward());
    float start = glm::dot(ray.origin - t.position(), t.forward());
    return ray.GetPoint(std::fabs(along) > 1e-12f ? (viewport.z - start) / along : 0);
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    Matrix4 inv = glm::inverse(projectionMatrix() * viewMatrix());
    Vector2 ndc{viewport.x * 2 - 1, viewport.y * 2 - 1};
    Vector4 nearPoint = inv * Vector4(ndc, -1, 1);
    Vector4 farPoint = inv * Vector4(ndc, 1, 1);
    Vector3 a = Vector3(nearPoint) / nearPoint.w, b = Vector3(farPoint) / farPoint.w;
    return Ray(a, b - a);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    Vector4 r = pixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector4 r = pixelRect();
    return ViewportToWorldPoint({(screen.x - r.x) / r.z, (screen.y - r.y) / r.w, screen.z});
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    Vector4 r = pixelRect();
    return ViewportPointToRay({(screen.x - r.x) / r.z, (screen.y - r.y) / r.w, 0});
}

Camera* Camera::main() {
    for (Camera* c : Engine::Current().FindObjectsOfType<Camera>())
        if (c->enabled() && c->gameObject().CompareTag("MainCamera"))
            return c;
    return nullptr;
}

} // namespace bf
