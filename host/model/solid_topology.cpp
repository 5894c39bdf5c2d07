// The faces, edges and objects of a solid as the drafting steps read them.
#include "host/lists/handle_lists.h"
#include "host/model/solid_topology.h"

#include <string>
#include <vector>

#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"

using namespace host::model;

namespace {

constexpr std::size_t kComponentsAt = 2;

// The block of a live topological element, or null with kNoSuchElement, kWrongKind or (a block
// too short for its words) kBadValue posted.
const Word* topology_arg(const int* n, int elem, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return nullptr;
    const Word* r = kind_arg(*m, elem, kSolidTopology, 0, ier);
    if (!r) return nullptr;
    if (!member_list_fits(block(r), kComponentsAt)) {
        refuse(ier, err::kBadValue, {}, {elem});
        return nullptr;
    }
    return r;
}

}  // namespace

namespace host::model {

int make_solid_topology(Model& m, const SolidTopology& t, int* elem) {
    std::vector<Word> w(kComponentsAt + 1 + t.components.size());
    set32(w[0], 0, t.form);
    set32(w[0], 4, t.kind);
    set32(w[1], 0, t.first);
    set32(w[1], 4, t.second);
    set32(w[kComponentsAt], 0, static_cast<std::int32_t>(t.components.size()));
    for (std::size_t i = 0; i < t.components.size(); ++i) set32(w[kComponentsAt + 1 + i], 0, t.components[i]);
    return add_element(m, kSolidTopology, 1, w, elem);
}

}  // namespace host::model

extern "C" {

int girfst(const int* n, const int* elem, int* form, int* kind, int* ier) {
    *form = *kind = 0;
    if (int e = host::journal::enter("GIRFST", std::to_string(*elem))) return host::fail(ier, e);
    const Word* r = topology_arg(n, *elem, ier);
    if (!r) return host::kFailed;
    *form = get32(block(r)[0], 0);
    *kind = get32(block(r)[0], 4);
    return host::succeed(ier);
}

int girefs(const int* n, const int* elem, int* first, int* second, int* ier) {
    *first = *second = 0;
    if (int e = host::journal::enter("GIREFS", std::to_string(*elem))) return host::fail(ier, e);
    const Word* r = topology_arg(n, *elem, ier);
    if (!r) return host::kFailed;
    *first = get32(block(r)[1], 0);
    *second = get32(block(r)[1], 4);
    return host::succeed(ier);
}

int gircpr(const int* n, const int* elem, const int* option, int* list, int* ier) {
    *list = 0;
    if (int e = host::journal::enter("GIRCPR", std::to_string(*elem))) return host::fail(ier, e);
    const Word* r = topology_arg(n, *elem, ier);
    if (!r) return host::kFailed;
    if (*option != 2) return refuse(ier, err::kBadValue, {}, {*option});
    const auto b = block(r);
    const int count = get32(b[kComponentsAt], 0);
    const int size = 4;
    int h = 0;
    if (gusini(&size, &h, ier)) return host::kFailed;
    for (int i = 0; i < count; ++i) {
        const int member = get32(b[kComponentsAt + 1 + std::size_t(i)], 0);
        int at = 0;
        if (host::push_handle(h, member, ier, &at)) {
            int ignored = 0;
            gusend(&h, &ignored);
            return host::kFailed;
        }
    }
    *list = h;
    return host::succeed(ier);
}

}  // extern "C"
