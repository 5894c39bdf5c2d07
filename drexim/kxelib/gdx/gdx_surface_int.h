#pragma once
// Private helpers of the surface kernel.
#include <cmath>
#include <memory>
#include <span>

#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/mth/mth.h"

inline constexpr double kGdxTwoPi = 6.283185307179586;
inline constexpr double kGdxPi = 3.141592653589793;
inline constexpr double kGdxHalfPi = 1.5707963267948966;

// Y = unit(Z x X), the third axis of a frame (the last one asked for is kept).
void gdx__FrameSide(const double* Z, const double* X, double* Y);
// Frame of an analytic surface: X = ref_vec and Z = axis_vec as stored, Y = unit(Z x X).
struct GdxFrame {
    const double *C, *X, *Z;
    double Y[3];
    template <class S>
    explicit GdxFrame(const S* s) : C(s->center), X(s->ref_vec), Z(s->axis_vec) {
        gdx__FrameSide(Z, X, Y);
    }
};

// out = a A + b B + c C (vectors of three).
inline void gdx__Combine(double* out, double a, const double* A, double b, const double* B,
                         double c = 0.0, const double* C = nullptr) {
    for (int k = 0; k < 3; ++k) out[k] = a * A[k] + b * B[k] + (C != nullptr ? c * C[k] : 0.0);
}

// Zeroes the entries of total order from `from` to nd (no further than the array holds).
inline void gdx__ZeroSurfOrders(double* d, int from, int nd) {
    for (int o = from; o <= nd && o < kGdxSurfDerivRow; ++o)
        for (int j = 0; j <= o; ++j) {
            double* e = gdx_SurfDeriv(d, o - j, j);
            e[0] = e[1] = e[2] = 0.0;
        }
}

// Range test of a cylinder or cone: u over one turn, v up to the top, unbounded when top < 0.
inline KXX_CODE gdx__CheckAxialSurfRange(int options, double* u, double* v, double top) {
    const bool open = top < 0.0;
    return gdx__CheckSurfParmRange(options, u, v, 0.0, kGdxTwoPi, open ? -kGdxUnbounded : 0.0,
                                   open ? kGdxUnbounded : top);
}

// The base parameters of a rectangular trimmed surface's (u, v) (option 0x1: normalised).
KXX_CODE gdx__RectTrimToBase(int options, const gdx_rect_trim_surf* s, double* u, double* v);

// A parameter pair that is not a number lies in no range; the range checks would let it by.
inline KXX_CODE gdx__RefuseNaNParms(double u, double v) {
    if (std::isnan(u) || std::isnan(v)) return mpm__SetError(0, GDX_PARMOUTOFRANGE, MPM_ERROR);
    return 0;
}

// The curve parameter of an extruded surface's u and the factor of its derivatives: a bounded
// extrusion takes u normalised over the curve's range, an unbounded one the curve's own parameter.
inline KXX_CODE gdx__ExtCurveParm(const gdx_ext_surf* s, double u, double v, double* t,
                                  double* f) {
    if (const KXX_CODE rc = gdx__RefuseNaNParms(u, v)) return rc;
    *t = u, *f = 1.0;
    if (!(s->v_parm > 0.0)) return 0;
    if (const KXX_CODE rc = gdx__CheckParmRange(0, &u, 0.0, 1.0)) return rc;
    double r[2];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, s->gen_curve, r)) return rc;
    *t = gdx__FromNormalised(u, r[0], r[1]);
    *f = r[1] - r[0];
    return 0;
}

// A NURBS surface record whose counts agree: degrees within the limit, order = degree + 1, at least
// one span and as many knots as points plus order each way. Knot work on any other record would
// step outside its arrays.
inline bool gdx__NurbSurfCountsAgree(const gdx_nurb_surf* s) {
    const auto dir = [](int p, int order, int nk, int n) {
        return p >= 0 && p <= GDX_MAX_DEG && order == p + 1 && n >= order && nk == n + order;
    };
    return dir(s->u_degree, s->u_order, s->num_of_u_knots, s->num_of_u_ctrl_pts) &&
           dir(s->v_degree, s->v_order, s->num_of_v_knots, s->num_of_v_ctrl_pts);
}

// Degrees of a parametric spline surface that its patch evaluation can hold.
inline bool gdx__ParmSplDegreesFit(const gdx_spline_surf* s) {
    return s->u_degree >= 0 && s->u_degree <= GDX_MAX_DEG && s->v_degree >= 0 &&
           s->v_degree <= GDX_MAX_DEG;
}

// The patch of a parametric spline surface holding (u, v), and (u, v) itself, mapped from [0, 1]
// with option 0x1; a breakpoint belongs to the interval on its right, or with 0x4 / 0x8 to the
// one on its left. -1 when no interval of positive length holds the parameter.
inline void gdx__LocateParmSplPatch(int options, const gdx_spline_surf* s, double* u, double* v,
                                    int* iu, int* iv) {
    if (options & GDX_EVAL_NORMALISED) {
        *u = gdx__FromNormalised(*u, s->ubrkpt[0], s->ubrkpt[s->nusegs]);
        *v = gdx__FromNormalised(*v, s->vbrkpt[0], s->vbrkpt[s->nvsegs]);
    }
    *iu = gdx__SeqFindKnot(options & GDX_EVAL_LEFT, s->nusegs + 1, s->ubrkpt, *u);
    *iv = gdx__SeqFindKnot(options & GDX_KNOT_LEFT, s->nvsegs + 1, s->vbrkpt, *v);
}

// How an offset point treats its base's normal S_u x S_v (see gdx__OffsetPointFromDerivs).
enum class GdxOffNormal {
    kKeepSmall,  // analytic bases: a normal not above NORMAL_MAG_TOL is used as it is
    kDropSmall,  // a normal not above NORMAL_MAG_TOL gives the base point
    kUnitFirst,  // as kDropSmall, with S_u and S_v made unit first
    kRefuse,     // a normal not above 1e-13 fails with DEGEN_PARM
};
// The offset point at distance from the base point and first derivatives in d (a surface
// derivative array of order 1).
KXX_CODE gdx__OffsetPointFromDerivs(GdxOffNormal rule, const double* d, double distance,
                                    double* point);
// Room for a surface derivative array up to order 1 in each direction.
inline constexpr int kGdxOrder1Doubles = 3 * (kGdxSurfDerivRow + 2);
// The offset point from the base derivatives that eval(d) writes to order 1.
template <class Eval>
KXX_CODE gdx__OffsetPointOf(GdxOffNormal rule, double distance, double* point, Eval&& eval) {
    double d[kGdxOrder1Doubles];
    if (const KXX_CODE rc = eval(d)) return rc;
    return gdx__OffsetPointFromDerivs(rule, d, distance, point);
}

// Offset points of one base kind (locked by the caller) at distance, from the base's order-1
// derivatives; a failed base evaluation writes no point.
KXX_CODE gdx__EvalOffNurbSurfPnt(int options, const gdx_nurb_surf* s, double distance, double u,
                                 double v, double* point);
KXX_CODE gdx__EvalOffsetParmSplSurfPnt(int options, const gdx_spline_surf* s, double distance,
                                       double u, double v, double* point);
// One power-basis patch at local offsets (s, t) from its lower breakpoints.
void gdx__EvalOffParmSplPatchPnt(double*** patch, int p, int q, double distance, double s, double t,
                                 double* point);
KXX_CODE gdx__EvalOffsetRuledSurfPnt(int options, const gdx_ruled_surf* s, double distance,
                                     double u, double v, double* point);
KXX_CODE gdx__EvalOffsetRevSurfPnt(int options, const gdx_rev_surf* s, double distance, double u,
                                   double v, double* point);
KXX_CODE gdx__EvalOffsetExtSurfPnt(int options, const gdx_ext_surf* s, double distance, double u,
                                   double v, double* point);
KXX_CODE gdx__EvalOffsetOffsetSurfPnt(int options, const gdx_offset_surf* s, double distance,
                                      double u, double v, double* point);
KXX_CODE gdx__EvalOffsetPlanePnt(int options, const gdx_plane* s, double distance, double u,
                                 double v, double* point);
KXX_CODE gdx__EvalOffsetCylinderPnt(int options, const gdx_cylinder* s, double distance, double u,
                                    double v, double* point);
KXX_CODE gdx__EvalOffsetConePnt(int options, const gdx_cone* s, double distance, double u, double v,
                                double* point);
KXX_CODE gdx__EvalOffsetSpherePnt(int options, const gdx_sphere* s, double distance, double u,
                                  double v, double* point);
KXX_CODE gdx__EvalOffsetTorusPnt(int options, const gdx_torus* s, double distance, double u,
                                 double v, double* point);

// A NURBS surface in memory, freed with its blocks unless handed on.
struct GdxFreeSurf {
    void operator()(gdx_nurb_surf* s) const { mda_FreeEntity(0, s); }
};
using GdxSurfPtr = std::unique_ptr<gdx_nurb_surf, GdxFreeSurf>;

// New knot and net blocks for a NURBS surface, all had before any replaces the surface's own, so
// that a failure leaves the record as it was. A null knot block keeps the surface's. Freed here
// unless committed.
struct GdxSurfArrays {
    double* u_knots = nullptr;
    double* v_knots = nullptr;
    double** ctrl_pts = nullptr;
    GdxSurfArrays() = default;
    GdxSurfArrays(const GdxSurfArrays&) = delete;
    GdxSurfArrays& operator=(const GdxSurfArrays&) = delete;
    ~GdxSurfArrays() {
        if (u_knots != nullptr) mda_Free(0, nullptr, u_knots);
        if (v_knots != nullptr) mda_Free(0, nullptr, v_knots);
        if (ctrl_pts != nullptr) mda_Free(MDA_FREE_ARRAY, nullptr, ctrl_pts);
    }
};
// Blocks of nku and nkv knots (0: that direction keeps its own) and a net of nv rows of u_coords
// doubles, independent until committed; 0 or the store's code.
KXX_CODE gdx__NewSurfArrays(int nku, int nkv, int nv, int u_coords, GdxSurfArrays* a);
// Frees the surface's blocks that new ones replace and chains these through the surface's own
// fields, where paging and copies look for them. The caller sets the counts.
void gdx__CommitSurfArrays(gdx_nurb_surf* s, GdxSurfArrays* a);

// The revolved surface of a sub-surface: gen swept from 0 to sweep about the axis (pnt, vec) in
// the model, with the origin handle. gen, made on the way, is deleted when the surface cannot be
// made; a failed deletion becomes CLEANUP_ERR of the routine named.
KXX_CODE gdx__RevolvePiece(MDA_PTR orig, MDA_PTR gen, const double* pnt, const double* vec,
                           double sweep, int model, const char* routine, MDA_PTR* result);
// A circular arc from p1 about c, turning towards pm, over [0, sweep], in the model.
KXX_CODE gdx__ArcFromTowards(MDA_PTR orig, const double* p1, const double* c, const double* pm,
                             double radius, double sweep, int model, MDA_PTR* arc);
// The forward span of an angular range on a closed direction: from t0 across the seam when
// t1 < t0.
inline double gdx__ForwardSpan(double t0, double t1) {
    return t0 < t1 ? t1 - t0 : kGdxTwoPi - t0 + t1;
}
// The sub-surface extractor of a surface kind (the entry's dispatch, shared with the offset
// extractor, which hands it the base's kind).
KXX_CODE gdx__ExtractSubSurfaceOfKind(MDA_TF tf, MDA_PTR surface, int model, double u0, double u1,
                                      double v0, double v1, double tol, int* reparametrised,
                                      MDA_PTR* result);
// Whether a surface kind has a sub-surface extractor of its own.
inline bool gdx__HasSubSurfaceExtractor(MDA_TF tf) {
    switch (tf) {
        case GDX_NURB_SURF_TF:
        case GDX_SPLINE_SURF_TF:
        case GDX_REV_SURF_TF:
        case GDX_EXT_SURF_TF:
        case GDX_RULED_SURF_TF:
        case GDX_PLANE_TF:
        case GDX_CYLINDER_TF:
        case GDX_CONE_TF:
        case GDX_SPHERE_TF:
        case GDX_TORUS_TF:
        case GDX_OFFSET_SURF_TF:
        case GDX_RECT_TRIM_SURF_TF:
            return true;
        default:
            return false;
    }
}
// A copy of a curve (with what it references) entered in the model, or, unless whole, the copy's
// piece from t0 to t1 running forward with sense 1 (across the seam of a closed curve when
// t1 < t0), backward with sense 0.
KXX_CODE gdx__CopyCurvePiece(const void* curve, int model, bool whole, double t0, double t1,
                             MDA_PTR* piece, int sense = 1);
// The rectangle test of the sub-surface extractors: an empty range, a bound outside the surface's
// bounds (written to bounds), or a decreasing range in a direction that is not closed:
// BADSUBPARMS with the surface's handle.
KXX_CODE gdx__CheckSubRectangle(MDA_PTR surface, double u0, double u1, double v0, double v1,
                                double* bounds);

// A new NURBS surface in memory of the model with its knots and net (p, q degrees, nu x nv
// points, orders and u_coords set).
KXX_CODE gdx__NewNurbSurf(int model, int p, int q, int nu, int nv, gdx_nurb_surf** surface);
// Gives the surface the knots of one direction and a net of nu x nv points (4 doubles each, rows
// of nu one after another). Both blocks are taken before anything changes: a failure leaves the
// surface as it was.
KXX_CODE gdx__ReplaceNurbSurfArrays(gdx_nurb_surf* s, bool in_u, std::span<const double> knots,
                                    int nu, int nv, const double* net);
// Hands a surface built here to the caller, its origin set first (0: none).
KXX_CODE gdx__DeliverSurf(int options, MDA_PTR orig, gdx_nurb_surf* s, GDX_OUT* out);
// The knots of a full circle in quarters: 0, 0, 0, 1/4, 1/4, 1/2, 1/2, 3/4, 3/4, 1, 1, 1.
inline constexpr double kGdxCircleKnots[12] = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
// Knots 0, 0, 1, 1 and bounds (0, 1) of a degree-1 direction of two lines.
inline void gdx__LinearDirection(double* knots, double* bounds) {
    knots[0] = knots[1] = 0.0, knots[2] = knots[3] = 1.0;
    bounds[0] = 0.0, bounds[1] = 1.0;
}
// The cylinder and cone form: circles of r_base about centre and r_top about top, lines between.
KXX_CODE gdx__CircleSweepToNurbSurf(int options, int model, char form, const double* ref,
                                    double r_base, double r_top, const double* centre,
                                    const double* top, GDX_OUT* out);
// The tabulated-cylinder form of curve swept by vec (GDX_TABCYL_CURVE_IN_V: the curve in v), with
// the origin orig (0: none).
KXX_CODE gdx__SweepNurbCurve(int options, int model, const double* vec,
                             const gdx_nurb_curve* curve, MDA_PTR orig, GDX_OUT* out);

// The NURBS form of a referenced curve for the length of a conversion: a NURBS curve of the model
// is locked and read in place, any other kind converted into a curve in memory (degree 3 where
// it must be approximated) that goes with the holder.
class GdxNurbForm {
  public:
    explicit GdxNurbForm(GdxWhere where = GdxWhere::current()) : lock_(where) {}
    GdxNurbForm(const GdxNurbForm&) = delete;
    GdxNurbForm& operator=(const GdxNurbForm&) = delete;
    ~GdxNurbForm() { Drop(); }
    KXX_CODE Get(MDA_PTR curve, int model, double tol, int passes);
    gdx_nurb_curve* curve() const { return curve_; }
    // A copy in memory replaces a locked curve, so that it may be changed.
    KXX_CODE Own(int model);
    // 0, or CLEANUP_ERR when the curve's release fails.
    KXX_CODE Release() {
        const KXX_CODE rc = owned_ ? 0 : lock_.release();
        Drop();
        return rc;
    }

  private:
    void Drop() {
        if (owned_ && curve_ != nullptr) mda_FreeEntity(0, curve_);
        curve_ = nullptr, owned_ = false;
    }
    GdxLock lock_;
    gdx_nurb_curve* curve_ = nullptr;
    bool owned_ = false;
};
// Gives a conversion's result the origin orig: with force always, else only while it has none of
// its own; an entered result (GDX_CONVERT_ENTER) is locked for it and released as modified.
KXX_CODE gdx__SetResultOrig(int options, const GDX_OUT* result, MDA_PTR orig, bool force);
// Frees or deletes a result that a failure after its making leaves unwanted, with the parts of
// it that nothing else holds.
inline void gdx__DiscardResult(int options, const GDX_OUT& made) {
    if (options & GDX_CONVERT_ENTER)
        gdx_DeleteEntity(0, made.db_ptr);
    else
        gdx_FreeEntity(0, made.entity);
}
// The wrappers of the conversion to NURBS by kind: the entity's fields to its worker's arguments
// (the surface locked by the caller).
KXX_CODE gdx__ConvertExtSurfToNurbSurf(int options, const gdx_ext_surf* s, int model, double tol,
                                       int passes, GDX_OUT* out);
KXX_CODE gdx__ConvertRevSurfToNurbSurf(int options, const gdx_rev_surf* s, int model, double tol,
                                       int passes, GDX_OUT* out);
KXX_CODE gdx__ConvertRuledSurfToNurbSurf(int options, const gdx_ruled_surf* s, int model,
                                         double tol, int passes, GDX_OUT* out);
KXX_CODE gdx__ConvertPlaneToNurbSurf(int options, const gdx_plane* s, int model, GDX_OUT* out);
KXX_CODE gdx__ConvertOffsetSurfToNurbSrf(int options, const gdx_offset_surf* s, int model,
                                         double tol, int u_degree, int v_degree, int passes,
                                         GDX_OUT* out);
// A NURBS surface of the asked degrees within tol of s (option 0x8: a rational result allowed).
KXX_CODE gdx__ApproxNurbSurfWithNurb(int options, int model, const gdx_nurb_surf* s, double tol,
                                     int passes, int u_degree, int v_degree, GDX_OUT* out);
// The end of a wrapper: a failed release of its temporaries (cleanup) outranks the worker's
// status rc; a result made is given the origin orig (see gdx__SetResultOrig) and handed out, or
// discarded when anything failed.
KXX_CODE gdx__FinishConversion(int options, KXX_CODE rc, KXX_CODE cleanup, const GDX_OUT& made,
                               MDA_PTR orig, bool force, GDX_OUT* out);
