#include <gtest/gtest.h>

#include "GLFixture.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"

using namespace bf;

namespace {

// One mesh holding two unit cubes, red on joint 0 and green on joint 1, seen from the
// front (-z) by an orthographic camera 8 units wide; x = 0 is the picture's centre column.
class SkinnedFigure : public test::GLFixture {
protected:
    void SetUp() override {
        GLFixture::SetUp();
        if (IsSkipped())
            return;
        GameObject* cam = engine->CreateGameObject("Camera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 3; // 6 high, 8 wide at 4:3
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color::Black();
        GameObject* sun = engine->CreateGameObject("Sun");
        sun->transform().SetEulerAngles({0, 0, 0}); // shining along +z, onto the cubes' fronts
        sun->AddComponent<Light>();

        auto mesh = std::make_shared<SkinnedMesh>();
        Mesh cube = Mesh::Build(PrimitiveType::Cube);
        for (int joint = 0; joint < 2; ++joint) {
            auto base = static_cast<uint32_t>(mesh->vertices.size());
            for (const Vertex& v : cube.vertices)
                mesh->vertices.push_back({v.position, v.normal, joint ? Color::Green() : Color::Red(),
                                          static_cast<float>(joint)});
            for (uint32_t i : cube.indices)
                mesh->indices.push_back(base + i);
        }
        mesh->MarkChanged();
        root = engine->CreateGameObject("Figure");
        arm = engine->CreateGameObject("Arm", &root->transform());
        arm->transform().SetLocalPosition({2, 0, 0});
        skin = root->AddComponent<SkinnedMeshRenderer>();
        skin->mesh = mesh;
        skin->joints = {root, arm};
    }
    // The picture's colour at world (x, y) on the z = 0 plane.
    Color At(const test::Picture& p, float x, float y) const {
        return p.At(static_cast<int>(kWidth / 2 + x * kWidth / 8), static_cast<int>(kHeight / 2 + y * kHeight / 6));
    }
    static bool Reddish(Color c) { return c.r > 0.5f && c.g < 0.2f; }
    static bool Greenish(Color c) { return c.g > 0.5f && c.r < 0.2f; }

    Camera* camera = nullptr;
    GameObject* root = nullptr;
    GameObject* arm = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
};

TEST_F(SkinnedFigure, EachVertexFollowsItsJointAndAHiddenJointHidesOnlyItsOwnPart) {
    test::Picture p = Capture("skinned-rest");
    // Joint 0 draws at the root, joint 1 two units to the right (+x is right on screen).
    EXPECT_TRUE(Reddish(At(p, 0, 0)));
    EXPECT_TRUE(Greenish(At(p, 2, 0)));
    EXPECT_FALSE(Greenish(At(p, 2, 2)));

    // Moving the joint moves its part only, in the same single draw.
    arm->transform().SetLocalPosition({2, 2, 0});
    p = Capture("skinned-moved");
    EXPECT_TRUE(Greenish(At(p, 2, 2)));
    EXPECT_FALSE(Greenish(At(p, 2, 0)));
    EXPECT_TRUE(Reddish(At(p, 0, 0)));

    // The root moves everything below it.
    root->transform().SetPosition({-2, 0, 0});
    p = Capture("skinned-root");
    EXPECT_TRUE(Reddish(At(p, -2, 0)));
    EXPECT_TRUE(Greenish(At(p, 0, 2)));

    // Hiding the arm hides the arm; the body stays.
    arm->SetActive(false);
    p = Capture("skinned-hidden");
    EXPECT_TRUE(Reddish(At(p, -2, 0)));
    EXPECT_FALSE(Greenish(At(p, 0, 2)));
    EXPECT_EQ(skin->JointMatrix(1), Matrix4(0));
    EXPECT_EQ(skin->JointMatrix(5), Matrix4(0)); // no such joint

    // A destroyed joint reads as hidden too.
    engine->Destroy(arm);
    engine->Frame(1.0f / 120);
    EXPECT_EQ(skin->JointMatrix(1), Matrix4(0));
}

} // namespace
