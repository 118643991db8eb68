/*
 * Plays the picture gallery through the real interface: pictures are won through the player's
 * progress, the popup is opened by its button, and cells are tapped with pointer events. Winning a
 * picture unlocks the cell of the same index, counted from 0, and tapping that cell zooms its
 * picture over a coloured fade. A zoom takes 0.3 s, during which other requests are dropped, so
 * tests run 0.35 s before checking its result. StartGallery must come first, and wins come before
 * Open when the cells are to show them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/board/BonusChunk.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"
#include "game/ui/popups/CollectionPopup.hpp"
#include "support/InterfaceFixture.hpp"

using namespace game;
using testing_support::Level;
using testing_support::PictureLevel;

namespace {

// Helpers reach the popup through the scene, so they work only after StartGallery. A failed ASSERT
// inside Open or Close returns from that helper alone; the test body goes on.
class CollectionPopupTest : public testing_support::InterfaceFixture {
protected:
    // Three picture levels: 3 x 2, 12 x 16 and 40 x 2 texels.
    void StartGallery() {
        const std::string wide(40, '#');
        std::vector<std::string> tall(16, std::string(12, '#'));
        // The start mark replaces one cell, so the picture keeps its 12 x 16 size. The wide
        // picture does the same with its first character.
        tall[0][0] = 'S';
        StartInterface(
            Start()
                .Ordinary({Level({"S##"}), Level({"S###"})})
                .Pictures(
                    {PictureLevel({"S##", "###"}), PictureLevel(tall), PictureLevel({"S" + wide.substr(1), wide})}, 2));
    }
    CollectionPopup& Gallery() { return *Find("CollectionPopup")->GetComponent<CollectionPopup>(); }
    void Open() {
        ASSERT_TRUE(Tap("MainScreen/galleryButton"));
        Run(0.5f);
        ASSERT_EQ(GUIPopupManager::Instance()->CurrentPopup(), &Gallery());
    }
    void Close() {
        ASSERT_TRUE(Tap("CollectionPopup/closeButton"));
        Run(0.6f);
    }
    // Uses at(), so an index without a generated cell throws instead of reading past the end.
    GalleryItem& Cell(std::size_t i) { return *Gallery()._generatedItems.at(i).Get(); }
    // Presses and releases at the centre of the cell's rectangle on screen, which makes a tap at
    // one point. The frame afterwards lets the interface react.
    void TapCell(std::size_t i) {
        const engine::Rect r = Cell(i).Owner().GetComponent<engine::RectTransform>()->ScreenRect();
        const engine::Vec2 p{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        events->PointerDown(0, p);
        events->PointerUp(0, p);
        RunFrames(1);
    }
    engine::GameObject& Fade() { return Gallery().backFade.Get()->Owner(); }
    engine::Vec2 ZoomSize() {
        return Gallery().zoomImage.Get()->Owner().GetComponent<engine::RectTransform>()->sizeDelta;
    }
    void Win(int picture) { PlayerManager::Instance()->UnlockNewBonusLevel("Picture " + std::to_string(picture)); }
};

// Only picture 1 is won, so cell 0 must stay locked with its sprite hidden, while cell 1 carries a
// texture of one texel per cell, 12 x 16. Nearest filtering keeps those texels sharp when
// enlarged.
TEST_F(CollectionPopupTest, EveryPictureHasACellWonOnesShowTheirPicture) {
    StartGallery();
    Win(1);
    Open();
    ASSERT_EQ(Gallery()._generatedItems.size(), 3u);
    EXPECT_TRUE(Cell(0).Locked());
    EXPECT_FALSE(Cell(0).itemSprite.Get()->Owner().ActiveSelf());
    EXPECT_FALSE(Cell(1).Locked());
    const engine::Image* picture = Cell(1).itemSprite.Get();
    ASSERT_TRUE(picture->texture);
    EXPECT_EQ(picture->texture->Width(), 12);
    EXPECT_EQ(picture->texture->Height(), 16);
    EXPECT_EQ(picture->texture->Filter(), engine::TextureFilter::Nearest);
    TapCell(0);
    EXPECT_FALSE(Gallery().inTransition) << "a picture not yet won does not zoom";
    EXPECT_FLOAT_EQ(Gallery().ZoomScale(), 0.0f);
}

TEST_F(CollectionPopupTest, AWonPictureZoomsInAndOutAndRequestsDuringAZoomAreDropped) {
    StartGallery();
    Win(1);
    Open();
    TapCell(1);
    EXPECT_TRUE(Gallery().inTransition);
    EXPECT_TRUE(Fade().ActiveSelf());
    // 12 x 50 is 600 and 16 x 50 is 800.
    EXPECT_EQ(ZoomSize(), engine::Vec2(600.0f, 800.0f)) << "12 x 16 texels at 50 each";
    // Had this request been accepted or queued, the scale would not rest at 1 after the 0.35 s
    // below.
    Gallery().ClosePicture();  // within 0.3 s: dropped
    Run(0.35f);
    EXPECT_FLOAT_EQ(Gallery().ZoomScale(), 1.0f);
    EXPECT_FALSE(Gallery().inTransition);
    EXPECT_EQ(Fade().GetComponent<engine::Image>()->color, Gallery().zoomColor);
    ASSERT_TRUE(Tap("CollectionPopup/zoomRoot"));
    Run(0.35f);
    EXPECT_FLOAT_EQ(Gallery().ZoomScale(), 0.0f);
    EXPECT_FALSE(Fade().ActiveSelf());
}

// At 50 per texel this 40 x 2 picture would be 2000 x 100, so its width is cut to the limit. The
// height follows from the shape: 40 / 2 is 20, so it is the width divided by 20.
TEST_F(CollectionPopupTest, APictureWiderThanTheScreenIsFittedWhenZoomed) {
    StartGallery();
    Win(2);
    Open();
    Gallery().Zoom(true, Cell(2).itemSprite.Get()->texture);
    const engine::Vec2 size = ZoomSize();
    EXPECT_FLOAT_EQ(size.x, Gallery().zoomMaxSize.x);
    EXPECT_FLOAT_EQ(size.y, size.x / 20.0f) << "its shape kept";
}

// Closing while zoomed, or a zoom whose tween was cut short, must not show on the next opening.
TEST_F(CollectionPopupTest, EveryOpeningStartsZoomedOut) {
    StartGallery();
    Win(1);
    Open();
    TapCell(1);
    Run(0.1f);
    // Cancelled 0.1 s into a 0.3 s zoom, so the tween never reaches its end. The next opening must
    // therefore reset the scale, the transition flag and the fade itself.
    engine::Engine::Get().GetTweens().Cancel(Gallery().zoomRoot.Get()->Owner());  // cut short
    Gallery().Hide(true);
    GUIPopupManager::Instance()->CloseCurrentPopup();
    Run(0.6f);
    Open();
    EXPECT_FLOAT_EQ(Gallery().ZoomScale(), 0.0f);
    EXPECT_FALSE(Gallery().inTransition);
    EXPECT_FALSE(Fade().ActiveSelf());
    // A transition flag left set would make this tap be dropped.
    TapCell(1);
    Run(0.35f);
    EXPECT_FLOAT_EQ(Gallery().ZoomScale(), 1.0f) << "and zooms again";
}

// The flag goes up with the first won picture and down when the gallery opens. The second win
// comes after that and must leave the badge hidden.
TEST_F(CollectionPopupTest, TheBadgeShowsAfterTheFirstWonPictureUntilTheGalleryOpens) {
    StartGallery();
    engine::GameObject* badge = Find("MainScreen/galleryBadge");
    EXPECT_FALSE(badge->ActiveSelf());
    Win(0);
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_TRUE(CollectionPopup::IsNewItemOpened());
    Open();
    EXPECT_FALSE(CollectionPopup::IsNewItemOpened());
    Close();
    EXPECT_FALSE(badge->ActiveSelf());
    Win(1);
    EXPECT_FALSE(badge->ActiveSelf()) << "only the first picture raises the flag";
}

TEST_F(CollectionPopupTest, APictureLevelWithoutItsPictureShowsTheClosedLook) {
    StartGallery();
    // Empties the level's data before the gallery opens. The level still counts as won, but its
    // cell has no picture to build and so must look and act locked.
    Scene().Find(ChunkManager::Instance()->BonusFlow()[1])->GetComponent<BonusChunk>()->chunkJson = "{}";
    Win(1);
    Open();
    EXPECT_TRUE(Cell(1).Locked());
    TapCell(1);
    EXPECT_FLOAT_EQ(Gallery().ZoomScale(), 0.0f);
    EXPECT_FALSE(Gallery().inTransition);
}

}  // namespace
