#include <algorithm>
#include <cmath>
#include <utility>

#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_iso_int.h"

namespace {
constexpr int kSubIsoProjectLimit = 10;

// A created curve owned by the extraction until it is handed on; deleted on every other way out.
class GdxSubIsoOwned {
  public:
    GdxSubIsoOwned() = default;
    GdxSubIsoOwned(const GdxSubIsoOwned&) = delete;
    GdxSubIsoOwned& operator=(const GdxSubIsoOwned&) = delete;
    ~GdxSubIsoOwned() { release(); }
    MDA_PTR* put() { return &ptr_; }
    MDA_PTR get() const { return ptr_; }
    MDA_PTR take() { return std::exchange(ptr_, 0); }
    // Deletes the curve now: 0, or CLEANUP_ERR when the store fails.
    KXX_CODE release() {
        if (ptr_ == 0) return 0;
        const MDA_PTR ptr = take();
        if (gdx_DeleteEntity(0, ptr) != 0)
            return gdx__CleanupError("gdx_ExtractSubIsoCurve", __LINE__);
        return 0;
    }

  private:
    MDA_PTR ptr_ = 0;
};

// The surface point at held parameter iso and running parameter t.
KXX_CODE gdx__SubIsoEvalAt(const void* surface, bool u_held, double iso, double t, double* point) {
    return gdx__EvalSurfacePnt(0, surface, u_held ? iso : t, u_held ? t : iso, point);
}

KXX_CODE gdx__SubIsoPointLine(MDA_PTR orig, int model, const double* P0, const double* P1,
                              MDA_PTR* out) {
    double pts[6];
    std::copy(P0, P0 + 3, pts);
    std::copy(P1, P1 + 3, pts + 3);
    const double d = std::hypot(P1[0] - P0[0], P1[1] - P0[1], P1[2] - P0[2]);
    return gcr_Polyline2(0, orig, d > gdx_Tol(MODEL_SPACE_PNT_TOL) ? 2 : 1, pts, model, out);
}

bool gdx__SubIsoIsPoint(MDA_PTR curve) {
    void* e = nullptr;
    if (mda_LockEntity(0, curve, &e) != 0) return false;
    const bool point = gdx__EntityTF(e) == GDX_POLYLINE_TF &&
                       static_cast<const gdx_polyline*>(e)->num_of_pnts == 1;
    mda_UnlockEntity(0, curve);
    return point;
}

KXX_CODE gdx__SubIsoProject(MDA_PTR curve, const double* point, double start, double* parm) {
    double foot[3];
    const KXX_CODE rc = gdx_ProjectPointCurve(GDX_PROJ_COARSE, curve, point, start,
                                              kSubIsoProjectLimit, foot, parm);
    // A projection short of convergence still holds the best foot.
    return rc == GDX_NOCONVERGE ? 0 : rc;
}

// The piece of the whole iso-curve C between the feet of P0 and P1, running along C with the
// given sense. Ends that straddle the seam of a closed C give a trim across the seam; only an end
// that landed on the far end of C's range is moved to the near one. Once round (whole) is all of
// the closed C from the foot of P0, whose ends meet.
KXX_CODE gdx__SubIsoTrimBetween(GdxSubIsoOwned& C, MDA_PTR orig, int model, const double* P0,
                                const double* P1, double start, int sense, bool whole,
                                MDA_PTR* out) {
    double s0 = 0, s1 = 0;
    if (const KXX_CODE rc = gdx__SubIsoProject(C.get(), P0, start, &s0)) return rc;
    if (const KXX_CODE rc = gdx__SubIsoProject(C.get(), P1, start, &s1)) return rc;
    const double ptol = gdx_Tol(PARM_SPACE_PNT_TOL);
    if (whole) {
        s1 = s0;
    } else if (std::fabs(s0 - s1) < ptol) {
        const double mid[3] = {(P0[0] + P1[0]) / 2, (P0[1] + P1[1]) / 2, (P0[2] + P1[2]) / 2};
        return gcr_Polyline2(0, orig, 1, mid, model, out);
    }
    double c[2];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, C.get(), c)) return rc;
    // Along the curve the piece runs from s0 up to s1 (sense 1) or down to s1 (sense 0).
    if (!whole && (sense != 0 ? s1 < s0 : s1 > s0)) {
        const double lo = sense != 0 ? c[0] : c[1], hi = sense != 0 ? c[1] : c[0];
        if (std::fabs(hi - s0) < ptol)
            s0 = lo;
        else if (std::fabs(s1 - lo) < ptol)
            s1 = hi;
    }
    MDA_PTR trim = 0;
    if (const KXX_CODE rc = gcr_TrimCurve(0, orig, sense, s0, s1, C.get(), model, &trim)) return rc;
    C.take();  // the trim owns the whole curve now
    GDX_OUT piece{};
    const KXX_CODE rc = gdx_ConvertTrimCurveToCurve(GDX_CONVERT_ENTER, trim, model, &piece);
    if (gdx_DeleteEntity(0, trim) != 0) {
        if (rc == 0) gdx_DeleteEntity(0, piece.db_ptr);
        return gdx__CleanupError("gdx_ExtractSubIsoCurve", __LINE__);
    }
    if (rc == 0) *out = piece.db_ptr;
    return rc;
}

// Hands the piece on, turned round when the range was given downwards; a piece that cannot be
// turned is deleted.
KXX_CODE gdx__SubIsoDeliver(KXX_CODE rc, bool reverse, MDA_PTR piece, MDA_PTR* result) {
    if (rc == 0 && reverse) rc = gdx_ReverseCurve(0, piece);
    if (rc == 0)
        *result = piece;
    else if (piece != 0 && gdx_DeleteEntity(0, piece) != 0)
        return gdx__CleanupError("gdx_ExtractSubIsoCurve", __LINE__);
    return rc;
}

KXX_CODE gdx__SubIsoOfTrim(int options, const gdx_rect_trim_surf* s, int model, double iso,
                           double t0, double t1, double tol, int count, MDA_PTR* result) {
    const bool u_held = (options & GDX_ISO_U_FIXED) != 0;
    const double ends_u[2] = {s->u0, s->u1}, ends_v[2] = {s->v0, s->v1};
    const double* r_ends = u_held ? ends_v : ends_u;
    const double* i_ends = u_held ? ends_u : ends_v;
    const MDA_PTR orig = s->hdr.orig_db_ptr;
    if (!(std::fabs(r_ends[0]) < kGdxUnbounded) || !(std::fabs(r_ends[1]) < kGdxUnbounded))
        return mpm__SetError(0, GDX_INVALID_PARM_RANGE, MPM_ERROR, orig);
    double b[4];
    int closed[2] = {0, 0};
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, s->surface, b)) return rc;
    if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, s->surface, &closed[0], &closed[1])) return rc;
    const int r_dir = u_held ? 1 : 0, i_dir = 1 - r_dir;
    const int r_sense = u_held ? s->v_sense : s->u_sense;
    const int i_sense = u_held ? s->u_sense : s->v_sense;
    double p = iso, a = t0, e = t1;
    gdx__ConvertTrimParmToParm(0, iso, closed[i_dir], i_sense, i_ends, b + 2 * i_dir, &p);
    gdx__ConvertTrimParmToParm(0, t0, closed[r_dir], r_sense, r_ends, b + 2 * r_dir, &a);
    gdx__ConvertTrimParmToParm(0, t1, closed[r_dir], r_sense, r_ends, b + 2 * r_dir, &e);
    if (!closed[r_dir])
        return gdx_ExtractSubIsoCurve(options, s->surface, model, p, a, e, tol, count, result);

    GdxSubIsoOwned C;
    GDX_OUT whole{};
    if (const KXX_CODE rc =
            gdx_ExtractIsoCurve(options | GDX_ISO_ENTER, s->surface, model, p, tol, count, &whole))
        return rc;
    *C.put() = whole.db_ptr;
    if (gdx__SubIsoIsPoint(C.get())) {
        *result = C.take();
        return 0;
    }
    double P0[3], P1[3];
    if (const KXX_CODE rc = gdx__SubIsoEvalAt(s, u_held, iso, std::min(t0, t1), P0)) return rc;
    if (const KXX_CODE rc = gdx__SubIsoEvalAt(s, u_held, iso, std::max(t0, t1), P1)) return rc;
    // A range once round the closed base has ends that meet: the whole iso-curve, not a point.
    const double period = b[2 * r_dir + 1] - b[2 * r_dir];
    const bool once_round = std::fabs(t1 - t0) >= period - gdx_Tol(PARM_SPACE_PNT_TOL);
    MDA_PTR piece = 0;
    KXX_CODE rc = gdx__SubIsoTrimBetween(C, orig, model, P0, P1, t0, r_sense, once_round, &piece);
    rc = gdx__SubIsoDeliver(rc, t0 > t1, rc == 0 ? piece : 0, result);
    if (const KXX_CODE rc2 = C.release(); rc2 != 0 && rc == 0) rc = rc2;
    return rc;
}

// The iso-curve C cut to [t0, t1] of the surface's own running parameter.
KXX_CODE gdx__SubIsoCutByParm(const void* surface, MDA_TF tf, bool u_held, GdxSubIsoOwned& C,
                              int model, double t0, double t1, MDA_PTR* result) {
    double a = std::min(t0, t1), b = std::max(t0, t1);
    if (tf == GDX_EXT_SURF_TF && !u_held && static_cast<const gdx_ext_surf*>(surface)->v_parm > 0) {
        // Normalised parameters of the generating curve.
        double c[2];
        if (const KXX_CODE rc = gdx_GetCurvePBounds(0, C.get(), c)) return rc;
        a = gdx__FromNormalised(a, c[0], c[1]);
        b = gdx__FromNormalised(b, c[0], c[1]);
    }
    GDX_OUT piece{};
    const KXX_CODE rc = gdx_ExtractSubCurveFromCurve(GDX_CONVERT_ENTER, C.get(), model, a, b,
                                                     gdx_Tol(MODEL_SPACE_PNT_TOL), &piece);
    return gdx__SubIsoDeliver(rc, t0 > t1, rc == 0 ? piece.db_ptr : 0, result);
}

// Iso-curves parametrised in their own way (ruled surfaces along u, offset surfaces): cut between
// the feet of the surface points at t0 and t1.
KXX_CODE gdx__SubIsoCutByProj(const void* surface, bool u_held, GdxSubIsoOwned& C, int model,
                              double iso, double t0, double t1, bool full, MDA_PTR orig,
                              MDA_PTR* result) {
    if (t0 > t1)
        if (const KXX_CODE rc = gdx_ReverseCurve(0, C.get())) return rc;
    int degenerate = 0;
    if (!full) {
        if (const KXX_CODE rc =
                gdx_CheckCurveDegenerate(0, C.get(), gdx_Tol(MODEL_SPACE_PNT_TOL), &degenerate))
            return rc;
    }
    if (full || degenerate) {
        *result = C.take();
        return 0;
    }
    double P0[3], P1[3];
    if (const KXX_CODE rc = gdx__SubIsoEvalAt(surface, u_held, iso, t0, P0)) return rc;
    if (const KXX_CODE rc = gdx__SubIsoEvalAt(surface, u_held, iso, t1, P1)) return rc;
    return gdx__SubIsoTrimBetween(C, orig, model, P0, P1, t0, 1, false, result);
}

KXX_CODE gdx__SubIso(int options, const void* surface, int model, double iso, double t0, double t1,
                     double tol, int count, MDA_PTR* result) {
    const bool u_held = (options & GDX_ISO_U_FIXED) != 0;
    const MDA_TF tf = gdx__EntityTF(surface);
    const MDA_PTR orig = static_cast<const MDA_ENTITY_HEADER*>(surface)->orig_db_ptr;
    double b[4];
    if (const KXX_CODE rc = gdx__GetSurfPBounds(0, surface, b)) return rc;
    const double* r = b + (u_held ? 2 : 0);
    const bool full = (t0 == r[0] && t1 == r[1]) || (t0 == r[1] && t1 == r[0]);

    const bool straight =
        tf == GDX_PLANE_TF || (u_held && (tf == GDX_RULED_SURF_TF || tf == GDX_EXT_SURF_TF ||
                                          tf == GDX_CYLINDER_TF || tf == GDX_CONE_TF));
    if (straight) {
        double P0[3], P1[3];
        if (const KXX_CODE rc = gdx__SubIsoEvalAt(surface, u_held, iso, t0, P0)) return rc;
        if (const KXX_CODE rc = gdx__SubIsoEvalAt(surface, u_held, iso, t1, P1)) return rc;
        return gdx__SubIsoPointLine(orig, model, P0, P1, result);
    }
    if (tf == GDX_RECT_TRIM_SURF_TF)
        return gdx__SubIsoOfTrim(options, static_cast<const gdx_rect_trim_surf*>(surface), model,
                                 iso, t0, t1, tol, count, result);
    // The whole iso-curve of an unbounded running direction has no ends to cut between.
    if (!(std::fabs(r[0]) < kGdxUnbounded) || !(std::fabs(r[1]) < kGdxUnbounded))
        return mpm__SetError(0, GDX_INVALID_PARM_RANGE, MPM_ERROR, orig);

    GdxSubIsoOwned C;
    GDX_OUT whole{};
    if (const KXX_CODE rc =
            gdx__ExtractIsoCurve(options | GDX_ISO_ENTER, surface, model, iso, tol, count, &whole))
        return rc;
    *C.put() = whole.db_ptr;
    if (gdx__SubIsoIsPoint(C.get())) {
        *result = C.take();
        return 0;
    }
    KXX_CODE rc = 0;
    switch (tf) {
        case GDX_NURB_SURF_TF:
        case GDX_SPLINE_SURF_TF:
        case GDX_REV_SURF_TF:
        case GDX_EXT_SURF_TF:
        case GDX_CYLINDER_TF:
        case GDX_CONE_TF:
        case GDX_SPHERE_TF:
        case GDX_TORUS_TF:
            rc = gdx__SubIsoCutByParm(surface, tf, u_held, C, model, t0, t1, result);
            break;
        default:
            rc = gdx__SubIsoCutByProj(surface, u_held, C, model, iso, t0, t1, full, orig, result);
            break;
    }
    if (const KXX_CODE rc2 = C.release(); rc2 != 0 && rc == 0) rc = rc2;
    return rc;
}
KXX_CODE ExtractSubIsoCurveBody(int options, MDA_PTR surface, int model, double iso, double t0,
                                double t1, double tol, int count, MDA_PTR* result) {
    // Parameters that are no finite numbers name no point of the surface.
    if (!std::isfinite(iso) || !std::isfinite(t0) || !std::isfinite(t1))
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    *result = 0;
    const KXX_CODE rc = gdx__WithLock(surface, [&](const GdxLock& lock) {
        return gdx__SubIso(options, lock.get(), model, iso, t0, t1, tol, count, result);
    });
    // A failed release of the surface hands nothing out.
    if (rc != 0 && *result != 0) {
        gdx_DeleteEntity(0, *result);
        *result = 0;
    }
    return rc;
}
}  // namespace

KXX_CODE gdx_ExtractSubIsoCurve(int options, MDA_PTR surface, int model, double iso, double t0,
                                double t1, double tol, int count, MDA_PTR* result) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return ExtractSubIsoCurveBody(options, surface, model, iso, t0, t1, tol, count, result);
    });
}
