// Reframing of the graphic view on a list of elements.
#include "host/dialogue/view_reframing.h"

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/model/internal.h"

namespace host::dialogue {
namespace {

std::vector<Reframing>& recorded() {
    static std::vector<Reframing> r;
    return r;
}

}  // namespace

const std::vector<Reframing>& reframings() { return recorded(); }
void reset_reframings() { recorded().clear(); }

}  // namespace host::dialogue

extern "C" {

int ibarfm(const int* model, const int* list, const int* option1, const int* option2, int* ier) {
    if (int e = host::journal::enter("IBARFM")) return host::fail(ier, e);
    host::model::Model* m = host::model::model_arg(model, ier);
    if (!m) return host::kFailed;
    host::dialogue::Reframing r{*model, {}, *option1, *option2};
    if (host::read_handles(*list, r.elements, ier)) return host::kFailed;
    // Erased elements still frame the view by the place they took; the list itself must be one.
    host::dialogue::recorded().push_back(std::move(r));
    return host::succeed(ier);
}

}  // extern "C"
