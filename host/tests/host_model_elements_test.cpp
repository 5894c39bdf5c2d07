/*
 * Makes points, lines and planes through the host's calls, then reads back their stored words,
 * attributes and error codes. The fixture refills slot 1 before each test with limits, a drafting
 * plane and a current layer, and the expected values depend on that text. Most checks follow one
 * path: a creation call gives an element number, and a read call takes that number to fetch the
 * data. Refused calls are checked twice, for the error code and for outputs left as they were. Two
 * tests fill a model with many elements to check its capacity and that data survives growth.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "host/endian.h"
#include "host/model/definition_values.h"
#include "host/tests/model_fixture.h"

namespace {

namespace err = host::model::err;

// The data block of an element as the host delivers it, decoded as reals.
std::vector<double> reals(int slot, int elem) {
    // The size comes first because it sets both the buffer and the length asked for, and asking
    // for more than the element holds is refused. n counts words of eight bytes, stored
    // big-endian. Use this on blocks made of reals: a word holding a pair of integers would decode
    // to a meaningless number.
    int ier = 0, n = 0;
    EXPECT_EQ(girsiz(&slot, &elem, &n, &ier), 0);
    std::vector<unsigned char> buf(static_cast<std::size_t>(n) * 8);
    EXPECT_EQ(girmat(&slot, &elem, &n, buf.data(), &ier), 0);
    std::vector<double> out;
    for (int i = 0; i < n; ++i) out.push_back(host::load_be_f64(&buf[static_cast<std::size_t>(i) * 8]));
    return out;
}

class ElementTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        // The tests rely on these numbers: unlimited line ends come out at -1000 and 1000, a
        // coordinate of 1000.5 is outside the model, and new elements land on layer 7.
        put(1, "model 1000 1\ntolerances 0.01 0.001 1000 0.01 0.001\ndraft D\nbplane 0 0 0 1 0 0 0 1 0\nlayer 7\n");
    }
    const int slot_ = 1;
};

// The five words are a unit normal, the distance of the line from the origin along it, and the
// parameters of the two ends. For (1,2) to (4,6), the normal (-0.8, 0.6) gives the distance -0.8 +
// 1.2 = 0.4 and the parameters 2.2 and 7.2.
TEST_F(ElementTest, DraftingLineEndsFollowFromItsNormalDistanceAndParameters) {
    const struct {
        double p1[2], p2[2];
        int f1, f2;
    } cases[] = {
        {{1, 2}, {4, 6}, 1, 1},  {{-3, 5}, {-3, -7}, 1, 1}, {{10, 0}, {0, 0}, 1, 0},
        {{0, 0}, {1, 1}, 0, 1},  {{2, 2}, {5, 2}, 0, 0},
    };
    for (const auto& c : cases) {
        int elem = 0, ier = -1;
        ASSERT_EQ(gcdln(&slot_, c.p1, &c.f1, c.p2, &c.f2, &elem, &ier), 0);
        const auto v = reals(slot_, elem);
        ASSERT_EQ(v.size(), 5u);
        // The direction is the normal turned a quarter, and parameters are counted from base, the
        // point of the line nearest the origin. In the example d is (0.6, 0.8) and base (-0.32,
        // 0.24), so 2.2 along d gives back (1, 2).
        const double d[2] = {v[1], -v[0]};
        const double base[2] = {v[0] * v[2], v[1] * v[2]};
        EXPECT_NEAR(std::hypot(v[0], v[1]), 1.0, 1e-15);
        const double* ends[2] = {c.p1, c.p2};
        const int flags[2] = {c.f1, c.f2};
        for (int k = 0; k < 2; ++k) {
            // A flag of 1 stops the line at the given point. With 0 the point only helps to fix
            // the line, and that end runs on to the limit.
            if (flags[k]) {
                EXPECT_NEAR(base[0] + v[3 + k] * d[0], ends[k][0], 1e-12);
                EXPECT_NEAR(base[1] + v[3 + k] * d[1], ends[k][1], 1e-12);
            } else {
                EXPECT_EQ(v[3 + k], k == 0 ? -1000.0 : 1000.0);  // the infinity length
            }
        }
    }
}

TEST_F(ElementTest, SpaceLineRunsFromItsOriginAlongItsDirection) {
    const double p1[3] = {1, 2, 3}, p2[3] = {4, 6, 3};
    const int one = 1, zero = 0;
    int elem = 0, ier = 0;
    ASSERT_EQ(gcwln(&slot_, p1, &one, p2, &one, &elem, &ier), 0);
    // Start and end parameter, unit direction, origin. The ends differ by (3, 4, 0), which has
    // length 5 and so direction (0.6, 0.8, 0).
    EXPECT_EQ(reals(slot_, elem), (std::vector<double>{0, 5, 0.6, 0.8, 0, 1, 2, 3}));
    ASSERT_EQ(gcwln(&slot_, p1, &zero, p2, &zero, &elem, &ier), 0);
    const auto v = reals(slot_, elem);
    EXPECT_EQ(v[0], -1000.0);
    EXPECT_EQ(v[1], 1000.0);
    int type = 0, form = 0;
    ASSERT_EQ(girtps(&slot_, &elem, &type, &form, &ier), 0);
    // Type 2, form 1, folded into one number.
    EXPECT_EQ(type * 100 + form, 201);
}

// The data area grows many times over and is mapped ahead of its end in stretches: every element
// made on the way keeps its words, those of the first as much as those of the last.
TEST_F(ElementTest, ElementsKeepTheirDataWhileTheDataAreaGrows) {
    constexpr int kLines = 40000;
    const int one = 1;
    std::vector<int> made(kLines);
    auto start = [](int k) {
        // Gives each line its own start, since z grows with k, and keeps it inside the model: x
        // runs from -200 to 199, y from -200 to -101, z stays below 40. Whole x and y make the
        // offset to the end exactly (3, 4, 0), so the words can be compared without a tolerance.
        return std::array<double, 3>{(k % 400) - 200.0, (k / 400) - 200.0, k * 0.001};
    };
    for (int k = 0; k < kLines; ++k) {
        const auto p1 = start(k);
        const double p2[3] = {p1[0] + 3, p1[1] + 4, p1[2]};
        int ier = 0;
        ASSERT_EQ(gcwln(&slot_, p1.data(), &one, p2, &one, &made[k], &ier), 0) << k;
    }
    // Reading starts once all lines are made, so the first ones have been through all of the
    // growth.
    for (int k = 0; k < kLines; ++k) {
        const auto p1 = start(k);
        const std::vector<double> want{0, 5, 0.6, 0.8, 0, p1[0], p1[1], p1[2]};
        ASSERT_EQ(reals(slot_, made[k]), want) << "line " << k;
    }
}

TEST_F(ElementTest, PointsKeepTheirCoordinates) {
    const double p[3] = {1.5, -2.25, 3.125};
    int e2 = 0, e3 = 0, ier = 0;
    ASSERT_EQ(gidpt(&slot_, p, &e2, &ier), 0);
    ASSERT_EQ(giwpt(&slot_, p, &e3, &ier), 0);
    // The drafting point takes the first two of the three coordinates. These values are exact in
    // binary, so equality is fair.
    EXPECT_EQ(reals(slot_, e2), (std::vector<double>{1.5, -2.25}));
    EXPECT_EQ(reals(slot_, e3), (std::vector<double>{1.5, -2.25, 3.125}));
}

TEST_F(ElementTest, CreationRefusedAddsNothing) {
    const int before = host::model::slot(1)->elements();
    const double far[3] = {1000.5, 0, 0}, p[3] = {1, 1, 1}, nan[3] = {NAN, 0, 0};
    const int one = 1, none = 5;
    int elem = -1, ier = 0;
    EXPECT_EQ(giwpt(&slot_, far, &elem, &ier), 1);
    EXPECT_EQ(ier, err::kOutsideDimension);
    EXPECT_EQ(gidpt(&slot_, nan, &elem, &ier), 1);
    EXPECT_EQ(ier, err::kOutsideDimension);
    // Both ends are the same point, which leaves the line no direction.
    EXPECT_EQ(gcwln(&slot_, p, &one, p, &one, &elem, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    // The end point is outside the model too, so this code also shows that the slot is checked
    // before the coordinates.
    EXPECT_EQ(gcdln(&none, p, &one, far, &one, &elem, &ier), 1);
    EXPECT_EQ(ier, err::kBadSlot);
    EXPECT_EQ(elem, -1);
    EXPECT_EQ(host::model::slot(1)->elements(), before);
}

TEST_F(ElementTest, ModelFullIsHostErrorSeven) {
    // Shrinks the element index to what is already in use, so that the next creation finds no
    // entry left without filling a real model.
    host::model::slot(1)->set_g(host::model::ges::kIndexSize, host::model::slot(1)->elements());
    const double p[2] = {0, 0};
    int elem = 0, ier = 0;
    EXPECT_EQ(gidpt(&slot_, p, &elem, &ier), 1);
    EXPECT_EQ(ier, 7);
}

// A model holds a million drafting lines, and a million elements of the kinds and sizes a mixed
// drawing has (lines, arcs, circles, line strings, curves, dittos), with room to spare.
TEST_F(ElementTest, ModelHoldsAMillionElements) {
    constexpr int kMillion = 1000000;
    const int one = 1;
    for (int k = 0; k < kMillion; ++k) {
        // Positions repeat, as k = 0 and k = 100 both start at (0, 0): identical lines are
        // separate elements. Coordinates stay below 500, well inside the model.
        const double p1[2] = {(k % 100) * 5.0, (k / 10000) * 5.0}, p2[2] = {p1[0] + 3, p1[1] + 1};
        int elem = 0, ier = 0;
        ASSERT_EQ(gcdln(&slot_, p1, &one, p2, &one, &elem, &ier), 0) << k;
    }
    const host::model::Model& lines = *host::model::slot(1);
    EXPECT_EQ(host::model::header(host::model::record(lines, lines.elements())).type, 81);

    put(2, "model 1000 1\ndraft D\nbplane 0 0 0 1 0 0 0 1 0\n");
    host::model::Model& mixed = *host::model::slot(2);
    const struct {
        int type;
        std::size_t words;
    } kinds[] = {{81, 5}, {82, 5}, {82, 5}, {110, 9}, {89, 22}, {90, 9}};
    // One zeroed block serves all kinds, its length being that of the longest; only the sizes
    // matter here. Six elements take 55 words of data, a little over nine each on average.
    const std::vector<host::model::Word> block(22);
    for (int k = 0; k < kMillion; ++k) {
        const auto& kind = kinds[k % 6];
        int elem = 0;
        ASSERT_EQ(host::model::add_element(mixed, kind.type, 1, std::span(block).first(kind.words), &elem), 0) << k;
    }
    EXPECT_GE(mixed.elements(), kMillion);
    // Twice as many again still fit.
    EXPECT_GE(static_cast<std::size_t>(mixed.g(host::model::ges::kDataSize)), 2 * mixed.data.size());
}

TEST_F(ElementTest, AttributesAreSetAndReadBack) {
    const double p[2] = {1, 1};
    int elem = 0, ier = 0, show = -1, pick = -1, colour = -1, layer = -1;
    int reserved = -1, width = -1, line_type = -1;
    ASSERT_EQ(gidpt(&slot_, p, &elem, &ier), 0);
    ASSERT_EQ(girvis(&slot_, &elem, &show, &pick, &colour, &reserved, &width, &line_type, &ier), 0);
    ASSERT_EQ(girlay(&slot_, &elem, &layer, &ier), 0);
    // The defaults are shown, pickable and colour 1; layer 7 comes from the fixture's text.
    EXPECT_EQ(std::vector<int>({show, pick, colour, layer}), std::vector<int>({1, 1, 1, 7}));
    const int c = 12, lt = 3, l = 255, th = 4, off = 0;
    ASSERT_EQ(giccol(&slot_, &elem, &c, &ier), 0);
    ASSERT_EQ(gictxt(&slot_, &elem, &lt, &ier), 0);
    ASSERT_EQ(giclay(&slot_, &elem, &l, &ier), 0);
    ASSERT_EQ(gicthk(&slot_, &elem, &th, &ier), 0);
    ASSERT_EQ(gicsho(&slot_, &elem, &off, &ier), 0);
    ASSERT_EQ(girvis(&slot_, &elem, &show, &pick, &colour, &reserved, &width, &line_type, &ier), 0);
    ASSERT_EQ(girlay(&slot_, &elem, &layer, &ier), 0);
    EXPECT_EQ(std::vector<int>({show, pick, colour, layer}), std::vector<int>({0, 1, 12, 255}));
    const auto h = host::model::header(host::model::record(*host::model::slot(1), elem));
    EXPECT_EQ(h.line_type, 3);
    EXPECT_EQ(h.thickness, 4);
    // Width and line type from the call must match the thickness and line type in the header.
    EXPECT_EQ(std::vector<int>({reserved, width, line_type}), std::vector<int>({0, 4, 3}));
    // Values out of range change nothing.
    const int bad_layer = 256, bad_show = 2, bad_colour = -1;
    EXPECT_EQ(giclay(&slot_, &elem, &bad_layer, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    EXPECT_EQ(gicsho(&slot_, &elem, &bad_show, &ier), 1);
    EXPECT_EQ(giccol(&slot_, &elem, &bad_colour, &ier), 1);
    ASSERT_EQ(girvis(&slot_, &elem, &show, &pick, &colour, &reserved, &width, &line_type, &ier), 0);
    ASSERT_EQ(girlay(&slot_, &elem, &layer, &ier), 0);
    EXPECT_EQ(std::vector<int>({show, pick, colour, layer}), std::vector<int>({0, 1, 12, 255}));
}

TEST_F(ElementTest, ErasedOrUnknownElementIsHostError) {
    const double p[2] = {1, 1};
    int elem = 0, ier = 0, type = -1, form = -1, n = -1;
    ASSERT_EQ(gidpt(&slot_, p, &elem, &ier), 0);
    ASSERT_EQ(gieras(&slot_, &elem, &ier), 0);
    // An erased number, zero, a negative one and one past the end are all answered alike, and
    // erasing twice is an error.
    for (int e : {elem, 0, -1, 99999}) {
        EXPECT_EQ(girtps(&slot_, &e, &type, &form, &ier), 1);
        EXPECT_EQ(ier, err::kNoSuchElement);
        EXPECT_EQ(girsiz(&slot_, &e, &n, &ier), 1);
        EXPECT_EQ(gieras(&slot_, &e, &ier), 1);
    }
    EXPECT_EQ(type, -1);
    EXPECT_EQ(n, -1);
}

TEST_F(ElementTest, DataBlockReadStopsAtTheLengthAsked) {
    const double p[3] = {1, 2, 3};
    int elem = 0, ier = 0;
    ASSERT_EQ(giwpt(&slot_, p, &elem, &ier), 0);
    unsigned char buf[24];
    // A filler byte that shows which part of the buffer was written: two words end at byte 16, so
    // that byte must keep it.
    std::fill(std::begin(buf), std::end(buf), 0xEE);
    const int two = 2;
    ASSERT_EQ(girmat(&slot_, &elem, &two, buf, &ier), 0);
    EXPECT_EQ(host::load_be_f64(buf + 8), 2.0);
    EXPECT_EQ(buf[16], 0xEE);
}

// A read past an element's data is refused and leaves the caller's buffer as it was: the words
// beyond would otherwise be whatever the buffer held before.
TEST_F(ElementTest, AReadLongerThanTheDataIsRefused) {
    const double p[3] = {1, 2, 3}, plane[9] = {0, 1, 0, 0, 0, 1, 5, 0, 0};
    int point = 0, flat = 0, ier = 0;
    ASSERT_EQ(giwpt(&slot_, p, &point, &ier), 0);
    ASSERT_EQ(giwpln(&slot_, plane, &flat, &ier), 0);
    // The exact length of the point and one word more, to pin the boundary; the plane below does
    // the same with 9 and 10.
    for (const int asked : {3, 4}) {
        SCOPED_TRACE(asked);
        unsigned char buf[32];
        std::fill(std::begin(buf), std::end(buf), 0xEE);
        ier = 0;
        EXPECT_EQ(girmat(&slot_, &point, &asked, buf, &ier), asked == 3 ? 0 : 1);
        EXPECT_EQ(ier, asked == 3 ? 0 : err::kShortData);
        if (asked == 3) EXPECT_EQ(host::load_be_f64(buf + 16), 3.0);
        else EXPECT_EQ(buf[0], 0xEE);
    }
    for (const int asked : {9, 10}) {
        SCOPED_TRACE(asked);
        double values[10];
        std::fill(std::begin(values), std::end(values), -7.0);
        ier = 0;
        // This call delivers native doubles, unlike girmat with its big-endian bytes, so the
        // values are compared directly.
        EXPECT_EQ(girma2(&slot_, &flat, &asked, values, &ier), asked == 9 ? 0 : 1);
        EXPECT_EQ(ier, asked == 9 ? 0 : err::kShortData);
        EXPECT_EQ(values[6], asked == 9 ? 5.0 : -7.0);
        EXPECT_EQ(values[9], -7.0);
    }
}

}  // namespace
