/*
 * Holds the state of the consent question and turns button clicks into calls on the hooks. Showing
 * the dialog unticks the agreement and loads the texts; ClickAccept flips the tick, and Refresh
 * derives the confirm button and the tick picture from it. Confirming or declining calls its hook
 * and then closes, while ClickClose closes without one.
 */
#include "game/publisher/ConsentDialog.hpp"

#include "engine/core/Log.hpp"

namespace game {

namespace {
bool IsAbsoluteWebLink(const std::string& url) {
    auto starts = [&](std::string_view p) {
        if (url.size() <= p.size()) return false;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (static_cast<char>(std::tolower(static_cast<unsigned char>(url[i]))) != p[i]) return false;
        return true;
    };
    if (!starts("http://") && !starts("https://")) return false;
    // The cast matters where char is signed: bytes from 0x80 up would be negative and count as
    // control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}
}  // namespace

void ConsentDialog::ShowPopup() {
    if (active_) return;
    active_ = true;
    closable_ = false;
    wasAccepted = false;
    RefreshTexts();
    Refresh();
}

void ConsentDialog::RefreshTexts() {
    if (!active_) return;
    auto text = [&](const char* key) { return hooks_.text ? hooks_.text(key) : std::string(key); };
    textTitle = text(TITLE_KEY);
    textTop = text(TEXT_TOP_KEY);
    textBottom = text(TEXT_BOTTOM_KEY);
    buttonAcceptLabel = text(BUTTON_ACCEPT_KEY);
    buttonOkLabel = text(BUTTON_OK_KEY);
    buttonDeclineLabel = text(BUTTON_DECLINE_KEY);
}

void ConsentDialog::ShowClosablePopup() {
    // Needed besides ShowPopup's own check, whose early return would still let the last line make
    // an open question closable.
    if (active_) return;
    ShowPopup();
    closable_ = true;
}

void ConsentDialog::Refresh() {
    okUsable_ = wasAccepted;
    tickPicture_ = wasAccepted ? checkedOn : checkedOff;
    okColor_ = wasAccepted ? colorAccepted : colorNotAccepted;
}

void ConsentDialog::ClickAccept() {
    if (!active_) return;
    wasAccepted = !wasAccepted;
    Refresh();
}

void ConsentDialog::ClickOk() {
    if (!active_ || !okUsable_) return;
    if (hooks_.grant) hooks_.grant();
    active_ = false;
    closable_ = false;
}

void ConsentDialog::ClickDecline() {
    if (!active_) return;
    if (hooks_.decline) hooks_.decline();
    active_ = false;
    closable_ = false;
}

void ConsentDialog::ClickClose() {
    if (!active_ || !closable_) return;
    active_ = false;
    closable_ = false;
}

void ConsentDialog::ClickTerms() {
    if (hooks_.trackEvent) hooks_.trackEvent("gdpr_privacy_click");
    // Without a text hook the key itself stands as the url and fails the link check, so only the
    // warning follows.
    const std::string url = hooks_.text ? hooks_.text(PRIVACY_URL_KEY) : std::string(PRIVACY_URL_KEY);
    if (!IsAbsoluteWebLink(url) || !hooks_.openLink) {
        engine::Log::Warning("The privacy link is not an absolute http(s) address; nothing opened");
        return;
    }
    hooks_.openLink(url);
}

}  // namespace game
