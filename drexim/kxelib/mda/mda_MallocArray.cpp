#include <cstdarg>

#include "kxelib/mda/mda_int.h"

KXX_CODE mda_MallocArray(int options, void* owner, std::size_t esize, void* slot, int ndims, ...) {
    std::uint32_t dims[kMdaMaxDims] = {};
    if (ndims > kMdaMaxDims) return mpm__SetError(0, MDA_INVALID_ARG, kMdaSeverity);
    std::va_list args;
    va_start(args, ndims);
    for (int i = 0; i < ndims; ++i) dims[i] = static_cast<std::uint32_t>(va_arg(args, int));
    va_end(args);
    return mda__MallocArray(options, owner, esize, ndims, dims, slot);
}
