/*
 * Checks how pictures are found by name, first with tiny hand-written atlases and then with the
 * baked ones the game loads. An atlas description gives pixel rectangles, SpriteAtlas turns them
 * into fractions of the image, and AtlasManager picks the atlas and the form of the name for each
 * kind of lookup. The later tests go through LoadGameContent, and one of them builds the main
 * scene to see the same sprites reach the unlock catalogue. Rectangles and images are loaded
 * separately, so an atlas can answer lookups before it has a texture.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "game/progress/AtlasManager.hpp"

namespace game {
namespace {

// Uses EXPECT and not ASSERT because a fatal assertion cannot be used in a function that returns a
// value. After a failed load the caller still gets an atlas, and its lookups then fail too.
std::shared_ptr<engine::SpriteAtlas> Atlas(const std::string& name, const std::string& json) {
    auto atlas = std::make_shared<engine::SpriteAtlas>(name);
    EXPECT_TRUE(atlas->Load(json, name));
    return atlas;
}

TEST(AtlasManagerTest, EachLookupReadsItsOwnAtlasAndLockedPicturesTakeTheCloseName) {
    engine::Engine engine;
    auto& atlases = engine.GetScene().CreateObject("Managers").AddComponent<AtlasManager>();
    atlases.uiAtlas = Atlas("ui", R"({"width":64,"height":32,"sprites":{"UiStar":{"x":32,"y":0,"w":32,"h":16}}})");
    atlases.closedAtlas =
        Atlas("closed", R"({"width":8,"height":8,"sprites":{"Cat_close":{"x":0,"y":0,"w":8,"h":8}}})");
    atlases.spongesAtlas = Atlas("sponges", R"({"width":8,"height":8,"sprites":{
        "sponge_jelly":{"x":0,"y":0,"w":4,"h":4},"sponge_jelly_close":{"x":4,"y":4,"w":4,"h":4}}})");

    auto star = atlases.GetUISprite("UiStar");
    ASSERT_TRUE(star.has_value());
    EXPECT_EQ(star->atlas, "ui");
    // The uv values are fractions of the whole image: x is 32 / 64, the width is 32 / 64 and the
    // height is 16 / 32, all 0.5. The plain w below stays in pixels.
    EXPECT_FLOAT_EQ(star->uv.x, 0.5f);
    EXPECT_FLOAT_EQ(star->uv.w, 0.5f);
    EXPECT_FLOAT_EQ(star->uv.h, 0.5f);
    EXPECT_FLOAT_EQ(star->w, 32.0f);

    ASSERT_TRUE(atlases.GetClosedSprite("Cat").has_value());
    EXPECT_EQ(atlases.GetClosedSprite("Cat")->name, "Cat_close");
    ASSERT_TRUE(atlases.GetCloseSpongeSprite("sponge_jelly").has_value());
    // The locked picture starts at pixel 4 of 8, hence 0.5, while the open one starts at 0. The
    // value therefore shows which of the two was returned.
    EXPECT_FLOAT_EQ(atlases.GetCloseSpongeSprite("sponge_jelly")->uv.x, 0.5f);

    // Missing names, names in another atlas, and a picture's own name in the locked atlas.
    EXPECT_FALSE(atlases.GetUISprite("UiGear").has_value());
    // This name does exist, but only in the closed atlas, so a lookup that searched every atlas
    // would fail here.
    EXPECT_FALSE(atlases.GetUISprite("Cat_close").has_value());
    // The lookup adds the suffix itself, so callers pass the bare name. A name that already ends
    // in it finds nothing.
    EXPECT_FALSE(atlases.GetClosedSprite("Cat_close").has_value());
    EXPECT_FALSE(atlases.GetCloseSpongeSprite("sponge_cookie").has_value());
    // An atlas that is not set must behave like one without the picture: an empty result, not a
    // crash.
    atlases.uiAtlas.reset();
    EXPECT_FALSE(atlases.GetUISprite("UiStar").has_value());
}

TEST(AtlasManagerTest, ABrokenAtlasDescriptionIsNamedAndHoldsNoPictures) {
    // Three different faults: text that does not parse, a width of zero, by which no rectangle
    // could be divided, and a description with no sprites entry.
    for (const char* text : {"not json", R"({"width":0,"height":4,"sprites":{}})", R"({"width":4,"height":4})"}) {
        // A new capture for each text, so the count of one error below belongs to that text alone.
        engine::LogCapture log;
        engine::SpriteAtlas atlas("ui");
        EXPECT_FALSE(atlas.Load(text, "ui_atlas.json")) << text;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << text;
        EXPECT_TRUE(log.Contains("ui_atlas.json"));
        EXPECT_EQ(atlas.Count(), 0u);
    }
}

}  // namespace
}  // namespace game

#include "app/scene/Content.hpp"
#include "game/progress/UnlocksManager.hpp"
#include "game/publisher/PublisherKit.hpp"

namespace game {
namespace {

TEST(AtlasManagerTest, TheBakedAtlasesHoldEveryPictureTheGameAsksFor) {
    engine::LogCapture log;
    // The content the played game loads from its baked data folder.
    app::MainSceneOptions options = app::LoadGameContent(std::filesystem::path(TUMBLE_TEST_BIN_DIR) / ".." / "baked");
    // The message reads the first log line, which exists only when something was logged. That is
    // sound because GoogleTest evaluates the streamed part only when the assertion fails.
    ASSERT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0) << log.Lines().front().text;
    for (const char* icon : {"UiStar", "UiStarEmpty", "UiTogglerOn", "UiTogglerOff", "UiCoin", "UiGear", "UiShop",
                             "UiGallery", "UiVideo", "UiClose", "UiChest"})
        EXPECT_TRUE(options.uiAtlas->Find(icon).has_value()) << icon;
    // Each atlas's image is there to be drawn from (read when first asked for).
    for (const auto& atlas : {options.uiAtlas, options.closedAtlas, options.spongesAtlas}) {
        ASSERT_TRUE(atlas->texture) << atlas->Name();
        EXPECT_GT(atlas->texture->Width(), 0) << atlas->Name();
    }
    // Asked again after the textures were touched, since an image read on first use could log an
    // error that the check after loading came too early to see.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // Stops the test here if there are no picture levels, because the loop below would then check
    // nothing and front() further down needs an element.
    ASSERT_FALSE(options.picture.empty());
    for (const auto& level : options.picture)
        EXPECT_TRUE(options.closedAtlas->Find(level.name + "_close").has_value()) << level.name;

    // The scene hands each catalogue entry its two pictures, and the atlas manager finds them.
    engine::Engine engine;
    // The publisher state is static and outlives any one engine, so it is reset before the scene
    // is built and again at the end for the tests that follow.
    PublisherKit::ResetForTests();
    // The checks below look only at skins and picture levels, so a single ordinary level is enough
    // to build the scene.
    options.ordinary.resize(1);
    engine.RegisterScene("Main", [&](engine::Scene& s) { app::BuildMainScene(s, options); });
    engine.LoadScene("Main");
    const auto& catalogue = UnlocksManager::Instance()->SpongesUnlocks();
    // Must hold before the loop: an empty catalogue would otherwise pass without a single skin
    // being checked.
    ASSERT_EQ(catalogue.size(), options.skins.skins.size());
    for (const auto& skin : catalogue) {
        ASSERT_TRUE(skin.spongeSprite.has_value()) << skin.spongeMesh;
        ASSERT_TRUE(skin.closeSprite.has_value()) << skin.spongeMesh;
        EXPECT_EQ(skin.closeSprite->name, skin.spongeMesh + "_close");
        // Compares the sprite stored in the catalogue with a new lookup. Equal uv.x values show
        // that both point at the same place in the atlas.
        EXPECT_EQ(AtlasManager::Instance()->GetCloseSpongeSprite(skin.spongeMesh)->uv.x, skin.closeSprite->uv.x);
    }
    EXPECT_TRUE(AtlasManager::Instance()->GetClosedSprite(options.picture.front().name).has_value());
    PublisherKit::ResetForTests();
}

// The page's first download has the atlases' rectangles but not the skin and gallery
// images: those are added when they arrive, and a missing one is named, leaving the atlas
// as it was.
TEST(AtlasManagerTest, PicturesThatComeLaterAreAddedToTheAtlasesInUse) {
    const std::filesystem::path baked = std::filesystem::path(TUMBLE_TEST_BIN_DIR) / ".." / "baked";
    engine::LogCapture log;
    // The second argument asks for the split load: the closed and sponge atlases come with their
    // rectangles but without a texture.
    app::MainSceneOptions options = app::LoadGameContent(baked, true);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
    ASSERT_TRUE(options.uiAtlas->texture);  // the first screen's icons never wait
    EXPECT_GT(options.uiAtlas->texture->Width(), 0);
    for (const auto& atlas : {options.closedAtlas, options.spongesAtlas}) {
        EXPECT_FALSE(atlas->texture) << atlas->Name();
        // One condition serves both atlases: the sponge atlas knows the default skin and the
        // closed atlas knows the first picture's locked name. Either match proves that the
        // rectangles are there before the image.
        EXPECT_TRUE(atlas->Find(options.skins.defaultSponge).has_value() ||
                    atlas->Find(options.picture.front().name + "_close").has_value())
            << atlas->Name();

        EXPECT_FALSE(app::LoadAtlasPicture(*atlas, "no-such-folder"));
        EXPECT_FALSE(atlas->texture);
        EXPECT_TRUE(log.Contains("no-such-folder")) << atlas->Name();

        // Loads into the same atlas object that just failed, so a failed attempt must not prevent
        // a later one.
        ASSERT_TRUE(app::LoadAtlasPicture(*atlas, baked / "atlases")) << atlas->Name();
        ASSERT_TRUE(atlas->texture);
        EXPECT_GT(atlas->texture->Width(), 0);
    }
    // The capture spans both passes of the loop, so in the second pass the folder's name could be
    // matched by the first line. This count shows that each atlas logged its own error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);  // one line for each missing image
}

}  // namespace
}  // namespace game
