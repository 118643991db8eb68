#pragma once
#include <functional>
#include <memory>

#include "engine/core/ComponentHandle.hpp"
#include "engine/core/ObjectId.hpp"
#include "game/progress/SpongesUnlocks.hpp"
#include "game/ui/framework/GUIPopup.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

struct NewUnlockPopupArgs : PopupArgs {
    SpongesUnlocks newSponge;
    std::function<void()> OnClose;
};

// Announces a skin won outside the shop: owned from the moment it shows; select puts it on
// the sponge, close keeps it owned. The caller's OnClose runs once per showing, when the
// popup hides.
class NewUnlockPopup : public engine::ComponentOf<NewUnlockPopup, GUIPopup> {
public:
    NewUnlockPopup() { id = PopupId::NewUnlockPopup; }

    engine::ObjectId frame;
    engine::ComponentHandle<engine::Image> spongeSprite;
    engine::ComponentHandle<engine::Text> spongeName;
    std::shared_ptr<const NewUnlockPopupArgs> _args;

    void Show(const PopupArgsPtr& args, bool immediately = false, Action action = {}) override;
    void Hide(bool immediately = false, Action action = {}) override;
    void OnSelectClicked();
    void OnClosePopupClicked();

protected:
    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    bool closeReported_ = false;
};

}  // namespace game
