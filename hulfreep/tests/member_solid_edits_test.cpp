// A free member's swept solid moved to another placement code, and lengthened or shortened at
// one end, through the body's inputs.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/kernel/declared.h"
#include "host/kernel/parametric_solids.h"
#include "host/model/axis_systems.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/free_parts.h"
#include "host/ship/member_sections.h"
#include "host/ship/member_services.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/ship_services.h"
#include "hulfreep/tests/ship_fixture.h"
#include "hulparts/tests/model_geometry.h"

namespace hulfreep_test {
namespace {

namespace solids = host::kernel::solids;
namespace hm = host::model;

// The routine is found by its module and name texts, so the argument list in the type must be kept
// in step with the routine by hand. The order is model, member, then the input values, with the
// error code written last.
const host::Bound<int(const int*, const int*, const int*, int*)> edit_sh2mpaf{"HULFREEP", "SH2MPAF"};
const host::Bound<int(const int*, const int*, const double*, const int*, int*)> edit_sh2mfpl{"HULFREEP", "SH2MFPL"};

// A member of section "T 200X100" placed by code 2, whose solid sweeps a profile line along a
// spine from (0, 0, 0) to (1000, 0, 0), its profile's axis at the origin (or off it).
class MemberSolidEdits : public ShipFixture {
protected:
    // Makes the member, its section and its solid but gives the sweep no spine yet. A test calls
    // give_axis before an edit, since the spine is set there together with the profile's axis.
    void SetUp() override {
        ShipFixture::SetUp();
        objects::define_class("F8T", "F8MEMPHY");
        objects::define_group("F8PLACEM", {{"NUMBER", objects::Type::kText, 2}});
        member = object("F8T", "DECK 2 T1");
        section = object("F8T", "T 200X100");
        objects::link({kModel, member}, "F8T", "", {kModel, section});
        // The placement is held twice: as the number 2 in the member's attribute, and below as the
        // text "02" in its F8PLACEM group. The tests read back the text.
        host::ship::set_member_attribute(kModel, member, "PLACEM", 2);
        int ier = 0, occurrence = 0;
        // The three eights at the end are the lengths of the group name, the field name and the
        // mode, which is why the shorter two are padded with blanks to eight characters. The text
        // "02" is passed without a length.
        ASSERT_EQ(gj0ami(&kModel, &member, "F8PLACEM", &occurrence, "NUMBER  ", "ADD     ", "02", &ier, 8, 8, 8), 0);
        const int data = element(2);
        host::ship::set_related_elements(kModel, section, "F8T", {data});
        // A move between the codes shifts the profile by the old offset less the new one: (5 - 50,
        // -3 - 10) = (-45, -13).
        host::ship::set_reference_offsets(kModel, data, 2, 5.0, -3.0);
        host::ship::set_reference_offsets(kModel, data, 5, 50.0, 10.0);
        auto& m = *hm::slot(kModel);
        const double a[3] = {0, 0, 0}, b[3] = {1000, 0, 0}, c[3] = {0, 100, 0};
        ASSERT_EQ(hm::make_line(m, a, 1, b, 1, &spine), 0);
        ASSERT_EQ(hm::make_line(m, a, 1, c, 1, &profile), 0);
        ASSERT_EQ(solids::make_solid(kModel, &solid), 0);
        std::array<int, 2> faces{};
        ASSERT_EQ(solids::add_swept(kModel, solid, profile, &faces), 0);
        host::ship::set_geometry_word(kModel, member, solid);
        objects::checkpoint();
    }
    // The profile's axis: at the origin, or off it.
    void give_axis(bool off) {
        // Off the origin means at (7, -2, 0). The directions are the same in both cases, so only
        // the axis's position tells them apart.
        const double origin[3] = {off ? 7.0 : 0.0, off ? -2.0 : 0.0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        int ier = 0;
        const int zero = 0;
        ASSERT_EQ(gcwaxs(&kModel, origin, x, y, &zero, &axis, &ier), 0);
        // The sweep is addressed by its first face, so its component is looked up before the spine
        // and axis are set on it.
        const solids::Component& s = sweep();
        ASSERT_EQ(solids::set_sweep(kModel, solid, s.faces[0], {spine}, axis), 0);
        // A second checkpoint after the one in SetUp, so that the state rolled back to already has
        // the spine and the axis.
        objects::checkpoint();
    }
    // Looks the solid up at each call, so a check after an edit sees the component as it then is.
    // The solid must exist and have a component.
    const solids::Component& sweep() const { return solids::find(kModel, solid)->components.front(); }
    // A component may hold its section as a list of curves or as a single profile; the list wins
    // when it has entries.
    int profile_now() const { return sweep().curves.empty() ? sweep().profile : sweep().curves.front(); }
    // An erased element has no record in the model, so a null record means it is gone.
    bool live(int e) const { return hm::record(*hm::slot(kModel), e) != nullptr; }
    // Reads the first occurrence of the group. A missing value gives an empty text, which differs
    // from every code the tests expect.
    std::string code() const {
        const auto v = objects::attribute({kModel, member}, "F8PLACEM", 1, "NUMBER");
        return v ? std::get<std::string>(*v) : "";
    }
    // The first point of a line.
    std::array<double, 3> start_of(int line) const {
        // The eight values are two limit parameters, a direction and a base point. The start is
        // the base point plus the first parameter times the direction.
        int count = 8, ier = 0;
        double v[8] = {};
        EXPECT_EQ(girma2(&kModel, &line, &count, v, &ier), 0);
        return {v[5] + v[0] * v[2], v[6] + v[0] * v[3], v[7] + v[0] * v[4]};
    }
    // These are element and object numbers of the current model; a TearDown and SetUp inside a
    // test gives them anew, so copies taken before it must not be used after it.
    int member = 0, section = 0, spine = 0, profile = 0, axis = 0, solid = 0;
};

TEST_F(MemberSolidEdits, ThePlacementMovesTheProfileByTheReferencePoints) {
    struct Case {
        const char* what;
        bool axis_off;
        int placement;
        std::array<double, 2> moved;  // the profile's start after the move
        const char* code;
    };
    const Case cases[] = {
        // From code 2 (5, -3) to code 5 (50, 10): by (-45, -13).
        {"to another code", false, 5, {-45, -13}, "05"},
        {"to its own code", false, 2, {0, 0}, "02"},
        // An axis off the origin: the profile stays, the axis goes back to the origin.
        {"axis off the origin", true, 5, {0, 0}, "05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once, so each case first clears that model and
        // builds its own. The last case's model is left for the framework's own TearDown.
        TearDown();
        SetUp();
        give_axis(c.axis_off);
        // Counted after give_axis, so the axis made for the case is part of the count that must
        // come out the same.
        const int before = hulparts_test::live_elements();
        int ier = -1;
        ASSERT_EQ(edit_sh2mpaf(&kModel, &member, &c.placement, &ier), 0) << ier;
        EXPECT_EQ(ier, 0);
        const int now = profile_now();
        // A new curve is expected even for the member's own code, where the move is (0, 0).
        ASSERT_NE(now, profile);
        EXPECT_FALSE(live(profile));
        const auto p = start_of(now);
        EXPECT_NEAR(p[0], c.moved[0], 1e-12);
        EXPECT_NEAR(p[1], c.moved[1], 1e-12);
        EXPECT_EQ(code(), c.code);
        EXPECT_TRUE(solids::find(kModel, solid)->evaluated);
        if (c.axis_off) {
            ASSERT_NE(sweep().axis, axis);
            EXPECT_FALSE(live(axis));
            // Twelve eight-byte reals with the high byte first, 96 bytes in all. The last three,
            // from byte 72 on, are the origin of the axis system.
            unsigned char words[96];
            const int len = 12;
            int a = sweep().axis;
            ASSERT_EQ(girmat(&kModel, &a, &len, words, &ier), 0);
            for (std::size_t k : {9u, 10u, 11u}) EXPECT_EQ(host::load_be_f64(words + 8 * k), 0.0);
        } else {
            // An axis already at the origin is kept as the same element, not replaced by an equal
            // one.
            EXPECT_EQ(sweep().axis, axis);
        }
        // One curve for another, and an axis for another: nothing left over.
        EXPECT_EQ(hulparts_test::live_elements(), before);
    }
}

TEST_F(MemberSolidEdits, ProfilesTheBodyRefusesStayAndTheCodeIsWritten) {
    give_axis(false);
    const int before = hulparts_test::live_elements();
    // With this call failing, the edit still returns 0 and clears the error: the profile is left
    // in place and only the placement code changes.
    host::journal::fail("GBMPPR", 3945, 1);
    const int five = 5;
    int ier = -1;
    ASSERT_EQ(edit_sh2mpaf(&kModel, &member, &five, &ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(profile_now(), profile);
    EXPECT_TRUE(live(profile));
    EXPECT_EQ(code(), "05");
    EXPECT_EQ(hulparts_test::live_elements(), before);
}

TEST_F(MemberSolidEdits, ACodeOfMoreThanTwoDigitsIsRefused) {
    give_axis(false);
    const int bad = 100;
    // Starts at 0 so that the error seen below must come from the call; tests that expect success
    // start at -1 for the same reason.
    int ier = 0;
    // The NUMBER field is two characters wide, so 100 cannot be written. The refusal must come
    // before the profile is moved.
    EXPECT_EQ(edit_sh2mpaf(&kModel, &member, &bad, &ier), 1);
    EXPECT_EQ(ier, hm::err::kBadValue);
    EXPECT_EQ(code(), "02");
    EXPECT_EQ(profile_now(), profile);
}

TEST_F(MemberSolidEdits, AFailingCallLeavesTheSolidAsItWas) {
    for (const bool off : {false, true}) {
        SCOPED_TRACE(off ? "axis off the origin" : "axis at the origin");
        TearDown();
        SetUp();
        give_axis(off);
        const int before = hulparts_test::live_elements();
        // The count and the printed objects are taken once for all the runs. They stay good after
        // a reset because SetUp and give_axis build the same member each time.
        const std::string layer = objects::print();
        each_call_failing([&](const std::string& routine, int nth) {
            SCOPED_TRACE(routine + " " + std::to_string(nth));
            const int five = 5;
            int ier = 0;
            const int r = edit_sh2mpaf(&kModel, &member, &five, &ier);
            // Told straight after the routine returns, before the checks and the reset make host
            // calls of their own.
            call_made();
            if (r == 0) {
                // The first run, or a failure taken as an answer: put the member back.
                TearDown();
                SetUp();
                give_axis(off);
                return;
            }
            EXPECT_NE(ier, 0);
            // The rollback comes before the comparisons: what is checked is that nothing of the
            // failed edit outlasts it.
            objects::rollback();
            EXPECT_EQ(objects::print(), layer);
            EXPECT_EQ(profile_now(), profile);
            EXPECT_EQ(sweep().axis, axis);
            EXPECT_EQ(hulparts_test::live_elements(), before);
        });
    }
}

// ---- length

class MemberLength : public MemberSolidEdits {
protected:
    // The end elements are declared after the base SetUp because their keys hold the member's
    // number.
    void SetUp() override {
        MemberSolidEdits::SetUp();
        give_axis(false);
        // End elements at (end 1, item 1) and (end 2, item 2): points at the spine's two ends; the
        // other two items are none.
        for (auto [end, item] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 1}, std::pair{2, 2}}) {
            host::kernel::Answer a;
            if (end == item) a.creates.push_back({1, 1, {}, {end == 1 ? 0.0 : 1000.0, 0, 0}});
            host::kernel::declare("GJ7FERP", host::kernel::key_of({member, end, item}), a);
        }
    }
    // The spine's two ends as they are now.
    std::array<std::array<double, 3>, 2> spine_ends() const {
        // Both limits come from one line record, base point plus parameter times direction. Which
        // end comes first depends on how the line was made, so callers compare the smaller and the
        // larger x.
        const int s = sweep().spines.front();
        int count = 8, ier = 0;
        double v[8] = {};
        EXPECT_EQ(girma2(&kModel, &s, &count, v, &ier), 0);
        std::array<std::array<double, 3>, 2> out{};
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < 3; ++i) out[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] = v[5 + i] + v[k] * v[2 + i];
        return out;
    }
    // A straight member whose extremities run the other way from its spine.
    void make_linear_reversed() {
        // Call it after SetUp, since the answers are keyed by the numbers of the current member
        // and spine.
        host::ship::ProfileDeclaration d;
        d.member_type = "LINEAR";
        host::ship::declare_profile(kModel, member, d);
        host::kernel::Answer ends;
        // The first extremity is at x 1000 and the second at x 0, so end 2 of the member falls on
        // the spine's start.
        ends.reals = {1000, 0, 0, 0, 0, 0};
        host::kernel::declare("GWREXT", host::kernel::key_of({member}), ends);
        // The spine's limit points, at its start (0, 0, 0) and its end (1000, 0, 0).
        host::kernel::Answer limits;
        limits.creates.push_back({1, 1, {}, {0, 0, 0}});
        limits.creates.push_back({1, 1, {}, {1000, 0, 0}});
        // The points get their numbers only when the call is answered, so made(1) and made(2)
        // refer to the first and second element created above.
        limits.ints = {host::kernel::made(1), host::kernel::made(2), 0, 0};
        host::kernel::declare("GSLIMP", host::kernel::key_of({spine, 0}), limits);
    }
};

// A positive length moves the end outward and a negative one inward. End 1 by -250 goes from x 0
// to 250; end 2 of the reversed member lies at x 0, so 100 takes it to -100.
TEST_F(MemberLength, TheSpineGrowsOrShrinksAtTheEndAsked) {
    struct Case {
        const char* what;
        bool linear_reversed;
        int end;
        double length;
        std::array<double, 2> xs;  // the spine's start and end x afterwards
    };
    const Case cases[] = {
        {"end 2 longer", false, 2, 100, {0, 1100}},
        {"end 1 shorter", false, 1, -250, {250, 1000}},
        // Its end 2 is at the spine's start.
        {"straight member, end 2 at the spine's start", true, 2, 100, {-100, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.linear_reversed) make_linear_reversed();
        const int before = hulparts_test::live_elements();
        int ier = -1;
        ASSERT_EQ(edit_sh2mfpl(&kModel, &member, &c.length, &c.end, &ier), 0) << ier;
        EXPECT_EQ(ier, 0);
        ASSERT_EQ(sweep().spines.size(), 1u);
        // The spine is not altered in place: a new curve takes over in the sweep and the old one
        // is erased, which keeps the element count level.
        EXPECT_NE(sweep().spines.front(), spine);
        EXPECT_FALSE(live(spine));
        const auto ends = spine_ends();
        EXPECT_NEAR(std::min(ends[0][0], ends[1][0]), c.xs[0], 1e-9);
        EXPECT_NEAR(std::max(ends[0][0], ends[1][0]), c.xs[1], 1e-9);
        EXPECT_TRUE(solids::find(kModel, solid)->evaluated);
        // The end elements went back to the member, and their saved copies went.
        const auto* record = host::ship::free_part(kModel, member);
        ASSERT_NE(record, nullptr);
        EXPECT_NE(record->end_cut[0], 0);
        EXPECT_NE(record->end_cut[1], 0);
        EXPECT_EQ(hulparts_test::live_elements(), before);
    }
}

TEST_F(MemberLength, AnEndOtherThanOneOrTwoIsRefused) {
    const double length = 10;
    const int end = 3;
    // The value 3 must be turned down with the spine still the original element.
    int ier = 0;
    EXPECT_EQ(edit_sh2mfpl(&kModel, &member, &length, &end, &ier), 1);
    EXPECT_EQ(ier, hm::err::kBadValue);
    EXPECT_EQ(sweep().spines.front(), spine);
}

TEST_F(MemberLength, AShorteningThatLeavesNoSpineIsRefused) {
    // The spine is 1000 long.
    for (const double length : {-1000.0, -1500.0}) {
        // Taking 1000 off leaves a spine of length zero, and 1500 would turn it round; both must
        // be refused.
        SCOPED_TRACE(length);
        const int before = hulparts_test::live_elements();
        // Lists are counted as well as elements, so a refusal that kept a work list open would
        // show here.
        const std::size_t lists = host::live_lists();
        const int end = 2;
        int ier = 0;
        EXPECT_EQ(edit_sh2mfpl(&kModel, &member, &length, &end, &ier), 1);
        EXPECT_NE(ier, 0);
        EXPECT_EQ(sweep().spines.front(), spine);
        EXPECT_TRUE(live(spine));
        EXPECT_EQ(hulparts_test::live_elements(), before);
        EXPECT_EQ(host::live_lists(), lists);
    }
}

// There is no rollback here, unlike in the placement test, so the routine itself has to leave the
// old spine in the sweep and erase what it made.
TEST_F(MemberLength, AFailingCallLeavesTheSpine) {
    const int before = hulparts_test::live_elements();
    each_call_failing([&](const std::string& routine, int nth) {
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        const double length = 100;
        const int end = 2;
        int ier = 0;
        const int r = edit_sh2mfpl(&kModel, &member, &length, &end, &ier);
        call_made();
        // A run that succeeded has replaced the spine, so the member is rebuilt before the next
        // call is made to fail.
        if (r == 0) {
            TearDown();
            SetUp();
            return;
        }
        EXPECT_NE(ier, 0);
        EXPECT_EQ(sweep().spines.front(), spine);
        EXPECT_TRUE(live(spine));
        EXPECT_EQ(hulparts_test::live_elements(), before);
    });
}

}  // namespace
}  // namespace hulfreep_test
