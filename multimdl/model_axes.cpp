// A model's axis system as callers outside the module see it: in the coordinates of the work area,
// which the active model object's placement maps the model into.
#include <algorithm>

#include "host/mmsession/objects.h"
#include "host/mmsession/references.h"
#include "host/mmsession/screens.h"
#include "host/model/routines.h"
#include "multimdl/frame.h"
#include "multimdl/graph.h"
#include "multimdl/multimdl.h"

namespace {

// The placement of the model's active model object.
bool active_placement(const int* model, double* placement, int* ier) {
    static const int reserved = 0;
    int overlay = 0, active = 0, host_model = 0;
    return mdlmdl(model, &reserved, &overlay, &active, &host_model, ier) != 0 ||
           g7mmat(&active, placement, ier) != 0;
}

}  // namespace

extern "C" {

int g7mcax(const int* model, const double* axis, const int* fixed, int* new_axis, int* ier) {
    mmdl::Frame f("G7MCAX", ier, host::Bracket::kKeepParams);
    *ier = 0;
    *new_axis = 0;
    if (mmdl::work_model(ier) || giuchg(model, ier)) return f.fail();
    int removed = 0, reset = 0;
    double placement[mmdl::kPlacementDoubles];
    if (mdlaxn(model, &removed, &reset, ier) || active_placement(model, placement, ier) ||
        mdlsxa2(model, placement, axis, fixed, new_axis, ier))
        return f.fail();
    return f.ok();
}

int g7mrax(const int* model, double* axis, int* fixed, int* ier) {
    mmdl::Frame f("G7MRAX", ier, host::Bracket::kKeepParams);
    *ier = 0;
    *fixed = 0;
    if (mmdl::work_model(ier) || giuchg(model, ier)) return f.fail();
    double placement[mmdl::kPlacementDoubles];
    static const int current = 1;
    int valid = 0;
    if (active_placement(model, placement, ier) ||
        mdlaxs(model, &current, &valid, axis, fixed, ier))
        return f.fail();
    // The model's own axes, which have no element, are its identity.
    if (valid == 0) std::copy(mmdl::kIdentity, mmdl::kIdentity + mmdl::kPlacementDoubles, axis);
    fmat4(axis, placement, axis);
    return f.ok();
}

}  // extern "C"
