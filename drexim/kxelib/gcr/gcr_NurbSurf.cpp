#include <climits>
#include <cmath>

#include "kxelib/gcr/gcr_int.h"
#include "kxelib/gdx/gdx_surface.h"

namespace {
constexpr const char* kNurbSurfName = "gcr_NurbSurf";

// The arrays handed over and not yet taken by the surface.
struct NurbSurfHanded {
    double** ctrl_pts;
    double* u_knots;
    double* v_knots;
    void Free() {
        gcr__FreeBlock(ctrl_pts, MDA_FREE_ARRAY);
        gcr__FreeBlock(u_knots);
        gcr__FreeBlock(v_knots);
        ctrl_pts = nullptr, u_knots = v_knots = nullptr;
    }
};

// Knots i + 1 >= i over the whole vector (a value that is not a number fails too).
bool gcr__KnotsAscend(const double* knots, int count) {
    for (int i = 0; i + 1 < count; ++i)
        if (!(knots[i + 1] >= knots[i])) return false;
    return true;
}

// The knot count n + degree + 1 (and the order) must be an int the record can hold.
bool gcr__KnotCountFits(int degree, int n) {
    return static_cast<long long>(n) + degree + 1 <= INT_MAX;
}

KXX_CODE gcr__CheckNurbSurfInput(int p, int q, int nu, int nv, const double* uk,
                                 const double* vk) {
    if (p <= 0 || !gcr__KnotCountFits(p, nu)) return gcr__Fail(GCR_NURB_U_DEGREE);
    if (q <= 0 || !gcr__KnotCountFits(q, nv)) return gcr__Fail(GCR_NURB_V_DEGREE);
    if (nu <= 1) return gcr__Fail(GCR_NURB_U_CTRL_PNTS);
    if (nv <= 1) return gcr__Fail(GCR_NURB_V_CTRL_PNTS);
    if (uk != nullptr && !gcr__KnotsAscend(uk, nu + p + 1)) return gcr__Fail(GCR_NURB_KNOTS);
    if (vk != nullptr && !gcr__KnotsAscend(vk, nv + q + 1)) return gcr__Fail(GCR_NURB_KNOTS);
    return 0;
}

// Without checks a direction must still leave a knot vector to read or make: a count below one,
// a negative degree, or degree 0 with knots to generate would run past the arrays.
KXX_CODE gcr__CheckNurbSurfShape(int p, int q, int nu, int nv, bool make_u, bool make_v) {
    if (p < 0 || (make_u && p == 0) || !gcr__KnotCountFits(p, nu))
        return gcr__Fail(GCR_NURB_U_DEGREE);
    if (q < 0 || (make_v && q == 0) || !gcr__KnotCountFits(q, nv))
        return gcr__Fail(GCR_NURB_V_DEGREE);
    if (nu < 1) return gcr__Fail(GCR_NURB_U_CTRL_PNTS);
    if (nv < 1) return gcr__Fail(GCR_NURB_V_CTRL_PNTS);
    return 0;
}

// Every weight must be positive; weights equal within ZERO_TOL are divided out.
KXX_CODE gcr__NurbSurfWeights(gdx_nurb_surf* s, double** P) {
    const int nu = s->num_of_u_ctrl_pts, nv = s->num_of_v_ctrl_pts;
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i)
            if (!(P[j][4 * i + 3] > 0.0)) return gcr__Fail(GCR_NURB_WEIGHT_ZERO);
    const double w0 = P[0][3];
    bool uniform = true;
    for (int j = 0; j < nv && uniform; ++j)
        for (int i = 0; i < nu && uniform; ++i)
            uniform = std::fabs(P[j][4 * i + 3] - w0) <= gdx_Tol(ZERO_TOL);
    s->rational = uniform ? 0 : 1;
    if (uniform && w0 != 1.0)
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                double* pt = &P[j][4 * i];
                pt[0] /= w0, pt[1] /= w0, pt[2] /= w0, pt[3] = 1.0;
            }
    return 0;
}

// Knots of a chain of Bezier pieces: order zeros, then 1, 2, ... degree times each inside, then
// order copies of the next integer. Counts whose inside is not a multiple of the degree get the
// last inner value fewer times.
void gcr__BezierChainKnots(int p, int count, double* knots) {
    const int order = p + 1;
    const int inner_end = count - order;
    int pos = 0;
    for (; pos < order && pos < count; ++pos) knots[pos] = 0.0;
    double value = 0.0;
    while (pos < inner_end) {
        value += 1.0;
        for (int k = 0; k < p && pos < inner_end; ++k) knots[pos++] = value;
    }
    value += 1.0;
    for (int k = inner_end > order ? inner_end : order; k < count; ++k) knots[k] = value;
}

// One direction's knots (taken or made) and bounds.
KXX_CODE gcr__NurbSurfDir(gdx_nurb_surf* s, bool checks, int p, int n, double*& given,
                          const double* bounds, double*& knots, double* stored_bounds) {
    const int count = n + p + 1;
    KXX_CODE rc = 0;
    if (given != nullptr) {
        rc = mda_AddMemory(0, s, given, &knots);
        if (rc != 0) return rc;
        given = nullptr;
    } else {
        rc = mda_Malloc(0, s, sizeof(double) * static_cast<std::size_t>(count), &knots);
        if (rc != 0) return rc;
        gcr__BezierChainKnots(p, count, knots);
    }
    stored_bounds[0] = bounds != nullptr ? bounds[0] : knots[p];
    stored_bounds[1] = bounds != nullptr ? bounds[1] : knots[n];
    if (checks && !(stored_bounds[1] >= stored_bounds[0])) return gcr__Fail(GCR_NURB_BOUNDS);
    return 0;
}

// Ends not clamped: one of knots 1 to p differs from knot 0, or one of the last p from knot n.
char gcr__Unclamped(const double* K, int p, int n) {
    for (int k = 1; k <= p; ++k)
        if (K[k] != K[0] || K[n + k] != K[n]) return 1;
    return 0;
}

// The knot repairs, each change reported; construction goes on.
KXX_CODE gcr__RepairSurfKnots(gdx_nurb_surf* s) {
    const auto report = [](int changed) {
        if (changed) mpm__SetError(0, GCR_MODIFIED_KNOTS, MPM_ERROR);
    };
    const double tol = gdx_Tol(KNOT_TOL);
    int changed = 0;
    if (const KXX_CODE rc =
            gdx_MakeKnotsEqual(0, s->num_of_u_knots, s->u_knots, s->u_bounds, tol, &changed))
        return rc;
    report(changed);
    changed = 0;
    if (const KXX_CODE rc =
            gdx_MakeKnotsEqual(0, s->num_of_v_knots, s->v_knots, s->v_bounds, tol, &changed))
        return rc;
    report(changed);
    changed = 0;
    if (const KXX_CODE rc = gdx_ForceCleanEndKnotsNurbSurf(0, s, &changed)) return rc;
    report(changed);
    changed = 0;
    if (const KXX_CODE rc = gdx_RemoveMultKnotsSurface(0, s, &changed)) return rc;
    report(changed);
    return 0;
}
}  // namespace

KXX_CODE gcr_NurbSurf(int options, MDA_PTR orig, int u_degree, int v_degree, int form, int nu,
                      int nv, double** ctrl_pts, double* u_knots, double* v_knots,
                      const double* u_bounds, const double* v_bounds, int model, MDA_PTR* out) {
    *out = 0;
    const bool checks = !(options & GCR_NO_CHECKS);
    const bool knots_given = u_knots != nullptr || v_knots != nullptr;
    NurbSurfHanded handed{ctrl_pts, u_knots, v_knots};
    KXX_CODE rc = gcr__CheckModel(options, model);
    if (rc == 0 && checks)
        rc = gcr__CheckNurbSurfInput(u_degree, v_degree, nu, nv, u_knots, v_knots);
    if (rc == 0 && !checks)
        rc = gcr__CheckNurbSurfShape(u_degree, v_degree, nu, nv, u_knots == nullptr,
                                     v_knots == nullptr);
    // The weights are read whatever the options.
    if (rc == 0 && ctrl_pts == nullptr) rc = gcr__Fail(GCR_NULL_MEMPTR);
    gdx_nurb_surf* s = nullptr;
    if (rc == 0) rc = gcr__New(model, GDX_NURB_SURF_TF, &s);
    if (rc != 0) {
        handed.Free();
        return rc;
    }
    const auto fail = [&](KXX_CODE code, int line) {
        handed.Free();
        return gcr__Discard(s, code, kNurbSurfName, line);
    };
    s->type = static_cast<char>(form >= 0 && form <= 12 ? form : 0);
    s->num_of_u_ctrl_pts = nu, s->num_of_v_ctrl_pts = nv;
    s->u_degree = u_degree, s->v_degree = v_degree;
    s->u_order = u_degree + 1, s->v_order = v_degree + 1;
    s->num_of_u_knots = nu + u_degree + 1, s->num_of_v_knots = nv + v_degree + 1;

    if ((rc = gcr__NurbSurfWeights(s, ctrl_pts)) != 0) return fail(rc, __LINE__);
    if ((rc = mda_AddMemory(MDA_ADD_ARRAY, s, ctrl_pts, &s->ctrl_pts)) != 0)
        return fail(rc, __LINE__);
    handed.ctrl_pts = nullptr;
    rc = gcr__NurbSurfDir(s, checks, u_degree, nu, handed.u_knots, u_bounds, s->u_knots,
                          s->u_bounds);
    if (rc == 0)
        rc = gcr__NurbSurfDir(s, checks, v_degree, nv, handed.v_knots, v_bounds, s->v_knots,
                              s->v_bounds);
    if (rc == 0) rc = gdx_SetNurbSurfClosedFlags(options, s, gdx_Tol(MODEL_SPACE_PNT_TOL));
    if (rc != 0) return fail(rc, __LINE__);
    s->u_periodic = gcr__Unclamped(s->u_knots, u_degree, nu);
    s->v_periodic = gcr__Unclamped(s->v_knots, v_degree, nv);
    s->u_coords = 4 * nu;
    s->u_order = u_degree + 1, s->v_order = v_degree + 1;
    if (checks && knots_given && (rc = gcr__RepairSurfKnots(s)) != 0) return fail(rc, __LINE__);
    return gcr__Enter(0, s, orig, kNurbSurfName, out);
}
