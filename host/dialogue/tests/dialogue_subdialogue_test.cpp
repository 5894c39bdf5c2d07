// A dialogue of the same program awaited as a sub-dialogue runs there with the script's steps; the
// end sequence ends the dialogue it stands in; clean-ups named in an alternative run when its step
// is left, where the program asks it; an item made unavailable is not taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue_fixture.h"

namespace dlgtest {
namespace {

// WORK: CHO runs STEP0, names PRED for leaving and awaits the end of INNER (a dialogue of this
// module); FAR awaits the end of a dialogue of another module and then runs STEP0; END is the end
// sequence. INNER: SUB runs STEP0, QUIT is the end sequence.
void build_program(bool step_cleanups) {
    using namespace host::dialogue;
    ProgramBuilder b(kRoutines);
    b.segment("", 0);
    b.token("TESTDLG");
    b.end_body();
    auto end_sequence = [&] {
        b.op(kCall, -4);
        b.open_answer_branch();
        b.op(kCall, -5);
        b.open_answer_branch();
        b.op(kDialogueEnd, 0);
        b.close_answer_branch();
        b.close_answer_branch();
    };
    auto call_object = [&](const char* key, const char* call) {
        b.op(kItemName, b.token(key));
        b.op(kNoValueItem, 0);
        b.op(kTypeAt, b.here() + 2);
        b.op(kCount, 3);
        b.op(kAttribute, kSubDialogue);
        b.op(kTextLiteral, b.token(call));
        b.op(kEnd, 0);
    };
    b.segment("WORK", 0);
    b.begin_declarations();
    b.items("CHO FAR END");
    call_object("INNER", "TESTDLG.INNER(INNER<=$ENDCOM)");
    call_object("OUTSIDE", "HM999.OTHER(OUTSIDE<=$ENDCOM)");
    b.end_declarations();
    b.open_block();
    b.open_item("CHO");
    b.call("STEP0");
    b.op(kCallback, b.routine_number("PRED"));
    b.open_item("INNER");
    b.close_item();
    b.close_item(1);
    b.open_item("FAR");
    b.open_item("OUTSIDE");
    b.call("STEP0");
    b.close_item();
    b.close_item(1);
    b.open_item("END");
    end_sequence();
    b.close_item(1);
    b.close_block();
    b.end_body();

    b.segment("INNER", 0);
    b.begin_declarations();
    b.items("SUB QUIT");
    b.end_declarations();
    b.open_block();
    b.open_item("SUB");
    b.call("STEP0");
    b.close_item(1);
    b.open_item("QUIT");
    end_sequence();
    b.close_item(1);
    b.close_block();
    b.end_body();

    b.segment("$CATALOG", 0);
    const int work = b.token("WORK");
    b.end_body();
    b.command_group({"GO"});
    b.menu(1, 1, 1, 0, 0);
    b.menu_entries({1, -(kMenuBase + work)});
    module().tables = b.build();
    module().step_cleanups = step_cleanups;
}

struct SubScript {
    const char* name;
    bool step_cleanups;
    const char* script;
    std::vector<std::string> routines;
};

class SubDialogues : public DialogueTest, public ::testing::WithParamInterface<SubScript> {};

TEST_P(SubDialogues, RunAndEndWhereTheyStand) {
    const SubScript& c = GetParam();
    build_program(c.step_cleanups);
    int ier = 0;
    ASSERT_EQ(host::dialogue::register_module("TESTDLG", &ier), host::kOk) << host::error_message(ier);
    EXPECT_EQ(host::dialogue::play("TESTDLG", c.script, "sub.dlg", &ier), host::kOk) << host::error_message(ier);
    std::vector<std::string> r;
    for (const auto& s : seen()) r.push_back(s.routine);
    EXPECT_EQ(r, c.routines);
}

const SubScript kSubScripts[] = {
    // INNER takes the steps until its end sequence; WORK then ends by its own, and the menu takes
    // the next word.
    {"TheInnerDialogueTakesTheSteps", true, "menu GO\nchoose CHO\nchoose SUB\nchoose QUIT\nchoose END\nmenu GO\nleave\n",
     {"STEP0", "STEP0", "PRED"}},
    // Each time INNER is left the step of CHO is left: its clean-up runs then.
    {"CleanUpsRunAsTheStepIsLeft", true, "menu GO\nchoose CHO\nleave\nchoose CHO\nleave\nchoose END\n",
     {"STEP0", "PRED", "STEP0", "PRED"}},
    // Without that, the clean-up waits for the end of WORK and runs once.
    {"CleanUpsRunAsTheDialogueIsLeft", false, "menu GO\nchoose CHO\nleave\nchoose CHO\nleave\nchoose END\n",
     {"STEP0", "STEP0", "PRED"}},
    // A dialogue of another module is not run here: the script gives its end.
    {"AnotherModulesDialogueIsAnswered", true, "menu GO\nchoose FAR\nanswer OUTSIDE\nchoose END\n", {"STEP0"}},
};
INSTANTIATE_TEST_SUITE_P(Scripts, SubDialogues, ::testing::ValuesIn(kSubScripts),
                         [](const auto& info) { return std::string(info.param.name); });

// A panel object made unavailable is not chosen; available again, it is.
TEST_F(DialogueTest, AnUnavailableItemIsNotTaken) {
    build_program(true);
    int ier = 0;
    ASSERT_EQ(host::dialogue::register_module("TESTDLG", &ier), host::kOk) << host::error_message(ier);
    ASSERT_EQ(hmkcre(" ", "CHOICE", "FAR", &ier, 1, 6, 3), host::kOk);
    const int off = 0, on = 1;
    ASSERT_EQ(hmkavl("FAR", &off, &ier, 3), host::kOk);
    const std::string script = "menu GO\nchoose FAR\n";
    EXPECT_EQ(host::dialogue::play("TESTDLG", script, "sub.dlg", &ier), host::kFailed);
    EXPECT_NE(host::error_message(ier).find("FAR is not available here"), std::string::npos) << host::error_message(ier);
    guerjo();
    ASSERT_EQ(hmkavl("FAR", &on, &ier, 3), host::kOk);
    EXPECT_EQ(host::dialogue::play("TESTDLG", script + "answer OUTSIDE\n", "sub.dlg", &ier), host::kOk)
        << host::error_message(ier);
}

}  // namespace
}  // namespace dlgtest
