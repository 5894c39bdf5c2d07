// Linear approximation at one chord tolerance: a cubic NURBS curve of 50 control points against
// the reference library's tangential deflection, and a bicubic NURBS surface of 12 x 12 control
// points as facets against its incremental mesh of the same surface as a face. Counters give the
// points each makes and the largest chord deviation found by dense sampling. A sphere, a torus
// and a surface of revolution as facets at one chord tolerance against the reference library's
// incremental mesh of the same faces: time, points and triangles of each. Trimmed faces (a plane
// with a square hole, a tube with a hole, a sphere cap, a bicubic surface with a round hole) as
// facets at one chord tolerance against the reference library's incremental mesh of the same
// regions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/geom/kxe_session.h"
#include "kxelib/gdx/gdx.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"
#include "kxelib/mpm/mpm.h"

#ifdef VLK_BENCH_REFERENCE
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <GCE2d_MakeSegment.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <Geom_Circle.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <gp_Ax3.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>
#endif

namespace {
constexpr int kCurvePoles = 50, kSurfPoles = 12, kDeg = 3;

// The library, started once for the program's benchmarks, which share its model.
KxeSession& Lib() {
    static KxeSession lib;
    return lib;
}

std::vector<double> Knots(int poles) {
    std::vector<double> k(kDeg + 1, 0.0);
    for (int i = 1; i < poles - kDeg; ++i) k.push_back(i);
    k.insert(k.end(), kDeg + 1, double(poles - kDeg));
    return k;
}

std::vector<double> CurvePoles() {
    std::vector<double> p;
    for (int i = 0; i < kCurvePoles; ++i)
        p.insert(p.end(), {double(i), 3.0 * std::sin(0.7 * i), 2.0 * std::cos(0.45 * i)});
    return p;
}
std::vector<double> SurfPoles() {  // row j (v) outer
    std::vector<double> p;
    for (int j = 0; j < kSurfPoles; ++j)
        for (int i = 0; i < kSurfPoles; ++i)
            p.insert(p.end(), {double(i), double(j), 1.5 * std::sin(0.6 * i) * std::cos(0.5 * j)});
    return p;
}

MDA_PTR MakeCurve() {
    void* e = nullptr;
    mda_MallocEntity2(0, Lib().model(), GDX_NURB_CURVE_TF, &e);
    auto* c = static_cast<gdx_nurb_curve*>(e);
    const std::vector<double> knots = Knots(kCurvePoles), poles = CurvePoles();
    c->degree = kDeg, c->order = kDeg + 1;
    c->num_of_knots = static_cast<int>(knots.size()), c->num_of_ctrl_pts = kCurvePoles;
    mda_Malloc(0, c, sizeof(double) * knots.size(), &c->knots);
    std::copy(knots.begin(), knots.end(), c->knots);
    mda_Malloc(0, c, sizeof(double) * 4 * kCurvePoles, &c->ctrl_pts);
    for (int i = 0; i < kCurvePoles; ++i) {
        std::copy(&poles[3 * i], &poles[3 * i] + 3, c->ctrl_pts + 4 * i);
        c->ctrl_pts[4 * i + 3] = 1.0;
    }
    c->bounds[0] = 0.0, c->bounds[1] = kCurvePoles - kDeg;
    MDA_PTR ptr = 0;
    mda_CreateEntity(0, c, &ptr);
    return ptr;
}
MDA_PTR MakeSurface() {
    void* e = nullptr;
    mda_MallocEntity2(0, Lib().model(), GDX_NURB_SURF_TF, &e);
    auto* s = static_cast<gdx_nurb_surf*>(e);
    const std::vector<double> knots = Knots(kSurfPoles), poles = SurfPoles();
    s->u_degree = s->v_degree = kDeg, s->u_order = s->v_order = kDeg + 1;
    s->num_of_u_knots = s->num_of_v_knots = static_cast<int>(knots.size());
    s->num_of_u_ctrl_pts = s->num_of_v_ctrl_pts = kSurfPoles, s->u_coords = 4 * kSurfPoles;
    mda_Malloc(0, s, sizeof(double) * knots.size(), &s->u_knots);
    mda_Malloc(0, s, sizeof(double) * knots.size(), &s->v_knots);
    std::copy(knots.begin(), knots.end(), s->u_knots);
    std::copy(knots.begin(), knots.end(), s->v_knots);
    mda_MallocArray(0, s, sizeof(double), &s->ctrl_pts, 2, kSurfPoles, 4 * kSurfPoles);
    for (int j = 0; j < kSurfPoles; ++j)
        for (int i = 0; i < kSurfPoles; ++i) {
            std::copy(&poles[3 * (j * kSurfPoles + i)], &poles[3 * (j * kSurfPoles + i)] + 3,
                      &s->ctrl_pts[j][4 * i]);
            s->ctrl_pts[j][4 * i + 3] = 1.0;
        }
    s->u_bounds[0] = s->v_bounds[0] = 0.0;
    s->u_bounds[1] = s->v_bounds[1] = kSurfPoles - kDeg;
    MDA_PTR ptr = 0;
    mda_CreateEntity(0, s, &ptr);
    return ptr;
}

double SegDist(const double* a, const double* b, const double* q) {
    double ab[3], aq[3], l2 = 0, d = 0;
    for (int c = 0; c < 3; ++c) ab[c] = b[c] - a[c], aq[c] = q[c] - a[c], l2 += ab[c] * ab[c], d += ab[c] * aq[c];
    const double s = l2 > 0 ? std::clamp(d / l2, 0.0, 1.0) : 0.0;
    return std::hypot(aq[0] - s * ab[0], aq[1] - s * ab[1], aq[2] - s * ab[2]);
}

// The largest distance of the curve from the chord standing for each piece between parameters.
double CurveDeviation(MDA_PTR curve, const std::vector<double>& pts, const std::vector<double>& ts) {
    double worst = 0.0;
    for (std::size_t i = 0; i + 1 < ts.size(); ++i)
        for (int k = 1; k < 32; ++k) {
            double q[3];
            gdx_EvalCurveDerivs(0, curve, ts[i] + (ts[i + 1] - ts[i]) * k / 32.0, 0, q);
            worst = std::max(worst, SegDist(&pts[3 * i], &pts[3 * i + 3], q));
        }
    return worst;
}

void BM_CurveOurs(benchmark::State& state) {
    const double tol = std::pow(10.0, -double(state.range(0)));
    const MDA_PTR curve = MakeCurve();
    gdx_approx_params p{};
    p.tolerance = tol;
    int points = 0;
    for (auto _ : state) {
        int count = 0;
        GDX_OUT* list = nullptr;
        gdx_LinearApproxEntity(0, &p, curve, Lib().model(), &count, &list);
        auto* pl = static_cast<gdx_polyline*>(list[0].entity);
        points = pl->num_of_pnts;
        benchmark::DoNotOptimize(pl->points);
        gdx_FreeEntity(0, pl);
        std::free(list);
    }
    // Deviation, outside the timing: the parameters come from a workspace run of the same curve.
    EAM_ATTR_INFO info{};
    gdx_InitAttrInfo(0, &info);
    gdx_AllocateApprox(GDX_APPROX_KEEP, -1, -1, 0, &info);
    gdx_SetLinearApproxTol(tol);
    gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS);
    gdx_ApproxCurve(0, curve);
    const gdx_approx_data* ws = gdx__ApproxData;
    std::vector<double> pts(ws->points.data(), ws->points.data() + 3 * ws->num_of_pnts), ts;
    for (int i = 0; i < ws->num_of_pnts; ++i) ts.push_back(ws->parm(i)[0] * (kCurvePoles - kDeg));
    gdx__FreeApprox();
    state.counters["points"] = points;
    state.counters["deviation/tol"] = CurveDeviation(curve, pts, ts) / tol;
}
BENCHMARK(BM_CurveOurs)->Arg(3)->Arg(5);

void BM_SurfaceOurs(benchmark::State& state) {
    const double tol = std::pow(10.0, -double(state.range(0)));
    const MDA_PTR surface = MakeSurface();
    gdx_approx_params p{};
    p.tolerance = tol;
    p.facets = 1;
    int points = 0;
    for (auto _ : state) {
        int count = 0;
        GDX_OUT* list = nullptr;
        gdx_LinearApproxEntity(0, &p, surface, Lib().model(), &count, &list);
        auto* m = static_cast<gdx_rect_mesh*>(list[0].entity);
        points = m->num_u_points * m->num_v_points;
        benchmark::DoNotOptimize(m->mesh_points);
        gdx_FreeEntity(0, m);
        std::free(list);
    }
    state.counters["points"] = points;
}
BENCHMARK(BM_SurfaceOurs)->Arg(3);

// ---- Analytic and revolved surfaces as facets -------------------------------------------------
// A sphere of radius 10, a torus of radii 10 and 3 about z, and a quarter circle of radius 1 about
// (2, 0, 0) in the xz plane turned a whole turn about z.
enum SurfKind { kSphere = 0, kTorus = 1, kRevolved = 2 };
constexpr double kSphereR = 10.0, kTorusR = 10.0, kTorusr = 3.0;

template <class T>
T* NewEntity(MDA_TF tf) {
    void* e = nullptr;
    mda_MallocEntity2(0, Lib().model(), tf, &e);
    return static_cast<T*>(e);
}
MDA_PTR Enter(void* e) {
    MDA_PTR ptr = 0;
    mda_CreateEntity(0, e, &ptr);
    return ptr;
}
template <class T>
void Frame(T* s) {
    s->axis_vec[2] = 1.0, s->ref_vec[0] = 1.0;
}
MDA_PTR MakeKind(int kind) {
    if (kind == kSphere) {
        auto* s = NewEntity<gdx_sphere>(GDX_SPHERE_TF);
        Frame(s), s->radius = kSphereR;
        return Enter(s);
    }
    if (kind == kTorus) {
        auto* s = NewEntity<gdx_torus>(GDX_TORUS_TF);
        Frame(s), s->maj_radius = kTorusR, s->min_radius = kTorusr;
        return Enter(s);
    }
    auto* c = NewEntity<gdx_nurb_curve>(GDX_NURB_CURVE_TF);
    const double w = std::sqrt(0.5);
    const double knots[6] = {0, 0, 0, 1, 1, 1};
    const double pts[12] = {3, 0, 0, 1, 3 * w, 0, 1 * w, w, 2, 0, 1, 1};  // weighted
    c->degree = 2, c->order = 3, c->num_of_knots = 6, c->num_of_ctrl_pts = 3, c->rational = 1;
    mda_Malloc(0, c, sizeof(knots), &c->knots);
    std::copy(knots, knots + 6, c->knots);
    mda_Malloc(0, c, sizeof(pts), &c->ctrl_pts);
    std::copy(pts, pts + 12, c->ctrl_pts);
    c->bounds[0] = 0.0, c->bounds[1] = 1.0;
    auto* r = NewEntity<gdx_rev_surf>(GDX_REV_SURF_TF);
    r->revolve_vec[2] = 1.0, r->start_angle = 0.0, r->end_angle = 2.0 * M_PI;
    r->gen_curve = Enter(c);
    return Enter(r);
}

// The distance of a point from the sphere, the torus or the surface of revolution (a torus of
// radii 2 and 1 over the quarter the facets cover): one measure of the facets' quality for both
// sides, taken at the triangles' centroids, where flat facets stray furthest.
double KindDistance(int kind, const double* p) {
    if (kind == kSphere) return std::abs(std::hypot(p[0], p[1], p[2]) - kSphereR);
    const double big = kind == kTorus ? kTorusR : 2.0, small = kind == kTorus ? kTorusr : 1.0;
    return std::abs(std::hypot(std::hypot(p[0], p[1]) - big, p[2]) - small);
}
double CentroidDistance(int kind, const double* a, const double* b, const double* c) {
    const double g[3] = {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
    return KindDistance(kind, g);
}

// The largest centroid distance of the triangles of the facets in the current workspace.
double WorkspaceCentroidDeviation(int kind) {
    const gdx_approx_data* ws = gdx__ApproxData;
    double worst = 0.0;
    int e = 0;
    for (int p = 0; p < ws->num_of_strips; ++p) {
        for (; e + 1 < ws->strip_ends[p]; ++e) {
            const double* a0 = ws->point(ws->facet_edges[2 * e]);
            const double* b0 = ws->point(ws->facet_edges[2 * e + 1]);
            const double* a1 = ws->point(ws->facet_edges[2 * e + 2]);
            const double* b1 = ws->point(ws->facet_edges[2 * e + 3]);
            worst = std::max({worst, CentroidDistance(kind, a0, b0, b1), CentroidDistance(kind, a0, b1, a1)});
        }
        e = ws->strip_ends[p];
    }
    return worst;
}

// Points and non-degenerate triangles of the facets in the current workspace, and the largest
// distance between a facet's centre and the surface, the centre projected onto it from the mean
// of its corners' parameters (how far the facets' insides stray, where the chords keep to the
// tolerance; not measured for a surface of 0).
void CountFacets(MDA_PTR surface, int* points, int* triangles, double* centre_dev) {
    const gdx_approx_data* ws = gdx__ApproxData;
    *points = ws->num_of_pnts;
    int tri = 0, e = 0;
    const auto area2 = [ws](int a, int b, int c) {
        const double* A = ws->point(a);
        const double* B = ws->point(b);
        const double* C = ws->point(c);
        const double u[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
        const double v[3] = {C[0] - A[0], C[1] - A[1], C[2] - A[2]};
        return std::hypot(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]);
    };
    for (int p = 0; p < ws->num_of_strips; ++p) {
        for (; e + 1 < ws->strip_ends[p]; ++e) {
            const int a0 = ws->facet_edges[2 * e], b0 = ws->facet_edges[2 * e + 1];
            const int a1 = ws->facet_edges[2 * e + 2], b1 = ws->facet_edges[2 * e + 3];
            tri += area2(a0, b0, b1) > 1e-12;
            tri += area2(a0, b1, a1) > 1e-12;
            double c[3] = {0, 0, 0}, u = 0.0, v = 0.0, q[3];
            for (const int k : {a0, b0, b1, a1}) {
                for (int d = 0; d < 3; ++d) c[d] += 0.25 * ws->point(k)[d];
                u += 0.25 * ws->parm(k)[0], v += 0.25 * ws->parm(k)[1];
            }
            if (surface == 0) continue;
            // The point at the mean parameters lies off the closest one where the parameters
            // stretch unevenly across the facet, and would count that stretch as deviation.
            // Where the projection fails, the surface point at the mean parameters stands in:
            // it is never nearer than the closest point.
            double pu = 0.0, pv = 0.0;
            if (gdx_ProjectPointSurface(GDX_EVAL_NORMALISED, surface, c, u, v, 30, q, &pu, &pv) != 0)
                gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, surface, u, v, q);
            *centre_dev = std::max(*centre_dev, std::hypot(c[0] - q[0], c[1] - q[1], c[2] - q[2]));
        }
        e = ws->strip_ends[p];
    }
    *triangles = tri;
}

void BM_FacetsOurs(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const double tol = std::pow(10.0, -double(state.range(1)));
    const MDA_PTR surface = MakeKind(kind);
    EAM_ATTR_INFO info{};
    gdx_InitAttrInfo(0, &info);
    const auto run = [&]() {
        gdx_AllocateApprox(GDX_APPROX_KEEP, -1, -1, 0, &info);
        gdx_SetLinearApproxTol(tol);
        gdx_SetLinearApproxMethod(GDX_APPROX_CHORD);
        gdx_SetLinearApproxFacets(1);
        gdx_ApproxSurface(0, surface);
    };
    const auto run_with_parms = [&]() {
        gdx_AllocateApprox(GDX_APPROX_KEEP, -1, -1, 0, &info);
        gdx_SetLinearApproxTol(tol);
        gdx_SetLinearApproxMethod(GDX_APPROX_CHORD);
        gdx_SetLinearApproxFacets(1);
        gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS);
        gdx_ApproxSurface(0, surface);
    };
    for (auto _ : state) {
        run();
        benchmark::DoNotOptimize(gdx__ApproxData->points.data());
        gdx__FreeApprox();
    }
    run_with_parms();
    int points = 0, triangles = 0;
    double centre = 0.0;
    CountFacets(surface, &points, &triangles, &centre);
    const double centroid = WorkspaceCentroidDeviation(kind);
    gdx__FreeApprox();
    state.counters["points"] = points;
    state.counters["triangles"] = triangles;
    state.counters["centre/tol"] = centre / tol;
    state.counters["centroid/tol"] = centroid / tol;
}
BENCHMARK(BM_FacetsOurs)
    ->ArgsProduct({{kSphere, kTorus, kRevolved}, {2, 3}})
    ->Unit(benchmark::kMicrosecond);

// ---- Trimmed faces as facets ------------------------------------------------------------------
// A plane with a square hole: the rectangle 0..8 by 0..6 less the square 3..5 by 2..4. A tube of
// radius 2 and height 3 with a hole of 60 degrees by 1 (across the seam in ours). A sphere cap of
// radius 10 and angular radius 40 degrees (through the pole in ours). The bicubic surface above
// trimmed to its parameters 1..8 by 1..8 less the disc of radius 2 about (4.5, 4.5).
enum TrimKind { kTrimPlane = 0, kTrimTube = 1, kTrimCap = 2, kTrimBicubic = 3 };
constexpr double kTubeR = 2.0, kTubeH = 3.0, kCapR = 10.0, kCapAngle = 40.0 * M_PI / 180.0;

MDA_PTR Poly(const std::vector<double>& xyz) {
    MDA_PTR p = 0;
    gcr_Polyline2(0, 0, int(xyz.size() / 3), xyz.data(), Lib().model(), &p);
    return p;
}
// A circle arc of radius r in the placement with origin o, x axis x and z axis z.
MDA_PTR Arc(double r, double sweep, const double* o, const double* x, const double* z) {
    double y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
    const double m[12] = {x[0], y[0], z[0], o[0], x[1], y[1], z[1], o[1], x[2], y[2], z[2], o[2]};
    MDA_PTR p = 0;
    gcr_Arc(0, 0, nullptr, 0.0, r, 0.0, sweep, m, Lib().model(), &p);
    return p;
}
// A bound of one edge curve on the surface (model curve, parameter curve or both).
MDA_PTR Bound(MDA_PTR surf, MDA_PTR model_curve, MDA_PTR parm = 0, int prefer_model = 1) {
    MDA_PTR ec = 0, cec = 0;
    gcr_EdgeCurve2(0, 0, model_curve, 1, &surf, 1, &parm, prefer_model, Lib().model(), &ec);
    const std::int32_t sense = 1;
    gcr_CompEdgeCurve2(0, 0, 1, &sense, &ec, Lib().model(), &cec);
    return cec;
}
MDA_PTR BoundOf(MDA_PTR surf, const std::vector<MDA_PTR>& model_curves) {
    std::vector<MDA_PTR> ecs;
    for (const MDA_PTR c : model_curves) {
        MDA_PTR parm = 0, ec = 0;
        gcr_EdgeCurve2(0, 0, c, 1, &surf, 1, &parm, 1, Lib().model(), &ec);
        ecs.push_back(ec);
    }
    const std::vector<std::int32_t> senses(ecs.size(), 1);
    MDA_PTR cec = 0;
    gcr_CompEdgeCurve2(0, 0, int(ecs.size()), senses.data(), ecs.data(), Lib().model(), &cec);
    return cec;
}
MDA_PTR Bounded(MDA_PTR surf, const std::vector<MDA_PTR>& bounds) {
    MDA_PTR p = 0;
    gcr_CurveBoundedSurf2(0, 0, surf, 0, 1, int(bounds.size()), bounds.data(), Lib().model(), &p);
    return p;
}
MDA_PTR MakeTrimmed(int kind) {
    const double up[3] = {0, 0, 1}, down[3] = {0, 0, -1}, ex[3] = {1, 0, 0};
    if (kind == kTrimPlane) {
        auto* s = NewEntity<gdx_plane>(GDX_PLANE_TF);
        Frame(s), s->u_parm = 10.0, s->v_parm = 10.0;
        const MDA_PTR plane = Enter(s);
        return Bounded(plane, {Bound(plane, Poly({0, 0, 0, 8, 0, 0, 8, 6, 0, 0, 6, 0, 0, 0, 0})),
                               Bound(plane, Poly({3, 2, 0, 3, 4, 0, 5, 4, 0, 5, 2, 0, 3, 2, 0}))});
    }
    if (kind == kTrimTube) {
        auto* s = NewEntity<gdx_cylinder>(GDX_CYLINDER_TF);
        Frame(s), s->radius = kTubeR, s->top_parm = kTubeH;
        const MDA_PTR cyl = Enter(s);
        const double a = M_PI / 6, o0[3] = {0, 0, 0}, oh[3] = {0, 0, kTubeH}, o1[3] = {0, 0, 1}, o2[3] = {0, 0, 2};
        const double xm[3] = {std::cos(-a), std::sin(-a), 0}, xp[3] = {std::cos(a), std::sin(a), 0};
        const auto at = [&](double t, double z) {
            return std::vector<double>{kTubeR * std::cos(t), kTubeR * std::sin(t), z};
        };
        const auto line = [&](double t, double z0, double z1) {
            std::vector<double> xyz = at(t, z0), q = at(t, z1);
            xyz.insert(xyz.end(), q.begin(), q.end());
            return Poly(xyz);
        };
        return Bounded(cyl, {BoundOf(cyl, {Arc(kTubeR, 2 * M_PI, o0, ex, up)}),
                             BoundOf(cyl, {Arc(kTubeR, 2 * M_PI, oh, ex, down)}),
                             BoundOf(cyl, {line(-a, 1, 2), Arc(kTubeR, 2 * a, o2, xm, up), line(a, 2, 1),
                                           Arc(kTubeR, 2 * a, o1, xp, down)})});
    }
    if (kind == kTrimCap) {
        auto* s = NewEntity<gdx_sphere>(GDX_SPHERE_TF);
        Frame(s), s->radius = kCapR;
        const MDA_PTR sphere = Enter(s);
        const double d[3] = {std::sin(kCapAngle), 0, std::cos(kCapAngle)};
        const double o[3] = {kCapR * std::cos(kCapAngle) * d[0], 0, kCapR * std::cos(kCapAngle) * d[2]};
        const double y[3] = {0, 1, 0};
        return Bounded(sphere, {BoundOf(sphere, {Arc(kCapR * std::sin(kCapAngle), 2 * M_PI, o, y, d)})});
    }
    // Bounds by their parameter curves, each with a fine polyline of surface points standing by.
    const MDA_PTR surf = MakeSurface();
    const auto by_parms = [&](MDA_PTR parm) {
        std::vector<double> xyz;
        for (int i = 0; i <= 400; ++i) {
            double uv[3], p[3];
            gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, parm, i / 400.0, 0, uv);
            gdx_EvalSurfacePnt(0, surf, uv[0], uv[1], p);
            xyz.insert(xyz.end(), p, p + 3);
        }
        return Bound(surf, Poly(xyz), parm, 0);
    };
    const double centre[3] = {4.5, 4.5, 0};
    return Bounded(surf, {by_parms(Poly({1, 1, 0, 8, 1, 0, 8, 8, 0, 1, 8, 0, 1, 1, 0})),
                          by_parms(Arc(2.0, 2 * M_PI, centre, ex, down))});
}

void BM_TrimmedFacetsOurs(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const double tol = std::pow(10.0, -double(state.range(1)));
    const MDA_PTR cbs = MakeTrimmed(kind);
    EAM_ATTR_INFO info{};
    gdx_InitAttrInfo(0, &info);
    const auto run = [&]() {
        gdx_AllocateApprox(GDX_APPROX_KEEP, -1, -1, 0, &info);
        gdx_SetLinearApproxTol(tol);
        gdx_SetLinearApproxMethod(GDX_APPROX_CHORD);
        gdx_SetLinearApproxFacets(1);
        gdx_SetLinearApproxWarnings(0);
        return gdx_ApproxSurface(0, cbs);
    };
    for (auto _ : state) {
        run();
        benchmark::DoNotOptimize(gdx__ApproxData->points.data());
        gdx__FreeApprox();
    }
    if (run() != 0) state.SkipWithError("not tessellated");
    // The bicubic surface is tessellated in its own parameters (the others' working copies are
    // bounded or turned first), so there the facets' centres can be held against it.
    MDA_PTR base = 0;
    if (kind == kTrimBicubic) {
        void* e = nullptr;
        mda_LockEntity(0, cbs, &e);
        base = static_cast<gdx_curve_bounded_surf*>(e)->surf;
        mda_UnlockEntity(0, cbs);
    }
    int points = 0, triangles = 0;
    double centre = 0.0;
    CountFacets(base, &points, &triangles, &centre);
    gdx__FreeApprox();
    state.counters["points"] = points;
    state.counters["triangles"] = triangles;
    if (base != 0) state.counters["centre/tol"] = centre / tol;
}
BENCHMARK(BM_TrimmedFacetsOurs)
    ->ArgsProduct({{kTrimPlane, kTrimTube, kTrimCap, kTrimBicubic}, {2, 3}})
    ->Unit(benchmark::kMicrosecond);

#ifdef VLK_BENCH_REFERENCE
Handle(Geom_BSplineCurve) ReferenceCurve() {
    const std::vector<double> poles = CurvePoles();
    TColgp_Array1OfPnt P(1, kCurvePoles);
    for (int i = 0; i < kCurvePoles; ++i) P(i + 1) = gp_Pnt(poles[3 * i], poles[3 * i + 1], poles[3 * i + 2]);
    const int nk = kCurvePoles - kDeg + 1;
    TColStd_Array1OfReal K(1, nk);
    TColStd_Array1OfInteger M(1, nk);
    for (int i = 0; i < nk; ++i) K(i + 1) = i, M(i + 1) = (i == 0 || i == nk - 1) ? kDeg + 1 : 1;
    return new Geom_BSplineCurve(P, K, M, kDeg);
}

void BM_CurveReference(benchmark::State& state) {
    const double tol = std::pow(10.0, -double(state.range(0)));
    Handle(Geom_BSplineCurve) c = ReferenceCurve();
    GeomAdaptor_Curve adaptor(c);
    int points = 0;
    std::vector<double> pts, ts;
    for (auto _ : state) {
        // A lax angle, so that the chord deflection decides as ours does.
        GCPnts_TangentialDeflection td(adaptor, 1.0, tol);
        points = td.NbPoints();
        benchmark::DoNotOptimize(points);
    }
    GCPnts_TangentialDeflection td(adaptor, 1.0, tol);
    for (int i = 1; i <= td.NbPoints(); ++i) {
        const gp_Pnt q = td.Value(i);
        pts.insert(pts.end(), {q.X(), q.Y(), q.Z()});
        ts.push_back(td.Parameter(i));
    }
    state.counters["points"] = points;
    state.counters["deviation/tol"] = CurveDeviation(MakeCurve(), pts, ts) / tol;
}
BENCHMARK(BM_CurveReference)->Arg(3)->Arg(5);

void BM_SurfaceReference(benchmark::State& state) {
    const double tol = std::pow(10.0, -double(state.range(0)));
    const std::vector<double> poles = SurfPoles();
    TColgp_Array2OfPnt P(1, kSurfPoles, 1, kSurfPoles);
    for (int j = 0; j < kSurfPoles; ++j)
        for (int i = 0; i < kSurfPoles; ++i) {
            const double* q = &poles[3 * (j * kSurfPoles + i)];
            P(i + 1, j + 1) = gp_Pnt(q[0], q[1], q[2]);
        }
    const int nk = kSurfPoles - kDeg + 1;
    TColStd_Array1OfReal K(1, nk);
    TColStd_Array1OfInteger M(1, nk);
    for (int i = 0; i < nk; ++i) K(i + 1) = i, M(i + 1) = (i == 0 || i == nk - 1) ? kDeg + 1 : 1;
    Handle(Geom_BSplineSurface) s = new Geom_BSplineSurface(P, K, K, M, M, kDeg, kDeg);
    // The face is made outside the timer, as ours is; each run starts from a face without facets.
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(s, 1e-7);
    for (auto _ : state) {
        BRepTools::Clean(face);
        BRepMesh_IncrementalMesh mesh(face, tol, Standard_False, 1.0);
        benchmark::DoNotOptimize(face);
    }
    // The node count, read from the shape's text form (its triangulation section).
    std::ostringstream text;
    BRepTools::Write(face, text);
    std::istringstream in(text.str());
    std::string word;
    double nodes = 0;
    while (in >> word)
        if (word == "Triangulations") {
            int count = 0;
            in >> count >> nodes;
            break;
        }
    state.counters["points"] = nodes;
}
BENCHMARK(BM_SurfaceReference)->Arg(3)->Unit(benchmark::kMillisecond);

TopoDS_Face ReferenceFace(int kind) {
    if (kind == kSphere) return BRepBuilderAPI_MakeFace(new Geom_SphericalSurface(gp_Ax3(), kSphereR), 1e-7);
    if (kind == kTorus)
        return BRepBuilderAPI_MakeFace(new Geom_ToroidalSurface(gp_Ax3(), kTorusR, kTorusr), 1e-7);
    Handle(Geom_Circle) circle =
        new Geom_Circle(gp_Ax2(gp_Pnt(2, 0, 0), gp_Dir(0, -1, 0), gp_Dir(1, 0, 0)), 1.0);
    Handle(Geom_TrimmedCurve) quarter = new Geom_TrimmedCurve(circle, 0.0, M_PI / 2);
    return BRepBuilderAPI_MakeFace(new Geom_SurfaceOfRevolution(quarter, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1))),
                                   1e-7);
}

// The face is made outside the timer, as ours is; each run starts from a face without facets.
// Checked: the library's default, its facets' deviation checked and refined after the mesh;
// unchecked: the mesh of the chord deflection alone.
void FacetsReference(benchmark::State& state, bool checked) {
    const int kind = static_cast<int>(state.range(0));
    const double tol = std::pow(10.0, -double(state.range(1)));
    const TopoDS_Face face = ReferenceFace(kind);
    IMeshTools_Parameters parameters;
    parameters.Deflection = tol;
    // A lax angle, so that the chord deflection decides as ours does.
    parameters.Angle = 1.0;
    parameters.Relative = Standard_False;
    parameters.ControlSurfaceDeflection = checked;
    for (auto _ : state) {
        BRepTools::Clean(face);
        BRepMesh_IncrementalMesh mesh(face, parameters);
        benchmark::DoNotOptimize(face);
    }
    // The facets, read from the shape's text form (its triangulation section: a line of the node
    // and triangle counts, flags and deflection, then the nodes, their parameters where flagged,
    // the triangles).
    std::ostringstream text;
    BRepTools::Write(face, text);
    std::istringstream in(text.str());
    std::string word, head;
    while (in >> word && word != "Triangulations") {
    }
    int count = 0, nodes = 0, triangles = 0, has_uv = 0;
    in >> count >> nodes >> triangles >> has_uv;
    std::getline(in, head);  // the rest of the line: a flag of normals and the deflection
    std::vector<double> xyz(3 * std::size_t(std::max(nodes, 0)));
    for (double& x : xyz) in >> x;
    double uv = 0.0;
    for (int k = 0; has_uv && k < 2 * nodes; ++k) in >> uv;
    double worst = 0.0;
    for (int t = 0; t < triangles; ++t) {
        int a = 0, b = 0, c = 0;
        in >> a >> b >> c;
        if (!in || a < 1 || b < 1 || c < 1 || a > nodes || b > nodes || c > nodes)
            return state.SkipWithError("unreadable facets");
        worst = std::max(worst, CentroidDistance(kind, &xyz[3 * (a - 1)], &xyz[3 * (b - 1)], &xyz[3 * (c - 1)]));
    }
    if (count < 1) return state.SkipWithError("no facets");
    state.counters["points"] = nodes;
    state.counters["triangles"] = triangles;
    state.counters["centroid/tol"] = worst / tol;
}
void BM_FacetsReference(benchmark::State& state) { FacetsReference(state, true); }
void BM_FacetsReferenceUnchecked(benchmark::State& state) { FacetsReference(state, false); }
BENCHMARK(BM_FacetsReference)
    ->ArgsProduct({{kSphere, kTorus, kRevolved}, {2, 3}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FacetsReferenceUnchecked)
    ->ArgsProduct({{kSphere, kTorus, kRevolved}, {2, 3}})
    ->Unit(benchmark::kMicrosecond);
// The same regions for the reference library: each bound a wire of edges made from curves in the
// surface's parameters. The tube's seam lies opposite its hole, and the cap sits on the pole.
TopoDS_Wire ReferenceWire(const Handle(Geom_Surface)& s, const std::vector<Handle(Geom2d_Curve)>& curves) {
    BRepBuilderAPI_MakeWire w;
    for (const auto& c : curves) w.Add(BRepBuilderAPI_MakeEdge(c, s).Edge());
    TopoDS_Wire wire = w.Wire();
    BRepLib::BuildCurves3d(wire);
    return wire;
}
std::vector<Handle(Geom2d_Curve)> ReferencePolygon(const std::vector<double>& uv) {
    std::vector<Handle(Geom2d_Curve)> out;
    for (std::size_t i = 0; i + 3 < uv.size(); i += 2)
        out.push_back(GCE2d_MakeSegment(gp_Pnt2d(uv[i], uv[i + 1]), gp_Pnt2d(uv[i + 2], uv[i + 3])).Value());
    return out;
}
TopoDS_Face ReferenceTrimmed(int kind) {
    if (kind == kTrimCap)
        return BRepBuilderAPI_MakeFace(new Geom_SphericalSurface(gp_Ax3(), kCapR), 0, 2 * M_PI,
                                       M_PI / 2 - kCapAngle, M_PI / 2, 1e-7);
    Handle(Geom_Surface) s;
    std::vector<double> outer, hole;
    std::vector<Handle(Geom2d_Curve)> hole_curves;
    if (kind == kTrimPlane) {
        s = new Geom_Plane(gp_Ax3());
        outer = {0, 0, 8, 0, 8, 6, 0, 6, 0, 0};
        hole = {3, 2, 3, 4, 5, 4, 5, 2, 3, 2};
    } else if (kind == kTrimTube) {
        s = new Geom_CylindricalSurface(gp_Ax3(), kTubeR);
        BRepBuilderAPI_MakeFace tube(s, 0, 2 * M_PI, 0, kTubeH, 1e-7);
        const double a = M_PI / 6;
        tube.Add(ReferenceWire(s, ReferencePolygon({M_PI - a, 1, M_PI - a, 2, M_PI + a, 2, M_PI + a, 1, M_PI - a, 1})));
        return tube.Face();
    } else {
        const std::vector<double> poles = SurfPoles();
        TColgp_Array2OfPnt P(1, kSurfPoles, 1, kSurfPoles);
        for (int j = 0; j < kSurfPoles; ++j)
            for (int i = 0; i < kSurfPoles; ++i) {
                const double* q = &poles[3 * (j * kSurfPoles + i)];
                P(i + 1, j + 1) = gp_Pnt(q[0], q[1], q[2]);
            }
        const int nk = kSurfPoles - kDeg + 1;
        TColStd_Array1OfReal K(1, nk);
        TColStd_Array1OfInteger M(1, nk);
        for (int i = 0; i < nk; ++i) K(i + 1) = i, M(i + 1) = (i == 0 || i == nk - 1) ? kDeg + 1 : 1;
        s = new Geom_BSplineSurface(P, K, K, M, M, kDeg, kDeg);
        outer = {1, 1, 8, 1, 8, 8, 1, 8, 1, 1};
        hole_curves.push_back(new Geom2d_Circle(gp_Ax2d(gp_Pnt2d(4.5, 4.5), gp_Dir2d(1, 0)), 2.0, Standard_False));
    }
    BRepBuilderAPI_MakeFace face(s, ReferenceWire(s, ReferencePolygon(outer)), Standard_True);
    face.Add(ReferenceWire(s, hole.empty() ? hole_curves : ReferencePolygon(hole)));
    return face.Face();
}

void BM_TrimmedFacetsReference(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const double tol = std::pow(10.0, -double(state.range(1)));
    // The face is made outside the timer, as ours is; each run starts from a face without facets.
    const TopoDS_Face face = ReferenceTrimmed(kind);
    for (auto _ : state) {
        BRepTools::Clean(face);
        // A lax angle, so that the chord deflection decides as ours does.
        BRepMesh_IncrementalMesh mesh(face, tol, Standard_False, 1.0);
        benchmark::DoNotOptimize(face);
    }
    std::ostringstream text;
    BRepTools::Write(face, text);
    std::istringstream in(text.str());
    std::string word;
    double nodes = 0, triangles = 0;
    while (in >> word)
        if (word == "Triangulations") {
            int count = 0;
            in >> count >> nodes >> triangles;
            break;
        }
    state.counters["points"] = nodes;
    state.counters["triangles"] = triangles;
}
BENCHMARK(BM_TrimmedFacetsReference)
    ->ArgsProduct({{kTrimPlane, kTrimTube, kTrimCap, kTrimBicubic}, {2, 3}})
    ->Unit(benchmark::kMicrosecond);
#endif
}  // namespace
