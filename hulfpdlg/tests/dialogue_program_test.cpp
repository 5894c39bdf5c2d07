// The free part tools program as the monitor takes it: its blocks, names, menu and catalogue, the
// menu's choices leading to the tool dialogues, the end sequence of the Cancel and Exit choices,
// and what the tools' choices set before their steps run.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "hulfpdlg/tests/dialogue_fixture.h"

namespace {

using host::dialogue::Instruction;
using host::dialogue::Program;
namespace op = host::dialogue;

// Names in the token pool can carry padding blanks, so they are trimmed before being compared with
// a key.
std::string trimmed(std::string_view s) { return std::string(host::trim(s)); }

// Reads the registered program as data, without playing it. Segments count from 0 and positions
// are relative to the segment's first instruction; branch() finds a range of positions and calls()
// lists what is called in it.
class HulfpdlgProgram : public hulfpdlg_test::DialogueFixture {
protected:
    void SetUp() override {
        DialogueFixture::SetUp();
        // Taken after the base SetUp, which registers the module and fills program_.
        p_ = program_;
    }

    int seg(std::string_view name) const { return p_->segment_named(name); }
    // code_first counts from 1 and k from 0, so a segment with code_first 1 has its instruction 0
    // at index 0 of the code. The range is not checked here: callers keep k below the segment's
    // code_count.
    Instruction at(int s, int k) const { return p_->code[std::size_t(p_->segment(s).code_first - 1 + k)]; }
    // A positive operand is a place in the routine list counted from 1. Zero and negative operands
    // have no list entry and come back as their number, which is why the tests expect texts such
    // as "-3".
    std::string routine(int n) const { return n >= 1 ? p_->routines[std::size_t(n - 1)] : std::to_string(n); }

    // Steps over the declaration blocks at the head of a segment. The operand of a declarations
    // instruction is the number of instructions it covers, so one at 0 with operand 12 moves k to
    // 13. A segment without declarations starts its body at 0.
    int body_start(int s) const {
        int k = 0;
        while (k < p_->segment(s).code_count && at(s, k).op == op::kDeclarations) k += 1 + at(s, k).operand;
        return k;
    }
    // The first item awaited (16 or 19) with this key in the body from `from`: its branch [from, to).
    std::pair<int, int> branch(int s, std::string_view key, int from = -1) const {
        // The instruction after the await holds the branch length, hence the bound on k + 1. An
        // await at 20 followed by a length of 8 gives [22, 30). The search runs to the end of the
        // segment, so a start inside an outer branch does not confine it to that branch.
        for (int k = from < 0 ? body_start(s) : from; k + 1 < p_->segment(s).code_count; ++k)
            if ((at(s, k).op == op::kAwait || at(s, k).op == op::kAwaitList) &&
                trimmed(p_->token(s, at(s, k).operand)) == key)
                return {k + 2, k + 2 + at(s, k + 1).operand};
        // The failure does not stop the test; the empty range returned next makes calls() give an
        // empty list.
        ADD_FAILURE() << key << " is not awaited in segment " << s;
        return {0, 0};
    }
    // The call text of a sub-dialogue call object declared in the segment, "" for none.
    std::string call_of(int s, std::string_view key) const {
        // Looks through the declarations alone, which end where the body starts. An object runs
        // from its item name to an end instruction with operand 0, and the instruction after its
        // sub-dialogue attribute refers to the call text.
        for (int k = 0; k < body_start(s); ++k) {
            if (at(s, k).op != op::kItemName || trimmed(p_->token(s, at(s, k).operand)) != key) continue;
            for (int i = k + 1; !(at(s, i).op == op::kEnd && at(s, i).operand == 0); ++i)
                if (at(s, i).op == op::kAttribute && at(s, i).operand == op::kSubDialogue)
                    return std::string(p_->token(s, at(s, i + 1).operand));
        }
        return {};
    }
    // The calls of a branch as "ROUTINE" or "ROUTINE (ARGS)", those registered for leaving marked
    // "leaving ".
    std::vector<std::string> calls(int s, std::pair<int, int> range) const {
        std::vector<std::string> out;
        // A token instruction supplies the whole text, arguments included, for the next call. It
        // is cleared once used, so a later call without its own token falls back to its name in
        // the routine list.
        std::string token;
        for (int k = range.first; k < range.second; ++k) {
            const Instruction in = at(s, k);
            if (in.op == op::kToken) token = p_->token(s, in.operand);
            if (in.op == op::kCall || in.op == op::kCallback || in.op == op::kCallLast) {
                std::string c = token.empty() ? routine(in.operand) : token;
                out.push_back(in.op == op::kCallback ? "leaving " + c : c);
                token.clear();
            }
        }
        return out;
    }

    const Program* p_ = nullptr;
};

TEST_F(HulfpdlgProgram, HoldsTheStartUpBlockTheNineDialoguesTheMenuAndTheCatalogue) {
    // These size checks are ASSERTs because the lines after them index by the same counts.
    ASSERT_EQ(p_->segments.size(), 10u);
    const std::vector<std::string> names = {"SHHSFP", "SHHTWS", "SHHSHA", "SHHMNV", "SHHFLT",
                                            "SHHCFT", "SHHFSP", "SHHFPM", "$CATALOG"};
    // Block 0 has no name, so there are nine names for ten segments and the name of segment s is
    // names[s - 1].
    ASSERT_EQ(p_->segment_names, names);
    // Block 1: an empty slice, IBLXOPT, SHHFPIN and the end.
    EXPECT_EQ(p_->segment(0).pool_count, 0);
    ASSERT_EQ(p_->segment(0).code_count, 3);
    EXPECT_EQ(routine(at(0, 0).operand), "IBLXOPT");
    EXPECT_EQ(routine(at(0, 1).operand), "SHHFPIN");
    EXPECT_EQ(at(0, 2).op, op::kEnd);
    EXPECT_EQ(at(0, 0).op, op::kCall);
    // Each named block's slice begins with its own name.
    for (int s = 1; s < 10; ++s) EXPECT_EQ(trimmed(p_->token(s, 1)), names[std::size_t(s - 1)]);
    ASSERT_EQ(p_->routines.size(), 69u);
    EXPECT_EQ(p_->routines.front(), "IBLXOPT");
    EXPECT_EQ(p_->routines.back(), "MTQDX");
    EXPECT_EQ(p_->members, (std::vector<std::string>{"", "HFPERRS"}));
    // The command word "item" starts the catalogue entry SHHFPM, the tenth pool character of
    // "$CATALOG!SHHFPM  !$M1".
    EXPECT_EQ(p_->words, std::vector<std::string>{"item"});
    EXPECT_EQ(p_->menu_entries, (std::vector<int>{1, -1034}));
    EXPECT_EQ(p_->segment_pool(9), "$CATALOG!SHHFPM  !$M1");
    const int cat = 9;
    // The monitor's own routines have negative numbers and so appear as numbers. The first three
    // are the opening that the next test expects of the dialogues; "leaving" marks those
    // registered as callbacks.
    EXPECT_EQ(calls(cat, {body_start(cat), p_->segment(cat).code_count}),
              (std::vector<std::string>{"-3", "-1", "leaving -2", "leaving -9", "-8"}));
}

TEST_F(HulfpdlgProgram, EveryDialogueOpensWithTheMonitorsStandardOpening) {
    // Segments 1 to 8 are the dialogues; 0 is the start-up block, and 9 is the catalogue, whose
    // calls the test before compares in full. Looking at just three instructions also proves that
    // nothing stands between the opening calls.
    for (int s = 1; s < 9; ++s) {
        const int k = body_start(s);
        EXPECT_EQ(calls(s, {k, k + 3}), (std::vector<std::string>{"-3", "-1", "leaving -2"})) << s;
    }
}

// A menu button, the call object awaited inside its branch, and the call text that object is
// declared with.
struct MenuChoice {
    const char* choice;
    const char* object;
    const char* call;
};
const MenuChoice kMenuChoices[] = {
    {"BT_SOLFP", "SO_TO_FP", "HULFPDLG.SHHSFP(SO_TO_FP<=$ENDCOM)"},
    {"BT_AECFP", "PNXTO_FP", "HM564.STRFREE(PNXTO_FP<=$ENDCOM)"},
    {"BT_TWEBS", "TWEBSIDE", "HULFPDLG.SHHTWS(TWEBSIDE<=$ENDCOM)"},
    {"BT_SHOWA", "SHOWAXIS", "HULFPDLG.SHHSHA(SHOWAXIS<=$ENDCOM)"},
    {"BT_MNGVW", "MNGTVW", "HULFPDLG.SHHMNV(MNGTVW<=$ENDCOM)"},
    {"BT_FLGTL", "FLAGTL", "HULFPDLG.SHHFLT(FLAGTL<=$ENDCOM)"},
    {"BT_CHKTL", "CHECKTL", "HULFPDLG.SHHCFT(CHECKTL<=$ENDCOM)"},
    {"BT_FLIP", "FLIP", "HULFPDLG.SHHFSP(FLIP<=$ENDCOM)"},
};

// Each tool choice hides the menu panel, shows it again when its step is left, and awaits the end
// of its tool's sub-dialogue.
TEST_F(HulfpdlgProgram, EachMenuChoiceRunsItsToolWhilePanToolIsHidden) {
    const int menu = seg("SHHFPM");
    for (const MenuChoice& c : kMenuChoices) {
        SCOPED_TRACE(c.choice);
        const auto b = branch(menu, c.choice);
        // The range takes in nested branches too, so equality means the whole choice makes these
        // two calls and no others.
        EXPECT_EQ(calls(menu, b), (std::vector<std::string>{"TGKOBV0 (PAN_TOOL)", "leaving TGKOBV1 (PAN_TOOL)"}));
        // The search starts inside the choice but could run past it, so the comparison of ends
        // below proves that the object is awaited within this choice's own branch.
        const auto inner = branch(menu, c.object, b.first);
        EXPECT_LT(inner.second, b.second);
        EXPECT_EQ(call_of(menu, c.object), c.call);
    }
}

// Cancel and Exit: -4, then -5 when it succeeded, then the dialogue's end when that did.
TEST_F(HulfpdlgProgram, CancelAndExitRunTheMonitorsEndSequence) {
    const std::pair<const char*, const char*> ends[] = {{"SHHFPM", "CHO_CANC"}, {"SHHSFP", "CANCEL"},
                                                        {"SHHSHA", "CANCEL"},   {"SHHMNV", "CHO_CANC"},
                                                        {"SHHCFT", "CHO_CANC"}, {"SHHFSP", "CHO_CANC"}};
    for (const auto& [dialogue, choice] : ends) {
        SCOPED_TRACE(dialogue);
        const int s = seg(dialogue);
        const auto [from, to] = branch(s, choice);
        // The fixed length is checked first, so that the positions read below belong to the
        // branch.
        ASSERT_EQ(to - from, 8);
        // A branch operand counts the instructions it covers. The 5 at position 1 spans positions
        // 2 to 6, from the call of -5 to the outer branch end, and the 2 at position 3 spans the
        // dialogue end and the inner branch end. A failed -4 therefore skips everything after it,
        // and a failed -5 skips the dialogue end.
        const std::vector<std::pair<int, int>> words = {{op::kCall, -4}, {op::kAnswerBranch, 5}, {op::kCall, -5},
                                                        {op::kAnswerBranch, 2}, {op::kDialogueEnd, 0},
                                                        {op::kBranchEnd, 0}, {op::kBranchEnd, 0}};
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(at(s, from + i).op, words[std::size_t(i)].first) << i;
            EXPECT_EQ(at(s, from + i).operand, words[std::size_t(i)].second) << i;
        }
    }
}

// What a branch sets in integer variables before each call of `step`: the values of `watched`.
std::vector<std::map<std::string, int>> values_at(const std::vector<std::string>& calls, std::string_view step,
                                                  const std::vector<std::string>& watched) {
    // Values carry over from one call to the next and are not reset after a step, so a second call
    // of the step also sees what was set before the first.
    std::map<std::string, int> v;
    std::vector<std::map<std::string, int>> out;
    for (const std::string& c : calls) {
        const host::dialogue::CallToken t = host::dialogue::parse_call(c);
        // The digit that ends the routine name is the value stored, so TGOSET1 sets 1. The length
        // and parameter count keep out plain TGOSET, which takes two variables. IBYVINT joins two
        // digits: tens 1 and units 0 give 10, a value one digit cannot hold.
        if (t.routine.size() == 7 && t.routine.starts_with("TGOSET") && t.params.size() == 1)
            v[t.params[0]] = t.routine[6] - '0';
        else if (t.routine == "IBYVINT")
            v[t.params[2]] = 10 * v[t.params[0]] + v[t.params[1]];
        else if (t.routine == step) {
            std::map<std::string, int> seen;
            // -1 stands for a variable the branch has not set before the step, which keeps it
            // apart from one set to 0.
            for (const auto& w : watched) seen[w] = v.count(w) ? v[w] : -1;
            out.push_back(seen);
        }
    }
    return out;
}

// The locked buttons are listed in the order the program locks them, since the lists are compared
// element by element.
struct Shading {
    const char* button;
    int mode;
    std::vector<std::string> locked;
};

TEST_F(HulfpdlgProgram, EachValidationShadingSetsItsModeAndLocksTheOtherShadings) {
    const std::vector<std::string> all = {"BT_SHNU", "BT_SHUF", "BT_SHWB", "BT_SHER", "BT_SHAL"};
    // The full list without one button, in unchanged order: a shading leaves its own button free
    // while the others are locked.
    auto but = [&](const char* b) {
        std::vector<std::string> r;
        for (const auto& x : all)
            if (x != b) r.push_back(x);
        return r;
    };
    // The first five buttons are in the list themselves and lock the other four; the last five are
    // not in it and lock all five.
    const Shading cases[] = {
        {"BT_SHNU", 1, but("BT_SHNU")}, {"BT_SHUF", 2, but("BT_SHUF")}, {"BT_SHWB", 3, but("BT_SHWB")},
        {"BT_SHER", 4, but("BT_SHER")}, {"BT_SHAL", 5, but("BT_SHAL")}, {"BT_FOUP", 6, all},
        {"BT_SHIB", 7, all},            {"BT_SHDB", 8, all},            {"BT_SHWS", 9, all},
        {"BT_SHRS", 10, all},
    };
    const int s = seg("SHHCFT");
    for (const Shading& c : cases) {
        SCOPED_TRACE(c.button);
        const std::vector<std::string> cs = calls(s, branch(s, c.button));
        const auto at_step = values_at(cs, "SHHFLG", {"ANA_MODE", "MODE_SEL", "PILE_HLT"});
        // One call of the step per branch, which also makes the reads of at_step[0] valid.
        ASSERT_EQ(at_step.size(), 1u);
        EXPECT_EQ(at_step[0].at("ANA_MODE"), c.mode);
        EXPECT_EQ(at_step[0].at("MODE_SEL"), 1);
        // BT_SHNU alone does not set PILE_HLT before the step, hence -1. The string_view makes
        // this a comparison of characters, not of pointers.
        EXPECT_EQ(at_step[0].at("PILE_HLT"), std::string_view(c.button) == "BT_SHNU" ? -1 : 0);
        std::vector<std::string> locked, unlocked;
        for (const auto& x : cs) {
            // The prefix "leaving " has 8 characters and must go before the call text is parsed.
            const auto t = host::dialogue::parse_call(x.starts_with("leaving ") ? x.substr(8) : x);
            if (t.routine == "TGKAVL0") locked.push_back(t.params[0]);
            // Unlocking counts only when registered for leaving. Both lists must equal the
            // expected one, so whatever the branch locks is released again, in the same order.
            if (t.routine == "TGKAVL1" && x.starts_with("leaving ")) unlocked.push_back(t.params[0]);
        }
        EXPECT_EQ(locked, c.locked);
        EXPECT_EQ(unlocked, c.locked);
    }
}

TEST_F(HulfpdlgProgram, EachViewShadingSetsItsModeAndRegistersTheEndOfTheShading) {
    const std::pair<const char*, int> cases[] = {
        {"BT_ANDES", 1}, {"BT_ANMAN", 2}, {"BT_ANFRE", 3}, {"BT_ANPNX", 4}, {"BT_ANALL", 5}};
    const int s = seg("SHHMNV");
    for (const auto& [button, mode] : cases) {
        SCOPED_TRACE(button);
        const std::vector<std::string> cs = calls(s, branch(s, button));
        const auto at_step = values_at(cs, "SHHSWR", {"ANA_MODE", "PILE_HLT"});
        ASSERT_EQ(at_step.size(), 1u);
        EXPECT_EQ(at_step[0].at("ANA_MODE"), mode);
        EXPECT_EQ(at_step[0].at("PILE_HLT"), 0);
        // The callback SHHSWB has to be the last call of the branch, after the shading step and
        // the locks.
        EXPECT_EQ(cs.back(), "leaving SHHSWB");
        int locked = 0, unlocked = 0;
        for (const auto& x : cs) {
            // Here the raw text is matched, with the blank after the routine name as part of the
            // prefix. Calls that name the pressed button are left out, so the count covers the
            // other controls.
            locked += x.starts_with("TGKAVL0 ") && x.find(button) == std::string::npos;
            unlocked += x.starts_with("leaving TGKAVL1 ") && x.find(button) == std::string::npos;
        }
        // Seven other controls are locked and the same number registered for release, so none
        // stays locked after the step is left.
        EXPECT_EQ(locked, 7);
        EXPECT_EQ(unlocked, 7);
    }
}

// The switches to the design and manufacturing views: MODE_SEL 0 for the picked parts, 1 for the
// whole model once confirmed.
TEST_F(HulfpdlgProgram, TheViewSwitchesRunOnThePicksOrOnTheWholeModel) {
    const int s = seg("SHHMNV");
    for (const auto& [button, step] : {std::pair{"BT_SWMAN", "SHHSWM"}, std::pair{"BT_SWDES", "SHHSWD"}}) {
        SCOPED_TRACE(button);
        const auto b = branch(s, button);
        // STOP_END is searched from inside the button's branch, because both switches await an
        // item with that key and a search from the body start would find the first for both.
        const auto stop = branch(s, "STOP_END", b.first);
        // Only calls inside the inner branch are read, so MODE_SEL must be set there, next to the
        // step; set further out it would show as -1. The at(0) throws, and so fails the test, when
        // the step is not called.
        EXPECT_EQ(values_at(calls(s, stop), step, {"MODE_SEL"}).at(0).at("MODE_SEL"), 0);
        // The whole-model path is two answers deep: YESALL within the button's branch, then
        // YESMODEL within that.
        const auto all = branch(s, "YESMODEL", branch(s, "YESALL", b.first).first);
        EXPECT_EQ(values_at(calls(s, all), step, {"MODE_SEL"}).at(0).at("MODE_SEL"), 1);
    }
}

// CONVERT is awaited only behind the guard SHHOKC, and the flip tool's results only behind
// TGIOK1 (SHOW_RES).
TEST_F(HulfpdlgProgram, TheGuardsStandBeforeTheirEvents) {
    // The guards are written as calls() would give them: a bare name when there are no arguments,
    // else the name padded to 8 characters and its argument list.
    for (const auto& [dialogue, guard, item] : {std::tuple{"SHHSFP", "SHHOKC", "CONVERT"},
                                                std::tuple{"SHHFSP", "TGIOK1  (SHOW_RES)", "RES_VIEW"}}) {
        SCOPED_TRACE(dialogue);
        const int s = seg(dialogue);
        // branch() returns the position two past the await, after the length word, so 2 is taken
        // off to get back to the await itself.
        const int await = branch(s, item).first - 2;
        int k = await - 1;
        ASSERT_EQ(at(s, k).op, op::kAnswerBranch);
        // The guard's jump must cover the awaited item and its whole branch. With the jump at 29,
        // the await at 30 and a branch of [32, 38), the operand has to be at least 9; a smaller
        // one would leave part of the branch outside the guard.
        EXPECT_GE(k + at(s, k).operand, branch(s, item).second);
        ASSERT_EQ(at(s, k - 1).op, op::kCall);
        // A call with arguments has its token just before it, two places ahead of the jump;
        // without one the name comes from the routine list.
        const std::string token = at(s, k - 2).op == op::kToken ? std::string(p_->token(s, at(s, k - 2).operand))
                                                                 : routine(at(s, k - 1).operand);
        EXPECT_EQ(token, guard);
    }
    EXPECT_TRUE(p_->test_guards);
    EXPECT_TRUE(p_->step_cleanups);
}

// Every routine of the list but the entry is called by some dialogue of the program.
TEST_F(HulfpdlgProgram, EveryListedRoutineIsCalled) {
    std::set<std::string> called;
    // Block 0 is included because the start-up routines are called there, and each range begins at
    // 0 so that declarations are read as well as bodies.
    for (int s = 0; s < 10; ++s)
        for (const std::string& c : calls(s, {0, p_->segment(s).code_count})) {
            const std::string bare = c.starts_with("leaving ") ? c.substr(8) : c;
            // Numbers of monitor routines enter the set too, but match no listed name. Both sides
            // are trimmed, so padding cannot hide a match.
            called.insert(trimmed(host::dialogue::parse_call(bare).routine));
        }
    for (const std::string& r : p_->routines) {
        // MTQDX is the entry that registers the program, so no dialogue is expected to call it.
        if (r == "MTQDX") continue;
        EXPECT_TRUE(called.count(trimmed(r))) << r;
    }
}

// The calls with arguments, as each dialogue writes them (routine blank-padded to 8).
TEST_F(HulfpdlgProgram, TheStepsAreCalledWithTheirDialogueObjects) {
    // The texts must match to the blank: SHHCTP has two blanks before its parenthesis and SHHSOFP
    // one. Rows starting with "leaving " require the call to be a callback, not a direct step.
    const std::pair<const char*, const char*> cases[] = {
        {"SHHSFP", "SHHSOFP (PART_TY1,PART_TY2,COLM_RES,COLM_JEL,COLM_AEC,COLM_CMP,COL_LINE)"},
        {"SHHSFP", "SHHSSOL (EQU_SOL,COLM_CMP,COLM_JEL,COLM_AEC,COLM_RES)"},
        {"SHHSFP", "SHHDSOL (EQU_SOL,COLM_CMP,COLM_JEL,COLM_AEC,COLM_RES)"},
        {"SHHSFP", "SHHSLIS (COMP_SOL,COLM_CMP,COLM_JEL,COLM_AEC,COLM_RES)"},
        {"SHHSFP", "IBYOCJS (LIST_CMP,EQU_SOL)"},
        {"SHHSFP", "IBYVINT (DIZAINE,UNITE,LST_WID)"},
        {"SHHSFP", "SHHFCUO (PTYPESEL,PART_TY1)"},
        {"SHHSFP", "SHHFCUO (PTYPESEL,PART_TY2)"},
        {"SHHSFP", "SHHSREP (FILENAME,COL_LINE)"},
        {"SHHSHA", "SHHMSHA (PROF_SEL,SHOW_OPT)"},
        {"SHHMNV", "SHHVCMP (PNX_PROF)"},
        {"SHHFLT", "TGOCOP  (VAR_SOL,SEL_SOL)"},
        {"SHHFLT", "SHHFSAP (SEL_SOL,SOL_NAME,COL_JPRI,COL_PRIM,COL_VIEW,COL_FLAG,COL_SOTY,COL_FLNB,COL_ACTI,COL_MODI)"},
        {"SHHFLT", "leaving IBLFHLT (SEL_SOL,INT_ZERO)"},
        {"SHHFLT", "SHHCTP  (SEL_SOL,LIS_PRIM,RMVPOINT)"},
        {"SHHFLT", "SHHSPL  (LIS_PRIM,SEL_SOL,PTEMP,COL_TYPE,COL_NUMB,COL_JPRI,COL_VIEW,COL_MODI)"},
        {"SHHFLT", "leaving SHHDHP  (COL_JPRI,PTEMP)"},
        {"SHHFLT", "leaving SHHERA  (RMVPOINT)"},
        {"SHHFLT", "SHHSST  (SEL_SOL,LIS_TYPE,LIS_PRIM,COL_JPRI,COL_FLNB,COL_FLAG,COL_MODI)"},
        {"SHHFLT", "TGOSET  (LIS_TYPE,NEG_ONE)"},
        {"SHHFLT", "SHHSPR  (SEL_SOL,LIS_PRIM)"},
        {"SHHFLT", "IBYOCSJ (VAR_PRM,LIS_PRIM)"},
        {"SHHFLT", "SHHAFP  (SEL_SOL,COL_JPRI,COL_FLNB,COL_MODI)"},
        {"SHHCFT", "SHHFLG  (ANA_MODE,COL_LINE)"},
        {"SHHCFT", "IBYVINT (DIZAINE,UNITE,ANA_MODE)"},
        {"SHHFSP", "SHHFSP  (INT_ZERO,COL_LINE)"},
        {"SHHFSP", "leaving SHHRPIL (STSE_PIL)"},
        {"SHHFSP", "TGIOK1  (SHOW_RES)"},
        {"SHHFSP", "leaving F4IMSL"},
        {"SHHTWS", "leaving F4DMSL"},
    };
    for (const auto& [dialogue, call] : cases) {
        const int s = seg(dialogue);
        const auto cs = calls(s, {0, p_->segment(s).code_count});
        // Presence anywhere in the dialogue is enough; order and number of calls are not tested
        // here.
        EXPECT_NE(std::find(cs.begin(), cs.end(), call), cs.end()) << dialogue << ": " << call;
    }
}

}  // namespace
