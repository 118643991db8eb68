/*
 * Builds the gallery's cells for each showing and runs the zoom of a won picture. Show resets the
 * zoom, lets the base popup show, rebuilds the cells from the ChunkManager's bonus flow and then
 * clears the new-picture flag, which raises the event. A touched cell runs its onClick, which
 * calls Zoom with the picture PictureOf made for it. Zoom and ResetZoom share inTransition, which
 * blocks a second zoom until the running one completes or is reset. Hide destroys the cells, while
 * the pictures stay cached in pictures_ for the next showing.
 */
#include "game/ui/popups/CollectionPopup.hpp"

#include <algorithm>
#include <set>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiTweens.hpp"
#include "game/board/BonusChunk.hpp"
#include "game/board/ChunkConfig.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progress/StoredKeys.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"

namespace game {

// The function-local static is created on the first call, so a listener can subscribe before a
// gallery exists.
engine::Event<>& CollectionPopup::OnCollectionUpdated() {
    static engine::Event<> event;
    return event;
}

bool CollectionPopup::IsNewItemOpened() {
    return ReadStoredInt(keys::NEW_COLLECTION_ITEM_OPENED) == 1;
}

// Stores first and raises second, because a listener such as GalleryBounce reads the flag back
// during the event.
void CollectionPopup::SetIsNewItemOpened(bool value) {
    WriteStoredInt(keys::NEW_COLLECTION_ITEM_OPENED, value ? 1 : 0);
    OnCollectionUpdated().Raise();
}

void CollectionPopup::RemapReferences(const engine::ObjectRemap& remap) {
    GUIPopup::RemapReferences(remap);
    _itemLink.Remap(remap);
    backFade.Remap(remap);
    zoomImage.Remap(remap);
    zoomRoot.Remap(remap);
}

// Tweens are cancelled before the values are set, or a running one could write over them.
void CollectionPopup::ResetZoom() {
    auto& tweens = engine::Engine::Get().GetTweens();
    if (engine::RectTransform* root = zoomRoot.Get()) {
        tweens.Cancel(root->Owner());
        root->Owner().SetLocalScale(engine::Vec3(0.0f));
    }
    if (engine::Image* fade = backFade.Get()) {
        tweens.Cancel(fade->Owner());
        fade->color = startColor;
        fade->Owner().SetActive(false);
    }
    // The cancelled zoom may not reach its completion callback, and a flag left true would make
    // Zoom ignore later calls.
    inTransition = false;
}

void CollectionPopup::Show(const PopupArgsPtr& args, bool immediately, Action action) {
    // No zoom left over from an earlier showing, however it ended.
    ResetZoom();
    GUIPopup::Show(args, immediately, std::move(action));
    GenerateItems();
    SetIsNewItemOpened(false);
}

// The cells go as soon as the base call returns, without waiting for an animated hide to end.
void CollectionPopup::Hide(bool immediately, Action action) {
    GUIPopup::Hide(immediately, std::move(action));
    ClearItems();
}

void CollectionPopup::ClearItems() {
    // The test comes before the decrement, so the unsigned index is not used below zero: three
    // cells give 2, 1, 0 and an empty list gives no pass.
    for (std::size_t i = _generatedItems.size(); i-- > 0;) {
        GalleryItem* cell = _generatedItems[i].Get();
        if (!cell) continue;
        cell->Owner().SetActive(false);
        GetScene().Destroy(cell->Owner());
    }
    _generatedItems.clear();
}

// Draws one texel per cell of the level's chunk definition. The result is null when the level's
// object or its BonusChunk is missing, or when the definition does not parse. The cache is keyed
// by LevelTexture, so levels with the same name share one picture.
engine::TexturePtr CollectionPopup::PictureOf(engine::ObjectId level) {
    engine::GameObject* source = GetScene().Find(level);
    auto* bonus = source ? source->GetComponent<BonusChunk>() : nullptr;
    if (!bonus) return nullptr;
    if (auto it = pictures_.find(bonus->LevelTexture()); it != pictures_.end()) return it->second;
    ChunkConfig config;
    std::string error;
    engine::TexturePtr picture;
    if (ParseChunkConfig(bonus->Definition(), true, config, error)) {
        engine::Bitmap pixels;
        pixels.width = config.columns;
        pixels.height = config.rows;
        pixels.rgba.assign(static_cast<std::size_t>(config.columns * config.rows) * 4, 0);
        for (int r = 0; r < config.rows; ++r)
            for (int c = 0; c < config.columns; ++c) {
                if (config.At(r, c) == 0) continue;  // an empty cell is see-through
                const glm::vec3 rgb = glm::clamp(config.ColorAt(r, c), glm::vec3(0.0f), glm::vec3(1.0f));
                // Rows follow one another at four bytes a texel: with 10 columns, row 2, column 3
                // starts at byte (2 * 10 + 3) * 4 = 92.
                std::uint8_t* px = &pixels.rgba[static_cast<std::size_t>(r * config.columns + c) * 4];
                // Adding 0.5 rounds instead of truncating: 0.5 becomes 128, and 1.0 gives 255.5,
                // stored as 255. The clamp above keeps the result within a byte.
                for (int k = 0; k < 3; ++k) px[k] = static_cast<std::uint8_t>(rgb[k] * 255.0f + 0.5f);
                px[3] = 255;
            }
        picture = engine::Texture::Make(std::move(pixels), engine::TextureFilter::Nearest);
    } else {
        engine::Log::Warningf("picture {}: {}; showing the closed look", bonus->LevelTexture(), error);
    }
    // A failed parse is stored too, as null, so it is neither retried nor logged again for this
    // name.
    pictures_[bonus->LevelTexture()] = picture;
    return picture;
}

// Leaves the gallery empty when the template cell or the ChunkManager is missing. Without a
// PlayerManager the cells still appear, but none counts as won.
void CollectionPopup::GenerateItems() {
    ClearItems();
    GalleryItem* link = _itemLink.Get();
    auto* flow = ChunkManager::Instance();
    auto* players = PlayerManager::Instance();
    if (!link || !flow) return;
    const std::vector<std::string> won = players ? players->UnlockedBonuses() : std::vector<std::string>{};
    const auto levels = flow->BonusFlow();  // a copy: reading pictures never changes the flow
    for (std::size_t i = 0; i < levels.size(); ++i) {
        engine::GameObject* source = GetScene().Find(levels[i]);
        auto* bonus = source ? source->GetComponent<BonusChunk>() : nullptr;
        const std::string name = bonus ? bonus->LevelTexture() : std::string();
        engine::GameObject& o = GetScene().Instantiate(link->Owner(), link->Owner().Parent());
        o.SetName(std::to_string(i));
        o.SetActive(true);
        o.SetLocalScale(engine::Vec3(1.0f));
        auto* cell = o.GetComponent<GalleryItem>();
        if (!cell) continue;
        // The copy's button calls its own cell, not the template's.
        if (auto* button = o.GetComponent<engine::Button>()) {
            engine::ComponentHandle<GalleryItem> handle(cell);
            button->AddListener("OnClickImage", [handle] {
                if (GalleryItem* c = handle.Get()) c->OnClickImage();
            });
        }
        const bool opened = bonus && std::find(won.begin(), won.end(), name) != won.end();
        const engine::TexturePtr picture = PictureOf(levels[i]);
        cell->Init(opened, picture, name);
        // A won picture without pixels gets no zoom either; OnClickImage checks for the empty
        // function.
        if (opened && picture)
            cell->onClick = [this, picture] { Zoom(true, picture); };
        else
            cell->onClick = {};
        _generatedItems.emplace_back(cell);
    }
}

// Both directions set inTransition, and the end of the scale tween clears it. Calls made meanwhile
// are dropped, not queued.
void CollectionPopup::Zoom(bool zoomIn, const engine::TexturePtr& texture) {
    if (inTransition) return;
    engine::RectTransform* root = zoomRoot.Get();
    engine::Image* fade = backFade.Get();
    if (!root || !fade) return;
    inTransition = true;
    auto& tweens = engine::Engine::Get().GetTweens();
    // The tween callbacks hold handles instead of raw pointers, so one that runs after its
    // component is gone does nothing.
    engine::ComponentHandle<CollectionPopup> self(this);
    engine::ComponentHandle<engine::Image> fadeHandle(fade);
    auto fadeTo = [&](const engine::Color& from, const engine::Color& to) {
        tweens.Cancel(fade->Owner());
        fade->color = from;
        tweens.Color(&fade->Owner(), from, to, FADE_SECONDS, [fadeHandle](const engine::Color& c) {
            if (engine::Image* f = fadeHandle.Get()) f->color = c;
        });
    };
    if (zoomIn) {
        fade->Owner().SetActive(true);
        fadeTo(startColor, zoomColor);
        if (engine::Image* image = zoomImage.Get(); image && texture) {
            engine::Vec2 size{static_cast<float>(texture->Width()) * ZOOM_TEXEL,
                              static_cast<float>(texture->Height()) * ZOOM_TEXEL};
            // A picture wider or taller than the screen at this scale is fitted instead.
            const float fit = std::min({1.0f, zoomMaxSize.x / size.x, zoomMaxSize.y / size.y});
            size *= fit;
            if (auto* rect = image->Owner().GetComponent<engine::RectTransform>()) rect->sizeDelta = size;
            root->sizeDelta = size + engine::Vec2(40.0f);
            image->texture = texture;
        }
        root->Owner().SetLocalScale(engine::Vec3(0.0f));
        tweens.Cancel(root->Owner());
        tweens.Scale(root->Owner(), engine::Vec3(1.0f), ZOOM_SECONDS)
            .SetEase(engine::Ease::OutBack)
            .SetOnComplete([self] {
                if (CollectionPopup* p = self.Get()) p->inTransition = false;
            });
    } else {
        tweens.Cancel(root->Owner());
        tweens.Scale(root->Owner(), engine::Vec3(0.0f), ZOOM_SECONDS)
            .SetEase(engine::Ease::InBack)
            .SetOnComplete([self, fadeHandle] {
                if (CollectionPopup* p = self.Get()) p->inTransition = false;
                // The fade's object is switched off only here, after the picture has shrunk; its
                // shorter colour tween needs it active until then.
                if (engine::Image* f = fadeHandle.Get()) f->Owner().SetActive(false);
            });
        fadeTo(zoomColor, startColor);
    }
}

void CollectionPopup::ClosePicture() {
    Zoom(false, nullptr);
}

void CollectionPopup::ClosePopup() {
    SoundManager::Click();
    if (auto* popups = GUIPopupManager::Instance()) popups->CloseCurrentPopup();
}

// Reads x alone because the zoom scales all axes alike: 0 is closed and 1 is open, with values
// above 1 possible while OutBack overshoots.
float CollectionPopup::ZoomScale() const {
    const engine::RectTransform* root = zoomRoot.Get();
    return root ? root->Owner().LocalScale().x : 0.0f;
}

}  // namespace game
