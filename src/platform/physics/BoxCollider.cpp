#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "platform/physics/BulletConvert.h"

namespace bf {

void BoxCollider::SetSize(Vector3 size) {
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vector3 scale) const {
    Vector3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vector3(1e-3f));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps its margin inside the box; thin walls need a thinner one.
    box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

void BoxCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    // For the face whose normal is +k, axes u, v follow k cyclically, so u x v = k and
    // the corners (-,-) (+,-) (+,+) (-,+) run counter-clockwise seen from outside.
    for (int k = 0; k < 3; ++k) {
        int u = (k + 1) % 3, v = (k + 2) % 3;
        for (float s : {1.0f, -1.0f}) {
            const float us[4] = {-1, 1, 1, -1};
            const float vs[4] = {-1, -1, 1, 1};
            int first = static_cast<int>(vertices.size());
            for (int i = 0; i < 4; ++i) {
                int c = s > 0 ? i : 3 - i;
                Vector3 p;
                p[k] = s;
                p[u] = us[c];
                p[v] = vs[c];
                vertices.push_back(transform().TransformPoint(center() + p * size_ * 0.5f));
            }
            indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }
}

} // namespace bf
