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
#include <list>
#include <optional>
#include <unordered_map>
#include <unordered_set>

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

// A text's shape for a server statement: its literals cut out, each with the type the server gives
// that literal (an integer of int4 or int8 range, another number as numeric, a string left for the
// server to type as it types an untyped literal), so that the statement reads its values as the
// text would have read them.
struct Shape {
    std::string key;   // the text with $n for each literal, then one type letter per literal
    std::size_t text = 0;  // the length of the text in key
    std::vector<Oid> types;
    std::string values;  // each value ended by a zero byte
    std::vector<std::size_t> at;
};

// Cuts the literals out of a change of rows (INSERT, UPDATE, DELETE) as the server reads them,
// with strings in their standard form. A string right after a word (a typed literal such as
// DATE '...', or E'...') and a number right after a name stay in the text; false for any other
// text, and for one holding markers, dollar quotes, comments, a zero byte, or literals that are no
// values (ORDER BY 1, GROUP BY 1).
bool lift_literals(std::string_view sql, Shape& sh) {
    sh.key.clear();
    sh.types.clear();
    sh.values.clear();
    sh.at.clear();
    auto ident = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); };
    auto word_at = [&](std::size_t k, std::string_view w) {
        if (sql.size() - k < w.size() || (k + w.size() < sql.size() && ident(sql[k + w.size()]))) return false;
        for (std::size_t j = 0; j < w.size(); ++j)
            if (host::to_upper(sql[k + j]) != w[j]) return false;
        return true;
    };
    std::size_t i = sql.find_first_not_of(' ');
    if (i == std::string_view::npos) return false;
    if (!word_at(i, "INSERT") && !word_at(i, "UPDATE") && !word_at(i, "DELETE")) return false;
    if (sql.find('\0') != std::string_view::npos) return false;
    std::string letters;
    auto marker = [&](Oid type, char letter) {
        sh.types.push_back(type);
        letters += letter;
        sh.key += '$';
        sh.key += std::to_string(sh.types.size());
    };
    // The last word of the text when nothing but blanks follows it: a string after it stays.
    std::size_t word_end = std::string_view::npos;
    while (i < sql.size()) {
        const char c = sql[i];
        const bool glued = !sh.key.empty() && (ident(sh.key.back()) || sh.key.back() == '"');
        if (c == '"') {
            std::size_t e = i + 1;
            for (;; ++e) {
                e = sql.find('"', e);
                if (e == std::string_view::npos) return false;
                if (e + 1 < sql.size() && sql[e + 1] == '"') ++e;
                else break;
            }
            sh.key.append(sql.substr(i, e + 1 - i));
            i = e + 1;
            word_end = sh.key.size();
            continue;
        }
        if (c == '\'') {
            std::size_t e = i + 1;
            std::size_t from = sh.values.size();
            for (;; ++e) {
                if (e >= sql.size()) return false;
                if (sql[e] != '\'') {
                    sh.values += sql[e];
                } else if (e + 1 < sql.size() && sql[e + 1] == '\'') {
                    sh.values += '\'';
                    ++e;
                } else {
                    break;
                }
            }
            if (glued || word_end == sh.key.size()) {  // E'..', DATE '..': as written
                sh.values.resize(from);
                sh.key.append(sql.substr(i, e + 1 - i));
            } else {
                sh.values += '\0';
                sh.at.push_back(from);
                marker(0, 'u');
            }
            i = e + 1;
            continue;
        }
        if (!glued && (std::isdigit(static_cast<unsigned char>(c)) ||
                       (c == '.' && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1]))))) {
            const std::size_t from = i;
            bool point = false;
            while (i < sql.size() && (std::isdigit(static_cast<unsigned char>(sql[i])) || (sql[i] == '.' && !point)))
                point |= sql[i++] == '.';
            const std::string_view lit = sql.substr(from, i - from);
            // An exponent or a name after the digits, or a length of a type: kept as written.
            if ((i < sql.size() && (ident(sql[i]) || sql[i] == '.')) ||
                (sh.key.size() >= 1 && sh.key.back() == '(' && sh.key.size() >= 2 && ident(sh.key[sh.key.size() - 2]))) {
                while (i < sql.size() && (ident(sql[i]) || sql[i] == '.')) ++i;
                sh.key.append(sql.substr(from, i - from));
                continue;
            }
            std::size_t digits = lit.find_first_not_of('0');
            digits = digits == std::string_view::npos ? 0 : lit.size() - digits;
            const unsigned long long v =
                point || digits > 19 ? 0 : std::strtoull(std::string(lit).c_str(), nullptr, 10);
            // After a minus these are the least int4 and int8, which the server reads as the
            // narrower type: left in the text, where their sign stays with them.
            if (v == 2147483648ull || v == 9223372036854775808ull) {
                sh.key.append(lit);
                continue;
            }
            sh.at.push_back(sh.values.size());
            sh.values.append(lit);
            sh.values += '\0';
            if (point || digits > 19) marker(kNumeric, 'n');
            else if (v <= 2147483647ull) marker(kInt4, 'i');
            else if (v <= 9223372036854775807ull) marker(kInt8, 'l');
            else marker(kNumeric, 'n');
            continue;
        }
        if (ident(c)) {
            std::size_t e = i;
            while (e < sql.size() && ident(sql[e])) ++e;
            if (!glued && (word_at(i, "ORDER") || word_at(i, "GROUP"))) return false;
            // A string may follow these as a value.
            const bool value_word = word_at(i, "LIKE") || word_at(i, "AND") || word_at(i, "OR") ||
                                    word_at(i, "THEN") || word_at(i, "ELSE") || word_at(i, "WHEN") ||
                                    word_at(i, "BETWEEN");
            sh.key.append(sql.substr(i, e - i));
            i = e;
            word_end = value_word ? std::string_view::npos : sh.key.size();
            continue;
        }
        if (c == '?' || c == '$' || (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') ||
            (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*'))
            return false;
        sh.key += c;
        ++i;
        if (c == ' ' && word_end == sh.key.size() - 1) word_end = sh.key.size();
        else word_end = std::string_view::npos;
    }
    if (sh.types.empty() || sh.types.size() > 999) return false;
    sh.text = sh.key.size();
    sh.key += '\x01';
    sh.key += letters;
    return true;
}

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
    PgStmt(PgBackend& b, std::string name, std::string sql, bool query, std::uint64_t generation)
        : b_(b), name_(std::move(name)), spare_(name_ + "s"), sql_(std::move(sql)), query_(query),
          generation_(generation) {}
    // A statement kept on the server for its text.
    void kept(std::vector<Oid> ptypes, std::vector<Oid> ctypes, std::vector<ColMeta> cols) {
        prepared_ = true;
        ptypes_ = std::move(ptypes);
        ctypes_ = std::move(ctypes);
        cols_ = std::move(cols);
        cells_.resize(cols_.size());
    }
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
    std::uint64_t generation_;  // the backend's when the statement was made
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
        // The server's statements go with the connection.
        ++generation_;
        idle_.clear();
        order_.clear();
        texts_.clear();
        text_order_.clear();
        refused_.clear();
        if (c_) PQfinish(c_);
        c_ = nullptr;
        in_tx_ = false;
    }
    std::unique_ptr<Stmt> prepare(const std::string& sql, int nparams, DbError& err) override;
    Rc execImmediate(const std::string& sql, DbError& err) override {
        if (!begin(err)) return Rc::Error;
        if (changes_schema(sql)) {
            schema_may_change();
        } else if (Rc rc; run_kept(sql, rc, err)) {
            return rc;
        }
        ++made_;
        return counted([&] { return PQsendQueryParams(c_, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0); },
                       err);
    }
    std::int64_t changes() const override { return changed_; }
    // guarded, noting the rows the statement changed.
    template <class Send>
    Rc counted(Send send, DbError& err, int stage = 1, Batch* rows = nullptr) {
        changed_ = -1;
        PGresult* done = nullptr;
        Rc rc = guarded(send, &done, err, stage, rows);
        ResultGuard g(done);
        if (done && *PQcmdTuples(done)) changed_ = std::strtoll(PQcmdTuples(done), nullptr, 10);
        return rc;
    }
    // What a transaction read holds still while it runs (another session cannot change a table
    // it has read): kept statements last a transaction, as their types are those of the tables then.
    Rc commit(DbError& err) override { return end("COMMIT", err); }
    Rc rollback(DbError& err) override { return end("ROLLBACK", err); }
    std::uint64_t statements_made() const override { return made_; }

    // A server statement kept with its description: one the front end gave back, for its next
    // prepare of the same text.
    struct Kept {
        std::string name;
        std::vector<Oid> ptypes, ctypes;
        std::vector<ColMeta> cols;
        bool query = false;
    };
    // What a statement needs to give itself back: the state it was made in.
    std::uint64_t generation() const { return generation_; }
    void give(const std::string& sql, Kept k, std::uint64_t made_in) {
        if (!c_ || made_in != generation_) return drop_now({std::move(k.name)});
        auto it = idle_.emplace(sql, Idle{std::move(k), order_.end()});
        it->second.at = order_.insert(order_.end(), it);
        trim();
    }
    std::optional<Kept> take(const std::string& sql) {
        auto it = idle_.find(sql);
        if (it == idle_.end()) return std::nullopt;
        Kept k = std::move(it->second.k);
        order_.erase(it->second.at);
        idle_.erase(it);
        return k;
    }
    void schema_changes() { schema_may_change(); }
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
        Rc rc = simple(what, err);
        schema_may_change();
        return rc;
    }
    // Runs a change of rows through the server statement of its shape, its literals bound in their
    // places (made and kept in the same exchange when there is none): false, with nothing done,
    // when the text is no such change, or its shape did not prepare, or the statement failed where
    // the text may not have (the shape's types): the text then runs as given, and its failure is
    // its own.
    bool run_kept(const std::string& sql, Rc& rc, DbError& err) {
        if (!lift_literals(sql, shape_) || refused_.count(shape_.key)) return false;
        vals_.clear();
        for (std::size_t at : shape_.at) vals_.push_back(shape_.values.data() + at);
        const int n = int(vals_.size());
        auto it = texts_.find(shape_.key);
        const bool made = it == texts_.end();
        std::string name = made ? next_name() : it->second.name;
        Batch stages;
        if (made) {
            ++made_;
            const std::string text = shape_.key.substr(0, shape_.text);
            rc = counted(
                [&] {
                    PQsendPrepare(c_, name.c_str(), text.c_str(), n, shape_.types.data());
                    return PQsendQueryPrepared(c_, name.c_str(), n, vals_.data(), nullptr, nullptr, 0);
                },
                err, 2, &stages);
            if (rc != Rc::Ok && stages.failed_at <= 1) {  // the shape did not prepare
                if (refused_.size() >= kKept) refused_.clear();
                refused_.insert(shape_.key);
                return false;
            }
            // A statement that failed as it was made lost, with its savepoint, the hold its
            // making took on the tables it names.
            if (rc == Rc::Ok) keep_text(shape_.key, name);
            else drop_now({name});
        } else {
            text_order_.splice(text_order_.end(), text_order_, it->second.at);  // the latest used
            rc = counted([&] { return PQsendQueryPrepared(c_, name.c_str(), n, vals_.data(), nullptr, nullptr, 0); },
                         err, 1, &stages);
        }
        // Only a failure the shape's types may give (a value of another type, an operator or
        // function not found for them) is tried again as the text; any other is the text's too.
        if (rc != Rc::Ok && (err.sqlstate.rfind("42", 0) == 0 || err.sqlstate.rfind("22", 0) == 0 ||
                             err.sqlstate.rfind("0A", 0) == 0))
            return false;
        return true;
    }
    void keep_text(const std::string& key, const std::string& name) {
        auto [it, fresh] = texts_.emplace(key, Text{name, text_order_.end()});
        if (!fresh) return;
        it->second.at = text_order_.insert(text_order_.end(), it);
        std::vector<std::string> gone;
        while (text_order_.size() > kKept) {
            auto old = text_order_.front();
            gone.push_back(std::move(old->second.name));
            text_order_.pop_front();
            texts_.erase(old);
        }
        drop_now(std::move(gone));
    }
    // Idle statements beyond the bound go, the one given back longest ago first.
    void trim() {
        std::vector<std::string> gone;
        while (order_.size() > kKept) {
            auto old = order_.front();
            gone.push_back(std::move(old->second.k.name));
            order_.pop_front();
            idle_.erase(old);
        }
        drop_now(std::move(gone));
    }
    // Statements made before a change of the schema may read their values as types that are gone.
    void schema_may_change() {
        std::vector<std::string> gone;
        for (auto& [key, t] : texts_) gone.push_back(std::move(t.name));
        for (auto& [key, i] : idle_) gone.push_back(std::move(i.k.name));
        texts_.clear();
        text_order_.clear();
        idle_.clear();
        order_.clear();
        refused_.clear();
        ++generation_;
        drop_now(std::move(gone));
    }
    void drop_now(std::vector<std::string> names) {
        if (names.empty() || !c_) return;
        DbError ignored;
        if (!in_tx_) {  // at a transaction's end: in one exchange, outside any transaction
            std::string q;
            for (const std::string& name : names) q += "DEALLOCATE " + name + ";";
            simple(q.c_str(), ignored);
            return;
        }
        guarded(
            [&] {
                int ok = 1;
                for (const std::string& name : names) {
                    const std::string q = "DEALLOCATE " + name;
                    ok = PQsendQueryParams(c_, q.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
                }
                return ok;
            },
            nullptr, ignored);
    }

    static constexpr std::size_t kKept = 64;
    struct Idle;
    struct Text;
    using IdleMap = std::unordered_multimap<std::string, Idle>;
    using TextMap = std::unordered_map<std::string, Text>;
    struct Idle {
        Kept k;
        std::list<IdleMap::iterator>::iterator at;
    };
    struct Text {
        std::string name;
        std::list<TextMap::iterator>::iterator at;
    };
    IdleMap idle_;  // of the front end's texts
    std::list<IdleMap::iterator> order_;  // the oldest given back first
    TextMap texts_;  // of texts run at once, by their shape
    std::list<TextMap::iterator> text_order_;  // the one used longest ago first
    std::unordered_set<std::string> refused_;  // shapes the server did not prepare
    std::uint64_t generation_ = 0;
    std::uint64_t made_ = 0;
    Shape shape_;
    std::vector<const char*> vals_;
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
    if (auto k = take(sql)) {
        auto st = std::make_unique<PgStmt>(*this, std::move(k->name), sql, k->query, generation_);
        st->kept(std::move(k->ptypes), std::move(k->ctypes), std::move(k->cols));
        return st;
    }
    // A statement prepared before a change of the schema could describe what is gone.
    if (changes_schema(sql)) schema_may_change();
    ++made_;
    auto st = std::make_unique<PgStmt>(*this, next_name(), sql, query, generation_);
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
    if (!prepared_ || !b_.conn()) return;
    // Its cursors take its name: the next statement of the name declares them anew.
    if (open_) close();
    // Given back for the next prepare of its text (or deallocated, when made before a change of
    // the schema or on another connection).
    b_.give(sql_, {std::move(name_), std::move(ptypes_), std::move(ctypes_), std::move(cols_), query_}, generation_);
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
        // Statements kept from before describe the schema as it was.
        if (changes_schema(sql_)) b_.schema_changes();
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
