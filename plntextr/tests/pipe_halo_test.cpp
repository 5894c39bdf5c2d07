// Pipe halos: straight and circular primitives of a single-line piping object give way to halos
// around their centrelines; others pass through, and replaced primitives leave the model.
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/extract/clipping_solids.h"
#include "host/model/generated_graphics.h"
#include "host/model/graphic_values.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "plntextr/tests/plant_fixture.h"

namespace {

namespace extract = host::extract;
using P3 = std::array<double, 3>;

// Fixture for rtphalo. A test generates elements with element(), passes them to halo() as the
// drawn list of a single member, then reads that same list back with drawn(), since the routine
// rewrites it in place. drawn_ holds the handle of the latest list, so drawn() only makes sense
// after halo(). The tolerances read in SetUp feed the expected widths and chord counts.
class PipeHalo : public PlantFixture {
  protected:
    void SetUp() override {
        PlantFixture::SetUp();
        // Values set through gicgvs are cleared before and after each test, so that a centre-line
        // value from one cannot change what the next one sees.
        host::model::reset_graphic_values();
        double t3 = 0, t5 = 0;
        int ier = 0;
        ASSERT_EQ(girtol(&n_, &t1_, &t2_, &t3, &t4_, &t5, &ier), 0);
    }
    void TearDown() override {
        host::model::reset_graphic_values();
        PlantFixture::TearDown();
    }
    // A generated element of a kind through points, with a centre-line value.
    int element(const char* kind, const std::vector<P3>& points, int value = 1) {
        // The entry size of the list in bytes, matching the be_i32 word pushed for each point.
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
        // The points only served as input for the generation. They are erased so that the element
        // alone remains in the model.
        for (int& pt : made) gieras(&n_, &pt, &ier);
        gusend(&list, &ier);
        const host::Fixed<16> name("NHR_CENTERLI_PIP");
        EXPECT_EQ(gicgvs(&n_, &e, name.data(), &value, &ier, name.size()), 0);
        return e;
    }
    // Runs rtphalo on one member and returns its error code. Passing 0 as own means that no drawn
    // element is the member's own. ier starts at -1, so a call that never sets it cannot pass for
    // a success.
    int halo(const std::vector<int>& elements, int own, P3 direction = {0, 0, 1}, const char* type = "SEGMNTST",
             double scale = 0.01) {
        drawn_ = list_of(std::vector<host::be_i32>(elements.begin(), elements.end()));
        plntextr::MemberRecord m{};
        m.elem = own;
        m.drawn = drawn_;
        int members = list_of(std::vector<plntextr::MemberRecord>{m});
        const host::Fixed<8> t(type);
        const int object = p_.seg1, patstk = 0;
        // The checkpoint comes after the elements are made, so a roll-back during the call cannot
        // take them away as well.
        host::objects::checkpoint();
        int ier = -1;
        rtphalo(&n_, &object, t.data(), &patstk, direction.data(), &scale, &members, &ier, t.size());
        return ier;
    }
    std::vector<int> drawn() {
        std::vector<int> out;
        for (host::be_i32 e : read_list<host::be_i32>(drawn_)) out.push_back(e);
        return out;
    }
    // An erased element has no record left in the slot of the model.
    bool alive(int e) { return host::model::record(*host::model::slot(n_), e) != nullptr; }
    double t1_ = 0, t2_ = 0, t4_ = 0;
    int drawn_ = 0;
};

TEST_F(PipeHalo, AStraightPrimitiveGivesWayToItsHalo) {
    // The line carries the value 0 and the cylinder the default 1. Of the cylinder's three points
    // the first two are the ends of its axis; the third does not appear in the halo.
    const int line = element("L_LIN", {{0, 0, 0}, {10, 0, 0}}, 0), own = element("C_CYL", {{0, 5, 0}, {10, 5, 0}, {0, 6, 0}});
    ASSERT_EQ(halo({line, own}, own), 0);
    const auto d = drawn();
    ASSERT_EQ(d.size(), 2u);
    const auto h0 = extract::halo_of(n_, d[0]), h1 = extract::halo_of(n_, d[1]);
    EXPECT_EQ(h0.points, (std::vector<P3>{{0, 0, 0}, {10, 0, 0}}));  // a line whatever its value
    EXPECT_EQ(h1.points, (std::vector<P3>{{0, 5, 0}, {10, 5, 0}}));
    // Here the setting gives 0.00075 / 0.01 = 0.075, unless t1_ is larger.
    EXPECT_NEAR(h0.half_width, std::max(0.0015 * 0.5 / 0.01, t1_), 1e-15);
    // The half-width from the setting over the scale, and the model's tolerance when that is less.
    for (const double scale : {1e-6, 1e3}) {
        const int e = element("L_LIN", {{0, 0, 0}, {10, 0, 0}});
        ASSERT_EQ(halo({e}, 0, {0, 0, 1}, "SEGMNTST", scale), 0) << scale;
        ASSERT_EQ(drawn().size(), 1u);
        const double expected = std::max(0.0015 * 0.5 / scale, t1_);
        // The bound is relative because the widths lie far apart: 0.00075 / 1e-6 = 750 for the
        // first scale, and 0.00075 / 1e3 = 7.5e-7 or t1_ for the second. Near 750 neighbouring
        // doubles are about 1e-13 apart, so the absolute 1e-15 used above would demand exact
        // equality.
        EXPECT_NEAR(extract::halo_of(n_, drawn()[0]).half_width, expected, 1e-12 * expected) << scale;
    }
    EXPECT_EQ(h0.direction, (P3{0, 0, 1}));
    EXPECT_FALSE(alive(line));
    EXPECT_TRUE(alive(own));  // the member's own element stays in the model
}

TEST_F(PipeHalo, WhatIsNotHaloedPassesThroughOrGoes) {
    struct Case {
        const char* name;
        const char* kind;
        std::vector<P3> points;
        int value;
        P3 direction;
        const char* type;
        // True when the element stays in the drawn list and in the model, false when it leaves
        // both without a halo in its place.
        bool passes;
    };
    // The line in the test above got a halo with the value 0, but a cylinder with 0 passes
    // through. The L_CIR passes for type SEGMNTBE, while the chord test below halos one for
    // SEGMNTST. The end-on cylinder has its axis along x and is seen along -x, so its centreline
    // projects to a single point.
    const Case cases[] = {
        {"cylinder without centre-line value", "C_CYL", {{0, 0, 0}, {10, 0, 0}, {0, 1, 0}}, 0, {0, 0, 1}, "SEGMNTST", true},
        {"arc of a bend", "L_CIR", {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}}, 1, {0, 0, 1}, "SEGMNTBE", true},
        {"cylinder seen end-on", "C_CYL", {{0, 0, 0}, {10, 0, 0}, {0, 1, 0}}, 1, {-1, 0, 0}, "SEGMNTST", false},
        {"other kind", "C_SPH", {{0, 0, 0}, {1, 0, 0}}, 1, {0, 0, 1}, "SEGMNTST", true},
    };
    for (const Case& c : cases) {
        // The own element shares the list and always stays. When e goes, the list still holds one
        // entry and d[0] is own, so the comparison below remains valid for both outcomes.
        const int e = element(c.kind, c.points, c.value), own = element("L_LIN", {{0, 9, 0}, {0, 10, 0}});
        ASSERT_EQ(halo({e, own}, own, c.direction, c.type), 0) << c.name;
        const auto d = drawn();
        ASSERT_EQ(d.size(), c.passes ? 2u : 1u) << c.name;
        EXPECT_EQ(d[0] == e, c.passes) << c.name;
        EXPECT_EQ(alive(e), c.passes) << c.name;
    }
}

TEST_F(PipeHalo, ArcsAreCutIntoChordsWithinTheTolerance) {
    const double r = 50;
    struct Case {
        const char* kind;
        std::vector<P3> points;
        const char* type;
        double angle;
    };
    const Case cases[] = {
        {"C_TOR_C", {{r, 0, 0}, {0, 0, 0}, {0, r, 0}, {0, 0, 0}}, "SEGMNTBE", std::numbers::pi / 2},
        {"L_CIR", {{r, 0, 0}, {0, r, 0}, {0, 0, 0}, {0, 0, 1}}, "SEGMNTST", std::numbers::pi / 2},
        // its end lies a quarter turn before its start: three quarters of a turn
        {"L_CIR", {{r, 0, 0}, {0, -r, 0}, {0, 0, 0}, {0, 0, 1}}, "SEGMNTST", 3 * std::numbers::pi / 2},
    };
    // The model's chord tolerance, then one fine enough to need more points than the routine's
    // own buffer holds.
    for (double sag : {t4_, 0.01}) {
        double t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0;
        int ier = 0;
        ASSERT_EQ(girtol(&n_, &t1, &t2, &t3, &t4, &t5, &ier), 0);
        // gictol sets all the tolerances together, so the others are handed back as just read and
        // only the fourth changes.
        ASSERT_EQ(gictol(&n_, &t1, &t2, &t3, &sag, &t5, &ier), 0);
        for (const Case& c : cases) {
            const double angle = c.angle;
            // A chord over the angle a departs from its arc by about r * a * a / 8, which gives
            // the square root. With r 50 and sag 0.01 it is sqrt(625) = 25, so a quarter turn
            // needs int(39.27 + 1) = 40 spans and three quarters need int(117.8 + 1) = 118. The
            // second term is a lower limit for coarse tolerances: 3 spans for a quarter turn.
            const int spans = std::max(int(angle * std::sqrt(r / (8 * sag)) + 1), int(angle * 2));
            const int e = element(c.kind, c.points);
            ASSERT_EQ(halo({e}, 0, {0, 0, 1}, c.type), 0) << c.kind;
            const auto d = drawn();
            ASSERT_EQ(d.size(), 1u);
            const auto h = extract::halo_of(n_, d[0]);
            ASSERT_EQ(h.points.size(), std::size_t(spans + 1)) << c.kind << " sag " << sag;
            for (std::size_t i = 0; i < h.points.size(); ++i) {
                // Equal steps, counter-clockwise seen from +z: i = 0 is the start of the arc and i
                // = spans its exact end.
                const double a = angle * double(i) / spans;
                EXPECT_NEAR(h.points[i][0], r * std::cos(a), 1e-9) << c.kind << i;
                EXPECT_NEAR(h.points[i][1], r * std::sin(a), 1e-9) << c.kind << i;
            }
        }
    }
}

// A chord tolerance too fine for any polyline gives the finest one a polyline can carry, still
// on the arc from its start to its end.
TEST_F(PipeHalo, AVanishingChordToleranceGivesTheFinestPolyline) {
    const double r = 50, angle = std::numbers::pi / 2;
    double t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0;
    int ier = 0;
    ASSERT_EQ(girtol(&n_, &t1, &t2, &t3, &t4, &t5, &ier), 0);
    // The span formula of the test above would give about 3.9e150 here, far beyond an int, so the
    // count has to be limited before it is converted.
    const double sag = 1e-300;
    ASSERT_EQ(gictol(&n_, &t1, &t2, &t3, &sag, &t5, &ier), 0);
    const int e = element("C_TOR_C", {{r, 0, 0}, {0, 0, 0}, {0, r, 0}, {0, 0, 0}});
    ASSERT_EQ(halo({e}, 0, {0, 0, 1}, "SEGMNTBE"), 0);
    const auto d = drawn();
    ASSERT_EQ(d.size(), 1u);
    const auto h = extract::halo_of(n_, d[0]);
    ASSERT_EQ(h.points.size(), 65535u);
    EXPECT_NEAR(h.points.front()[0], r, 1e-9);
    EXPECT_NEAR(h.points.back()[1], r, 1e-9);
    EXPECT_NEAR(h.points.back()[0], 0, 1e-9);
    // 65535 points make 65534 spans, so index 32767 is the middle of the arc, at half its angle.
    EXPECT_NEAR(h.points[32767][0], r * std::cos(angle / 2), 1e-9);
    EXPECT_NEAR(h.points[32767][1], r * std::sin(angle / 2), 1e-9);
    ASSERT_EQ(gictol(&n_, &t1, &t2, &t3, &t4, &t5, &ier), 0);
}

TEST_F(PipeHalo, FailuresAreReportedAndTheMembersKeptAsTheyWere) {
    struct Case {
        const char* routine;
        int code;
        std::vector<int> ints;
        std::vector<std::string> texts;
    };
    // The first two rows make a named routine fail with 5, which comes back as the only integer of
    // the report under the code 33500. The row without a routine gets its failure from the
    // geometry instead.
    const Case cases[] = {{"GCWPHA", 33500, {5}, {}}, {"GJ0DRG", 33500, {5}, {}}, {"", 30000, {}, {"Piping"}}};
    for (const Case& c : cases) {
        extract::reset();
        extract::set_error_stands(true);
        // With no routine to fail, the cylinder is built from one point only and so has no axis to
        // follow.
        const int e = *c.routine ? element("C_CYL", {{0, 0, 0}, {10, 0, 0}, {0, 1, 0}}) : element("C_CYL", {{0, 0, 0}});
        if (*c.routine) host::journal::fail(c.routine, 5);
        EXPECT_EQ(halo({e}, 0), c.code) << c.routine;
        // The list still names the original element, so no halo has replaced it.
        EXPECT_EQ(drawn(), std::vector<int>{e});
        ASSERT_EQ(extract::reports().size(), 1u);
        EXPECT_EQ(extract::reports()[0].routine, "rtphalo");
        EXPECT_EQ(extract::reports()[0].ints, c.ints);
        EXPECT_EQ(extract::reports()[0].texts, c.texts);
    }
    extract::set_error_stands(false);
    // The same injected failure as in the first row, but with the switch off the routine returns
    // 0.
    host::journal::fail("GCWPHA", 5);
    EXPECT_EQ(halo({element("L_LIN", {{0, 0, 0}, {1, 0, 0}})}, 0), 0);
}

}  // namespace
