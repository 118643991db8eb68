/*
 * Keeps waiting events as text lines in a deque and mirrors them to a file, so that the front can
 * go out as a batch and leave once delivered. Load rebuilds the state and must run before any
 * change, since Rewrite replaces the file with only what is in memory. Push normally appends one
 * line, while StartBatch, FinishBatch, Clear and a full queue replace the whole file. A batch is
 * simply the first batchCount_ lines, so events pushed behind it do not disturb it.
 */
#include "game/publisher/AnalyticsQueue.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/io/CheckedNumber.hpp"
#include "engine/io/FileStore.hpp"
#include "engine/io/JsonFields.hpp"

namespace game {

namespace {
// Room for the header and a line's worth of slack over the byte cap.
constexpr std::size_t FILE_SLACK = 64 * 1024;

// Checks only the outer braces, without parsing: {"a":1 cut before its closing brace fails. The
// header line would pass too, so Load has to take it out first.
bool LooksLikeEvent(std::string_view line) {
    return line.size() >= 2 && line.front() == '{' && line.back() == '}';
}
}  // namespace

AnalyticsQueue::AnalyticsQueue(std::filesystem::path file, Limits limits) : file_(std::move(file)), limits_(limits) {}

std::string AnalyticsQueue::Header() const {
    return engine::OrderedJsonObject(
        {{"batch", batchId_}, {"count", static_cast<long long>(batchCount_)}, {"dropped", dropped_}});
}

void AnalyticsQueue::Load() {
    lines_.clear();
    bytes_ = 0;
    batchId_.clear();
    batchCount_ = 0;
    if (file_.empty()) return;
    engine::IFileStore& files = engine::Files();
    const engine::FileRead read = files.Read(file_, limits_.maxBytes + FILE_SLACK);
    if (read.fault == engine::ReadFault::Missing) return;
    if (!read.text) {
        engine::Log::Warningf("{}: the waiting analytics events cannot be read ({}); starting an empty queue",
                              file_.string(), read.error);
        files.MoveAside(file_, ".corrupt", engine::AsideMode::KeepOlder);
        return;
    }
    const std::string& text = *read.text;
    std::size_t start = 0;
    bool first = true;
    long long skipped = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (first) {
            first = false;
            // With exceptions off, a malformed line gives a discarded value and is_object is
            // false. A first line without "batch" then falls through and is judged as an event.
            const auto head = nlohmann::json::parse(line, nullptr, false);
            if (head.is_object() && head.contains("batch")) {
                if (head["batch"].is_string()) batchId_ = head["batch"].get<std::string>();
                if (auto it = head.find("count"); it != head.end())
                    batchCount_ =
                        static_cast<std::size_t>(engine::CheckedWhole(file_.string(), "count", *it, 0, 1'000'000, 0));
                if (auto it = head.find("dropped"); it != head.end())
                    dropped_ = engine::CheckedWhole(file_.string(), "dropped", *it, 0, 1LL << 60, 0);
                continue;
            }
        }
        if (LooksLikeEvent(line)) {
            lines_.emplace_back(line);
            // The extra 1 is the newline; Push and FinishBatch count it too, so bytes_ matches the
            // event text Rewrite produces.
            bytes_ += line.size() + 1;
        } else if (!line.empty()) {
            ++skipped;  // a line cut short by a crash mid-append
        }
    }
    if (skipped) engine::Log::Warningf("{}: {} damaged analytics lines skipped", file_.string(), skipped);
    // A header naming 20 events over 18 readable lines no longer matches them, so the batch is
    // forgotten; the lines stay queued.
    if (batchCount_ > lines_.size() || batchId_.empty()) {
        batchId_.clear();
        batchCount_ = 0;
    }
}

void AnalyticsQueue::Push(std::string line) {
    bytes_ += line.size() + 1;
    lines_.push_back(std::move(line));
    if (lines_.size() > limits_.maxEvents || bytes_ > limits_.maxBytes) {
        // Drop the oldest tenth at once: a full queue is rewritten once per hundreds of events.
        const std::size_t keepEvents = limits_.maxEvents - limits_.maxEvents / 10;
        const std::size_t keepBytes = limits_.maxBytes - limits_.maxBytes / 10;
        long long gone = 0;
        // With the default cap of 5000 events, the 5001st leaves 4500 and drops 501. A line larger
        // than keepBytes empties the queue, itself included.
        while (!lines_.empty() && (lines_.size() > keepEvents || bytes_ > keepBytes)) {
            bytes_ -= lines_.front().size() + 1;
            lines_.pop_front();
            ++gone;
        }
        dropped_ += gone;
        // A batch that lost events is no longer the one that went out: the next is a new one.
        if (batchCount_ > 0) {
            // With the count at 0, a FinishBatch for the old batch removes nothing, so its
            // surviving events stay queued.
            batchId_.clear();
            batchCount_ = 0;
        }
        engine::Log::Warningf("analytics queue full: the {} oldest events dropped ({} in all)", gone, dropped_);
        Rewrite();
        return;
    }
    if (file_.empty()) return;
    engine::IFileStore& files = engine::Files();
    // Rewrite already includes the line just pushed, so appending it as well would store it twice.
    if (!files.FileSize(file_)) {
        Rewrite();
        return;
    }
    std::string error;
    // The append is tried for each event even after a failure; writeFailed_ silences only the
    // repeated warning, and Rewrite shares it.
    if (!files.AppendToFile(file_, lines_.back() + '\n', &error) && !writeFailed_) {
        writeFailed_ = true;
        engine::Log::Warningf("{}: could not keep an analytics event ({})", file_.string(), error);
    }
}

void AnalyticsQueue::Clear() {
    lines_.clear();
    bytes_ = 0;
    batchId_.clear();
    batchCount_ = 0;
    Rewrite();
}

void AnalyticsQueue::StartBatch(std::string id, std::size_t count) {
    batchId_ = std::move(id);
    // Keeps batchCount_ within the queue, which BatchBody relies on when it indexes without a
    // check: 50 asked of 12 lines gives 12.
    batchCount_ = std::min(count, lines_.size());
    Rewrite();
}

std::string AnalyticsQueue::BatchBody() const {
    std::string body;
    for (std::size_t i = 0; i < batchCount_; ++i) (body += lines_[i]) += '\n';
    return body;
}

void AnalyticsQueue::FinishBatch() {
    for (std::size_t i = 0; i < batchCount_ && !lines_.empty(); ++i) {
        bytes_ -= lines_.front().size() + 1;
        lines_.pop_front();
    }
    batchId_.clear();
    batchCount_ = 0;
    Rewrite();
}

void AnalyticsQueue::Rewrite() {
    if (file_.empty()) return;
    std::string text = Header() + '\n';
    text.reserve(bytes_ + text.size());
    for (const auto& line : lines_) (text += line) += '\n';
    std::string error;
    // Not flushed to disk: a crash may bring back a delivered batch, which the service takes
    // once by its id.
    if (!engine::Files().WriteFileAtomic(file_, text, &error, false) && !writeFailed_) {
        writeFailed_ = true;
        engine::Log::Warningf("{}: could not keep the analytics queue ({})", file_.string(), error);
    }
}

}  // namespace game
