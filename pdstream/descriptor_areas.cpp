// The host's current data area copied into memory of the toolkit's own, for the attribute reads.
#include <cstring>
#include <new>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/dmhost/data_areas.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "pdstream/pdstream.h"
#include "pdstream/tables.h"
#include "pdstream/trace.h"

namespace pdstream {

// Keeps one attribute data area in host storage, made on first use and shared by later calls, and
// lets dmgada fill it from the host's current area.
Dmcada& dmcada() {
    static Dmcada* a = [] {
        const host::A32 at = host::arena_alloc(sizeof(Dmcada));
        if (at == 0) host::trap("pdstream: no host storage for the attribute data area");
        return new (host::ptr(at)) Dmcada{};
    }();
    return *a;
}

}  // namespace pdstream

extern "C" {

// Clears the shared handle and index first, so a failed call leaves no trace of the previous copy.
int dmgada(int* handle, int* ier) {
    static host::dmtrace::Block b = host::dmtrace::block("DMGADA");
    const pdstream::Traced t(b);
    pdstream::Dmcada& a = pdstream::dmcada();
    *handle = 0;
    *ier = 0;
    a.handle = a.index = 0;
    const int area = 1;
    int words = 0, h = 0, index = 0;
    if (dmgsda(&area, &words, ier) || gialr8(a.base, &words, &h, &index, ier)) return t.exit(host::kFailed, ier);
    // The index from gialr8 becomes 1-based here, and table_at is given that form.
    a.index = index + 1;
    if (dmgrda(&area, host::table_at(a.base, a.index, 8), &words, ier)) {
        // The release reports into its own variable, so ier still tells why the read failed.
        int e = 0;
        giares(&h, &e);
        a.index = 0;
        return t.exit(host::kFailed, ier);
    }
    a.handle = h;
    a.size = words * 8;
    *handle = h;
    return t.exit(host::kOk, ier);
}

}  // extern "C"
