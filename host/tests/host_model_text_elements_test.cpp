// Texts made line by line from the current state, their text data, box and moves; graphisms and
// other named resources; leaders on texts, geometric tolerance symbols and associated texts.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/tests/model_fixture.h"

namespace {

namespace err = host::model::err;
namespace hm = host::model;

// Makes texts, leaders, tolerance symbols and associated texts in model slot 1 and reads them back
// by element number through the drafting routines. Each test starts from the drafting model that
// SetUp makes; set_int and set_real change the current state, which a text takes up when it is
// made, so they have to run before make. The helpers line and box cut the long read calls down to
// the values the tests look at. Results of arithmetic are compared within this tolerance, values
// merely stored and handed back exactly.
constexpr double kTolHostModelTextElements = 1e-12;

class TextTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        drafting_model(n_);
    }
    // The value goes in by address with its width in bytes, 4 here and 8 in set_real, and a count
    // of one. ASSERT_EQ needs a function returning void, and a failure ends this helper, not the
    // test that called it.
    void set_int(std::string_view name, int v) {
        const host::Name8 nm(name);
        const int size = 4, one = 1;
        int ier = -1;
        ASSERT_EQ(gymcpn(&n_, nm.data(), &size, &one, &v, &ier, nm.size()), 0);
    }
    void set_real(std::string_view name, double v) {
        const host::Name8 nm(name);
        const int size = 8, one = 1;
        int ier = -1;
        ASSERT_EQ(gymcpn(&n_, nm.data(), &size, &one, &v, &ier, nm.size()), 0);
    }
    // Gives 0 when the routine refuses, with the reason left in ier for the caller, so refusals
    // can be tested as well as successes. The length is passed twice, once as len and once more
    // after the last argument, where the sizes of character arguments go.
    int make(std::string_view line, double x, double y, double rotation, int* ier) {
        const int kind = 1, dir[3] = {4, 5, 2}, z = 0, ones[2] = {1, 1}, len = static_cast<int>(line.size());
        const double p[2] = {x, y}, zero = 0;
        int e = 0;
        const int r = gycttc(&n_, &kind, dir, &z, &rotation, ones, p, &zero, &z, &len, line.data(), &e, ier, line.size());
        return r == 0 ? e : 0;
    }
    // Lines count from 1. The first two of refs are the centre of the line; geom[0] is its length,
    // geom[1] its height and geom[4] its rotation in degrees. The string is cut to count
    // characters, as buf is not taken to end in a null.
    std::string line(int e, int i, double* refs = nullptr, double* geom = nullptr) {
        int kind = 0, count = 0, pnt = 0, ints[4], more[4], colour = 0, a = 0, ier = -1;
        char buf[200], font[8];
        double r[4], g[5];
        EXPECT_EQ(gygaxg(&n_, &e, &i, &kind, &count, buf, font, &pnt, r, g, ints, more, &colour, &a, &ier, sizeof buf,
                         sizeof font),
                  0);
        if (refs) std::copy(r, r + 4, refs);
        if (geom) std::copy(g, g + 5, geom);
        return std::string(buf, static_cast<std::size_t>(count));
    }
    // The first four values are the lower left corner followed by the upper right one: xmin, ymin,
    // xmax, ymax.
    std::array<double, 8> box(int e) {
        std::array<double, 8> b{};
        int ier = -1;
        EXPECT_EQ(gygenc(&n_, &e, b.data(), &ier), 0);
        return b;
    }
    const int n_ = 1;
};

TEST_F(TextTest, ResourcesByNameAndNumber) {
    struct Case {
        const char* name;
        int kind, number;
    };
    // Numbers count within a kind, so FRM_RECT, NUM.DIMM and TOL_NUM2 are all number 1 of their
    // own kind. A look-up therefore needs the kind as well as the name, and ISO, of kind 3, is not
    // found among the frames of kind 1.
    const Case cases[] = {{"FRM_RECT", 1, 1}, {"NUM.DIMM", 2, 1}, {"ANGLEDEC", 2, 2}, {"ISO", 3, 2},
                          {"CHR_KANJ", 3, 7}, {"TOL_NUM2", 4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const host::Fixed<16> name(c.name);
        int out = 0, number = 0, ier = -1;
        ASSERT_EQ(gyrxfd(&n_, name.data(), &c.kind, &out, &number, &ier, name.size()), 0);
        EXPECT_EQ(number, c.number);
    }
    const host::Fixed<16> unknown("NOFONT"), iso("ISO");
    const int graphisms = 3, frames = 1;
    int out = 0, number = 0, ier = -1;
    EXPECT_EQ(gyrxfd(&n_, unknown.data(), &graphisms, &out, &number, &ier, unknown.size()), 1);
    EXPECT_EQ(ier, err::kNoSuchResource);
    EXPECT_EQ(gyrxfd(&n_, iso.data(), &frames, &out, &number, &ier, iso.size()), 1);  // not a frame
    // A graphism's name back from its number, its font code and spacing.
    const int two = 2, seven = 7, none = 99;
    host::Fixed<16> name("");
    ASSERT_EQ(gyrpnm(&two, &seven, name.data(), &ier, name.size()), 0);
    EXPECT_EQ(std::string(host::rtrim(std::string_view(name.data(), name.size()))), "CHR_KANJ");
    EXPECT_EQ(gyrpnm(&two, &none, name.data(), &ier, name.size()), 1);
    double reals[5];
    int ints[2], font_len = 0;
    char font[8];
    ASSERT_EQ(gyrpin(iso.data(), &two, &ier, iso.size()), 0);
    // Only font_len characters of font are meaningful. The 0.815 in reals[4] is the same factor by
    // which TurnedTextAndMove multiplies the height to get the width of a character.
    ASSERT_EQ(gyrpds(iso.data(), &two, reals, ints, font, &font_len, &ier, iso.size(), sizeof font), 0);
    EXPECT_EQ(std::string(font, static_cast<std::size_t>(font_len)), "ISO1");
    EXPECT_EQ(ints[0], 1);
    EXPECT_EQ(reals[4], 0.815);
    EXPECT_EQ(gyrpin(unknown.data(), &two, &ier, unknown.size()), 1);
    EXPECT_EQ(ier, err::kNoSuchResource);
}

// A text takes its height, anchor and graphism from the current state; further lines go below
// the first, flush with the anchor's side.
TEST_F(TextTest, LinesLaidOutFromTheAnchor) {
    set_int("SPTACT", 3);  // left, bottom
    set_real("IAFHAU", 2.0);
    set_int("UGRPRG", 4);  // SIMPLEX, 0.68 of the height wide
    set_real("UHAULI", 3.0);
    int ier = -1;
    const int e = make("ABCD", 10, 20, 0.0, &ier);
    ASSERT_NE(e, 0) << ier;
    double refs[4], geom[5];
    EXPECT_EQ(line(e, 1, refs, geom), "ABCD");
    // Four characters of height 2 at a ratio of 0.68 make 5.44, so with the anchor at the lower
    // left (10, 20) the centre of the line is (12.72, 21).
    const double len = 4 * 2.0 * 0.68;
    EXPECT_NEAR(geom[0], len, kTolHostModelTextElements);
    EXPECT_NEAR(geom[1], 2.0, kTolHostModelTextElements);
    EXPECT_NEAR(refs[0], 10 + len / 2, kTolHostModelTextElements);
    EXPECT_NEAR(refs[1], 20 + 1.0, kTolHostModelTextElements);
    double anchor[2];
    ASSERT_EQ(gyrptx(&n_, &e, anchor, &ier), 0);
    EXPECT_EQ(anchor[0], 10);
    EXPECT_EQ(anchor[1], 20);
    // A second line: the first moves up by the spacing, the block's bottom stays at the anchor.
    const int sel[4] = {0, 1, 2, 1}, minus = -1, z = 0, two = 2;
    int lines = 0;
    ASSERT_EQ(gynaxi(&n_, &e, &z, &z, &lines, &ier), 0);
    EXPECT_EQ(lines, 1);
    ASSERT_EQ(gymaxc(&n_, &e, sel, &minus, &z, &two, "EF", &ier, 2), 0);
    ASSERT_EQ(gynaxi(&n_, &e, &z, &z, &lines, &ier), 0);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(line(e, 2, refs), "EF");
    // The new line takes the place at the bottom, its centre at 20 + 1 = 21. The first moves up by
    // the spacing of 3 to 24, and half a height more gives the top of the box, 25.
    EXPECT_NEAR(refs[1], 21, kTolHostModelTextElements);
    line(e, 1, refs);
    EXPECT_NEAR(refs[1], 24, kTolHostModelTextElements);
    const auto b = box(e);
    EXPECT_NEAR(b[0], 10, kTolHostModelTextElements);
    EXPECT_NEAR(b[1], 20, kTolHostModelTextElements);
    // The box is as wide as the longer line, ABCD.
    EXPECT_NEAR(b[2], 10 + len, kTolHostModelTextElements);
    EXPECT_NEAR(b[3], 25, kTolHostModelTextElements);
    // A line can only be added after the last.
    const int sel4[4] = {0, 1, 4, 1};
    EXPECT_EQ(gymaxc(&n_, &e, sel4, &minus, &z, &two, "GH", &ier, 2), 1);
    EXPECT_EQ(ier, err::kBadValue);
}

TEST_F(TextTest, TurnedTextAndMove) {
    set_int("SPTACT", 5);  // centre, middle
    int ier = -1;
    // Neither height nor graphism is set here, so the values of the drafting model hold: height
    // 3.5 and ratio 0.815.
    const int e = make("AB", 0, 0, 90.0, &ier);
    ASSERT_NE(e, 0);
    double refs[4], geom[5];
    line(e, 1, refs, geom);
    EXPECT_NEAR(refs[0], 0, kTolHostModelTextElements);
    EXPECT_NEAR(refs[1], 0, kTolHostModelTextElements);
    EXPECT_EQ(geom[4], 90.0);
    const auto b = box(e);
    // The length is 2 * 3.5 * 0.815 = 5.705. Turned by 90 degrees it runs along y, so the box
    // reaches 2.8525 up and down from the anchor and half the height, 1.75, to either side.
    const double len = 2 * 3.5 * 0.815;
    EXPECT_NEAR(b[0], -1.75, kTolHostModelTextElements);
    EXPECT_NEAR(b[2], 1.75, kTolHostModelTextElements);
    EXPECT_NEAR(b[1], -len / 2, kTolHostModelTextElements);
    EXPECT_NEAR(b[3], len / 2, kTolHostModelTextElements);
    const double by[2] = {5, -3};
    const int two = 2;
    // Mode 2 adds the offset to the position, so a text at (0, 0) goes to (5, -3).
    ASSERT_EQ(gymtpo(&n_, &e, &two, by, &ier), 0);
    line(e, 1, refs);
    EXPECT_NEAR(refs[0], 5, kTolHostModelTextElements);
    EXPECT_NEAR(refs[1], -3, kTolHostModelTextElements);
    // Mode 1 takes a position, not an offset.
    const double to[2] = {-2, 7};
    const int one = 1;
    // Taken as an offset, (-2, 7) would have led from (5, -3) to (3, 4). The anchor is the middle
    // of the text, so the centre of the line ends up exactly at the position given.
    ASSERT_EQ(gymtpo(&n_, &e, &one, to, &ier), 0);
    line(e, 1, refs);
    EXPECT_NEAR(refs[0], -2, kTolHostModelTextElements);
    EXPECT_NEAR(refs[1], 7, kTolHostModelTextElements);
}

TEST_F(TextTest, TextDataWrittenAndRead) {
    int ier = -1;
    const int e = make("HELLO", 0, 0, 0.0, &ier);
    ASSERT_NE(e, 0);
    const host::Fixed<16> gothic("GOTHIC"), frame("FRM_RECT"), bad("NOFONT");
    const int one = 1, over = 4, first = 2, last = 3, fit = 1, flag = 1, thick[3] = {2, 2, 2};
    const double h = 5.0, w = 4.0, slant = 0.25;
    ASSERT_EQ(gymaxd(&n_, &e, &one, gothic.data(), &h, &w, &slant, &over, &first, &last, &fit, &flag, frame.data(),
                     thick, &ier, gothic.size(), frame.size()),
              0);
    host::Fixed<16> g(""), f("");
    double rh = 0, rw = 0, rs = 0;
    int sc = 0, a = 0, b = 0, rf = 0, rfl = 0, rt[3];
    ASSERT_EQ(gyraxd(&n_, &e, &one, g.data(), &rh, &rw, &rs, &sc, &a, &b, &rf, &rfl, f.data(), rt, &ier, g.size(),
                     f.size()),
              0);
    EXPECT_EQ(std::string(host::rtrim(std::string_view(g.data(), g.size()))), "GOTHIC");
    EXPECT_EQ(std::string(host::rtrim(std::string_view(f.data(), f.size()))), "FRM_RECT");
    EXPECT_EQ(rh, 5.0);
    EXPECT_EQ(rw, 4.0);
    EXPECT_EQ(rs, 0.25);
    EXPECT_EQ(sc, 4);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    double geom[5];
    line(e, 1, nullptr, geom);
    // The written width is that of one character and replaces the one derived from height and
    // ratio: 5 characters of width 4 make 20.
    EXPECT_NEAR(geom[0], 5 * 4.0, kTolHostModelTextElements);
    // Refused: an unknown graphism, a height that is no length, a line that is not there.
    const double zero = 0;
    const int two = 2;
    // This call and the two after it each differ from the accepted one in a single argument, so
    // the refusal can only be due to that argument.
    EXPECT_EQ(gymaxd(&n_, &e, &one, bad.data(), &h, &w, &slant, &over, &first, &last, &fit, &flag, frame.data(),
                     thick, &ier, bad.size(), frame.size()),
              1);
    EXPECT_EQ(ier, err::kNoSuchResource);
    EXPECT_EQ(gymaxd(&n_, &e, &one, gothic.data(), &zero, &w, &slant, &over, &first, &last, &fit, &flag, frame.data(),
                     thick, &ier, gothic.size(), frame.size()),
              1);
    EXPECT_EQ(ier, err::kBadValue);
    EXPECT_EQ(gymaxd(&n_, &e, &two, gothic.data(), &h, &w, &slant, &over, &first, &last, &fit, &flag, frame.data(),
                     thick, &ier, gothic.size(), frame.size()),
              1);
}

TEST_F(TextTest, TooLongOrBadTextsRefused) {
    int ier = -1;
    // 132 characters is the longest line accepted, so one more is tested beside it to pin the
    // limit from both sides.
    const std::string long_line(133, 'X');
    EXPECT_EQ(make(long_line, 0, 0, 0.0, &ier), 0);
    EXPECT_EQ(ier, err::kBadValue);
    EXPECT_NE(make(std::string(132, 'X'), 0, 0, 0.0, &ier), 0);
    EXPECT_EQ(make("A", 20000, 0, 0.0, &ier), 0);
    EXPECT_EQ(ier, err::kOutsideDimension);
    // A NaN fails every ordered comparison, so a check of the form "beyond the limit" would let it
    // pass. It is expected to come back as a bad value, not as a point outside the dimension.
    EXPECT_EQ(make("A", 0, 0, std::nan(""), &ier), 0);
    EXPECT_EQ(ier, err::kBadValue);
}

// A text carrying a leader: its lines run from the arrow point back to the text, a shoulder
// reaches the text's box, and the arrow sits at the arrow point.
TEST_F(TextTest, LeaderOnAText) {
    set_int("SPTACT", 2);  // left, middle
    int ier = -1;
    const int text = make("NOTE", 50, 50, 0.0, &ier);
    ASSERT_NE(text, 0);
    const int kind2 = 2, z = 0;
    ASSERT_EQ(gymtyp(&n_, &text, &kind2, &z, &ier), 0);
    const double pts[6] = {45, 50, 40, 40, 30, 40};
    const int three = 3, side = 3, one = 1, two = 2;
    int leader = 0;
    ASSERT_EQ(gyatlp(&n_, &text, &three, pts, &side, &one, &two, &leader, &ier), 0);
    // No separate element is made for the leader: the number handed back is that of the text,
    // whose type becomes 15.
    EXPECT_EQ(leader, text);
    int type = 0;
    ASSERT_EQ(gyratp(&n_, &text, &type, &ier), 0);
    EXPECT_EQ(type, 15);
    int counts[8];
    ASSERT_EQ(gyganl(&n_, &text, &counts[0], &counts[1], &counts[2], &counts[3], &counts[4], &counts[5], &counts[6],
                     &counts[7], &ier),
              0);
    EXPECT_EQ(counts[1], 2);  // leader lines
    EXPECT_EQ(counts[2], 1);  // the shoulder
    EXPECT_EQ(counts[3], 1);  // the arrow
    int a = 0, b = 0, colour = 0, c = 0, pt = 0;
    double d[6];
    ASSERT_EQ(gygalg(&n_, &text, &one, &a, &b, &colour, &c, &pt, d, &ier), 0);
    EXPECT_EQ(d[0], 30);  // the first line starts at the arrow point
    EXPECT_EQ(d[1], 40);
    ASSERT_EQ(gygalg(&n_, &text, &two, &a, &b, &colour, &c, &pt, d, &ier), 0);
    EXPECT_EQ(d[2], 45);  // the last ends at the text
    // The shoulder bridges the gap between the leader and the text, from x = 45 to the box's left
    // side at x = 50. That side is the anchor's own x, as the text is anchored left and middle.
    ASSERT_EQ(gygadk(&n_, &text, &one, &a, &b, &colour, &c, &pt, d, &ier), 0);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(d[0], 45);
    EXPECT_NEAR(d[2], 50, kTolHostModelTextElements);  // the box's left side
    EXPECT_NEAR(d[3], 50, kTolHostModelTextElements);
    double v[4], th = 0;
    int st = 0, o = 0, in = 0, ct = 0, segs = 0, cp = 0, cn = 0;
    ASSERT_EQ(gygayi(&n_, &text, &one, &st, &th, &o, &in, &ct, v, &segs, &cp, &cn, &ier), 0);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(v[2], 30);
    EXPECT_EQ(v[3], 40);
    // The arrow taken off.
    const double at[2] = {30, 40}, small = 0.1, unit = 1.0;
    // The place given is the arrow point itself, (30, 40), the last point the leader was made
    // with.
    ASSERT_EQ(gymayn(&n_, &text, at, &z, &z, &small, &unit, &ier), 0);
    ASSERT_EQ(gyganl(&n_, &text, &counts[0], &counts[1], &counts[2], &counts[3], &counts[4], &counts[5], &counts[6],
                     &counts[7], &ier),
              0);
    EXPECT_EQ(counts[3], 0);
    // A single point is no leader.
    EXPECT_EQ(gyatlp(&n_, &text, &one, pts, &side, &one, &two, &leader, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
}

// A leader refused for a point that is no number or lies beyond the model leaves the text as it
// was: no leader lines, and of the type it had.
TEST_F(TextTest, ARefusedLeaderLeavesTheTextAsItWas) {
    int ier = -1;
    const int text = make("NOTE", 50, 50, 0.0, &ier);
    ASSERT_NE(text, 0);
    const int two = 2, side = 3, one = 1;
    // Both cases run on the same text, so the second also shows that the first refusal left it fit
    // for use.
    const struct {
        double x;
        int ier;
    } cases[] = {{std::nan(""), err::kBadValue}, {1e9, err::kOutsideDimension}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // The first point is good and the second bad, so a routine that stored points as it
        // checked them would leave part of a leader behind.
        const double pts[4] = {45, 50, c.x, 40};
        int leader = 0;
        EXPECT_EQ(gyatlp(&n_, &text, &two, pts, &side, &one, &two, &leader, &ier), 1);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(leader, 0);
        int type = -1;
        ASSERT_EQ(gyratp(&n_, &text, &type, &ier), 0);
        // 15 is the type a text has once it carries a leader, as LeaderOnAText shows.
        EXPECT_NE(type, 15);
        int counts[8];
        ASSERT_EQ(gyganl(&n_, &text, &counts[0], &counts[1], &counts[2], &counts[3], &counts[4], &counts[5],
                         &counts[6], &counts[7], &ier),
                  0);
        EXPECT_EQ(counts[1], 0);
        EXPECT_EQ(counts[3], 0);
    }
}

TEST_F(TextTest, GeometricToleranceInRows) {
    int ier = -1;
    const int one3[3] = {1, 3, 1}, z = 0, b2[2] = {1, 0}, position = 13, flatness = 12;
    const double angle = 0.0, at[2] = {10, 10}, zero = 0;
    int sym = 0;
    // The symbol is made with its first compartment already filled by the position code, 13, which
    // reads back below as "j" in the tolerance font.
    ASSERT_EQ(gyctgn(&n_, one3, &z, &angle, b2, at, &zero, &z, &position, &sym, &ier), 0);
    const int row1 = 1, row2 = 2, kind1 = 1, none = 1, mod = 0, l4 = 4, l1 = 1;
    ASSERT_EQ(gyatgt(&n_, &sym, &row1, &kind1, &l4, "0.05", &none, &mod, &ier, 4), 0);
    ASSERT_EQ(gyatgr(&n_, &sym, &row1, &l1, "A", &none, &mod, &ier, 1), 0);
    // No row is passed here, so the call has to come before the first one that writes to row 2.
    // Code 12 reads back as "t", the fourth text.
    ASSERT_EQ(gyatgs(&n_, &sym, &flatness, &ier), 0);  // into the current row
    ASSERT_EQ(gyatgt(&n_, &sym, &row2, &kind1, &l4, "0.01", &none, &mod, &ier, 4), 0);
    int type = 0;
    ASSERT_EQ(gyratp(&n_, &sym, &type, &ier), 0);
    EXPECT_EQ(type, 13);
    int counts[8];
    ASSERT_EQ(gyganl(&n_, &sym, &counts[0], &counts[1], &counts[2], &counts[3], &counts[4], &counts[5], &counts[6],
                     &counts[7], &ier),
              0);
    EXPECT_EQ(counts[0], 5);  // symbol, two values, second symbol; a value in row 2
    EXPECT_EQ(counts[4], 5);  // one frame a compartment
    const int kTextIdx[5] = {1, 2, 3, 4, 5};
    int kind = 0, count = 0, pnt = 0, ints[4], more[4], colour = 0, a = 0;
    char buf[16], font[8];
    double refs[4], geom[5];
    const char* expect[5] = {"j", "0.05", "A", "t", "0.01"};  // b has a glyph of its own
    const char* fonts[5] = {"QFIS", "ISO1", "ISO1", "QFIS", "ISO1"};
    double first_row = 0;
    // The texts come back in the order they were added. After the last round refs still holds text
    // 5, the only one in row 2, which the check on the second row relies on.
    for (int k = 0; k < 5; ++k) {
        ASSERT_EQ(gygaxg(&n_, &sym, &kTextIdx[k], &kind, &count, buf, font, &pnt, refs, geom, ints, more, &colour, &a,
                         &ier, sizeof buf, sizeof font),
                  0);
        EXPECT_EQ(std::string(buf, static_cast<std::size_t>(count)), expect[k]);
        // Only the first four of the eight characters are compared, the length of the font names
        // expected.
        EXPECT_EQ(std::string(font, 4), fonts[k]);  // symbols in the tolerance font
        if (k == 0) first_row = refs[1];
    }
    EXPECT_NEAR(first_row, 10, kTolHostModelTextElements);
    // A compartment is twice the text height of 3.5, so the centre of row 2 is at 10 - 7 = 3.
    EXPECT_NEAR(refs[1], 10 - 2 * 3.5, kTolHostModelTextElements);  // the second row lies a compartment below
    // Rows other than 1 and 2, unknown symbol codes and texts are refused.
    const int row3 = 3, unknown = 99;
    EXPECT_EQ(gyatgr(&n_, &sym, &row3, &l1, "B", &none, &mod, &ier, 1), 1);
    EXPECT_EQ(ier, err::kBadValue);
    EXPECT_EQ(gyatgs(&n_, &sym, &unknown, &ier), 1);
}

TEST_F(TextTest, AssociatedTextsOfAPoint) {
    int ier = -1, pt = 0;
    const double p[3] = {1, 2, 3};
    ASSERT_EQ(giwpt(&n_, p, &pt, &ier), 0);
    const host::Name8 old("$$OLD");
    const double dir[3] = {0, 1, 0}, rot = 30;
    const int colour = 5, size = 2, len = 3;
    // The text is attached to the point and given no position of its own; it reads back at the
    // point, hence a z of 3. The same vector serves as both directions.
    ASSERT_EQ(giwtxt(&n_, &pt, old.data(), dir, dir, &colour, &rot, &size, &len, "ABC", &ier, old.size(), 3), 0);
    int count = 0;
    ASSERT_EQ(girntx(&n_, &pt, &count, &ier), 0);
    EXPECT_EQ(count, 1);
    const int one = 1, two = 2;
    int length = 0, a = 0, b = 0;
    char buf[16];
    double pos[3];
    ASSERT_EQ(girtex(&n_, &pt, &one, &length, buf, pos, &a, &b, &ier, sizeof buf), 0);
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(length)), "ABC");
    EXPECT_EQ(pos[2], 3);
    double dirs[6], r = 0;
    int c = 0, s = 0, display = 0;
    host::Name8 g("");
    ASSERT_EQ(girtxt(&n_, &pt, &one, dirs, g.data(), &c, &r, &a, &s, &b, &display, &ier, g.size()), 0);
    EXPECT_EQ(c, 5);
    EXPECT_EQ(r, 30);
    EXPECT_EQ(s, 2);
    EXPECT_EQ(display, 1);
    // dirs holds the first direction in its first three values and the second in the last three.
    EXPECT_EQ(dirs[1], 1);
    EXPECT_EQ(girtex(&n_, &pt, &two, &length, buf, pos, &a, &b, &ier, sizeof buf), 1);
    EXPECT_EQ(ier, err::kBadValue);
    const int five = 5;
    // Everything but the size repeats the accepted call: 2 is taken, 5 is refused.
    EXPECT_EQ(giwtxt(&n_, &pt, old.data(), dir, dir, &colour, &rot, &five, &len, "ABC", &ier, old.size(), 3), 1);
}

// A point in a detail placed by a ditto that turns it a quarter turn, doubles it and moves it by
// (10, 20): the copy's associated text turns its directions with it, stays where the copied point
// is and keeps its size.
TEST_F(TextTest, AssociatedTextsOfAnExplodedDitto) {
    // This replaces the model made by SetUp. Element numbers follow the order of the statements,
    // so adding one shifts pt = 4 and ditto = 7 below. The last six numbers of the ditto are the
    // images of the x and y axes, (0, 2) and (-2, 0), and the move (10, 20).
    put(n_, R"(model 10000 1
detail D                                 # 2
bplane 0 0 0 1 0 0 0 1 0                 # 3
dpoint 3 4                               # 4
master
draft A                                  # 5
bplane 0 0 0 1 0 0 0 1 0                 # 6
element 90:1 i:2,0 1 2 0 2 -2 0 10 20    # 7
)");
    int ier = -1, pt = 4;
    const int ditto = 7;
    const host::Name8 old("$$OLD");
    const double dir1[3] = {0.6, 0.8, 0}, dir2[3] = {-0.8, 0.6, 0}, rot = 30;
    const int colour = 5, size = 2, len = 3, one = 1;
    // Written to the point inside the detail before the ditto is exploded, as the copy can only
    // take over a text that is already there.
    ASSERT_EQ(giwtxt(&n_, &pt, old.data(), dir1, dir2, &colour, &rot, &size, &len, "ABC", &ier, old.size(), 3), 0);
    int stack = 0;
    ASSERT_EQ(gidxdi(&n_, &ditto, &stack, &ier), 0) << ier;
    int words = 0, count = 0;
    ASSERT_EQ(gusinf(&stack, &words, &count, &ier), 0);
    ASSERT_EQ(count, 1);
    // From here on pt is the copied point, no longer element 4 of the detail. The number has to be
    // read before gusend ends the list that holds it.
    ASSERT_EQ(host::read_handle(stack, one, &pt, &ier), 0);
    ASSERT_EQ(gusend(&stack, &ier), 0);
    int length = 0, a = 0, b = 0, c = 0, s = 0, display = 0;
    char buf[16];
    double pos[3], dirs[6], r = 0;
    ASSERT_EQ(girtex(&n_, &pt, &one, &length, buf, pos, &a, &b, &ier, sizeof buf), 0);
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(length)), "ABC");
    EXPECT_NEAR(pos[0], 2, kTolHostModelTextElements);  // (3, 4) placed at (-2 * 4 + 10, 2 * 3 + 20)
    EXPECT_NEAR(pos[1], 26, kTolHostModelTextElements);
    host::Name8 g("");
    ASSERT_EQ(girtxt(&n_, &pt, &one, dirs, g.data(), &c, &r, &a, &s, &b, &display, &ier, g.size()), 0);
    // (x, y) turns to (-y, x).
    const double expect[6] = {-0.8, 0.6, 0, -0.6, -0.8, 0};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(dirs[k], expect[k], kTolHostModelTextElements) << k;
    EXPECT_EQ(s, 2);
    EXPECT_EQ(c, 5);
}

}  // namespace
