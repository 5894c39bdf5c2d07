/*
 * Runs the steps of the conversion one at a time on inputs small enough to work out by hand:
 * thinning samples, building runs, refining them and cutting them at a seam. Most tests use a
 * plane whose u and v equal x and y, so expected points can be read off directly; the last uses a
 * real cylinder. Frame supplies the settings that building and refining share, and OneRun puts a
 * run in head_ for the refinement to change. A test frees head_ before making another run.
 */
#include <cmath>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_parmspace_int.h"
#include "kxelib/gdx/tests/parmspace_fixture.h"

namespace {
using std::numbers::pi;

// The steps of the general conversion on the plane S(u, v) = (u, v, 0) over [0, 20] x [0, 5],
// and on a frame closed in u like a cylinder's.
class SegmentStepsTest : public ParmSpaceTest {
  protected:
    // The base comes first because the plane is built in the model it sets up.
    void SetUp() override {
        ParmSpaceTest::SetUp();
        plane_ = PlaneAt({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 20, 5);
    }
    void TearDown() override {
        if (grid_ != nullptr) mda_FreeEntity(0, grid_);
        gdx__FreeParmRuns(head_);
        ParmSpaceTest::TearDown();
    }
    // A straight line at v = 1 whose parameter is u, through the given control points.
    MDA_PTR LineAtV1(const std::vector<double>& knots, const std::vector<double>& us) {
        std::vector<double> net;
        for (const double u : us) net.insert(net.end(), {u, 1, 0, 1});
        return Nurbs(1, knots, net);
    }
    // Covers the whole curve. Closing u changes only the range, the flag and the values derived
    // from them; the surface stays the plane. Open, snap_u is 2e-5, snap_v 5e-6 and jump_u 8;
    // closed, jump_u is 0.4 * 2 pi, about 2.51.
    GdxSpanFrame Frame(MDA_PTR curve, bool closed_u) {
        GdxSpanFrame f{};
        f.model = model_, f.curve = curve, f.surface = plane_, f.grid = &grid_;
        if (closed_u) {
            const double b[4] = {0, 2 * pi, 0, 5};
            std::copy(b, b + 4, f.b);
        } else {
            const double b[4] = {0, 20, 0, 5};
            std::copy(b, b + 4, f.b);
        }
        f.u_closed = closed_u;
        f.p = 1e-6;
        f.snap_u = f.p * (f.b[1] - f.b[0]), f.snap_v = f.p * 5;
        f.jump_u = 0.4 * (f.b[1] - f.b[0]), f.jump_v = 2;
        gdx_GetCurvePBounds(0, curve, f.c_range);
        f.t_start = f.c_range[0], f.t_end = f.c_range[1];
        return f;
    }
    // One run of the given (u, v) points with t = u.
    void OneRun(const std::vector<double>& uv) {
        const int n = static_cast<int>(uv.size() / 2);
        // head_ is overwritten, so an earlier run must have been freed. The fit parameters are not
        // filled in here; the refinement sets them.
        ASSERT_EQ(gdx__NewParmRun(n, &head_), 0);
        for (int i = 0; i < n; ++i) {
            head_->uv_pnts[2 * i] = uv[2 * i], head_->uv_pnts[2 * i + 1] = uv[2 * i + 1];
            head_->crv_parms[i] = uv[2 * i];
            head_->model_pnts[3 * i] = uv[2 * i], head_->model_pnts[3 * i + 1] = uv[2 * i + 1];
        }
    }
    std::vector<double> Us() const {
        std::vector<double> u;
        for (int i = 0; i < head_->num_of_pnts; ++i) u.push_back(head_->uv_pnts[2 * i]);
        return u;
    }
    MDA_PTR plane_ = 0;
    gdx_rect_mesh* grid_ = nullptr;
    gdx_parm_run* head_ = nullptr;
};

// The second half of the line's parameter moves it by 1e-4 in all, less than half the point
// tolerance: its samples are dropped and the end takes the place of the last kept sample.
TEST_F(SegmentStepsTest, SamplesCloseToTheLastKeptOneAreDroppedButTheEndIsKept) {
    struct Case {
        const char* name;
        std::vector<double> knots, us;
        std::vector<double> kept_t;
    };
    // In the first case the sample at t = 0.5 has u = 0.9999 and is kept at first; those from 0.6
    // to 0.9 lie within 1e-4 of it and go, and the end at t = 1 then replaces it. In the second
    // case the start is not replaced, so both ends remain.
    const Case cases[] = {
        {"slow second half", {0, 0, 0.5, 1, 1}, {0, 0.9999, 1}, {0, 0.1, 0.2, 0.3, 0.4, 1}},
        {"everything within the tolerance", {0, 0, 1, 1}, {2, 2.0001}, {0, 1}},
    };
    for (const Case& c : cases) {
        const MDA_PTR line = LineAtV1(c.knots, c.us);
        std::vector<double> uv(2 * 16), t(16), S(3 * 16);
        // The caller supplies the first sample: its (u, v), its parameter and its points on curve
        // and surface.
        double C[3] = {c.us[0], 1, 0}, Scur[3] = {c.us[0], 1, 0};
        uv[0] = c.us[0], uv[1] = 1, t[0] = 0;
        // Goes in as the number of samples, the first included, and comes back as the number kept.
        int n = 11;
        double m = 0, length = 0;
        ASSERT_EQ(gdx__GetPointsForUtility3(0, model_, plane_, line, 0, 1, &n, uv.data(), t.data(),
                                            S.data(), C, Scur, 0, nullptr, &m, &length, &grid_),
                  0);
        ASSERT_EQ(n, static_cast<int>(c.kept_t.size())) << c.name;
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(t[i], c.kept_t[i], 1e-15) << c.name << " " << i;
            double P[3];
            gdx_EvalCurveDerivs(0, line, t[i], 0, P);
            EXPECT_NEAR(uv[2 * i], P[0], 1e-12) << c.name << " " << i;
            EXPECT_NEAR(uv[2 * i + 1], 1.0, 1e-12) << c.name << " " << i;
        }
        // On a straight line the length is the distance between the ends, whichever samples were
        // dropped.
        EXPECT_NEAR(length, c.us.back() - c.us.front(), 1e-12) << c.name;
    }
}

TEST_F(SegmentStepsTest, RunsAreStraightOnlyWhenTheyFollowTheirLine) {
    const MDA_PTR line = LineAtV1({0, 0, 1, 1}, {0, 10});
    struct Case {
        const char* name;
        bool closed_u;
        std::vector<double> uv;
        int points;         // of the record
        double last_u;      // of the record
    };
    // In the third row the points stay within 3.75e-6 of the line joining the ends, under snap_v =
    // 5e-6, but the step at u = 2.5 runs across that line, so all five are kept. In the fourth,
    // going from 6.2 to 0.1 exceeds jump_u, so 2 pi is added and the last u, about 6.383, lies
    // beyond the range.
    const Case cases[] = {
        {"two samples", false, {1, 1, 3, 2}, 2, 3},
        {"collinear samples", false, {1, 1, 2, 1.5, 3, 2, 4, 2.5, 5, 3}, 2, 5},
        {"a step across the line within its tolerance", false,
         {0, 1, 2.5, 1, 2.5, 1.000005, 5, 1.000005, 10, 1.000005}, 5, 10},
        {"across the seam, unwrapped", true, {5.9, 1, 6.2, 1, 0.1, 1}, 2, 0.1 + 2 * pi},
    };
    for (const Case& c : cases) {
        const GdxSpanFrame f = Frame(line, c.closed_u);
        const int n = static_cast<int>(c.uv.size() / 2);
        std::vector<double> t(n), S(3 * n);
        for (int i = 0; i < n; ++i) t[i] = c.uv[2 * i];
        gdx__FreeParmRuns(head_);
        head_ = nullptr;
        gdx_parm_run* tail = nullptr;
        double lt[2];
        // One piece, given by the index of its last sample.
        const int ends[1] = {n - 1};
        ASSERT_EQ(gdx__BuildRunsForUtility3(f, c.uv.data(), t.data(), S.data(), 1, ends, &head_,
                                            &tail, lt),
                  0);
        EXPECT_EQ(head_->num_of_pnts, c.points) << c.name;
        EXPECT_NEAR(head_->uv_pnts[2 * (head_->num_of_pnts - 1)], c.last_u, 1e-15) << c.name;
        EXPECT_EQ(head_->crv_parms[head_->num_of_pnts - 1], t.back()) << c.name;
    }
}

// A chord above twice the mean is halved, one above four times the mean is quartered. Chords 1, 1,
// 4 have mean 2, and 4 is not above 4. Chords 1, 1, 4.3 have mean 2.1, and 4.3 is above 4.2, so a
// point goes in at 2 + 2.15 = 4.15.
TEST_F(SegmentStepsTest, LongChordsAreSplitIntoPowersOfTwo) {
    struct Case {
        const char* name;
        std::vector<double> us;
        std::vector<double> expect;
    };
    // Means 2 and 1.51: a chord of 4 is twice the mean, 4.3 just above, 6.1 above four times.
    const Case cases[] = {
        {"twice the mean", {0, 1, 2, 6}, {0, 1, 2, 6}},
        {"just above twice", {0, 1, 2, 6.3}, {0, 1, 2, 4.15, 6.3}},
    };
    for (const Case& c : cases) {
        const MDA_PTR line = LineAtV1({0, 0, 10, 10}, {0, 10});
        GdxSpanFrame f = Frame(line, false);
        gdx__FreeParmRuns(head_);
        head_ = nullptr;
        std::vector<double> uv;
        for (const double u : c.us) uv.insert(uv.end(), {u, 1});
        OneRun(uv);
        ASSERT_EQ(gdx__RefineRunsForUtility3(f, head_, 0, 0, nullptr), 0);
        const std::vector<double> got = Us();
        ASSERT_EQ(got.size(), c.expect.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expect[i], 1e-9) << c.name;
        EXPECT_EQ(head_->fit_parms[0], 0.0);
        EXPECT_EQ(head_->fit_parms[got.size() - 1], 1.0);
    }
    // Nine chords of 1 and one of 6.1: the mean is 1.51, the long chord goes in four.
    const MDA_PTR line = LineAtV1({0, 0, 20, 20}, {0, 20});
    GdxSpanFrame f = Frame(line, false);
    gdx__FreeParmRuns(head_);
    head_ = nullptr;
    std::vector<double> uv;
    for (int i = 0; i <= 9; ++i) uv.insert(uv.end(), {double(i), 1});
    uv.insert(uv.end(), {15.1, 1});
    OneRun(uv);
    ASSERT_EQ(gdx__RefineRunsForUtility3(f, head_, 0, 0, nullptr), 0);
    const std::vector<double> got = Us();
    // Eleven points and three new ones. Four times the mean is 6.04, below 6.1; the quarters are
    // 1.525 long, which puts the new points at 10.525, 12.05 and 13.575.
    ASSERT_EQ(got.size(), 14u);
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(got[9 + k], 9 + k * 6.1 / 4, 1e-9);
}

// Coincident neighbours have no chord between them to make the fit parameter rise, so one of the
// two goes, at the end of a run as well as inside it.
TEST_F(SegmentStepsTest, CoincidentPointsAreMerged) {
    const MDA_PTR line = LineAtV1({0, 0, 10, 10}, {0, 10});
    struct Case {
        const char* name;
        std::vector<double> uv;
        std::vector<double> expect;
    };
    const Case cases[] = {
        {"last two coincide", {1, 1, 2, 1, 2, 1}, {1, 2}},
        {"two inside coincide", {1, 1, 2, 1, 2, 1, 3, 1}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        GdxSpanFrame f = Frame(line, false);
        gdx__FreeParmRuns(head_);
        head_ = nullptr;
        OneRun(c.uv);
        ASSERT_EQ(gdx__RefineRunsForUtility3(f, head_, 0, 0, nullptr), 0);
        EXPECT_EQ(Us(), c.expect) << c.name;
        EXPECT_EQ(head_->fit_parms[head_->num_of_pnts - 1], 1.0) << c.name;
    }
}
// A run along the seam of a cylinder whose samples fall on either side of it has no genuine
// crossing: its samples are put back on the side before each jump and it stays one run; a run that
// really goes round is cut where it crosses.
TEST_F(SegmentStepsTest, JumpsAlongTheSeamAreTakenBackAndRealCrossingsCut) {
    const MDA_PTR cylinder = Cylinder(2, 5);
    const double two_pi = 2 * pi;
    const MDA_PTR along = Line({2, 0, 1}, {2, 0, 4});
    const MDA_PTR round = ArcNurbs({0, 0, 2}, {1, 0, 0}, {0, 1, 0}, 2, -1.0, 1.0);
    struct Case {
        const char* name;
        MDA_PTR curve;
        std::vector<double> t;
        int runs;
    };
    // The line runs up the seam at x = 2, y = 0. The arc goes from angle -1 to 1 and crosses angle
    // 0 halfway, between the samples at 0.4 and 0.6.
    const Case cases[] = {
        {"along the seam", along, {0, 0.2, 0.4, 0.6, 0.8, 1}, 1},
        {"round the axis", round, {0, 0.2, 0.4, 0.6, 0.8, 1}, 2},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.t.size());
        gdx__FreeParmRuns(head_);
        ASSERT_EQ(gdx__NewParmRun(n, &head_), 0);
        for (int i = 0; i < n; ++i) {
            double P[3], S[3], u = 0, v = 0;
            gdx_EvalCurveDerivs(0, c.curve, c.t[i], 0, P);
            // On the seam u = 0 and u = 2 pi are the same point, so the line's projected u is
            // replaced by fixed values: 2 pi - 1e-9 at samples 2 and 4, 1e-9 at the others.
            ASSERT_EQ(gdx_ProjectPointSurface(0, cylinder, P, 0, 0, 15, S, &u, &v), 0);
            // Samples on the seam alternate between its two sides after the first two.
            if (c.curve == along) u = i >= 2 && i % 2 == 0 ? two_pi - 1e-9 : 1e-9;
            gdx__SetRunPoint(head_, i, std::array<double, 2>{u, v}.data(), c.t[i], S);
        }
        // A cut lengthens the list, so both its ends are passed by address.
        gdx_parm_run* tail = head_;
        int poles[4] = {0, 0, 0, 0};
        ASSERT_EQ(gdx__FindSeamCrossForUtility3(0, model_, cylinder, c.curve, 0, 1, &head_, &tail,
                                                1e-5, 1e-5, 1e-6, poles, 1e-4),
                  0)
            << c.name;
        int runs = 0;
        for (const gdx_parm_run* r = head_; r != nullptr; r = r->next) ++runs;
        EXPECT_EQ(runs, c.runs) << c.name;
        // Values near 0 show that samples 2 and 4 were moved to the side where the run began. The
        // arc starts near u = 2 pi - 1 and rises, so its first run must end exactly at 2 pi.
        if (c.curve == along)
            for (int i = 1; i < head_->num_of_pnts; ++i)
                EXPECT_LE(head_->uv_pnts[2 * i], 1e-9) << i;
        else
            EXPECT_EQ(head_->uv_pnts[2 * (head_->num_of_pnts - 1)], two_pi);
    }
}
}  // namespace
