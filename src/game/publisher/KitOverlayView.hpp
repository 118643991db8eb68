#pragma once
#include <string>
#include <string_view>

#include "engine/core/ObjectId.hpp"

namespace engine {
class GameObject;
class Scene;
class Text;
}  // namespace engine

namespace game {

class ConsentDialog;
class DemoAdNetwork;

// The look of the kit on the top interface layer: the demo network's banner strip
// ("KitBanner") and full-screen ad ("DemoAd"), and the consent dialog ("ConsentDialog").
// Built once under a canvas object; Refresh() each frame copies the kit's state into it.
// Every part blocks swipes and taps below while it is shown.
class KitOverlayView {
public:
    KitOverlayView(engine::GameObject& canvasObject, DemoAdNetwork& network, ConsentDialog& dialog);

    // The canvas the overlays live on: on the kit's layer, above every screen and popup, and
    // kept when another scene is loaded.
    static engine::GameObject& CreateCanvas(engine::Scene& scene);

    void Refresh();

    // Breaks text into lines of at most maxChars columns (kana, kanji and Hangul take two),
    // at spaces where there are any.
    static std::string Wrap(std::string_view utf8, int maxChars);

private:
    engine::GameObject* Find(engine::ObjectId id) const;
    // Scales the consent panel to the page, its close button inside its corner.
    void FitConsent();
    void SetWrapped(engine::ObjectId id, const std::string& source, std::string& last, int maxChars);

    engine::Scene& scene_;
    DemoAdNetwork& network_;
    ConsentDialog& dialog_;
    engine::ObjectId canvas_, panel_;
    engine::ObjectId banner_, ad_, adKind_, adCountdown_, consent_, consentClose_;
    engine::ObjectId title_, textTop_, acceptLabel_, textBottom_, tick_, ok_, decline_;
    // What the labels were made from, so a steady frame rebuilds no text.
    int shownSeconds_ = -1;
    int shownAdState_ = -1;
    std::string lastTitle_, lastTop_, lastAccept_, lastBottom_, lastOk_, lastDecline_;
};

}  // namespace game
