/*
 * Runs two link buttons that each pay coins on their first click. One stored int per network holds
 * the state, with 0 meaning unpaid: a click plays the sound, tries the links and, while the int is
 * 0, hides the button, stores 1 and adds the coins. Refresh reads the same ints, so the screen and
 * the payments follow one record.
 */
#include "game/ui/screens/SocialButtons.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Links.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progress/StoredKeys.hpp"
#include "game/sound/SoundManager.hpp"

namespace game {

int SocialButtons::FBClicked() {
    return ReadStoredInt(keys::SOC_FB_CLICKED);
}
void SocialButtons::SetFBClicked(int value) {
    WriteStoredInt(keys::SOC_FB_CLICKED, value);
}
int SocialButtons::InstaClicked() {
    return ReadStoredInt(keys::SOC_INSTA_CLICKED);
}
void SocialButtons::SetInstaClicked(int value) {
    WriteStoredInt(keys::SOC_INSTA_CLICKED, value);
}

void SocialButtons::SetActive(engine::ObjectId objectId, bool active) const {
    // An id that finds no object is skipped, so an unset or vanished root changes nothing.
    if (engine::GameObject* o = GetScene().Find(objectId)) o->SetActive(active);
}

void SocialButtons::Refresh() const {
    SetActive(_socFbRoot, FBClicked() == 0);
    SetActive(_socInstaRoot, InstaClicked() == 0);
}

void SocialButtons::OpenSocial(const std::string& appLink, const std::string& webLink) const {
    // A browser blocks a second window, so the web link is tried only when the app link
    // could not open.
    if (!appLink.empty() && engine::Links::Open(appLink)) return;
    if (!webLink.empty()) engine::Links::Open(webLink);
}

void SocialButtons::PublisherFacebookClicked() {
    SoundManager::Click();
    OpenSocial(fbAppLink, fbWebLink);
    // Later clicks still open the page, but read 1 here and add no coins.
    if (FBClicked() == 0) {
        SetActive(_socFbRoot, false);
        SetFBClicked(1);  // with the coins in one store write
        PlayerManager::AddCoins(SOCIAL_COINS);
    }
}

void SocialButtons::PublisherInstagramClicked() {
    SoundManager::Click();
    OpenSocial(instaAppLink, instaWebLink);
    if (InstaClicked() == 0) {
        SetActive(_socInstaRoot, false);
        SetInstaClicked(1);
        PlayerManager::AddCoins(SOCIAL_COINS);
    }
}

void SocialButtons::RemapReferences(const engine::ObjectRemap& remap) {
    // Only the object ids need remapping; the links are plain text.
    engine::Remap(remap, _socFbRoot);
    engine::Remap(remap, _socInstaRoot);
}

}  // namespace game
