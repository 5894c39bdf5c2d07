// The structure-object services on closed contour curves: the elements of a stack of closed
// curves (declared), and the treatment of ordered contour curves.
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/ship/ship_services.h"

extern "C" {

int f2ndom(const int* model, const int* curves, int* count, int* elements, int* ier) {
    *count = 0;
    *elements = 0;
    host::model::Model* m = host::model::slot(*model);
    if (!m) return host::fail(ier, host::post_error(host::model::err::kBadSlot, {}, {*model}));
    // The key: the curves of the stack.
    std::string key;
    int size = 0, n = 0;
    if (*curves != 0 && gusinf(curves, &size, &n, ier)) return host::kFailed;
    for (int i = 1; i <= n; ++i) {
        int e = 0;
        if (host::read_handle(*curves, i, &e, ier)) return host::kFailed;
        key += (i > 1 ? " " : "") + std::to_string(e);
    }
    host::kernel::Played out;
    if (int e = host::kernel::play("F2NDOM", key, *m, out)) return host::fail(ier, e);
    if (!out.lists.empty()) {
        *elements = out.lists[0];
        int entries = 0;
        gusinf(elements, &size, &entries, ier);
        *count = entries;
        for (std::size_t k = 1; k < out.lists.size(); ++k) {
            int scratch = 0;
            gusend(&out.lists[k], &scratch);
        }
    }
    if (out.code) return host::fail(ier, out.code);
    return host::succeed(ier);
}

int f2ccsw(const int* model, const int* n, const int* handles, const int* mode, int* ier) {
    (void)handles;
    (void)mode;
    if (int e = host::journal::enter("F2CCSW", std::to_string(*mode))) return host::fail(ier, e);
    if (!host::model::slot(*model)) return host::fail(ier, host::post_error(host::model::err::kBadSlot, {}, {*model}));
    if (*n < 0) return host::fail(ier, host::post_error(host::model::err::kBadValue, {}, {*n}));
    return host::succeed(ier);
}

}  // extern "C"
