/*
 * Draws render queues and sprite batches with OpenGL ES 3. Init must succeed first; a frame is
 * then BeginFrame, the DrawQueue and DrawSprites calls, and EndFrame. Meshes sit in a list indexed
 * by the ids UploadMesh returns, and their instances go through one shared buffer that DrawQueue
 * refills. Sprite textures are uploaded when a command first uses them and dropped some time after
 * their owner is gone. Drawing may go to a multisampled target, which EndFrame resolves into the
 * window. Shaders put out colour multiplied by alpha, and the blend modes here rely on that.
 */
#include "engine/platform/gles/GlesRenderer.hpp"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.hpp"

namespace engine::platform {
namespace {

// The locations must match MakeGpuMesh and DrawQueue: 0 to 2, 12 and 13 are per vertex, 4 to 7
// hold the matrix's columns and 8 to 11 the colours, per instance. Weights shift by the difference
// between the turned and the original normal's slots: a side face weighted (0, 0, 1, 0) that now
// points up gets (1, 0, 0, 0) when aFollowsNormal is 1, and keeps its weights when it is 0.
// `reach` is the turned bounds' half height, so a unit cube rolled by 45 degrees has 0.707 and its
// floor moves down accordingly.
const char* MESH_VS = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aWeights;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTop;
layout(location = 9) in vec4 aFront;
layout(location = 10) in vec4 aRight;
layout(location = 11) in vec4 aRim;
layout(location = 12) in float aFollowsNormal;
layout(location = 13) in float aShade;
uniform mat4 uViewProj;
uniform vec3 uMeshCentre;  // the middle of the mesh's bounds, in its own space
uniform vec3 uMeshHalf;    // half its bounds' size
out vec3 vNormal;
out vec4 vColor;
out float vOcclusion;
out vec2 vLocal;
// Top = up, Front = towards the viewer (-z), Right = left/right, Rim = down and away; the
// same rule as engine::SlotWeights.
vec4 slots(vec3 n) {
    vec4 w = vec4(max(n.y, 0.0), max(-n.z, 0.0), abs(n.x), max(-n.y, 0.0) + max(n.z, 0.0));
    w *= w;
    float sum = w.x + w.y + w.z + w.w;
    return sum > 0.0 ? w / sum : vec4(1.0, 0.0, 0.0, 0.0);
}
// Contact shadow by height above the mesh's lowest point: engine::Occlusion.
float occlusion(float height, vec3 n) {
    if (n.y > 0.7) return 1.0;
    float t = clamp(height / 0.45, 0.0, 1.0);
    return 0.62 + 0.38 * t * t * (3.0 - 2.0 * t);
}
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vNormal = mat3(aModel) * aNormal;
    // The colours follow the way each face looks now, not the mesh's own axes: a block
    // that has rolled shows its top colour on top (engine::WorldSlotWeights).
    vec4 w = aWeights + aFollowsNormal * (slots(normalize(vNormal)) - slots(aNormal));
    vColor = aTop * w.x + aFront * w.y + aRight * w.z + aRim * w.w;
    // Likewise the contact shadow sits at the floor, wherever the mesh's own bottom went.
    mat3 turn = mat3(aModel);
    float reach = abs(turn[0].y) * uMeshHalf.x + abs(turn[1].y) * uMeshHalf.y + abs(turn[2].y) * uMeshHalf.z;
    float bottom = (aModel * vec4(uMeshCentre, 1.0)).y - reach;
    vOcclusion = aShade * occlusion(world.y - bottom, normalize(vNormal));
    vLocal = aPosition.xz;
    gl_Position = uViewProj * world;
}
)";

// uDiffuse splits the light: at 0.6, the sky and ground mix gives 0.4 of it and the directional
// light up to 0.6. uLightDir points the way the light travels, hence the minus. In the blob branch
// a point 0.5 from the centre has d = 1 and alpha 0, and lighting is skipped.
const char* MESH_FS = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
in float vOcclusion;
in vec2 vLocal;
uniform vec3 uLightDir;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uDiffuse;
uniform float uBlob;
out vec4 outColor;
void main() {
    if (uBlob > 0.5) {
        // Soft contact shadow: the quad spans -0.5..0.5; fade to nothing at its edge.
        float d = length(vLocal * 2.0);
        float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, d));
        outColor = vec4(vColor.rgb * a, a);
        return;
    }
    vec3 n = normalize(vNormal);
    float hemi = n.y * 0.5 + 0.5;
    vec3 ambient = mix(uGround, uSky, hemi) * (1.0 - uDiffuse);
    float lambert = max(dot(n, -normalize(uLightDir)), 0.0);
    vec3 lit = vColor.rgb * (ambient + uDiffuse * lambert) * vOcclusion;
    outColor = vec4(lit * vColor.a, vColor.a);
}
)";

// Turns pixels with the origin at the top left into clip space: on an 800 x 600 screen (0, 0)
// becomes (-1, 1) and (400, 300) becomes (0, 0). The minus on y does the flip.
const char* SPRITE_VS = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aDistanceField;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vDistanceField;
void main() {
    vUv = aUv;
    vColor = aColor;
    vDistanceField = aDistanceField;
    vec2 ndc = aPosition / uScreen * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// The distance-field flag comes with each vertex, so glyphs and plain images can share one draw.
// With fwidth 0.1 the edge fades over 0.425 to 0.575; the floor of 0.02 keeps the two smoothstep
// edges apart where the texture hardly changes, as equal edges are undefined.
const char* SPRITE_FS = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vDistanceField;
uniform sampler2D uAtlas;
out vec4 outColor;
void main() {
    vec4 t = texture(uAtlas, vUv);
    if (vDistanceField > 0.5) {
        // Glyph edges sit at 0.5; the smoothing width follows the on-screen scale.
        float w = max(fwidth(t.a), 0.02) * 0.75;
        t.a = smoothstep(0.5 - w, 0.5 + w, t.a);
    }
    t *= vColor;
    outColor = vec4(t.rgb * t.a, t.a);
}
)";

// A program whose shaders are compiling and linking. Nothing is asked of it until every
// program has been started: asking waits for the GPU (in a page, for its GPU process), so
// starting all first lets their compiles run side by side instead of one after another.
struct PendingProgram {
    // Both shaders are kept until FinishProgram, which may need their logs.
    GLuint program = 0, vertex = 0, fragment = 0;
};

// Links without looking at the compile results; a shader that failed to compile makes the link
// fail too, and FinishProgram finds it there.
PendingProgram StartProgram(const char* vs, const char* fs) {
    PendingProgram p;
    p.vertex = glCreateShader(GL_VERTEX_SHADER);
    glShaderSource(p.vertex, 1, &vs, nullptr);
    glCompileShader(p.vertex);
    p.fragment = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(p.fragment, 1, &fs, nullptr);
    glCompileShader(p.fragment);
    p.program = glCreateProgram();
    glAttachShader(p.program, p.vertex);
    glAttachShader(p.program, p.fragment);
    glLinkProgram(p.program);
    return p;
}

// The linked program, or 0 with the compiler's or linker's message logged.
unsigned FinishProgram(const PendingProgram& p) {
    // The link status alone decides, since it is false for a compile failure as well. The shaders
    // are asked only to find out which message to log.
    GLint ok = 0;
    glGetProgramiv(p.program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        bool compiled = true;
        for (GLuint shader : {p.vertex, p.fragment}) {
            GLint shaderOk = 0;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &shaderOk);
            if (shaderOk) continue;
            compiled = false;
            glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            Log::Errorf("shader compile failed: {}", log);
        }
        // With both shaders compiled the fault is the linker's own; otherwise the failed link is
        // only a consequence and its log would add nothing.
        if (compiled) {
            glGetProgramInfoLog(p.program, sizeof log, nullptr, log);
            Log::Errorf("shader link failed: {}", log);
        }
    }
    // A shader still attached is only marked here, and GL frees it together with the program.
    glDeleteShader(p.vertex);
    glDeleteShader(p.fragment);
    if (!ok) glDeleteProgram(p.program);
    return ok ? p.program : 0;
}

// The multisampled target's frame on which it is checked: about half a second in.
constexpr int TARGET_CHECK_FRAME = 30;

// While a buffer is bound, GL reads the pointer argument of its attribute and draw calls as a byte
// offset into that buffer.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

// Needs the GL context still current, as each delete acts on it. Names that are 0 were never
// created, so this also works after an Init that failed half-way.
GlesRenderer::~GlesRenderer() {
    for (auto& m : meshes_) FreeGpuMesh(m);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (spriteVao_) glDeleteVertexArrays(1, &spriteVao_);
    if (spriteVbo_) glDeleteBuffers(1, &spriteVbo_);
    if (spriteIbo_) glDeleteBuffers(1, &spriteIbo_);
    if (atlas_) glDeleteTextures(1, &atlas_);
    FreeTarget();
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.name);
    if (meshProgram_) glDeleteProgram(meshProgram_);
    if (spriteProgram_) glDeleteProgram(spriteProgram_);
}

// Returns false if either program fails; one that did link stays in its member for the destructor
// to delete.
bool GlesRenderer::Init() {
    const PendingProgram mesh = StartProgram(MESH_VS, MESH_FS);
    const PendingProgram sprite = StartProgram(SPRITE_VS, SPRITE_FS);
    meshProgram_ = FinishProgram(mesh);
    spriteProgram_ = FinishProgram(sprite);
    if (!meshProgram_ || !spriteProgram_) return false;
    uViewProj_ = glGetUniformLocation(meshProgram_, "uViewProj");
    uLightDir_ = glGetUniformLocation(meshProgram_, "uLightDir");
    uSky_ = glGetUniformLocation(meshProgram_, "uSky");
    uGround_ = glGetUniformLocation(meshProgram_, "uGround");
    uDiffuse_ = glGetUniformLocation(meshProgram_, "uDiffuse");
    uBlob_ = glGetUniformLocation(meshProgram_, "uBlob");
    uMeshCentre_ = glGetUniformLocation(meshProgram_, "uMeshCentre");
    uMeshHalf_ = glGetUniformLocation(meshProgram_, "uMeshHalf");
    uScreen_ = glGetUniformLocation(spriteProgram_, "uScreen");
    uAtlas_ = glGetUniformLocation(spriteProgram_, "uAtlas");
    // Asked here, where the programs' status has just waited for the GPU anyway; the
    // default framebuffer is the one bound.
    glGetIntegerv(GL_MAX_SAMPLES, &mostSamples_);
    // EnsureTarget picks its colour format from this, so it has to be read while the window's
    // framebuffer is bound.
    glGetIntegerv(GL_ALPHA_BITS, &windowAlphaBits_);
    glGenBuffers(1, &instanceBuffer_);

    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glGenBuffers(1, &spriteIbo_);
    // The vertex array remembers the attribute layout and the index buffer, so DrawSprites only
    // has to bind it. The GL_ARRAY_BUFFER binding is not part of it.
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), Offset(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), Offset(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), Offset(offsetof(SpriteVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          Offset(offsetof(SpriteVertex, distanceField)));
    glBindVertexArray(0);

    // A 1x1 white atlas until a real one arrives, so plain quads draw.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    UploadAtlas(white, 1, 1);
    return true;
}

// Resetting the struct forgets the deleted names, so freeing the same mesh twice does no harm.
void GlesRenderer::FreeGpuMesh(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m = {};
}

// The id is the mesh's index, starting at 0. Entries are not removed from the list, which keeps
// ids already handed out valid.
int GlesRenderer::UploadMesh(const MeshData& mesh, bool blob) {
    meshes_.push_back(MakeGpuMesh(mesh, blob));
    return static_cast<int>(meshes_.size()) - 1;
}

void GlesRenderer::ReplaceMesh(int id, const MeshData& mesh, bool blob) {
    if (id < 0 || static_cast<std::size_t>(id) >= meshes_.size()) return;
    GpuMesh& m = meshes_[static_cast<std::size_t>(id)];
    FreeGpuMesh(m);
    m = MakeGpuMesh(mesh, blob);
}

// Builds the buffers and a vertex array that holds the per-vertex layout. The instance attributes
// are only switched on here; DrawQueue points them at its data for each batch.
GlesRenderer::GpuMesh GlesRenderer::MakeGpuMesh(const MeshData& mesh, bool blob) {
    GpuMesh m;
    m.blob = blob;
    // An empty mesh (a stand-in for one built later) draws nothing and holds no buffers.
    if (mesh.indices.empty()) return m;
    if (!mesh.vertices.empty()) {
        // The bounds let the vertex shader find the mesh's lowest point after any turn: corners
        // (0, 0, 0) and (1, 2, 1) give centre and half size (0.5, 1, 0.5).
        glm::vec3 lo = mesh.vertices[0].position, hi = lo;
        for (const auto& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        m.centre = (lo + hi) * 0.5f;
        m.half = (hi - lo) * 0.5f;
    }
    m.indexCount = static_cast<int>(mesh.indices.size());
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    // Indices are 16 bits wide, so one mesh can address at most 65536 vertices, and the draw call
    // has to say GL_UNSIGNED_SHORT.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, slotWeights)));
    glEnableVertexAttribArray(13);
    glVertexAttribPointer(13, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, shade)));
    glEnableVertexAttribArray(12);
    glVertexAttribPointer(12, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, followsNormal)));
    // Locations 4 to 11 are the model matrix and the four colours. A divisor of 1 moves them on
    // once per instance instead of once per vertex.
    for (int i = 4; i < 12; ++i) {
        glEnableVertexAttribArray(static_cast<GLuint>(i));
        glVertexAttribDivisor(static_cast<GLuint>(i), 1);
    }
    glBindVertexArray(0);
    return m;
}

// Keeps the same texture name across calls; glTexImage2D replaces the storage, so a new atlas may
// have another size.
void GlesRenderer::UploadAtlas(const std::uint8_t* rgba, int width, int height) {
    if (!atlas_) glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The default minifying filter needs mipmaps, and without them the texture would count as
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// glClear obeys the depth mask, so with depth writes off the clear would do nothing.
void GlesRenderer::ClearDepth() {
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

// Returns the GL name to draw with and uploads whatever changed first; null stands for the atlas.
// It does not promise to leave that texture bound, so the caller binds the result itself.
unsigned GlesRenderer::Bind(const Texture* texture) {
    if (!texture) return atlas_;
    auto it = textures_.find(texture->Id());
    if (it == textures_.end()) {
        GpuTexture t;
        glGenTextures(1, &t.name);
        // A weak reference: the cache does not keep a texture alive, and FreeUnusedTextures can
        // tell when it has gone.
        t.owner = texture->weak_from_this();
        it = textures_.emplace(texture->Id(), t).first;
    }
    GpuTexture& t = it->second;
    Texture::Region region;
    if (t.version == texture->Version() && t.regionSerial != texture->RegionSerial()) {
        // Only a part changed: send that rectangle, or the whole image when it is too far behind.
        const bool known = texture->RegionsSince(t.regionSerial, region);
        t.regionSerial = texture->RegionSerial();
        const Bitmap& px = texture->Pixels();
        if (!known) {
            // Forces a mismatch with the texture's version, provided that is not 0 itself, so the
            // block below sends the whole image.
            t.version = 0;
        } else if (region.w > 0 && region.h > 0 &&
                   px.rgba.size() >= static_cast<std::size_t>(px.width) * static_cast<std::size_t>(px.height) * 4) {
            glBindTexture(GL_TEXTURE_2D, t.name);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // The source is the whole image, not a packed rectangle: for a region at (10, 20) in a
            // 256-wide image GL skips 20 rows and 10 pixels, then steps 256 pixels per row.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, px.width);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, region.x);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, region.y);
            glTexSubImage2D(GL_TEXTURE_2D, 0, region.x, region.y, region.w, region.h, GL_RGBA, GL_UNSIGNED_BYTE,
                            px.rgba.data());
            // These settings are global to the context; left in place they would make the next
            // full upload read from the wrong offsets.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        }
    }
    if (t.version != texture->Version()) {
        t.version = texture->Version();
        // A full upload contains every partial change so far, so the region counter catches up
        // too.
        t.regionSerial = texture->RegionSerial();
        const Bitmap& px = texture->Pixels();
        const GLint filter = texture->Filter() == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
        glBindTexture(GL_TEXTURE_2D, t.name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // An empty image, or one with fewer bytes than its size needs (64 x 64 takes 16384),
        // becomes one transparent pixel. GL would otherwise read past the end of the vector.
        const bool ok = px.width > 0 && px.height > 0 &&
                        px.rgba.size() >= static_cast<std::size_t>(px.width) * static_cast<std::size_t>(px.height) * 4;
        const std::uint8_t blank[4] = {0, 0, 0, 0};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, ok ? px.width : 1, ok ? px.height : 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     ok ? px.rgba.data() : blank);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return t.name;
}

// Erasing gives the next iterator, so the loop steps forward by itself only when it keeps an
// entry. BeginFrame calls this every 120 frames, so a dead texture may linger until then.
void GlesRenderer::FreeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Zeroed names and sizes make EnsureTarget build a new target the next time it is asked.
void GlesRenderer::FreeTarget() {
    if (targetFbo_) glDeleteFramebuffers(1, &targetFbo_);
    if (targetColor_) glDeleteRenderbuffers(1, &targetColor_);
    if (targetDepth_) glDeleteRenderbuffers(1, &targetDepth_);
    targetFbo_ = targetColor_ = targetDepth_ = 0;
    targetWidth_ = targetHeight_ = targetSamples_ = 0;
}

// Keeps the target while the frame size stays the same and rebuilds it otherwise. False means that
// fewer than two samples can be had, and BeginFrame then draws into the window: 4 wanted with 2
// supported gives 2, with 1 supported it gives false.
bool GlesRenderer::EnsureTarget(int width, int height) {
    if (targetFbo_ && targetWidth_ == width && targetHeight_ == height) return true;
    FreeTarget();
    const int samples = std::min(samples_, mostSamples_);
    if (samples < 2) return false;
    // Checked a few frames later (EndFrame): these formats and sample counts are ones every
    // OpenGL ES 3 GPU must take, so the check is for a broken driver, not a common case.
    glGenRenderbuffers(1, &targetColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, targetColor_);
    // A resolve needs the window's own format: pages without alpha have RGB only.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, windowAlphaBits_ > 0 ? GL_RGBA8 : GL_RGB8, width,
                                     height);
    glGenRenderbuffers(1, &targetDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, targetDepth_);
    // Must use the same sample count as the colour buffer, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &targetFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targetColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targetDepth_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    targetWidth_ = width;
    targetHeight_ = height;
    targetSamples_ = samples;
    // Restarts the count, so a target rebuilt after a resize gets its own check in EndFrame.
    targetFrames_ = 0;
    return true;
}

void GlesRenderer::BeginFrame(int width, int height, const glm::vec4& clear) {
    drawCalls_ = 0;
    triangles_ = 0;
    // About every two seconds at 60 frames a second.
    if (++framesSinceSweep_ >= 120) {
        framesSinceSweep_ = 0;
        FreeUnusedTextures();
    }
    // The order of the tests matters: framesBegun_ counts only frames that want multisampling, and
    // its first one sees 0 and goes straight to the window. EnsureTarget comes last so that
    // nothing is allocated for that frame.
    targetBound_ = samples_ > 1 && !targetFailed_ && framesBegun_++ > 0 && EnsureTarget(width, height);
    // Has to follow EnsureTarget, which leaves framebuffer 0 bound after building a target.
    glBindFramebuffer(GL_FRAMEBUFFER, targetBound_ ? targetFbo_ : 0);
    glViewport(0, 0, width, height);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Uploads all instances of the queue at once, then issues one instanced draw per batch in the
// queue's own order. An empty queue changes no GL state.
void GlesRenderer::DrawQueue(const RenderQueue& queue, const glm::mat4& viewProjection, const FrameLighting& light) {
    const auto& instances = queue.Instances();
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t bytes = instances.size() * sizeof(MeshInstance);
    // Grows to twice the need, so 100 KB of instances reserve 200 KB and slightly larger frames
    // fit without a new allocation. The buffer does not shrink.
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());

    glUseProgram(meshProgram_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(uLightDir_, 1, glm::value_ptr(light.lightDirection));
    glUniform3fv(uSky_, 1, glm::value_ptr(light.skyColor));
    glUniform3fv(uGround_, 1, glm::value_ptr(light.groundColor));
    glUniform1f(uDiffuse_, light.diffuse);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);

    constexpr GLsizei stride = sizeof(MeshInstance);
    for (const DrawBatch& b : queue.Batches()) {
        if (b.mesh < 0 || b.mesh >= static_cast<int>(meshes_.size())) continue;
        const GpuMesh& m = meshes_[static_cast<std::size_t>(b.mesh)];
        if (m.indexCount == 0) continue;
        // Transparent batches are tested against depth but do not write it, so they cannot hide
        // what is drawn behind them later. GL_ONE fits colours already multiplied by alpha.
        if (b.transparent) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        glUniform1f(uBlob_, m.blob ? 1.0f : 0.0f);
        glUniform3fv(uMeshCentre_, 1, glm::value_ptr(m.centre));
        glUniform3fv(uMeshHalf_, 1, glm::value_ptr(m.half));
        glBindVertexArray(m.vao);
        // OpenGL ES 3.0 cannot start an instanced draw at a given instance, so the batch's start
        // goes into the pointers: a first of 10 shifts them by 10 instances. They refer to
        // instanceBuffer_, which is still bound because binding a vertex array does not change
        // GL_ARRAY_BUFFER.
        const std::size_t base = b.first * sizeof(MeshInstance);
        for (int c = 0; c < 4; ++c)
            glVertexAttribPointer(static_cast<GLuint>(4 + c), 4, GL_FLOAT, GL_FALSE, stride,
                                  Offset(base + offsetof(MeshInstance, model) + sizeof(glm::vec4) * c));
        for (int c = 0; c < 4; ++c)
            glVertexAttribPointer(static_cast<GLuint>(8 + c), 4, GL_FLOAT, GL_FALSE, stride,
                                  Offset(base + offsetof(MeshInstance, colors) + sizeof(glm::vec4) * c));
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(b.count));
        ++drawCalls_;
        // 36 indices drawn for 5 instances count as 12 * 5 = 60 triangles.
        triangles_ += static_cast<long>(m.indexCount / 3) * static_cast<long>(b.count);
    }
    glBindVertexArray(0);
    // A transparent last batch leaves depth writes off, and the depth clear in BeginFrame would
    // then have no effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws flat over whatever is there, without a depth test, so the order of the commands decides
// what is on top. The width and height given are the pixel space the vertices are in.
void GlesRenderer::DrawSprites(const SpriteBatch& batch, int width, int height) {
    if (batch.Indices().empty()) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(spriteProgram_);
    glUniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(uAtlas_, 0);
    glBindVertexArray(spriteVao_);
    const std::size_t vbytes = batch.Vertices().size() * sizeof(SpriteVertex);
    const std::size_t ibytes = batch.Indices().size() * sizeof(std::uint32_t);
    // Bound again because the vertex array does not hold this binding; the index buffer did come
    // with spriteVao_.
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    if (vbytes > spriteVertexCapacity_) {
        spriteVertexCapacity_ = vbytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteVertexCapacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), batch.Vertices().data());
    if (ibytes > spriteIndexCapacity_) {
        spriteIndexCapacity_ = ibytes * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteIndexCapacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), batch.Indices().data());
    for (const SpriteCommand& c : batch.Commands()) {
        if (c.indexCount == 0) continue;
        // Bind may upload and so change the bound texture, which is why the binding for the draw
        // follows it.
        const unsigned texture = Bind(c.texture);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        // firstIndex counts indices while GL wants bytes: index 6 lies at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       Offset(c.firstIndex * sizeof(std::uint32_t)));
        ++drawCalls_;
        triangles_ += static_cast<long>(c.indexCount / 3);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// Resolves the multisampled target into the window. A frame drawn straight into the window returns
// at once.
void GlesRenderer::EndFrame() {
    if (!targetBound_) return;
    targetBound_ = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A new target is checked once it has been used for a while: a status or error query
    // waits for the GPU to finish everything queued, which at the switch is the whole
    // multisampled set-up (on a page, a stall of its main thread for a tenth of a second).
    const bool check = ++targetFrames_ == TARGET_CHECK_FRAME;
    GLenum error = GL_NO_ERROR;
    if (check) {
        if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            error = GL_INVALID_FRAMEBUFFER_OPERATION;
        // Empties GL's queue of earlier errors, so the query after the blit reports only the
        // blit's own.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    // Resolving samples requires source and destination rectangles to be the same, so no scaling
    // can happen here.
    glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, targetWidth_, targetHeight_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (check && error == GL_NO_ERROR) error = glGetError();
    if (error != GL_NO_ERROR) {
        // A GPU that cannot draw into or resolve the target: draw straight into the window.
        Log::Warningf("cannot resolve the multisampled frame (GL error {:#x}): drawing without", error);
        FreeTarget();
        // Keeps BeginFrame from trying again: from the next frame on it draws into the window.
        targetFailed_ = true;
    }
}

// Reads the framebuffer bound at the call, so it belongs after EndFrame: glReadPixels refuses a
// multisampled one. GL delivers the bottom row first and the copy turns that round: with a height
// of 3, output row 0 comes from row 2.
void GlesRenderer::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const {
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    std::vector<std::uint8_t> rows(rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<std::size_t>(y) * stride,
                    rows.data() + static_cast<std::size_t>(height - 1 - y) * stride, stride);
}

}  // namespace engine::platform
