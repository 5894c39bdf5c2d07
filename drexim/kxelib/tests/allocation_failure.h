#pragma once
// An allocation that fails inside a public routine: the routine returns its NOMEMORY, posted,
// frees what it took (the sanitizer build checks for leaks) and leaves the store usable, so that
// the same call succeeds once memory is there again. Each routine of a table is run with the
// failure at its first allocation, its second, and so on until it gets through.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/tests/cbs_fixture.h"
#include "kxelib/dof/dof.h"
#include "kxelib/mda/mda_dbg.h"
#include "kxelib/mth/mth.h"

// The program's allocations from the n-th on: that one fails (bad_alloc, or null for nothrow),
// the rest go through. EndAllocationFailure stops it and tells whether one failed.
void FailAllocation(long n);
bool EndAllocationFailure();
// The same for the entity store's blocks, which come from the C library.
void FailStoreBlock(long n);
bool EndStoreBlockFailure();

class AllocationFailure : public CbsFixture {
  public:
    int model() const { return model_; }
    using CbsFixture::Cbs;
    using CbsFixture::Cec;
    using CbsFixture::Edge;
    using CbsFixture::EdgeCurve;
    using CbsFixture::Face;
    using CbsFixture::Loop;
    using CbsFixture::Poly;
    using CurveTest::Arc;
    using CurveTest::Array;
    using CurveTest::Composite;
    using CurveTest::Conic;
    using CurveTest::Enter;
    using CurveTest::NurbsInMemory;
    using CurveTest::Polyline;
    using CurveTest::Trim;
    using SurfaceFixture::Cylinder;
    using SurfaceFixture::Plane;
    using TessellationTest::Push;
    // Runs call with the n-th allocation failing; false when it made fewer allocations.
    template <class F>
    bool FailAt(long n, F call, KXX_CODE* rc) {
        FailAllocation(n);
        *rc = call();
        return EndAllocationFailure();
    }
    // Runs call with the n-th block of the store failing; false when it took fewer blocks.
    template <class F>
    bool FailBlockAt(long n, F call, KXX_CODE* rc) {
        FailStoreBlock(n);
        *rc = call();
        return EndStoreBlockFailure();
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
    // Reported at once, as the configuration reader reports, and so not left as the last error.
    bool issued = false;
    // A failure may leave entities in the model: the copies already entered, or what a deletion
    // had not reached yet. The case itself checks what stays.
    bool leaves_entities = false;
};

// The entities alive in a model.
inline long LiveEntities(int model) {
    static long count;
    count = 0;
    mda_TraverseModel(0, model, [](MDA_PTR) { return ++count, 0; });
    return count;
}

// Runs each case of the table with every allocation in turn failing.
inline void RunTable(AllocationFailure& t, std::span<const Case> cases) {
    for (const Case& c : cases) {
        long n = 1;
        for (;; ++n) {
            mpm_ClearStack(0);
            mpm__LastError = 0;
            KXX_CODE rc = -1;
            const long live = LiveEntities(t.model());
            const bool hit = c.run(t, n, &rc);
            EXPECT_EQ(mda_DbgGetLockedCount(0, t.model()), 0) << c.name << " allocation " << n;
            if (!hit || (rc == c.nomemory && !c.leaves_entities)) {
                EXPECT_EQ(LiveEntities(t.model()), live) << c.name << " allocation " << n;
            }
            if (!hit) {
                EXPECT_EQ(rc, 0) << c.name << " with memory enough";
                break;
            }
            // A cache the routine can do without: the call goes through, and the case checked it.
            if (rc == 0) continue;
            // The entity store (and its paging file) answers for the records and blocks it could
            // not make, the composite-curve services, the geometry routines a service calls and
            // the math library for their own memory; a failure inside a clean-up is that
            // clean-up's. A deletion whose walk stops answers the stop code, the messages printed
            // and cleared.
            const bool expected = rc == c.nomemory || rc == MDA_MALLOC_ERR ||
                                  rc == DOF_MALLOC_ERR || rc == GCC_NOMEMORY ||
                                  rc == GDX_NOMEMORY || rc == MTH_NOMEMORY ||
                                  rc == KXX_CLEANUP_ERR || rc == KXX_STATUS_STOP;
            EXPECT_TRUE(expected) << c.name << " allocation " << n << ": " << std::hex << rc;
            if (!c.issued && rc != KXX_STATUS_STOP) {
                EXPECT_EQ(mpm__LastError, rc) << c.name << " allocation " << n;
            }
            if (c.severity != 0 && n == 1 && rc == c.nomemory) {
                EXPECT_EQ(mpm__LastErrorLevel, c.severity) << c.name << " allocation " << n;
            }
            if (!expected) break;
        }
        EXPECT_GT(n, 1) << c.name << " allocates nothing the table can fail";
    }
    mpm_ClearStack(0);
}
