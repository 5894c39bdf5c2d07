// Copies of views' drafting records (see view_record_copies.h).
#include "host/drafting/view_record_copies.h"

#include <string>

#include "host/callconv.h"
#include "host/drafting/internal.h"
#include "host/drafting/record_tables.h"
#include "host/journal/journal.h"

extern "C" {

int a10epr(const int* n, const int* view, int* table, int* ier) {
    *table = 0;
    if (int e = host::journal::enter("A10EPR", std::to_string(*view))) return host::fail(ier, e);
    if (!host::drafting::view_model(n, *view, ier)) return host::kFailed;
    const int size = int(sizeof *view), one = 1;
    int made = 0;
    if (yutini(&size, &one, &made, ier)) return host::kFailed;
    if (yutwri(&made, &one, view, ier)) {
        int quiet = 0;
        yutend(&made, &quiet);
        return host::kFailed;
    }
    *table = made;
    return host::succeed(ier);
}

}  // extern "C"
