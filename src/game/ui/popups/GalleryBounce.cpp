/*
 * Keeps the badge in step with the stored new-picture flag by listening to CollectionPopup's event
 * while enabled.
 */
#include "game/ui/popups/GalleryBounce.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "game/ui/popups/CollectionPopup.hpp"

namespace game {

void GalleryBounce::OnEnable() {
    token_ = CollectionPopup::OnCollectionUpdated().Subscribe([this] { OnCollectionUpdated(); });
    // Catches up at once, since the flag may have changed while nothing was subscribed here.
    OnCollectionUpdated();
}

void GalleryBounce::OnDisable() {
    CollectionPopup::OnCollectionUpdated().Unsubscribe(token_);
    token_ = 0;
}

void GalleryBounce::RemapReferences(const engine::ObjectRemap& remap) {
    engine::Remap(remap, notifyRoot);
}

void GalleryBounce::OnCollectionUpdated() {
    Owner().SetLocalScale(engine::Vec3(1.0f));
    if (engine::GameObject* badge = GetScene().Find(notifyRoot)) badge->SetActive(CollectionPopup::IsNewItemOpened());
}

}  // namespace game
