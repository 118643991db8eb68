#pragma once
#include <optional>
#include <string>

#include "engine/core/ComponentHandle.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/ObjectId.hpp"
#include "game/progress/SpongesUnlocks.hpp"

namespace engine {
class Image;
class SpriteAtlas;
}  // namespace engine

namespace game {

// One cell of the shop's grid: a skin's picture (its closed picture under a lock while the
// skin is locked), a frame that lights up when the cell is selected or flashed by the roll.
class SpongeItem : public engine::ComponentOf<SpongeItem> {
public:
    using Action = std::function<void()>;

    engine::Color frameColor{1.0f};
    engine::Color selectedFrameColor{1.0f};
    engine::ComponentHandle<engine::Image> itemSprite;
    engine::ObjectId itemLockedRoot;
    engine::ComponentHandle<engine::Image> frame;
    engine::ObjectId selectedFrame;
    Action OnClickAction;

    const std::optional<SpongesUnlocks>& CurrentUnlock() const { return currentUnlock_; }
    void SetCurrentUnlock(std::optional<SpongesUnlocks> unlock) { currentUnlock_ = std::move(unlock); }
    // Read from the owned list each time.
    bool IsUnlocked() const;

    void Init(bool opened, const SpongesUnlocks& unlock);
    void SelectItem(bool select);
    void RollSelect(bool active);
    void TryChangeMesh();
    void OnItemClicked();
    void OnNewSpongeUnlocked(const std::string& name);

    // What tools see: the cell is selected or flashed, the lock is shown.
    bool Selected() const;
    bool Locked() const;

    // While set, a skin that becomes owned keeps its locked look until Reveal(): the shop
    // owns the skin at the tap and shows it only when its roll lands.
    bool holdReveal = false;
    void Reveal();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    void ShowPicture(bool opened);
    void SetSelected(bool shown);

    std::optional<SpongesUnlocks> currentUnlock_;
    engine::Event<const std::string&>::Token unlockToken_ = 0;
};

// Shows a picture of an atlas on an image; with no picture (a bad catalogue entry, a
// missing atlas) the image becomes a plain grey quad and the fault is logged once per name.
// False when the picture is missing.
bool ShowAtlasPicture(engine::Image& image, const std::optional<engine::Sprite>& sprite,
                      const engine::SpriteAtlas* atlas, const std::string& what);

}  // namespace game
