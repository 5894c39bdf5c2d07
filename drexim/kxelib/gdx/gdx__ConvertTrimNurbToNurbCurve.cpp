/*
 * Cuts a NURBS curve to the range of a trim. gdx__ConvertTrimNurbToNurbCurve holds the lock on the
 * base while gdx__TrimNurbPiece builds a separate curve in the base's direction. The reverse flag
 * travels beside the piece, and gdx__DeliverTrimPiece acts on it once the lock is closed.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

// The piece of a NURBS curve between the trim's ends in the curve's direction. On a closed curve
// a trim that runs over the seam is joined from the tail [a, end] and the head [start, b].
KXX_CODE gdx__TrimNurbPiece(const gdx_nurb_curve* base, int closed, double t0, double t1, int sense,
                            int model, gdx_nurb_curve** piece, bool* reverse) {
    *piece = nullptr;
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    const bool forward_over = sense != 0 && t0 >= t1;
    if (closed && (forward_over || (sense == 0 && t0 <= t1))) {
        const double a = forward_over ? t0 : t1, b = forward_over ? t1 : t0;
        // The curve's domain lies between these two knots, not between the first and last of the
        // array: degree 3 with 7 control points runs from knots[3] to knots[7].
        const double start = base->knots[base->degree];
        const double end = base->knots[base->num_of_ctrl_pts];
        gdx_nurb_curve* parts[2] = {};
        int n = 0;
        KXX_CODE rc = 0;
        GDX_OUT part{};
        // A part without length is skipped, so n tells below whether there is something to join.
        if (a < end && (rc = gdx_ExtractSubCurve(0, model, base, a, end, tol, &part)) == 0)
            parts[n++] = static_cast<gdx_nurb_curve*>(part.entity);
        if (rc == 0 && b > start &&
            (rc = gdx_ExtractSubCurve(0, model, base, start, b, tol, &part)) == 0)
            parts[n++] = static_cast<gdx_nurb_curve*>(part.entity);
        if (rc == 0 && n == 2) {
            // The joined curve is a new one, so both parts are discarded whether or not the join
            // worked.
            rc = gdx__CompositeToNurbCurve(0, model, 2, parts, tol, &part);
            if (rc == 0) *piece = static_cast<gdx_nurb_curve*>(part.entity);
            gdx__Discard(parts[0]);
            gdx__Discard(parts[1]);
        } else if (rc == 0 && n == 1) {
            *piece = parts[0];
        } else if (rc == 0) {
            // Neither part has length when the trim goes from the end to the start, such as 1 to 0
            // with sense 1 on [0, 1]; the piece is then a copy of the whole curve.
            void* copy = nullptr;
            rc = mda_DuplicateEntity2(0, model, const_cast<gdx_nurb_curve*>(base), &copy);
            *piece = static_cast<gdx_nurb_curve*>(copy);
        } else {
            // If the head fails after the tail was made, n is 1 and the tail is given back here.
            for (int i = 0; i < n; ++i) gdx__Discard(parts[i]);
        }
        *reverse = sense == 0;
        return rc;
    }
    *reverse = sense == 0 || t0 > t1;
    // The swap destroys the order of the ends, so reverse has to be worked out before it.
    if (t0 > t1) std::swap(t0, t1);
    GDX_OUT part{};
    if (const KXX_CODE rc = gdx_ExtractSubCurve(0, model, base, t0, t1, tol, &part)) return rc;
    *piece = static_cast<gdx_nurb_curve*>(part.entity);
    return 0;
}

KXX_CODE gdx__ConvertTrimNurbToNurbCurve(int options, MDA_PTR base, double t0, double t1, int sense,
                                         int model, GDX_OUT* out) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, base)) return rc;
    const auto* curve = lock.as<gdx_nurb_curve>();
    gdx_nurb_curve* piece = nullptr;
    bool reverse = false;
    if (const KXX_CODE rc = lock.close(
            gdx__TrimNurbPiece(curve, curve->closed, t0, t1, sense, model, &piece, &reverse), 0,
            118)) {
        gdx__Discard(piece);
        return rc;
    }
    return gdx__DeliverTrimPiece(options, piece, reverse, model, out);
}
