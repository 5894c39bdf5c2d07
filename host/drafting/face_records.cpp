// The face records of a view: none are kept, each call journalled so that the callers' error
// paths can be reached.
#include "host/drafting/face_records.h"

#include <string>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"

extern "C" {

int a1marj(const int*, const int* record, const int*, int* state, int* mark, int* ier) {
    *state = 0;
    *mark = 0;
    if (int e = host::journal::enter("A1MARJ", std::to_string(*record))) return host::fail(ier, e);
    return host::succeed(ier);
}

int a1macu(const int*, const int* mark, const char*, const char*, int* elements, int* other, int* ier,
           std::size_t, std::size_t) {
    *elements = *other = 0;
    if (int e = host::journal::enter("A1MACU", std::to_string(*mark))) return host::fail(ier, e);
    const int size = 4;
    if (gusini(&size, elements, ier)) return host::kFailed;
    if (gusini(&size, other, ier)) {
        int quiet = 0;
        gusend(elements, &quiet);
        *elements = 0;
        return host::kFailed;
    }
    return host::succeed(ier);
}

int a1murx(const int*, const int* mark, const int*, const char*, const int*, const char*, const int*, const char*,
           const int*, const int*, const int*, int* ier, std::size_t, std::size_t, std::size_t) {
    if (int e = host::journal::enter("A1MURX", std::to_string(*mark))) return host::fail(ier, e);
    return host::succeed(ier);
}

}  // extern "C"
