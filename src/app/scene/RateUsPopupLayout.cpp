/*
 * Lays out a title, a row of five stars and a rate button, and passes the popup its store link,
 * the star buttons with their images, and the rate button's face. Capturing the scene and options
 * by reference works because BuildPopup calls the content before it returns.
 */
#include "app/scene/InterfaceLayouts.hpp"
#include "app/scene/PopupFrame.hpp"
#include "game/ui/popups/RateUsPopup.hpp"

namespace app::layout {

game::RateUsPopup& BuildRateUsPopup(engine::Scene& scene, GameObject& canvas, const InterfaceOptions& options) {
    return BuildPopup<game::RateUsPopup>(
        scene, canvas, "RateUsPopup", {900.0f, 760.0f}, "CloseClicked", &game::RateUsPopup::CloseClicked,
        [&scene, &options](game::RateUsPopup& popup, const PopupFrame& frame) {
            GameObject& root = frame.root;
            popup.storeLink = options.links.storeLink;
            GameObject& title = Label(scene, "title", root, "DO YOU LIKE\nTHE GAME?", 76.0f, INK, "rateUsText");
            Rect(title).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -220.0f, 0.0f}, {700.0f, 200.0f});
            for (int i = 0; i < 5; ++i) {
                GameObject& star = Element(scene, "star" + std::to_string(i), root);
                // Centres run from -300 to 300 in steps of 150, so stars 140 wide leave gaps of
                // 10.
                Rect(star).anchoredPosition = {static_cast<float>(i - 2) * 150.0f, -10.0f, 0.0f};
                Rect(star).sizeDelta = {140.0f, 140.0f};
                auto& image = AddImage(star, "UiStarEmpty", GOLD, true);
                auto& button = star.AddComponent<engine::Button>();
                // Pushed from left to right, so an index into _buttons is the star's place in the
                // row, starting at 0.
                popup._buttons.push_back({&button, &image});
            }
            GameObject& rate = TextButton(scene, "rateButton", root, "RATE", GREEN, {460.0f, 150.0f}, "rateBtn");
            Rect(rate).anchoredPosition = {0.0f, 220.0f, 0.0f};
            popup.rateClick = rate.FindChild("face")->GetComponent<engine::Image>();
            // The colour goes on the "face" child, which TextButton has to provide under that
            // name; the button starts in its notActive colour.
            popup.rateClick->color = popup.notActive;
            Bind(rate, "RateClicked", popup, &game::RateUsPopup::RateClicked);
        });
}

}  // namespace app::layout
