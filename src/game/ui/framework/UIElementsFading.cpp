/*
 * Fades a group of images and texts by alpha alone, at once or over timer seconds. Both directions
 * go through FadeTo, and dead handles are skipped.
 */
#include "game/ui/framework/UIElementsFading.hpp"

#include "engine/core/Engine.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiTweens.hpp"

namespace game {

// Fading in means going to transparent here. isFaded is set at once, before the tweens end.
void UIElementsFading::FadeIn(bool immediately) {
    FadeTo(immediately, 0.0f, 0.0f);
    isFaded = true;
}

void UIElementsFading::FadeOut(bool immediately, bool halfAlpha) {
    // The half setting affects images only; texts still go to full alpha.
    FadeTo(immediately, halfAlpha ? 0.5f : 1.0f, 1.0f);
    isFaded = false;
}

void UIElementsFading::FadeTo(bool immediately, float imageAlpha, float textAlpha) {
    // All cancelling comes before the first new tween: it works per object, so an image and a text
    // on one object would otherwise stop each other.
    if (!immediately) CancelTweens();
    for (const auto& handle : images) {
        engine::Image* image = handle.Get();
        if (!image) continue;
        // Starts from the present colour, so red, green and blue stay as they are.
        engine::Color target = image->color;
        target.a = imageAlpha;
        if (immediately)
            image->color = target;
        else
            engine::UiTweens::ImageColor(*image, target, timer);
    }
    for (const auto& handle : texts) {
        engine::Text* text = handle.Get();
        if (!text) continue;
        engine::Color target = text->color;
        target.a = textAlpha;
        if (immediately)
            text->color = target;
        else
            engine::UiTweens::TextColor(*text, target, timer);
    }
}

void UIElementsFading::CancelTweens() {
    auto& tweens = engine::Engine::Get().GetTweens();
    for (const auto& handle : images)
        if (engine::Image* image = handle.Get()) tweens.Cancel(image->Owner());
    for (const auto& handle : texts)
        if (engine::Text* text = handle.Get()) tweens.Cancel(text->Owner());
}

}  // namespace game
