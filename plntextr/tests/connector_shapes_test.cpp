// Connector symbols: which host symbol each name makes, along which axis and with which
// dimensions, and the disk and cylinder elements built for the caller.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/extract/connector_symbols.h"
#include "host/model/generated_graphics.h"
#include "host/model/routines.h"
#include "plntextr/tests/plant_fixture.h"

namespace {

namespace extract = host::extract;
using V3 = std::array<double, 3>;

// Results show up in two places: host symbols in the global made_symbols() record, and disks and
// cylinders in the list behind elements_. The tests look at both, since a name that feeds one must
// leave the other alone.
class ConnectorShapes : public PlantFixture {
  protected:
    // The base set-up comes first because girtol needs the model n_. Of the tolerances read, only
    // tol_ is kept.
    void SetUp() override {
        PlantFixture::SetUp();
        extract::reset_made_symbols();
        double curve = 0, infinity = 0, sag = 0, distance = 0;
        int ier = 0;
        ASSERT_EQ(girtol(&n_, &curve, &tol_, &infinity, &sag, &distance, &ier), 0);
    }
    void TearDown() override {
        extract::reset_made_symbols();
        release(&elements_);
        PlantFixture::TearDown();
    }
    // ier starts at -1, so a call that never sets it can't pass for success. elements_ goes in by
    // address and is not cleared here, so the elements of several calls gather in one list until a
    // test releases it.
    int draw(const char* symbol, V3 point, V3 axis, double size, double thickness) {
        const host::Fixed<8> type("VALVE");
        const host::Fixed<40> s(symbol);
        int ier = -1;
        const int symlist = 0;
        rtcongr(&n_, &p_.valve, type.data(), point.data(), axis.data(), s.data(), &size, &thickness, &symlist,
                &elements_, &ier, type.size(), s.size());
        return ier;
    }
    std::vector<int> elements() {
        std::vector<int> out;
        for (host::be_i32 e : read_list<host::be_i32>(elements_)) out.push_back(e);
        return out;
    }
    int elements_ = 0;
    double tol_ = 0;
};

TEST_F(ConnectorShapes, HostSymbolsByName) {
    struct Case {
        const char* symbol;
        V3 axis;
        double size, thickness;
        const char* host_name;
        V3 point, made_axis;
        std::array<double, 2> dimensions;
    };
    // The dots and X ignore the size and get 1 by 1, so even size 0 draws. CUP_UP turns a downward
    // axis up, while CUP_OUT keeps it. FLANGE moves its point back by the thickness, x = 1 - 2 =
    // -1, and puts the thickness before the size: {2, 10}.
    const Case cases[] = {
        {"DOT_FILLED", {0, 0, 1}, 0, 0, "DOT_FILL", {1, 2, 3}, {0, 0, 1}, {1, 1}},
        {"DOT_EMPTY", {0, 0, 1}, 5, 0, "DOT_EMPT", {1, 2, 3}, {0, 0, 1}, {1, 1}},
        {"X", {1, 0, 0}, 5, 0, "X", {1, 2, 3}, {1, 0, 0}, {1, 1}},
        {"LINE", {1, 0, 0}, 5, 0, "LINE", {1, 2, 3}, {1, 0, 0}, {5, 1}},
        {"CUP_UP", {0, 0, -1}, 4, 0, "CUP", {1, 2, 3}, {0, 0, 1}, {4, 1}},
        {"CUP_OUT", {0, 0, -1}, 4, 0, "CUP", {1, 2, 3}, {0, 0, -1}, {4, 1}},
        {"ARC_UP", {1, 0, 0}, 4, 0, "ARC", {1, 2, 3}, {1, 0, 0}, {4, 1}},
        {"FLANGE", {1, 0, 0}, 10, 2, "FLANGE", {-1, 2, 3}, {1, 0, 0}, {2, 10}},
    };
    for (const Case& c : cases) {
        // Cleared per case, so that index 0 is the symbol of this case and the count of one holds.
        extract::reset_made_symbols();
        ASSERT_EQ(draw(c.symbol, {1, 2, 3}, c.axis, c.size, c.thickness), 0) << c.symbol;
        ASSERT_EQ(extract::made_symbols().size(), 1u) << c.symbol;
        const auto& m = extract::made_symbols()[0];
        EXPECT_EQ(m.name, c.host_name);
        EXPECT_EQ(m.object, p_.valve);
        EXPECT_EQ(m.type, "VALVE");
        EXPECT_EQ(m.point, c.point) << c.symbol;
        EXPECT_EQ(m.axis, c.made_axis) << c.symbol;
        EXPECT_EQ(m.dimensions, c.dimensions) << c.symbol;
    }
    EXPECT_TRUE(elements().empty());
}

TEST_F(ConnectorShapes, TooSmallOrTooThinDrawsNothing) {
    // Half the tolerance is surely below it, whatever value the model gives. Each case here is a
    // quiet success with code 0, not an error.
    const double small = tol_ * 0.5;
    struct Case {
        const char* symbol;
        double size, thickness;
    };
    for (const Case& c : {Case{"LINE", small, 1}, Case{"DISK", small, 1}, Case{"CYLINDER", small, 1},
                          Case{"FLANGE", small, 1}, Case{"CYLINDER", 5, 0}, Case{"FLANGE", 5, 0}}) {
        EXPECT_EQ(draw(c.symbol, {0, 0, 0}, {1, 0, 0}, c.size, c.thickness), 0) << c.symbol;
    }
    EXPECT_NE(elements_, 0);  // made even so
    EXPECT_TRUE(elements().empty());
    EXPECT_TRUE(extract::made_symbols().empty());
}

// With size 8 and thickness 3, the second point lies 3 back along the axis and the third is 4 from
// the origin, square to the axis. For axis (0, 0.6, 0.8) the second point is (0, -1.8, -2.4). The
// axes are unit vectors, which these numbers rely on.
TEST_F(ConnectorShapes, ACylinderRunsBackAlongTheAxisWithTheRimAtTheRadius) {
    for (const V3& axis : {V3{0, 0, 1}, V3{-1, 0, 0}, V3{0, 0.6, 0.8}}) {
        // Drops the cylinder of the previous axis; otherwise e[0] would still be that one and the
        // count would grow.
        release(&elements_);
        ASSERT_EQ(draw("CYLINDER", {0, 0, 0}, axis, 8, 3), 0);
        const auto e = elements();
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(host::model::generated_kind(n_, e[0]), "C_CYL");
        int points = 0, ier = 0, width = 0, count = 0;
        ASSERT_EQ(gj0drg(&n_, &e[0], &points, &ier), 0);
        own(points);
        ASSERT_EQ(gusinf(&points, &width, &count, &ier), 0);
        ASSERT_EQ(count, 3);
        std::array<V3, 3> p{};
        // List positions count from 1, array slots from 0, hence the k - 1 below.
        for (int k = 1; k <= 3; ++k) {
            host::be_i32 pt;
            gusrea(&points, &k, &pt, &ier);
            int elem = pt, words = 3;
            host::be_f64 xyz[3];
            ASSERT_EQ(girmat(&n_, &elem, &words, xyz, &ier), 0);
            p[std::size_t(k - 1)] = {xyz[0], xyz[1], xyz[2]};
            // The points behind the list are model elements of their own, so each is erased once
            // its coordinates are read.
            gieras(&n_, &elem, &ier);
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(p[0][std::size_t(k)], 0, 1e-12);
            EXPECT_NEAR(p[1][std::size_t(k)], -3 * axis[std::size_t(k)], 1e-12);
        }
        const double dot = p[2][0] * axis[0] + p[2][1] * axis[1] + p[2][2] * axis[2];
        EXPECT_NEAR(dot, 0, 1e-12);
        EXPECT_NEAR(std::hypot(p[2][0], p[2][1], p[2][2]), 4, 1e-12);
    }
}

TEST_F(ConnectorShapes, AFailedCylinderLeavesNoConstructionPoints) {
    struct Case {
        const char* routine;
        int nth;
    };
    // The failures fall at different stages: the first and third push on a list, the making of the
    // cylinder, and the erasing of an element. Whichever it is, the caller gets the injected 5000
    // back.
    for (const Case& c : {Case{"GUSPUS", 1}, Case{"GUSPUS", 3}, Case{"GJ0DCG", 1}, Case{"GIERAS", 1}}) {
        const double origin[3] = {0, 0, 0};
        int before = 0, ier = 0;
        // This point marks where element numbering stands; whatever the failed call makes is
        // looked for in the nine numbers after it.
        ASSERT_EQ(giwpt(&n_, origin, &before, &ier), 0);
        host::journal::fail(c.routine, 5000, c.nth);
        EXPECT_EQ(draw("CYLINDER", {0, 0, 0}, {0, 0, 1}, 8, 3), 5000) << c.routine;
        // Ends the injected failure before the model is queried again.
        host::journal::reset();
        for (int e = before + 1; e < before + 10; ++e) {
            int type = 0, form = 0;
            const bool alive = girtps(&n_, &e, &type, &form, &ier) == 0;
            EXPECT_FALSE(alive && type == 1) << c.routine << " left point " << e;
        }
    }
}

TEST_F(ConnectorShapes, ADiskIsHandedBackAndUnknownNamesRefused) {
    ASSERT_EQ(draw("DISK", {1, 1, 1}, {0, 1, 0}, 6, 0), 0);
    const auto e = elements();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(host::model::generated_kind(n_, e[0]), "C_DISK");
    // Names must match in full: DOT is refused although DOT_FILLED and DOT_EMPTY exist.
    for (const char* name : {"NONE", "", "DOT"}) EXPECT_EQ(draw(name, {0, 0, 0}, {1, 0, 0}, 5, 5), 33001) << name;
    host::journal::fail("RTSYMMK", 5000);
    EXPECT_EQ(draw("X", {0, 0, 0}, {1, 0, 0}, 5, 5), 5000);
    // Still the one disk from the start: neither the refused names nor the failed X added to the
    // list.
    EXPECT_EQ(elements().size(), 1u);
}

}  // namespace
