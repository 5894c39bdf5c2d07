// Host routines on dittos: what a drafting or space ditto places, and the dittos of a detail.
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/indexes.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

using namespace host::model;

namespace {

// A ditto's detail and the reals of its placement, which follow `skip` words of its block.
int read_ditto(const int* n, const int* ditto, int type, std::size_t skip, std::size_t count,
               int* detail, double* out, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* r = kind_arg(*m, *ditto, type, 0, ier);
    if (!r) return host::kFailed;
    const auto b = block(r);
    // A ditto too short for its placement is damaged, not read past its end.
    if (b.size() < skip + count) return refuse(ier, err::kWrongKind, {}, {*ditto, header(r).type});
    *detail = get32(b[0], 0);
    for (std::size_t i = 0; i < count; ++i) out[i] = get_real(b[skip + i]);
    return host::succeed(ier);
}

}  // namespace

namespace host::model {

int element_list(const std::vector<int>& elems, int* list, int* ier) {
    if (host::new_handle_list(elems, list, ier)) return host::kFailed;
    return host::succeed(ier);
}

template <class T>
int item_list(const std::vector<T>& items, int* list, int* ier) {
    const int size = int(sizeof(T));
    int l = 0;
    if (gusini(&size, &l, ier)) return host::kFailed;
    for (const T& e : items) {
        int at = 0;
        if (guspus(&l, &e, &at, ier)) {
            int ignored = 0;
            gusend(&l, &ignored);
            return host::kFailed;
        }
    }
    *list = l;
    return host::succeed(ier);
}
template int item_list(const std::vector<double>&, int*, int*);

}  // namespace host::model

extern "C" {

// A drafting ditto's detail and its two-dimensional transformation t (six reals).
int girddi(const int* n, const int* ditto, int* detail, double* t, int* ier) {
    return read_ditto(n, ditto, kind::kDrawDitto, 3, 6, detail, t, ier);
}

// A space ditto's detail and its placement (twelve reals by columns).
int girwdi(const int* n, const int* ditto, int* detail, double* placement, int* ier) {
    return read_ditto(n, ditto, kind::kSpaceDitto, 1, 12, detail, placement, ier);
}

// The dittos (drafting and space) that place a detail, in element order, as a new host list of
// 4-byte element numbers that the caller pops and frees.
int girocc(const int* n, const int* detail, int* stack, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!kind_arg(*m, *detail, kind::kWorkspace, 0, ier)) return host::kFailed;
    std::vector<int> dittos = placements(*m, *detail);
    std::erase_if(dittos, [m](int e) { return is_kind(*m, e, kind::kSymbolOccurrence); });
    return element_list(dittos, stack, ier);
}

}  // extern "C"
