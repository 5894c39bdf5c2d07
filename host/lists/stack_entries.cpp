// Searching a host stack of 4-byte entries (big-endian words) for a value, inserting or replacing one at a position,
// and rewriting a record of any size (HM038).
#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"

namespace {

// The count of a stack of 4-byte entries; false with ier set for another stack.
bool four_byte_count(const int* stack, int& count, int* ier) {
    int size = 0;
    if (gusinf(stack, &size, &count, ier)) return false;
    if (size != 4) return host::refuse(ier, host::err::kBadLength, {size}), false;
    return true;
}

}  // namespace

extern "C" {

int egipil(const int* stack, const int* position, const int* value, int* ier) {
    if (int e = host::journal::enter("EGIPIL")) return host::fail(ier, e);
    int count = 0;
    if (!four_byte_count(stack, count, ier)) return host::kFailed;
    if (*position < 1 || *position > count + 1) return host::refuse(ier, host::err::kBadLength, {*position});
    return host::list_put(*stack, *position, host::handle_word(*value).data(), true, ier);
}

int egmpil(const int* stack, const int* position, const int* value, int* x, int* ier) {
    (void)x;
    if (int e = host::journal::enter("EGMPIL")) return host::fail(ier, e);
    int count = 0;
    if (!four_byte_count(stack, count, ier)) return host::kFailed;
    if (*position < 1 || *position > count) return host::refuse(ier, host::err::kBadLength, {*position});
    return host::list_put(*stack, *position, host::handle_word(*value).data(), false, ier);
}

int eglpil(const int* stack, const int* position, const void* record, int* ier) {
    if (int e = host::journal::enter("EGLPIL")) return host::fail(ier, e);
    // Any entry size: the stack's own size is the record's.
    return host::list_put(*stack, *position, record, false, ier);
}

}  // extern "C"

int egrpil(const int* stack, const int* value, int* position, int* found, int* ier) {
    *position = 0;
    *found = 0;
    if (int e = host::journal::enter("EGRPIL")) return host::fail(ier, e);
    int count = 0;
    if (!four_byte_count(stack, count, ier)) return host::kFailed;
    for (int i = 1; i <= count; ++i) {
        int v = 0;
        if (host::read_handle(*stack, i, &v, ier)) return host::kFailed;
        if (v == *value) {
            *position = i;
            *found = 1;
            break;
        }
    }
    return host::succeed(ier);
}

int egdpil(const int* stack, const int* value, int* ier) {
    if (int e = host::journal::enter("EGDPIL")) return host::fail(ier, e);
    int count = 0;
    if (!four_byte_count(stack, count, ier)) return host::kFailed;
    // From the end, so that the positions still to read do not move.
    for (int i = count; i >= 1; --i) {
        int v = 0;
        if (host::read_handle(*stack, i, &v, ier)) return host::kFailed;
        if (v == *value && host::list_erase(*stack, i, ier)) return host::kFailed;
    }
    return host::succeed(ier);
}
