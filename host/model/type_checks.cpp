// The check of an element's type against a list of accepted types.
#include "host/model/type_checks.h"

#include <string>

#include "host/journal/journal.h"
#include "host/model/internal.h"

extern "C" {

// Searches the list in order and stops at the first match. out is cleared before anything can
// fail, so it holds the element number only on success.
int giucnt(const int* element, const int* count, const int* types, const int* mode, const int* reserved, int* out,
           int* ier) {
    using namespace host::model;
    (void)mode, (void)reserved;
    *out = 0;
    if (int e = host::journal::enter("GIUCNT", std::to_string(*element))) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    const Word* r = element_arg(*m, *element, ier);
    if (!r) return host::kFailed;
    const int type = header(r).type;
    // A count of 0 or below skips the loop, so the element is refused whatever its type.
    for (int k = 0; k < *count; ++k)
        if (types[k] == type) {
            *out = *element;
            return host::succeed(ier);
        }
    return refuse(ier, err::kWrongKind, {}, {*element, type});
}

}  // extern "C"
