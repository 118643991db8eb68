// The store for a publisher beyond one small machine: PostgreSQL through libpq, one connection.
#include <libpq-fe.h>

#include <ctime>
#include <mutex>

#include "app/service/EventStore.hpp"

namespace service {

namespace {

// Run at each opening, so each statement must do no harm on a database that already has the
// tables. The raised message level silences the notices about tables that exist. The primary key
// on batch_id is what lets StoreBatch recognise a repeat.
constexpr const char* POSTGRES_TABLES = R"(
SET client_min_messages = warning;
CREATE TABLE IF NOT EXISTS batches (
  batch_id TEXT PRIMARY KEY, device_id TEXT NOT NULL, received_at BIGINT NOT NULL, events INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS events (
  id BIGSERIAL PRIMARY KEY, batch_id TEXT NOT NULL, device_id TEXT NOT NULL, name TEXT NOT NULL,
  value TEXT NOT NULL, level INTEGER NOT NULL, sent_at BIGINT NOT NULL, app_key TEXT NOT NULL,
  version TEXT NOT NULL, segment INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS events_by_name ON events (name, level);
)";

// Fields bound for one event. It must agree with the column list in InsertSql and the pushes in
// Push.
constexpr int COLUMNS = 9;

// Owns one libpq result and clears it once. A moved-from object holds null, which PQclear ignores,
// so Params can hand its result to the caller.
class Result {
public:
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    Result(Result&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    Result& operator=(Result&&) = delete;
    PGresult* get() const { return r_; }

private:
    PGresult* r_;
};

// The order must be that of InsertSql's column list, since parameters are matched by position
// alone.
void Push(std::vector<std::string>& params, const EventRow& r) {
    params.push_back(r.batchId);
    params.push_back(r.deviceId);
    params.push_back(r.name);
    params.push_back(r.value);
    params.push_back(std::to_string(r.level));
    params.push_back(std::to_string(r.sentAt));
    params.push_back(r.appKey);
    params.push_back(r.version);
    params.push_back(std::to_string(r.segment));
}

// Numbers the placeholders straight through the rows: two rows give ($1,...,$9),($10,...,$18). At
// the limit of 1000 lines a batch needs 9000 parameters, below the 65535 that one PostgreSQL
// statement can take.
std::string InsertSql(std::size_t rows) {
    std::string sql =
        "INSERT INTO events (batch_id, device_id, name, value, level, sent_at, app_key, version, segment) VALUES ";
    int n = 1;
    for (std::size_t i = 0; i < rows; ++i) {
        sql += i ? ",(" : "(";
        for (int c = 0; c < COLUMNS; ++c) (sql += c ? ",$" : "$") += std::to_string(n++);
        sql += ')';
    }
    return sql;
}

class PostgresStore final : public IEventStore {
public:
    explicit PostgresStore(const std::string& address) : conn_(PQconnectdb(address.c_str())) {
        if (PQstatus(conn_) != CONNECTION_OK) {
            // Copied before PQfinish, which frees the connection and its message. What is thrown
            // keeps the first line, or the whole text if it has no line break.
            const std::string why = PQerrorMessage(conn_);
            PQfinish(conn_);
            throw StoreError("postgresql: " + why.substr(0, why.find('\n')));
        }
        Exec(POSTGRES_TABLES);
    }
    ~PostgresStore() override { PQfinish(conn_); }

    bool StoreBatch(const std::string& batchId, const std::vector<EventRow>& rows) override {
        // Held for the whole transaction: the threads share one connection, and a statement from
        // another call would otherwise land between BEGIN and COMMIT.
        std::lock_guard lock(mutex_);
        Exec("BEGIN");
        try {
            const std::vector<std::string> batch{batchId, rows.empty() ? std::string() : rows.front().deviceId,
                                                 std::to_string(std::time(nullptr)), std::to_string(rows.size())};
            // The batch row goes in first, so the key decides on a repeat before an event is
            // written. An empty batch is recorded too, with an empty device id and a count of 0.
            const Result added = Params(
                "INSERT INTO batches (batch_id, device_id, received_at, events) VALUES ($1, $2, $3, $4) "
                "ON CONFLICT (batch_id) DO NOTHING",
                batch);
            // PQcmdTuples gives the number of rows affected as text: "1" for a new batch, "0" when
            // ON CONFLICT skipped it.
            if (std::string(PQcmdTuples(added.get())) == "0") {
                Exec("ROLLBACK");
                return false;
            }
            std::vector<std::string> params;
            params.reserve(rows.size() * COLUMNS);
            for (const auto& r : rows) Push(params, r);
            // One statement for the whole batch saves a round trip per row. Without rows the SQL
            // would end at VALUES and be refused, hence the test.
            if (!rows.empty()) Params(InsertSql(rows.size()), params);
            Exec("COMMIT");
            return true;
        } catch (...) {
            // Calls PQexec directly, not Exec, so a failing ROLLBACK cannot throw and replace the
            // error being passed on.
            PQclear(PQexec(conn_, "ROLLBACK"));
            throw;
        }
    }

    void InsertPlain(const EventRow& row) override {
        std::lock_guard lock(mutex_);
        std::vector<std::string> params;
        Push(params, row);
        Params(InsertSql(1), params);
    }

    long long CountEvents() override {
        std::lock_guard lock(mutex_);
        const Result r = Params("SELECT count(*) FROM events", {});
        return std::stoll(PQgetvalue(r.get(), 0, 0));
    }

    std::vector<EventRow> ReadEvents() override {
        std::lock_guard lock(mutex_);
        const Result r = Params(
            "SELECT batch_id, device_id, name, value, level, sent_at, app_key, version, segment FROM events "
            "ORDER BY sent_at, id",
            {});
        std::vector<EventRow> out;
        const int n = PQntuples(r.get());
        for (int i = 0; i < n; ++i) {
            // Copies the text out of the result, which is freed when this method returns. The
            // numbers are the positions in the SELECT list above.
            auto v = [&](int c) { return std::string(PQgetvalue(r.get(), i, c)); };
            EventRow e;
            e.batchId = v(0);
            e.deviceId = v(1);
            e.name = v(2);
            e.value = v(3);
            e.level = std::stoll(v(4));
            e.sentAt = std::stoll(v(5));
            e.appKey = v(6);
            e.version = v(7);
            e.segment = std::stoll(v(8));
            out.push_back(std::move(e));
        }
        return out;
    }

private:
    // For fixed SQL without parameters. PQexec accepts several statements in one string, which the
    // table script needs and PQexecParams does not allow. Takes no lock itself; the public methods
    // already hold it.
    void Exec(const char* sql) {
        const Result r(PQexec(conn_, sql));
        const auto status = PQresultStatus(r.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw StoreError(std::string("postgresql: ") + PQerrorMessage(conn_));
    }

    // Sends the values apart from the SQL, so quotes in an event's text need no escaping. Throws
    // StoreError on failure, including a null result, whose status libpq gives as a fatal error.
    Result Params(const std::string& sql, const std::vector<std::string>& params) {
        std::vector<const char*> values;
        values.reserve(params.size());
        for (const auto& p : params) values.push_back(p.c_str());
        // Null types let the server infer them from the columns, so "12" becomes a BIGINT where
        // one is expected. Null lengths mean text ending in NUL, and the final 0 asks for text
        // results, which the readers parse.
        Result r(PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                              nullptr, 0));
        const auto status = PQresultStatus(r.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw StoreError(std::string("postgresql: ") + PQerrorMessage(conn_));
        return r;
    }

    std::mutex mutex_;
    PGconn* conn_;
};

}  // namespace

std::unique_ptr<IEventStore> OpenPostgresStore(const std::string& address) {
    return std::make_unique<PostgresStore>(address);
}

}  // namespace service
