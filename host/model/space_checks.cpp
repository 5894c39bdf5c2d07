// What the detail space asks of a ditto or detail before it changes it, and the bookkeeping of
// the details a deletion takes out.
#include <string>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/indexes.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/space_details.h"

using namespace host::model;

extern "C" {

int recchn(const int* elem, const int* chain, int* next, int* ier) {
    *next = 0;
    if (const int e = host::journal::enter("RECCHN", std::to_string(*chain))) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    if (!element_arg(*m, *elem, ier)) return host::kFailed;
    int at = 0, size = 0;
    if (element_block_at(*m, *elem, *chain, &at, &size)) *next = *elem;
    return host::succeed(ier);
}

int dtrcel(const int* detail, const int* type) {
    if (host::journal::enter("DTRCEL", std::to_string(*type))) return 1;
    int ier = 0;
    const Model* m = current_model(&ier);
    if (!m || !is_kind(*m, *detail, kind::kWorkspace) || is_kind(*m, *detail, kind::kWorkspace, kind::kMasterForm))
        return 0;
    for (const int e : workspace_elements(*m, *detail))
        if (header(record(*m, e)).type == *type) return 1;
    return 0;
}

int dtsoef(const int* elem, const int* detail) {
    return host::journal::enter("DTSOEF", std::to_string(*elem) + " " + std::to_string(*detail)) ? 1 : 0;
}

int dtrpat(const int* detail, int* stack, int* ier) {
    *stack = 0;
    if (const int e = host::journal::enter("DTRPAT", std::to_string(*detail))) return host::fail(ier, e);
    static const int word = 4;
    int s = 0;
    if (gusini(&word, &s, ier)) return host::kFailed;
    int at = 0;
    if (host::push_handle(s, *detail, ier, &at)) {
        int ignored = 0;
        gusend(&s, &ignored);
        return host::kFailed;
    }
    *stack = s;
    return host::succeed(ier);
}

int dtupat(const int* stack, const int* detail, int* ier) {
    if (const int e = host::journal::enter("DTUPAT", std::to_string(*detail))) return host::fail(ier, e);
    int at = 0;
    return host::push_handle(*stack, *detail, ier, &at);
}

int empile(const int* pile, const void* record, int* ier) {
    if (const int e = host::journal::enter("EMPILE")) return host::fail(ier, e);
    int at = 0;
    return guspus(pile, record, &at, ier);
}

}  // extern "C"
