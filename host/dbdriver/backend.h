#pragma once
// One interface over the databases the driver runs on. Values pass as views: text and bytes point
// into the caller's descriptor data (binding) or into the backend's row (fetching, valid until the
// next fetch), so that no row is copied twice.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qdb {
struct Sqlda;
}

namespace qdb::drv {

struct DaPlan;

enum class Kind : std::uint8_t { Null, Int, Real, Text, Bytes };

struct Value {
    Kind k = Kind::Null;
    std::int64_t i = 0;
    double d = 0;
    std::string_view s;  // Text and Bytes
    static Value null() { return {}; }
    static Value of(std::int64_t v) { return {Kind::Int, v, 0, {}}; }
    static Value of(double v) { return {Kind::Real, 0, v, {}}; }
    static Value text(std::string_view v) { return {Kind::Text, 0, 0, v}; }
    static Value bytes(std::string_view v) { return {Kind::Bytes, 0, 0, v}; }
};

// A result column as DESCRIBE gives it: the DB2 type code (odd = nullable) and length.
struct ColMeta {
    std::string name;
    std::int16_t sqltype = 0;
    std::int16_t sqllen = 0;
};

enum class Rc : std::uint8_t { Ok, NoRow, Error };

// A database failure in the terms callers test: a DB2 SQL code, SQLSTATE, message tokens.
struct DbError {
    int sqlcode = 0;
    std::string sqlstate;
    std::string tokens;  // SQLERRMC: tokens separated by X'FF' (constraint name for -803, table for -204)
    std::string message; // the backend's own text, for traces
};

// A prepared statement: a query (opened by execute, read by fetch) or any other statement.
class Stmt {
public:
    virtual ~Stmt() = default;
    virtual int paramCount() const = 0;
    virtual bool isQuery() const = 0;
    virtual const std::vector<ColMeta>& columns() = 0;
    // Runs the statement with its parameters; for a query, opens it at its first row.
    virtual Rc execute(std::span<const Value> params, DbError& err) = 0;
    // execute with the values of an input SQLDA (none when da is null), read through its plan
    // into `values` and `scratch` (convert.h, read_sqlda); a backend may bind them straight from
    // the area.
    virtual Rc execute_with(const qdb::Sqlda* da, DaPlan& plan, std::vector<Value>& values, std::string& scratch,
                            DbError& err);
    virtual Rc fetch(DbError& err) = 0;
    // Column i (0-based) of the row last fetched.
    virtual Value column(int i) = 0;
    // Column i as text, for character targets (numbers in their text form); null as Kind::Null.
    virtual Value text_column(int i) { return column(i); }
    // Writes the first ncols columns of the row last fetched into a descriptor area through its
    // plan (convert.h, write_row); a backend may do it with its own reader of the row.
    virtual bool write_into(qdb::Sqlda* da, DaPlan& plan, int ncols, bool& truncated, DbError& err);
    // fetch, then write_into through the plan (convert.h, write_row): Ok with the row written,
    // NoRow at the end, Error when no row could be read, or when the area refused the row, which
    // then stays current (`refused` set).
    virtual Rc fetch_into(qdb::Sqlda* da, DaPlan& plan, bool& truncated, bool& refused, DbError& err);
    // Closes an open query; harmless otherwise.
    virtual void close() = 0;
};

struct ConnOptions {
    std::string user;      // option USER (or USERID)
    std::string password;  // option PASSWORD; never written anywhere
    std::string role;
    std::string appl;
    std::string target;    // the database: "sqlite:PATH" or "postgresql:CONNINFO"
};

enum class Dialect : std::uint8_t { Sqlite, Postgres };

class Backend {
public:
    virtual ~Backend() = default;
    virtual Dialect dialect() const = 0;
    virtual std::string productName() const = 0;
    virtual bool connect(const ConnOptions& o, DbError& err) = 0;
    virtual void disconnect() = 0;
    virtual std::unique_ptr<Stmt> prepare(const std::string& sql, int nparams, DbError& err) = 0;
    virtual Rc execImmediate(const std::string& sql, DbError& err) = 0;
    virtual Rc commit(DbError& err) = 0;
    virtual Rc rollback(DbError& err) = 0;
    // Holds a lock on the key until the transaction at hand (begun when none is) ends; a second
    // transaction asking for the same key waits for it.
    virtual Rc lockKey(std::int64_t key, DbError& err) = 0;
    // A schema (owner) that CREATE statements need before they run; SQLite has none.
    virtual Rc ensureOwner(std::string_view owner, DbError& err) = 0;
    // Rows the statement done last (a prepared one or an immediate one) changed; -1 when unknown.
    virtual std::int64_t changes() const { return -1; }
    // What was read of the catalogue (the tables of owner QLMSYS) stands while this stays the
    // same; 0 when nothing read stands (another session's changes may be seen at any statement).
    virtual std::uint64_t catalogue_epoch() const { return 0; }
    // Statement texts the database has parsed on this connection so far: a text run again through
    // a statement kept prepared adds none.
    virtual std::uint64_t statements_made() const { return 0; }
};

// Whether a statement text may change rows of the catalogue: a change of rows that names its
// owner, or anything but a query or a change of rows (a change of the schema, a transaction's end).
bool may_change_catalogue(std::string_view sql);
// Whether a statement text may change the schema: anything but a query or a change of rows.
bool changes_schema(std::string_view sql);

std::unique_ptr<Backend> make_sqlite_backend();
std::unique_ptr<Backend> make_postgres_backend();

}  // namespace qdb::drv
