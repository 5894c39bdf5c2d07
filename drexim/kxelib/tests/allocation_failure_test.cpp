// An allocation that fails inside a public routine: the routine returns its NOMEMORY, posted,
// frees what it took (the sanitizer build checks for leaks) and leaves the store usable, so that
// the same call succeeds once memory is there again. Each routine of the table is run with the
// failure at its first allocation, its second, and so on until it gets through.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/curve_fixture.h"
#include "kxelib/mda/mda_dbg.h"

// The program's allocations, one of which can be made to fail: the one after `left` more.
namespace {
long left = -1;  // -1: none fails
bool failed = false;

void* Allocate(std::size_t n, std::size_t align, bool nothrow) {
    if (left >= 0 && left-- == 0) {
        failed = true;
        if (nothrow) return nullptr;
        throw std::bad_alloc();
    }
    n = n == 0 ? 1 : n;
    void* p = align <= alignof(std::max_align_t)
                  ? std::malloc(n)
                  : std::aligned_alloc(align, (n + align - 1) / align * align);
    if (p == nullptr && !nothrow) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t n) {
    return Allocate(n, 0, false);
}
void* operator new[](std::size_t n) {
    return Allocate(n, 0, false);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n, 0, true);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n, 0, true);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return Allocate(n, std::size_t(a), false);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return Allocate(n, std::size_t(a), false);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

class AllocationFailure : public CurveTest {
  public:
    int model() const { return model_; }
    using CurveTest::Array;
    using CurveTest::Enter;
    using CurveTest::NurbsInMemory;
    // Runs call with the n-th allocation failing; false when it made fewer allocations.
    template <class F>
    bool FailAt(long n, F call, KXX_CODE* rc) {
        failed = false;
        left = n - 1;
        *rc = call();
        left = -1;
        return failed;
    }
    // A clamped cubic in memory whose knot 2 runs four times: a break in the curve.
    gdx_nurb_curve* Broken() {
        std::vector<double> pts;
        for (int i = 0; i < 9; ++i) pts.insert(pts.end(), {double(i), double(i % 3), 0.0, 1.0});
        return NurbsInMemory(3, {0, 0, 0, 0, 1, 2, 2, 2, 2, 3, 4, 4, 4, 4}, pts);
    }
    // A clamped cubic of 12 points on uniform knots, in memory.
    gdx_nurb_curve* Cubic(double weight = 1.0) {
        std::vector<double> knots{0, 0, 0, 0}, pts;
        for (int i = 1; i < 9; ++i) knots.push_back(i);
        knots.insert(knots.end(), 4, 9.0);
        for (int i = 0; i < 12; ++i)
            pts.insert(pts.end(), {double(i), std::sin(i), 0.1 * i, i % 2 ? weight : 1.0});
        return NurbsInMemory(3, knots, pts);
    }
    // A cubic by cubic net of nu by nv points with uniform clamped knots on [0, 1].
    gdx_nurb_surf* Surface(int nu, int nv) {
        gdx_nurb_surf* s = nullptr;
        EXPECT_EQ(gdx__NewNurbSurf(model_, 3, 3, nu, nv, &s), 0);
        const auto knots = [](double* K, int n) {
            for (int i = 0; i < n + 4; ++i)
                K[i] = i < 4 ? 0.0 : i >= n ? 1.0 : double(i - 3) / (n - 3);
        };
        knots(s->u_knots, nu), knots(s->v_knots, nv);
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                double* p = &s->ctrl_pts[j][4 * i];
                p[0] = i, p[1] = j, p[2] = (i * j) % 3, p[3] = 1.0;
            }
        s->u_bounds[0] = s->v_bounds[0] = 0.0, s->u_bounds[1] = s->v_bounds[1] = 1.0;
        return s;
    }
    // A surface whose v knot 0.5 runs four times: a break across the net.
    gdx_nurb_surf* BrokenSurface() {
        gdx_nurb_surf* s = Surface(6, 8);
        const double V[] = {0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1};
        std::copy(std::begin(V), std::end(V), s->v_knots);
        return s;
    }
};

struct FreeCurve {
    void operator()(gdx_nurb_curve* c) const { mda_FreeEntity(0, c); }
};
using GdxCurve = std::unique_ptr<gdx_nurb_curve, FreeCurve>;

struct Case {
    const char* name;
    KXX_CODE nomemory;
    // Makes the input, calls the routine through fail, checks and frees what it made; gives
    // false when the call made fewer allocations than asked to fail at.
    bool (*run)(AllocationFailure& t, long n, KXX_CODE* rc);
    // The severity of the routine's own NOMEMORY where it is not fatal, checked at its first
    // allocation: that one is its own, later ones may be those of the routines it calls.
    KXX_CODE severity = 0;
};

const Case kCases[] = {
    {"gdx_NurbCurveThruNPoints", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         double Q[3 * 12];
         for (int i = 0; i < 12; ++i) Q[3 * i] = i, Q[3 * i + 1] = i * i % 5, Q[3 * i + 2] = 0.0;
         gdx_nurb_curve* c = reinterpret_cast<gdx_nurb_curve*>(1);
         const bool hit = t.FailAt(
             n,
             [&] {
                 return gdx_NurbCurveThruNPoints(0, t.model(), Q, 12, 4, nullptr, nullptr, 2, 1e-6,
                                                 &c);
             },
             rc);
         if (*rc == 0) {
             EXPECT_EQ(c->num_of_ctrl_pts, 12);
             mda_FreeEntity(0, c);
         } else {
             EXPECT_EQ(c, nullptr);
         }
         return hit;
     }},
    {"gdx_InsertKnotSurface", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const GdxSurfPtr s(t.Surface(6, 5));
         int mult = -1;
         const bool hit = t.FailAt(
             n, [&] { return gdx_InsertKnotSurface(GDX_INSERT_IN_U, s.get(), 0.4, 2, &mult); }, rc);
         // A failure leaves the record as it was.
         EXPECT_EQ(s->num_of_u_knots, *rc == 0 ? 12 : 10);
         EXPECT_EQ(s->num_of_u_ctrl_pts, *rc == 0 ? 8 : 6);
         return hit;
     }},
    {"gdx_ForceCleanEndKnotsNurbSurf", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // Unclamped u knots with the start bound on a single knot one span short of the
         // range: raised to full multiplicity, the rest cut away.
         const GdxSurfPtr s(t.Surface(7, 5));
         for (int i = 0; i < 11; ++i) s->u_knots[i] = i / 8.0;
         s->u_bounds[0] = 0.25, s->u_bounds[1] = 7 / 8.0;
         int modified = -1;
         const bool hit = t.FailAt(
             n, [&] { return gdx_ForceCleanEndKnotsNurbSurf(0, s.get(), &modified); }, rc);
         EXPECT_EQ(modified, 1);
         if (*rc == 0) {
             EXPECT_EQ(s->u_knots[0], 0.25);
         }
         return hit;
     }},
    {"gdx__NonRatApproxNurbRevSurf", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         gdx_nurb_curve* line = t.NurbsInMemory(1, {0, 0, 1, 1}, {1, 0, 0, 1, 2, 0, 3, 1});
         const double at[3] = {0, 0, 0}, dir[3] = {0, 0, 1};
         GDX_OUT out{};
         const bool hit = t.FailAt(
             n,
             [&] {
                 return gdx__NonRatApproxNurbRevSurf(0, t.model(), at, dir, line, 3.0, 3, 1e-4,
                                                     &out);
             },
             rc);
         if (*rc == 0)
             mda_FreeEntity(0, out.entity);
         else
             EXPECT_EQ(out.entity, nullptr);
         mda_FreeEntity(0, line);
         return hit;
     }},
    {"gdx_InsertKnotCurve", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const GdxCurve c(t.Cubic());
         int mult = -1;
         const bool hit = t.FailAt(
             n, [&] { return gdx_InsertKnotCurve(0, c.get(), 4.5, 2, &mult); }, rc);
         EXPECT_EQ(c->num_of_knots, *rc == 0 ? 18 : 16);
         return hit;
     }},
    {"gdx_RefineKnotsCurve", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const GdxCurve c(t.Cubic());
         const double X[] = {0.5, 2.5, 7.5};
         const bool hit = t.FailAt(
             n, [&] { return gdx_RefineKnotsCurve(0, c.get(), X, 1e-12, 2); }, rc);
         EXPECT_EQ(c->num_of_knots, *rc == 0 ? 19 : 16);
         return hit;
     }},
    {"gdx_RemoveMultKnotsCurve", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const GdxCurve c(t.Broken());
         int changed = -1;
         return t.FailAt(
             n, [&] { return gdx_RemoveMultKnotsCurve(0, c.get(), &changed); }, rc);
     },
     MPM_ERROR},
    {"gdx_DiscontToContNurbCurve", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const GdxCurve c(t.Broken());
         const bool hit = t.FailAt(
             n, [&] { return gdx_DiscontToContNurbCurve(0, c.get()); }, rc);
         EXPECT_EQ(c->num_of_knots, *rc == 0 ? 13 : 14);
         return hit;
     }},
    {"gdx_SetNurbCurvePlanarFlag", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const GdxCurve c(t.Cubic());
         return t.FailAt(
             n, [&] { return gdx_SetNurbCurvePlanarFlag(0, c.get(), 1e-9); }, rc);
     }},
    {"gdx_NurbCurveToParmSpl", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR c = t.Enter(t.Cubic());
         GDX_OUT out{};
         const bool hit = t.FailAt(
             n, [&] { return gdx_NurbCurveToParmSpl(0, t.model(), c, 1e-6, &out); }, rc);
         if (*rc == 0) mda_FreeEntity(0, out.entity);
         gdx_DeleteEntity(0, c);
         return hit;
     }},
    {"gdx_ApproxNurbCurveAsParmSpl", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // Rational: through a polynomial approximation entered for the call.
         const MDA_PTR c = t.Enter(t.Cubic(2.0));
         GDX_OUT out{};
         const bool hit = t.FailAt(
             n, [&] { return gdx_ApproxNurbCurveAsParmSpl(0, c, t.model(), 3, 1e-3, 5, &out); },
             rc);
         if (*rc == 0) mda_FreeEntity(0, out.entity);
         gdx_DeleteEntity(0, c);
         return hit;
     }},
    {"gdx_ElevateCurveDegree", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const GdxCurve c(t.Cubic());
         const bool hit = t.FailAt(
             n, [&] { return gdx_ElevateCurveDegree(0, c.get()); }, rc);
         EXPECT_EQ(c->degree, *rc == 0 ? 4 : 3);
         return hit;
     }},
    {"gdx_CubicSplineCurvWithEndDers", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         double Q[3 * 7];
         for (int i = 0; i < 7; ++i)
             Q[3 * i] = i, Q[3 * i + 1] = std::cos(i), Q[3 * i + 2] = 0.2 * i;
         const double d0[3] = {1, 0, 0}, dn[3] = {0, 1, 0};
         MDA_PTR out = 0;
         const bool hit = t.FailAt(
             n,
             [&] {
                 return gdx_CubicSplineCurvWithEndDers(0, t.model(), Q, 7, nullptr, -1, d0, dn,
                                                       1e-9, &out);
             },
             rc);
         if (*rc == 0) gdx_DeleteEntity(0, out);
         return hit;
     }},
    {"gdx_RemoveMultKnotsSurface", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const GdxSurfPtr s(t.BrokenSurface());
         int modified = -1;
         return t.FailAt(
             n, [&] { return gdx_RemoveMultKnotsSurface(0, s.get(), &modified); }, rc);
     }},
    {"gdx_DiscontToContNurbSurf", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const GdxSurfPtr s(t.BrokenSurface());
         const bool hit = t.FailAt(
             n, [&] { return gdx_DiscontToContNurbSurf(0, s.get()); }, rc);
         EXPECT_EQ(s->num_of_v_knots, *rc == 0 ? 11 : 12);
         return hit;
     }},
    {"gdx_RemoveKnotsCurve", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // A knot inserted beforehand is taken out again.
         const GdxCurve c(t.Cubic());
         int mult = 0, count = -1;
         EXPECT_EQ(gdx_InsertKnotCurve(0, c.get(), 4.5, 1, &mult), 0);
         const bool hit = t.FailAt(
             n, [&] { return gdx_RemoveKnotsCurve(0, c.get(), 1e-9, &count); }, rc);
         EXPECT_EQ(c->num_of_knots, *rc == 0 ? 16 : 17);
         EXPECT_EQ(c->num_of_ctrl_pts, c->num_of_knots - 4);
         return hit;
     }},
    {"gdx_RemoveOneKnotSurface", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const GdxSurfPtr s(t.Surface(6, 5));
         int mult = 0, removed = -1;
         EXPECT_EQ(gdx_InsertKnotSurface(GDX_INSERT_IN_U, s.get(), 0.4, 1, &mult), 0);
         const bool hit = t.FailAt(
             n,
             [&] {
                 return gdx_RemoveOneKnotSurface(GDX_SURF_IN_U, s.get(), 0.4, 1, 1e-9, &removed);
             },
             rc);
         EXPECT_EQ(s->num_of_u_knots, *rc == 0 ? 10 : 11);
         return hit;
     }},
    {"gdx_ElevateSurfaceDegree", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const GdxSurfPtr s(t.Surface(6, 5));
         const bool hit = t.FailAt(
             n, [&] { return gdx_ElevateSurfaceDegree(GDX_ELEVATE_U, s.get()); }, rc);
         EXPECT_EQ(s->u_degree, *rc == 0 ? 4 : 3);
         return hit;
     }},
    {"gdx_RemoveKnotsSurface", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // Knots inserted in both directions come out one after another; a failure between two
         // leaves the knots as they were.
         const GdxSurfPtr s(t.Surface(6, 5));
         int mult = 0, removed = -1;
         EXPECT_EQ(gdx_InsertKnotSurface(GDX_INSERT_IN_U, s.get(), 0.4, 2, &mult), 0);
         EXPECT_EQ(gdx_InsertKnotSurface(0, s.get(), 0.3, 1, &mult), 0);
         const std::vector<double> uk(s->u_knots, s->u_knots + s->num_of_u_knots);
         const bool hit = t.FailAt(
             n, [&] { return gdx_RemoveKnotsSurface(0, s.get(), 1e-9, &removed); }, rc);
         if (*rc == 0) {
             EXPECT_EQ(removed, 3);
         } else {
             EXPECT_EQ(std::vector<double>(s->u_knots, s->u_knots + s->num_of_u_knots), uk);
         }
         return hit;
     }},
    {"mda_DuplicateEntity2", MDA_MALLOC_ERR,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const GdxCurve c(t.Cubic());
         void* copy = nullptr;
         const bool hit = t.FailAt(
             n, [&] { return mda_DuplicateEntity2(0, t.model(), c.get(), &copy); }, rc);
         if (*rc == 0) mda_FreeEntity(0, copy);
         return hit;
     },
     MPM_ERROR},
    {"gcr_NurbCurve", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // A break to be joined: the constructor's repairs take work arrays.
         const GdxCurve b(t.Broken());
         double* knots = nullptr;
         double* ctrl = nullptr;
         t.Array(nullptr, knots, std::vector<double>(b->knots, b->knots + b->num_of_knots));
         t.Array(nullptr, ctrl,
                 std::vector<double>(b->ctrl_pts, b->ctrl_pts + 4 * b->num_of_ctrl_pts));
         MDA_PTR out = 0;
         const bool hit = t.FailAt(
             n,
             [&] {
                 return gcr_NurbCurve(0, 0, 0, 3, b->num_of_ctrl_pts, knots, ctrl, nullptr,
                                      t.model(), &out);
             },
             rc);
         if (*rc == 0)
             gdx_DeleteEntity(0, out);
         else
             EXPECT_EQ(out, 0u);
         return hit;
     }},
};

TEST_F(AllocationFailure, EveryAllocationOfATableOfRoutines) {
    for (const Case& c : kCases) {
        long n = 1;
        for (;; ++n) {
            mpm_ClearStack(0);
            mpm__LastError = 0;
            KXX_CODE rc = -1;
            const bool hit = c.run(*this, n, &rc);
            EXPECT_EQ(mda_DbgGetLockedCount(0, model_), 0) << c.name << " allocation " << n;
            if (!hit) {
                EXPECT_EQ(rc, 0) << c.name << " with memory enough";
                break;
            }
            // The entity store answers for the records and blocks it could not make.
            EXPECT_TRUE(rc == c.nomemory || rc == MDA_MALLOC_ERR)
                << c.name << " allocation " << n << ": " << std::hex << rc;
            EXPECT_EQ(mpm__LastError, rc) << c.name << " allocation " << n;
            if (c.severity != 0 && n == 1 && rc == c.nomemory)
                EXPECT_EQ(mpm__LastErrorLevel, c.severity) << c.name << " allocation " << n;
            if (rc != c.nomemory && rc != MDA_MALLOC_ERR) break;
        }
        EXPECT_GT(n, 1) << c.name << " allocates nothing the table can fail";
    }
    mpm_ClearStack(0);
}

}  // namespace
