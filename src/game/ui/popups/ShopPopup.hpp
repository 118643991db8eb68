#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentHandle.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/ObjectId.hpp"
#include "engine/routine/Routines.hpp"
#include "game/ui/framework/GUIPopup.hpp"
#include "game/ui/popups/SpongeItem.hpp"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// The skin shop: every catalogue skin as a cell of a scrolling grid, a button that buys a
// random locked skin and a rewarded video that pays coins.
//
// A purchase is one store write at the tap: the skin is drawn, owned and paid together, so
// closing the shop or a kill mid-roll never takes the coins without the skin. The roll that
// follows (cells flashing, landing on the won one) only shows it; a second tap while it runs
// is refused, and hiding or showing the shop finishes it at once (buttons back, the won skin
// selected and worn).
class ShopPopup : public engine::ComponentOf<ShopPopup, GUIPopup> {
public:
    static constexpr std::string_view VIDEO_PLACE = "ad_rewarded_shopcoins";
    static constexpr float CHECK_COINS_POLL = 0.5f;
    static constexpr float ROLL_STEP = 0.5f;
    static constexpr float ROLL_LIGHT = 0.1f;
    static constexpr int ROLL_CELLS = 6;
    static constexpr float PUNCH = 1.15f;

    ShopPopup() { id = PopupId::ShopPopup; }

    engine::Color canClickUnlock{1.0f};
    engine::Color cantClickUnlock{1.0f};
    engine::ComponentHandle<engine::Image> unlockBtnImage;
    engine::ComponentHandle<SpongeItem> _spongeItemLink;
    engine::ComponentHandle<SpongeItem> _fakeItemLink;
    std::vector<engine::ObjectId> videoAvailableRoots;
    engine::ComponentHandle<engine::Text> charCost;
    engine::ComponentHandle<engine::Text> videoCoins;
    engine::ComponentHandle<engine::RectTransform> scrollSize;
    int gridSpaceY = 40;
    int gridSize = 240;
    engine::ComponentHandle<engine::RectTransform> conterRect;
    std::vector<engine::ComponentHandle<engine::Button>> lockButtons;
    std::vector<engine::ComponentHandle<SpongeItem>> _generatedItems;
    engine::ComponentHandle<SpongeItem> lastClicked;
    engine::RoutineHandle checkCoinsRoutine;

    void Show(const PopupArgsPtr& args, bool immediately = false, Action action = {}) override;
    void Hide(bool immediately = false, Action action = {}) override;

    void OnCoinsChanged(std::int32_t prev, std::int32_t coins);
    bool CheckCoinsWatchButton();
    void CheckCoinsWithRoutine();
    void OnVideoWatchForCoinsClicked();
    void ClosePopup();
    void GenerateItems();
    void ScrollToCurrentSponge(SpongeItem* spongeItem, bool instant);
    void OnUnlockRandomClicked();
    void LockButtons(bool active);

    bool Rolling() const { return rolling_; }
    // The target of ScrollToCurrentSponge in a y-up layout (0 = unscrolled).
    float ScrollTargetFor(int index) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    SpongeItem* CellFor(const std::string& mesh) const;
    void CellTouched(SpongeItem& cell);
    void ClearItems();
    void Landing();
    // Ends a running roll: the won skin shown, selected and worn, the buttons back.
    void FinishRoll(bool punch);

    engine::Event<std::int32_t, std::int32_t>::Token coinsToken_ = 0;
    bool rolling_ = false;
    std::string rollWon_;
    bool videoPending_ = false;
};

}  // namespace game
