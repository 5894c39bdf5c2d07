// The objects locked in an environment: one entry per distinct name, identifier and component
// reference of the lock table, in the order of the names.
#include <algorithm>
#include <cstring>
#include <new>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/descriptors.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/field_widths.h"

namespace {

using pdqry::Buffer, pdqry::head, pdqry::label, pdqry::dmgcvu;
using pdsql::dbc2fv;

constexpr std::size_t kNameLockListing = 27;
using pdsql::width::kId;

// What the fetch writes: in host storage, since the layer is handed its address.
struct FetchedLockListing {
    char coid[kId];
    char name[2 + kNameLockListing];  // a VARCHAR
    char compref[kId];
    host::be_i16 indicator;
};
FetchedLockListing& fetchedLockListing() {
    static FetchedLockListing* f = [] {
        const host::A32 a = host::arena_alloc(sizeof(FetchedLockListing));
        if (a == 0) host::trap("pdqryobj: no host storage for the lock listing");
        return new (host::ptr(a)) FetchedLockListing{};
    }();
    return *f;
}

int runLockListing(std::string_view text, pdsql::ErrorPair& p) {
    return Buffer(pdsql::areas().dmcord, pdsql::kStatementLen).put(1, text).run(p);
}

// An entry as the describe left it, over a field of the given room: a wider column must not
// write past it.
void over(qdb::SqlVar& v, std::string_view name, void* data, std::size_t room) {
    const int type = v.sqltype;
    pdqry::entry(v, type, std::min<int>(v.sqllen, int(room)), data, &fetchedLockListing().indicator,
                 name);
}

}  // namespace

extern "C" {

int dmgglk(const char* environment, const int* maxn, int* n, char* names, char* coids, char* comprefs, void* dbca,
           int* ier, std::size_t environment_len, std::size_t, std::size_t, std::size_t) {
    pdsql::Areas& a = pdsql::areas();
    pdsql::ErrorPair& p = pdsql::pair(dbca);
    FetchedLockListing& f = fetchedLockListing();
    f.indicator = 0;
    *ier = 0;
    *n = 0;
    const auto cleanup = [&] {
        runLockListing("CLOSE CURS1", a.dmcer1);
        runLockListing("PURGE CURS1", a.dmcer1);
        return 1;
    };
    const auto failed = [&] {
        dmbver(&p, ier);
        return cleanup();
    };
    char env[8];
    host::copy_out({environment, std::min<std::size_t>(environment_len, 8)}, env, 8);
    if (dmgcvu(env, "$LOCK             ", "D", ier, 8, 18, 1) == 1) return cleanup();
    qdb::Sqlda& d = head(a.dmcda2, 3, 3);
    if (runLockListing("DECLARE CURS1 CURSOR FOR SELECT DISTINCT $COID,                "
                       "C_COMPNAME,$COMPREF FROM "
                       "&$VIEWD_$LOCK ORDER BY C_COMPNAME",
                       p) == 1)
        return failed();
    if (label("VLK_SQDA1", a.dmcda2, int(qdb::sqlda_size(3)), p)) return failed();
    if (runLockListing("DESCRIBE CURS1 INTO DESCRIPTOR :VLK_SQDA1", p) == 1) return failed();
    over(d.var[0], "$COID", f.coid, kId);
    d.var[1].sqltype = 448;
    over(d.var[1], "C_COMPNAME", f.name, kNameLockListing);
    over(d.var[2], "$COMPREF", f.compref, kId);
    if (runLockListing("OPEN CURS1", p) == 1) return failed();
    const int room = std::max(*maxn, 0);
    for (;;) {
        std::memset(f.coid, ' ', kId);
        std::memset(f.compref, ' ', kId);
        host::store_be16(f.name, 0);
        const int r = runLockListing("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1", p);
        if (r == 2) break;
        if (r == 1) return failed();
        if (*n + 1 > room) break;
        const std::size_t i = std::size_t(*n);
        // The conversion's code is the failure's: true with IER 0 would read as no failure. A
        // conversion that fails half way leaves nothing in the caller's entry past N.
        char name[kNameLockListing];
        if (dbc2fv(name, f.name, ier, kNameLockListing, sizeof f.name) != 0 || *ier != 0) {
            dberab();
            return cleanup();
        }
        std::memcpy(names + i * kNameLockListing, name, kNameLockListing);
        std::memcpy(coids + i * kId, f.coid, kId);
        std::memcpy(comprefs + i * kId, f.compref, kId);
        ++*n;
    }
    if (runLockListing("CLOSE CURS1", p) == 1 || runLockListing("PURGE CURS1", p) == 1)
        return failed();
    return 0;
}

}  // extern "C"
