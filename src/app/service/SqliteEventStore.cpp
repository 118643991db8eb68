// The embedded store: one SQLite file beside the service, written through one connection.
#include <sqlite3.h>

#include <ctime>
#include <mutex>

#include "app/service/EventStore.hpp"

namespace service {

namespace {

// Keeps event rows in a SQLite file and picks a store from an address string. Opening a store
// creates the tables if needed and prepares two insert statements that later calls reuse. Batches
// go in as one transaction keyed by batch id, so a repeated batch adds nothing; plain rows skip
// that check. The public methods share one connection and take the same mutex before touching it.
// SQLite failures on opening and writing surface as StoreError.
constexpr const char* SQLITE_TABLES = R"(
PRAGMA journal_mode = WAL;
PRAGMA synchronous = NORMAL;
CREATE TABLE IF NOT EXISTS batches (
  batch_id TEXT PRIMARY KEY, device_id TEXT NOT NULL, received_at INTEGER NOT NULL, events INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS events (
  id INTEGER PRIMARY KEY, batch_id TEXT NOT NULL, device_id TEXT NOT NULL, name TEXT NOT NULL,
  value TEXT NOT NULL, level INTEGER NOT NULL, sent_at INTEGER NOT NULL, app_key TEXT NOT NULL,
  version TEXT NOT NULL, segment INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS events_by_name ON events (name, level);
)";

// The placeholder numbers must stay in step with the indexes in BindRow.
constexpr const char* INSERT_EVENT =
    "INSERT INTO events (batch_id, device_id, name, value, level, sent_at, app_key, version, segment) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";

// Owns one prepared statement for its lifetime. Copying is disabled because two owners would
// finalize the same handle twice.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() { return stmt_; }
    void Text(int i, const std::string& s) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so a temporary string may
        // be gone before Run.
        sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    void Whole(int i, long long v) { sqlite3_bind_int64(stmt_, i, v); }
    // Runs a statement that returns no rows, ready to run again.
    void Run() {
        const int rc = sqlite3_step(stmt_);
        // Reset comes before the error check, so a failed statement can still be bound and run
        // again; rc keeps the outcome of the step.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        if (rc != SQLITE_DONE) throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

void BindRow(Statement& s, const EventRow& r) {
    s.Text(1, r.batchId);
    s.Text(2, r.deviceId);
    s.Text(3, r.name);
    s.Text(4, r.value);
    s.Whole(5, r.level);
    s.Whole(6, r.sentAt);
    s.Text(7, r.appKey);
    s.Text(8, r.version);
    s.Whole(9, r.segment);
}

std::string Column(sqlite3_stmt* s, int i) {
    // The text pointer lasts only until the next step or finalize, hence the copy; SQL NULL
    // becomes an empty string.
    const auto* text = sqlite3_column_text(s, i);
    return text ? reinterpret_cast<const char*>(text) : "";
}

class SqliteStore final : public IEventStore {
public:
    explicit SqliteStore(const std::string& file) {
        // NOMUTEX turns off SQLite's own locking of the connection, so calls must be serialised by
        // mutex_.
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            // A failed open can still hand back a handle, and the destructor does not run when the
            // constructor throws.
            sqlite3_close(db_);
            throw StoreError("sqlite:" + file + ": " + why);
        }
        sqlite3_busy_timeout(db_, 5000);
        // The tables must exist before the inserts below are prepared, since preparing resolves
        // table names.
        Exec(SQLITE_TABLES);
        insertBatch_ = std::make_unique<Statement>(
            db_, "INSERT OR IGNORE INTO batches (batch_id, device_id, received_at, events) VALUES (?1, ?2, ?3, ?4)");
        insertEvent_ = std::make_unique<Statement>(db_, INSERT_EVENT);
    }
    ~SqliteStore() override {
        // Members are destroyed after this body, so the statements are finalized by hand first;
        // sqlite3_close refuses a connection that still has some.
        insertBatch_.reset();
        insertEvent_.reset();
        sqlite3_close(db_);
    }

    bool StoreBatch(const std::string& batchId, const std::vector<EventRow>& rows) override {
        std::lock_guard lock(mutex_);
        // Takes the write lock up front, waiting up to the 5000 ms busy timeout, and stays outside
        // the try because a failed BEGIN leaves nothing to roll back.
        Exec("BEGIN IMMEDIATE");
        try {
            insertBatch_->Text(1, batchId);
            insertBatch_->Text(2, rows.empty() ? std::string() : rows.front().deviceId);
            insertBatch_->Whole(3, static_cast<long long>(std::time(nullptr)));
            insertBatch_->Whole(4, static_cast<long long>(rows.size()));
            insertBatch_->Run();
            // Zero changes means the batch id is already stored. Sending a batch of 3 events twice
            // returns true, then false, and leaves 3 event rows.
            if (sqlite3_changes(db_) == 0) {
                Exec("ROLLBACK");
                return false;
            }
            for (const auto& r : rows) {
                BindRow(*insertEvent_, r);
                insertEvent_->Run();
            }
            Exec("COMMIT");
            return true;
        } catch (...) {
            // Calls sqlite3_exec directly because Exec could throw and replace the original error.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    void InsertPlain(const EventRow& row) override {
        std::lock_guard lock(mutex_);
        BindRow(*insertEvent_, row);
        insertEvent_->Run();
    }

    long long CountEvents() override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT count(*) FROM events");
        return sqlite3_step(s.get()) == SQLITE_ROW ? sqlite3_column_int64(s.get(), 0) : 0;
    }

    std::vector<EventRow> ReadEvents() override {
        std::lock_guard lock(mutex_);
        // Column order here must match the indexes read below; rows with equal sent_at are ordered
        // by id.
        Statement s(db_,
                    "SELECT batch_id, device_id, name, value, level, sent_at, app_key, version, segment FROM events "
                    "ORDER BY sent_at, id");
        std::vector<EventRow> out;
        while (sqlite3_step(s.get()) == SQLITE_ROW) {
            EventRow r;
            r.batchId = Column(s.get(), 0);
            r.deviceId = Column(s.get(), 1);
            r.name = Column(s.get(), 2);
            r.value = Column(s.get(), 3);
            r.level = sqlite3_column_int64(s.get(), 4);
            r.sentAt = sqlite3_column_int64(s.get(), 5);
            r.appKey = Column(s.get(), 6);
            r.version = Column(s.get(), 7);
            r.segment = sqlite3_column_int64(s.get(), 8);
            out.push_back(std::move(r));
        }
        return out;
    }

private:
    // Takes no lock itself, as StoreBatch calls it while already holding the non-recursive mutex_.
    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string why = error ? error : "unknown error";
            sqlite3_free(error);
            throw StoreError("sqlite: " + why);
        }
    }

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statement> insertBatch_;
    std::unique_ptr<Statement> insertEvent_;
};

}  // namespace

std::unique_ptr<IEventStore> OpenSqliteStore(const std::string& file) {
    return std::make_unique<SqliteStore>(file);
}

std::unique_ptr<IEventStore> OpenEventStore(const std::string& address) {
    // The prefix is 7 characters, so "sqlite:data.db" opens "data.db", while a bare "sqlite:"
    // falls through to the error.
    if (address.rfind("sqlite:", 0) == 0 && address.size() > 7) return OpenSqliteStore(address.substr(7));
    if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0)
        return OpenPostgresStore(address);
    throw StoreError("store \"" + address + "\": not sqlite:FILE or postgresql://...");
}

}  // namespace service
