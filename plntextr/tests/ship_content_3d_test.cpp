// The 3D drawing content of the ship parts of a view of the ship fixture: the replacement pairs
// with and without the drawing, a sub-plate taking part by its ship type, the symbols of the drawn
// parts, and a failure at each host call; the reset leaves no element or list behind.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/decl/decl.h"
#include "host/extract/ship_views.h"
#include "host/lists/storage.h"
#include "host/ship/part_links.h"
#include "host/model/routines.h"
#include "host/ship/plate_family.h"
#include "plntextr/plntextr.h"
#include "plntextr/tests/current_axis.h"
#include "ship_fixture.h"

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// Shared set-up for tests of rtaub3d. Each test starts with the ship views reset, the same
// extraction patterns declared and the attachment setting off, so a test states only what differs
// from that.
class ShipContent3d : public ShipFixture {
  protected:
    void SetUp() override {
        ShipFixture::SetUp();
        host::extract::reset_ship_views();
        declare();
        setting(false);
    }
    // Drops the declarations loaded before and loads a text with the one setting, so a test may
    // call this repeatedly and the last value holds. A failed assertion here leaves only this
    // helper, and the test goes on.
    static void setting(bool attachment) {
        host::decl::reset();
        ASSERT_TRUE(host::decl::load_text(std::string("[VLKAEC]\nVLKAEC.SETUP.JQR.SL_HULL_ATTP LOGICAL ") +
                                          (attachment ? ".TRUE." : ".FALSE.") + "\n[VLKJQR]\n"));
    }
    void TearDown() override {
        host::extract::reset_ship_views();
        host::decl::reset();
        ShipFixture::TearDown();
    }
    // The value 0 for F2COLLAR is what makes collar elements pair with 0 in the tests below.
    // F2SUBPLA is left undeclared here, and the tests that depend on its value declare it
    // themselves.
    static void declare() {
        host::extract::declare_pattern("F2BPLATE", "O6XTRACT", 1);
        host::extract::declare_pattern("F2WEB", "O6XTRACT", 1);
        host::extract::declare_pattern("J7SFTYP1", "O6XTRACT", 1);
        host::extract::declare_pattern("F2COLLAR", "O6XTRACT", 0);
        host::extract::declare_pattern("RTSHIPDS", "RTPTVANG", 0.01);
    }
    // An entry carries the class the object has in model 1, or F2BPLATE if the object is not
    // found. The group is set to the object itself; a test that wants an entry of no group sets
    // grobj back to 0.
    static plntextr::ElementEntry entry(int elem, int object) {
        const auto* o = host::objects::find({1, object});
        plntextr::ElementEntry e = element_entry(elem, object, o ? o->cls.c_str() : "F2BPLATE");
        e.grobj = object;
        return e;
    }
    // A straight line of model 1 in the view's plane.
    static int line(double x) {
        // Runs from (x, 0, 0) to (x, 1, 0), so different x give parallel lines that never meet. If
        // the creation fails, the expectation reports it and the returned number is what the
        // routine left in e, which starts at 0.
        const double a[3] = {x, 0, 0}, b[3] = {x, 1, 0};
        const int n = 1, one = 1;
        int e = 0, ier = 0;
        EXPECT_EQ(gcwln(&n, a, &one, b, &one, &e, &ier), 0);
        return e;
    }
    // The outcome of one callback followed by the area's reset. The start value -1 of ier tells an
    // error code that was never written from a success, and 0 in elements and lists means nothing
    // was left over.
    struct Call {
        int failed = 0, ier = -1;
        Pairs pairs;
        std::string out;
        int symbols = 0;   // records of the area's symbol list before the reset
        int elements = 0;  // live elements after the reset less before the call
        long lists = 0;    // live lists after the reset less before the call
        std::vector<std::string> calls;  // the host calls of the callback, while recording
    };
    // Element numbers start at 1 and stay in the range after an erase, where the record is null,
    // so the count has to test each record.
    int live() {
        const auto& m = *host::model::slot(1);
        int n = 0;
        for (int e = 1; e <= m.elements(); ++e) n += host::model::record(m, e) != nullptr;
        return n;
    }
    // Runs rtaub3d on a fresh area of setup 5, gathers its results, then resets the area. A
    // non-empty inject makes the nth call of that host routine fail with code 77. The calls member
    // is filled only if the test switched recording on beforehand.
    Call call(const std::vector<plntextr::ElementEntry>& entries, int active = 1, const char* inject = "",
              int nth = 1) {
        plntextr::WorkArea a{};
        a.setup = 5;
        a.active = active;
        write_area(a);
        const int list = list_of(entries);
        // The baselines are taken after the input list is made, so that list and the lines a test
        // drew earlier cancel out. With 4 lines before and 4 after the reset, elements is 0.
        const int before = live();
        const auto lists = host::live_lists();
        Call c;
        int out = -1;
        // Armed only once the area and the input list are written, so the failure cannot strike
        // the preparation.
        if (*inject) host::journal::fail(inject, 77, nth);
        testing::internal::CaptureStdout();
        c.failed = rtaub3d(&n_, &view_, &list, &out, &c.ier);
        c.out = testing::internal::GetCapturedStdout();
        // The names are copied before the journal is cleared and before the output is read and the
        // area reset, so the calls of the clean-up are not among them.
        for (const auto& k : host::journal::calls()) c.calls.push_back(k.routine);
        host::journal::reset();
        for (const auto& p : read_list<plntextr::ReplacementPair>(out)) c.pairs.emplace_back(p.elem, p.drawn);
        // The output list belongs to the caller. It must be released before the lists are counted
        // below, or it would show up as one left behind.
        if (out > 0) release(&out);
        // The symbol list is named by word 7 of the area and has to be counted before rtaubrz,
        // which releases it. Each symbol is one record of 120 bytes.
        int w[10];
        if (area_words(w)) c.symbols = static_cast<int>(read_list<std::array<char, 120>>(w[7]).size());
        int ier = 0;
        // The reset has to succeed after a failed callback too, since the counts that follow judge
        // what both leave together.
        EXPECT_EQ(rtaubrz(&n_, &n_, &ier), 0);
        c.elements = live() - before;
        c.lists = static_cast<long>(host::live_lists()) - static_cast<long>(lists);
        return c;
    }
};

// List number 0 and a list without entries must act alike. Both results start at -1, so the zeros
// show that the callback wrote them, and the marker in objstk shows that the area was not
// rewritten.
TEST_F(ShipContent3d, AnEmptyEntryListGivesNoOutputAndLeavesTheAreaAlone) {
    plntextr::WorkArea a{};
    a.setup = 5;
    a.active = 1;
    a.objstk = 0x7fff0001;
    write_area(a);
    for (bool none : {true, false}) {
        SCOPED_TRACE(none ? "no list" : "an empty list");
        const int list = none ? 0 : list_of(std::vector<plntextr::ElementEntry>{});
        int out = -1, ier = -1;
        host::journal::record(true);
        EXPECT_EQ(rtaub3d(&n_, &view_, &list, &out, &ier), 0);
        // Counted before the journal is cleared and before area_words reads the area, so only the
        // callback's own access could appear.
        EXPECT_EQ(host::journal::count("GIAREA"), 0);
        host::journal::reset();
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(out, 0);
        int w[10];
        ASSERT_TRUE(area_words(w));
        EXPECT_EQ(w[2], 0x7fff0001);
    }
}

// With setup left at 0 the callback succeeds without output but does write the area: the active
// word stays 1, while the markers in words 2 and 6 become 0. With an empty entry list the marker
// survives instead.
TEST_F(ShipContent3d, AnAreaOfNoSetupIsRewrittenWithNoObjectList) {
    plntextr::WorkArea a{};
    a.active = 1;
    a.objstk = 0x7fff0001;
    a.stk7 = 0x7fff0002;
    write_area(a);
    const int list = list_of(std::vector<plntextr::ElementEntry>{entry(11, s_.p)});
    int out = -1, ier = -1;
    EXPECT_EQ(rtaub3d(&n_, &view_, &list, &out, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(out, 0);
    int w[10];
    ASSERT_TRUE(area_words(w));
    EXPECT_EQ(w[1], 1);
    EXPECT_EQ(w[2], 0);
    EXPECT_EQ(w[6], 0);
}

// A view drawn after another, or after the collection start, finds lists in the area that no
// word will name once it has its own: they go with it, and the reset or the collection end then
// leaves nothing behind.
TEST_F(ShipContent3d, AViewReleasesTheListsTheAreaHeldBeforeIt) {
    using Callback = int (*)(const int*, const int*, const int*, int*, int*);
    struct Case {
        const char* what;
        bool collection;  // opened by the collection start and closed by its end
        // A null second callback means that only one view is drawn in the case.
        Callback first, second;
    };
    const Case cases[] = {
        {"3D after 3D", false, rtaub3d, rtaub3d},
        {"GE after 3D", false, rtaub3d, rtaubge},
        {"3D after GE", false, rtaubge, rtaub3d},
        {"3D between PI and PZ", true, rtaub3d, nullptr},
        {"GE between PI and PZ", true, rtaubge, nullptr},
    };
    const std::vector<plntextr::ElementEntry> entries = {entry(line(0), s_.p), entry(line(1), s_.w),
                                                         entry(line(2), s_.w)};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const int list = list_of(entries);
        // Taken after the entry list is made and before the area is filled, so every list the area
        // gains during the case must be gone again at the end.
        const auto lists = host::live_lists();
        int ier = 0;
        // The collection start prepares the area itself; in the other cases the area is written by
        // hand. The same flag later picks the matching end, rtaubpz or rtaubrz.
        if (k.collection) {
            ASSERT_EQ(rtaubpi(&n_, &list, &ier), 0);
        } else {
            plntextr::WorkArea a{};
            a.setup = 5;
            a.active = 1;
            write_area(a);
        }
        for (Callback cb : {k.first, k.second}) {
            if (cb == nullptr) continue;
            int out = -1;
            testing::internal::CaptureStdout();
            EXPECT_EQ(cb(&n_, &view_, &list, &out, &ier), 0);
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(ier, 0);
            // Each output is released here because it is the caller's, which leaves the final
            // count to speak only of lists held by the area.
            if (out > 0) release(&out);
        }
        if (k.collection)
            EXPECT_EQ(rtaubpz(&n_, &ier), 0);
        else
            EXPECT_EQ(rtaubrz(&n_, &n_, &ier), 0);
        EXPECT_EQ(host::live_lists(), lists) << "a list outlived the area";
        EXPECT_TRUE(host::extract::reports().empty());
    }
}

// The axis system current before the callback is current again after it.
TEST_F(ShipContent3d, TheAxisSystemCurrentBeforeIsCurrentAfter) {
    // The check comes after call has also run the reset, so it covers both the callback and
    // rtaubrz.
    make_axis_current(n_, 7);
    const Call c = call({entry(11, s_.p), entry(12, s_.w)});
    EXPECT_EQ(c.failed, 0);
    EXPECT_EQ(c.ier, 0);
    EXPECT_EQ(current_axis(), 7);
}

TEST_F(ShipContent3d, WithoutDrawingEachElementIsPairedWithItselfOrNothing) {
    struct Case {
        const char* what;
        bool isometric;
        int active;
        Pairs pairs;
    };
    // In the isometric view the collar alone gets 0, because its pattern value is 0. With the ship
    // not active every element gets 0, whatever its class.
    const Case cases[] = {
        {"an isometric view", true, 1, {{11, 11}, {12, 12}, {15, 15}, {13, 0}}},
        {"the ship not active", false, 0, {{11, 0}, {12, 0}, {15, 0}, {13, 0}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Set on each pass, because the isometric type of the first case would otherwise still
        // hold in the second.
        host::extract::set_view_type(1, view_, k.isometric ? host::extract::kIsometricView : 0);
        host::journal::record(true);
        // Two entries of one object, the collar not extracted, an entry of no group left out.
        plntextr::ElementEntry none = entry(14, s_.w);
        // Five entries go in and four pairs come out: element 14 has group 0 and gets no pair at
        // all, which differs from a pair with 0.
        none.grobj = 0;
        const Call c = call({entry(11, s_.p), entry(12, s_.w), none, entry(15, s_.w), entry(13, s_.c)}, k.active);
        EXPECT_EQ(c.failed, 0);
        EXPECT_EQ(c.ier, 0);
        EXPECT_EQ(c.pairs, (Pairs{k.pairs[0], k.pairs[1], k.pairs[2], k.pairs[3]}));
        EXPECT_EQ(c.out, "");
        EXPECT_EQ(c.elements, 0) << "the view's plane is erased";
        EXPECT_TRUE(host::extract::reports().empty());
    }
}

TEST_F(ShipContent3d, TheDrawnPartsAreReplacedAndGetTheirSymbols) {
    host::ship::set_part_support(1, s_.p, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1}, true);
    // The counts 1, 2 and 4 make each sum show which parts contributed. Without the setting it is
    // 1 + 2 = 3; with it the stiffener adds 4 twice, giving 1 + 2 + 8 = 11.
    host::extract::set_ship_symbols(1, s_.p, 1);
    host::extract::set_ship_symbols(1, s_.w, 2);
    host::extract::set_ship_symbols(1, s_.t, 4);
    const int a = line(0), b = line(1), t = line(2), w = line(3);
    // A stiffener attached to the hull has its symbols twice; without the setting none.
    for (auto [attachment, symbols] : {std::pair{false, 3}, {true, 11}}) {
        SCOPED_TRACE(attachment);
        setting(attachment);
        // The two entries of the plate are split by the stiffener's on purpose. The pairs come
        // back grouped by object, in the order in which the objects first appear: a, b, t, w.
        const Call c = call({entry(a, s_.p), entry(t, s_.t), entry(b, s_.p), entry(w, s_.w)});
        EXPECT_EQ(c.failed, 0);
        EXPECT_EQ(c.ier, 0);
        // The parts meet the view's plane and keep their graphics to be cut; the stiffener has no
        // trace and draws nothing.
        EXPECT_EQ(c.pairs, (Pairs{{a, a}, {b, b}, {t, 0}, {w, w}}));
        EXPECT_EQ(c.symbols, symbols);
        EXPECT_EQ(c.elements, 0);
        EXPECT_TRUE(host::extract::reports().empty());
    }
}

TEST_F(ShipContent3d, DebugLinesFollowTheSteps) {
    host::ship::set_debug(true);
    const Call c = call({entry(11, s_.p), entry(14, s_.w)});
    // Switched off straight after the call, so the debug output stays limited to the text captured
    // there.
    host::ship::set_debug(false);
    EXPECT_EQ(c.failed, 0);
    // Each text must occur exactly, spaces and line end included, anywhere in the output; the
    // positions are not compared.
    for (const char* line : {" <rtaub3d> itype_view:    \n", " <rtaub3d> rtbrpla ok\n", " <rtaub3d> rtblink1 ok\n",
                             " <rtaub3d> sortie de rtbsywe = 0\n", " <rtaub3d> sortie de rtsyb3d1 = 0\n"})
        EXPECT_NE(c.out.find(line), std::string::npos) << line << c.out;
    EXPECT_NE(c.out.find(" <rtaub3d> jobj : " + std::to_string(s_.w) + "\n"), std::string::npos) << c.out;
}

TEST_F(ShipContent3d, ASubPlateTakesPartByItsShipType) {
    // The class itself is given 0, so the pair {21, 21} can only come from the ship type F2BPLATE,
    // whose value is 1. The type F2COLLAR has 0 and gives {21, 0}.
    host::extract::declare_pattern("F2SUBPLA", "O6XTRACT", 0);
    for (auto [type, pairs] : {std::pair{"F2BPLATE", Pairs{{21, 21}}}, {"F2COLLAR", Pairs{{21, 0}}}}) {
        SCOPED_TRACE(type);
        host::ship::set_part_type(1, s_.s1, type);
        // An isometric view is not drawn, so the pair shows the choice of parts alone.
        host::extract::set_view_type(1, view_, host::extract::kIsometricView);
        const Call c = call({entry(21, s_.s1)});
        EXPECT_EQ(c.failed, 0);
        EXPECT_EQ(c.pairs, pairs);
    }
}

TEST_F(ShipContent3d, SubPlatesGiveTheSymbolsOfTheirPlateOnce) {
    host::extract::declare_pattern("F2SUBPLA", "O6XTRACT", 1);
    host::ship::set_part_support(1, s_.p, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1}, true);
    host::extract::set_ship_symbols(1, s_.p, 1);
    host::extract::set_ship_symbols(1, s_.s1, 2);
    host::extract::set_ship_symbols(1, s_.s2, 2);
    const int a = line(0), b = line(1);
    const Call c = call({entry(a, s_.s1), entry(b, s_.s2)});
    EXPECT_EQ(c.failed, 0);
    EXPECT_EQ(c.pairs, (Pairs{{a, a}, {b, b}}));
    // The plate's 1 symbol counts once and each sub-plate adds its own 2: 1 + 2 + 2 = 5. Taking
    // the plate once per sub-plate would give 6.
    EXPECT_EQ(c.symbols, 5);
}

TEST_F(ShipContent3d, TheElementsMadeForTheLinksAreGoneAtTheEnd) {
    host::objects::define_class("J7PLATYP");
    host::objects::define_class("F2BPLATE", "J7PLATYP");
    host::ship::set_location(1, s_.p, {0, 0, 0, 0, 0, 1}, {0, 0, 1});
    const int x = make("F2CXBOUN");
    link(x, "HAS", "CNX_LINK", s_.p, "SLAVE");
    link(x, "HAS", "CNX_LINK", s_.w, "MASTER");
    // This line stands for an element made for the link. It exists before call takes its baseline,
    // so its erasure is checked through its record and not through the elements count.
    const int mark = line(5);
    host::ship::set_limit_geometry(1, s_.w, mark);
    host::journal::record(true);
    const Call c = call({entry(line(0), s_.p), entry(line(1), s_.w)});
    EXPECT_EQ(c.failed, 0);
    EXPECT_EQ(host::model::record(*host::model::slot(1), mark), nullptr) << "the link's element is erased";
}

// The table separates two kinds of failure. Where fails is true, rtaub3d returns 1 with a nonzero
// ier and a report in its name; where it is false, it carries on and returns 0 without such a
// report. Nothing may be left over in either kind.
TEST_F(ShipContent3d, AHostFailureEndsTheCallbackReportedAndTheResetReleasesAll) {
    host::ship::set_part_support(1, s_.p, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1}, true);
    const std::vector<plntextr::ElementEntry> entries = {entry(line(0), s_.p), entry(line(1), s_.t),
                                                         entry(line(2), s_.w), entry(line(3), s_.s1)};
    struct Case {
        const char* inject;
        int nth;
        bool fails;
    };
    const Case cases[] = {
        {"GIAREA", 1, true},   {"GIRENV", 1, true},   {"GIRVIE", 1, true},    {"GCRBPL", 1, true},
        {"GCWPLN", 1, true},   {"A10RIT", 1, true},   {"GUSINI", 2, true},    {"GUSINI", 3, true},
        {"GUSINI", 9, true},   {"RTSTKFI", 1, true},  {"GJ7RTYP", 1, true},   {"RTADPAT", 1, false},
        {"RTBSYWE", 1, false}, {"RTSYB3D1", 1, false}, {"GIERAS", 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.inject) + " " + std::to_string(k.nth));
        // Clears the reports of the previous case, which would otherwise be taken for this one's,
        // and then declares the patterns again for the next call.
        host::extract::reset();
        declare();
        const Call c = call(entries, 1, k.inject, k.nth);
        EXPECT_EQ(c.failed, k.fails ? 1 : 0);
        EXPECT_EQ(c.ier != 0, k.fails);
        bool reported = false;
        // Only a report under the name rtaub3d counts, so one made by another routine does not
        // decide the result.
        for (const auto& r : host::extract::reports()) reported = reported || r.routine == "rtaub3d";
        EXPECT_EQ(reported, k.fails);
        EXPECT_EQ(c.elements, 0);
        EXPECT_EQ(c.lists, 0);
    }
}

// One undisturbed run records the host calls, then the run is repeated once per recorded call with
// that call failing. A host call added to the callback is thus covered without a change here.
TEST_F(ShipContent3d, AFailureAtAnyHostCallLeavesNoElementOrListAfterTheReset) {
    host::ship::set_part_support(1, s_.p, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1}, true);
    // The setting is on so that the recorded run also includes the stiffener's attachment symbols.
    setting(true);
    const std::vector<plntextr::ElementEntry> entries = {entry(line(0), s_.p), entry(line(1), s_.t),
                                                         entry(line(2), s_.w), entry(line(3), s_.s1)};
    host::journal::record(true);
    const std::vector<std::string> seen = call(entries).calls;
    // Guards against an empty or very short recording, with which the loop would pass while
    // checking next to nothing.
    ASSERT_GT(seen.size(), 50u);
    std::map<std::string, int> nth;
    for (const std::string& routine : seen) {
        // Turns a position in the recording into a routine and its occurrence: the calls A, B, A
        // become A 1, B 1 and A 2, the form that call needs for its injection.
        const int n = ++nth[routine];
        SCOPED_TRACE(routine + " " + std::to_string(n));
        host::extract::reset();
        declare();
        const Call c = call(entries, 1, routine.c_str(), n);
        bool reported = false;
        for (const auto& r : host::extract::reports()) reported = reported || r.routine == "rtaub3d";
        // Whether a given failure stops the callback is left open here. The return value, ier and
        // the report must only agree with each other, and the reset must leave nothing in both
        // outcomes.
        EXPECT_EQ(c.failed != 0, reported);
        EXPECT_EQ(c.failed != 0, c.ier != 0);
        EXPECT_EQ(c.elements, 0);
        EXPECT_EQ(c.lists, 0);
    }
}

}  // namespace
