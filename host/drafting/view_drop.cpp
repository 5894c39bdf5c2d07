// Dropped views, and the drawing-extraction framework's selection for switch lists.
#include "host/drafting/view_drop.h"

#include <span>
#include <string>

#include "host/callconv.h"
#include "host/drafting/internal.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"

using namespace host::model;
using host::drafting::kIntegers;
using host::drafting::kLockRecord;
using host::drafting::stored;

namespace {
// Owned by a view once dropped: the integer 1.
constexpr const char* kDropped = "A10DROP";
}  // namespace

bool host::drafting::dropped(const Model& m, int view) { return find_parameter(m, kDropped, view) != 0; }

bool host::drafting::locked(const Model& m, int view) {
    std::span<const Word> b;
    if (!stored(m, kLockRecord, false, &b, view, 1)) return true;
    int lock = 0;
    if (!b.empty()) read_parameter_values(b, kIntegers, 1, &lock);
    return lock == 2;
}

extern "C" {

int a10ivi(const int* n, const int* view, int* ier) {
    if (int e = host::journal::enter("A10IVI", std::to_string(*view))) return host::fail(ier, e);
    Model* m = host::drafting::view_model(n, *view, ier);
    if (!m) return host::kFailed;
    // The mark first: a view marked but still holding its drawing records is only not redrawn,
    // while records gone without the mark would let the next computation draw it a second time.
    const int one = 1;
    if (const int e = set_parameter(*m, kDropped, host::drafting::kIntegers, 1, &one, *view)) return refuse(ier, e);
    for (const char* name : {host::drafting::kMadeBy, host::drafting::kMadeFrom})
        if (const int p = find_parameter(*m, name, *view)) erase_element(*m, p);
    return host::succeed(ier);
}

int g6asel(const int* n, const int* elem, const int* stack, int* ier) {
    if (int e = host::journal::enter("G6ASEL", std::to_string(*elem))) return host::fail(ier, e);
    if (!model_arg(n, ier)) return host::kFailed;
    int position = 0;
    return host::push_handle(*stack, *elem, ier, &position);
}

}  // extern "C"
