#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectId.hpp"

namespace game {

// The level-complete screen's two social buttons: each opens the game's page on its network
// and pays its coins once in the life of the installation, then stays hidden.
class SocialButtons : public engine::ComponentOf<SocialButtons> {
public:
    static constexpr std::int32_t SOCIAL_COINS = 50;

    engine::ObjectId _socFbRoot;
    engine::ObjectId _socInstaRoot;
    // The game's pages: the social networks' app links first, their web links when the app
    // link cannot open.
    std::string fbAppLink, fbWebLink, instaAppLink, instaWebLink;

    static int FBClicked();
    static void SetFBClicked(int value);
    static int InstaClicked();
    static void SetInstaClicked(int value);

    // Shows the buttons that have not paid yet.
    void Refresh() const;
    void PublisherFacebookClicked();
    void PublisherInstagramClicked();

protected:
    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    void SetActive(engine::ObjectId id, bool active) const;
    void OpenSocial(const std::string& appLink, const std::string& webLink) const;
};

}  // namespace game
