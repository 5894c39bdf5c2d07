// Dimensions made from drafting geometry and the current state, read back component by component,
// changed through their value text and kept through a model file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/annotation_data.h"
#include "host/tests/model_fixture.h"

namespace {

namespace err = host::model::err;
namespace hm = host::model;

// Absolute tolerance for coordinates, lengths and angles that come out of arithmetic. Numbers that
// should come back exactly as they were given, such as a moved text's position or a stored scale,
// are compared with EXPECT_EQ instead.
constexpr double kTol = 1e-12;

// Fixture for tests that make a dimension on model 1 and read its parts back. The geometry helpers
// return the handle of what they made, the setters write named values into the current state that
// later dimensions are made with, and the readers fetch one component by its index, counted from
// 1. Arguments go to the routines by address, and the length of a character argument follows at
// the end of the list.
class DimensionTest : public ModelTest {
  protected:
    // The base set-up runs first, then drafting_model fills the model, so that the drafting
    // elements the helpers make have somewhere to go.
    void SetUp() override {
        ModelTest::SetUp();
        drafting_model(n_);
    }
    // EXPECT is used here and not ASSERT, because an ASSERT macro returns without a value and does
    // not compile in a function that returns one. A refused call therefore records a failure and
    // the test goes on with handle 0, unless the routine wrote another.
    int point(double x, double y) {
        int e = 0, ier = -1;
        const double p[2] = {x, y};
        EXPECT_EQ(gidpt(&n_, p, &e, &ier), 0);
        return e;
    }
    int line(double x1, double y1, double x2, double y2) {
        int e = 0, ier = -1;
        const int one = 1;
        const double a[2] = {x1, y1}, b[2] = {x2, y2};
        EXPECT_EQ(gcdln(&n_, a, &one, b, &one, &e, &ier), 0);
        return e;
    }
    // The angles are in degrees: 0 to 360 gives a full circle and 0 to 90 a quarter arc, whose
    // angle dimension reads 90.00.
    int circle(double x, double y, double r, double s, double e) {
        int c = 0, ier = -1;
        const double p[2] = {x, y};
        EXPECT_EQ(gidcir(&n_, p, &r, &s, &e, &c, &ier), 0);
        return c;
    }
    // The size of 4 tells the routine that the values are integers of four bytes; set_real passes
    // 8 for doubles. The count comes from the vector, so a list such as the seven values of UJFRAC
    // goes in with one call. A failed ASSERT leaves this helper but not the test that called it.
    void set_int(std::string_view name, std::vector<int> v) {
        const host::Name8 nm(name);
        const int size = 4, count = static_cast<int>(v.size());
        int ier = -1;
        ASSERT_EQ(gymcpn(&n_, nm.data(), &size, &count, v.data(), &ier, nm.size()), 0);
    }
    void set_real(std::string_view name, std::vector<double> v) {
        const host::Name8 nm(name);
        const int size = 8, count = static_cast<int>(v.size());
        int ier = -1;
        ASSERT_EQ(gymcpn(&n_, nm.data(), &size, &count, v.data(), &ier, nm.size()), 0);
    }
    // The fields stand in the order in which gyganl returns its counts, so the call in counts()
    // can be checked against them from left to right.
    struct Counts {
        int texts, ext, dim, sym, frames, comps, masks, curve;
    };
    // The counts start at zero, so a refused call yields zeros beside its recorded failure and not
    // leftover stack values.
    Counts counts(int e) {
        Counts c{};
        int ier = -1;
        EXPECT_EQ(gyganl(&n_, &e, &c.texts, &c.ext, &c.dim, &c.sym, &c.frames, &c.comps, &c.masks, &c.curve, &ier),
                  0);
        return c;
    }
    // Reads the i-th text of a dimension. In refs the first two numbers are the centre of the
    // text. In geom, [0] is the width, [1] the height, [3] the character gap as a fraction of the
    // height and [4] the angle in degrees. A null pointer means that the caller does not want that
    // output.
    std::string text(int e, int i, double* refs = nullptr, double* geom = nullptr, int* kind_out = nullptr) {
        int kind = 0, count = 0, pnt = 0, ints[4], more[4], colour = 0, a = 0, ier = -1;
        char buf[64], font[8];
        double r[4], g[5];
        EXPECT_EQ(gygaxg(&n_, &e, &i, &kind, &count, buf, font, &pnt, r, g, ints, more, &colour, &a, &ier,
                         sizeof buf, sizeof font),
                  0);
        if (refs) std::copy(r, r + 4, refs);
        if (geom) std::copy(g, g + 5, geom);
        if (kind_out) *kind_out = kind;
        // The string is built from the returned length, since the buffer is not relied on to end
        // in a null character. A blanked text has length 0 and gives an empty string.
        return std::string(buf, static_cast<std::size_t>(count));
    }
    // The first four numbers are the two ends of the line as x1, y1, x2, y2. Returning an array
    // lets a test compare a whole line with == before and after a change.
    std::array<double, 6> dim_line(int e, int i, int* pnt_type = nullptr) {
        std::array<double, 6> d{};
        int ct = 0, a = 0, colour = 0, b = 0, pt = 0, ier = -1;
        EXPECT_EQ(gygadk(&n_, &e, &i, &ct, &a, &colour, &b, &pt, d.data(), &ier), 0);
        if (pnt_type) *pnt_type = pt;
        return d;
    }
    const int n_ = 1;
};

// Each kind of dimension from its host geometry: its annotation type, value, value text,
// components and parents.
TEST_F(DimensionTest, EveryKindMadeAndReadBack) {
    set_real("UVAPRE", {0.01});
    // The points differ by (30, 40), so this one pair measures 30 across, 40 up and 50 along the
    // slant. The line l1 has the same offsets, hence its length of 50, and l2 lies along X, so the
    // angle between them is atan2(40, 30), about 53.1301 degrees.
    const int p1 = point(10, 10), p2 = point(40, 50);
    const int l1 = line(0, 0, 30, 40), l2 = line(0, 0, 50, 0);
    const int c1 = circle(100, 100, 20, 0, 360), arc = circle(0, 0, 10, 0, 90);
    struct Case {
        const char* what;
        int type;
        double value;
        std::string text;
        int ext, dim, sym;
        std::vector<int> parents;
    };
    // The position in this list picks the call in the switch below, so the two must be kept in the
    // same order. The value is compared in full, while the text holds the rounded form: 53.1301...
    // is shown as 53.13.
    const std::vector<Case> cases = {
        {"horizontal distance", 1, 30.0, "30.00", 2, 1, 2, {p1, p2}},
        {"vertical distance", 1, 40.0, "40.00", 2, 1, 2, {p1, p2}},
        {"inclined distance", 1, 50.0, "50.00", 2, 1, 2, {p1, p2}},
        {"length", 2, 50.0, "50.00", 2, 1, 2, {l1}},
        {"radius", 4, 20.0, "20.00", 0, 1, 1, {c1}},
        {"diameter", 5, 40.0, "40.00", 0, 1, 2, {c1}},
        {"angle of an arc", 3, 90.0, "90.00", 2, 1, 2, {arc}},
        {"angle between lines", 3, std::atan2(40.0, 30.0) * 180 / M_PI, "53.13", 2, 1, 2, {l2, l1}},
    };
    // The slant is the direction from p1 to p2 in degrees, so the inclined distance measured along
    // it is the full 50 between the points.
    const double above[3] = {0, 80, 0}, zero = 0.0, slant = std::atan2(40.0, 30.0) * 180 / M_PI;
    // Each point lies on one of the lines of the angle: (20, 0) on l2, and (12, 16) on l1, at 0.4
    // of its way to (30, 40). They are passed in the same order as the lines.
    const double q1[2] = {20, 0}, q2[2] = {12, 16};
    const int z = 0, one = 1, two = 2, three = 3, ccw = 2;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.what);
        int dim = 0, ier = -1;
        // Starts as a failure, so a case added to the list without a call in the switch stops at
        // the ASSERT below and does not pass unnoticed.
        int r = 1;
        switch (k) {
            case 0: {
                // The second number chooses what is measured between the two points: 3 the
                // horizontal distance, 4 the vertical one and 5 the distance along the angle
                // given, as the next two cases show.
                const int kind[2] = {4, 3};
                r = gycdbe(&n_, &three, kind, &z, &zero, &one, above, &zero, &z, &p1, &p2, q1, q2, &dim, &ier);
                break;
            }
            case 1: {
                const int kind[2] = {4, 4};
                r = gycdbe(&n_, &three, kind, &z, &zero, &one, above, &zero, &z, &p1, &p2, q1, q2, &dim, &ier);
                break;
            }
            case 2: {
                const int kind[2] = {4, 5};
                r = gycdbe(&n_, &three, kind, &z, &slant, &one, above, &zero, &z, &p1, &p2, q1, q2, &dim, &ier);
                break;
            }
            case 3:
                r = gycdln(&n_, &one, &one, above, &zero, &z, &l1, &two, &z, &z, &dim, &ier);
                break;
            case 4:
                r = gycdrc(&n_, &one, above, above, &c1, &dim, &ier);
                break;
            case 5:
                r = gycddc(&n_, &one, above, &c1, &dim, &ier);
                break;
            case 6: {
                // This point lies at 45 degrees, within the arc's sweep from 0 to 90, and about
                // 21.2 from the centre, outside the radius of 10.
                const double through[2] = {15, 15};
                r = gycdac(&n_, &one, &one, through, &zero, &z, &arc, &dim, &ier);
                break;
            }
            case 7:
                // The line along X goes in first and l1 second, and the parents are expected back
                // in that order. Turning anticlockwise from the first to the second gives 53.13
                // and not the 306.87 left of the full turn.
                r = gycdal(&n_, &one, &one, q1, &zero, &z, &l2, &l1, q1, q2, &ccw, &dim, &ier);
                break;
        }
        ASSERT_EQ(r, 0) << ier;
        ASSERT_EQ(gydapa(&n_, &dim, &ier), 0);
        int type = 0;
        ASSERT_EQ(gyratp(&n_, &dim, &type, &ier), 0);
        EXPECT_EQ(type, c.type);
        double v = 0;
        ASSERT_EQ(gyrdvl(&n_, &dim, &v, &ier), 0);
        EXPECT_NEAR(v, c.value, kTol);
        const Counts n = counts(dim);
        EXPECT_EQ(n.texts, 1);
        EXPECT_EQ(n.ext, c.ext);
        EXPECT_EQ(n.dim, c.dim);
        EXPECT_EQ(n.sym, c.sym);
        EXPECT_EQ(text(dim, 1), c.text);
        // The parent list ends with a zero after its last entry, checked at the end of the loop,
        // so the array must hold at least one more than the count. The count is asserted before
        // the list is read, which keeps the indexing below within bounds.
        int count = -1, a = 0, b = 0, cc = 0, d = 0, parents[5], types[5];
        ASSERT_EQ(gynanl(&n_, &dim, &a, &b, &cc, &d, &count, &ier), 0);
        ASSERT_EQ(count, static_cast<int>(c.parents.size()));
        ASSERT_EQ(gyxapa(&n_, &dim, parents, types, &ier), 0);
        // A circle measured is the dimension's own copy, so that erasing the one it was made on
        // leaves it there; other parents are the elements given.
        const hm::Model& m = *hm::slot(n_);
        for (int i = 0; i < count; ++i) {
            const int given = c.parents[static_cast<std::size_t>(i)];
            const hm::Word* r = hm::record(m, parents[i]);
            ASSERT_NE(r, nullptr);
            if (hm::header(r).type != hm::kind::kDrawCircle) {
                EXPECT_EQ(parents[i], given);
                continue;
            }
            EXPECT_NE(parents[i], given);
            EXPECT_EQ(hm::header(r).owner, dim);
            const auto copy = hm::block(r), original = hm::block(hm::record(m, given));
            // The form of std::equal with four iterators also fails when the two blocks differ in
            // length, so a copy cut short does not pass.
            EXPECT_TRUE(std::equal(copy.begin(), copy.end(), original.begin(), original.end(),
                                   [](const hm::Word& a, const hm::Word& b) { return hm::get_int(a) == hm::get_int(b); }));
        }
        EXPECT_EQ(parents[count], 0);
    }
    // The circle the radius, diameter and arc angle were made on can go: each still reads its own.
    int ier = 0;
    ASSERT_EQ(gieras(&n_, &c1, &ier), 0);
    ASSERT_EQ(gieras(&n_, &arc, &ier), 0);
    // Handles run from 1 to elements(), and an erased one has no record. A circle owned by an
    // annotation counts as a copy and any other as an original: both originals are gone, while the
    // radius, the diameter and the arc angle have kept one copy each, which makes 3.
    int walked = 0, copies = 0;
    for (int e = 1; e <= hm::slot(n_)->elements(); ++e) {
        const hm::Word* r = hm::record(*hm::slot(n_), e);
        if (r == nullptr || hm::header(r).type != hm::kind::kDrawCircle) continue;
        const hm::Word* owner = hm::record(*hm::slot(n_), hm::header(r).owner);
        ++(owner != nullptr && hm::header(owner).type == hm::kind::kAnnotation ? copies : walked);
    }
    EXPECT_EQ(walked, 0);
    EXPECT_EQ(copies, 3);
    // An erased dimension takes with it what only it reaches: its copy, its data and its state.
    std::vector<int> dims;
    // The handles are gathered before the first erasure, so the walk does not run over a model
    // that is changing under it. The second walk then looks for a surviving record that still
    // names one of them as its owner.
    for (int e = 1; e <= hm::slot(n_)->elements(); ++e) {
        const hm::Word* r = hm::record(*hm::slot(n_), e);
        if (r != nullptr && hm::header(r).type == hm::kind::kAnnotation) dims.push_back(e);
    }
    ASSERT_EQ(dims.size(), cases.size());
    for (int d : dims) ASSERT_EQ(gieras(&n_, &d, &ier), 0);
    for (int e = 1; e <= hm::slot(n_)->elements(); ++e) {
        const hm::Word* r = hm::record(*hm::slot(n_), e);
        if (r == nullptr) continue;
        const int owner = hm::header(r).owner;
        EXPECT_TRUE(std::find(dims.begin(), dims.end(), owner) == dims.end())
            << "element " << e << " of type " << hm::header(r).type << " outlives its dimension " << owner;
    }
    // The elements measured stay.
    for (int e : {p1, p2, l1, l2}) EXPECT_NE(hm::record(*hm::slot(n_), e), nullptr) << e;
}

// Where the drawn parts of a horizontal distance lie: extension lines from the points up to the
// dimension line at the height asked for, arrows at its ends, the value in the middle above it.
TEST_F(DimensionTest, DistanceComponentsWhereTheyBelong) {
    // Five different values, so that an expected number shows which setting it came from: 1 is
    // left free between point and extension line, 2 is the overshoot past the dimension line, 3
    // the arrow length, 5 the text height and 0.5 the clearance under the text.
    set_real("SPELRB", {1.0});
    set_real("SDEPLR", {2.0});
    set_real("SSYLO1", {3.0});
    set_real("UGEHAU", {5.0});
    set_real("SPLCLB", {0.5});
    const int p1 = point(10, 10), p2 = point(40, 20);
    const double at[2] = {0, 60}, zero = 0;
    const int kind[2] = {4, 3}, z = 0, one = 1, three = 3;
    int dim = 0, ier = -1;
    ASSERT_EQ(gycdbe(&n_, &three, kind, &z, &zero, &one, at, &zero, &z, &p1, &p2, at, at, &dim, &ier), 0);
    // One row for each extension line, as x1, y1, x2, y2. The line from (10, 10) starts at 10 + 1
    // = 11, the one from (40, 20) at 20 + 1 = 21, and both end at 60 + 2 = 62.
    const std::array<std::array<double, 4>, 2> ext = {{{10, 11, 10, 62}, {40, 21, 40, 62}}};
    for (int i = 1; i <= 2; ++i) {
        int a = 0, b = 0, colour = 0, c = 0, pt = 0;
        double d[6];
        ASSERT_EQ(gygalg(&n_, &dim, &i, &a, &b, &colour, &c, &pt, d, &ier), 0);
        EXPECT_EQ(pt, 1);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(d[k], ext[static_cast<std::size_t>(i) - 1][static_cast<std::size_t>(k)], kTol);
    }
    const auto d = dim_line(dim, 1);
    EXPECT_NEAR(d[0], 10, kTol);
    EXPECT_NEAR(d[1], 60, kTol);
    EXPECT_NEAR(d[2], 40, kTol);
    EXPECT_NEAR(d[3], 60, kTol);
    // Arrow tips at the line's ends, each pointing outwards, 3 long.
    for (int i = 1; i <= 2; ++i) {
        int type = 0, o = 0, in = 0, cont = 0, segs = 0, ct = 0, cn = 0;
        double th = 0, v[4];
        ASSERT_EQ(gygayi(&n_, &dim, &i, &type, &th, &o, &in, &cont, v, &segs, &ct, &cn, &ier), 0);
        EXPECT_EQ(type, 2);
        // The last two numbers of v are the tip. Symbol 1 sits at the left end of the dimension
        // line and symbol 2 at the right end.
        EXPECT_NEAR(v[2], i == 1 ? 10 : 40, kTol);
        EXPECT_NEAR(v[3], 60, kTol);
        ASSERT_EQ(segs, 3);
        const int j = 1;
        int pt = 0;
        double s[6];
        ASSERT_EQ(gygayg(&n_, &dim, &i, &j, &pt, s, &ier), 0);
        EXPECT_NEAR(s[0], v[2], kTol);  // from the tip
        // The body runs inwards from the tip, to 10 + 3 = 13 on the left and 40 - 3 = 37 on the
        // right, which is what makes the arrows point outwards.
        EXPECT_NEAR(s[2], v[2] + (i == 1 ? 3 : -3), kTol);
        EXPECT_NEAR(s[4], v[2], kTol);  // the third point is the tip
    }
    double refs[4], geom[5];
    EXPECT_EQ(text(dim, 1, refs, geom), "30.00");
    // The text is placed by its centre: halfway between 10 and 40 is 25, and its height is 60 plus
    // half the text height, 2.5, plus the clearance of 0.5, so 63.
    EXPECT_NEAR(refs[0], 25, kTol);
    EXPECT_NEAR(refs[1], 60 + 2.5 + 0.5, kTol);
    EXPECT_NEAR(geom[1], 5.0, kTol);
    EXPECT_NEAR(geom[4], 0.0, kTol);
    // The dimension keeps the state it was made with.
    const host::Name8 name("SSYLO1");
    const int real = 8;
    double got = 0;
    int nread = 0;
    // This reads by the dimension's handle, so the answer is the value kept with the dimension.
    // The size of 8 must match the size the value was written with.
    ASSERT_EQ(gyrepn(&n_, &dim, name.data(), &real, &one, &got, &nread, &ier, name.size()), 0);
    EXPECT_EQ(got, 3.0);
}

// The value text replaced, added to, blanked and moved; a framed text gets its frame and mask.
TEST_F(DimensionTest, ValueTextChanged) {
    // With these values set before the dimension is made, its value text comes with one frame and
    // one mask, as the counts below confirm.
    set_int("UJFRAC", {2, 2, 2, 2, 2, 2, 2});
    const int p1 = point(0, 0), p2 = point(20, 0);
    const double at[2] = {0, 10}, zero = 0;
    const int kind[2] = {4, 3}, z = 0, one = 1, three = 3;
    int dim = 0, ier = -1;
    ASSERT_EQ(gycdbe(&n_, &three, kind, &z, &zero, &one, at, &zero, &z, &p1, &p2, at, at, &dim, &ier), 0);
    ASSERT_EQ(gydapa(&n_, &dim, &ier), 0);
    EXPECT_EQ(counts(dim).frames, 1);
    EXPECT_EQ(counts(dim).masks, 1);
    const int before = 1, after = 2, len = 2;
    // The length includes the trailing blank of "M ", which stays part of the text when it is read
    // back.
    ASSERT_EQ(gyadwc(&n_, &dim, &z, &before, &len, "M ", &ier, 2), 0);
    ASSERT_EQ(gyadwc(&n_, &dim, &z, &after, &len, "mm", &ier, 2), 0);
    // The value stays the measure (kind 1); the added texts (7 before, 8 after) stand beside it,
    // one character gap apart, on its line.
    ASSERT_EQ(counts(dim).texts, 3);
    // The value keeps index 1 and the added texts follow it, whichever side they stand on. The
    // loop relies on this: it stores the value's position and size on its first pass and measures
    // the other two against them.
    const struct {
        const char* text;
        int kind;
    } parts[] = {{"20.00", 1}, {"M ", 7}, {"mm", 8}};
    double value_geom[5], value_refs[4];
    for (int k = 0; k < 3; ++k) {
        int kind = 0;
        double refs[4], geom[5];
        EXPECT_EQ(text(dim, k + 1, refs, geom, &kind), parts[k].text);
        EXPECT_EQ(kind, parts[k].kind);
        if (k == 0) {
            std::copy(refs, refs + 4, value_refs);
            std::copy(geom, geom + 5, value_geom);
            continue;
        }
        const double gap = value_geom[3] * value_geom[1];
        // Both positions are centres, so the distance between them is half the value's width, one
        // gap and half the added text's width. The text before the value lies that far to the
        // left, the one after it that far to the right.
        const double off = value_geom[0] / 2 + gap + geom[0] / 2;
        EXPECT_NEAR(refs[0], value_refs[0] + (k == 1 ? -off : off), kTol);
        EXPECT_NEAR(refs[1], value_refs[1], kTol);
        EXPECT_EQ(geom[1], value_geom[1]);
    }
    // Added to again, a side's text grows.
    ASSERT_EQ(gyadwc(&n_, &dim, &z, &after, &len, "!!", &ier, 2), 0);
    EXPECT_EQ(text(dim, 3), "mm!!");
    const int sel[4] = {0, 11, 1, 1}, minus = -1, four = 4;
    const int l3 = 3;
    // This replaces the side texts as well: of the three texts one is left, and its kind goes from
    // 1 to 11.
    ASSERT_EQ(gymaxc(&n_, &dim, sel, &minus, &z, &l3, "ABC", &ier, 3), 0);
    // The whole text is replaced by one of its own, no longer the measure.
    int own = 0;
    EXPECT_EQ(text(dim, 1, nullptr, nullptr, &own), "ABC");
    EXPECT_EQ(own, 11);
    EXPECT_EQ(counts(dim).texts, 1);
    const double to[3] = {5, -7, 0};
    ASSERT_EQ(gymdvp(&n_, &dim, &one, to, &ier), 0);
    double refs[4];
    text(dim, 1, refs);
    EXPECT_EQ(refs[0], 5);
    EXPECT_EQ(refs[1], -7);
    // The frame follows the text.
    int ft = 0, cc = 0, ic = 0, tx = 0, segs = 0, t = 0, pt = 0;
    double th = 0, s[6];
    const int i = 1;
    ASSERT_EQ(gygafi(&n_, &dim, &i, &ft, &th, &cc, &ic, &tx, &segs, &t, &ier), 0);
    ASSERT_EQ(segs, 4);
    ASSERT_EQ(gygafg(&n_, &dim, &i, &i, &pt, s, &ier), 0);
    // The third point returned with a side of the frame is the centre of the box, so after the
    // move it must equal the text's new position (5, -7).
    EXPECT_NEAR(s[4], 5, kTol);
    EXPECT_NEAR(s[5], -7, kTol);
    // A side text is added again so that the blanking that follows has something to remove;
    // otherwise the count of one text would prove nothing.
    ASSERT_EQ(gyadwc(&n_, &dim, &z, &after, &len, "mm", &ier, 2), 0);
    ASSERT_EQ(gybmte(&n_, &dim, &four, &ier), 0);
    // Blanked, the dimension shows an empty text of its own, not the measure, and nothing added
    // to it.
    int blank = 0;
    EXPECT_EQ(text(dim, 1, nullptr, nullptr, &blank), "");
    EXPECT_EQ(blank, 11);
    EXPECT_EQ(counts(dim).texts, 1);
    EXPECT_EQ(counts(dim).frames, 0);
    // The graphism and height of the value text.
    const host::Fixed<16> iso("ISO"), nosuch("NOSUCH");
    const double h = 7.0;
    const host::Name8 nuts("NUTS");
    const int ones[2] = {1, 1}, minus2[2] = {-1, -1};
    // The two graphisms and two heights go in together, and the closing 16, 16, 4, 4 are the
    // lengths of the four character arguments in their order.
    ASSERT_EQ(gymdva(&n_, &dim, &z, ones, minus2, iso.data(), iso.data(), &h, &h, &four, nuts.data(), &four,
                     nuts.data(), &ier, 16, 16, 4, 4),
              0);
    double geom[5];
    text(dim, 1, nullptr, geom);
    EXPECT_EQ(geom[1], 7.0);
    // The dimension's own state names it, for those that read the value's graphism there.
    for (const char* name : {"UNMGEC", "UGRAPH"}) {
        const host::Name8 nm(name);
        const int int_size = 4;
        int number = 0, nread = 0;
        ASSERT_EQ(gyrepn(&n_, &dim, nm.data(), &int_size, &one, &number, &nread, &ier, nm.size()), 0) << name;
        EXPECT_EQ(number, 2) << name;  // ISO
    }
    EXPECT_EQ(gymdva(&n_, &dim, &z, ones, minus2, nosuch.data(), nosuch.data(), &h, &h, &four, nuts.data(), &four,
                     nuts.data(), &ier, 16, 16, 4, 4),
              1);
    EXPECT_EQ(ier, err::kNoSuchResource);
}

// A value text replaced by one of another length, or put back after it was blanked, keeps its frame
// and mask round its own box.
TEST_F(DimensionTest, ReplacedValueTextKeepsItsFrame) {
    set_int("UJFRAC", {2, 2, 2, 2, 2, 2, 2});
    set_real("SPLCLB", {0.5});
    const int p1 = point(0, 0), p2 = point(20, 0);
    const double at[2] = {0, 10}, zero = 0;
    const int kind[2] = {4, 3}, z = 0, one = 1, three = 3, four = 4;
    int dim = 0, ier = -1;
    ASSERT_EQ(gycdbe(&n_, &three, kind, &z, &zero, &one, at, &zero, &z, &p1, &p2, at, at, &dim, &ier), 0);
    ASSERT_EQ(gydapa(&n_, &dim, &ier), 0);
    const int sel[4] = {0, 11, 1, 1}, minus = -1;
    // The first text has 19 characters and the second one, against the 5 of "20.00", so the box
    // has to grow and then shrink. The dimension is not made anew between passes, so each
    // replacement starts from the text the last one left.
    const std::string texts[] = {"A MUCH LONGER VALUE", "X"};
    for (const bool blank_first : {false, true}) {
        for (const std::string& t : texts) {
            SCOPED_TRACE(t);
            // Blanking takes the frame away, so on these passes the replacement has to bring the
            // frame back and not merely resize it.
            if (blank_first) {
                ASSERT_EQ(gybmte(&n_, &dim, &four, &ier), 0);
            }
            const int len = static_cast<int>(t.size());
            ASSERT_EQ(gymaxc(&n_, &dim, sel, &minus, &z, &len, t.data(), &ier, t.size()), 0);
            double refs[4], geom[5];
            ASSERT_EQ(text(dim, 1, refs, geom), t);
            ASSERT_EQ(counts(dim).frames, 1);
            ASSERT_EQ(counts(dim).masks, 1);
            // The box's lower side runs the text's length plus the gap at each end, below its centre.
            int pt = 0, ft = 0, cc = 0, ic = 0, tx = 0, segs = 0, ti = 0, mt = 0;
            double th = 0, f[6], k[6];
            const int i = 1;
            ASSERT_EQ(gygafi(&n_, &dim, &i, &ft, &th, &cc, &ic, &tx, &segs, &ti, &ier), 0);
            ASSERT_EQ(segs, 4);
            ASSERT_EQ(gygafg(&n_, &dim, &i, &i, &pt, f, &ier), 0);
            // The clearance of 0.5 is added at both ends, hence the width plus 1.0. The side
            // starts at the lower left corner, which is the text's centre less half its width or
            // height and less 0.5.
            EXPECT_NEAR(std::hypot(f[2] - f[0], f[3] - f[1]), geom[0] + 1.0, 1e-12);
            EXPECT_NEAR(f[0], refs[0] - geom[0] / 2 - 0.5, 1e-12);
            EXPECT_NEAR(f[1], refs[1] - geom[1] / 2 - 0.5, 1e-12);
            ASSERT_EQ(gygami(&n_, &dim, &i, &mt, &segs, &ti, &ier), 0);
            ASSERT_EQ(gygamg(&n_, &dim, &i, &i, &pt, k, &ier), 0);
            // The mask must cover exactly the framed box, so its first side is compared without a
            // tolerance, the centre in the last two numbers included.
            for (int c = 0; c < 6; ++c) EXPECT_EQ(k[c], f[c]) << c;
        }
    }
}

TEST_F(DimensionTest, RefusedGeometryAndIndexes) {
    // Here p1 and p2 are two elements at one place, which leaves no distance to measure, and l1
    // and l2 run parallel at heights 0 and 1, so they have no corner for an angle.
    const int p1 = point(0, 0), p2 = point(0, 0), l1 = line(0, 0, 1, 0), l2 = line(0, 1, 1, 1);
    const double at[2] = {0, 10}, zero = 0, q1[2] = {1, 0}, q2[2] = {1, 1};
    const int kind[2] = {4, 3}, bad_kind[2] = {4, 9}, z = 0, one = 1, three = 3, ccw = 2, nine = 99;
    int dim = 0, ier = -1;
    struct Case {
        const char* what;
        std::function<int()> call;
        int code;
    };
    // The calls capture by reference, so they write to the same dim and ier that the loop resets
    // and checks.
    const Case cases[] = {
        {"same points",
         [&] { return gycdbe(&n_, &three, kind, &z, &zero, &one, at, &zero, &z, &p1, &p2, at, at, &dim, &ier); },
         err::kBadValue},
        {"unknown distance kind",
         [&] { return gycdbe(&n_, &three, bad_kind, &z, &zero, &one, at, &zero, &z, &p1, &p2, at, at, &dim, &ier); },
         err::kBadValue},
        {"a line for a point",
         [&] { return gycdbe(&n_, &three, kind, &z, &zero, &one, at, &zero, &z, &p1, &l1, at, at, &dim, &ier); },
         err::kWrongKind},
        {"parallel lines", [&] { return gycdal(&n_, &one, &one, at, &zero, &z, &l1, &l2, q1, q2, &ccw, &dim, &ier); },
         err::kBadValue},
        {"a point for a circle", [&] { return gycdrc(&n_, &one, at, at, &p1, &dim, &ier); }, err::kWrongKind},
        {"no such element", [&] { return gycddc(&n_, &one, at, &nine, &dim, &ier); }, err::kNoSuchElement},
    };
    // Counted after the parents are made, so that a difference at the end can come only from the
    // refused calls.
    const int before = host::model::slot(n_)->elements();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A marker no handle could equal: a refused call must leave the output as it was, so -5
        // has to be there afterwards.
        dim = -5;
        EXPECT_EQ(c.call(), 1);
        EXPECT_EQ(ier, c.code);
        EXPECT_EQ(dim, -5);
    }
    EXPECT_EQ(host::model::slot(n_)->elements(), before);  // nothing left behind
    // Indexes beyond the counts and elements that are no annotation.
    const int p3 = point(5, 0);
    // A valid dimension is needed for the index checks. It has two extension lines, so index 3 is
    // one too many, and index 0 is refused because the counting starts at 1.
    ASSERT_EQ(gycdbe(&n_, &three, kind, &z, &zero, &one, at, &zero, &z, &p1, &p3, at, at, &dim, &ier), 0);
    int a = 0, b = 0, colour = 0, c = 0, pt = 0;
    double d[6];
    const int three_i = 3, zero_i = 0;
    EXPECT_EQ(gygalg(&n_, &dim, &three_i, &a, &b, &colour, &c, &pt, d, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    EXPECT_EQ(gygadk(&n_, &dim, &zero_i, &a, &b, &colour, &c, &pt, d, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    int counts8[8];
    EXPECT_EQ(gyganl(&n_, &p1, &counts8[0], &counts8[1], &counts8[2], &counts8[3], &counts8[4], &counts8[5],
                     &counts8[6], &counts8[7], &ier),
              1);
    EXPECT_EQ(ier, err::kWrongKind);
}

// Drafting geometry from a model file whose record is too short for its kind, or holds a value that
// is no number, is refused as a parent; nothing is read beyond its record and nothing made.
TEST_F(DimensionTest, ParentsOfShortOrBadRecordsRefused) {
    // The numbers after the # signs are the handles the constants below refer to, so a line put in
    // or taken out here shifts them. The records have the right types for their kinds, and what is
    // wrong is their length or content, so the refusal expected is kBadValue and not kWrongKind.
    put(n_, R"(model 10000 1
draft A                                  # 2
bplane 0 0 0 1 0 0 0 1 0                 # 3
dpoint 0 0                               # 4
element 80:1 3 x:7ff8000000000000        # 5 a point that is no number
element 81:1 0 1                         # 6 a line of two words
element 82:1 0 0 5                       # 7 a circle of three words
element 80:1 7                           # 8 a point of one word, last in the data
)");
    int ier = -1;
    const int plane = 3;
    ASSERT_EQ(gicbpl(&n_, &plane, &ier), 0);
    const int good = 4, nan_point = 5, line = 6, circle = 7, point = 8;
    const double at[2] = {0, 10}, zero = 0;
    const int kind[2] = {4, 3}, z = 0, one = 1, three = 3, ccw = 2;
    const double q1[2] = {1, 0}, q2[2] = {0, 1};
    int dim = 0;
    struct Case {
        const char* what;
        std::function<int()> call;
    };
    // The first two cases put the bad point second and then first, with the sound point 4 in the
    // other place, so both parents have to be checked.
    const Case cases[] = {
        {"short point",
         [&] { return gycdbe(&n_, &three, kind, &z, &zero, &one, at, &zero, &z, &good, &point, at, at, &dim, &ier); }},
        {"point no number",
         [&] { return gycdbe(&n_, &three, kind, &z, &zero, &one, at, &zero, &z, &nan_point, &good, at, at, &dim, &ier); }},
        {"short line", [&] { return gycdln(&n_, &z, &z, at, &zero, &z, &line, &z, &z, &z, &dim, &ier); }},
        {"short lines at an angle",
         [&] { return gycdal(&n_, &one, &one, at, &zero, &z, &line, &line, q1, q2, &ccw, &dim, &ier); }},
        {"short circle radius", [&] { return gycdrc(&n_, &one, at, at, &circle, &dim, &ier); }},
        {"short circle diameter", [&] { return gycddc(&n_, &one, at, &circle, &dim, &ier); }},
        {"short arc", [&] { return gycdac(&n_, &one, &one, at, &zero, &z, &circle, &dim, &ier); }},
    };
    const int before = hm::slot(n_)->elements();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dim = -5;
        EXPECT_EQ(c.call(), 1);
        EXPECT_EQ(ier, err::kBadValue);
        EXPECT_EQ(dim, -5);
    }
    EXPECT_EQ(hm::slot(n_)->elements(), before);
}

// A model whose component record of a dimension is damaged is refused when read, whatever count
// or length it claims, so that every routine may trust the components.
TEST_F(DimensionTest, DamagedComponentRecordRefused) {
    const int p1 = point(0, 0), p2 = point(20, 0);
    const double at[2] = {0, 10}, zero = 0;
    const int kind[2] = {4, 3}, z = 0, one = 1, three = 3;
    int dim = 0, ier = -1;
    ASSERT_EQ(gycdbe(&n_, &three, kind, &z, &zero, &one, at, &zero, &z, &p1, &p2, at, at, &dim, &ier), 0);
    // A copy of the whole model. Each case damages a fresh copy of it, so one damage does not
    // carry over into the next.
    const hm::Model good = *hm::slot(n_);
    const int rec = hm::next_element(good, 0, hm::kind::kAnnotationData);
    ASSERT_NE(rec, 0);
    std::string why;
    // The undamaged image has to be readable first; otherwise the refusals below could have some
    // other cause than the damage.
    ASSERT_NE(hm::read_image(hm::image(good), &why), nullptr) << why;
    struct Case {
        const char* what;
        std::function<void(hm::Word*)> damage;
    };
    // The record's data starts after its header: the first word holds the layout tag in its second
    // half and the next word starts with a count. The count of 1 << 19, or 524288, is positive and
    // far from overflowing, so it is caught only by comparing it with the record's length. The
    // last case shortens the length in the header and leaves the data alone.
    const Case cases[] = {
        {"layout tag", [](hm::Word* r) { hm::set32(r[hm::kHeaderWords], 4, 0); }},
        {"huge count", [](hm::Word* r) { hm::set32(r[hm::kHeaderWords + 1], 0, 0x7FFFFFFF); }},
        {"negative count", [](hm::Word* r) { hm::set32(r[hm::kHeaderWords + 1], 0, -1); }},
        {"count beyond the record", [](hm::Word* r) { hm::set32(r[hm::kHeaderWords + 1], 0, 1 << 19); }},
        {"last word cut off",
         [](hm::Word* r) { hm::set32(r[0], 4, static_cast<std::int32_t>(hm::header(r).length - 1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hm::Model m = good;
        c.damage(hm::record(m, rec));
        EXPECT_EQ(hm::read_image(hm::image(m), &why), nullptr);
        EXPECT_EQ(why, "element " + std::to_string(rec) + ": annotation components do not hold together");
    }
}

// The value definition's scale is the dimension's own: written with its text's graphism and
// height, refused when it is not above 0, kept through a model file; a record written before
// dimensions kept one gives 1.
TEST_F(DimensionTest, ValueScaleWrittenReadAndKept) {
    const int p1 = point(0, 0), p2 = point(20, 0);
    const double at[2] = {0, 10}, zero = 0;
    const int kind[2] = {4, 3}, z = 0, one = 1, three = 3;
    int dim = 0, ier = -1;
    ASSERT_EQ(gycdbe(&n_, &three, kind, &z, &zero, &one, at, &zero, &z, &p1, &p2, at, at, &dim, &ier), 0);
    // The graphism comes back as 16 characters padded with blanks and without an ending null, so
    // the string is built with its size, and the names expected below are written out to the full
    // 16.
    const auto definition = [&](double* scale, double* height) {
        int format = 0, a = -1, b = -1;
        char graphism[16];
        EXPECT_EQ(gyrdvd(&n_, &dim, &one, &format, graphism, &a, &b, scale, height, &ier, sizeof graphism), 0);
        EXPECT_EQ(format, 1);
        return std::string(graphism, sizeof graphism);
    };
    double scale = 0, height = 0;
    EXPECT_EQ(definition(&scale, &height), "STANDARD        ");
    EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(height, 3.5);
    const host::Fixed<16> roman("ROMAN"), nosuch("NOSUCH");
    const double twice = 2.5, taller = 5.0;
    ASSERT_EQ(gymdvd(&n_, &dim, &one, &one, roman.data(), &z, &z, &twice, &taller, &ier, 16), 0);
    EXPECT_EQ(definition(&scale, &height), "ROMAN           ");
    EXPECT_EQ(scale, 2.5);
    EXPECT_EQ(height, 5.0);
    double geom[5];
    text(dim, 1, nullptr, geom);
    // Five characters of height 5.0 at 0.68 of the height each give 17. The scale of 2.5 set in
    // the same call does not enter into the width.
    EXPECT_NEAR(geom[0], 5 * 5.0 * 0.68, kTol);  // "20.00" in the new graphism's width
    // Not-a-number is tried as well because it compares false with everything: a check written as
    // "scale <= 0" would let it through.
    for (const double bad : {0.0, -2.0, std::nan("")}) {
        EXPECT_EQ(gymdvd(&n_, &dim, &one, &one, roman.data(), &z, &z, &bad, &taller, &ier, 16), 1);
        EXPECT_EQ(ier, err::kBadValue);
    }
    EXPECT_EQ(gymdvd(&n_, &dim, &one, &one, nosuch.data(), &z, &z, &twice, &taller, &ier, 16), 1);
    EXPECT_EQ(ier, err::kNoSuchResource);
    // Read again after four refused calls, to show that none of them changed the scale already
    // stored.
    definition(&scale, &height);
    EXPECT_EQ(scale, 2.5);
    ASSERT_EQ(write(n_, "DIMS", &ier), 0);
    // Clearing the models in memory means that what is read next can come only from the file.
    hm::clear_all();
    ASSERT_EQ(read(n_, "DIMS", &ier), 0) << ier;
    definition(&scale, &height);
    EXPECT_EQ(scale, 2.5);
    // The older layout: its own tag, no scale at the end.
    const hm::Model& m = *hm::slot(n_);
    // The scale is the last word of the encoded components, so dropping that word and changing the
    // tag gives the older layout. The dimension itself still has 2.5, so the 1.0 expected from
    // decode is its default and not a value carried over.
    std::vector<hm::Word> old = hm::encode(hm::load_annotation(m, dim));
    old.pop_back();
    hm::set_int(old[0], 0x414E4E31);
    hm::AnnotationData a;
    ASSERT_TRUE(hm::decode(old, a));
    EXPECT_EQ(a.value_scale, 1.0);
    EXPECT_EQ(a.texts.front().text, "20.00");
}

// A model written and read back keeps its dimensions' components.
TEST_F(DimensionTest, ComponentsKeptThroughAModelFile) {
    const int p1 = point(0, 0), p2 = point(20, 0);
    const double at[2] = {0, 10}, zero = 0;
    const int kind[2] = {4, 3}, z = 0, one = 1, three = 3;
    int dim = 0, ier = -1;
    ASSERT_EQ(gycdbe(&n_, &three, kind, &z, &zero, &one, at, &zero, &z, &p1, &p2, at, at, &dim, &ier), 0);
    const auto before = dim_line(dim, 1);
    ASSERT_EQ(write(n_, "DIMS", &ier), 0);
    hm::clear_all();
    ASSERT_EQ(read(n_, "DIMS", &ier), 0) << ier;
    // Compared without a tolerance: the coordinates must come back from the file exactly as they
    // were.
    EXPECT_EQ(dim_line(dim, 1), before);
    EXPECT_EQ(text(dim, 1), "20.00");
    EXPECT_EQ(counts(dim).sym, 2);
}

}  // namespace

namespace {

// A dimension in a detail placed by a ditto that turns it a quarter turn, doubles it and moves it
// by (10, 20): exploding the ditto places the copy's components and texts, and the copy measures
// the copies of its points.
TEST_F(DimensionTest, ExplodedDittoPlacesItsDimensions) {
    // The ditto on the last line refers to detail 2 and carries the scale 2, then the four turning
    // and scaling terms and the move. As in the fixture above, the numbers after the # signs are
    // the handles used below.
    put(n_, R"(model 10000 1
detail D                                 # 2
bplane 0 0 0 1 0 0 0 1 0                 # 3
dpoint 0 0                               # 4
dpoint 20 0                              # 5
master
draft A                                  # 6
bplane 0 0 0 1 0 0 0 1 0                 # 7
element 90:1 i:2,0 1 2 0 2 -2 0 10 20    # 8
)");
    int ier = -1;
    const int detail = 2, plane = 3, p1 = 4, p2 = 5, ditto = 8;
    // The detail and its plane are made current first, so that the dimension is made inside the
    // detail beside its points. The master has to be current again before the ditto, which lies
    // there, is exploded.
    ASSERT_EQ(gicdet(&n_, &detail, &ier), 0);
    ASSERT_EQ(gicbpl(&n_, &plane, &ier), 0);
    const double at[2] = {0, 10}, zero = 0;
    const int kind[2] = {4, 3}, z = 0, one = 1, three = 3;
    int dim = 0;
    ASSERT_EQ(gycdbe(&n_, &three, kind, &z, &zero, &one, at, &zero, &z, &p1, &p2, at, at, &dim, &ier), 0);
    ASSERT_EQ(gicmas(&n_, &ier), 0);
    int stack = 0;
    // The elements made come back as a list behind a handle: its count is asked for first, its
    // entries are read from 1 upwards, and the list is then closed.
    ASSERT_EQ(gidxdi(&n_, &ditto, &stack, &ier), 0) << ier;
    int size = 0, count = 0;
    ASSERT_EQ(gusinf(&stack, &size, &count, &ier), 0);
    std::vector<int> made(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) ASSERT_EQ(host::read_handle(stack, i, &made[static_cast<std::size_t>(i - 1)], &ier), 0);
    ASSERT_EQ(gusend(&stack, &ier), 0);
    // Two points and one dimension. The points come first and in their order in the detail, so the
    // dimension's copy is the third, and its parents must be the first two.
    ASSERT_EQ(made.size(), 3u);
    const int copy = made[2];
    // (x, y) goes to (-2 y + 10, 2 x + 20).
    const auto d = dim_line(copy, 1);
    // In the detail the line runs from (0, 10) to (20, 10). The first end goes to (-20 + 10, 0 +
    // 20) = (-10, 20) and the second to (-20 + 10, 40 + 20) = (-10, 60).
    EXPECT_NEAR(d[0], -10, kTol);
    EXPECT_NEAR(d[1], 20, kTol);
    EXPECT_NEAR(d[2], -10, kTol);
    EXPECT_NEAR(d[3], 60, kTol);
    double refs[4], geom[5];
    // The text still reads 20.00 although the copied line is drawn 40 long. Its height doubles
    // from 3.5 to 7, and the quarter turn shows as an angle of 90.
    EXPECT_EQ(text(copy, 1, refs, geom), "20.00");
    EXPECT_NEAR(geom[1], 7.0, kTol);
    EXPECT_NEAR(geom[4], 90.0, kTol);
    int parents[5], types[5];
    ASSERT_EQ(gyxapa(&n_, &copy, parents, types, &ier), 0);
    EXPECT_EQ(parents[0], made[0]);
    EXPECT_EQ(parents[1], made[1]);
    // The dimension in the detail is as it was.
    EXPECT_NEAR(dim_line(dim, 1)[1], 10, kTol);
}

}  // namespace
