// The current model, axis system and workspace.
#include "host/model/environment_words.h"

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/layout.h"
#include "host/model/model.h"

// Reads the current model's slot, axis system and workspace; all three outputs are zeroed before
// any check, so a refused call leaves zeros in them.
extern "C" int girenv(int* model, int* axis, int* workspace, int* ier) {
    *model = *axis = *workspace = 0;
    if (int e = host::journal::enter("GIRENV")) return host::fail(ier, e);
    const int n = host::model::current();
    const host::model::Model* m = host::model::slot(n);
    if (!m) return host::fail(ier, host::post_error(host::model::err::kBadSlot, {}, {n}));
    *model = n;
    // The model's own axis system is stored as 1 but reported as 0; other values pass unchanged,
    // so 5 stays 5.
    const auto current_axis = m->g(host::model::ges::kAxis);
    *axis = current_axis == 1 ? 0 : static_cast<int>(current_axis);
    *workspace = static_cast<int>(m->g(host::model::ges::kWorkspace));
    return host::succeed(ier);
}
