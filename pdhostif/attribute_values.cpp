// The attribute names and values of one stored row, as stored, in display form, or in display
// form with the first values quoted.
#include <cstring>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/strings/strings.h"
#include "pdhostif/frame.h"
#include "pdhostif/pdhostif.h"
#include "pdhostif/quoted_values.h"
#include "pdsqlcor/areas.h"

namespace {

using Qatt = int(const int*, const char*, const char*, const char*, const char*, const int*, char*, char*, void*,
                 int*, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t);
const host::Bound<Qatt> dmqatt{"PDQRYOBJ", "DMQATT"};

// The one body of the three entries: the mode of the read, and whether count values are quoted.
int attributes(int mode, bool quoting, const char* env, const char* table, const char* coid, const char* compid,
               const int* fifth, char* names, char* values, int* ier) {
    pdhostif::HostCall r("GDQATT", "%GDQATT", ier);
    if (gdienv(env, ier, 8)) return r.fail();
    void* pair = &pdsql::areas().dmcerr;
    const bool quote = quoting && *fifth > 0;
    const int display = 1;
    if (dmqatt(&mode, env, table, coid, compid, quote ? &display : fifth, names, values, pair, ier, 8, 18, 8, 8, 18,
               pdhostif::kValueLen))
        return r.fail();
    if (quote)
        for (int i = 0; i < *fifth; ++i) {
            char* v = values + std::size_t(i) * pdhostif::kValueLen;
            const int len = int(pdhostif::kValueLen);
            int first = 0, last = 0;
            if (gumchn(v, &len, &first, &last, ier, pdhostif::kValueLen)) return r.fail();
            pdhostif::quote_value(v, first, last);
        }
    return r.ok();
}

}  // namespace

extern "C" {

int gdqatt(const char* env, const char* table, const char* coid, const char* compid, const int* option, char* names,
           char* values, int* ier, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    return attributes(0, false, env, table, coid, compid, option, names, values, ier);
}

int gdqatt2(const char* env, const char* table, const char* coid, const char* compid, const int* option,
            char* names, char* values, int* ier, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
            std::size_t) {
    return attributes(4, false, env, table, coid, compid, option, names, values, ier);
}

int gdqatt3(const char* env, const char* table, const char* coid, const char* compid, const int* count,
            char* names, char* values, int* ier, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
            std::size_t) {
    return attributes(0, true, env, table, coid, compid, count, names, values, ier);
}

}  // extern "C"
