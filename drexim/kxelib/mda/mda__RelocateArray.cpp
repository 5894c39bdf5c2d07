#include "kxelib/mda/mda_int.h"

void mda__RelocateArray(MDA_MBLOCK* block) {
    MDA_ARRAY_HDR* hdr = mda__ArrayHdr(block);
    const std::ptrdiff_t delta =
        reinterpret_cast<unsigned char*>(hdr) - static_cast<unsigned char*>(hdr->self);
    auto** index =
        reinterpret_cast<unsigned char**>(reinterpret_cast<unsigned char*>(hdr) + kArrayHdr);
    for (std::uint32_t i = 0; i < hdr->nptr; ++i) index[i] += delta;
    hdr->self = hdr;
}
