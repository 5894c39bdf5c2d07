#include "kxelib/gcr/gcr_int.h"
#include "kxelib/gdx/gdx_surface.h"

namespace {
// On an open direction the sense follows the order of the two parameters; a change is printed
// as a warning at once and construction goes on.
void gcr__TrimSense(double t0, double t1, int* sense, KXX_CODE message) {
    int wanted = *sense;
    if (t0 <= t1 && *sense == 0)
        wanted = 1;
    else if (t1 <= t0 && *sense != 0)
        wanted = 0;
    if (wanted == *sense) return;
    *sense = wanted;
    mpm__IssueError(0, message, MPM_WARNING);
}
}  // namespace

KXX_CODE gcr_RectTrimSurf(int options, MDA_PTR orig, int u_sense, int v_sense, double u0,
                          double u1, double v0, double v1, MDA_PTR surface, int model,
                          MDA_PTR* out) {
    if (const KXX_CODE rc = gcr__CheckModel(options, model)) return rc;
    if (!(options & GCR_NO_CHECKS)) {
        double range[4];
        if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, range)) return rc;
        // Exact comparisons, written so that a parameter that is not a number is outside.
        if (!(u0 >= range[0]) || !(u1 <= range[1])) return gcr__Fail(GCR_TRIM_SURF_U_PARMS);
        if (!(v0 >= range[2]) || !(v1 <= range[3])) return gcr__Fail(GCR_TRIM_SURF_V_PARMS);
        int u_closed = 0, v_closed = 0;
        if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, surface, &u_closed, &v_closed)) return rc;
        if (!u_closed) gcr__TrimSense(u0, u1, &u_sense, GCR_TRIM_SURF_U_OPEN_SENSE);
        if (!v_closed) gcr__TrimSense(v0, v1, &v_sense, GCR_TRIM_SURF_V_OPEN_SENSE);
    }
    gdx_rect_trim_surf* s = nullptr;
    if (const KXX_CODE rc = gcr__New(model, GDX_RECT_TRIM_SURF_TF, &s)) return rc;
    s->u_sense = static_cast<char>(u_sense & 0xFF);
    s->v_sense = static_cast<char>(v_sense & 0xFF);
    s->u0 = u0, s->u1 = u1, s->v0 = v0, s->v1 = v1;
    s->surface = surface;
    MDA_PTR created = 0;
    if (const KXX_CODE rc = gcr__Enter(MDA_CREATE_BACKPTRS, s, orig, "gcr_RectTrimSurf", &created))
        return rc;
    *out = created;
    return 0;
}
