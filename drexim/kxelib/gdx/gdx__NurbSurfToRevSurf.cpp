/*
 * Turns a rational NURBS surface into a surface of revolution by finding which family of
 * iso-curves is circular. The corner P and some mid-edge points show which edges have shrunk to a
 * point; that picks one iso-curve as generatrix and one across it as circle, whose normal and
 * sweep give the axis direction and the angle. GdxIsoCurves owns the extracted curves, so a
 * generatrix that goes into the new entity must first be taken out of it.
 */
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_recog_int.h"

namespace {
// What the circle test reads off an iso-curve recognised as an arc.
struct GdxCircle {
    bool is = false;
    double centre[3] = {}, normal[3] = {0, 0, 1}, sweep = 0.0;
};

// The iso-curves made on the way; those not kept are deleted on every way out.
class GdxIsoCurves {
  public:
    GdxIsoCurves(const gdx_nurb_surf* s, int model) : s_(s), model_(model) {}
    ~GdxIsoCurves() {
        for (const MDA_PTR c : made_)
            if (c != 0) gdx_DeleteEntity(0, c);
    }
    GdxIsoCurves(const GdxIsoCurves&) = delete;
    GdxIsoCurves& operator=(const GdxIsoCurves&) = delete;
    // The curve at u = at (u_held) or v = at, entered in the model.
    KXX_CODE At(bool u_held, double at, MDA_PTR* curve) {
        GDX_OUT out{};
        if (const KXX_CODE rc = gdx_ExtractNurbIsoCurve(
                GDX_CONVERT_ENTER | (u_held ? GDX_ISO_U_FIXED : 0), s_, model_, at, &out))
            return rc;
        made_.push_back(out.db_ptr);
        *curve = out.db_ptr;
        return 0;
    }
    void Keep(MDA_PTR c) {
        for (MDA_PTR& m : made_)
            if (m == c) m = 0;
    }
    // The recognised curve is a loose entity, read and then freed here. A curve that is not an arc
    // is no error: it returns 0 with is set to false, so callers must test both.
    KXX_CODE Circle(MDA_PTR curve, GdxCircle* c) {
        GDX_OUT out{};
        if (const KXX_CODE rc =
                gdx__NurbCurveToCurve(0, curve, gdx_Tol(MODEL_SPACE_PNT_TOL), model_, &out))
            return rc;
        c->is = gdx__EntityTF(out.entity) == GDX_ARC_TF;
        if (c->is) {
            const auto* arc = static_cast<const gdx_arc*>(out.entity);
            // An arc is kept in its own plane at height z_depth, so centre and normal become
            // model-space values only once its matrix is applied; with no matrix they already are.
            const double local[3] = {arc->center[0], arc->center[1], arc->z_depth};
            std::copy_n(local, 3, c->centre);
            c->normal[0] = c->normal[1] = 0.0, c->normal[2] = 1.0;
            if (arc->matrix != nullptr) {
                gdx_ApplyMatrix3D(0, 1, arc->matrix, local, c->centre);
                gdx_ApplyMatrix3D(GDX_MATRIX_VECTORS, 1, arc->matrix, c->normal, c->normal);
            }
            c->sweep = arc->end_angle - arc->start_angle;
        }
        mda_FreeEntity(0, out.entity);
        return 0;
    }

  private:
    const gdx_nurb_surf* s_;
    int model_;
    std::vector<MDA_PTR> made_;
};
}  // namespace

KXX_CODE gdx__NurbSurfToRevSurf(int options, int model, MDA_PTR surface, GDX_OUT* out) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    const auto* s = lock.as<gdx_nurb_surf>();
    // Polynomial curves cannot trace a circle exactly, so a non-rational surface is refused
    // without any sampling.
    if (!s->rational) return lock.close(gdx__NotOfForm(options, GDX_NURBNOTREVOLVE));
    const double ua = s->u_bounds[0], ub = s->u_bounds[1], va = s->v_bounds[0],
                 vb = s->v_bounds[1];
    const double um = 0.5 * (ua + ub), vm = 0.5 * (va + vb), eps = gdx_Tol(MODEL_SPACE_PNT_TOL);
    const auto S = [&](double u, double v, double* p) { gdx__RecogPoint(s, u, v, p); };
    // Edges are probed from a corner to their middle, not to the far corner, because the two ends
    // of a closed edge coincide.
    const auto apart = [&](double u0, double v0, double u1, double v1) {
        double a[3], b[3];
        S(u0, v0, a), S(u1, v1, b);
        return mth_GetDistance(3, a, b) > eps;
    };
    double P[3];
    S(ua, va, P);
    GdxIsoCurves iso(s, model);
    MDA_PTR circle_curve = 0, gen = 0;
    bool gen_in_u = true, reverse = false, pole = false;
    GdxCircle circle;
    KXX_CODE rc = 0;
    const auto not_revolved = [&] { return lock.close(gdx__NotOfForm(options, GDX_NURBNOTREVOLVE)); };
    // The circle of the other direction at the knot of the generatrix farthest from the axis
    // P -> Q (both ends of the generatrix on the axis).
    const auto widest = [&](const double* Q) -> KXX_CODE {
        double axis[3];
        mth_SubtractVector(3, Q, P, axis);
        mth_UnitizeVector(3, axis, axis);
        double best = -1.0, at = 0.0;
        if (const KXX_CODE rc2 = gdx__WithLock(gen, [&](const GdxLock& g) {
                const auto* c = g.as<gdx_nurb_curve>();
                // These indices span the curve's domain. For a semicircle of degree 2 with knots 0
                // 0 0 .5 .5 1 1 1, indices 2 to 5 are tried: both ends give distance 0 and .5
                // gives the radius, so the circle is cut at the equator.
                for (int i = c->degree; i <= c->num_of_knots - c->degree - 1; ++i) {
                    double p[3], foot[3], d = 0.0;
                    if (const KXX_CODE e = gdx__EvalNurbCurveDerivs(0, c, c->knots[i], 0, p))
                        return e;
                    mth_GetVectorRadPoint(P, axis, p, &d, foot);
                    if (d > best) best = d, at = c->knots[i];
                }
                return KXX_CODE{0};
            }))
            return rc2;
        return iso.At(gen_in_u, at, &circle_curve);
    };
    // Used once the edge through P has shrunk to a point, which puts P on the axis. The opposite
    // edge serves as circle if it has extent; otherwise it is a second pole and widest looks
    // between the two. gen and gen_in_u must be set before the call, as widest reads both.
    const auto pole_circle = [&](double u_far, double v_far, double u_mid, double v_mid,
                                 bool circle_u_held, double circle_at) -> KXX_CODE {
        pole = true;
        if (apart(u_far, v_far, u_mid, v_mid)) return iso.At(circle_u_held, circle_at, &circle_curve);
        double Q[3];
        S(u_far, v_far, Q);
        return widest(Q);
    };
    if (apart(ua, va, um, va)) {
        MDA_PTR Cu = 0;
        GdxCircle cu;
        if ((rc = iso.At(false, va, &Cu)) || (rc = iso.Circle(Cu, &cu))) return lock.close(rc);
        if (cu.is) {
            if (apart(ua, va, ua, vm)) {
                MDA_PTR Cv = 0;
                GdxCircle cv;
                if ((rc = iso.At(true, ua, &Cv)) || (rc = iso.Circle(Cv, &cv))) return lock.close(rc);
                if (!cv.is) {
                    circle_curve = Cu, gen = Cv, gen_in_u = false, reverse = true;
                } else if (!apart(ua, vb, um, vb)) {
                    // The edge v = vb is a point, so u turns about the axis and v runs to a pole;
                    // no third section is needed to tell.
                    circle_curve = Cu, gen = Cv, gen_in_u = false;
                } else {
                    MDA_PTR Cw = 0;
                    GdxCircle cw;
                    // Both edges are arcs, so a second section in v decides. On a surface closed
                    // in v, vb would repeat va, hence the middle.
                    if ((rc = iso.At(false, s->v_closed ? vm : vb, &Cw)) ||
                        (rc = iso.Circle(Cw, &cw)))
                        return lock.close(rc);
                    if (!cw.is) return not_revolved();
                    // Turning about Cu's axis keeps the sections in parallel planes, whereas a
                    // tube circle carried round tilts with the turn: normals (0,1,0) and (0,-1,0)
                    // half a turn apart differ by 2 and make Cu the generatrix.
                    bool coaxial = true;
                    for (int k = 0; k < 3; ++k)
                        coaxial = coaxial && std::fabs(cu.normal[k] - cw.normal[k]) <= 1e-13;
                    if (coaxial)
                        circle_curve = Cu, gen = Cv, gen_in_u = false, reverse = true;
                    else
                        circle_curve = Cv, gen = Cu, gen_in_u = true;
                }
            } else {
                gen = Cu, gen_in_u = true;
                rc = pole_circle(ub, vb, ub, vm, true, ub);
            }
        } else if (apart(ua, va, ua, vm)) {
            gen = Cu, gen_in_u = true;
            rc = iso.At(true, ua, &circle_curve);
        } else {
            gen = Cu, gen_in_u = true;
            rc = pole_circle(ub, va, ub, vm, true, ub);
        }
    } else {
        if ((rc = iso.At(true, ua, &gen))) return lock.close(rc);
        gen_in_u = false;
        rc = pole_circle(ua, vb, um, vb, false, vb);
    }
    if (rc == 0) rc = iso.Circle(circle_curve, &circle);
    if (rc != 0) return lock.close(rc);
    if (!circle.is) return not_revolved();
    if (reverse) gdx_ReverseCurve(0, gen);
    if (options & GDX_RECOG_CURVE_KINDS) {
        GDX_OUT own{};
        rc = gdx_ConvertNurbCurveToCurve(GDX_CONVERT_ENTER | (options & GDX_RECOGNISE_SPLINE), gen,
                                         model, eps, &own);
        if (rc != 0) return lock.close(rc);
        gen = own.db_ptr;  // the NURBS generatrix goes with the other iso-curves
    } else {
        iso.Keep(gen);
    }
    void* e = nullptr;
    if ((rc = mda_MallocEntity2(0, model, GDX_REV_SURF_TF, &e))) {
        // Neither branch above leaves gen with iso, so it has to be deleted by hand here.
        gdx_DeleteEntity(0, gen);
        return lock.close(rc);
    }
    auto* r = static_cast<gdx_rev_surf*>(e);
    mda_SetOrigDbptr(1, r, s->hdr.orig_db_ptr);
    std::copy_n(pole ? P : circle.centre, 3, r->revolve_pnt);
    std::copy_n(circle.normal, 3, r->revolve_vec);
    // Angles are measured from the generatrix, so the range starts at 0 whatever the arc's own
    // start angle was.
    r->start_angle = 0.0, r->end_angle = circle.sweep;
    r->gen_curve = gen;
    return lock.close(gdx__RecogDeliverSurface(options, r, {gen}, out));
}
