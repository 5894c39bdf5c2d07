#include "kxelib/mda/mda_int.h"

MDA_COUNT mda__FieldCount(const DDF_FIELD* field, const void* stored) {
    const int n = mda__ArrayDims(field);
    if ((field->flags & DDF_FIXED) && n == 1) return field->dims[0].a;
    if (field->flags & DDF_UNSIZED) {
        const std::size_t esize = ddf__ElementSize(field);
        return esize == 0 ? 0 : static_cast<MDA_COUNT>(mda__StoredBytes(field, stored) / esize);
    }
    MDA_COUNT count = 1;
    for (int k = 0; k < n; ++k) count *= mda__DimValue(field->dims[k]);
    return count;
}
