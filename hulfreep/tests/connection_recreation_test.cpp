// The connections of a part put in order once it is a free part.
#include <algorithm>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/support_objects.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

// Checks what sh2grc does to the connections of a part, by setting up objects and support data,
// running it and looking at the object store afterwards. Mode 0 does the full work, mode 1 leaves
// the sketches and the ordinary connections alone, and mode 5 changes nothing. The helpers located
// and ordinary build the two kinds of connection, run makes the call and keeps its error in ier_,
// and locations reads back what the part is located on. Object links and support data live in
// separate stores, so a test that repeats the call has to restore both.
inline const host::Bound<int(const int*, const int*, const int*, int*)> sh2grc{"HULFREEP", "SH2GRC"};

// The fixture's bulkhead is made a sheet of type J7SHETY1 with one contour object, and tests that
// need another kind of part change its type or create their own.
class ConnectionRecreation : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        for (const char* c : {"F2CXLOCR", "F8CTRMBR", "F2CTRPLA", "J7FACTY0", "J7SHETY0", "J7LONGI", "J7CRVSUP"})
            objects::define_class(c);
        objects::define_class("J7SURSUP", "F2PLNREF");
        objects::define_class("J7UNSPRF", "F2PLNREF");
        // J7SHETY0 must be defined already, which the loop above has done.
        objects::define_class("J7SHETY1", "J7SHETY0");
        objects::define_group("F2LOPOOF", {{"F2LOPOOF", objects::Type::kDouble, 0}});
        host::ship::set_part_type(kModel, bulkhead, "J7SHETY1");
        contour = object("F2CTRPLA");
        objects::link({kModel, bulkhead}, "HAS", "HAS_GRPH", {kModel, contour});
        double t[5];
        int ier = 0;
        girtol(&kModel, &t[0], &t[1], &t[2], &t[3], &t[4], &ier);
        // The first of the five values girtol returns is the one the location offsets are measured
        // against.
        tolerance = t[0];
        objects::checkpoint();
    }
    // The error starts at -1, so an ier_ of 0 afterwards shows that the call set it.
    int run(int part, int mode) {
        int ier = -1;
        const int r = sh2grc(&kModel, &part, &mode, &ier);
        ier_ = ier;
        return r;
    }
    // The location connections of a part, and what each has besides the part.
    std::vector<std::vector<int>> locations(int part) {
        std::vector<std::vector<int>> out;
        for (const auto& r : objects::related({kModel, part}, "BELONGS", "LOG_LINK")) {
            if (objects::find(r)->cls != "F2CXLOCR") continue;
            std::vector<int> held;
            for (const auto& h : objects::related(r, "HAS", "LOG_LINK"))
                if (h.object != part) held.push_back(h.object);
            out.push_back(held);
        }
        return out;
    }
    bool shown(int element) {
        // show starts at -1, so an element whose visibility could not be read counts as shown and
        // cannot pass for hidden.
        int show = -1, pick = 0, colour = 0, reserved = 0, width = 0, line = 0, ier = 0;
        girvis(&kModel, &element, &show, &pick, &colour, &reserved, &width, &line, &ier);
        return show != 0;
    }
    // A surface support on a plane reference with the part's location connection at an offset.
    int located(int part, double offset) {
        const int surface = element(5);
        int ier = 0;
        const int reference = objects::create(kModel, "J7SURSUP", &ier, {}, {}, {}, surface);
        const int c = connection("F2CXLOCR", {reference, part});
        int occurrence = 0;
        // The group has to be added first, because it gives the occurrence number under which the
        // offset is then stored.
        objects::add_group({kModel, c}, "F2LOPOOF", &occurrence);
        objects::set_attribute({kModel, c}, "F2LOPOOF", occurrence, "F2LOPOOF", offset);
        objects::checkpoint();
        return c;
    }
    // An ordinary connection of the part, with each part's side on it.
    int ordinary(std::initializer_list<std::pair<int, int>> sides) { return dependency(sides, "F2CXBOUN"); }
    int contour = 0;
    double tolerance = 0;
    int ier_ = -1;
};

TEST_F(ConnectionRecreation, AnotherModeChangesNothing) {
    // The whole store is compared as text, so a change to an object the test does not know about
    // is noticed too.
    const std::string before = objects::print();
    EXPECT_EQ(run(bulkhead, 5), 0);
    EXPECT_EQ(ier_, 0);
    EXPECT_EQ(objects::print(), before);
}

TEST_F(ConnectionRecreation, ASheetWithoutSupportObjectGetsItsLocationConnection) {
    const int plane = element(4);
    host::ship::set_support_element(kModel, bulkhead, plane);
    ASSERT_EQ(run(bulkhead, 1), 0) << ier_;
    EXPECT_EQ(ier_, 0);
    const auto located_on = locations(bulkhead);
    ASSERT_EQ(located_on.size(), 1u);
    // One object besides the part means that the new connection ties the part to a single support.
    // The assertion also makes the index in the next line valid.
    ASSERT_EQ(located_on[0].size(), 1u);
    const objects::Object* support = objects::find({kModel, located_on[0][0]});
    ASSERT_NE(support, nullptr);
    EXPECT_EQ(support->cls, "J7SURSUP");
    EXPECT_EQ(support->element, plane);
    EXPECT_FALSE(shown(plane));
    EXPECT_EQ(objects::find({kModel, contour}), nullptr);  // the contour objects go
    EXPECT_TRUE(host::ship::sketches_cleared().empty());   // mode 1 leaves the sketches
}

TEST_F(ConnectionRecreation, AFacePartWithACurveSupportGetsNoNewSupport) {
    objects::define_class("J7FACTY1", "J7FACTY0");
    host::ship::set_part_type(kModel, bulkhead, "J7FACTY1");
    // The curve support decides the outcome: a support element is set as well, yet no location
    // connection may appear.
    host::ship::set_curve_support(kModel, bulkhead, object("J7CRVSUP"));
    host::ship::set_support_element(kModel, bulkhead, element(4));
    objects::checkpoint();
    ASSERT_EQ(run(bulkhead, 0), 0) << ier_;
    EXPECT_TRUE(locations(bulkhead).empty());
    // Mode 0 clears the sketches of the part, where mode 1 in the test before leaves them.
    EXPECT_EQ(host::ship::sketches_cleared(), std::vector<int>{bulkhead});
}

TEST_F(ConnectionRecreation, ALocationConnectionHoldsWithinTheOffsetTolerance) {
    struct Case {
        const char* what;
        double offset;
        bool kept;
    };
    const Case cases[] = {{"no offset", 0.0, true},
                          {"within the tolerance", 0.5 * tolerance, true},
                          {"just above it", 1.5 * tolerance, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new part for each case, so that the connection left by one case is not counted in the
        // next.
        const int part = object("F2BPLATE");
        const int old = located(part, c.offset);
        // This is a different element from the one located used, which tells a rebuilt connection
        // from the old one.
        const int support = element(5);
        host::ship::set_support_element(kModel, part, support);
        ASSERT_EQ(run(part, 1), 0) << ier_;
        const auto now = locations(part);
        // There is one location connection either way: the old one at half the tolerance, or its
        // replacement at one and a half times.
        ASSERT_EQ(now.size(), 1u);
        EXPECT_EQ(objects::find({kModel, old}) != nullptr, c.kept);
        if (!c.kept) {
            EXPECT_EQ(objects::find({kModel, now[0][0]})->element, support);
        }
        objects::checkpoint();
    }
}

// The offset is the location connection's value for the part, read as the host's connection
// services keep it: a failure of that reading fails the call.
TEST_F(ConnectionRecreation, TheOffsetIsReadAsTheConnectionsValueForThePart) {
    const int part = object("F2BPLATE");
    located(part, 0.0);
    // An offset of 0.0 would be kept without trouble, so the failure can come just from reading
    // it. The 9100 must reach both ier and the printed message.
    host::journal::fail("SH2RCNXA", 9100, 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(run(part, 1), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ier_, 9100);
    EXPECT_NE(out.find(" <sh2grc>   IER :  9100"), std::string::npos) << out;
    host::journal::reset();
    guerjo();
}

TEST_F(ConnectionRecreation, OrdinaryConnectionsGoUnlessAnotherModelSharesThem) {
    struct Case {
        const char* what;
        int side;
        int flag;          // shared with another model
        bool namesake;     // another object bears the connection's name there
        bool broken;       // the part's side cannot be read
        bool kept;
    };
    const Case cases[] = {
        {"the part a slave", 0, 0, false, false, false},
        {"the part a master", 1, 0, false, false, false},
        {"a side that cannot be read", 0, 0, false, true, false},
        {"shared, the part a slave", 0, 1, false, false, false},
        {"shared, the part a master", 1, 1, false, false, true},
        {"shared with a namesake elsewhere", 0, 1, true, false, true},
        // With no namesake the side that cannot be read decides nothing: the connection stays.
        {"shared, a side that cannot be read", 0, 1, false, true, true},
    };
    std::vector<int> made;
    int n = 0;
    for (const Case& c : cases) {
        // The deck takes the opposite side, so each connection has one master and one slave.
        const int x = ordinary({{bulkhead, c.side}, {deck, 1 - c.side}});
        // The running number gives each case its own name, so a namesake made for one case does
        // not match the connection of another.
        const std::string name = "SHARED " + std::to_string(++n);
        if (c.flag) host::ship::set_multimodel(kModel, x, c.flag, name, 0);
        if (c.namesake) {
            int ier = 0;
            objects::create(kModel, "F2CXBOUN", &ier, {}, name);
            host::ship::set_link_value(kModel, x, bulkhead, c.side);
        }
        if (c.broken) host::ship::set_broken(kModel, x, bulkhead);
        // made follows the order of cases, which lets the final check use one index for both.
        made.push_back(x);
    }
    const std::string id = "BULKHEAD FR20 OF BLOCK 12";
    const int length = static_cast<int>(id.size());
    int ier = 0;
    gicide(&kModel, &bulkhead, &length, id.data(), &ier, id.size());
    objects::checkpoint();
    // In mode 1 nothing is checked.
    testing::internal::CaptureStdout();
    ASSERT_EQ(run(bulkhead, 1), 0) << ier_;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Mode 1 has to run first: all the connections must survive it, as mode 0 then deletes some of
    // the same objects.
    for (int x : made) EXPECT_NE(objects::find({kModel, x}), nullptr);
    testing::internal::CaptureStdout();
    ASSERT_EQ(run(bulkhead, 0), 0) << ier_;
    const std::string out = testing::internal::GetCapturedStdout();
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(objects::find({kModel, made[i]}) != nullptr, cases[i].kept) << cases[i].what;
    // Two connections have a side that cannot be read, but the message is expected once. It names
    // the part's element and its ID, not the connection, and the output is compared whole, so any
    // further print fails the test.
    EXPECT_EQ(out, " Severe problem with element, jele= " + std::to_string(bulkhead) +
                       "\n The velka ID of this element is  =BULKHEAD FR20 OF BLOCK 12\n Try to delete it....\n");
}

TEST_F(ConnectionRecreation, EveryHostFailureFailsTheCallOrIsTolerated) {
    host::ship::set_support_element(kModel, bulkhead, element(4));
    // The offset is well beyond the tolerance, so the run has to replace this connection. With the
    // support element and the ordinary connection, one call goes through building, replacing and
    // deleting, and each step gets its turn at failing.
    const int old = located(bulkhead, 2 * tolerance + 1.0);
    (void)old;
    ordinary({{bulkhead, 0}, {deck, 1}});
    objects::checkpoint();
    each_call_failing([&](const std::string& routine, int nth) {
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        testing::internal::CaptureStdout();
        const int r = run(bulkhead, 0);
        const std::string out = testing::internal::GetCapturedStdout();
        call_made();
        if (r == 1) {
            EXPECT_EQ(ier_, 9100);
            EXPECT_NE(out.find(" <sh2grc>   IER :  9100"), std::string::npos) << out;
        } else {
            EXPECT_EQ(ier_, 0);
            // Tolerated: the support's own reading, which the support is then built for.
            EXPECT_TRUE(routine.empty() || routine == "GJ7RSUP1") << routine;
        }
        // Every round must start from the same state. The rollback restores the objects to the
        // checkpoint above, and the support data is reset separately, after which the support
        // element has to be set again.
        objects::rollback();
        host::ship::reset_support_objects();
        host::ship::set_support_element(kModel, bulkhead, element(4));
    });
}

}  // namespace
}  // namespace hulfreep_test
