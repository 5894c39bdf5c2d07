// HM070: the driver session: options, connect and disconnect, identifiers, key comparison.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/dbdriver/driver.h"
#include "host/dbdriver/state.h"

using namespace qdb::drv;

namespace {

// The describe service's tables and the environment's, each part made when it is missing, all in
// one unit of work; false (the outcome in dbca, nothing made) when a statement fails.
bool ensure_schema(Driver& d, qdb::Dbca* dbca) {
    qdb::Dbca ca{};
    qdb::Dbca* out = dbca ? dbca : &ca;
    const std::vector<SchemaPart> parts = schema_parts(d.declared_env, false);
    if (make_missing(parts, out) < 0) return false;
    DbError e;
    if (d.be->commit(e) == Rc::Ok) return true;
    d.be->rollback(e);
    return false;
}

}  // namespace

extern "C" {

int orsini(int* code) {
    *code = 0;
    return 0;
}

// End of the driver session: open cursors are closed; the connection stays for the next start.
int orsend(const int*, int* code) {
    driver().close_all();
    *code = 0;
    return 0;
}

int dbcopt(const char* buf, const int* endpos, int* code, std::size_t buf_len) {
    Driver& d = driver();
    std::size_t end = std::min<std::size_t>(std::size_t(std::max(*endpos, 0)), buf_len);
    std::size_t p = 0;
    ConnOptions o;
    while (p + 2 <= end) {
        int l = std::int16_t(host::load_be16(buf + p));
        if (l == 0) break;
        if (l < 10 || l > 10 + 64 || p + std::size_t(l) > end) {
            *code = 1;
            return host::kFailed;
        }
        std::string name(host::rtrim({buf + p + 2, 8}));
        std::string value(buf + p + 10, std::size_t(l - 10));
        if (name == "USER" || name == "USERID") o.user = value;
        else if (name == "PASSWORD") o.password = value;
        else if (name == "ROLE") o.role = value;
        else if (name == "APPL") o.appl = value;
        p += std::size_t(l);
    }
    o.target = d.opts.target;
    d.opts = std::move(o);
    *code = 0;
    return 0;
}

int dbcotg(const char* env, const char* target, const int* len, std::size_t env_len, std::size_t target_len) {
    Driver& d = driver();
    d.declared_env = std::string(host::rtrim(std::string_view(env, std::min<std::size_t>(env_len, 8))));
    const std::size_t n = std::min<std::size_t>(std::size_t(std::max(*len, 0)), target_len);
    d.declared_target = std::string(host::trim(std::string_view(target, n)));
    return 0;
}

int dbcodb(qdb::Dbca* dbca) {
    Driver& d = driver();
    d.area(dbca);
    if (d.connected()) {
        report_ok(dbca, d.product);
        return 0;
    }
    d.opts.target = database_target();
    d.refusal.clear();
    // A database file named by the declarations is made with the schema when it is missing, unless
    // the program only reads; one that VLK_DB names is made only for the command that makes
    // databases.
    const bool own_schema = !database_overridden();
    std::filesystem::path fresh_file;
    if (d.opts.target.rfind("sqlite:", 0) == 0) {
        const std::filesystem::path f = d.opts.target.substr(7);
        std::error_code ec;
        if (!std::filesystem::exists(f, ec)) fresh_file = f;
        // SQLite takes these for a database of the connection's own, gone when it closes.
        const bool no_file = f.empty() || f == ":memory:";
        if (no_file || (!fresh_file.empty() && (!own_schema || d.only_reads) && !d.may_make_database)) {
            const DbError e{-30061, "08001", f.string().substr(0, 60), "no such database file"};
            d.refusal = no_file ? "a SQLite database needs a file name (write sqlite:FILE)"
                                : "there is no database file " + f.string() + " (database-create makes one)";
            report(dbca, 5004, &e, d.product);
            return 0;
        }
    }
    std::unique_ptr<Backend> be;
    if (d.opts.target.rfind("sqlite:", 0) == 0) be = make_sqlite_backend();
    else if (d.opts.target.rfind("postgresql:", 0) == 0) be = make_postgres_backend();
    DbError err;
    if (!be) {
        err = {-30061, "08001", "VLK_DB", "unknown database kind"};
        d.refusal = "the database kind is neither sqlite: nor postgresql: (write sqlite:FILE, or postgresql: and a "
                    "connection string)";
        report(dbca, 5000, &err, d.product);
        return 0;
    }
    if (!be->connect(d.opts, err)) {
        // 5003: the database refused the user or password; 5004: no such role or database.
        int number = err.sqlstate == "28P01" || err.sqlstate == "28000" ? 5003
                     : err.sqlstate == "3D000" || err.sqlstate == "42704" ? 5004
                                                                          : 5000;
        // The server's reason on one line, then what to check.
        std::string why;
        for (const char c : err.message.empty() ? std::string("the database refused the connection") : err.message) {
            const bool blank = c == '\n' || c == '\t' || c == ' ';
            if (!blank) why += c;
            else if (!why.empty() && why.back() != ' ') why += ' ';
        }
        while (!why.empty() && why.back() == ' ') why.pop_back();
        const bool sqlite = d.opts.target.rfind("sqlite:", 0) == 0;
        d.refusal = why + (number == 5003   ? " (check the user and password of the connection string)"
                           : number == 5004 ? " (check the names of the database and the user in the connection string)"
                           : sqlite         ? " (check that the file's folder exists and may be written)"
                                            : " (check that the server runs and the connection string names it)");
        report(dbca, number, &err, be->productName());
        return 0;
    }
    d.product = be->productName();
    d.ok_ca = ok_sqlca(d.product);
    d.be = std::move(be);
    d.made_file = fresh_file.string();
    if (own_schema && !ensure_schema(d, dbca)) {
        // Nothing half made stays behind: the connection goes, and a file made by it too.
        d.be->disconnect();
        d.be.reset();
        std::error_code ec;
        if (!fresh_file.empty()) std::filesystem::remove(fresh_file, ec);
        d.made_file.clear();
        const DbError e{-30061, "08001", d.declared_env, "the schema cannot be made"};
        d.refusal = "the schema cannot be made in it";
        report(dbca, 5000, &e, d.product);
        return 0;
    }
    report_ok(dbca, d.product);
    return 0;
}

int dbdedb(int* code) {
    Driver& d = driver();
    d.close_all();
    for (auto& s : d.slots) s = Slot{};
    for (auto& s : d.sys) s = Slot{};
    if (d.be) d.be->disconnect();
    d.be.reset();
    d.made_file.clear();
    d.outcome = nullptr;
    *code = 0;
    return 0;
}

// Identifiers that hold no zero byte and no blank and sort in the order they were made.
int orgnid(char* id, std::size_t id_len) {
    host::CharOut(id, id_len).assign(new_id());
    return 0;
}

int dbqurm(int* answer) {
    *answer = 0;
    return 0;
}

// The node of the remote layer: this driver is local.
int ordmin(int* node) {
    *node = 0;
    return 0;
}

int dbcmco(const char* k1, const char* k2, int* result, const int* l1, const int* l2) {
    std::size_t a = std::size_t(std::max(*l1, 0)), b = std::size_t(std::max(*l2, 0));
    int c = std::memcmp(k1, k2, std::min(a, b));
    if (c == 0) c = a < b ? -1 : a > b ? 1 : 0;
    *result = c < 0 ? -1 : c > 0 ? 1 : 0;
    return 0;
}

// Macro expansion: the macro text is a query of the front end's dialect whose first row's first
// column is the expansion (at most 131072 characters, written into STORAGE; its length in N).
// A query without a row expands to nothing (N 0).
int dbxexp(const char* text, const int* len, char* storage, int* n, qdb::Dbca* dbca, std::size_t text_len) {
    Driver& d = driver();
    d.area(dbca);
    *n = 0;
    if (!d.connected()) return not_connected(dbca);
    const std::string_view q(text, std::min<std::size_t>(std::size_t(std::max(*len, 0)), text_len));
    Translation tr = translate(q, 1, d.context(q));
    if (tr.outside) return refuse_translation(dbca, tr);
    DbError err;
    if (tr.sqlcode || !tr.is_query || tr.nparams) {
        err = {tr.sqlcode ? tr.sqlcode : -104, "42601", tr.bad, "not a query without markers"};
        return refuse(dbca, err);
    }
    if (refused_on_demand(Step::Prepare, q, err) || refused_on_demand(Step::Run, q, err)) return refuse(dbca, err);
    std::unique_ptr<Stmt> st = d.be->prepare(tr.sql, 0, err);
    if (!st || st->execute({}, err) == Rc::Error) return refuse(dbca, err);
    if (refused_on_demand(Step::Fetch, q, err)) return refuse(dbca, err);
    const Rc rc = st->fetch(err);
    if (rc == Rc::Error) return refuse(dbca, err);
    if (rc == Rc::Ok) {
        const Value v = st->text_column(0);
        const std::size_t m = std::min<std::size_t>(v.s.size(), 131072);
        std::memcpy(storage, v.s.data(), m);
        // The host stores a text longer than the storage as the storage's length plus one.
        *n = v.s.size() > 131072 ? 131073 : int(m);
    }
    st->close();
    d.report_ok(dbca);
    return 0;
}

// Local to global identification: the identifiers of this database are global already.
int dbxstr(const char* mode, const char* in, char* out, qdb::Dbca* dbca, std::size_t, std::size_t, std::size_t out_len) {
    (void)mode;
    std::memcpy(out, in, std::min<std::size_t>(out_len, 8));
    driver().report_ok(dbca);
    return 0;
}

// A component's name in this database: its global name already.
int dbxcmp(const char* component, const char* structure, char* local, qdb::Dbca* dbca, std::size_t, std::size_t,
           std::size_t local_len) {
    (void)structure;
    std::memmove(local, component, std::min<std::size_t>(local_len, 8));
    driver().report_ok(dbca);
    return 0;
}

// A long field's reference in the other form: the references of this database are global already.
// The data is cut to the 254 bytes an answer holds.
int dbxlfm(const char* accmet, const char* data, const int* len, char* accmet_out, char* data_out, int* len_out,
           qdb::Dbca* dbca, std::size_t, std::size_t data_len, std::size_t, std::size_t data_out_len) {
    const std::size_t n = std::min({std::size_t(std::max(*len, 0)), data_len, data_out_len, std::size_t(254)});
    std::memmove(accmet_out, accmet, 8);
    std::memmove(data_out, data, n);
    *len_out = int(n);
    driver().report_ok(dbca);
    return 0;
}

int hm070go(int* ier) { return host::succeed(ier); }

}  // extern "C"
