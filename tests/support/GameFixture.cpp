/*
 * Builds a whole game without a window and drives it frame by frame. StartGame clears what an
 * earlier game left behind, turns the level texts into scene options and flow lists, and loads
 * "Main"; Swipe, Play and Frames then move it on. The kit and the popup manager's move flag are
 * static and outlive an engine, so both StartGame and TearDown reset them. Level and PictureLevel
 * write the JSON definitions that StartGame takes.
 */
#include "support/GameFixture.hpp"

#include <nlohmann/json.hpp>

#include "app/scene/Replay.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/sponge/Game.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"

namespace testing_support {

void GameFixture::StartGame(std::vector<std::string> ordinary, std::vector<std::string> pictures, int bonusEveryChunk,
                            float advanceDelay, std::filesystem::path prefsFile) {
    // The old engine is destroyed first. Assigning directly would build the new one while the old
    // still lived, and both would share the one access point Engine::Get.
    engine.reset();
    engine = std::make_unique<engine::Engine>(engine::Engine::Options{prefsFile, 7});
    game::PublisherKit::ResetForTests();
    game::GUIPopupManager::SetAllowMove(true);
    app::MainSceneOptions options;
    options.bonusEveryChunk = bonusEveryChunk;
    options.advanceDelay = advanceDelay;
    options.tutorial = tutorial;
    options.touchScreen = touchScreen;
    for (std::size_t i = 0; i < ordinary.size(); ++i)
        options.ordinary.push_back({"Level " + std::to_string(i), "test", ordinary[i], false});
    for (std::size_t i = 0; i < pictures.size(); ++i)
        options.picture.push_back({"Picture " + std::to_string(i), "test", pictures[i], true});
    // Lists the template indices in order: three levels give "[0,1,2]" and none gives "[]", which
    // InterfaceFixture compares against.
    auto flow = [](std::size_t n) {
        std::string s = "[";
        for (std::size_t i = 0; i < n; ++i) s += (i ? "," : "") + std::to_string(i);
        return s + "]";
    };
    game::PublisherKit::gameConfig().flowJson = flow(ordinary.size());
    game::PublisherKit::gameConfig().bonusFlowJson = flow(pictures.size());
    // The options are copied because the engine keeps this builder after StartGame returns. The
    // two hooks are read when the scene is built, so they must be set before StartGame.
    engine->RegisterScene("Main", [this, options](engine::Scene& s) {
        if (beforeBuild) beforeBuild(s);
        app::BuildMainScene(s, options);
        if (alsoBuild) alsoBuild(s);
    });
    engine->LoadScene("Main");
    Frames(2);
}

void GameFixture::TearDown() {
    // The engine goes first, so the scene's objects are destroyed before the kit is reset.
    engine.reset();
    game::PublisherKit::ResetForTests();
    game::GUIPopupManager::SetAllowMove(true);
}

void GameFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(app::Replay::FRAME);
}

void GameFixture::Swipe(engine::SwipeDirection d, bool overUi) {
    engine::Gesture g;
    g.direction = d;
    g.overUi = overUi;
    engine::Gestures::OnSwipe().Raise(g);
}

void GameFixture::Swipe(game::MoveDirection d) {
    Swipe(game::SwipeDirectionOf(d));
}

void GameFixture::Play(const std::string& moves) {
    for (char c : moves) {
        // A letter that names no direction sends no swipe but still waits for the frames to
        // settle.
        if (auto d = game::DirectionFromLetter(c)) Swipe(*d);
        app::Replay::SettleFrames(*engine);
    }
}

namespace {
// Turns the rows into 0 and 1 and reports the start through the reference. In the start, x is the
// row and y the column: "#S" gives the matrix [[1,1]] and the start x 0, y 1. Without an S the
// caller's start stays as it was.
nlohmann::json Grid(const std::vector<std::string>& rows, nlohmann::json& start) {
    nlohmann::json matrix = nlohmann::json::array();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        nlohmann::json row = nlohmann::json::array();
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            row.push_back(rows[r][c] == '.' ? 0 : 1);
            if (rows[r][c] == 'S') start = {{"x", r}, {"y", c}};
        }
        matrix.push_back(row);
    }
    return matrix;
}
}  // namespace

std::string Level(const std::vector<std::string>& rows) {
    nlohmann::json start = {{"x", 0}, {"y", 0}};
    nlohmann::json doc;
    doc["rows"] = rows.size();
    // The first row sets the column count, so the rows are expected to have equal length.
    doc["columns"] = rows.empty() ? 0 : rows[0].size();
    doc["chunkMatrix"] = Grid(rows, start);
    doc["startTile"] = start;
    return doc.dump();
}

std::string PictureLevel(const std::vector<std::string>& rows) {
    // Extends the plain definition. Empty cells get a colour too, which keeps the colours in the
    // same shape as the matrix; column 2 gets x 0.2.
    auto doc = nlohmann::json::parse(Level(rows));
    nlohmann::json colors = nlohmann::json::array();
    for (const auto& row : rows) {
        nlohmann::json line = nlohmann::json::array();
        for (std::size_t c = 0; c < row.size(); ++c)
            line.push_back({{"x", static_cast<double>(c) * 0.1}, {"y", 0.5}, {"z", 1.0}});
        colors.push_back(line);
    }
    doc["chunkColors"] = colors;
    return doc.dump();
}

}  // namespace testing_support
