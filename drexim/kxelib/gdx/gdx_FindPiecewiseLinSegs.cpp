/*
 * Finds the parameter ranges over which a curve is straight or piecewise linear. Runs picks a
 * method by curve kind and appends start and end values to one flat vector, so its length must
 * stay even. Composite curves recurse through CompositeRuns, which shifts each member's values
 * into the composite's parameter. The pairs are handed out as one array, with a count of ranges.
 */
#include <cmath>

#include "kxelib/gdx/gdx_curvetools_int.h"
#include "kxelib/mth/mth.h"

namespace {

// A null or unreadable curve gives all bits set and no error code, so the caller sees a kind to
// compare, not a failure.
MDA_TF KindOf(MDA_PTR curve) {
    int type = 0, form = 0;
    if (curve == 0 || mda_ReadTypeForm(curve, &type, &form) != 0) return ~MDA_TF{0};
    return ddf_MakeTF(type, form);
}

// Straight spans of a NURBS curve by their control points, within its bounds.
void NurbsRuns(const gdx_nurb_curve* c, std::vector<double>* v) {
    // Degree 1 gives one range over the whole bounds; corners inside do not split it.
    if (c->degree == 1 || c->bounds[0] == c->bounds[1]) {
        v->insert(v->end(), {c->bounds[0], c->bounds[1]});
        return;
    }
    const double* U = c->knots;
    const double b0 = c->bounds[0], b1 = std::min(c->bounds[1], U[c->num_of_knots - 1]);
    const int dim = c->xy_planar ? 2 : 3;
    int k = gdx__FindKnot(0, U, c->num_of_knots, c->order, b0);
    bool open = false;
    double start = 0.0;
    const double atol = gdx_Tol(ANGLE_TOL);
    std::vector<double> pts(3 * c->order);
    // Each pass tests one non-empty knot span. Repeated knots are skipped first, so U[k] < U[k +
    // 1] holds at the test. Neighbouring straight spans join into one range, even where they meet
    // at a corner.
    while (k + 1 < c->num_of_knots && U[k] < b1) {
        while (k + 1 < c->num_of_knots && U[k + 1] == U[k]) ++k;
        if (k + 1 >= c->num_of_knots) break;
        for (int r = 0; r < c->order; ++r) {
            double q[3];
            // Span k is shaped by control points k - order + 1 to k: for order 4 and k = 5, points
            // 2 to 5.
            gdx__GetNurbCurveCtrlPoint(c, k - c->order + 1 + r, q);
            // Packed by dim, not by 3, to match the dimension given to the collinearity test.
            for (int d = 0; d < dim; ++d) pts[dim * r + d] = q[d];
        }
        if (mth_PointsCollinear(pts.data(), c->order, dim, 0.0, atol)) {
            // The first span may begin before the curve's lower bound.
            if (!open) open = true, start = std::max(U[k], b0);
        } else if (open) {
            // The run ends where the bent span begins.
            v->insert(v->end(), {start, U[k]});
            open = false;
        }
        ++k;
    }
    if (open) v->insert(v->end(), {start, b1});
}

// Segments of a spline whose derivatives all point along the first non-zero one.
void SplineRuns(const gdx_spline_curve* s, std::vector<double>* v) {
    if (s->degree == 1) {
        v->insert(v->end(), {s->t[0], s->t[s->nsegs]});
        return;
    }
    const int dim = s->xy_planar ? 2 : 3;
    const double atol = gdx_Tol(ANGLE_TOL);
    bool open = false;
    double start = 0.0;
    // Entry 0 is the position and entry k the k-th derivative, three doubles each, so the
    // direction test starts at k = 1.
    std::vector<double> der(3 * (s->degree + 1));
    for (int i = 0; i < s->nsegs; ++i) {
        // A polynomial segment is fixed by its derivatives at one point, so if they are parallel
        // there, the whole segment lies on a line.
        gdx__EvalParmSpl(0, s, s->t[i], s->degree, der.data());
        const double* first = nullptr;
        bool straight = true;
        for (int k = 1; k <= s->degree && straight; ++k) {
            const double* d = &der[3 * k];
            double a[3] = {d[0], d[1], dim == 3 ? d[2] : 0.0};
            // A zero derivative has no direction and cannot bend the segment.
            if (mth_GetVectorMag(3, a) == 0.0) continue;
            if (first == nullptr) {
                first = d;
                continue;
            }
            double f[3] = {first[0], first[1], dim == 3 ? first[2] : 0.0};
            // The inner absolute value accepts opposite directions: (1, 0, 0) and (-2, 0, 0) have
            // cosine -1 and pass.
            straight = std::fabs(1.0 - std::fabs(mth_CosineTwoVectors(f, a, 3))) <= atol;
        }
        if (straight && !open) open = true, start = s->t[i];
        if (!straight && open) {
            v->insert(v->end(), {start, s->t[i]});
            open = false;
        }
    }
    if (open) v->insert(v->end(), {start, s->t[s->nsegs]});
}

// Declared early because Runs and CompositeRuns call each other.
KXX_CODE Runs(MDA_PTR curve, std::vector<double>* v);

// The members' runs laid end to end from 0 by the members' own spans.
KXX_CODE CompositeRuns(MDA_PTR curve, std::vector<double>* v) {
    double range[2];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, curve, range)) return rc;
    const std::size_t first = v->size();
    const KXX_CODE rc = gdx__WithLock(curve, [&](GdxLock& lock) {
        const auto* c = lock.as<gdx_comp_curve>();
        double offset = 0.0;
        for (int i = 0; i < c->num_of_curves; ++i) {
            double m[2];
            if (const KXX_CODE e = gdx_GetCurvePBounds(0, c->curves[i], m)) return e;
            // A fresh vector keeps the shift below to this member's values.
            std::vector<double> member;
            if (const KXX_CODE e = Runs(c->curves[i], &member)) return e;
            // With offset 4, a member starting at 2 has its value 3 moved to 5.
            for (double x : member) v->push_back(x + offset - m[0]);
            // Advances even when the member gave no runs, or later members would be placed too
            // early.
            offset += m[1] - m[0];
        }
        return KXX_CODE{0};
    });
    if (rc != 0 || v->size() == first) return rc;
    const double z = gdx_Tol(ZERO_TOL);
    if (std::fabs(range[1] - v->back()) <= z) v->back() = range[1];
    // Steps over the end of one run and the start of the next. Values within tolerance both become
    // their mean, so adjoining runs share an exact boundary but remain separate ranges.
    for (std::size_t k = first + 1; k + 1 < v->size(); k += 2)
        if (std::fabs((*v)[k] - (*v)[k + 1]) <= z)
            (*v)[k] = (*v)[k + 1] = 0.5 * ((*v)[k] + (*v)[k + 1]);
    return 0;
}

KXX_CODE Runs(MDA_PTR curve, std::vector<double>* v) {
    MDA_TF tf = KindOf(curve);
    // Arcs and conics succeed with no ranges.
    if (tf == GDX_ARC_TF || tf == GDX_CONIC_TF) return 0;
    double range[2];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, curve, range)) return rc;
    if (range[0] == range[1]) return 0;
    int degree = 0;
    if (const KXX_CODE rc = gdx_GetCurveDegree(0, curve, &degree)) return rc;
    if (degree == 1) {
        // Every member is linear here, so each becomes one range without recursion: spans 2 and 3
        // give 0 to 2 and 2 to 5.
        if (tf == GDX_COMP_CURVE_TF) {
            const std::size_t first = v->size();
            const KXX_CODE rc = gdx__WithLock(curve, [&](GdxLock& lock) {
                const auto* c = lock.as<gdx_comp_curve>();
                double start = 0.0;
                for (int i = 0; i < c->num_of_curves; ++i) {
                    double m[2];
                    if (const KXX_CODE e = gdx_GetCurvePBounds(0, c->curves[i], m)) return e;
                    v->insert(v->end(), {start, start + (m[1] - m[0])});
                    start += m[1] - m[0];
                }
                return KXX_CODE{0};
            });
            // Replaces the summed end, which may carry rounding, with the curve's own upper bound.
            if (rc == 0 && v->size() > first) v->back() = range[1];
            return rc;
        }
        v->insert(v->end(), {range[0], range[1]});
        return 0;
    }
    // An offset curve is judged by its base, through nested offsets if need be, and the ranges
    // found are in the base's parameters.
    while (tf == GDX_OFFSET_CURVE_TF) {
        MDA_PTR base = 0;
        if (const KXX_CODE rc = gdx__WithLock(curve, [&](GdxLock& lock) {
                // The handle is copied out so that this lock is released before the base is
                // locked.
                base = lock.as<gdx_offset_curve>()->curve;
                return KXX_CODE{0};
            }))
            return rc;
        curve = base;
        tf = KindOf(curve);
    }
    switch (tf) {
        case GDX_NURB_CURVE_TF:
            return gdx__WithLock(curve, [&](GdxLock& lock) {
                NurbsRuns(lock.as<gdx_nurb_curve>(), v);
                return KXX_CODE{0};
            });
        case GDX_SPLINE_CURVE_TF:
            return gdx__WithLock(curve, [&](GdxLock& lock) {
                SplineRuns(lock.as<gdx_spline_curve>(), v);
                return KXX_CODE{0};
            });
        case GDX_COMP_CURVE_TF:
            return CompositeRuns(curve, v);
        default:  // trim curves and anything else: none
            return 0;
    }
}

KXX_CODE FindPiecewiseLinSegsBody(int /*options*/, MDA_PTR curve, double** ranges, int* count) {
    *ranges = nullptr;
    *count = 0;
    std::vector<double> v;
    if (const KXX_CODE rc = Runs(curve, &v)) return rc;
    // The count handed back is in doubles and is halved into pairs: four values make two ranges.
    const KXX_CODE rc = gdx__HandOutDoubles(v, ranges, count);
    *count /= 2;
    return rc;
}
}  // namespace

KXX_CODE gdx_FindPiecewiseLinSegs(int options, MDA_PTR curve, double** ranges, int* count) {
    return mpm__NoMemoryGuard(
        GDX_NOMEMORY, [&] { return FindPiecewiseLinSegsBody(options, curve, ranges, count); });
}
