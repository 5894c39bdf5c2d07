#include <cmath>

#include "kxelib/gdx/gdx_parmspace_int.h"
#include "kxelib/gdx/gdx_surfproj_int.h"

// The boundary decision shared by the general and the NURBS utilities: a point within the pole
// distance of a flagged edge takes the free parameter where the surface leaves the pole along the
// tangent; otherwise a point on the seam of a closed direction takes the bound the tangent moves
// away from, or the bound the reference lies nearer when the tangent gives no direction. The
// surface kinds differ only in the pole search and the vector conversion they hand in.
KXX_CODE gdx__SettleBndyValue(const GdxBndyFrame& f, double* u, double* v, const double* dir,
                              double ref_u, double ref_v) {
    const int* flags = f.pole_flags;
    const double* b = f.b;
    const bool has_pole = flags[0] + flags[1] + flags[2] + flags[3] > 0;
    const double u_in = *u, v_in = *v;
    const double pst = gdx_Tol(PARM_SPACE_PNT_TOL);
    const double tol_u = pst * (b[1] - b[0]), tol_v = pst * (b[3] - b[2]);
    const bool arriving = (f.options & GDX_PARM_ARRIVING) != 0;

    if (has_pole) {
        double pd = 0.0, md = 0.0;
        gdx__SurfGoodProjDistPole(0, f.surface, b, f.pd_bits, tol_u, tol_v, 100.0 * pst, &pd, &md);
        // Edges in the order u = u_min, u = u_max, v = v_min, v = v_max.
        const struct {
            bool on;
            int edge;
            double* value;
            double ref;
            bool min_edge;
        } edges[4] = {
            {std::fabs(u_in - b[0]) <= pd && flags[3] != 0, 3, v, ref_v, true},
            {std::fabs(u_in - b[1]) <= pd && flags[1] != 0, 1, v, ref_v, false},
            {std::fabs(v_in - b[2]) <= pd && flags[0] != 0, 0, u, ref_u, true},
            {std::fabs(v_in - b[3]) <= pd && flags[2] != 0, 2, u, ref_u, false},
        };
        for (const auto& e : edges) {
            if (!e.on) continue;
            if (mth_GetVectorMag(3, dir) <= gdx_Tol(ZERO_TOL)) {
                *e.value = e.ref;
                return 0;
            }
            // A tangent that is not a number points nowhere: the searches would hand it back.
            if (!(std::isfinite(dir[0]) && std::isfinite(dir[1]) && std::isfinite(dir[2])))
                return GDX_BADDATA;
            // Away from the edge into the surface: the tangent at a min edge of a curve that
            // leaves the point, reversed at a max edge and for a curve that arrives.
            const double sign = (e.min_edge ? 1.0 : -1.0) * (arriving ? -1.0 : 1.0);
            const double d[3] = {sign * dir[0], sign * dir[1], sign * dir[2]};
            double value = *e.value;
            if (const KXX_CODE rc = f.pole_value(e.edge, d, &value)) return rc;
            *e.value = value;
            return 0;
        }
    }

    double duv[2] = {0.0, 0.0};
    if (const KXX_CODE rc = f.to_parm(u_in, v_in, dir, duv)) return rc;
    const auto seam = [&](bool closed, double in, double dw, double ref, double lo, double hi,
                          double tol, double* out) {
        if (!closed) return;
        if (std::fabs(in - lo) <= tol) {
            if ((!arriving && dw < -pst) || (arriving && dw > pst) ||
                (std::fabs(dw) <= pst && ref - in > hi - ref))
                *out = hi;
        } else if (std::fabs(in - hi) <= tol) {
            if ((!arriving && dw > pst) || (arriving && dw < -pst) ||
                (std::fabs(dw) <= pst && in - ref > ref - lo))
                *out = lo;
        }
    };
    seam(f.u_closed, u_in, duv[0], ref_u, b[0], b[1], tol_u, u);
    seam(f.v_closed, v_in, duv[1], ref_v, b[2], b[3], tol_v, v);
    return 0;
}
