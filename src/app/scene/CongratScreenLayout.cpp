#include "app/scene/InterfaceLayouts.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/publisher/CrossPromoBox.hpp"
#include "game/ui/framework/ShapeLayout.hpp"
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

    // The balance where the main screen has it, where the flying coins land; it counts up.
    const CoinsBalance balance = BuildCoinsBalance(scene, root, BALANCE_ANCHOR, BALANCE_POSITION);
    GameObject& balanceIcon = balance.icon;

    // White over the board: a shadow keeps it readable over light tiles and pictures.
    const Color shade{0.08f, 0.12f, 0.28f, 0.6f};
    GameObject& title = Label(scene, "levelCompleteText", root, "LEVEL 1\nCOMPLETE!", 100.0f, WHITE);
    title.GetComponent<engine::Text>()->shadow = shade;
    screen.levelCompleteText = title.GetComponent<engine::Text>();

    // The level's coins, hidden while an unopened chest is offered.
    GameObject& reward = Element(scene, "rewardPanel", root);
    AddImage(reward, "panel", PANEL, false);
    GameObject& rewardIcon = Element(scene, "coinIcon", reward);
    Rect(rewardIcon).Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {80.0f, 0.0f, 0.0f}, {110.0f, 110.0f});
    AddImage(rewardIcon, "coin", GOLD, false);
    GameObject& coins = Label(scene, "levelCoinsCount", root, "0", 100.0f, INK);
    screen.levelCoinsCount = coins.GetComponent<engine::Text>();
    screen.disableOnChest = {reward.Id(), coins.Id()};

    // The gold caption sits on a dark plate, so it reads over any board or picture.
    GameObject& chestText = Element(scene, "bonusChestText", root);
    AddImage(chestText, "panel", Color(INK.r, INK.g, INK.b, 0.88f), false);
    GameObject& chestCaption = Label(scene, "label", chestText, "BONUS CHEST!", 56.0f, GOLD, "bonusChestText");
    Rect(chestCaption).Stretch({-20.0f, -16.0f});
    chestText.SetActive(false);
    screen.bonusChestText = chestText.Id();

    // The chest offer: the chest stands in this place, beside the board, and takes the tap.
    GameObject& chestOffer = Element(scene, "chestRoot", root);
    AddImage(chestOffer, "white", Color(1.0f, 1.0f, 1.0f, 0.0f), true);
    chestOffer.AddComponent<engine::Button>();
    GameObject& chestHint = Label(scene, "label", chestOffer, "TAP TO OPEN", 40.0f, WHITE, "openChestText");
    Rect(chestHint).Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 80.0f});
    chestHint.GetComponent<engine::Text>()->shadow = shade;
    Bind(chestOffer, "OnOpenChestClicked", screen, &game::CongratScreen::OnOpenChestClicked);
    chestOffer.SetActive(false);
    screen.chestRoot = chestOffer.Id();

    // The two social buttons, each paying once.
    auto socialButton = [&](const std::string& name, const std::string& caption, const std::string& key,
                            void (game::SocialButtons::*handler)()) -> GameObject& {
        GameObject& button = TextButton(scene, name, root, caption, ACCENT, {420.0f, THUMB}, key);
        Bind(button, name, social, handler);
        return button;
    };
    GameObject& follow =
        socialButton("_socFbRoot", "FOLLOW +50", "socFollowBtn", &game::SocialButtons::PublisherFacebookClicked);
    GameObject& like =
        socialButton("_socInstaRoot", "LIKE +50", "socLikeBtn", &game::SocialButtons::PublisherInstagramClicked);
    social._socFbRoot = follow.Id();
    social._socInstaRoot = like.Id();

    GameObject& claim = TextButton(scene, "claimButton", root, "CLAIM", GREEN, {620.0f, 170.0f}, {});
    Bind(claim, "ClaimButtonClicked", screen, &game::CongratScreen::ClaimButtonClicked);
    // The caption is the screen's own element over the button (the screen writes it), centred
    // on the face; the video mark, when it shows, stands at the face's left end.
    claim.FindChild("face")->FindChild("label")->SetActive(false);
    GameObject& claimLabel = Label(scene, "claimBtnText", root, "CLAIM", 80.0f, WHITE);
    claimLabel.GetComponent<engine::Text>()->raycastTarget = false;
    screen.claimBtnText = claimLabel.GetComponent<engine::Text>();
    GameObject& watch = Element(scene, "claimWatchRoot", *claim.FindChild("face"));
    Rect(watch).Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {70.0f, 0.0f, 0.0f}, {90.0f, 90.0f});
    AddImage(watch, "video", WHITE, false);
    watch.SetActive(false);
    screen.claimWatchRoot = watch.Id();

    GameObject& noThx = Element(scene, "noThxRoot", root);
    AddImage(noThx, "white", Color(1.0f, 1.0f, 1.0f, 0.0f), true);
    noThx.AddComponent<engine::Button>();
    GameObject& noThxLabel = Label(scene, "label", noThx, "NO, THANKS", 58.0f, WHITE, "noThanksBtn");
    Rect(noThxLabel).Stretch();
    noThxLabel.GetComponent<engine::Text>()->shadow = shade;
    Bind(noThx, "NoThxClicked", screen, &game::CongratScreen::NoThxClicked);
    noThx.SetActive(false);
    screen.noThxRoot = noThx.Id();

    // The shop, the gallery and the settings, as on the main screen.
    GameObject& gallery = RoundButton(scene, "galleryButton", root, "gallery", ACCENT, 170.0f);
    Bind(gallery, "OpenGallery", screen, &game::CongratScreen::OpenGallery);
    GameObject& shop = RoundButton(scene, "shopButton", root, "shop", ACCENT, 170.0f);
    Bind(shop, "OpenShop", screen, &game::CongratScreen::OpenShop);
    GameObject& settings = RoundButton(scene, "settingsButton", root, "gear", INK, 150.0f);
    Bind(settings, "ShowOptionsClicked", screen, &game::CongratScreen::ShowOptionsClicked);

    GameObject& boardArea = Element(scene, "boardArea", root);
    screen.boardArea = &Rect(boardArea);
    screen.boardObstacles = {&Rect(chestOffer)};

    GameObject& promo = Element(scene, "promo", root);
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
                          Slide(balance.panel, {0.0f, -600.0f, 0.0f}),
                          Slide(balance.label, {0.0f, -600.0f, 0.0f}),
                          Slide(reward, {-1200.0f, 0.0f, 0.0f}),
                          Slide(coins, {-1200.0f, 0.0f, 0.0f}),
                          Slide(gallery, {0.0f, 600.0f, 0.0f}),
                          Slide(shop, {0.0f, 600.0f, 0.0f}),
                          Slide(settings, {0.0f, 600.0f, 0.0f})};

    // Tall: the settings, the level's coins and the balance in a row at the top over the title;
    // the social row, the claim and "no, thanks" along the bottom between the gallery and the
    // shop; the chest at the right of the board. Wide: the title, the coins and the gallery,
    // shop and settings in a column at the left edge; the balance, the social buttons, the
    // claim and "no, thanks" in one at the right edge; the chest beside the board at the
    // left. A right-to-left language mirrors either.
    const engine::ComponentHandle<game::CongratScreen> handle(&screen);
    root.AddComponent<game::ShapeLayout>().arrange = [=, &title, &reward, &coins, &chestText, &chestOffer, &follow,
                                                      &like, &claim, &claimLabel, &noThx, &gallery, &shop, &settings,
                                                      &promo, &boardArea](game::LayoutShape shape) {
        game::CongratScreen* s = handle.Get();
        if (!s) return;
        auto& slides = s->transitions;
        auto place = [&](GameObject& o, const Spot& spot) {
            Place(o, shape.rightToLeft ? Mirrored(spot) : spot, slides);
        };
        auto placeBalance = [&](const Spot& spot) {
            PlaceCoinsBalance(balance, shape.rightToLeft ? Mirrored(spot) : spot, slides);
        };
        const float bottom = BANNER_TOP;
        // The claim's caption over the middle of its face (the face stands BUTTON_EDGE / 2 up).
        auto claimAt = [&](Vec2 anchor, Vec2 position) {
            place(claim, {anchor, {0.5f, 1.0f}, position, {620.0f, 170.0f}});
            place(claimLabel, {anchor, {0.5f, 1.0f}, {position.x, position.y - 26.0f}, {480.0f, 130.0f}});
        };
        // The coins' label over the panel's right part, past its coin icon (mirrored or not).
        auto rewardAt = [&](Vec2 anchor, Vec2 pivot, Vec2 position) {
            Spot panel{anchor, pivot, position, {480.0f, 150.0f}};
            if (shape.rightToLeft) panel = Mirrored(panel);
            Place(reward, panel, slides);
            Place(chestText, panel, slides);
            const float left = panel.position.x - panel.pivot.x * 480.0f;  // the panel's left edge
            Place(coins,
                  {panel.anchor, {0.0f, panel.pivot.y}, {left + 150.0f, panel.position.y + 10.0f}, {300.0f, 130.0f}},
                  slides);
        };
        if (!shape.wide) {
            const Vec2 top{0.5f, SAFE_TOP};
            place(settings, {{0.0f, SAFE_TOP}, {0.0f, 0.0f}, {MARGIN, MARGIN}, {150.0f, 150.0f}});
            // The balance where the main screen has it, so the coins fly to the same place.
            placeBalance({BALANCE_ANCHOR, {1.0f, 0.0f}, BALANCE_POSITION, {330.0f, 120.0f}});
            rewardAt(top, {0.5f, 0.0f}, {-90.0f, MARGIN});
            place(title, {top, {0.5f, 0.0f}, {0.0f, BALANCE_POSITION.y + 130.0f}, {960.0f, 240.0f}});
            place(gallery, {{0.0f, bottom}, {0.0f, 1.0f}, {MARGIN, -MARGIN}, {170.0f, 170.0f}});
            place(shop, {{1.0f, bottom}, {1.0f, 1.0f}, {-MARGIN, -MARGIN}, {170.0f, 170.0f}});
            place(noThx, {{0.5f, bottom}, {0.5f, 1.0f}, {0.0f, -MARGIN}, {460.0f, THUMB}});
            claimAt({0.5f, bottom}, {0.0f, -196.0f});
            place(follow, {{0.5f, bottom}, {0.5f, 1.0f}, {-220.0f, -386.0f}, {420.0f, THUMB}});
            place(like, {{0.5f, bottom}, {0.5f, 1.0f}, {220.0f, -386.0f}, {420.0f, THUMB}});
            place(promo, {{0.0f, bottom}, {0.0f, 1.0f}, {MARGIN, -222.0f}, {150.0f, 150.0f}});
            place(chestOffer, {{1.0f, bottom}, {1.0f, 1.0f}, {-MARGIN, -546.0f}, {380.0f, 420.0f}});
            Inset(boardArea, {0.0f, SAFE_TOP}, {1.0f, bottom}, 0.0f, BALANCE_POSITION.y + 130.0f + 250.0f, 0.0f,
                  546.0f);
            return;
        }
        const float leftColumn = 520.0f, rightColumn = 620.0f;
        place(title, {{0.0f, SAFE_TOP}, {0.0f, 0.0f}, {MARGIN, MARGIN}, {leftColumn, 240.0f}});
        rewardAt({0.0f, SAFE_TOP}, {0.0f, 0.0f}, {MARGIN + 20.0f, MARGIN + 260.0f});
        place(gallery, {{0.0f, bottom}, {0.0f, 1.0f}, {MARGIN, -MARGIN}, {170.0f, 170.0f}});
        place(shop, {{0.0f, bottom}, {0.0f, 1.0f}, {MARGIN + 190.0f, -MARGIN}, {170.0f, 170.0f}});
        place(settings, {{0.0f, bottom}, {0.0f, 1.0f}, {MARGIN + 380.0f, -MARGIN - 10.0f}, {150.0f, 150.0f}});
        place(promo, {{0.0f, bottom}, {0.0f, 1.0f}, {MARGIN, -226.0f}, {150.0f, 150.0f}});
        const float column = -MARGIN - rightColumn * 0.5f;  // the right column's middle
        placeBalance({{1.0f, SAFE_TOP}, {1.0f, 0.0f}, {-MARGIN, MARGIN}, {330.0f, 120.0f}});
        place(noThx, {{1.0f, bottom}, {0.5f, 1.0f}, {column, -MARGIN}, {460.0f, THUMB}});
        claimAt({1.0f, bottom}, {column, -186.0f});
        place(like, {{1.0f, bottom}, {0.5f, 1.0f}, {column, -370.0f}, {420.0f, THUMB}});
        place(follow, {{1.0f, bottom}, {0.5f, 1.0f}, {column, -524.0f}, {420.0f, THUMB}});
        place(chestOffer, {{0.0f, 0.5f}, {0.0f, 0.5f}, {MARGIN + leftColumn + 40.0f, 0.0f}, {400.0f, 440.0f}});
        const float left = MARGIN + leftColumn + 40.0f, right = MARGIN + rightColumn + 40.0f;
        Inset(boardArea, {0.0f, SAFE_TOP}, {1.0f, bottom}, shape.rightToLeft ? right : left, 0.0f,
              shape.rightToLeft ? left : right, 0.0f);
    };
    root.GetComponent<game::ShapeLayout>()->Refresh(true);
    root.SetActive(false);
    return screen;
}

}  // namespace app::layout
