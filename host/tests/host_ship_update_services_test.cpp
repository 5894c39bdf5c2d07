// The ship services of the part update: a plate's sketch, a member end's automatic cut, a
// sketch's segments on a new contour, a plane at an offset from a reference, a member's section
// text and a member's end operation done again.
#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/face_services.h"
#include "host/ship/face_updates.h"
#include "host/ship/member_services.h"
#include "host/ship/ship_services.h"
#include "host/ship/update_services.h"
#include "host/tests/ship_host_fixture.h"

namespace {

namespace hk = host::kernel;

// Each test has a plate and a member, created before the checkpoint, so a rollback within a test
// drops what the test did and keeps both. The declared answers are emptied before and after, as
// they outlive the fixture.
class UpdateServices : public ShipHostTest {
  protected:
    static constexpr int kModel = 1;
    void SetUp() override {
        ShipHostTest::SetUp();
        host::journal::reset();
        hk::reset();
        // J7UNSPRF is the class of the planes sh2lts makes; the other two are those of the plate
        // and the member created next.
        for (const char* c : {"F2BPLATE", "F8MEMPHY", "J7UNSPRF"}) host::objects::define_class(c);
        int ier = 0;
        plate_ = host::objects::create(kModel, "F2BPLATE", &ier);
        member_ = host::objects::create(kModel, "F8MEMPHY", &ier);
        host::objects::checkpoint();
    }
    void TearDown() override {
        hk::reset();
        ShipHostTest::TearDown();
    }
    static int stack_of(const std::vector<int>& words) {
        int s = 0, ier = 0;
        EXPECT_EQ(host::new_handle_list(words, &s, &ier), 0);
        return s;
    }
    int plate_ = 0, member_ = 0;
};

TEST_F(UpdateServices, ASketchIsToldWithItsWords) {
    host::ship::set_sketch(kModel, plate_, 3, 4);
    // The member has no sketch declared, which is no error: the call still returns 0, with the
    // flag and both words at 0. Starting from -1 shows that they are written.
    for (int part : {plate_, member_}) {
        int flag = -1, w1 = -1, w2 = -1, ier = -1;
        ASSERT_EQ(sh2rskd(&kModel, &part, &flag, &w1, &w2, &ier), 0);
        EXPECT_EQ(ier, 0);
        const bool sketched = part == plate_;
        EXPECT_EQ(flag, sketched ? 1 : 0);
        EXPECT_EQ(w1, sketched ? 3 : 0);
        EXPECT_EQ(w2, sketched ? 4 : 0);
    }
}

TEST_F(UpdateServices, AnAutomaticCutMakesTheGeometryDeclaredForTheEnd) {
    hk::Answer cut;
    cut.creates.push_back({2, 1, {0, 0}});
    // The answer is keyed by member and end, so it holds for end 2 only. End 1 is accepted but has
    // no answer, and returns 0 with geometry 0. End 3 is refused with a code in ier, and its
    // geometry is 0 too.
    hk::declare("SH2CUTB", hk::key_of({member_, 2}), cut);
    const int one = 1, zero = 0;
    struct Case {
        int end;
        bool made;
        int result;
    };
    for (const Case& c : {Case{1, false, 0}, Case{2, true, 0}, Case{3, false, 1}}) {
        int geometry = -1, ier = 0;
        EXPECT_EQ(sh2cutb(&kModel, &member_, &c.end, &one, &zero, &geometry, &ier), c.result) << c.end;
        EXPECT_EQ(geometry != 0, c.made) << c.end;
        EXPECT_EQ(ier != 0, c.result != 0) << c.end;
    }
}

TEST_F(UpdateServices, ASketchsSegmentsFollowTheCurvesGivenUntilRolledBack) {
    // A curve of 0 keeps its place: the segments read back are {21, 0}, as many as there are
    // edges.
    int edges = stack_of({11, 12}), curves = stack_of({21, 0}), ier = 0;
    const int none = 0;
    ASSERT_EQ(sh2upds(&kModel, &plate_, &none, &none, &edges, &curves, &ier), 0);
    EXPECT_EQ(host::ship::sketch_segments(kModel, plate_), (std::vector<int>{21, 0}));
    // Goes back to the checkpoint made in SetUp, before the plate had segments.
    host::objects::rollback();
    EXPECT_TRUE(host::ship::sketch_segments(kModel, plate_).empty());
    // A part that is not there is refused.
    const int missing = plate_ + 100;
    EXPECT_EQ(sh2upds(&kModel, &missing, &none, &none, &edges, &curves, &ier), 1);
    EXPECT_NE(ier, 0);
    for (int* s : {&edges, &curves}) gusend(s, &ier);
}

TEST_F(UpdateServices, APlaneAtAnOffsetIsNamedAfterItsReferenceAndTheOffset) {
    struct Case {
        std::string reference;
        double offset;
        std::string name;
    };
    // A name has 16 characters and the offset goes in whole, with its sign, so the reference gives
    // way: -12.5 takes five, leaving the first eleven of A-VERY-LONG-NAME. FR10 and +250 fit as
    // they are.
    const Case cases[] = {{"FR10", 250, "FR10+250"}, {"A-VERY-LONG-NAME", -12.5, "A-VERY-LONG-12.5"}};
    for (const Case& c : cases) {
        const host::Fixed<16> reference(c.reference);
        const host::Fixed<80> text(c.reference);
        int plane = 0, ier = 0;
        ASSERT_EQ(sh2lts(&kModel, reference.data(), &c.offset, text.data(), &plane, &ier, 16, 80), 0) << ier;
        const host::objects::Object* o = host::objects::find({kModel, plane});
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->cls, "J7UNSPRF");
        EXPECT_EQ(o->name, c.name);
    }
    // A blank name, with the reference's text or none.
    const host::Fixed<16> blank;
    for (const char* context : {"FR10", ""}) {
        const host::Fixed<80> text(context);
        const double offset = 1;
        // plane starts at -1, so the 0 checked below is set by the refused call.
        int plane = -1, ier = 0;
        EXPECT_EQ(sh2lts(&kModel, blank.data(), &offset, text.data(), &plane, &ier, 16, 80), 1) << context;
        EXPECT_NE(ier, 0) << context;
        EXPECT_EQ(plane, 0) << context;
        guerjo();
    }
}

TEST_F(UpdateServices, WithoutAContextTheNameIsResolvedInTheLinkRoleTheValueHolds) {
    host::ship::set_role_name("SLAVE", "OTHER", 41);
    struct Case {
        const char* role;
        const char* name;
        int element;
    };
    const Case cases[] = {{"SLAVE", "OTHER", 41}, {"MASTER", "OTHER", 0}, {"SLAVE", "NONE", 0}};
    const host::Fixed<80> no_context;
    for (const Case& c : cases) {
        const host::Name8 role(c.role);
        double value = 0;
        // With a blank context the offset argument carries no number: its eight bytes are the
        // characters of the role name, copied in unchanged.
        std::memcpy(&value, role.data(), sizeof value);
        const host::Fixed<16> name(c.name);
        int element = -1, ier = 0;
        // A role or name without an entry is no error; the call returns 0 and the element is 0.
        ASSERT_EQ(sh2lts(&kModel, name.data(), &value, no_context.data(), &element, &ier, 16, 80), 0) << ier;
        EXPECT_EQ(element, c.element) << c.role << c.name;
    }
}

TEST_F(UpdateServices, AMembersSectionTextAndAnEndDoneAgain) {
    host::ship::set_member_section_text(kModel, member_, "HP 200x10       STD     IDX-7");
    char section[60];
    int ier = 0;
    ASSERT_EQ(gwrati(&kModel, &member_, "SECTIO  ", section, &ier, 8), 0);
    // The text has 29 characters and the field 60, so 31 blanks follow.
    EXPECT_EQ(std::string(section, 60), std::string("HP 200x10       STD     IDX-7") + std::string(31, ' '));
    host::ship::set_member_end(kModel, member_, 2, 9, "SNIPED");
    const int end = 2, word = 9, none = 0;
    ASSERT_EQ(sh2xmop(&kModel, &member_, "F8MEMPHY", &end, &word, &none, &none, &none, &ier, 8), 0);
    ASSERT_EQ(host::ship::ends_reapplied().size(), 1u);
    // The call was given only the end and the word; the text SNIPED comes from what was declared
    // for end 2 of the member.
    EXPECT_EQ(host::ship::ends_reapplied()[0].end_word, "SNIPED");
    EXPECT_EQ(host::ship::ends_reapplied()[0].word, 9);
    const int bad = 3;
    EXPECT_EQ(sh2xmop(&kModel, &member_, "F8MEMPHY", &bad, &word, &none, &none, &none, &ier, 8), 1);
    // The record of ends done again is undone by a rollback, like the sketch segments.
    host::objects::rollback();
    EXPECT_TRUE(host::ship::ends_reapplied().empty());
}

}  // namespace
