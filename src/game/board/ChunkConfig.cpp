/*
 * Reads a level definition from JSON text and checks it before any board is built from it.
 * ParseChunkConfig takes the sides first, because the grid checks compare against them, then the
 * matrix, the start cell and, for picture levels, the colours. Each step stops at the first
 * problem and leaves one line in error. Everything is gathered in a local config and moved to the
 * caller at the end, so a failure leaves the caller's config unchanged.
 */
#include "game/board/ChunkConfig.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/io/CheckedNumber.hpp"

namespace game {

using nlohmann::json;

int ChunkConfig::FloorCount() const {
    return static_cast<int>(std::count_if(chunkMatrix.begin(), chunkMatrix.end(), [](int v) { return v != 0; }));
}

namespace {

bool ReadSide(const json& doc, const char* name, int& out, std::string& error) {
    auto it = doc.find(name);
    // A level may leave out either side and gets the ChunkConfig default of 5, which its grids
    // must then match.
    if (it == doc.end()) return true;  // the default stands
    if (!it->is_number_integer()) {
        error = fmt::format("\"{}\" must be an integer", name);
        return false;
    }
    const auto v = engine::WholeFromJson(*it, 1, MAX_BOARD_SIDE);
    if (!v) {
        error = fmt::format("\"{}\" is {}, it must be between 1 and {}", name, it->dump(), MAX_BOARD_SIDE);
        return false;
    }
    out = static_cast<int>(*v);
    return true;
}

bool ReadGridShape(const json& grid, const char* name, int rows, int columns, std::string& error) {
    // Only exact sizes pass, which lets the callers index every row and column without further
    // checks.
    if (!grid.is_array() || static_cast<int>(grid.size()) != rows) {
        error = fmt::format("\"{}\" must be an array of {} rows", name, rows);
        return false;
    }
    for (int r = 0; r < rows; ++r) {
        const json& row = grid[static_cast<std::size_t>(r)];
        if (!row.is_array() || static_cast<int>(row.size()) != columns) {
            error = fmt::format("\"{}\" row {} must be an array of {} values", name, r, columns);
            return false;
        }
    }
    return true;
}

bool ReadColor(const json& cell, glm::vec3& out) {
    if (!cell.is_object()) return false;
    float c[3];
    const char* names[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        auto it = cell.find(names[i]);
        // A missing member and an unusable number both end up as no value. Channels are bounded to
        // a million either way but not clamped to 0..1.
        const auto v = it == cell.end() ? std::nullopt : engine::NumberFromJson(*it, -1e6, 1e6);
        if (!v) return false;
        c[i] = static_cast<float>(*v);
    }
    out = {c[0], c[1], c[2]};
    return true;
}

}  // namespace

bool ParseChunkConfig(std::string_view text, bool withColors, ChunkConfig& out, std::string& error) {
    // With exceptions turned off, bad text gives a discarded value instead of throwing, so it has
    // to be tested before use.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = "the level must be a JSON object";
        return false;
    }
    ChunkConfig cfg;
    if (!ReadSide(doc, "rows", cfg.rows, error) || !ReadSide(doc, "columns", cfg.columns, error)) return false;

    auto matrix = doc.find("chunkMatrix");
    if (matrix == doc.end()) {
        error = "\"chunkMatrix\" is missing";
        return false;
    }
    if (!ReadGridShape(*matrix, "chunkMatrix", cfg.rows, cfg.columns, error)) return false;
    cfg.chunkMatrix.reserve(static_cast<std::size_t>(cfg.rows * cfg.columns));
    for (int r = 0; r < cfg.rows; ++r) {
        for (int c = 0; c < cfg.columns; ++c) {
            const json& v = (*matrix)[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            if (!v.is_number_integer()) {
                error = fmt::format("\"chunkMatrix\" cell ({}, {}) must be an integer", r, c);
                return false;
            }
            // Stored as 1 or 0, so 7 and -3 in the file both become plain floor.
            cfg.chunkMatrix.push_back(v.get<long long>() != 0 ? 1 : 0);
        }
    }

    auto start = doc.find("startTile");
    if (start == doc.end()) {
        error = "\"startTile\" is missing";
        return false;
    }
    // find is called on objects only; for other types both iterators become end() and the test
    // below rejects them.
    auto sx = start->is_object() ? start->find("x") : start->end();
    auto sy = start->is_object() ? start->find("y") : start->end();
    if (!start->is_object() || sx == start->end() || sy == start->end() || !sx->is_number_integer() ||
        !sy->is_number_integer()) {
        error = "\"startTile\" must be an object with integer \"x\" and \"y\"";
        return false;
    }
    // Far outside any board (past the signed range too): kept as an off-board cell so the
    // start check reports it.
    auto coordinate = [](const json& v) {
        const auto n =
            engine::WholeFromJson(v, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max());
        // Clamping keeps the value within int and still off the board: -7 becomes -1 and 300
        // becomes 256, one past the highest index of the largest board. A number that does not fit
        // long long also becomes 256.
        return static_cast<int>(n ? std::clamp<long long>(*n, -1, MAX_BOARD_SIDE) : MAX_BOARD_SIDE);
    };
    cfg.startTile = {coordinate(*sx), coordinate(*sy)};

    if (withColors) {
        auto colors = doc.find("chunkColors");
        if (colors == doc.end()) {
            error = "\"chunkColors\" is missing";
            return false;
        }
        if (!ReadGridShape(*colors, "chunkColors", cfg.rows, cfg.columns, error)) return false;
        // Empty cells keep a slot as well, so a colour has the same index as its cell in
        // chunkMatrix.
        cfg.chunkColors.resize(static_cast<std::size_t>(cfg.rows * cfg.columns));
        for (int r = 0; r < cfg.rows; ++r) {
            for (int c = 0; c < cfg.columns; ++c) {
                const json& cell = (*colors)[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                // Skipped before the colour is read, so an empty cell may hold anything, even
                // null, as long as the grid has the right shape.
                if (!cfg.IsFloor(r, c)) continue;  // an empty cell's colour is never shown
                if (!ReadColor(cell, cfg.chunkColors[static_cast<std::size_t>(r * cfg.columns + c)])) {
                    error = fmt::format("\"chunkColors\" cell ({}, {}) must be an object with numbers x, y, z", r, c);
                    return false;
                }
            }
        }
    }
    out = std::move(cfg);
    return true;
}

}  // namespace game
