// What computing a list of views needs (see update_needs.h).
#include "host/drafting/update_needs.h"

#include <string>

#include "host/callconv.h"
#include "host/drafting/internal.h"
#include "host/drafting/resources.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"

using namespace host::model;

extern "C" {

int a10cir(const int* n, const int* views, int* index_need, int* data_need, int* ier) {
    *index_need = *data_need = 0;
    if (int e = host::journal::enter("A10CIR", std::to_string(*views))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    int size = 0, count = 0;
    if (gusinf(views, &size, &count, ier)) return host::kFailed;
    if (size != 4) return refuse(ier, err::kBadValue, {}, {*views});
    for (int i = 1; i <= count; ++i) {
        int view = 0;
        if (host::read_handle(*views, i, &view, ier) || !kind_arg(*m, view, kind::kView, 0, ier)) return host::kFailed;
    }
    host::drafting::computation_needs(*n, count, index_need, data_need);
    return host::succeed(ier);
}

}  // extern "C"
