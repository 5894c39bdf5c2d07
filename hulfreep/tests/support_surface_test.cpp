// The surface that carries the deck's stiffener: swept from its trace, through its origin, its
// normal along the member's first axis for a straight trace; nothing of the way left behind.
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/declared.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/ship/face_updates.h"
#include "host/ship/member_sections.h"
#include "host/ship/member_services.h"
#include "host/ship/profile_cutouts.h"
#include "hulfreep/tests/ship_fixture.h"
#include "hulparts/tests/model_geometry.h"

namespace hulfreep_test {
namespace {

inline const host::Bound<int(const int*, const int*, int*, int*, int*)> gj7bsup{"HULFREEP", "GJ7BSUP"};

class MemberSupport : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        objects::define_class("F2SECTN");
        const int section = object("F2SECTN");
        objects::link({kModel, stiffener}, "F8MEMPHY", "", {kModel, section});
        host::ship::set_keyword(kModel, section, "D", 300.0);
        host::ship::set_related_elements(kModel, section, "F8MEMPHY", {element(17)});
        // The stiffener runs along x on the deck's plane z = 0.
        const double a[3] = {0, 0, 0}, b[3] = {1000, 0, 0};
        const int one = 1;
        int ier = 0;
        ASSERT_EQ(gcwln(&kModel, a, &one, b, &one, &trace, &ier), 0);
        const double deck_plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        ASSERT_EQ(giwpln(&kModel, host::model::plane_record(host::model::origin_then_axes(deck_plane)).data(), &deck_plane_element, &ier), 0);
        fresh_answers();
        objects::checkpoint();
    }
    // The trace alone declared: an answer once played stays for the next call, so each call of a
    // test declares its own twist afterwards.
    void fresh_answers() {
        host::kernel::reset();
        host::kernel::Answer t;
        t.ints = {trace};
        host::kernel::declare("GJ7WPT", std::to_string(stiffener), t);
    }
    // The stiffener placed at an origin with its first axis; twisted, with the deck's plane as its
    // base surface (a fresh copy for each call, which the call erases).
    void place(const std::array<double, 3>& origin, const std::array<double, 3>& first, bool twisted = true) {
        host::ship::CurvedLocation l;
        l.points = {origin[0], origin[1], origin[2], first[0], first[1], first[2]};
        l.first = {1, 0, 0};  // along the trace: its cross product with the normal lies in the deck
        l.second = {0, 0, 1};
        host::ship::set_curved_location(kModel, stiffener, l);
        fresh_answers();
        if (!twisted) return;
        host::ship::set_twisted(kModel, stiffener);
        twist_base();
    }
    // A twist mark and base (the deck's plane) made ahead, and declared for the next call.
    std::pair<int, int> make_twist() {
        const double deck_plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        const double p[3] = {0, 0, 0};
        int ier = 0, base = 0, mark = 0;
        EXPECT_EQ(giwpln(&kModel, host::model::plane_record(host::model::origin_then_axes(deck_plane)).data(), &base, &ier), 0);
        EXPECT_EQ(giwpt(&kModel, p, &mark, &ier), 0);
        return {mark, base};
    }
    static void declare_twist(std::pair<int, int> twist) {
        host::kernel::Answer a;
        a.ints = {twist.first, twist.second};
        host::kernel::declare("SH2CTWT", std::to_string(stiffener_of_fixture), a);
    }
    void twist_base() {
        stiffener_of_fixture = stiffener;
        declare_twist(make_twist());
    }
    inline static int stiffener_of_fixture = 0;
    struct Result {
        int failed = 0, support = 0, made = 0, ier = 0;
    };
    Result run() {
        Result r;
        r.made = -7;
        r.support = -7;
        r.ier = -1;
        r.failed = gj7bsup(&kModel, &stiffener, &r.support, &r.made, &r.ier);
        return r;
    }
    static std::array<double, 3> normal_of(int plane) {
        std::array<double, 3> point{}, normal{};
        int ier = 0;
        EXPECT_EQ(ysirpl(&plane, point.data(), normal.data(), &ier), 0);
        return normal;
    }
    int trace = 0, deck_plane_element = 0;
};

TEST_F(MemberSupport, TheSupportFacesAlongTheMembersFirstAxis) {
    struct Case {
        std::array<double, 3> origin, first;
        int projections;  // beyond those of the first case
    };
    const Case cases[] = {
        {{500, 0, 0}, {0, 1, 0}, 0},
        {{500, 0, 0}, {0, -1, 0}, 0},
        // An origin off the support is brought onto it.
        {{500, 40, 0}, {0, 1, 0}, 1},
    };
    int first_projections = -1;
    for (const Case& c : cases) {
        place(c.origin, c.first);
        const int before = hulparts_test::live_elements();
        host::journal::record(true);
        const Result r = run();
        if (first_projections < 0) first_projections = host::journal::count("YPREVA");
        const int projections = host::journal::count("YPREVA") - first_projections;
        EXPECT_EQ(r.failed, 0) << c.origin[1] << " " << c.first[1];
        EXPECT_EQ(r.ier, 0);
        host::journal::reset();
        ASSERT_NE(r.support, 0);
        EXPECT_EQ(r.made, 1);
        // The support is the only element the call leaves; the twist elements it was given go.
        EXPECT_EQ(hulparts_test::live_elements(), before + 1 - 2);
        const auto n = normal_of(r.support);
        EXPECT_NEAR(n[0] * c.first[0] + n[1] * c.first[1] + n[2] * c.first[2], 1.0, 1e-12) << c.first[1];
        // It passes through the trace.
        double d = 0, parameters[2] = {};
        int indices[2] = {}, ier = 0;
        const double on_trace[3] = {250, 0, 0};
        ASSERT_EQ(wsddow(on_trace, &r.support, &d, indices, parameters, &ier), 0);
        EXPECT_NEAR(d, 0.0, 1e-9);
        EXPECT_EQ(projections, c.projections) << c.origin[1];
        int e = 0;
        gieras(&kModel, &r.support, &e);
    }
}

TEST_F(MemberSupport, NoSupportForALinearMemberOrOneWithoutABaseSurface) {
    struct Case {
        const char* what;
        bool linear, twisted;
    };
    const Case cases[] = {
        // Not twisted: the base is the plane of the trace, and a straight trace lies in none.
        {"straight trace", false, false},
        {"linear", true, true},
    };
    for (const Case& c : cases) {
        host::ship::ProfileDeclaration p;
        p.member_type = c.linear ? "LINEAR" : "CURVED";
        host::ship::declare_profile(kModel, stiffener, p);
        host::ship::set_end_points(kModel, stiffener, {0, 0, 0}, {1000, 0, 0});
        place({500, 0, 0}, {0, 1, 0}, c.twisted);
        const int before = hulparts_test::live_elements();
        const Result r = run();
        EXPECT_EQ(r.failed, 0) << c.what;
        EXPECT_EQ(r.ier, 0) << c.what;
        EXPECT_EQ(r.support, 0) << c.what;
        EXPECT_EQ(r.made, -7) << c.what;
        EXPECT_EQ(host::pending_error(), 0) << c.what;
        // Nothing made stays; the twist elements declared for the twisted case are not asked for.
        EXPECT_EQ(hulparts_test::live_elements(), before) << c.what;
    }
}

TEST_F(MemberSupport, AFailingCallLeavesNoSupportAndNothingMade) {
    place({500, 40, 0}, {0, -1, 0});
    std::vector<std::pair<int, int>> twists;
    for (int i = 0; i < 200; ++i) twists.push_back(make_twist());
    std::size_t next = 0;
    each_call_failing([&](const std::string& failing, int nth) {
        fresh_answers();
        ASSERT_LT(next, twists.size());
        declare_twist(twists[next++]);
        const int before = hulparts_test::live_elements();
        const Result r = run();
        call_made();
        // Erasures only tidy up, and the location only places the support.
        const bool tolerated = failing.empty() || failing == "J70BLOC" || failing == "GJ7ERAS" || failing == "GIERAS" ||
                               failing == "GJ0RJO";
        if (!r.failed) {
            EXPECT_TRUE(tolerated) << failing << " " << nth;
            EXPECT_EQ(r.made, 1);
            int s = r.support, e = 0;
            EXPECT_NE(s, 0);
            gieras(&kModel, &s, &e);
            return;
        }
        EXPECT_EQ(r.ier, 9100) << failing << " " << nth;
        EXPECT_EQ(r.support, 0) << failing << " " << nth;
        EXPECT_EQ(r.made, -7) << failing << " " << nth;
        EXPECT_LE(hulparts_test::live_elements(), before) << failing << " " << nth;
        EXPECT_EQ(host::objects::pending_changes(), 0u) << failing << " " << nth;
    });
}

}  // namespace
}  // namespace hulfreep_test
