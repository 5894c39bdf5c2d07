// The process-wide tolerance block and its defaults.
#include "kxelib/gdx/gdx_int.h"

// Must point to a block before gdx__StartupCount is called, since that reads through it.
double* gdx__Tolerances = nullptr;

const GDX_TOLERANCE_DEFAULT gdx__ToleranceDefaults[kGdxTolerances] = {
    {"ZERO_TOL", 1e-13},       {"MODEL_SPACE_PNT_TOL", 0.001}, {"PARM_SPACE_PNT_TOL", 1e-08},
    {"ISO_PARM_TOL", 1e-08},   {"CONVERGE_TOL", 1e-12},        {"KNOT_TOL", 1e-10},
    {"INTERSECT_TOL", 1e-12},  {"PARALLEL_LINES_TOL", 1e-07},  {"ANGLE_TOL", 1e-07},
    {"PNT_PROJ_TOL", 1e-10},   {"COLLINEAR_TOL", 1e-07},       {"COPLANAR_TOL", 1e-08},
    {"NORMAL_MAG_TOL", 1e-06}, {"SINGULAR_TOL", 1e-10},        {"TANGENT_TOL", 0.0001},
    {"CURVATURE_TOL", 0.0001}, {"DERIVATIVE_TOL", 0.001},
};

// The count sits directly behind the last tolerance, so the block needs room for it beyond the
// kGdxTolerances doubles.
std::int32_t& gdx__StartupCount() {
    return *reinterpret_cast<std::int32_t*>(gdx__Tolerances + kGdxTolerances);
}
