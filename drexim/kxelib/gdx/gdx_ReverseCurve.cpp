/*
 * Reverses the direction of a curve entity in place. gdx_ReverseCurve locks the entity, branches
 * on its type, and unlocks it as modified or discarded according to the result. Composite and
 * offset curves call it again for the curves they refer to, splines go through a temporary NURBS
 * curve, and arcs and conics are mirrored in their local frame, which TurnFrame then turns over.
 * Clean-up failures are gathered along the way and outrank the result of the reversal itself.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_kernel_int.h"

namespace {

constexpr double kReverseTurn = 6.283185307179586;

// Angles of an arc or ellipse traced backwards after the frame's half-turn about its x axis.
void ReverseAngles(double& start, double& end) {
    // Angles 1 and 2 become 4.283 and 5.283, keeping the sweep of 1. An end beyond one turn is
    // taken from two turns, so that the new start does not fall below zero while end is at most
    // two turns.
    const double base = end > kReverseTurn ? 2.0 * kReverseTurn : kReverseTurn;
    const double s = start;
    start = base - end;
    end = base - s;
}

// matrix := matrix . F, F the half-turn about the local x axis; an identity result is dropped.
KXX_CODE TurnFrame(void* entity, double*& matrix) {
    // A null matrix stands for the identity, so it has to be made explicit before it can be
    // turned.
    if (matrix == nullptr) {
        if (const KXX_CODE rc = mda_Malloc(0, entity, sizeof(double) * 12, &matrix)) return rc;
        for (int i = 0; i < 12; ++i) matrix[i] = gdx__IdentityMatrix[i];
    }
    static constexpr double kHalfTurnX[12] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0};
    gdx_ConcatMatrix(0, matrix, kHalfTurnX, matrix);
    const double z = gdx_Tol(ZERO_TOL);
    // Only the diagonal and the translation are tested: in a rotation, a diagonal of ones forces
    // the other entries to zero. Reversing twice therefore ends with a null matrix again, since
    // two half-turns cancel.
    const double* m = matrix;
    if (std::fabs(m[0] - 1) <= z && std::fabs(m[3]) <= z && std::fabs(m[5] - 1) <= z &&
        std::fabs(m[7]) <= z && std::fabs(m[10] - 1) <= z && std::fabs(m[11]) <= z) {
        mda_Free(0, entity, matrix);
        matrix = nullptr;
    }
    return 0;
}

// Moves whole elements; with an odd n the middle one stays where it is.
template <class T>
void SwapEnds(T* values, int n) {
    for (int i = 0; i < n / 2; ++i) std::swap(values[i], values[n - 1 - i]);
}

void NegateNormal(double* normal) {
    for (int c = 0; c < 3; ++c) normal[c] = -normal[c];
}

// Clean-up results of a reversal are collected here; any failure becomes CLEANUP_ERR.
struct ReverseCleanup {
    bool failed = false;
    void note(KXX_CODE rc) { failed = failed || rc != 0; }
};

KXX_CODE ReverseComposite(gdx_comp_curve* c, ReverseCleanup& cleanup) {
    const int n = c->num_of_curves;
    // Without sense flags the member curves themselves must be reversed; with them, flipping the
    // flags is enough and the members stay untouched.
    if (c->sense == nullptr) {
        for (int i = 0; i < n; ++i)
            if (const KXX_CODE rc = gdx_ReverseCurve(0, c->curves[i])) {
                // Reverses the members already done once more, so that a failure does not leave
                // the composite half turned.
                for (int j = 0; j < i; ++j) cleanup.note(gdx_ReverseCurve(0, c->curves[j]));
                return rc;
            }
    } else {
        for (int i = 0; i < n; ++i) c->sense[i] = c->sense[i] == 0 ? 1 : 0;
    }
    // The arrays run parallel to the curves, so each one present must be put in the same new
    // order.
    SwapEnds(c->curves, n);
    if (c->sense != nullptr) SwapEnds(c->sense, n);
    if (c->trans_code != nullptr) SwapEnds(c->trans_code, n);
    if (c->parm_range != nullptr) SwapEnds(c->parm_range, n);
    NegateNormal(c->plane_normal);
    return 0;
}

KXX_CODE ReverseOffset(gdx_offset_curve* o, ReverseCleanup& cleanup) {
    // The old range has to be read before the base curve is reversed, since the trim values are
    // measured from its start.
    double before[2], after[2];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, o->curve, before)) return rc;
    if (const KXX_CODE rc = gdx_ReverseCurve(0, o->curve)) return rc;
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, o->curve, after)) {
        cleanup.note(gdx_ReverseCurve(0, o->curve));
        return rc;
    }
    const double t0 = o->t0, t1 = o->t1;
    // Distances from the old start become distances from the new end. With both ranges 0..10, a
    // trim of 2..5 becomes 5..8.
    o->t0 = after[1] - (t1 - before[0]);
    o->t1 = after[1] - (t0 - before[0]);
    NegateNormal(o->plane_normal);
    return 0;
}

// Through a NURBS round trip; the temporaries are the caller's to remove.
KXX_CODE ReverseSpline(gdx_spline_curve* s, MDA_PTR& nurbs, gdx_spline_curve*& back) {
    const int model = mda_PtrModel(s->hdr.db_ptr);
    GDX_OUT out{};
    if (const KXX_CODE rc =
            gdx_ParmSplToNurbCurve(GDX_CONVERT_ENTER, model, s->hdr.db_ptr, 0.0, &out))
        return rc;
    // Stored before the next call can fail, so that the caller can free it on every path; out is
    // also reused below.
    nurbs = out.db_ptr;
    if (const KXX_CODE rc = gdx_ReverseCurve(0, nurbs)) return rc;
    if (const KXX_CODE rc =
            gdx_NurbCurveToParmSpl(0, model, nurbs, gdx_Tol(MODEL_SPACE_PNT_TOL), &out))
        return rc;
    back = static_cast<gdx_spline_curve*>(out.entity);
    // The smaller counts keep the copy inside both coefficient tables. The spline's own arrays are
    // shrunk only after the copy.
    const int ns = std::min(s->nsegs, back->nsegs), ord = std::min(s->order, back->order);
    // Rows are copied one by one, so that a changed order keeps every row whole.
    for (int i = 0; i < ns; ++i)
        for (int k = 0; k < 3 * ord; ++k) s->xyz_coefs[i][k] = back->xyz_coefs[i][k];
    // There is one more break value than there are segments, hence the inclusive bound.
    for (int i = 0; i <= ns; ++i) s->t[i] = back->t[i];
    if (ns != s->nsegs || ord != s->order)
        if (const KXX_CODE rc =
                mda_ReallocArray(0, s, s->xyz_coefs, sizeof(double), &s->xyz_coefs, 2, ns, 3 * ord))
            return rc;
    if (ns != s->nsegs)
        if (const KXX_CODE rc = mda_Realloc(0, s, s->t, sizeof(double) * (ns + 1), &s->t))
            return rc;
    s->nsegs = ns;
    s->order = ord;
    s->degree = ord - 1;
    s->type = back->type;
    s->xy_planar = back->xy_planar;
    return 0;
}

}  // namespace

KXX_CODE gdx_ReverseCurve(int /*options*/, MDA_PTR curve) {
    void* entity = nullptr;
    if (const KXX_CODE rc = mda_LockEntity(0, curve, &entity)) return rc;
    ReverseCleanup cleanup;
    MDA_PTR nurbs = 0;
    gdx_spline_curve* back = nullptr;
    KXX_CODE rc = 0;
    switch (gdx__EntityTF(entity)) {
        case GDX_NURB_CURVE_TF: {
            auto* c = static_cast<gdx_nurb_curve*>(entity);
            rc = gdx__ReverseNurbCurveParm(c->knots, c->num_of_knots, c->degree, c->ctrl_pts,
                                           c->num_of_ctrl_pts, 4, nullptr, 0, c->bounds);
            break;
        }
        case GDX_POLYLINE_TF: {
            auto* p = static_cast<gdx_polyline*>(entity);
            if (p->num_of_pnts > 1) {
                for (int i = 0; i < p->num_of_pnts / 2; ++i)
                    for (int c = 0; c < 3; ++c)
                        std::swap(p->points[3 * i + c],
                                  p->points[3 * (p->num_of_pnts - 1 - i) + c]);
                NegateNormal(p->plane_normal);
            }
            break;
        }
        case GDX_COMP_CURVE_TF:
            rc = ReverseComposite(static_cast<gdx_comp_curve*>(entity), cleanup);
            break;
        case GDX_OFFSET_CURVE_TF:
            rc = ReverseOffset(static_cast<gdx_offset_curve*>(entity), cleanup);
            break;
        case GDX_TRIM_CURVE_TF: {
            auto* t = static_cast<gdx_trim_curve*>(entity);
            // The underlying curve is not touched: exchanging the ends and flipping the sense
            // reverses the trimmed piece alone.
            std::swap(t->t0, t->t1);
            t->sense = t->sense == 0 ? 1 : 0;
            break;
        }
        case GDX_SPLINE_CURVE_TF: {
            auto* s = static_cast<gdx_spline_curve*>(entity);
            // A spline without segments is left as it is and counts as a success.
            if (s->nsegs >= 1) rc = ReverseSpline(s, nurbs, back);
            break;
        }
        case GDX_ARC_TF: {
            auto* a = static_cast<gdx_arc*>(entity);
            ReverseAngles(a->start_angle, a->end_angle);
            // The half-turn about x negates local y and z, so negating the stored centre and depth
            // keeps the arc in place.
            a->center[1] = -a->center[1];
            a->z_depth = -a->z_depth;
            rc = TurnFrame(a, a->matrix);
            break;
        }
        case GDX_CONIC_TF: {
            auto* c = static_cast<gdx_conic*>(entity);
            if (c->crvtyp == GDX_PARABOLA || c->crvtyp == GDX_HYPERBOLA) {
                // The parameter changes sign and the ends trade places, which keeps them in order:
                // 1..3 becomes -3..-1.
                const double t0 = c->t0;
                c->t0 = -c->t1;
                c->t1 = -t0;
                c->coeffs[c->crvtyp == GDX_PARABOLA ? 1 : 3] *= -1.0;
            } else if (c->crvtyp == GDX_ELLIPSE) {
                ReverseAngles(c->t0, c->t1);
                c->coeffs[3] = -c->coeffs[3];
            }
            c->coeffs[4] = -c->coeffs[4];
            c->angle = -c->angle;
            rc = TurnFrame(c, c->matrix);
            break;
        }
        default:
            rc = mpm__SetError(0, GDX_ENTITYNOTCURVE, MPM_ERROR);
            break;
    }
    // A failed reversal is unlocked with the discard code. The spline temporaries are released
    // afterwards, even if the conversion stopped halfway.
    cleanup.note(gdx__Unlock(rc == 0 ? MDA_UNLOCK_MODIFIED : MDA_UNLOCK_DISCARD, curve));
    if (nurbs != 0) cleanup.note(mda__FreePtr(0, nurbs));
    if (back != nullptr) cleanup.note(mda_FreeEntity(0, back));
    // Reported even when the reversal succeeded, and in place of rc when it did not.
    if (cleanup.failed) return gdx__CleanupError("gdx_ReverseCurve", 251);
    return rc;
}
