#include <cmath>

#include "UiFixture.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/UiCanvas.hpp"

namespace engine::testing {
namespace {

class UiCanvasTest : public UiTest {
protected:
    UiCanvasTest() { batch.Reserve(256); }
    // The screen rectangle of quad q of the batch, and its colour and uv.
    Rect Quad(std::size_t q) const {
        const auto& v = batch.Vertices();
        // Vertex 0 of a quad is its top left corner and vertex 3 the opposite one, so their
        // difference is the size. Quad 1, for example, is read from vertices 4 and 7.
        return {v[q * 4].position.x, v[q * 4].position.y, v[q * 4 + 3].position.x - v[q * 4].position.x,
                v[q * 4 + 3].position.y - v[q * 4].position.y};
    }
    Rect Uv(std::size_t q) const {
        const auto& v = batch.Vertices();
        return {v[q * 4].uv.x, v[q * 4].uv.y, v[q * 4 + 3].uv.x - v[q * 4].uv.x, v[q * 4 + 3].uv.y - v[q * 4].uv.y};
    }
    // The first corner speaks for the whole quad.
    Color ColorOf(std::size_t q) const { return batch.Vertices()[q * 4].color; }
    std::size_t Quads() const { return batch.Vertices().size() / 4; }
    void Draw() {
        batch.Clear();
        canvas->Draw(atlas, batch);
    }

    UiAtlas atlas = TinyAtlas();
    SpriteBatch batch;
};

TEST_F(UiCanvasTest, TheReferenceLayoutScalesToEveryScreen) {
    struct Case {
        Vec2 screen;
        float match, scale;
    };
    // The reference is 1080 x 1920. On 1080 x 3840 the width ratio is 1 and the height ratio 2;
    // halfway between them is the geometric mean, sqrt(1 x 2), not the average 1.5.
    const Case cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},
        {{540, 960}, 0.5f, 0.5f},
        {{1080, 3840}, 0.0f, 1.0f},  // fit the width
        {{1080, 3840}, 1.0f, 2.0f},  // fit the height
        {{1080, 3840}, 0.5f, std::sqrt(2.0f)},
        {{0, 0}, 0.5f, 1.0f},  // a window not yet sized
    };
    for (const Case& c : cases) {
        canvas->SetScreenSize(c.screen);
        // The match is changed after the screen size, so Scale has to take it up without another
        // SetScreenSize.
        canvas->match = c.match;
        EXPECT_NEAR(canvas->Scale(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST_F(UiCanvasTest, OnWideScreensAPortraitCanvasKeepsToAColumnInTheMiddle) {
    canvas->match = 0.0f;
    canvas->maxAspect = 9.0f / 16.0f;
    RectTransform& corner = Element("corner", nullptr, {1, 0}, Vec3(0), {108, 108});
    struct Case {
        Vec2 screen;
        Rect area;
    };
    const Case cases[] = {
        {{1280, 800}, {415, 0, 450, 800}},            // a desktop page
        {{844, 390}, {312.3125f, 0, 219.375f, 390}},  // a landscape phone
        {{540, 960}, {0, 0, 540, 960}},               // portrait screens keep their whole width
        {{390, 844}, {0, 0, 390, 844}},
    };
    for (const Case& c : cases) {
        canvas->SetScreenSize(c.screen);
        const Rect area = canvas->Area();
        ExpectRect(area, c.area.x, c.area.y, c.area.w, c.area.h, "area");
        const float s = c.area.w / 1080.0f;
        EXPECT_NEAR(canvas->Scale(), s, 1e-5f);
        ExpectRect(corner.ScreenRect(), c.area.x + c.area.w - 108 * s, 0, 108 * s, 108 * s, "the top right corner");
    }
    canvas->maxAspect = 0.0f;  // the whole screen again
    canvas->SetScreenSize({1280, 800});
    ExpectRect(corner.ScreenRect(), 1280 - 128, 0, 128, 128, "whole screen");
}

TEST_F(UiCanvasTest, ImagesDrawSimpleSlicedAndFilled) {
    Image& plain = Picture("plain", nullptr, {0, 0}, Vec3(0), {200, 100});
    plain.color = {1, 0, 0, 1};
    Draw();
    ASSERT_EQ(Quads(), 1u);
    ExpectRect(Quad(0), 0, 0, 100, 50);
    EXPECT_EQ(ColorOf(0), Color(1, 0, 0, 1));

    // Sliced: nine quads; the 10 px border is 5 px on this half-size screen.
    plain.sprite = "panel";
    plain.type = ImageType::Sliced;
    Draw();
    ASSERT_EQ(Quads(), 9u);
    ExpectRect(Quad(0), 0, 0, 5, 5);
    ExpectRect(Quad(4), 5, 5, 90, 40);

    // Filled, a sliced picture: drawn whole over the filled part, so both ends stay rounded
    // (the corner quads keep their size), never narrower than it is high.
    plain.type = ImageType::Filled;
    plain.SetFillAmount(0.75f);
    Draw();
    ASSERT_EQ(Quads(), 9u);
    ExpectRect(Quad(0), 0, 0, 5, 5);
    ExpectRect(Quad(8), 70, 45, 5, 5);
    plain.SetFillAmount(0.01f);
    Draw();
    ExpectRect(Quad(8), 45, 45, 5, 5);

    // Filled, a plain picture: a quarter of the rectangle and of the picture.
    plain.sprite = "white";
    plain.SetFillAmount(0.25f);
    Draw();
    ASSERT_EQ(Quads(), 1u);
    ExpectRect(Quad(0), 0, 0, 25, 50);
    const SpriteFrame* white = atlas.FindSprite("white");
    ASSERT_NE(white, nullptr);
    EXPECT_NEAR(Uv(0).w, white->uv.w * 0.25f, 1e-6f);
    EXPECT_NEAR(Uv(0).x, white->uv.x, 1e-6f);
    // From the right end, and vertically from the bottom.
    plain.fillFromEnd = true;
    Draw();
    ExpectRect(Quad(0), 75, 0, 25, 50);
    plain.fillMethod = FillMethod::Vertical;
    Draw();
    ExpectRect(Quad(0), 0, 37.5f, 100, 12.5f);
}

TEST_F(UiCanvasTest, FillAmountIsClamped) {
    Image& bar = Picture("bar", nullptr, {0, 0}, Vec3(0), {200, 100});
    bar.type = ImageType::Filled;
    // NaN needs a case of its own: every ordered comparison with it is false, so a plain clamp can
    // let it through. EXPECT_FLOAT_EQ never accepts a NaN, so one that leaked would fail here.
    const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {NAN, 0.0f}, {INFINITY, 1.0f}};
    for (auto [in, out] : cases) {
        bar.SetFillAmount(in);
        EXPECT_FLOAT_EQ(bar.FillAmount(), out) << in;
    }
    bar.SetFillAmount(0.0f);
    Draw();
    EXPECT_EQ(Quads(), 0u);  // an empty bar draws nothing at all
}

TEST_F(UiCanvasTest, GroupAlphaTintsAndHiddenElementsDrawNothing) {
    RectTransform& screen = Element("screen", nullptr, {0, 0}, Vec3(0), {400, 400});
    auto& group = screen.Owner().AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    Image& back = Picture("back", &screen.Owner(), {0, 0}, Vec3(0), {10, 10});
    back.color = {1, 1, 1, 0.8f};
    int clicks = 0;
    Button& button = Tappable("button", &screen.Owner(), {0, 0}, {20, 0, 0}, {10, 10}, clicks);
    Picture("gone", &screen.Owner(), {0, 0}, Vec3(0), {10, 10}).Owner().SetActive(false);
    Draw();
    // Only "back" and the button give quads: "screen" carries no image or text, and "gone" is
    // inactive.
    ASSERT_EQ(Quads(), 2u);
    // The group's alpha multiplies the element's own: 0.8 x 0.5 = 0.4 for the image, 1 x 0.5 for
    // the button.
    EXPECT_NEAR(ColorOf(0).a, 0.4f, 1e-6f);
    EXPECT_NEAR(ColorOf(1).a, 0.5f, 1e-6f);

    // Pressed and disabled buttons show their tints.
    button.SetPressed(true);
    Draw();
    // Only red, green and blue are compared, since the group still halves the alpha.
    EXPECT_EQ(Vec3(ColorOf(1)), Vec3(button.pressedTint));
    // The pressed state was not taken back, so the disabled tint has to win over the pressed one.
    button.interactable = false;
    Draw();
    EXPECT_EQ(Vec3(ColorOf(1)), Vec3(button.disabledTint));

    // At zero alpha the elements must be left out of the batch, not added as invisible quads.
    group.alpha = 0.0f;
    Draw();
    EXPECT_EQ(Quads(), 0u);
}

TEST_F(UiCanvasTest, RunTimeTexturesGetTheirOwnDrawRuns) {
    Bitmap pixels;
    pixels.width = 2;
    pixels.height = 2;
    // 2 x 2 pixels of four bytes each.
    pixels.rgba.assign(16, 200);
    const auto picture = Texture::Make(pixels);
    EXPECT_EQ(picture->Filter(), TextureFilter::Nearest);
    Picture("a", nullptr, {0, 0}, Vec3(0), {10, 10});
    Image& shown = Picture("picture", nullptr, {0, 0}, Vec3(0), {10, 10});
    shown.texture = picture;
    shown.uvRect = {0.5f, 0, 0.5f, 1};
    // Siblings draw in the order they were created, so the textured picture sits between atlas
    // images and splits them. Creating "b" before it would leave two runs instead of three.
    Picture("b", nullptr, {0, 0}, Vec3(0), {10, 10});
    Picture("c", nullptr, {0, 0}, Vec3(0), {10, 10});
    Draw();
    const auto& runs = batch.Commands();
    ASSERT_EQ(runs.size(), 3u);  // atlas, picture, atlas (b and c share one run)
    // A null texture in a run stands for the atlas.
    EXPECT_EQ(runs[0].texture, nullptr);
    EXPECT_EQ(runs[1].texture, picture.get());
    EXPECT_EQ(runs[2].texture, nullptr);
    // Two quads of two triangles each: 2 x 6 indices.
    EXPECT_EQ(runs[2].indexCount, 12u);
    ExpectRect(Uv(1), 0.5f, 0, 0.5f, 1);
}

TEST_F(UiCanvasTest, AMaskClipsItsSubtreeWithTheUv) {
    RectTransform& view = Element("view", nullptr, {0, 0}, {0, 0, 0}, {200, 200});
    view.Owner().AddComponent<RectMask>();
    Picture("half", &view.Owner(), {0, 0}, {100, 0, 0}, {200, 100}).sprite = "icon";  // sticks out to the right
    Picture("out", &view.Owner(), {0, 0}, {0, 400, 0}, {100, 100});                   // below the view
    Picture("after", nullptr, {0, 0}, {300, 0, 0}, {100, 100});                       // not under the mask
    Draw();
    ASSERT_EQ(Quads(), 2u);
    // In pixels the view ends at x = 100 and the picture spans 50 to 150, so half of it stays. The
    // mask cuts the quad itself, which is why the uv width must halve too.
    ExpectRect(Quad(0), 50, 0, 50, 50);
    EXPECT_NEAR(Uv(0).w, atlas.FindSprite("icon")->uv.w * 0.5f, 1e-6f);
    // "out" starts at y = 200, below the 100 px view, and gives no quad, so the second one belongs
    // to "after", unclipped.
    ExpectRect(Quad(1), 150, 0, 50, 50);
}

TEST_F(UiCanvasTest, TextDrawsInItsColourAndShrinksToFit) {
    RectTransform& label = Element("label", nullptr, {0, 0}, Vec3(0), {200, 40});
    Text& text = label.Owner().AddComponent<Text>("AAAA", 40.0f, Color(0, 0, 1, 1));
    Draw();
    // 40 reference units are 20 px here: four glyphs 10 px wide.
    ASSERT_EQ(Quads(), 4u);
    EXPECT_NEAR(Quad(0).w, 10.0f, 1e-4f);
    EXPECT_EQ(ColorOf(0), Color(0, 0, 1, 1));
    EXPECT_EQ(batch.Vertices()[0].distanceField, 1.0f);
    text.text = "AAAAAAAAAAAAAAAAAAAA";  // 200 px at full size in a 100 px box
    text.style.shrinkToFit = true;
    Draw();
    ASSERT_EQ(Quads(), 20u);
    // From the left edge of the first glyph to the right edge of the last: the whole line, shrunk
    // from 200 px to the width of its box.
    EXPECT_NEAR(Quad(19).x + Quad(19).w - Quad(0).x, 100.0f, 0.5f);
    text.text = "A\nA";
    Draw();
    // Screen y grows downwards, so the glyph on the second line has the larger y.
    EXPECT_GT(Quad(1).y, Quad(0).y);
}

TEST_F(UiCanvasTest, ATextShadowIsDrawnFirstBelowAndRightOfTheText) {
    RectTransform& label = Element("label", nullptr, {0, 0}, Vec3(0), {200, 40});
    Text& text = label.Owner().AddComponent<Text>("AA", 40.0f, Color(1, 1, 1, 1));
    text.shadow = Color(0, 0, 0, 0.5f);
    text.shadowOffset = {4, 6};  // 2 and 3 px on this half-size screen
    Draw();
    ASSERT_EQ(Quads(), 4u);
    EXPECT_EQ(ColorOf(0), Color(0, 0, 0, 0.5f));
    EXPECT_EQ(ColorOf(2), Color(1, 1, 1, 1));
    EXPECT_NEAR(Quad(0).x - Quad(2).x, 2.0f, 1e-4f);
    EXPECT_NEAR(Quad(0).y - Quad(2).y, 3.0f, 1e-4f);
}

// Scaled by the shorter side, a phone held either way shows things at one size, and the
// canvas spans the whole width; the banner's strip is kept free without changing the scale.
TEST_F(UiCanvasTest, AShortSideCanvasKeepsItsSizesOnEveryShapeAndLeavesTheBannerStrip) {
    canvas->shortSide = 1080.0f;
    canvas->maxAspect = 9.0f / 16.0f;  // no column with a short side
    RectTransform& corner = Element("corner", nullptr, {1, 1}, Vec3(0), {108, 108});
    corner.pivot = {1, 1};
    struct Case {
        Vec2 screen;
        float scale;
        bool wide;
    };
    for (const Case& c : {Case{{390, 844}, 390.0f / 1080, false}, Case{{844, 390}, 390.0f / 1080, true},
                          Case{{1920, 1080}, 1.0f, true}}) {
        canvas->SetScreenSize(c.screen);
        canvas->SetBottomInset(0);
        EXPECT_NEAR(canvas->Scale(), c.scale, 1e-5f);
        EXPECT_EQ(canvas->Wide(), c.wide);
        ExpectRect(canvas->Area(), 0, 0, c.screen.x, c.screen.y, "area");
        canvas->SetBottomInset(50);
        EXPECT_NEAR(canvas->Scale(), c.scale, 1e-5f);
        const float side = 108 * c.scale;
        ExpectRect(corner.ScreenRect(), c.screen.x - side, c.screen.y - 50 - side, side, side, "above the banner");
    }
    // A cap in dp: a desktop page gets more room, not larger buttons; a dense screen keeps it.
    canvas->maxDpPerUnit = 0.5f;
    canvas->SetScreenSize({1920, 1080});
    EXPECT_NEAR(canvas->Scale(), 1.0f, 1e-5f) << "no density known yet";
    canvas->SetPixelsPerDp(1.0f);
    EXPECT_NEAR(canvas->Scale(), 0.5f, 1e-5f);
    canvas->SetPixelsPerDp(2.0f);
    EXPECT_NEAR(canvas->Scale(), 1.0f, 1e-5f);
    canvas->SetScreenSize({780, 1688});  // a phone at two pixels per dp: under the cap
    EXPECT_NEAR(canvas->Scale(), 780.0f / 1080, 1e-5f);
}

TEST_F(UiCanvasTest, CanvasesComeInSortOrderAndOnlyActiveOnesCount) {
    // The overlay canvas is created before the popup one although it belongs above it, so creation
    // order alone would give the wrong result.
    GameObject& top = scene.CreateObject("Overlays");
    auto& overlays = top.AddComponent<UiCanvas>();
    overlays.sortOrder = UiLayer::KIT_OVERLAYS;
    GameObject& popupsObject = scene.CreateObject("Popups");
    auto& popups = popupsObject.AddComponent<UiCanvas>();
    popups.sortOrder = UiLayer::POPUPS;
    std::vector<UiCanvas*> order;
    order.reserve(8);
    UiCanvas::Collect(scene, order);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], canvas);
    EXPECT_EQ(order[1], &popups);
    EXPECT_EQ(order[2], &overlays);
    popupsObject.SetActive(false);
    // The vector still holds the three canvases of the first call; a size of 2 shows that Collect
    // replaces its contents instead of appending.
    UiCanvas::Collect(scene, order);
    EXPECT_EQ(order.size(), 2u);
}

}  // namespace
}  // namespace engine::testing
