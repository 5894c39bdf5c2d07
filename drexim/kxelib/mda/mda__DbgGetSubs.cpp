#include <cstdio>

#include "kxelib/mda/mda_dbg_int.h"

const char* mda__DbgGetSubs(const DDF_FIELD* field, const void* array) {
    MDA_DBGSUBS& s = mda__DbgSubs;
    if (field != nullptr) {
        s.text[0] = '\0';
        s.array = (field->flags & DDF_ARRAY) != 0;
        s.ndims = 0;
        if (!s.array) return s.text;
        std::uint32_t dims[kMdaMaxDims] = {};
        int ndims = 0;
        mda_GetFieldDims(field, array, dims, &ndims);
        s.ndims = ndims < 0 ? 0 : (ndims > kMdaMaxDims ? kMdaMaxDims : ndims);
        for (int k = 0; k < s.ndims; ++k) {
            s.dims[k] = dims[k];
            s.index[k] = 0;
        }
        if (s.ndims > 0) s.index[s.ndims - 1] = -1;
        return s.text;
    }
    if (!s.array || s.ndims == 0) return s.text;
    // Like an odometer: the last index moves fastest.
    ++s.index[s.ndims - 1];
    for (int k = s.ndims - 1; k > 0 && s.index[k] >= static_cast<std::int64_t>(s.dims[k]); --k) {
        s.index[k] = 0;
        ++s.index[k - 1];
    }
    int at = 0;
    s.text[0] = '\0';
    for (int k = 0; k < s.ndims && at < kMdaSubsText - 1; ++k) {
        const int n = std::snprintf(s.text + at, static_cast<std::size_t>(kMdaSubsText - at),
                                    "[%lld]", static_cast<long long>(s.index[k]));
        if (n < 0) break;
        at += n;
    }
    return s.text;
}
