// Links handed over to a part that takes another's place, and linear members made between two
// points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/journal/journal.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/ship/face_services.h"
#include "host/ship/member_services.h"
#include "host/ship/pillar_services.h"
#include "model_geometry.h"
#include "ship_fixture.h"

namespace hulparts_test {
namespace {

// Runs three bound routines against a fixture model and checks the links, elements and error
// numbers they leave. LinkTransfer makes an old and a new part, hands the old one's links over
// with sh2mlnk and reads the link table back. LinearMember makes two point elements, joins them
// with sh2glin and reads the member's placement and orientation back. Each suite closes with a
// test that makes the host calls fail in turn: the transfer is rolled back after every round,
// while the member test counts elements afresh in every round.
const host::Bound<int(const int*, const int*, const int*, const int*, int*)> sh2mlnk{"HULPARTS", "SH2MLNK"};
// The one double pointer is the direction, three values long. After it come the support, the start
// and the end, a zero, and the reversal flag; the last two pointers are outputs, the member and
// the error number. generate() keeps to this order.
const host::Bound<int(const int*, const int*, const double*, const int*, const int*, const int*, const int*,
                      const int*, int*, int*)>
    sh2glin{"HULPARTS", "SH2GLIN"};
const host::Bound<int(const int*, const int*, int*)> sh2minv{"HULPARTS", "SH2MINV"};

// Every mode is set to 1 before a transfer and must read 1 afterwards, on success and on failure.
// modes() returns the values in this order, so its result is compared with five ones.
constexpr const char* kModes[] = {"ATT_AUTH", "REL_AUTH", "REL_CARD", "OBJ_NAME", "SUB_OBJ"};

class LinkTransfer : public ShipFixture {
protected:
    // The base SetUp must run first, as object() and the model come from it. The class F2CXLPLA is
    // defined before F2CXATTP, which names it, and the checkpoint comes last so that old_ and new_
    // belong to the state a test starts from.
    void SetUp() override {
        ShipFixture::SetUp();
        ship_objects::define_class("F2CXLPLA");
        ship_objects::define_class("F2CXATTP", "F2CXLPLA");
        ship_objects::define_group("F2LICOTY", {{"F2LICOTY", ship_objects::Type::kDouble, 0}});
        old_ = object("F2BPLATE", "OLD");
        new_ = object("F2BPLATE", "NEW");
        for (const char* m : kModes) ship_objects::set_work_mode(m, 1);
        ship_objects::checkpoint();
    }
    // Success is a result of 0 with *ier 0; a failing host call gives a result of 1 and its error
    // number in *ier, so the tests look at both.
    int transfer(int* ier) {
        const int zero = 0;
        return sh2mlnk(&kModel, &old_, &new_, &zero, ier);
    }
    // The direction counts: a link from the part to its sub-part does not match when the two are
    // swapped. Stored names are trimmed before the comparison, so blanks at their end make no
    // difference.
    static bool linked(int from, int to, const char* relation, const char* kind) {
        for (const auto& l : ship_objects::links())
            if (l.from.object == from && l.to.object == to && host::rtrim(l.relation) == relation &&
                host::rtrim(l.kind) == kind)
                return true;
        return false;
    }
    // The connections that hold a part in a role.
    static std::vector<int> holding(int part, const char* role) {
        std::vector<int> out;
        // A link counts only while the object it starts from still exists, so a connection deleted
        // by the transfer is not reported. There is one entry per link, in the order of the link
        // table.
        for (const auto& l : ship_objects::links())
            if (l.to.object == part && host::rtrim(l.role) == role && ship_objects::find(l.from))
                out.push_back(l.from.object);
        return out;
    }
    static std::vector<int> modes() {
        std::vector<int> out;
        for (const char* m : kModes) out.push_back(ship_objects::work_mode(m));
        return out;
    }
    int old_ = 0, new_ = 0;
};

// The old part has no connection here, only a CONTAINS link to a sub-part. That link must change
// its starting end, from old_ to new_, while the sub-part stays the same object.
TEST_F(LinkTransfer, APartWithoutLinksOnlyHandsOverWhatItContains) {
    const int sub = object("F2SUBPLA", "OLD-S1");
    ship_objects::link({kModel, old_}, "HAS", "CONTAINS", {kModel, sub});
    // Starting at -1 shows that the routine itself writes the 0, also when there is little to do.
    int ier = -1;
    ASSERT_EQ(transfer(&ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    EXPECT_FALSE(linked(old_, sub, "HAS", "CONTAINS"));
    EXPECT_TRUE(linked(new_, sub, "HAS", "CONTAINS"));
    EXPECT_EQ(modes(), std::vector<int>(5, 1));
}

// The old part is the slave of one connection with two masters, a plate and a hole. The connection
// is not altered in place: the old object must be gone, and a new one of the same class must hold
// new_ as slave.
TEST_F(LinkTransfer, SlaveLinksAreMadeAgainToTheNewPart) {
    const int master = object("F2BPLATE", "DECK-2"), hole = object("F2BAHOLE", "H-1");
    const int link = object("F2CXATTP");
    ship_objects::link({kModel, link}, "HAS", "LOG_LINK", {kModel, old_}, "SLAVE");
    ship_objects::link({kModel, link}, "HAS", "LOG_LINK", {kModel, master}, "MASTER");
    ship_objects::link({kModel, link}, "HAS", "LOG_LINK", {kModel, hole}, "MASTER");
    // The offset 2.5 must turn up again on the new connection. The link type 2.0 is given a title
    // under the same number.
    set_double(link, "F2LOPOOF", 2.5);
    set_double(link, "F2LICOTY", 2.0);
    host::ship::set_link_title(2.0, "WELD");
    ship_objects::checkpoint();
    int ier = -1;
    ASSERT_EQ(transfer(&ier), 0) << ier;
    EXPECT_FALSE(ship_objects::find({kModel, link}));
    // One link to the master plate, none to the hole; the offset goes with it.
    const std::vector<int> made = holding(new_, "SLAVE");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(ship_objects::find({kModel, made[0]})->cls, "F2CXATTP");
    // Comparing the two vectors shows that the connection holding new_ as slave is the very one
    // holding the plate as master, and that the plate has no second one left over from the old
    // link.
    EXPECT_EQ(holding(master, "MASTER"), made);
    EXPECT_TRUE(holding(hole, "MASTER").empty());
    // The attribute is optional: without the assertion on the next line, reading a missing offset
    // would throw instead of failing the test cleanly.
    const auto offset = ship_objects::attribute({kModel, made[0]}, "F2LOPOOF", 1, "F2LOPOOF");
    ASSERT_TRUE(offset);
    EXPECT_EQ(std::get<double>(*offset), 2.5);
    EXPECT_TRUE(holding(old_, "SLAVE").empty());
}

// The old part has no located link of its own. The transfer has to find the links through the
// compound, which lists old_ and the face as its components, and then choose by what each link's
// context names.
TEST_F(LinkTransfer, FaceLinksOfTheCompoundFollowWhenTheyNameThePart) {
    const int compound = object("F2CMPWEB", "CMP-1"), face = object("F2BPLATE", "FACE-1");
    host::ship::set_part_type(kModel, face, "J7FACTY0");
    host::ship::set_compound_parts(kModel, old_, compound, old_, face);
    host::ship::set_compound_components(kModel, compound, {old_, face});
    // Two located links of the face: the first names the old part, the second another.
    const int other = object("F2BPLATE", "OTHER");
    int links[2] = {object("F2CXLOCS"), object("F2CXLOCS")};
    for (int l : links) {
        // No role is given on these links, unlike the SLAVE and MASTER links of the test before;
        // which part a link refers to is held in its reference context, set below.
        ship_objects::link({kModel, l}, "HAS", "LOG_LINK", {kModel, face});
        set_double(l, "F2LOREOF", 7.0);
        set_double(l, "F2LOREAG", 0.25);
    }
    // The contexts are the only difference between the two links, as offset and angle are equal.
    // links[0] names old_ and must be replaced; links[1] names another part and must survive
    // untouched.
    host::ship::set_reference_context(kModel, links[0], {{old_, "", 0}});
    host::ship::set_reference_context(kModel, links[1], {{other, "", 0}});
    ship_objects::checkpoint();
    int ier = -1;
    ASSERT_EQ(transfer(&ier), 0) << ier;
    EXPECT_FALSE(ship_objects::find({kModel, links[0]}));
    EXPECT_TRUE(ship_objects::find({kModel, links[1]}));
    // In the replacement the new part is the master and the face the slave.
    const std::vector<int> made = holding(new_, "MASTER");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(holding(face, "SLAVE"), made);
    // The values change their place: what was set as F2LOREOF 7.0 is read back as F2LOPOOF, and
    // F2LOREAG 0.25 as the connection angle.
    const auto offset = ship_objects::attribute({kModel, made[0]}, "F2LOPOOF", 1, "F2LOPOOF");
    ASSERT_TRUE(offset);
    EXPECT_EQ(std::get<double>(*offset), 7.0);
    EXPECT_EQ(host::ship::connection_angle(kModel, made[0]), 0.25);
}

// The old part gets both a contained sub-part and a slave connection, so that the rounds pass
// through both kinds of transfer and a failure can strike in either.
TEST_F(LinkTransfer, AFailureTurnsTheChecksBackOn) {
    const int sub = object("F2SUBPLA", "OLD-S1");
    ship_objects::link({kModel, old_}, "HAS", "CONTAINS", {kModel, sub});
    const int master = object("F2BPLATE", "DECK-2"), link = object("F2CXATTP");
    ship_objects::link({kModel, link}, "HAS", "LOG_LINK", {kModel, old_}, "SLAVE");
    ship_objects::link({kModel, link}, "HAS", "LOG_LINK", {kModel, master}, "MASTER");
    ship_objects::checkpoint();
    // The routine name is empty in a round where nothing is made to fail, which is why result and
    // error number are checked under that condition. call_made() follows the transfer directly,
    // ahead of the checks.
    each_call_failing([&](const std::string& routine, int) {
        int ier = 0;
        const int result = transfer(&ier);
        call_made();
        if (!routine.empty()) {
            EXPECT_EQ(result, 1) << routine;
            EXPECT_EQ(ier, 9100) << routine;
        }
        // Modes and open lists are checked in every round, the successful one included: restoring
        // them is a duty of the error path as much as of the normal one.
        EXPECT_EQ(modes(), std::vector<int>(5, 1)) << routine;
        EXPECT_EQ(host::live_lists(), lists_before_) << routine;
        // Undoes what the round moved or deleted. Without it the next round would find the links
        // already handed over and would no longer reach the same host calls.
        ship_objects::rollback();
    });
}

class LinearMember : public ShipFixture {
protected:
    // Returns the number of the new point element; e stays 0 if the host makes none, and a test
    // would then pass 0 as an end.
    int point(std::array<double, 3> p) {
        int e = 0, ier = 0;
        giwpt(&kModel, p.data(), &e, &ier);
        return e;
    }
    // The -1 values tell an output that was never written from one set to 0, which matters for the
    // refused ends, where the member must come back as 0.
    struct Made {
        int result = -1, ier = -1, member = -1;
    };
    // A support of 0 means that no support line is given. The two arguments passed as zero are the
    // same in all tests; only the reversal can be chosen.
    Made generate(int support, int start, int end, std::array<double, 3> direction, int reversal = 0) {
        Made m;
        const int zero = 0;
        m.result = sh2glin(&kModel, &zero, direction.data(), &support, &start, &end, &zero, &reversal, &m.member,
                           &m.ier);
        return m;
    }
    // The attribute name is padded with blanks to eight characters and its length follows by value
    // as the last argument. The angle is in radians.
    static double orientation(int member) {
        double angle = 0;
        int ier = 0;
        gwrati(&kModel, &member, "ORIENT  ", &angle, &ier, 8);
        return angle;
    }
};

// The member runs along x from 0 to 1000 in all cases, and only the direction changes. Turned by
// pi/3 towards +z, the direction (0.5, 0, 0.866) gives the orientation pi/3, and its mirror image
// gives -pi/3. A direction parallel or opposed to the member gives 3*pi/2, about 4.712, with or
// without a support line.
TEST_F(LinearMember, AMemberIsPlacedAndOrientedAgainstTheDirection) {
    const double third = M_PI / 3;
    const struct {
        const char* what;
        bool along;
        std::array<double, 3> direction;
        double orient;
    } cases[] = {
        {"no support", false, {1, 0, 0}, 4.71238898038469},
        {"along the direction", true, {1, 0, 0}, 4.71238898038469},
        {"turned a third up", true, {std::cos(third), 0, std::sin(third)}, third},
        {"turned a third down", true, {std::cos(third), 0, -std::sin(third)}, -third},
        {"opposed", true, {-1, 0, 0}, 4.71238898038469},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int a = point({0, 0, 0}), b = point({1000, 0, 0});
        const int line = c.along ? space_line({0, 0, 0}, {1000, 0, 0}) : 0;
        // Counted after the points and the line are made, so the difference at the end is due to
        // generate() alone.
        const int elements = live_elements();
        const Made m = generate(line, a, b, c.direction);
        ASSERT_EQ(m.result, 0) << m.ier;
        EXPECT_EQ(m.ier, 0);
        const host::ship::MemberMade* made = host::ship::member_made(kModel, m.member);
        ASSERT_NE(made, nullptr);
        // Without a support, line is 0 and the recorded curve must be 0 too.
        EXPECT_EQ(made->curve, line);
        EXPECT_EQ(made->code, 3);
        int placement = 0, ier = 0;
        gwrati(&kModel, &m.member, "PLACEM  ", &placement, &ier, 8);
        EXPECT_EQ(placement, 7);
        EXPECT_NEAR(orientation(m.member), c.orient, 1e-12);
        // The member and its graphic stay; nothing else made for the call does.
        EXPECT_EQ(live_elements(), elements + 2);
    }
}

// A line element stands in for a point, once at the start and once at the end. Both are refused
// with error 27 before any member is recorded, and the member output is set to 0.
TEST_F(LinearMember, EndsThatAreNoPointsAreRefused) {
    const int a = point({0, 0, 0}), b = point({1000, 0, 0}), line = space_line({0, 0, 0}, {1000, 0, 0});
    const struct {
        const char* what;
        int start, end;
    } cases[] = {{"start a line", line, b}, {"end a line", a, line}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t made = host::ship::members_made().size();
        const Made m = generate(0, c.start, c.end, {1, 0, 0});
        EXPECT_EQ(m.result, 1);
        EXPECT_EQ(m.ier, 27);
        EXPECT_EQ(m.member, 0);
        EXPECT_EQ(host::ship::members_made().size(), made);
        guerjo();
    }
}

// sh2minv accepts a member and reports success, and sh2glin called with the reversal flag 1 still
// succeeds.
TEST_F(LinearMember, TheReversalStepReversesNothing) {
    const int member = object("F8MEMPHY", "M-1");
    int ier = -1;
    EXPECT_EQ(sh2minv(&kModel, &member, &ier), 0);
    EXPECT_EQ(ier, 0);
    const int a = point({0, 0, 0}), b = point({1000, 0, 0});
    const Made m = generate(space_line({0, 0, 0}, {1000, 0, 0}), a, b, {1, 0, 0}, 1);
    EXPECT_EQ(m.result, 0) << m.ier;
}

TEST_F(LinearMember, AFailureLeavesNoTemporary) {
    const int a = point({0, 0, 0}), b = point({1000, 0, 0});
    const int curve = space_line({0, 0, 0}, {1000, 0, 0});
    each_call_failing([&](const std::string& routine, int) {
        // Taken anew in each round, because nothing is rolled back here: a round that succeeds
        // leaves its member and graphic, which would otherwise count against the next one.
        const int before = live_elements();
        const Made m = generate(curve, a, b, {0, 0, 1});
        call_made();
        // Erasing a temporary that the host refuses once is tried again: no failure.
        if (!routine.empty() && routine != "GIERAS" && routine != "GIDELT") {
            EXPECT_EQ(m.result, 1) << routine;
            EXPECT_EQ(m.ier, 9100) << routine;
        }
        // At most the member and its graphic stay.
        EXPECT_LE(live_elements(), before + 2) << routine;
        EXPECT_EQ(host::live_lists(), lists_before_) << routine;
    });
}

}  // namespace
}  // namespace hulparts_test
