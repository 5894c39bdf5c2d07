// Allocation failures in the knot, degree, fitting and conversion routines, and in formatting a
// message.
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "kxelib/fmt/fmt.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/tests/allocation_failure.h"

namespace {

// An entry holds a routine's name, the code expected on failure and a function that builds new
// input, runs the routine in FailAt with allocation n failing, and checks what is left behind.
// Input is built ahead of the FailAt call so that its own allocations are not among those counted.
// The function returns FailAt's answer, which tells whether the failure was reached, and leaves
// the routine's code in rc for its checks.
const Case kCases[] = {
    {"gdx_NurbCurveThruNPoints", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         double Q[3 * 12];
         // y runs 0, 1, 4, 4, 1, 0 and so on, while x grows by one, so no two neighbouring points
         // coincide.
         for (int i = 0; i < 12; ++i) Q[3 * i] = i, Q[3 * i + 1] = i * i % 5, Q[3 * i + 2] = 0.0;
         // Starts as a non-null dummy: the null check after a failure then proves that the routine
         // cleared the pointer itself. The dummy must never be freed, which is why the free stands
         // in the success branch.
         gdx_nurb_curve* c = reinterpret_cast<gdx_nurb_curve*>(1);
         const bool hit = t.FailAt(
             n,
             [&] {
                 return gdx_NurbCurveThruNPoints(0, t.model(), Q, 12, 4, nullptr, nullptr, 2, 1e-6,
                                                 &c);
             },
             rc);
         if (*rc == 0) {
             // Interpolation without end conditions takes one control point for a data point, so
             // 12 points give 12.
             EXPECT_EQ(c->num_of_ctrl_pts, 12);
             mda_FreeEntity(0, c);
         } else {
             EXPECT_EQ(c, nullptr);
         }
         return hit;
     }},
    {"gdx_InsertKnotSurface", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // Cubic in u with 6 control points, hence 6 + 3 + 1 = 10 u knots.
         const GdxSurfPtr s(t.Surface(6, 5));
         int mult = -1;
         const bool hit = t.FailAt(
             n, [&] { return gdx_InsertKnotSurface(GDX_INSERT_IN_U, s.get(), 0.4, 2, &mult); }, rc);
         // A failure leaves the record as it was.
         EXPECT_EQ(s->num_of_u_knots, *rc == 0 ? 12 : 10);
         // Checked beside the knot count because the two must move together: 12 - 8 and 10 - 6 are
         // both degree + 1. A record with new knots but old points would be unusable.
         EXPECT_EQ(s->num_of_u_ctrl_pts, *rc == 0 ? 8 : 6);
         return hit;
     }},
    {"gdx_ForceCleanEndKnotsNurbSurf", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // Unclamped u knots with the start bound on a single knot one span short of the
         // range: raised to full multiplicity, the rest cut away.
         const GdxSurfPtr s(t.Surface(7, 5));
         // The 11 knots become 0, 0.125, ... 1.25. A cubic with 7 points is defined from
         // u_knots[3] = 0.375 to u_knots[7] = 0.875, so the start bound 0.25 set next is
         // u_knots[2], and the end bound 7 / 8 is the range's own end.
         for (int i = 0; i < 11; ++i) s->u_knots[i] = i / 8.0;
         s->u_bounds[0] = 0.25, s->u_bounds[1] = 7 / 8.0;
         int modified = -1;
         const bool hit = t.FailAt(
             n, [&] { return gdx_ForceCleanEndKnotsNurbSurf(0, s.get(), &modified); }, rc);
         // Stands outside the test of rc: the flag has to be set on a failed call too, whichever
         // allocation failed.
         EXPECT_EQ(modified, 1);
         if (*rc == 0) {
             // The knots 0 and 0.125 ahead of the start bound are gone, so the bound is now the
             // first knot.
             EXPECT_EQ(s->u_knots[0], 0.25);
         }
         return hit;
     }},
    {"gdx__NonRatApproxNurbRevSurf", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // A degree 1 curve in memory: 4 knots and 2 control points of 4 values, (1, 0, 0) and (2,
         // 0, 3), both with weight 1.
         gdx_nurb_curve* line = t.NurbsInMemory(1, {0, 0, 1, 1}, {1, 0, 0, 1, 2, 0, 3, 1});
         const double at[3] = {0, 0, 0}, dir[3] = {0, 0, 1};
         // Zeroed, so the entity reads as null unless the routine sets it; after a failure it must
         // still be null.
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
         // The input curve stays with the caller on success and on failure, so it is freed outside
         // the branch.
         mda_FreeEntity(0, line);
         return hit;
     }},
    {"gdx_InsertKnotCurve", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const GdxCurve c(t.Cubic());
         int mult = -1;
         const bool hit = t.FailAt(
             n, [&] { return gdx_InsertKnotCurve(0, c.get(), 4.5, 2, &mult); }, rc);
         // Both insertions or neither: 16 + 2 = 18 knots, or the 16 it started with. A count of 17
         // would show a half-done change.
         EXPECT_EQ(c->num_of_knots, *rc == 0 ? 18 : 16);
         return hit;
     }},
    {"gdx_RefineKnotsCurve", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const GdxCurve c(t.Cubic());
         // Three different values go in with one call, so success gives 16 + 3 = 19 knots, and a
         // failure must not leave some of them behind.
         const double X[] = {0.5, 2.5, 7.5};
         const bool hit = t.FailAt(
             n, [&] { return gdx_RefineKnotsCurve(0, c.get(), X, 1e-12, 2); }, rc);
         EXPECT_EQ(c->num_of_knots, *rc == 0 ? 19 : 16);
         return hit;
     }},
    {"gdx_RemoveMultKnotsCurve", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const GdxCurve c(t.Broken());
         // The flag is passed because the routine takes one, but its value is not compared; this
         // case checks the code and leaves the curve's shape to other cases.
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
         // Joining the break drops one knot, 14 to 13; a failed call must leave the break in
         // place.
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
         // This routine takes an entered entity and not a record in memory, so the curve goes into
         // the model first. Such an entity is removed with gdx_DeleteEntity, whereas the record
         // that comes back in out.entity is released with mda_FreeEntity.
         const MDA_PTR c = t.Enter(t.Cubic());
         GDX_OUT out{};
         const bool hit = t.FailAt(
             n, [&] { return gdx_NurbCurveToParmSpl(0, t.model(), c, 1e-6, &out); }, rc);
         if (*rc == 0) mda_FreeEntity(0, out.entity);
         // Deleted whatever the outcome, or the rounds with growing n would pile up curves in the
         // model.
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
         // The result exists on success alone; the entered input below goes in both cases.
         if (*rc == 0) mda_FreeEntity(0, out.entity);
         gdx_DeleteEntity(0, c);
         return hit;
     }},
    {"gdx_ElevateCurveDegree", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const GdxCurve c(t.Cubic());
         const bool hit = t.FailAt(
             n, [&] { return gdx_ElevateCurveDegree(0, c.get()); }, rc);
         // The degree tells whether the new arrays were put in place: 4 once raised, still 3 when
         // an allocation failed on the way.
         EXPECT_EQ(c->degree, *rc == 0 ? 4 : 3);
         return hit;
     }},
    {"gdx_CubicSplineCurvWithEndDers", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         double Q[3 * 7];
         // x grows by one from point to point, so the seven points are distinct although y swings
         // with the cosine.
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
         // Here the result is an MDA_PTR in the model, so it is taken out with gdx_DeleteEntity.
         if (*rc == 0) gdx_DeleteEntity(0, out);
         return hit;
     }},
    {"gdx_RemoveMultKnotsSurface", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const GdxSurfPtr s(t.BrokenSurface());
         int modified = -1;
         return t.FailAt(
             n, [&] { return gdx_RemoveMultKnotsSurface(0, s.get(), &modified); }, rc);
     },
     MPM_ERROR},
    {"gdx_DiscontToContNurbSurf", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const GdxSurfPtr s(t.BrokenSurface());
         const bool hit = t.FailAt(
             n, [&] { return gdx_DiscontToContNurbSurf(0, s.get()); }, rc);
         // The break lies in v: 12 v knots become 11 when it is joined, and stay 12 on failure.
         EXPECT_EQ(s->num_of_v_knots, *rc == 0 ? 11 : 12);
         return hit;
     }},
    {"gdx_RemoveKnotsCurve", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // A knot inserted beforehand is taken out again.
         const GdxCurve c(t.Cubic());
         int mult = 0, count = -1;
         // Done before the failure is armed and required to succeed, since the counts below start
         // from 16 + 1 = 17 knots.
         EXPECT_EQ(gdx_InsertKnotCurve(0, c.get(), 4.5, 1, &mult), 0);
         const bool hit = t.FailAt(
             n, [&] { return gdx_RemoveKnotsCurve(0, c.get(), 1e-9, &count); }, rc);
         EXPECT_EQ(c->num_of_knots, *rc == 0 ? 16 : 17);
         // Holds in both outcomes for a cubic: 16 knots go with 12 control points, 17 with 13. It
         // catches a failure that changes one count but not the other.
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
         // One insertion took the 10 u knots to 11; removal brings them back to 10, and a failure
         // keeps 11.
         EXPECT_EQ(s->num_of_u_knots, *rc == 0 ? 10 : 11);
         return hit;
     }},
    {"gdx_ElevateSurfaceDegree", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const GdxSurfPtr s(t.Surface(6, 5));
         const bool hit = t.FailAt(
             n, [&] { return gdx_ElevateSurfaceDegree(GDX_ELEVATE_U, s.get()); }, rc);
         // The surface is cubic in u, so raising u once gives 4.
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
         // Copied after the insertions, so it holds 12 knots with 0.4 twice. The copy is needed
         // because the routine may rewrite s->u_knots itself, which a kept pointer would follow.
         const std::vector<double> uk(s->u_knots, s->u_knots + s->num_of_u_knots);
         const bool hit = t.FailAt(
             n, [&] { return gdx_RemoveKnotsSurface(0, s.get(), 1e-9, &removed); }, rc);
         if (*rc == 0) {
             // Two knots in u and one in v, counted together.
             EXPECT_EQ(removed, 3);
         } else {
             // Compares the values and not just their number, as a knot could be moved or
             // overwritten with the count unchanged.
             EXPECT_EQ(std::vector<double>(s->u_knots, s->u_knots + s->num_of_u_knots), uk);
         }
         return hit;
     }},
    {"mda_DuplicateEntity2", MDA_MALLOC_ERR,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         const GdxCurve c(t.Cubic());
         // A successful duplicate is a record apart from c and has to be freed by itself.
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
         // The constructor is handed arrays of its own, copied from b, because b keeps and
         // releases the originals. Nothing here frees them after the call, whichever way it ends.
         t.Array(nullptr, knots, std::vector<double>(b->knots, b->knots + b->num_of_knots));
         // Four values to a control point, hence 4 * num_of_ctrl_pts doubles.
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
    {"gcr_NurbSurf", GDX_NOMEMORY,
     [](AllocationFailure& t, long n, KXX_CODE* rc) {
         // A v break to be joined: the constructor's repairs take work arrays.
         const GdxSurfPtr b(t.BrokenSurface());
         double** net = nullptr;
         double* uk = nullptr;
         double* vk = nullptr;
         // Laid out like the surface's own net: 8 rows, one for a v index, each with 6 u points of
         // 4 values, 24 doubles.
         EXPECT_EQ(mda_MallocArray(0, nullptr, sizeof(double), &net, 2, 8, 24), 0);
         // Copied row by row through the row pointers, which does not assume that the rows of b
         // follow one another in memory.
         for (int j = 0; j < 8; ++j) std::copy_n(b->ctrl_pts[j], 24, net[j]);
         // The lengths must match the call's sizes: 6 + 3 + 1 = 10 knots in u and 8 + 3 + 1 = 12
         // in v.
         t.Array(nullptr, uk, std::vector<double>(b->u_knots, b->u_knots + 10));
         t.Array(nullptr, vk, std::vector<double>(b->v_knots, b->v_knots + 12));
         MDA_PTR out = 0;
         const bool hit = t.FailAt(
             n,
             [&] {
                 return gcr_NurbSurf(0, 0, 3, 3, 0, 6, 8, net, uk, vk, nullptr, nullptr,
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

// A further routine is covered by adding an entry to kCases; the test itself stays as it is.
TEST_F(AllocationFailure, EveryAllocationOfATableOfRoutines) {
    RunTable(*this, kCases);
}

// Global because the handler is a plain function and has nowhere else to keep a count.
int memory_raised = 0;
// Takes the place of the memory exception's handler during the test, so that a raise is counted
// and nothing more happens.
int CountMemoryRaise(KXX_CODE, KXX_CODE) {
    ++memory_raised;
    return 0;
}

// Turns a variable argument list into the va_list address that the formatter wants. The text is
// passed by address because the formatter replaces the pointer.
KXX_CODE FormatText(char** text, ...) {
    va_list args;
    va_start(args, text);
    const KXX_CODE rc = mpm__FormatMessage(0, text, &args);
    va_end(args);
    return rc;
}

// An extended text formatted with each allocation failing in turn: nothing escapes, a failure
// raises the memory exception once and leaves no text, and the text is expanded once memory is
// there.
TEST_F(AllocationFailure, FormattingAnExtendedTextSurvivesEveryAllocation) {
    mpm__Exception.exception = KXX_EXC_MEMORY;
    auto* handler =
        static_cast<MPM_EXCEPTION*>(otm_AddObject(0, mpm__ExceptionTree, &mpm__Exception));
    // Kept so that the test can put it back. The checks in the loop are EXPECT and not ASSERT, so
    // a failed one does not return early and skip the restoring line at the end.
    const MPM_HANDLER kept = handler->handler;
    handler->handler = CountMemoryRaise;
    // The leading + marks an extended text and is absent from the expansion. %*d takes two
    // arguments, width 5 and value 42, giving three spaces and 42; %% gives a single percent sign.
    const char* given = "+%s and %*d: %s, all of it%%";
    for (long n = 1;; ++n) {
        // A new copy for each round, since the call replaces the text. strdup takes its memory
        // from malloc, not operator new, so it is never the allocation that fails.
        char* text = strdup(given);
        memory_raised = 0;
        // Preset to a value that the check below rejects, so a code that was never stored shows
        // up.
        KXX_CODE rc = -1;
        const bool hit = FailAt(
            n, [&] { return FormatText(&text, "a", 5, 42, "b"); }, &rc);
        // The code is 0 even when memory ran out; the failure shows in the raised exception and
        // the null text instead.
        EXPECT_EQ(rc, 0) << n;
        EXPECT_EQ(memory_raised, hit ? 1 : 0) << n;
        // EXPECT_STREQ accepts two null pointers as equal, so one line covers both outcomes.
        EXPECT_STREQ(text, hit ? nullptr : "a and    42: b, all of it%") << n;
        std::free(text);
        if (!hit) {
            // The loop ends in the first round whose allocation n is never reached: with three
            // allocations, rounds 1 to 3 are hit and round 4 stops. Stopping at n = 1 would mean
            // that no failure had been tried at all.
            EXPECT_GT(n, 1);
            break;
        }
    }
    handler->handler = kept;
}

// Returns the expansion, which the caller releases with free.
char* PrintText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* text = mpm__ExtendedPrint(0, format, &args);
    va_end(args);
    return text;
}

// The extended print and a catalogue text with directives, with each allocation failing in turn:
// what they hand on is the expansion, or nothing, never the format with its marker.
TEST_F(AllocationFailure, AnExpansionCutShortHandsOnNoFormat) {
    // make is a plain function pointer, which the lambdas below can become because they capture
    // nothing.
    struct TextCase {
        const char* name;
        char* (*make)();
        const char* expanded;
    };
    const TextCase cases[] = {
        {"mpm__ExtendedPrint", [] { return PrintText("%s and %d", "a", 42); }, "a and 42"},
        {"mpm_GetMessage",
         [] {
             char* text = nullptr;
             // The expected text shows how the two values split: the first at bit 16 into 3 and 4,
             // the second at bit 25 into 1 and 9.
             mpm_GetMessage(0, FMT_TEST, &text, (3u << 16) | 4u, (1u << 25) | 9u);
             return text;
         },
         "TF = 3:4, PTR = #1:9\n"},
    };
    for (const TextCase& c : cases)
        for (long n = 1;; ++n) {
            char* text = nullptr;
            // Armed right before the call and ended right after it, because the checks build
            // messages that allocate too and would otherwise use up the count.
            FailAllocation(n);
            text = c.make();
            const bool hit = EndAllocationFailure();
            // Null is accepted, but a text that does come back must be the full expansion even in
            // a round where an allocation failed.
            if (text != nullptr) {
                EXPECT_STREQ(text, c.expanded) << c.name << " allocation " << n;
            }
            std::free(text);
            if (!hit) {
                EXPECT_GT(n, 1) << c.name;
                break;
            }
        }
    // Drops what the failed rounds left on the message stack, so that it does not carry over into
    // a later test.
    mpm_ClearStack(0);
}

}  // namespace
