// The erasers of skins, faces, volumes and solids, and the lists of the elements built on an
// element, which go with them when it is erased.
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "host/journal/journal.h"
#include "host/model/element_erasers.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/skins.h"

using namespace host::model;

namespace {

// Elements a test says are built on an element (beside the faces whose basis it is), by model.
std::map<std::pair<std::uint64_t, int>, std::vector<int>>& built_on_registry() {
    static std::map<std::pair<std::uint64_t, int>, std::vector<int>> r;
    return r;
}

// Results of the solid modeller's operations hung on a solid (relation 2), by model.
std::map<std::pair<std::uint64_t, int>, std::vector<int>>& result_registry() {
    static std::map<std::pair<std::uint64_t, int>, std::vector<int>> r;
    return r;
}

std::vector<int> live_results(const Model& m, int elem) {
    std::vector<int> out;
    if (auto it = result_registry().find({m.serial, elem}); it != result_registry().end())
        for (int e : it->second)
            if (record(m, e)) out.push_back(e);
    return out;
}

// The live elements built on an element: the faces it is the basis of, then those registered.
std::vector<int> built_on_elements(const Model& m, int elem) {
    std::vector<int> out;
    for (int f = next_element(m, 0, kind::kFace); f; f = next_element(m, f, kind::kFace)) {
        int basis = 0;
        std::vector<int> boundary;
        if (face_parts(m, f, basis, boundary) && basis == elem) out.push_back(f);
    }
    if (auto it = built_on_registry().find({m.serial, elem}); it != built_on_registry().end())
        for (int e : it->second)
            if (record(m, e)) out.push_back(e);
    return out;
}

// A new stack of the elements built on an element, 0 when there are none.
int built_on_stack(const char* routine, const int* n, const int* elem, const int* selector, int* stack, int* ier) {
    *stack = 0;
    if (int e = host::journal::enter(routine)) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!element_arg(*m, *elem, ier)) return host::kFailed;
    const bool results = *selector == 2 && std::string_view(routine) == "GIRCAS";
    if (*selector != 4 && !results) return refuse(ier, err::kBadValue, {}, {*selector});
    const std::vector<int> found = results ? live_results(*m, *elem) : built_on_elements(*m, *elem);
    if (found.empty()) return host::succeed(ier);
    if (element_list(found, stack, ier)) return host::kFailed;
    return host::succeed(ier);
}

}  // namespace

namespace host::model {

void set_built_on(const Model& m, int elem, std::vector<int> elements) {
    built_on_registry()[{m.serial, elem}] = std::move(elements);
}
void reset_built_on() noexcept {
    built_on_registry().clear();
    result_registry().clear();
}

void hang_result(const Model& m, int solid, int result) {
    auto& list = result_registry()[{m.serial, solid}];
    list.insert(list.begin(), result);
}

}  // namespace host::model

extern "C" {

int girprs(const int* n, const int* elem, const int* selector, int* stack, int* ier) {
    return built_on_stack("GIRPRS", n, elem, selector, stack, ier);
}

int gircas(const int* n, const int* elem, const int* selector, int* stack, int* ier) {
    return built_on_stack("GIRCAS", n, elem, selector, stack, ier);
}

int gcwsip(const int* n, const int* surface, int* ier) {
    if (int e = host::journal::enter("GCWSIP")) return host::fail(ier, e);
    return on_element(n, surface, ier, [](Model&, Word*) { return 0; });
}

int mfaefb(const int* n, const int* solid, int* ier) {
    if (int e = host::journal::enter("MFAEFB")) return host::fail(ier, e);
    return on_element(n, solid, ier, [](Model&, Word*) { return 0; });
}

// The solid eraser: the structure geometry hands it skins, faces, volumes and type-16 elements, the
// skin tools whatever a kernel made, so it deletes an element of any kind.
int soxeff(const int* elem, int* ier) {
    if (int e = host::journal::enter("SOXEFF")) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    if (!element_arg(*m, *elem, ier)) return host::kFailed;
    if (int e = erase_element(*m, *elem)) return refuse(ier, e, {}, {*elem});
    return host::succeed(ier);
}

int gj7eras(const int* n, const int* elem, const int* option, int* ier) {
    if (int e = host::journal::enter("GJ7ERAS")) return host::fail(ier, e);
    if (*option != 1) return refuse(ier, err::kBadValue, {}, {*option});
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    // The ship's objects besides solids (a twisted member's elements) go the same way.
    const Word* r = element_arg(*m, *elem, ier);
    if (!r) return host::kFailed;
    if (int e = erase_element(*m, *elem)) return refuse(ier, e, {}, {*elem});
    return host::succeed(ier);
}

}  // extern "C"
