// The visualisation mode of a model (see visualisation_mode.h).
#include "host/model/visualisation_mode.h"

#include <map>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"

namespace {

// The modes set so far, keyed by model number and shared by the three functions below; a model
// without an entry has mode 1.
std::map<int, int>& visualisation_modes() {
    static std::map<int, int> m;
    return m;
}

}  // namespace

namespace host::model {

// Empties the map for all models at once, so each reads as 1 again.
void reset_visualisation_modes() { visualisation_modes().clear(); }

}  // namespace host::model

extern "C" {

int girmvi(const int* model, int* mode, int* ier) {
    *mode = 0;
    if (int e = host::journal::enter("GIRMVI")) return host::fail(ier, e);
    if (!host::model::slot(*model)) return host::fail(ier, host::post_error(host::model::err::kBadSlot, {}, {*model}));
    // Looked up with find, since operator[] would add an entry of 0 for a model never set.
    const auto it = visualisation_modes().find(*model);
    *mode = it == visualisation_modes().end() ? 1 : it->second;
    return host::succeed(ier);
}

// Both checks come before the write, so a refused mode such as 0 or 5 leaves the earlier one in
// force.
int gicmvi(const int* model, const int* mode, int* ier) {
    if (int e = host::journal::enter("GICMVI")) return host::fail(ier, e);
    if (!host::model::slot(*model)) return host::fail(ier, host::post_error(host::model::err::kBadSlot, {}, {*model}));
    if (*mode < 1 || *mode > 4) return host::fail(ier, host::post_error(host::model::err::kBadValue, {}, {*mode}));
    visualisation_modes()[*model] = *mode;
    return host::succeed(ier);
}

}  // extern "C"
