// The diagnostics after a COMMIT or ROLLBACK of DBEXEC: a failed one is recorded in the log file
// "PMR01753.LOG" of the home directory and on the standard output; and, when the site has declared
// an object to check, its long field is read again and an inconsistency of the database reported.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "host/binder/binder.h"
#include "host/decl/variables.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/commit_log.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace qdb::sql {
namespace {

using LfCall = int(const char*, const char*, Dbca*, Dbca*, std::size_t, std::size_t);
using LfInit = int(char*, const char*, const char*, const int*, Dbca*, Dbca*, std::size_t, std::size_t, std::size_t);
// The long-field operations of the module itself, bound by name.
const host::Bound<LfInit> dblfir{"QDBFRONT", "DBLFIR"};
const host::Bound<LfCall> dblfor{"QDBFRONT", "DBLFOR"};
const host::Bound<LfCall> dblfcr{"QDBFRONT", "DBLFCR"};
const host::Bound<LfCall> dblfpr{"QDBFRONT", "DBLFPR"};

const std::string kStars = " DBEXEC :" + std::string(41, '*');

// A record: its items one after the other, numbers with a blank before them.
std::string record(std::initializer_list<std::string_view> items) {
    std::string r;
    for (std::string_view s : items) r += s;
    return r;
}
std::string num(int v) { return " " + std::to_string(v); }

// The log file, opened for extension; closed by close(), which tells whether all went out.
class Log {
public:
    Log() {
        // The home directory in its 80 characters: a longer one would name another folder.
        char home[81];
        int len = 0;
        dclvar("$HOME", home, &len, 5, sizeof home);
        if (len <= 0 || len > 80) return;
        const std::string path = std::string(home, std::size_t(len)) + "/PMR01753.LOG";
        f_ = std::fopen(path.c_str(), "a");
    }
    ~Log() {
        if (f_) std::fclose(f_);
    }
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    bool open() const { return f_ != nullptr; }
    bool write(const std::string& r) {
        if (f_ && (std::fputs(r.c_str(), f_) < 0 || std::fputc('\n', f_) == EOF)) {
            std::fclose(f_);
            f_ = nullptr;
        }
        return f_ != nullptr;
    }
    bool close() {
        if (!f_) return false;
        const bool ok = std::fclose(f_) == 0;
        f_ = nullptr;
        return ok;
    }

private:
    std::FILE* f_ = nullptr;
};

void out(const std::string& r) { write_unit(6, r); }

std::string date_text() {
    char d[13];
    dater1(d, sizeof d);
    return std::string(d, sizeof d);
}

std::string hex(const char* id8) {
    char lit[19];
    dbchhx(id8, lit, 8, sizeof lit);
    return std::string(lit, sizeof lit);
}

// The site's declaration of the object to check, as laid out by the site.
struct SiteDeclaration {
    char caenv[8];
    char coid[8];
    char compid[8];
    char compig[8];
    char catab[18];
    char operation[8];
};

// What the probe of the long-field table found.
struct Probe {
    Dbca fetch{};
    std::string method, data;
};

// The access method and its data of the object's long field, read through DBEXC.
Probe probe(const SiteDeclaration& s) {
    Probe p;
    Dbca first{}, second{};
    auto run = [&](const std::string& stmt) { dbexc(stmt.data(), &first, &second, stmt.size()); };
    char declare[1024];
    put_fixed(declare, sizeof declare,
              "DECLARE CUR_HOLBLER CURSOR FOR SELECT $CUR_ACC_MET ,$CUR_ACC_MET_DATA FROM " +
                  std::string(s.caenv, 8) + " .$EXT_LF WHERE $COID = " + hex(s.coid) + " AND $COMPID = " +
                  hex(s.compig) + " ;");
    run(std::string(declare, sizeof declare));

    // The two-variable descriptor and its values, in host storage.
    struct Area {
        char da[kSqldaHead + 2 * kSqlvarSize];
        char method[8];
        char data[2 + 254];
        char ind[2][2];
    };
    void* storage = nullptr;
    std::int32_t handle = 0;
    Dbca ignored{};
    char label[18];
    put_fixed(label, 18, "LAB_HOLBLER");
    Area* a = nullptr;
    if (take_storage(int(sizeof(Area)), &storage, &handle, &ignored)) {
        a = static_cast<Area*>(storage);
        std::memset(a, 0, sizeof *a);
        std::memset(a->method, ' ', sizeof a->method);
        auto* da = reinterpret_cast<Sqlda*>(a->da);
        std::memcpy(da->sqldaid, "SQLDA   ", 8);
        da->sqldabc = std::int32_t(sizeof a->da);
        da->sqln = 2;
        da->sqld = 2;
        da->var[0].sqltype = 452;
        da->var[0].sqllen = 8;
        da->var[0].sqldata = host::a32(a->method);
        da->var[0].sqlind = host::a32(a->ind[0]);
        da->var[1].sqltype = 448;
        da->var[1].sqllen = 254;
        da->var[1].sqldata = host::a32(a->data);
        da->var[1].sqlind = host::a32(a->ind[1]);
        const int len = int(sizeof a->da);
        dblabw(label, da, &len, &ignored, 18);
    }
    run("OPEN CUR_HOLBLER ;");
    run("FETCH CUR_HOLBLER USING DESCRIPTOR :LAB_HOLBLER ;");
    copy_dbca(&p.fetch, &second);
    run("CLOSE CUR_HOLBLER ;");
    run("PURGE CUR_HOLBLER ;");
    dblabd(label, &ignored, 18);
    if (a) {
        p.method = std::string(a->method, 8);
        const int n = std::clamp(vc_prefix(a->data), 0, 254);
        p.data = std::string(a->data + 2, std::size_t(n));
        give_storage(&handle, &ignored);
    }
    return p;
}

// Whether the long field named by the access method and its data can be found and opened.
bool long_field_readable(const Probe& p) {
    char method[8], oper[18];
    put_fixed(method, 8, p.method);
    put_fixed(oper, 18, "HOLBLER_READ_LF_01");
    Dbca g{}, l{};
    const int len = int(p.data.size());
    dblfir(method, oper, p.data.data(), &len, &g, &l, 8, 18, p.data.size());
    if (g.dbcod != 0 || l.dbcod != 0) return false;
    Dbca og{}, ol{};
    dblfor(method, oper, &og, &ol, 8, 18);
    Dbca cg{}, cl{};
    dblfcr(method, oper, &cg, &cl, 8, 18);
    Dbca pg{}, pl{};
    dblfpr(method, oper, &pg, &pl, 8, 18);
    return og.dbcod == 0 && ol.dbcod == 0;
}

// Puts the layer's current area back as it was when it goes out of scope.
class KeepOutcome {
public:
    KeepOutcome() { copy_dbca(&saved_, &main_dbca()); }
    ~KeepOutcome() { copy_dbca(&main_dbca(), &saved_); }
    KeepOutcome(const KeepOutcome&) = delete;
    KeepOutcome& operator=(const KeepOutcome&) = delete;

private:
    Dbca saved_;
};

}  // namespace
}  // namespace qdb::sql

using namespace qdb::sql;

extern "C" {

int holblabe(const int* err, const int* sqlcode, const char* verb, std::size_t verb_len) {
    const std::string w(verb, std::min<std::size_t>(verb_len, 8));
    Log log;
    if (!log.open()) return 0;
    for (const std::string& r : {std::string(), kStars, record({" DBEXEC :DATER  =", date_text(), " =", w, " ="}),
                                 record({" DBEXEC :DBCOD  =", num(*err)}), record({" DBEXEC :SQLCOD =", num(*sqlcode)}),
                                 kStars})
        if (!log.write(r)) return 0;
    if (!log.close()) return 0;
    out(kStars);
    out(record({" DBEXEC :DBCOD  =", num(*err)}));
    out(record({" DBEXEC :SQLCOD =", num(*sqlcode)}));
    out(kStars);
    out("\a");
    return 0;
}

int holbler(const char* verb, std::size_t verb_len) {
    const std::string w(verb, std::min<std::size_t>(verb_len, 8));
    SiteDeclaration s;
    std::memset(&s, ' ', sizeof s);
    char value[1024];
    const int cap = int(sizeof value);
    int len = 0, e = 0;
    dclvre("VLKQLMA", "HOLVERN", value, &cap, &len, &e, 7, 7);
    if (e != 0) return 0;
    // Each declaration serves one commit or rollback.
    dclvde("VLKQLMA", "HOLVERN", &e, 7, 7);
    std::memcpy(&s, value, std::min<std::size_t>(std::size_t(len), sizeof s));
    const std::string coid = hex(s.coid), compid = hex(s.compid), compig = hex(s.compig);
    const std::string caenv(s.caenv, 8), catab(s.catab, 18);
    Log log;
    if (!log.open()) return 0;
    for (const std::string& r :
         {std::string(), kStars, record({" DBEXEC :DATER  =", date_text(), " =", w, " ="}),
          record({" DBEXEC :CAENV  =", caenv, " =", catab, " ="}), record({" DBEXEC :COID   =", coid}),
          record({" DBEXEC :COMPID =", compid}), record({" DBEXEC :COMPIG =", compig})})
        if (!log.write(r)) return 0;
    if (w == "COMMIT  " && std::string_view(s.operation, 8) == "DELETE  ") {
        log.write(kStars);
        log.close();
        return 0;
    }
    // The probe's statements go through the layer's current area, which holds the outcome of the
    // commit or rollback until DBEXEC hands it to its caller.
    const KeepOutcome keep;
    const Probe p = probe(s);
    for (const std::string& r : {record({" DBEXEC :CUR_ACC_MET =", p.method, "="}),
                                 record({" DBEXEC :CUR_ACC_MET_DATA =", p.data, "="}), kStars})
        if (!log.write(r)) return 0;
    const bool consistent = p.fetch.dbcod == 0 && long_field_readable(p);
    if (consistent) {
        log.close();
        return 0;
    }
    const char* kWarn[2] = {" DBEXEC :THERE IS AN INCONSISTENCY IN THE DATABASE", " DBEXEC :INFORM YOUR LOCAL SUPPORT"};
    for (const std::string& r : {kStars, std::string(kWarn[0]), std::string(kWarn[1]), kStars})
        if (!log.write(r)) return 0;
    if (!log.close()) return 0;
    out(kStars);
    out(kWarn[0]);
    out(kWarn[1]);
    const struct {
        const char* value;
        int n;
        const char* title;
    } values[] = {{s.caenv, 8, "CAENV;"},
                  {s.catab, 18, "CATAB;"},
                  {s.coid, 8, "COID;"},
                  {s.compid, 8, "COMPID;"},
                  {s.compig, 8, "C_COMPID_DATA;"}};
    for (const auto& v : values) dbsako(v.value, &v.n, v.title, std::strlen(v.title));
    out(record({" DBEXEC :CUR_ACC_MET =", p.method, "="}));
    out(record({" DBEXEC :CUR_ACC_MET_DATA =", p.data, "="}));
    const int n = int(sizeof(Dbca));
    shexf(&p.fetch, &n);
    out(kStars);
    out("\a");
    return 0;
}

}  // extern "C"
