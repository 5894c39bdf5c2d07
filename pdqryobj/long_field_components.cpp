// The component that holds the long field of a data row: the `$EXT_LF` access row whose $COID
// is the object's and whose $COMPID_FATHER is the row's component.
#include <cstring>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/strings/concat.h"
#include "host/strings/strings.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/descriptors.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/statement_text.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/field_widths.h"

namespace {

using pdqry::dmexec, pdqry::dmgcvu, pdqry::dmlabd, pdqry::dmlabw;
using pdqry::dmsysi;
using pdsql::dbchhx;

constexpr int kNoComponent = 16176, kBadName = 16410;
constexpr std::size_t kStatement = 300;

// What the fetch writes: in host storage, since the layer is handed its address.
struct FetchedLongFieldComponents {
    char compid[8];
    std::int16_t indicator;
};
FetchedLongFieldComponents& fetchedLongFieldComponents() {
    static FetchedLongFieldComponents* f = [] {
        const host::A32 a = host::arena_alloc(sizeof(FetchedLongFieldComponents));
        if (a == 0) host::trap("pdqryobj: no host storage for the component fetch");
        return new (host::ptr(a)) FetchedLongFieldComponents{};
    }();
    return *f;
}

int runLongFieldComponents(std::string_view s, pdsql::ErrorPair& p) {
    return dmexec(s.data(), &p, s.size());
}

// The statement from its pieces, blank-padded to the buffer's 300 characters.
const char* statement(std::initializer_list<std::string_view> parts) {
    static char buffer[kStatement];
    std::memset(buffer, ' ', kStatement);
    std::size_t at = 0;
    for (std::string_view p : parts) {
        const std::size_t n = std::min(p.size(), kStatement - at);
        std::memcpy(buffer + at, p.data(), n);
        at += n;
    }
    return buffer;
}

// A one-entry descriptor over the fetched component, registered under label.
int bind(const char* label, std::size_t label_len, unsigned char* area, pdsql::ErrorPair& p) {
    qdb::Sqlda* da = pdsql::sqlda(area);
    std::memcpy(da->sqldaid, "SQLDA   ", 8);
    da->sqln = 1;
    da->sqld = 1;
    da->sqldabc = std::int32_t(qdb::sqlda_size(1));
    const int size = int(qdb::sqlda_size(1));
    if (dmlabw("DESCRIPTOR", label, area, &size, &p, 10, label_len, std::size_t(size))) return 1;
    FetchedLongFieldComponents& f = fetchedLongFieldComponents();
    std::memset(f.compid, ' ', 8);
    f.indicator = 0;
    da->var[0].sqltype = 452;
    da->var[0].sqllen = 8;
    da->var[0].sqldata = host::a32(f.compid);
    da->var[0].sqlind = host::a32(&f.indicator);
    return 0;
}

void close_cursor(const char* name, pdsql::ErrorPair& p) {
    runLongFieldComponents(std::string("CLOSE ") + name + " ;", p);
    runLongFieldComponents(std::string("PURGE ") + name + " ;", p);
}

}  // namespace

extern "C" {

int dmcompi(const char* coid, const char* father, const char* environment, char* compid, int* ier, std::size_t,
            std::size_t, std::size_t environment_len, std::size_t) {
    pdsql::Areas& a = pdsql::areas();
    pdsql::ErrorPair& p = a.dmcerr;
    dmktin("DMCOMPI ", " ", 8, 1);
    std::memset(compid, ' ', 8);
    *ier = 0;
    char env[8], table[18];
    host::copy_out({environment, std::min<std::size_t>(environment_len, 8)}, env, 8);
    host::copy_out("$EXT_LF", table, 18);
    const auto failed = [&](bool converted) {
        if (!converted) dmbver(&p, ier);
        close_cursor("CURS1", p);
        dmkter("DMCOMPI ", " ", ier, 8, 1);
        return 1;
    };
    if (dmgcvu(env, table, "S", ier, 8, 18, 1) == 1) {
        close_cursor("CURS1", p);
        dmkter("DMCOMPI ", " ", ier, 8, 1);
        return 1;
    }
    char coid_hex[19], father_hex[19];
    dbchhx(coid, coid_hex, 8, 19);
    dbchhx(father, father_hex, 8, 19);
    const char* s = statement({"DECLARE CURS1 CURSOR FOR SELECT $COMPID FROM &$VIEWS_", {table, 18}, " WHERE $COID=",
                               {coid_hex, 19}, " AND $COMPID_FATHER=", {father_hex, 19}, " ; "});
    if (dmexec(s, &p, kStatement) == 1) return failed(false);
    if (bind("VLK_SQDA1", 9, a.dmcda1, p) || runLongFieldComponents("OPEN CURS1", p) == 1)
        return failed(false);
    const int r = runLongFieldComponents("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1", p);
    if (r == 1) return failed(false);
    if (r == 2) {
        *ier = host::post_error(kNoComponent);
        return failed(true);
    }
    std::memcpy(compid, fetchedLongFieldComponents().compid, 8);
    // The component found stays given when the cursor does not close.
    if (runLongFieldComponents("CLOSE CURS1 ;", p) == 1 ||
        runLongFieldComponents("PURGE CURS1 ;", p) == 1)
        return failed(false);
    dmlabd("VLK_SQDA1", &p, 9);
    dmktou("DMCOMPI ", " ", 8, 1);
    return 0;
}

int dmlien(const char* coid, const char* compid, const char* environment, const char* table, char* child, int* none,
           int* ier, std::size_t, std::size_t, std::size_t environment_len, std::size_t table_len, std::size_t) {
    pdsql::Areas& a = pdsql::areas();
    pdsql::ErrorPair& p = a.dmcerr;
    *ier = 0;
    *none = 1;
    char env[8], tab[18];
    host::copy_out({environment, std::min<std::size_t>(environment_len, 8)}, env, 8);
    host::copy_out({table, std::min<std::size_t>(table_len, 18)}, tab, 18);
    if (dmgcvu(env, tab, "S", ier, 8, 18, 1) == 1) return 1;
    char coid_hex[19], compid_hex[19];
    dbchhx(coid, coid_hex, 8, 19);
    dbchhx(compid, compid_hex, 8, 19);
    {
        const int n = 18;
        int cls = 0, sig = 0, code = 0;
        if (crktst(tab, &n, &cls, &sig, &code, 18) != 0 || code != 0) {
            *ier = host::post_error(kBadName, {std::string_view(tab, 18)}, {code});
            return 1;
        }
    }
    const std::string head = "DECLARE CURS2 CURSOR FOR SELECT $COMPID";
    const char* s = statement({head + std::string(60 - head.size(), ' '), "FROM &$VIEWS_", {tab, 18}, " WHERE $COID=",
                               {coid_hex, 19}, std::string(32, ' '), "AND $COMPID_FATHER=", {compid_hex, 19}, " ;"});
    if (dmexec(s, &p, kStatement) == 1) return dmbver(&p, ier), 1;
    const auto failed = [&] {
        close_cursor("CURS2", p);
        dmbver(&p, ier);
        return 1;
    };
    if (bind("SQLDA2            ", 18, a.dmcda2, p) ||
        runLongFieldComponents("OPEN CURS2 ;", p) == 1)
        return failed();
    const int r = runLongFieldComponents("FETCH CURS2 USING DESCRIPTOR :SQLDA2 ;", p);
    if (r == 1) return failed();
    if (r == 2) {
        dmsysi(child, 8);
        *none = 1;
    } else {
        std::memcpy(child, fetchedLongFieldComponents().compid, 8);
        *none = 0;
    }
    if (runLongFieldComponents("CLOSE CURS2 ;", p) == 1 ||
        runLongFieldComponents("PURGE CURS2 ;", p) == 1)
        return dmbver(&p, ier), 1;
    dmlabd("SQLDA2            ", &p, 18);
    return 0;
}

}  // extern "C"

namespace {

const host::Bound<int(const char*, const char*, const char*, char*, int*, char*, int*, std::size_t, std::size_t,
                      std::size_t, std::size_t, std::size_t)>
    dmrepo{"PDSQLCOR", "DMREPO"};
const host::Bound<int(const char*, const int*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)>
    dmbilf{"PDSQLCOR", "DMBILF"};
const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)> dmbdlf{
    "PDSQLCOR", "DMBDLF"};

constexpr int kWrongColumn = 16651;
constexpr std::size_t kColumn = 18;
using pdsql::width::kValue;

// The first two columns must name the object: "$COID" and "$COMPID"; 16651 with the first 8
// characters of the column that does not.
// The insert's check names the second column too when the first is wrong.
bool identifying_columns(const char* names, int n, int* ier, bool both = false) {
    const std::string_view first = n > 0 ? std::string_view(names, kColumn) : "",
                           second = n > 1 ? std::string_view(names + kColumn, kColumn) : "";
    if (n < 1 || first.substr(0, 5) != "$COID") {
        *ier = both ? host::post_error(kWrongColumn, {first.substr(0, 8), second.substr(0, 8)})
                    : host::post_error(kWrongColumn, {first.substr(0, 8)});
        return false;
    }
    if (n < 2 || second.substr(0, 7) != "$COMPID") {
        *ier = host::post_error(kWrongColumn, {second.substr(0, 8)});
        return false;
    }
    return true;
}

// The repository's access method for the long field lfid, made current with compid as father.
int access_method(const char* env, const char* coid, const char* lfid, const char* compid, int* ier) {
    char method[8], data[256];
    int length = 0;
    host::pad(method, 8);
    host::pad(data, 256);
    // Without a repository there is no access method for this long field: the writer ends with
    // true and the code 0, and the long field made current for another object is never taken.
    if (dmrepo(coid, lfid, env, method, &length, data, ier, 8, 8, 8, 8, 256)) return 1;
    return dmbilf(method, &length, data, compid, ier, 8, 256, 8);
}

// The object's existing data row: its long-field component found again (its access row deleted,
// so that the write makes it anew) or made, and the repository's access method made current with
// the row's component as father.
int existing_row(const char* env, const char* names, int n, const char* values, char* coid, char* compid,
                 char* component, int* ier) {
    *ier = 0;
    if (!identifying_columns(names, n, ier)) return 1;
    std::memcpy(coid, values, 8);
    std::memcpy(compid, values + kValue, 8);
    int none = 1;
    if (dmlien(coid, compid, env, "$EXT_LF           ", component, &none, ier, 8, 8, 8, 18, 8)) return 1;
    if (!none) {
        // The qualified name in two joins, the environment with its point and then the table.
        char point[9], qualified[27];
        const int env_len = int(host::rtrim({env, 8}).size()), one = 1, table_len = 7;
        int point_len = 0, len = 0, err = 0;
        if (crkcct(env, &env_len, ".", &one, point, &point_len, &err, 8, 1, sizeof point) != 0 || err != 0) {
            *ier = host::post_error(kBadName, {std::string_view(env, std::size_t(env_len))}, {err});
            return 1;
        }
        if (crkcct(point, &point_len, "$EXT_LF", &table_len, qualified, &len, &err, sizeof point, 7,
                   sizeof qualified) != 0 ||
            err != 0) {
            *ier = host::post_error(kBadName, {std::string_view(point, std::size_t(point_len))}, {err});
            return 1;
        }
        if (dmbdlf(coid, component, qualified, ier, 8, 8, sizeof qualified)) return 1;
    }
    return access_method(env, coid, component, compid, ier);
}

// The column names of the statements: names, or 16410.
bool names_ok(const char* names, int n, int* ier) {
    for (int i = 2; i < n; ++i) {
        const char* c = names + std::size_t(i) * kColumn;
        const int len = int(kColumn);
        int cls = 0, sig = 0, code = 0;
        if (crktst(c, &len, &cls, &sig, &code, kColumn) != 0 || code != 0) {
            *ier = host::post_error(kBadName, {host::rtrim({c, kColumn})}, {code});
            return false;
        }
    }
    return true;
}
// The values of columns 3 on go into the statement as they are: each must be one value.
bool values_ok(const char* values, int n, int* ier) {
    for (int i = 2; i < n; ++i) {
        const std::string_view v = host::trim({values + std::size_t(i) * kValue, kValue});
        if (!pdqry::statement_value(v)) {
            *ier = host::post_error(kBadName, {v.substr(0, 80)}, {3});
            return false;
        }
    }
    return true;
}
std::string column(const char* names, int i) { return std::string(host::rtrim({names + std::size_t(i) * kColumn, kColumn})); }
std::string value(const char* values, int i) { return std::string(host::trim({values + std::size_t(i) * kValue, kValue})); }

// The insert's own communication area.
pdsql::ErrorPair& insert_pair() {
    static pdsql::ErrorPair& p = pdsql::new_error_pair();
    return p;
}

int run_fixed(std::string_view text, pdsql::ErrorPair& p) {
    return pdqry::Buffer(pdsql::areas().dmcord, pdsql::kStatementLen).put(1, text).run(p);
}

}  // namespace

extern "C" {

int dmwlof1(const char* environment, const int* n, const char* names, const char* values, const char* table,
            char* coid, char* compid, char* lfid, int* ier, std::size_t environment_len, std::size_t,
            std::size_t, std::size_t table_len, std::size_t, std::size_t, std::size_t) {
    dmktin("DMWLOF1 ", " ", 8, 1);
    *ier = 0;
    pdsql::ErrorPair& p = insert_pair();
    char env[8], tab[18];
    host::copy_out({environment, std::min<std::size_t>(environment_len, 8)}, env, 8);
    host::copy_out({table, std::min<std::size_t>(table_len, 18)}, tab, 18);
    const auto failed = [&] {
        dmkter("DMWLOF1 ", " ", ier, 8, 1);
        return 1;
    };
    dmsysi(lfid, 8);
    if (!identifying_columns(names, *n, ier, true) || !names_ok(names, *n, ier) || !values_ok(values, *n, ier))
        return failed();
    std::memcpy(coid, values, 8);
    std::memcpy(compid, values + kValue, 8);
    char coid_hex[19], compid_hex[19];
    dbchhx(coid, coid_hex, 8, 19);
    dbchhx(compid, compid_hex, 8, 19);
    if (dmgcvu(env, tab, "I", ier, 8, 18, 1) == 1) return failed();
    std::string cols = "INSERT INTO &$VIEWI_" + std::string(host::rtrim({tab, 18})) + " ($COID,",
                vals = " VALUES (" + std::string(coid_hex, 19) + ",";
    for (int i = 2; i < *n; ++i) {
        cols += column(names, i) + ",";
        vals += value(values, i) + ",";
    }
    cols += "$COMPID) ";
    vals += std::string(compid_hex, 19) + ")";
    if (cols.size() + vals.size() > pdsql::kStatementLen) {
        // Cut, the statement would be another one.
        *ier = host::post_error(kBadName, {std::string_view(cols).substr(0, 80)}, {4});
        return failed();
    }
    if (run_fixed(cols + vals, p) != 0) {
        dmbver(&p, ier);
        run_fixed(" CLOSE CURS1 ;;", p);
        run_fixed(" PURGE CURS1 ;;", p);
        return failed();
    }
    if (access_method(env, coid, lfid, compid, ier)) return failed();
    dmktou("DMWLOF1 ", " ", 8, 1);
    return 0;
}

int dmwlof3(const char* environment, const char* table, const int* n, const char* names, const char* values,
            char* coid, char* compid, char* lfid, int* ier, std::size_t environment_len, std::size_t, std::size_t,
            std::size_t, std::size_t, std::size_t, std::size_t) {
    dmktin("DMWLOF3 ", " ", 8, 1);
    (void)table;
    char env[8];
    host::copy_out({environment, std::min<std::size_t>(environment_len, 8)}, env, 8);
    if (existing_row(env, names, *n, values, coid, compid, lfid, ier)) {
        dmkter("DMWLOF3 ", " ", ier, 8, 1);
        return 1;
    }
    dmktou("DMWLOF3 ", " ", 8, 1);
    return 0;
}

int dmwlof2(const char* environment, const int* n, const char* names, const char* values, const char* table,
            char* coid, char* compid, char* lfid, int* ier, std::size_t environment_len, std::size_t names_len,
            std::size_t values_len, std::size_t table_len, std::size_t, std::size_t, std::size_t) {
    dmktin("DMWLOF2 ", " ", 8, 1);
    *ier = 0;
    pdsql::Areas& a = pdsql::areas();
    pdsql::ErrorPair& p = a.dmcerr;
    char env[8], tab[18];
    host::copy_out({environment, std::min<std::size_t>(environment_len, 8)}, env, 8);
    host::copy_out({table, std::min<std::size_t>(table_len, 18)}, tab, 18);
    const auto failed = [&](bool report) {
        if (report) dmbver(&p, ier);
        dmkter("DMWLOF2 ", " ", ier, 8, 1);
        close_cursor("CURS2", p);
        return 1;
    };
    if (dmgcvu(env, tab, "S", ier, 8, 18, 1) == 1) return failed(false);
    if (!identifying_columns(names, *n, ier) || !names_ok(names, *n, ier) || !values_ok(values, *n, ier))
        return failed(false);
    std::memcpy(coid, values, 8);
    std::memcpy(compid, values + kValue, 8);
    char coid_hex[19];
    dbchhx(coid, coid_hex, 8, 19);
    std::string s = "DECLARE CURS2 CURSOR FOR SELECT $COMPID";
    s.resize(58, ' ');
    s += "FROM &$VIEWS_" + std::string(tab, 18) + " WHERE  ";
    for (int i = 2; i < *n; ++i) s += column(names, i) + "=" + value(values, i) + " AND ";
    s += "$COID=" + std::string(coid_hex, 19);
    if (s.size() > pdsql::kStatementLen) {
        *ier = host::post_error(kBadName, {std::string_view(s).substr(0, 80)}, {4});
        return failed(false);
    }
    if (run_fixed(s, p) == 1) return failed(true);
    if (bind("SQDA1", 5, a.dmcda1, p) || runLongFieldComponents("OPEN CURS2 ;", p) == 1)
        return failed(true);
    const int r = runLongFieldComponents("FETCH CURS2 USING DESCRIPTOR :SQDA1 ;", p);
    if (r == 1) return failed(true);
    int result = 0;
    if (r == 2) {
        close_cursor("CURS2", p);
        dmlabd("SQDA1", &p, 5);
        result = dmwlof1(environment, n, names, values, table, coid, compid, lfid, ier, environment_len, names_len,
                         values_len, table_len, 8, 8, 8);
    } else {
        if (runLongFieldComponents("CLOSE CURS2 ;", p) == 1 ||
            runLongFieldComponents("PURGE CURS2 ;", p) == 1)
            return failed(true);
        dmlabd("SQDA1", &p, 5);
        // The row found only decides the way: the existing row is that of the second value.
        result = dmwlof3(environment, table, n, names, values, coid, compid, lfid, ier, environment_len, table_len,
                         names_len, values_len, 8, 8, 8);
    }
    if (result) {
        dmkter("DMWLOF2 ", " ", ier, 8, 1);
        return 1;
    }
    dmktou("DMWLOF2 ", " ", 8, 1);
    return 0;
}

int dmwlof(const char* environment, const char* table, const int* n, const char* names, const char* values, int* mode,
           char* coid, char* compid, char* component, int* ier, std::size_t environment_len, std::size_t table_len,
           std::size_t names_len, std::size_t values_len, std::size_t, std::size_t, std::size_t) {
    dmktin("DMWLOF  ", " ", 8, 1);
    *ier = 0;
    std::memset(coid, ' ', 8);
    std::memset(compid, ' ', 8);
    char env[8], tab[18];
    host::copy_out({environment, std::min<std::size_t>(environment_len, 8)}, env, 8);
    host::copy_out({table, std::min<std::size_t>(table_len, 18)}, tab, 18);
    const auto failed = [&] {
        dmkter("DMWLOF  ", " ", ier, 8, 1);
        return 1;
    };
    for (const char* m : {"S", "U", "I"})
        if (dmgcvu(env, tab, m, ier, 8, 18, 1) == 1) return failed();
    if (*mode != -1 && *mode != 1) *mode = 2;
    int r = 0;
    if (*mode == -1)
        r = dmwlof1(env, n, names, values, tab, coid, compid, component, ier, 8, names_len, values_len, 18, 8, 8, 8);
    else if (*mode == 1)
        r = dmwlof2(env, n, names, values, tab, coid, compid, component, ier, 8, names_len, values_len, 18, 8, 8, 8);
    else
        r = dmwlof3(env, tab, n, names, values, coid, compid, component, ier, 8, 18, names_len, values_len, 8, 8, 8);
    if (r) return failed();
    dmktou("DMWLOF  ", " ", 8, 1);
    return 0;
}

}  // extern "C"
