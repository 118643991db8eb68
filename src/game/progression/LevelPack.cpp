/*
 * Converts between a list of level definitions and the single text block that holds them all.
 * Parse walks the header, the count and the index with one moving position, adds up the sizes into
 * offsets, and accepts the block only if they cover the rest exactly. Write emits the same layout,
 * and refuses the names, sizes and counts that Parse would reject.
 */
#include "game/progression/LevelPack.hpp"

#include <fmt/format.h>

#include "engine/io/CheckedNumber.hpp"
#include "game/board/ChunkConfig.hpp"

namespace game {

namespace {

// The next line of `text` from `at` (without its '\n'); false when no line ends there.
bool NextLine(std::string_view text, std::size_t& at, std::string_view& line) {
    // An unfinished last line counts as missing, and `at` moves only on success: in "ab\ncd" the
    // first call gives "ab" and sets `at` to 3, the second returns false and leaves it there.
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) return false;
    line = text.substr(at, end - at);
    at = end + 1;
    return true;
}

// A tab or '\n' inside a field would shift the columns or lines that Parse splits on.
bool Writable(std::string_view field) {
    return !field.empty() && field.find_first_of("\t\r\n") == std::string_view::npos;
}

}  // namespace

std::shared_ptr<const LevelPack> LevelPack::Parse(std::string bytes, std::string& error) {
    const std::string_view text(bytes);
    if (text.substr(0, MAGIC.size()) != MAGIC) {
        error = "not a level pack (no \"tumbletile-levels 1\" header)";
        return nullptr;
    }
    std::size_t at = MAGIC.size();
    std::string_view line;
    const auto count =
        NextLine(text, at, line) ? engine::WholeFromText(line, 0, static_cast<long long>(MAX_LEVELS)) : std::nullopt;
    if (!count) {
        error = fmt::format("the level count must be a whole number from 0 to {}", MAX_LEVELS);
        return nullptr;
    }
    auto pack = std::make_shared<LevelPack>();
    pack->entries_.reserve(static_cast<std::size_t>(*count));
    // Offsets count from the first definition until the index has been read, because its length is
    // unknown before that.
    std::size_t offset = 0;
    for (long long i = 0; i < *count; ++i) {
        const std::size_t lineNo = static_cast<std::size_t>(i) + 1;
        if (!NextLine(text, at, line)) {
            error = fmt::format("the index ends after {} of {} levels", i, *count);
            return nullptr;
        }
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        const auto size =
            tab2 == std::string_view::npos
                ? std::nullopt
                : engine::WholeFromText(line.substr(tab2 + 1), 0, static_cast<long long>(MAX_LEVEL_FILE_BYTES));
        // A missing tab has already left `size` empty; the other two tests catch an empty FILE and
        // an empty NAME. A size of 0 is accepted.
        if (!size || tab1 == 0 || tab2 == tab1 + 1) {
            error =
                fmt::format("index line {} is not FILE, NAME and a size up to {} bytes", lineNo, MAX_LEVEL_FILE_BYTES);
            return nullptr;
        }
        Entry e;
        e.file = std::string(line.substr(0, tab1));
        e.name = std::string(line.substr(tab1 + 1, tab2 - tab1 - 1));
        e.offset = offset;
        e.size = static_cast<std::size_t>(*size);
        offset += e.size;
        pack->entries_.push_back(std::move(e));
    }
    const std::size_t body = text.size() - at;
    // Catches both a cut-off pack and extra bytes at the end.
    if (offset != body) {
        error = fmt::format("the index names {} bytes of definitions but the pack holds {}", offset, body);
        return nullptr;
    }
    // With sizes 10 and 5 and an index ending at byte 40, offsets 0 and 10 become 40 and 50.
    for (Entry& e : pack->entries_) e.offset += at;
    // Moved last, since `text` and `line` look into `bytes`; entries hold their own strings.
    pack->bytes_ = std::move(bytes);
    return pack;
}

bool LevelPack::Write(const std::vector<Source>& levels, std::string& out, std::string& error) {
    if (levels.size() > MAX_LEVELS) {
        error = fmt::format("{} levels; a pack holds at most {}", levels.size(), MAX_LEVELS);
        return false;
    }
    out.assign(MAGIC);
    out += fmt::format("{}\n", levels.size());
    for (const Source& level : levels) {
        if (!Writable(level.file) || !Writable(level.name)) {
            error =
                fmt::format("{}: the file and level names must be non-empty and hold no tab or line break", level.file);
            return false;
        }
        if (level.json.size() > MAX_LEVEL_FILE_BYTES) {
            error = fmt::format("{}: larger than a level file may be ({} bytes)", level.file, MAX_LEVEL_FILE_BYTES);
            return false;
        }
        out += fmt::format("{}\t{}\t{}\n", level.file, level.name, level.json.size());
    }
    // Must follow the order of the index loop, as Parse finds each definition by the sizes before
    // it.
    for (const Source& level : levels) out += level.json;
    return true;
}

}  // namespace game
