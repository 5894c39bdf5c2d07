// Curves lying on cylinders, spheres and a free-form NURBS surface converted into the surfaces'
// parameter space at one tolerance, against the reference library's projection of a curve onto a
// surface. Each case reports the largest distance of the parameter curves' images from the curve.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "bench/geom/kxe_session.h"
#include "kxelib/gdx/gdx.h"
#include "kxelib/gdx/gdx_parmspace.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"
#include "kxelib/mpm/mpm.h"

#ifdef VLK_BENCH_REFERENCE
#include <Geom2d_Curve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomProjLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Ax3.hxx>
#endif

namespace {
using std::numbers::pi;
// Cases describes four curves, and TheOurs turns them once into entities beside the three
// surfaces, in one model shared by the benchmarks. RefCurve and RefSurface rebuild the same
// geometry for the reference, the free-form curve being read back from our entity by RefArc. Each
// benchmark takes a case index, times the conversion alone, and afterwards maps samples of the
// parameter curves back through the surface and projects them onto the original curve to get the
// deviation. Centres, radii and the free-form net must agree between TheOurs, Cases and
// RefSurface.
constexpr double kTol = 1e-5;

// A rational quadratic arc over [0, 1]: knots, then control points (x, y, z, w).
struct Arc {
    // The points in net are plain, not multiplied by w; RefCurve uses them so, while TheOurs
    // multiplies when it fills a record.
    std::vector<double> knots, net;
    int degree = 2;
};
// Builds the arc with centre C and radius r from angle a0 to a1 in the plane of the unit vectors X
// and Y, one quadratic piece per segment. The optional affine is a 3 x 4 matrix by rows, applied
// to the points.
Arc MakeArc(const double* C, const double* X, const double* Y, double r, double a0, double a1,
            const double* affine = nullptr) {
    // At most a quarter turn per segment keeps the middle weights well above zero. From -1.0 to
    // 1.2 the ratio is 1.4, giving 2 segments; the 1e-9 stops rounding from adding a segment to an
    // exact quarter turn.
    const int segs = std::max(1, int(std::ceil(std::fabs(a1 - a0) / (pi / 2) - 1e-9)));
    const double d = (a1 - a0) / segs;
    Arc arc;
    arc.knots = {0, 0, 0};
    // Interior knots are doubled where segments meet. Two segments give 0 0 0 0.5 0.5 1 1 1: 8
    // knots for 5 points, as degree 2 requires.
    for (int k = 1; k < segs; ++k) arc.knots.insert(arc.knots.end(), {double(k) / segs, double(k) / segs});
    arc.knots.insert(arc.knots.end(), {1, 1, 1});
    const auto point = [&](double a, double scale, double w) {
        double p[3];
        for (int k = 0; k < 3; ++k) p[k] = C[k] + scale * r * (std::cos(a) * X[k] + std::sin(a) * Y[k]);
        if (affine != nullptr) {
            // A copy is needed because p is overwritten row by row while every row reads all three
            // old coordinates. The weights stay as they are, since an affine map of the poles maps
            // the whole rational curve.
            const double q[3] = {p[0], p[1], p[2]};
            for (int i = 0; i < 3; ++i)
                p[i] = affine[4 * i] * q[0] + affine[4 * i + 1] * q[1] + affine[4 * i + 2] * q[2] +
                       affine[4 * i + 3];
        }
        arc.net.insert(arc.net.end(), {p[0], p[1], p[2], w});
    };
    point(a0, 1, 1);
    for (int k = 0; k < segs; ++k) {
        // The middle point lies where the end tangents meet, and with weight cos(d / 2) the piece
        // is an exact circular arc. For d = 1.1 the point is pushed out by 1.173 and the weight is
        // 0.853.
        point(a0 + (k + 0.5) * d, 1 / std::cos(d / 2), std::cos(d / 2));
        point(a0 + (k + 1) * d, 1, 1);
    }
    return arc;
}

enum Kind { kCylinder, kSphere, kFreeForm };
struct Case {
    const char* name;
    Kind kind;
    Arc arc;  // empty for the free-form case: its curve is made on the surface
};
// The position in this list is the benchmark argument and also the index into Ours::curves, so the
// order matters, and a new case needs a wider DenseRange in both registrations.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = [] {
        const double O[3] = {0, 0, 2}, X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, Z[3] = {0, 0, 1};
        // M is a horizontal direction at 1 radian. In the plane of M and Z the angles pi/6 to 5
        // pi/6 pass pi/2, which is the pole (1, 2, 6) of the sphere.
        const double S[3] = {1, 2, 3}, M[3] = {std::cos(1.0), std::sin(1.0), 0};
        const double origin[3] = {0, 0, 0};
        // Sends the unit circle point at angle a to (2 cos a, 2 sin a, 2 + 0.5 cos(a - 1)), which
        // keeps distance 2 from the axis and so stays on the cylinder while its height varies.
        const double tilt[12] = {2, 0, 0, 0, 0, 2, 0, 0, 0.5 * std::cos(1.0), 0.5 * std::sin(1.0), 0, 2};
        return std::vector<Case>{
            {"cylinder arc across the seam", kCylinder, MakeArc(O, X, Y, 2, -1.0, 1.2)},
            {"cylinder tilted ellipse", kCylinder, MakeArc(origin, X, Y, 1, -1.0, 2.0, tilt)},
            {"sphere meridian through the pole", kSphere, MakeArc(S, M, Z, 3, pi / 6, 5 * pi / 6)},
            {"free-form NURBS surface, cubic through 101 of its points", kFreeForm, Arc{}},
        };
    }();
    return cases;
}

// The library started once with one model holding the surfaces and curves.
struct Ours {
    int model = 0;
    MDA_PTR cylinder = 0, sphere = 0, free_form = 0;
    // One entity per entry of Cases(), in the same order.
    std::vector<MDA_PTR> curves;
    MDA_PTR surface(Kind k) const {
        return k == kCylinder ? cylinder : k == kSphere ? sphere : free_form;
    }
};

// The free-form surface: bicubic over [0, 1] x [0, 1], 6 x 6 points on a wave.
constexpr int kNet = 6;
// For i = 0 to 9 this gives 0 0 0 0 1/3 2/3 1 1 1 1, the clamped cubic knots for 6 points.
double FreeFormKnot(int i) { return i < 4 ? 0.0 : i >= kNet ? 1.0 : (i - 3) / double(kNet - 3); }
void FreeFormPoint(int i, int j, double* p) {
    p[0] = 2.0 * i, p[1] = 1.5 * j, p[2] = 0.8 * std::sin(0.9 * i) * std::cos(0.7 * j);
}
// Everything is made on the first call and kept until the program ends. Benchmarks call this
// before their loop, so that the set-up is not timed.
const Ours& TheOurs() {
    static const Ours ours = [] {
        // Started once for the program's benchmarks, which share its model.
        static KxeSession session;
        Ours o;
        o.model = session.model();
        // Makes a cylinder or, for any other tf, a sphere, with its axis along z and angles
        // measured from x. Components not written here keep what the allocation gave them.
        const auto analytic = [&](MDA_TF tf, const double* c, double r) {
            void* e = nullptr;
            mda_MallocEntity2(0, o.model, tf, &e);
            if (tf == GDX_CYLINDER_TF) {
                auto* s = static_cast<gdx_cylinder*>(e);
                // The height of 5 covers the curves on the cylinder, which stay between z = 1.79
                // and 2.5.
                s->axis_vec[2] = 1, s->ref_vec[0] = 1, s->radius = r, s->top_parm = 5;
                std::copy(c, c + 3, s->center);
            } else {
                auto* s = static_cast<gdx_sphere*>(e);
                s->axis_vec[2] = 1, s->ref_vec[0] = 1, s->radius = r;
                std::copy(c, c + 3, s->center);
            }
            MDA_PTR p = 0;
            mda_CreateEntity(0, e, &p);
            return p;
        };
        // S and the radius 3 repeat the values in Cases and RefSurface; if they differed, the
        // meridian would no longer lie on the sphere.
        const double zero[3] = {0, 0, 0}, S[3] = {1, 2, 3};
        o.cylinder = analytic(GDX_CYLINDER_TF, zero, 2);
        o.sphere = analytic(GDX_SPHERE_TF, S, 3);
        {
            void* e = nullptr;
            mda_MallocEntity2(0, o.model, GDX_NURB_SURF_TF, &e);
            auto* s = static_cast<gdx_nurb_surf*>(e);
            s->u_degree = s->v_degree = 3, s->u_order = s->v_order = 4;
            s->num_of_u_knots = s->num_of_v_knots = kNet + 4;
            s->num_of_u_ctrl_pts = s->num_of_v_ctrl_pts = kNet, s->u_coords = 4 * kNet;
            mda_Malloc(0, s, sizeof(double) * (kNet + 4), &s->u_knots);
            mda_Malloc(0, s, sizeof(double) * (kNet + 4), &s->v_knots);
            for (int i = 0; i < kNet + 4; ++i) s->u_knots[i] = s->v_knots[i] = FreeFormKnot(i);
            // Six rows of 24 doubles, indexed by v first and then by 4 * i along u.
            mda_MallocArray(0, s, sizeof(double), &s->ctrl_pts, 2, kNet, 4 * kNet);
            for (int j = 0; j < kNet; ++j)
                for (int i = 0; i < kNet; ++i) {
                    FreeFormPoint(i, j, &s->ctrl_pts[j][4 * i]);
                    s->ctrl_pts[j][4 * i + 3] = 1;
                }
            s->u_bounds[1] = s->v_bounds[1] = 1;
            mda_CreateEntity(0, s, &o.free_form);
        }
        for (const Case& c : Cases()) {
            if (c.kind == kFreeForm) {
                std::vector<double> pts;
                for (int i = 0; i <= 100; ++i) {
                    const double f = i / 100.0;
                    double Q[3];
                    // The path runs from (0.1, 0.2) to (0.9, 0.8) in the surface's parameters,
                    // bent by the sine term: f = 0.5 gives (0.5, 0.6). It stays clear of the
                    // surface's edges.
                    gdx_EvalSurfacePnt(0, o.free_form, 0.1 + 0.8 * f,
                                       0.2 + 0.6 * f + 0.1 * std::sin(pi * f), Q);
                    pts.insert(pts.end(), Q, Q + 3);
                }
                gdx_nurb_curve* n = nullptr;
                // The curve is made to pass through points of the surface, but between them it
                // need not lie exactly on it, so the deviation of this case also contains that
                // gap.
                gdx_NurbCurveThruNPoints(0, o.model, pts.data(), 101, 4, nullptr, nullptr, 1, 1e-9,
                                         &n);
                MDA_PTR p = 0;
                mda_CreateEntity(0, n, &p);
                o.curves.push_back(p);
                continue;
            }
            void* e = nullptr;
            mda_MallocEntity2(0, o.model, GDX_NURB_CURVE_TF, &e);
            auto* n = static_cast<gdx_nurb_curve*>(e);
            const int np = static_cast<int>(c.arc.net.size() / 4);
            n->degree = 2, n->order = 3, n->rational = 1;
            n->num_of_knots = static_cast<int>(c.arc.knots.size()), n->num_of_ctrl_pts = np;
            mda_Malloc(0, n, sizeof(double) * c.arc.knots.size(), &n->knots);
            std::memcpy(n->knots, c.arc.knots.data(), sizeof(double) * c.arc.knots.size());
            mda_Malloc(0, n, sizeof(double) * 4 * np, &n->ctrl_pts);
            for (int i = 0; i < np; ++i) {
                const double w = c.arc.net[4 * i + 3];
                // The record holds weighted coordinates: a point with x = 2 and w = 0.85 is stored
                // as 1.7.
                for (int k = 0; k < 3; ++k) n->ctrl_pts[4 * i + k] = w * c.arc.net[4 * i + k];
                n->ctrl_pts[4 * i + 3] = w;
            }
            // The reference benchmark converts from 0 to 1 in every case, so the curve of a new
            // case needs this range too.
            n->bounds[0] = 0, n->bounds[1] = 1;
            MDA_PTR p = 0;
            mda_CreateEntity(0, n, &p);
            o.curves.push_back(p);
        }
        return o;
    }();
    return ours;
}

#ifdef VLK_BENCH_REFERENCE
Handle(Geom_BSplineCurve) RefCurve(const Arc& arc) {
    const int np = static_cast<int>(arc.net.size() / 4);
    TColgp_Array1OfPnt poles(1, np);
    TColStd_Array1OfReal weights(1, np);
    for (int i = 0; i < np; ++i) {
        poles.SetValue(i + 1, gp_Pnt(arc.net[4 * i], arc.net[4 * i + 1], arc.net[4 * i + 2]));
        weights.SetValue(i + 1, arc.net[4 * i + 3]);
    }
    std::vector<double> distinct;
    std::vector<int> mult;
    for (const double k : arc.knots) {
        // Collapses runs of equal knots: 0 0 0 0.5 0.5 1 1 1 becomes 0, 0.5, 1 with multiplicities
        // 3, 2, 3. Exact comparison works for the arcs because repeated knots come from the same
        // expression.
        if (!distinct.empty() && distinct.back() == k)
            ++mult.back();
        else
            distinct.push_back(k), mult.push_back(1);
    }
    TColStd_Array1OfReal knots(1, static_cast<int>(distinct.size()));
    TColStd_Array1OfInteger mults(1, static_cast<int>(distinct.size()));
    for (std::size_t i = 0; i < distinct.size(); ++i)
        knots.SetValue(int(i) + 1, distinct[i]), mults.SetValue(int(i) + 1, mult[i]);
    return new Geom_BSplineCurve(poles, weights, knots, mults, arc.degree);
}
Handle(Geom_Surface) RefSurface(Kind kind) {
    // Repeats centre, radius, axis and zero direction of the entity in TheOurs, so both libraries
    // start their angles at the same place.
    if (kind == kSphere)
        return new Geom_SphericalSurface(gp_Ax3(gp_Pnt(1, 2, 3), gp::DZ(), gp::DX()), 3);
    if (kind == kCylinder) return new Geom_CylindricalSurface(gp_Ax3(gp::Origin(), gp::DZ(), gp::DX()), 2);
    TColgp_Array2OfPnt poles(1, kNet, 1, kNet);
    for (int i = 0; i < kNet; ++i)
        for (int j = 0; j < kNet; ++j) {
            double p[3];
            FreeFormPoint(i, j, p);
            poles.SetValue(i + 1, j + 1, gp_Pnt(p[0], p[1], p[2]));
        }
    TColStd_Array1OfReal knots(1, kNet - 2);
    TColStd_Array1OfInteger mults(1, kNet - 2);
    // Four distinct knots, FreeFormKnot(3) to FreeFormKnot(6), that is 0, 1/3, 2/3 and 1, with
    // multiplicities 4, 1, 1, 4.
    for (int i = 0; i < kNet - 2; ++i)
        knots.SetValue(i + 1, FreeFormKnot(i + 3)), mults.SetValue(i + 1, i == 0 || i == kNet - 3 ? 4 : 1);
    return new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
}
// The curve of a case as the reference library holds it: the free-form case's from our entity.
Arc RefArc(const Case& c, MDA_PTR curve) {
    if (c.kind != kFreeForm) return c.arc;
    void* e = nullptr;
    // The record is reached through the lock, so everything needed is copied into arc before the
    // unlock.
    mda_LockEntity(0, curve, &e);
    const auto* n = static_cast<const gdx_nurb_curve*>(e);
    Arc arc;
    arc.degree = n->degree;
    arc.knots.assign(n->knots, n->knots + n->num_of_knots);
    for (int i = 0; i < n->num_of_ctrl_pts; ++i) {
        const double* q = n->ctrl_pts + 4 * i;
        // Divides the weight out, because RefCurve expects plain points.
        arc.net.insert(arc.net.end(), {q[0] / q[3], q[1] / q[3], q[2] / q[3], q[3]});
    }
    mda_UnlockEntity(0, curve);
    return arc;
}
#endif

// The largest distance of the images of our parameter curves from the curve.
double OurDeviation(const Case& c, MDA_PTR curve) {
    const Ours& o = TheOurs();
    const MDA_PTR surface = o.surface(c.kind);
    GDX_OUT* out = nullptr;
    int count = 0;
    double dev = 0;
    // A failed conversion is reported as -1, which cannot be mistaken for a distance.
    if (gdx_ModelCurveToParmSpace(0, o.model, surface, curve, kTol, 10, 3, &out, &count, &dev) != 0)
        return -1;
    double worst = 0;
#ifdef VLK_BENCH_REFERENCE
    GeomAPI_ProjectPointOnCurve proj;
    Handle(Geom_BSplineCurve) ref = RefCurve(RefArc(c, curve));
#endif
    // A conversion may return several parameter curves; each is sampled at 501 parameters, ends
    // included, and the worst sample of all is kept.
    for (int i = 0; i < count; ++i) {
        auto* p = static_cast<gdx_nurb_curve*>(out[i].entity);
        for (int k = 0; k <= 500; ++k) {
            // The evaluator writes three coordinates even for a curve in the parameter plane,
            // hence uv[3]; the third is not used.
            double uv[3], S[3];
            gdx__EvalNurbCurveDerivs(0, p, p->bounds[0] + (p->bounds[1] - p->bounds[0]) * k / 500, 0, uv);
            gdx_EvalSurfacePnt(0, surface, uv[0], uv[1], S);
#ifdef VLK_BENCH_REFERENCE
            proj.Init(gp_Pnt(S[0], S[1], S[2]), ref);
            // Samples for which the projection finds no foot are left out. Distances are measured
            // by the reference library, so in a build without it worst stays 0.
            if (proj.NbPoints() > 0) worst = std::max(worst, proj.LowerDistance());
#endif
        }
        mda_FreeEntity(0, p);
    }
    // The caller owns the array as well as the entities in it, and the entities have to go first
    // because the array holds their pointers.
    std::free(out);
    return worst;
}

void BM_ParameterCurves_Ours(benchmark::State& state) {
    const Ours& o = TheOurs();
    const Case& c = Cases()[state.range(0)];
    const MDA_PTR surface = o.surface(c.kind);
    for (auto _ : state) {
        // Reset on each pass, so the release below never sees pointers from the pass before.
        GDX_OUT* out = nullptr;
        int count = 0;
        double dev = 0;
        gdx_ModelCurveToParmSpace(0, o.model, surface, o.curves[state.range(0)], kTol, 10, 3, &out,
                                  &count, &dev);
        for (int i = 0; i < count; ++i) mda_FreeEntity(0, out[i].entity);
        std::free(out);
    }
    state.SetLabel(c.name);
    // Converts once more after the loop, so that the sampling does not enter the time.
    state.counters["deviation"] = OurDeviation(c, o.curves[state.range(0)]);
}
BENCHMARK(BM_ParameterCurves_Ours)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

#ifdef VLK_BENCH_REFERENCE
void BM_ParameterCurves_Reference(benchmark::State& state) {
    const Case& c = Cases()[state.range(0)];
    Handle(Geom_BSplineCurve) curve = RefCurve(RefArc(c, TheOurs().curves[state.range(0)]));
    Handle(Geom_Surface) surface = RefSurface(c.kind);
    Handle(Geom2d_Curve) result;
    for (auto _ : state) {
        // Curve2d takes the tolerance by reference and can write to it, so each pass starts again
        // from kTol.
        double tol = kTol;
        result = GeomProjLib::Curve2d(curve, 0.0, 1.0, surface, tol);
        benchmark::DoNotOptimize(result);
    }
    // Stays -1 if the reference returned no curve, the same sign of failure as in OurDeviation.
    double worst = -1;
    if (!result.IsNull()) {
        worst = 0;
        GeomAPI_ProjectPointOnCurve proj;
        const double a = result->FirstParameter(), b = result->LastParameter();
        for (int k = 0; k <= 500; ++k) {
            // Uses the result's own parameter range, with the same 501 samples as for our curves,
            // so that the two deviations are comparable.
            const gp_Pnt2d uv = result->Value(a + (b - a) * k / 500);
            proj.Init(surface->Value(uv.X(), uv.Y()), curve);
            if (proj.NbPoints() > 0) worst = std::max(worst, proj.LowerDistance());
        }
    }
    state.SetLabel(c.name);
    state.counters["deviation"] = worst;
}
BENCHMARK(BM_ParameterCurves_Reference)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
#endif
}  // namespace
