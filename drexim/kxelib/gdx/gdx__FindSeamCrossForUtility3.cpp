#include <algorithm>
#include <cmath>
#include <cstring>

#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_parmspace_int.h"

namespace {
// The frame of one search, with the seam iso-curves it makes on first use.
struct GdxSeamSearch {
    int model = 0;
    MDA_PTR surface = 0, curve = 0;
    double b[4] = {}, U = 0, V = 0, jump_u = 0, jump_v = 0, mspt = 0;
    int closed_u = 0, closed_v = 0, unb_u = 0, unb_v = 0;
    int* poles = nullptr;
    double iso_tol = 0;
    MDA_PTR iso[2] = {0, 0};  // u held at u_min, v held at v_min
    double window[2][2] = {};
    ~GdxSeamSearch() {
        for (const MDA_PTR p : iso)
            if (p != 0) gdx_DeleteEntity(0, p);
    }

    // The seam iso-curve of a direction (0: u = u_min, running in v), over [lo, hi] of the
    // running parameter; a direction without end gives the straight iso-line over the window.
    KXX_CODE seam_curve(int dir, double lo, double hi) {
        if (iso[dir] != 0) return 0;
        const bool unbounded = dir == 0 ? unb_v != 0 : unb_u != 0;
        if (unbounded) {
            double pts[6];
            if (dir == 0) {
                gdx_EvalSurfacePnt(0, surface, b[0], lo, pts);
                gdx_EvalSurfacePnt(0, surface, b[0], hi, pts + 3);
            } else {
                gdx_EvalSurfacePnt(0, surface, lo, b[2], pts);
                gdx_EvalSurfacePnt(0, surface, hi, b[2], pts + 3);
            }
            if (const KXX_CODE rc = gcr_Polyline2(0, 0, 2, pts, model, &iso[dir])) return rc;
        } else {
            GDX_OUT out{};
            if (const KXX_CODE rc =
                    gdx_ExtractIsoCurve((dir == 0 ? GDX_ISO_U_FIXED : 0) | GDX_CONVERT_ENTER,
                                        surface, model, dir == 0 ? b[0] : b[2], iso_tol, 10, &out))
                return rc;
            iso[dir] = out.db_ptr;
        }
        window[dir][0] = lo, window[dir][1] = hi;
        return 0;
    }

    void tangent(double t, bool left, double* D) const {
        double d[6] = {};
        gdx_EvalCurveDerivs(left ? GDX_EVAL_LEFT : 0, curve, t, 1, d);
        std::memcpy(D, d + 3, sizeof(double) * 3);
    }
    KXX_CODE settle(int options, double* uv, const double* D, double ref_u, double ref_v) const {
        return gdx__GenModelToParmBndyUtility(options, surface, uv, uv + 1, D, ref_u, ref_v, poles);
    }
};

// A new run of n points inserted after r (the tail follows when r was the tail).
KXX_CODE gdx__InsertRunAfter(gdx_parm_run* r, int n, gdx_parm_run** tail, gdx_parm_run** out) {
    if (const KXX_CODE rc = gdx__NewParmRun(n, out)) return rc;
    (*out)->next = r->next;
    r->next = *out;
    if (*tail == r) *tail = *out;
    return 0;
}

void gdx__SetRunPoint(gdx_parm_run* r, int i, const double* uv, double t, const double* xyz) {
    r->uv_pnts[2 * i] = uv[0], r->uv_pnts[2 * i + 1] = uv[1];
    r->crv_parms[i] = t;
    std::memcpy(r->model_pnts + 3 * i, xyz, sizeof(double) * 3);
}

// Pass 1: a straight piece whose end lies beyond a seam is cut there, the rest continuing from
// the opposite bound.
KXX_CODE gdx__CutStraightRun(GdxSeamSearch& s, gdx_parm_run* r, double tol_u, double tol_v,
                             gdx_parm_run** tail) {
    const double* b = s.b;
    double* P0 = r->uv_pnts;
    double* P1 = r->uv_pnts + 2;
    double end_xyz[3];
    std::memcpy(end_xyz, r->model_pnts + 3, sizeof end_xyz);
    const double t_end = r->crv_parms[1];
    const auto snap = [](bool closed, double& x, double lo, double hi, double tol) {
        if (!closed) return;
        if (x > hi && x <= hi + tol) x = hi;
        if (x < lo && x >= lo - tol) x = lo;
    };
    // Along one coordinate: c the coordinate that runs, o the one that is held.
    for (int c = 1; c >= 0; --c) {
        const int o = 1 - c;
        const double tol_o = o == 0 ? tol_u : tol_v, tol_c = c == 0 ? tol_u : tol_v;
        if (std::fabs(P0[o] - P1[o]) > tol_o) continue;
        P1[o] = std::clamp(P1[o], b[2 * o], b[2 * o + 1]);
        const bool closed = c == 0 ? s.closed_u != 0 : s.closed_v != 0;
        const double lo = b[2 * c], hi = b[2 * c + 1];
        snap(closed, P1[c], lo, hi, tol_c);
        if (!closed || (P1[c] >= lo && P1[c] <= hi)) return 0;
        const bool above = P1[c] > hi;
        double start[2], end[2], S[3];
        start[o] = end[o] = P1[o];
        start[c] = above ? lo : hi;
        end[c] = above ? lo + (P1[c] - hi) : hi - (lo - P1[c]);
        P1[c] = above ? hi : lo;
        gdx_EvalSurfacePnt(0, s.surface, P1[0], P1[1], S);
        std::memcpy(r->model_pnts + 3, S, sizeof S);
        gdx_parm_run* N = nullptr;
        if (const KXX_CODE rc = gdx__InsertRunAfter(r, 2, tail, &N)) return rc;
        gdx__SetRunPoint(N, 0, start, t_end, S);
        gdx__SetRunPoint(N, 1, end, t_end, end_xyz);
        return 0;
    }

    // A diagonal piece: its crossings with the seams in the order they are met.
    struct Crossing {
        double uv[2];
        int kind;  // 1 u seam, 2 v seam, 3 corner
    } x[2];
    int count = 0;
    const double u0 = P0[0], v0 = P0[1];
    const double slope = (P1[1] - v0) / (P1[0] - u0);
    if (s.closed_u) {
        if (P1[0] < b[0] && P1[0] >= b[0] - tol_u) P1[0] = b[0];
        if (P1[0] > b[1] && P1[0] <= b[1] + tol_u) P1[0] = b[1];
        if (P1[0] < b[0]) x[count++] = {{b[0], v0 + slope * (b[0] - u0)}, 1};
        if (P1[0] > b[1]) x[count++] = {{b[1], v0 + slope * (b[1] - u0)}, 1};
    }
    if (s.closed_v) {
        if (P1[1] < b[2] && P1[1] >= b[2] - tol_v) P1[1] = b[2];
        if (P1[1] > b[3] && P1[1] <= b[3] + tol_v) P1[1] = b[3];
        const auto add = [&](double v) {
            Crossing c{{u0 + (v - v0) / slope, v}, 2};
            if (count == 1) {
                if (c.uv[0] < b[0]) c.uv[0] += s.U;
                if (c.uv[0] > b[1]) c.uv[0] -= s.U;
            }
            x[count++] = c;
        };
        if (P1[1] < b[2]) add(b[2]);
        if (P1[1] > b[3]) add(b[3]);
    }
    if (count == 0) return 0;
    if (count == 2 && std::fabs(x[0].uv[0] - x[1].uv[0]) <= tol_u &&
        std::fabs(x[0].uv[1] - x[1].uv[1]) <= tol_v) {
        x[0] = {{x[0].uv[0], x[1].uv[1]}, 3};
        count = 1;
    }
    if (count == 2 && std::fabs(x[1].uv[0] - u0) < std::fabs(x[0].uv[0] - u0)) std::swap(x[0], x[1]);
    const double E[2] = {P1[0], P1[1]};
    gdx_parm_run* cur = r;
    for (int k = 0; k < count; ++k) {
        double S[3];
        gdx_EvalSurfacePnt(0, s.surface, x[k].uv[0], x[k].uv[1], S);
        gdx__SetRunPoint(cur, 1, x[k].uv, t_end, S);
        double start[2] = {x[k].uv[0], x[k].uv[1]};
        if (x[k].kind != 2) start[0] = x[k].uv[0] == b[0] ? b[1] : b[0];
        if (x[k].kind != 1) start[1] = x[k].uv[1] == b[2] ? b[3] : b[2];
        gdx_parm_run* N = nullptr;
        if (const KXX_CODE rc = gdx__InsertRunAfter(cur, 2, tail, &N)) return rc;
        gdx_EvalSurfacePnt(0, s.surface, start[0], start[1], S);
        gdx__SetRunPoint(N, 0, start, t_end, S);
        cur = N;
    }
    double end[2] = {E[0], E[1]};
    const bool both = count == 2;
    if (both || x[0].kind != 2) end[0] += end[0] < b[0] ? s.U : -s.U;
    if (both || x[0].kind != 1) end[1] += end[1] < b[2] ? s.V : -s.V;
    gdx__SetRunPoint(cur, 1, end, t_end, end_xyz);
    return 0;
}

// The point where the curve meets the seam between samples i - 1 and i of a run: the closest
// point of the curve and the seam iso-curve, else interpolated and projected onto the curve.
KXX_CODE gdx__SeamCrossing(GdxSeamSearch& s, const gdx_parm_run* r, int i, int dir, bool other_jump,
                           double t0, double t1, double* uv, double* tc, double* Pc) {
    const double* b = s.b;
    const int c = dir, o = 1 - dir;  // c: the seam coordinate, o: the one along the seam
    const double* q0 = r->uv_pnts + 2 * (i - 1);
    const double* q1 = r->uv_pnts + 2 * i;
    const double ti0 = r->crv_parms[i - 1], ti1 = r->crv_parms[i];
    const bool unb_o = o == 1 ? s.unb_v != 0 : s.unb_u != 0;
    const double lo = unb_o ? q1[o] - 1.0 : b[2 * o], hi = unb_o ? q1[o] + 1.0 : b[2 * o + 1];
    if (const KXX_CODE rc = s.seam_curve(dir, lo, hi)) return rc;
    const double wlo = s.window[dir][0], whi = s.window[dir][1];
    double sr[2];
    gdx_GetCurvePBounds(0, s.iso[dir], sr);
    const double k = (sr[1] - sr[0]) / (whi - wlo);
    for (const double w : {0.5, 0.0, 1.0}) {
        const double ts = w * ti1 + (1 - w) * ti0;
        const double os = other_jump ? wlo : w * q1[o] + (1 - w) * q0[o];
        const double ss = os == wlo ? sr[0] : os == whi ? sr[1] : sr[0] + k * (os - wlo);
        const double ranges[4] = {t0, t1, sr[0], sr[1]};
        double tt = 0, sc = 0, C[3], P[3];
        const int it = gdx__LocMinDistance2Curves(0, s.curve, s.iso[dir], ts, ss, ranges, 17,
                                                  5e-5, s.mspt, &tt, &sc, C, P);
        if (it > 0 && ti0 <= tt && tt <= ti1) {
            uv[c] = b[2 * c];
            uv[o] = sc == sr[0] ? wlo : sc == sr[1] ? whi : wlo + (sc - sr[0]) / k;
            *tc = tt;
            std::memcpy(Pc, P, sizeof P);
            return 0;
        }
    }
    const double range_c = c == 0 ? s.U : s.V, range_o = o == 0 ? s.U : s.V;
    const double seam = q1[c] > q0[c] ? b[2 * c] : b[2 * c + 1];
    const double cE = q1[c] > q0[c] ? q1[c] - range_c : q1[c] + range_c;
    double oE = q1[o];
    if (other_jump) oE = q1[o] <= q0[o] ? q1[o] + range_o : q1[o] - range_o;
    uv[c] = b[2 * c];
    uv[o] = q0[o] + (oE - q0[o]) * (seam - q0[c]) / (cE - q0[c]);
    gdx_EvalSurfacePnt(0, s.surface, uv[0], uv[1], Pc);
    double F[3];
    *tc = 0.5 * (ti0 + ti1);
    gdx_ProjectPointCurve(0, s.curve, Pc, *tc, 15, F, tc);
    return 0;
}
}  // namespace

KXX_CODE gdx__FindSeamCrossForUtility3(int /*options*/, int model, MDA_PTR surface,
                                       MDA_PTR curve, double t0, double t1, gdx_parm_run** head,
                                       gdx_parm_run** tail, double tol_u, double tol_v,
                                       double dev_tol, int* poles, double iso_tol) {
    GdxSeamSearch s;
    s.model = model, s.surface = surface, s.curve = curve, s.poles = poles, s.iso_tol = iso_tol;
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, s.b)) return rc;
    if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, surface, &s.closed_u, &s.closed_v)) return rc;
    if (const KXX_CODE rc = gdx_SurfaceIsInfinite(0, surface, &s.unb_u, &s.unb_v)) return rc;
    s.mspt = gdx_Tol(MODEL_SPACE_PNT_TOL);
    s.U = s.b[1] - s.b[0], s.V = s.b[3] - s.b[2];
    s.jump_u = 0.4 * s.U, s.jump_v = 0.4 * s.V;

    for (gdx_parm_run* r = *head; r != nullptr;) {
        gdx_parm_run* after = r->next;
        if (r->num_of_pnts == 2)
            if (const KXX_CODE rc = gdx__CutStraightRun(s, r, tol_u, tol_v, tail)) return rc;
        r = after;
    }

    int total = 0, events = 0;
    for (const gdx_parm_run* r = *head; r != nullptr; r = r->next) total += r->num_of_pnts;
    const auto event = [&]() {
        return ++events > total ? mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR) : 0;
    };
    for (gdx_parm_run* r = *head; r != nullptr; r = r->next) {
        const int n = r->num_of_pnts;
        if (n <= 2) continue;
        for (int i = 1; i < n; ++i) {
            double* q = r->uv_pnts + 2 * i;
            const double* q0 = q - 2;
            const bool seam_u = s.closed_u && (q[0] == s.b[0] || q[0] == s.b[1]) &&
                                (i == n - 1 || std::fabs(q[2] - q[0]) > s.jump_u);
            const bool seam_v = s.closed_v && (q[1] == s.b[2] || q[1] == s.b[3]) &&
                                (i == n - 1 || std::fabs(q[3] - q[1]) > s.jump_v);
            if (seam_u || seam_v) {
                if (const KXX_CODE rc = event()) return rc;
                double D[3];
                s.tangent(r->crv_parms[i], true, D);
                if (const KXX_CODE rc = s.settle(GDX_PARM_ARRIVING, q, D, q0[0], q0[1])) return rc;
                if (i == n - 1) break;
                gdx_parm_run* N = nullptr;
                if (const KXX_CODE rc = gdx__InsertRunAfter(r, n - i, tail, &N)) return rc;
                for (int j = i; j < n; ++j)
                    gdx__SetRunPoint(N, j - i, r->uv_pnts + 2 * j, r->crv_parms[j],
                                     r->model_pnts + 3 * j);
                r->num_of_pnts = i + 1;
                if (const KXX_CODE rc =
                        s.settle(0, N->uv_pnts, D, N->uv_pnts[2], N->uv_pnts[3]))
                    return rc;
                break;
            }
            const bool jump_u = s.closed_u && std::fabs(q0[0] - q[0]) >= s.jump_u;
            const bool jump_v = s.closed_v && std::fabs(q0[1] - q[1]) >= s.jump_v;
            if (!jump_u && !jump_v) continue;
            double cuv[2][2], ct[2], cP[2][3];
            int count = 0;
            for (int dir = 0; dir < 2; ++dir) {
                if (!(dir == 0 ? jump_u : jump_v)) continue;
                if (const KXX_CODE rc = event()) return rc;
                if (const KXX_CODE rc =
                        gdx__SeamCrossing(s, r, i, dir, dir == 0 ? jump_v : jump_u, t0, t1,
                                          cuv[count], &ct[count], cP[count]))
                    return rc;
                double D[3];
                s.tangent(ct[count], false, D);
                if (const KXX_CODE rc = s.settle(GDX_PARM_ARRIVING, cuv[count], D, q0[0], q0[1]))
                    return rc;
                ++count;
            }
            if (i == 1 && mth_GetDistance(2, r->uv_pnts, cuv[0]) <= dev_tol) continue;
            double xuv[2] = {cuv[0][0], cuv[0][1]}, xt = ct[0], xP[3];
            std::memcpy(xP, cP[0], sizeof xP);
            if (count == 2) {
                xt = 0.5 * (ct[0] + ct[1]);
                xuv[1] = cuv[1][1];
                gdx_EvalSurfacePnt(0, surface, xuv[0], xuv[1], xP);
            }
            gdx_parm_run* N = nullptr;
            if (const KXX_CODE rc = gdx__InsertRunAfter(r, n - i + 1, tail, &N)) return rc;
            gdx__SetRunPoint(N, 0, xuv, xt, xP);
            for (int j = i; j < n; ++j)
                gdx__SetRunPoint(N, j - i + 1, r->uv_pnts + 2 * j, r->crv_parms[j],
                                 r->model_pnts + 3 * j);
            gdx__SetRunPoint(r, i, xuv, xt, xP);
            r->num_of_pnts = i + 1;
            double D[3];
            s.tangent(xt, false, D);
            if (const KXX_CODE rc = s.settle(GDX_PARM_ARRIVING, r->uv_pnts + 2 * i, D,
                                             r->uv_pnts[2 * i], r->uv_pnts[2 * i + 1]))
                return rc;
            if (const KXX_CODE rc = s.settle(0, N->uv_pnts, D, N->uv_pnts[0], N->uv_pnts[1]))
                return rc;
            break;
        }
    }
    return 0;
}
