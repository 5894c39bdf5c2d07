/*
 * Duplicates size bytes of a record; the caller frees the copy, and record must hold at least that
 * many bytes.
 */
#include <cstdlib>
#include <cstring>

#include "kxelib/eam/eam.h"
#include "kxelib/mpm/mpm.h"

void* eam__CopyRecord(const void* record, std::size_t size) {
    void* copy = std::malloc(size);
    if (copy == nullptr) {
        mpm__SetError(0, EAM_NOMEMORY, MPM_ERROR);
        return nullptr;
    }
    std::memcpy(copy, record, size);
    return copy;
}
