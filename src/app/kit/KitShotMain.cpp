// tumble-kit-shot: draws the kit's overlays (consent dialog, demo ad, banner) in a window
// and writes the first frame as PNG, so their look can be checked.
//   tumble-kit-shot consent|consent-ticked|consent-withdrawn|rewarded|interstitial|banner FILE.png [--lang xx]
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.hpp"
#include "engine/platform/App.hpp"
#include "engine/platform/PlatformFileStore.hpp"
#include "engine/platform/gles/GlesRenderer.hpp"
#include "engine/render/ImageFile.hpp"
#include "engine/ui/FontPacks.hpp"
#include "engine/ui/GlyphCache.hpp"
#include "engine/ui/UiAtlas.hpp"
#include "engine/ui/UiCanvas.hpp"
#include "game/publisher/ConsentDialog.hpp"
#include "game/publisher/DemoAdNetwork.hpp"
#include "game/publisher/KitOverlayView.hpp"
#include "game/publisher/KitSettings.hpp"
#include "game/publisher/RemoteConfig.hpp"

namespace {

// A listener that ignores every report.
struct QuietListener final : game::IAdNetworkListener {};

// Sets up one overlay in OnInit, then draws, reads back and saves it in the first OnFrame, which
// returns false to end the run. main learns from ok() whether the picture was written.
class ShotApp final : public engine::platform::IApp {
public:
    ShotApp(std::string scene, std::string file, std::string language)
        : scene_(std::move(scene)),
          file_(std::move(file)),
          language_(std::move(language)),
          dialog_(game::ConsentDialog::Hooks{[this](const std::string& k) { return Text(k); }, {}, {}, {}, {}}) {}

    bool OnInit(int, int, float) override {
        if (!renderer_.Init()) return false;
        if (atlas_.Load(TUMBLE_BAKED_DIR))
            renderer_.UploadAtlas(atlas_.Pixels().rgba.data(), atlas_.Pixels().width, atlas_.Pixels().height);
        // Characters beyond the baked ones (accents, other scripts) from the font packs, as in play.
        engine::AddFontPacks(glyphs_, std::string(TUMBLE_BAKED_DIR) + "/fonts", language_);
        atlas_.SetGlyphCache(&glyphs_);
        // Must come before a scene is opened: until the messages are loaded, Text gives back bare
        // keys.
        LoadTexts();
        network_.initialise(&listener_);
        canvasObject_ = &game::KitOverlayView::CreateCanvas(engine_.GetScene());
        view_ = std::make_unique<game::KitOverlayView>(*canvasObject_, network_, dialog_);
        // Picks the scene by name; a name that matches none of the tests gets the banner.
        if (scene_ == "consent-withdrawn") {
            dialog_.ShowClosablePopup();
        } else if (scene_ == "consent" || scene_ == "consent-ticked") {
            dialog_.ShowPopup();
            // The ticked picture is the plain dialog after one click on its accept box.
            if (scene_ == "consent-ticked") dialog_.ClickAccept();
        } else if (scene_ == "rewarded" || scene_ == "interstitial") {
            scene_ == "rewarded" ? network_.requestRewarded() : network_.requestInterstitial();
            // Time is simulated: one second passes between request and show to let the demo load
            // finish, without a real wait.
            network_.update(1.0);
            scene_ == "rewarded" ? network_.showRewarded() : network_.showInterstitial();
            // Moves the shown ad on by 1.2 s, so the picture catches it under way and not at its
            // first instant.
            network_.update(1.2);
        } else {
            network_.showBanner();
        }
        return true;
    }
    // Input is ignored, so the picture depends only on what OnInit set up.
    void OnPointer(const engine::platform::PointerEvent&) override {}
    void OnKey(engine::platform::Key, bool) override {}
    bool OnFrame(const engine::platform::FrameInfo& frame) override {
        view_->Refresh();
        auto* canvas = canvasObject_->GetComponent<engine::UiCanvas>();
        canvas->SetScreenSize({static_cast<float>(frame.width), static_cast<float>(frame.height)});
        // A first layout asks for the run-time glyphs; all are made before the drawn one.
        batch_.Clear();
        canvas->Draw(atlas_, batch_);
        // Repeats until a call makes no more glyphs; stopping earlier could leave characters out
        // of the picture.
        while (glyphs_.Pump(1000, 1e9) > 0) {
        }
        renderer_.BeginFrame(frame.width, frame.height, {0.55f, 0.78f, 0.93f, 1});
        // Drops the sprites of the first layout, which would otherwise be drawn together with
        // those of the second.
        batch_.Clear();
        canvas->Draw(atlas_, batch_);
        renderer_.DrawSprites(batch_, frame.width, frame.height);
        engine::Bitmap image;
        image.width = frame.width;
        image.height = frame.height;
        // Reads the pixels before returning, while the frame just drawn is still in the buffer.
        renderer_.ReadPixels(frame.width, frame.height, image.rgba);
        // ok_ is false until this point, so a run that ends before a frame is drawn counts as
        // failed.
        ok_ = engine::WritePng(file_, image);
        return false;
    }
    bool ok() const { return ok_; }

private:
    std::string Text(const std::string& key) {
        // A key without a message is shown as itself, which makes a missing text visible in the
        // picture.
        return config_.hasLocalizedMessage(key) ? config_.getLocalizedMessage(key, random_) : key;
    }
    void LoadTexts() {
        const auto settings = game::KitSettings::Load(std::string(TUMBLE_ASSETS_DIR) + "/config/publisher_kit.json");
        // The name is joined from prefix, app key and version: "p_", "k" and "1.0" would give
        // "p_k_1.0.json".
        std::ifstream in(std::string(TUMBLE_ASSETS_DIR) + "/config/" + settings.localConfigPrefix +
                         settings.appKeyAndroid + "_" + TUMBLE_APP_VERSION + ".json");
        std::stringstream text;
        text << in.rdbuf();
        // If the text does not parse, config_ keeps its default state and the start goes on.
        if (auto parsed = game::RemoteConfig::Parse(text.str())) config_ = std::move(*parsed);
        // Comes after the assignment, which would replace messages built earlier.
        config_.buildLocalizedMessages(language_);
    }

    std::string scene_, file_, language_;
    engine::platform::GlesRenderer renderer_;
    engine::GlyphCache glyphs_;
    engine::UiAtlas atlas_;
    engine::SpriteBatch batch_;
    engine::Engine engine_;
    // Points into engine_'s scene, which owns the canvas; null until OnInit.
    engine::GameObject* canvasObject_ = nullptr;
    // A fixed seed, so that message lookups draw the same random numbers in each run.
    engine::Random random_{1};
    game::RemoteConfig config_;
    QuietListener listener_;
    game::DemoAdNetwork network_{game::DemoAdNetwork::Settings{}};
    game::ConsentDialog dialog_;
    // Declared after network_ and dialog_, which it is given, so it is destroyed before them.
    std::unique_ptr<game::KitOverlayView> view_;
    bool ok_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    engine::platform::UsePlatformFileStore();
    if (argc < 3) {
        std::fputs(
            "usage: tumble-kit-shot consent|consent-ticked|consent-withdrawn|rewarded|interstitial|banner FILE.png "
            "[--lang xx]\n",
            stderr);
        return 2;
    }
    std::string language = "en";
    // The language is read only when exactly these two words follow the file name; otherwise it
    // stays English.
    if (argc == 5 && std::string(argv[3]) == "--lang") language = argv[4];
    ShotApp app(argv[1], argv[2], language);
    engine::platform::WindowConfig config;
    config.width = 540;  // the pictures keep one phone shape
    config.height = 960;
    const int rc = engine::platform::RunApp(app, config);
    // A non-zero code from RunApp goes first; after a clean end, a picture that was not written
    // still gives 1.
    return rc != 0 ? rc : (app.ok() ? 0 : 1);
}
