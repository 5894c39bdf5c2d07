// A member's profile changed to a section's contour, or rebuilt from it: the swept solid takes the
// new curves, a moved profile axis goes back to the origin, the member follows the section.
#include <array>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/kernel/parametric_solids.h"
#include "host/model/axis_systems.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/section_library.h"
#include "host/objects/representation.h"
#include "host/ship/member_sections.h"
#include "host/ship/member_services.h"
#include "host/ship/pillar_services.h"
#include "host/ship/ship_services.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"
#include "hulparts/tests/model_geometry.h"

namespace hulfreep_test {
namespace {

namespace solids = host::kernel::solids;
namespace hm = host::model;

const host::Bound<int(const int*, const int*, const int*, int*)> sh2rspf{"HULFREEP", "SH2RSPF"};
const host::Bound<int(const int*, const int*, const int*, int*)> sh2cpsf{"HULFREEP", "SH2CPSF"};
// The trailing size_t is the length of the character argument and comes after all the other
// arguments; the calls below pass 8 with the blank-padded "CHGPROF ".
const host::Bound<int(const int*, const int*, const char*, const int*, const int*, int*, int*, std::size_t)> sh2prcn{
    "HULFREEP", "SH2PRCN"};

// Used both as the member's PLACEM value and as the key of the sections' reference offsets, so
// that the offsets belong to the member's own placement.
constexpr int kPlacement = 2;

// SetUp leaves the handles of the starting state in the fields; the helpers compare the solid's
// present sweep with them, so profile and axis keep naming the old elements after a change.
class ProfileChange : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        objects::define_class("F8T", "F8MEMPHY");
        objects::define_class("F8L", "F8MEMPHY");
        member = object("F8T", "DECK 2 T1");
        section = object("F8T", "T 200X100");
        angle = object("F8L", "L 100X10");
        // The member and its section read each other under the member's class.
        objects::link({kModel, member}, "F8T", "", {kModel, section});
        objects::link({kModel, section}, "F8T", "", {kModel, member});
        host::ship::set_member_attribute(kModel, member, "PLACEM", kPlacement);
        // The T and the angle get equal contours and offsets, so expect_new_profile holds
        // whichever of them the member is changed to.
        for (int s : {section, angle}) {
            const int data = element(2);
            host::ship::set_related_elements(kModel, s, "F8T", {data});
            host::ship::set_contour_points(kModel, data, 1, {{0, 0}, {100, 0}, {100, 10}, {0, 10}});
            host::ship::set_reference_offsets(kModel, data, kPlacement, 5.0, -3.0);
        }
        // The second text is the designation: the library is searched for it, and the rebuilt
        // solid is named by it.
        host::ship::set_section_texts(kModel, section, "TEE", "T 200 X 100");
        host::ship::set_section_texts(kModel, angle, "ANGLE", "L 100 X 10");
        // The member: a profile line swept along x, its profile axis off the origin.
        auto& m = *hm::slot(kModel);
        const double a[3] = {0, 0, 0}, b[3] = {1000, 0, 0}, c[3] = {0, 100, 0};
        ASSERT_EQ(hm::make_line(m, a, 1, b, 1, &spine), 0);
        ASSERT_EQ(hm::make_line(m, a, 1, c, 1, &profile), 0);
        // The origin is off zero on purpose: with an axis already at (0, 0, 0),
        // expect_axis_at_origin could not tell a moved axis from an untouched one.
        const double origin[3] = {7, -2, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        int ier = 0;
        const int zero = 0;
        ASSERT_EQ(gcwaxs(&kModel, origin, x, y, &zero, &axis, &ier), 0);
        ASSERT_EQ(solids::make_solid(kModel, &solid), 0);
        std::array<int, 2> faces{};
        ASSERT_EQ(solids::add_swept(kModel, solid, profile, &faces), 0);
        ASSERT_EQ(solids::set_sweep(kModel, solid, faces[0], {spine}, axis), 0);
        host::ship::set_geometry_word(kModel, member, solid);
        // The starting state is fixed here; the failure test expects a rollback to bring the
        // object layer back to it.
        objects::checkpoint();
    }
    const solids::Component& sweep() const { return solids::find(kModel, solid)->components.front(); }
    // The sweep starts with a single profile element and no curve list. Once a list is there its
    // first curve counts, so the same call serves before and after a change.
    int profile_now() const { return sweep().curves.empty() ? sweep().profile : sweep().curves.front(); }
    bool live(int e) const { return hm::record(*hm::slot(kModel), e) != nullptr; }
    // The error code is not looked at: a relation that leads nowhere is expected to read as 0,
    // which the rebuild test uses to see that the old link is gone.
    int section_of(const char* relation) {
        int related = 0, ier = 0;
        const host::Name8 name(relation);
        gj0rrr(&kModel, &member, name.data(), &related, &ier, name.size());
        return related;
    }
    std::string class_of(int object) { return objects::find({kModel, object})->cls; }
    // The new profile's first line starts at the contour's first point moved by the offsets.
    void expect_new_profile() {
        // A failed ASSERT in this helper ends the helper only; the calling test goes on with its
        // next check.
        const int p = profile_now();
        ASSERT_NE(p, profile);
        ASSERT_TRUE(live(p));
        const hm::Word* r = hm::record(*hm::slot(kModel), p);
        ASSERT_EQ(hm::header(r).type, hm::kind::kCompositeCurve);
        // Word 0 of a composite's block is the number of its curves and the curves follow, so word
        // 1 is the first line.
        const int first = hm::get32(hm::block(r)[1], 0);
        int count = 8, ier = 0;
        double v[8] = {};
        ASSERT_EQ(girma2(&kModel, &first, &count, v, &ier), 0);
        // A line is read as a base point v[5], v[6], a direction v[2], v[3] and a start parameter
        // v[0]. The offsets are subtracted: contour point (0, 0) with offsets (5, -3) gives (-5,
        // 3).
        EXPECT_NEAR(v[5] + v[0] * v[2], -5.0, 1e-12);
        EXPECT_NEAR(v[6] + v[0] * v[3], 3.0, 1e-12);
        EXPECT_FALSE(live(profile));
    }
    void expect_axis_at_origin() {
        ASSERT_NE(sweep().axis, axis);
        EXPECT_FALSE(live(axis));
        unsigned char words[96];
        const int len = 12;
        int ier = 0, a = sweep().axis;
        ASSERT_EQ(girmat(&kModel, &a, &len, words, &ier), 0);
        double m[12];
        // The axis system comes as twelve big-endian doubles, 96 bytes in all, and must be
        // converted before comparing. Values 9 to 11 are the origin; 0 and 4 show that the x and y
        // directions were kept while it moved.
        for (std::size_t k = 0; k < 12; ++k) m[k] = host::load_be_f64(words + 8 * k);
        for (int k : {9, 10, 11}) EXPECT_EQ(m[k], 0.0);
        EXPECT_EQ(m[0], 1.0);
        EXPECT_EQ(m[4], 1.0);
    }
    int member = 0, section = 0, angle = 0, spine = 0, profile = 0, axis = 0, solid = 0;
};

TEST_F(ProfileChange, TheRebuildTakesTheHostsContourAndFollowsTheSection) {
    struct Case {
        const char* name;
        bool other_class;
    };
    for (const Case c : {Case{"same class", false}, Case{"another class", true}}) {
        SCOPED_TRACE(c.name);
        // The framework sets the fixture up once per test, not per case. The change erases the old
        // profile and axis, so each case needs a new member.
        TearDown();
        SetUp();
        const int target = c.other_class ? angle : section;
        int ier = -1;
        ASSERT_EQ(sh2rspf(&kModel, &member, &target, &ier), 0) << ier;
        EXPECT_EQ(ier, 0);
        expect_new_profile();
        expect_axis_at_origin();
        EXPECT_TRUE(solids::find(kModel, solid)->evaluated);
        EXPECT_EQ(class_of(member), c.other_class ? "F8L" : "F8T");
        EXPECT_EQ(section_of(c.other_class ? "F8L" : "F8T"), target);
        // After a change of class the link under the old class must be gone, or the member would
        // have two sections.
        if (c.other_class) {
            EXPECT_EQ(section_of("F8T"), 0);
        }
        EXPECT_EQ(solids::find(kModel, solid)->name, c.other_class ? "L 100 X 10" : "T 200 X 100");
    }
}

TEST_F(ProfileChange, ANewSectionWithoutALibraryTakesTheHostsContour) {
    int status = -1, ier = -1, cmptee = 0;
    // The section is given here, so the change goes through although no library is declared;
    // status 1 still reports that. With no section given, the same status goes with an unchanged
    // member.
    ASSERT_EQ(sh2prcn(&kModel, &member, "CHGPROF ", &cmptee, &angle, &status, &ier, 8), 0) << ier;
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ier, 0);
    expect_new_profile();
    expect_axis_at_origin();
    EXPECT_EQ(class_of(member), "F8L");
    EXPECT_EQ(section_of("F8L"), angle);
}

// Without a new section, a library that is refused, lacks the designation or cannot give its
// section changes nothing.
TEST_F(ProfileChange, TheOwnSectionMissingFromTheLibraryChangesNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> sections;  // none: no library
        int status;
    };
    // The designation sought is "T 200 X 100". The second list lacks it, giving 3; the third names
    // it but declares no contents for it, giving 4.
    const Case cases[] = {{"no library", {}, 1},
                          {"designation missing", {"T 300 X 150", "L 100 X 10"}, 3},
                          {"section unreadable", {"T 300 X 150", "T 200 X 100"}, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the library declared for one case would still be there for the next.
        host::model::reset_libraries();
        if (!c.sections.empty()) host::model::declare_library("CHGPROF", "section", c.sections);
        const int before = hulparts_test::live_elements();
        const std::string layer = objects::print();
        int status = -1, ier = -1, cmptee = 0, none = 0;
        ASSERT_EQ(sh2prcn(&kModel, &member, "CHGPROF ", &cmptee, &none, &status, &ier, 8), 0) << ier;
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(profile_now(), profile);
        EXPECT_EQ(sweep().axis, axis);
        EXPECT_EQ(hulparts_test::live_elements(), before);
        EXPECT_EQ(objects::print(), layer);
    }
}

TEST_F(ProfileChange, TheEntryWithoutDeclarationsUsesTheDefaultLibrary) {
    host::model::declare_library("CHGPROF", "section", {});
    int ier = -1, none = 0;
    // This entry takes no library name, so the recorded host calls are the only evidence of which
    // library it opens. The journal is emptied first so that calls made by SetUp do not count.
    host::journal::reset();
    host::journal::record(true);
    ASSERT_EQ(sh2cpsf(&kModel, &member, &none, &ier), 0) << ier;
    bool asked = false;
    for (const auto& call : host::journal::calls()) asked |= call.routine == "GILIBR" && call.key == "CHGPROF";
    EXPECT_TRUE(asked);
    EXPECT_EQ(profile_now(), profile);
}

// A failing host call leaves the member, its section links and its solid as they were once the
// caller rolls the object layer back; one whose failure the change takes as an answer still
// changes the profile.
TEST_F(ProfileChange, AFailingCallLeavesTheMemberAsItWas) {
    // Both entries are given the angle, a section of another class, so a failure can fall among
    // the class and link changes as well as the geometry.
    for (const bool rebuild : {true, false}) {
        SCOPED_TRACE(rebuild ? "rebuild" : "change");
        TearDown();
        SetUp();
        const std::string layer = objects::print();
        const int before = hulparts_test::live_elements();
        each_call_failing([&](const std::string& routine, int nth) {
            SCOPED_TRACE(routine + " " + std::to_string(nth));
            int ier = 0, status = 0, cmptee = 0;
            const int r = rebuild ? sh2rspf(&kModel, &member, &angle, &ier)
                                  : sh2prcn(&kModel, &member, "CHGPROF ", &cmptee, &angle, &status, &ier, 8);
            // Placed directly after the entry, ahead of the checks, as expect_new_profile makes
            // host calls of its own.
            call_made();
            if (r == 0) {
                // Succeeded: the first run, or a tolerated failure (the solid's name, a rebuild,
                // the clean-up, which then leaves a curve it cannot tell is free).
                if (routine.empty()) expect_new_profile();
                // Weaker than expect_new_profile, which also wants the old profile erased: a
                // tolerated failure of the clean-up may leave that curve alive.
                EXPECT_NE(profile_now(), profile);
                EXPECT_TRUE(live(profile_now()));
            } else {
                EXPECT_NE(ier, 0);
                // The rollback is for the object layer; the old profile, the old axis and the
                // unchanged element count show that the geometry is restored too. The next run can
                // therefore start without a new SetUp.
                objects::rollback();
                EXPECT_EQ(objects::print(), layer);
                EXPECT_EQ(profile_now(), profile);
                EXPECT_EQ(sweep().axis, axis);
                EXPECT_TRUE(live(profile));
                EXPECT_TRUE(live(axis));
                EXPECT_EQ(hulparts_test::live_elements(), before);
                return;
            }
            // Put the member back for the next run.
            TearDown();
            // The layer text and element count taken before the loop are compared in later runs
            // too, so SetUp has to produce the same state each time.
            SetUp();
        });
    }
}

}  // namespace
}  // namespace hulfreep_test
