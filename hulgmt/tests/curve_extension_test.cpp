// Extended copies of lines and curves, cut back to the model-space sphere.
#include <cmath>

#include "curve_ends_helper.h"
#include "host/kernel/curve_measures.h"
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

// Checks that sh2cex returns a longer copy of a line or curve and that sh2vcv returns the part of
// a curve lying within the model-space sphere. SetUp derives the sphere's radius from the model,
// and the tests judge a result by its end points or its length. Geometry counts taken around each
// call show that the result is the one element added, or that nothing is added when there is no
// result.
class CurveExtensionTest : public HulgmtTest {
  protected:
    void SetUp() override {
        HulgmtTest::SetUp();
        // The 0.995 used further down on the same tolerance therefore falls between the sphere and
        // the model's full dimension.
        space_ = 0.99 * model_tolerance(m_, 2);
    }
    double length_of(int curve) {
        double l = 0;
        int ier = 0;
        EXPECT_EQ(ysismp(&curve, &l, &ier), 0);
        return l;
    }
    double space_ = 0;  // the radius of the model-space sphere
};

TEST_F(CurveExtensionTest, LinesGrowByAPercentageOfTheirLength) {
    struct Case {
        int end;
        V3 start, stop;
    };
    // Selector 0 extends both ends, 1 the start and 2 the end. Ten percent of a length of 10 moves
    // a chosen end by 1, so 0 gives -1 to 11.
    for (const Case& c : {Case{0, {-1, 0, 0}, {11, 0, 0}}, Case{1, {-1, 0, 0}, {10, 0, 0}}, Case{2, {0, 0, 0}, {11, 0, 0}}}) {
        SCOPED_TRACE(c.end);
        const int l = line({0, 0, 0}, {10, 0, 0}), before = geometry_count();
        const double value = 10;
        int result = 0, ier = 0;
        ASSERT_EQ(sh2cex(&m_, &l, &c.end, &value, &result, &ier), 0);
        ASSERT_NE(result, 0);
        EXPECT_NE(result, l);
        const auto e = curve_end_points(result);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(e[0][k], c.start[k], 1e-9);
            EXPECT_NEAR(e[1][k], c.stop[k], 1e-9);
        }
        EXPECT_NEAR(length_of(l), 10.0, 1e-9);  // the given line stays as it was
        EXPECT_EQ(geometry_count(), before + 1);
    }
}

TEST_F(CurveExtensionTest, CurvesStopAtTheModelSpace) {
    const int inside = composite({line({0, 0, 0}, {10, 0, 0}), line({10, 0, 0}, {10, 10, 0})});
    const int end = 2;
    struct Case {
        const char* name;
        int curve;
        double value, length;
    };
    // For a composite curve the value is a length, not a percentage: 20 + 5 = 25. In the second
    // case the first leg gives 10 and the second runs up y to the sphere, about space_ more.
    const Case cases[] = {
        {"staying inside", inside, 5.0, 25.0},
        {"running out at its end", inside, 2 * space_, space_ + 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = geometry_count();
        int result = 0, ier = 0;
        ASSERT_EQ(sh2cex(&m_, &c.curve, &end, &c.value, &result, &ier), 0);
        ASSERT_NE(result, 0);
        EXPECT_EQ(type_of(result), 3);
        EXPECT_NEAR(length_of(result), c.length, 1e-6 * c.length);
        EXPECT_EQ(geometry_count(), before + 1);
    }
    // The part of a curve across the sphere lies between the two crossings.
    // (The model's dimension lies just beyond the sphere.)
    const double reach = 0.995 * model_tolerance(m_, 2);
    const int across = line({-reach, 0, 0}, {reach, 0, 0}), before = geometry_count();
    int result = 0, ier = 0;
    ASSERT_EQ(sh2vcv(&m_, &across, &result, &ier), 0);
    ASSERT_NE(result, 0);
    EXPECT_NEAR(length_of(result), 2 * space_, 1e-6 * space_);
    EXPECT_EQ(geometry_count(), before + 1);
    // A curve wholly inside gives none.
    const int small = line({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(sh2vcv(&m_, &small, &result, &ier), 0);
    EXPECT_EQ(result, 0);
    // The two added elements are the earlier result and the small line itself, so the second
    // sh2vcv call left nothing.
    EXPECT_EQ(geometry_count(), before + 2);
}

TEST_F(CurveExtensionTest, OtherElementsAndFailures) {
    const int pl = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const int zero = 0;
    const double value = 10;
    int result = -1, ier = 0;
    // A plane is no error: the call succeeds, and result goes from -1 to 0.
    ASSERT_EQ(sh2cex(&m_, &pl, &zero, &value, &result, &ier), 0);
    EXPECT_EQ(result, 0);
    const int curve = composite({line({0, 0, 0}, {10, 0, 0}), line({10, 0, 0}, {10, 10, 0})});
    for (const char* routine : {"GIRTOL", "GSCTMP", "GIUCNZ", "EXTCRV", "GIWPT", "GCWSSP", "GSOXMB2"}) {
        SCOPED_TRACE(routine);
        host::journal::reset();
        host::journal::fail(routine, 4140);
        const int before = geometry_count();
        host::ship::set_debug(true);
        testing::internal::CaptureStdout();
        EXPECT_EQ(sh2cex(&m_, &curve, &zero, &value, &result, &ier), 1);
        const std::string out = testing::internal::GetCapturedStdout();
        host::ship::set_debug(false);
        // The trace is searched for within the output, so other text may stand around it.
        EXPECT_NE(out.find(">>>   sh2cex sort en erreur :4140\n"), std::string::npos) << out;
        EXPECT_EQ(ier, 4140);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(geometry_count(), before);
    }
}

}  // namespace
}  // namespace hulgmt_test
