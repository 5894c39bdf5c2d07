// The plate and section services the host computes: a straight trace crossing a plane, the
// nearest points of two curves, the opposite and direction of connection words, a plane's axes
// and normal by name, and a record's construction plane.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/ship/plate_services.h"
#include "host/ship/section_services.h"
#include "host/ship/ship_services.h"
#include "host/tests/host_fixture.h"

namespace {

// Checks geometric and naming services by building small inputs and comparing the answers with
// values worked out by hand. The line and plane helpers turn coordinates into model entities whose
// numbers go to the crossing and nearest-point calls, and at turns the resulting points back into
// coordinates. The remaining tests use words, declared planes, or record lists assembled byte by
// byte. Journal, plate declarations and models are global, so they are reset both before and after
// each test.
class PlateServices : public HostTest {
protected:
    static constexpr int kModel = 1;
    void SetUp() override {
        HostTest::SetUp();
        host::journal::reset();
        host::ship::reset_plates();
        host::model::clear_all();
        host::model::put(kModel, host::model::make_model(1e5, 1.0));
    }
    void TearDown() override {
        host::journal::reset();
        host::ship::reset_plates();
        host::model::clear_all();
        HostTest::TearDown();
    }
    // Returns the number of a line between two points. A failed call is recorded by EXPECT_EQ but
    // does not stop the test, so the number still goes back to the caller.
    static int line(std::array<double, 3> a, std::array<double, 3> b) {
        int e = 0, ier = 0;
        const int ends = 1;
        EXPECT_EQ(gcwln(&kModel, a.data(), &ends, b.data(), &ends, &e, &ier), 0);
        return e;
    }
    // A plane of its origin, first axis and second axis.
    static int plane(const std::array<double, 9>& d) {
        int e = 0, ier = 0;
        // The flat nine numbers pass through origin_then_axes first, so test tables can list the
        // origin and both axes in one row.
        const auto record = host::model::plane_record(host::model::origin_then_axes(d));
        EXPECT_EQ(giwpln(&kModel, record.data(), &e, &ier), 0);
        return e;
    }
    // Reads a point's three coordinates, stored as big-endian doubles at bytes 0, 8 and 16.
    static std::array<double, 3> at(int point) {
        unsigned char w[24];
        int ier = 0;
        const int three = 3;
        EXPECT_EQ(girmat(&kModel, &point, &three, w, &ier), 0);
        return {host::load_be_f64(w), host::load_be_f64(w + 8), host::load_be_f64(w + 16)};
    }
};

TEST_F(PlateServices, AStraightTraceCrossesAPlaneOrRunsAlongIt) {
    // The direction is (1, 1, 0), so reaching x = 6000 takes 6000 steps and gives y = 2000 + 6000
    // = 8000 with z still 5000. That lies far past the second end point, so the trace counts as an
    // unbounded line. The second plane is z = 5000, which contains the whole trace: status 2 and
    // no point.
    const int trace = line({0, 2000, 5000}, {1, 2001, 5000});
    const struct {
        std::array<double, 9> plane;
        int status;
        std::array<double, 3> point;
    } cases[] = {{{6000, 0, 0, 0, 1, 0, 0, 0, 1}, 0, {6000, 8000, 5000}},
                 {{0, 0, 5000, 1, 0, 0, 0, 1, 0}, 2, {}}};
    for (const auto& c : cases) {
        const int p = plane(c.plane);
        int point = -1, status = -1, ier = -1;
        ASSERT_EQ(gsoxlp(&kModel, &trace, &p, &point, &status, &ier), 0);
        EXPECT_EQ(status, c.status);
        // Without a single crossing the point number is 0, so there is nothing for at to read.
        if (c.status != 0) {
            EXPECT_EQ(point, 0);
            continue;
        }
        const auto got = at(point);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.point[i], 1e-9);
    }
    // The failure is armed under the crossing routine's name, so the plane made just below, before
    // the failing call, is still expected to succeed.
    host::journal::fail("GSOXLP", 9100);
    int point = 0, status = 0, ier = 0;
    const int p = plane(cases[0].plane);
    EXPECT_EQ(gsoxlp(&kModel, &trace, &p, &point, &status, &ier), 1);
    EXPECT_EQ(ier, 9100);
}

TEST_F(PlateServices, TheNearestPointsOfTwoSkewLines) {
    // The first line runs along x and the second along y at x = 4, z = 3. They come closest where
    // x = 4 and y = 0, giving (4, 0, 0) on the first and (4, 0, 3) on the second, in the order the
    // curves were passed.
    const int a = line({0, 0, 0}, {10, 0, 0}), b = line({4, -1, 3}, {4, 1, 3});
    int p = 0, q = 0, ier = -1;
    ASSERT_EQ(gsoicc(&kModel, &a, &b, &p, &q, &ier), 0);
    const auto pa = at(p), qb = at(q);
    const std::array<double, 3> want_p{4, 0, 0}, want_q{4, 0, 3};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(pa[i], want_p[i], 1e-9);
        EXPECT_NEAR(qb[i], want_q[i], 1e-9);
    }
}

TEST_F(PlateServices, ConnectionWordsHaveOppositesAndDirections) {
    // Words are held in eight characters, hence STARBOAR. HULT has an opposite but a zero
    // direction, and WEB is its own opposite.
    const struct {
        const char* word;
        const char* opposite;
        std::array<double, 3> direction;
    } cases[] = {{"TOP", "BOTTOM", {0, 0, 1}},     {"PORTSIDE", "STARBOAR", {0, 1, 0}}, {"AFT", "FRONT", {-1, 0, 0}},
                 {"HULT", "HULB", {0, 0, 0}},      {"WEB", "WEB", {0, 0, 0}}};
    for (const auto& c : cases) {
        const host::Fixed<8> w(c.word);
        host::Fixed<8> o;
        // Filled with nines so that the zero directions must really be written.
        std::array<double, 3> d{9, 9, 9};
        int ier = -1;
        ASSERT_EQ(sh2iod(w.data(), o.data(), &ier, 8, 8), 0);
        ASSERT_EQ(sh2cor(w.data(), d.data(), &ier, 8), 0);
        EXPECT_EQ(o.text(), c.opposite);
        EXPECT_EQ(d, c.direction) << c.word;
    }
}

TEST_F(PlateServices, ANamedPlaneGivesItsAxesNormalAndFamily) {
    // The axes are y and z, so the normal expected further down is their cross product, (1, 0, 0);
    // the origin at x = 6000 plays no part in it.
    host::ship::set_named_plane("FR10", {6000, 0, 0, 0, 1, 0, 0, 0, 1}, "CROS");
    const host::Fixed<16> name("FR10");
    std::array<double, 3> u{}, v{}, n{};
    int ier = -1;
    ASSERT_EQ(j70xpd1(name.data(), u.data(), v.data(), &ier, 16), 0);
    EXPECT_EQ(u, (std::array<double, 3>{0, 1, 0}));
    EXPECT_EQ(v, (std::array<double, 3>{0, 0, 1}));
    const host::Fixed<8> type("J7LONGI");
    int flag = 0;
    std::array<double, 3> further{}, chord{}, offset{};
    ASSERT_EQ(j70xrp9(&kModel, type.data(), name.data(), &flag, further.data(), chord.data(), offset.data(), n.data(),
                      &ier, 8, 16),
              0);
    EXPECT_EQ(n, (std::array<double, 3>{1, 0, 0}));
    // The name is padded to sixteen characters and followed by a dash, yet must find the same
    // plane as the plain name.
    const host::Fixed<48> text("FR10            -");
    host::Fixed<4> family;
    std::array<double, 3> first{}, second{};
    ASSERT_EQ(j70xpdd(text.data(), family.data(), first.data(), second.data(), &ier, 48, 4), 0);
    EXPECT_EQ(family.text(), "CROS");
    // For an undeclared name only a failing return and a nonzero ier are required, not a
    // particular code.
    const host::Fixed<16> unknown("FR99");
    EXPECT_EQ(j70xpd1(unknown.data(), u.data(), v.data(), &ier, 16), 1);
    EXPECT_NE(ier, 0);
}

TEST_F(PlateServices, TheRecordNamesItsConstructionPlaneAndOffset) {
    // Builds the record by hand: pile holds keys, stack holds at the same position the handle of
    // that key's value list, and each value entry is a four-byte field number followed by 48 bytes
    // of content.
    int pile = 0, stack = 0, values = 0, ier = 0, at = 0;
    const int four = 4, fifty_two = 52;
    gusini(&four, &pile, &ier);
    gusini(&four, &stack, &ier);
    gusini(&fifty_two, &values, &ier);
    unsigned char e[52] = {};
    host::store_be32(e, 11);
    host::copy_out("DECK 3          -", reinterpret_cast<char*>(e + 4), 48);
    guspus(&values, e, &at, &ier);
    // The buffer is reused, so the field 11 entry has to be pushed before this point. The double
    // covers only the first eight content bytes; the rest of the plane text stays behind it.
    host::store_be32(e, 228);
    host::store_be_f64(e + 4, 12.5);
    guspus(&values, e, &at, &ier);
    unsigned char w[4];
    host::store_be32(w, 40);
    guspus(&pile, w, &at, &ier);
    // What goes into stack is the number of the values list, not its contents, which is why values
    // is ended separately below.
    host::store_be32(w, static_cast<std::uint32_t>(values));
    guspus(&stack, w, &at, &ier);
    host::Fixed<16> name;
    double real = 0;
    ASSERT_EQ(j70xrpc2(&pile, &stack, name.data(), &real, &ier, 16), 0);
    EXPECT_EQ(name.text(), "DECK 3");
    EXPECT_EQ(real, 12.5);
    for (int* s : {&values, &pile, &stack}) gusend(s, &ier);
}

}  // namespace
