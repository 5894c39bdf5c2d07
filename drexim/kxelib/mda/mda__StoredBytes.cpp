#include "kxelib/mda/mda_int.h"

std::size_t mda__StoredBytes(const DDF_FIELD* field, const void* stored) {
    std::size_t bytes = 0;
    if (stored != nullptr)
        mda_GetArraySize((field->flags & DDF_PTRFIXED) ? MDA_GETSIZE_PLAIN : 0, stored, &bytes);
    return bytes;
}
