#include <cstdlib>
#include <cstring>
#include <limits>

#include "kxelib/mda/mda_int.h"

KXX_CODE mda__AllocateMBlock(int /*options*/, std::size_t size, MDA_MBLOCK** block) {
    if (size > std::numeric_limits<std::uint32_t>::max() - kMBlockHdr - 3)
        return mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
    const auto total = static_cast<std::size_t>(mda__BlockSize(size));
    auto* b = static_cast<MDA_MBLOCK*>(std::calloc(1, total));
    if (b == nullptr) return mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
    b->size = static_cast<std::uint32_t>(total);
    std::memcpy(b->magic, kMdaMagic, sizeof b->magic);
    *block = b;
    return 0;
}
