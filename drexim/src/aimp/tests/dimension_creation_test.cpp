// Host dimensions made from DXF definition points, on a host model of the test's making: the kind
// a linear dimension takes from its rotation, the arcs of angles, the temporaries erased again;
// and the tolerance text cut into its compartments.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "aimp/aimp_dimensions.h"
#include "axtx/axtx.h"
#include "axtx/axtx_utils.h"
#include "host/errors/errors.h"
#include "host/model/annotation_data.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {

constexpr double kPiDimensionCreation = std::numbers::pi;

std::string g_said_dimension_creation;

class DimensionCreation : public ::testing::Test {
  protected:
    void SetUp() override {
        g_said_dimension_creation.clear();
        mpm__Output = [](const char* text, std::FILE*) {
            g_said_dimension_creation += text;
            return 0;
        };
        host::model::clear_all();
        guerjo();
        std::string why;
        auto m = host::model::build(
            "model 10000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\n"
            "view 1 0 0 0 -500 500 -400 400\n",
            &why);
        ASSERT_TRUE(m) << why;
        host::model::put(1, std::move(m));
        axtx_VlkModel = 1;
        aicr_Initialize();
        mth_Initialize();
        mpm_Initialize();
        axtx__RegisterVLKGEOError();
    }
    void TearDown() override {
        mpm__Output = nullptr;
        host::model::clear_all();
        guerjo();
    }
    // The measured value of a dimension.
    static double Value(int dimension) {
        const int n = 1;
        double v = 0.0;
        int ier = 0;
        EXPECT_EQ(gyrdvl(&n, &dimension, &v, &ier), 0) << ier;
        return v;
    }
    // Live elements of the model other than annotations: the temporaries left behind.
    static int Geometry() {
        using namespace host::model;
        const Model& m = *slot(1);
        int count = 0;
        for (int e = 1; e <= m.elements(); ++e) {
            const Word* r = record(m, e);
            if (r == nullptr) continue;
            // What a dimension keeps of the circle it measures is its own, on no plane.
            const Header h = header(r);
            const Word* owner = h.owner > 0 ? record(m, h.owner) : nullptr;
            if (owner != nullptr && header(owner).type == kind::kAnnotation) continue;
            count += h.type == kind::kDrawPoint || h.type == kind::kDrawLine || h.type == kind::kDrawCircle;
        }
        return count;
    }
};

std::vector<double> At(double degrees, double r, double cx = 0, double cy = 0) {
    return {cx + r * std::cos(degrees * kPiDimensionCreation / 180.0), cy + r * std::sin(degrees * kPiDimensionCreation / 180.0), 0};
}

TEST(ToleranceText, CutIntoGroupsValuesAndNewLines) {
    const struct {
        const char* text;
        std::vector<std::string> tokens;
    } cases[] = {
        {"{\\Fgdt;j}%%v0.5%%vA", {"{\\Fgdt;j}", "0.5", "A"}},
        // A diameter before the value, a modifier after it, datums with modifiers.
        {"{\\Fgdt;j}%%v{\\Fgdt;n}0.5{\\Fgdt;m}%%vA{\\Fgdt;l}%%vB",
         {"{\\Fgdt;j}", "{\\Fgdt;n}", "0.5", "{\\Fgdt;m}", "A", "{\\Fgdt;l}", "B"}},
        // Two rows, the new line written as a file writes it and as the character; the value
        // before it is kept.
        {"{\\Fgdt;r}%%v0.2%%vA^J{\\Fgdt;r}%%v0.05",
         {"{\\Fgdt;r}", "0.2", "A", "\n", "{\\Fgdt;r}", "0.05"}},
        {"{\\Fgdt;r}%%v0.2\n{\\Fgdt;r}%%v0.05", {"{\\Fgdt;r}", "0.2", "\n", "{\\Fgdt;r}", "0.05"}},
        // A value only follows a group or a separator; a separator not followed by a letter or
        // digit opens nothing.
        {"0.3%%vA", {"A"}},
        {"{\\Fgdt;u}%%v%%v.5", {"{\\Fgdt;u}"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> tokens{"left over"};
        int count = -1;
        EXPECT_EQ(aimp_ParseTolerance(c.text, &count, &tokens), 0);
        EXPECT_EQ(tokens, c.tokens);
        EXPECT_EQ(count, static_cast<int>(c.tokens.size()));
    }
}

TEST(ArcAngles, AboutTheCentreInAFullTurnAndNoneAtTheCentre) {
    const double centre[3] = {2, -1, 0};
    double points[4][3] = {{5, -1, 0}, {2, 3, 0}, {1, -2, 0}, {2, -1, 0}};
    double angles[4] = {9, 9, 9, 9};
    EXPECT_EQ(aicr__GetArcAngs(centre, 4, points, angles), 0);
    const double want[4] = {0.0, kPiDimensionCreation / 2, 5 * kPiDimensionCreation / 4, 0.0};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(angles[k], want[k], 1e-15) << k;
    // The points are left in the centre's frame.
    EXPECT_EQ(points[1][0], 0.0);
    EXPECT_EQ(points[1][1], 4.0);
}

TEST_F(DimensionCreation, ALinearDimensionIsHorizontalVerticalOrTurnedByItsRotation) {
    const double p13[3] = {0, 0, 0}, p14[3] = {10, 5, 0}, p11[3] = {5, 8, 0};
    const double c30 = std::cos(kPiDimensionCreation / 6), s30 = std::sin(kPiDimensionCreation / 6);
    const struct {
        double rotation, value;
    } cases[] = {{0.0005, 10.0},
                 {-0.0009, 10.0},
                 {89.9995, 5.0},
                 {30.0, 10 * c30 + 5 * s30},
                 {0.002, 10 * std::cos(0.002 * kPiDimensionCreation / 180) + 5 * std::sin(0.002 * kPiDimensionCreation / 180)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        int dimension = 0;
        ASSERT_EQ(aicr_DistanceDim(1, p13, p14, p11, c.rotation, 0.0, &dimension), 0) << g_said_dimension_creation;
        EXPECT_NEAR(Value(dimension), c.value, 1e-12);
        EXPECT_EQ(Geometry(), 0);
    }
}

TEST_F(DimensionCreation, AnAngleOnAnArcSweepsThroughItsArcPoint) {
    const struct {
        double leg1, leg2, arc, value;
    } cases[] = {{10, 80, 45, 70},
                 {10, 80, 200, 290},
                 {350, 20, 5, 30},
                 {80, 10, 45, 70},
                 {20, 350, 180, 330}};
    const double vertex[3] = {3, 4, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arc);
        const auto p13 = At(c.leg1, 5, 3, 4), p14 = At(c.leg2, 5, 3, 4), p10 = At(c.arc, 7, 3, 4);
        int dimension = 0;
        ASSERT_EQ(aicr_CirAngleDim(1, vertex, p13.data(), p14.data(), p10.data(), &dimension), 0)
            << g_said_dimension_creation;
        EXPECT_NEAR(Value(dimension), c.value, 1e-9);
        EXPECT_EQ(Geometry(), 0);
    }
}

TEST_F(DimensionCreation, AnAngleBetweenLinesTakesTheSectorOfItsArcPoint) {
    // Lines through (0, 0) along 0 and 60 degrees; the arc point picks one of the four sectors.
    const auto a = At(0, 10), b = At(60, 10);
    const struct {
        double arc, value;
        bool crossing;
    } cases[] = {{30, 60, false},   {120, 120, false}, {210, 60, false},
                 {300, 120, false}, {30, 60, true},    {300, 120, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arc);
        const auto p16 = At(c.arc, 4), p11 = At(c.arc, 5);
        // Two lines that cross at P15 take P10 for their first angle.
        const auto p15 = c.crossing ? std::vector<double>{0, 0, 0} : At(180, 3);
        const auto p13 = c.crossing ? std::vector<double>{0, 0, 0} : At(240, 3);
        int dimension = 0;
        ASSERT_EQ(aicr_LinAngleDim(1, p15.data(), p13.data(), a.data(), b.data(), p16.data(),
                                   p11.data(), &dimension),
                  0)
            << g_said_dimension_creation;
        EXPECT_NEAR(Value(dimension), c.value, 1e-9);
        EXPECT_EQ(Geometry(), 0);
    }
}

TEST_F(DimensionCreation, ParallelLinesMakeNoAngle) {
    const double p15[3] = {0, 0, 0}, p10[3] = {10, 0, 0}, p13[3] = {0, 2, 0}, p14[3] = {10, 2, 0};
    const double p16[3] = {5, 5, 0};
    int dimension = 0;
    EXPECT_NE(aicr_LinAngleDim(1, p15, p13, p10, p14, p16, p16, &dimension), 0);
    EXPECT_NE(g_said_dimension_creation.find("parallel"), std::string::npos) << g_said_dimension_creation;
    EXPECT_EQ(Geometry(), 0);
}

TEST_F(DimensionCreation, LengthRadiusAndDiameter) {
    const double p13[3] = {1, 1, 0}, p14[3] = {4, 5, 0}, p11[3] = {0, 6, 0};
    const double centre[3] = {10, 10, 0}, on[3] = {13, 14, 0}, across[3] = {16, 18, 0};
    int length = 0, radius = 0, diameter = 0;
    ASSERT_EQ(aicr_LengthDim(1, p13, p14, p11, &length), 0) << g_said_dimension_creation;
    ASSERT_EQ(aicr_RadiusDim(1, centre, on, p11, &radius), 0) << g_said_dimension_creation;
    ASSERT_EQ(aicr_DiameterDim(1, centre, across, &diameter), 0) << g_said_dimension_creation;
    EXPECT_NEAR(Value(length), 5.0, 1e-12);
    EXPECT_NEAR(Value(radius), 5.0, 1e-12);
    EXPECT_NEAR(Value(diameter), 10.0, 1e-12);
    EXPECT_EQ(Geometry(), 0);
}

TEST_F(DimensionCreation, ARefusedDimensionLeavesItsTemporariesAndSaysWhere) {
    // Two coincident points are made, but they measure no distance.
    const double c[3] = {1, 1, 0};
    int dimension = 0;
    EXPECT_NE(aicr_DistanceDim(1, c, c, c, 30.0, 0.0, &dimension), 0);
    EXPECT_NE(g_said_dimension_creation.find("routine 'gycdbe' from the"), std::string::npos) << g_said_dimension_creation;
    EXPECT_NE(g_said_dimension_creation.find("function 'aicr_DistanceDim'"), std::string::npos) << g_said_dimension_creation;
    EXPECT_EQ(Geometry(), 2);
}

}  // namespace
