/*
 * Builds a popup with a coin balance, a scrolling grid of items and two buttons, and arranges it
 * in a tall or a wide form. The grid receives two hidden templates, a regular cell and a
 * placeholder, and the popup gets pointers to their SpongeItem components. Sizes and positions set
 * while building match the tall form. The layout function sets them again on each run, because the
 * canvas can change from one form to the other.
 */
#include "app/scene/InterfaceLayouts.hpp"
#include "app/scene/PopupFrame.hpp"
#include "game/ui/framework/ShapeLayout.hpp"
#include "game/ui/popups/ShopPopup.hpp"
#include "game/ui/popups/SpongeItem.hpp"

namespace app::layout {

game::ShopPopup& BuildShopPopup(engine::Scene& scene, GameObject& canvas) {
    return BuildPopup<game::ShopPopup>(
        scene, canvas, "ShopPopup", {980.0f, 1560.0f}, "ClosePopup", &game::ShopPopup::ClosePopup,
        [&scene](game::ShopPopup& popup, const PopupFrame& frame) {
            GameObject& root = frame.root;
            GameObject& title = PopupTitle(scene, root, "SHOP", "shopText", -frame.size.y * 0.5f + 110.0f);
            // What the player can spend, at the panel's top left beside the title.
            const CoinsBalance balance = BuildCoinsBalance(scene, root, {0.5f, 0.5f}, {0.0f, 0.0f});

            // Three cells a row, each 240 high with 40 between rows: the scroll rule counts on it.
            const Vec2 viewSize{900.0f, 900.0f};
            // Three cells of 260 and two gaps of 40 take 860 of the 900 width, and the remaining
            // 40 is for padding. Cell height and row gap come from the popup's own fields, so its
            // scrolling and the grid use the same numbers.
            GameObject& content =
                ScrollGrid(scene, root, viewSize, -600.0f, {260.0f, static_cast<float>(popup.gridSize)},
                           {40.0f, static_cast<float>(popup.gridSpaceY)}, {20.0f, 40.0f, 20.0f, 40.0f});
            popup.conterRect = content.GetComponent<engine::RectTransform>();
            // The content's parent is the view that shows part of it, so the popup knows both the
            // full and the visible area.
            popup.scrollSize = content.Parent()->GetComponent<engine::RectTransform>();

            const Color frameColor{0.90f, 0.93f, 0.98f, 1.0f}, selected{1.0f, 0.93f, 0.68f, 1.0f};
            GameObject& cell = Element(scene, "cellTemplate", content);
            // The image is fully transparent and there to take taps for the whole cell; the
            // visible parts below are created with taps off.
            AddImage(cell, "white", Color(1.0f, 1.0f, 1.0f, 0.0f), true);
            cell.AddComponent<engine::Button>();
            auto& item = cell.AddComponent<game::SpongeItem>();
            item.frameColor = frameColor;
            item.selectedFrameColor = selected;
            // Children added later lie over earlier ones. The order is therefore highlight, frame,
            // picture, lock, and changing it would change what covers what.
            GameObject& highlight = Element(scene, "selectedFrame", cell);
            Rect(highlight).Stretch({12.0f, 12.0f});
            AddImage(highlight, "panel", GOLD, false);
            GameObject& frameObject = Element(scene, "frame", cell);
            Rect(frameObject).Stretch();
            item.frame = &AddImage(frameObject, "panel", frameColor, false);
            GameObject& picture = Element(scene, "picture", cell);
            Rect(picture).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}, {200.0f, 200.0f});
            item.itemSprite = &AddImage(picture, "white", WHITE, false);
            item.itemLockedRoot = Lock(scene, cell).Id();
            item.selectedFrame = highlight.Id();
            highlight.SetActive(false);
            Bind(cell, "OnItemClicked", item, &game::SpongeItem::OnItemClicked);
            // The template itself stays hidden, so a copy made from it has to be activated before
            // it shows.
            cell.SetActive(false);
            popup._spongeItemLink = &item;

            // The last cell: more skins to come. It takes taps (so a drag can start on it) and
            // does nothing with them.
            GameObject& fake = Element(scene, "placeholderTemplate", content);
            AddImage(fake, "panel", Color(0.90f, 0.93f, 0.98f, 0.6f), true);
            // None of this item's fields are set, because the placeholder has no picture, lock or
            // highlight to point to.
            auto& fakeItem = fake.AddComponent<game::SpongeItem>();
            GameObject& more = Label(scene, "more", fake, "?", 110.0f, EDGE);
            Rect(more).Stretch();
            fake.SetActive(false);
            popup._fakeItemLink = &fakeItem;

            // AmountButton hands back the amount's text and the button's face through these two,
            // so they can be stored only after the call.
            engine::Text* cost = nullptr;
            engine::Image* unlockFace = nullptr;
            GameObject& unlock = AmountButton(scene, "unlockButton", root, "UNLOCK", "unlockRandomBtn", "UiCoin", GREEN,
                                              {720.0f, 170.0f}, 440.0f, cost, unlockFace);
            Bind(unlock, "OnUnlockRandomClicked", popup, &game::ShopPopup::OnUnlockRandomClicked);
            popup.charCost = cost;
            popup.unlockBtnImage = unlockFace;
            // The popup gets both face colours, the usual green and a grey, to switch between on
            // unlockBtnImage.
            popup.canClickUnlock = GREEN;
            popup.cantClickUnlock = Color(0.62f, 0.66f, 0.74f, 1.0f);

            engine::Text* coins = nullptr;
            engine::Image* videoFace = nullptr;
            GameObject& video = AmountButton(scene, "videoButton", root, "FREE", "freeCoinsBtn", "UiVideo", ACCENT,
                                             {560.0f, 150.0f}, 640.0f, coins, videoFace);
            Bind(video, "OnVideoWatchForCoinsClicked", popup, &game::ShopPopup::OnVideoWatchForCoinsClicked);
            popup.videoCoins = coins;
            popup.videoAvailableRoots = {video.Id()};
            // Both buttons are listed together so that the popup can lock them as a pair.
            popup.lockButtons = {unlock.GetComponent<engine::Button>(), video.GetComponent<engine::Button>()};

            // Wide: a lower panel, the grid at its left two rows high, the buttons at its right.
            GameObject& panel = frame.panel;
            GameObject& view = *content.Parent();
            const Vec2 tall = frame.size, wide{1500.0f, 860.0f};
            // This replaces the arrangement BuildPopup installed instead of wrapping it; fitting
            // still happens through ResizePanel. The scene objects are captured by reference and
            // must live as long as the layout, while the sizes and the balance are copied because
            // they are locals of this call.
            root.GetComponent<game::ShapeLayout>()->arrange = [&root, &panel, &title, &view, &unlock, &video, tall,
                                                               wide, balance](game::LayoutShape shape) {
                const Vec2 size = shape.wide ? wide : tall;
                // The scale must be worked out from the size of the current form, so this is
                // passed size and not frame.size.
                ResizePanel(root, panel, size, shape);
                const float top = -size.y * 0.5f;
                // The balance at the panel's top: left of the title (tall), over the buttons (wide).
                std::vector<game::ScreenItemTransition> still;
                const Vec2 middle{0.5f, 0.5f};
                // The pivot is at the right edge. Tall, the balance ends at -490 + 340 = -150 and
                // so spans -480 to -150. Wide, it spans 295 to 625, centred on 460 like the
                // buttons below it.
                PlaceCoinsBalance(balance,
                                  {middle,
                                   {1.0f, 0.0f},
                                   shape.wide ? Vec2{625.0f, top + 50.0f} : Vec2{-size.x * 0.5f + 340.0f, top + 50.0f},
                                   {330.0f, 120.0f}},
                                  still);
                if (!shape.wide) {
                    Rect(title).anchoredPosition = {0.0f, top + 110.0f, 0.0f};
                    // The view's pivot is its top edge, so it covers -600 to 300. The unlock
                    // button then covers 355 to 525 and the video button 565 to 715, inside the
                    // panel's lower edge at 780.
                    Rect(view).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.0f}, {0.0f, -600.0f, 0.0f}, {900.0f, 900.0f});
                    Rect(unlock).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 440.0f, 0.0f}, {720.0f, 170.0f});
                    Rect(video).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 640.0f, 0.0f}, {560.0f, 150.0f});
                    return;
                }
                Rect(title).anchoredPosition = {-270.0f, top + 100.0f, 0.0f};
                // The top is at -430 + 180 = -250 and the bottom at 370. Two rows of 240 with a
                // gap of 40 need 520 of the 620, and the rest is for padding. Across, the view
                // spans -720 to 180.
                Rect(view).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.0f}, {-270.0f, top + 180.0f, 0.0f},
                               {900.0f, 620.0f});
                // The button narrows from 720 to 560 to fit the column right of the grid, from 180
                // to 740 in a panel that ends at 750.
                Rect(unlock).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {460.0f, -40.0f, 0.0f}, {560.0f, 170.0f});
                Rect(video).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {460.0f, 160.0f, 0.0f}, {560.0f, 150.0f});
            };
        });
}

}  // namespace app::layout
