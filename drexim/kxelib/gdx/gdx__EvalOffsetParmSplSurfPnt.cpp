#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__EvalOffsetParmSplSurfPnt(int options, const gdx_spline_surf* s, double distance,
                                       double u, double v, double* point) {
    if (!gdx__ParmSplDegreesFit(s)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    if (s->nusegs < 1 || s->nvsegs < 1) {
        point[0] = point[1] = point[2] = 0.0;
        return 0;
    }
    int iu = 0, iv = 0;
    gdx__LocateParmSplPatch(options, s, &u, &v, &iu, &iv);
    if (iu < 0 || iv < 0) return mpm__SetError(0, GDX_PARMOUTOFRANGE, MPM_ERROR);
    gdx__EvalOffParmSplPatchPnt(s->poly_surf[iu][iv].patches, s->u_degree, s->v_degree, distance,
                                u - s->ubrkpt[iu], v - s->vbrkpt[iv], point);
    return 0;
}
