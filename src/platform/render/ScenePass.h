#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "platform/core/Math.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/ScreenTriangle.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/VertexStream.h"

namespace bf {

class Camera;
class Light;
class LineRenderer;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class SkinnedMeshRenderer;
struct RenderSettings;

// Draws what one camera sees of the scene: sky, shadow map, lit meshes (instanced by
// mesh), rigid-skinned figures, lines and particles. Needs a current GL context for its whole life.
class ScenePass {
public:
    struct Lists {
        const std::vector<MeshRenderer*>& meshes;
        const std::vector<Light*>& lights;
        const std::vector<LineRenderer*>& lines;
        const std::vector<ParticleSystem*>& particles;
        const std::vector<SkinnedMeshRenderer*>& skinned;
    };
    struct Counters {
        int drawCalls = 0;
        int instances = 0;
        int particles = 0;
    };

    ScenePass();
    ~ScenePass();

    // Once a frame: takes every renderer's world pose and picks the shadow light.
    void BeginFrame(const Lists& lists, const RenderSettings& settings, float shadowScale);
    // Draws `camera` into the bound target of `targetWidth` x `targetHeight` pixels;
    // `targetFbo` is bound again after the shadow map.
    void DrawCamera(const Camera& camera, GLuint targetFbo, int targetWidth, int targetHeight, Counters& counters);
    // Drops the GPU copies of meshes no renderer holds any more.
    void EndFrame();

private:
    struct Drawable {
        const MeshRenderer* renderer;
        const Mesh* mesh;
        Matrix4 model;
        glm::mat3 normal;
        Vector3 center;  // world bounding sphere
        float radius;
        Color color, emission;
        uint32_t layerBit;
        bool transparent, additive, castShadows, receiveShadows;
    };
    struct Instance {
        Matrix4 model;
        glm::mat3 normal;
        Color color;
        Color emission; // a: receives shadows
    };
    // A figure's draw: its mesh and the joints' matrices, taken once a frame.
    struct Skinned {
        const SkinnedMeshRenderer* renderer;
        std::vector<Matrix4> joints;
        Color tint, emission;
        uint32_t layerBit;
        bool castShadows, receiveShadows;
    };
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
        uint32_t version = ~0u;
        std::weak_ptr<const void> owner; // a Mesh or a SkinnedMesh
    };

    GpuMesh& Upload(const MeshRenderer& renderer);
    GpuMesh& Upload(const SkinnedMeshRenderer& renderer);
    // The figures `camera` sees (all of them for the shadow map, with `depthOnly`).
    void DrawSkinned(const Camera* camera, ShaderProgram& program, bool depthOnly, Counters& counters);
    void DrawInstances(const std::vector<const Drawable*>& list, bool depthOnly, Counters& counters);
    void DrawShadowMap(const Camera& camera, Counters& counters);
    void DrawSky(const Matrix4& viewProj);
    void DrawUnlit(const Camera& camera, const Matrix4& viewProj, Counters& counters);
    void SetLighting(ShaderProgram& program, const Camera& camera);

    ShaderProgram lit_, depth_, sky_, unlit_, skinned_, skinnedDepth_;
    ScreenTriangle screen_;
    Framebuffer shadowMap_;
    GLuint instanceVbo_ = 0;
    VertexStream stream_;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuMesh> skinnedMeshes_;

    const RenderSettings* settings_ = nullptr;
    // Valid from BeginFrame to EndFrame.
    const std::vector<Light*>* lights_ = nullptr;
    const std::vector<LineRenderer*>* lines_ = nullptr;
    const std::vector<ParticleSystem*>* particles_ = nullptr;
    std::vector<Drawable> drawables_;
    std::vector<Skinned> figures_;
    std::vector<Instance> instances_;
    std::vector<StreamVertex> unlitAlpha_, unlitAdditive_;
    const Light* shadowLight_ = nullptr;
    Matrix4 shadowMatrix_{1};
    int shadowSize_ = 0;
};

} // namespace bf
