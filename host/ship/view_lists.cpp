// The view lists of parts and the primitives of their design views (see view_lists.h).
#include "host/ship/view_lists.h"

#include <map>
#include <string>
#include <utility>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/model/internal.h"

namespace {

// (model, view list) -> the primitives of its design view
std::map<std::pair<int, int>, std::vector<int>>& design_views() {
    // Keyed by the view list's handle, since that is what ftargf receives; it is never given the
    // part.
    static std::map<std::pair<int, int>, std::vector<int>> d;
    return d;
}

}  // namespace

namespace host::ship {

int set_design_view(int model, int part, std::vector<int> primitives) {
    const PartViews v = part_views(model, part);
    // Must come before view_list_of, because a part has a view list only with both views. The
    // part's current view is passed back unchanged.
    if (v.views < 2) set_part_views(model, part, 2, v.view);
    const int handle = view_list_of(model, part);
    design_views()[{model, handle}] = std::move(primitives);
    return handle;
}

// Forgets the primitives only; the views that set_design_view gave to parts are not taken back
// here.
void reset_view_lists() { design_views().clear(); }

}  // namespace host::ship

extern "C" {

int ftargf(const int* model, const int* view_list, const int* option, int* list, int* ier) {
    *list = 0;
    if (int e = host::journal::enter("FTARGF", std::to_string(*view_list))) return host::fail(ier, e);
    if (*option != host::ship::kDesignViewPrimitives)
        return host::model::refuse(ier, host::model::err::kBadValue, {"FTARGF"}, {*option});
    if (!host::ship::is_view_list(*model, *view_list))
        return host::model::refuse(ier, host::model::err::kBadValue, {"FTARGF"}, {*view_list});
    // A valid view list without declared primitives still gets a new, empty list and success; the
    // list word stays 0 when the option or the view list is refused.
    const auto it = design_views().find({*model, *view_list});
    if (host::new_handle_list(it == design_views().end() ? std::vector<int>{} : it->second, list, ier))
        return host::kFailed;
    return host::succeed(ier);
}

}  // extern "C"
