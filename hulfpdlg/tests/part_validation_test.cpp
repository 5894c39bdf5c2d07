// "Free Part Validation Tool" on the ship fixture: the CHECKING REPORT byte for byte, the parts a
// shading button marks (object group 3, their solids shaded and highlighted), the repairs, and
// every list of the validation freed, the nested ones included.
#include <string>
#include <vector>

#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/ship/part_positioning.h"
#include "host/strings/strings.h"
#include "hulfpdlg/tests/conversion_fixture.h"

namespace conversion_test {
namespace {

using host::ship::Finding;

// Runs the validation step SHHFLG on five free parts whose outcomes are planted by hand, and
// compares what it leaves in the panel, the model and the list store with expected values. SetUp
// gives the parts solids, statuses and findings, then takes the list count as a baseline. A test
// changes the mode fields it needs, presses the button if there is one, and calls validate(); the
// step reads the fields itself, so they must be set first. Group 3, the shading and the highlights
// live in the model and carry over from one validate() to the next unless the fixture is built
// again.
class PartValidation : public ConversionFixture {
protected:
    void SetUp() override {
        ConversionFixture::SetUp();
        for (int part : {deck, inner_bottom, bulkhead, bracket, stiffener}) host::ship::set_free_values(kModel, part, 1, 0);
        deck_solid = geometry(deck, "DECK SOLID");
        bottom_solid = geometry(inner_bottom, "BOTTOM SOLID");
        bulkhead_solid = geometry(bulkhead, "BULKHEAD SOLID");
        bracket_solid = geometry(bracket, "BRACKET SOLID");
        stiffener_solid = geometry(stiffener, "STIFFENER SOLID");
        geometry(pillar, "PILLAR SOLID");  // no free part: not validated
        branch = rect[1];
        name_element(branch, "BRANCH 1");
        // As the report words them, -2 is a part without geometry, -1 one not updated that cannot
        // be updated, and 3 one merely not updated; 0 goes with a list of findings. The deck is
        // given nothing, so it is counted among the parts but has no block in the report.
        host::ship::set_validation(kModel, inner_bottom, -2);
        host::ship::set_validation(kModel, bulkhead, -1);
        host::ship::set_validation(kModel, bracket, 3);
        // The features found are elements of their own, named as the report shows them.
        for (int k = 0; k < 9; ++k) {
            features[k] = element(1);
            name_element(features[k], "FEATURE " + std::to_string(101 + k));
        }
        const int* f = features;
        // The second number of a pair chooses the wording in the report: 0 unknown type, 1
        // chamfer, 2 bevel, 3 deactivated, 4 belonging to a manual branch, 5 that branch itself, 6
        // no support, printed without a name, and 7, which prints nothing there. Kind 1 is given
        // twice, so FEATURE 102 and FEATURE 109 both appear as chamfers. The branch takes the
        // sixth place, so FEATURE 106 is in no finding.
        host::ship::set_validation(kModel, stiffener, 0,
                                   {{f[0], 0}, {f[1], 1}, {f[2], 2}, {f[3], 3}, {f[4], 4}, {branch, 5}, {f[6], 6},
                                    {f[7], 7}, {f[8], 1}});
        set_integer("MODE_SEL", 1);
        set_integer("ANA_MODE", 0);
        objects::checkpoint();
        // Read last, so that lists made while the fixture is built do not count against the step.
        lists_before_ = host::live_lists();
    }
    int validate() {
        // The step receives the addresses of the two field ids, not the values in the fields, so
        // the ids need variables that last through the call.
        const int mode = id("ANA_MODE"), lines = id("COL_LINE");
        return step<Step2>("SHHFLG")(&mode, &lines);
    }
    // The attribute name is padded to sixteen characters, and that length goes last in the call.
    // value starts at 0, so an element for which nothing is written back reads as not shaded.
    static int shading(int element) {
        int value = 0, ier = 0;
        girgra(&kModel, &element, "VISUALIZATION   ", &value, &ier, 16);
        return value;
    }
    static std::vector<std::string> report() {
        std::vector<std::string> out;
        for (const auto& v : field("COL_LINE").values) out.push_back(line80(v.text));
        return out;
    }
    // The five lines that open a part's block: for (2, 5, "INNER BOTTOM") the second ends in "
    // 2/   5" and the third is "/       INNER BOTTOM". The three blanks before each number are
    // fixed, not computed from its width.
    static std::vector<std::string> part_head(int i, int n, const std::string& id) {
        return {"/", "/  Checking of part :" + std::string(10, ' ') + "   " + std::to_string(i) + "/   " + std::to_string(n),
                "/       " + id, "/       ", "/"};
    }

    int features[9] = {};
    int deck_solid = 0, bottom_solid = 0, bulkhead_solid = 0, bracket_solid = 0, stiffener_solid = 0, branch = 0;
};

// Six elements are picked but five are counted, as the pillar is no free part. The blocks come in
// the order of the picks, and the deck uses up number 1 without printing a block, so the first
// heading is that of part 2 of 5.
TEST_F(PartValidation, TheCheckingReportListsEveryFindingOfThePickedParts) {
    declare_area();
    int picks = 0, ier = 0;
    ASSERT_EQ(host::new_handle_list({deck, inner_bottom, bulkhead, bracket, stiffener, pillar}, &picks, &ier), 0);
    set_integer("MODE_SEL", 0);
    set_integer("STSE_PIL", picks);
    // The report adds to object group 3 without emptying it first.
    int earlier = 0;
    ASSERT_EQ(host::new_handle_list({hole}, &earlier, &ier), 0);
    const int group = 3;
    int held = 0;
    ASSERT_EQ(gj0agrp(&kModel, &group, &earlier, &held, &ier), 0);
    // This list belongs to the test; left alive, it would make the count of lists at the end one
    // too high.
    gusend(&earlier, &ier);

    ASSERT_EQ(validate(), 0);
    char date[28], time[8];
    const int format = 4;
    dater(date, time, &format, sizeof date, sizeof time);
    // The date and time arrays are turned into strings by their explicit lengths, 28 and 8, so no
    // terminating null is relied on.
    std::vector<std::string> expected = {
        "/ " + std::string(77, '-'), "/  ", "/                             CHECKING REPORT ", "/  ",
        "/ CHECKING Process executed : " + std::string(date, 28) + " at " + std::string(time, 8), "/  ", "/  ",
        "/   Number of Selected parts:      5", "/"};
    auto add = [&](const std::vector<std::string>& lines) { expected.insert(expected.end(), lines.begin(), lines.end()); };
    add(part_head(2, 5, "INNER BOTTOM"));
    add({"/       *** Warning *** ", "/        -->  Part has no geometry"});
    add(part_head(3, 5, "BULKHEAD FR20"));
    add({"/       *** Warning *** ", "/        --> solide of free part is not updated and cannot be updated",
         "/        --> Solide Id: BULKHEAD SOLID"});
    add(part_head(4, 5, "BRACKET 1"));
    add({"/", "/        -->  solide of free part is not updated"});
    add(part_head(5, 5, "DECK 2 L1"));
    add({"/           Primitive :FEATURE 101", "/           is of unknown type",
         "/           Chamfer :  FEATURE 102", "/           is incorrectly built",
         "/           Bevel :    FEATURE 103", "/           is incorrectly build",
         "/           Primitive :FEATURE 104", "/           is deactivated due to errors",
         "/           Primitive :FEATURE 105", "/           belongs to manually created Design Branch",
         "/           Branch :BRANCH 1", "/           is a manually created Design Branch",
         "/           Part has no support ",
         "/           Chamfer :  FEATURE 109", "/           is incorrectly built"});
    for (auto& l : expected) l = line80(l);
    EXPECT_EQ(report(), expected);
    // The panel field and the member CHKTOOL must hold the same lines, so a change of wording has
    // to reach both.
    EXPECT_EQ(member("CHKTOOL"), expected);
    EXPECT_EQ(objects::group_members(kModel, 3), (std::vector<int>{hole, inner_bottom, bulkhead, bracket, stiffener}));
    EXPECT_EQ(messages().back(), line80("    5 CHECKED PARTS").substr(0, 35));
    // The report marks nothing, and the pick list is the step's to free.
    for (int s : {deck_solid, bottom_solid, bulkhead_solid, bracket_solid, stiffener_solid}) {
        EXPECT_EQ(shading(s), 0);
        EXPECT_FALSE(highlighted(s));
    }
    EXPECT_EQ(host::live_lists(), lists_before_);
}

// MODE_SEL keeps the 1 from SetUp, so the buttons work on the whole model without a pick list.
// Group 3 starts with the hole, as in the report test, but must end with the marked parts alone: a
// button replaces the content of the group where the report adds to it. The inner bottom, with
// status -2, is marked by none of these buttons.
TEST_F(PartValidation, EachShadingButtonMarksThePartsWithItsFinding) {
    struct Case {
        const char* button;
        int mode;
        std::vector<int> marked;
    };
    const Case cases[] = {
        {"BT_SHNU", 1, {bulkhead, bracket}}, {"BT_SHUF", 2, {stiffener}}, {"BT_SHWB", 3, {stiffener}},
        {"BT_SHER", 4, {stiffener}},         {"BT_SHIB", 7, {stiffener}}, {"BT_SHWS", 9, {stiffener}},
        {"BT_FOUP", 6, {bracket}},           {"BT_SHDB", 8, {}},          {"BT_SHRS", 10, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.button);
        // What an earlier pass left: a shaded solid and a group.
        int ier = 0;
        const int on = 1, group = 3;
        ASSERT_EQ(gicgra(&kModel, &deck_solid, "VISUALIZATION   ", &on, &ier, 16), 0);
        int earlier = 0;
        ASSERT_EQ(host::new_handle_list({hole}, &earlier, &ier), 0);
        int held = 0;
        ASSERT_EQ(gj0agrp(&kModel, &group, &earlier, &held, &ier), 0);
        gusend(&earlier, &ier);

        set_integer("ANA_MODE", k.mode);
        press(k.button);
        ASSERT_EQ(validate(), 0);
        EXPECT_EQ(objects::group_members(kModel, 3), k.marked);
        int shown = 0;
        ASSERT_EQ(girmvi(&kModel, &shown, &ier), 0);
        EXPECT_EQ(shown, 3);
        std::string count = std::to_string(k.marked.size());
        // The count is right-aligned in five columns, so two parts give four blanks and "2 SHADED
        // PARTS", and an empty result still sends the line with 0. Mode 6 uses the same words
        // although it shades nothing.
        EXPECT_EQ(messages().back(), line80(std::string(5 - count.size(), ' ') + count + " SHADED PARTS ").substr(0, 35));
        // Modes 1 to 4 and 7 clear what an earlier pass shaded; the others do not.
        EXPECT_EQ(shading(deck_solid), k.mode == 6 || k.mode >= 8 ? 1 : 0);
        if (std::string(k.button) == "BT_SHNU") {
            // Not updatable: its solid shaded, the part itself highlighted.
            EXPECT_EQ(shading(bulkhead_solid), 1);
            EXPECT_TRUE(highlighted(bulkhead));
            EXPECT_EQ(shading(bracket_solid), 1);
            EXPECT_TRUE(highlighted(bracket_solid));
        } else if (k.mode == 6) {
            // The repair brings the bracket's status from 3 down to 0 and leaves its solid
            // highlighted but not shaded.
            EXPECT_EQ(host::ship::validation_status(kModel, bracket), 0);
            EXPECT_TRUE(highlighted(bracket_solid));
            EXPECT_EQ(shading(bracket_solid), 0);
        } else if (k.mode == 10) {
            EXPECT_FALSE(highlighted(stiffener_solid));
        } else if (k.mode == 8) {
            // SetUp plants one finding of kind 4 and one of kind 5; neither may be left after mode
            // 8. Findings of other kinds are not judged here.
            for (const Finding& f : host::ship::validation_findings(kModel, stiffener))
                EXPECT_TRUE(f.kind != 4 && f.kind != 5) << f.kind;
        } else {
            EXPECT_EQ(shading(stiffener_solid), 1);
            EXPECT_TRUE(highlighted(stiffener_solid));
        }
        EXPECT_TRUE(field("COL_LINE").values.empty());
        EXPECT_EQ(host::live_lists(), lists_before_);
        // The framework builds the fixture once for the whole test, so it is rebuilt by hand here:
        // otherwise the marks and repairs of one button would be there for the next. The SetUp
        // after the last case is matched by the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

// The picked case has to come first, because nothing in the loop takes back the shading the
// whole-model case makes. The deck's highlight is set once before the loop, so it is the first
// pass that removes it.
TEST_F(PartValidation, ShadeAllOnPickedPartsOnlyRemovesHighlights) {
    int ier = 0;
    const int on = 1;
    ASSERT_EQ(giihlt(&kModel, &deck_solid, &on, &ier), 0);
    const int hidden = 0;
    // Besides being hidden, this solid belongs to the part whose planted status says it has no
    // geometry. The whole-model pass must shade it all the same, so it cannot go by the status.
    ASSERT_EQ(gicsho(&kModel, &bottom_solid, &hidden, &ier), 0);
    struct Case {
        const char* what;
        int mode_sel;
        int shaded;
    };
    for (const Case& k : {Case{"picked parts", 0, 0}, Case{"whole model", 1, 1}}) {
        SCOPED_TRACE(k.what);
        set_integer("MODE_SEL", k.mode_sel);
        set_integer("STSE_PIL", 0);
        set_integer("ANA_MODE", 5);
        press("BT_SHAL");
        host::dm::reset();
        ASSERT_EQ(validate(), 0);
        EXPECT_FALSE(highlighted(deck_solid));
        // The whole model shades every part whose geometry is there, shown or not.
        for (int s : {deck_solid, bottom_solid, stiffener_solid}) EXPECT_EQ(shading(s), k.shaded);
        // Unlike the other buttons, this one sends no count line and leaves group 3 empty.
        EXPECT_TRUE(messages().empty());
        EXPECT_TRUE(field("COL_LINE").values.empty());
        EXPECT_TRUE(objects::group_members(kModel, 3).empty());
    }
}

TEST_F(PartValidation, AFailingHostCallFreesEveryListWithTheNestedOnes) {
    // The step runs here as a report on the whole model, the mode SetUp leaves. The 17 for GWRSGR
    // counts calls, so a change in the fixture's solids or in the reads made before the validation
    // can shift it.
    for (const char* routine : {"GJ0ERX", "SH2TFP", "GWRSGR", "GJ0RID", "GIRIDE", "GBRIDE", "GMORAL", "IBOMCH",
                                "HMKHLT", "GJ0AGRP", "GIISTP"}) {
        SCOPED_TRACE(routine);
        // Geometry reads before the validation are skipped: fail the one after it.
        host::journal::fail(routine, 9100, std::string(routine) == "GWRSGR" ? 17 : 1);
        EXPECT_EQ(validate(), 1);
        EXPECT_EQ(host::pending_error(), 0);
        EXPECT_EQ(host::live_lists(), lists_before_);
        host::journal::reset();
    }
    // A shading pass that fails while it marks keeps the marks made before.
    set_integer("ANA_MODE", 1);
    press("BT_SHNU");
    // By the eighth GICGRA call the bulkhead's solid is already shaded. The step returns 1 without
    // taking that back, but still has to free its lists.
    host::journal::fail("GICGRA", 9100, 8);
    EXPECT_EQ(validate(), 1);
    EXPECT_EQ(shading(bulkhead_solid), 1);
    EXPECT_EQ(host::live_lists(), lists_before_);
}

TEST_F(PartValidation, AnyFailingHostCallLeavesNoListAndNoPendingError) {
    declare_area();
    struct Case {
        const char* button;
        int mode;
        int mode_sel;
    };
    for (const Case& k : {Case{"", 0, 0}, Case{"BT_SHNU", 1, 1}, Case{"BT_FOUP", 6, 0}, Case{"BT_SHDB", 8, 1},
                          Case{"BT_SHRS", 10, 0}, Case{"BT_SHAL", 5, 1}}) {
        SCOPED_TRACE(k.mode);
        each_call_failing([&](const std::string& routine, int nth) {
            // The pick list is made anew in each run, since a step that gets as far as reading it
            // also frees it.
            int picks = 0, ier = 0;
            // The sweep fails the calls that make the pick list too: those runs have nothing to check.
            if (host::new_handle_list({deck, inner_bottom, bulkhead, bracket, stiffener}, &picks, &ier)) {
                // No step runs on this path to deal with the error, so guerjo() is called here
                // before the next run.
                call_made();
                guerjo();
                return;
            }
            set_integer("STSE_PIL", picks);
            set_integer("MODE_SEL", k.mode_sel);
            set_integer("ANA_MODE", k.mode);
            if (*k.button) press(k.button);
            const std::size_t live = host::live_lists();
            const int r = validate();
            call_made();
            // Both results are allowed, as the step may go on after some failures; what is fixed
            // is the state it leaves.
            EXPECT_TRUE(r == 0 || r == 1) << routine << " " << nth;
            // The step frees the pick list it read; a step that failed before may leave it.
            const std::size_t after = host::live_lists();
            EXPECT_TRUE(after == live - 1 || after == live) << routine << " " << nth;
            EXPECT_EQ(host::pending_error(), 0) << routine << " " << nth;
            // An unchanged count means the step stopped before freeing the pick list, so the test
            // frees it; only then can the count be compared with the baseline.
            if (after == live) gusend(&picks, &ier);
            EXPECT_EQ(host::live_lists(), lists_before_) << routine << " " << nth;
        });
    }
}

}  // namespace
}  // namespace conversion_test
