// The ship discipline's lifecycle over a drawing of the ship fixture: the work area registration
// and collection start write, what reset and collection end release (also with a failure at each
// host call), the read-back, the clipping selection and the callbacks answered without work.
#include <string>
#include <vector>

#include "host/errors/errors.h"
#include "host/extract/extraction_player.h"
#include "host/objects/representation.h"
#include "host/objects/routines.h"
#include "plntextr/plntextr.h"
#include "ship_fixture.h"

namespace {

class ShipCallbacks : public ShipFixture {
  protected:
    // The codes in the order they were reported, which lets a test compare both the number of
    // reports and their sequence.
    std::vector<int> codes() const {
        std::vector<int> out;
        for (const auto& r : host::extract::reports()) out.push_back(r.code);
        return out;
    }
};

// Without a setup the framework is not even asked about the discipline, which the G6ARDIS count of
// 0 shows. With one it is asked once, and only the answer 1 leads to a registration. The private
// work setup is made in all three cases.
TEST_F(ShipCallbacks, RegistrationWritesTheAreaTheSetupAndTheShipAnswerCallFor) {
    struct Case {
        const char* what;
        bool setup;
        int answer;
        int active;
        bool registered;
    };
    const Case cases[] = {
        {"no setup: nothing asked", false, 1, 0, false},
        {"ship enabled", true, 1, 1, true},
        {"answer 2 is not enabled", true, 2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const int setup = c.setup ? give_setup() : 0;
        host::extract::declare_discipline(setup, "ship", c.answer);
        host::journal::record(true);
        int ier = 0;
        EXPECT_EQ(rtaubin(&n_, &view_, &ier), 0);
        EXPECT_EQ(ier, 0);
        int w[10];
        ASSERT_TRUE(area_words(w));
        EXPECT_EQ(w[0], setup);
        EXPECT_EQ(w[1], c.active);
        // The framework was given no registration words here, so the lists and the element of a
        // fresh area must all be zero.
        for (int i = 2; i < 10; ++i) EXPECT_EQ(w[i], 0) << "word " << i + 1;
        EXPECT_EQ(host::objects::work_setups(1), std::vector<std::string>{"HVACPRVT"});
        EXPECT_EQ(host::journal::count("G6ARDIS"), c.setup ? 1 : 0);
        EXPECT_EQ(host::extract::registrations().size(), c.registered ? 1u : 0u);
        EXPECT_TRUE(host::extract::reports().empty());
    }
}

// Failures to find or read the setup end the callback. Failures of the lookup or the registration
// end it only when the framework lets the error stand; when it does not, the result is 0 and the
// area is written.
TEST_F(ShipCallbacks, RegistrationFailuresGiveTheirCodeWithTheWordShip) {
    struct Case {
        const char* what;
        const char* inject;
        bool stands;
        int code;
        const char* service;
        bool written;
        int result;
    };
    const Case cases[] = {
        {"setup name refused", "GJ0WMV", false, 30010, "O6ERROR", false, 1},
        {"setup unreadable", "G6ARSU", false, 30030, "O6ERROR", false, 1},
        {"discipline lookup dealt with", "G6ARDIS", false, 30040, "G6AUERR", true, 0},
        {"discipline lookup stands", "G6ARDIS", true, 30040, "G6AUERR", false, 1},
        {"registration dealt with", "RTBDTI", false, 30050, "G6AUERR", true, 0},
        {"registration stands", "RTBDTI", true, 30050, "G6AUERR", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        host::extract::declare_discipline(give_setup(), "ship", 1);
        host::extract::set_error_stands(c.stands);
        host::journal::fail(c.inject, 77);
        int ier = 0;
        EXPECT_EQ(rtaubin(&n_, &view_, &ier), c.result);
        // The caller gets the callback's own code and not the injected 77, which sets registration
        // apart from the collection start, where 77 comes through.
        EXPECT_EQ(ier, c.result ? c.code : 0);
        ASSERT_EQ(host::extract::reports().size(), 1u);
        const auto& r = host::extract::reports()[0];
        EXPECT_EQ(r.service, c.service);
        EXPECT_EQ(r.routine, "rtaubin");
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.texts, std::vector<std::string>{"SHIP"});
        int w[10];
        EXPECT_EQ(area_words(w), c.written);
    }
}

// The old area carries setup 99, and this view has no setup. Reading 0 in word 0 therefore shows
// that the area was replaced and not kept, and the replacement is not reported as an error.
TEST_F(ShipCallbacks, RegistrationReplacesAnAreaLeftByAnExtractionNotReset) {
    plntextr::WorkArea old{};
    old.setup = 99;
    write_area(old);
    int ier = 0;
    EXPECT_EQ(rtaubin(&n_, &view_, &ier), 0);
    int w[10];
    ASSERT_TRUE(area_words(w));
    EXPECT_EQ(w[0], 0);
    EXPECT_TRUE(host::extract::reports().empty());
}

// Here the host's number 9451 is returned as it is. The callback stops before it reports anything
// or writes an area.
TEST_F(ShipCallbacks, RegistrationThatCannotOpenItsErrorContextReportsNothing) {
    host::journal::fail("GUEUSE", 9451);
    int ier = 0;
    EXPECT_EQ(rtaubin(&n_, &view_, &ier), 1);
    EXPECT_EQ(ier, 9451);
    EXPECT_TRUE(host::extract::reports().empty());
    int w[10];
    EXPECT_FALSE(area_words(w));
}

// Three entries name two objects. Elements 11 and 13 belong to the same one, so it is listed once,
// with the class F2BPLATE of its first entry and not the later OTHER. The area gets no setup but
// is marked active, and word 2 holds the object list.
TEST_F(ShipCallbacks, CollectionStartListsEachObjectOnceWithItsFirstClass) {
    const int in = list_of(std::vector<plntextr::ElementEntry>{
        element_entry(11, s_.p, "F2BPLATE"), element_entry(12, s_.q, "F2BPLATE"), element_entry(13, s_.p, "OTHER")});
    int ier = 0;
    EXPECT_EQ(rtaubpi(&n_, &in, &ier), 0);
    int w[10];
    ASSERT_TRUE(area_words(w));
    EXPECT_EQ(w[0], 0);
    EXPECT_EQ(w[1], 1);
    const auto objects = read_list<plntextr::ObjectRecord>(w[2]);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].obj, s_.p);
    // The class is a field of eight characters, so the length is given explicitly.
    EXPECT_EQ(std::string(objects[0].objtype, 8), "F2BPLATE");
    EXPECT_EQ(objects[0].xflag, 1);
    EXPECT_EQ(std::string(objects[0].rep, 8), "        ");
    EXPECT_EQ(objects[0].members, 0);
    EXPECT_EQ(objects[1].obj, s_.q);

    // The collection end releases the object list and deletes the area.
    host::journal::record(true);
    EXPECT_EQ(rtaubpz(&n_, &ier), 0);
    EXPECT_FALSE(list_alive(w[2]));
    EXPECT_FALSE(area_words(w));
    EXPECT_EQ(host::journal::count("GTBDAP"), 1);
}

// A list handle of 0 is a successful call that leaves no trace: neither the area nor the work
// setup is made.
TEST_F(ShipCallbacks, CollectionStartWithNoListMakesNoArea) {
    const int none = 0;
    int ier = 0;
    EXPECT_EQ(rtaubpi(&n_, &none, &ier), 0);
    int w[10];
    EXPECT_FALSE(area_words(w));
    EXPECT_TRUE(host::objects::work_setups(1).empty());
}

// A failed start passes the host's number on and leaves no area. The end differs by step: an
// unreadable area is reported as 39000 with the result 0 and the area goes, while a list or table
// that cannot be released gives the result 1 and leaves the area in place.
TEST_F(ShipCallbacks, CollectionStartAndEndFailuresAtEachHostCall) {
    struct Case {
        const char* what;
        bool start;  // the failure is in the start (else in the end)
        const char* inject;
        int result;
        std::vector<int> codes;
        bool area_left;
    };
    const Case cases[] = {
        {"start: setup name refused", true, "GJ0WMV", 1, {77}, false},
        {"start: object list not made", true, "GUSINI", 1, {77}, false},
        {"start: entry unreadable", true, "GUSREA", 1, {77}, false},
        {"start: area not written", true, "GIAWRI", 1, {77}, false},
        {"end: area unreadable", false, "GIAREA", 0, {39000}, false},
        {"end: object list not freed", false, "", 1, {host::err::kNoSuchList}, true},
        {"end: tables not released", false, "GTBDAP", 1, {77}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const int in = list_of(std::vector<plntextr::ElementEntry>{element_entry(11, s_.p, "F2BPLATE")});
        int ier = 0;
        // For an end case the injection has to wait until the start has run, or the start would
        // meet the failure instead.
        if (c.start) host::journal::fail(c.inject, 77);
        const int started = rtaubpi(&n_, &in, &ier);
        int w[10] = {};
        const bool made = area_words(w);
        // Kept before the area may be rewritten or deleted, as the test needs the handle of the
        // real object list for its own cleanup.
        const int objstk = w[2];
        if (!c.start) {
            ASSERT_TRUE(made);
            if (*c.inject) {
                host::journal::fail(c.inject, 77);
            } else {
                // The object list is one the host does not know.
                plntextr::WorkArea a{};
                a.active = 1;
                a.objstk = 0x7fff0001;
                write_area(a);
            }
            EXPECT_EQ(rtaubpz(&n_, &ier), c.result);
        } else {
            EXPECT_EQ(started, c.result);
            EXPECT_FALSE(made);
        }
        EXPECT_EQ(codes(), c.codes);
        for (const auto& r : host::extract::reports())
            EXPECT_EQ(r.routine, c.start ? "rtaubpi" : "rtaubpz");
        EXPECT_EQ(area_words(w), c.area_left);
        // What the failed end left goes with the test.
        if (list_alive(objstk)) own(objstk);
        guerjo();
    }
}

// Registration, a collection that switched a group on and changed a value, drew one element with
// its lists, and the lists of words 4, 5 and 8 and the element of word 9: reset undoes and
// releases all of it, and deletes the area.
class ShipReset : public ShipCallbacks {
  protected:
    // Names the one list that fill_area replaces by an unknown handle, so that a case can break a
    // single step of the reset.
    enum class Broken { kNone, kRestore, kGroups, kPieces, kMembers, kObjects, kPatterns };
    // The list of the kind given is one the host does not know.
    int made(Broken b, Broken which, int handle) {
        // The real list is released before its handle is given up. Otherwise it would stay behind
        // with nothing pointing to it.
        if (b != which) return handle;
        release(&handle);
        return kNoList;
    }
    // Builds the state a collection leaves, with one record on each level: an object with a member
    // that has three lists of its own, plus a changed line mode, a switched flag and a temporary
    // element. The single records matter to the failure table, which picks host calls by their
    // position in the sequence.
    void fill_area(Broken b = Broken::kNone) {
        int ier = 0;
        group_ = make("R6PHSGRR");
        valued_ = make("R6PHSGRR");
        const host::Fixed<8> type("R6PHSGRR");
        const int three = 3, seven = 7, one = 1;
        // The mode goes to 3 and then to 7, so the reset has something to put back: the 3
        // remembered in the restore entry.
        ASSERT_EQ(gj2gmv(&n_, &valued_, type.data(), &three, &ier, 8), 0);
        ASSERT_EQ(gj2gmv(&n_, &valued_, type.data(), &seven, &ier, 8), 0);
        ASSERT_EQ(gj0gag(&n_, &group_, type.data(), &one, &ier, 8), 0);
        plntextr::LineModeEntry restore{};
        restore.object = valued_;
        restore.previous = 3;
        plntextr::FlagEntry switched{};
        switched.object = group_;
        plntextr::MemberRecord g{};
        g.elem = 21;
        g.drawn = list_of(words({5}), false);
        g.aux1 = made(b, Broken::kPieces, list_of(std::vector<plntextr::PieceRecord>{}, false));
        g.aux2 = list_of(std::vector<plntextr::PieceRecord>{}, false);
        // These handles are reachable only through records that the reset releases, so they are
        // kept aside for the cleanup after a failed reset.
        inner_lists_ = {g.drawn, g.aux1, g.aux2};
        plntextr::ObjectRecord o = object_entry(s_.p);
        o.members = made(b, Broken::kMembers, list_of(std::vector<plntextr::MemberRecord>{g}, false));
        plntextr::WorkArea a{};
        a.setup = 5;
        a.active = 1;
        a.objstk = made(b, Broken::kObjects, list_of(std::vector<plntextr::ObjectRecord>{o}, false));
        inner_lists_.push_back(o.members);
        a.stk4 = list_of(words({1}), false);
        a.patstk = made(b, Broken::kPatterns, list_of(words({2}), false));
        a.grpstk = made(b, Broken::kGroups, list_of(std::vector<plntextr::FlagEntry>{switched}, false));
        a.pcestk = list_of(std::vector<plntextr::SymbolRecord>{}, false);
        a.tmpelt = pattern_;
        a.valstk = made(b, Broken::kRestore, list_of(std::vector<plntextr::LineModeEntry>{restore}, false));
        write_area(a);
        area_ = a;
        host::objects::checkpoint();
    }
    // Whatever a failed reset left: the lists still alive, the element.
    void release_what_is_left() {
        // The reset under test is meant to free these lists, so only those still alive are taken
        // over here. Unknown handles and lists already released are passed over.
        for (int h : inner_lists_)
            if (list_alive(h)) own(h);
        inner_lists_.clear();
        // Works from the copy of the area, because the stored one may have been deleted by then.
        for (int h : {int(area_.objstk), int(area_.stk4), int(area_.patstk), int(area_.grpstk), int(area_.pcestk),
                      int(area_.valstk)})
            if (list_alive(h)) {
                own(h);
            }
    }
    static constexpr int kNoList = 0x7fff0001;
    int group_ = 0, valued_ = 0;
    std::vector<int> inner_lists_;
    plntextr::WorkArea area_{};
};

TEST_F(ShipReset, ResetUndoesTheCollectionAndReleasesEverything) {
    fill_area();
    const std::size_t before = lists_before_;
    int ier = 0;
    EXPECT_EQ(rtaubrz(&n_, &n_, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_TRUE(host::extract::reports().empty());
    EXPECT_EQ(host::objects::line_mode(1, valued_), 3);
    EXPECT_EQ(host::objects::representation_flag(1, group_), 0);
    // Comparing the total count of live lists covers the nested lists as well as those named in
    // the area.
    EXPECT_EQ(host::live_lists(), before);
    int w[10];
    EXPECT_FALSE(area_words(w));
    EXPECT_EQ(host::model::next_element(*host::model::slot(1), 0, host::model::kind::kPattern), 0);
}

// Zero handles mean there is nothing to release, so no list or element call may appear apart from
// the error calls that are filtered out.
TEST_F(ShipReset, AResetOfAnEmptyAreaOnlyReleasesTheTablesAndDeletesIt) {
    write_area(plntextr::WorkArea{});
    host::journal::record(true);
    int ier = 0;
    EXPECT_EQ(rtaubrz(&n_, &n_, &ier), 0);
    std::vector<std::string> calls;
    for (const auto& call : host::journal::calls())
        if (call.routine.rfind("GUE", 0) != 0) calls.push_back(call.routine);
    EXPECT_EQ(calls, (std::vector<std::string>{"GIAREA", "GTBDAP"}));
    int w[10];
    EXPECT_FALSE(area_words(w));
}

// The positions follow the order of the reset: line modes are restored first, then flags switched
// off, then objects and their members released. So the first GJ0ERX belongs to a line mode and the
// second to a flag, and the third and fourth GUSREA read the object and the member. Undo steps
// report 30000, release steps 39000 and the tables 39010. A list that is both read and released is
// reported twice when unknown; the piece and pattern lists only once.
TEST_F(ShipReset, AFailureAtEachHostCallIsReportedWithItsCodeAndTheResetGoesOn) {
    using B = Broken;
    struct Case {
        const char* what;
        const char* inject;  // a host routine that fails, or "" for a list the host does not know
        int nth;
        Broken broken;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"area unreadable: nothing released", "GIAREA", 1, B::kNone, {39000}},
        {"restore: class unreadable", "GJ0ERX", 1, B::kNone, {30000}},
        {"restore: value not written", "GJ2GMV", 1, B::kNone, {30000}},
        {"restore: entry unreadable", "GUSREA", 1, B::kNone, {30000}},
        {"group: class unreadable", "GJ0ERX", 2, B::kNone, {30000}},
        {"group: not switched off", "GJ0GAG", 1, B::kNone, {30000}},
        {"object entry unreadable", "GUSREA", 3, B::kNone, {39000}},
        {"element entry unreadable", "GUSREA", 4, B::kNone, {39000}},
        {"element not erased", "GIERAS", 1, B::kNone, {39000}},
        {"tables not released", "GTBDAP", 1, B::kNone, {39010}},
        {"restore list unknown", "", 0, B::kRestore, {30000, 30000}},
        {"group list unknown", "", 0, B::kGroups, {30000, 30000}},
        {"an element's piece list unknown", "", 0, B::kPieces, {39000}},
        {"member list unknown", "", 0, B::kMembers, {39000, 39000}},
        {"object list unknown", "", 0, B::kObjects, {39000, 39000}},
        {"pattern list unknown", "", 0, B::kPatterns, {39000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        fill_area(c.broken);
        // Armed after fill_area, which calls some of the same routines itself and would otherwise
        // use the failure up.
        if (*c.inject) host::journal::fail(c.inject, 77, c.nth);
        int ier = 0;
        EXPECT_EQ(rtaubrz(&n_, &n_, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(codes(), c.codes);
        for (const auto& r : host::extract::reports()) {
            EXPECT_EQ(r.service, "G6AUERR");
            EXPECT_EQ(r.routine, "rtaubrz");
            EXPECT_EQ(r.texts, std::vector<std::string>{"SHIP"});
        }
        int w[10];
        // The area is deleted in each case, even when it could not be read, so a partial failure
        // does not carry over to the next extraction.
        EXPECT_FALSE(area_words(w));
        release_what_is_left();
        guerjo();
    }
}

// When the error stands, the first failure ends the reset with 30000. It is reported once as it
// happens and once more on the way out.
TEST_F(ShipReset, AStandingFailureEndsTheResetAndIsReportedTwice) {
    fill_area();
    host::extract::set_error_stands(true);
    host::journal::fail("GJ0GAG", 77);
    int ier = 0;
    EXPECT_EQ(rtaubrz(&n_, &n_, &ier), 1);
    EXPECT_EQ(ier, 30000);
    ASSERT_EQ(host::extract::reports().size(), 2u);
    EXPECT_EQ(host::extract::reports()[0].service, "G6AUERR");
    EXPECT_EQ(host::extract::reports()[1].service, "O6ERROR");
    int w[10];
    EXPECT_TRUE(area_words(w)) << "the area stays for a later reset";
    release_what_is_left();
}

TEST_F(ShipReset, MoreThanFortyReleaseFailuresLeaveTheAreaForTheNextRegistration) {
    int size = 28, ier = 0, at = 0, objstk = 0;
    gusini(&size, &objstk, &ier);
    plntextr::ObjectRecord o{};
    o.members = 0x7fff0001;  // no such list
    // One more than the 40 failures the reset tolerates.
    for (int i = 0; i < 41; ++i) guspus(&objstk, &o, &at, &ier);
    plntextr::WorkArea a{};
    a.objstk = objstk;
    write_area(a);
    host::journal::record(true);
    EXPECT_EQ(rtaubrz(&n_, &n_, &ier), 0);
    const auto c = codes();
    ASSERT_FALSE(c.empty());
    // The last report is the final code, and the tables are then not released.
    EXPECT_EQ(c.back(), 39010);
    EXPECT_EQ(host::journal::count("GTBDAP"), 0);
    int w[10];
    EXPECT_TRUE(area_words(w));
    // The list outlived the reset, so the test takes it over before the registration writes a new
    // area whose object list word is 0.
    own(objstk);
    guerjo();
    EXPECT_EQ(rtaubin(&n_, &view_, &ier), 0);
    ASSERT_TRUE(area_words(w));
    EXPECT_EQ(w[2], 0);
}

// A zero word needs no area. With 5 and no area the word still comes back, but the result is 1 and
// the failure is reported; once an area exists the same call succeeds.
TEST_F(ShipCallbacks, ReadBackHandsItsWordBackAndChecksTheArea) {
    int ier = 0, out = -1;
    const int zero = 0, five = 5;
    host::journal::record(true);
    EXPECT_EQ(rtaubde(&n_, &n_, &zero, &out, &ier), 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(host::journal::count("GIAREA"), 0);
    EXPECT_EQ(rtaubde(&n_, &n_, &five, &out, &ier), 1);
    EXPECT_EQ(out, 5);
    ASSERT_EQ(host::extract::reports().size(), 1u);
    EXPECT_EQ(host::extract::reports()[0].routine, "rtaubde");
    guerjo();
    write_area(plntextr::WorkArea{});
    EXPECT_EQ(rtaubde(&n_, &n_, &five, &out, &ier), 0);
}

// An entry passes only if its class has a clipping pattern answer of 0. The web has the answer 1
// and the third class has none declared, so both drop out and element 11 remains. An output list
// is made only when the area has a setup and is active as well; otherwise the output is 0.
TEST_F(ShipCallbacks, ClippingSelectionPassesTheEntriesWhoseClassIsNotClipped) {
    host::extract::declare_pattern("F2BPLATE", "O6CLIP", 0);
    host::extract::declare_pattern("F2WEB", "O6CLIP", 1);
    const std::vector<plntextr::ElementEntry> entries{element_entry(11, s_.p, "F2BPLATE"),
                                                      element_entry(12, s_.w, "F2WEB"),
                                                      element_entry(13, s_.q, "UNKNOWN")};
    struct Case {
        const char* what;
        int setup, active;
        bool list;
        std::vector<int> passed;  // elements of the output list, none when no list
    };
    const Case cases[] = {
        {"active", 5, 1, true, {11}},
        {"no setup", 0, 1, false, {}},
        {"ship not enabled", 5, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plntextr::WorkArea a{};
        a.setup = c.setup;
        a.active = c.active;
        write_area(a);
        const int in = list_of(entries);
        int out = -1, ier = 0;
        EXPECT_EQ(rtaubcl(&n_, &n_, &in, &out, &ier), 0);
        EXPECT_EQ(out != 0, c.list);
        std::vector<int> passed;
        for (const auto& e : read_list<plntextr::ElementEntry>(out)) passed.push_back(e.elem);
        EXPECT_EQ(passed, c.passed);
        own(out);
        EXPECT_TRUE(host::extract::reports().empty());
    }
}

// Neither handle 0 nor an empty list gets as far as opening the error context, so both succeed
// although no area exists. One entry is enough to make the missing area an error.
TEST_F(ShipCallbacks, ClippingSelectionOfNoEntryOpensNothingAndAFailedAreaReadIsReported) {
    const int none = 0, empty = list_of(std::vector<plntextr::ElementEntry>{});
    int out = -1, ier = 0;
    host::journal::record(true);
    EXPECT_EQ(rtaubcl(&n_, &n_, &none, &out, &ier), 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(rtaubcl(&n_, &n_, &empty, &out, &ier), 0);
    EXPECT_EQ(host::journal::count("GUEUSE"), 0);

    const int in = list_of(std::vector<plntextr::ElementEntry>{element_entry(11, s_.p, "F2BPLATE")});
    EXPECT_EQ(rtaubcl(&n_, &n_, &in, &out, &ier), 1);
    EXPECT_EQ(ier, host::err::kNoSuchArea);
    ASSERT_EQ(host::extract::reports().size(), 1u);
    EXPECT_EQ(host::extract::reports()[0].routine, "rtaubcl");
    guerjo();

    // The area rewritten at the end fails: reported, and the callback's error.
    write_area([] {
        plntextr::WorkArea a{};
        a.setup = 5;
        a.active = 1;
        return a;
    }());
    host::journal::fail("GIAMOD", 77);
    EXPECT_EQ(rtaubcl(&n_, &n_, &in, &out, &ier), 1);
    EXPECT_EQ(ier, 77);
    // The call failed, but it may still have handed a list out, so whatever handle came back is
    // taken over.
    own(out);
    guerjo();
}

TEST_F(ShipCallbacks, CallbacksAnsweredWithoutWork) {
    // The outputs start at 9, so the zero checks below show that the callbacks wrote them. With
    // recording on, the empty journal shows that no host routine was called.
    int ier = 9, out = 9, third = 9, fourth = 9;
    const int in = 42;
    host::journal::record(true);
    EXPECT_EQ(rtaubif(&n_, &n_, &in, &out, &ier), 0);
    EXPECT_EQ(out + ier, 0);
    out = ier = 9;
    EXPECT_EQ(rtaubha(&n_, &n_, &in, &out, &ier), 0);
    EXPECT_EQ(out, 42);
    EXPECT_EQ(ier, 0);
    ier = 9;
    EXPECT_EQ(rtaubef(&n_, &in, &in, &third, &fourth, &ier), 0);
    EXPECT_EQ(third + fourth + ier, 0);
    EXPECT_TRUE(host::journal::calls().empty());
}

// The framework's sequence over a view with the ship enabled: registration, the clipping
// selection and the reset, which leaves neither the area nor a list behind.
void* ship_callback(std::string_view entry) {
    // The pointers lose their type here, so whoever calls them must restore the right signature.
    // An entry with no callback in this table gives a null pointer.
    if (entry == "RTAUBIN") return reinterpret_cast<void*>(rtaubin);
    if (entry == "RTAUBCL") return reinterpret_cast<void*>(rtaubcl);
    if (entry == "RTAUBRZ") return reinterpret_cast<void*>(rtaubrz);
    return nullptr;
}

// The player drives the callbacks itself, so the test checks the outcome: one registration, one
// release of the tables, no report and no area. An empty name in the failed field means that no
// step broke off.
TEST_F(ShipCallbacks, TheFrameworksSequenceOverAViewLeavesNothingBehind) {
    host::extract::declare_discipline(give_setup(), "ship", 1);
    host::extract::declare_pattern("F2BPLATE", "O6CLIP", 0);
    const int entries = list_of(std::vector<plntextr::ElementEntry>{element_entry(11, s_.p, "F2BPLATE"),
                                                                    element_entry(12, s_.w, "F2WEB")});
    host::extract::PlayedView played;
    host::journal::record(true);
    int ier = -1;
    EXPECT_EQ(host::extract::play_extraction(n_, view_, 'B', view_, entries, ship_callback, &played, &ier), 0)
        << played.failed << " " << ier;
    EXPECT_EQ(played.failed, "");
    EXPECT_EQ(host::journal::count("RTBDTI"), 1);
    EXPECT_EQ(host::journal::count("GTBDAP"), 1);
    int w[10];
    EXPECT_FALSE(area_words(w));
    EXPECT_TRUE(host::extract::reports().empty());
}

}  // namespace
