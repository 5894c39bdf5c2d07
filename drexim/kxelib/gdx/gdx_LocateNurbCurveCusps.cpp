/*
 * Finds the cusps of a NURBS curve in two passes and merges them in one list. The first pass walks
 * the interior knots of sufficient multiplicity and compares the tangent directions on both sides,
 * falling back on neighbouring control points where a derivative vanishes. The second takes the
 * ends of the straight runs. A curve whose bounds are narrower than its knot range is first cut to
 * them, so that both passes can work on the whole knot vector.
 */
#include <cmath>

#include "kxelib/gdx/gdx_curvetools_int.h"
#include "kxelib/mth/mth.h"

namespace {
// Knots of multiplicity high enough to break the tangent (lowered by runs of coincident control
// points) where the tangent turns or reverses, merged with the ends of the straight runs.
KXX_CODE LocateNurbCurveCuspsBody(int /*options*/, const gdx_nurb_curve* source, double tol,
                                  double** cusps, int* count) {
    *cusps = nullptr;
    *count = 0;
    const gdx_nurb_curve* curve = source;
    GdxCurvePtr piece;
    {
        const int p = source->degree, n = source->num_of_ctrl_pts;
        if (source->bounds[0] != source->knots[p] || source->bounds[1] != source->knots[n]) {
            GDX_OUT out{};
            if (const KXX_CODE rc =
                    gdx_ExtractSubCurve(0, mda_PtrModel(source->hdr.db_ptr), source,
                                        source->bounds[0], source->bounds[1], tol, &out))
                return rc;
            // The cut curve is owned by piece, which must outlive the reads through curve below.
            piece.reset(static_cast<gdx_nurb_curve*>(out.entity));
            curve = piece.get();
        }
    }
    const int p = curve->degree, n = curve->num_of_ctrl_pts, nk = curve->num_of_knots;
    const double* U = curve->knots;
    std::vector<double> P(3 * n);
    for (int i = 0; i < n; ++i) gdx__GetNurbCurveCtrlPoint(curve, i, &P[3 * i]);
    const auto at = [&](int i) { return &P[3 * i]; };
    const auto same = [&](int a, int b) {
        return mth_GetSquaredDistance(3, at(a), at(b)) <= tol * tol;
    };
    std::vector<double> knot_cusps;
    // Points coinciding with the start are skipped and form no run. If no point before the last
    // one differs from its predecessor, there is no interior corner to find, as with a two-point
    // line.
    int i = 1;
    while (i <= n - 1 && same(i, i - 1)) ++i;
    if (i >= n - 1) return 0;
    // A run is r coincident control points starting at index s.
    struct Run {
        int s, r;
    };
    std::vector<Run> runs;
    int max_run = 1;
    while (i < n) {
        int r = 1;
        while (i + r < n && same(i + r, i)) ++r;
        if (r >= 2) {
            if (i + r >= n) break;  // reaches the last point: not recorded
            runs.push_back({i, r});
            max_run = std::max(max_run, r);
            i += r;
        } else {
            ++i;
        }
    }
    const double ktol = gdx_Tol(KNOT_TOL), ztol = gdx_Tol(ZERO_TOL), atol = gdx_Tol(ANGLE_TOL);
    const int interior_end = nk - 1 - p;
    for (int k = p + 1; k < interior_end;) {
        int m = 1;
        while (k + m < interior_end && U[k + m] - U[k] <= ktol) ++m;
        // A cubic without coincident points needs multiplicity 3 here; a double control point
        // anywhere on the curve lowers that to 2 for all knots.
        if (m >= p - max_run + 1) {
            double L[9], R[9];
            KXX_CODE rc = gdx__EvalNurbCurveDerivs(GDX_EVAL_LEFT, curve, U[k], 1, L);
            if (rc == 0) rc = gdx__EvalNurbCurveDerivs(0, curve, U[k], 1, R);
            if (rc != 0) return rc;
            double DL[3] = {L[3], L[4], L[5]}, DR[3] = {R[3], R[4], R[5]};
            bool cusp = false, decided = false;
            if (mth_GetVectorMag(3, DL) <= tol || mth_GetVectorMag(3, DR) <= tol) {
                // Control points k-p-1 to k-1 shape the span that ends at this knot. If a run
                // among them makes the derivative vanish, the chords into and out of the run stand
                // in for the tangents.
                for (const Run& run : runs)
                    if (run.s >= k - p - 1 && run.s <= k - 1) {
                        if (run.s - 1 >= 0 && run.s + run.r < n) {
                            mth_MakeVector(3, at(run.s - 1), at(run.s), DL);
                            mth_MakeVector(3, at(run.s), at(run.s + run.r), DR);
                        } else {
                            cusp = decided = true;
                        }
                        break;
                    }
            }
            if (!decided) {
                if (mth_GetVectorMag(3, DL) <= ztol || mth_GetVectorMag(3, DR) <= ztol) {
                    cusp = true;
                } else {
                    double TL[3], TR[3], X[3];
                    mth_UnitizeVector(3, DL, TL);
                    mth_UnitizeVector(3, DR, TR);
                    mth_CrossVector(TR, TL, X);
                    // The squared cross product is the squared sine of the turn and falls back to
                    // zero at a full reversal; the dot product catches that case and turns of a
                    // right angle or more.
                    cusp = mth_DotVector(3, X, X) > atol || mth_DotVector(3, TR, TL) <= ztol;
                }
            }
            if (cusp) knot_cusps.push_back(U[k]);
        }
        // Steps over the whole group of equal knots, so one location is tested once.
        k += m;
    }
    double* found = nullptr;
    int nlin = 0;
    if (const KXX_CODE rc = gdx__FindNurbCurveLinearSegs(0, curve, &found, &nlin)) return rc;
    const GdxDoubles lin(found);
    const double ts = U[p], te = U[n];
    std::vector<double> ends;
    for (int k = 0; k < 2 * nlin; ++k)
        if (found[k] != ts && found[k] != te) ends.push_back(found[k]);
    std::vector<double> merged;
    std::size_t a = 0, b = 0;
    // Merging relies on both lists rising. Knots {1, 2} and run ends {2, 3} give 1, 2, 3, since an
    // exact repeat of the last value is dropped.
    while (a < knot_cusps.size() || b < ends.size()) {
        const double v = b >= ends.size() || (a < knot_cusps.size() && knot_cusps[a] <= ends[b])
                             ? knot_cusps[a++]
                             : ends[b++];
        if (merged.empty() || merged.back() != v) merged.push_back(v);
    }
    return gdx__HandOutDoubles(merged, cusps, count);
}
}  // namespace

KXX_CODE gdx_LocateNurbCurveCusps(int options, const gdx_nurb_curve* source, double tol,
                                  double** cusps, int* count) {
    return mpm__NoMemoryGuard(
        GDX_NOMEMORY, [&] { return LocateNurbCurveCuspsBody(options, source, tol, cusps, count); });
}
