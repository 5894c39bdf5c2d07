// The host's list copy (HM038), built on the list services so that the copy passes through their
// checks as any caller's pushes do.
#include <string>

#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"

extern "C" {

int egcpil(const int* from, int* to, int* ier) {
    if (int e = host::journal::enter("EGCPIL")) return host::fail(ier, e);
    int size = 0, count = 0;
    if (gusinf(from, &size, &count, ier)) return host::kFailed;
    if (*to == 0) {
        if (gusini(&size, to, ier)) return host::kFailed;
    } else {
        int to_size = 0, to_count = 0;
        if (gusinf(to, &to_size, &to_count, ier)) return host::kFailed;
        if (to_size != size) return host::refuse(ier, host::err::kBadLength, {to_size, size});
    }
    std::string element(std::size_t(size), '\0');
    for (int i = 1; i <= count; ++i) {
        int pos = 0;
        if (gusrea(from, &i, element.data(), ier) || guspus(to, element.data(), &pos, ier)) return host::kFailed;
    }
    return host::succeed(ier);
}

}  // extern "C"
