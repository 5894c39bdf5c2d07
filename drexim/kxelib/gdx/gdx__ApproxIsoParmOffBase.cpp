/*
 * Draws one iso-parameter line of an offset surface by sampling the surface evaluator between
 * start and end. The parameters are first brought into the surface's own range, then the line is
 * either subdivided against the chord test or stepped evenly. OffIsoPoint and OffIsoAdd share one
 * OffIsoLine, so evaluation and the stored parameters agree on which direction is held.
 */
#include "kxelib/gdx/gdx_approx_kinds.h"

namespace {
struct OffIsoLine {
    const void* surface;  // the offset surface itself
    int selector;
    double value;
    const double* b;  // its parameter rectangle umin, umax, vmin, vmax
};

KXX_CODE OffIsoPoint(const OffIsoLine& l, double t, double* P) {
    const double u = l.selector == 0 ? l.value : t, v = l.selector == 0 ? t : l.value;
    return gdx__EvalSurfacePnt(0, l.surface, u, v, P);
}

KXX_CODE OffIsoAdd(const OffIsoLine& l, const double* P, double t, double tol) {
    const double u = l.selector == 0 ? l.value : t, v = l.selector == 0 ? t : l.value;
    // The rectangle is stored as umin, umax, vmin, vmax but passed on as both minima followed by
    // both maxima, hence the order 0, 2, 1, 3.
    return gdx__AddApproxPointSurfParm(P, tol, u, v, l.b[0], l.b[2], l.b[1], l.b[3]);
}

}  // namespace

// A line of the offset surface whose record is given, sampled through its evaluator: chord
// subdivision under the tolerance method, else the settings' count of points.
KXX_CODE gdx__ApproxIsoParmOffBase(int options, const void* surface, double /*distance*/,
                                   int selector, double value, double start, double end) {
    double b[4];
    if (const KXX_CODE rc = gdx__GetSurfPBounds(0, surface, b)) return rc;
    const double* held = selector == 0 ? b : b + 2;
    const double* run = selector == 0 ? b + 2 : b;
    // Written as a negated comparison so that a NaN bound is refused too.
    for (const double x : b)
        if (!(std::fabs(x) < kGdxUnbounded)) return mpm__SetError(0, GDX_ENTITYNOTSUPPORTED, MPM_ERROR);
    if (options & 1) {
        value = gdx__FromNormalised(value, held[0], held[1]);
        start = gdx__FromNormalised(start, run[0], run[1]);
        end = gdx__FromNormalised(end, run[0], run[1]);
    }
    const OffIsoLine l{surface, selector, value, b};
    const gdx_approx_data* ws = gdx__ApproxData;
    double A[3];
    if (const KXX_CODE rc = OffIsoPoint(l, start, A)) return rc;
    if (ws->method == GDX_APPROX_CHORD) {
        const auto eval = [&l](double t, double* Q) { return OffIsoPoint(l, t, Q); };
        const auto met = [&](double ta, double tb, const double* Pa, const double* Pb, double* tm,
                             double* Pm) { return gdx__MidChordMet(eval, ta, tb, Pa, Pb, tm, Pm); };
        const auto add = [&](const double* P, double t) { return OffIsoAdd(l, P, t, ws->tolerance); };
        constexpr int kPieces = 8;  // keeps the midpoint test from being fooled by a closed line
        double ta = start, B[3];
        for (int i = 1; i <= kPieces; ++i) {
            // The last piece takes end itself, not a rounded product. From 0 to 4 the pieces end
            // at 0.5, 1.0 and so on up to 4.
            const double tb = i == kPieces ? end : start + (end - start) * i / kPieces;
            if (const KXX_CODE rc = OffIsoPoint(l, tb, B)) return rc;
            // Neither ta nor A is set again in this loop, so the next piece starts from what
            // gdx__SubDivPiece leaves in them.
            if (const KXX_CODE rc = gdx__SubDivPiece(met, add, &ta, tb, A, B)) return rc;
        }
        // B still holds the point at end from the final piece.
        return OffIsoAdd(l, B, end, ws->tolerance);
    }
    if (const KXX_CODE rc = OffIsoAdd(l, A, start, 0.0)) return rc;
    // At least two points keep the divisor n - 1 above zero; n = 4 over 0 to 3 gives 0, 1, 2, 3.
    const int n = std::max(2, ws->method == GDX_APPROX_PER_SEG ? ws->settings->pnts_per_seg
                                                               : ws->settings->num_of_pnts);
    for (int i = 1; i < n; ++i) {
        const double t = i == n - 1 ? end : start + (end - start) * i / (n - 1);
        double P[3];
        if (const KXX_CODE rc = OffIsoPoint(l, t, P)) return rc;
        if (const KXX_CODE rc = OffIsoAdd(l, P, t, 0.0)) return rc;
    }
    return 0;
}
