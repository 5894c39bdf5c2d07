// A distance dimension keeps the two feet its caller gives, each as the third point of its
// extension line, through a model file too; feet that are no numbers make no dimension.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "host/model/annotation_data.h"
#include "host/tests/model_fixture.h"

namespace {

namespace err = host::model::err;
namespace hm = host::model;

class DistanceFeetTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        drafting_model(n_);
    }
    int point(double x, double y) {
        int e = 0, ier = -1;
        const double p[2] = {x, y};
        EXPECT_EQ(gidpt(&n_, p, &e, &ier), 0);
        return e;
    }
    int distance(int k, double angle, const double* at, const double* foot1, const double* foot2, int* ier) {
        const int p1 = point(10, 10), p2 = point(40, 20);
        const int kind[2] = {4, k}, z = 0, one = 1, three = 3;
        const double zero = 0;
        int dim = 0;
        *ier = -1;
        if (gycdbe(&n_, &three, kind, &z, &angle, &one, at, &zero, &z, &p1, &p2, foot1, foot2, &dim, ier) != 0)
            return 0;
        return dim;
    }
    // The third point of extension line i.
    std::array<double, 2> foot(int dim, int i) {
        int a = 0, b = 0, colour = 0, c = 0, pt = 0, ier = -1;
        double d[6] = {};
        EXPECT_EQ(gygalg(&n_, &dim, &i, &a, &b, &colour, &c, &pt, d, &ier), 0) << ier;
        return {d[4], d[5]};
    }
    const int n_ = 1;
};

TEST_F(DistanceFeetTest, EachExtensionLineKeepsItsFoot) {
    const double at[2] = {0, 60};
    // Distinct feet on purpose, off where the extension lines meet the dimension line: what is
    // kept is what was given, and in its order.
    const struct {
        int k;
        double angle;
        double f1[2], f2[2];
    } cases[] = {{3, 0.0, {10, 60}, {40, 60}}, {4, 0.0, {0, 10}, {0, 20}}, {5, 30.0, {10, 10}, {40, 20}},
                 {3, 0.0, {-7.25, 3.5}, {1e6, -0.125}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        int ier = -1;
        const int dim = distance(c.k, c.angle, at, c.f1, c.f2, &ier);
        ASSERT_NE(dim, 0) << ier;
        EXPECT_EQ(foot(dim, 1), (std::array<double, 2>{c.f1[0], c.f1[1]}));
        EXPECT_EQ(foot(dim, 2), (std::array<double, 2>{c.f2[0], c.f2[1]}));
    }
}

TEST_F(DistanceFeetTest, FeetKeptThroughAModelFile) {
    const double at[2] = {0, 60}, f1[2] = {10.5, 60.25}, f2[2] = {39.75, 60.5};
    int ier = -1;
    const int dim = distance(3, 0.0, at, f1, f2, &ier);
    ASSERT_NE(dim, 0) << ier;
    ASSERT_EQ(write(n_, "FEET", &ier), 0);
    hm::clear_all();
    ASSERT_EQ(read(n_, "FEET", &ier), 0) << ier;
    EXPECT_EQ(foot(dim, 1), (std::array<double, 2>{10.5, 60.25}));
    EXPECT_EQ(foot(dim, 2), (std::array<double, 2>{39.75, 60.5}));
}

TEST_F(DistanceFeetTest, FeetThatAreNoNumbersMakeNoDimension) {
    const double at[2] = {0, 60}, good[2] = {10, 60};
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const double bad[][2] = {{nan, 60}, {10, inf}};
    for (const auto& b : bad) {
        for (int which = 0; which < 2; ++which) {
            SCOPED_TRACE(which);
            int ier = -1;
            const int before = hm::slot(n_)->elements();
            EXPECT_EQ(distance(3, 0.0, at, which == 0 ? b : good, which == 0 ? good : b, &ier), 0);
            EXPECT_EQ(ier, err::kBadValue);
            // Only the two points of the attempt were added.
            EXPECT_EQ(hm::slot(n_)->elements(), before + 2);
        }
    }
}

}  // namespace
