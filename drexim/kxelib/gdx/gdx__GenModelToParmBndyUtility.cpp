#include <cmath>

#include "kxelib/gdx/gdx_parmspace.h"
#include "kxelib/gdx/gdx_surfproj_int.h"

// Settles the (u, v) of a curve point on a pole edge or a seam, where the projection alone
// cannot tell: on a pole edge from the direction in which the surface leaves the pole along the
// tangent, on a seam from the side the tangent moves towards (or the reference lies nearer).
KXX_CODE gdx__GenModelToParmBndyUtility(int options, MDA_PTR surface, double* u, double* v,
                                        const double* dir, double ref_u, double ref_v,
                                        int* pole_flags) {
    int bits = 0;
    if (const KXX_CODE rc = gdx_GetSurfPoles(0, surface, &bits)) return rc;
    if (pole_flags[0] < 0)
        for (int k = 0; k < 4; ++k) pole_flags[k] = (bits >> k) & 1;
    const bool has_pole = pole_flags[0] + pole_flags[1] + pole_flags[2] + pole_flags[3] > 0;
    const double u_in = *u, v_in = *v;
    double b[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
    const double pst = gdx_Tol(PARM_SPACE_PNT_TOL);
    const double tol_u = pst * (b[1] - b[0]), tol_v = pst * (b[3] - b[2]);
    int uc = 0, vc = 0;
    if (!(options & GDX_PARM_OPEN))
        if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, surface, &uc, &vc)) return rc;

    if (has_pole) {
        double pd = 0.0, md = 0.0;
        gdx__SurfGoodProjDistPole(0, surface, b, bits, tol_u, tol_v, 100.0 * pst, &pd, &md);
        // Edges in the order u = u_min, u = u_max, v = v_min, v = v_max.
        const struct {
            bool on;
            int bit;
            double* value;
            double ref;
            bool min_edge;
        } edges[4] = {
            {std::fabs(u_in - b[0]) <= pd && pole_flags[3] != 0, 8, v, ref_v, true},
            {std::fabs(u_in - b[1]) <= pd && pole_flags[1] != 0, 2, v, ref_v, false},
            {std::fabs(v_in - b[2]) <= pd && pole_flags[0] != 0, 1, u, ref_u, true},
            {std::fabs(v_in - b[3]) <= pd && pole_flags[2] != 0, 4, u, ref_u, false},
        };
        for (const auto& e : edges) {
            if (!e.on) continue;
            if (mth_GetVectorMag(3, dir) <= gdx_Tol(ZERO_TOL)) {
                *e.value = e.ref;
                return 0;
            }
            // Away from the edge into the surface: the tangent at a min edge of a curve that
            // leaves the point, reversed at a max edge and for a curve that arrives.
            const double sign = (e.min_edge ? 1.0 : -1.0) * (options & GDX_PARM_ARRIVING ? -1.0 : 1.0);
            const double d[3] = {sign * dir[0], sign * dir[1], sign * dir[2]};
            double value = *e.value;
            if (const KXX_CODE rc = gdx__ParmValueAtSurfacePole(
                    (options & GDX_PARM_OPEN) | e.bit, surface, d, &value))
                return rc;
            *e.value = value;
            return 0;
        }
    }

    double duv[2] = {0.0, 0.0};
    if (const KXX_CODE rc = gdx__ModVecSurfToParmVec(0, surface, u_in, v_in, dir, duv)) return rc;
    const bool arriving = (options & GDX_PARM_ARRIVING) != 0;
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
    seam(uc != 0, u_in, duv[0], ref_u, b[0], b[1], tol_u, u);
    seam(vc != 0, v_in, duv[1], ref_v, b[2], b[3], tol_v, v);
    return 0;
}
