#include "app/scene/InterfaceLayouts.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/publisher/CrossPromoBox.hpp"
#include "game/ui/screens/CoinFlight.hpp"
#include "game/ui/screens/CoinsSetter.hpp"
#include "game/ui/screens/CongratScreen.hpp"
#include "game/ui/screens/SocialButtons.hpp"

namespace app::layout {

game::CongratScreen& BuildCongratScreen(engine::Scene& scene, GameObject& canvas, const InterfaceOptions& options) {
    GameObject& root = Element(scene, "CongratScreen", canvas);
    Rect(root).Stretch();
    root.AddComponent<engine::CanvasGroup>();
    auto& screen = root.AddComponent<game::CongratScreen>();
    screen.autoClaimAfter = options.congratAutoClaim;
    auto& social = root.AddComponent<game::SocialButtons>();
    social.fbAppLink = options.links.fbAppLink;
    social.fbWebLink = options.links.fbWebLink;
    social.instaAppLink = options.links.instaAppLink;
    social.instaWebLink = options.links.instaWebLink;
    screen.socialButtons = &social;
    auto& flight = root.AddComponent<game::CoinFlight>();
    screen.coinFlight = &flight;

    // The balance at the top right, where the flying coins land; it counts up on its own.
    GameObject& balance = Element(scene, "coinsPanel", root);
    Rect(balance).Set({1.0f, SAFE_TOP}, {1.0f, SAFE_TOP}, {1.0f, 0.0f}, {-MARGIN, MARGIN, 0.0f}, {330.0f, 120.0f});
    AddImage(balance, "panel", PANEL, false);
    GameObject& balanceIcon = Element(scene, "coinIcon", balance);
    Rect(balanceIcon).Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {64.0f, 0.0f, 0.0f}, {84.0f, 84.0f});
    AddImage(balanceIcon, "coin", GOLD, false);
    GameObject& balanceText = Label(scene, "coinsBalance", balance, "0", 64.0f, INK);
    Rect(balanceText).Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {56.0f, 0.0f, 0.0f}, {-130.0f, -20.0f});
    balanceText.AddComponent<game::CoinsSetter>();

    GameObject& title = Label(scene, "levelCompleteText", root, "LEVEL 1\nCOMPLETE!", 110.0f, WHITE);
    Rect(title).Set({0.5f, SAFE_TOP}, {0.5f, SAFE_TOP}, {0.5f, 0.0f}, {0.0f, 200.0f, 0.0f}, {960.0f, 300.0f});
    screen.levelCompleteText = title.GetComponent<engine::Text>();

    // The level's coins, hidden while an unopened chest is offered.
    GameObject& reward = Element(scene, "rewardPanel", root);
    Rect(reward).Set({0.5f, 0.36f}, {0.5f, 0.36f}, {0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}, {460.0f, 170.0f});
    AddImage(reward, "panel", PANEL, false);
    GameObject& rewardIcon = Element(scene, "coinIcon", reward);
    Rect(rewardIcon).Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {95.0f, 0.0f, 0.0f}, {120.0f, 120.0f});
    AddImage(rewardIcon, "coin", GOLD, false);
    GameObject& coins = Label(scene, "levelCoinsCount", root, "0", 110.0f, INK);
    Rect(coins).Set({0.5f, 0.36f}, {0.5f, 0.36f}, {0.5f, 0.5f}, {60.0f, 0.0f, 0.0f}, {280.0f, 140.0f});
    screen.levelCoinsCount = coins.GetComponent<engine::Text>();
    screen.disableOnChest = {reward.Id(), coins.Id()};

    // The gold caption sits on a dark plate, so it reads over any board or picture.
    GameObject& chestText = Element(scene, "bonusChestText", root);
    Rect(chestText).Set({0.5f, 0.36f}, {0.5f, 0.36f}, {0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}, {760.0f, 160.0f});
    AddImage(chestText, "panel", Color(INK.r, INK.g, INK.b, 0.88f), false);
    GameObject& chestCaption = Label(scene, "label", chestText, "BONUS CHEST!", 96.0f, GOLD, "bonusChestText");
    Rect(chestCaption).Stretch({-40.0f, -16.0f});
    chestText.SetActive(false);
    screen.bonusChestText = chestText.Id();

    // The chest offer: the chest itself takes the tap (the chest stands in this place).
    GameObject& chestOffer = Element(scene, "chestRoot", root);
    Rect(chestOffer).Set({0.5f, 0.62f}, {0.5f, 0.62f}, {0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}, {640.0f, 520.0f});
    AddImage(chestOffer, "white", Color(1.0f, 1.0f, 1.0f, 0.0f), true);
    chestOffer.AddComponent<engine::Button>();
    GameObject& chestHint = Label(scene, "label", chestOffer, "TAP TO OPEN", 60.0f, WHITE, "openChestText");
    Rect(chestHint).Set({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f, 0.0f}, {600.0f, 80.0f});
    Bind(chestOffer, "OnOpenChestClicked", screen, &game::CongratScreen::OnOpenChestClicked);
    chestOffer.SetActive(false);
    screen.chestRoot = chestOffer.Id();

    // The two social buttons, each paying once.
    auto socialButton = [&](const std::string& name, const std::string& caption, const std::string& key, float x,
                            void (game::SocialButtons::*handler)()) -> GameObject& {
        GameObject& button = TextButton(scene, name, root, caption, ACCENT, {420.0f, 120.0f}, key);
        Rect(button).Set({0.5f, BANNER_TOP}, {0.5f, BANNER_TOP}, {0.5f, 1.0f}, {x, -560.0f, 0.0f}, {420.0f, 120.0f});
        Bind(button, name, social, handler);
        return button;
    };
    social._socFbRoot = socialButton("_socFbRoot", "FOLLOW +50", "socFollowBtn", -220.0f,
                                     &game::SocialButtons::PublisherFacebookClicked)
                            .Id();
    social._socInstaRoot =
        socialButton("_socInstaRoot", "LIKE +50", "socLikeBtn", 220.0f, &game::SocialButtons::PublisherInstagramClicked)
            .Id();

    GameObject& claim = TextButton(scene, "claimButton", root, "CLAIM", GREEN, {620.0f, 170.0f}, {});
    Rect(claim).Set({0.5f, BANNER_TOP}, {0.5f, BANNER_TOP}, {0.5f, 1.0f}, {0.0f, -220.0f, 0.0f}, {620.0f, 170.0f});
    Bind(claim, "ClaimButtonClicked", screen, &game::CongratScreen::ClaimButtonClicked);
    // The caption is the screen's own element over the button (the screen writes it).
    claim.FindChild("face")->FindChild("label")->SetActive(false);
    GameObject& claimLabel = Label(scene, "claimBtnText", root, "CLAIM", 80.0f, WHITE);
    Rect(claimLabel)
        .Set({0.5f, BANNER_TOP}, {0.5f, BANNER_TOP}, {0.5f, 1.0f}, {40.0f, -236.0f, 0.0f}, {480.0f, 130.0f});
    claimLabel.GetComponent<engine::Text>()->raycastTarget = false;
    screen.claimBtnText = claimLabel.GetComponent<engine::Text>();
    GameObject& watch = Element(scene, "claimWatchRoot", *claim.FindChild("face"));
    Rect(watch).Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {70.0f, 0.0f, 0.0f}, {90.0f, 90.0f});
    AddImage(watch, "video", WHITE, false);
    watch.SetActive(false);
    screen.claimWatchRoot = watch.Id();

    GameObject& noThx = Element(scene, "noThxRoot", root);
    Rect(noThx).Set({0.5f, BANNER_TOP}, {0.5f, BANNER_TOP}, {0.5f, 1.0f}, {0.0f, -80.0f, 0.0f}, {460.0f, 110.0f});
    AddImage(noThx, "white", Color(1.0f, 1.0f, 1.0f, 0.0f), true);
    noThx.AddComponent<engine::Button>();
    GameObject& noThxLabel = Label(scene, "label", noThx, "NO, THANKS", 58.0f, WHITE, "noThanksBtn");
    Rect(noThxLabel).Stretch();
    Bind(noThx, "NoThxClicked", screen, &game::CongratScreen::NoThxClicked);
    noThx.SetActive(false);
    screen.noThxRoot = noThx.Id();

    GameObject& promo = Element(scene, "promo", root);
    Rect(promo).Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {MARGIN, 0.0f, 0.0f}, {200.0f, 200.0f});
    screen._promo = &promo.AddComponent<game::CrossPromoBox>();

    // The flying coin: copies of it burst from the level's coins and fly to the balance.
    GameObject& coinTemplate = Element(scene, "coinTemplate", root);
    Rect(coinTemplate).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}, {96.0f, 96.0f});
    AddImage(coinTemplate, "coin", GOLD, false);
    coinTemplate.SetActive(false);
    flight.coinTemplateLink = coinTemplate.Id();
    flight.coinsTemplateStart = coins.Id();
    flight.coinTemplateFinish = balanceIcon.Id();

    if (engine::GameObject* camera = scene.FindRoot("MainCamera"))
        if (engine::GameObject* chest = camera->FindChild("Chest")) screen.chestObject = chest->Id();

    screen.transitions = {Slide(title, {0.0f, -900.0f, 0.0f}, engine::Ease::OutBack),
                          Slide(claim, {0.0f, 800.0f, 0.0f}, engine::Ease::OutBack),
                          Slide(claimLabel, {0.0f, 800.0f, 0.0f}, engine::Ease::OutBack),
                          Slide(balance, {0.0f, -600.0f, 0.0f}),
                          Slide(reward, {-1200.0f, 0.0f, 0.0f}),
                          Slide(coins, {-1200.0f, 0.0f, 0.0f})};
    root.SetActive(false);
    return screen;
}

}  // namespace app::layout
