#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/MeshData.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/SpriteBatch.hpp"
#include "engine/render/Texture.hpp"

namespace engine::platform {

struct FrameLighting {
    glm::vec3 lightDirection{0.45f, -1.0f, 0.7f};  // the way the light travels: from the upper left front
    glm::vec3 skyColor{1.0f, 1.0f, 1.0f};
    glm::vec3 groundColor{0.72f, 0.68f, 0.78f};
    float diffuse = 0.42f;
};

// Draws the render queue (instanced meshes, one call per batch) and the sprite batch
// (one call per run of quads sharing a texture) with OpenGL ES 3 / WebGL2. Run-time
// textures are uploaded when first drawn and when their version changes, and freed once
// nothing holds them. Needs a current context.
class GlesRenderer {
public:
    GlesRenderer() = default;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;
    ~GlesRenderer();

    bool Init();
    // Returns the mesh id used in the render queue. `blob` meshes fade out radially
    // (soft contact shadows).
    int UploadMesh(const MeshData& mesh, bool blob = false);
    // Replaces mesh `id` (one uploaded before, perhaps empty as a stand-in).
    void ReplaceMesh(int id, const MeshData& mesh, bool blob = false);
    void UploadAtlas(const std::uint8_t* rgba, int width, int height);

    // Smooth edges with `samples` samples per pixel (clamped to what the GPU offers; 0 =
    // none). The window is made without them, so its first frame comes quickly: frames
    // from the second on are drawn into a multisampled target and resolved by EndFrame.
    void SetSamples(int samples) { samples_ = samples; }
    int SamplesInUse() const { return targetSamples_; }

    void BeginFrame(int width, int height, const glm::vec4& clear);
    // Resolves the frame into the window's framebuffer (call after the last draw).
    void EndFrame();
    // A fresh depth buffer: what is drawn next stands in front of what was drawn.
    void ClearDepth();
    void DrawQueue(const RenderQueue& queue, const glm::mat4& viewProjection, const FrameLighting& light);
    void DrawSprites(const SpriteBatch& batch, int width, int height);
    // The frame just drawn, top row first, RGBA.
    void ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const;

    int DrawCallsThisFrame() const { return drawCalls_; }
    // Triangles sent to the GPU in the frame (a software driver's memory grows with them).
    long TrianglesThisFrame() const { return triangles_; }
    std::size_t TextureCount() const { return textures_.size(); }

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        bool blob = false;
        glm::vec3 centre{0.0f}, half{0.0f};  // the mesh's bounds, for the contact shadow
    };
    std::vector<GpuMesh> meshes_;
    static GpuMesh MakeGpuMesh(const MeshData& mesh, bool blob);
    static void FreeGpuMesh(GpuMesh& m);
    unsigned meshProgram_ = 0, spriteProgram_ = 0;
    unsigned instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;
    unsigned spriteVao_ = 0, spriteVbo_ = 0, spriteIbo_ = 0;
    std::size_t spriteVertexCapacity_ = 0, spriteIndexCapacity_ = 0;
    unsigned atlas_ = 0;
    struct GpuTexture {
        unsigned name = 0;
        std::uint32_t version = 0;
        std::uint32_t regionSerial = 0;  // the texture's marked regions sent so far
        std::weak_ptr<const Texture> owner;
    };
    unsigned Bind(const Texture* texture);
    void FreeUnusedTextures();
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    int framesSinceSweep_ = 0;
    // The multisampled target (frames after the first).
    bool EnsureTarget(int width, int height);
    void FreeTarget();
    int samples_ = 0, targetSamples_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    unsigned targetFbo_ = 0, targetColor_ = 0, targetDepth_ = 0;
    bool targetBound_ = false, targetFailed_ = false;
    int targetFrames_ = 0;                       // frames resolved from the target since it was made
    int mostSamples_ = 0, windowAlphaBits_ = 0;  // asked once, at Init
    long framesBegun_ = 0;
    int drawCalls_ = 0;
    long triangles_ = 0;
    int uViewProj_ = -1, uLightDir_ = -1, uSky_ = -1, uGround_ = -1, uDiffuse_ = -1, uBlob_ = -1;
    int uMeshCentre_ = -1, uMeshHalf_ = -1;
    int uScreen_ = -1, uAtlas_ = -1;
};

}  // namespace engine::platform
