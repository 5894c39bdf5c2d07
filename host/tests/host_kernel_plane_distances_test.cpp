// Least distances of curves to planar supports and between curves with their nearest points.
#include <cmath>

#include "host/kernel/curve_forms.h"
#include "host/model/axis_systems.h"
#include "host/model/skins.h"
#include "host/tests/kernel_curve_fixture.h"

namespace {

class PlaneDistancesTest : public KernelCurveTest {
  protected:
    int plane(P3 o, P3 u, P3 v) {
        const std::array<double, 9> d{o[0], o[1], o[2], u[0], u[1], u[2], v[0], v[1], v[2]};
        int e = 0;
        EXPECT_EQ(host::model::make_plane(*host::model::slot(1), d, &e), 0);
        return e;
    }
};

TEST_F(PlaneDistancesTest, CurveToPlaneEitherWayRound) {
    // A quarter circle of radius 2 in z = 0 from the x axis to the y axis.
    const int arc = circle(2.0, 0.0, 90.0);
    struct Case {
        const char* name;
        P3 o, u;
        double distance, parameter;
    };
    const Case cases[] = {
        {"nearest at its start", {0, -1, 0}, {1, 0, 0}, 1.0, 1.0},
        {"nearest inside", {4, 0, 0}, {-1, 1, 0}, 2 * std::sqrt(2.0) - 2, 1.5},
        {"crossing it", {1, 0, 0}, {0, 1, 0}, 0.0, 1 + 2.0 / 3},  // at 60 degrees
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int p = plane(c.o, c.u, {0, 0, 1});
        double r[5];
        int ier = 0;
        ASSERT_EQ(wsddww(&arc, &p, &r[0], &r[1], &r[2], &r[3], &r[4], &ier), 0);
        EXPECT_NEAR(r[0], c.distance, 1e-9);
        EXPECT_NEAR(r[1], c.parameter, 1e-6);
        EXPECT_EQ(r[2], 0.0);
        ASSERT_EQ(wsddww(&p, &arc, &r[0], &r[1], &r[2], &r[3], &r[4], &ier), 0);
        EXPECT_NEAR(r[0], c.distance, 1e-9);
        EXPECT_NEAR(r[2], c.parameter, 1e-6);
    }
    // Two parallel planes: their distance and the foot of the first's origin on the second;
    // crossing planes meet: distance 0.
    const int a = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), b = plane({2, 3, 1}, {1, 0, 0}, {0, 1, 0}),
              c = plane({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    double r[5];
    int ier = 0;
    ASSERT_EQ(wsddww(&a, &b, &r[0], &r[1], &r[2], &r[3], &r[4], &ier), 0);
    EXPECT_NEAR(r[0], 1, 1e-12);
    EXPECT_NEAR(r[3], -2, 1e-12);
    EXPECT_NEAR(r[4], -3, 1e-12);
    ASSERT_EQ(wsddww(&a, &c, &r[0], &r[1], &r[2], &r[3], &r[4], &ier), 0);
    EXPECT_EQ(r[0], 0.0);
}

TEST_F(PlaneDistancesTest, NearestPointsOfTwoCurves) {
    const int a = line({0, 0, 0}, {10, 0, 0}), b = line({5, -5, 3}, {5, 5, 3});
    double d = 0, p1[3], p2[3];
    int ier = 0;
    ASSERT_EQ(wsdagw(&a, &b, &d, p1, p2, &ier), 0);
    EXPECT_NEAR(d, 3.0, 1e-12);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(p1[k], (P3{5, 0, 0})[static_cast<std::size_t>(k)], 1e-12);
        EXPECT_NEAR(p2[k], (P3{5, 0, 3})[static_cast<std::size_t>(k)], 1e-12);
    }
    int axis = -1;
    ASSERT_EQ(giraxs(&one_, &axis, &ier), 0);
    EXPECT_EQ(axis, 0);  // the model's own axes
}

}  // namespace
