// Steps called through the function table receive the ids of their call tokens' variables, and
// scripts drive the program's segments: menu words, choices, values, selections and answers.
#include "dialogue_fixture.h"
#include "host/endian.h"
#include "host/lists/lists.h"

namespace dlgtest {
namespace {

class Scripts : public DialogueTest {
protected:
    void SetUp() override {
        DialogueTest::SetUp();
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("TESTDLG", &ier), host::kOk) << host::error_message(ier);
    }
    int play(std::string_view script) {
        ier_ = 0;
        return host::dialogue::play("TESTDLG", script, "test.dlg", &ier_);
    }
    std::vector<std::string> routines() const {
        std::vector<std::string> r;
        for (const auto& s : seen()) r.push_back(s.routine);
        return r;
    }
    int ier_ = 0;
};

TEST_F(Scripts, AStepReceivesTheIdsItsTokenNamesInOrder) {
    host::dialogue::open_segment(*host::dialogue::program("TESTDLG"), 0);
    int answer = 0, ier = 0;
    ASSERT_EQ(host::dialogue::call_step("TESTDLG", "STEP2", &answer, &ier), host::kOk);
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_EQ(seen()[0].ids, (std::vector<int>{field_id("NIVEAUX0"), field_id("ARROW_DR")}));
    EXPECT_NE(seen()[0].ids[0], seen()[0].ids[1]);
}

TEST_F(Scripts, AStepWhoseVariableIsNotDeclaredIsNotCalled) {
    // Outside the WORK segment its VALUE is not declared.
    host::dialogue::open_segment(*host::dialogue::program("TESTDLG"), 0);
    int answer = 0, ier = 0;
    EXPECT_EQ(host::dialogue::call_step("TESTDLG", "STEP1", &answer, &ier), host::kFailed);
    EXPECT_EQ(ier, host::err::kNoSuchVariable);
    EXPECT_TRUE(seen().empty());
}

// A routine that the program never calls has no token to take its variables from: each
// argument it takes names no variable, and the routine refuses it.
TEST_F(Scripts, AStepTheProgramNeverCallsGetsIdsOfNoVariable) {
    host::dialogue::open_segment(*host::dialogue::program("TESTDLG"), 0);
    int answer = 0, ier = 0;
    ASSERT_EQ(host::dialogue::call_step("TESTDLG", "TGORAZ", &answer, &ier), host::kOk);
    EXPECT_EQ(answer, 1);
}

TEST_F(Scripts, OpeningRunsTheGlobalSegmentAndLeavingEndsTheDialogue) {
    ASSERT_EQ(play("# nothing but the start\nleave\n"), host::kOk) << host::error_message(ier_);
    EXPECT_EQ(routines(), (std::vector<std::string>{"STEP0"}));
    EXPECT_TRUE(host::dialogue::fields().all().empty()) << "the segments' fields outlive the dialogue";
}

TEST_F(Scripts, ChooseSetPickAndAnswerRunTheirBranches) {
    predicate_answer() = 0;
    ASSERT_EQ(play("menu GO\n"
                   "set VALUE 7 2.5\n"
                   "choose CHO\n"
                   "pick SEL 4711 3\n"
                   "answer SUB RESULT=12\n"
                   "leave\n"
                   "quit\n"),
              host::kOk)
        << host::error_message(ier_);
    EXPECT_EQ(routines(), (std::vector<std::string>{"STEP0", "STEP2", "STEP1", "PRED", "STEP0"}));
}

// The value a script sets is there for the step that runs after it.
TEST_F(Scripts, AValueSetIsWhatTheNextStepReads) {
    ASSERT_EQ(play("menu GO\nset VALUE 42 0.5\nchoose CHO\nleave\n"), host::kOk) << host::error_message(ier_);
    ASSERT_EQ(seen().size(), 3u);
    EXPECT_EQ(seen()[2].routine, "STEP1");
    EXPECT_EQ(seen()[2].value, 42);
}

// A predicate answering 0 runs its branch, 1 skips it.
TEST_F(Scripts, APredicateDecidesItsBranch) {
    host::journal::record(true);
    for (int answer : {0, 1}) {
        predicate_answer() = answer;
        const int before = host::journal::count("TGOSET9");
        ASSERT_EQ(play("menu GO\npick SEL 4711 3\nleave\n"), host::kOk);
        EXPECT_EQ(host::journal::count("TGOSET9") - before, answer == 0 ? 1 : 0) << "answer " << answer;
    }
}

// An answer is an integer only when it is one in full and within range; else a real or a text,
// which an integer read does not see.
TEST_F(Scripts, AnAnswerBeyondAnIntIsNotCutToOne) {
    const std::pair<const char*, int> cases[] = {{"12", 12}, {"-7", -7}, {"99999999999", 0}, {"12abc", 0}};
    for (const auto& [value, integer] : cases) {
        seen().clear();
        ASSERT_EQ(play(std::string("menu GO\nanswer CHO VALUE=") + value + "\nleave\n"), host::kOk)
            << host::error_message(ier_);
        ASSERT_EQ(routines(), (std::vector<std::string>{"STEP0", "STEP1"})) << value;
        EXPECT_EQ(seen()[1].value, integer) << value;
    }
}

TEST_F(Scripts, TaskRoutinesSetAndResetThroughTheirTokens) {
    predicate_answer() = 0;
    host::journal::record(true);
    ASSERT_EQ(play("menu GO\npick SEL 1\nleave\n"), host::kOk);
    EXPECT_EQ(host::journal::count("TGOSET9"), 1);
    host::dialogue::open_segment(*host::dialogue::program("TESTDLG"), 0);
    int id = field_id("COUNT"), ier = 0, n = 0;
    ASSERT_EQ(tgoset9(&id), 0);
    ASSERT_EQ(gmiqva(&id, &n, &ier), 0);
    EXPECT_EQ(n, 1);
    ASSERT_EQ(tgoraz(&id), 0);
    ASSERT_EQ(gmiqva(&id, &n, &ier), 0);
    EXPECT_EQ(n, 0);
}

TEST_F(Scripts, AMenuWordOpensItsMenuAndLeaveGoesBackToTheParent) {
    ASSERT_EQ(play("menu MORE\nleave\nmenu GO\nchoose CHO\nleave\nquit\n"), host::kOk) << host::error_message(ier_);
    EXPECT_EQ(routines(), (std::vector<std::string>{"STEP0", "STEP1"}));
}

struct BadScript {
    const char* name;
    const char* script;
    int line;
    const char* why;
};

class BadScripts : public Scripts, public ::testing::WithParamInterface<BadScript> {};

TEST_P(BadScripts, AreStoppedAtTheirLineWithTheReason) {
    EXPECT_EQ(play(GetParam().script), host::kFailed);
    ASSERT_EQ(ier_, host::err::kScriptError);
    const std::string m = host::error_message(ier_);
    EXPECT_NE(m.find("line " + std::to_string(GetParam().line) + ":"), std::string::npos) << m;
    EXPECT_NE(m.find(GetParam().why), std::string::npos) << m;
    EXPECT_TRUE(host::dialogue::fields().all().empty());
}

const BadScript kBadScripts[] = {
    {"WordNotInMenu", "menu BACK\n", 1, "the menu shown has no word BACK"},
    {"ItemNotAwaited", "menu GO\n\n# a comment\nchoose NIVEAUX1\n", 4, "NIVEAUX1 is not awaited here"},
    {"NotAnInteger", "menu GO\nset VALUE 7x\n", 2, "7x is not an integer"},
    {"NoValue", "menu GO\nset VALUE\n", 2, "gives no value"},
    {"ItemWithoutValue", "menu GO\nset CHO 1\n", 2, "CHO holds no value"},
    {"AnswerToUndeclared", "menu GO\nanswer SUB NOSUCH=1\n", 2, "NOSUCH is not a variable"},
    {"UnknownStep", "menu GO\nfrobnicate CHO\n", 2, "unknown step frobnicate"},
    {"StepAtMenu", "choose CHO\n", 1, "a menu word is awaited"},
    {"ElementWithTrail", "menu GO\npick SEL 12abc\n", 2, "12abc is not an element"},
    {"SecondWordNotInteger", "menu GO\npick SEL 12 3x\n", 2, "3x is not an integer"},
    {"NoSuchWindow", "menu GO\npick SEL 12 3 5\n", 2, "5 is no window"},
};

INSTANTIATE_TEST_SUITE_P(Steps, BadScripts, ::testing::ValuesIn(kBadScripts),
                         [](const auto& info) { return std::string(info.param.name); });

// SUB names STEP0 with operation 2: in a program of back steps it runs only when the script backs
// out of SUB, and once.
TEST_F(DialogueTest, ABackStepRunsWhenTheScriptBacksOutOfItsAlternative) {
    module().back_steps = true;
    int ier = 0;
    ASSERT_EQ(host::dialogue::register_module("TESTDLG", &ier), host::kOk) << host::error_message(ier);
    const auto play = [&](std::string_view script) {
        seen().clear();
        return host::dialogue::play("TESTDLG", script, "test.dlg", &ier);
    };
    const auto routines = [] {
        std::vector<std::string> r;
        for (const auto& s : seen()) r.push_back(s.routine);
        return r;
    };
    ASSERT_EQ(play("menu GO\nanswer SUB RESULT=1\nchoose CHO\nback\nchoose CHO\nleave\n"), host::kOk)
        << host::error_message(ier);
    EXPECT_EQ(routines(), (std::vector<std::string>{"STEP0", "STEP1", "STEP0", "STEP1"}));
    // Nothing named, or all taken back already: the script stops at that line.
    for (std::string_view script : {"menu GO\nchoose CHO\nback\n", "menu GO\nanswer SUB\nback\nback\n"}) {
        EXPECT_EQ(play(script), host::kFailed) << script;
        EXPECT_EQ(ier, host::err::kScriptError);
        const std::string message = host::error_message(ier);
        EXPECT_NE(message.find("no alternative is to be backed out of"), std::string::npos) << message;
        guerjo();
    }
}

// GRD stands in the answer branch of PRED: a program that tests its guards offers it only while
// PRED answers 0, asking PRED for each step that answers an item; any other offers it always.
TEST_F(DialogueTest, AGuardedAlternativeIsOfferedAsItsTestAnswers) {
    const struct {
        bool tested;
        int answer;
        bool offered;
        int tests;  // calls of PRED
    } cases[] = {{true, 0, true, 1}, {true, 1, false, 1}, {false, 1, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.tested ? "tested" : "not tested") << ", answer " << c.answer);
        host::dialogue::reset();
        seen().clear();
        build();
        module().test_guards = c.tested;
        predicate_answer() = c.answer;
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("TESTDLG", &ier), host::kOk) << host::error_message(ier);
        const int r = host::dialogue::play("TESTDLG", "menu GO\nchoose GRD\nleave\n", "test.dlg", &ier);
        int tests = 0, steps = 0;
        for (const auto& s : seen()) {
            tests += s.routine == "PRED";
            steps += s.routine == "STEP0";
        }
        EXPECT_EQ(tests, c.tests);
        if (c.offered) {
            EXPECT_EQ(r, host::kOk) << host::error_message(ier);
            EXPECT_EQ(steps, 2);  // the global segment's and GRD's
        } else {
            EXPECT_EQ(r, host::kFailed);
            EXPECT_NE(host::error_message(ier).find("GRD is not awaited here"), std::string::npos)
                << host::error_message(ier);
            guerjo();
        }
    }
}

TEST_F(Scripts, AFailingStepStopsTheScript) {
    host::journal::fail("step", 77, 2);  // the second call: STEP1 after the global STEP0
    EXPECT_EQ(play("menu GO\nchoose CHO\nchoose CHO\n"), host::kFailed);
    EXPECT_EQ(ier_, 77);
    EXPECT_EQ(routines(), (std::vector<std::string>{"STEP0"}));
}

extern "C" int dlg_closing() {
    // Posts an error of its own, as a clean-up step that meets one does.
    seen().push_back({"CLOSE", {}});
    host::post_error(host::err::kNoSuchVariable, {"CLOSING"});
    return 0;
}

// WORK names an exit step and the global segment an end step: both run when the dialogue is
// left, also after a failure, which then stays the one reported, with its parameters.
TEST_F(DialogueTest, ExitAndEndStepsRunAlsoAfterAFailureThatStaysTheOneReported) {
    using namespace host::dialogue;
    Module& m = module();
    auto replace = [&](int op, int operand, int new_op, int new_operand) {
        for (auto& w : m.tables.code)
            if (decode(w).op == op && decode(w).operand == operand) {
                host::store_be32(&w, encode(new_op, new_operand));
                return;
            }
        FAIL() << "no instruction " << op << " " << operand;
    };
    replace(kCall, -3, kEndStep, 1);   // STEP0
    replace(kCall, -1, kExitStep, 4);  // PRED's entry, here the closing routine
    m.table[4].address = reinterpret_cast<Routine>(&dlg_closing);
    int ier = 0;
    ASSERT_EQ(register_module("TESTDLG", &ier), host::kOk) << host::error_message(ier);
    struct Case {
        const char* script;
        int ier;
        const char* message;
    };
    const Case cases[] = {
        {"menu GO\nleave\nquit\n", 0, ""},
        {"menu GO\nchoose NOPE\n", host::err::kScriptError, "NOPE is not awaited here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        seen().clear();
        guerjo();
        ier = 0;
        EXPECT_EQ(play("TESTDLG", c.script, "test.dlg", &ier), c.ier ? host::kFailed : host::kOk);
        EXPECT_EQ(ier, c.ier);
        if (c.ier) {
            EXPECT_NE(host::error_message(ier).find(c.message), std::string::npos) << host::error_message(ier);
        }
        std::vector<std::string> r;
        for (const auto& s : seen()) r.push_back(s.routine);
        EXPECT_EQ(r, (std::vector<std::string>{"STEP0", "CLOSE", "STEP0"}));
    }
}

// A program whose global segment runs STEP0 and whose one catalogue entry, "WORK" on the menu's
// word "GO", is the segment the test writes between these two.
void work_segment(host::dialogue::ProgramBuilder& b) {
    b.segment("", 0);
    b.token("TESTDLG");
    b.op(host::dialogue::kCall, -3);
    b.call("STEP0");
    b.end_body();
    b.segment("WORK", 100);
}
void register_work(host::dialogue::ProgramBuilder& b) {
    b.segment("$CATALOG", 0);
    const int work = b.token("WORK");
    b.end_body();
    b.command_group({"GO"});
    b.menu(1, 1, 1, 0, 0);
    b.menu_entries({1, -(host::dialogue::kMenuBase + work)});
    module().tables = b.build();
    int ier = 0;
    ASSERT_EQ(host::dialogue::register_module("TESTDLG", &ier), host::kOk) << host::error_message(ier);
}

// WORK: CHO runs STEP0, names PRED its clean-up step and opens stage 2, where SUB runs STEP0 and
// stays, and SEL opens stage 3, where VALUE stays and TITLE goes back to stage 2.
struct StagedScript {
    const char* name;
    const char* script;
    int fail_at;  // the step call made to fail, 0 for none
    std::vector<std::string> routines;
};

class StagedScripts : public DialogueTest, public ::testing::WithParamInterface<StagedScript> {};

TEST_P(StagedScripts, CleanUpAndStageMoves) {
    using namespace host::dialogue;
    ProgramBuilder b(kRoutines);
    work_segment(b);
    b.begin_declarations();
    b.variable("VALUE", {kInteger});
    b.variable("TITLE", {kText});
    b.item("SEL");
    b.item("CHO");
    b.item("SUB");
    b.end_declarations();
    b.open_block();
    b.open_item("CHO");
    b.call("STEP0");
    b.op(kCallback, b.routine_number("PRED"));
    b.open_block();
    b.open_item("SUB");
    b.call("STEP0");
    b.close_item(2);
    b.open_item("SEL");
    b.open_block();
    b.open_item("VALUE");
    b.close_item(3);
    b.open_item("TITLE");
    b.close_item(2);
    b.close_block();
    b.close_item(1);
    b.close_block();
    b.close_item(1);
    b.close_block();
    b.end_body();
    register_work(b);
    int ier = 0;
    const StagedScript& c = GetParam();
    if (c.fail_at) host::journal::fail("step", 77, c.fail_at);
    EXPECT_EQ(play("TESTDLG", c.script, "staged.dlg", &ier), c.fail_at ? host::kFailed : host::kOk)
        << host::error_message(ier);
    EXPECT_EQ(ier, c.fail_at ? 77 : 0);
    std::vector<std::string> r;
    for (const auto& s : seen()) r.push_back(s.routine);
    EXPECT_EQ(r, c.routines);
}

const StagedScript kStagedScripts[] = {
    // Back at stage 2, SUB is awaited again; the script's end leaves the dialogue and its clean-up.
    {"BackToAnOuterStage", "menu GO\nchoose CHO\nchoose SEL\nchoose VALUE\nchoose TITLE\nchoose SUB\n", 0,
     {"STEP0", "STEP0", "STEP0", "PRED"}},
    // Called once, as the dialogue is left, and not named again by the next run of it.
    {"CleanUpOnLeaving", "menu GO\nchoose CHO\nleave\nmenu GO\nleave\n", 0, {"STEP0", "STEP0", "PRED"}},
    // A failing step still has the clean-up called, its error staying the one reported.
    {"CleanUpAfterAFailure", "menu GO\nchoose CHO\nchoose SUB\n", 3, {"STEP0", "STEP0", "PRED"}},
    {"NothingNamedNothingCalled", "menu GO\nleave\n", 0, {"STEP0"}},
};
INSTANTIATE_TEST_SUITE_P(Scripts, StagedScripts, ::testing::ValuesIn(kStagedScripts),
                         [](const auto& info) { return std::string(info.param.name); });

// WORK names PRED and STEP0 its clean-up steps as it starts, and CHO names PRED again: every one
// is called as the dialogue is left, the latest named first, each once.
TEST_F(DialogueTest, EveryCleanUpStepNamedIsCalledLatestFirst) {
    using namespace host::dialogue;
    ProgramBuilder b(kRoutines);
    work_segment(b);
    b.begin_declarations();
    b.item("CHO");
    b.end_declarations();
    b.op(kCallback, b.routine_number("PRED"));
    b.op(kCallback, b.routine_number("STEP0"));
    b.open_block();
    b.open_item("CHO");
    b.op(kCallback, b.routine_number("PRED"));
    b.close_item();
    b.close_block();
    b.end_body();
    register_work(b);
    int ier = 0;
    const struct {
        const char* script;
        std::vector<std::string> routines;
    } cases[] = {
        {"menu GO\nleave\n", {"STEP0", "STEP0", "PRED"}},
        {"menu GO\nchoose CHO\nchoose CHO\nleave\n", {"STEP0", "PRED", "STEP0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        seen().clear();
        EXPECT_EQ(play("TESTDLG", c.script, "cleanup.dlg", &ier), host::kOk) << host::error_message(ier);
        std::vector<std::string> r;
        for (const auto& s : seen()) r.push_back(s.routine);
        EXPECT_EQ(r, c.routines);
    }
}

// A program that nests its branches without end is refused before the stack runs out.
TEST_F(DialogueTest, BranchesNestedTooDeeplyAreRefused) {
    using namespace host::dialogue;
    ProgramBuilder b(kRoutines);
    b.segment("", 0);
    b.token("TESTDLG");
    for (int i = 0; i < 300; ++i) b.open_item("");
    b.call("STEP0");
    for (int i = 0; i < 300; ++i) b.close_item();
    b.end_body();
    b.segment("$CATALOG", 0);
    const int entry = b.token("$CATALOG");
    b.end_body();
    b.command_group({"GO"});
    b.menu(1, 1, 1, 0, 0);
    b.menu_entries({1, -(kMenuBase + entry)});
    module().tables = b.build();
    int ier = 0;
    ASSERT_EQ(register_module("TESTDLG", &ier), host::kOk) << host::error_message(ier);
    EXPECT_EQ(play("TESTDLG", "leave\n", "deep.dlg", &ier), host::kFailed);
    EXPECT_NE(host::error_message(ier).find("deeper than 256"), std::string::npos) << host::error_message(ier);
    EXPECT_TRUE(seen().empty());
}

// The session gives the dialogue a plain panel presentation when it has none, for the dialogue's
// length, and keeps one it has.
TEST_F(Scripts, ThePanelPresentationIsPlainUnlessTheSessionSetOne) {
    const host::Name8 area("MOTIF_EN");
    const int length = 4, offset = 0;
    int ier = 0;
    host::journal::record(true);
    ASSERT_EQ(play("leave\n"), host::kOk) << host::error_message(ier_);
    EXPECT_EQ(host::journal::count("GIAWRI"), 1);
    host::journal::reset();
    // Made for the dialogue, it goes with it.
    int value = 0;
    EXPECT_EQ(giarea(area.data(), &length, &offset, &value, &ier, area.size()), 1);
    guerjo();
    const int given = 3;
    ASSERT_EQ(giawri(area.data(), &length, &given, &ier, area.size()), 0);
    ASSERT_EQ(play("leave\n"), host::kOk);
    ASSERT_EQ(giarea(area.data(), &length, &offset, &value, &ier, area.size()), 0);
    EXPECT_EQ(value, 3);
    giadel(area.data(), &ier, area.size());
}

}  // namespace
}  // namespace dlgtest
