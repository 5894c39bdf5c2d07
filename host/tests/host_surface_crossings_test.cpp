// Projections onto planar surfaces and crossings of points and lines with them.
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "host/journal/journal.h"
#include "host/kernel/distances.h"
#include "host/kernel/surface_crossings.h"
#include "host/model/skins.h"
#include "host/tests/model_fixture.h"

using namespace host::model;
using host::kernel::Vec;

namespace {

// Each test works on a fresh model in slot 1. The helpers add elements to it directly, without the
// gs routines under test, so a failure in making the input is reported apart from a failure of
// those routines.
class SurfaceCrossings : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        // The base set-up empties the model table, so the slot can only be filled after it.
        host::model::put(1, make_model(1000.0, 1.0));
    }
    void TearDown() override {
        // One test injects faults through the journal; it is reset here so that nothing set there
        // reaches the next test.
        host::journal::reset();
        ModelTest::TearDown();
    }
    // EXPECT is used because an ASSERT macro can only stand in a function returning void. If the
    // point cannot be made, the test is marked as failed but goes on with e, which is 0 unless it
    // was written.
    int point(Vec p) {
        int e = 0;
        EXPECT_EQ(make_point(*slot(1), p.data(), &e), 0);
        return e;
    }
    int line(Vec a, Vec b) {
        int e = 0;
        EXPECT_EQ(make_line(*slot(1), a.data(), 1, b.data(), 1, &e), 0);
        return e;
    }
    int surface(std::array<double, 9> def) {
        int e = 0;
        EXPECT_EQ(make_planar_surface(*slot(1), def, &e), 0);
        return e;
    }
    // The place of a point element.
    Vec at(int elem) {
        // A point is read as a segment whose start is its place. The kind is checked too, so that
        // an element of another kind cannot pass for a foot or a crossing.
        const auto s = host::kernel::segment_of(*slot(1), elem);
        EXPECT_TRUE(s && header(record(*slot(1), elem)).type == kind::kPoint);
        // EXPECT_NEAR fails on NaN, so a missing element cannot match an expected place by
        // accident.
        return s ? s->a : Vec{NAN, NAN, NAN};
    }
    static void expect_at(const Vec& got, const Vec& want) {
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << i;
    }
    // Walks the model from 0 until next_element gives 0 again and keeps the last number seen,
    // which is 0 for an empty model. Compared before and after a call, it shows whether the call
    // left an element behind.
    int last_element() const {
        int e = 0;
        for (int k = next_element(*slot(1), 0, 0); k; k = next_element(*slot(1), k, 0)) e = k;
        return e;
    }
    // The routines take their arguments by address, so even a constant needs an object. This one
    // serves as slot, side, search position, patch index and result number.
    const int one_ = 1;
    // z = 1 with axes that are not orthogonal: (2, 0, 0) and (1, 1, 0).
    const std::array<double, 9> skewed_{0, 0, 1, 2, 0, 0, 1, 1, 0};
    // Its definition as gsdisf gives it: the plane record.
    const std::array<double, 9> skewed_definition_ = plane_record(origin_then_axes(skewed_));
};

TEST_F(SurfaceCrossings, TheDefinitionOfAPlanarSurfaceIsItsNineRealsAndOtherKindsAreRefused) {
    const int s = surface(skewed_);
    double def[9] = {};
    int ier = -1;
    ASSERT_EQ(gsdisf(&one_, &s, def, &ier), 0);
    // The plane record: origin, first and second axis of x, then of y, then of z.
    const double record[9] = {0, 2, 1, 0, 0, 1, 1, 0, 0};
    // skewed_ lists whole vectors while the record lists whole coordinates, so the first axis (2,
    // 0, 0) is found at indices 1, 4 and 7.
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(def[i], record[i]) << i;
    // The crossing tests pass this constant where a caller would pass the result of gsdisf, so the
    // two must agree.
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(skewed_definition_[i], record[i]) << i;

    int plane = 0, curved = 0;
    ASSERT_EQ(make_plane(*slot(1), skewed_, &plane), 0);
    // Stored as kSurface without make_planar_surface: the kind is right but the form is not, which
    // must give kSurfaceNotKept and not kWrongKind.
    std::vector<Word> words(9);
    ASSERT_EQ(add_element(*slot(1), kind::kSurface, 2, words, &curved), 0);
    struct Case {
        const char* name;
        int elem, ier;
    };
    for (const Case& c : {Case{"a plane", plane, err::kWrongKind},
                          Case{"a surface of another form", curved, host::kernel::kSurfaceNotKept},
                          Case{"no element", curved + 1, err::kNoSuchElement}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gsdisf(&one_, &c.elem, def, &ier), 1);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(host::pending_error(), c.ier);
        guerjo();
    }
}

TEST_F(SurfaceCrossings, AProjectionMakesTheFootAndHoldsItsSurfacePosition) {
    const int s = surface(skewed_);
    struct Case {
        const char* name;
        Vec a, b;
        int side;
        Vec foot;
        double u, v;
    };
    // The foot is the origin + u (2, 0, 0) + v (1, 1, 0). For (5, 2, 1), y gives v = 2, and 2u + 2
    // = 5 gives u = 1.5. For (4, 3, 1), v = 3 and 2u + 3 = 4 gives u = 0.5. A v of 3 shows that
    // the surface is not bounded by its axes.
    const Case cases[] = {
        {"a point", {5, 2, 7}, {5, 2, 7}, 1, {5, 2, 1}, 1.5, 2.0},
        {"a point's second side", {5, 2, 7}, {5, 2, 7}, 2, {5, 2, 1}, 1.5, 2.0},
        {"a line's start", {0, 0, 3}, {4, 3, 9}, 1, {0, 0, 1}, 0.0, 0.0},
        {"a line's end", {0, 0, 3}, {4, 3, 9}, 2, {4, 3, 1}, 0.5, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int e = c.a == c.b ? point(c.a) : line(c.a, c.b);
        int foot = 0, ier = -1, iu = 0, iv = 0;
        double u = NAN, v = NAN;
        ASSERT_EQ(gsopos(&one_, &e, &s, &c.side, &foot, &ier), 0) << ier;
        expect_at(at(foot), c.foot);
        // gucsur is given no element: it answers with the position held from the last gsopos, so
        // no other projection may come between the two calls.
        ASSERT_EQ(gucsur(&one_, &iu, &u, &iv, &v, &ier), 0) << ier;
        EXPECT_EQ(iu, 1);
        EXPECT_EQ(iv, 1);
        EXPECT_NEAR(u, c.u, 1e-12);
        EXPECT_NEAR(v, c.v, 1e-12);
    }
}

// With the foot at (3, 2e-9, 0), y gives v = 2e-9 / 1e-9 = 2, and u + v = 3 gives u = 1.
TEST_F(SurfaceCrossings, APositionOnAxesAtASmallAngleIsFinite) {
    // The axes are 1e-9 apart: the parameters stay well defined although their Gram
    // determinant rounds to zero.
    const int s = surface({0, 0, 0, 1, 0, 0, 1, 1e-9, 0}), p = point({3, 2e-9, 5});
    int foot = 0, ier = -1, iu = 0, iv = 0;
    double u = NAN, v = NAN;
    ASSERT_EQ(gsopos(&one_, &p, &s, &one_, &foot, &ier), 0) << ier;
    ASSERT_EQ(gucsur(&one_, &iu, &u, &iv, &v, &ier), 0) << ier;
    // The tolerance is wider than the 1e-12 used elsewhere because axes this close magnify a
    // rounding error by about 1e9.
    EXPECT_NEAR(u, 1.0, 1e-6);
    EXPECT_NEAR(v, 2.0, 1e-6);
}

TEST_F(SurfaceCrossings, NoPositionIsGivenWithoutAProjectionOfTheCurrentModel) {
    const int s = surface(skewed_), p = point({1, 1, 1});
    int foot = 0, ier = -1, iu = -1, iv = -1;
    double u = NAN, v = NAN;
    const int bad_side = 3, two = 2;
    // A position is held before the first case, so the refusal of result 2 cannot come from having
    // none.
    ASSERT_EQ(gsopos(&one_, &p, &s, &one_, &foot, &ier), 0);
    struct Case {
        const char* name;
        std::function<void()> before;
        int result, ier;
    };
    // The order matters: the second case loses the held position, so the third has to project
    // again before it changes the model.
    const Case cases[] = {
        {"result 2 is not held", [] {}, two, err::kBadValue},
        {"a failed projection forgets the last",
         [&] { EXPECT_EQ(gsopos(&one_, &p, &s, &bad_side, &foot, &ier), 1); }, 1,
         host::kernel::kNoSurfacePosition},
        {"another model is current",
         [&] {
             ASSERT_EQ(gsopos(&one_, &p, &s, &one_, &foot, &ier), 0);
             host::model::put(2, make_model(1000.0, 1.0));
         },
         1, host::kernel::kNoSurfacePosition},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        // The second case leaves an error of its own from gsopos; guerjo is called so that the
        // checks below concern gucsur alone.
        guerjo();
        EXPECT_EQ(gucsur(&c.result, &iu, &u, &iv, &v, &ier), 1);
        EXPECT_EQ(ier, c.ier);
        // The indices start at -1, so a 0 shows that a refusal still writes them.
        EXPECT_EQ(iu, 0);
        EXPECT_EQ(iv, 0);
        guerjo();
    }
}

TEST_F(SurfaceCrossings, ACurveCrossesThePlaneOfADefinitionOnItsCarrier) {
    struct Case {
        const char* name;
        Vec a, b;
        int position;
        Vec crossing;  // NAN: none
    };
    // In the first case z = 4t reaches 1 at t = 0.25, which gives (1.5, 2, 1). In the third, z = 2
    // + t reaches 1 only at t = -1, outside the segment, and (-1, 0, 1) is still a crossing. For a
    // line within the plane each of its points would do, so the search position picks the end.
    const Case cases[] = {
        {"a line through the plane", {1, 1, 0}, {3, 5, 4}, 1, {1.5, 2, 1}},
        {"searched from its end", {1, 1, 0}, {3, 5, 4}, 2, {1.5, 2, 1}},
        {"a line whose carrier meets the plane beyond its end",
         {0, 0, 2},
         {1, 0, 3},
         1,
         {-1, 0, 1}},
        {"a line lying in the plane, from its start", {0, 0, 1}, {6, 2, 1}, 1, {0, 0, 1}},
        {"a line lying in the plane, from its end", {0, 0, 1}, {6, 2, 1}, 2, {6, 2, 1}},
        {"a line along the plane off it", {0, 0, 2}, {6, 2, 2}, 1, {NAN, 0, 0}},
        {"a point on the plane", {3, 4, 1}, {3, 4, 1}, 1, {3, 4, 1}},
        {"a point off the plane", {3, 4, 1.5}, {3, 4, 1.5}, 1, {NAN, 0, 0}},
    };
    const int iu = 1;
    const double u = 0.25, v = 0.75;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // before is initialised after e, so it already counts the curve itself and only a crossing
        // could change it.
        const int e = c.a == c.b ? point(c.a) : line(c.a, c.b), before = last_element();
        int crossing = -1, ier = -1;
        const int got =
            gsctis(&one_, &e, skewed_definition_.data(), &c.position, &iu, &u, &iu, &v, &crossing, &ier);
        // NaN is unequal to itself, so the mark for no crossing has to be tested with isnan.
        if (std::isnan(c.crossing[0])) {
            EXPECT_EQ(got, 1);
            EXPECT_EQ(ier, host::kernel::kNoCrossing);
            EXPECT_EQ(crossing, 0);
            EXPECT_EQ(last_element(), before);
            guerjo();
        } else {
            ASSERT_EQ(got, 0) << ier;
            expect_at(at(crossing), c.crossing);
        }
    }
}

TEST_F(SurfaceCrossings, AFootOnACurveStaysBetweenItsEnds) {
    const int l = line({0, 0, 0}, {10, 0, 0});
    struct Case {
        Vec p, foot;
    };
    // Unlike a crossing, a foot is held within the segment: x = 12 is brought back to 10 and x =
    // -3 to 0, while x = 4 lies inside and stays.
    for (const Case& c :
         {Case{{4, 3, 2}, {4, 0, 0}}, Case{{12, 1, 0}, {10, 0, 0}}, Case{{-3, 0, 5}, {0, 0, 0}}}) {
        const int p = point(c.p);
        int foot = 0, ier = -1;
        ASSERT_EQ(gsopoc(&one_, &p, &l, &foot, &ier), 0) << ier;
        expect_at(at(foot), c.foot);
    }
    int foot = -1, ier = -1;
    // A line where the point belongs is refused, and the element number is set from -1 to 0.
    EXPECT_EQ(gsopoc(&one_, &l, &l, &foot, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    EXPECT_EQ(foot, 0);
    guerjo();
}

TEST_F(SurfaceCrossings, BadArgumentsAndInjectedFaultsMakeNothing) {
    const int s = surface(skewed_), p = point({1, 1, 1}), l = line({0, 0, 0}, {0, 0, 5});
    const std::array<double, 9> flat{0, 0, 0, 1, 0, 0, 2, 0, 0},
        endless{0, 0, 0, 1, 0, 0, 0, INFINITY, 0};
    // Slot 2 is never filled here, so two names an empty slot; as a search position it is valid,
    // which leaves the patch index or the parameter as the only bad argument in those cases.
    const int zero = 0, two = 2, three = 3;
    const double u = 0, bad_u = NAN;
    struct Case {
        const char* name;
        std::function<int(int*, int*)> call;  // (element made, ier)
        const char* fault;                    // injected before the call, or nullptr
        int ier;
    };
    const Case cases[] = {
        {"a definition whose axes are parallel",
         [&](int* e, int* ier) {
             return gsctis(&one_, &l, flat.data(), &one_, &one_, &u, &one_, &u, e, ier);
         },
         nullptr, err::kBadValue},
        {"a definition that is not finite",
         [&](int* e, int* ier) {
             return gsctis(&one_, &l, endless.data(), &one_, &one_, &u, &one_, &u, e, ier);
         },
         nullptr, err::kBadValue},
        {"a search position 3",
         [&](int* e, int* ier) {
             return gsctis(&one_, &l, skewed_definition_.data(), &three, &one_, &u, &one_, &u, e, ier);
         },
         nullptr, err::kBadValue},
        {"a patch index 0",
         [&](int* e, int* ier) {
             return gsctis(&one_, &l, skewed_definition_.data(), &two, &zero, &u, &one_, &u, e, ier);
         },
         nullptr, err::kBadValue},
        {"a parameter that is not a number",
         [&](int* e, int* ier) {
             return gsctis(&one_, &l, skewed_definition_.data(), &two, &one_, &bad_u, &one_, &u, e, ier);
         },
         nullptr, err::kBadValue},
        {"a projection onto a line",
         [&](int* e, int* ier) { return gsopos(&one_, &p, &l, &one_, e, ier); }, nullptr,
         err::kWrongKind},
        {"a projection of a surface",
         [&](int* e, int* ier) { return gsopos(&one_, &s, &s, &one_, e, ier); }, nullptr,
         err::kWrongKind},
        {"an empty slot", [&](int* e, int* ier) { return gsopos(&two, &p, &s, &one_, e, ier); },
         nullptr, err::kBadSlot},
        {"a projection's fault",
         [&](int* e, int* ier) { return gsopos(&one_, &p, &s, &one_, e, ier); }, "GSOPOS", 9},
        {"a crossing's fault",
         [&](int* e, int* ier) {
             return gsctis(&one_, &l, skewed_definition_.data(), &one_, &one_, &u, &one_, &u, e, ier);
         },
         "GSCTIS", 9},
        {"a foot's fault", [&](int* e, int* ier) { return gsopoc(&one_, &p, &l, e, ier); },
         "GSOPOC", 9},
        {"a definition's fault",
         [&](int*, int* ier) {
             double def[9];
             return gsdisf(&one_, &s, def, ier);
         },
         "GSDISF", 9},
        {"a position's fault",
         [&](int*, int* ier) {
             // No projection has succeeded in this test, so no position is held. Getting 9 and not
             // kNoSurfacePosition shows that the injected fault is answered first.
             int iu = 0, iv = 0;
             double pu = 0, pv = 0;
             return gucsur(&one_, &iu, &pu, &iv, &pv, ier);
         },
         "GUCSUR", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fault is set just before its own case, since earlier cases call the same routines
        // and expect other codes.
        if (c.fault) host::journal::fail(c.fault, 9);
        const int before = last_element();
        int made = -1, ier = -1;
        EXPECT_EQ(c.call(&made, &ier), 1);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(last_element(), before);
        // The calls of gsdisf and gucsur make no element and leave made at -1; the others must
        // have set it to 0.
        if (made != -1) {
            EXPECT_EQ(made, 0);
        }
        guerjo();
    }
}

}  // namespace
