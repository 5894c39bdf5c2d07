// The axes and angle of a section view seen from the view that shows its cut: by the cut's normal
// against the view's axes, from a cutting plane (flipped or not) or a direction.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using V3 = std::array<double, 3>;
using Aang = int (*)(const int*, const int*, const int*, const int*, const double*, double*, double*, double*, int*);
const int kModelSectionAxes = 1;
const double k = 1.0 / std::sqrt(2.0);

class SectionAxes : public ::testing::Test {
protected:
    void SetUp() override {
        guerjo();
        host::model::clear_all();
        std::string why;
        auto m = host::model::build("draft D1\n", &why);
        ASSERT_TRUE(m) << why;
        host::model::put(1, std::move(m));
        int ier = 0;
        aang_ = reinterpret_cast<Aang>(host::binder::resolve("VIEWGEN", "A1AANG", &ier));
        ASSERT_NE(aang_, nullptr);
    }
    void TearDown() override {
        host::model::clear_all();
        guerjo();
    }
    // A view on a new plane through the origin with axes u and v.
    static int view(V3 u, V3 v) {
        const double o[3] = {0, 0, 0};
        const int a = 1;
        int bplane = 0, view = 0, out = 0, ier = 0;
        EXPECT_EQ(gcdbpl(&kModelSectionAxes, o, u.data(), v.data(), &a, &bplane, &view, &out, &ier), 0);
        return view;
    }
    // A plane element through the origin with axes a and b.
    static int plane(V3 a, V3 b) { return viewtest::plane_element(a.data(), b.data()); }
    struct Result {
        double angle = -1;
        V3 u{9, 9, 9}, v{9, 9, 9};
        int ier = -1;
    };
    Result aang(int view, int plane, int flip, V3 n) {
        Result r;
        EXPECT_EQ(aang_(&kModelSectionAxes, &view, &plane, &flip, n.data(), &r.angle, r.u.data(), r.v.data(), &r.ier), 0);
        return r;
    }
    Aang aang_ = nullptr;
};

void expect_vec(const V3& got, const V3& want, const std::string& what) {
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-15) << what << " " << i;
}

TEST_F(SectionAxes, ByTheCutNormalAgainstTheViewAxes) {
    const V3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    const double deg = 180.0 / M_PI;
    // First components at and just below 0.999999, and an angle of 179.9989965 degrees: above the
    // single-precision 179.999 the angle is compared with, below the double one.
    const double at = 0.999999, at_s = std::sqrt(1 - at * at);
    const double below = 0.9999989, below_s = std::sqrt(1 - below * below);
    const double phi = 1.7515e-5, c = std::cos(phi), s = std::sin(phi);
    const struct {
        const char* what;
        V3 uv, vv, n;
        double angle;
        V3 u, v;
    } cases[] = {
        {"normal along the view's second axis", x, y, {0, 1, 0}, 0, {1, 0, 0}, {0, 0, 1}},
        {"normal against the second axis is turned", x, y, {0, -1, 0}, 0, {1, 0, 0}, {0, 0, -1}},
        {"normal along the first axis takes minus it", x, y, {1, 0, 0}, 0, {0, 0, 1}, {0, 1, 0}},
        {"normal against the first axis", x, y, {-1, 0, 0}, 0, {0, 0, -1}, {0, 1, 0}},
        {"normal at 45 degrees", x, y, {k, k, 0}, -45, {k, -k, 0}, {0, 0, 1}},
        {"normal at 135 degrees", x, y, {-k, k, 0}, 45, {k, k, 0}, {0, 0, 1}},
        {"a second component below 1e-10 counts as 0", x, y, {-1, -1e-11, 0}, 0, {0, 0, -1 - 1e-22}, {-1e-11, 1, 0}},
        {"side view", y, z, {0, 0, 1}, 0, {0, 1, 0}, {1, 0, 0}},
        {"a first component of 0.999999 takes minus the first axis", x, y, {at, at_s, 0},
         90 - std::atan2(at_s, at) * deg, {0, 1, 0}, {0, 0, -at}},
        {"a first component just below 0.999999 keeps the normal", x, y, {below, below_s, 0},
         std::atan2(below_s, below) * deg - 90, {below_s, -below, 0}, {0, 0, below_s * below_s + below * below}},
        {"an angle at the single-precision bound is not below it", x, y, {-c, s, 0}, 0, {0, 0, -(s * s + c * c)},
         {s, c, 0}},
    };
    for (const auto& c : cases) {
        const Result r = aang(view(c.uv, c.vv), 0, 0, c.n);
        EXPECT_EQ(r.ier, 0) << c.what;
        EXPECT_NEAR(r.angle, c.angle, 1e-12) << c.what;
        expect_vec(r.u, c.u, std::string(c.what) + " u");
        expect_vec(r.v, c.v, std::string(c.what) + " v");
    }
}

TEST_F(SectionAxes, ACuttingPlaneGivesItsNormalReversedWhenFlipped) {
    const int front = view({1, 0, 0}, {0, 1, 0});
    const int cut = plane({1, 0, 0}, {0, 0, 1});  // normal (0, -1, 0)
    const V3 ignored{1, 0, 0};
    const struct {
        int flip;
        V3 v;
    } cases[] = {{0, {0, 0, -1}}, {1, {0, 0, 1}}, {2, {0, 0, -1}}};
    for (const auto& c : cases) {
        const Result r = aang(front, cut, c.flip, ignored);
        EXPECT_EQ(r.ier, 0);
        EXPECT_EQ(r.angle, 0.0) << c.flip;
        expect_vec(r.u, {1, 0, 0}, "u");
        expect_vec(r.v, c.v, "v");
    }
}

TEST_F(SectionAxes, AnUnreadablePlaneOrViewGivesZeros) {
    const int front = view({1, 0, 0}, {0, 1, 0});
    const V3 n{0, 1, 0};
    const Result no_plane = aang(front, 9999, 0, n);
    EXPECT_EQ(no_plane.ier, 0);
    // Cleared in the host too: a later report would give it as its own.
    EXPECT_EQ(host::pending_error(), 0);
    const Result no_view = aang(9999, 0, 0, n);
    EXPECT_NE(no_view.ier, 0);
    for (const Result& r : {no_plane, no_view}) {
        EXPECT_EQ(r.angle, 0.0);
        expect_vec(r.u, {}, "u");
        expect_vec(r.v, {}, "v");
    }
}

// A failing read of the plane is cleared, one of the view is handed back; either gives zeros.
TEST_F(SectionAxes, AFailingHostCallGivesZeros) {
    int front = 0, cut = 0;
    Result r;
    viewtest::sweep(
        {"GIRMAT", "GIRVIE", "GCRBPL"},
        [&] {
            front = view({1, 0, 0}, {0, 1, 0});
            cut = plane({1, 0, 0}, {0, 0, 1});
        },
        [&](int* ier) {
            r = aang(front, cut, 0, {0, 1, 0});
            *ier = r.ier;
            return 0;
        },
        [&](int, int ier, const char* routine) {
            EXPECT_EQ(ier, std::string(routine) == "GIRMAT" ? 0 : 9708);
            EXPECT_EQ(r.angle, 0.0);
            expect_vec(r.u, {}, "u");
            expect_vec(r.v, {}, "v");
        });
}

}  // namespace
