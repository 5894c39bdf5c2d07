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
int attributes(int mode, bool quoting, const char* env_arg, const char* table_arg, const char* coid_arg,
               const char* compid_arg, const int* fifth, char* names, char* values, int* ier, std::size_t env_len,
               std::size_t table_len, std::size_t coid_len, std::size_t compid_len) {
    pdhostif::HostCall r("GDQATT", "%GDQATT", ier);
    const pdhostif::In<8> e(env_arg, env_len), co(coid_arg, coid_len), cp(compid_arg, compid_len);
    const pdhostif::In<18> t(table_arg, table_len);
    const char *env = e.data(), *table = t.data(), *coid = co.data(), *compid = cp.data();
    // The environment is set before the row is read, and a refusal here ends the call with names
    // and values untouched.
    if (gdienv(env, ier, 8)) return r.fail();
    void* pair = &pdsql::areas().dmcerr;
    // For the quoting entry the fifth argument is a count, not an option. A count of 3 reads with
    // option 1 and then quotes values 1 to 3; a count of 0 or less is passed on as the option
    // itself, and nothing is quoted.
    const bool quote = quoting && *fifth > 0;
    const int display = 1;
    if (dmqatt(&mode, env, table, coid, compid, quote ? &display : fifth, names, values, pair, ier, 8, 18, 8, 8, 18,
               pdhostif::kValueLen))
        return r.fail();
    if (quote)
        for (int i = 0; i < *fifth; ++i) {
            // Values lie one after another in fields of kValueLen characters, so value i starts at
            // i * kValueLen. The loop runs to the caller's count and not to the number of
            // attributes read, so the caller's array must hold at least that many fields.
            char* v = values + std::size_t(i) * pdhostif::kValueLen;
            const int len = int(pdhostif::kValueLen);
            int first = 0, last = 0;
            // gumchn finds the first and last characters of the text within its field, and
            // quote_value then works in place between those two positions.
            if (gumchn(v, &len, &first, &last, ier, pdhostif::kValueLen)) return r.fail();
            pdhostif::quote_value(v, first, last);
        }
    return r.ok();
}

}  // namespace

extern "C" {

// Read mode 0, with the caller's option passed through unchanged and no quoting.
int gdqatt(const char* env, const char* table, const char* coid, const char* compid, const int* option, char* names,
           char* values, int* ier, std::size_t env_len, std::size_t table_len, std::size_t coid_len,
           std::size_t compid_len, std::size_t, std::size_t) {
    return attributes(0, false, env, table, coid, compid, option, names, values, ier, env_len, table_len, coid_len,
                      compid_len);
}

// The same path as gdqatt except for read mode 4.
int gdqatt2(const char* env, const char* table, const char* coid, const char* compid, const int* option,
            char* names, char* values, int* ier, std::size_t env_len, std::size_t table_len, std::size_t coid_len,
            std::size_t compid_len, std::size_t, std::size_t) {
    return attributes(4, false, env, table, coid, compid, option, names, values, ier, env_len, table_len, coid_len,
                      compid_len);
}

// Uses read mode 0 like gdqatt, but takes a count of values to quote where the other two entries
// take an option.
int gdqatt3(const char* env, const char* table, const char* coid, const char* compid, const int* count,
            char* names, char* values, int* ier, std::size_t env_len, std::size_t table_len, std::size_t coid_len,
            std::size_t compid_len, std::size_t, std::size_t) {
    return attributes(0, true, env, table, coid, compid, count, names, values, ier, env_len, table_len, coid_len,
                      compid_len);
}

}  // extern "C"
