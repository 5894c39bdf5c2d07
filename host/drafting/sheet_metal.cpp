// The sheet-metal application's answers (see sheet_metal.h).
#include "host/drafting/sheet_metal.h"

#include <initializer_list>
#include <string_view>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/kernel/declared.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"

namespace {

// Plays the declared answer; its first `count` integers go to outs.
int play_sheet_metal(std::string_view routine, const int* n, std::initializer_list<int> inputs,
                     std::initializer_list<int*> outs, int* ier) {
    // Cleared before the model is checked, so every failing return up to the played answer leaves
    // zeros.
    for (int* o : outs) *o = 0;
    host::model::Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    host::kernel::Played p;
    // The inputs form the key under which the answer is looked up, so their order in each wrapper
    // below matters. outs.size() passes on how many integers the routine expects.
    if (int e = host::kernel::play(routine, host::kernel::key_of(inputs), *m, p, outs.size())) return host::fail(ier, e);
    // None of these routines hands a list to its caller, so lists that come with an answer are
    // freed here.
    for (int h : p.lists) {
        int ignored = 0;
        gusend(&h, &ignored);
    }
    std::size_t k = 0;
    // Integers are dealt out in order and missing ones become 0: an answer holding only 7 gives
    // A8PART part 7 and flag 0.
    for (int* o : outs) *o = k < p.ints.size() ? p.ints[k++] : 0;
    // Tested after the outputs are filled, so an answer with an error code still delivers its
    // integers.
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

}  // namespace

extern "C" {

int a8part(const int* n, int* part, int* flag, int* ier) { return play_sheet_metal("A8PART", n, {}, {part, flag}, ier); }

int a8plvw(const int* n, const int* part, int* plane, int* second, int* ier) {
    return play_sheet_metal("A8PLVW", n, {*part}, {plane, second}, ier);
}

int a8cpvw(const int* n, const int* second, const int* view, int* ier) {
    return play_sheet_metal("A8CPVW", n, {*second, *view}, {}, ier);
}

int a10smp(const int* n, const int* element, int* plane, int* status, int* ier) {
    return play_sheet_metal("A10SMP", n, {*element}, {plane, status}, ier);
}

int a10smw(const int* n, const int* part, const int* view, int* ier) {
    return play_sheet_metal("A10SMW", n, {*part, *view}, {}, ier);
}

int a8smty(const int* n, const int* element, int* answer, int* ier) {
    return play_sheet_metal("A8SMTY", n, {*element}, {answer}, ier);
}

}  // extern "C"
