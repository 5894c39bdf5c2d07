// Dittos made to place another space detail: the detail word of each changes, nothing else.
#include "host/lists/handle_lists.h"
#include "host/model/space_replacements.h"

#include <string>
#include <vector>

#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/space_copies.h"

using namespace host::model;

namespace {

constexpr int kReplacedDetailForm = 4;

// The dittos given now place the detail; every one checked before any changes. A ditto lying in
// the detail itself, or in a detail that the detail places, would make the detail hold itself.
int replace_detail_of(Model& m, int detail, const std::vector<int>& dittos, int* ier) {
    if (!kind_arg(m, detail, kind::kWorkspace, kReplacedDetailForm, ier)) return host::kFailed;
    for (int d : dittos) {
        const Word* r = kind_arg(m, d, kind::kSpaceDitto, 0, ier);
        if (!r) return host::kFailed;
        if (const int ws = header(r).workspace; holds_itself(m, detail, ws))
            return refuse(ier, err::kDetailInItself, {}, {detail, ws});
    }
    for (int d : dittos) set32(block(record(m, d))[0], 0, detail);
    return host::succeed(ier);
}

}  // namespace

extern "C" {

int d3trp1(const int* detail, const int* mode, const double*, const int* ditto, const int*, const int*,
           const int*, int* ier) {
    if (const int e = host::journal::enter("D3TRP1", std::to_string(*ditto))) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    if (*mode < 0 || *mode > 255) return refuse(ier, err::kBadValue, {}, {*mode});
    return replace_detail_of(*m, *detail, {*ditto}, ier);
}

int d3trpl(const int* detail, const int* mode, const double*, const int* dittos, const int*, const int*,
           const int*, int* ier) {
    if (const int e = host::journal::enter("D3TRPL", std::to_string(*detail))) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    if (*mode < 0 || *mode > 255) return refuse(ier, err::kBadValue, {}, {*mode});
    int size = 0, count = 0;
    if (gusinf(dittos, &size, &count, ier)) return host::kFailed;
    std::vector<int> list;
    for (int i = 1; i <= count; ++i) {
        int d = 0;
        if (host::read_handle(*dittos, i, &d, ier)) return host::kFailed;
        if (!record(*m, d)) return refuse(ier, err::kNoSuchElement, {}, {d}), 2;
        list.push_back(d);
    }
    return replace_detail_of(*m, *detail, list, ier);
}

int infpil(const int* stack, int* count, int* ier) {
    *count = 0;
    if (const int e = host::journal::enter("INFPIL")) return host::fail(ier, e);
    int size = 0;
    return gusinf(stack, &size, count, ier);
}

}  // extern "C"
