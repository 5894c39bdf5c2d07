// The trace curve and twist elements of a member, as declared answers.
#include "host/ship/member_supports.h"

#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/kernel/declared.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/ship/plate_state.h"

namespace hm = host::model;

extern "C" {

int gj7wpt(const int* model, const int* member, const int*, int* curve, int* ier) {
    *curve = 0;
    host::kernel::Played p;
    if (host::ship::plates::play(model, "GJ7WPT", std::to_string(*member), p, ier)) return host::kFailed;
    if (!p.made.empty()) {
        *curve = p.made.front();
        return host::succeed(ier);
    }
    if (p.ints.empty()) return host::ship::plates::not_declared(ier, "GJ7WPT", std::to_string(*member));
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    const hm::Word* r = hm::element_arg(*m, p.ints.front(), ier);
    if (!r) return host::kFailed;
    const hm::Header h = hm::header(r);
    const auto b = hm::block(r);
    const std::vector<hm::Word> words(b.begin(), b.end());
    if (int e = hm::add_element(*m, h.type, h.form, words, curve)) return host::fail(ier, e);
    return host::succeed(ier);
}

int sh2ctwt(const int* model, const int* member, int* first, int* second, int* ier) {
    *first = *second = 0;
    host::kernel::Played p;
    if (host::ship::plates::play(model, "SH2CTWT", std::to_string(*member), p, ier)) return host::kFailed;
    std::vector<int> out = p.made;
    for (int v : p.ints) out.push_back(v);
    if (out.size() > 0) *first = out[0];
    if (out.size() > 1) *second = out[1];
    return host::succeed(ier);
}

int gj7gmf(const int* model, const int* part, int* side1, int* side2, int* ier) {
    *side1 = *side2 = 0;
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    host::kernel::Played p;
    if (int e = host::kernel::play("GJ7GMF", std::to_string(*part), *m, p)) return host::fail(ier, e);
    host::kernel::give_lists(p, {side1, side2});
    if (p.code) {
        int e = 0;
        for (int* list : {side1, side2})
            if (*list) gusend(list, &e), *list = 0;
        return host::fail(ier, p.code);
    }
    return host::succeed(ier);
}

}  // extern "C"
