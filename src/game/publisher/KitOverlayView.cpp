#include "game/publisher/KitOverlayView.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiCanvas.hpp"
#include "engine/ui/Utf8.hpp"
#include "game/publisher/ConsentDialog.hpp"
#include "game/publisher/DemoAdNetwork.hpp"

namespace game {

namespace {

using engine::GameObject;
using engine::RectTransform;

// Full-screen backdrops reach well past the screen edges: a plain quad this large fades out
// near its own edges in the sprite shader, and those edges must stay off screen.
constexpr float kBleed = 800;

// Adds the RectTransform at once, because Rect dereferences the lookup without a check.
GameObject& Child(GameObject& parent, const char* name) {
    GameObject& o = parent.GetScene().CreateObject(name, &parent);
    o.AddComponent<RectTransform>();
    return o;
}

RectTransform& Rect(GameObject& o) {
    return *o.GetComponentExact<RectTransform>();
}

GameObject& Stretch(GameObject& parent, const char* name) {
    GameObject& o = Child(parent, name);
    Rect(o).Stretch({kBleed / 2, kBleed / 2});
    return o;
}

// A box hanging from the top middle of its parent, `y` reference units down.
GameObject& Box(GameObject& parent, const char* name, float x, float y, float w, float h) {
    GameObject& o = Child(parent, name);
    // A stretched backdrop starts kBleed / 2 above the screen, so its children are pushed down by
    // 400 to keep y counted from the screen's top: y = 640 under the ad becomes 1040. Inside the
    // panel nothing is added. The anchor test keeps a fixed box that happens to be 800 wide from
    // being taken for a backdrop.
    const bool bled = parent.GetComponentExact<RectTransform>() && Rect(parent).sizeDelta.x == kBleed &&
                      Rect(parent).anchorMax.x == 1.0f;
    Rect(o).Set({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {x, y + (bled ? kBleed / 2 : 0), 0}, {w, h});
    return o;
}

engine::Text& Label(GameObject& o, float size, glm::vec4 color, engine::TextAlign align = engine::TextAlign::Center) {
    auto& t = o.AddComponent<engine::Text>();
    t.style.size = size;
    t.style.align = align;
    t.style.shrinkToFit = true;
    t.color = color;
    return t;
}

engine::Image& Picture(GameObject& o, const char* sprite, glm::vec4 color) {
    auto& i = o.AddComponent<engine::Image>(sprite, color);
    i.type = engine::ImageType::Sliced;  // plain where the sprite has no border
    return i;
}

// A button that looks the same whether or not it can be pressed: the dialog colours it.
engine::Button& Clicks(GameObject& o, std::function<void()> action) {
    auto& b = o.AddComponent<engine::Button>();
    b.disabledTint = glm::vec4(1.0f);
    b.AddListener("kit", std::move(action));
    return b;
}

glm::vec4 ToVec(const ConsentDialog::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

const glm::vec4 kInk{0.13f, 0.15f, 0.22f, 1.0f};
const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kTickOff{0.85f, 0.87f, 0.9f, 1};
// Always usable, so never the grey of the unticked agreement.
const glm::vec4 kDecline{0.33f, 0.42f, 0.58f, 1};
// The consent panel and its close button (reference units), and the least room kept free
// around the panel: 60 units are 20 CSS px on the smallest phone.
const glm::vec2 kPanel{960, 1400};
constexpr float kClose = 140;
constexpr float kMargin = 60;
// The decline's place in the panel (its top centre, as "Ok" has its own) and its size.
const glm::vec2 kDeclineAt{-225, 1160};
const glm::vec2 kDeclineSize{420, 160};

// Kana, kanji, Hangul and full-width forms take about twice the room of a Latin letter.
bool IsWide(char32_t cp) {
    // The ranges stop at U+FF60 and resume at U+FFE0, so half-width katakana such as U+FF71 count
    // as one column.
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6);
}

// Marks that never open a line: a break before one moves the character before it down too.
bool ClosesAPhrase(char32_t cp) {
    for (char32_t c : U"\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF09\u300D\u300F\u30FC")
        if (c && cp == c) return true;
    return false;
}

}  // namespace

// Fills each line greedily, then backs up to a space if the text goes on. With 7 columns, "one two
// three" fills up at "one two"; the space right after it becomes the break and is dropped, and
// "three" starts the next line.
std::string KitOverlayView::Wrap(std::string_view utf8, int maxChars) {
    // Split into code points, keeping each one's bytes.
    struct Cp {
        std::string_view bytes;
        char32_t value;
    };
    std::vector<Cp> cps;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t from = i;
        // NextCodepoint moves i past the character, so the bytes from `from` up to i are exactly
        // that character. The views point into utf8, which outlives them here.
        const char32_t value = engine::NextCodepoint(utf8, i);
        cps.push_back({utf8.substr(from, i - from), value});
    }
    // A limit of zero or less is treated as one column.
    const int columns = std::max(1, maxChars);
    std::string out;
    std::size_t lineStart = 0;
    while (lineStart < cps.size()) {
        std::size_t end = lineStart;
        for (int used = 0; end < cps.size(); ++end) {
            const int width = IsWide(cps[end].value) ? 2 : 1;
            // The first character is taken even when it is too wide, such as a kanji with one
            // column, so the outer loop moves forward on each pass.
            if (end > lineStart && used + width > columns) break;
            used += width;
        }
        std::size_t next = end;
        if (end < cps.size()) {
            // Back up to the last space on the line; without one, break inside the word.
            bool spaced = false;
            // The search starts at end itself, the first character that did not fit, so a space
            // there ends a completely full line without losing a word.
            for (std::size_t k = end; k > lineStart; --k) {
                if (cps[k].value == U' ') {
                    end = k;
                    next = k + 1;
                    spaced = true;
                    break;
                }
            }
            // The line gives up its last character so that the mark does not open the next one.
            // With 4 columns, two kanji followed by U+3002 become one kanji, then the other with
            // its full stop. A line of one character is left alone: giving that up would set next
            // back to lineStart and the loop would not end.
            if (!spaced && ClosesAPhrase(cps[end].value) && end - lineStart > 1) next = --end;
        }
        if (!out.empty()) out += '\n';
        for (std::size_t k = lineStart; k < end; ++k) out += cps[k].bytes;
        lineStart = next;
    }
    return out;
}

KitOverlayView::KitOverlayView(GameObject& root, DemoAdNetwork& network, ConsentDialog& dialog)
    : scene_(root.GetScene()), network_(network), dialog_(dialog) {
    // Banner: a strip along the bottom edge, as wide as the page.
    GameObject& banner = Child(root, "KitBanner");
    Rect(banner).Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0, 0}, {0, 150});
    Picture(banner, "white", {0.95f, 0.93f, 0.85f, 1});
    Label(banner, 54, {0.35f, 0.33f, 0.28f, 1}).text = "Demo banner ad";
    banner_ = banner.Id();

    // Full-screen ad with its countdown and close button.
    GameObject& ad = Stretch(root, "DemoAd");
    Picture(ad, "white", {0.07f, 0.08f, 0.14f, 0.97f});
    Label(Box(ad, "Title", 0, 640, 900, 160), 120, kWhite).text = "Demo ad";
    GameObject& kind = Box(ad, "Kind", 0, 820, 900, 90);
    Label(kind, 64, {0.7f, 0.75f, 0.9f, 1});
    GameObject& countdown = Box(ad, "Countdown", 0, 1000, 900, 120);
    Label(countdown, 80, {1.0f, 0.85f, 0.35f, 1});
    GameObject& close = Child(ad, "closeButton");
    Rect(close).Set({1, 0}, {1, 0}, {1, 0}, {-40 - kBleed / 2, 60 + kBleed / 2, 0}, {130, 130});
    Picture(close, "circle", {1, 1, 1, 0.9f});
    Label(close, 72, kInk).text = "X";
    Clicks(close, [this] { network_.close(); });
    ad_ = ad.Id();
    adKind_ = kind.Id();
    adCountdown_ = countdown.Id();

    // Consent dialog on a dimmed backdrop.
    GameObject& consent = Stretch(root, "ConsentDialog");
    Picture(consent, "white", {0, 0, 0, 0.6f});
    // The panel stands in the middle of the page, scaled down to fit it (Refresh).
    GameObject& panel = Child(consent, "Panel");
    Rect(panel).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0, 0}, {kPanel.x, kPanel.y});
    Picture(panel, "panel", kWhite);
    GameObject& title = Box(panel, "Title", 0, 60, 860, 130);
    Label(title, 84, kInk);
    GameObject& top = Box(panel, "TextTop", 0, 220, 860, 420);
    Label(top, 50, kInk);
    GameObject& tick = Box(panel, "Tick", -360, 700, 110, 110);
    Picture(tick, "panel", kTickOff);
    Clicks(tick, [this] { dialog_.ClickAccept(); });
    GameObject& label = Box(panel, "AcceptLabel", 70, 690, 700, 130);
    Label(label, 50, kInk, engine::TextAlign::Left).raycastTarget = true;
    Clicks(label, [this] { dialog_.ClickAccept(); });
    GameObject& terms = Box(panel, "TextBottom", 0, 870, 860, 220);
    Label(terms, 44, {0.2f, 0.4f, 0.8f, 1}).raycastTarget = true;
    Clicks(terms, [this] { dialog_.ClickTerms(); });
    // The agreement and the decline side by side, of one size: saying no is as easy as yes.
    GameObject& ok = Box(panel, "Ok", 225, 1160, 420, 160);
    Picture(ok, "panel", ToVec(ConsentDialog::colorNotAccepted));
    Label(ok, 60, kWhite);
    Clicks(ok, [this] { dialog_.ClickOk(); });
    // A child of the dialog (its path is the dialog's own) that FitConsent keeps beside "Ok".
    GameObject& decline = Child(consent, "declineButton");
    Rect(decline).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.0f}, {0, 0, 0}, {kDeclineSize.x, kDeclineSize.y});
    Picture(decline, "panel", kDecline);
    Label(decline, 60, kWhite);
    Clicks(decline, [this] { dialog_.ClickDecline(); });
    // Only after a withdrawal: closes the dialog and leaves consent withdrawn. It sits inside
    // the panel's top right corner, clear of the title (placed by Refresh).
    GameObject& closeButton = Child(consent, "closeButton");
    Rect(closeButton).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0, 0}, {kClose, kClose});
    Picture(closeButton, "circle", {0.9f, 0.91f, 0.94f, 1});
    Label(closeButton, 64, kInk).text = "X";
    Clicks(closeButton, [this] { dialog_.ClickClose(); });
    canvas_ = root.Id();
    panel_ = panel.Id();
    consent_ = consent.Id();
    consentClose_ = closeButton.Id();
    title_ = title.Id();
    textTop_ = top.Id();
    acceptLabel_ = label.Id();
    textBottom_ = terms.Id();
    tick_ = tick.Id();
    ok_ = ok.Id();
    decline_ = decline.Id();

    Refresh();
}

void KitOverlayView::FitConsent() {
    GameObject* root = Find(canvas_);
    GameObject* panel = Find(panel_);
    GameObject* close = Find(consentClose_);
    GameObject* decline = Find(decline_);
    const auto* canvas = root ? root->GetComponentExact<engine::UiCanvas>() : nullptr;
    if (!canvas || !panel || !close || !decline) return;
    const glm::vec2 page = canvas->Size();
    const float fit =
        std::clamp(std::min((page.x - 2 * kMargin) / kPanel.x, (page.y - 2 * kMargin) / kPanel.y), 0.1f, 1.0f);
    panel->SetLocalScale({fit, fit, 1});
    // The close button keeps a thumb's size (it is not scaled) inside the panel's corner.
    const float inset = 30 * fit + kClose * 0.5f;
    Rect(*close).anchoredPosition = {kPanel.x * 0.5f * fit - inset, -kPanel.y * 0.5f * fit + inset, 0};
    // The decline is scaled with the panel, where "Ok"'s twin would stand in it.
    decline->SetLocalScale({fit, fit, 1});
    Rect(*decline).anchoredPosition = {kDeclineAt.x * fit, (kDeclineAt.y - kPanel.y * 0.5f) * fit, 0};
}

GameObject& KitOverlayView::CreateCanvas(engine::Scene& scene) {
    GameObject& root = scene.CreateObject("KitOverlays");
    root.AddComponent<engine::UiCanvas>().sortOrder = engine::UiLayer::KIT_OVERLAYS;
    scene.KeepAcrossLoads(root);
    return root;
}

GameObject* KitOverlayView::Find(engine::ObjectId id) const {
    return scene_.Find(id);
}

// Compares the unwrapped source, so an unchanged text skips the wrapping as well. If the object is
// not found, last stays as it was and the text is not counted as shown. A maxChars of 0 leaves the
// text unbroken.
void KitOverlayView::SetWrapped(engine::ObjectId id, const std::string& source, std::string& last, int maxChars) {
    GameObject* o = Find(id);
    if (!o || source == last) return;
    last = source;
    o->GetComponent<engine::Text>()->text = maxChars > 0 ? Wrap(source, maxChars) : source;
}

void KitOverlayView::Refresh() {
    if (GameObject* banner = Find(banner_)) {
        banner->SetActive(network_.bannerShowing());
        // A phone banner's height: 150 units, at most 60 dp (a desktop page's banner is no taller).
        const GameObject* root = Find(canvas_);
        const auto* canvas = root ? root->GetComponentExact<engine::UiCanvas>() : nullptr;
        float height = 150;
        if (canvas && canvas->PixelsPerDp() > 0)
            height = std::min(height, 60 * canvas->PixelsPerDp() / canvas->Scale());
        Rect(*banner).sizeDelta.y = height;
    }

    const auto& overlay = network_.overlay();
    const bool adShown = overlay.kind != DemoAdNetwork::Overlay::Kind::None;
    if (GameObject* ad = Find(ad_)) ad->SetActive(adShown);
    if (adShown) {
        const bool rewarded = overlay.kind == DemoAdNetwork::Overlay::Kind::Rewarded;
        const int seconds = static_cast<int>(std::ceil(overlay.secondsLeft));
        const int state = (rewarded ? 2 : 1) + (overlay.rewardEarned ? 4 : 0);
        if (seconds != shownSeconds_ || state != shownAdState_) {
            shownSeconds_ = seconds;
            shownAdState_ = state;
            if (GameObject* kind = Find(adKind_))
                kind->GetComponent<engine::Text>()->text = rewarded ? "Rewarded video" : "Interstitial";
            if (GameObject* countdown = Find(adCountdown_))
                countdown->GetComponent<engine::Text>()->text =
                    rewarded ? (overlay.rewardEarned ? "Reward earned!" : "Reward in " + std::to_string(seconds) + " s")
                             : (seconds > 0 ? "Ad ends in " + std::to_string(seconds) + " s" : "");
        }
    }

    const bool consentShown = dialog_.active();
    if (GameObject* consent = Find(consent_)) consent->SetActive(consentShown);
    if (GameObject* close = Find(consentClose_)) close->SetActive(dialog_.closable());
    if (consentShown) {
        FitConsent();
        SetWrapped(title_, dialog_.textTitle, lastTitle_, 0);
        SetWrapped(textTop_, dialog_.textTop, lastTop_, 34);
        SetWrapped(acceptLabel_, dialog_.buttonAcceptLabel, lastAccept_, 24);
        SetWrapped(textBottom_, dialog_.textBottom, lastBottom_, 38);
        SetWrapped(ok_, dialog_.buttonOkLabel, lastOk_, 0);
        SetWrapped(decline_, dialog_.buttonDeclineLabel, lastDecline_, 0);
        if (GameObject* tick = Find(tick_)) {
            auto* image = tick->GetComponent<engine::Image>();
            const std::string_view picture = dialog_.tickPicture();
            if (image->sprite != picture) image->sprite = std::string(picture);
            image->color = dialog_.wasAccepted ? ToVec(ConsentDialog::colorAccepted) : kTickOff;
        }
        if (GameObject* ok = Find(ok_)) {
            ok->GetComponent<engine::Image>()->color = ToVec(dialog_.okColor());
            ok->GetComponent<engine::Button>()->interactable = dialog_.okUsable();
        }
    }
}

}  // namespace game
