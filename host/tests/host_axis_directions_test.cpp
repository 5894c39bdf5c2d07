// Directions given in the current axis system, as the skin analysis reads them: the system's
// scale and number, and a direction of it in absolute coordinates.
#include <gtest/gtest.h>

#include <array>

#include "host/kernel/face_sampling.h"
#include "host/model/axis_systems.h"
#include "host/model/model.h"
#include "host/tests/model_fixture.h"

namespace {

namespace hm = host::model;

class AxisDirections : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        hm::put(1, hm::make_model(1e5, 1.0));
    }
    static std::array<double, 3> absolute(const std::array<double, 3>& d, double axis, int* ier) {
        std::array<double, 3> out{-7, -7, -7};
        const int failed = fmat61(d.data(), &axis, out.data(), ier);
        EXPECT_EQ(failed, *ier ? 1 : 0);
        return out;
    }
};

TEST_F(AxisDirections, ADirectionOfTheCurrentSystemIsTurnedIntoAbsoluteCoordinates) {
    int ier = -1;
    double scale = 0, axis = -1;
    ASSERT_EQ(lectdc(&scale, &axis, &ier), 0);
    EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(axis, 0.0);
    EXPECT_EQ(absolute({1, 2, 3}, 0, &ier), (std::array<double, 3>{1, 2, 3}));
    // A system turned a quarter about z, of unit 2 (its first axis; the second is longer).
    const int n = 1, direct = 0;
    const double origin[3] = {5, 5, 5}, first[3] = {0, 2, 0}, second[3] = {-3, 0, 0};
    int made = 0;
    ASSERT_EQ(gcwaxs(&n, origin, first, second, &direct, &made, &ier), 0) << ier;
    ASSERT_EQ(giccax(&n, &made, &ier), 0) << ier;
    ASSERT_EQ(lectdc(&scale, &axis, &ier), 0);
    EXPECT_EQ(scale, 2.0);
    EXPECT_EQ(axis, made);
    const struct {
        std::array<double, 3> in, out;
    } cases[] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, 0, 1}}, {{1, 1, 0}, {-1, 1, 0}}};
    for (const auto& c : cases) {
        const auto got = absolute(c.in, axis, &ier);
        EXPECT_EQ(ier, 0);
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[k], c.out[k], 1e-15) << c.in[0] << c.in[1] << c.in[2];
    }
}

TEST_F(AxisDirections, ANumberThatIsNoAxisSystemIsRefused) {
    int point = 0, ier = 0;
    const double at[3] = {1, 1, 1};
    ASSERT_EQ(hm::make_point(*hm::slot(1), at, &point), 0);
    absolute({1, 0, 0}, point, &ier);
    EXPECT_EQ(ier, hm::err::kWrongKind);
    guerjo();
    // A number with a fraction names no element, not the one below it.
    for (double axis : {0.5, point + 0.5}) {
        absolute({1, 0, 0}, axis, &ier);
        EXPECT_EQ(ier, hm::err::kBadValue) << axis;
        guerjo();
    }
}

}  // namespace
