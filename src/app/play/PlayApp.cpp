#include "app/play/PlayApp.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/MeshData.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace app {

using namespace engine;

PlayApp::PlayApp(PlayOptions options) : options_(options) {}
PlayApp::~PlayApp() = default;

bool PlayApp::OnInit(int width, int height, float) {
    width_ = width;
    height_ = height;
    if (!renderer_.Init()) return false;
    boxMesh_ = renderer_.UploadMesh(meshes::Box({1.0f, 1.0f, 1.0f}));
    spongeMesh_ = renderer_.UploadMesh(meshes::RoundedBox({0.96f, 1.96f, 0.96f}, 0.22f, 4));
    shadowMesh_ = renderer_.UploadMesh(meshes::FloorQuad({1.6f, 1.6f}), true);
    queue_.Reserve(512);
    sprites_.Reserve(512);
    return true;
}

void PlayApp::OnPointer(const platform::PointerEvent&) {}
void PlayApp::OnKey(platform::Key, bool) {}

bool PlayApp::OnFrame(const platform::FrameInfo& frame) {
    width_ = frame.width;
    height_ = frame.height;
    queue_.Clear();
    const glm::vec4 top(1.0f, 0.86f, 0.55f, 1), side(0.93f, 0.62f, 0.36f, 1), right(0.85f, 0.5f, 0.3f, 1);
    const glm::vec4 painted(0.45f, 0.8f, 0.95f, 1);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            MeshInstance inst;
            inst.model = glm::translate(glm::mat4(1), glm::vec3(c - 4.5f, -0.5f, 4.5f - r));
            const glm::vec4 t = (r + c) % 3 == 0 ? painted : top;
            inst.colors[0] = t;
            inst.colors[1] = side;
            inst.colors[2] = right;
            inst.colors[3] = side;
            queue_.Add(boxMesh_, inst);
        }
    MeshInstance sponge;
    sponge.model = glm::translate(glm::mat4(1), glm::vec3(0.5f, 1.0f, 0.5f));
    sponge.colors[0] = {1.0f, 0.92f, 0.3f, 1};
    sponge.colors[1] = {0.98f, 0.8f, 0.2f, 1};
    sponge.colors[2] = {0.92f, 0.7f, 0.15f, 1};
    sponge.colors[3] = {0.3f, 0.75f, 0.35f, 1};
    queue_.Add(spongeMesh_, sponge);
    MeshInstance shadow;
    shadow.model = glm::translate(glm::mat4(1), glm::vec3(0.5f, 0.01f, 0.5f));
    for (auto& c : shadow.colors) c = {0.1f, 0.05f, 0.2f, 0.45f};
    queue_.Add(shadowMesh_, shadow, true);
    queue_.Finish();

    const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(40.0f), aspect, 0.3f, 100.0f);
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0, 17, -12), glm::vec3(0, 0, 0.5f), glm::vec3(0, 1, 0));
    renderer_.BeginFrame(width_, height_, {0.55f, 0.78f, 0.95f, 1});
    platform::FrameLighting light;
    renderer_.DrawQueue(queue_, proj * view, light);
    sprites_.Clear();
    sprites_.AddQuad({20, 20, 200, 60}, {0, 0, 1, 1}, {1, 1, 1, 0.8f});
    renderer_.DrawSprites(sprites_, width_, height_);
    if (afterFrame) return afterFrame(*this);
    return true;
}

std::string PlayApp::StateJson() const { return "{}"; }

Image PlayApp::ReadFrame() const {
    Image image;
    image.width = width_;
    image.height = height_;
    renderer_.ReadPixels(width_, height_, image.rgba);
    return image;
}

}  // namespace app
