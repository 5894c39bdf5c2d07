// Searching a host stack of 4-byte entries for a value, and inserting or replacing one at a
// position (HM038).
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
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

// Puts value at a position: the entries from `keep_from` on follow it, those between the position
// and keep_from go.
int put_entry_at(const int* stack, int position, int keep_from, int count, const int* value, int* ier) {
    std::vector<int> after;
    for (int i = keep_from; i <= count; ++i) {
        int v = 0;
        if (gusrea(stack, &i, &v, ier)) return host::kFailed;
        after.push_back(v);
    }
    for (int i = count; i >= position; --i) {
        int dropped = 0, empty = 0;
        if (guspop(stack, &dropped, &empty, ier)) return host::kFailed;
    }
    int at = 0;
    if (guspus(stack, value, &at, ier)) return host::kFailed;
    for (int v : after)
        if (guspus(stack, &v, &at, ier)) return host::kFailed;
    return host::succeed(ier);
}

}  // namespace

extern "C" {

int egipil(const int* stack, const int* position, const int* value, int* ier) {
    if (int e = host::journal::enter("EGIPIL")) return host::fail(ier, e);
    int count = 0;
    if (!four_byte_count(stack, count, ier)) return host::kFailed;
    if (*position < 1 || *position > count + 1) return host::refuse(ier, host::err::kBadLength, {*position});
    return put_entry_at(stack, *position, *position, count, value, ier);
}

int egmpil(const int* stack, const int* position, const int* value, int* x, int* ier) {
    (void)x;
    if (int e = host::journal::enter("EGMPIL")) return host::fail(ier, e);
    int count = 0;
    if (!four_byte_count(stack, count, ier)) return host::kFailed;
    if (*position < 1 || *position > count) return host::refuse(ier, host::err::kBadLength, {*position});
    return put_entry_at(stack, *position, *position + 1, count, value, ier);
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
        if (gusrea(stack, &i, &v, ier)) return host::kFailed;
        if (v == *value) {
            *position = i;
            *found = 1;
            break;
        }
    }
    return host::succeed(ier);
}
