#pragma once
#include "platform/physics/Collider.h"

namespace bf {

// A box of `size` around `center`, in the object's local axes.
class BoxCollider final : public Collider {
public:
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size);

    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;

private:
    Vector3 size_{1, 1, 1};
};

} // namespace bf
