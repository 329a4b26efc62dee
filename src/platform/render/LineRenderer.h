#pragma once
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/RegisteredComponent.h"
#include "platform/render/Renderer.h"

namespace bf {

// A ribbon through a list of points that always faces the camera (the laser sight).
// Width and colour run from the start values at the first point to the end values at
// the last one. Without a material the line is unlit and blends by alpha.
class LineRenderer : public RegisteredComponent<LineRenderer, Renderer> {
public:
    bool useWorldSpace = true;   // false: the points are local to the object
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::White(), endColor = Color::White();
    std::shared_ptr<Material> material;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, Vector3 position); // ignored, with a log line, out of range
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    const std::vector<Vector3>& positions() const { return positions_; }
    // The points in world space.
    std::vector<Vector3> WorldPositions() const;

private:
    std::vector<Vector3> positions_{Vector3{0, 0, 0}, Vector3{0, 0, 1}};
};

} // namespace bf
