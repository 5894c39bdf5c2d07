// Allocation failures in the second half of the geometry routines, the entity store, the
// constructors and the other modules, and failed store calls in routines that replace the arrays
// of a surface.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kxelib/dof/dof.h"
#include "kxelib/dof/dof_int.h"
#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/gdx/gdx_parmspace.h"
#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfcont.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/mda/mda_dbg.h"
#include "kxelib/mda/mda_int.h"
#include "kxelib/tests/allocation_failure.h"

namespace {

// Frees a block the routine handed out, if any, and forgets it.
template <class T>
void FreeOut(T*& p) {
    std::free(p);
    p = nullptr;
}

// Samples of a gently curved sheet on a grid, x y z per point, rows of nu.
std::vector<double> Sheet(int nu, int nv) {
    std::vector<double> Q;
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) Q.insert(Q.end(), {double(i), double(j), 0.05 * i * j});
    return Q;
}

// Position, tangent direction and magnitude, and curvature tolerances of the continuity tests.
constexpr double kContinuityTol[4] = {1e-9, 1e-6, 1e-6, 1e-9};

// A quadratic turning a right angle at its double knot 1.
gdx_nurb_curve* Corner(AllocationFailure& t) {
    return t.NurbsInMemory(2, {0, 0, 0, 1, 1, 2, 2, 2},
                           {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 2, 1, 0, 1, 2, 2, 0, 1});
}

// A curve on the net, made of its own parameter diagonal, goes back to the square: on the net
// itself, or on its spline form by the conversion for any surface.
bool NetDiagonalBack(AllocationFailure& t, long n, KXX_CODE* rc, bool spline_form) {
    const MDA_PTR net = t.Enter(t.Surface(6, 5));
    GDX_OUT spline{};
    if (spline_form) {
        EXPECT_EQ(gdx_NurbSurfToParmSpl(GDX_CONVERT_ENTER, t.model(), net, 1e-6, &spline), 0);
    }
    const MDA_PTR s = spline_form ? spline.db_ptr : net;
    std::vector<double> pts;
    for (int i = 0; i <= 8; ++i) {
        double P[3];
        EXPECT_EQ(gdx_EvalSurfacePnt(0, net, 0.1 + 0.1 * i, 0.2 + 0.06 * i, P), 0);
        pts.insert(pts.end(), {P[0], P[1], P[2], 1.0});
    }
    const MDA_PTR c = t.Enter(t.NurbsInMemory(
        3, {0, 0, 0, 0, 1 / 6.0, 2 / 6.0, 3 / 6.0, 4 / 6.0, 5 / 6.0, 1, 1, 1, 1}, pts));
    GDX_OUT* list = nullptr;
    int count = -1;
    double deviation = -1;
    const bool hit = t.FailAt(
        n,
        [&] {
            return gdx_ModelCurveToParmSpace(0, t.model(), s, c, 1e-3, 20, 3, &list, &count,
                                             &deviation);
        },
        rc);
    if (*rc == 0) {
        EXPECT_GE(count, 1);
        for (int i = 0; i < count; ++i) mda_FreeEntity(0, list[i].entity);
    }
    FreeOut(list);
    gdx_DeleteEntity(0, c);
    if (spline_form) gdx_DeleteEntity(0, spline.db_ptr);
    gdx_DeleteEntity(0, net);
    return hit;
}

const Case kGeometryCases[] = {
    {"gdx_LocateNurbCurveCusps", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const GdxCurve c(Corner(t));
         double* cusps = nullptr;
         int count = -1;
         const bool hit = t.FailAt(
             n, [&] { return gdx_LocateNurbCurveCusps(0, c.get(), 1e-9, &cusps, &count); }, rc);
         if (*rc == 0) {
             EXPECT_EQ(count, 1);
             if (count == 1) {
                 EXPECT_EQ(cusps[0], 1.0);
             }
         } else {
             EXPECT_EQ(cusps, nullptr);
             EXPECT_EQ(count, 0);
         }
         FreeOut(cusps);
         return hit;
     }},
    {"gdx_LocateCurveCusps", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR c = t.Enter(Corner(t));
         double* cusps = nullptr;
         int count = -1;
         const bool hit = t.FailAt(
             n, [&] { return gdx_LocateCurveCusps(GDX_EVAL_NORMALISED, c, 1e-9, &cusps, &count); },
             rc);
         FreeOut(cusps);
         gdx_DeleteEntity(0, c);
         return hit;
     }},
    {"gdx_LocatePLinCurveCusps", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // A NURBS curve goes through a workspace of its own, popped on every way out.
         const MDA_PTR c = t.Enter(Corner(t));
         double* cusps = nullptr;
         int count = -1;
         const bool hit = t.FailAt(
             n, [&] { return gdx_LocatePLinCurveCusps(0, c, 0.9, &cusps, &count); }, rc);
         EXPECT_EQ(gdx__ApproxData, nullptr);
         FreeOut(cusps);
         gdx_DeleteEntity(0, c);
         return hit;
     }},
    {"gdx_GetCurveContinuity", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR c = t.Enter(t.Broken());
         int level = -5;
         const bool hit = t.FailAt(
             n, [&] { return gdx_GetCurveContinuity(0, c, kContinuityTol, &level); }, rc);
         if (*rc == 0) {
             EXPECT_EQ(level, -1);
         }
         gdx_DeleteEntity(0, c);
         return hit;
     }},
    {"gdx_GetNurbSurfContinuity", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR s = t.Enter(t.BrokenSurface());
         int u = -5, v = -5;
         const bool hit = t.FailAt(
             n, [&] { return gdx_GetNurbSurfContinuity(0, s, kContinuityTol, &u, &v); }, rc);
         if (*rc == 0) {
             EXPECT_EQ(u, 2);
             EXPECT_EQ(v, -1);
         }
         gdx_DeleteEntity(0, s);
         return hit;
     }},
    {"gdx_GetSurfContinuity", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // The spline form of the broken net, compared side by side at its break points.
         const MDA_PTR net = t.Enter(t.BrokenSurface());
         GDX_OUT spline{};
         EXPECT_EQ(gdx_NurbSurfToParmSpl(GDX_CONVERT_ENTER, t.model(), net, 1e-6, &spline), 0);
         int u = -5, v = -5;
         const bool hit = t.FailAt(
             n, [&] { return gdx_GetSurfContinuity(0, spline.db_ptr, kContinuityTol, &u, &v); },
             rc);
         if (*rc == 0) {
             EXPECT_EQ(u, 2);
             EXPECT_EQ(v, -1);
         }
         gdx_DeleteEntity(0, spline.db_ptr), gdx_DeleteEntity(0, net);
         return hit;
     }},
    {"gdx_GetApproxCurveExtents", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR c = t.Enter(t.Cubic());
         double box[6] = {};
         const bool hit = t.FailAt(
             n, [&] { return gdx_GetApproxCurveExtents(3, c, 1e-3, 4, 0, box); }, rc);
         if (*rc == 0) {
             EXPECT_EQ(box[0], 0.0);
             EXPECT_EQ(box[3], 11.0);
         }
         gdx_DeleteEntity(0, c);
         return hit;
     }},
    {"gdx_IntersectCurves", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // The cubic's points run through y = sin i; the line along y = 0 crosses it.
         const MDA_PTR a = t.Enter(t.Cubic());
         const MDA_PTR b = t.Enter(t.NurbsInMemory(1, {0, 0, 1, 1}, {0, 0, 0, 1, 11, 0, 1.1, 1}));
         int count = -1;
         double *parms = nullptr, *points = nullptr;
         const bool hit = t.FailAt(
             n, [&] { return gdx_IntersectCurves(0, a, b, 0.05, 1e-6, &count, &parms, &points); },
             rc);
         EXPECT_EQ(gdx__ApproxData, nullptr);
         if (*rc == 0) {
             EXPECT_GT(count, 0);
         }
         FreeOut(parms), FreeOut(points);
         gdx_DeleteEntity(0, a), gdx_DeleteEntity(0, b);
         return hit;
     }},
    {"gdx_ProjectPointCurve", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR c = t.Enter(t.Cubic());
         const double P[3] = {4.2, 3.0, 0.4};
         double foot[3], parm = -1;
         const bool hit = t.FailAt(
             n, [&] { return gdx_ProjectPointCurve(GDX_PROJ_COARSE, c, P, 0.0, 20, foot, &parm); },
             rc);
         EXPECT_EQ(gdx__ApproxData, nullptr);
         gdx_DeleteEntity(0, c);
         return hit;
     }},
    {"gdx_ProjectPointSurfaceGrid", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // The search builds the grid the caller receives: freed by the caller, or not made.
         const MDA_PTR s = t.Enter(t.Surface(6, 5));
         const double P[3] = {2.2, 1.7, 3.0};
         gdx_rect_mesh* grid = nullptr;
         double foot[3], u = -1, v = -1;
         const bool hit = t.FailAt(
             n,
             [&] {
                 return gdx_ProjectPointSurfaceGrid(GDX_SURF_PROJ_SEARCH, t.model(), s, &grid, P,
                                                    0.5, 0.5, 30, foot, &u, &v);
             },
             rc);
         if (*rc == 0) {
             EXPECT_NE(grid, nullptr);
         }
         if (grid != nullptr) mda_FreeEntity(0, grid);
         gdx_DeleteEntity(0, s);
         return hit;
     }},
    {"gdx_ParmCurveToModelSpace", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // A diagonal of the parameter square, fitted on the curved net.
         const MDA_PTR s = t.Enter(t.Surface(6, 5));
         const MDA_PTR parm =
             t.Enter(t.NurbsInMemory(1, {0, 0, 1, 1}, {0.1, 0.2, 0, 1, 0.9, 0.7, 0, 1}));
         GDX_OUT out{};
         double deviation = -1;
         const bool hit = t.FailAt(
             n,
             [&] {
                 return gdx_ParmCurveToModelSpace(0, s, parm, 1e-3, 20, 3, t.model(), &out,
                                                  &deviation);
             },
             rc);
         if (*rc == 0) {
             EXPECT_LE(deviation, 1e-3);
             mda_FreeEntity(0, out.entity);
         } else {
             EXPECT_EQ(out.entity, nullptr);
         }
         gdx_DeleteEntity(0, parm), gdx_DeleteEntity(0, s);
         return hit;
     }},
    {"gdx_ModelCurveToParmSpace", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) { return NetDiagonalBack(t, n, rc, false); }},
    {"gdx_ModelCurveToParmSpace on a spline surface", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) { return NetDiagonalBack(t, n, rc, true); }},
    {"gdx_ParmSplToNurbCurve", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR c = t.Enter(t.Cubic());
         GDX_OUT spline{};
         EXPECT_EQ(gdx_NurbCurveToParmSpl(GDX_CONVERT_ENTER, t.model(), c, 1e-6, &spline), 0);
         GDX_OUT out{};
         const bool hit = t.FailAt(
             n, [&] { return gdx_ParmSplToNurbCurve(0, t.model(), spline.db_ptr, 1e-6, &out); },
             rc);
         if (*rc == 0) {
             EXPECT_EQ(static_cast<gdx_nurb_curve*>(out.entity)->num_of_ctrl_pts, 12);
             mda_FreeEntity(0, out.entity);
         } else {
             EXPECT_EQ(out.entity, nullptr);
         }
         gdx_DeleteEntity(0, spline.db_ptr), gdx_DeleteEntity(0, c);
         return hit;
     }},
    {"gdx_NurbSurfToParmSpl", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR s = t.Enter(t.Surface(6, 5));
         GDX_OUT out{};
         const bool hit = t.FailAt(
             n, [&] { return gdx_NurbSurfToParmSpl(0, t.model(), s, 1e-6, &out); }, rc);
         if (*rc == 0) {
             mda_FreeEntity(0, out.entity);
         } else {
             EXPECT_EQ(out.entity, nullptr);
         }
         gdx_DeleteEntity(0, s);
         return hit;
     }},
    {"gdx_ReverseSurface", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // A spline surface is rebuilt under its own handle: a failure keeps the old record.
         const MDA_PTR net = t.Enter(t.Surface(6, 5));
         GDX_OUT spline{};
         EXPECT_EQ(gdx_NurbSurfToParmSpl(GDX_CONVERT_ENTER, t.model(), net, 1e-6, &spline), 0);
         const bool hit = t.FailAt(
             n, [&] { return gdx_ReverseSurface(GDX_REVERSE_U | GDX_REVERSE_V, spline.db_ptr); },
             rc);
         EXPECT_TRUE(mda_IsValidDbptr(spline.db_ptr)) << "allocation " << n;
         gdx_DeleteEntity(0, spline.db_ptr), gdx_DeleteEntity(0, net);
         return hit;
     }},
    {"gdx_SurfaceGetRevolveParms", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR s = t.Enter(t.Surface(6, 5));
         int revolved = -1, gen_kind = 0, planar = 0;
         double angle = 0, pnt[3], vec[3], ref[3];
         const bool hit = t.FailAt(
             n,
             [&] {
                 return gdx_SurfaceGetRevolveParms(0, s, &revolved, &angle, pnt, vec, &gen_kind,
                                                   &planar, ref);
             },
             rc);
         if (*rc == 0) {
             EXPECT_EQ(revolved, 0);
         }
         gdx_DeleteEntity(0, s);
         return hit;
     }},
    {"gdx_SurfaceGetRevolveParms of a revolved net", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // A segment turned a quarter about the z axis: its generatrix is entered for the
         // answer and deleted again on every way out.
         const GdxCurve gen(t.NurbsInMemory(1, {0, 0, 1, 1}, {3, 1, 0, 1, 2, 1, 4, 1}));
         const double axis_pnt[3] = {0, 0, 0}, axis_vec[3] = {0, 0, 1};
         GDX_OUT net{};
         EXPECT_EQ(gdx__RevSurfToNurbSurf(0, t.model(), axis_pnt, axis_vec, gen.get(), 0.0,
                                          1.5707963267948966, &net),
                   0);
         const MDA_PTR s = t.Enter(static_cast<gdx_nurb_surf*>(net.entity));
         const std::int32_t entities = mda__Model[t.model()].entity_count;
         int revolved = -1, gen_kind = 0, planar = 0;
         double angle = 0, pnt[3], vec[3], ref[3];
         const bool hit = t.FailAt(
             n,
             [&] {
                 return gdx_SurfaceGetRevolveParms(0, s, &revolved, &angle, pnt, vec, &gen_kind,
                                                   &planar, ref);
             },
             rc);
         EXPECT_EQ(mda__Model[t.model()].entity_count, entities) << "allocation " << n;
         if (*rc == 0) {
             EXPECT_EQ(revolved, 1);
             EXPECT_NEAR(angle, 1.5707963267948966, 1e-9);
         }
         gdx_DeleteEntity(0, s);
         return hit;
     }},
    {"gdx_GetCurvePlanarity", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR c = t.Enter(t.Cubic());
         int planar = -1, xy_planar = -1;
         double d = 0, normal[3];
         const bool hit = t.FailAt(
             n,
             [&] { return gdx_GetCurvePlanarity(0, c, 1e-6, &planar, &xy_planar, &d, normal); },
             rc);
         if (*rc == 0) {
             // (i, sin i, i / 10): in the plane z = x / 10.
             EXPECT_EQ(planar, 1);
             EXPECT_EQ(xy_planar, 0);
             EXPECT_NEAR(normal[0] / normal[2], -0.1, 1e-12);
         }
         gdx_DeleteEntity(0, c);
         return hit;
     }},
    {"gdx_IsCurveLinear", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // A spline and a trimmed curve are tested through curves made for the call, which go
         // again on every way out.
         const MDA_PTR c = t.Enter(t.Cubic());
         GDX_OUT spline{};
         EXPECT_EQ(gdx_NurbCurveToParmSpl(GDX_CONVERT_ENTER, t.model(), c, 1e-6, &spline), 0);
         const MDA_PTR trim = t.Trim(t.Enter(t.Cubic()), 1, 5, 1);
         const std::int32_t entities = mda__Model[t.model()].entity_count;
         int linear[2] = {-1, -1};
         const bool hit = t.FailAt(
             n,
             [&] {
                 KXX_CODE r = gdx_IsCurveLinear(0, spline.db_ptr, 1e-6, &linear[0]);
                 if (r == 0) r = gdx_IsCurveLinear(0, trim, 1e-6, &linear[1]);
                 return r;
             },
             rc);
         EXPECT_EQ(mda__Model[t.model()].entity_count, entities) << "allocation " << n;
         if (*rc == 0) {
             EXPECT_EQ(linear[0], 0);
             EXPECT_EQ(linear[1], 0);
         }
         gdx_DeleteEntity(0, trim), gdx_DeleteEntity(0, spline.db_ptr), gdx_DeleteEntity(0, c);
         return hit;
     }},
    {"gdx_LinearApproxEntity", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR c = t.Enter(t.Cubic());
         gdx_approx_params p{};
         EXPECT_EQ(gdx_InitApproxParams(0, &p), 0);
         int count = -1;
         GDX_OUT* list = nullptr;
         const bool hit = t.FailAt(
             n, [&] { return gdx_LinearApproxEntity(0, &p, c, t.model(), &count, &list); }, rc);
         EXPECT_EQ(gdx__ApproxData, nullptr);
         if (*rc == 0) {
             EXPECT_EQ(count, 1);
             mda_FreeEntity(0, list[0].entity);
         } else {
             EXPECT_EQ(list, nullptr);
         }
         FreeOut(list);
         gdx_DeleteEntity(0, c);
         return hit;
     }},
    {"gdx_ReduceCurveDegree", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // A cubic raised to degree 4 comes back down exactly.
         const GdxCurve c(t.Cubic());
         EXPECT_EQ(gdx_ElevateCurveDegree(0, c.get()), 0);
         double deviation = -1;
         const bool hit = t.FailAt(
             n, [&] { return gdx_ReduceCurveDegree(0, c.get(), 1, 1e-9, &deviation); }, rc);
         EXPECT_EQ(c->degree, *rc == 0 ? 3 : 4);
         EXPECT_EQ(c->num_of_knots, c->num_of_ctrl_pts + c->degree + 1);
         return hit;
     }},
    {"gdx_RemoveOneKnotCurve", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const GdxCurve c(t.Cubic());
         int mult = 0, removed = -1;
         EXPECT_EQ(gdx_InsertKnotCurve(0, c.get(), 4.5, 1, &mult), 0);
         const bool hit = t.FailAt(
             n, [&] { return gdx_RemoveOneKnotCurve(0, c.get(), 4.5, 1, 1e-9, &removed); }, rc);
         EXPECT_EQ(c->num_of_knots, *rc == 0 ? 16 : 17);
         EXPECT_EQ(c->num_of_ctrl_pts, c->num_of_knots - 4);
         return hit;
     }},
    {"gdx_LeastSquaresNurbSurf", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const std::vector<double> Q = Sheet(12, 11);
         double *up = nullptr, *vp = nullptr, *uk = nullptr, *vk = nullptr;
         gdx_nurb_surf* s = nullptr;
         const bool hit = t.FailAt(
             n,
             [&] {
                 return gdx_LeastSquaresNurbSurf(0, Q.data(), t.model(), 12, 11, &up, &vp, 0, &uk,
                                                 &vk, 0, 6, 5, 4, 4, &s);
             },
             rc);
         if (*rc == 0) {
             EXPECT_EQ(s->num_of_u_ctrl_pts, 6);
             mda_FreeEntity(0, s);
         } else {
             EXPECT_EQ(s, nullptr);
         }
         FreeOut(up), FreeOut(vp), FreeOut(uk), FreeOut(vk);
         return hit;
     }},
};

TEST_F(AllocationFailure, EveryAllocationOfTheGeometryRoutines) {
    RunTable(*this, kGeometryCases);
}

// A composite of two entered cubics, entered itself with back pointers to them.
MDA_PTR Composite(AllocationFailure& t) {
    const MDA_PTR members[2] = {t.Enter(t.Cubic()), t.Enter(t.Cubic(2.0))};
    void* e = nullptr;
    EXPECT_EQ(mda_MallocEntity2(0, t.model(), GDX_COMP_CURVE_TF, &e), 0);
    auto* c = static_cast<gdx_comp_curve*>(e);
    c->num_of_curves = 2;
    EXPECT_EQ(mda_Malloc(0, c, sizeof members, &c->curves), 0);
    std::copy(std::begin(members), std::end(members), c->curves);
    MDA_PTR ptr = 0;
    EXPECT_EQ(mda_CreateEntity(MDA_CREATE_BACKPTRS, c, &ptr), 0);
    return ptr;
}

// A file name of this process's own in the temporary folder, removed again with the object.
struct TempFile {
    std::string name = (std::filesystem::temp_directory_path() /
                        ("kxe_alloc_" + std::to_string(::getpid()) + ".mda"))
                           .string();
    ~TempFile() { std::filesystem::remove(name); }
};

const Case kStoreCases[] = {
    {"mda_CopyEntity2", MDA_MALLOC_ERR,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // The members are copied through the composite's references; a failure leaves
         // nothing locked and frees the copies not entered.
         const MDA_PTR c = Composite(t);
         void* source = nullptr;
         EXPECT_EQ(mda_LockEntity(0, c, &source), 0);
         void* copy = nullptr;
         const bool hit = t.FailAt(
             n, [&] { return mda_CopyEntity2(MDA_COPY_ENTER, t.model(), nullptr, source, &copy); },
             rc);
         if (*rc == 0) {
             const MDA_PTR made = static_cast<MDA_ENTITY_HEADER*>(copy)->db_ptr;
             EXPECT_NE(static_cast<gdx_comp_curve*>(copy)->curves[0],
                       static_cast<gdx_comp_curve*>(source)->curves[0]);
             EXPECT_EQ(mda_UnlockEntity(0, made), 0);
             EXPECT_EQ(mda_DeepDeleteEntity(0, made), 0);
         } else {
             EXPECT_EQ(copy, nullptr);
         }
         EXPECT_EQ(mda_UnlockEntity(0, c), 0);
         EXPECT_EQ(mda_DeepDeleteEntity(0, c), 0);
         return hit;
     },
     MPM_ERROR, false, true},
    {"mda_DeepDeleteEntity", MDA_MALLOC_ERR,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR c = Composite(t);
         MDA_PTR member = 0;
         EXPECT_EQ(gdx__WithLock(c,
                                 [&](const GdxLock& lock) {
                                     member = lock.as<gdx_comp_curve>()->curves[0];
                                     return KXX_CODE{0};
                                 }),
                   0);
         const bool hit = t.FailAt(
             n, [&] { return mda_DeepDeleteEntity(0, c); }, rc);
         // Failing below the top answers the walk's stop; what failed is posted. The paging
         // file's index of freed blocks posts its own memory error, in the store's place.
         if (*rc == KXX_STATUS_STOP) *rc = mpm__LastError;
         if (*rc == DOF_MALLOC_ERR && mpm__LastError == DOF_MALLOC_ERR)
             *rc = mpm__LastError = MDA_MALLOC_ERR;
         if (*rc == 0) {
             EXPECT_FALSE(mda_IsValidDbptr(member));
         } else {
             // What is left goes once memory is there.
             EXPECT_EQ(mda_DeepDeleteEntity(0, c), 0);
         }
         return hit;
     },
     MPM_ERROR, false, true},
    {"mda_SaveEntities", MDA_MALLOC_ERR,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR c = Composite(t);
         const TempFile file;
         const bool hit = t.FailAt(
             n, [&] { return mda_SaveEntities(MDA_SM_OVERWRITE, file.name.c_str(), 1, &c); }, rc);
         // A failed save writes no file.
         EXPECT_EQ(std::filesystem::exists(file.name), *rc == 0);
         EXPECT_EQ(mda_DeepDeleteEntity(0, c), 0);
         return hit;
     },
     MPM_ERROR},
    {"gcr_CompCurve", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // The flags are found once the composite is entered and locked; a failure there leaves
         // it in the model, released.
         MDA_PTR* curves = nullptr;
         EXPECT_EQ(mda_Malloc(0, nullptr, 2 * sizeof(MDA_PTR), &curves), 0);
         curves[0] = t.Enter(t.Cubic()), curves[1] = t.Enter(t.Cubic(2.0));
         MDA_PTR out = 0;
         const bool hit = t.FailAt(
             n,
             [&] {
                 return gcr_CompCurve(GCR_NO_CHECKS, 0, kContinuityTol, 2, curves, nullptr, nullptr,
                                      t.model(), &out);
             },
             rc);
         EXPECT_NE(out, 0u);
         EXPECT_EQ(mda_DeepDeleteEntity(0, out), 0);
         return hit;
     }},
};

TEST_F(AllocationFailure, EveryAllocationOfTheEntityStoreAndConstructors) {
    RunTable(*this, kStoreCases);
}

// Everything a knot routine may change, to compare before and after.
struct SurfaceState {
    std::vector<int> counts;
    std::vector<double> values;
    explicit SurfaceState(const gdx_nurb_surf* s)
        : counts{s->num_of_u_knots, s->num_of_v_knots, s->num_of_u_ctrl_pts, s->num_of_v_ctrl_pts,
                 s->u_coords},
          values(s->u_knots, s->u_knots + s->num_of_u_knots) {
        values.insert(values.end(), s->v_knots, s->v_knots + s->num_of_v_knots);
        for (int j = 0; j < s->num_of_v_ctrl_pts; ++j)
            values.insert(values.end(), s->ctrl_pts[j], s->ctrl_pts[j] + s->u_coords);
    }
    bool operator==(const SurfaceState&) const = default;
};

// A routine that replaces the knots and net of a surface takes its new blocks before it changes
// anything: a store call refused at either leaves the surface exactly as it was.
TEST_F(AllocationFailure, ARefusedStoreCallLeavesTheSurfaceAsItWas) {
    struct StoreCase {
        const char* name;
        gdx_nurb_surf* (*make)(AllocationFailure& t);
        KXX_CODE (*call)(gdx_nurb_surf* s);
        int removed_knots;  // u and v knots fewer once it succeeds (-1: one more)
    };
    const StoreCase cases[] = {
        {"gdx_RemoveOneKnotSurface",
         [](AllocationFailure& t) {
             gdx_nurb_surf* s = t.Surface(6, 5);
             int mult = 0;
             EXPECT_EQ(gdx_InsertKnotSurface(GDX_INSERT_IN_U, s, 0.4, 1, &mult), 0);
             return s;
         },
         [](gdx_nurb_surf* s) {
             int removed = -1;
             return gdx_RemoveOneKnotSurface(GDX_SURF_IN_U, s, 0.4, 1, 1e-9, &removed);
         },
         1},
        {"gdx_RemoveOneKnotSurface in v",
         [](AllocationFailure& t) {
             gdx_nurb_surf* s = t.Surface(5, 6);
             int mult = 0;
             EXPECT_EQ(gdx_InsertKnotSurface(0, s, 0.6, 1, &mult), 0);
             return s;
         },
         [](gdx_nurb_surf* s) {
             int removed = -1;
             return gdx_RemoveOneKnotSurface(0, s, 0.6, 1, 1e-9, &removed);
         },
         1},
        {"gdx_RemoveMultKnotsSurface",
         [](AllocationFailure& t) {
             // v knot 0.5 five times in a cubic: one copy and its line are surplus; the four
             // left are a break the routine joins afterwards with blocks of its own.
             gdx_nurb_surf* s = t.Surface(6, 9);
             const double V[] = {0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1};
             std::copy(std::begin(V), std::end(V), s->v_knots);
             return s;
         },
         [](gdx_nurb_surf* s) {
             int modified = -1;
             return gdx_RemoveMultKnotsSurface(0, s, &modified);
         },
         2},
        {"gdx_InsertKnotSurface",
         [](AllocationFailure& t) { return t.Surface(6, 5); },
         [](gdx_nurb_surf* s) {
             int mult = -1;
             return gdx_InsertKnotSurface(GDX_INSERT_IN_U, s, 0.4, 1, &mult);
         },
         -1},
    };
    for (const StoreCase& c : cases) {
        // The routine's own blocks: the knots, then the net.
        for (long n = 1; n <= 2; ++n) {
            const GdxSurfPtr s(c.make(*this));
            const SurfaceState before(s.get());
            mpm_ClearStack(0);
            KXX_CODE rc = 0;
            EXPECT_TRUE(FailBlockAt(n, [&] { return c.call(s.get()); }, &rc))
                << c.name << " block " << n;
            EXPECT_EQ(rc, MDA_MALLOC_ERR) << c.name << " block " << n;
            EXPECT_TRUE(SurfaceState(s.get()) == before) << c.name << " block " << n;
        }
        const GdxSurfPtr s(c.make(*this));
        const int knots = s->num_of_u_knots + s->num_of_v_knots;
        EXPECT_EQ(c.call(s.get()), 0) << c.name;
        EXPECT_EQ(s->num_of_u_knots + s->num_of_v_knots, knots - c.removed_knots) << c.name;
        EXPECT_EQ(s->num_of_u_ctrl_pts, s->num_of_u_knots - 4) << c.name;
        EXPECT_EQ(s->num_of_v_ctrl_pts, s->num_of_v_knots - 4) << c.name;
        EXPECT_EQ(s->u_coords, 4 * s->num_of_u_ctrl_pts) << c.name;
    }
    mpm_ClearStack(0);
}

// The same for a routine that replaces the knots and points of a curve.
TEST_F(AllocationFailure, ARefusedStoreCallLeavesTheCurveAsItWas) {
    struct StoreCase {
        const char* name;
        KXX_CODE (*call)(gdx_nurb_curve* c);
        int added_knots;  // once it succeeds
    };
    const StoreCase cases[] = {
        {"gdx_RemoveOneKnotCurve",
         [](gdx_nurb_curve* c) {
             int removed = -1;
             return gdx_RemoveOneKnotCurve(0, c, 4.5, 1, 1e-9, &removed);
         },
         -1},
        {"gdx_InsertKnotCurve",
         [](gdx_nurb_curve* c) {
             int mult = -1;
             return gdx_InsertKnotCurve(0, c, 2.5, 2, &mult);
         },
         2},
    };
    // A cubic with knot 4.5 inserted once: the removal has a copy it can take out exactly.
    const auto make = [&] {
        GdxCurve c(Cubic());
        int mult = 0;
        EXPECT_EQ(gdx_InsertKnotCurve(0, c.get(), 4.5, 1, &mult), 0);
        return c;
    };
    const auto state = [](const gdx_nurb_curve* c) {
        std::vector<double> v{double(c->num_of_knots), double(c->num_of_ctrl_pts)};
        v.insert(v.end(), c->knots, c->knots + c->num_of_knots);
        v.insert(v.end(), c->ctrl_pts, c->ctrl_pts + 4 * c->num_of_ctrl_pts);
        return v;
    };
    for (const StoreCase& c : cases) {
        // The routine's own blocks: the knots, then the points.
        for (long n = 1; n <= 2; ++n) {
            const GdxCurve curve = make();
            const std::vector<double> before = state(curve.get());
            mpm_ClearStack(0);
            KXX_CODE rc = 0;
            EXPECT_TRUE(FailBlockAt(
                n, [&] { return c.call(curve.get()); }, &rc))
                << c.name << " block " << n;
            EXPECT_EQ(rc, MDA_MALLOC_ERR) << c.name << " block " << n;
            EXPECT_EQ(state(curve.get()), before) << c.name << " block " << n;
        }
        const GdxCurve curve = make();
        const int knots = curve->num_of_knots;
        EXPECT_EQ(c.call(curve.get()), 0) << c.name;
        EXPECT_EQ(curve->num_of_knots, knots + c.added_knots) << c.name;
        EXPECT_EQ(curve->num_of_ctrl_pts, curve->num_of_knots - 4) << c.name;
    }
    mpm_ClearStack(0);
}

}  // namespace

namespace {
std::vector<MDA_PTR> ParentsOf(MDA_PTR p) {
    std::int32_t n = 0;
    MDA_PTR* a = nullptr;
    EXPECT_EQ(mda_GetParents(0, p, &n, &a), 0);
    std::vector<MDA_PTR> out(a, a + n);
    std::free(a);
    return out;
}
}  // namespace

// A deletion whose freed paging-file block needs a new slot of the free list, all slots being
// taken: the slot is made before the entity is cut from its members, so that a refusal leaves
// the members' back pointers to it.
TEST_F(AllocationFailure, ADeletionThatNeedsAFreeSlotIsRefusedWhole) {
    std::vector<MDA_PTR> spaced;
    for (int i = 0; i < 160; ++i) spaced.push_back(Polyline({0, 0, 0, 1.0 + i, 0, 0}));
    const MDA_PTR a = Polyline({0, 0, 0, 1, 0, 0}), b = Polyline({1, 0, 0, 2, 0, 0});
    const MDA_PTR c = Composite({a, b});
    ASSERT_NE(c, 0u);
    ASSERT_EQ(ParentsOf(a), std::vector<MDA_PTR>{c});
    // The composite is written twice, the second time larger: what it left is taken again, so
    // that no free space touches its block.
    for (int i = 0; i < 4; ++i) Polyline({0, 0, 0, 0, 1, 0});
    // Every other one goes: blocks apart, each in a slot of its own, until none is left unused.
    DOF_HANDLE* file = mda__Model[model()].paging;
    ASSERT_NE(file, nullptr);
    const DOF_FREELIST& general = file->lists[static_cast<std::size_t>(file->last_list)];
    std::size_t next = 0;
    do {
        ASSERT_LT(next, spaced.size());
        ASSERT_EQ(mda_DeepDeleteEntity(0, spaced[next]), 0);
        next += 2;
    } while (general.unused_head >= 0);
    ASSERT_NE(mda__Entry(c)->Dloc, kMdaNotWritten);
    // No free block touches the composite's: freeing it makes a free block of its own.
    const std::int64_t at = mda__Entry(c)->Dloc - kDofBlockHdr;
    DOF_BLOCKHDR header{};
    ASSERT_EQ(dof_ReadWrite(0, file, kDofBlockHdr, at, &header), 0);
    for (const auto& [start, slot] : general.index.by_offset) {
        const DOF_SLOT& s = general.slots[static_cast<std::size_t>(slot)];
        ASSERT_NE(s.offset + kDofBlockHdr + s.capacity, at);
        ASSERT_NE(s.offset, at + kDofBlockHdr + header.capacity);
    }

    long refused = 0;
    for (long n = 1;; ++n) {
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, c, &e), 0);
        KXX_CODE rc = -1;
        const bool hit = FailAt(n, [&] { return mda_UnlockEntity(MDA_UNLOCK_DELETE, c); }, &rc);
        if (!hit || rc == 0) {
            EXPECT_EQ(rc, 0);
            EXPECT_FALSE(mda_IsValidDbptr(c));
            EXPECT_TRUE(ParentsOf(a).empty());
            break;
        }
        SCOPED_TRACE(n);
        ++refused;
        // The index of free blocks, then the slots.
        EXPECT_TRUE(rc == DOF_MALLOC_ERR || rc == DOF_REALLOC_ERR) << std::hex << rc;
        EXPECT_TRUE(mda_IsValidDbptr(c));
        EXPECT_EQ(ParentsOf(a), std::vector<MDA_PTR>{c});
        EXPECT_EQ(ParentsOf(b), std::vector<MDA_PTR>{c});
        if (mda_LockCount(mda__Entry(c)->status) != 0) {
            ASSERT_EQ(mda_UnlockEntity(0, c), 0);
        }
        mpm_ClearStack(0);
    }
    EXPECT_GT(refused, 0);
}
