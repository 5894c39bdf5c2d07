// The embedded backend: one SQLite database file, one statement handle per prepared statement.
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <memory>
#include <unordered_map>

#include "host/callconv.h"
#include "host/dbdriver/backend.h"
#include "host/dbdriver/convert.h"
#include "host/dbdriver/describe_types.h"
#include "host/dbdriver/state.h"
#include "host/dbdriver/translate.h"

namespace qdb::drv {
namespace {

// DB2 codes for SQLite's failures; the message names the object for -204, -206 and -803.
void map_error(sqlite3* db, int rc, DbError& e) {
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    e.message = msg ? msg : "";
    e.tokens.clear();
    int ext = db ? sqlite3_extended_errcode(db) : rc;
    auto after = [&](std::string_view prefix) -> std::string {
        auto p = e.message.find(prefix);
        return p == std::string::npos ? std::string() : e.message.substr(p + prefix.size());
    };
    if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY) {
        e.sqlcode = -803;
        e.sqlstate = "23505";
        e.tokens = after("failed: ");  // replaced by the index name where one is found
    } else if (ext == SQLITE_CONSTRAINT_NOTNULL) {
        e.sqlcode = -407;
        e.sqlstate = "23502";
    } else if (const std::string column = after("CHECK constraint failed: ");
               ext == SQLITE_CONSTRAINT_CHECK && column.ends_with(kOutOfRange)) {
        // The range of an integer column (translate.cpp), which PostgreSQL's type keeps.
        e.sqlcode = -406;
        e.sqlstate = "22003";
        e.tokens = column.substr(0, column.size() - kOutOfRange.size());
        e.message = "a value is out of the range of column " + e.tokens;
    } else if ((rc & 0xff) == SQLITE_CONSTRAINT) {
        e.sqlcode = -545;
        e.sqlstate = "23513";
    } else if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        e.sqlcode = -911;
        e.sqlstate = "40001";
    } else if ((rc & 0xff) == SQLITE_READONLY) {
        e.sqlcode = -817;  // an update the database does not allow
        e.sqlstate = "25006";
    } else if ((rc & 0xff) == SQLITE_FULL) {
        e.sqlcode = -968;  // the file system is full
        e.sqlstate = "57011";
    } else if (e.message.rfind("no such table: ", 0) == 0) {
        e.sqlcode = -204;
        e.sqlstate = "42704";
        e.tokens = after("no such table: ");
    } else if (e.message.rfind("no such column: ", 0) == 0) {
        e.sqlcode = -206;
        e.sqlstate = "42703";
        e.tokens = after("no such column: ");
    } else if (e.message.find("already exists") != std::string::npos) {
        e.sqlcode = -601;
        e.sqlstate = "42710";
    } else if (e.message.find("syntax error") != std::string::npos) {
        e.sqlcode = -104;
        e.sqlstate = "42601";
    } else {
        e.sqlcode = -901;
        e.sqlstate = "58004";
    }
}

class SqliteBackend;

// Moves on whenever what was read of the catalogue may no longer hold (shared by every
// connection, so that one made anew never meets the count of the one before).
std::uint64_t catalogue_count = 1;
void catalogue_may_change() { ++catalogue_count; }

// Rows changed by anything, a trigger too: a row of the catalogue's tables moves the count on.
void row_changed(void*, int, const char*, const char* table, sqlite3_int64) {
    if (table && std::strncmp(table, "QLMSYS.", 7) == 0) catalogue_may_change();
}

// A table of the catalogue emptied whole (a trigger's DELETE without a condition too) is emptied
// row by row: emptied at once, no row change is told to the hook.
int authorise(void*, int action, const char* table, const char*, const char*, const char*) {
    return action == SQLITE_DELETE && table && std::strncmp(table, "QLMSYS.", 7) == 0
               ? SQLITE_IGNORE
               : SQLITE_OK;
}

}  // namespace

bool changes_schema(std::string_view sql) {
    while (!sql.empty() && (sql.front() == ' ' || sql.front() == '(')) sql.remove_prefix(1);
    for (std::string_view w : {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH", "VALUES"})
        if (sql.size() >= w.size() && std::equal(w.begin(), w.end(), sql.begin(), [](char a, char b) {
                return a == (b >= 'a' && b <= 'z' ? char(b - 32) : b);
            }))
            return false;
    return true;
}

namespace {

// A statement with the description of its columns, once made, and whether running it may change
// the catalogue.
struct KeptStmt {
    sqlite3_stmt* s = nullptr;
    std::vector<ColMeta> cols;
    bool described = false;
    bool changes_catalogue = false;
    int described_made = 0;  // times the statement was made again when it was described
};

// Statements the front end is done with, kept for the next prepare of the same text (the front
// end prepares the same few statements again for every instance); or those of texts run at once,
// which differ only in their values. A change of the schema empties it; when full, the statement
// given back longest ago goes.
class StmtCache {
public:
    explicit StmtCache(sqlite3* db) : db_(db) {}
    ~StmtCache() { clear(); }
    KeptStmt take(std::string_view sql) {
        key_.assign(sql);
        auto it = idle_.find(key_);
        if (it == idle_.end()) return {};
        KeptStmt k = std::move(it->second.back()->k);
        order_.erase(it->second.back());
        it->second.pop_back();
        if (it->second.empty()) idle_.erase(it);
        return k;
    }
    // A statement made before the store was last emptied may describe what is gone.
    void give(std::string_view sql, KeptStmt k, unsigned made) {
        if (!db_ || made != generation_) {
            sqlite3_finalize(k.s);
            return;
        }
        sqlite3_reset(k.s);
        sqlite3_clear_bindings(k.s);
        key_.assign(sql);
        auto& list = idle_[key_];
        list.push_back(order_.insert(order_.end(), {std::move(key_), std::move(k)}));
        if (order_.size() > kMax) drop_oldest();
    }
    unsigned generation() const { return generation_; }
    void clear() {
        ++generation_;
        for (Idle& i : order_) sqlite3_finalize(i.k.s);
        order_.clear();
        idle_.clear();
    }
    // The connection goes: nothing more is kept.
    void close() {
        clear();
        db_ = nullptr;
    }

    static constexpr std::size_t kMax = 64;

private:
    struct Idle {
        std::string sql;
        KeptStmt k;
    };
    void drop_oldest() {
        auto it = idle_.find(order_.front().sql);
        // The oldest of its text is the first of its list: each list is in the order given.
        it->second.erase(it->second.begin());
        if (it->second.empty()) idle_.erase(it);
        sqlite3_finalize(order_.front().k.s);
        order_.pop_front();
    }
    sqlite3* db_;
    std::list<Idle> order_;  // the oldest first
    std::unordered_map<std::string, std::vector<std::list<Idle>::iterator>> idle_;
    std::string key_;
    unsigned generation_ = 0;
};

// A literal of a statement text run at once, bound to a marker in its place.
struct Lifted {
    int kind;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT or SQLITE_BLOB
    std::int64_t i = 0;
    double d = 0;
    std::size_t at = 0, len = 0;  // text and bytes: in the scratch
};

// The value of the decimal digits and point of a real literal when it is a double exactly (so that
// any correct reading of the literal gives it), else false.
bool exact_real(std::string_view lit, double& d) {
    std::uint64_t m = 0;
    int digits = 0, scale = 0;
    bool point = false;
    for (char c : lit) {
        if (c == '.') {
            point = true;
            continue;
        }
        if (m == 0 && c == '0') {
            if (point) ++scale;
            continue;
        }
        if (++digits > 15) return false;
        m = m * 10 + std::uint64_t(c - '0');
        if (point) ++scale;
    }
    if (m == 0) return d = 0, true;
    // m / 10^scale is a double exactly when 5^scale divides m; then m / 5^scale / 2^scale.
    std::uint64_t five = 1;
    for (int k = 0; k < scale; ++k) {
        if (m % (five * 5) != 0) return false;
        five *= 5;
    }
    d = std::ldexp(double(m / five), -scale);
    return true;
}

// Cuts the literals out of a change of rows (INSERT, UPDATE, DELETE) in SQLite's dialect: shape
// takes the text with a marker for each, values their values, as SQLite reads them (a text, an
// integer of at most 18 digits, a real that is a double exactly, X'..' bytes); other literals stay
// in the shape. False for any other text, and for one whose literals are not values wherever they
// stand (ORDER BY 1, GROUP BY 1), or which holds markers, comments or a zero byte.
bool lift_literals(std::string_view sql, std::string& shape, std::vector<Lifted>& values, std::string& scratch) {
    shape.clear();
    values.clear();
    scratch.clear();
    auto hex = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    auto ident = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || (c & 0x80); };
    std::size_t i = sql.find_first_not_of(' ');
    if (i == std::string_view::npos) return false;
    auto word_at = [&](std::size_t k, std::string_view w) {
        if (sql.size() - k < w.size() || (k + w.size() < sql.size() && ident(sql[k + w.size()]))) return false;
        for (std::size_t j = 0; j < w.size(); ++j)
            if (host::to_upper(sql[k + j]) != w[j]) return false;
        return true;
    };
    if (!word_at(i, "INSERT") && !word_at(i, "UPDATE") && !word_at(i, "DELETE")) return false;
    if (sql.find('\0') != std::string_view::npos) return false;
    shape.reserve(sql.size());
    while (i < sql.size()) {
        const char c = sql[i];
        const bool after_word = !shape.empty() && (ident(shape.back()) || shape.back() == '"');
        if (c == '"') {  // a name, as it stands
            std::size_t e = i + 1;
            for (;; ++e) {
                e = sql.find('"', e);
                if (e == std::string_view::npos) return false;
                if (e + 1 < sql.size() && sql[e + 1] == '"') ++e;
                else break;
            }
            shape.append(sql.substr(i, e + 1 - i));
            i = e + 1;
        } else if (c == '\'') {
            Lifted v{SQLITE_TEXT};
            v.at = scratch.size();
            std::size_t e = i + 1;
            for (;; ++e) {
                if (e >= sql.size()) return false;
                if (sql[e] != '\'') {
                    scratch += sql[e];
                } else if (e + 1 < sql.size() && sql[e + 1] == '\'') {
                    scratch += '\'';
                    ++e;
                } else {
                    break;
                }
            }
            v.len = scratch.size() - v.at;
            values.push_back(v);
            shape += '?';
            i = e + 1;
        } else if ((c == 'X' || c == 'x') && !after_word && i + 1 < sql.size() && sql[i + 1] == '\'') {
            const std::size_t e = sql.find('\'', i + 2);
            if (e == std::string_view::npos || (e - i) % 2 != 0) return false;
            Lifted v{SQLITE_BLOB};
            v.at = scratch.size();
            for (std::size_t k = i + 2; k < e; k += 2) {
                const int hi = hex(sql[k]), lo = hex(sql[k + 1]);
                if (hi < 0 || lo < 0) return false;
                scratch += char(hi << 4 | lo);
            }
            v.len = scratch.size() - v.at;
            values.push_back(v);
            shape += '?';
            i = e + 1;
        } else if (!after_word && (std::isdigit(static_cast<unsigned char>(c)) ||
                                   (c == '.' && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1]))))) {
            const std::size_t from = i;
            bool point = false;
            while (i < sql.size() && (std::isdigit(static_cast<unsigned char>(sql[i])) || (sql[i] == '.' && !point)))
                point |= sql[i++] == '.';
            const std::string_view lit = sql.substr(from, i - from);
            // An exponent, a hexadecimal integer or a name after the digits: kept as written.
            if (i < sql.size() && (ident(sql[i]) || sql[i] == '.')) {
                while (i < sql.size() && (ident(sql[i]) || sql[i] == '.')) ++i;
                shape.append(sql.substr(from, i - from));
                continue;
            }
            Lifted v{point ? SQLITE_FLOAT : SQLITE_INTEGER};
            if (point ? !exact_real(lit, v.d) : lit.size() > 18) {
                shape.append(lit);
                continue;
            }
            if (!point)
                for (char digit : lit) v.i = v.i * 10 + (digit - '0');
            values.push_back(v);
            shape += '?';
        } else if (ident(c)) {
            std::size_t e = i;
            while (e < sql.size() && ident(sql[e])) ++e;
            if (!after_word && (word_at(i, "ORDER") || word_at(i, "GROUP"))) return false;
            shape.append(sql.substr(i, e - i));
            i = e;
        } else {
            if (c == '?' || c == ':' || c == '@' || (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') ||
                (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*'))
                return false;
            shape += c;
            ++i;
        }
    }
    return !values.empty() && values.size() <= 999;
}

class SqliteStmt final : public Stmt {
public:
    SqliteStmt(SqliteBackend& b, KeptStmt k, std::shared_ptr<StmtCache> cache, std::string sql)
        : b_(b), s_(k.s), nparams_(sqlite3_bind_parameter_count(k.s)), query_(sqlite3_column_count(k.s) > 0),
          described_(k.described), described_made_(k.described_made), cols_(std::move(k.cols)),
          cache_(std::move(cache)), sql_(std::move(sql)), made_(cache_->generation()),
          changes_catalogue_(k.changes_catalogue), changes_schema_(changes_schema(sql_)) {}
    ~SqliteStmt() override {
        cache_->give(std::move(sql_), {s_, std::move(cols_), described_, changes_catalogue_, described_made_},
                     made_);
    }
    int paramCount() const override { return nparams_; }
    bool isQuery() const override { return query_; }
    const std::vector<ColMeta>& columns() override;
    Rc execute(std::span<const Value> params, DbError& err) override;
    Rc execute_with(const Sqlda* da, DaPlan& plan, std::vector<Value>& values, std::string& scratch,
                    DbError& err) override;
    Rc fetch(DbError& err) override;
    Value column(int i) override;
    Value text_column(int i) override {
        // Two calls where the text is all that is wanted: no text pointer means null.
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, i));
        if (!p) return Value::null();
        return Value::text({p, std::size_t(sqlite3_column_bytes(s_, i))});
    }
    bool write_into(Sqlda* da, DaPlan& plan, int ncols, bool& truncated, DbError& err) override {
        return write_row_with(da, plan, ncols, truncated, err, Reader{*this});
    }
    Rc fetch_into(Sqlda* da, DaPlan& plan, bool& truncated, bool& refused, DbError& err) override;
    void close() override {
        sqlite3_reset(s_);
        stepped_ = false;
        pending_ = false;
        done_ = false;
    }

private:
    Value cell(int i, bool text);
    // The row's reader for write_row_with: each form asked of a column with one look-up of it.
    struct Reader {
        SqliteStmt& st;
        bool text(int i, std::string_view& t) {
            sqlite3_value* v = sqlite3_column_value(st.s_, i);
            auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            if (!p) return false;
            t = {p, std::size_t(sqlite3_value_bytes(v))};
            return true;
        }
        bool real(int i, double& d) {
            sqlite3_value* v = sqlite3_column_value(st.s_, i);
            if (sqlite3_value_type(v) != SQLITE_FLOAT) return false;
            d = sqlite3_value_double(v);
            return true;
        }
        bool integer(int i, std::int64_t& x) {
            sqlite3_value* v = sqlite3_column_value(st.s_, i);
            if (sqlite3_value_type(v) != SQLITE_INTEGER) return false;
            x = sqlite3_value_int64(v);
            return true;
        }
        Value value(int i, bool as_text) { return st.cell(i, as_text); }
    };
    // Marker n (1-based) takes v: a query reads its values while it is fetched and keeps copies;
    // any other statement is done before its values could change.
    int bind(int n, const Value& v) {
        auto keep = query_ ? SQLITE_TRANSIENT : SQLITE_STATIC;
        switch (v.k) {
        case Kind::Null: return sqlite3_bind_null(s_, n);
        case Kind::Int: return sqlite3_bind_int64(s_, n, v.i);
        case Kind::Real: return sqlite3_bind_double(s_, n, v.d);
        case Kind::Text: return sqlite3_bind_text(s_, n, v.s.data(), int(v.s.size()), keep);
        case Kind::Bytes: return sqlite3_bind_blob(s_, n, v.s.data(), int(v.s.size()), keep);
        }
        return SQLITE_MISUSE;
    }
    void start() {
        if (stepped_) sqlite3_reset(s_);
        stepped_ = false;
        pending_ = false;
        done_ = false;
    }
    // Steps the bound statement to its first row, or to its end.
    Rc run(DbError& err);

    SqliteBackend& b_;
    sqlite3_stmt* s_;
    const int nparams_;
    const bool query_;
    bool stepped_ = false;  // stepped since the last reset
    bool described_ = false;
    int described_made_ = 0;
    bool pending_ = false;  // the first row is stepped already
    bool done_ = false;
    int first_rc_ = SQLITE_DONE;
    std::vector<ColMeta> cols_;
    std::shared_ptr<StmtCache> cache_;
    std::string sql_;
    unsigned made_;
    const bool changes_catalogue_;
    const bool changes_schema_;
};

class SqliteBackend final : public Backend {
public:
    ~SqliteBackend() override { disconnect(); }
    Dialect dialect() const override { return Dialect::Sqlite; }
    std::string productName() const override { return "SQLITE"; }
    bool connect(const ConnOptions& o, DbError& err) override {
        std::string path = o.target.substr(o.target.find(':') + 1);
        // One thread works the connection (the front end is not re-entrant): no mutex per call.
        int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            map_error(db_, rc, err);
            sqlite3_close(db_);
            db_ = nullptr;
            return false;
        }
        sqlite3_extended_result_codes(db_, 1);
        // A double-quoted name is a name, never a string: an unknown column must fail.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        sqlite3_busy_timeout(db_, 10000);
        sqlite3_update_hook(db_, row_changed, nullptr);
        sqlite3_set_authorizer(db_, authorise, nullptr);
        cache_ = std::make_shared<StmtCache>(db_);
        texts_ = std::make_unique<StmtCache>(db_);
        catalogue_may_change();
        return true;
    }
    void disconnect() override {
        if (!db_) return;
        catalogue_may_change();
        if (cache_) cache_->close();
        cache_.reset();
        texts_.reset();
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    std::unique_ptr<Stmt> prepare(const std::string& sql, int, DbError& err) override {
        if (KeptStmt kept = cache_->take(sql); kept.s)
            return std::make_unique<SqliteStmt>(*this, std::move(kept), cache_, sql);
        // A statement prepared before a change of the schema could describe what is gone.
        if (changes_schema(sql)) schema_may_change();
        sqlite3_stmt* s = nullptr;
        ++made_;
        int rc = sqlite3_prepare_v3(db_, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        if (rc != SQLITE_OK) {
            map_error(db_, rc, err);
            return nullptr;
        }
        if (!s) {  // an empty text
            err = {-104, "42601", "", "empty statement"};
            return nullptr;
        }
        return std::make_unique<SqliteStmt>(
            *this, KeptStmt{s, {}, false, may_change_catalogue(sql), 0}, cache_, sql);
    }
    Rc execImmediate(const std::string& sql, DbError& err) override {
        if (!begin(err)) return Rc::Error;
        int rc = SQLITE_OK;
        if (changes_schema(sql)) {
            schema_may_change();
        } else if (run_kept(sql, rc, err)) {
            if (may_change_catalogue(sql)) catalogue_may_change();
            return rc == SQLITE_DONE ? Rc::Ok : Rc::Error;
        }
        ++made_;
        rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
        if (may_change_catalogue(sql)) catalogue_may_change();
        if (rc != SQLITE_OK) {
            map_error(db_, rc, err);
            return Rc::Error;
        }
        return Rc::Ok;
    }
    // The statements of texts run at once last a transaction; the front end's prepared texts stay.
    Rc commit(DbError& err) override {
        texts_->clear();
        return end("COMMIT", err);
    }
    Rc rollback(DbError& err) override {
        schema_may_change();  // the rollback can take back a change of the schema
        return end("ROLLBACK", err);
    }
    Rc ensureOwner(std::string_view, DbError&) override { return Rc::Ok; }
    std::int64_t changes() const override { return db_ ? sqlite3_changes64(db_) : -1; }
    // Reads inside one transaction see one state of the database: what was read stands until the
    // transaction ends or this connection may have changed it. Outside one, nothing stands.
    std::uint64_t catalogue_epoch() const override {
        return db_ && !sqlite3_get_autocommit(db_) ? catalogue_count : 0;
    }

    // A transaction starts with the first statement after a commit or rollback. One that will
    // write (its first statement writes, or the program said its transactions write) holds the
    // write lock from its start: one that read first could not wait for the lock when it upgrades
    // (SQLite answers busy at once, as what it read may be gone by then), so a second writer
    // waits its turn under the busy timeout. Readers share the database as before.
    bool begin(DbError& err, bool writes = true) {
        if (!sqlite3_get_autocommit(db_)) return true;
        catalogue_may_change();
        int rc = sqlite3_exec(db_, writes || driver().writes ? "BEGIN IMMEDIATE" : "BEGIN", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            map_error(db_, rc, err);
            return false;
        }
        return true;
    }
    // The write lock from the start is the lock on every key.
    Rc lockKey(std::int64_t, DbError& err) override { return begin(err, true) ? Rc::Ok : Rc::Error; }
    sqlite3* db() const { return db_; }
    // For a unique violation: the name of the unique index over the columns SQLite names.
    void name_unique_index(DbError& err);

    std::uint64_t statements_made() const override { return made_; }

private:
    // Runs a change of rows through a statement kept for its text, its literals bound in their
    // places (the statement made and kept when there is none): false, with nothing done, when the
    // text is not one statement that prepares so, which then runs as given. The failure of a
    // statement run is the one its text gives when run as given: the shape only differs where
    // a literal stood, and the message of a failed step names no value.
    bool run_kept(const std::string& sql, int& rc, DbError& err) {
        const std::string& key = lift_literals(sql, shape_, lifted_, scratch_) ? shape_ : sql;
        const unsigned made = texts_->generation();
        KeptStmt k = texts_->take(key);
        if (!k.s) {
            const char* tail = nullptr;
            ++made_;
            if (sqlite3_prepare_v3(db_, key.c_str(), int(key.size()), SQLITE_PREPARE_PERSISTENT, &k.s, &tail) != SQLITE_OK ||
                !k.s || (tail && *tail && std::string_view(tail).find_first_not_of(" \n;") != std::string_view::npos) ||
                (&key == &sql ? 0 : std::size_t(sqlite3_bind_parameter_count(k.s))) != (&key == &sql ? 0 : lifted_.size())) {
                sqlite3_finalize(k.s);
                return false;
            }
        }
        if (&key == &shape_) {
            for (std::size_t n = 0; n < lifted_.size(); ++n) {
                const Lifted& v = lifted_[n];
                const int at = int(n + 1);
                const char* p = scratch_.data() + v.at;
                switch (v.kind) {
                case SQLITE_INTEGER: sqlite3_bind_int64(k.s, at, v.i); break;
                case SQLITE_FLOAT: sqlite3_bind_double(k.s, at, v.d); break;
                case SQLITE_TEXT: sqlite3_bind_text(k.s, at, p, int(v.len), SQLITE_STATIC); break;
                default: sqlite3_bind_blob(k.s, at, p, int(v.len), SQLITE_STATIC); break;
                }
            }
        }
        while ((rc = sqlite3_step(k.s)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) map_error(db_, rc, err);
        texts_->give(key, std::move(k), made);
        return true;
    }
    void schema_may_change() {
        cache_->clear();
        texts_->clear();
    }
    Rc end(const char* what, DbError& err) {
        catalogue_may_change();
        if (sqlite3_get_autocommit(db_)) return Rc::Ok;
        int rc = sqlite3_exec(db_, what, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            map_error(db_, rc, err);
            return Rc::Error;
        }
        return Rc::Ok;
    }
    sqlite3* db_ = nullptr;
    std::shared_ptr<StmtCache> cache_;
    std::unique_ptr<StmtCache> texts_;  // of texts run at once
    std::uint64_t made_ = 0;
    std::string shape_, scratch_;  // of run_kept, kept for their storage
    std::vector<Lifted> lifted_;
};

void SqliteBackend::name_unique_index(DbError& err) {
    // "T.C1, T.C2" where T is the table's own name (which holds a dot: OWNER.TABLE).
    std::vector<std::string> cols;
    std::string table;
    std::string_view s = err.tokens;
    while (!s.empty()) {
        auto comma = s.find(", ");
        std::string_view item = s.substr(0, comma);
        auto dot = item.rfind('.');
        if (dot == std::string_view::npos) return;
        table = std::string(item.substr(0, dot));
        cols.emplace_back(item.substr(dot + 1));
        if (comma == std::string_view::npos) break;
        s.remove_prefix(comma + 2);
    }
    if (table.empty()) return;
    sqlite3_stmt* q = nullptr;
    const char* sql =
        "SELECT il.name, group_concat(ii.name, ',') FROM pragma_index_list(?1) il, pragma_index_info(il.name) ii "
        "WHERE il.\"unique\" GROUP BY il.name";
    if (sqlite3_prepare_v2(db_, sql, -1, &q, nullptr) != SQLITE_OK) return;
    sqlite3_bind_text(q, 1, table.c_str(), int(table.size()), SQLITE_TRANSIENT);
    std::string want;
    for (auto& c : cols) want += (want.empty() ? "" : ",") + c;
    while (sqlite3_step(q) == SQLITE_ROW) {
        auto* name = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        auto* list = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
        if (name && list && want == list) {
            std::string n = name;
            // Index names carry their owner like tables do; the caller gets the index's own name.
            if (auto dot = n.find('.'); dot != std::string::npos) n = n.substr(dot + 1);
            err.tokens = n + '\xFF' + table;
            break;
        }
    }
    sqlite3_finalize(q);
}

const std::vector<ColMeta>& SqliteStmt::columns() {
    // A change of the schema (by another connection too) makes the statement again when it runs.
    const int made = sqlite3_stmt_status(s_, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (described_ && made == described_made_) return cols_;
    described_made_ = made;
    int n = sqlite3_column_count(s_);
    cols_.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const char* name = sqlite3_column_name(s_, i);
        const char* decl = sqlite3_column_decltype(s_, i);
        ColMeta& m = cols_[std::size_t(i)];
        m.name = name ? name : "";
        describe_declared(decl ? decl : "", m.name, m);
        // A column of a table declared NOT NULL is described as one that cannot be null.
        const char* table = sqlite3_column_table_name(s_, i);
        const char* origin = sqlite3_column_origin_name(s_, i);
        int notnull = 0;
        if (table && origin &&
            sqlite3_table_column_metadata(b_.db(), sqlite3_column_database_name(s_, i), table, origin, nullptr,
                                          nullptr, &notnull, nullptr, nullptr) == SQLITE_OK &&
            notnull)
            m.sqltype = std::int16_t(m.sqltype & ~1);
    }
    described_ = true;
    return cols_;
}

Rc SqliteStmt::execute(std::span<const Value> params, DbError& err) {
    start();
    if (!b_.begin(err, !query_)) return Rc::Error;
    const int n = nparams_;
    if (int(params.size()) != n) {
        err = {-313, "07001", "", "number of values does not match the markers"};
        return Rc::Error;
    }
    for (int i = 0; i < n; ++i) {
        if (int rc = bind(i + 1, params[std::size_t(i)]); rc != SQLITE_OK) {
            map_error(b_.db(), rc, err);
            return Rc::Error;
        }
    }
    return run(err);
}

// Each value is bound as it is read from the area. A statement in the middle of its rows, or an
// area whose count does not match the markers, takes the general way (which keeps its order of
// checks: the values first, then the transaction, then the count).
Rc SqliteStmt::execute_with(const Sqlda* da, DaPlan& plan, std::vector<Value>& values, std::string& scratch,
                            DbError& err) {
    if (!da || stepped_ || da->sqld != nparams_) return Stmt::execute_with(da, plan, values, scratch, err);
    pending_ = false;
    done_ = false;
    bool bound = read_sqlda_with(da, plan, scratch, err, [&](int i, const Value& v) {
        int rc = bind(i + 1, v);
        if (rc != SQLITE_OK) map_error(b_.db(), rc, err);
        return rc == SQLITE_OK;
    });
    if (!bound || !b_.begin(err, !query_)) return Rc::Error;
    return run(err);
}

Rc SqliteStmt::run(DbError& err) {
    int rc = sqlite3_step(s_);
    stepped_ = true;
    if (changes_catalogue_) catalogue_may_change();
    // Statements kept from before describe the schema as it was.
    if (changes_schema_) cache_->clear();
    if (rc == SQLITE_ROW) {
        pending_ = true;
        first_rc_ = rc;
        return Rc::Ok;
    }
    if (rc == SQLITE_DONE) {
        pending_ = true;
        first_rc_ = rc;
        if (!query_) sqlite3_reset(s_), stepped_ = false;
        return Rc::Ok;
    }
    map_error(b_.db(), rc, err);
    if (err.sqlcode == -803) b_.name_unique_index(err);
    sqlite3_reset(s_);
    stepped_ = false;
    return Rc::Error;
}

[[gnu::always_inline]] inline Rc SqliteStmt::fetch(DbError& err) {
    int rc;
    if (done_) return Rc::NoRow;  // a finished statement would start over when stepped
    if (pending_) {
        pending_ = false;
        rc = first_rc_;
    } else {
        rc = sqlite3_step(s_);
    }
    if (rc == SQLITE_ROW) return Rc::Ok;
    if (rc == SQLITE_DONE) {
        done_ = true;
        return Rc::NoRow;
    }
    done_ = true;
    map_error(b_.db(), rc, err);
    return Rc::Error;
}

Rc SqliteStmt::fetch_into(Sqlda* da, DaPlan& plan, bool& truncated, bool& refused, DbError& err) {
    return fetch_and_write(*this, plan, refused, err, [&](int ncols) {
        return write_row_with(da, plan, ncols, truncated, err, Reader{*this});
    });
}

// Column i of the current row, looked up once. Text wanted is SQLite's text of the value (its
// bytes for text and blobs, its text form for numbers), which a column holds ended already: no
// text pointer means null. Otherwise the value is read by its type.
inline Value SqliteStmt::cell(int i, bool text) {
    sqlite3_value* v = sqlite3_column_value(s_, i);
    if (text) {
        auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        if (!p) return Value::null();
        return Value::text({p, std::size_t(sqlite3_value_bytes(v))});
    }
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return Value::of(std::int64_t(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return Value::of(sqlite3_value_double(v));
    case SQLITE_NULL: return Value::null();
    case SQLITE_BLOB: {
        auto* p = static_cast<const char*>(sqlite3_value_blob(v));
        return Value::bytes({p ? p : "", std::size_t(sqlite3_value_bytes(v))});
    }
    default: {
        auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return Value::text({p ? p : "", std::size_t(sqlite3_value_bytes(v))});
    }
    }
}

Value SqliteStmt::column(int i) {
    // One look-up of the column; its value is read on this thread only.
    sqlite3_value* v = sqlite3_column_value(s_, i);
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return Value::null();
    case SQLITE_INTEGER: return Value::of(std::int64_t(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return Value::of(sqlite3_value_double(v));
    case SQLITE_BLOB: {
        auto* p = static_cast<const char*>(sqlite3_value_blob(v));
        return Value::bytes({p ? p : "", std::size_t(sqlite3_value_bytes(v))});
    }
    default: {
        auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return Value::text({p ? p : "", std::size_t(sqlite3_value_bytes(v))});
    }
    }
}

}  // namespace

std::unique_ptr<Backend> make_sqlite_backend() { return std::make_unique<SqliteBackend>(); }

}  // namespace qdb::drv
