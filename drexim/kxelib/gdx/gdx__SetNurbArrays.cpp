#include <cstring>

#include "kxelib/gdx/gdx_kernel_int.h"

namespace {
// The new blocks, independent until adopted and freed here unless they are.
struct GdxCurveArrays {
    double* knots = nullptr;
    double* ctrl_pts = nullptr;
    GdxCurveArrays() = default;
    GdxCurveArrays(const GdxCurveArrays&) = delete;
    GdxCurveArrays& operator=(const GdxCurveArrays&) = delete;
    ~GdxCurveArrays() {
        if (knots != nullptr) mda_Free(0, nullptr, knots);
        if (ctrl_pts != nullptr) mda_Free(0, nullptr, ctrl_pts);
    }
};
}  // namespace

// The given arrays may be the curve's own: they are read before its blocks go.
KXX_CODE gdx__SetNurbArrays(gdx_nurb_curve* curve, int num_knots, const double* knots,
                            int num_ctrl_pts, const double* ctrl_pts) {
    const std::size_t knot_bytes = sizeof(double) * num_knots;
    const std::size_t pt_bytes = sizeof(double) * 4 * num_ctrl_pts;
    GdxCurveArrays fresh;
    if (const KXX_CODE rc = mda_Malloc(0, nullptr, knot_bytes, &fresh.knots)) return rc;
    if (const KXX_CODE rc = mda_Malloc(0, nullptr, pt_bytes, &fresh.ctrl_pts)) return rc;
    // A collapsed range leaves no knots: nothing to copy.
    if (num_knots > 0) std::memcpy(fresh.knots, knots, knot_bytes);
    if (num_ctrl_pts > 0) std::memcpy(fresh.ctrl_pts, ctrl_pts, pt_bytes);
    gdx__AdoptBlock(curve, fresh.knots, curve->knots, false);
    gdx__AdoptBlock(curve, fresh.ctrl_pts, curve->ctrl_pts, false);
    curve->num_of_knots = num_knots;
    curve->num_of_ctrl_pts = num_ctrl_pts;
    return 0;
}
