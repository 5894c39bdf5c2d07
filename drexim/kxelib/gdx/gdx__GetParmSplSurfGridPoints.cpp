#include <vector>

#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// The values of one direction by segment: a value on an interior breakpoint belongs to the
// segment after it, one on the last breakpoint to the last segment. Rows of powers of the local
// parameter, one per value.
struct SplGridDir {
    std::vector<int> first, last;  // value indices per segment, -1 when none falls in it
    std::vector<double> powers;    // n x order
};

KXX_CODE SortIntoSegments(int options, const double* brk, int nsegs, int order,
                          const double* values, int n, SplGridDir* d) {
    d->first.assign(nsegs, -1);
    d->last.assign(nsegs, -1);
    d->powers.resize(static_cast<std::size_t>(n) * order);
    int c = 0;
    for (int k = 0; k < n; ++k) {
        double t = values[k];
        if (options & GDX_GRID_NORMALISED) t = gdx__FromNormalised(t, brk[0], brk[nsegs]);
        if (!(t >= brk[0]) || !(t <= brk[nsegs]))
            return mpm__SetError(0, GDX_PARMOUTOFRANGE, MPM_ERROR);
        while (c < nsegs - 1 && t >= brk[c + 1]) ++c;
        if (d->first[c] < 0) d->first[c] = k;
        d->last[c] = k;
        double* row = &d->powers[static_cast<std::size_t>(k) * order];
        const double dt = t - brk[c];
        row[0] = 1.0;
        for (int e = 1; e < order; ++e) row[e] = row[e - 1] * dt;
    }
    return 0;
}
}  // namespace

// Powers once per value; per pair of segments the patch is summed first in the direction whose
// operation count is the smaller.
KXX_CODE gdx__GetParmSplSurfGridPoints(int options, const gdx_spline_surf* s, const double* u,
                                       int nu, const double* v, int nv, double* points) {
    const int uo = s->u_order, vo = s->v_order;
    if (uo < 1 || uo > GDX_MAX_ORDER || vo < 1 || vo > GDX_MAX_ORDER)
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    SplGridDir du, dv;
    if (const KXX_CODE rc = SortIntoSegments(options, s->ubrkpt, s->nusegs, uo, u, nu, &du))
        return rc;
    if (const KXX_CODE rc = SortIntoSegments(options, s->vbrkpt, s->nvsegs, vo, v, nv, &dv))
        return rc;
    const bool u_fastest = (options & GDX_GRID_U_FASTEST) != 0;
    const auto out = [&](int i, int j) {
        return points + 3 * (u_fastest ? static_cast<std::size_t>(j) * nu + i
                                       : static_cast<std::size_t>(i) * nv + j);
    };
    double sum[GDX_MAX_ORDER][3];
    for (int a = 0; a < s->nusegs; ++a) {
        if (du.first[a] < 0) continue;
        for (int b = 0; b < s->nvsegs; ++b) {
            if (dv.first[b] < 0) continue;
            double*** patch = s->poly_surf[a][b].patches;  // [v power][u power][3]
            const int cu = du.last[a] - du.first[a] + 1, cv = dv.last[b] - dv.first[b] + 1;
            const bool u_first = static_cast<double>(cu) * vo * (uo + cv) <=
                                 static_cast<double>(cv) * uo * (vo + cu);
            // The outer values' sums over their own powers, then the inner powers.
            const SplGridDir& od = u_first ? du : dv;
            const SplGridDir& id = u_first ? dv : du;
            const int oo = u_first ? uo : vo, io = u_first ? vo : uo;
            const int oseg = u_first ? a : b, iseg = u_first ? b : a;
            for (int i = od.first[oseg]; i <= od.last[oseg]; ++i) {
                const double* opw = &od.powers[static_cast<std::size_t>(i) * oo];
                for (int k = 0; k < io; ++k)
                    for (int c = 0; c < 3; ++c) {
                        double acc = 0.0;
                        for (int l = 0; l < oo; ++l)
                            acc += opw[l] * (u_first ? patch[k][l][c] : patch[l][k][c]);
                        sum[k][c] = acc;
                    }
                for (int j = id.first[iseg]; j <= id.last[iseg]; ++j) {
                    const double* ipw = &id.powers[static_cast<std::size_t>(j) * io];
                    double* pt = u_first ? out(i, j) : out(j, i);
                    for (int c = 0; c < 3; ++c) {
                        double acc = 0.0;
                        for (int k = 0; k < io; ++k) acc += ipw[k] * sum[k][c];
                        pt[c] = acc;
                    }
                }
            }
        }
    }
    return 0;
}
