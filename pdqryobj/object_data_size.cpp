// The size of an object's data: the data row its own row names, and a walk over that row's long
// field that keeps none of its contents.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/strings/concat.h"
#include "host/strings/strings.h"
#include "pdqryobj/descriptors.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/areas.h"

namespace {

using pdqry::Buffer, pdqry::drop, pdqry::entry, pdqry::head, pdqry::label, pdqry::run, pdqry::dmgcvu;
const host::Bound<int(const char*, char*, std::size_t, std::size_t)> dbchhx{"QDBFRONT", "DBCHHX"};
const host::Bound<int(char*, const char*, int*, std::size_t, std::size_t)> dbc2fv{"QDBFRONT", "DBC2FV"};
const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)> dmbirf{
    "PDSQLCOR", "DMBIRF"};
const host::Bound<int(const int*, const int*, int*, int*)> dmbrlf{"PDSQLCOR", "DMBRLF"};
const host::Bound<int(int*)> dmbplf{"PDSQLCOR", "DMBPLF"};
const host::Bound<int(int*)> dmbpl2{"PDSQLCOR", "DMBPL2"};

constexpr int kEnd = 16554;
constexpr std::size_t kEnv = 8, kName = 18, kQualified = 27;

// What the layer fills: the data row's table and component, and the one byte a walk reads.
struct Work {
    char table[2 + kName];
    char compid[8];
    char byte[1];
    host::be_i16 indicator;
};
Work& work() {
    static Work* w = [] {
        const host::A32 a = host::arena_alloc(sizeof(Work));
        if (a == 0) host::trap("pdqryobj: no host storage for the data size read");
        return new (host::ptr(a)) Work{};
    }();
    return *w;
}

int size_of(const char* coid, const char* compid, const char* environment, const char* table, int* nstep,
            int* maxlen, int* lastlen, int* ier, std::size_t environment_len, std::size_t table_len) {
    pdsql::Areas& a = pdsql::areas();
    pdsql::ErrorPair& p = a.dmcerr;
    Work& w = work();
    *ier = 0;
    *nstep = 0;
    *maxlen = 0;
    if (lastlen) *lastlen = 0;
    bool restore = false, reading = false;
    const auto failed = [&] {
        int own = 0;
        if (reading) dmbpl2(&own);
        const int one = 1;
        if (restore) dmcrev(&one, &own);
        return 1;
    };
    char env[kEnv], tab[kName];
    host::copy_out({environment, std::min(environment_len, kEnv)}, env, kEnv);
    host::copy_out({table, std::min(table_len, kName)}, tab, kName);

    // The object's table made current in the dictionary, unless its environment already is.
    char current[kQualified], object[kQualified], own[kQualified];
    host::copy_out(std::string(host::rtrim({env, kEnv})) + "." + std::string(host::rtrim({tab, kName})), object,
                   kQualified);
    host::copy_out(host::rtrim({env, kEnv}), own, kQualified);
    int status = 0;
    const int zero = 0;
    if (dmcqow(current, &status, kQualified) != 0) {
        if (dmccev(&zero, object, ier, kQualified)) return failed();
    } else if (std::memcmp(current, own, kQualified) != 0) {
        // Declared over the current name, so that putting it back ends this declaration and no
        // one else's.
        const int over = 1;
        if (dmccev(&over, object, ier, kQualified)) return failed();
        restore = true;
    }
    if (dmgcvu(env, tab, "S", ier, kEnv, kName, 1) == 1) return failed();
    char coid_hex[19], compid_hex[19];
    dbchhx(coid, coid_hex, 8, 19);
    dbchhx(compid, compid_hex, 8, 19);

    const auto statement_failed = [&] {
        dmbver(&p, ier);
        run("CLOSE CURS1 ;", a.dmcer1);
        run("PURGE CURS1 ;", a.dmcer1);
        return failed();
    };
    Buffer s(a.dmcord, 300);
    s.put(1, "DECLARE CURS1 CURSOR FOR SELECT C_COMPNAME_DATA, C_COMPID_DATA FROM &$VIEWS_")
        .put(77, {tab, kName})
        .put(95, " WHERE $COID=")
        .put(108, {coid_hex, 19})
        .put(127, " AND $COMPID=")
        .put(140, {compid_hex, 19});
    if (s.run(p) == 1) return statement_failed();
    head(a.dmcda1, 2, 0);
    if (label("VLK_SQDA1", a.dmcda1, 11236, p) || run("DESCRIBE CURS1 INTO DESCRIPTOR :VLK_SQDA1", p) == 1)
        return statement_failed();
    qdb::Sqlda& out = head(a.dmcda1, 2, 2);
    // Null columns then read as no name and a blank component, not as the last read's.
    host::store_be16(w.table, 0);
    std::memset(w.compid, ' ', sizeof w.compid);
    entry(out.var[0], 448, kName, w.table, &w.indicator, "C_COMPNAME_DATA");
    entry(out.var[1], 452, 8, w.compid, &w.indicator, "C_COMPID_DATA");
    if (run("OPEN CURS1", p) == 1 || run("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1", p) != 0) return statement_failed();
    char data_table[kName];
    if (dbc2fv(data_table, w.table, ier, kName, sizeof w.table) != 0) return dberab(), failed();
    *ier = 0;
    if (run("CLOSE CURS1 ;", p) == 1 || run("PURGE CURS1 ;", p) == 1) return statement_failed();
    drop("VLK_SQDA1", p);

    // The data row's qualified table: the environment, a full stop and the stored name.
    char qualified[kQualified];
    {
        const std::string head = std::string(host::rtrim({env, kEnv})) + ".";
        std::memset(qualified, ' ', kQualified);
        std::memcpy(qualified, head.data(), head.size());
        int len = int(head.size()), out_len = 0, err = 0;
        const int n = int(kName);
        if (crkcct(qualified, &len, data_table, &n, qualified, &out_len, &err, kQualified, kName, kQualified) != 0 ||
            err != 0)
            return *ier = err, dberab(), failed();
    }
    char data_compid[8];
    std::memcpy(data_compid, w.compid, 8);
    if (dmbirf(coid, data_compid, qualified, ier, 8, 8, kQualified)) return failed();
    reading = true;
    const int address = int(host::a32(w.byte)), none = 0, one = 1;
    for (;;) {
        int first = 0, second = 0;
        if (dmbrlf(&address, &none, &first, ier)) {
            if (*ier == kEnd) break;
            return failed();
        }
        if (dmbrlf(&address, &one, &second, ier)) {
            if (*ier == kEnd) break;
            return failed();
        }
        ++*nstep;
        *maxlen = std::max(*maxlen, first);
        if (lastlen) *lastlen = first;
    }
    reading = false;
    if (dmbplf(ier)) return failed();
    if (restore) {
        restore = false;
        if (dmcrev(&one, ier)) return failed();
    }
    return 0;
}

}  // namespace

extern "C" {

int dmgrdt2(const char* coid, const char* compid, const char* environment, const char* table, int* nstep, int* maxlen,
            int* lastlen, int* ier, std::size_t, std::size_t, std::size_t environment_len, std::size_t table_len) {
    return size_of(coid, compid, environment, table, nstep, maxlen, lastlen, ier, environment_len, table_len);
}

int dmgrdt(const char* coid, const char* compid, const char* environment, const char* table, int* nstep, int* maxlen,
           int* ier, std::size_t, std::size_t, std::size_t environment_len, std::size_t table_len) {
    return size_of(coid, compid, environment, table, nstep, maxlen, nullptr, ier, environment_len, table_len);
}

}  // extern "C"
