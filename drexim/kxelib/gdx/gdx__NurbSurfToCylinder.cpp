#include "kxelib/gdx/gdx_recog_int.h"

KXX_CODE gdx__NurbSurfToCylinder(int options, int model, MDA_PTR surface, GDX_OUT* out) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    const auto* s = lock.as<gdx_nurb_surf>();
    if (!s->rational || (s->u_degree != 1 && s->v_degree != 1) || (s->u_closed && s->v_closed) ||
        (s->num_of_u_ctrl_pts != 2 && s->num_of_v_ctrl_pts != 2))
        return lock.close(gdx__NotOfForm(options, GDX_NURBNOTCYLINDER));
    if ((options & GDX_RECOG_NO_ANALYTIC) || (!s->u_closed && !s->v_closed)) {
        if (const KXX_CODE rc = lock.release()) return rc;
        return gdx__NurbSurfToRevSurf(options, model, surface, out);
    }
    double centre[3], axis[3], ref[3], radius, length, angle;
    gdx__NurbSurfCircleEnds(s, centre, axis, ref, &radius, &length, &angle);
    return lock.close(gdx__RecognisedEntity<gdx_cylinder>(
        options, model, GDX_CYLINDER_TF, s, out, [&](gdx_cylinder* c) {
            std::copy_n(centre, 3, c->center), std::copy_n(axis, 3, c->axis_vec);
            std::copy_n(ref, 3, c->ref_vec);
            c->radius = radius, c->top_parm = length;
        }));
}
