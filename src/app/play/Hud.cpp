/*
 * Builds the level bar under the given root and keeps its label in step with the current chunk and
 * level. The constructor creates the elements once; after that Update only rewrites the label's
 * text. The elements belong to the tree under root, and the HUD keeps a bare pointer to the label,
 * so the label has to outlive the last Update.
 */
#include "app/play/Hud.hpp"

#include <string>

#include "engine/ui/Canvas.hpp"
#include "game/board/BonusChunk.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/sound/SoundManager.hpp"

namespace app {

namespace {

class LevelHud final : public Hud {
public:
    explicit LevelHud(engine::UiElement& root) {
        engine::UiElement& top = root.AddChild("TopBar");
        top.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 260}};

        engine::UiElement& label = top.AddChild("LevelLabel");
        label.rect = {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 90}, {560, 130}};
        label.hasImage = true;
        label.sprite = "panel";
        label.color = {1, 1, 1, 0.92f};
        label.hasText = true;
        label.textStyle.size = 68;
        label.textStyle.shrinkToFit = true;
        label.textStyle.color = {0.28f, 0.36f, 0.55f, 1};
        levelLabel_ = &label;

        // Settings: a placeholder until the settings popup exists; it clicks like a button.
        engine::UiElement& gear = top.AddChild("SettingsButton");
        gear.rect = {{1, 0}, {1, 0}, {1, 0}, {-40, 85}, {140, 140}};
        gear.hasImage = true;
        gear.sprite = "circle";
        gear.color = {1, 1, 1, 0.92f};
        gear.raycastTarget = true;
        // Looks the sound manager up at each click, so the bar can be built before there is one.
        gear.onClick = [] {
            if (auto* s = game::SoundManager::Instance()) s->PlayButtonClick();
        };
        engine::UiElement& icon = gear.AddChild("Icon");
        icon.rect = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-36, -36}};
        icon.hasImage = true;
        icon.sprite = "gear";
        icon.color = {0.45f, 0.55f, 0.75f, 1};
    }

    void Update() override {
        auto* flow = game::ChunkManager::Instance();
        // A null chunk casts to null, so having no board yet counts as an ordinary level.
        const bool bonus = flow && dynamic_cast<game::BonusChunk*>(flow->CurrentChunk()) != nullptr;
        const int level = game::ChunkManager::CurrentPlayerLevel();
        // Both values are compared because a bonus board can appear while the level number stays
        // the same.
        if (level == shownLevel_ && bonus == shownBonus_) return;
        shownLevel_ = level;
        shownBonus_ = bonus;
        levelLabel_->text = bonus ? "BONUS LEVEL!" : "LEVEL " + std::to_string(level);
    }

private:
    engine::UiElement* levelLabel_ = nullptr;
    // Differs from a real level number, so the first Update fills in the label, which has no text
    // until then.
    int shownLevel_ = -1;
    bool shownBonus_ = false;
};

}  // namespace

std::unique_ptr<Hud> MakeLevelHud(engine::UiElement& root) {
    return std::make_unique<LevelHud>(root);
}

}  // namespace app
