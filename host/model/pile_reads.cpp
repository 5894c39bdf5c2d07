// Reading a pile by position.
#include "host/model/pile_reads.h"

#include <string>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"

extern "C" {

int lecpil(const int* pile, const int* position, void* record, int* status, int* ier) {
    *status = 1;
    if (const int e = host::journal::enter("LECPIL", std::to_string(*position))) return host::fail(ier, e);
    int size = 0, count = 0;
    if (gusinf(pile, &size, &count, ier)) return host::kFailed;
    if (*position < 1) return host::model::refuse(ier, host::model::err::kBadValue, {}, {*position});
    if (*position > count) {
        *status = 2;
        return host::succeed(ier);
    }
    if (gusrea(pile, position, record, ier)) return host::kFailed;
    *status = 0;
    return host::succeed(ier);
}

}  // extern "C"
