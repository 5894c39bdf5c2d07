#include <algorithm>
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_surffit_int.h"

namespace {
// Whether every examined control line of one direction is straight and carries the first
// line's vector (along_v: the lines of one u index). vec gets that vector.
bool gdx__LinesExtrude(const gdx_nurb_surf* s, bool along_v, std::vector<double>& line,
                       double* vec) {
    const double d = gdx_Tol(MODEL_SPACE_PNT_TOL), a = gdx_Tol(ANGLE_TOL);
    const int n = along_v ? s->num_of_u_ctrl_pts : s->num_of_v_ctrl_pts;
    const int m = along_v ? s->num_of_v_ctrl_pts : s->num_of_u_ctrl_pts;
    const auto weight = [&](int l, int k) {
        return along_v ? s->ctrl_pts[k][4 * l + 3] : s->ctrl_pts[l][4 * k + 3];
    };
    // false when the weights along line l vary.
    const auto read = [&](int l) {
        for (int k = 0; k < m; ++k) {
            if (weight(l, k) != weight(l, 0)) return false;
            gdx__GetNurbSurfCtrlPoint(s, along_v ? l : k, along_v ? k : l, &line[3 * k]);
        }
        return true;
    };
    if (!read(0) || mth_PointsCollinear(line.data(), m, 3, d, a) != 1) return false;
    mth_SubtractVector(3, &line[3 * (m - 1)], &line[0], vec);
    const int step = s->type == kGdxExtrudedForm && n > 5 ? n / 4 : 1;
    for (int l = 1; l < n; l += step) {
        // A line whose weights vary is passed over: it says nothing against the direction.
        if (!read(l)) continue;
        if (mth_PointsCollinear(line.data(), m, 3, d, a) != 1) return false;
        double v[3];
        mth_SubtractVector(3, &line[3 * (m - 1)], &line[0], v);
        if (!(mth_GetDistance(3, v, vec) < d)) return false;
    }
    return true;
}
}  // namespace

// An extrusion by its control net: every control line of one direction straight and equal to
// the first; the generating curve is the iso-curve at the start of the other direction.
KXX_CODE gdx__ExtrudeParametersFromNurb(int /*options*/, int model, const gdx_nurb_surf* s,
                                        int* extruded, gdx_nurb_curve** curve, int* direction,
                                        double* vector, int* perpendicular) {
    *extruded = 0, *curve = nullptr;
    if (!(s->u_bounds[0] == s->u_knots[s->u_degree] &&
          s->u_bounds[1] == s->u_knots[s->num_of_u_ctrl_pts] &&
          s->v_bounds[0] == s->v_knots[s->v_degree] &&
          s->v_bounds[1] == s->v_knots[s->num_of_v_ctrl_pts]))
        return 0;
    std::vector<double> line;
    try {
        line.resize(3 * static_cast<std::size_t>(
                            std::max(s->num_of_u_ctrl_pts, s->num_of_v_ctrl_pts)));
    } catch (const std::bad_alloc&) {
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    const bool v_first = s->num_of_u_ctrl_pts > s->num_of_v_ctrl_pts;
    bool found = false, along_v = v_first;
    for (const bool dir : {v_first, !v_first})
        if (gdx__LinesExtrude(s, dir, line, vector)) {
            found = true, along_v = dir;
            break;
        }
    if (!found) return 0;
    *extruded = 1;
    *direction = along_v ? 1 : 0;
    GDX_OUT out{};
    if (const KXX_CODE rc =
            gdx_ExtractNurbIsoCurve(along_v ? 0 : GDX_ISO_U_FIXED, s, model,
                                    along_v ? s->v_bounds[0] : s->u_bounds[0], &out))
        return rc;
    auto* c = static_cast<gdx_nurb_curve*>(out.entity);
    *perpendicular = 0;
    if (c->planar) {
        const double cosine = mth_CosineTwoVectors(c->plane_normal, vector, 3);
        *perpendicular = std::fabs(1.0 - std::fabs(cosine)) <= gdx_Tol(ANGLE_TOL) ? 1 : 0;
    }
    *curve = c;
    return 0;
}
