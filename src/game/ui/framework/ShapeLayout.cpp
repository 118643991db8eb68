/*
 * Compares the canvas's present shape with the last one applied and calls the layout callback only
 * on a difference or when forced.
 */
#include "game/ui/framework/ShapeLayout.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/TextShaper.hpp"
#include "engine/ui/UiCanvas.hpp"
#include "game/publisher/PublisherKit.hpp"

namespace game {

const engine::UiCanvas* ShapeLayout::Canvas() const {
    for (const engine::GameObject* o = &Owner(); o; o = o->Parent())
        if (const auto* canvas = o->GetComponentExact<engine::UiCanvas>()) return canvas;
    return nullptr;
}

void ShapeLayout::Refresh(bool force) {
    if (!arrange) return;
    const engine::UiCanvas* canvas = Canvas();
    // Starting from the applied shape keeps its text direction when the language is not read, so
    // that field cannot cause a difference.
    LayoutShape shape = applied_;
    shape.wide = canvas && canvas->Wide();
    shape.size = canvas ? canvas->Size() : engine::Vec2(0.0f);
    // The language is read only when something may change: it is a string.
    if (force || !arranged_ || shape.wide != applied_.wide)
        shape.rightToLeft = engine::LanguageWritesRightToLeft(PublisherKit::textLanguage());
    if (arranged_ && !force && shape == applied_) return;
    // Stored before the callback, so Applied() already gives the new shape inside it.
    applied_ = shape;
    arranged_ = true;
    arrange(shape);
}

}  // namespace game
