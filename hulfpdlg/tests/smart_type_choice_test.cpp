// The smart types a picked primitive may take, the pending choice of one and its application to
// the primitive's descriptive words.
#include <algorithm>

#include "hulfpdlg/tests/features_fixture.h"

namespace hulfpdlg_test {
namespace {

// Takes analysed primitives through the steps of a smart type change: pick_primitive lists the
// allowed types in COL_NUMB and COL_TYPE, set_type makes one of them pending, and apply writes the
// pending types into the primitives' words. A choice goes to the row whose COL_JPRI holds the
// number in LIS_PRIM. Its pending state is spread over three columns that have to agree: the code
// in COL_FLNB, the name in COL_FLAG and the mark in COL_MODI, with -1 and a blank mark for nothing
// pending. The failure tests check that these columns, the words and the host's lists stay
// consistent when a step stops halfway.
class SmartTypeChoice : public FeaturesFixture {
protected:
    // One primitive in a part in the design view (or, with manufacturing, outside it), analysed.
    int analysed(int part, Primitive p, bool manufacturing = false, std::vector<double> sections = {}) {
        // An empty design list puts the primitive outside the design view; with no list at all it
        // would count as design. It is set before the analysis, which fills the view column that
        // the pick depends on.
        if (manufacturing) host::ship::set_design_view(kModel, part, {});
        const int solid = analysed_panel(part, {p});
        // The primitive's number is known only once analysed_panel has made it, so its sections
        // follow the analysis and are in place for the pick.
        if (!sections.empty()) hk::primitives::set_sections(kModel, primitives[0], std::move(sections));
        return solid;
    }
};

TEST_F(SmartTypeChoice, OffersTheTypesAllowedForTheSmartCodeSolidTypeKindAndView) {
    struct Case {
        const char* what;
        bool on_member;
        int smart, type;
        bool manufacturing;
        std::vector<double> sections;
        std::vector<int> offered;
    };
    // With a smart code other than 0 the solid type stays 9, so those rows show the effect of
    // code, part kind and view; with code 0 the solid type is varied. A single -1 stands for "NONE
    // ALLOWED", while 0 is a real offer, UNKNOWN. For a thickness outside design the last section
    // decides: {2.0, -1.5} ends below 0 and gives 20, 11, 12, but {-1.0, 0.0} ends at 0 and gives
    // the same list as no sections.
    const std::vector<Case> cases = {
        {"cutout of a plate in design", false, 1, 9, false, {}, {0, 19, 9}},
        {"cutout of a member outside design", true, 1, 9, true, {}, {0, 17, 14}},
        {"cutout of a plate outside design", false, 1, 9, true, {}, {0, 14}},
        {"special chamfer", false, 19, 9, false, {}, {0, 1}},
        {"special bevel", true, 14, 9, false, {}, {0, 1}},
        {"unknown of a plate in design", false, 16, 9, false, {}, {0, 19, 9, 1}},
        {"unknown of a plate outside design", false, 16, 9, true, {}, {0, 1, 14, 22}},
        {"unknown of a member", true, 16, 9, false, {}, {0, 17, 1}},
        {"root gap", false, 12, 9, false, {}, {0, 11}},
        {"fit-up", false, 11, 9, false, {}, {0, 12}},
        {"smart flange", false, 2, 9, false, {}, {-1}},
        {"base primitive", false, 15, 9, false, {}, {-1}},
        {"bevel", false, 5, 9, false, {}, {0}},
        {"cuboid of no smart type", false, 0, 9, false, {}, {-1}},
        {"surface split of a plate in design", false, 0, 49, false, {}, {18, 21}},
        {"planar face split of a plate outside design", false, 0, 50, true, {}, {21}},
        {"surface split of a member", true, 0, 49, false, {}, {-1}},
        {"planar split of a plate in design", false, 0, 1, false, {}, {18, 21}},
        {"planar split of a member outside design", true, 0, 1, true, {}, {17, 14}},
        {"planar split of a plate outside design", false, 0, 1, true, {}, {14, 21}},
        {"thickness of a plate in design", false, 0, 33, false, {}, {9}},
        {"thickness outside design, last section below 0", false, 0, 33, true, {2.0, -1.5}, {20, 11, 12}},
        {"thickness outside design, last section 0", false, 0, 33, true, {-1.0, 0.0}, {20, 13}},
        {"thickness outside design without sections", false, 0, 33, true, {}, {20, 13}},
        {"thickness of a member", true, 0, 33, true, {1.0}, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases must not see each other's parts, and clearing the vector makes primitives[0] the
        // primitive of this case.
        reset_stores();
        primitives.clear();
        // A case names the smart code before the solid type, whereas a primitive takes the solid
        // type first.
        analysed(c.on_member ? member : plate, {c.type, c.smart, "P", false}, c.manufacturing, c.sections);
        ASSERT_EQ(pick_primitive(primitives[0]), 0) << reported();
        // The numbers are compared as well as the names, because 9, 20, 21 and 22 share the name
        // RELIMIT. The order of the offers counts too.
        EXPECT_EQ(integers("COL_NUMB"), c.offered);
        std::vector<std::string> names;
        for (int code : c.offered) {
            // Indexed by smart type code; the empty places are codes that no case offers.
            const char* const kNames[] = {"UNKNOWN", "SMART CUTOUT", "", "", "", "", "", "", "", "RELIMIT", "",
                                          "FIT_UP", "ROOT GAP", "ADDED MATERIAL", "SPECIAL BEVEL", "", "",
                                          "DUMB ENDCUT", "METAL_TO_METAL", "SPECIAL CHAMFER", "RELIMIT", "RELIMIT",
                                          "RELIMIT"};
            // The code -1 is no index into the table, so its text is chosen here.
            names.emplace_back(code < 0 ? "NONE ALLOWED" : kNames[code]);
        }
        EXPECT_EQ(trimmed("COL_TYPE"), names);
        // No row is pending after a fresh analysis, so there is nothing to reset.
        EXPECT_FALSE(host::dialogue::panels().find("RES_LIST")->available);
    }
}

TEST_F(SmartTypeChoice, APendingRowMakesTheResetAvailableAndAnUnlistedPrimitiveHasNoView) {
    analysed(plate, {9, 1, "P", false});
    // The mark alone is set, without a pending code, and that is enough to make the reset
    // available.
    put_texts("COL_MODI", {"*"});
    ASSERT_EQ(pick_primitive(primitives[0]), 0) << reported();
    EXPECT_TRUE(host::dialogue::panels().find("RES_LIST")->available);
    // Not in the list: no view, so a plate's cutout offers only UNKNOWN.
    put_integers("COL_JPRI", {12345});
    ASSERT_EQ(pick_primitive(primitives[0]), 0) << reported();
    // The same cutout offers 0, 19, 9 in the design view and 0, 14 outside it; with no view known,
    // just the 0 common to both remains.
    EXPECT_EQ(integers("COL_NUMB"), std::vector<int>{0});
}

TEST_F(SmartTypeChoice, APickIsPendingAndTheResetShowsTheCurrentTypeAgain) {
    const int solid = solid_of(plate, {{9, 1, "A", false}, {9, 12, "B", false}});
    select_solid(solid);
    ASSERT_EQ(analyse(), 0) << reported();
    // Directs the choice at the second row, so the first one can show that other rows are left
    // alone.
    put_integers("LIS_PRIM", {primitives[1]});
    ASSERT_EQ(set_type(11), 0) << reported();
    EXPECT_EQ(integers("COL_FLNB"), (std::vector<int>{-1, 11}));
    EXPECT_EQ(trimmed("COL_FLAG"), (std::vector<std::string>{"SMART CUTOUT", "FIT_UP"}));
    EXPECT_EQ(trimmed("COL_MODI"), (std::vector<std::string>{"", "*"}));
    // The code -1 is the reset: the name comes back from the primitive's current type, ROOT GAP,
    // and the code and mark return to nothing pending.
    ASSERT_EQ(set_type(-1), 0) << reported();
    EXPECT_EQ(integers("COL_FLNB"), (std::vector<int>{-1, -1}));
    EXPECT_EQ(trimmed("COL_FLAG"), (std::vector<std::string>{"SMART CUTOUT", "ROOT GAP"}));
    EXPECT_EQ(trimmed("COL_MODI"), (std::vector<std::string>{"", ""}));
    // Nothing is applied for a reset row: the root gap keeps its word.
    ASSERT_EQ(apply(), 0) << reported();
    // A fit-up still pending would have written 2 here.
    EXPECT_EQ(word_value(primitives[1], 108), 3);
}

TEST_F(SmartTypeChoice, ApplyingWritesTheWordsOfThePendingTypesAndReadsBackAsTheNewTypes) {
    struct Row {
        Primitive p;
        int chosen;  // -1: left as it is
        std::vector<std::pair<int, int>> words;  // after the pass: word number and value
        const char* mark;
        const char* shown;  // smart type of a new analysis
    };
    // Word 22 holds 1 for a smart cutout, and word 108 holds 1 for this relimit, 2 for a fit-up
    // and 4 for added material. Leaving the cutout type therefore takes two writes, as in "CUTOUT
    // TO RELIMIT": 22 goes to 0 and 108 to 1. The bevel, code 5, is not applied: the word stays 1,
    // the mark stays and a new analysis still shows the cutout.
    const std::vector<Row> rows = {
        {{9, 0, "NEW CUTOUT", false}, 1, {{22, 1}}, "", "SMART CUTOUT"},
        {{9, 1, "CUTOUT TO RELIMIT", false}, 9, {{22, 0}, {108, 1}}, "", "RELIMIT"},
        {{9, 1, "CUTOUT TO UNKNOWN", false}, 0, {{22, 0}}, "", "UNKNOWN"},
        {{9, 12, "ROOT GAP TO FIT-UP", false}, 11, {{108, 2}}, "", "FIT_UP"},
        {{9, 1, "CUTOUT TO BEVEL", false}, 5, {{22, 1}}, "*", "SMART CUTOUT"},
        {{33, 0, "THICKNESS", false}, 13, {{108, 4}}, "", "ADDED MATERIAL"},
        {{9, 0, "UNTOUCHED", false}, -1, {{22, 0}, {108, 0}}, "", "UNKNOWN"},
    };
    std::vector<Primitive> list;
    for (const Row& r : rows) list.push_back(r.p);
    const int solid = solid_of(plate, list);
    select_solid(solid);
    ASSERT_EQ(analyse(), 0) << reported();
    // With this set, applying leaves the SMT_FLAG mark on the plate; the test of two relimitations
    // leaves it unset and expects no mark.
    host::objects::set_restore_skipped(true);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].chosen < 0) continue;
        // The choices are collected row by row and applied together below, so one pass meets
        // applied, refused and untouched rows.
        put_integers("LIS_PRIM", {primitives[i]});
        ASSERT_EQ(set_type(rows[i].chosen), 0) << reported();
    }
    ASSERT_EQ(apply(), 0) << reported();
    std::vector<std::string> marks, shown;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].p.identifier);
        for (auto [word, value] : rows[i].words) EXPECT_EQ(word_value(primitives[i], word), value) << word;
        marks.emplace_back(rows[i].mark);
        shown.emplace_back(rows[i].shown);
    }
    // Read before the second analysis, which would blank the bevel's mark too.
    EXPECT_EQ(trimmed("COL_MODI"), marks);
    EXPECT_TRUE(host::objects::find({kModel, plate})->marks.count("SMT_FLAG"));
    // None of these types asks for a new evaluation of the solid, not even the relimit with code
    // 9.
    EXPECT_EQ(hk::solids::find(kModel, solid)->evaluations, 0);
    // The names in the panel came from the picks; a new analysis derives them from the words,
    // which shows that what was written reads back as the chosen type.
    ASSERT_EQ(analyse(), 0) << reported();
    EXPECT_EQ(trimmed("COL_FLAG"), shown);
}

// A selection that no part owns (the pick of something other than a part's solid) is no free
// part: nothing is applied and no error is reported, as the analysis of it shows nothing.
TEST_F(SmartTypeChoice, ApplyingOverASelectionOfNoPartChangesNothing) {
    analysed(plate, {9, 0, "A", false});
    put_integers("LIS_PRIM", {primitives[0]});
    ASSERT_EQ(set_type(1), 0) << reported();
    int loose = 0;
    ASSERT_EQ(hk::solids::make_solid(kModel, &loose), 0);
    // The selection changes while the plate's row is still pending: apply goes by the selected
    // solid, not by the rows in the panel.
    select_solid(loose);
    EXPECT_EQ(apply(), 0) << reported();
    EXPECT_EQ(reported(), "");
    // The choice is kept, so the row still shows as pending and its word is unchanged.
    EXPECT_EQ(trimmed("COL_MODI"), std::vector<std::string>{"*"});
    EXPECT_EQ(word_value(primitives[0], 22), 0);
    EXPECT_EQ(lists(), lists_before_);
}

TEST_F(SmartTypeChoice, TwoRelimitationsThatNeedItEvaluateTheSolidOnceAfterAllRows) {
    const int solid = solid_of(plate, {{49, 0, "A", false}, {1, 0, "B", false}, {9, 0, "C", false}});
    select_solid(solid);
    ASSERT_EQ(analyse(), 0) << reported();
    // Code 21 is shown as RELIMIT like code 9, but it sets word 127 and needs the solid evaluated.
    // The third primitive gets no choice.
    for (int i : {0, 1}) {
        put_integers("LIS_PRIM", {primitives[std::size_t(i)]});
        ASSERT_EQ(set_type(21), 0) << reported();
    }
    // Recording starts after the picks, so that the calls looked at are those of the application.
    host::journal::record(true);
    ASSERT_EQ(apply(), 0) << reported();
    EXPECT_EQ(host::journal::count("GBUEXE"), 1);
    const auto& calls = host::journal::calls();
    const auto evaluation = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.routine == "GBUEXE"; });
    // No word is written from the evaluation onwards, so it works on the final words of both rows.
    // The count above ensures that the evaluation was found; otherwise this range would be empty
    // and the check would pass.
    EXPECT_TRUE(std::none_of(evaluation, calls.end(), [](const auto& c) { return c.routine == "SH2WRDS"; }));
    EXPECT_EQ(word_value(primitives[0], 127), 1);
    EXPECT_EQ(word_value(primitives[1], 127), 1);
    // Without recording of object changes no mark is made.
    EXPECT_FALSE(host::objects::find({kModel, plate})->marks.count("SMT_FLAG"));
}

// The sections of a thickness primitive read into a host array: any failing call frees it with
// the step's lists, and leaves the allowed types of the last pick.
TEST_F(SmartTypeChoice, AFailedListOfAThicknessPrimitiveFreesItsSections) {
    std::size_t tables = 0;
    each_call_failing(
        [&] {
            reset_stores();
            primitives.clear();
            // The thickness outside design has two sections, so the pick has values to read into
            // the host's array.
            analysed(plate, {33, 0, "T", false}, true, {2.0, -1.5});
            // These values come from no pick, so finding them again shows that the offer was not
            // touched.
            put_texts("COL_TYPE", {"BEFORE"});
            put_integers("COL_NUMB", {77});
            // Read at the end of each set-up, because the set-up may leave host tables of its own.
            tables = host::host_storage_counts().tables;
        },
        [&] { return pick_primitive(primitives[0]); },
        [&](const std::string& routine, int result) {
            EXPECT_EQ(result, 1) << routine;
            EXPECT_EQ(lists(), lists_before_) << routine;
            EXPECT_EQ(host::host_storage_counts().tables, tables) << routine;
            // These routines take part in the write of a column and can fail once it is cleared;
            // the result, the lists and the tables have been checked by then.
            for (const char* r : {"GMORAL", "IBOMI4", "IBOMCH", "GUSINF", "GUSREA", "HMKHLT"})
                if (routine == r) return;
            EXPECT_EQ(integers("COL_NUMB"), std::vector<int>{77}) << routine;
            EXPECT_EQ(trimmed("COL_TYPE"), std::vector<std::string>{"BEFORE"}) << routine;
        });
}

// Columns of unequal length are no panel the steps can trust: both refuse them before any
// primitive or column changes.
TEST_F(SmartTypeChoice, ColumnsOfUnequalLengthAreRefusedBeforeAnythingChanges) {
    struct Case {
        const char* what;
        const char* column;  // shortened to one row
        bool apply;          // shhafp, else shhsst picking row 2
    };
    const std::vector<Case> cases = {
        {"pick, codes short", "COL_FLNB", false}, {"pick, marks short", "COL_MODI", false},
        {"pick, names short", "COL_FLAG", false}, {"apply, codes short", "COL_FLNB", true},
        {"apply, marks short", "COL_MODI", true}, {"apply, identifiers short", "COL_JPRI", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_stores();
        primitives.clear();
        const int solid = solid_of(plate, {{9, 0, "A", false}, {9, 0, "B", false}});
        select_solid(solid);
        ASSERT_EQ(analyse(), 0) << reported();
        // Both rows get a pending cutout, so an application that was not refused would have words
        // to write. LIS_PRIM is left on the second primitive.
        for (int p : primitives) {
            put_integers("LIS_PRIM", {p});
            ASSERT_EQ(set_type(1), 0) << reported();
        }
        Field& f = field(c.column);
        // The first row stays complete and the second loses one cell. A step that checked row by
        // row could still change the first, which the comparisons below would show.
        f.values.resize(1);
        std::map<std::string, std::vector<std::string>> shown;
        std::map<std::string, std::vector<int>> numbers;
        // Taken after the cut, so the short column itself must also come out as it went in.
        for (const char* k : kColumns) shown[k] = texts(k), numbers[k] = integers(k);
        // Drops earlier output, so the 593 looked for below has to come from the refused step.
        lines_.clear();
        // The pick goes to the second row, the one with the missing cell, because LIS_PRIM still
        // holds the last primitive of the loop.
        const int result = c.apply ? apply() : set_type(9);
        EXPECT_EQ(result, 1);
        EXPECT_NE(reported().find("593"), std::string::npos) << reported();
        for (const char* k : kColumns) {
            EXPECT_EQ(texts(k), shown[k]) << k;
            EXPECT_EQ(integers(k), numbers[k]) << k;
        }
        // Applying the pending cutout would have made word 22 equal to 1, for the complete first
        // row as well.
        for (int p : primitives) EXPECT_EQ(word_value(p, 22), 0);
        EXPECT_EQ(lists(), lists_before_);
    }
}

// A pick or a reset that fails leaves its row as it was: a pending code is never changed without
// its mark and its name.
TEST_F(SmartTypeChoice, AFailedPickLeavesItsRowAsItWas) {
    // One round replaces a pending choice by another, 11, and the other takes it back with -1.
    for (const int code : {11, -1}) {
        SCOPED_TRACE(code);
        std::vector<int> pending;
        std::vector<std::string> flags, marks;
        each_call_failing(
            [&] {
                reset_stores();
                primitives.clear();
                const int solid = solid_of(plate, {{9, 12, "A", false}});
                select_solid(solid);
                ASSERT_EQ(analyse(), 0) << reported();
                put_integers("LIS_PRIM", {primitives[0]});
                // The row is already pending with 9 when the failing step starts, so the expected
                // state is that earlier choice and not an empty one.
                ASSERT_EQ(set_type(9), 0) << reported();
                put_integers("LIS_TYPE", {code});
                pending = integers("COL_FLNB"), flags = texts("COL_FLAG"), marks = texts("COL_MODI");
            },
            [&] { return set_type(code); },
            [&](const std::string& routine, int result) {
                EXPECT_EQ(result, 1) << routine;
                EXPECT_EQ(lists(), lists_before_) << routine;
                // The host's own write of a column (which reads its list back), once the column is
                // cleared, is the one thing that loses it.
                for (const char* r : {"GMORAL", "IBOMI4", "IBOMCH", "GUSINF", "GUSREA", "HMKHLT"})
                    if (routine == r) return;
                // The three columns are compared together, since a new code beside the old name or
                // mark would apply something other than what the row shows.
                EXPECT_EQ(integers("COL_FLNB"), pending) << routine;
                EXPECT_EQ(texts("COL_FLAG"), flags) << routine;
                EXPECT_EQ(texts("COL_MODI"), marks) << routine;
            });
    }
}

TEST_F(SmartTypeChoice, AFailedApplicationKeepsTheMarksOfTheRowsItAppliedAndFreesItsLists) {
    int solid = 0;
    each_call_failing(
        [&] {
            reset_stores();
            primitives.clear();
            solid = solid_of(plate, {{9, 0, "A", false}, {9, 1, "B", false}});
            select_solid(solid);
            ASSERT_EQ(analyse(), 0) << reported();
            for (std::size_t i : {0u, 1u}) {
                put_integers("LIS_PRIM", {primitives[i]});
                // The first row goes from unknown to cutout, which sets word 22; the second goes
                // from cutout to relimit, which has to clear word 22 and set word 108.
                ASSERT_EQ(set_type(i == 0 ? 1 : 9), 0) << reported();
            }
        },
        [&] { return apply(); },
        [&](const std::string& routine, int result) {
            if (routine == "IBAWQM") return;  // an answer, not a call that fails
            EXPECT_EQ(result, 1) << routine;
            EXPECT_EQ(lists(), lists_before_) << routine;
            // A row shows no mark only once it is applied; only the host's write of the marks
            // itself, once the column is cleared, can lose them.
            const std::vector<std::string> marks = trimmed("COL_MODI");
            // An empty column means that the failure came between the clearing and the rewriting
            // of the marks, so the routine must be one used in that write.
            if (marks.empty()) {
                EXPECT_TRUE(routine == "IBOMCH" || routine == "GUSINF" || routine == "GUSREA") << routine;
                return;
            }
            ASSERT_EQ(marks.size(), 2u) << routine;
            // The second row counts as applied only with both words right: with 108 at 1 and 22
            // still at 1 it is half done and must keep its mark.
            const bool applied[] = {word_value(primitives[0], 22) == 1,
                                    word_value(primitives[1], 108) == 1 && word_value(primitives[1], 22) == 0};
            // The check runs one way: a row may be applied and still marked, but a row without its
            // mark must have been applied.
            for (std::size_t i = 0; i < 2; ++i)
                if (marks[i] != "*") {
                    EXPECT_TRUE(applied[i]) << routine << " row " << i;
                }
        });
}

}  // namespace
}  // namespace hulfpdlg_test
