/*
 * Draws one skin cell and keeps its look in step with what the player owns. Init stores the
 * catalogue entry, and later calls compare its mesh name with the manager's owned list. Picture
 * and lock change together in Init and Reveal, while the highlight is handled apart by
 * SetSelected. An unlock event leads to Reveal unless holdReveal postpones it.
 */
#include "game/ui/popups/SpongeItem.hpp"

#include <algorithm>
#include <set>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Image.hpp"
#include "game/progress/AtlasManager.hpp"
#include "game/progress/UnlocksManager.hpp"
#include "game/sponge/CharacterManager.hpp"

namespace game {

namespace {
const engine::Color MISSING_PICTURE{0.62f, 0.66f, 0.74f, 1.0f};
}  // namespace

bool ShowAtlasPicture(engine::Image& image, const std::optional<engine::Sprite>& sprite,
                      const engine::SpriteAtlas* atlas, const std::string& what) {
    if (sprite && atlas && atlas->texture) {
        image.texture = atlas->texture;
        image.uvRect = sprite->uv;
        image.color = engine::Color(1.0f);
        return true;
    }
    static std::set<std::string> reported;
    // insert reports true only for a name not yet in the set, which is static and so shared by all
    // callers.
    if (reported.insert(what).second) engine::Log::Warningf("{}: no picture; showing the closed look", what);
    // The image may still hold an atlas texture and a part of it, so texture and uvRect are both
    // reset.
    image.texture.reset();
    image.sprite = "white";
    image.uvRect = {0.0f, 0.0f, 1.0f, 1.0f};
    image.color = MISSING_PICTURE;
    return false;
}

bool SpongeItem::IsUnlocked() const {
    auto* unlocks = UnlocksManager::Instance();
    if (!unlocks || !currentUnlock_) return false;
    const auto& owned = unlocks->UnlockedSponges();
    return std::find(owned.begin(), owned.end(), currentUnlock_->spongeMesh) != owned.end();
}

void SpongeItem::ShowPicture(bool opened) {
    engine::Image* image = itemSprite.Get();
    if (!image || !currentUnlock_) return;
    auto* atlases = AtlasManager::Instance();
    const engine::SpriteAtlas* atlas = atlases ? atlases->spongesAtlas.get() : nullptr;
    const auto& sprite = opened ? currentUnlock_->spongeSprite : currentUnlock_->closeSprite;
    const std::string what = "skin " + currentUnlock_->spongeMesh + (opened ? "" : " (locked)");
    // An owned skin without its picture shows its closed picture rather than nothing.
    if (!ShowAtlasPicture(*image, sprite, atlas, what) && opened)
        ShowAtlasPicture(*image, currentUnlock_->closeSprite, atlas, what + " (locked)");
}

void SpongeItem::Init(bool opened, const SpongesUnlocks& unlock) {
    if (engine::GameObject* lock = GetScene().Find(itemLockedRoot)) lock->SetActive(!opened);
    // Must be set before ShowPicture and SelectItem, which both read it.
    currentUnlock_ = unlock;
    ShowPicture(opened);
    auto* unlocks = UnlocksManager::Instance();
    SelectItem(unlocks && unlocks->CurrentSpongeName() == unlock.spongeMesh);
}

void SpongeItem::SetSelected(bool shown) {
    if (engine::GameObject* highlight = GetScene().Find(selectedFrame)) highlight->SetActive(shown);
    if (engine::Image* image = frame.Get()) image->color = shown ? selectedFrameColor : frameColor;
}

void SpongeItem::SelectItem(bool select) {
    // A skin that is not owned stays dark even when selection is asked for.
    SetSelected(select && IsUnlocked());
}

// Lighting skips the ownership check, so the roll can flash locked cells; going dark takes the
// ordinary path.
void SpongeItem::RollSelect(bool active) {
    if (active)
        SetSelected(true);
    else
        SelectItem(false);
}

void SpongeItem::TryChangeMesh() {
    // Passing this test also proves that currentUnlock_ holds a value, which the lines below
    // dereference.
    if (!IsUnlocked()) return;
    if (auto* unlocks = UnlocksManager::Instance()) unlocks->SetCurrentSpongeName(currentUnlock_->spongeMesh);
    if (auto* sponge = CharacterManager::Instance()) sponge->ChangeMesh(currentUnlock_->spongeMesh);
}

void SpongeItem::OnItemClicked() {
    if (OnClickAction) OnClickAction();
}

void SpongeItem::OnNewSpongeUnlocked(const std::string& name) {
    // The event carries just a name, so each subscribed cell picks out its own.
    if (holdReveal || !currentUnlock_ || currentUnlock_->spongeMesh != name) return;
    Reveal();
}

// Ends the hold and shows the open look without touching the highlight, which the caller sets.
void SpongeItem::Reveal() {
    holdReveal = false;
    if (!currentUnlock_) return;
    ShowPicture(true);
    if (engine::GameObject* lock = GetScene().Find(itemLockedRoot)) lock->SetActive(false);
}

bool SpongeItem::Selected() const {
    const engine::GameObject* highlight = GetScene().Find(selectedFrame);
    return highlight && highlight->ActiveSelf();
}

bool SpongeItem::Locked() const {
    const engine::GameObject* lock = GetScene().Find(itemLockedRoot);
    return lock && lock->ActiveSelf();
}

void SpongeItem::OnEnable() {
    unlockToken_ =
        UnlocksManager::OnNewSpongeUnlocked().Subscribe([this](const std::string& n) { OnNewSpongeUnlocked(n); });
}

void SpongeItem::OnDisable() {
    // Ends the subscription whose callback holds a bare `this`.
    UnlocksManager::OnNewSpongeUnlocked().Unsubscribe(unlockToken_);
    unlockToken_ = 0;
}

void SpongeItem::RemapReferences(const engine::ObjectRemap& remap) {
    itemSprite.Remap(remap);
    frame.Remap(remap);
    engine::Remap(remap, itemLockedRoot);
    engine::Remap(remap, selectedFrame);
}

}  // namespace game
