// The one-word host named areas that the panel builders and other modules read and rewrite.
#include "host/callconv.h"
#include "host/lists/lists.h"
#include "viewgen/viewgen.h"

namespace {

// Mode 0 reads the area's word, mode 1 rewrites it, any other mode does nothing.
int area_word(const char* area, const int* mode, int* value, bool clear_first, int* ier) {
    *ier = 0;
    const host::Name8 name(area);
    const int length = 4, offset = 0;
    if (*mode == 0) {
        if (clear_first) *value = 0;
        return giarea(name.data(), &length, &offset, value, ier, name.size());
    }
    if (*mode == 1) return giamod(name.data(), &length, &offset, value, ier, name.size());
    return host::kOk;
}

}  // namespace

extern "C" {

int a1slmo(const int* mode, int* value, int* ier) { return area_word("MOTIF_EN", mode, value, false, ier); }
int a1slar(const int* mode, int* value, int* ier) { return area_word("CUR_ARTI", mode, value, true, ier); }
int a1slbo(const int* mode, int* value, int* ier) { return area_word("YATALMOR", mode, value, true, ier); }

}  // extern "C"
