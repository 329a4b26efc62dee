/*
 * Stores a line's points and hands them out in world space.
 */
#include "platform/render/LineRenderer.h"

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"

namespace bf {

// Growing adds value-initialised points and keeps existing ones; shrinking drops the tail, and a
// negative count empties the line.
void LineRenderer::SetPositionCount(int count) { positions_.resize(count > 0 ? count : 0); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        spdlog::error("LineRenderer::SetPosition({}) on '{}' with {} points; call SetPositionCount first",
                      index, gameObject().name(), positionCount());
        return;
    }
    positions_[index] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // Unlike SetPosition, a bad index is not logged and reads as the origin.
    return index >= 0 && index < positionCount() ? positions_[index] : Vector3{0, 0, 0};
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    // World-space points ignore the object's transform.
    if (useWorldSpace)
        return positions_;
    std::vector<Vector3> out;
    out.reserve(positions_.size());
    for (Vector3 p : positions_)
        out.push_back(transform().TransformPoint(p));
    return out;
}

} // namespace bf
