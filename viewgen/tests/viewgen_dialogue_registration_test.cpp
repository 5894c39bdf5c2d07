// VIEWGEN loads through the binder, registers its dialogue program and function table, and the
// monitor's checks of the program hold.
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dialogue/monitor.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"

namespace {

// The name field is a fixed 12 characters, and strnlen stops at its end, so a name that fills it
// without a closing zero is still read correctly.
std::string name_of(const host::dialogue::FunctionEntry& e) { return std::string(e.name, strnlen(e.name, 12)); }

// Registers VIEWGEN afresh for each test, between two resets of the error state, the journal and
// the monitor. p_ is borrowed from the monitor: the fixture neither copies nor frees the program.
class ViewgenDialogue : public ::testing::Test {
protected:
    void SetUp() override {
        guerjo();
        host::journal::reset();
        host::dialogue::reset();
        int ier = 0;
        // These are fatal checks: when one fails in SetUp, googletest skips the test body, so the
        // tests may use p_ without testing it for null.
        ASSERT_EQ(host::dialogue::register_module("VIEWGEN", &ier), host::kOk) << host::error_message(ier);
        p_ = host::dialogue::program("VIEWGEN");
        ASSERT_NE(p_, nullptr);
    }
    void TearDown() override {
        host::dialogue::reset();
        host::journal::reset();
        guerjo();
    }
    // Gives -1 both for a variable that does not exist and for one that exists without a value. A
    // case number of 0, as CAS_COUP gets, therefore stays distinct from an unset variable.
    int integer(std::string_view key) {
        const host::dialogue::Field* f = host::dialogue::fields().by_key(key);
        return f && !f->values.empty() ? f->values[0].integer : -1;
    }
    const host::dialogue::Program* p_ = nullptr;
};

TEST_F(ViewgenDialogue, TheProgramPassesTheMonitorsChecks) {
    EXPECT_EQ(host::dialogue::check(*p_), "");
    EXPECT_EQ(p_->format, "V4R1");
    EXPECT_EQ(p_->members, (std::vector<std::string>{"VGNHELP", "VGNERRS"}));
    EXPECT_EQ(p_->segments.size(), 15u);
    EXPECT_EQ(p_->segment_names,
              (std::vector<std::string>{"A1I0MP", "A1I0ME", "A1I0MF", "A1CFSU", "A1I0MI", "A1I0MS", "A1I0ML", "A1I0MV",
                                        "A1ICUPD", "VIEW", "PLANE", "TEXT", "FRAME", "$CATALOG"}));
    // There are 15 segments but only 14 names, since the global segment at index 0 has none. Name
    // k thus belongs to segment k + 1: "VIEW", at index 9 of the names, is segment 10 with
    // reference 100, and "$CATALOG", the last name, is segment 14 with reference 0.
    const int refs[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 100, 200, 300, 400, 0};
    for (std::size_t s = 0; s < 15; ++s) EXPECT_EQ(p_->segments[s].reference, refs[s]) << "segment " << s + 1;
    EXPECT_EQ(p_->words, (std::vector<std::string>{"UPD ALL", "ACT VIEW", "ACT PLAN", "ACT TEXT", "ACT FRAM"}));
    EXPECT_EQ(p_->menus.size(), 1u);
    EXPECT_EQ(p_->menus[0], (std::array<int, 5>{1, 5, 1, 0, 1}));
}

TEST_F(ViewgenDialogue, TheFunctionTableBeginsAndEndsWithTheDialogueEntry) {
    const host::dialogue::FunctionEntry* t = p_->table;
    // Asserted before the entries are read, because t is a bare pointer without bounds and the
    // checks below reach index 301.
    ASSERT_EQ(p_->routines.size(), 300u);
    EXPECT_EQ(name_of(t[0]), "MTQDX");
    EXPECT_EQ(name_of(t[300]), "MTQDX");
    EXPECT_EQ(t[0].address, t[300].address);
    EXPECT_NE(t[0].address, nullptr);
    // A walk along the table has to stop on this name and not on the null address: an entry in the
    // middle may have a null address too, as the last test of this file arranges.
    EXPECT_EQ(name_of(t[301]), "FINTABLE");
    EXPECT_EQ(t[301].address, nullptr);
    EXPECT_EQ(name_of(t[1]), "A1TIG9");
    EXPECT_EQ(name_of(t[13]), "TGORAZ");
    // Compared with the function this test itself links, so the table must lead to that same
    // tgoraz and not to another one of the same name.
    EXPECT_EQ(t[13].address, reinterpret_cast<host::dialogue::Routine>(&tgoraz));
}

TEST_F(ViewgenDialogue, EachMenuSlotStartsItsCatalogueEntry) {
    // The catalogue is the last segment, and the menu's positions are token positions within it.
    const int cat = int(p_->segments.size()) - 1;
    const char* const starts[] = {"A1ICUPD", "VIEW", "PLANE", "TEXT", "FRAME"};
    ASSERT_EQ(p_->menu_entries.size(), 6u);
    EXPECT_EQ(p_->menu_entries[0], 1);
    for (int k = 1; k <= 5; ++k) {
        // Entries 1 to 5 hold a catalogue position as a negative number displaced by 1024: an
        // entry of -1030 gives 1030 - 1024 = 6. Entry 0 is no slot, which is why the loop starts
        // at 1 and reads starts[k - 1].
        const int pos = -p_->menu_entries[std::size_t(k)] - 1024;
        EXPECT_EQ(host::dialogue::parse_call(p_->token(cat, pos)).routine, starts[k - 1]);
    }
    const host::dialogue::CallToken view = host::dialogue::parse_call(p_->token(cat, -p_->menu_entries[2] - 1024));
    EXPECT_EQ(view.params.back(), "ARG_EXIT");
    EXPECT_EQ(view.bound.back(), "$ENDCOM");
}

TEST_F(ViewgenDialogue, OpeningTheDialogueNumbersTheCasesAndLeavingRunsCleanly) {
    // Read while the global segment still runs: the first step of the script stops to look.
    host::dialogue::open_segment(*p_, 0);
    // Starts at 1 so that the 0 expected below must have been written by the call.
    int answer = 1, ier = 0;
    ASSERT_EQ(host::dialogue::call_step("VIEWGEN", "A1TIG9", &answer, &ier), host::kOk);
    EXPECT_EQ(answer, 0);
    const std::pair<const char*, int> expected[] = {{"CAS_VIEW", 1}, {"CAS_PLAN", 2}, {"CAS_FRAM", 4},
                                                    {"CAS_COUP", 0}, {"CAS_DELE", 1}, {"CAS_SCAL", 9},
                                                    {"CAS_ANAL", 19}};
    for (const auto& [key, value] : expected) EXPECT_EQ(integer(key), value) << key;
    // The segment opened by hand is closed before the script is played, so that the script does
    // not start on top of the variables this test left.
    host::dialogue::close_segment(0);
    ASSERT_EQ(host::dialogue::play("VIEWGEN", "leave\n", "open.dlg", &ier), host::kOk) << host::error_message(ier);
}

// Without "CAS_COUP" the case numbering stops there, before the action cases.
TEST_F(ViewgenDialogue, CaseNumberingStopsAtTheFirstMissingVariable) {
    // CAS_DELE is declared although CAS_COUP is not. The -1 read for it at the end therefore means
    // that the numbering never reached it, not that the variable is missing.
    auto& store = host::dialogue::fields();
    for (const char* k : {"CAS_VIEW", "CAS_PLAN", "CAS_TEXT", "CAS_FRAM", "CAS_INDI", "CAS_SELE", "CAS_SECT",
                          "CAS_DELE"})
        store.declare(k, 77, {host::dialogue::kInteger});
    // 77 is just this test's own segment number: the variables are declared under it, then it is
    // entered, left and dropped, in that order.
    store.enter(77);
    int ier = 0;
    // The step is called by its address with no program segment opened first, so it finds the
    // variables declared above and no CAS_COUP from the program.
    auto* a1tig9 = reinterpret_cast<int (*)()>(host::binder::resolve("VIEWGEN", "A1TIG9", &ier));
    ASSERT_NE(a1tig9, nullptr);
    EXPECT_EQ(a1tig9(), 0);
    EXPECT_EQ(integer("CAS_SECT"), 1);
    EXPECT_EQ(integer("CAS_DELE"), -1);
    store.leave();
    store.drop_segment(77);
}

// The detail kind's items, each with its calls in order (those that end an action last, before
// the dialogue waits again, and those named for when the dialogue is left); after the profile
// list the block's items are awaited again.
TEST_F(ViewgenDialogue, TheDetailKindsItemsCallTheirSteps) {
    using host::dialogue::Instruction;
    const int seg = p_->segment_named("VIEW");
    ASSERT_GT(seg, 0);
    const host::dialogue::Segment& s = p_->segments[std::size_t(seg)];
    // code_first counts from 1 while k counts from 0 within the segment, hence the - 1.
    auto at = [&](int k) { return p_->code[std::size_t(s.code_first - 1 + k)]; };
    auto key = [&](int k) { return std::string(host::trim(p_->token(seg, at(k).operand))); };
    // An await is followed by an instruction whose operand is the length of its branch. With the
    // await at 40 and a length of 60, the branch runs from 42 up to, but not including, 102.
    int from = -1, to = -1;
    for (int k = 0; k < s.code_count && from < 0; ++k)
        if (at(k).op == host::dialogue::kAwait && key(k) == "VIEW_DET") from = k + 2, to = from + at(k + 1).operand;
    ASSERT_GE(from, 0);
    // Routine operands count from 1, the routines vector from 0.
    auto routine = [&](int k) { return std::string(host::trim(p_->routines[std::size_t(at(k).operand - 1)])); };
    // The branch's callback, then its block.
    ASSERT_EQ(at(from).op, host::dialogue::kCallback);
    EXPECT_EQ(routine(from), "A1TBLK");
    // from now stands on the block instruction. It is both where the search for the items starts
    // and the target that a jump back must reach.
    ++from;
    ASSERT_EQ(at(from).op, host::dialogue::kBlock);
    struct Item {
        const char* key;
        const char* test;  // the step whose answer 0 offers the item
        std::vector<std::string> calls;
        bool back;
    };
    // One row for each item: its key, the step that guards it or null, its calls in order, and
    // whether its branch ends by returning to the block. A "!" marks a call that ends the action,
    // and "when left" a callback.
    const Item items[] = {
        {"PROF_LST", "A1TZK2", {"A1TALD", "A1TNL0 when left"}, true},
        {"FSUR_DR0", "A1TZK1", {"A1TLK0"}, false},
        {"YES_PROF", "A1TZVD", {"TGKCUR0", "TGORAZ", "TGOSET4", "A1TGMM", "A1TIZ0!"}, false},
        {"FSUR_DR1", nullptr, {"A1TSLK", "A1TNLK when left"}, false},
        {"FSUR_DRS", nullptr, {"A1TSLK", "A1TNLK when left"}, false},
        {"ECH_VALU", nullptr, {"A1TIZ1"}, false},
        {"ALL_POSI", nullptr, {"A1TG97", "A1TCVD", "A1TMV8", "A1TG94"}, false},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.key);
        // Each search starts again from the block, so the rows need not follow the order of the
        // items in the program.
        int k = from;
        while (k < to && !(at(k).op == host::dialogue::kAwait && key(k) == item.key)) ++k;
        ASSERT_LT(k, to);
        // A guarded item has the call of its test at k - 2 and the answer branch at k - 1. The
        // check below works both ways, so an unguarded item must not have an answer branch in
        // front of it.
        const bool guarded = at(k - 1).op == host::dialogue::kAnswerBranch;
        EXPECT_EQ(guarded, item.test != nullptr);
        if (guarded && item.test) {
            ASSERT_EQ(at(k - 2).op, host::dialogue::kCall);
            EXPECT_EQ(routine(k - 2), item.test);
            // The answer branch holds the item's branch and its closing 8.
            EXPECT_EQ(k - 1 + at(k - 1).operand, k + 1 + at(k + 1).operand + 1);
        }
        std::vector<std::string> calls;
        bool back = false;
        for (int i = k + 2; i < k + 2 + at(k + 1).operand; ++i) {
            const Instruction in = at(i);
            if (in.op == host::dialogue::kCall || in.op == host::dialogue::kCallLast)
                calls.push_back(std::string(host::trim(p_->routines[std::size_t(in.operand - 1)])) +
                                (in.op == host::dialogue::kCallLast ? "!" : ""));
            if (in.op == host::dialogue::kCallback)
                calls.push_back(std::string(host::trim(p_->routines[std::size_t(in.operand - 1)])) + " when left");
            // A jump counts from the instruction after it: at i = 50 an operand of -8 leads to 50
            // - 8 + 1 = 43. Just a jump to the block itself counts as going back.
            if (in.op == host::dialogue::kCount && in.operand < 0) back = i + in.operand + 1 == from;
        }
        EXPECT_EQ(calls, item.calls);
        EXPECT_EQ(back, item.back);
    }
}

// A step the module does not have yet is refused by name, and the dialogue stops there: the
// callout panel's builder taken out of a copy of the table stands for one.
TEST_F(ViewgenDialogue, AStepNotInTheModuleStopsTheScriptByName) {
    int ier = 0;
    // The monitor hands out a const program. The cast allows its table pointer to be exchanged for
    // the length of one script, while the module's own table stays as it is.
    auto* p = const_cast<host::dialogue::Program*>(host::dialogue::program("VIEWGEN"));
    const host::dialogue::FunctionEntry* saved = p->table;
    std::vector<host::dialogue::FunctionEntry> table;
    // The entry is copied before its name is tested, so the copy includes the end entry and can be
    // walked like the original.
    for (const host::dialogue::FunctionEntry* e = saved;; ++e) {
        table.push_back(*e);
        const std::string_view name(e->name, strnlen(e->name, sizeof e->name));
        if (name == "A1TAC0") table.back().address = nullptr;
        if (name == host::dialogue::kTableEnd) break;
    }
    // Taken when the copy is complete, because a growing vector moves its storage.
    p->table = table.data();
    const int played = host::dialogue::play("VIEWGEN", "menu ACT PLAN\n", "plane.dlg", &ier);
    // Put back before anything is checked, since the copy dies with this test and the program must
    // not keep pointing into it.
    p->table = saved;
    EXPECT_EQ(played, host::kFailed);
    EXPECT_EQ(ier, host::err::kNoRoutineAddress) << host::error_message(ier);
    EXPECT_NE(host::error_message(ier).find("A1TAC0"), std::string::npos);
}

}  // namespace
