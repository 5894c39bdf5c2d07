// The slaves of a link holder of the ship fixture: the masters of its bounding and attached
// connections, the sub-plates reached through a plate limit, and the free parts that touch it,
// with the settings that choose between them and a failure at each host call.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "host/decl/decl.h"
#include "host/model/routines.h"
#include "host/ship/part_contacts.h"
#include "plntextr/ship_structure.h"
#include "plntextr/tests/fault_sweep.h"
#include "ship_fixture.h"

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// Layout of one entry of the list that rtbrcon returns. Both numbers are the same when a master is
// itself the slave; they differ when it was reached through a limit, a segment or a sub-plate.
struct SlavePair {
    host::be_i32 slave, through;
};

// rtbrcon is given a link holder and returns its slaves, either from the connections it takes part
// in or from the parts that touch it. A test sets up links, contacts and settings around one
// holder, and search() turns the returned list into plain pairs.
class ConnectionSearch : public ShipFixture {
  protected:
    void SetUp() override {
        ShipFixture::SetUp();
        // Starts with no setting declared, so the defaults apply until a test declares its own.
        declare("");
        holder_ = make("F2BPLATE");
        double t[5];
        int ier = 0;
        girtol(&n_, &t[0], &t[1], &t[2], &t[3], &t[4], &ier);
        // The tests use two of the five tolerances: the first scales the default gap for free
        // parts, the second limits the offset of a connection.
        t1_ = t[0];
        t2_ = t[1];
    }
    void TearDown() override {
        // Declarations are not part of the fixture object and would otherwise reach the next test.
        host::decl::reset();
        ShipFixture::TearDown();
    }
    // The lines go between the two section headings, so a setting must end with its own newline. A
    // failed assertion here leaves this function but not the test that called it.
    static void declare(const std::string& lines) {
        ASSERT_TRUE(host::decl::load_text("[VLKAEC]\n" + lines + "[VLKJQR]\n"));
    }
    // A connection of a kind that holds the holder as its slave and the masters in order.
    int connection(const char* kind, std::initializer_list<int> masters) {
        const int x = make(kind);
        // The role name tells the holder from its masters, since both hang on the same relation.
        // The order of the masters matters, as a later one can change the result.
        link(x, "HAS", "CNX_LINK", holder_, "SLAVE");
        for (int m : masters) link(x, "HAS", "CNX_LINK", m, "MASTER");
        return x;
    }
    // The flag is kept apart from the pairs, because an empty list and no list would both give no
    // pairs.
    struct Search {
        int failed, ier;
        Pairs slaves;
        bool list;
    };
    // A submap of 0 means that no plate is split into sub-plates.
    Search search(int submap = 0) {
        const host::Name8 cls("F2BPLATE");
        Search r{0, -1, {}, false};
        // Starts at -1, so the list counts as absent only if rtbrcon itself wrote 0.
        int slaves = -1;
        r.failed = rtbrcon(&n_, &holder_, cls.data(), &submap, &slaves, &r.ier, 8);
        r.list = slaves != 0;
        for (const auto& p : read_list<SlavePair>(slaves)) r.slaves.emplace_back(p.slave, p.through);
        own(slaves);
        return r;
    }
    int holder_ = 0;
    double t1_ = 0, t2_ = 0;
};

TEST_F(ConnectionSearch, TheMastersOfEachConnectionGiveTheSlaves) {
    const int limit = make("F2PLIMIT"), counter = make("F8CNTRS");
    link(s_.p, "HAS", "HAS_SEGT", limit);
    struct Case {
        const char* what;
        const char* kind;
        std::vector<int> masters;
        double offset;  // of the connection for its first master
        int failed, ier;
        Pairs slaves;
    };
    // The first plate stays the slave, but a second one of its class takes the through place,
    // hence p with q. A web after a plate is refused with code 4, while a physical member replaces
    // the plate altogether. The offset limit is strict: half the tolerance passes, and exactly the
    // tolerance drops the connection.
    const Case cases[] = {
        {"one plate", "F2CXBOUN", {s_.p}, 0.0, 0, 0, {{s_.p, s_.p}}},
        {"an attached connection", "F2CXATTD", {s_.p}, 0.0, 0, 0, {{s_.p, s_.p}}},
        {"the plate twice", "F2CXBOUN", {s_.p, s_.p}, 0.0, 0, 0, {{s_.p, s_.p}}},
        {"a second plate of the class is ignored", "F2CXBOUN", {s_.p, s_.q}, 0.0, 0, 0, {{s_.p, s_.q}}},
        {"a plate and a web conflict", "F2CXBOUN", {s_.p, s_.w}, 0.0, 1, 4, {}},
        {"a physical member after a plate is the master", "F2CXBOUN", {s_.p, s_.m}, 0.0, 0, 0, {{s_.m, s_.m}}},
        {"a limit gives its plate", "F2CXBOUN", {limit}, 0.0, 0, 0, {{s_.p, limit}}},
        {"a counter alone gives nothing", "F2CXBOUN", {counter}, 0.0, 0, 0, {}},
        {"an offset below the tolerance", "F2CXBOUN", {s_.p}, 0.5, 0, 0, {{s_.p, s_.p}}},
        {"an offset of the tolerance", "F2CXBOUN", {s_.p}, 1.0, 0, 0, {}},
        {"a connection of another kind", "F2CXLOSE", {s_.p}, 0.0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one holder, and the link to it is removed after the search; left in
        // place, it would add this row's masters to the next result.
        const int x = make(c.kind);
        link(x, "HAS", "CNX_LINK", holder_, "SLAVE");
        for (int m : c.masters) link(x, "HAS", "CNX_LINK", m, "MASTER");
        // The offset stands first for a bounding connection and third for an attached one, so
        // filling both places serves either kind.
        host::ship::set_connection_values(1, x, c.masters.front(), {c.offset * t2_, 0.0, c.offset * t2_});
        const Search r = search();
        EXPECT_EQ(r.failed, c.failed);
        EXPECT_EQ(r.ier, c.ier);
        EXPECT_EQ(r.slaves, c.slaves);
        // Each case on a holder of its own.
        host::objects::unlink({1, x}, "HAS", "CNX_LINK", {1, holder_});
        guerjo();
    }
}

TEST_F(ConnectionSearch, APlateSplitIntoSubPlatesGivesTheSubPlatesOfTheLinkedSegments) {
    const int limit = make("F2PLIMIT"), seg1 = make("F2PLIMIT"), seg2 = make("F2PLIMIT"), bounding = make("F2CXBOUN");
    link(s_.p, "HAS", "HAS_SEGT", limit);
    // The limit leads to the bounding connection, which names the segments by PHS_LINK and the
    // sub-plates by LOG_LINK. HAS_SEGT then tells which segment belongs to which sub-plate, so s1
    // is paired with seg1 and s2 with seg2.
    link(bounding, "HAS", "PHS_LINK", limit);
    link(bounding, "HAS", "PHS_LINK", seg1);
    link(bounding, "HAS", "PHS_LINK", seg2);
    link(bounding, "HAS", "LOG_LINK", s_.s1);
    link(bounding, "HAS", "LOG_LINK", s_.s2);
    link(s_.s1, "HAS", "HAS_SEGT", seg1);
    link(s_.s2, "HAS", "HAS_SEGT", seg2);
    connection("F2CXBOUN", {limit});
    struct Son {
        host::be_i32 son, plate;
    };
    // The map marks the plate as split by listing each sub-plate with it. A limit searched without
    // a map gives the plate itself, as in the table of the test before.
    const int submap = list_of(std::vector<Son>{{s_.s1, s_.p}, {s_.s2, s_.p}});
    const Search r = search(submap);
    EXPECT_EQ(r.failed, 0);
    EXPECT_EQ(r.slaves, (Pairs{{s_.s1, seg1}, {s_.s2, seg2}}));
}

TEST_F(ConnectionSearch, AHolderOfNoConnectionHasNoSlaveList) {
    const Search r = search();
    EXPECT_EQ(r.failed, 0);
    // The result is list number 0, not an empty list that the caller would have to release.
    EXPECT_FALSE(r.list);
}

TEST_F(ConnectionSearch, TheAttachmentLineSettingChoosesWhetherSlavesAreSought) {
    connection("F2CXBOUN", {s_.p});
    struct Case {
        const char* what;
        std::string declared;
        bool list;
        int queries;  // connection queries made
    };
    // DOUBLE ends the search before the connections are queried, hence the count of 0. A missing
    // setting acts like SINGLE.
    const Case cases[] = {
        {"not declared: sought", "", true, 1},
        {"SINGLE: sought", "VLKAEC.SETUP.JQR.ATTACHMENT_LINE STRING \"SINGLE\"\n", true, 1},
        {"DOUBLE: none", "VLKAEC.SETUP.JQR.ATTACHMENT_LINE STRING \"DOUBLE\"\n", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the reset, the setting of the row before would still be declared.
        host::decl::reset();
        declare(c.declared);
        host::journal::reset();
        host::journal::record(true);
        const Search r = search();
        EXPECT_EQ(r.failed, 0);
        EXPECT_EQ(r.list, c.list);
        EXPECT_EQ(host::journal::count("GJ7RCXMS"), c.queries);
    }
}

TEST_F(ConnectionSearch, FreePartsTouchingTheHolderWithinTheGap) {
    const int a = s_.p, b = s_.w, member = s_.m, excluded = make("F2PLASEC"), far = make("F2BPLATE");
    // With the gate at 1 the slaves come from contacts rather than connections; none are linked in
    // this test.
    host::ship::set_free_part_gate(1, 1);
    // A contact gives the part, an object on it and the distance. The plate is paired with its
    // sub-plate, and the member, which has no such object, with itself. The web and the part of
    // contact kind 2 are left out at the same distance of 1.0.
    host::ship::set_contacts(1, holder_,
                             {{a, s_.s1, 1.0}, {b, 0, 1.0}, {member, 0, 1.0}, {excluded, 0, 1.0}, {far, s_.s2, 25.0}});
    host::ship::set_contact_kind(1, holder_, excluded, 2);
    struct Case {
        const char* what;
        std::string declared;
        Pairs slaves;
        std::string printed;
    };
    const Pairs near{{a, s_.s1}, {member, member}};
    // The far part lies at 25.0, so the default gap misses it and 30.0 takes it in. A gap of -1.0
    // is not replaced by the default: it excludes even the parts at 1.0, and the warning is the
    // only sign of that.
    const Case cases[] = {
        {"the default gap", "", near, ""},
        {"a declared gap takes the far part", "VLKAEC.SETUP.QWT.PNX.SLAV_GAP REAL 30.0\n", {near[0], near[1], {far, s_.s2}},
         ""},
        {"a negative gap is used and warned of", "VLKAEC.SETUP.QWT.PNX.SLAV_GAP REAL -1.0\n", {},
         "Warning : Negative gap in JQR_EXTR for Free Part\n"},
    };
    // The default gap is 20 times the first tolerance. These checks make sure it lies between the
    // near parts and the far one, without which the first row would prove nothing.
    ASSERT_LT(20.0 * t1_, 25.0);
    ASSERT_GE(20.0 * t1_, 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::decl::reset();
        declare(c.declared);
        testing::internal::CaptureStdout();
        const Search r = search();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_EQ(r.failed, 0);
        EXPECT_EQ(r.slaves, c.slaves);
        // When no part is near enough there is no list at all, just as for a holder without
        // connections.
        EXPECT_EQ(r.list, !c.slaves.empty());
    }
}

TEST_F(ConnectionSearch, AFailedContactSearchGivesNoSlaveAndNoError) {
    host::ship::set_free_part_gate(1, 1);
    host::ship::set_contacts(1, holder_, {{s_.p, s_.s1, 1.0}});
    // This failure is swallowed: the caller gets success, code 0 and no list, and cannot tell it
    // from a holder that nothing touches. The failures in the next test do reach the caller.
    host::journal::fail("GJ7ATPT", 77);
    const Search r = search();
    EXPECT_EQ(r.failed, 0);
    EXPECT_EQ(r.ier, 0);
    EXPECT_FALSE(r.list);
    guerjo();
}

TEST_F(ConnectionSearch, AFailureAtEachHostCallFailsTheSearchAndReleasesWhatItHeld) {
    // The limit and the member are both needed: the limit makes the search ask for a father, and
    // the member makes it run the physical member test.
    const int limit = make("F2PLIMIT");
    link(s_.p, "HAS", "HAS_SEGT", limit);
    connection("F2CXBOUN", {limit});
    connection("F2CXATTD", {s_.m});
    struct Case {
        const char* what;
        const char* inject;
        bool free_parts;
    };
    const Case cases[] = {
        {"tolerances", "GIRTOL", false},
        {"connections", "GJ7RCXMS", false},
        {"free-part gate", "GJ7FFP", false},
        {"offset's relation query", "GJ0RSE1", false},
        {"father of the limit", "GJ0RSE", false},
        {"physical member test", "IBIPVO", false},
        {"a free part's class", "GJ0ERX", true},
        {"a free part's kind", "GJ0PTO", true},
        {"a member's contact", "GJ7TWCX", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The gate selects the branch. The last three calls belong to the free-part search and
        // would not be reached with the gate at 0, so their injected failure would have no effect.
        host::ship::set_free_part_gate(1, c.free_parts ? 1 : 0);
        host::ship::set_contacts(1, holder_, {{s_.m, 0, 1.0}});
        host::journal::fail(c.inject, 77);
        const Search r = search();
        EXPECT_EQ(r.failed, 1);
        // The code of the failing call comes back unchanged.
        EXPECT_EQ(r.ier, 77);
        guerjo();
    }
}

TEST_F(ConnectionSearch, AFailureAtAnyHostCallOfEitherSearchLeavesNoListButTheSlaveList) {
    const int limit = make("F2PLIMIT"), seg1 = make("F2PLIMIT"), bounding = make("F2CXBOUN");
    link(s_.p, "HAS", "HAS_SEGT", limit);
    link(bounding, "HAS", "PHS_LINK", limit);
    link(bounding, "HAS", "PHS_LINK", seg1);
    link(bounding, "HAS", "LOG_LINK", s_.s1);
    link(s_.s1, "HAS", "HAS_SEGT", seg1);
    connection("F2CXBOUN", {limit});
    connection("F2CXATTD", {s_.m});
    struct Son {
        host::be_i32 son, plate;
    };
    // The map and the links above bring the sub-plate search into the sweep, so its intermediate
    // lists are covered as well.
    const int submap = list_of(std::vector<Son>{{s_.s1, s_.p}, {s_.s2, s_.p}});
    host::ship::set_contacts(1, holder_, {{s_.m, 0, 1.0}, {s_.q, s_.s2, 1.0}});
    // One gate value leads to one of the two searches, so both are needed to cover all the calls.
    for (int gate : {0, 1}) {
        SCOPED_TRACE(gate == 0 ? "associative" : "free parts");
        host::ship::set_free_part_gate(1, gate);
        std::size_t lists = 0;
        Search r{};
        // The count is taken before the search and compared after it, so a list left behind on an
        // error path shows up as a difference.
        sweep_faults([&] { lists = host::host_storage_counts().lists; },
                     [&] { r = search(submap); },
                     [&](const std::string&) {
                         // One more list is allowed, and only when the search returned it.
                         EXPECT_EQ(host::host_storage_counts().lists, lists + (r.list ? 1 : 0));
                         // A search may still succeed despite a failing call, as with the contact
                         // search above, but a failed one must carry a code.
                         EXPECT_TRUE(r.failed == 0 || r.ier != 0);
                     },
                     [](const RecordedCalls& calls, std::size_t at) { return inside(calls, at, "FINPPL"); });
    }
}

TEST_F(ConnectionSearch, DebugLinesOnlyWhileTheShipDebugSwitchIsOn) {
    connection("F2CXBOUN", {s_.p});
    testing::internal::CaptureStdout();
    search();
    // Reading the captured text also ends the capture, so it is started again for the second
    // search.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    host::ship::set_debug(true);
    testing::internal::CaptureStdout();
    search();
    const std::string out = testing::internal::GetCapturedStdout();
    // The lines are looked for one by one, so other debug output may stand between them. They show
    // the free-part gate off and the connection search chosen.
    EXPECT_NE(out.find(" VLKJQR.FREE_PART in rtbrcon = F\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" VLKJQR.FREE_PART override = T\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" <rtbrcon> look for associative slave only\n"), std::string::npos) << out;
}

}  // namespace
