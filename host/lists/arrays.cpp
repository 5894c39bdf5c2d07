// Host arrays of 8-byte items (HM001): dynamic tables of 8-byte elements whose first item is
// base(index + 1), as the callers address them.
#include <cstring>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"

extern "C" {

// Allocates and releases host arrays through altes and detes, and copies raw bytes. The allocators
// differ in the kind they pass on: 3, 2, or a negated item length. altes reports the position of
// the first item, and the callers receive one less: a first position of 101 gives 100, so item i
// is base(100 + i). Results are stored only after altes has succeeded.
int gialr8(const void* base, const int* count, int* handle, int* index, int* ier) {
    *handle = 0;
    *index = 0;
    if (int e = host::journal::enter("GIALR8")) return host::fail(ier, e);
    const int words = 3;
    int h = 0, first = 0;
    if (altes(base, &words, count, &first, &h, ier)) return host::kFailed;
    *handle = h;
    *index = first - 1;
    return host::succeed(ier);
}

int giali4(const void* base, const int* count, int* handle, int* index, int* ier) {
    *handle = 0;
    *index = 0;
    if (int e = host::journal::enter("GIALI4")) return host::fail(ier, e);
    const int ints = 2;
    int h = 0, first = 0;
    if (altes(base, &ints, count, &first, &h, ier)) return host::kFailed;
    *handle = h;
    *index = first - 1;
    return host::succeed(ier);
}

int gialcn(const void* base, const int* item_len, const int* count, int* handle, int* offset, int* ier) {
    *offset = 0;
    if (int e = host::journal::enter("GIALCN")) return host::fail(ier, e);
    if (*item_len < 1) return host::fail(ier, 1);
    const int kind = -*item_len;
    // The caller's handle is passed in here, where the other two allocators start from 0, so it
    // must be set before the call.
    int h = *handle, first = 0;
    if (altes(base, &kind, count, &first, &h, ier)) return host::kFailed;
    *handle = h;
    *offset = first - 1;
    return host::succeed(ier);
}

int giares(const int* handle, int* ier) {
    if (int e = host::journal::enter("GIARES")) return host::fail(ier, e);
    return detes(handle, ier);
}

int gumcop(const void* from, void* to, const int* length, int* ier) {
    if (int e = host::journal::enter("GUMCOP")) return host::fail(ier, e);
    // A negative length has to be refused before the conversion to size_t, which would turn it
    // into a huge count.
    if (*length < 0) return host::fail(ier, 1);
    // memmove allows the two areas to overlap; a length of 0 copies nothing.
    std::memmove(to, from, std::size_t(*length));
    return host::succeed(ier);
}

}  // extern "C"
