// The strings of texts and dimensions as the rescaling reads them, and the font tables' metrics.
#include <gtest/gtest.h>

#include <string>

#include "host/tests/model_fixture.h"

namespace {

namespace err = host::model::err;

// Checks the routines that read single strings of texts and dimensions, and the character metrics
// behind a graphism's name. Two helpers make the subjects in slot 1, a text of one line and a
// dimension between two points, and the tests pass their element numbers on. Sizes are not fixed
// in advance but compared between two routines that read the same line, while the font test checks
// ratios.
class TextStringsTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        drafting_model(n_);
    }
    int text(std::string_view line) {
        const int kind = 1, dir[3] = {4, 5, 2}, z = 0, ones[2] = {1, 1},
                  len = static_cast<int>(line.size());
        const double p[2] = {10, 10}, zero = 0;
        int e = 0, ier = -1;
        EXPECT_EQ(gycttc(&n_, &kind, dir, &z, &zero, ones, p, &zero, &z, &len, line.data(), &e,
                         &ier, line.size()),
                  0);
        return e;
    }
    // The two points are made first because the dimension refers to them by element number. The
    // helper returns a value, so it uses EXPECT_EQ, and a refusal shows up as a failed check and a
    // result of 0.
    int dimension() {
        int p1 = 0, p2 = 0, ier = -1;
        const double a[2] = {0, 0}, b[2] = {20, 0}, at[2] = {0, 30}, zero = 0;
        EXPECT_EQ(gidpt(&n_, a, &p1, &ier), 0);
        EXPECT_EQ(gidpt(&n_, b, &p2, &ier), 0);
        const int kind[2] = {4, 3}, z = 0, one = 1, three = 3;
        int dim = 0;
        EXPECT_EQ(
            gycdbe(&n_, &three, kind, &z, &zero, &one, at, &zero, &z, &p1, &p2, at, at, &dim, &ier),
            0);
        return dim;
    }
    const int n_ = 1;
};

TEST_F(TextStringsTest, AStringGivesTheSizesOfItsLine) {
    const int t = text("abc");
    const int none = 0, line = 1, item = 1;
    int count = -1, ier = -1;
    ASSERT_EQ(gynaix(&n_, &t, &none, &none, &line, &count, &ier), 0);
    EXPECT_EQ(count, 1);
    double v[4] = {};
    ASSERT_EQ(gyraxr(&n_, &t, &line, &item, v, &ier), 0);
    char graphism[16], frame[16];
    double height = 0, width = 0, slant = 0;
    int scoring = 0, first = 0, last = 0, fit = 0, flag = 0, thickness[3];
    ASSERT_EQ(gyraxd(&n_, &t, &line, graphism, &height, &width, &slant, &scoring, &first, &last,
                     &fit, &flag, frame, thickness, &ier, sizeof graphism, sizeof frame),
              0);
    // Height, width and slant are read by two routines from the same line, so they must agree
    // exactly, without a tolerance.
    EXPECT_EQ(v[0], height);
    EXPECT_EQ(v[1], width);
    EXPECT_EQ(v[2], slant);
    EXPECT_GT(v[0], 0.0);
    // No second line, and no second string of the first.
    const int two = 2;
    EXPECT_EQ(gynaix(&n_, &t, &none, &none, &two, &count, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    EXPECT_EQ(gyraxr(&n_, &t, &line, &two, v, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
}

TEST_F(TextStringsTest, ADimensionHasOneTextPartOfOneString) {
    const int d = dimension(), t = text("abc");
    int kind = -1, strings = -1, ier = -1;
    const int one = 1, two = 2, zero = 0;
    ASSERT_EQ(gyxdvx(&n_, &d, &one, &kind, &strings, &ier), 0);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(strings, 1);
    // Asking past the last part is no error: part 2 succeeds and answers with kind 0. Part 0 is
    // refused, as parts count from 1.
    ASSERT_EQ(gyxdvx(&n_, &d, &two, &kind, &strings, &ier), 0);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(gyxdvx(&n_, &d, &zero, &kind, &strings, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    EXPECT_EQ(gyxdvx(&n_, &t, &one, &kind, &strings, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    double v[4] = {};
    ASSERT_EQ(gyraxr(&n_, &d, &one, &one, v, &ier), 0);
    EXPECT_GT(v[0], 0.0);
}

TEST_F(TextStringsTest, FontMetricsByGraphism) {
    const struct {
        const char* graphism;
        double ratio;
    } cases[] = {{"STANDARD", 0.815}, {"SIMPLEX", 0.68}, {"CHR_KANJ", 1.0}};
    for (const auto& c : cases) {
        const host::Fixed<16> name(c.graphism);
        int font = 0, ier = -1;
        ASSERT_EQ(tculsg(name.data(), &font, &ier, name.size()), 0) << c.graphism;
        double w = 0, h = 0;
        // The font number found by name in tculsg is the key for the metrics here, so an error in
        // either step shows up in the ratio.
        ASSERT_EQ(cgqcfo(&font, &w, &h, &ier), 0) << c.graphism;
        // The quotient is rounded, so it is compared to within a few units in the last place.
        EXPECT_DOUBLE_EQ(w / h, c.ratio) << c.graphism;
    }
    const host::Fixed<16> unknown("NOSUCH");
    int font = 0, ier = -1;
    EXPECT_EQ(tculsg(unknown.data(), &font, &ier, unknown.size()), 1);
    EXPECT_EQ(ier, err::kNoSuchResource);
    const int none = 99;
    double w = 0, h = 0;
    EXPECT_EQ(cgqcfo(&none, &w, &h, &ier), 1);
    EXPECT_EQ(ier, err::kNoSuchResource);
}

}  // namespace
