#include <algorithm>

#include "kxelib/mda/mda_int.h"

MDA_COUNT mda__FieldCount(const DDF_FIELD* field, const void* stored) {
    const int n = mda__ArrayDims(field);
    if ((field->flags & DDF_FIXED) && n == 1) return field->dims[0].a;
    if (field->flags & DDF_UNSIZED) {
        const std::size_t esize = ddf__ElementSize(field);
        return esize == 0 ? 0 : static_cast<MDA_COUNT>(mda__StoredBytes(field, stored) / esize);
    }
    // Held to the count's range at each step: a product of large counts saturates.
    std::int64_t count = 1;
    for (int k = 0; k < n; ++k)
        count =
            std::clamp<std::int64_t>(count * mda__DimValue(field->dims[k]), INT32_MIN, INT32_MAX);
    return static_cast<MDA_COUNT>(count);
}
