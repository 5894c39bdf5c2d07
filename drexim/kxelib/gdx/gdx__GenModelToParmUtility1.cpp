/*
 * Turns one span of a model curve into a linked list of (u, v) runs on a surface. The span becomes
 * a polyline whose first point is projected or carried over from the preceding span; helpers then
 * fill in the other points, which are divided into runs at poles and treated for seams on a closed
 * surface. last_uv and out_dev carry the end point and the largest deviation from call to call, so
 * spans must come in order, starting at the curve's lower bound.
 */
#include <cmath>
#include <cstring>
#include <vector>

#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__GenModelToParmUtility1(int flags, int model, MDA_PTR curve, MDA_PTR surface,
                                     double t_start, double t_end, gdx_parm_run** runs,
                                     double* out_dev, gdx_rect_mesh** grid, double* last_uv) {
    *runs = nullptr;
    int bits = 0, pole_flags[4];
    if (const KXX_CODE rc = gdx__ReadParmPoleFlags(surface, &bits, pole_flags)) return rc;
    const bool has_pole = bits != 0;
    int uc = 0, vc = 0;
    // With GDX_PARM_OPEN both flags stay 0, so the seam steps below are skipped while poles are
    // still handled.
    if (!(flags & GDX_PARM_OPEN))
        if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, surface, &uc, &vc)) return rc;
    const bool closed = uc || vc;
    double b[4], cr[2];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
    const double p = 100.0 * gdx_Tol(PARM_SPACE_PNT_TOL);
    // The seam margins scale with the surface's range: a tolerance of 1e-8 gives p = 1e-6, and a u
    // range of 2 then gives 2e-5.
    const double seam_u = 10.0 * p * (b[1] - b[0]), seam_v = 10.0 * p * (b[3] - b[2]);
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, curve, cr)) return rc;

    // The span's polyline within the point tolerance.
    GdxCurvePiece span;
    if (const KXX_CODE rc =
            span.open(curve, model, t_start, t_end, cr, gdx_Tol(MODEL_SPACE_PNT_TOL)))
        return rc;
    std::vector<double> M;
    if (const KXX_CODE rc = gdx__ChordPoints(span.ptr, gdx_Tol(MODEL_SPACE_PNT_TOL), &M)) return rc;
    int n = static_cast<int>(M.size() / 3);
    if (n < 2) return mpm__SetError(0, GDX_DEGEN_CURVE, MPM_ERROR);
    // Five spare entries beyond the polyline's points, because the helpers below take n by address
    // and can change it.
    std::vector<double> uv(2 * (n + 5));
    std::vector<int> map(n + 5, 0);

    double C[3] = {M[0], M[1], M[2]}, S[3], m = 0.0;
    // The comparison is exact: any other start reads last_uv and out_dev, which the preceding call
    // must have set.
    if (t_start == cr[0]) {
        const KXX_CODE rc = gdx_ProjectPointSurfaceGrid(flags | GDX_SURF_PROJ_SEARCH, model,
                                                        surface, grid, C, b[0] - 1, b[2] - 1, 15,
                                                        S, &uv[0], &uv[1]);
        // A projection that did not converge still supplies the start, and its distance counts in
        // m, which is a squared deviation.
        if (rc != 0 && rc != GDX_NOCONVERGE) return rc;
        m = mth_GetSquaredDistance(3, C, S);
    } else {
        uv[0] = last_uv[0], uv[1] = last_uv[1];
        gdx_EvalSurfacePnt(0, surface, uv[0], uv[1], S);
        m = *out_dev * *out_dev;
    }

    int start_pole_code = 0;
    if (has_pole || closed) {
        int code = 0;
        if (uv[0] == b[0] && (pole_flags[3] || uc)) code = 4;
        if (uv[0] == b[1] && (pole_flags[1] || uc)) code = 2;
        if (uv[1] == b[2] && (pole_flags[0] || vc)) code = 1;
        if (uv[1] == b[3] && (pole_flags[2] || vc)) code = 3;
        if (code != 0) {
            double dir[3];
            mth_SubtractVector(3, &M[3], &M[0], dir);
            if (const KXX_CODE rc = gdx__GenModelToParmBndyUtility(flags, surface, &uv[0], &uv[1],
                                                                   dir, uv[0], uv[1], pole_flags))
                return rc;
            // Each code is the pole flag's index plus one, tested after the call above because
            // that may move the point. Where two poles meet the last test wins: low v with low u
            // gives 4.
            if (uv[1] == b[2] && pole_flags[0]) start_pole_code = 1;
            if (uv[0] == b[1] && pole_flags[1]) start_pole_code = 2;
            if (uv[1] == b[3] && pole_flags[2]) start_pole_code = 3;
            if (uv[0] == b[0] && pole_flags[3]) start_pole_code = 4;
        }
    }

    if (const KXX_CODE rc = gdx__GetPointsForUtility1(flags, model, surface, span.ptr, &n,
                                                      uv.data(), C, S, map.data(), M.data(), p,
                                                      &m, grid))
        return rc;

    // Each entry is the index of a run's last point, inclusive; without poles one run takes all n
    // points.
    int run_count = 1, run_ends[kGdxMaxSpanRuns] = {n - 1};
    if (has_pole)
        if (const KXX_CODE rc = gdx__LocatePolesForUtility1(
                flags, model, surface, span.ptr, &n, uv.data(), map.data(), M.data(), pole_flags,
                start_pole_code, p, &run_count, run_ends, grid))
            return rc;

    gdx_parm_run* head = nullptr;
    gdx_parm_run* tail = nullptr;
    const auto fail = [&](KXX_CODE rc) {
        gdx__FreeParmRuns(head);
        return rc;
    };
    // Ends {4, 9} give the runs 0 to 4 and 5 to 9, five points each.
    for (int k = 0, a = 0; k < run_count; a = run_ends[k] + 1, ++k) {
        const int count = run_ends[k] - a + 1;
        gdx_parm_run* r = nullptr;
        if (const KXX_CODE rc = gdx__NewParmRun(count, &r)) return fail(rc);
        std::memcpy(r->uv_pnts, &uv[2 * a], sizeof(double) * 2 * count);
        if (head == nullptr)
            head = r;
        else
            tail->next = r;
        tail = r;
    }
    if (closed)
        if (const KXX_CODE rc =
                gdx__FindSeamCrossForUtility1(0, surface, &head, &tail, seam_u, seam_v, pole_flags))
            return fail(rc);
    // The deviation only grows from span to span.
    if (*out_dev * *out_dev < m) *out_dev = std::sqrt(m);

    if (closed) gdx__ShortenSeamRuns(head, b, uc, vc);
    // Taken after the seam steps, which work on these same runs, so the next span starts from the
    // final end point.
    last_uv[0] = tail->uv_pnts[2 * (tail->num_of_pnts - 1)];
    last_uv[1] = tail->uv_pnts[2 * (tail->num_of_pnts - 1) + 1];
    *runs = head;
    return 0;
}
