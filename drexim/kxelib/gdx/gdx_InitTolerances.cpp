#include "kxelib/gdx/gdx_int.h"

// Resets the block, then registers every value as a named tolerance of the model, in the order
// the model's readers expect.
KXX_CODE gdx_InitTolerances(int /*options*/, int model) {
    static constexpr GDX_TOLERANCE kOrder[kGdxTolerances] = {
        ZERO_TOL,           NORMAL_MAG_TOL, ANGLE_TOL,    MODEL_SPACE_PNT_TOL, PARM_SPACE_PNT_TOL,
        INTERSECT_TOL,      ISO_PARM_TOL,   KNOT_TOL,     PNT_PROJ_TOL,        CONVERGE_TOL,
        PARALLEL_LINES_TOL, COLLINEAR_TOL,  COPLANAR_TOL, SINGULAR_TOL,        TANGENT_TOL,
        CURVATURE_TOL,      DERIVATIVE_TOL,
    };
    gdx__InitTolerances();
    for (GDX_TOLERANCE k : kOrder)
        mda_SetTol2(model, gdx__ToleranceDefaults[k].name, gdx__Tolerances[k]);
    return 0;
}
