// Faces of solids, and the sort of rows of reals.
#include "host/kernel/solid_faces.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/kernel/parametric_solids.h"
#include "host/lists/lists.h"
#include "host/model/element_erasers.h"
#include "host/model/internal.h"

namespace {

namespace hm = host::model;
namespace hk = host::kernel;
// The element type that soinfr accepts beside a solid, and that girbrn sends straight to the
// declared answer.
constexpr int kBody = 36;

}  // namespace

extern "C" {

int soinfr(const int* solid, const int*, int* base, int* ier) {
    *base = 0;
    if (int e = host::journal::enter("SOINFR")) return host::fail(ier, e);
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    const hm::Word* r = hm::element_arg(*m, *solid, ier);
    if (!r) return host::kFailed;
    const int type = hm::header(r).type;
    if (type != hm::kind::kSolid && type != kBody)
        return hm::refuse(ier, hm::err::kWrongKind, {}, {*solid, type});
    // The base was set to 0 at the start and stays so. The call serves to check that the element
    // exists and has an accepted type.
    return host::succeed(ier);
}

int girbrn(const int* n, const int* solid, int* body, int* work, int* ier) {
    *body = *work = 0;
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    // A component of the parametric store, named by a face of it: its solid and its node there.
    int holding = 0, node = 0;
    // The type is tested first, so the parametric store is not asked about an element of type 36.
    // What the store does not hold falls through to the declared answer.
    if (!hm::is_kind(*m, *solid, kBody) && host::kernel::solids::holder(*n, *solid, &holding, &node)) {
        // This path plays nothing, so it makes its own journal entry.
        if (int e = host::journal::enter("GIRBRN")) return host::fail(ier, e);
        *body = holding;
        *work = node;
        return host::succeed(ier);
    }
    hk::Played p;
    if (int e = hk::play("GIRBRN", hk::key_of({*solid}), *m, p, 1)) return host::fail(ier, e);
    // The code is tested before the integer is read, so a declared refusal leaves body at 0.
    if (p.code) return host::fail(ier, p.code);
    *body = p.ints.front();
    return host::succeed(ier);
}

int girfsu(const int* n, const int* solid, const int* selector, int* faces, int* ier) {
    *faces = 0;
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    // Only selector 2 is answered; another value is refused before anything is played.
    if (*selector != 2) return hm::refuse(ier, hm::err::kBadValue, {}, {*selector});
    hk::Played p;
    if (int e = hk::play("GIRFSU", hk::key_of({*solid}), *m, p)) return host::fail(ier, e);
    hk::give_lists(p, {faces});
    if (p.code) {
        int scratch = 0;
        // A refusal must not leave the caller with a list to free, so a list already handed out is
        // released. The scratch result keeps ier free for the declared code.
        if (*faces) gusend(faces, &scratch);
        *faces = 0;
        return host::fail(ier, p.code);
    }
    // When no list was declared an empty one is made, so that success comes with a list the caller
    // can walk and free.
    if (*faces == 0) return hm::element_list({}, faces, ier);
    return host::succeed(ier);
}

int autfon() {
    return host::journal::enter("AUTFON");
}
int autfof() {
    return host::journal::enter("AUTFOF");
}

int gumsr8(double* table, const int* width, const int* count, const int* key, int* ier) {
    if (int e = host::journal::enter("GUMSR8")) return host::fail(ier, e);
    // The ranges are tested before the conversions to unsigned sizes below, where a negative count
    // would become a huge one.
    if (*width < 1 || *count < 0 || *key < 1 || *key > *width)
        return hm::refuse(ier, hm::err::kBadValue, {}, {*width, *key});
    const std::size_t w = static_cast<std::size_t>(*width), k = static_cast<std::size_t>(*key - 1);
    std::vector<std::size_t> order(static_cast<std::size_t>(*count));
    // Row numbers are sorted instead of rows, so a row is copied only once its final place is
    // known. With width 2 and key 2, the rows (1, 9) and (2, 3) give the order 1, 0.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return table[a * w + k] < table[b * w + k];
    });
    // The sorted rows are built aside because the order refers to the places in the unsorted
    // table; writing in place would overwrite rows still to be read.
    std::vector<double> sorted(order.size() * w);
    // Rows are moved whole, as bytes: a row may hold an integer in a real's place.
    for (std::size_t i = 0; i < order.size(); ++i)
        std::memcpy(&sorted[i * w], &table[order[i] * w], w * sizeof(double));
    if (!sorted.empty()) std::memcpy(table, sorted.data(), sorted.size() * sizeof(double));
    return host::succeed(ier);
}

}  // extern "C"
