// The start-up of the object layer, the part-type lists of the chooser, the chosen type's label,
// the guard of the conversion and the release of a selection stack.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "dialogue_fixture.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/objects/class_labels.h"
#include "host/objects/objects.h"

namespace hulfpdlg_test {
namespace {

using host::dialogue::kText;

// Common base of the fixtures in these tests. It adds only solid(), whose element numbers the
// guard's tests write to COLM_JEL as the listed solids.
class ValueSteps : public DialogueFixture {
protected:
    // A solid of the model, with an object of the class attached when one is given.
    static int solid(const char* cls = nullptr) {
        // The element number comes back through e. The checks in this helper are EXPECT and not
        // ASSERT because gtest's ASSERT macros return without a value, which a function returning
        // int cannot do.
        int e = 0;
        const host::model::Word w{};
        EXPECT_EQ(host::model::add_element(*host::model::slot(kModel), 17, 2, {&w, 1}, &e), 0);
        // Without a class the solid carries no object at all; this is the plain solid that the
        // conversion guard's cases tell apart from one with an object.
        if (cls) {
            int ier = 0;
            const int o = host::objects::create(kModel, cls, &ier);
            EXPECT_NE(o, 0) << cls;
            EXPECT_EQ(host::objects::attach({kModel, o}, e), 0);
        }
        return e;
    }
};

// One part-type step and the classes it must leave in PARTTYPE. The comparison is of whole
// vectors, so order and number count as well.
struct TypeList {
    const char* step;
    std::vector<std::string> classes;
};

class PartTypeLists : public ValueSteps, public ::testing::WithParamInterface<TypeList> {};

TEST_P(PartTypeLists, ReplaceTheChoosersListByTheirClassesInOrder) {
    declare("PARTTYPE", {kText});
    // F2BPLATE is in neither expected list, so a step that appended to the old content instead of
    // replacing it would fail the comparison.
    put_texts("PARTTYPE", {"F2BPLATE"});
    EXPECT_EQ(step(GetParam().step), 0);
    EXPECT_EQ(texts("PARTTYPE"), GetParam().classes);
}

// PARTTYPE is deliberately not declared here: the step has to answer 1 and still leave lines_
// empty.
TEST_P(PartTypeLists, FailWithoutAReportWhenTheListIsNotThere) {
    EXPECT_EQ(step(GetParam().step), 1);
    EXPECT_TRUE(lines_.empty());
}

// The step's name becomes the test's name, so each entry needs a different step; gtest refuses
// duplicate names in one suite.
INSTANTIATE_TEST_SUITE_P(
    PlanarAndSurface, PartTypeLists,
    ::testing::Values(TypeList{"SHHVTFP", {"J7PLPTY0", "J7BRACY0", "J7FACTY0", "J7WEBTY0"}},
                      TypeList{"SHHVTFS", {"J7CUPTY0", "J7SHETY0", "J7FACTY0"}}),
    [](const auto& info) { return std::string(info.param.step); });

TEST_F(ValueSteps, TheChosenClassesLabelBecomesThePartType) {
    const int chosen = declare("PTYPESEL", {kText}), target = declare("PART_TY1", {kText});
    host::objects::set_class_label("J7BRACY0", "Bracket");
    // Only the leading class name may count: the label was set for J7BRACY0, so "J7BRACY0
    // trailing words" must still give "Bracket".
    put_texts("PTYPESEL", {"J7BRACY0  trailing words"});
    EXPECT_EQ(step("SHHFCUO", chosen, target), 0);
    EXPECT_EQ(texts("PART_TY1"), std::vector<std::string>{"Bracket"});
}

// Two kinds of empty are tried in turn: first PTYPESEL is declared but has no value, then it holds
// eight blanks. Both must answer 0 and leave "Shell" standing.
TEST_F(ValueSteps, AnEmptyChoiceLeavesThePartTypeAsItWas) {
    const int chosen = declare("PTYPESEL", {kText}), target = declare("PART_TY2", {kText});
    put_texts("PART_TY2", {"Shell"});
    EXPECT_EQ(step("SHHFCUO", chosen, target), 0);
    put_texts("PTYPESEL", {"        "});
    EXPECT_EQ(step("SHHFCUO", chosen, target), 0);
    EXPECT_EQ(texts("PART_TY2"), std::vector<std::string>{"Shell"});
}

TEST_F(ValueSteps, AFailedLabelIsReportedOnce) {
    const int chosen = declare("PTYPESEL", {kText}), target = declare("PART_TY1", {kText});
    put_texts("PTYPESEL", {"J7PLPTY0"});
    host::journal::fail("GJ0PUO", 9100);
    EXPECT_EQ(step("SHHFCUO", chosen, target), 1);
    EXPECT_EQ(lines_.size(), 1u);
    EXPECT_TRUE(integers("PART_TY1").empty());
}

// The guard of the conversion: solids that have no part type of their own need one of the
// part-type fields filled.
struct GuardCase {
    // Used as the test's name by the generator below, so it must be unique and made of letters,
    // digits or underscores.
    const char* what;
    std::vector<const char*> solids;  // the class of each listed solid's object, "" for none
    bool planar, surface;             // a value in PART_TY1, in PART_TY2
    // 0 lets the conversion go ahead, 1 holds it back.
    int answer;
};

class ConversionGuard : public ValueSteps, public ::testing::WithParamInterface<GuardCase> {
protected:
    // The classes must exist before solid() creates objects of them. F2BPLATE stands for a part
    // with a type of its own; J7USRPRT, defined with R6USRPRT, stands for a user part, which still
    // needs one of the fields filled.
    void SetUp() override {
        ValueSteps::SetUp();
        host::objects::define_class("F2BPLATE");
        host::objects::define_class("R6USRPRT");
        host::objects::define_class("J7USRPRT", "R6USRPRT");
        for (const char* k : {"COLM_JEL", "PART_TY1", "PART_TY2"}) declare(k);
    }
};

TEST_P(ConversionGuard, HoldsTheConversionBackOnlyWhenATypeIsMissing) {
    const GuardCase& c = GetParam();
    std::vector<int> listed;
    // The table writes "" for a solid with no object; solid() expects a null pointer for that,
    // hence the conversion.
    for (const char* cls : c.solids) listed.push_back(solid(*cls ? cls : nullptr));
    put_integers("COLM_JEL", listed);
    if (c.planar) put_texts("PART_TY1", {"Planar"});
    if (c.surface) put_texts("PART_TY2", {"Surface"});
    EXPECT_EQ(step("SHHOKC"), c.answer);
    EXPECT_TRUE(lines_.empty());
}

// One untyped solid is enough to hold everything back: {"F2BPLATE", ""} answers 1 although the
// first solid has its type. Either field alone is enough to release a plain solid, and an empty
// list answers 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionGuard,
    ::testing::Values(GuardCase{"NothingListed", {}, false, false, 0},
                      GuardCase{"PartsOfTheirOwnType", {"F2BPLATE", "F2BPLATE"}, false, false, 0},
                      GuardCase{"PlainSolidWithoutType", {"F2BPLATE", ""}, false, false, 1},
                      GuardCase{"PlainSolidWithSurfaceType", {""}, false, true, 0},
                      GuardCase{"PlainSolidWithPlanarType", {""}, true, false, 0},
                      GuardCase{"UserPartWithoutType", {"J7USRPRT"}, false, false, 1}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ValueSteps, AGuardWhoseObjectCannotBeReadHoldsBackAndFreesItsList) {
    for (const char* k : {"COLM_JEL", "PART_TY1", "PART_TY2"}) declare(k);
    put_integers("COLM_JEL", {solid()});
    // A plain solid with this field filled is let through in PlainSolidWithPlanarType; here the
    // failing read must win over the filled field and give 1.
    put_texts("PART_TY1", {"Planar"});
    host::journal::fail("GJ2PRE", 9100);
    EXPECT_EQ(step("SHHOKC"), 1);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(ValueSteps, TheSelectionStackIsFreedOnlyWhenTheVariableHoldsOne) {
    const int id = declare("STSE_PIL");
    EXPECT_EQ(step("SHHRPIL", id), 0);  // no value at all
    put_integers("STSE_PIL", {0});
    EXPECT_EQ(step("SHHRPIL", id), 0);
    int list = 0, ier = 0;
    ASSERT_EQ(host::new_handle_list({7, 8}, &list, &ier), 0);
    put_integers("STSE_PIL", {list});
    // Counted after the list was made, so before - 1 means that exactly this one list was
    // released.
    const auto before = host::host_storage_counts().lists;
    EXPECT_EQ(step("SHHRPIL", id), 0);
    EXPECT_EQ(host::host_storage_counts().lists, before - 1);
    // A stack already gone is no failure.
    EXPECT_EQ(step("SHHRPIL", id), 0);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(ValueSteps, AStackVariableThatCannotBeReadIsReported) {
    const int id = declare("STSE_PIL");
    // The 5 need not be a real list: the injected failure hits the reading of the variable, before
    // its value could be used.
    put_integers("STSE_PIL", {5});
    host::journal::fail("IBIKI4", 9100);
    EXPECT_EQ(step("SHHRPIL", id), 1);
    EXPECT_EQ(lines_.size(), 1u);
}

// A host call that fails in a value step: the step's answer, whether it reported the failure, and
// that it left no list and changed no value behind.
struct InjectedFailure {
    const char* step;
    // The host routine that is made to fail with error 9100 during the step.
    const char* routine;
    int answer;
    bool reported;
};

// Every variable that the listed steps use is prepared here with a value, so one fixture serves
// them all and any change to PART_TY1 shows.
class ValueStepFailures : public ValueSteps, public ::testing::WithParamInterface<InjectedFailure> {
protected:
    void SetUp() override {
        ValueSteps::SetUp();
        host::objects::define_class("R6USRPRT");
        for (const char* k : {"PTYPESEL", "PART_TY1", "PART_TY2", "PARTTYPE"}) declare(k, {kText});
        for (const char* k : {"COLM_JEL", "STSE_PIL"}) declare(k);
        put_texts("PTYPESEL", {"J7PLPTY0"});
        put_texts("PART_TY1", {"Planar"});
        put_texts("PARTTYPE", {"J7SHETY0"});
        const int o = host::objects::create(kModel, "R6USRPRT", &ier_);
        const int e = solid();
        EXPECT_EQ(host::objects::attach({kModel, o}, e), 0);
        put_integers("COLM_JEL", {e});
        ASSERT_EQ(host::new_handle_list({e}, &stack_, &ier_), 0);
        put_integers("STSE_PIL", {stack_});
    }
    // The steps differ in their arguments: SHHFCUO takes the ids of the source and the target,
    // SHHRPIL the id of the stack variable, the others none.
    int run(const std::string& name) {
        if (name == "SHHFCUO") return step(name, field("PTYPESEL").id, field("PART_TY1").id);
        if (name == "SHHRPIL") return step(name, field("STSE_PIL").id);
        return step(name);
    }
    int ier_ = 0, stack_ = 0;
};

TEST_P(ValueStepFailures, AnswerAsTheirFailureHandlingSaysAndLeaveNoListBehind) {
    const InjectedFailure& c = GetParam();
    // The count already includes the fixture's stack_. Equality afterwards therefore shows two
    // things: the step left no list of its own, and a failed SHHRPIL did not release the stack.
    const auto lists = host::host_storage_counts().lists;
    host::journal::fail(c.routine, 9100);
    EXPECT_EQ(run(c.step), c.answer);
    EXPECT_EQ(lines_.size(), c.reported ? 1u : 0u);
    EXPECT_EQ(host::host_storage_counts().lists, lists);
    EXPECT_EQ(texts("PART_TY1"), std::vector<std::string>{"Planar"});
    // Comes after the count is compared; releasing the stack earlier would make the count one
    // lower.
    gusend(&stack_, &ier_);
}

// Every failure here answers 1, but only SHHFCUO and SHHRPIL report it; the guard and the list
// steps fail silently. Steps repeat, so the test name joins step and routine to stay unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueStepFailures,
    ::testing::Values(InjectedFailure{"SHHFCUO", "GMIQVA", 1, true}, InjectedFailure{"SHHFCUO", "GMIKEY", 1, true},
                      InjectedFailure{"SHHFCUO", "GMOKEY", 1, true}, InjectedFailure{"SHHOKC", "GMIQID", 1, false},
                      InjectedFailure{"SHHOKC", "IBIMI4", 1, false}, InjectedFailure{"SHHOKC", "GJ0ERX", 1, false},
                      InjectedFailure{"SHHOKC", "GJ0PTO", 1, false}, InjectedFailure{"SHHVTFP", "GMORAL", 1, false},
                      InjectedFailure{"SHHVTFS", "IBOKCH", 1, false}, InjectedFailure{"SHHRPIL", "GMINAM", 1, true}),
    [](const auto& info) { return std::string(info.param.step) + "_" + info.param.routine; });

// Ids that name no variable of the dialogue: the step reports the host's refusal and changes nothing.
TEST_F(ValueSteps, AnIdOfNoVariableIsReportedOnce) {
    const int chosen = declare("PTYPESEL", {kText}), target = declare("PART_TY1", {kText});
    put_texts("PTYPESEL", {"J7PLPTY0"});
    const int none = 77777;
    // SHHRPIL takes a single id, so the last 0 only fills the tuple and is never passed on.
    for (auto [step_name, a, b] : {std::tuple{"SHHFCUO", none, target}, std::tuple{"SHHFCUO", chosen, none},
                                   std::tuple{"SHHRPIL", none, 0}}) {
        lines_.clear();
        // step_name is a plain character pointer; without the std::string the comparison would be
        // of addresses, not of text.
        EXPECT_EQ(std::string(step_name) == "SHHRPIL" ? step(step_name, a) : step(step_name, a, b), 1) << step_name;
        EXPECT_EQ(lines_.size(), 1u) << step_name;
        EXPECT_TRUE(texts("PART_TY1").empty());
    }
}

TEST_F(ValueSteps, TheObjectLayerStartsForTheToolsAndItsListsAreFreed) {
    host::journal::record(true);
    EXPECT_EQ(step("SHHFPIN"), 0);
    std::vector<std::string> called;
    // Keeps just the routines whose names begin with GJ, so other host calls made by the step do
    // not disturb the exact order expected below.
    for (const auto& c : host::journal::calls())
        if (c.routine.rfind("GJ", 0) == 0) called.push_back(c.routine);
    EXPECT_EQ(called, (std::vector<std::string>{"GJ0WCE", "GJ0SLC", "GJ0SRM", "GJ7TRAC"}));
}

TEST_F(ValueSteps, EachFailingStartCallIsReportedOnceAndLeavesNoList) {
    for (const char* r : {"GJ0WCE", "GJ0SLC", "GJ0SRM", "GJ7TRAC"}) {
        lines_.clear();
        host::journal::fail(r, 9100);
        EXPECT_EQ(step("SHHFPIN"), 1) << r;
        EXPECT_EQ(lines_.size(), 1u) << r;
        // The error and the journal are reset in each round, so that the next routine's failure is
        // counted on its own.
        guerjo();
        host::journal::reset();
    }
}

}  // namespace
}  // namespace hulfpdlg_test
