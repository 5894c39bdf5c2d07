// Radius texts of the edge fillet.
#include "host/model/radius_texts.h"

#include <cmath>
#include <cstring>

#include "host/journal/journal.h"
#include "host/model/internal.h"

extern "C" {

// A text number other than 0 changes only the radius word, and data is not read; with 0 a new
// element is made and its number handed back in text.
int gicast(const int* n, const double* radius, const void* data, int* text, int* ier) {
    using namespace host::model;
    if (int e = host::journal::enter("GICAST")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!std::isfinite(*radius)) return refuse(ier, err::kBadValue);
    if (*text != 0) {
        Word* r = kind_arg(*m, *text, kind::kRadiusText, 1, ier);
        if (!r) return host::kFailed;
        auto b = block(r);
        if (b.size() < 4) return refuse(ier, err::kWrongKind, {}, {*text, kind::kRadiusText});
        set_real(b[3], *radius);
        return host::succeed(ier);
    }
    Word w[4] = {};
    // The place is copied as raw words because data is untyped; w[3] stays free for the radius.
    std::memcpy(w, data, 3 * sizeof(Word));
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(get_real(w[k]))) return refuse(ier, err::kBadValue);
    set_real(w[3], *radius);
    // The number passes through a local, so text still holds 0 when add_element fails.
    int made = 0;
    if (int e = add_element(*m, kind::kRadiusText, 1, w, &made)) return host::fail(ier, e);
    *text = made;
    return host::succeed(ier);
}

}  // extern "C"
