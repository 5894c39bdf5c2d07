#include <cmath>
#include <cstring>
#include <numbers>

#include "kxelib/gcr/gcr_int.h"

namespace {
// A fixed angular slack of the two angle checks, not a named tolerance.
constexpr double kAngleSlack = 1e-5;
}  // namespace

KXX_CODE gcr_RevSurf(int options, MDA_PTR orig, const double* revolve_pnt,
                     const double* revolve_vec, double start_angle, double end_angle,
                     MDA_PTR gen_curve, int model, MDA_PTR* out) {
    *out = 0;
    if (const KXX_CODE rc = gcr__CheckModel(options, model)) return rc;
    if (!(options & GCR_NO_CHECKS)) {
        // Written so that an angle that is not a number fails.
        if (!(end_angle >= start_angle + kAngleSlack)) return gcr__Fail(GCR_REV_SURF_END_ANGLE);
        if (!(std::fabs(end_angle - start_angle) <= 2.0 * std::numbers::pi + kAngleSlack))
            return gcr__Fail(GCR_REV_SURF_ANGLE_DIFF);
    }
    gdx_rev_surf* s = nullptr;
    if (const KXX_CODE rc = gcr__New(model, GDX_REV_SURF_TF, &s)) return rc;
    if (revolve_pnt != nullptr) std::memcpy(s->revolve_pnt, revolve_pnt, sizeof s->revolve_pnt);
    if (revolve_vec != nullptr) std::memcpy(s->revolve_vec, revolve_vec, sizeof s->revolve_vec);
    s->start_angle = start_angle;
    s->end_angle = end_angle;
    s->gen_curve = gen_curve;
    return gcr__Enter(MDA_CREATE_BACKPTRS, s, orig, "gcr_RevSurf", out);
}
