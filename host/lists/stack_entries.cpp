// Searching a host stack of 4-byte entries for a value, and inserting one at a position (HM038).
#include <cstring>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"

extern "C" {

int egipil(const int* stack, const int* position, const int* value, int* ier) {
    if (int e = host::journal::enter("EGIPIL")) return host::fail(ier, e);
    int size = 0, count = 0;
    if (gusinf(stack, &size, &count, ier)) return host::kFailed;
    if (size != 4) return host::refuse(ier, host::err::kBadLength, {size});
    if (*position < 1 || *position > count + 1) return host::refuse(ier, host::err::kBadLength, {*position});
    // The entries from the position on move one place down.
    std::vector<int> after;
    for (int i = *position; i <= count; ++i) {
        int v = 0;
        if (gusrea(stack, &i, &v, ier)) return host::kFailed;
        after.push_back(v);
    }
    for (int i = count; i >= *position; --i) {
        int dropped = 0, empty = 0;
        if (guspop(stack, &dropped, &empty, ier)) return host::kFailed;
    }
    int at = 0;
    if (guspus(stack, value, &at, ier)) return host::kFailed;
    for (int v : after)
        if (guspus(stack, &v, &at, ier)) return host::kFailed;
    return host::succeed(ier);
}

}  // extern "C"

int egrpil(const int* stack, const int* value, int* position, int* found, int* ier) {
    *position = 0;
    *found = 0;
    if (int e = host::journal::enter("EGRPIL")) return host::fail(ier, e);
    int size = 0, count = 0;
    if (gusinf(stack, &size, &count, ier)) return host::kFailed;
    if (size != 4) return host::refuse(ier, host::err::kBadLength, {size});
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
