// The last-modification timestamp of one stored row, read through a cursor declared on the
// table's view.
#include <cstring>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/strings/strings.h"
#include "pdmodsto/bindings.h"
#include "pdmodsto/pdmodsto.h"
#include "pdqryobj/descriptors.h"
#include "pdsqlcor/areas.h"
#include "pdstream/trace.h"

namespace {

// Reads one timestamp by running a cursor through its whole life: the table name is checked, the
// environment and view are set up, then CURS2 is declared, opened, fetched once, closed and
// purged. Each stage that succeeds adds something to undo, so the later an exit lies, the more it
// cleans up. The statement text, the fetched record and the SQL areas are shared by all calls, so
// two calls must not overlap.
constexpr int kBadString = 16410;
constexpr std::size_t kEnv = 8, kTable = 18, kId = 8, kHex = 19, kStamp = 19, kQualified = 27;
constexpr std::string_view kLabel = "LABEL_DMLDET      ";

// What the layer fills: in host storage, since it is handed the addresses.
struct Fetched {
    char stamp[kStamp];
    host::be_i16 indicator;
};
// Allocated on the first call and kept for the life of the process; an allocation that returns 0
// traps.
Fetched& fetched() {
    static Fetched* f = [] {
        const host::A32 a = host::arena_alloc(sizeof(Fetched));
        if (a == 0) host::trap("pdmodsto: no host storage for the date read");
        return new (host::ptr(a)) Fetched{};
    }();
    return *f;
}

void fixed(char* out, std::size_t n, std::string_view s) { host::copy_out(s, out, n); }

}  // namespace

extern "C" {

// lastmod is written only on the successful path. The lengths of coid and compid are ignored, so
// both must supply 8 bytes.
int dmldet(const char* environment, const char* table, const char* coid, const char* compid, char* lastmod,
           int* ier, std::size_t environment_len, std::size_t table_len, std::size_t, std::size_t,
           std::size_t lastmod_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMLDET");
    static char statement[140];
    const pdstream::Traced t(block);
    host::set_gmacer_name("DMLDET");
    pdsql::Areas& a = pdsql::areas();
    pdsql::ErrorPair& p = a.dmcerr;
    *ier = 0;
    char env[kEnv], tab[kTable];
    fixed(env, kEnv, {environment, std::min(environment_len, kEnv)});
    fixed(tab, kTable, {table, std::min(table_len, kTable)});
    // The table name goes into the statement after the view macro: only a plain name passes (no
    // qualifier, which would reach past the view).
    {
        const int n = int(kTable);
        int cls = 0, sig = 0, code = 0;
        const bool refused = crktst(tab, &n, &cls, &sig, &code, kTable) != 0 || code != 0;
        // The dot is tested separately: a name like AB.CD that crktst accepts is still refused,
        // and the error then carries code 0.
        if (refused || std::memchr(tab, '.', kTable)) {
            *ier = host::post_error(kBadString, {host::rtrim({tab, kTable})}, {code});
            return t.exit(1, ier);
        }
    }
    char qualified[kQualified];
    if (dmbqms(env, qualified, ier, kEnv, kQualified)) return t.exit(1, ier);
    const int declare = 1;
    if (dmccev(&declare, qualified, ier, kQualified)) return t.exit(1, ier);
    // Due on every exit once dmccev has succeeded. Its own code goes to a local, so ier keeps the
    // error that caused the exit.
    const auto restore = [] {
        const int one = 1;
        int ignored = 0;
        dmcrev(&one, &ignored);
    };
    if (pdmod::dmgcvu(env, tab, "S", ier, kEnv, kTable, 1) == 1) return restore(), t.exit(1, ier);

    char coid_hex[kHex], compid_hex[kHex];
    pdmod::dbchhx(coid, coid_hex, kId, kHex);
    pdmod::dbchhx(compid, compid_hex, kId, kHex);
    if (t.level() >= 4) {
        t.text("$COID   HEXA", coid_hex, kHex);
        t.text("$COMPID HEXA", compid_hex, kHex);
    }
    // Positions count from 1 and leave no gaps: the opening text fills 1-55, the 18-character
    // table 56-73, and the last piece ends at 139 of 140.
    pdqry::Buffer s(statement, sizeof statement);
    s.put(1, "DECLARE CURS2 CURSOR FOR SELECT C_LASTMOD FROM &$VIEWS_")
        .put(56, {tab, kTable})
        .put(74, " WHERE $COID=")
        .put(87, {coid_hex, kHex})
        .put(106, " AND $COMPID=")
        .put(119, {compid_hex, kHex})
        .put(138, " ;");
    if (s.run(p) == 1) return dmbver(&p, ier), restore(), t.exit(1, ier);

    Fetched& f = fetched();
    // The record outlives the call, so an earlier date and null indicator are cleared first.
    std::memset(f.stamp, ' ', kStamp);
    f.indicator = 0;
    qdb::Sqlda& d = pdqry::head(a.dmcda1, 1, 1);
    pdqry::entry(d.var[0], 392, int(kStamp), f.stamp, &f.indicator);
    // For exits after the label call has succeeded; when that call fails, restore runs alone.
    const auto dropped = [&] {
        pdqry::drop(kLabel, p);
        restore();
    };
    if (pdqry::label(kLabel, a.dmcda1, int(qdb::sqlda_size(1)), p)) {
        dmbver(&p, ier);
        pdqry::run("PURGE CURS2 ;", a.dmcer1);
        return restore(), t.exit(1, ier);
    }
    int r = pdqry::run("OPEN CURS2 ;", p);
    // The fetch runs only if the open returned 0, and delivers through the addresses put in the
    // descriptor above.
    if (r == 0) r = pdqry::run("FETCH CURS2 USING DESCRIPTOR :" + std::string(kLabel), p);
    if (r != 0) {
        // The database's code is the answer, also for a row that is not there.
        dmbver(&p, ier);
        // These report into dmcer1, which is not examined, so the code already in ier stands.
        pdqry::run("CLOSE CURS2 ;", a.dmcer1);
        pdqry::run("PURGE CURS2 ;", a.dmcer1);
        return dropped(), t.exit(1, ier);
    }
    *ier = 0;
    guerjo();
    // Only a return of 1 fails here, whereas open and fetch fail on any nonzero value. A failure
    // discards the fetched date.
    if (pdqry::run("CLOSE CURS2 ;", p) == 1 || pdqry::run("PURGE CURS2 ;", p) == 1) {
        dmbver(&p, ier);
        return dropped(), t.exit(1, ier);
    }
    dropped();
    // A null timestamp reads as blanks.
    host::CharOut(lastmod, lastmod_len).assign(f.indicator < 0 ? std::string_view{} : std::string_view{f.stamp, kStamp});
    if (t.level() >= 3) t.text("C_LASTMOD", lastmod, std::min(lastmod_len, kStamp));
    return t.exit(0, ier);
}

}  // extern "C"
