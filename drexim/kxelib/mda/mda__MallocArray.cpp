/*
 * Allocates a multi-dimensional array as one block: header, index tables of pointers, then the
 * data. The caller's slot receives the address of the first table, so the array can be indexed
 * like nested C arrays, and the block is chained to its owner.
 */
#include "kxelib/mda/mda_int.h"

KXX_CODE mda__MallocArray(int options, void* owner, std::size_t esize, int ndims,
                          const std::uint32_t* dims, void* slot) {
    // Checked first because cum below has room for kMdaMaxDims entries.
    if (ndims > kMdaMaxDims) return mpm__SetError(0, MDA_INVALID_ARG, kMdaSeverity);
    const int n = ndims - 1;
    const MDA_ARRAY_LAYOUT layout = mda__ArrayLayout(ndims, dims, esize);
    bool zero = layout.pointers == 0;
    for (int i = 0; i < ndims; ++i) zero = zero || dims[i] == 0;
    if (zero) return mpm__SetError(0, MDA_ZERO_DIM, kMdaSeverity);
    // Cumulative products of the leading dimensions give the index-table sizes.
    std::uint64_t cum[kMdaMaxDims] = {};
    std::uint64_t product = 1;
    // For dimensions 2, 3, 4 this gives cum = 2, 6: two pointers in the first table, six in the
    // second.
    for (int i = 0; i < n; ++i) cum[i] = product *= dims[i];
    const std::uint64_t dataoff = layout.dataoff;
    const std::uint64_t row_bytes = std::uint64_t{dims[n]} * esize;
    const std::uint64_t bytes = layout.bytes;
    if (bytes > 0xFFFF0000u) return mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);

    MDA_MBLOCK* block = nullptr;
    if (KXX_CODE rc = mda__AllocateMBlock(options, static_cast<std::size_t>(bytes), &block);
        rc != 0)
        return rc;
    block->type = MDA_MBLOCK_ARRAY;
    MDA_ARRAY_HDR* hdr = mda__ArrayHdr(block);
    hdr->self = hdr;
    hdr->ndims = static_cast<std::uint32_t>(ndims);
    for (int i = 0; i < ndims; ++i) hdr->dims[i] = dims[i];
    hdr->esize = static_cast<std::uint32_t>(esize);
    hdr->nptr = static_cast<std::uint32_t>(layout.pointers);
    hdr->dataoff = static_cast<std::uint32_t>(dataoff);

    auto* base = reinterpret_cast<unsigned char*>(hdr);
    auto** level = reinterpret_cast<unsigned char**>(base + kArrayHdr);
    // With 2, 3, 4 and 8-byte elements, level[1] of the first table points at entry 3 of the
    // second, whose entry j points at data offset j * 32.
    for (int i = 0; i < n; ++i) {
        unsigned char** following = level + cum[i];
        for (std::uint64_t j = 0; j < cum[i]; ++j) {
            level[j] = i < n - 1 ? reinterpret_cast<unsigned char*>(following + j * dims[i + 1])
                                 : base + dataoff + j * row_bytes;
        }
        level = following;
    }
    *static_cast<void**>(slot) = base + kArrayHdr;
    mda__ChainBlock(owner, block, slot);
    return 0;
}
