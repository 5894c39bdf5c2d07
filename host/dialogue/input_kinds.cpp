// The kind of the dialogue's latest input.
#include "host/dialogue/input_kinds.h"

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/journal/journal.h"

extern "C" {

// Answers kind 5 when the field asked for holds a nonzero element and 0 otherwise; id 0 stands for
// latest_pick, and an unknown id still succeeds with kind 0.
int gminte(const int* id, int* kind, int* ier) {
    constexpr int kSelectionInput = 5;
    *kind = 0;
    if (int e = host::journal::enter("GMINTE")) return host::fail(ier, e);
    const int asked = *id != 0 ? *id : host::dialogue::fields().latest_pick;
    const host::dialogue::Field* f = asked ? host::dialogue::fields().by_id(asked) : nullptr;
    if (f && f->element != 0) *kind = kSelectionInput;
    return host::succeed(ier);
}

}  // extern "C"
