#include <cmath>
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/tests/parmspace_fixture.h"

namespace {
// A fit over four even spans of [0, 1] checked against points on it. On the patch S(u, v) =
// (2u, 3v, 0) over [0, 1] x [0, 1] a (u, v) point stands for the model point (2u, 3v, 0); in
// model space the same polygon is its own image.
class FitCheckTest : public ParmSpaceTest {
  protected:
    void SetUp() override {
        ParmSpaceTest::SetUp();
        patch_ = NurbSurf(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2,
                          {0, 0, 0, 1, 2, 0, 0, 1, 0, 3, 0, 1, 2, 3, 0, 1}, false);
        fit_ = Owned(1, {0, 0, 0.25, 0.5, 0.75, 1, 1},
                     {0.1, 0.1, 0, 1, 0.3, 0.5, 0, 1, 0.5, 0.4, 0, 1, 0.7, 0.8, 0, 1, 0.9, 0.6, 0, 1});
    }
    // Points of the fit at the parameters t: (u, v), their model points and the fit's own
    // points in model space.
    void PointsAt(const std::vector<double>& t) {
        t_ = t;
        uv_.clear(), model_.clear(), own_.clear();
        for (const double s : t) {
            double p[3];
            gdx__EvalNurbCurveDerivs(0, fit_, s, 0, p);
            uv_.insert(uv_.end(), {p[0], p[1]});
            model_.insert(model_.end(), {2 * p[0], 3 * p[1], 0});
            own_.insert(own_.end(), {p[0], p[1], p[2]});
        }
    }
    static std::vector<double> Even(int n) {
        std::vector<double> t;
        for (int i = 0; i < n; ++i) t.push_back(double(i) / (n - 1));
        return t;
    }
    struct Check {
        KXX_CODE rc = 0;
        int added = 0;
        std::vector<double> knots;  // empty when none came back
        std::vector<int> marks;     // marks of the spans after the check
        int capacity = 0;
        double deviation = -1;
    };
    // Runs one of the checkers with span marks given per span (capacity: words allocated).
    Check Run(bool model_space, std::vector<int> marks, int capacity, double tol) {
        int* flags = static_cast<int*>(std::malloc(sizeof(int) * capacity));
        flags[0] = capacity;
        for (std::size_t s = 0; s < marks.size(); ++s) flags[s + 1] = marks[s];
        double* knots = nullptr;
        Check c;
        const int n = static_cast<int>(t_.size());
        LockedSurf surf(patch_);
        c.rc = model_space
                   ? gdx__ParmToModConvChecker(0, fit_, own_.data(), t_.data(), n, tol * tol,
                                               &flags, &knots, &c.deviation, &c.added)
                   : gdx__ModToParmConvChecker(0, fit_, surf.surf(), uv_.data(), n, t_.data(),
                                               tol, model_.data(), &flags, &knots, &c.added);
        if (knots != nullptr) c.knots.assign(knots, knots + fit_->num_of_knots + c.added);
        c.marks.assign(flags + 1, flags + 1 + marks.size() + c.added);
        c.capacity = flags[0];
        std::free(knots);
        std::free(flags);
        return c;
    }
    MDA_PTR patch_ = 0;
    gdx_nurb_curve* fit_ = nullptr;
    std::vector<double> t_, uv_, model_, own_;
};

TEST_F(FitCheckTest, PointsOnTheFitPassEverySpanOnce) {
    PointsAt(Even(21));
    for (const bool model_space : {false, true}) {
        const Check c = Run(model_space, {2, 2, 2, 2}, 8, 1e-6);
        EXPECT_EQ(c.rc, 0);
        EXPECT_EQ(c.added, 0);
        EXPECT_TRUE(c.knots.empty());
        EXPECT_EQ(c.marks, (std::vector<int>{1, 1, 1, 1})) << model_space;
    }
}

// A point of the third span moved off by twice the tolerance: that span alone is halved, both
// halves to be measured again, and the other points of the span are not measured.
TEST_F(FitCheckTest, AFailingPointHalvesItsSpan) {
    PointsAt(Even(21));
    const double tol = 1e-4;
    model_[3 * 12 + 2] = 2 * tol;  // t = 0.6, third span
    own_[3 * 12 + 2] = 2 * tol;
    for (const bool model_space : {false, true}) {
        const Check c = Run(model_space, {2, 2, 2, 2}, 8, tol);
        EXPECT_EQ(c.rc, 0);
        EXPECT_EQ(c.added, 1);
        EXPECT_EQ(c.knots, (std::vector<double>{0, 0, 0.25, 0.5, 0.625, 0.75, 1, 1}));
        EXPECT_EQ(c.marks, (std::vector<int>{1, 1, 2, 2, 1})) << model_space;
        if (model_space) {
            EXPECT_NEAR(c.deviation, 2 * tol, 1e-15);
        }
    }
}

// A point that is no number fails its span as a point off the fit does, in both checkers.
TEST_F(FitCheckTest, APointThatIsNoNumberHalvesItsSpan) {
    PointsAt(Even(21));
    const double nan = std::nan("");
    model_[3 * 12] = own_[3 * 12] = nan;  // t = 0.6, third span
    for (const bool model_space : {false, true}) {
        SCOPED_TRACE(model_space);
        const Check c = Run(model_space, {2, 2, 2, 2}, 8, 1e-4);
        EXPECT_EQ(c.rc, 0);
        EXPECT_EQ(c.added, 1);
        EXPECT_EQ(c.knots, (std::vector<double>{0, 0, 0.25, 0.5, 0.625, 0.75, 1, 1}));
        EXPECT_EQ(c.marks, (std::vector<int>{1, 1, 2, 2, 1}));
    }
}

// Which spans are measured: a settled span (mark 0) and a span narrower than the smallest
// measured width are passed over; a span that no measured point reaches keeps mark 2 and is
// halved; the model-space checker measures point 1, the parameter-space one starts at point 2.
TEST_F(FitCheckTest, OnlySpansUnderWatchAreMeasured) {
    struct Case {
        const char* name;
        std::vector<double> knots;
        std::vector<double> t;
        int moved;  // index of the point moved off, or -1
        std::vector<int> marks;
        bool model_space;
        int added;
        std::vector<int> after;
    };
    const std::vector<double> even{0, 0, 0.25, 0.5, 0.75, 1, 1};
    const std::vector<double> narrow{0, 0, 0.25, 0.25 + 5e-6, 0.75, 1, 1};
    const std::vector<double> t21 = Even(21);
    const std::vector<double> early{0, 0.1, 0.2, 0.3, 0.4, 0.45, 0.55, 0.6, 1};
    const std::vector<double> first{0, 0.05, 0.1, 0.3, 0.6, 0.8, 1};
    const Case cases[] = {
        {"settled span", even, t21, 12, {2, 2, 0, 2}, false, 0, {1, 1, 0, 1}},
        {"settled span, model space", even, t21, 12, {2, 2, 0, 2}, true, 0, {1, 1, 0, 1}},
        {"narrow span", narrow, {0, 0.1, 0.2, 0.25 + 2e-6, 0.5, 0.8, 0.9, 1}, 3, {2, 2, 2, 2},
         false, 0, {1, 0, 1, 1}},
        {"unreached last span", even, early, -1, {2, 2, 2, 2}, false, 1, {1, 1, 1, 2, 2}},
        {"unreached last span, model space", even, early, -1, {2, 2, 2, 2}, true, 1,
         {1, 1, 1, 2, 2}},
        {"point 1, parameter space", even, first, 1, {2, 2, 2, 2}, false, 0, {1, 1, 1, 1}},
        {"point 1, model space", even, first, 1, {2, 2, 2, 2}, true, 1, {2, 2, 1, 1, 1}},
    };
    for (const Case& k : cases) {
        fit_->knots[2] = k.knots[2], fit_->knots[3] = k.knots[3], fit_->knots[4] = k.knots[4];
        PointsAt(k.t);
        if (k.moved >= 0) model_[3 * k.moved + 2] = own_[3 * k.moved + 2] = 1e-3;
        const Check c = Run(k.model_space, k.marks, 8, 1e-4);
        EXPECT_EQ(c.rc, 0) << k.name;
        EXPECT_EQ(c.added, k.added) << k.name;
        EXPECT_EQ(c.marks, k.after) << k.name;
        EXPECT_EQ(c.knots.empty(), k.added == 0) << k.name;
    }
}

// Failing points in spans 1, 2 and 4 need 4 + 3 + 2 words of marks: an array of 6 grows to 2 x 6 + 2.
TEST_F(FitCheckTest, TooSmallAMarkArrayGrows) {
    PointsAt(Even(21));
    for (const int i : {2, 7, 17}) model_[3 * i + 2] = 1e-3;
    const Check c = Run(false, {2, 2, 2, 2}, 6, 1e-4);
    EXPECT_EQ(c.rc, 0);
    EXPECT_EQ(c.added, 3);
    EXPECT_EQ(c.capacity, 14);
    EXPECT_EQ(c.knots, (std::vector<double>{0, 0, 0.125, 0.25, 0.375, 0.5, 0.75, 0.875, 1, 1}));
    EXPECT_EQ(c.marks, (std::vector<int>{2, 2, 2, 2, 1, 2, 2}));
}

// Where the fit leaves the patch (u up to 1.5 between t = 0.4 and 0.65) its points have no
// surface image and are not held against it, whatever model points they stand for.
TEST_F(FitCheckTest, FeetOutsideThePatchAreNotCounted) {
    fit_->ctrl_pts[4 * 2] = 1.5;
    PointsAt(Even(21));
    for (int i = 8; i <= 13; ++i) model_[3 * i] = model_[3 * i + 1] = 100.0;
    EXPECT_EQ(Run(false, {2, 2, 2, 2}, 8, 1e-4).added, 0);
    model_[3 * 7] = 100.0;  // t = 0.35, still inside
    EXPECT_EQ(Run(false, {2, 2, 2, 2}, 8, 1e-4).added, 1);
}
}  // namespace
