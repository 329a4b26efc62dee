#pragma once
#include "platform/physics/Collider.h"

namespace bf {

// A sphere of `radius` around `center`; the object's largest scale axis scales it.
class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;

private:
    float radius_ = 0.5f;
};

} // namespace bf
