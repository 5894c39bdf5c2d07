// A release that fails in a routine's clean-up turns into CLEANUP_ERR of that routine: posted with
// its source name and a line, and returned in place of the routine's own status.
#include <functional>
#include <numbers>
#include <string>

#include "curve_fixture.h"
#include "failing_release.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mda/mda_dbg.h"

namespace {
int gFailures = 0;

// The store releases the entity, then reports a failure.
KXX_CODE FailingUnlock(int options, MDA_PTR ptr) {
    mda_UnlockEntity(options, ptr);
    ++gFailures;
    return MDA_INVALID_PTR;
}

// Every release of the component fails while one is in scope.
struct FailingReleases {
    FailingReleases() {
        gFailures = 0;
        gdx__Unlock = FailingUnlock;
    }
    ~FailingReleases() { gdx__Unlock = mda_UnlockEntity; }
    FailingReleases(const FailingReleases&) = delete;
    FailingReleases& operator=(const FailingReleases&) = delete;
};

// A record of the error stack, 1 the newest.
const MPM_ERROR_RECORD* Stacked(int position) {
    return static_cast<const MPM_ERROR_RECORD*>(olm_GetObject(0, mpm__ErrorStack, position));
}
}  // namespace

class ReleaseFailureTest : public CurveTest {
  protected:
    // Checks a posting of the stack (the newest by default): CLEANUP_ERR naming the routine (and
    // the line, when one is given).
    static void ExpectCleanupError(const std::string& routine, int line = 0, int position = 1) {
        const MPM_ERROR_RECORD* top = Stacked(position);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->code, KXX_CLEANUP_ERR);
        EXPECT_EQ(top->severity, MPM_ERROR);
        const std::string text = top->text != nullptr ? top->text : "";
        const std::string expected =
            "Cleanup error in " + routine + " at line " + (line != 0 ? std::to_string(line) : "");
        EXPECT_NE(text.find(expected), std::string::npos) << text;
    }
};

TEST_F(ReleaseFailureTest, PublicRoutinesReturnCleanupErrorInPlaceOfTheirStatus) {
    const MDA_PTR nurbs =
        Nurbs(2, {0, 0, 0, 1, 2, 2, 2}, {0, 0, 0, 1, 1, 1, 0, 2, 2, 0, 0, 1, 3, 1, 0, 1});
    const MDA_PTR polyline = Polyline({0, 0, 0, 1, 0, 0, 1, 1, 0});
    const MDA_PTR spline = Spline(1, {0, 1}, {{0, 1, 0, 0, 0, 0}});
    const MDA_PTR composite =
        Composite({Polyline({0, 0, 0, 1, 0, 0}), Polyline({1, 0, 0, 1, 1, 0})});
    const MDA_PTR offset = Offset(Conic(GDX_HYPERBOLA, {1, 2, 0, 0, 0}, -0.5, 0.5), 0.1, -0.5, 0.5);
    const double tol[4] = {0.001, 0.0001, 0.0001, 0.001};
    double range[2];
    double normal[3], d = 0;
    int a = 0, b = 0;
    const struct {
        const char* routine;
        std::function<KXX_CODE()> call;
    } cases[] = {
        {"gdx_GetCurvePBounds", [&] { return gdx_GetCurvePBounds(0, nurbs, range); }},
        {"gdx_GetCurveRationality", [&] { return gdx_GetCurveRationality(0, nurbs, &a); }},
        {"gdx_GetCurveDegree", [&] { return gdx_GetCurveDegree(0, nurbs, &a); }},
        {"gdx_GetCurvePlanarity",
         [&] { return gdx_GetCurvePlanarity(0, polyline, 0.001, &a, &b, &d, normal); }},
        {"gdx_GetNurbCurveContinuity",
         [&] { return gdx_GetNurbCurveContinuity(0, nurbs, tol, &a); }},
        {"gdx_GetPolylineContinuity",
         [&] { return gdx_GetPolylineContinuity(0, polyline, tol, &a); }},
        {"gdx_GetParmSplCurveContinuity",
         [&] { return gdx_GetParmSplCurveContinuity(0, spline, tol, &a); }},
        {"gdx_GetCompositeContinuity",
         [&] { return gdx_GetCompositeContinuity(GDX_CONT_RECORD, composite, tol, &a); }},
        // The offset's base is read under a lock of its own before anything is evaluated.
        {"gdx_GetCurveClosure", [&] { return gdx_GetCurveClosure(0, offset, &a); }},
        // Not a surface: the release still replaces the routine's own error.
        {"gdx_GetSurfaceDegree", [&] { return gdx_GetSurfaceDegree(0, nurbs, &a, &b); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.routine);
        mpm_ClearStack(0);
        {
            FailingReleases failing;
            EXPECT_EQ(c.call(), KXX_CLEANUP_ERR);
            EXPECT_GE(gFailures, 1);
        }
        ExpectCleanupError(c.routine);
        EXPECT_EQ(mda_DbgGetLockedCount(0, model_), 0);
    }
}

TEST_F(ReleaseFailureTest, FixedLinesAndEarlyExits) {
    // The base of a trim curve: the routine reports its own line.
    const MDA_PTR trim = Trim(Polyline({0, 0, 0, 1, 0, 0, 2, 0, 0}), 0.5, 1.5, 1);
    void* memory = nullptr;
    ASSERT_EQ(mda_LockEntity(0, trim, &memory), 0);
    int count = 0;
    {
        FailingReleases failing;
        EXPECT_EQ(gdx_GetCurveNumSegs(0, memory, &count), KXX_CLEANUP_ERR);
    }
    mda_UnlockEntity(0, trim);
    ExpectCleanupError("gdx_GetCurveNumSegs", 112);

    // An empty composite leaves the degenerate-member removal at once; its release still counts.
    MDA_PTR empty = Enter(Alloc<gdx_comp_curve>(GDX_COMP_CURVE_TF));
    int removed = 0;
    mpm_ClearStack(0);
    {
        FailingReleases failing;
        EXPECT_EQ(gdx_CCRemoveDegenCurves(0, &empty, 0.001, &removed), KXX_CLEANUP_ERR);
    }
    ExpectCleanupError("gdx_CCRemoveDegenCurves");
    EXPECT_EQ(mda_DbgGetLockedCount(0, model_), 0);
}

TEST_F(ReleaseFailureTest, FailedReleaseUnderAConversionDeliversNothing) {
    const MDA_PTR nurbs = Nurbs(1, {0, 0, 1, 2, 2}, {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1});
    const struct {
        const char* name;
        MDA_PTR trim;
        const char* worker;
        int line;
    } cases[] = {
        {"nurbs base", Trim(nurbs, 0.5, 1.5, 1), "gdx__ConvertTrimNurbToNurbCurve", 118},
        {"arc base", Trim(Arc(0, 0, 0, 1.0, 0.0, 3.0), 0.5, 1.5, 1), "gdx__ConvertTrimArcToArc",
         86},
        {"polyline base", Trim(Polyline({0, 0, 0, 1, 0, 0, 2, 0, 0}), 0.5, 1.5, 1),
         "gdx__ConvertTrimPolyToPolyline", 126},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mpm_ClearStack(0);
        GDX_OUT out{};
        {
            FailingReleases failing;
            EXPECT_EQ(gdx_ConvertCurveToNurbCurve(0, c.trim, model_, 1e-6, 3, 10, &out),
                      KXX_CLEANUP_ERR);
        }
        // The entry's own release is the last to fail; the worker's lies beneath it.
        ExpectCleanupError("gdx_ConvertCurveToNurbCurve", 52);
        ExpectCleanupError(c.worker, c.line, 2);
        EXPECT_EQ(out.entity, nullptr);
        EXPECT_EQ(mda_DbgGetLockedCount(0, model_), 0);
    }
}

TEST_F(ReleaseFailureTest, FailedReleaseAfterACopyLeavesNoCopy) {
    const MDA_PTR polyline = Polyline({0, 0, 0, 1, 0, 0});
    MDA_PTR copy = 1;
    {
        FailingReleases failing;
        EXPECT_EQ(gdx_CopyEntity(0, model_, polyline, &copy), KXX_CLEANUP_ERR);
    }
    ExpectCleanupError("gdx_CopyEntity");
    EXPECT_EQ(copy, 0u);
    EXPECT_EQ(mda_DbgGetLockedCount(0, model_), 0);
}


// The plane of a composite level at z = 0 reads its members before drawing them: a release that
// fails there is the routine's status like any other, and a member that cannot be read is
// reported once, as the drawing reports it.
TEST_F(ReleaseFailureTest, LevelCompositePlaneReportsEveryFailedReleaseAndBadMemberOnce) {
    const MDA_PTR level = RawComposite({Polyline({0, 0, 0, 2, 0, 0}), Polyline({2, 0, 0, 2, 2, 0}),
                                        Arc(1, 2, 0, 1, 0, std::numbers::pi)});
    double normal[3], d = 0;
    int planar = 0, xy = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        mpm_ClearStack(0);
        KXX_CODE rc = 0;
        bool reached = false;
        {
            FailingRelease failing(n);
            rc = gdx_GetCurvePlanarity(0, level, 0.001, &planar, &xy, &d, normal);
            reached = FailingRelease::Reached();
        }
        if (!reached) {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(planar, 1);
            EXPECT_EQ(xy, 1);
            break;
        }
        EXPECT_EQ(rc, KXX_CLEANUP_ERR);
        EXPECT_EQ(mda_DbgGetLockedCount(0, model_), 0);
    }

    const MDA_PTR gone = Polyline({2, 0, 0, 2, 2, 0});
    const MDA_PTR broken = RawComposite({Polyline({0, 0, 0, 2, 0, 0}), gone});
    ASSERT_EQ(mda_DeepDeleteEntity(0, gone), 0);
    mpm_ClearStack(0);
    EXPECT_EQ(gdx_GetCurvePlanarity(0, broken, 0.001, &planar, &xy, &d, normal), MDA_INVALID_PTR);
    ASSERT_NE(mpm__ErrorStack, nullptr);
    EXPECT_EQ(mpm__ErrorStack->count, 1);
    ASSERT_NE(Stacked(1), nullptr);
    EXPECT_EQ(Stacked(1)->code, MDA_INVALID_PTR);
    EXPECT_EQ(mda_DbgGetLockedCount(0, model_), 0);
}
