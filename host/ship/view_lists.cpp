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

struct ViewListStore {
    std::map<std::pair<int, int>, int> handles;              // (model, part) -> view list
    std::map<std::pair<int, int>, std::vector<int>> design;  // (model, view list) -> primitives
    int next = 7001;
};

ViewListStore& views() {
    static ViewListStore v;
    return v;
}

}  // namespace

namespace host::ship {

int set_design_view(int model, int part, std::vector<int> primitives) {
    int& handle = views().handles[{model, part}];
    if (handle == 0) handle = views().next++;
    views().design[{model, handle}] = std::move(primitives);
    return handle;
}

int view_list_of(int model, int part) {
    const auto it = views().handles.find({model, part});
    return it == views().handles.end() ? 0 : it->second;
}

void reset_view_lists() { views() = ViewListStore{}; }

}  // namespace host::ship

extern "C" {

int ftargf(const int* model, const int* view_list, const int* option, int* list, int* ier) {
    *list = 0;
    if (int e = host::journal::enter("FTARGF", std::to_string(*view_list))) return host::fail(ier, e);
    if (*option != host::ship::kDesignViewPrimitives)
        return host::model::refuse(ier, host::model::err::kBadValue, {"FTARGF"}, {*option});
    const auto it = views().design.find({*model, *view_list});
    if (it == views().design.end())
        return host::model::refuse(ier, host::model::err::kBadValue, {"FTARGF"}, {*view_list});
    if (host::new_handle_list(it->second, list, ier)) return host::kFailed;
    return host::succeed(ier);
}

}  // extern "C"
