// Axis clipping of pipe cylinders and centre lines against a view's cut and keep solids: the
// pieces that remain are redrawn with the element's attributes, and a symbol marks every cut.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/extract/clipping_solids.h"
#include "host/extract/connector_symbols.h"
#include "host/model/generated_graphics.h"
#include "host/model/graphic_values.h"
#include "host/model/routines.h"
#include "plntextr/tests/plant_fixture.h"

namespace {

namespace extract = host::extract;
using P3 = std::array<double, 3>;

// Runs rtaxclp on generated elements and reads back what it leaves. A test makes elements with
// element or cylinder; clip puts them in the drawn list of one member record, turns the two shapes
// into solids and calls the routine. The routine changes that list in place and clip keeps its
// handle in drawn_, so drawn gives the result of the latest clip and means nothing before the
// first. Symbols and error reports are gathered by host::extract outside the member record, and
// the tests read them there.
class PipeAxisClipping : public PlantFixture {
  protected:
    void SetUp() override {
        PlantFixture::SetUp();
        seg_ = make("SEGMNTST");
        const int catalogue = make("CATALOG");
        extract::set_segment_pipe(n_, seg_, p_.pipe);
        ASSERT_EQ(host::objects::link({n_, p_.pipe}, "PIPE", "PIPE", {n_, catalogue}), 0);
        // This single outside diameter comes back as dimensions[0] of the PIPE_END symbols, where
        // a test expects 4.
        extract::set_column_values(n_, catalogue, "PIPESIZE", "PIPEOD", {4});
        extract::reset_made_symbols();
        host::model::reset_graphic_values();
    }
    void TearDown() override {
        // Symbols and graphic values are not tied to n_, so they are cleared on both sides of a
        // test; a symbol left over would upset the counts the next test makes.
        extract::reset_made_symbols();
        host::model::reset_graphic_values();
        PlantFixture::TearDown();
    }
    // A generated element of a kind through points, colour 6, layer 3 and the centre-line value 7.
    int element(const char* kind, const std::vector<P3>& points) {
        // Width of a list entry in bytes; it must match the host::be_i32 written through guspus
        // below.
        const int four = 4;
        int list = 0, ier = 0, e = 0;
        EXPECT_EQ(gusini(&four, &list, &ier), 0);
        std::vector<int> made;
        for (const P3& p : points) {
            int pt = 0, at = 0;
            EXPECT_EQ(giwpt(&n_, p.data(), &pt, &ier), 0);
            made.push_back(pt);
            const host::be_i32 w(pt);
            guspus(&list, &w, &at, &ier);
        }
        const host::Fixed<8> k(kind);
        EXPECT_EQ(gj0dcg(&n_, k.data(), &list, &e, &ier, k.size()), 0);
        // The points can go once the element exists: it keeps its own definition, and points later
        // gets the coordinates back through gj0drg.
        for (int& pt : made) gieras(&n_, &pt, &ier);
        gusend(&list, &ier);
        const int colour = 6, layer = 3, value = 7;
        const host::Fixed<16> name("NHR_CENTERLI_PIP");
        EXPECT_EQ(giccol(&n_, &e, &colour, &ier), 0);
        EXPECT_EQ(giclay(&n_, &e, &layer, &ier), 0);
        EXPECT_EQ(gicgvs(&n_, &e, name.data(), &value, &ier, name.size()), 0);
        return e;
    }
    // The axis runs along x from 0 to 10, and the third point lies 2 off it, half the catalogue's
    // diameter of 4.
    int cylinder() { return element("C_CYL", {{0, 0, 0}, {10, 0, 0}, {0, 2, 0}}); }
    // Gives 0 for a kNone shape, and that 0 goes to rtaxclp in place of a solid. For a box a and b
    // are the corners, for a half space the origin and the normal.
    int solid(extract::ClipShape c) {
        int ier = 0;
        if (c.kind == extract::ClipShape::kNone) return 0;
        const int s = c.kind == extract::ClipShape::kBox ? extract::make_box_solid(n_, c.a, c.b, &ier)
                                                         : extract::make_half_space(n_, c.a, c.b, &ier);
        EXPECT_NE(s, 0);
        return s;
    }
    // Clips the elements as the one member's drawn list; gives ier.
    int clip(const std::vector<int>& elements, extract::ClipShape cut, extract::ClipShape keep, int* shown) {
        std::vector<host::be_i32> handles(elements.begin(), elements.end());
        drawn_ = list_of(handles);
        plntextr::MemberRecord m{};
        m.elem = elements.empty() ? 0 : elements[0];
        m.drawn = drawn_;
        const int members = list_of(std::vector<plntextr::MemberRecord>{m});
        const int cs = solid(cut), ks = solid(keep), symbols = 0;
        const host::Fixed<8> t("SEGMNTST");
        // Set after the elements, lists and solids are made, so that a roll-back inside rtaxclp
        // cannot take them away and drawn can still read the list after a failure.
        host::objects::checkpoint();
        // Starts at a value that is not success, so a routine that leaves ier untouched cannot
        // pass for one that gave 0.
        int ier = -1;
        rtaxclp(&n_, &seg_, t.data(), &members, &cs, &ks, &symbols, shown, &ier, t.size());
        return ier;
    }
    std::vector<int> drawn() {
        std::vector<int> out;
        for (host::be_i32 e : read_list<host::be_i32>(drawn_)) out.push_back(e);
        return out;
    }
    // The defining points of a generated element.
    std::vector<P3> points(int e) {
        int list = 0, ier = 0;
        // gj0drg makes fresh point elements for the definition; they belong to the caller, so the
        // loop erases them after reading and the list is ended last.
        EXPECT_EQ(gj0drg(&n_, &e, &list, &ier), 0);
        std::vector<P3> out;
        for (host::be_i32 h : read_list<host::be_i32>(list)) {
            int pt = h, words = 3;
            host::be_f64 xyz[3];
            girmat(&n_, &pt, &words, xyz, &ier);
            out.push_back({xyz[0], xyz[1], xyz[2]});
            gieras(&n_, &pt, &ier);
        }
        gusend(&list, &ier);
        return out;
    }
    static void expect_points(const std::vector<P3>& got, const std::vector<P3>& want, const std::string& what) {
        // A wrong count leaves this helper before the loop can index past the shorter vector; the
        // calling test still goes on.
        ASSERT_EQ(got.size(), want.size()) << what;
        for (std::size_t i = 0; i < got.size(); ++i)
            for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[i][k], want[i][k], 1e-9) << what << " point " << i;
    }
    static extract::ClipShape box(P3 lo, P3 hi) { return {extract::ClipShape::kBox, lo, hi}; }
    // The solid lies on the side the normal points away from: as a cut, origin x = 3 with normal
    // +x removes x below 3 from the cylinder and leaves 3 to 10. As a keep solid, the same normal
    // at x = 7 leaves 0 to 7.
    static extract::ClipShape half(P3 origin, P3 normal) { return {extract::ClipShape::kHalfSpace, origin, normal}; }

    int seg_ = 0, drawn_ = 0;
};

TEST_F(PipeAxisClipping, AWireOfMorePointsThanItsCountsHoldIsRefused) {
    // The counts are unsigned half-words: 65535 points are the most a wire keeps.
    for (const int count : {65535, 65536, 100000}) {
        SCOPED_TRACE(count);
        std::vector<double> points;
        for (int i = 0; i < count; ++i) points.insert(points.end(), {double(i), 0.0, 0.0});
        int wire = 0, scratch = 0, ier = 0;
        const int options = 0;
        const int failed = gcwslo(&n_, &count, points.data(), &options, &scratch, &wire, &ier);
        // 65535 is the largest value of an unsigned 16-bit count; 65536 would wrap to 0, so it has
        // to be refused and not stored. The refusal must also leave wire at 0.
        if (count <= 65535) {
            ASSERT_EQ(failed, 0);
            EXPECT_NE(wire, 0);
            gieras(&n_, &wire, &ier);
        } else {
            EXPECT_EQ(failed, 1);
            EXPECT_EQ(wire, 0);
            EXPECT_NE(ier, 0);
        }
    }
}

TEST_F(PipeAxisClipping, WithoutSolidsNothingIsTouched) {
    const int c = cylinder();
    // Recording starts before the call, since the zero counts below mean something only while
    // calls are being journalled.
    host::journal::record(true);
    int shown = -1;
    ASSERT_EQ(clip({c}, {}, {}, &shown), 0);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(drawn(), std::vector<int>{c});
    // No wire is built and no definition is read, so the routine returns before it does any
    // geometry.
    EXPECT_EQ(host::journal::count("GCWSLO"), 0);
    EXPECT_EQ(host::journal::count("GJ0DRG"), 0);
}

TEST_F(PipeAxisClipping, ACutThroughTheMiddleLeavesTwoCylindersWithPipeEnds) {
    const int c = cylinder();
    int shown = -1;
    // The box covers x from 4 to 6 and reaches 5 to each side, well beyond the radius of 2, so the
    // axis from 0 to 10 falls into 0 to 4 and 6 to 10.
    ASSERT_EQ(clip({c}, box({4, -5, -5}, {6, 5, 5}), {}, &shown), 0);
    EXPECT_EQ(shown, 1);
    const auto d = drawn();
    ASSERT_EQ(d.size(), 2u);
    expect_points(points(d[0]), {{0, 0, 0}, {4, 0, 0}, {0, 2, 0}}, "first piece");
    // The third point is carried over unchanged even where the piece starts at x = 6; it still
    // lies 2 from the axis line, so the radius holds.
    expect_points(points(d[1]), {{6, 0, 0}, {10, 0, 0}, {0, 2, 0}}, "second piece");
    for (int e : d) {
        EXPECT_EQ(host::model::generated_kind(n_, e), "C_CYL");
        int layer = 0, show = 0, pick = 0, colour = 0, reserved = 0, width = 0, text = 0, value = 0, ier = 0;
        const host::Fixed<16> name("NHR_CENTERLI_PIP");
        ASSERT_EQ(girlay(&n_, &e, &layer, &ier), 0);
        // The pieces are new elements, so colour, layer and the named value have to be put on them
        // again; the values expected are those element gave the original.
        ASSERT_EQ(girvis(&n_, &e, &show, &pick, &colour, &reserved, &width, &text, &ier), 0);
        ASSERT_EQ(girgvs(&n_, &e, name.data(), &value, &ier, name.size()), 0);
        EXPECT_EQ(layer, 3);
        EXPECT_EQ(colour, 6);
        EXPECT_EQ(value, 7);
    }
    const auto& s = extract::made_symbols();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].name, "PIPE_END");
    EXPECT_EQ(s[0].point, (P3{4, 0, 0}));
    EXPECT_EQ(s[0].axis, (P3{1, 0, 0}));  // from A towards the cut
    EXPECT_EQ(s[0].dimensions[0], 4);
    EXPECT_EQ(s[1].name, "PIPE_END");
    EXPECT_EQ(s[1].point, (P3{6, 0, 0}));
    EXPECT_EQ(s[1].axis, (P3{-1, 0, 0}));  // from B towards the cut
}

TEST_F(PipeAxisClipping, AnObjectWhollyInTheCutSolidIsClippedAway) {
    const int c = cylinder(), line = element("L_LIN", {{0, 0, 0}, {10, 0, 0}});
    int shown = -1;
    // The box passes both ends of the axis by 1, so neither object leaves a piece. An empty result
    // is a success with shown at 0, not an error, and no cut end remains to carry a symbol.
    ASSERT_EQ(clip({c, line}, box({-1, -5, -5}, {11, 5, 5}), {}, &shown), 0);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(drawn().empty());
    EXPECT_TRUE(extract::made_symbols().empty());
    EXPECT_TRUE(extract::reports().empty());
}

TEST_F(PipeAxisClipping, TheKeepSolidBreaksTheLineOrKeepsItWhole) {
    struct Case {
        extract::ClipShape keep;
        bool same;
        std::vector<P3> points;
    };
    // The half space fills x up to 7 and so breaks the 0 to 10 line there, while the box holds the
    // line entirely.
    const Case cases[] = {
        {half({7, 0, 0}, {1, 0, 0}), false, {{0, 0, 0}, {7, 0, 0}}},
        {box({-1, -1, -1}, {11, 1, 1}), true, {{0, 0, 0}, {10, 0, 0}}},
    };
    for (const Case& c : cases) {
        // Symbols add up over calls; without this the second case would still see the break symbol
        // of the first.
        extract::reset_made_symbols();
        const int line = element("L_LIN", {{0, 0, 0}, {10, 0, 0}});
        int shown = -1;
        ASSERT_EQ(clip({line}, {}, c.keep, &shown), 0);
        EXPECT_EQ(shown, 1);
        const auto d = drawn();
        ASSERT_EQ(d.size(), 1u);
        // An uncut line must keep its very handle; a broken one is replaced by a new element of
        // the same kind.
        EXPECT_EQ(d[0] == line, c.same);
        EXPECT_EQ(host::model::generated_kind(n_, d[0]), "L_LIN");
        expect_points(points(d[0]), c.points, c.same ? "kept whole" : "broken");
        if (c.same) {
            EXPECT_TRUE(extract::made_symbols().empty());
        } else {
            ASSERT_EQ(extract::made_symbols().size(), 1u);
            // An end made by the keep solid gets a break symbol, where one made by the cut solid
            // gets PIPE_END. Its axis points from the remaining piece towards the part taken away.
            EXPECT_EQ(extract::made_symbols()[0].name, "PIPE_BRK");
            EXPECT_EQ(extract::made_symbols()[0].point, (P3{7, 0, 0}));
            EXPECT_EQ(extract::made_symbols()[0].axis, (P3{1, 0, 0}));
        }
    }
}

TEST_F(PipeAxisClipping, ACylinderWithEndPointsMovesTheCutEndsPointsIntoTheCutPlane) {
    // Two end points at each end; a seventh point is not used.
    const std::vector<P3> defining{{0, 0, 0}, {10, 0, 0}, {1, 2, 0}, {-1, 0, 2}, {9, 2, 0}, {11, 0, 2}, {5, 5, 5}};
    struct Case {
        extract::ClipShape cut, keep;
        const char* kind;
        std::vector<P3> points;
    };
    // In the first case the near end moves to x = 3, so its end points {1, 2, 0} and {-1, 0, 2}
    // become {3, 2, 0} and {3, 0, 2}, while the far pair stays. With both ends cut, as in the last
    // case, no original end is left: the piece becomes a plain C_CYL whose third point is the
    // first end point, unmoved.
    const Case cases[] = {
        {half({3, 0, 0}, {1, 0, 0}), {}, "C_CYL_SB", {{3, 0, 0}, {10, 0, 0}, {3, 2, 0}, {3, 0, 2}, {9, 2, 0}, {11, 0, 2}}},
        {half({7, 0, 0}, {-1, 0, 0}), {}, "C_CYL_SB", {{0, 0, 0}, {7, 0, 0}, {1, 2, 0}, {-1, 0, 2}, {7, 2, 0}, {7, 0, 2}}},
        {half({2, 0, 0}, {1, 0, 0}), half({8, 0, 0}, {1, 0, 0}), "C_CYL", {{2, 0, 0}, {8, 0, 0}, {1, 2, 0}}},
    };
    for (const Case& c : cases) {
        const int e = element("C_CYL_SB", defining);
        int shown = -1;
        ASSERT_EQ(clip({e}, c.cut, c.keep, &shown), 0);
        const auto d = drawn();
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(host::model::generated_kind(n_, d[0]), c.kind);
        expect_points(points(d[0]), c.points, c.kind);
    }
}

TEST_F(PipeAxisClipping, OtherElementsStayInTheirPlace) {
    const int torus = element("C_TOR_C", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), c = cylinder();
    double p[3] = {5, 0, 0};
    int point = 0, ier = 0;
    ASSERT_EQ(giwpt(&n_, p, &point, &ier), 0);
    int shown = -1;
    // The point at x = 5 lies inside the cut box and still stays, since it is neither a cylinder
    // nor a line. The two new pieces take the place of the one cylinder between torus and point,
    // so the order of the list is kept.
    ASSERT_EQ(clip({torus, c, point}, box({4, -5, -5}, {6, 5, 5}), {}, &shown), 0);
    const auto d = drawn();
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0], torus);
    EXPECT_EQ(host::model::generated_kind(n_, d[1]), "C_CYL");
    EXPECT_EQ(host::model::generated_kind(n_, d[2]), "C_CYL");
    EXPECT_EQ(d[3], point);
}

TEST_F(PipeAxisClipping, FailuresAreReportedInTheRoutinesNameAndLeaveTheListAsItWas) {
    struct Case {
        const char* routine;  // injected with code 5, or none
        const char* kind;     // with the points below, or none for the plain cylinder
        std::vector<P3> points;
        int code;
        std::vector<int> ints;
    };
    // A failing host routine is reported as 36200 with its own code in ints; a definition with too
    // few points gives 31234 and no ints.
    const Case cases[] = {
        {"GIWSLP", "", {}, 36200, {5}},
        {"GJ0DCG", "", {}, 36200, {5}},
        {"RTSYMMK", "", {}, 36200, {5}},
        {"", "C_CYL", {{0, 0, 0}}, 31234, {}},
        // A cut end whose end points are missing.
        {"", "C_CYL_SB", {{0, 0, 0}, {10, 0, 0}}, 31234, {}},
    };
    for (const Case& c : cases) {
        extract::reset();
        extract::set_error_stands(true);
        const int e = *c.kind ? element(c.kind, c.points) : cylinder();
        // Armed after the element is made, because element itself goes through gj0dcg and the
        // failure would strike there instead of in rtaxclp.
        if (*c.routine) host::journal::fail(c.routine, 5);
        int shown = -1;
        EXPECT_EQ(clip({e}, box({4, -5, -5}, {6, 5, 5}), {}, &shown), c.code) << c.routine;
        // The original handle must still be in the list, so pieces may not be written to it before
        // the whole call has succeeded.
        EXPECT_EQ(drawn(), std::vector<int>{e}) << c.routine;
        ASSERT_EQ(extract::reports().size(), 1u) << c.routine;
        EXPECT_EQ(extract::reports()[0].service, "G6AUERR");
        EXPECT_EQ(extract::reports()[0].routine, "rtaxclp");
        EXPECT_EQ(extract::reports()[0].code, c.code);
        EXPECT_EQ(extract::reports()[0].ints, c.ints) << c.routine;
    }
    extract::set_error_stands(false);  // the framework takes it: the extraction goes on
    host::journal::fail("GIWSLP", 5);
    int shown = -1;
    EXPECT_EQ(clip({cylinder()}, box({4, -5, -5}, {6, 5, 5}), {}, &shown), 0);
}

}  // namespace
