// The services of the face and curved-member update: the plane of a curve, a contour element's
// offset, the location of a curved member, and the changes handed to objects, each undone by
// the object layer's roll-back.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/declared.h"
#include "host/kernel/frame_transforms.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/model/definition_values.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/ship/face_updates.h"
#include "host/ship/plate_family.h"
#include "host/ship/ship_services.h"
#include "host/tests/model_fixture.h"

namespace {

namespace ship = host::ship;
namespace objects = host::objects;

// Everything the services keep, from journal to models, is cleared before and after each test,
// since it lives outside the fixture and would otherwise carry over. The model must be put in its
// slot before the face is created in it.
class FaceUpdates : public HostTest {
  protected:
    static constexpr int kModel = 1;
    void SetUp() override {
        HostTest::SetUp();
        host::journal::reset();
        ship::reset();
        host::kernel::reset();
        objects::clear();
        host::model::clear_all();
        host::model::put(kModel, host::model::make_model(1e5, 1.0));
        objects::define_class("F2FACE");
        int ier = 0;
        face_ = objects::create(kModel, "F2FACE  ", &ier);
        // The checkpoint comes after the face is made, so a roll-back in a test undoes that test's
        // changes but keeps the face itself.
        objects::checkpoint();
    }
    void TearDown() override {
        host::journal::reset();
        ship::reset();
        host::kernel::reset();
        objects::clear();
        host::model::clear_all();
        HostTest::TearDown();
    }
    // Makes a line with both end flags set to 1 and returns its element number.
    static int line(std::array<double, 3> a, std::array<double, 3> b) {
        int e = 0, ier = 0;
        const int ends = 1;
        EXPECT_EQ(gcwln(&kModel, a.data(), &ends, b.data(), &ends, &e, &ier), 0);
        return e;
    }
    int face_ = 0;
};

TEST_F(FaceUpdates, ThePlaneOfACurve) {
    // The nine plane values run by rows, so the columns are the origin (0, 0, 0), the first axis
    // (0, 1, 0) and the second axis (0, 0, 1). Their cross product is (1, 0, 0), and the centre's
    // x of 5 puts the arc in the plane x = 5.
    const double plane[9] = {0, 0, 0, 0, 1, 0, 0, 0, 1}, centre[3] = {5, 0, 0}, radius = 10, from = 0, to = 90;
    int arc = 0, ier = 0;
    ASSERT_EQ(giwcir(&kModel, plane, centre, &radius, &from, &to, &arc, &ier), 0);
    // Cubic coefficients go from the constant term upwards, one row per coordinate. The plane
    // cubic is (t, t squared, 7), which stays in z = 7, and the twisted one is (t, t squared, t
    // cubed), which fits no plane. A line fails for the opposite reason: many planes hold it, so
    // it has an error code of its own.
    const struct {
        const char* name;
        int curve;
        int result, error;
        std::array<double, 3> normal;  // up to its sign
    } cases[] = {
        {"an arc in the plane x = 5", arc, 0, 0, {1, 0, 0}},
        {"a plane cubic", cubic_curve(kModel, {{{0, 1, 0, 0}, {0, 0, 1, 0}, {7, 0, 0, 0}}}), 0, 0, {0, 0, 1}},
        {"a line", line({0, 0, 0}, {1, 1, 1}), 1, ship::kNoSinglePlane, {}},
        {"a twisted cubic", cubic_curve(kModel, {{{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}), 1, ship::kNotPlanar, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int got = -1;
        ier = -1;
        EXPECT_EQ(host::ship::curve_plane_by_rows(&kModel, &c.curve, &got, &ier), c.result);
        EXPECT_EQ(ier, c.error);
        // A refused curve must give element 0 instead of the -1 set above, and there is no plane
        // to read.
        if (c.result) {
            EXPECT_EQ(got, 0);
            continue;
        }
        // The plane data by rows: x, y and z of the origin, the first and the second axis.
        unsigned char w[72];
        const int nine = 9;
        ASSERT_EQ(girmat(&kModel, &got, &nine, w, &ier), 0);
        host::kernel::Vec o{}, u{}, v{};
        // A row is three big-endian doubles, 24 bytes. The y of the first axis, for example, is at
        // 24 * 1 + 8 = 32.
        for (std::size_t row = 0; row < 3; ++row) {
            o[row] = host::load_be_f64(w + 24 * row);
            u[row] = host::load_be_f64(w + 24 * row + 8);
            v[row] = host::load_be_f64(w + 24 * row + 16);
        }
        const auto n = host::kernel::unit(host::kernel::cross(u, v));
        // The absolute value lets the plane face either way, as only its direction is fixed by the
        // curve.
        EXPECT_NEAR(std::fabs(host::kernel::dot(n, c.normal)), 1.0, 1e-12);
        // Through the curve's start.
        const auto start = host::kernel::curve_form(*host::model::slot(kModel), c.curve)->point(1, 0);
        // The normal alone would accept any parallel plane. For the arc, a plane left at x = 0
        // would miss by 5 here.
        EXPECT_NEAR(host::kernel::dot(host::kernel::sub(start, o), n), 0.0, 1e-9);
    }
}

TEST_F(FaceUpdates, AContourElementIsOffsetAsDeclared) {
    int contour = 0, ier = 0, at = 0;
    const int four = 4;
    ASSERT_EQ(gusini(&four, &contour, &ier), 0);
    for (int i = 0; i < 4; ++i) {
        const int e = line({0, 0, double(i)}, {1, 0, double(i)});
        unsigned char w[4];
        // List entries are four raw bytes, so the element number is stored big-endian before it is
        // appended.
        host::store_be32(w, static_cast<std::uint32_t>(e));
        guspus(&contour, w, &at, &ier);
    }
    host::kernel::Answer a;
    a.creates = {{2, 1, std::vector<std::int32_t>(12, 0)}};
    // The key holds only the element's place in the contour, so place 4 is the one call with an
    // answer.
    host::kernel::declare("J70XOL2", "4", a);
    // Places count from 1 in a contour of four: 5 is one past the end and 0 is before the first.
    // The last case uses the declared place 4 with a distance that is not a number. As the
    // distance is not in the key, its refusal can't come from a missing declaration.
    const struct {
        int number;
        double distance;
        int result, made;
    } cases[] = {{4, 6.5, 0, 1}, {5, 6.5, 1, 0}, {0, 6.5, 1, 0}, {4, std::nan(""), 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        int index = -1, word = -1, offsets = -1;
        ier = -1;
        EXPECT_EQ(j70xol2(&kModel, &c.number, &contour, &c.distance, &index, &word, &offsets, &ier), c.result);
        EXPECT_EQ(word, 0);
        if (c.result) {
            EXPECT_EQ(offsets, 0);
            EXPECT_NE(ier, 0);
            continue;
        }
        EXPECT_EQ(index, c.number);
        EXPECT_EQ(list_words(offsets).size(), std::size_t(c.made));
        // The caller owns the list of offsets. In the refused cases the handle is 0, so the loop
        // goes on before reaching this.
        gusend(&offsets, &ier);
    }
    gusend(&contour, &ier);
}

TEST_F(FaceUpdates, ACurvedMembersLocationGivesACopyOfItsTrace) {
    const int trace = line({0, 0, 0}, {0, 100, 0});
    ship::set_curved_location(kModel, face_, {{1, 2, 3, 4, 5, 6}, {1, 0, 0}, {0, 0, 1}, trace});
    double points[6], first[3], second[3];
    int word = -1, curve = -1, ier = -1;
    const int one = 1;
    ASSERT_EQ(j70bloc(&kModel, &face_, &one, points, first, second, &word, &curve, &ier), 0);
    // The curve handed out is an element of its own, so a caller may change or delete it without
    // touching the declared trace.
    EXPECT_NE(curve, trace);
    const auto c = host::kernel::curve_form(*host::model::slot(kModel), curve);
    ASSERT_TRUE(c);
    // Parameter 1 on segment 1 is the end of the line, which shows that the copy has the trace's
    // geometry.
    EXPECT_EQ(c->point(1, 1), (host::kernel::Vec{0, 100, 0}));
    EXPECT_EQ(std::vector<double>(points, points + 6), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(first[0], 1.0);
    EXPECT_EQ(second[2], 1.0);
    // A face number with no location set: the call fails, and the curve number left from the call
    // before is overwritten with 0.
    const int other = face_ + 1000;
    EXPECT_EQ(j70bloc(&kModel, &other, &one, points, first, second, &word, &curve, &ier), 1);
    EXPECT_EQ(ier, ship::kNoLocation);
    EXPECT_EQ(curve, 0);
}

TEST_F(FaceUpdates, WhatObjectsAreGivenIsUndoneByTheRollBack) {
    int ier = -1;
    // A point, a limit line, a move with its option, an end applied again.
    const double point[3] = {1, 2, 3};
    double out1 = -1, out2 = -1;
    const int one = 1, edge = line({0, 0, 0}, {5, 0, 0});
    ASSERT_EQ(gj0iml(&kModel, &face_, "F2FACE  ", "        ", &one, &one, point, &out1, &out2, &ier, 8, 8), 0);
    // Both values start at -1, so outputs left unwritten would add up to -2.
    EXPECT_EQ(out1 + out2, 0.0);
    ASSERT_EQ(gj7mlimg(&kModel, &face_, "F2FACE  ", &edge, &ier, 8), 0);
    // Nine values of unit axes followed by the shift (10, 20, 30), so values[10], checked below,
    // is the shift in y.
    const double values[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30};
    int transformation = 0, options = 0, at = 0;
    // The entry size is the length of the option text below, which fills exactly 16 characters
    // with no terminator.
    const int mode = 0, sixteen = 16;
    ASSERT_EQ(giwtra(&kModel, "        ", &mode, values, &transformation, &ier, 8), 0);
    ASSERT_EQ(gusini(&sixteen, &options, &ier), 0);
    guspus(&options, "NO TRANS PHS_LNK", &at, &ier);
    int s[3] = {};
    // Counted after the option list is made, so the difference below comes from the move alone:
    // three lists, which the caller must free.
    const std::size_t lists = host::live_lists();
    ASSERT_EQ(gj0ptx(&kModel, &face_, "F2FACE  ", &transformation, &options, &s[0], &s[1], &s[2], &ier, 8), 0);
    EXPECT_EQ(host::live_lists(), lists + 3);
    for (int& h : s) gusend(&h, &ier);
    const int end = 2, value = 7;
    ASSERT_EQ(sh2xmop2(&kModel, &face_, "F2FACE  ", &end, &value, "SNIPED  ", &one, &one, &one, &ier, 8, 8), 0);

    EXPECT_EQ(ship::point_handed(kModel, face_), (ship::Vector3{1, 2, 3}));
    ASSERT_TRUE(ship::limit_line(kModel, face_));
    EXPECT_EQ((*ship::limit_line(kModel, face_))[1], (ship::Vector3{5, 0, 0}));
    ASSERT_EQ(ship::parts_moved().size(), 1u);
    EXPECT_EQ(ship::parts_moved()[0].values[10], 20.0);
    EXPECT_EQ(ship::parts_moved()[0].options, std::vector<std::string>{"NO TRANS PHS_LNK"});
    ASSERT_EQ(ship::ends_reapplied().size(), 1u);
    // The word was passed padded to 8 characters and is kept without its trailing blanks.
    EXPECT_EQ(ship::ends_reapplied()[0].end_word, "SNIPED");
    EXPECT_EQ(ship::ends_reapplied()[0].word, 7);

    // Goes back to the checkpoint taken in SetUp. All four kinds of change must go, though each is
    // kept in a different place by the ship services.
    objects::rollback();
    EXPECT_FALSE(ship::point_handed(kModel, face_));
    EXPECT_FALSE(ship::limit_line(kModel, face_));
    EXPECT_TRUE(ship::parts_moved().empty());
    EXPECT_TRUE(ship::ends_reapplied().empty());
    gusend(&options, &ier);
}

TEST_F(FaceUpdates, BadArgumentsAreRefused) {
    int ier = -1;
    const int one = 1, three = 3, missing = face_ + 1000, edge = line({0, 0, 0}, {5, 0, 0});
    // End 3 is refused where end 2 was accepted in the test above. The face is valid here, so the
    // error is about the value and not the object.
    EXPECT_EQ(sh2xmop2(&kModel, &face_, "F2FACE  ", &three, &one, "SNIPED  ", &one, &one, &one, &ier, 8, 8), 1);
    EXPECT_EQ(ier, host::model::err::kBadValue);
    EXPECT_EQ(sh2xmop2(&kModel, &missing, "F2FACE  ", &one, &one, "SNIPED  ", &one, &one, &one, &ier, 8, 8), 1);
    EXPECT_EQ(ier, objects::err::kNoSuchObject);
    // A limit takes a line only.
    // The plane record of z = 0.
    const double plane[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0};
    int p = 0;
    ASSERT_EQ(giwpln(&kModel, plane, &p, &ier), 0);
    EXPECT_EQ(gj7mlimg(&kModel, &face_, "F2FACE  ", &p, &ier, 8), 1);
    EXPECT_EQ(ier, host::model::err::kWrongKind);
    EXPECT_EQ(gj7mlimg(&kModel, &missing, "F2FACE  ", &edge, &ier, 8), 1);
    // None of the refused calls may leave a change behind, as a later roll-back or commit would
    // act on it.
    EXPECT_EQ(objects::pending_changes(), 0u);
}

}  // namespace
