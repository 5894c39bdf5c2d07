/*
 * Recognises a rational surface, straight in one direction and closed in the other, as a cylinder.
 * The counts and degrees are tested first, then the axis, radius and length are measured, and the
 * entity is filled from them. An open surface, or a caller that refuses analytic forms, gets the
 * surface of revolution conversion instead.
 */
#include "kxelib/gdx/gdx_recog_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

KXX_CODE gdx__NurbSurfToCylinder(int options, int model, MDA_PTR surface, GDX_OUT* out) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    const auto* s = lock.as<gdx_nurb_surf>();
    if (!s->rational || (s->u_degree != 1 && s->v_degree != 1) || (s->u_closed && s->v_closed) ||
        (s->num_of_u_ctrl_pts != 2 && s->num_of_v_ctrl_pts != 2))
        return lock.close(gdx__NotOfForm(options, GDX_NURBNOTCYLINDER));
    if ((options & GDX_RECOG_NO_ANALYTIC) || (!s->u_closed && !s->v_closed)) {
        // The conversion works from the handle, so this lock ends before it starts.
        if (const KXX_CODE rc = lock.release()) return rc;
        return gdx__NurbSurfToRevSurf(options, model, surface, out);
    }
    // The axis from the surface's normals, whatever share of the circle each arc's span holds.
    double base[3], top[3], first[3], radius = 0.0, length = 0.0;
    int straight = 0;
    if (const KXX_CODE rc = gdx__CylinderParametersFromNurb(0, s, &radius, &length, base, top,
                                                            first, &straight))
        return lock.close(rc);
    return lock.close(gdx__RecognisedEntity<gdx_cylinder>(
        options, model, GDX_CYLINDER_TF, s, out, [&](gdx_cylinder* c) {
            std::copy_n(base, 3, c->center);
            // The axis runs from base to top, so top_parm, the length, is measured along it from
            // the centre.
            mth_SubtractVector(3, top, base, c->axis_vec);
            mth_UnitizeVector(3, c->axis_vec, c->axis_vec);
            mth_SubtractVector(3, first, base, c->ref_vec);
            mth_UnitizeVector(3, c->ref_vec, c->ref_vec);
            c->radius = radius, c->top_parm = length;
        }));
}
