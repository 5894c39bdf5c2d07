// The size of an object's data: the data row its own row names, and a walk over that row's long
// field that keeps none of its contents.
#include <algorithm>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/object_data.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/field_widths.h"

namespace {

using pdqry::dmbrlf;

constexpr int kEnd = 16554;
using pdsql::width::kEnv;
using pdsql::width::kName;

// The one byte a walk reads, in host storage.
char* walk_byte() {
    static char* b = [] {
        const host::A32 a = host::arena_alloc(1);
        if (a == 0) host::trap("pdqryobj: no host storage for the data size read");
        return static_cast<char*>(host::ptr(a));
    }();
    return b;
}

int size_of(const char* coid, const char* compid, const char* environment, const char* table, int* nstep,
            int* maxlen, int* lastlen, int* ier, std::size_t environment_len, std::size_t table_len) {
    *ier = 0;
    *nstep = 0;
    *maxlen = 0;
    if (lastlen) *lastlen = 0;
    char env[kEnv], tab[kName];
    host::copy_out({environment, std::min(environment_len, kEnv)}, env, kEnv);
    host::copy_out({table, std::min(table_len, kName)}, tab, kName);
    pdqry::ObjectData data;
    if (!data.open(coid, compid, env, tab, ier)) return 1;
    const int address = int(host::a32(walk_byte())), none = 0, one = 1;
    for (;;) {
        int first = 0, second = 0;
        if (dmbrlf(&address, &none, &first, ier)) {
            if (*ier == kEnd) break;
            return 1;
        }
        if (dmbrlf(&address, &one, &second, ier)) {
            if (*ier == kEnd) break;
            return 1;
        }
        ++*nstep;
        *maxlen = std::max(*maxlen, first);
        if (lastlen) *lastlen = first;
    }
    return data.close(ier) ? 0 : 1;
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
