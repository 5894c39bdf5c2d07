// The non-adjacent fillet kernel and the services around it.
#include "host/kernel/nonadjacent_fillet.h"

#include <algorithm>
#include <string>
#include <vector>

#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

namespace {

using host::kernel::Played;

// Plays a declared answer on the current model with at least `ints` integers; 0 or the error.
int play_nonadjacent(const char* routine, const std::string& key, Played& p, std::size_t ints) {
    int ier = 0;
    host::model::Model* m = host::model::current_model(&ier);
    if (!m) return ier;
    // The key must match what the header gives for the routine, as it selects the declared answer.
    if (int e = host::kernel::play(routine, key, *m, p, ints)) return e;
    host::kernel::give_lists(p, {});
    // Pads a short answer with zeros and keeps a longer one whole, so callers may read p.ints[0]
    // to p.ints[ints - 1] without checking the size.
    p.ints.resize(std::max(p.ints.size(), ints));
    return 0;
}

}  // namespace

extern "C" {

int istocr(int* kernel_error) {
    *kernel_error = 0;
    // The code goes out through kernel_error; the return value says only that the call failed.
    if (int e = host::journal::enter("ISTOCR")) return *kernel_error = e, host::kFailed;
    return host::kOk;
}

int istodl() {
    // There is no error argument here, so the code of an injected fault is dropped and closing
    // answers kOk.
    host::journal::enter("ISTODL");
    return host::kOk;
}

int yttnfi(const int*, const int* a2, const int* a3, const int*, const int*, const int*, const int*, const int*,
           const int*, const int*, const int*, const int* a12, const int* a13, const int* a14, const int*,
           const int* a16, const int*, const int*, int* result, int* kernel_error) {
    *result = *kernel_error = 0;
    Played p;
    // Only these six arguments choose the answer; two calls that differ in the others get the same
    // one.
    if (int e = play_nonadjacent("YTTNFI", host::kernel::key_of({*a2, *a3, *a12, *a13, *a14, *a16}), p, 2))
        return *kernel_error = e, host::kFailed;
    *result = p.ints[0];
    *kernel_error = p.code ? p.code : p.ints[1];
    // The answer's own code wins over its second integer, and the result is given in either case:
    // integers 57 and 4 with code 0 give result 57, error 4 and kFailed.
    return *kernel_error ? host::kFailed : host::kOk;
}

int istqjv(const int* operation, int* element, int* ier) {
    *element = 0;
    Played p;
    if (int e = play_nonadjacent("ISTQJV", host::kernel::key_of({*operation}), p, 1)) return host::fail(ier, e);
    *element = p.ints[0];
    // The element is already set here, so a declared code comes back together with it.
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int soxvox(const int* reference, int* copy, int* ier) {
    using namespace host::model;
    *copy = 0;
    if (int e = host::journal::enter("SOXVOX")) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    const Word* r = element_arg(*m, *reference, ier);
    if (!r) return host::kFailed;
    const Header h = header(r);
    const auto b = block(r);
    // The words are copied before the model is changed, so the new element does not depend on r
    // staying valid while add_element works.
    const std::vector<Word> data(b.begin(), b.end());
    int made = 0;
    // The number goes to a local first, so copy stays 0 when the element cannot be made.
    if (int e = add_element(*m, h.type, h.form, data, &made)) return host::fail(ier, e);
    *copy = made;
    return host::succeed(ier);
}

int soperr(const char* name, int* word, int* code, int* number, std::size_t name_len) {
    *word = *code = *number = 0;
    Played p;
    // A failure here shows only in the return value: the code is dropped and the three outputs
    // stay 0.
    if (play_nonadjacent("SOPERR", "", p, 3)) return host::kFailed;
    (void)name, (void)name_len;
    *word = p.ints[0];
    *code = p.ints[1];
    *number = p.ints[2];
    return host::kOk;
}

}  // extern "C"
