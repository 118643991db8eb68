#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/service/EventBatch.hpp"

namespace service {

// A store that cannot be opened or written: one line saying why.
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where the service keeps the events: one row an event in the table `events`, and one row a
// batch in `batches` (its id the key), written in one transaction, so a batch sent again is
// stored once. Safe to call from the server's threads.
class IEventStore {
public:
    virtual ~IEventStore() = default;
    // Stores the batch's rows unless a batch of that id was stored before. True: stored now;
    // false: a repeat, nothing written.
    virtual bool StoreBatch(const std::string& batchId, const std::vector<EventRow>& rows) = 0;
    // One row by a plain INSERT of its own (the benchmark's yardstick).
    virtual void InsertPlain(const EventRow& row) = 0;
    virtual long long CountEvents() = 0;
    // Every stored event, oldest first (the operator's report).
    virtual std::vector<EventRow> ReadEvents() = 0;
};

// "sqlite:FILE" or "postgresql://user@host:port/db" (any libpq address). Throws StoreError.
std::unique_ptr<IEventStore> OpenEventStore(const std::string& address);

std::unique_ptr<IEventStore> OpenSqliteStore(const std::string& file);
std::unique_ptr<IEventStore> OpenPostgresStore(const std::string& address);

}  // namespace service
