#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "platform/core/Math.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/VertexStream.h"

namespace bf {

struct UIBatch;
struct UIDrawList;
struct UIImage;

// Draws the UI's draw list: screen batches over the finished frame, world batches inside
// a camera's pass. Keeps a GPU copy of each UIImage, uploaded again when its version
// changes and dropped when no list has named it for a while.
class UIPass {
public:
    // Colour texture of a render target id (kRenderTargetBit set), or 0 if none exists.
    using TargetLookup = std::function<GLuint(uint32_t id)>;

    UIPass();
    ~UIPass();

    // Screen batches in canvas units, which are pixels of a `width` x `height` target.
    void DrawScreen(const UIDrawList& list, int width, int height, const TargetLookup& targets, int& drawCalls);
    // World batches seen through `viewProj`, depth-tested against the scene.
    void DrawWorld(const UIDrawList& list, const Matrix4& viewProj, const TargetLookup& targets, int& drawCalls);
    void EndFrame();

private:
    struct Texture {
        GLuint handle = 0;
        uint32_t version = 0;
        int channels = 4;
        int unusedFrames = 0;
    };

    void Sync(const UIDrawList& list);
    void BeginPass(const UIDrawList& list, bool depthTest);
    void DrawBatch(const UIBatch& batch, const Matrix4& viewProj, const Matrix4& model, const TargetLookup& targets,
                   int& drawCalls);

    ShaderProgram shader_;
    VertexStream stream_;
    std::unordered_map<uint32_t, Texture> textures_;
    std::vector<StreamVertex> vertices_;
    const UIDrawList* synced_ = nullptr; // list whose images were checked this frame
};

} // namespace bf
