// The version, responsible and last modification of a stored object, from the catalogue table of
// its kind, read on the caller's communication area so that the caller sees the database's own
// error there.
//
// The caller hands one area of 720 bytes; the executor works on a pair, so the statements run on
// a pair of the routine's own whose first area starts as the caller's and is handed back at the
// end. What the layer reads and fills lies in host storage.
#include <array>
#include <cstring>
#include <new>
#include <string_view>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "pdqryobj/descriptors.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/areas.h"

namespace {

using pdqry::Buffer, pdqry::drop, pdqry::head, pdqry::label, pdqry::run;
using pdsql::ErrorPair;

constexpr int kBadKind = 16267;
constexpr std::size_t kDbca = 720;
constexpr std::array<std::string_view, 3> kTables = {"VELKA_DETAIL", "VELKA_MODEL", "VELKA_PLOT"};

struct WorkCatalogueVersion {
    alignas(8) unsigned char sqlda5[qdb::sqlda_size(pdsql::kDa6Entries)];
    char coid[8], compid[8];
    host::be_i32 version;
    char responsible[8];
    char lastmod[19];
    host::be_i16 indicator;
    ErrorPair pair;
};
WorkCatalogueVersion& workCatalogueVersion() {
    static WorkCatalogueVersion* w = [] {
        const host::A32 a = host::arena_alloc(sizeof(WorkCatalogueVersion));
        if (a == 0) host::trap("pdqryobj: no host storage for the catalogue version read");
        return new (host::ptr(a)) WorkCatalogueVersion{};
    }();
    return *w;
}

}  // namespace

extern "C" {

int dmibsg(const int* kind, const char* coid, const char* compid, int* version, char* responsible, char* lastmod,
           void* dbca, int* ier, std::size_t, std::size_t, std::size_t responsible_len, std::size_t lastmod_len) {
    *ier = 0;
    // A kind without a catalogue table reads nothing.
    if (*kind < 0 || *kind > 2) return *ier = host::post_error(kBadKind, {}, {*kind}), 1;
    WorkCatalogueVersion& w = workCatalogueVersion();
    pdsql::Areas& a = pdsql::areas();
    ErrorPair& p = w.pair;
    std::memcpy(&p.detail, dbca, kDbca);
    p.summary = qdb::Dbca{};
    std::memcpy(p.summary.dbcaid, "DBCA", 4);
    p.summary.dbcal = std::int32_t(qdb::kDbcaSize);
    w.indicator = 0;
    w.version = 0;
    std::memset(w.responsible, ' ', sizeof w.responsible);
    std::memset(w.lastmod, ' ', sizeof w.lastmod);
    std::memcpy(w.coid, coid, 8);
    std::memcpy(w.compid, compid, 8);

    const auto drop_labels = [&] {
        ErrorPair& scratch = a.dmcer1;
        drop("SQLDIN", scratch);
        drop("SQLDOUT", scratch);
    };
    // Every failure reports what the caller's area holds, which keeps the first error.
    const auto failed = [&](bool close) {
        if (close) {
            run("CLOSE CURCAT", a.dmcer1);
            run("PURGE CURCAT", a.dmcer1);
        }
        drop_labels();
        std::memcpy(dbca, &p.detail, kDbca);
        dmbver(&p, ier);
        return 1;
    };

    Buffer s(a.dmcord, pdsql::kStatementLen);
    s.put(1, "DECLARE CURCAT CURSOR FOR")
        .put(67, "SELECT C_VERSION,C_RESPONSIBLE,C_LASTMOD FROM")
        .put(133, "&$VIEWS_")
        .put(141, kTables[std::size_t(*kind)])
        .put(199, "WHERE $COID=? AND $COMPID=?");
    if (s.run(p) == 1) return failed(false);
    // Each descriptor is registered with the room of its own entries.
    if (label("SQLDIN", w.sqlda5, int(qdb::sqlda_size(2)), p) || label("SQLDOUT", a.sqlda6, int(qdb::sqlda_size(3)), p))
        return failed(true);
    qdb::Sqlda& in = head(w.sqlda5, 2, 2);
    pdqry::entry(in.var[0], 452, 8, w.coid, &w.indicator, "$COID");
    pdqry::entry(in.var[1], 452, 8, w.compid, &w.indicator, "$COMPID");
    qdb::Sqlda& out = head(a.sqlda6, 3, 3);
    pdqry::entry(out.var[0], 496, 4, &w.version, &w.indicator);
    pdqry::entry(out.var[1], 452, 8, w.responsible, &w.indicator);
    pdqry::entry(out.var[2], 392, 19, w.lastmod, &w.indicator);
    if (run("OPEN CURCAT USING DESCRIPTOR :SQLDIN", p) == 1) return failed(true);
    if (run("FETCH CURCAT USING DESCRIPTOR :SQLDOUT", p) != 0) return failed(true);
    if (run("CLOSE CURCAT", p) == 1) {
        run("PURGE CURCAT", a.dmcer1);
        return failed(false);
    }
    if (run("PURGE CURCAT", p) == 1) return failed(false);
    int e1 = 0, e2 = 0;
    e1 = pdqry::dmlabd("SQLDIN", &p, 6);
    e2 = pdqry::dmlabd("SQLDOUT", &p, 7);
    std::memcpy(dbca, &p.detail, kDbca);
    if (e1 || e2) {
        dmbver(&p, ier);
        return 1;
    }
    *version = w.version;
    host::copy_out({w.responsible, sizeof w.responsible}, responsible, responsible_len);
    host::copy_out({w.lastmod, sizeof w.lastmod}, lastmod, lastmod_len);
    return 0;
}

}  // extern "C"
