// The frame of a curved member at its start (sh2stci) and its section frame (sh2stcm).
#include <array>
#include <cmath>
#include <string>

#include "host/model/skins.h"
#include "host/errors/errors.h"
#include "host/lists/storage.h"
#include "host/model/definition_values.h"
#include "host/model/layout.h"
#include "host/model/routines.h"
#include "host/ship/member_sections.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

using Vec = std::array<double, 3>;
constexpr double kPi = 3.141592653589793;

class MemberFrames : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        // The stiffener's section: a section object under the stiffener's class, its element and
        // the data element holding two contours.
        objects::define_class("F2SECTN");
        const int section = object("F2SECTN");
        objects::link({kModel, stiffener}, "F8MEMPHY", "", {kModel, section});
        const int element = HostFixture::element(17);
        host::model::Word count{};
        host::model::set32(count, 0, 2);
        ASSERT_EQ(host::model::add_element(*host::model::slot(kModel), 17, 1, {&count, 1}, &data), 0);
        host::ship::set_related_elements(kModel, section, "F8MEMPHY", {element});
        host::ship::set_section_data(kModel, element, data);
        host::ship::set_contour_points(kModel, data, 1, {{-50, 0}, {50, 0}, {50, 300}});
        host::ship::set_contour_points(kModel, data, 2, {{-5, 10}, {5, 290}});
        // The deck's plane, z = 0.
        const double plane_values[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        int ier = 0;
        ASSERT_EQ(giwpln(&kModel, host::model::plane_record(host::model::origin_then_axes(plane_values)).data(), &plane, &ier), 0);
    }
    // A contour line through the origin at an angle phi in the deck's plane.
    int line_at(double phi) {
        const double a[3] = {0, 0, 0}, b[3] = {1000 * std::cos(phi), 1000 * std::sin(phi), 0};
        int l = 0;
        EXPECT_EQ(host::model::make_line(*host::model::slot(kModel), a, 1, b, 1, &l), 0);
        return l;
    }
    int frame_of(double phi, double angle, std::array<Vec, 3>* v, int* ier, int reflection = 0) {
        const int curve = line_at(phi);
        const double start[3] = {200 * std::cos(phi), 200 * std::sin(phi), 0};
        const int placement = 1;
        return sh2stci(&kModel, &stiffener, &curve, &plane, &placement, &angle, &reflection, start, (*v)[0].data(),
                       (*v)[1].data(), (*v)[2].data(), ier);
    }
    int axis() { return static_cast<int>(host::model::slot(kModel)->g(host::model::ges::kAxis)); }
    int data = 0, plane = 0;
};

TEST_F(MemberFrames, SectionFrameTurnsItsAxesByTheOrientation) {
    for (double a : {0.0, kPi / 6, -2.0, kPi}) {
        SCOPED_TRACE(a);
        double frame[12];
        int ier = -1, reflection = 1, placement = 3, curve = 0;
        ASSERT_EQ(sh2stcm(&kModel, &stiffener, &curve, &plane, &placement, &a, &reflection, frame, &ier), 0);
        EXPECT_EQ(ier, 0);
        const double want[12] = {std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0, 0, 0, 1, 0, 0, 0};
        for (int k = 0; k < 12; ++k) EXPECT_NEAR(frame[k], want[k], 1e-15) << k;
        // The translation is zero, not merely small.
        for (int k = 9; k < 12; ++k) EXPECT_EQ(frame[k], 0.0);
    }
}

TEST_F(MemberFrames, MemberFrameIsTheContourFrameTurnedByTheOrientation) {
    // Along a line at phi in the plane, turned by a: the vectors are the rows of the rotation by
    // phi + a about the plane's normal.
    struct Case {
        double phi, a;
    };
    for (const Case c : {Case{0, 0}, Case{0, kPi / 2}, Case{kPi / 3, 0}, Case{kPi / 4, -kPi / 6}, Case{2.5, 1.0}}) {
        SCOPED_TRACE(std::to_string(c.phi) + " " + std::to_string(c.a));
        std::array<Vec, 3> v{};
        int ier = -1;
        ASSERT_EQ(frame_of(c.phi, c.a, &v, &ier), 0);
        EXPECT_EQ(ier, 0);
        const double th = c.phi + c.a;
        const std::array<Vec, 3> want{Vec{std::cos(th), -std::sin(th), 0}, Vec{std::sin(th), std::cos(th), 0},
                                      Vec{0, 0, 1}};
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(v[i][k], want[i][k], 1e-15) << i << " " << k;
    }
}

TEST_F(MemberFrames, AxisSystemOneIsCurrentAfterwardsAndTheLocalElementIsGone) {
    int ier = 0;
    const int other = 5;
    gicaxm(&kModel, &other, &ier);
    ASSERT_EQ(axis(), 5);
    const int before = host::model::slot(kModel)->elements();
    std::array<Vec, 3> v{};
    ASSERT_EQ(frame_of(0.3, 0.2, &v, &ier), 0);
    EXPECT_EQ(axis(), 1);
    // The line of the call stays, the local element made after it does not.
    const auto* m = host::model::slot(kModel);
    EXPECT_NE(host::model::record(*m, before + 1), nullptr);
    for (int e = before + 2; e <= m->elements(); ++e) EXPECT_EQ(host::model::record(*m, e), nullptr) << e;
}

TEST_F(MemberFrames, FailureAtEachCallFailsWithItsErrorAndPutsAxisOneBack) {
    each_call_failing([&](const std::string& routine, int) {
        int ier = -1;
        host::model::slot(kModel)->set_g(host::model::ges::kAxis, 5);
        const int curve = line_at(0.7);
        const int before = host::model::slot(kModel)->elements();
        const std::size_t tables = host::live_tables();
        const double start[3] = {0, 0, 0}, angle = 0.4;
        const int placement = 1, reflection = 0;
        std::array<Vec, 3> v{};
        ier = -1;
        const int r = sh2stci(&kModel, &stiffener, &curve, &plane, &placement, &angle, &reflection, start,
                              v[0].data(), v[1].data(), v[2].data(), &ier);
        call_made();
        if (routine.empty()) {
            EXPECT_EQ(r, 0);
        } else {
            EXPECT_NE(r, 0) << routine;
            EXPECT_EQ(ier, 9100) << routine;
        }
        // A release told to fail keeps its array; the axis put back at the end told to fail
        // stays as it was.
        if (routine != "GIARES") {
            EXPECT_EQ(host::live_tables(), tables) << routine;
        }
        if (routine != "GICAXM") {
            EXPECT_EQ(axis(), 1) << routine;
        }
        const auto* m = host::model::slot(kModel);
        for (int e = before + 1; e <= m->elements(); ++e)
            if (routine != "GIERAS") {
                EXPECT_EQ(host::model::record(*m, e), nullptr) << routine << " " << e;
            }
    });
}

TEST_F(MemberFrames, FailureWithdrawnByTheHostIsSuccess) {
    host::set_withdraw_errors(true);
    host::journal::fail("SHARPT", 9100);
    double frame[12];
    int ier = -1, reflection = 0, placement = 1, curve = 0;
    const double a = 0;
    EXPECT_EQ(sh2stcm(&kModel, &stiffener, &curve, &plane, &placement, &a, &reflection, frame, &ier), 0);
    EXPECT_EQ(ier, 0);
    host::set_withdraw_errors(false);
}

TEST_F(MemberFrames, MemberWithoutSectionDataFails) {
    double frame[12];
    int ier = 0, reflection = 0, placement = 1, curve = 0;
    const double a = 0;
    // The bracket has no section object.
    EXPECT_NE(sh2stcm(&kModel, &bracket, &curve, &plane, &placement, &a, &reflection, frame, &ier), 0);
    EXPECT_NE(ier, 0);
}

}  // namespace
}  // namespace hulfreep_test
