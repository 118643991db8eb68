#pragma once
#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>

namespace game {

// The events waiting to leave the device, one JSON line each, in a file of the data folder
// that survives a restart. Its first line says which batch is on its way (so a retry after a
// restart carries the same batch id) and how many events were dropped. The queue is capped:
// when full the oldest events go first.
//
// File: {"batch":"<id>","count":N,"dropped":D}\n<event>\n<event>\n...
class AnalyticsQueue {
public:
    struct Limits {
        std::size_t maxEvents = 5000;
        std::size_t maxBytes = 2 * 1024 * 1024;
    };

    // An empty path keeps the queue in memory only.
    AnalyticsQueue(std::filesystem::path file, Limits limits);

    // Reads what an earlier run left; a damaged file starts an empty queue (one log line).
    void Load();
    // Adds one event at the end; when that passes a cap the oldest tenth goes.
    void Push(std::string line);
    // Forgets every waiting event (consent refused); the dropped count stays.
    void Clear();

    std::size_t size() const { return lines_.size(); }
    std::size_t bytes() const { return bytes_; }
    long long dropped() const { return dropped_; }
    const std::deque<std::string>& lines() const { return lines_; }

    // The batch on its way: its id and the number of events at the front it holds (0: none).
    const std::string& batchId() const { return batchId_; }
    std::size_t batchCount() const { return batchCount_; }
    // Marks the first `count` events as the batch `id`.
    void StartBatch(std::string id, std::size_t count);
    // The batch's events as the service takes them: one line each.
    std::string BatchBody() const;
    // The batch was delivered (or refused for good): its events leave the queue.
    void FinishBatch();

    const std::filesystem::path& file() const { return file_; }

private:
    void Rewrite();
    std::string Header() const;

    std::filesystem::path file_;
    Limits limits_;
    std::deque<std::string> lines_;
    std::size_t bytes_ = 0;
    long long dropped_ = 0;
    std::string batchId_;
    std::size_t batchCount_ = 0;
    bool writeFailed_ = false;
};

}  // namespace game
