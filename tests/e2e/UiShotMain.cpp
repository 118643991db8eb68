// tumble-ui-shot FILE.png: draws a few interface elements through the real GL renderer in a
// window and writes the first frame, so the e2e test can check what reaches the screen: a
// run-time texture with nearest filtering, an atlas quad after it (another draw run) and
// a clipped element.
#include <cstdio>

#include "engine/core/Engine.hpp"
#include "engine/platform/App.hpp"
#include "engine/platform/gles/GlesRenderer.hpp"
#include "engine/render/ImageFile.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiAtlas.hpp"
#include "engine/ui/UiCanvas.hpp"

namespace {

using namespace engine;

class ShotApp final : public platform::IApp {
public:
    explicit ShotApp(std::string file) : file_(std::move(file)) {}

    bool OnInit(int, int, float) override {
        if (!renderer_.Init()) return false;
        Scene& scene = engine_.GetScene();
        GameObject& root = scene.CreateObject("Canvas");
        canvas_ = &root.AddComponent<UiCanvas>();
        // A 2 x 2 picture (red, green / blue, white) blown up to 200 x 200 pixels.
        Bitmap pixels;
        pixels.width = pixels.height = 2;
        pixels.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        Image& picture = Element(root, "picture", {0, 0}, {400, 400}).AddComponent<Image>();
        picture.texture = Texture::Make(pixels, TextureFilter::Nearest);
        // An atlas quad drawn after it.
        Element(root, "after", {600, 0}, {200, 200}).AddComponent<Image>("white", Color(1, 1, 0, 1));
        // A 400-unit wide bar in a 200-unit view: only its left half shows.
        GameObject& view = Element(root, "view", {0, 600}, {200, 200});
        view.AddComponent<RectMask>();
        Element(view, "bar", {0, 0}, {400, 200}).AddComponent<Image>("white", Color(0, 0, 1, 1));
        batch_.Reserve(64);
        return true;
    }
    void OnPointer(const platform::PointerEvent&) override {}
    void OnKey(platform::Key, bool) override {}
    bool OnFrame(const platform::FrameInfo& frame) override {
        canvas_->SetScreenSize({static_cast<float>(frame.width), static_cast<float>(frame.height)});
        renderer_.BeginFrame(frame.width, frame.height, {0, 0, 0, 1});
        batch_.Clear();
        canvas_->Draw(atlas_, batch_);
        renderer_.DrawSprites(batch_, frame.width, frame.height);
        Bitmap image;
        image.width = frame.width;
        image.height = frame.height;
        renderer_.ReadPixels(frame.width, frame.height, image.rgba);
        ok_ = WritePng(file_, image);
        std::printf("{\"drawCalls\":%d,\"textures\":%zu}\n", renderer_.DrawCallsThisFrame(), renderer_.TextureCount());
        return false;
    }
    bool ok() const { return ok_; }

private:
    GameObject& Element(GameObject& parent, const char* name, Vec2 at, Vec2 size) {
        GameObject& o = engine_.GetScene().CreateObject(name, &parent);
        o.AddComponent<RectTransform>().Set({0, 0}, {0, 0}, {0, 0}, Vec3(at, 0), size);
        return o;
    }

    std::string file_;
    Engine engine_;
    UiCanvas* canvas_ = nullptr;
    platform::GlesRenderer renderer_;
    UiAtlas atlas_;  // empty: plain quads sample the renderer's white atlas
    SpriteBatch batch_;
    bool ok_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: tumble-ui-shot FILE.png\n", stderr);
        return 2;
    }
    ShotApp app(argv[1]);
    platform::WindowConfig config;
    config.width = 540;  // the pictures keep one phone shape
    config.height = 960;
    const int rc = platform::RunApp(app, config);
    return rc != 0 ? rc : (app.ok() ? 0 : 1);
}
