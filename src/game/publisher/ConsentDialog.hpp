#pragma once
#include <functional>
#include <string>

namespace game {

// The kit's privacy-consent dialog: state and buttons. Its look is drawn by the front end
// from these fields.
class ConsentDialog {
public:
    static constexpr const char* TITLE_KEY = "gdpr_popup_title";
    static constexpr const char* TEXT_TOP_KEY = "gdpr_popup_text_top";
    static constexpr const char* TEXT_BOTTOM_KEY = "gdpr_popup_text_bottom";
    static constexpr const char* BUTTON_ACCEPT_KEY = "gdpr_popup_button_accept";
    static constexpr const char* BUTTON_OK_KEY = "gdpr_popup_button_ok";
    static constexpr const char* BUTTON_DECLINE_KEY = "gdpr_popup_button_decline";
    static constexpr const char* PRIVACY_URL_KEY = "gdpr_privacy_url";

    struct Color {
        float r, g, b, a;
    };

    struct Hooks {
        std::function<std::string(const std::string&)> text;  // localised text of a key (the key when missing)
        std::function<void()> grant;                          // the kit grants consent
        std::function<void()> decline;                        // the kit stores the player's no
        std::function<void(const std::string&)> trackEvent;
        std::function<bool(const std::string&)> openLink;  // the platform's link opener
    };

    explicit ConsentDialog(Hooks hooks) : hooks_(std::move(hooks)) {}

    std::string checkedOn = "tick";  // pictures of the interface atlas
    std::string checkedOff = "panel";
    std::string textTitle, textTop, textBottom;
    std::string buttonAcceptLabel, buttonOkLabel, buttonDeclineLabel;
    bool wasAccepted = false;
    inline static Color colorAccepted{0.24f, 0.70f, 0.36f, 1.0f};
    inline static Color colorNotAccepted{0.62f, 0.62f, 0.62f, 1.0f};

    // The question at start: confirmed consent or a decline, side by side. Never stacks: while
    // the dialog is up, showing it again changes nothing.
    void ShowPopup();
    // The dialog after the player withdrew consent in the settings: it also offers a close,
    // which leaves consent withdrawn.
    void ShowClosablePopup();
    // The texts again from their keys (the language changed); nothing while it is not up.
    void RefreshTexts();
    void ClickAccept();
    void ClickOk();
    // Always usable: closes the dialog with consent not granted.
    void ClickDecline();
    void ClickTerms();
    void ClickClose();

    bool active() const { return active_; }
    bool closable() const { return closable_; }
    // What the refresh shows: the confirm button usable, the tick-box picture, its colour.
    bool okUsable() const { return okUsable_; }
    const std::string& tickPicture() const { return tickPicture_; }
    const Color& okColor() const { return okColor_; }

private:
    void Refresh();

    Hooks hooks_;
    bool active_ = false;
    bool closable_ = false;
    bool okUsable_ = false;
    std::string tickPicture_ = checkedOff;
    Color okColor_ = colorNotAccepted;
};

}  // namespace game
