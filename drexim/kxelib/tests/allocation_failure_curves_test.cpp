// Allocation failures in the conversion, measuring, extraction and copying routines, and in the
// routines that replace the arrays of a curve or surface when the store cannot give a block.
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "kxelib/cfg/cfg.h"
#include "kxelib/cfg/tests/config_dictionary.h"
#include "kxelib/gdx/gdx.h"
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/map/map.h"
#include "kxelib/tests/allocation_failure.h"

namespace {

// Runs library calls while one chosen memory request is made to fail, and checks what each call
// hands back. The table cases build an input, make a single call through FailAt with allocation n
// failing, check and release the result, and return whether that failure was reached. The
// array-replacing routines go through CheckWhole instead, which fails store blocks with
// FailBlockAt and compares the whole record with images taken by ImageOf. Their test raises n
// until a run reports that its failure was not reached, so the last run of each routine is an
// undisturbed one. The closing test starves the evaluators on a thread of their own and compares
// their values with those of the main thread.
constexpr double kPi = 3.14159265358979323846;

// A result in memory or entered, released after the call.
void Release(int options, GDX_OUT out) {
    // The options must be the ones the converting call was given, since they decide which member
    // of out is read: db_ptr for an entered result, entity for one in memory. A zero or null
    // result is passed over.
    if (options & GDX_CONVERT_ENTER) {
        if (out.db_ptr != 0) gdx_DeleteEntity(0, out.db_ptr);
    } else if (out.entity != nullptr) {
        mda_FreeEntity(0, out.entity);
    }
}

// In each entry n picks the allocation that fails and rc receives the call's code. Outputs are
// examined or released under a test of rc, or start out null, so that a failed call needs no
// separate clean-up path.
const Case kCurveCases[] = {
    {"gdx_CurveGetLength", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // An ellipse is measured span by span in a growing table.
         const MDA_PTR c = t.Conic(GDX_ELLIPSE, {3, 1, 0, 0, 0}, 0, 2 * kPi);
         // A negative start value cannot be mistaken for a measured length.
         double length = -1;
         const bool hit =
             t.FailAt(n, [&] { return gdx_CurveGetLength(0, c, 0, 2 * kPi, 1e-9, &length); }, rc);
         if (*rc == 0) {
             // This is the perimeter of an ellipse with semi-axes 3 and 1 over the full turn from
             // 0 to 2 pi. The margin of 1e-7 is wider than the 1e-9 asked of the call.
             EXPECT_NEAR(length, 13.364893220555258, 1e-7);
         }
         gdx_DeleteEntity(0, c);
         return hit;
     }},
    {"gdx_DataReduceNurbCurve", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR c = t.Enter(t.Cubic());
         MDA_PTR reduced = 0;
         const bool hit = t.FailAt(
             n, [&] { return gdx_DataReduceNurbCurve(0, t.model(), c, 1e-3, &reduced); }, rc);
         // The reduced curve is an entity separate from c, so on success both are deleted.
         if (*rc == 0) gdx_DeleteEntity(0, reduced);
         gdx_DeleteEntity(0, c);
         return hit;
     }},
    {"gdx_DecompCurveToSimpleSegs", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR c = t.Polyline({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0});
         double* ranges = nullptr;
         char* kinds = nullptr;
         int count = -1;
         const bool hit = t.FailAt(
             n, [&] { return gdx_DecompCurveToSimpleSegs(0, c, 1e-6, &ranges, &kinds, &count); },
             rc);
         if (*rc == 0) {
             // Four points make three straight sides, (0,0) to (1,0) to (1,1) to (0,1), and each
             // side is a segment of its own.
             EXPECT_EQ(count, 3);
         }
         // Both pointers start as null and free accepts null, so these two lines serve the failed
         // runs as well.
         std::free(ranges);
         std::free(kinds);
         gdx_DeleteEntity(0, c);
         return hit;
     }},
    {"gdx_ConvertNurbCurveToCurve", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR c = t.Enter(t.Cubic());
         GDX_OUT out{};
         const bool hit = t.FailAt(
             n,
             [&] {
                 return gdx_ConvertNurbCurveToCurve(GDX_CONVERT_ENTER, c, t.model(), 1e-6, &out);
             },
             rc);
         // The conversion may answer with c itself. Without the second test c would be deleted
         // here and then again on the next line.
         if (*rc == 0 && out.db_ptr != c) Release(GDX_CONVERT_ENTER, out);
         gdx_DeleteEntity(0, c);
         return hit;
     }},
    {"gdx_ExtractSubCurveFromCurve", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR c = t.Enter(t.Cubic());
         GDX_OUT out{};
         const bool hit = t.FailAt(
             n,
             [&] { return gdx_ExtractSubCurveFromCurve(0, c, t.model(), 1.5, 6.5, 1e-9, &out); },
             rc);
         // With options 0 the piece is a record in memory, so Release frees it instead of deleting
         // it from the model.
         if (*rc == 0) Release(0, out);
         gdx_DeleteEntity(0, c);
         return hit;
     }},
    {"gdx_ExtractSubCurve", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // The source's planar flag is made wrong: the piece's flags are found afresh, as with
         // memory enough.
         const GdxCurve c(t.Cubic());
         // The reference piece is extracted while the source is still unaltered and no failure is
         // set, which gives the planar flag to expect later.
         GDX_OUT want{};
         EXPECT_EQ(gdx_ExtractSubCurve(0, t.model(), c.get(), 1.5, 6.5, 1e-9, &want), 0);
         const char planar = static_cast<const gdx_nurb_curve*>(want.entity)->planar;
         Release(0, want);
         // The source gets the opposite of the expected flag. A piece that merely took over the
         // source's flag would therefore fail the comparison below, even in a run that reports
         // success.
         c->planar = !planar;
         GDX_OUT out{};
         const bool hit = t.FailAt(
             n, [&] { return gdx_ExtractSubCurve(0, t.model(), c.get(), 1.5, 6.5, 1e-9, &out); },
             rc);
         if (*rc == 0) {
             EXPECT_EQ(static_cast<const gdx_nurb_curve*>(out.entity)->planar, planar)
                 << "allocation " << n;
             Release(0, out);
         }
         return hit;
     }},
    {"gdx_CopyEntity", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // The quarter circle of radius 1 ends at (0, 1, 0), which is where the polyline starts,
         // so the two members join without a gap.
         const MDA_PTR a = t.Arc(0, 0, 0, 1, 0, kPi / 2);
         const MDA_PTR b = t.Polyline({0, 1, 0, -1, 1, 0});
         const MDA_PTR cc = t.Composite({a, b});
         MDA_PTR copy = 0;
         const bool hit =
             t.FailAt(n, [&] { return gdx_CopyEntity(0, t.model(), cc, &copy); }, rc);
         if (*rc == 0) gdx_DeleteEntity(0, copy);
         gdx_DeleteEntity(0, cc);
         return hit;
     }},
    {"gdx_FindPiecewiseLinSegs", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR c = t.Polyline({0, 0, 0, 1, 0, 0, 1, 1, 0});
         double* ranges = nullptr;
         int count = -1;
         const bool hit =
             t.FailAt(n, [&] { return gdx_FindPiecewiseLinSegs(0, c, &ranges, &count); }, rc);
         if (*rc == 0) {
             // The three points make two sides that meet, and they are reported as one piecewise
             // linear range. The decomposition into simple segments above counts such sides
             // singly.
             EXPECT_EQ(count, 1);
         }
         std::free(ranges);
         gdx_DeleteEntity(0, c);
         return hit;
     }},
    {"gdx_ConvertTrimCurveToCurve", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR trim = t.Trim(t.Enter(t.Cubic()), 2.5, 6.5, 1);
         GDX_OUT out{};
         const bool hit = t.FailAt(
             n, [&] { return gdx_ConvertTrimCurveToCurve(0, trim, t.model(), &out); }, rc);
         if (*rc == 0) Release(0, out);
         gdx_DeleteEntity(0, trim);
         return hit;
     }},
    {"gdx_ConvertNurbSurfToSurf", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR s = t.Enter(t.Surface(6, 5));
         GDX_OUT out{};
         const bool hit = t.FailAt(
             n, [&] { return gdx_ConvertNurbSurfToSurf(0, s, t.model(), &out); }, rc);
         if (*rc == 0 && out.entity != nullptr) Release(0, out);
         gdx_DeleteEntity(0, s);
         return hit;
     }},
    {"gdx_ExtractSubSurface", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR s = t.Enter(t.Surface(6, 5));
         int reparametrised = -1;
         MDA_PTR piece = 0;
         const bool hit = t.FailAt(
             n,
             [&] {
                 return gdx_ExtractSubSurface(0, s, t.model(), 0.2, 0.7, 0.1, 0.9, 1e-6,
                                              &reparametrised, &piece);
             },
             rc);
         if (*rc == 0) gdx_DeleteEntity(0, piece);
         gdx_DeleteEntity(0, s);
         return hit;
     }},
    {"gdx_ExtractSubIsoCurve", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const MDA_PTR s = t.Enter(t.Surface(6, 5));
         MDA_PTR piece = 0;
         const bool hit = t.FailAt(
             n,
             [&] {
                 return gdx_ExtractSubIsoCurve(0, s, t.model(), 0.4, 0.2, 0.8, 1e-6, 10, &piece);
             },
             rc);
         if (*rc == 0) gdx_DeleteEntity(0, piece);
         gdx_DeleteEntity(0, s);
         return hit;
     }},
    {"map_DbgDumpParameters", MAP_MALLOC_ERR,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // Each line of the dump is formatted in memory.
         static double tol = 0.25;
         // Both variables are static because their addresses are handed to map__DefineParameter,
         // and must still be valid after this lambda has returned.
         static std::int32_t points = -12;
         map__DefineParameter(0, MAP_SYNTAX_ERR, MAP_REAL, &tol);
         map__DefineParameter(0, MAP_TREE_ERR, MAP_INTEGER, &points);
         std::FILE* sink = std::fopen("/dev/null", "w");
         std::FILE* const trace = map__TraceFile;
         // The dump is written to the trace file, so the global stream is pointed at /dev/null for
         // the length of the call.
         map__TraceFile = sink;
         const bool hit = t.FailAt(n, [&] { return map_DbgDumpParameters(0); }, rc);
         // The old stream goes back before the sink is closed, otherwise the global would be left
         // pointing at a closed file.
         map__TraceFile = trace;
         std::fclose(sink);
         return hit;
     },
     MPM_ERROR},
    {"cfg_ProcessCommandLine", CFG_MALLOC_ERROR,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // The option tables and the texts are built in memory; a failure hands out neither.
         const char* args[] = {"prog", "-d", "export", "-lf", "run.log", "model.dwg"};
         // Both outputs start as non-null values that are not real texts, so the null checks after
         // a failure show that the call itself cleared them.
         char* config = reinterpret_cast<char*>(1);
         char* other = reinterpret_cast<char*>(1);
         const bool hit = t.FailAt(
             n,
             [&] {
                 return cfg_ProcessCommandLine(0, 6, args, &cfgt::kDict, &config, &other);
             },
             rc);
         if (*rc == 0) {
             // The option -d export becomes the direction entry and -lf run.log the log_file
             // entry, both under general. The argument that belongs to no option, model.dwg, comes
             // out in the other text, and the program name appears in neither.
             EXPECT_STREQ(config, "general:direction=\"export\";log_file=\"run.log\";");
             EXPECT_STREQ(other, "model.dwg");
         } else {
             EXPECT_EQ(config, nullptr);
             EXPECT_EQ(other, nullptr);
         }
         std::free(config);
         std::free(other);
         return hit;
     },
     0, true},
};

TEST_F(AllocationFailure, EveryAllocationOfTheConversionAndExtractionRoutines) {
    RunTable(*this, kCurveCases);
}

// What a curve or surface holds: compared whole before and after a call.
struct CurveImage {
    int degree, nk, np;
    std::vector<double> knots, pts;
    // The comparison is memberwise and exact, with no tolerance on the doubles, and vectors of
    // different length are unequal.
    bool operator==(const CurveImage&) const = default;
};
CurveImage ImageOf(const gdx_nurb_curve* c) {
    // The arrays are copied out, so an image stays as it was when the record is later changed or
    // freed. Each control point takes four doubles.
    return {c->degree, c->num_of_knots, c->num_of_ctrl_pts,
            std::vector<double>(c->knots, c->knots + c->num_of_knots),
            std::vector<double>(c->ctrl_pts, c->ctrl_pts + 4 * c->num_of_ctrl_pts)};
}
struct SurfImage {
    int p, q, nku, nkv, nu, nv, u_coords;
    std::vector<double> u, v, pts;
    bool operator==(const SurfImage&) const = default;
};
SurfImage ImageOf(const gdx_nurb_surf* s) {
    // The values are matched to the fields by position, so this list must keep the order of the
    // declarations in SurfImage. The three vectors start empty and are filled below.
    SurfImage m{s->u_degree,        s->v_degree,        s->num_of_u_knots,
                s->num_of_v_knots,  s->num_of_u_ctrl_pts, s->num_of_v_ctrl_pts,
                s->u_coords,        {},                 {},
                {}};
    m.u.assign(s->u_knots, s->u_knots + s->num_of_u_knots);
    m.v.assign(s->v_knots, s->v_knots + s->num_of_v_knots);
    // The control points are held as one row pointer for each v index, and the rows are joined
    // into one vector. With 6 points in u and 5 in v that is five rows of 24 doubles, 120 in all.
    for (int j = 0; j < s->num_of_v_ctrl_pts; ++j)
        m.pts.insert(m.pts.end(), s->ctrl_pts[j], s->ctrl_pts[j] + 4 * s->num_of_u_ctrl_pts);
    return m;
}

// A routine that replaces the arrays of a record in memory, run with each block of the store
// failing in turn: a failure leaves the record as it was or as the call makes it, never between.
struct Replacing {
    const char* name;
    // Runs the routine with store block n failing, and returns false once n is beyond the blocks
    // it takes.
    bool (*run)(AllocationFailure& t, long n);
};

template <class Make, class Call>
bool CheckWhole(AllocationFailure& t, long n, const char* name, Make make, Call call) {
    // The check needs three equal records, so make must build the same one each time: before stays
    // untouched, after gets the call undisturbed, and record gets it with block n failing.
    const auto before = make();
    const auto after = make();
    EXPECT_EQ(call(after.get()), 0) << name;
    const auto record = make();
    KXX_CODE rc = -1;
    const bool hit = t.FailBlockAt(n, [&] { return call(record.get()); }, &rc);
    const auto image = ImageOf(record.get());
    // A run in which the block failed but the call still answered 0 belongs to the other branch:
    // having reported success, it must have produced the complete result.
    if (hit && rc != 0) {
        // The code may be the store's own or the geometry library's, depending on which of them
        // reports the failed block.
        EXPECT_TRUE(rc == MDA_MALLOC_ERR || rc == GDX_NOMEMORY) << name << " block " << n;
        EXPECT_TRUE(image == ImageOf(before.get()) || image == ImageOf(after.get()))
            << name << " block " << n << " left the record half changed";
    } else {
        EXPECT_EQ(rc, 0) << name << " block " << n;
        EXPECT_TRUE(image == ImageOf(after.get())) << name << " block " << n;
    }
    // The record's blocks are still the store's own: a copy takes them all.
    void* copy = nullptr;
    // The copy is made after FailBlockAt has returned, and is compared with the image taken before
    // it.
    EXPECT_EQ(mda_DuplicateEntity2(0, t.model(), record.get(), &copy), 0) << name;
    if (copy != nullptr) {
        // The cast takes the record's own pointer type, which also picks the curve or the surface
        // form of ImageOf.
        EXPECT_TRUE(ImageOf(static_cast<decltype(record.get())>(copy)) == image) << name;
        mda_FreeEntity(0, copy);
    }
    return hit;
}

const Replacing kReplacing[] = {
    {"gdx_DiscontToContNurbSurf",
     [](AllocationFailure& t, long n) {
         return CheckWhole(
             t, n, "gdx_DiscontToContNurbSurf", [&] { return GdxSurfPtr(t.BrokenSurface()); },
             [](gdx_nurb_surf* s) { return gdx_DiscontToContNurbSurf(0, s); });
     }},
    {"gdx_ElevateSurfaceDegree",
     [](AllocationFailure& t, long n) {
         return CheckWhole(
             t, n, "gdx_ElevateSurfaceDegree", [&] { return GdxSurfPtr(t.Surface(6, 5)); },
             [](gdx_nurb_surf* s) { return gdx_ElevateSurfaceDegree(0, s); });
     }},
    {"gdx_DiscontToContNurbCurve",
     [](AllocationFailure& t, long n) {
         return CheckWhole(
             t, n, "gdx_DiscontToContNurbCurve", [&] { return GdxCurve(t.Broken()); },
             [](gdx_nurb_curve* c) { return gdx_DiscontToContNurbCurve(0, c); });
     }},
    {"gdx_ForceCleanEndKnotsNurbCurve",
     [](AllocationFailure& t, long n) {
         // The curve starts at an inner knot of multiplicity p: the piece before it goes.
         return CheckWhole(
             t, n, "gdx_ForceCleanEndKnotsNurbCurve",
             [&] {
                 // Degree 3 with 11 knots needs 11 - 3 - 1 = 7 control points, which are the 28
                 // numbers given. The knot 1 occurs three times, so the curve passes through the
                 // fourth point, (3, 0, 0), there.
                 GdxCurve c(t.NurbsInMemory(3, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2},
                                            {0, 0, 0, 1, 1, 1, 0, 1, 2, 1, 0, 1, 3, 0,
                                             0, 1, 4, 1, 0, 1, 5, 1, 0, 1, 6, 0, 0, 1}));
                 // Moving the lower bound from 0 to 1 leaves only the span from 1 to 2 in use,
                 // which gives the routine a leading piece to cut off.
                 c->bounds[0] = 1.0;
                 return c;
             },
             [](gdx_nurb_curve* c) {
                 int changed = 0;
                 return gdx_ForceCleanEndKnotsNurbCurve(0, c, &changed);
             });
     }},
    {"gdx_ElevateCurveDegree",
     [](AllocationFailure& t, long n) {
         return CheckWhole(
             t, n, "gdx_ElevateCurveDegree", [&] { return GdxCurve(t.Cubic()); },
             [](gdx_nurb_curve* c) { return gdx_ElevateCurveDegree(0, c); });
     }},
};

TEST_F(AllocationFailure, AFailedBlockLeavesTheRecordWhole) {
    for (const Replacing& r : kReplacing) {
        // Blocks are counted from 1. A routine that takes three returns true for 1, 2 and 3 and
        // false for 4, so n ends at 4; an n still at 1 would mean that no failure was ever tried.
        long n = 1;
        while (r.run(*this, n)) ++n;
        EXPECT_GT(n, 1) << r.name << " takes no block of the store";
        mpm_ClearStack(0);
    }
}

// The evaluators keep a cache per thread; a thread that cannot have one still evaluates, and
// gets the values a thread with a cache gets.
TEST_F(AllocationFailure, EvaluationWithoutMemoryForItsCache) {
    const MDA_PTR c = Enter(Cubic(2.0));
    const GdxSurfPtr s(Surface(6, 5));
    // Point, u and v derivatives: the v derivative starts the second row.
    constexpr int kSurf = 3 * (kGdxSurfDerivRow + 1);
    // The nine curve values are the point and its first two derivatives, three coordinates each.
    double want[9] = {}, want_s[kSurf] = {};
    // The reference values are computed on this thread with no failure set, and the test stops
    // here if they cannot be had.
    ASSERT_EQ(gdx_EvalCurveDerivs(0, c, 4.25, 2, want), 0);
    ASSERT_EQ(gdx_EvalNurbSurfDerivs(0, s.get(), 0, 1, 0.35, 0.6, want_s), 0);
    double got[9] = {}, got_s[kSurf] = {};
    KXX_CODE rc = -1, rc_s = -1;
    bool hit = false;
    // The starved calls need a new thread, because this one has already evaluated and may hold a
    // cache that would make the allocation unnecessary.
    std::thread worker([&] {
        FailAllocation(1);
        rc = gdx_EvalCurveDerivs(0, c, 4.25, 2, got);
        hit = EndAllocationFailure();
        // The failure is set up and ended separately for each evaluator, so that each one meets a
        // failing first allocation.
        FailAllocation(1);
        rc_s = gdx_EvalNurbSurfDerivs(0, s.get(), 0, 1, 0.35, 0.6, got_s);
        // EndAllocationFailure stands first in the condition so that it runs whatever the earlier
        // result was. With hit in front, a false value would skip the call and leave the failure
        // set.
        hit = EndAllocationFailure() && hit;
    });
    // The worker writes to this function's locals by reference, so they may be read only after the
    // join.
    worker.join();
    EXPECT_TRUE(hit);
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(rc_s, 0);
    // The values must be equal exactly, not just within a tolerance: doing without the cache may
    // not change the result at all.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i], want[i]) << i;
    for (int i = 0; i < kSurf; ++i) EXPECT_EQ(got_s[i], want_s[i]) << i;
    gdx_DeleteEntity(0, c);
}

}  // namespace
