// The attributes of an element picked in a view read into the attributes panel, or written onto
// it from the panel, with the view's record copy and update that follow.
#include <array>
#include <string>

#include "host/drafting/element_dressing.h"
#include "host/drafting/record_tables.h"
#include "host/drafting/view_record_copies.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
namespace hd = host::dialogue;
using PanelDefinition = int (*)(const char*, int*, std::size_t);
using AttributeDressingStep = int (*)(const int*, const int*);

// Line type, thickness, colour, blinking, visibility, selectability, as the host keeps them.
using Attributes = std::array<int, 6>;

// Cases for the step A1TMV6, run on one view that holds a single drawn line. PAN18SW1 gives the
// direction: PAN18C11 reads the line's attributes into the panel fields, PAN18C12 writes the
// fields onto the line. A case fills the panel, calls run(), then checks the line through
// dressed() and the reports through errors(). VAR_UPDA and the record that made_from_3d() adds
// decide what happens to the view afterwards.
class AttributeDressing : public viewtest::ViewTest {
protected:
    // The order matters: start() resets the dialogue, so the fields and panels come after it, and
    // A1SAV7 comes last because it builds PANEL19 on both. The view gets no record of being made
    // from the 3D model here; cases that need one add it themselves.
    void SetUp() override {
        std::vector<std::string> ints = {"VAR_VIEW", "SOLI_DRS", "VAR_UPDA", "IND_NEC", "DAT_NEC", "ALOC_DRE", "VAR_SAVE", "VAR_POIN"};
        for (const char* k : {"ETAT_COL", "ETAT_LNT", "ETAT_THK", "ETAT_SHO", "ETAT_PIC", "ETAT_BLI"}) ints.push_back(k);
        for (int n = 1; n <= 3; ++n)
            for (const char* p : {"PAN19VA", "PAN19VK"}) ints.push_back(p + std::to_string(n));
        // The keys run PAN19C11, PAN19C21 and so on to PAN19C61, one for each of the six
        // attributes.
        for (int n = 1; n <= 6; ++n) ints.push_back("PAN19C" + std::to_string(n) + "1");
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n", ints);
        // start() declares integers and texts but no names, so the name fields are declared here
        // and need the second enter(5) below.
        for (int n = 1; n <= 6; ++n)
            for (const char* p : {"PAN19VL", "PAN19RE"}) hd::fields().declare(p + std::to_string(n), 5, {hd::kName});
        for (const char* k : {"PAN18SW1", "NIVO_DRS"}) hd::fields().declare(k, 5, {hd::kName});
        hd::fields().enter(5);
        hd::panels().create("", "SESSION", "SESSION");
        hd::panels().create("SESSION", "PANEL", "PANEL19");
        hd::panels().create("SESSION", "PANEL", "PANEL18");
        // The read case looks this switch up to count its redisplays, so it must exist as a panel
        // object as well as a field.
        hd::panels().create("PANEL18", "SWITCH", "PAN18SW1");
        int ier = 0;
        ASSERT_EQ(viewtest::routine<PanelDefinition>("A1SAV7")("PANEL19 ", &ier, 8), 0) << ier;
        view_ = views().at(0);
        const double a[2] = {0, 0}, b[2] = {1, 1};
        ASSERT_EQ(host::model::make_draw_line(*host::model::slot(kModel), a, 1, b, 1, &elem_), 0);
        put("VAR_VIEW", view_);
        select_element("SOLI_DRS", elem_);
        put("IND_NEC", 1);
        put("DAT_NEC", 20260101);
        put("NIVO_DRS", std::string("PAN18SW2"));
    }
    // ALOC_DRE can hold a host list that release_dialogue_stacks() does not cover by default. It
    // has to be ended before the base TearDown, which compares the number of lists with the number
    // at the start. The has() test comes first because get() throws on a field without a value.
    void TearDown() override {
        if (has("ALOC_DRE") && get("ALOC_DRE") != 0) {
            int copy = get("ALOC_DRE"), ier = 0;
            yutend(&copy, &ier);
        }
        ViewTest::TearDown();
    }
    // The values go in the order of Attributes, line type first, and -1 leaves an attribute
    // without a value.
    void dress(const Attributes& a) const {
        int ier = 0;
        ASSERT_EQ(a10mda(&kModel, &view_, &elem_, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &ier), 0) << ier;
    }
    Attributes dressed() const {
        Attributes a{};
        int ier = 0;
        EXPECT_EQ(a10rda(&kModel, &view_, &elem_, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &ier), 0) << ier;
        return a;
    }
    // An empty string means the field holds no value, which lets a case check that a switch was
    // not preset.
    static std::string name_of(const char* key) {
        const hd::Field* f = hd::fields().by_key(key);
        return f->values.empty() ? "" : f->values.at(0).text;
    }
    // The step takes the identifiers of the two fields, not their values, so SOLI_DRS and ALOC_DRE
    // must be filled before the call. A missing step gives -1, which fails the callers' check for
    // 0 instead of calling through null.
    static int run() {
        const auto f = viewtest::step_address<AttributeDressingStep>("A1TMV6");
        EXPECT_NE(f, nullptr);
        const int selection = id("SOLI_DRS"), records = id("ALOC_DRE");
        return f ? f(&selection, &records) : -1;
    }
    // The copy direction with every state 0 and the panel's values.
    static void copy_panel(int colour, int line_type, int thickness, const char* shown, const char* pickable,
                           const char* blinking) {
        // The arguments start with the colour but Attributes starts with the line type, so
        // copy_panel(4, 5, 7, ...) is expected back as {5, 7, 4, ...}.
        put("PAN18SW1", std::string("PAN18C12"));
        for (const char* k : {"ETAT_COL", "ETAT_LNT", "ETAT_THK", "ETAT_SHO", "ETAT_PIC", "ETAT_BLI"}) put(k, 0);
        put("PAN19VA1", colour);
        put("PAN19VA2", line_type);
        put("PAN19VA3", thickness);
        put("PAN19VL4", std::string(shown));
        put("PAN19VL5", std::string(pickable));
        put("PAN19VL6", std::string(blinking));
    }
    // Gives the number of each reported line in order, whether an error or a closing message, and
    // skips lines with neither word. The offsets 6 and 8 are the lengths of the two words with
    // their blank, and stoi stops at the first character after the digits.
    std::vector<int> errors() const {
        std::vector<int> out;
        for (const auto& m : messages_)
            if (const auto at = m.find("Error "); at != std::string::npos) out.push_back(std::stoi(m.substr(at + 6)));
            else if (const auto done = m.find("Message "); done != std::string::npos)
                out.push_back(std::stoi(m.substr(done + 8)));
        return out;
    }
    int view_ = 0, elem_ = 0;
};

TEST_F(AttributeDressing, ReadFillsThePanelAndSwitchesToCopy) {
    // Line type 2, no thickness, colour 3, blinking, shown, not pickable.
    dress({2, -1, 3, 1, 1, 0});
    put("PAN18SW1", std::string("PAN18C11"));
    // The line has no thickness, so the read must set ETAT_THK to -2 and leave this value
    // standing; 77 would show an overwrite.
    put("PAN19VA3", 77);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(get("ETAT_THK"), -2);
    EXPECT_EQ(get("PAN19VA3"), 77);
    for (const char* k : {"ETAT_COL", "ETAT_LNT", "ETAT_SHO", "ETAT_PIC", "ETAT_BLI"}) EXPECT_EQ(get(k), 0) << k;
    EXPECT_EQ(get("PAN19VA1"), 3);
    EXPECT_EQ(get("PAN19VK1"), 3);
    EXPECT_EQ(get("PAN19VA2"), 2);
    EXPECT_EQ(name_of("PAN19VL4"), "PAN19C43");
    EXPECT_EQ(name_of("PAN19VL5"), "PAN19C55");
    EXPECT_EQ(name_of("PAN19VL6"), "PAN19C65");
    EXPECT_EQ(name_of("PAN18SW1"), "PAN18C12");
    EXPECT_EQ(hd::panels().find("PAN18SW1")->redisplays, 1);
    // Read changes nothing on the element.
    EXPECT_EQ(dressed(), (Attributes{2, -1, 3, 1, 1, 0}));
    EXPECT_TRUE(errors().empty());
}

TEST_F(AttributeDressing, CopyWritesThePanelsAttributesAndReportsTheLevel) {
    viewtest::made_from_3d(view_);
    put("VAR_UPDA", 1);
    // Each switch is tried with several options that give the same result: PAN19C43 and PAN19C44
    // both store visibility 1, PAN19C45 stores 0. The level in NIVO_DRS selects the closing
    // message, and a name that is no level gives none.
    const struct {
        const char* name;
        const char* shown;
        const char* pickable;
        const char* blinking;
        const char* level;
        Attributes want;
        int message;
    } cases[] = {
        {"shown by its first option", "PAN19C43", "PAN19C55", "PAN19C63", "PAN18SW2", {5, 7, 4, 0, 1, 0}, 21150},
        {"shown by its second option", "PAN19C44", "PAN19C54", "PAN19C66", "PAN18SW3", {5, 7, 4, 1, 1, 1}, 21151},
        {"hidden, steady", "PAN19C45", "PAN19C53", "PAN19C65", "PAN18SW5", {5, 7, 4, 1, 0, 1}, 21153},
        {"no level", "PAN19C45", "PAN19C56", "PAN19C64", "OTHER", {5, 7, 4, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sink keeps adding to messages_, so without this a row would also see the reports of
        // the rows before it.
        messages_.clear();
        copy_panel(4, 5, 7, c.shown, c.pickable, c.blinking);
        put("NIVO_DRS", std::string(c.level));
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(dressed(), c.want);
        EXPECT_EQ(errors(), (c.message ? std::vector<int>{c.message} : std::vector<int>{}));
    }
}

// The state decides the source of each attribute: 0 takes the panel's value, -1 removes the value
// and -3 keeps what the element has. Here line type stays 2 although the panel says 5, thickness
// goes from 9 to 7, and colour 3 becomes -1.
TEST_F(AttributeDressing, StatesResetKeepOrApplyEachAttribute) {
    dress({2, 9, 3, 1, 1, 0});
    put("VAR_UPDA", 1);
    copy_panel(4, 5, 7, "PAN19C45", "PAN19C53", "PAN19C63");
    // Colour reset, line type as read, the rest from the panel.
    put("ETAT_COL", -1);
    put("ETAT_LNT", -3);
    host::journal::record(true);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(dressed(), (Attributes{2, 7, -1, 0, 0, 1}));
    EXPECT_EQ(host::journal::count("GBMVPA"), 1);
    // A reset is never a free record: with no record of how the view was made, the level is
    // still reported and the kept copy stays.
    EXPECT_EQ(errors(), std::vector<int>{21150});
    // All six reset: no graphics update, the element no longer dressed.
    for (const char* k : {"ETAT_COL", "ETAT_LNT", "ETAT_THK", "ETAT_SHO", "ETAT_PIC", "ETAT_BLI"}) put(k, -1);
    // Restarts the count, so the 0 expected below is not hidden by the graphics update of the
    // first run.
    host::journal::reset();
    host::journal::record(true);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(dressed(), (Attributes{-1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(host::journal::count("GBMVPA"), 0);
}

// The same set-up as the immediate update case but without made_from_3d(), and that record alone
// makes the difference: the kept copy is ended and ALOC_DRE goes to 0, where the other case
// computes the view.
TEST_F(AttributeDressing, AFreeRecordEndsTheKeptCopy) {
    int copy = 0, ier = 0;
    ASSERT_EQ(a10epr(&kModel, &view_, &copy, &ier), 0);
    put("ALOC_DRE", copy);
    put("VAR_UPDA", 2);
    copy_panel(4, 5, 7, "PAN19C43", "PAN19C53", "PAN19C65");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(get("ALOC_DRE"), 0);
    int count = 0;
    EXPECT_NE(yutinf(&copy, &count, &ier), 0);
    guerjo();
    EXPECT_EQ(errors(), std::vector<int>{21150});
    // With no copy kept the step ends there, with no level reported.
    messages_.clear();
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(errors().empty());
}

// With VAR_UPDA at 2 and a view made from the 3D model, the step computes the view once, stores
// the date from DAT_NEC in its record and reports 21016 in place of the level.
TEST_F(AttributeDressing, AnImmediateUpdateComputesTheViewAndKeepsANewCopy) {
    viewtest::made_from_3d(view_);
    int copy = 0, ier = 0;
    ASSERT_EQ(a10epr(&kModel, &view_, &copy, &ier), 0);
    put("ALOC_DRE", copy);
    put("VAR_UPDA", 2);
    copy_panel(4, 5, 7, "PAN19C43", "PAN19C53", "PAN19C65");
    host::journal::record(true);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(host::journal::count("A10COM"), 1);
    int indicator = 0, date = 0;
    ASSERT_EQ(a10rvi(&kModel, &view_, &indicator, &date, &ier), 0);
    EXPECT_EQ(date, 20260101);
    EXPECT_EQ(errors(), std::vector<int>{21016});
    ASSERT_TRUE(has("ALOC_DRE"));
    EXPECT_NE(get("ALOC_DRE"), 0);
    int count = 0;
    const int now = get("ALOC_DRE");
    EXPECT_EQ(yutinf(&now, &count, &ier), 0);
    // The copy it replaces was ended, not left behind.
    if (now != copy) {
        // Checked only when the numbers differ: if the new copy was given the old number, that
        // number names a live list and the lookup rightly succeeds.
        EXPECT_NE(yutinf(&copy, &count, &ier), 0);
    }
    guerjo();
    EXPECT_EQ(dressed(), (Attributes{5, 7, 4, 1, 1, 1}));
}

// The step returns 0 even when a host call fails, so the failure has to be found in the messages.
// GBMVPA is the exception: the attributes are already written when it fails, and the level is
// reported as usual.
TEST_F(AttributeDressing, AFailingHostCallIsReportedAndAFailedGraphicsUpdateIsNot) {
    put("VAR_UPDA", 1);
    viewtest::made_from_3d(view_);
    viewtest::sweep(
        {"A10RDA", "A10MDA", "A10RJO", "A10MVE", "A10ROP", "GMISEL", "GBMVPA"},
        [&] {
            // Setup runs before every injected failure, so each check sees the reports of its own
            // run.
            messages_.clear();
            copy_panel(4, 5, 7, "PAN19C43", "PAN19C53", "PAN19C65");
        },
        [&](int*) { return run(); },
        [&](int r, int, const char* routine) {
            EXPECT_EQ(r, 0);
            if (std::string(routine) == "GBMVPA") {
                EXPECT_EQ(errors(), std::vector<int>{21150});
                EXPECT_EQ(dressed(), (Attributes{5, 7, 4, 1, 1, 1}));
            } else {
                EXPECT_EQ(errors(), std::vector<int>{9708});
            }
        });
}

}  // namespace
