/*
 * Builds three settings rows, for sound, vibration and privacy, and arranges them for either
 * reading direction. Creating a row records its label, control and height in a list. The layout
 * function then keeps a copy of that list and uses it to place both ends of each row whenever it
 * runs. It wraps the arrangement BuildPopup installed, so fitting to the canvas still happens
 * first.
 */
#include <vector>

#include "app/scene/InterfaceLayouts.hpp"
#include "app/scene/PopupFrame.hpp"
#include "game/ui/framework/ShapeLayout.hpp"
#include "game/ui/popups/SettingsPopup.hpp"
#include "game/ui/popups/SoundsController.hpp"
#include "game/ui/popups/VibroController.hpp"

namespace app::layout {

game::SettingsPopup& BuildSettingsPopup(engine::Scene& scene, GameObject& canvas) {
    return BuildPopup<game::SettingsPopup>(
        scene, canvas, "SettingsPopup", {860.0f, 820.0f}, "CloseClicked", &game::SettingsPopup::CloseClicked,
        [&scene](game::SettingsPopup& popup, const PopupFrame& frame) {
            GameObject& root = frame.root;
            const Vec2 size = frame.size;
            GameObject& title = Label(scene, "title", root, "SETTINGS", 84.0f, INK, "settingsText");
            Rect(title).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -size.y * 0.5f + 110.0f, 0.0f},
                            {600.0f, 110.0f});

            // Each row: its label at the start of the line, its control at the end (both
            // placed by the layout for the language's direction, below).
            struct Row {
                GameObject* label;
                GameObject* control;
                float y;
            };
            std::vector<Row> rows;
            auto row = [&](const std::string& labelName, const std::string& caption, const std::string& key, float y) {
                GameObject& label = Label(scene, labelName, root, caption, 60.0f, INK, key);
                // The control stays null until the caller fills it in. The layout dereferences it,
                // so each row needs a control before the content returns.
                rows.push_back({&label, nullptr, y});
                return &label;
            };
            auto toggle = [&](const std::string& name, float y) -> GameObject& {
                GameObject& o = Element(scene, name, root);
                // With the pivot on its right edge, the toggle ends at 860 / 2 - 70 = 360, which
                // is 70 units inside the panel.
                Rect(o).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {1.0f, 0.5f}, {size.x * 0.5f - 70.0f, y, 0.0f},
                            {240.0f, THUMB});
                AddImage(o, "UiTogglerOn", ACCENT, true);
                o.AddComponent<engine::Button>();
                // The toggle joins the row added last, so row() must be called before toggle(),
                // and with the same y.
                rows.back().control = &o;
                return o;
            };
            row("soundLabel", "SOUND", "soundText", -120.0f);
            GameObject& sound = toggle("soundToggle", -120.0f);
            // The controller lives on the toggle itself and needs its image, which toggle() has
            // already added.
            auto& sounds = sound.AddComponent<game::SoundsController>();
            sounds._image = sound.GetComponent<engine::Image>();
            Bind(sound, "SoundChangeClicked", sounds, &game::SoundsController::SoundChangeClicked);

            row("vibroLabel", "VIBRATION", "vibroText", 40.0f);
            GameObject& vibro = toggle("vibroToggle", 40.0f);
            auto& vibros = vibro.AddComponent<game::VibroController>();
            vibros._image = vibro.GetComponent<engine::Image>();
            Bind(vibro, "OnVibroChangeClick", vibros, &game::VibroController::OnVibroChangeClick);

            GameObject* privacyLabel = row("privacyLabel", "PRIVACY", "privacyText", 200.0f);
            GameObject& privacy =
                TextButton(scene, "privacyButton", root, "MANAGE", ACCENT, {330.0f, THUMB}, "privacyBtn");
            // This row's control is a text button rather than a toggle, so it is recorded by hand.
            // It gets no position here; the layout sets it.
            rows.back().control = &privacy;
            Bind(privacy, "ShowGDRP", popup, &game::SettingsPopup::ShowGDRP);
            // Both the label and the button are listed, so the popup can treat the whole row as
            // one.
            popup._gdprRoots = {privacyLabel->Id(), privacy.Id()};

            // Right to left, a row reads from the right: its label there, its control at the left.
            auto& layout = *root.GetComponent<game::ShapeLayout>();
            // Everything is captured by value because the function outlives this content call. The
            // old arrange is copied into fit before the assignment replaces it, so the call below
            // reaches the original and not itself. BuildPopup refreshes the layout after the
            // content, which gives the rows their first placement.
            layout.arrange = [size, rows, fit = layout.arrange](game::LayoutShape shape) {
                fit(shape);
                const float side = shape.rightToLeft ? -1.0f : 1.0f;
                for (const Row& r : rows) {
                    engine::Text& text = *r.label->GetComponent<engine::Text>();
                    text.style.align = shape.rightToLeft ? engine::TextAlign::Right : engine::TextAlign::Left;
                    // Left to right, the label starts at -360 and, being 380 wide, ends at 20.
                    // Right to left, it is mirrored and spans -20 to 360.
                    Rect(*r.label).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {shape.rightToLeft ? 1.0f : 0.0f, 0.5f},
                                       {-side * (size.x * 0.5f - 70.0f), r.y, 0.0f}, {380.0f, 100.0f});
                    engine::RectTransform& control = Rect(*r.control);
                    // The pivot is on the control's outer edge, so controls of different widths
                    // line up. Left to right, a toggle spans 120 to 360 and the wider privacy
                    // button 30 to 360, which clears the label's end at 20 by 10 units.
                    control.pivot = {shape.rightToLeft ? 0.0f : 1.0f, 0.5f};
                    control.anchoredPosition = {side * (size.x * 0.5f - 70.0f), r.y, 0.0f};
                }
            };
        });
}

}  // namespace app::layout
