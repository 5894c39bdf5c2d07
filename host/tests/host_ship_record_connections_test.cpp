// Connections and plates made from a part-data record, and the components of a compound.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/pillar_services.h"
#include "host/ship/record_connections.h"
#include "host/ship/ship_services.h"
#include "host/tests/ship_host_fixture.h"

namespace {

namespace ob = host::objects;

// Checks the connections and plates made from a part-data record, which is kept as two parallel
// lists: keys in pile_ and handles of value lists in stack_. The group helper fills both, a test
// passes them to sh2ccnx or sh2cpla, and the resulting objects are examined through their classes,
// identifiers and links. Lists are accounted for: the number alive at the end of set-up must be
// reached again at tear-down, so a test ends the lists it receives or creates while the fixture
// ends the record.
class RecordConnections : public ShipHostTest {
protected:
    void SetUp() override {
        ShipHostTest::SetUp();
        for (const char* c : {"F2BPLATE", "F2SUBPLA", "F2CXBOUN", "F2CXATTD", "F2CXLOCR", "F2CONNEC", "F2PLNREF",
                              "F2PLIMIT", "F8MEMPHY"})
            ob::define_class(c);
        ob::define_class("F2CXLOCS", "F2CXLOCR");
        ob::define_inverse("HAS", "BELONGS");
        // Taken last, so lists made during set-up are not counted against the test.
        lists_ = host::live_lists();
    }
    void TearDown() override {
        int ier = 0;
        for (int* h : {&pile_, &stack_}) {
            // The inner value lists can be found only through stack_, so they are ended before
            // stack_ itself.
            if (h == &stack_)
                for (int s : list_words(stack_)) gusend(&s, &ier);
            if (*h) gusend(h, &ier);
        }
        EXPECT_EQ(host::live_lists(), lists_);
        ShipHostTest::TearDown();
    }
    // A new group under a key, with text values of fields.
    void group(int key, std::vector<std::pair<int, std::string>> fields) {
        int ier = 0;
        const int word = 0;
        // Both handles start at 0 and nothing else in the fixture creates the lists, so the first
        // group of a test brings them into being.
        ASSERT_EQ(j70xaju(&pile_, &stack_, &word, &key, &ier), 0);
        // Counts how many groups carry this key, which gives the occurrence number of the one just
        // added. With keys 34, 1, 1 the last group is entry 2 of key 1, although it is third in
        // the pile, so its fields do not land in the earlier group.
        int entry = 0;
        for (int k : list_words(pile_)) entry += k == key;
        for (auto& [f, text] : fields) {
            // Field text fills 48 blank-padded characters with no terminator; anything longer is
            // cut.
            char slot[48];
            std::memset(slot, ' ', sizeof slot);
            std::memcpy(slot, text.data(), std::min(text.size(), sizeof slot));
            const int one = 1;
            ASSERT_EQ(j70xajc(&pile_, &stack_, &entry, &key, &one, &f, slot, &ier), 0);
        }
    }
    static int object(const char* cls, const std::string& identifier = {}) {
        int ier = 0;
        return ob::create(1, cls, &ier, {}, {}, identifier);
    }
    // The objects linked to a connection under a role.
    static std::vector<int> held(int connection, const char* role) {
        std::vector<int> out;
        for (const auto& l : ob::links())
            if (l.from.object == connection && l.role == role) out.push_back(l.to.object);
        return out;
    }
    std::size_t lists_ = 0;
    int pile_ = 0, stack_ = 0;
    const int m_ = 1;
};

TEST_F(RecordConnections, EndConnectionsForEachConnectorAndWeldedEdge) {
    const int part = object("F8MEMPHY"), c1 = object("F2CONNEC"), c2 = object("F2CONNEC");
    const int deck = object("F2BPLATE", "DECK-1");
    group(1, {{134, "X"}});
    group(1, {{132, "X"}, {12, "DECK-1"}});
    int connectors = 0, ier = 0;
    // The zero between the two connectors must be skipped without ending the walk. Three
    // connections result: one for c2, one for c1 in list order, then one for the deck named by the
    // record.
    ASSERT_EQ(host::new_handle_list({c2, 0, c1}, &connectors, &ier), 0);
    int result = 0;
    const int key = 1;
    ASSERT_EQ(sh2ccnx(&m_, &part, "F8MEMPHY", &key, &connectors, &pile_, &stack_, &result, &ier, 8), 0);
    const std::vector<int> made = list_words(result);
    // Stops the test before made is indexed if the count is wrong.
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(ob::find({1, made[0]})->cls, "F2CXBOUN");
    EXPECT_EQ(held(made[0], "SLAVE"), std::vector<int>{c2});
    EXPECT_EQ(held(made[1], "SLAVE"), std::vector<int>{c1});
    EXPECT_EQ(ob::find({1, made[2]})->cls, "F2CXATTD");
    EXPECT_EQ(held(made[2], "SLAVE"), std::vector<int>{deck});
    // The part is the master in all of them, while the connectors and the deck are slaves.
    for (int c : made) EXPECT_EQ(held(c, "MASTER"), std::vector<int>{part});
    gusend(&connectors, &ier);
    gusend(&result, &ier);
}

TEST_F(RecordConnections, PlaneConnectionOfTheLocalClassGiven) {
    const int part = object("F8MEMPHY"), plane = object("F2PLNREF", "LONG 3");
    group(40, {{11, "LONG 3          -"}});
    struct Case {
        const char* cls;
        const char* made;
    };
    // A location class is used as given, but F8MEMPHY is not one, so the connection falls back to
    // F2CXLOCR. Both rounds read the same record and must find the same plane.
    for (const Case& c : {Case{"F2CXLOCS", "F2CXLOCS"}, Case{"F8MEMPHY", "F2CXLOCR"}}) {
        int result = 0, ier = 0;
        // Handle 0 stands for no connector list, which this key accepts.
        const int key = 40, none = 0;
        ASSERT_EQ(sh2ccnx(&m_, &part, c.cls, &key, &none, &pile_, &stack_, &result, &ier, 8), 0);
        const std::vector<int> made = list_words(result);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(ob::find({1, made[0]})->cls, c.made);
        EXPECT_EQ(ob::related({1, made[0]}, "CONNECTR"), (std::vector<ob::Ref>{{1, plane}}));
        gusend(&result, &ier);
    }
}

TEST_F(RecordConnections, FailureLeavesNothingMade) {
    const int part = object("F8MEMPHY");
    group(1, {{132, "X"}});
    int connectors = 0, ier = 0, result = 0;
    ASSERT_EQ(host::new_handle_list({object("F2CONNEC")}, &connectors, &ier), 0);
    ob::checkpoint();
    // The stack of what was made cannot be had: the connections made go again.
    const std::size_t before = ob::objects_of(1).size();
    const int key = 1, zero = 0;
    // Armed only after the record and connector list exist, so the failure falls on a list started
    // inside the call and not on the test's own preparation.
    host::journal::fail("GUSINI", 9100);
    EXPECT_EQ(sh2ccnx(&m_, &part, "F8MEMPHY", &key, &connectors, &pile_, &stack_, &result, &ier, 8), 1);
    EXPECT_EQ(ier, 9100);
    EXPECT_EQ(result, 0);
    // The count taken beforehand includes the part and the connector, so equality shows that
    // nothing extra remains.
    EXPECT_EQ(ob::objects_of(1).size(), before);
    ier = 0;
    // A zero pile handle is refused with ier 4; ier was cleared first so that the code must come
    // from this call.
    EXPECT_EQ(sh2ccnx(&m_, &part, "F8MEMPHY", &key, &connectors, &zero, &stack_, &result, &ier, 8), 1);
    EXPECT_EQ(ier, 4);
    gusend(&connectors, &ier);
}

TEST_F(RecordConnections, PlateMadeOrCompletedWithItsNamedLimits) {
    const int fr10 = object("F2BPLATE", "FR10");
    group(34, {{1, "WEB-7"}});
    group(1, {{12, "FR10"}});
    // No object has this identifier, so the name is passed over without an error and the limits
    // hold fr10 alone.
    group(1, {{12, "NOWHERE"}});
    // A plate number of 0 asks for a new plate, which takes its identifier WEB-7 from field 1 of
    // the key 34 group.
    int plate = 0, limits = 0, ier = 0;
    char cls[8];
    ASSERT_EQ(sh2cpla(&m_, &pile_, &stack_, &pile_, &plate, cls, &limits, &ier, 8), 0);
    EXPECT_EQ(ob::find({1, plate})->identifier, "WEB-7");
    // The class name fills all eight characters, so it compares without trimming.
    EXPECT_EQ(std::string(cls, 8), "F2BPLATE");
    EXPECT_EQ(list_words(limits), std::vector<int>{fr10});
    gusend(&limits, &ier);
    // A plate given is completed, not made.
    const int given = object("F2SUBPLA");
    // The plate argument is both input and output, so a copy is passed and compared with given
    // afterwards.
    int p = given;
    // The call overwrites limits with a new handle, which is why the first list had to be ended
    // already.
    ASSERT_EQ(sh2cpla(&m_, &pile_, &stack_, &pile_, &p, cls, &limits, &ier, 8), 0);
    EXPECT_EQ(p, given);
    EXPECT_EQ(std::string(cls, 8), "F2SUBPLA");
    gusend(&limits, &ier);
}

TEST_F(RecordConnections, CompoundComponentsDeclared) {
    // The numbers stand alone, with no objects made for them. Asking about 5 gives compound 9 and
    // web 6 from this declaration, then the components 7 and 8 declared for 9, so the count is 2.
    host::ship::set_compound_parts(1, 5, 9, 6, 7);
    host::ship::set_compound_components(1, 9, {7, 8});
    const int five = 5;
    int compound = 0, web = 0, components = 0, count = 0, ier = 0;
    ASSERT_EQ(gj7icw1(&m_, &five, &compound, &web, &components, &count, &ier), 0);
    EXPECT_EQ(compound, 9);
    EXPECT_EQ(web, 6);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(list_words(components), (std::vector<int>{7, 8}));
    gusend(&components, &ier);
    const int lone = 4;
    // An undeclared part is not an error: the call returns normally and must overwrite the earlier
    // 9, 6 and 2 with zeros. The components handle becomes 0 too, so there is no list to end.
    ASSERT_EQ(gj7icw1(&m_, &lone, &compound, &web, &components, &count, &ier), 0);
    EXPECT_EQ(compound + web + components + count, 0);
}

}  // namespace
