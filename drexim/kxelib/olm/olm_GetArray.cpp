/*
 * Copies the objects, first to last, into one malloc'ed array that the caller must release with
 * std::free.
 */
#include <cstdlib>
#include <cstring>

#include "kxelib/olm/olm_int.h"

// An empty list gives none and a count of 0.
void* olm_GetArray(int options, OLM_LIST* list, int* count) {
    if (count) *count = 0;
    if (!list) {
        mpm__SetError(0, OLM_NULLPOINTER, MPM_ERROR);
        return nullptr;
    }
    // Drops any cycle under way, so that the copy starts at the first object; the loop runs to the
    // end and leaves the cursor at 0 again.
    list->cursor = 0;
    if (list->count == 0) return nullptr;
    auto* array =
        static_cast<char*>(std::malloc(static_cast<std::size_t>(list->count) * list->object_size));
    if (!array) {
        mpm__SetError(0, OLM_NOMEMORY, MPM_ERROR);
        return nullptr;
    }
    char* out = array;
    while (void* object = olm_CycleList(options, list)) {
        std::memcpy(out, object, list->object_size);
        out += list->object_size;
    }
    if (count) *count = list->count;
    return array;
}
