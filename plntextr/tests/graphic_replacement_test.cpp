// The graphic replacement of the ship parts of a view of the ship fixture: the replacement pairs
// of an isometric view or of an extraction with the ship off, the report of each replacement,
// stiffeners traced silently, and a failure at each host call; the reset leaves nothing behind.
#include <string>
#include <utility>
#include <vector>

#include "host/drafting/production_queries.h"
#include "host/extract/ship_views.h"
#include "host/ship/plate_family.h"
#include "plntextr/plntextr.h"
#include "ship_fixture.h"

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// Runs the replacement callback rtaubge on lists of element entries and compares the pairs, the
// printed report and the number of live model elements. The work area has to be written first,
// since the callback takes its setup and active flag from there, and rtaubrz has to follow to
// erase what was made. The call helper performs this whole cycle; tests that inspect the area or
// the journal call the routines directly. Patterns, reports and journal are shared state outside
// the fixture.
class GraphicReplacement : public ShipFixture {
  protected:
    void SetUp() override {
        ShipFixture::SetUp();
        host::extract::declare_pattern("F2BPLATE", "O6XTRACT", 1);
        host::extract::declare_pattern("F2WEB", "O6XTRACT", 1);
        host::extract::declare_pattern("J7SFTYP1", "O6XTRACT", 1);
        // This is the one class declared here with extraction value 0.
        host::extract::declare_pattern("F2COLLAR", "O6XTRACT", 0);
        host::extract::declare_pattern("RTSHIPDS", "RTPTVANG", 0.01);
    }
    static plntextr::ElementEntry entry(int elem, int object) {
        // The class name comes from the object itself. An object that is not found, such as 0,
        // falls back to F2BPLATE so that an entry can still be built.
        const auto* o = host::objects::find({1, object});
        plntextr::ElementEntry e = element_entry(elem, object, o ? o->cls.c_str() : "F2BPLATE");
        e.grobj = object;
        return e;
    }
    struct Call {
        // Starts at -1, so an ier the callback never sets does not look like success.
        int failed = 0, ier = -1;
        Pairs pairs;
        std::string out;
        int elements = 0;  // live elements after the reset less before the call
    };
    int live() {
        const auto& m = *host::model::slot(1);
        int n = 0;
        // Element numbers run from 1 and can have gaps; a number without a record is not counted.
        for (int e = 1; e <= m.elements(); ++e) n += host::model::record(m, e) != nullptr;
        return n;
    }
    Call call(const std::vector<plntextr::ElementEntry>& entries, int active = 1, const char* inject = "",
              int nth = 1) {
        plntextr::WorkArea a{};
        // A nonzero setup is needed for the callback to do its work: with setup 0 it returns no
        // output list.
        a.setup = 5;
        a.active = active;
        write_area(a);
        const int list = list_of(entries);
        // Counted just before the callback, so whatever the callback makes and the reset fails to
        // erase gives a positive difference.
        const int before = live();
        Call c;
        int out = -1;
        // Armed only after the area and the entry list are ready, so the nth call is counted from
        // the start of the callback and not from the preparation.
        if (*inject) host::journal::fail(inject, 77, nth);
        testing::internal::CaptureStdout();
        c.failed = rtaubge(&n_, &view_, &list, &out, &c.ier);
        c.out = testing::internal::GetCapturedStdout();
        // The injected failure must be gone before the list is read and the reset runs, because
        // both make host calls of their own. This also discards recorded calls, so counts cannot
        // be taken after call() returns.
        host::journal::reset();
        for (const auto& p : read_list<plntextr::ReplacementPair>(out)) c.pairs.emplace_back(p.elem, p.drawn);
        own(out);
        int ier = 0;
        // The reset has to succeed even when the callback before it was made to fail.
        EXPECT_EQ(rtaubrz(&n_, &n_, &ier), 0);
        c.elements = live() - before;
        return c;
    }
};

TEST_F(GraphicReplacement, AnEmptyEntryListGivesNoOutputAndLeavesTheAreaAlone) {
    plntextr::WorkArea a{};
    a.setup = 5;
    a.active = 1;
    write_area(a);
    const int list = list_of(std::vector<plntextr::ElementEntry>{});
    // Both outputs start at -1, so the zeros below were written by the routine.
    int out = -1, ier = -1;
    EXPECT_EQ(rtaubge(&n_, &view_, &list, &out, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(out, 0);
    int w[10];
    ASSERT_TRUE(area_words(w));
    EXPECT_EQ(w[2], 0);
    EXPECT_EQ(w[7], 0);
}

TEST_F(GraphicReplacement, AnAreaOfNoSetupIsRewrittenWithNoObjectList) {
    // Value initialization leaves setup at 0, which is the condition under test.
    plntextr::WorkArea a{};
    a.active = 1;
    // These nonzero values make sure that a zero read back afterwards was not simply what the test
    // had written.
    a.objstk = 0x7fff0001;
    a.stk7 = 0x7fff0002;
    write_area(a);
    const int list = list_of(std::vector<plntextr::ElementEntry>{entry(11, s_.p)});
    int out = -1, ier = -1;
    EXPECT_EQ(rtaubge(&n_, &view_, &list, &out, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(out, 0);
    int w[10];
    ASSERT_TRUE(area_words(w));
    EXPECT_EQ(w[1], 1);
    EXPECT_EQ(w[2], 0);
    EXPECT_EQ(w[6], 0);
}

TEST_F(GraphicReplacement, NoJointsAreSoughtWhenNoPartIsExtracted) {
    // The two objects differ in the flag expected: a joint search must happen for the second and
    // must not happen for the first.
    for (auto [object, sought] : {std::pair{s_.c, false}, {s_.p, true}}) {
        SCOPED_TRACE(object);
        host::journal::record(true);
        plntextr::WorkArea a{};
        a.setup = 5;
        a.active = 1;
        write_area(a);
        const int list = list_of(std::vector<plntextr::ElementEntry>{entry(11, object)});
        int out = 0, ier = 0;
        testing::internal::CaptureStdout();
        // The callback is called directly because the journal must still hold its calls when they
        // are counted below.
        EXPECT_EQ(rtaubge(&n_, &view_, &list, &out, &ier), 0);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(host::journal::count("GJ7RPJNT") != 0, sought);
        host::journal::reset();
        own(out);
        EXPECT_EQ(rtaubrz(&n_, &n_, &ier), 0);
    }
}

TEST_F(GraphicReplacement, WithoutDrawingEachElementIsPairedWithItselfOrNothing) {
    struct Case {
        const char* what;
        bool isometric;
        int active;
        Pairs pairs;
    };
    // Four entries give three pairs, as entry 14 with object 0 produces none. In the isometric
    // view 11 and 12 stand for themselves and 13 is paired with 0, meaning nothing is drawn; with
    // the ship not active all three are paired with 0.
    const Case cases[] = {
        {"an isometric view", true, 1, {{11, 11}, {12, 12}, {13, 0}}},
        {"the ship not active", false, 0, {{11, 0}, {12, 0}, {13, 0}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        host::extract::set_view_type(1, view_, k.isometric ? host::extract::kIsometricView : 0);
        host::journal::record(true);
        const Call c = call({entry(11, s_.p), entry(12, s_.p), entry(13, s_.c), entry(14, 0)}, k.active);
        EXPECT_EQ(c.failed, 0);
        EXPECT_EQ(c.ier, 0);
        EXPECT_EQ(c.pairs, k.pairs);
        EXPECT_EQ(c.out, "");
        EXPECT_EQ(c.elements, 0) << "the view's plane is erased";
        EXPECT_TRUE(host::extract::reports().empty());
    }
}

TEST_F(GraphicReplacement, EachReplacementIsReportedAndStiffenersAreTracedSilently) {
    const int name_len = 40;
    // The part has no name, so the report shows 40 blanks in its place.
    const std::string blank(30, ' '), name(static_cast<std::size_t>(name_len), ' ');
    // The plate's support elements, made for its direction, are not left behind.
    host::ship::set_part_support(1, s_.p, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1}, true);
    // Entries 11 and 13 share one object. Their pairs come out together ahead of 12, so the order
    // follows the objects and not the entry list. Two OK reports are expected for the four
    // entries: one for the shared object and one for entry 14, while entry 12 prints nothing.
    const Call c = call({entry(11, s_.p), entry(12, s_.t), entry(13, s_.p), entry(14, s_.w)});
    EXPECT_EQ(c.failed, 0);
    EXPECT_EQ(c.ier, 0);
    // A stiffener with no trace draws nothing, nor does a web its replacement leaves out.
    EXPECT_EQ(c.pairs, (Pairs{{11, 11}, {13, 13}, {12, 0}, {14, 0}}));
    const std::string ok = " " + blank + "\n    JQR GRAPHIC REPLACEMENT OK for " + name + "\n    " +
                           std::string(26, '-') + " \n " + blank + "\n";
    EXPECT_EQ(c.out, ok + ok);
    EXPECT_EQ(c.elements, 0);
    EXPECT_TRUE(host::extract::reports().empty());
}

TEST_F(GraphicReplacement, AReplacementThatFailsIsReportedWithItsCodeAndTheNextGoesOn) {
    const std::string blank(30, ' '), name(40, ' ');
    // Only the first GJ7TFP call fails, so one object is reported KO and the other is still
    // replaced. The callback itself returns success.
    const Call c = call({entry(14, s_.w), entry(13, s_.p)}, 1, "GJ7TFP", 1);
    EXPECT_EQ(c.failed, 0);
    EXPECT_EQ(c.ier, 0);
    const std::string ko_head = " " + blank + "\n    JQR GRAPHIC REPLACEMENT KO for " + name + "\n    " +
                                std::string(30, '-') + " \n    error = ";
    // Searching backwards from position 0 is a prefix test: the KO block must open the output, so
    // the OK found next comes after it.
    ASSERT_EQ(c.out.rfind(ko_head, 0), 0u) << c.out;
    EXPECT_NE(c.out.find("\n    JQR GRAPHIC REPLACEMENT OK for " + name + "\n"), std::string::npos) << c.out;
}

TEST_F(GraphicReplacement, TheReportNamesThePartInFortyCharacters) {
    struct Case {
        const char* what;
        std::string third, printed;
    };
    // Blanks at both ends are dropped before the name is padded or cut. DECK 3 has 6 characters
    // and gets 34 blanks. The long name has 38 + 5 = 43 characters after its leading blanks, so
    // the last three are lost and it ends in BC.
    const Case cases[] = {
        {"a short name", "  DECK 3 ", "DECK 3" + std::string(34, ' ')},
        {"a long name is cut", "  " + std::string(38, 'A') + "BCDEF", std::string(38, 'A') + "BC"},
        {"no name", "", std::string(40, ' ')},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The name printed is the third of the four identification texts; the others are filled to
        // show that they are not used.
        ASSERT_EQ(host::drafting::set_part_identification(*host::model::slot(1), s_.w, {"W1", "W2", k.third, "T"}), 0);
        const Call c = call({entry(14, s_.w)});
        EXPECT_NE(c.out.find("    JQR GRAPHIC REPLACEMENT OK for " + k.printed + "\n"), std::string::npos) << c.out;
    }
}

TEST_F(GraphicReplacement, AHostFailureEndsTheCallbackReportedAndTheResetReleasesAll) {
    const std::vector<plntextr::ElementEntry> entries = {entry(11, s_.p), entry(12, s_.t), entry(14, s_.w)};
    struct Case {
        const char* inject;
        int nth;
        bool fails;
    };
    // Rows with false are failures the callback passes over: it still returns 0, leaves ier at 0
    // and files no report. GUSINI appears on both sides, so the place of the call matters and not
    // only the routine.
    const Case cases[] = {
        // The first list is the pattern list of the tolerance read, whose failure is passed over.
        {"GIAREA", 1, true},  {"GIRENV", 1, true},   {"GIRVIE", 1, true},  {"GCRBPL", 1, true},
        {"A10RIT", 1, true},  {"GUSINI", 1, false},   {"GUSINI", 2, true},  {"GUSINI", 3, true},
        {"GUSINI", 9, true},  {"RTSTKFI", 1, true},  {"GJ7RSUP1", 1, true}, {"GJ0ERI", 1, true},
        {"RTADPAT", 1, false}, {"RTSYB3D", 1, false}, {"GJ7RPJNT", 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.inject) + " " + std::to_string(k.nth));
        // Clears the reports of the previous case, which would otherwise satisfy the check on
        // rtaubge. The patterns these entries need are declared again after it.
        host::extract::reset();
        host::extract::declare_pattern("F2BPLATE", "O6XTRACT", 1);
        host::extract::declare_pattern("F2WEB", "O6XTRACT", 1);
        host::extract::declare_pattern("J7SFTYP1", "O6XTRACT", 1);
        const Call c = call(entries, 1, k.inject, k.nth);
        EXPECT_EQ(c.failed, k.fails ? 1 : 0);
        EXPECT_EQ(c.ier != 0, k.fails);
        bool reported = false;
        // Looks for the callback's own name, so reports filed by other routines do not count.
        for (const auto& r : host::extract::reports()) reported = reported || r.routine == "rtaubge";
        EXPECT_EQ(reported, k.fails);
        // Elements made before the failure must be gone as well, since the reset inside call() has
        // already run.
        EXPECT_EQ(c.elements, 0);
    }
}

}  // namespace
