#include <algorithm>
#include <cstring>

#include "kxelib/mda/mda_int.h"

KXX_CODE mda__ReallocArray(int options, void* owner, void* old, std::size_t esize, int ndims,
                           const std::uint32_t* dims, void* slot) {
    if (old == nullptr) return mda__MallocArray(options, owner, esize, ndims, dims, slot);
    MDA_MBLOCK* old_block = mda__BlockOf(old, true);
    const MDA_ARRAY_HDR* old_hdr = mda__ArrayHdr(old_block);
    if (static_cast<std::uint32_t>(ndims) != old_hdr->ndims || esize != old_hdr->esize)
        return mpm__SetError(0, MDA_ARRAY_MISMATCH, kMdaSeverity);
    if (options & MDA_REALLOC_NOKEEP) {
        mda_Free(MDA_FREE_ARRAY, owner, old);
        return mda__MallocArray(0, owner, esize, ndims, dims, slot);
    }
    if (KXX_CODE rc = mda__MallocArray(0, owner, esize, ndims, dims, slot); rc != 0) {
        *static_cast<void**>(slot) = old;
        return rc;
    }
    const MDA_ARRAY_HDR* new_hdr = mda__ArrayHdr(mda__BlockOf(*static_cast<void**>(slot), true));

    // Copy every row of the last dimension that lies inside both bounds.
    const int n = ndims - 1;
    std::uint32_t common[kMdaMaxDims] = {};
    std::uint64_t rows = 1;
    for (int i = 0; i < ndims; ++i) common[i] = std::min(old_hdr->dims[i], new_hdr->dims[i]);
    for (int i = 0; i < n; ++i) rows *= common[i];
    const auto* src = reinterpret_cast<const unsigned char*>(old_hdr) + old_hdr->dataoff;
    auto* dst =
        reinterpret_cast<unsigned char*>(const_cast<MDA_ARRAY_HDR*>(new_hdr)) + new_hdr->dataoff;
    const std::size_t row_bytes = std::size_t{common[n]} * esize;
    std::uint32_t index[kMdaMaxDims] = {};
    for (std::uint64_t r = 0; r < rows; ++r) {
        std::uint64_t old_row = 0;
        std::uint64_t new_row = 0;
        for (int i = 0; i < n; ++i) {
            old_row = old_row * old_hdr->dims[i] + index[i];
            new_row = new_row * new_hdr->dims[i] + index[i];
        }
        std::memcpy(dst + new_row * new_hdr->dims[n] * esize,
                    src + old_row * old_hdr->dims[n] * esize, row_bytes);
        for (int i = n - 1; i >= 0; --i) {
            if (++index[i] < common[i]) break;
            index[i] = 0;
        }
    }
    mda_Free(MDA_FREE_ARRAY, owner, old);
    return 0;
}
