#include "kxelib/mda/mda_int.h"

KXX_CODE mda_GetFieldDims(const DDF_FIELD* field, const void* stored, std::uint32_t* dims,
                          int* ndims) {
    const int n = mda__ArrayDims(field);
    *ndims = n;
    std::uint64_t others = 1;
    for (int k = 0; k < n && k < kMdaMaxDims; ++k) {
        const MDA_COUNT v = mda__DimValue(field->dims[k]);
        dims[k] = v > 0 ? static_cast<std::uint32_t>(v) : 0;
        if (k > 0) others *= dims[k];
    }
    if ((field->flags & DDF_UNSIZED) && n > 0) {
        const std::uint64_t unit = others * ddf__ElementSize(field);
        dims[0] = stored == nullptr || unit == 0
                      ? 0
                      : static_cast<std::uint32_t>(mda__StoredBytes(field, stored) / unit);
    }
    return 0;
}
