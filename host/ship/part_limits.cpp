// The limits of a part, as declared, with copies of their geometry made for each call.
#include "host/lists/handle_lists.h"
#include "host/ship/part_limits.h"

#include <map>
#include <string>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

// Keeps, per model and part, a list of limit object and geometry element pairs, and answers
// gj7rlim from it. The table is a function-local static shared by the setter, the reset and
// gj7rlim, so a declaration holds until it is replaced or cleared. gj7rlim fills both stacks in
// one pass over the pairs, which keeps entry i of one matched to entry i of the other.
std::map<std::pair<int, int>, std::vector<std::pair<int, int>>>& declared() {
    static std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> d;
    return d;
}

// A new element of the type and form of another, standing for its copy.
int copy_of(int model, int element, int* copy, int* ier) {
    host::model::Model* m = host::model::model_arg(&model, ier);
    if (!m) return host::kFailed;
    const host::model::Word* r = host::model::element_arg(*m, element, ier);
    if (!r) return host::kFailed;
    const host::model::Header h = host::model::header(r);
    // The copy takes over type and form but not the values: its data is a single zero word.
    const host::model::Word w{};
    if (host::model::add_element(*m, h.type, h.form, {&w, 1}, copy)) return host::fail(ier, 36);
    return host::succeed(ier);
}

}  // namespace

extern "C" {

int gj7rlim(const int* model, const int* part, int* limits, int* geometry, int* ier) {
    *limits = *geometry = 0;
    if (int e = host::journal::enter("GJ7RLIM", std::to_string(*part))) return host::fail(ier, e);
    const auto it = declared().find({*model, *part});
    // An undeclared part succeeds with 0 and 0, while one declared with an empty list gets two
    // empty stacks to free.
    if (it == declared().end()) return host::succeed(ier);
    const int four = 4;
    int made_limits = 0, made_geometry = 0, scratch = 0;
    std::vector<int> copies;
    // Errors met while undoing go to scratch, so ier keeps the code of the step that failed. A
    // copy is noted in copies before it is pushed, so a failed push still gets it erased.
    auto undo = [&] {
        for (int c : copies) gieras(model, &c, &scratch);
        if (made_limits) gusend(&made_limits, &scratch);
        if (made_geometry) gusend(&made_geometry, &scratch);
        return host::kFailed;
    };
    if (gusini(&four, &made_limits, ier) || gusini(&four, &made_geometry, ier)) return undo();
    for (const auto& [limit, element] : it->second) {
        int copy = 0, at = 0;
        if (copy_of(*model, element, &copy, ier)) return undo();
        copies.push_back(copy);
        if (host::push_handle(made_limits, limit, ier, &at) ||
            host::push_handle(made_geometry, copy, ier, &at))
            return undo();
    }
    *limits = made_limits;
    *geometry = made_geometry;
    return host::succeed(ier);
}

}  // extern "C"

namespace host::ship {

void set_part_limits(int model, int part, std::vector<std::pair<int, int>> limits) {
    declared()[{model, part}] = std::move(limits);
}

void reset_part_limits() { declared().clear(); }

}  // namespace host::ship
