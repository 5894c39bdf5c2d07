// Ship annotation services of the extraction stand-in.
#include "host/extract/ship_annotations.h"

#include <string>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"

namespace host::extract {
// Answers the ship annotation calls from one process-wide state: calls that ask read values set
// there beforehand, calls that hand something over append to vectors there. Apart from sh2mgen1
// and r9mmlc, the services first pass the call journal under their own name, and a non-zero code
// from it ends the call before the state is touched. Appended entries pile up over calls until
// reset_ship_annotations, which also drops the values set, so reset first and set afterwards.
ShipAnnotationState& ship_annotations() {
    static ShipAnnotationState s;
    return s;
}
void reset_ship_annotations() { ship_annotations() = ShipAnnotationState(); }
}  // namespace host::extract

namespace {

// Non-zero means failure, so callers test it directly. A 0 handle is an empty list: count stays 0
// and gusinf is not called.
int ship_list_count(const int* list, int* count, int* ier) {
    int width = 0;
    *count = 0;
    return *list != 0 && gusinf(list, &width, count, ier) != 0;
}

}  // namespace

extern "C" {

int rtsyb2d(const int* /*model*/, const int* view, const int* objstk, const int* symbols, const double* /*normal*/,
            const double* /*value*/, int* ier) {
    if (int e = host::journal::enter("RTSYB2D", std::to_string(*view))) return host::fail(ier, e);
    int count = 0, objects = 0;
    // Both lists must be readable before anything is recorded; the object count itself is not
    // kept.
    if (ship_list_count(symbols, &count, ier) || ship_list_count(objstk, &objects, ier)) return host::kFailed;
    host::extract::ship_annotations().symbol_views.emplace_back(*view, count);
    return host::succeed(ier);
}

int rtablim(const int* /*model*/, const int* pile, const int* value, int* ier) {
    if (int e = host::journal::enter("RTABLIM", std::to_string(*value))) return host::fail(ier, e);
    int count = 0;
    if (ship_list_count(pile, &count, ier)) return host::kFailed;
    host::extract::ship_annotations().limits.emplace_back(count, *value);
    return host::succeed(ier);
}

int sh2mgen1(const int* /*mode*/, int* value) {
    *value = host::extract::ship_annotations().generation;
    return 0;
}

int g6arnv(const char* type, const char* /*attribute*/, int* value, int* ier, std::size_t type_len,
           std::size_t /*attribute_len*/) {
    *value = 0;
    // The value is already 0 here, so a failure from the journal leaves a defined result.
    if (int e = host::journal::enter("G6ARNV", host::CharArg(type, type_len).str())) return host::fail(ier, e);
    *value = host::extract::ship_annotations().count;
    return host::succeed(ier);
}

int r9mmlc(const int* /*mode*/, int* list) {
    *list = 0;
    const auto& items = host::extract::ship_annotations().items;
    if (items.empty()) return 0;
    const int four = 4;
    // The signature has no error argument, so the list errors end in this local and the caller
    // sees just the return value 1.
    int ier = 0;
    if (gusini(&four, list, &ier)) return 1;
    for (int item : items) {
        const host::be_i32 w(item);
        int at = 0;
        if (guspus(list, &w, &at, &ier)) return 1;
    }
    return 0;
}

int r9rsht(const int* view, int* handle, int* ier) {
    *handle = 0;
    if (int e = host::journal::enter("R9RSHT")) return host::fail(ier, e);
    *handle = *view;
    return host::succeed(ier);
}

int r9rats0(const int* /*model*/, const int* /*handle*/, const int* item, int* records, int* ier) {
    *records = 0;
    if (int e = host::journal::enter("R9RATS0", std::to_string(*item))) return host::fail(ier, e);
    const int n = host::extract::ship_annotations().records_per_item;
    // Without records the handle stays 0 and the call still succeeds; no empty list is made.
    if (n <= 0) return host::succeed(ier);
    const int four = 4;
    if (gusini(&four, records, ier)) return host::kFailed;
    for (int k = 1; k <= n; ++k) {
        // Record numbers derive from the item: item 7 with two records gives 701 and 702. They
        // stay distinct between items up to 100 records per item.
        const host::be_i32 w(*item * 100 + k);
        int at = 0;
        if (guspus(records, &w, &at, ier)) {
            // The half-filled list is released here, with a separate status so that ier keeps the
            // error of the failed push.
            int own = 0;
            gusend(records, &own);
            *records = 0;
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

int r9updat(const int* /*model*/, const int* record, const double* /*pair*/, int* ier) {
    if (int e = host::journal::enter("R9UPDAT", std::to_string(*record))) return host::fail(ier, e);
    host::extract::ship_annotations().refreshed.push_back(*record);
    return host::succeed(ier);
}

int sh2ccp(const int* /*model*/, const int* /*objstk*/, const int* pairs, int* ier) {
    if (int e = host::journal::enter("SH2CCP")) return host::fail(ier, e);
    int count = 0;
    if (ship_list_count(pairs, &count, ier)) return host::kFailed;
    // List positions count from 1. A read that fails midway leaves the pairs before it recorded.
    for (int i = 1; i <= count; ++i) {
        host::be_i32 p[2];
        if (gusrea(pairs, &i, p, ier)) return host::kFailed;
        host::extract::ship_annotations().pairs.emplace_back(int(p[0]), int(p[1]));
    }
    return host::succeed(ier);
}

}  // extern "C"
