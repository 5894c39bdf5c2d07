#include <limits>

#include "kxelib/mda/mda_int.h"

bool (*mda__RefuseBlock)() = nullptr;

KXX_CODE mda__AllocateMBlock(int /*options*/, std::size_t size, MDA_MBLOCK** block) {
    if (size > std::numeric_limits<std::uint32_t>::max() - kMBlockHdr - 3)
        return mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
    MDA_MBLOCK* b = mda__RefuseBlock != nullptr && mda__RefuseBlock() ? nullptr : mda__NewBlock(size);
    if (b == nullptr) return mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
    *block = b;
    return 0;
}
