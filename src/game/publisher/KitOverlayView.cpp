#include "game/publisher/KitOverlayView.hpp"

#include <cmath>
#include <vector>

#include "engine/ui/Canvas.hpp"
#include "game/publisher/ConsentDialog.hpp"
#include "game/publisher/DemoAdNetwork.hpp"

namespace game {

namespace {

using engine::UiElement;

// Full-screen backdrops reach well past the screen edges: a plain quad this large fades out
// near its own edges in the sprite shader, and those edges must stay off screen.
constexpr float kBleed = 800;

UiElement& Stretch(UiElement& parent, const char* name) {
    UiElement& e = parent.AddChild(name);
    e.rect.anchorMin = {0, 0};
    e.rect.anchorMax = {1, 1};
    e.rect.sizeDelta = {kBleed, kBleed};
    return e;
}

UiElement& Box(UiElement& parent, const char* name, float x, float y, float w, float h) {
    UiElement& e = parent.AddChild(name);
    e.rect.anchorMin = e.rect.anchorMax = {0.5f, 0.0f};
    e.rect.pivot = {0.5f, 0.0f};
    e.rect.anchoredPosition = {x, y + (parent.rect.sizeDelta.x == kBleed ? kBleed / 2 : 0)};
    e.rect.sizeDelta = {w, h};
    return e;
}

UiElement& Text(UiElement& e, float size, glm::vec4 color, engine::TextAlign align = engine::TextAlign::Center) {
    e.hasText = true;
    e.textStyle.size = size;
    e.textStyle.color = color;
    e.textStyle.align = align;
    e.textStyle.shrinkToFit = true;
    return e;
}

void Image(UiElement& e, const char* sprite, glm::vec4 color, bool blocksTouches = true) {
    e.hasImage = true;
    e.sprite = sprite;
    e.color = color;
    e.raycastTarget = blocksTouches;
}

glm::vec4 ToVec(const ConsentDialog::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

const glm::vec4 kInk{0.13f, 0.15f, 0.22f, 1.0f};
const glm::vec4 kWhite{1, 1, 1, 1};

}  // namespace

std::string KitOverlayView::Wrap(std::string_view utf8, int maxChars) {
    // Split into code points, keeping each one's bytes.
    std::vector<std::string_view> cps;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        cps.push_back(utf8.substr(i, std::min(n, utf8.size() - i)));
        i += n;
    }
    std::string out;
    std::size_t lineStart = 0;
    while (lineStart < cps.size()) {
        std::size_t end = std::min(cps.size(), lineStart + static_cast<std::size_t>(std::max(1, maxChars)));
        std::size_t next = end;
        if (end < cps.size()) {
            // Back up to the last space on the line; without one, break inside the word.
            for (std::size_t k = end; k > lineStart; --k) {
                if (cps[k] == " ") {
                    end = k;
                    next = k + 1;
                    break;
                }
            }
        }
        if (!out.empty()) out += '\n';
        for (std::size_t k = lineStart; k < end; ++k) out += cps[k];
        lineStart = next;
    }
    return out;
}

KitOverlayView::KitOverlayView(UiElement& root, DemoAdNetwork& network, ConsentDialog& dialog)
    : network_(network),
      dialog_(dialog),
      banner_(root.AddChild("KitBanner")),
      ad_(Stretch(root, "KitAd")),
      consent_(Stretch(root, "ConsentDialog")) {
    // Banner: a strip along the bottom edge.
    banner_.rect.anchorMin = {0, 1};
    banner_.rect.anchorMax = {1, 1};
    banner_.rect.pivot = {0.5f, 1};
    banner_.rect.sizeDelta = {kBleed, 150};
    Image(banner_, "white", {0.95f, 0.93f, 0.85f, 1});
    Text(banner_, 54, {0.35f, 0.33f, 0.28f, 1});
    banner_.text = "Demo banner ad";

    // Full-screen ad with its countdown and close button.
    Image(ad_, "white", {0.07f, 0.08f, 0.14f, 0.97f});
    Text(Box(ad_, "Title", 0, 640, 900, 160), 120, kWhite).text = "Demo ad";
    Text(Box(ad_, "Kind", 0, 820, 900, 90), 64, {0.7f, 0.75f, 0.9f, 1});
    Text(Box(ad_, "Countdown", 0, 1000, 900, 120), 80, {1.0f, 0.85f, 0.35f, 1});
    UiElement& close = ad_.AddChild("Close");
    close.rect.anchorMin = close.rect.anchorMax = {1, 0};
    close.rect.pivot = {1, 0};
    close.rect.anchoredPosition = {-40 - kBleed / 2, 60 + kBleed / 2};
    close.rect.sizeDelta = {130, 130};
    Image(close, "circle", {1, 1, 1, 0.9f});
    Text(close, 72, kInk);
    close.text = "X";
    close.onClick = [this] { network_.close(); };

    // Consent dialog on a dimmed backdrop.
    Image(consent_, "white", {0, 0, 0, 0.6f});
    UiElement& panel = Box(consent_, "Panel", 0, 260, 960, 1400);
    Image(panel, "panel", kWhite);
    Text(Box(panel, "Title", 0, 60, 860, 130), 84, kInk).text = "";
    Text(Box(panel, "TextTop", 0, 220, 860, 420), 50, kInk);
    UiElement& tick = Box(panel, "Tick", -360, 700, 110, 110);
    Image(tick, "panel", {0.85f, 0.87f, 0.9f, 1});
    tick.onClick = [this] { dialog_.ClickAccept(); };
    UiElement& label = Box(panel, "AcceptLabel", 70, 690, 700, 130);
    Text(label, 50, kInk, engine::TextAlign::Left);
    label.raycastTarget = true;
    label.onClick = [this] { dialog_.ClickAccept(); };
    UiElement& terms = Box(panel, "TextBottom", 0, 870, 860, 220);
    Text(terms, 44, {0.2f, 0.4f, 0.8f, 1});
    terms.raycastTarget = true;
    terms.onClick = [this] { dialog_.ClickTerms(); };
    UiElement& ok = Box(panel, "Ok", 0, 1160, 560, 160);
    Image(ok, "panel", ToVec(ConsentDialog::colorNotAccepted));
    Text(ok, 64, kWhite);
    ok.onClick = [this] { dialog_.ClickOk(); };
    // Only after a withdrawal: closes the dialog and leaves consent withdrawn. It sits on the
    // panel's top right corner, clear of the title.
    UiElement& closeButton = Box(consent_, "closeButton", 440, 200, 120, 120);
    Image(closeButton, "circle", {0.9f, 0.91f, 0.94f, 1});
    Text(closeButton, 64, kInk).text = "X";
    closeButton.onClick = [this] { dialog_.ClickClose(); };

    Refresh();
}

void KitOverlayView::Refresh() {
    banner_.active = network_.bannerShowing();

    const auto& overlay = network_.overlay();
    ad_.active = overlay.kind != DemoAdNetwork::Overlay::Kind::None;
    if (ad_.active) {
        const bool rewarded = overlay.kind == DemoAdNetwork::Overlay::Kind::Rewarded;
        const int seconds = static_cast<int>(std::ceil(overlay.secondsLeft));
        ad_.Find("Kind")->text = rewarded ? "Rewarded video" : "Interstitial";
        ad_.Find("Countdown")->text =
            rewarded ? (overlay.rewardEarned ? "Reward earned!" : "Reward in " + std::to_string(seconds) + " s")
                     : (seconds > 0 ? "Ad ends in " + std::to_string(seconds) + " s" : "");
    }

    consent_.active = dialog_.active();
    consent_.Find("closeButton")->active = dialog_.closable();
    if (consent_.active) {
        UiElement& panel = *consent_.Find("Panel");
        panel.Find("Title")->text = dialog_.textTitle;
        panel.Find("TextTop")->text = Wrap(dialog_.textTop, 34);
        panel.Find("AcceptLabel")->text = Wrap(dialog_.buttonAcceptLabel, 24);
        panel.Find("TextBottom")->text = Wrap(dialog_.textBottom, 38);
        UiElement& tick = *panel.Find("Tick");
        tick.sprite = dialog_.tickPicture();
        tick.color = dialog_.wasAccepted ? ToVec(ConsentDialog::colorAccepted) : glm::vec4{0.85f, 0.87f, 0.9f, 1};
        UiElement& ok = *panel.Find("Ok");
        ok.text = dialog_.buttonOkLabel;
        ok.color = ToVec(dialog_.okColor());
        ok.interactable = dialog_.okUsable();
    }
}

}  // namespace game
