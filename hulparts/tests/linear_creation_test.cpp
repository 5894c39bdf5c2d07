// Members made from a decoded definition: laid straight between the end points the section
// placement gives, or along a guide; their section and class, their construction plane and end
// connections in start order, their name written back; and what a failure leaves.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "definition_record.h"
#include "host/binder/binder.h"
#include "host/dialogue/monitor.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/journal/journal.h"
#include "host/lists/storage.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/ship/face_services.h"
#include "host/ship/plate_services.h"
#include "host/ship/section_services.h"
#include "host/ship/ship_services.h"
#include "model_geometry.h"
#include "ship_fixture.h"

namespace hulparts_test {
namespace {

using I = const int*;
const host::Bound<int(I, I, I, I, I, I, int*, int*)> sh2clin{"HULPARTS", "SH2CLIN"};
const host::Bound<int(I, I, I, I, int*)> sh2cswc{"HULPARTS", "SH2CSWC"};

namespace objects = host::objects;
// Ties the contour declared in SetUp to the code make() passes; the two have to be the same for
// the member to find its edges.
constexpr int kCode = 31;

// SetUp declares what a member is made from: a contour 10 long and 5 wide at z = 0, one HP section
// and the plane DECK 3. Each test then fills a DefinitionRecord, runs it through make() and looks
// at the member, its links and the elements left in the model.
class LinearCreation : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        host::ship::reset_plates();
        host::ship::reset_sections();
        for (const char* c : {"F8L", "J7LONGI", "F2WEB", "J7CWETY0"}) objects::define_class(c);
        // J7CWWEB is defined under J7CWETY0; it is the type for which the first test expects a
        // member of class F2WEB.
        objects::define_class("J7CWWEB", "J7CWETY0");
        objects::define_class("J7DECKRF", "F2PLNREF");
        // Both groups have to be defined before deck_plane() is called below, since it adds them
        // to the plane object.
        objects::define_group("SEQNUM", {{"SEQNUM", objects::Type::kText, 16}});
        objects::define_group("J7COTATI", {{"J7COTATI", objects::Type::kDouble}});
        host::ship::set_section("HP200X10", "HP 200 X 10", 11);
        welded_ = space_line({0, 0, 0}, {10, 0, 0});
        const int free = space_line({0, 5, 0}, {10, 5, 0}), start = space_line({0, 0, 0}, {0, 5, 0}),
                  end = space_line({10, 0, 0}, {10, 5, 0});
        host::ship::set_built_contour(kCode,
                                      {{"WELDED EDGE", welded_}, {"START", start}, {"END", end}, {"FREE EDGE", free}});
        int ier = 0;
        section_ = objects::create(kModel, "F8L", &ier);
        // The section type takes 28 characters, 2 for HP and 26 blanks, and the section name
        // follows. The definitions give the same two texts in fields 231 and 234, so a change here
        // has to be made there too.
        const std::string key = std::string("HP") + std::string(26, ' ') + "HP200X10";
        host::ship::set_section_element(key, section_, "HP 200 X 10 SECTION");
        plane_ = deck_plane("DECK 3", "DECK 3");
        objects::checkpoint();
    }
    // A deck plane of the grid under a name and identifier, its number and height.
    static int deck_plane(const char* name, const char* identifier, const char* seqnum = "D3", double z = 5000) {
        int ier = 0, occ = 0;
        const int o = objects::create(kModel, "J7DECKRF", &ier, "", name, identifier);
        objects::add_group({kModel, o}, "SEQNUM", &occ);
        objects::set_attribute({kModel, o}, "SEQNUM", occ, "SEQNUM", std::string(seqnum));
        objects::add_group({kModel, o}, "J7COTATI", &occ);
        objects::set_attribute({kModel, o}, "J7COTATI", occ, "J7COTATI", z);
        // The nine reals are the origin (0, 0, z) and the axes (1, 0, 0) and (0, 1, 0), whose
        // cross product gives the normal (0, 0, 1). The plane is declared under the same name as
        // the object, which is what field 11 of group 40 refers to.
        host::ship::set_named_plane(name, {0, 0, z, 1, 0, 0, 0, 1, 0}, "DECK");
        return o;
    }
    // The model's elements that are not objects.
    static int drawn() {
        // The walk starts from 0 and ends when next_element gives 0. Objects are left out because
        // a successful call adds some, which would blur the count of geometry it leaves behind.
        const auto& m = *host::model::slot(kModel);
        int n = 0;
        for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0))
            n += host::model::header(host::model::record(m, e)).type != objects::kObjectType;
        return n;
    }
    void TearDown() override {
        // SetUp resets plates and sections but does not mention the connectors that two of the
        // tests declare, so they are emptied here.
        host::ship::set_member_connectors({});
        host::ship::reset_sections();
        host::ship::reset_plates();
        ShipFixture::TearDown();
    }
    // A stiffener's definition placed from its construction plane.
    static void stiffener(DefinitionRecord& d, std::vector<DefField> part, const char* type = "J7LONGI") {
        // The type goes behind the caller's fields in group 34. The texts of group 21 have to
        // match the section key declared in SetUp, and that of group 40 the name given to
        // deck_plane().
        part.push_back(text(171, type));
        d.group(34, part);
        d.group(21, {text(231, "HP"), text(234, "HP200X10")});
        d.group(40, {text(11, "DECK 3")});
    }
    int make(DefinitionRecord& d, int* member, int* ier) {
        // Checkpointed right before the call, so that a rollback during or after it undoes the
        // call's own object changes and keeps what the test has set up.
        objects::checkpoint();
        return sh2clin(&kModel, &kCode, &d.pile, &d.stack, &d.list1, &d.list2, member, ier);
    }
    // The connectors the member's end connections ("F2CXBOUN") join, in the order made.
    static std::vector<int> end_connectors(int member) {
        // The slave is remembered until all links of the connection are read, because its link may
        // come before the MASTER link that shows whose connection it is. A connection without a
        // SLAVE link is listed as 0 and so still shows up in a comparison.
        std::vector<int> out;
        for (int o : objects::objects_of(kModel)) {
            const objects::Object* obj = objects::find({kModel, o});
            if (!obj || obj->cls != "F2CXBOUN") continue;
            bool ours = false;
            int slave = 0;
            for (const auto& l : objects::links())
                if (l.from.object == o) {
                    if (l.to.object == member && l.role == "MASTER") ours = true;
                    if (l.role == "SLAVE") slave = l.to.object;
                }
            if (ours) out.push_back(slave);
        }
        return out;
    }
    // Counts from 0 and gives 0 when the member has fewer connectors than asked for.
    static int connector(int member, std::size_t k) {
        const auto related = objects::related({kModel, member}, "CONNECTR");
        return k < related.size() ? related[k].object : 0;
    }
    int welded_ = 0, section_ = 0, plane_ = 0;
};

TEST_F(LinearCreation, AStraightMemberRunsBetweenThePlacedPointsWithItsSectionAndClass) {
    // Orientations whose section faces the other way turn the plane's normal round.
    const struct {
        int orientation;
        double z;
        const char* type;
        bool web;
    } cases[] = {{3, -1.0, "J7LONGI", false}, {7, 1.0, "J7LONGI", false}, {3, -1.0, "J7CWWEB", true}};
    for (const auto& c : cases) {
        DefinitionRecord d;
        stiffener(d, {integer(245, c.orientation), integer(32, 1)}, c.type);
        // Taken after the definition is built, so that just the elements made by the call itself
        // count towards the difference.
        const int before = drawn();
        int member = 0, ier = 0;
        ASSERT_EQ(make(d, &member, &ier), 0) << ier;
        const host::ship::MemberMade* m = host::ship::member_made(kModel, member);
        ASSERT_NE(m, nullptr);
        // A stiffening type of the web list makes a web.
        EXPECT_EQ(m->cls, c.web ? "F2WEB" : c.type);
        EXPECT_EQ(m->section, section_);
        EXPECT_EQ(m->code, c.orientation);
        ASSERT_TRUE(m->points);
        // The absolute value leaves open from which end of the 10 long welded edge the member
        // starts.
        EXPECT_NEAR(std::abs(m->end[0] - m->start[0]), 10.0, 1e-12);
        // The normal of DECK 3 is (0, 0, 1): orientation 7 keeps it, and orientation 3 turns it to
        // (0, 0, -1).
        EXPECT_EQ(m->direction, (std::array<double, 3>{0, 0, c.z}));
        EXPECT_EQ(m->curve, 0);
        // On its plane; the end points the placement made are gone, the member's graphic stays.
        bool on_plane = false;
        // Plane and member are not linked to each other directly. Some third object has a CONNECTR
        // link to the plane, and the inner loop looks for a link from that same object to this
        // member, so members of earlier cases do not count.
        for (const auto& l : objects::links())
            if (l.to.object == plane_ && l.relation == "CONNECTR") {
                for (const auto& k : objects::links()) on_plane |= k.from == l.from && k.to.object == member;
            }
        EXPECT_TRUE(on_plane);
        EXPECT_EQ(drawn(), before + 1);
    }
}

TEST_F(LinearCreation, TheNameIsWrittenIntoThePartNameOrAddedToIt) {
    for (bool given : {false, true}) {
        DefinitionRecord d;
        std::vector<DefField> part = {integer(245, 7)};
        if (given) part.push_back(text(1, "OLD NAME"));
        stiffener(d, part);
        int member = 0, ier = 0;
        ASSERT_EQ(make(d, &member, &ier), 0) << ier;
        const std::string id = objects::find({kModel, member})->identifier;
        std::string want = id;
        want.resize(48, ' ');
        // Comparing the whole list shows that OLD NAME was replaced and not joined by a second
        // field 1. The wanted text is blank-filled to 48 characters, as the record holds it.
        EXPECT_EQ(d.texts(34, 1), std::vector<std::string>{want}) << given;
    }
}

TEST_F(LinearCreation, EndConnectionsTakeTheConnectorNearerTheStartFirst) {
    // The connector at the far end is declared first, so the order the member has them in differs
    // from the order by distance from x = 0.
    host::ship::set_member_connectors({{10, 0, 0}, {0, 0, 0}});
    // A start line across the trace at x = 0 puts the second connector first; entry 3 as the
    // start turns the stack round; no start keeps the order the member has them in.
    const struct {
        int start_entry;  // 0: none
        bool second_first;
    } cases[] = {{1, true}, {3, false}, {0, false}};
    for (const auto& c : cases) {
        DefinitionRecord d;
        stiffener(d, {integer(245, 7)});
        // Meets the welded edge at (0, 0, 0), where the second connector lies at distance 0 and
        // the first at distance 10.
        const int across = space_line({0, -1, 0}, {0, 1, 0});
        for (int g = 1; g <= 3; ++g) {
            if (g == c.start_entry)
                d.group(1, {text(134, "START")}, {across});
            else
                d.group(1, {text(135, "OTHER")});
        }
        int member = 0, ier = 0;
        ASSERT_EQ(make(d, &member, &ier), 0) << ier;
        const int c1 = connector(member, 0), c2 = connector(member, 1);
        ASSERT_NE(c1, 0);
        const std::vector<int> want = c.second_first ? std::vector<int>{c2, c1} : std::vector<int>{c1, c2};
        EXPECT_EQ(end_connectors(member), want) << c.start_entry;
    }
}

TEST_F(LinearCreation, ATemporaryConstructionPlaneGoesAndTheDefinitionNamesThePlaneItStoodFor) {
    int ier = 0;
    // The name TEMP 3 is what the definition refers to, while the identifier carries the plane it
    // stands for behind "##". After the call field 11 has to read DECK 3, without that prefix.
    const int temporary = deck_plane("TEMP 3", "##DECK 3", "D9", 7000);
    objects::checkpoint();
    DefinitionRecord d;
    // Written out because stiffener() would name DECK 3 in group 40 and the temporary plane would
    // not be used.
    d.group(34, {integer(245, 7), text(171, "J7LONGI")});
    d.group(21, {text(231, "HP"), text(234, "HP200X10")});
    d.group(40, {text(11, "TEMP 3")});
    int member = 0;
    ASSERT_EQ(make(d, &member, &ier), 0) << ier;
    EXPECT_EQ(objects::find({kModel, temporary}), nullptr);
    std::string want = "DECK 3";
    want.resize(48, ' ');
    EXPECT_EQ(d.texts(40, 11), std::vector<std::string>{want});
}

// A member along guides: placed from its limit entries, curved whatever its trace, with the
// sweep reference its definition names.
TEST_F(LinearCreation, AGuidedMemberIsCurvedAndGetsItsSweepReference) {
    // The second row shows that a longer word beginning with "Support" is not taken for it: it
    // gives "Welded Edge", the same as a definition without field 260.
    const struct {
        const char* sweep;  // nullptr: no field 260
        const char* want;
    } cases[] = {{"Support", "Support"}, {"Supported", "Welded Edge"}, {nullptr, "Welded Edge"}};
    for (const auto& c : cases) {
        // Made anew for each case, since the call erases the guide it is given; the name is what
        // field 247 finds it by.
        const int guide = named_element(2, "GUIDE-1");
        host::model::Word w[12];
        const double reals[12] = {0, 1, 0, 0, 0, 1, 0, 0, 0, 100, 200, 300};
        for (int i = 0; i < 12; ++i) w[i] = host::model::real_word(reals[i]);
        int frame = 0;
        ASSERT_EQ(host::model::add_element(*host::model::slot(kModel), 1000, 1, w, &frame), 0);
        DefinitionRecord d;
        std::vector<DefField> part = {integer(245, 3), text(247, "GUIDE-1"), text(171, "J7LONGI")};
        if (c.sweep) part.push_back(text(260, c.sweep));
        d.group(34, part);
        d.group(21, {text(231, "HP"), text(234, "HP200X10")});
        d.group(40, {text(11, "DECK 3")});
        d.group(1, {text(134, "START")}, {frame});
        // The trace is the same straight line the other members are laid along, so the curved
        // result comes from the guide in field 247.
        d.group(1, {text(132, "EDGE")}, {welded_});
        d.group(1, {text(135, "END")}, {space_line({5, 5, 5}, {6, 5, 5})});
        int member = 0, ier = 0;
        ASSERT_EQ(make(d, &member, &ier), 0) << ier;
        const host::ship::MemberMade* m = host::ship::member_made(kModel, member);
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->points);
        EXPECT_EQ(m->second, guide);
        // No first guide: no curve. The direction is kept along a guide.
        EXPECT_EQ(m->curve, 0);
        // Equal to the first three reals of the frame given as START; orientation 3, which turns
        // the normal round for a straight member, does not turn it here.
        EXPECT_EQ(m->direction, (std::array<double, 3>{0, 1, 0}));
        const auto v = objects::attribute({kModel, member}, "J7SWPGEO", 1, "SWEEPREF");
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(host::rtrim(std::get<std::string>(*v)), c.want);
        // The guide element was the call's to erase.
        int type = 0, form = 0;
        // Asking for the type of the erased element has to fail. The error is expected, so
        // guerjo() follows before the next case.
        EXPECT_EQ(girtps(&kModel, &guide, &type, &form, &ier), 1);
        guerjo();
    }
}

// A member made in place of another asks the dialogue which one: where no dialogue says, nothing
// is made.
TEST_F(LinearCreation, AReplacementWithNoObjectPointerInTheDialogueFails) {
    // With the dialogue emptied, the REPLACE in field 243 leads to a variable that does not exist,
    // which is the error expected below.
    host::dialogue::reset();
    DefinitionRecord d;
    d.group(34, {integer(245, 7), text(171, "J7LONGI")});
    d.group(21, {text(231, "HP"), text(234, "HP200X10"), text(243, "REPLACE")});
    d.group(40, {text(11, "DECK 3")});
    const int before = drawn();
    // Starts at -1 so that the 0 checked below is known to be written by the failing call.
    int member = -1, ier = 0;
    EXPECT_EQ(make(d, &member, &ier), 1);
    EXPECT_EQ(ier, host::err::kNoSuchVariable);
    EXPECT_EQ(member, 0);
    EXPECT_TRUE(host::ship::members_made().empty());
    EXPECT_EQ(drawn(), before);
    guerjo();
}

TEST_F(LinearCreation, ATraceOfNoMemberKindIsRefusedWithError4) {
    DefinitionRecord d;
    named_element(2, "GUIDE-1");
    host::model::Word w[12] = {};
    int frame = 0;
    ASSERT_EQ(host::model::add_element(*host::model::slot(kModel), 1000, 1, w, &frame), 0);
    d.group(34, {integer(245, 3), text(247, "GUIDE-1"), text(171, "J7LONGI")});
    d.group(21, {text(231, "HP"), text(234, "HP200X10")});
    d.group(40, {text(11, "DECK 3")});
    d.group(1, {text(134, "START")}, {frame});
    // This entry holds the trace. The guided member above has the welded line here; a plain
    // element of type 1 is no trace a member can follow, and the call ends with error 4 before any
    // member is made.
    d.group(1, {text(132, "EDGE")}, {element(1)});
    d.group(1, {text(135, "END")}, {space_line({5, 5, 5}, {6, 5, 5})});
    int member = -1, ier = 0;
    EXPECT_EQ(make(d, &member, &ier), 1);
    EXPECT_EQ(ier, 4);
    EXPECT_EQ(member, 0);
    EXPECT_TRUE(host::ship::members_made().empty());
    guerjo();
}

TEST_F(LinearCreation, AFailureAtEachHostCallLeavesNoStackAndNoTemporary) {
    host::ship::set_member_connectors({{10, 0, 0}, {0, 0, 0}});
    // One definition for every run: its part name is there to be replaced each time.
    DefinitionRecord d;
    stiffener(d, {integer(245, 7), text(1, "L-2")});
    // Crosses the welded edge at x = 0. Together with the declared connectors it brings the
    // ordering of the end connections into the sweep, so the host calls made there fail in turn
    // too.
    d.group(1, {text(134, "START")}, {space_line({0, -1, 0}, {0, 1, 0})});
    objects::checkpoint();
    each_call_failing([&](const std::string& routine, int nth) {
        // Both counts are taken again in each run, so a run is measured against the state the one
        // before left and not against the first.
        const std::size_t lists = host::live_lists();
        const int before = drawn();
        int member = 0, ier = 0;
        const int failed = make(d, &member, &ier);
        call_made();
        // A return of 0 is allowed for any routine, since some failures may be passed over; what
        // is required is that a reported failure carries an error number.
        if (failed) {
            EXPECT_NE(ier, 0) << routine << " " << nth;
        }
        // What stays is the member's graphic, once it is made.
        if (routine != "GIERAS") {
            // The member number decides and not the return value: a call that fails after the
            // graphic is made still gives a nonzero member, and then one more element is expected.
            // With GIERAS failing the count is left unchecked.
            EXPECT_EQ(drawn(), before + (member != 0 ? 1 : 0)) << routine << " " << nth;
        }
        EXPECT_EQ(host::live_lists(), lists) << routine << " " << nth;
        // Returns the objects to the checkpoint set in make(), so the next run starts from the
        // same ones. It comes after the checks, which look at what the call itself left.
        objects::rollback();
    });
}

}  // namespace
}  // namespace hulparts_test
