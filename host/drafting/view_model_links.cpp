// Views linked to the model element they show, kept as an integer record of the view.
#include "host/drafting/view_model_links.h"

#include <span>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/drafting/internal.h"
#include "host/journal/journal.h"
#include "host/model/internal.h"

using namespace host::model;

namespace {
// Owned by a view: the model element it is linked to.
constexpr const char* kModelLink = "A10SMR";
}  // namespace

extern "C" {

int a10smr(const int* n, const int* view, int* model, int* ier) {
    *model = 0;
    if (int e = host::journal::enter("A10SMR", std::to_string(*view))) return host::fail(ier, e);
    Model* m = host::drafting::view_model(n, *view, ier);
    if (!m) return host::kFailed;
    std::span<const Word> b;
    if (!host::drafting::stored(*m, kModelLink, false, &b, *view, 1))
        return refuse(ier, err::kBadValue, {kModelLink}, {*view});
    if (!b.empty()) read_parameter_values(b, host::drafting::kIntegers, 1, model);
    // A link to an element since erased links to nothing.
    if (*model != 0 && !record(*m, *model)) *model = 0;
    return host::succeed(ier);
}

int a8dluv(const int* n, const int*, const int*, const int* view, int* model, int* ier) {
    *model = 0;
    if (int e = host::journal::enter("A8DLUV", std::to_string(*view))) return host::fail(ier, e);
    Model* m = host::drafting::view_model(n, *view, ier);
    if (!m) return host::kFailed;
    std::span<const Word> b;
    if (!host::drafting::stored(*m, host::drafting::kMadeFrom, false, &b, *view, 0))
        return refuse(ier, err::kBadValue, {host::drafting::kMadeFrom}, {*view});
    std::vector<int> from;
    if (!b.empty()) {
        from.resize(std::size_t(get32(b[1], 4)));
        read_parameter_values(b, host::drafting::kIntegers, int(from.size()), from.data());
    }
    int one = 0;
    for (int e : from) {
        if (e == 0) continue;
        if (one != 0 && e != one) return host::succeed(ier);
        one = e;
    }
    if (one == 0 || !record(*m, one)) return host::succeed(ier);
    if (const int e = set_parameter(*m, kModelLink, host::drafting::kIntegers, 1, &one, *view)) return refuse(ier, e);
    *model = one;
    return host::succeed(ier);
}

}  // extern "C"
