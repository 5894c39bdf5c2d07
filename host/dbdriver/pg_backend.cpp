// The server backend: one libpq connection. Statements are prepared on the server; a query runs
// as a server-side cursor of its own, read in batches, so that any number of cursors stay open side
// by side while other statements run; the next batch of a cursor is asked for as soon as one
// arrives, so that the server makes it while the caller reads the one before. Every statement runs inside a savepoint sent in
// the same round trip, so that a failing statement undoes itself and not the transaction, as the
// front end expects. The server makes a batch whole before it sends any of it, so a row it fails
// to make (a division by zero, a value out of range) fails the whole batch and the cursor with it.
// Beside each cursor a second one over the same query is declared with it, and moved nowhere
// until then: the failed batch is read again from it a row at a time, so that every row before
// the failing one is given, and the failure comes at the fetch of the row that failed.
#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdlib>
#include <unordered_map>

#include "host/callconv.h"
#include "host/dbdriver/backend.h"
#include "host/dbdriver/convert.h"
#include "host/dbdriver/describe_types.h"
#include "host/dbdriver/sqlda.h"
#include "host/dbdriver/state.h"

namespace qdb::drv {
namespace {

// Type OIDs of the catalogue.
enum : Oid {
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kFloat4 = 700, kFloat8 = 701,
    kBpchar = 1042, kVarcharOid = 1043, kDateOid = 1082, kTimeOid = 1083, kTimestampOid = 1114, kNumeric = 1700
};

struct ResultGuard {
    PGresult* r;
    explicit ResultGuard(PGresult* p) : r(p) {}
    ~ResultGuard() { PQclear(r); }
    ResultGuard(const ResultGuard&) = delete;
    ResultGuard& operator=(const ResultGuard&) = delete;
};

void map_error(PGconn* c, const PGresult* r, DbError& e) {
    const char* st = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    e.sqlstate = st ? st : "08006";
    e.message = r ? PQresultErrorMessage(r) : (c ? PQerrorMessage(c) : "no connection");
    e.tokens.clear();
    const std::string& s = e.sqlstate;
    auto field = [&](int f) -> std::string {
        const char* v = r ? PQresultErrorField(r, f) : nullptr;
        return v ? v : "";
    };
    // The server's own words on it, without the severity and details around them.
    if (std::string primary = field(PG_DIAG_MESSAGE_PRIMARY); !primary.empty()) e.message = std::move(primary);
    if (s == "23505") {
        e.sqlcode = -803;
        e.tokens = field(PG_DIAG_CONSTRAINT_NAME) + '\xFF' + field(PG_DIAG_SCHEMA_NAME) + "." + field(PG_DIAG_TABLE_NAME);
    } else if (s == "42P01") {
        e.sqlcode = -204;
        std::string m = e.message;  // relation "X.Y" does not exist
        auto a = m.find('"'), b = m.find('"', a + 1);
        if (a != std::string::npos && b != std::string::npos) e.tokens = m.substr(a + 1, b - a - 1);
    } else if (s == "42703") {
        e.sqlcode = -206;
    } else if (s == "23502") {
        e.sqlcode = -407;
    } else if (s.rfind("23", 0) == 0) {
        e.sqlcode = -545;
    } else if (s == "42601") {
        e.sqlcode = -104;
    } else if (s == "42P07" || s == "42710") {
        e.sqlcode = -601;
    } else if (s == "22001") {
        e.sqlcode = -302;
    } else if (s == "22003") {
        e.sqlcode = -406;
    } else if (s == "22012") {
        e.sqlcode = -802;  // division by zero
    } else if (s.rfind("22", 0) == 0) {
        e.sqlcode = -180;
    } else if (s == "25006") {
        e.sqlcode = -817;  // an update the database does not allow
    } else if (s == "53100") {
        e.sqlcode = -968;  // the file system is full
    } else if (s == "40P01" || s == "40001" || s == "55P03") {
        e.sqlcode = -911;
    } else if (s.rfind("08", 0) == 0) {
        e.sqlcode = -30081;
    } else {
        e.sqlcode = -901;
    }
    while (!e.message.empty() && (e.message.back() == '\n' || e.message.back() == ' ')) e.message.pop_back();
}

std::string hex_bytea(std::string_view b) {
    static const char* hx = "0123456789abcdef";
    std::string r = "\\x";
    r.reserve(2 + 2 * b.size());
    for (unsigned char c : b) {
        r += hx[c >> 4];
        r += hx[c & 15];
    }
    return r;
}
int unhex(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// DB2 text forms of dates and times from PostgreSQL's.
void db2_time(std::string& s) {  // hh:mm:ss[.f] → hh.mm.ss
    s.resize(std::min<std::size_t>(s.size(), 8));
    for (char& c : s)
        if (c == ':') c = '.';
}
void db2_stamp(std::string& s) {  // yyyy-mm-dd hh:mm:ss[.ffffff] → yyyy-mm-dd-hh.mm.ss.ffffff
    if (s.size() < 19) return;
    s[10] = '-';
    s[13] = s[16] = '.';
    if (s.size() == 19) s += '.';
    s.resize(26, '0');
}
// PostgreSQL's forms from the DB2 text forms a caller binds.
std::string pg_time(std::string_view s) {
    std::string r(host::rtrim(s));
    if (r.size() >= 8 && r[2] == '.' && r[5] == '.') r[2] = r[5] = ':';
    return r;
}
std::string pg_stamp(std::string_view s) {
    std::string r(host::rtrim(s));
    if (r.size() >= 19 && r[10] == '-' && r[13] == '.' && r[16] == '.') {
        r[10] = ' ';
        r[13] = r[16] = ':';
    }
    return r;
}

class PgBackend;

// The rows of one FETCH (or of several FETCHes of one row each), and the failure that ended it.
class Batch {
public:
    ~Batch() { clear(); }
    Batch() = default;
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    void swap(Batch& o) noexcept {
        parts_.swap(o.parts_), starts_.swap(o.starts_);
        std::swap(rows_, o.rows_), std::swap(rc, o.rc), std::swap(err, o.err), std::swap(failed_at, o.failed_at);
    }
    int rows() const { return rows_; }
    // A digest of the rows, continuing h: two readings of a query that give the same rows agree.
    std::uint64_t digest(std::uint64_t h) const;
    // Row r's result and its row there.
    const PGresult* at(int& r) const {
        if (parts_.size() == 1) return parts_[0];
        std::size_t k = std::size_t(std::upper_bound(starts_.begin(), starts_.end(), r) - starts_.begin()) - 1;
        r -= starts_[k];
        return parts_[k];
    }
    // Takes a result of rows (none is kept).
    void add(PGresult* r) {
        int n = PQntuples(r);
        if (n == 0) return PQclear(r);
        starts_.push_back(rows_);
        parts_.push_back(r);
        rows_ += n;
    }
    void clear() {
        for (PGresult* r : parts_) PQclear(r);
        parts_.clear();
        starts_.clear();
        rows_ = 0;
        rc = Rc::Ok;
        failed_at = -1;
    }

    Rc rc = Rc::Ok;  // Error: no row after the rows, with err
    DbError err;
    int failed_at = -1;  // set by the exchange: the query (in the order sent) that failed

private:
    std::vector<PGresult*> parts_;
    std::vector<int> starts_;
    int rows_ = 0;
};

std::uint64_t Batch::digest(std::uint64_t h) const {
    auto mix = [&h](std::uint64_t w) {
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    };
    for (const PGresult* r : parts_) {
        const int n = PQntuples(r), nf = PQnfields(r);
        for (int row = 0; row < n; ++row)
            for (int i = 0; i < nf; ++i) {
                const std::size_t len = std::size_t(PQgetlength(r, row, i));
                // Only an empty value can be null: its own mark tells the two apart.
                if (len == 0) {
                    mix(PQgetisnull(r, row, i) ? ~0ull : 0);
                    continue;
                }
                const char* v = PQgetvalue(r, row, i);
                std::uint64_t w = len;  // the length goes with the last bytes
                std::size_t k = 0;
                for (; k + 8 <= len; k += 8) {
                    std::uint64_t x;
                    std::memcpy(&x, v + k, 8);
                    mix(x);
                }
                if (k < len) {
                    std::uint64_t x = 0;
                    std::memcpy(&x, v + k, len - k);
                    w ^= x << 8;  // at most 7 bytes: the length keeps the low byte
                }
                mix(w);
            }
    }
    return h;
}
constexpr std::uint64_t kDigestSeed = 0x51ED270B27D1A3C5ull;

// Rows of a cursor's first batch (the first row comes soon) and of every later one.
constexpr int kFirstBatch = 256;
constexpr int kBatch = 1024;

class PgStmt final : public Stmt {
public:
    PgStmt(PgBackend& b, std::string name, std::string sql, bool query)
        : b_(b), name_(std::move(name)), spare_(name_ + "s"), sql_(std::move(sql)), query_(query) {}
    ~PgStmt() override;
    int paramCount() const override { return int(ptypes_.size()); }
    bool isQuery() const override { return query_; }
    const std::vector<ColMeta>& columns() override { return cols_; }
    Rc execute(std::span<const Value> params, DbError& err) override;
    Rc fetch(DbError& err) override;
    Value column(int i) override;
    bool write_into(Sqlda* da, DaPlan& plan, int ncols, bool& truncated, DbError& err) override {
        return write_row_with(da, plan, ncols, truncated, err, CellReader{[this](int i, bool) { return column(i); }});
    }
    void close() override;

    bool describe(DbError& err);
    // Where the batch asked for ahead is received.
    Batch& next_batch() { return next_; }
    // The batch asked for ahead has been read: its rows are in next_batch(); its failure, if any.
    void receive(Rc rc, DbError&& err) {
        next_.rc = rc;
        if (rc != Rc::Ok) next_.err = std::move(err);
    }
    // A batch that failed: its rows read again from the second cursor, up to the failing one.
    void read_again(Batch& failed);

private:
    bool params_text(std::span<const Value> params, DbError& err);
    // Whether marker i (0-based) stands only as "= marker" in a WHERE clause whose conditions are
    // joined by AND alone, where a value matching no row can be bound as null.
    bool nul_matches_nothing(std::size_t i);
    // Asks for the next batch without waiting for it.
    void ask_next();
    // Drops a batch asked for ahead (read first when it is still on its way).
    void drop_next();

    PgBackend& b_;
    std::string name_;  // server statement name; the cursor takes the same name
    std::string spare_; // the second cursor
    std::string sql_;
    bool query_;
    bool prepared_ = false;
    std::vector<Oid> ptypes_;
    std::vector<Oid> ctypes_;
    std::vector<ColMeta> cols_;
    // Parameters as text.
    std::string pbuf_;
    std::vector<long> poff_;
    std::vector<const char*> pvals_;
    std::vector<char> nul_ok_;  // nul_matches_nothing per marker, worked out at its first need
    // The open cursor's current batch.
    bool open_ = false;
    bool exhausted_ = false;  // no batch to ask for after the current one
    Batch batch_;
    int row_ = -1;
    int read_ = 0;  // rows of the batches before the current one
    std::uint64_t given_ = kDigestSeed;  // their digest
    int batch_size_ = 64;
    bool asked_ = false;  // the next batch is asked for: on its way, or read into next_
    Batch next_;
    std::vector<std::string> cells_;  // converted values of the row's columns, one per column
};

class PgBackend final : public Backend {
public:
    ~PgBackend() override { disconnect(); }
    Dialect dialect() const override { return Dialect::Postgres; }
    std::string productName() const override { return "POSTGRESQL"; }
    bool connect(const ConnOptions& o, DbError& err) override {
        std::string conninfo = o.target.substr(o.target.find(':') + 1);
        // Keywords and values apart: nothing from the options is parsed as connection text.
        std::vector<const char*> keys{"dbname"}, vals{conninfo.c_str()};
        if (!o.user.empty()) keys.push_back("user"), vals.push_back(o.user.c_str());
        if (!o.password.empty()) keys.push_back("password"), vals.push_back(o.password.c_str());
        std::string appl = o.appl.empty() ? "VELKA" : o.appl;
        keys.push_back("application_name"), vals.push_back(appl.c_str());
        keys.push_back(nullptr), vals.push_back(nullptr);
        c_ = PQconnectdbParams(keys.data(), vals.data(), 1);
        if (PQstatus(c_) != CONNECTION_OK) {
            err.message = PQerrorMessage(c_);
            err.sqlcode = -30082;
            err.sqlstate = err.message.find("password authentication failed") != std::string::npos ? "28P01"
                           : err.message.find("does not exist") != std::string::npos          ? "3D000"
                                                                                                : "08001";
            PQfinish(c_);
            c_ = nullptr;
            return false;
        }
        PQsetClientEncoding(c_, "SQL_ASCII");
        PQsetNoticeProcessor(c_, [](void*, const char*) {}, nullptr);  // notices are no outcome
        // String literals pass through as written: a backslash in one must stay a character,
        // whatever the server or the connection options set.
        if (simple("SET standard_conforming_strings = on", err) != Rc::Ok) {
            disconnect();
            return false;
        }
        // The savepoint around every statement, parsed once.
        for (auto [name, text] : {std::pair{"qdb_sp", "SAVEPOINT qdb_stmt"}, std::pair{"qdb_rel", "RELEASE SAVEPOINT qdb_stmt"}}) {
            ResultGuard r(PQprepare(c_, name, text, 0, nullptr));
            if (PQresultStatus(r.r) != PGRES_COMMAND_OK) {
                map_error(c_, r.r, err);
                disconnect();
                return false;
            }
        }
        if (!o.role.empty()) {
            std::string q = "SET ROLE " + quote_ident(o.role);
            if (simple(q.c_str(), err) != Rc::Ok) {
                disconnect();
                err.sqlstate = "42704";
                return false;
            }
        }
        // A superuser reaches the server's own files and programs, whatever the translation lets
        // through: the driver does not work as one (the server reports the setting on every change).
        if (const char* su = PQparameterStatus(c_, "is_superuser"); !su || std::string_view(su) != "off") {
            disconnect();
            err.sqlcode = -30082;
            err.sqlstate = "28000";
            err.tokens = o.role.empty() ? o.user : o.role;
            err.message = "the driver does not connect as a superuser";
            return false;
        }
        return true;
    }
    void disconnect() override {
        ahead_ = nullptr;  // its results go with the connection
        not_null_.clear();
        if (c_) PQfinish(c_);
        c_ = nullptr;
        in_tx_ = false;
    }
    std::unique_ptr<Stmt> prepare(const std::string& sql, int nparams, DbError& err) override;
    Rc execImmediate(const std::string& sql, DbError& err) override {
        if (!begin(err)) return Rc::Error;
        return counted([&] { return PQsendQueryParams(c_, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0); },
                       err);
    }
    std::int64_t changes() const override { return changed_; }
    // guarded, noting the rows the statement changed.
    template <class Send>
    Rc counted(Send send, DbError& err) {
        changed_ = -1;
        PGresult* done = nullptr;
        Rc rc = guarded(send, &done, err);
        ResultGuard g(done);
        if (done && *PQcmdTuples(done)) changed_ = std::strtoll(PQcmdTuples(done), nullptr, 10);
        return rc;
    }
    Rc commit(DbError& err) override { return end("COMMIT", err); }
    Rc rollback(DbError& err) override { return end("ROLLBACK", err); }
    Rc ensureOwner(std::string_view owner, DbError& err) override {
        if (!begin(err)) return Rc::Error;
        std::string q = "CREATE SCHEMA IF NOT EXISTS " + quote_ident(owner);
        return guarded([&] { return PQsendQueryParams(c_, q.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0); },
                       nullptr, err);
    }

    PGconn* conn() const { return c_; }

    // Whether a table's column is declared NOT NULL (remembered per connection).
    bool not_null(Oid table, int column) {
        if (table == InvalidOid || column <= 0) return false;
        auto key = (std::uint64_t(table) << 16) | std::uint64_t(column);
        if (auto it = not_null_.find(key); it != not_null_.end()) return it->second;
        settle();
        std::string t = std::to_string(table), c = std::to_string(column);
        const char* v[2] = {t.c_str(), c.c_str()};
        ResultGuard r(PQexecParams(c_, "SELECT attnotnull FROM pg_catalog.pg_attribute WHERE attrelid = $1 AND attnum = $2",
                                   2, nullptr, v, nullptr, nullptr, 0));
        bool nn = PQresultStatus(r.r) == PGRES_TUPLES_OK && PQntuples(r.r) == 1 && PQgetvalue(r.r, 0, 0)[0] == 't';
        not_null_[key] = nn;
        return nn;
    }
    std::string next_name() { return "q" + std::to_string(++serial_); }

    // A transaction starts with the first statement after a commit or rollback.
    bool begin(DbError& err) {
        if (in_tx_) return true;
        if (simple("BEGIN", err) != Rc::Ok) return false;
        in_tx_ = true;
        return true;
    }
    Rc lockKey(std::int64_t key, DbError& err) override {
        if (!begin(err)) return Rc::Error;
        return simple(("SELECT pg_advisory_xact_lock(" + std::to_string(key) + ")").c_str(), err);
    }
    Rc simple(const char* q, DbError& err) {
        settle();
        ResultGuard r(PQexec(c_, q));
        auto st = PQresultStatus(r.r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            map_error(c_, r.r, err);
            return Rc::Error;
        }
        return Rc::Ok;
    }
    // Sends SAVEPOINT, the statement (through send) and RELEASE in one pipeline; on failure rolls
    // back to the savepoint. The result of the keep_stage-th query sent goes to *keep when given
    // (the caller clears it), or its rows, received one by one, to *rows.
    template <class Send>
    Rc guarded(Send send, PGresult** keep, DbError& err, int keep_stage = 1, Batch* rows = nullptr) {
        settle();
        if (!send_guarded(send, err)) return Rc::Error;
        return collect(keep, err, keep_stage, rows);
    }
    // The two halves of guarded: the pipeline sent, and its results read. With rows, the rows of
    // every query from the keep_stage-th on go there, and the query that failed is noted in it.
    template <class Send>
    bool send_guarded(Send send, DbError& err);
    Rc collect(PGresult** keep, DbError& err, int keep_stage, Batch* rows = nullptr);
    // A statement's batch asked for ahead: the connection is busy with it until it is read.
    void ahead(PgStmt* s) { ahead_ = s; }
    bool is_ahead(const PgStmt* s) const { return ahead_ == s; }
    // Reads the batch on its way into its statement, freeing the connection for other work.
    void settle();

    static std::string quote_ident(std::string_view s) {
        std::string r = "\"";
        for (char ch : s) {
            if (ch == '"') r += '"';
            r += ch;
        }
        return r + "\"";
    }

private:
    Rc end(const char* what, DbError& err) {
        if (!in_tx_) return Rc::Ok;
        in_tx_ = false;
        return simple(what, err);
    }
    PGconn* c_ = nullptr;
    bool in_tx_ = false;
    PgStmt* ahead_ = nullptr;
    std::uint64_t serial_ = 0;
    std::unordered_map<std::uint64_t, bool> not_null_;
    std::int64_t changed_ = -1;
};

template <class Send>
bool PgBackend::send_guarded(Send send, DbError& err) {
    if (PQenterPipelineMode(c_) != 1) {
        map_error(c_, nullptr, err);
        return false;
    }
    PQsendQueryPrepared(c_, "qdb_sp", 0, nullptr, nullptr, nullptr, 0);
    send();
    PQsendQueryPrepared(c_, "qdb_rel", 0, nullptr, nullptr, nullptr, 0);
    PQpipelineSync(c_);
    return true;
}

void PgBackend::settle() {
    PgStmt* s = ahead_;
    if (!s) return;
    ahead_ = nullptr;
    DbError err;
    Rc rc = collect(nullptr, err, 1, &s->next_batch());
    s->receive(rc, std::move(err));
}

Rc PgBackend::collect(PGresult** keep, DbError& err, int keep_stage, Batch* rows) {
    Rc rc = Rc::Ok;
    bool synced = false;
    int stage = 0;  // 0 savepoint, 1 statement, 2 release; each query's results end with a null
    int lost = 0;
    for (;;) {
        PGresult* r = PQgetResult(c_);
        if (!r) {
            ++stage;
            if (++lost > 8) break;  // the connection is gone: no sync will come
            continue;
        }
        lost = 0;
        auto st = PQresultStatus(r);
        if (st == PGRES_PIPELINE_SYNC) {
            synced = true;
            PQclear(r);
            break;
        }
        if (st == PGRES_FATAL_ERROR && rc == Rc::Ok) {
            map_error(c_, r, err);
            rc = Rc::Error;
            if (rows) rows->failed_at = stage;
        }
        if (rows && stage >= keep_stage && st == PGRES_TUPLES_OK) {
            rows->add(r);
        } else if (stage == keep_stage && keep && st != PGRES_FATAL_ERROR && st != PGRES_PIPELINE_ABORTED) {
            *keep = r;
        } else {
            PQclear(r);
        }
    }
    PQexitPipelineMode(c_);
    // Without the end of the exchange nothing of it is known to be done: the connection is lost.
    if (!synced && rc == Rc::Ok) {
        map_error(c_, nullptr, err);
        rc = Rc::Error;
    }
    if (rc == Rc::Error) {
        if (keep && *keep) {
            PQclear(*keep);
            *keep = nullptr;
        }
        // Rolled back and released: a savepoint left standing would nest every later statement one
        // level deeper, and each level slows every row visit of the transaction.
        DbError ignored;
        simple("ROLLBACK TO SAVEPOINT qdb_stmt; RELEASE SAVEPOINT qdb_stmt", ignored);
    }
    return rc;
}

std::unique_ptr<Stmt> PgBackend::prepare(const std::string& sql, int, DbError& err) {
    if (!begin(err)) return nullptr;
    std::string trimmed(host::trim(sql));
    bool query = trimmed.rfind("SELECT", 0) == 0 || trimmed.rfind("(", 0) == 0;
    auto st = std::make_unique<PgStmt>(*this, next_name(), sql, query);
    if (!st->describe(err)) return nullptr;
    return st;
}

bool PgStmt::describe(DbError& err) {
    PGconn* c = b_.conn();
    PGresult* described = nullptr;
    Rc rc = b_.guarded(
        [&] {
            PQsendPrepare(c, name_.c_str(), sql_.c_str(), 0, nullptr);
            return PQsendDescribePrepared(c, name_.c_str());
        },
        &described, err, 2);
    ResultGuard d(described);
    if (rc != Rc::Ok || !described) return false;
    prepared_ = true;
    int np = PQnparams(d.r);
    for (int i = 0; i < np; ++i) ptypes_.push_back(PQparamtype(d.r, i));
    int nf = PQnfields(d.r);
    query_ = query_ || nf > 0;
    for (int i = 0; i < nf; ++i) {
        ColMeta m;
        m.name = PQfname(d.r, i);
        Oid t = PQftype(d.r, i);
        int mod = PQfmod(d.r, i);
        ctypes_.push_back(t);
        cells_.emplace_back();
        switch (t) {
        case kBpchar: m.sqltype = kChar, m.sqllen = std::int16_t(mod > 4 ? mod - 4 : 1); break;
        case kVarcharOid: m.sqltype = kVarchar, m.sqllen = std::int16_t(mod > 4 ? mod - 4 : 254); break;
        case kText: m.sqltype = kVarchar, m.sqllen = 254; break;
        case kBytea: m.sqltype = kLongVarchar, m.sqllen = 32767; break;
        case kInt2: m.sqltype = kSmallint, m.sqllen = 2; break;
        case kInt4:
        case kInt8:
        case kBool: m.sqltype = kInteger, m.sqllen = 4; break;
        case kFloat4:
        case kFloat8: m.sqltype = kFloat, m.sqllen = 8; break;
        case kNumeric: {
            int p = mod > 4 ? ((mod - 4) >> 16) & 0xFFFF : 31, s = mod > 4 ? (mod - 4) & 0xFFFF : 0;
            m.sqltype = kDecimal, m.sqllen = std::int16_t(p << 8 | s);
            break;
        }
        case kDateOid: m.sqltype = kDate, m.sqllen = 10; break;
        case kTimeOid: m.sqltype = kTime, m.sqllen = 8; break;
        case kTimestampOid: m.sqltype = kTimestamp, m.sqllen = 26; break;
        default: describe_declared("", m.name, m); break;
        }
        m.sqltype = std::int16_t(m.sqltype | (b_.not_null(PQftable(d.r, i), PQftablecol(d.r, i)) ? 0 : 1));
        cols_.push_back(std::move(m));
    }
    return true;
}

PgStmt::~PgStmt() {
    drop_next();
    DbError ignored;
    if (prepared_ && b_.conn() && b_.begin(ignored)) {
        std::string q = "DEALLOCATE " + name_;
        b_.guarded([&] { return PQsendQueryParams(b_.conn(), q.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0); },
                   nullptr, ignored);
    }
}

bool PgStmt::params_text(std::span<const Value> params, DbError& err) {
    if (params.size() != ptypes_.size()) {
        err = {-313, "07001", "", "number of values does not match the markers"};
        return false;
    }
    // Every value as text ended by a zero byte, one after the other in one buffer.
    pbuf_.clear();
    std::vector<long>& at = poff_;
    at.assign(params.size(), -1);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const Value& v = params[i];
        Oid t = ptypes_[i];
        if (v.k == Kind::Null) continue;
        if ((v.k == Kind::Text || v.k == Kind::Bytes) && t != kBytea && v.s.find('\0') != std::string_view::npos) {
            // No text the server holds has a zero byte: where the value is only compared for
            // equality in a condition of ANDs, it matches nothing, as null does there.
            if (nul_matches_nothing(i)) continue;
            err = {-302, "22021", "", "a zero byte in a text value"};
            return false;
        }
        at[i] = long(pbuf_.size());
        switch (v.k) {
        case Kind::Int: pbuf_ += std::to_string(v.i); break;
        case Kind::Real: {
            char b[32];
            std::snprintf(b, sizeof b, "%.17g", v.d);
            pbuf_ += b;
            break;
        }
        default:
            if (t == kBytea) {
                pbuf_ += hex_bytea(v.s);
            } else if (t == kTimestampOid) {
                pbuf_ += pg_stamp(v.s);
            } else if (t == kTimeOid) {
                pbuf_ += pg_time(v.s);
            } else if (t == kBpchar || t == kVarcharOid || t == kText) {
                pbuf_ += v.s;
            } else {
                pbuf_ += host::rtrim(v.s);
            }
            break;
        }
        pbuf_ += '\0';
    }
    pvals_.assign(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i)
        if (at[i] >= 0) pvals_[i] = pbuf_.data() + at[i];
    return true;
}

bool PgStmt::nul_matches_nothing(std::size_t i) {
    if (nul_ok_.empty()) {
        nul_ok_.assign(ptypes_.size(), 0);
        std::string_view q = sql_;
        // The words outside literals and quoted names, with their depth in parentheses.
        std::vector<std::pair<std::string, int>> words;
        std::vector<std::pair<std::size_t, std::size_t>> markers;  // word index, marker number
        int depth = 0;
        for (std::size_t k = 0; k < q.size();) {
            char c = q[k];
            if (c == '\'' || c == '"') {
                std::size_t e = q.find(c, k + 1);
                while (e != std::string_view::npos && e + 1 < q.size() && q[e + 1] == c) e = q.find(c, e + 2);
                if (e == std::string_view::npos) return false;
                words.emplace_back("'", depth);
                k = e + 1;
            } else if (c == '(' || c == ')') {
                depth += c == '(' ? 1 : -1;
                k++;
            } else if (c == '$' && k + 1 < q.size() && std::isdigit(static_cast<unsigned char>(q[k + 1]))) {
                std::size_t e = k + 1, n = 0;
                while (e < q.size() && std::isdigit(static_cast<unsigned char>(q[e]))) n = n * 10 + std::size_t(q[e++] - '0');
                markers.emplace_back(words.size(), n);
                words.emplace_back("$", depth);
                k = e;
            } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
                std::size_t e = k;
                while (e < q.size() && (std::isalnum(static_cast<unsigned char>(q[e])) || q[e] == '_' || q[e] == '.')) ++e;
                words.emplace_back(host::upper(q.substr(k, e - k)), depth);
                k = e;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                k++;
            } else {
                std::size_t e = k;
                while (e < q.size() && std::strchr("<>=!|&+-*/%~^#@:;,", q[e]) && q[e]) ++e;
                words.emplace_back(std::string(q.substr(k, std::max<std::size_t>(e - k, 1))), depth);
                k = std::max(e, k + 1);
            }
        }
        std::size_t where = words.size();
        for (std::size_t w = 0; w < words.size(); ++w)
            if (words[w].first == "WHERE" && words[w].second == 0) {
                where = w;
                break;
            }
        for (std::size_t w = where; w < words.size(); ++w)
            for (const char* bad : {"NOT", "OR", "IS", "CASE", "COALESCE", "NULLIF", "GROUP", "HAVING", "ORDER",
                                    "SELECT", "RETURNING", "WHERE"})
                if (words[w].first == bad && w != where) where = words.size();
        std::vector<int> seen(ptypes_.size(), 0);  // 1 every use fits, -1 one does not
        for (auto [w, n] : markers) {
            if (n == 0 || n > seen.size()) continue;
            bool fits = w > where && words[w].second == 0 && words[w - 1].first == "=";
            seen[n - 1] = fits && seen[n - 1] >= 0 ? 1 : -1;
        }
        for (std::size_t k = 0; k < seen.size(); ++k) nul_ok_[k] = seen[k] == 1;
    }
    return i < nul_ok_.size() && nul_ok_[i];
}

Rc PgStmt::execute(std::span<const Value> params, DbError& err) {
    PGconn* c = b_.conn();
    close();
    if (!b_.begin(err)) return Rc::Error;
    if (!params_text(params, err)) return Rc::Error;
    int n = int(pvals_.size());
    if (!query_) {
        return b_.counted([&] { return PQsendQueryPrepared(c, name_.c_str(), n, pvals_.data(), nullptr, nullptr, 0); },
                          err);
    }
    // The cursor and its spare are declared, and the first rows read, in one exchange; the first
    // FETCH in a savepoint of its own, so that its failure leaves both cursors declared: the rows
    // before the failing one are then read again from the spare.
    std::string q = "DECLARE " + name_ + " NO SCROLL CURSOR FOR " + sql_;
    std::string q2 = "DECLARE " + spare_ + " NO SCROLL CURSOR FOR " + sql_;
    batch_size_ = kFirstBatch;
    std::string first = "FETCH " + std::to_string(batch_size_) + " FROM " + name_;
    batch_.clear();
    read_ = 0;
    given_ = kDigestSeed;
    Rc rc = b_.guarded(
        [&] {
            PQsendQueryParams(c, q.c_str(), n, ptypes_.data(), pvals_.data(), nullptr, nullptr, 0);
            PQsendQueryParams(c, q2.c_str(), n, ptypes_.data(), pvals_.data(), nullptr, nullptr, 0);
            PQsendQueryPrepared(c, "qdb_rel", 0, nullptr, nullptr, nullptr, 0);
            PQsendQueryPrepared(c, "qdb_sp", 0, nullptr, nullptr, nullptr, 0);
            return PQsendQueryParams(c, first.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        },
        nullptr, err, 5, &batch_);
    if (rc != Rc::Ok && batch_.failed_at != 5) return rc;
    open_ = true;
    row_ = -1;
    if (rc != Rc::Ok) {
        batch_.rc = rc;
        batch_.err = std::move(err);
        read_again(batch_);
    }
    exhausted_ = batch_.rc != Rc::Ok || batch_.rows() < batch_size_;
    batch_size_ = kBatch;
    if (!exhausted_) ask_next();
    return Rc::Ok;
}

void PgStmt::read_again(Batch& failed) {
    const int n = failed.rows() ? 0 : batch_size_;  // a failed FETCH gave no row
    if (n == 0) return;
    // The rows given are read again from the spare first, batch by batch, and must be the same:
    // a query that reads otherwise a second time (a volatile function, rows a commit changed
    // between the two declarations) cannot stand in for the first reading, and the failure then
    // comes at the first row of the failed batch.
    std::uint64_t h = kDigestSeed;
    for (int left = read_; left > 0;) {
        const int k = std::min(left, kBatch);
        std::string q = "FETCH " + std::to_string(k) + " FROM " + spare_;
        Batch part;
        DbError err;
        if (b_.guarded([&] { return PQsendQueryParams(b_.conn(), q.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0); },
                       nullptr, err, 1, &part) != Rc::Ok ||
            part.rows() != k)
            return;
        h = part.digest(h);
        left -= k;
    }
    if (h != given_) return;
    // Then one row at a time, all in one exchange: each FETCH of one row is sent its row before
    // the next is made, up to the failure.
    std::string one = "FETCH 1 FROM " + spare_;
    Batch again;
    DbError err;
    b_.guarded(
        [&] {
            for (int k = 0; k < n; ++k)
                PQsendQueryParams(b_.conn(), one.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
            return 1;
        },
        nullptr, err, 1, &again);
    // The spare must fail inside the batch, at a FETCH: otherwise it did not see what the cursor
    // saw, and none of its rows is given.
    if (again.failed_at < 1 || again.failed_at > n || again.rows() != again.failed_at - 1) return;
    again.rc = Rc::Error;
    again.err = std::move(err);
    failed.swap(again);
}

void PgStmt::ask_next() {
    std::string q = "FETCH " + std::to_string(batch_size_) + " FROM " + name_;
    DbError err;
    b_.settle();  // another cursor's batch on its way is read first
    asked_ = true;
    next_.clear();
    if (!b_.send_guarded([&] { return PQsendQueryParams(b_.conn(), q.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0); },
                         err)) {
        receive(Rc::Error, std::move(err));
        return;
    }
    b_.ahead(this);
}

void PgStmt::drop_next() {
    if (b_.is_ahead(this)) b_.settle();
    next_.clear();
    asked_ = false;
}

Rc PgStmt::fetch(DbError& err) {
    if (row_ + 1 < batch_.rows()) {
        ++row_;
        return Rc::Ok;
    }
    // After the good rows of a batch, its failure; the cursor cannot go past it.
    if (batch_.rc != Rc::Ok) {
        err = batch_.err;
        return Rc::Error;
    }
    if (!open_) return Rc::NoRow;
    if (!asked_) {
        if (exhausted_) return Rc::NoRow;
        ask_next();
    }
    if (b_.is_ahead(this)) b_.settle();
    asked_ = false;
    read_ += batch_.rows();
    given_ = batch_.digest(given_);
    batch_.swap(next_);
    next_.clear();
    row_ = -1;
    if (batch_.rc != Rc::Ok && batch_.failed_at == 1) read_again(batch_);
    int n = batch_.rows();
    // A short batch is the last: no further exchange to learn it.
    exhausted_ = batch_.rc != Rc::Ok || n < batch_size_;
    if (!exhausted_) ask_next();
    if (n > 0) {
        row_ = 0;
        return Rc::Ok;
    }
    if (batch_.rc != Rc::Ok) {
        err = batch_.err;
        return Rc::Error;
    }
    return Rc::NoRow;
}

Value PgStmt::column(int i) {
    int r = row_;
    const PGresult* res = r >= 0 ? batch_.at(r) : nullptr;
    if (!res || PQgetisnull(res, r, i)) return Value::null();
    const char* v = PQgetvalue(res, r, i);
    int len = PQgetlength(res, r, i);
    switch (ctypes_[std::size_t(i)]) {
    case kInt2:
    case kInt4:
    case kInt8: return Value::of(std::int64_t(std::strtoll(v, nullptr, 10)));
    case kBool: return Value::of(std::int64_t(v[0] == 't'));
    case kFloat4:
    case kFloat8: return Value::of(std::strtod(v, nullptr));
    case kBytea: {
        std::string& cell = cells_[std::size_t(i)];
        cell.clear();
        if (len >= 2 && v[0] == '\\' && v[1] == 'x')
            for (int k = 2; k + 1 < len; k += 2) cell += char(unhex(v[k]) << 4 | unhex(v[k + 1]));
        return Value::bytes(cell);
    }
    case kTimeOid: {
        std::string& cell = cells_[std::size_t(i)];
        cell.assign(v, std::size_t(len));
        db2_time(cell);
        return Value::text(cell);
    }
    case kTimestampOid: {
        std::string& cell = cells_[std::size_t(i)];
        cell.assign(v, std::size_t(len));
        db2_stamp(cell);
        return Value::text(cell);
    }
    default: return Value::text({v, std::size_t(len)});
    }
}

void PgStmt::close() {
    drop_next();
    batch_.clear();
    row_ = -1;
    if (!open_) return;
    open_ = false;
    std::string q = "CLOSE " + name_, q2 = "CLOSE " + spare_;
    DbError ignored;  // the cursors are gone with their transaction
    for (auto* text : {&q, &q2})
        b_.guarded([&] { return PQsendQueryParams(b_.conn(), text->c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0); },
                   nullptr, ignored);
}

}  // namespace

std::unique_ptr<Backend> make_postgres_backend() { return std::make_unique<PgBackend>(); }

}  // namespace qdb::drv
