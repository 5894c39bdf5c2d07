// Distances, points and directions on planar supports and straight curves, where the answers are
// known in closed form.
#include <cmath>
#include <functional>

#include "host/endian.h"
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

class MeasuresTest : public HulgmtTest {
  protected:
    double tol(int k) {
        double t[5];
        int ier = 0;
        EXPECT_EQ(girtol(&m_, &t[0], &t[1], &t[2], &t[3], &t[4], &ier), 0);
        return t[k];
    }
    V3 coords(int point) {
        const auto b = hm::block(hm::record(model(), point));
        return {hm::get_real(b[0]), hm::get_real(b[1]), hm::get_real(b[2])};
    }
    // A square face of side 2 on z = 0 from (x0, 0).
    int square(double x0) {
        const int basis = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true);
        return face(basis, {{x0, 0, 0}, {x0 + 2, 0, 0}, {x0 + 2, 2, 0}, {x0, 2, 0}});
    }
};

TEST_F(MeasuresTest, DistanceFromAPointToCurves) {
    const int l = line({0, 0, 0}, {10, 0, 0});
    const int cc = composite({line({0, 0, 0}, {4, 0, 0}), line({4, 0, 0}, {4, 4, 0})});
    const double pl[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0};  // the plane's axes x and y
    const double centre[3] = {0, 0, 0};
    int circle = 0;
    ASSERT_EQ(hm::make_circle(model(), pl, centre, 5.0, 0.0, 180.0, &circle), 0);
    struct Case {
        const char* name;
        int curve;
        V3 p;
        double distance;
        int index;
        double parameter;
    };
    const Case cases[] = {
        {"line, foot inside", l, {3, 4, 0}, 4.0, 1, 0.3},
        {"line, beyond its end", l, {13, 4, 0}, 5.0, 1, 1.0},
        {"circle, on its arc", circle, {0, 10, 0}, 5.0, 1, 0.5},
        {"circle, off its arc", circle, {0, -10, 0}, std::hypot(5.0, 10.0), 1, 0.0},
        {"composite, second member", cc, {6, 3, 0}, 2.0, 2, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = geometry_count();
        double distance = 0, parameter = 0;
        int index = 0, ier = -1;
        EXPECT_EQ(sh2ddow(&m_, c.p.data(), &c.curve, &distance, &index, &parameter, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_NEAR(distance, c.distance, 1e-9);
        EXPECT_EQ(index, c.index);
        EXPECT_NEAR(parameter, c.parameter, 1e-9);
        EXPECT_EQ(geometry_count(), before);
    }
}

TEST_F(MeasuresTest, DistanceBetweenTwoLinesPassesTheHostResults) {
    const int a = line({0, 0, 0}, {10, 0, 0}), b = line({5, -5, 3}, {5, 5, 3});
    double r[5];
    int ier = -1;
    EXPECT_EQ(sh2ddww(&m_, &a, &b, &r[0], &r[1], &r[2], &r[3], &r[4], &ier), 0);
    EXPECT_NEAR(r[0], 3.0, 1e-9);
    EXPECT_NEAR(r[1], 1.5, 1e-9);  // index 1, parameter 0.5
    EXPECT_NEAR(r[2], 1.5, 1e-9);
}

TEST_F(MeasuresTest, EvaluationOfACompositeCurveGoesThroughASingleCurve) {
    const int cc = composite({line({0, 0, 0}, {4, 0, 0}), line({4, 0, 0}, {4, 4, 0})});
    const int before = geometry_count();
    const int count = 1, index = 2;
    const double parameter = 0.25;
    double v[3];
    int ier = -1;
    host::journal::record(true);
    EXPECT_EQ(sh2eva(&m_, &cc, &count, &index, &parameter, v, &ier), 0);
    expect_point({v[0], v[1], v[2]}, {4, 1, 0});
    EXPECT_EQ(host::journal::count("GSCTMP"), 1);
    EXPECT_EQ(geometry_count(), before);
}

TEST_F(MeasuresTest, CharacteristicPointsOfACurve) {
    const int cc = composite({line({0, 0, 0}, {4, 0, 0}), line({4, 0, 0}, {4, 6, 0})});
    struct Case {
        int mode;
        V3 want;
        bool point;
    };
    const Case cases[] = {
        {0, {0, 0, 0}, false}, {1, {4, 6, 0}, false}, {2, {4, 0, 0}, false},  // middle: index 2, parameter 0
        {11, {4, 6, 0}, true},  {20, {4, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        int mode = c.mode, point = 0, ier = -1;
        const int before = geometry_count();
        double xyz[3];
        EXPECT_EQ(sh2pmil(&m_, &cc, &mode, xyz, &point, &ier), 0);
        EXPECT_EQ(mode, c.mode);
        expect_point({xyz[0], xyz[1], xyz[2]}, c.want);
        EXPECT_EQ(point != 0, c.point);
        if (point) expect_point(coords(point), c.want);
        EXPECT_EQ(geometry_count(), before + (c.point ? 1 : 0));
    }
}

TEST_F(MeasuresTest, TangentPointsFromTheNearerEndIntoTheCurve) {
    const int l = line({0, 0, 0}, {10, 0, 0});
    struct Case {
        const char* name;
        V3 p;
        double sign;
    };
    const Case cases[] = {{"near the start", {1, 1, 0}, 1}, {"halfway", {5, 1, 0}, 1}, {"near the end", {9, 1, 0}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int p = point(c.p);
        double d[3];
        int ier = -1;
        EXPECT_EQ(sh2vrtm(&m_, &p, &l, d, &ier), 0);
        expect_point({d[0], d[1], d[2]}, {10 * c.sign, 0, 0});
    }
    const int p = point({0, 0, 0}), pl = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    double d[3];
    int ier = 0;
    EXPECT_EQ(sh2vrtm(&m_, &p, &pl, d, &ier), 1);
    EXPECT_EQ(ier, 27);
}

TEST_F(MeasuresTest, PointProjectsIntoAFaceOrAFaceOfASkin) {
    const int first = square(0), second = square(4);
    const int s = skin({first, second});
    struct Case {
        const char* name;
        int support;
        V3 p;
        int inside, pptfac_calls;
    };
    const Case cases[] = {
        {"above the face", first, {1, 1, 5}, 1, 1},
        {"beside the face", first, {3, 1, 0}, 0, 1},
        {"in the skin's first face", s, {1, 1, -2}, 1, 1},
        {"in the skin's second face", s, {5, 1, 2}, 1, 2},
        {"a plane is no face", plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), {1, 1, 1}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::journal::reset();
        host::journal::record(true);
        int inside = -1, ier = -1;
        EXPECT_EQ(sh2dpf(&m_, c.p.data(), &c.support, &inside, &ier), 0);
        EXPECT_EQ(inside, c.inside);
        EXPECT_EQ(host::journal::count("PPTFAC"), c.pptfac_calls);
    }
}

TEST_F(MeasuresTest, RangeOfAPlaneFunctionOverABox) {
    const double a = 1, b = 2, c = 3, d = -1;
    struct Case {
        std::array<float, 6> box;
        double high, low;
    };
    const Case cases[] = {
        {{0, 1, 0, 2, 0, 3}, 13.0, -1.0},
        {{1, 1, 1, 1, 1, 1}, 5.0, 5.0},
        {{-1, -1, 0, 0, 0, 0}, tol(1), -2.0},  // below the point tolerance the high value stays there
    };
    for (const Case& k : cases) {
        double high = 0, low = 0;
        int ier = -1;
        EXPECT_EQ(sh2pve(&m_, &a, &b, &c, &d, k.box.data(), &high, &low, &ier), 0);
        EXPECT_DOUBLE_EQ(high, k.high);
        EXPECT_DOUBLE_EQ(low, k.low);
    }
}

TEST_F(MeasuresTest, NearPointOnlyBetweenThePointAndTheCurveTolerance) {
    const int a = line({0, 0, 0}, {1, 0, 0}), b = line({0, 1, 0}, {1, 1, 0});
    struct Case {
        const char* name;
        double distance;
        int flag;
    };
    const double t1 = tol(0), t2 = tol(1);
    const Case cases[] = {{"above the curve tolerance", t1 * 2, 0},
                          {"touching", t2 / 2, 0},
                          {"at the point tolerance", t2, 1},
                          {"at the curve tolerance", t1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::kernel::reset();
        host::kernel::Answer ans;
        ans.creates = {{1, 1, {}}, {1, 1, {}}};
        ans.reals = {c.distance};
        host::kernel::declare("GSOIPP", host::kernel::key_of({a, b}), ans);
        const int before = geometry_count();
        double distance = 0;
        int flag = -1, p = -1, ier = -1;
        EXPECT_EQ(sh2i2m(&m_, &a, &b, &distance, &flag, &p, &ier), 0);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(p != 0, c.flag == 1);
        EXPECT_EQ(geometry_count(), before + c.flag);
    }
}

// Every host call of a routine made to fail: the routine fails with its code and leaves no
// element of its own behind.
TEST_F(MeasuresTest, InjectedHostFailureLeavesNoTemporaryBehind) {
    const int cc = composite({line({0, 0, 0}, {4, 0, 0}), line({4, 0, 0}, {4, 4, 0})});
    const int p = point({1, 1, 0});
    const int f = square(0);
    const V3 xyz{1, 1, 0};
    struct Case {
        const char* routine;
        std::function<int(int*)> call;
        std::vector<const char*> hosts;
    };
    const Case cases[] = {
        {"sh2ddow",
         [&](int* ier) {
             double d, t;
             int i;
             return sh2ddow(&m_, xyz.data(), &cc, &d, &i, &t, ier);
         },
         {"GIRTPS", "GSCTMP", "WSDDOW"}},
        {"sh2ddww",
         [&](int* ier) {
             double r[5];
             return sh2ddww(&m_, &cc, &cc, &r[0], &r[1], &r[2], &r[3], &r[4], ier);
         },
         {"GIRTPS", "GSCTMP", "WSDDWW"}},
        {"sh2eva",
         [&](int* ier) {
             const int count = 1, index = 1;
             const double t = 0.5;
             double v[3];
             return sh2eva(&m_, &cc, &count, &index, &t, v, ier);
         },
         {"GIRTPS", "GSCTMP", "YPREVA"}},
        {"sh2pmil",
         [&](int* ier) {
             int mode = 12, point = 0;
             double v[3];
             return sh2pmil(&m_, &cc, &mode, v, &point, ier);
         },
         {"GICAXM", "GIRTPS", "GSCTMP", "YSSLMO", "GSLIMP", "YPREVA", "GIWPT"}},
        {"sh2vrtm",
         [&](int* ier) {
             double v[3];
             return sh2vrtm(&m_, &p, &cc, v, ier);
         },
         {"GIRMAT", "GIRTOL", "GIRTPS", "GSCTMP", "YSSLMO", "WSDDOW", "YPREVA"}},
        {"sh2dpf",
         [&](int* ier) {
             int inside = 0;
             return sh2dpf(&m_, xyz.data(), &f, &inside, ier);
         },
         {"GIRTPS", "GIRBAS", "WSDDOW", "PPTFAC"}},
    };
    for (const Case& c : cases) {
        for (const char* host_routine : c.hosts) {
            SCOPED_TRACE(std::string(c.routine) + " / " + host_routine);
            const int before = geometry_count();
            host::journal::fail(host_routine, 61);
            int ier = 0;
            EXPECT_EQ(c.call(&ier), 1);
            EXPECT_EQ(ier, 61);
            EXPECT_EQ(geometry_count(), before);
            host::journal::reset();
            guerjo();
        }
    }
}

}  // namespace
}  // namespace hulgmt_test
