/*
 * Decides whether a plane, cylinder, cone or extruded surface is unbounded, which a negative
 * stored extent marks, and if so gives an origin and axes for it. The type is read first, so other
 * kinds return 0 before anything is locked. The lock stays held while extents and vectors are read
 * through pointers into the entity. For an extruded surface the frame stands on the generating
 * curve, and the helper measures that curve's reach along the extrusion.
 */
#include <algorithm>
#include <cstdlib>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
// How far the generating curve of an extruded surface reaches along the extrusion.
KXX_CODE gdx__GenCurveExtent(MDA_PTR curve, const double* origin, const double* x, const double* y,
                             const double* z, double* extent) {
    CCO_CELL cell{};
    cell.curve = curve;
    cell.cell_sense = cell.ec_sense = 1;
    CCO cco{};
    cco.num_cells = 1;
    cco.cells = &cell;
    CCO_LIST list{0, 1, &cco};
    std::int32_t count = 0, num_ranges = 0;
    double *boxes = nullptr, *ranges = nullptr;
    KXX_CODE rc = gcc__CCOListBoundBoxes(0, &list, origin, x, y, z, &count, &boxes);
    if (rc == 0) rc = mth_FindActiveRanges(0, count, boxes, 2, &num_ranges, &ranges);
    // The span runs from the first range's start to the last one's end, so gaps count: ranges 0..1
    // and 3..4 give 4.
    if (rc == 0) *extent = ranges[2 * num_ranges - 1] - ranges[0];
    std::free(boxes);
    std::free(ranges);
    return rc;
}
}  // namespace

KXX_CODE gdx__SurfaceGetBoundCoordSys(int /*options*/, MDA_PTR surf, int* needs_bound,
                                      double* extents, double* origin, double* gen_extent,
                                      double* x_axis, double* y_axis, double* z_axis) {
    *needs_bound = 0;
    // Extents that a surface kind does not have stay at -1: the third for a plane, the first two
    // for the others.
    std::fill(extents, extents + 3, -1.0);
    *gen_extent = 0.0;
    int type = 0, form = 0;
    if (const KXX_CODE rc = mda_ReadTypeForm(surf, &type, &form)) return rc;
    const MDA_TF tf = ddf_MakeTF(type, form);
    if (tf != GDX_PLANE_TF && tf != GDX_CYLINDER_TF && tf != GDX_CONE_TF && tf != GDX_EXT_SURF_TF)
        return 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surf)) return rc;
    // The limit lies just below zero, so a tiny negative extent left by rounding still counts as
    // bounded.
    const double zero = -gdx_Tol(ZERO_TOL);
    bool unbounded = false;
    const double *centre = nullptr, *axis = nullptr, *ref = nullptr;
    MDA_PTR gen_curve = 0;
    if (tf == GDX_PLANE_TF) {
        const auto* p = lock.as<const gdx_plane>();
        extents[0] = p->u_parm, extents[1] = p->v_parm;
        unbounded = p->u_parm < zero || p->v_parm < zero;
        centre = p->center, axis = p->axis_vec, ref = p->ref_vec;
    } else if (tf == GDX_CYLINDER_TF) {
        const auto* c = lock.as<const gdx_cylinder>();
        extents[2] = c->top_parm;
        centre = c->center, axis = c->axis_vec, ref = c->ref_vec;
    } else if (tf == GDX_CONE_TF) {
        const auto* c = lock.as<const gdx_cone>();
        extents[2] = c->top_parm;
        centre = c->center, axis = c->axis_vec, ref = c->ref_vec;
    } else {
        const auto* e = lock.as<const gdx_ext_surf>();
        extents[2] = e->v_parm;
        axis = e->extrude_vec, gen_curve = e->gen_curve;
    }
    if (tf != GDX_PLANE_TF) unbounded = extents[2] < zero;
    // A bounded surface leaves here with its extents filled in but the origin and axes unwritten.
    if (!unbounded) return lock.close(0, 0, __LINE__);
    KXX_CODE rc = 0;
    std::copy_n(axis, 3, z_axis);
    if (tf != GDX_EXT_SURF_TF) {
        std::copy_n(centre, 3, origin);
        std::copy_n(ref, 3, x_axis);
        mth_CrossVector(z_axis, x_axis, y_axis);
        mth_UnitizeVector(3, y_axis, y_axis);
    } else {
        rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, gen_curve, 0.0, 0, origin);
        if (rc == 0) rc = mth_FindTwoPerpAxesToAxis(0, z_axis, x_axis, y_axis);
        if (rc == 0) rc = gdx__GenCurveExtent(gen_curve, origin, x_axis, y_axis, z_axis, gen_extent);
    }
    // Set last, so a failed evaluation or measurement leaves it 0.
    if (rc == 0) *needs_bound = 1;
    return lock.close(rc, 0, __LINE__);
}
