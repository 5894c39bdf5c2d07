// The interactive entity editor, fed with scripts of answers.
#include <cstring>
#include <string>
#include <vector>

#include "kxelib/mda/tests/debug_fixture.h"

namespace {
using namespace tst;

// The # flag keeps trailing zeros up to 16 significant digits, so 1.0 becomes 1.000000000000000.
// Expected prompts are built from this text and compared exactly, so it has to agree with the way
// the editor prints a double.
std::string G(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%#.16g", value);
    return text;
}

// Edit requires the output to begin with exactly this text and then skips sizeof kHelp - 1
// characters, leaving the terminating zero out of the count.
const char kHelp[] =
    "At prompt, enter new value or:\n"
    "   <cr> - Leave existing value in field\n"
    "   c    - Cancel edits and restore entity\n"
    "   d    - Done with edits, save entity\n"
    "   n    - Skip to next field\n\n";

class EntityEditor : public DebugTest {
  protected:
    // The count is set before the allocating walk, because the walk sizes the arrays from it: n =
    // 3 gives 12 coefficients, filled here with 0 to 11 so that a test can tell kept values from
    // new ones. The name is duplicated with the curve as its owner.
    MDA_PTR NewCurve(int model, int n) {
        return Make<Curve>(model, kCurve, [&](Curve* c, MDA_PTR) {
            c->ncoef = n;
            ASSERT_EQ(mda_TraverseEntity(MDA_WALK_ALLOCATE, c, NoOp), 0);
            for (int i = 0; i < 4 * n; ++i) c->coefs[i] = i;
            ASSERT_EQ(mda_Strdup(0, c, "arc", &c->name), 0);
            std::snprintf(c->label, sizeof c->label, "L1");
        });
    }
    // Edits with the script as input; returns the dialogue after the help text and the header.
    std::string Edit(MDA_PTR p, const std::string& script, KXX_CODE expected = 0) {
        Input(script);
        // The result is dropped on purpose: it clears output left from earlier steps, so that the
        // text read after the edit starts with the help.
        Debug();
        EXPECT_EQ(mda_DbgEditEntity(0, p), expected);
        const std::string out = Debug();
        EXPECT_EQ(out.rfind(kHelp, 0), 0u) << out;
        const std::string header = "db_ptr " + Ptr(p) + "\norig db_ptr " + Ptr(p) + "\nTF ";
        EXPECT_EQ(out.compare(sizeof kHelp - 1, header.size(), header), 0) << out;
        // The TF line ends in ")" and a newline, and the search starts behind the header so that
        // nothing earlier can match. Without such an ending the whole output is returned, which
        // makes the caller's comparison fail with the full text in view.
        const auto fields = out.find(")\n", sizeof kHelp - 1 + header.size());
        return fields == std::string::npos ? out : out.substr(fields + 2);
    }
    template <typename T>
    T Read(MDA_PTR p) {
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, p, &e), 0);
        // The copy is bitwise. Array and string members such as Curve::name remain pointers into
        // the entity's own blocks, so tests that follow them take a lock themselves rather than
        // use the copy after the unlock below.
        T copy = *static_cast<T*>(e);
        mda_UnlockEntity(0, p);
        return copy;
    }
    // "xyz[i] = <v>: " prompts of a new point, each with its ending.
    static std::string Xyz(const std::vector<std::string>& endings) {
        // An empty ending stands for a prompt that was answered, since the script's own line ends
        // do not show up in the output. A "\n" ending stands for a field the editor lists without
        // asking. Fewer than three endings give a dialogue that breaks off early, as after a
        // cancel.
        std::string text;
        for (std::size_t i = 0; i < endings.size(); ++i)
            text += "xyz[" + std::to_string(i) + "] = <" + G(kXyz[i]) + ">: " + endings[i];
        return text;
    }
};

TEST_F(EntityEditor, ReturnEverywhereKeepsEveryField) {
    const int model = NewModel(0, true);
    const MDA_PTR child = NewPoint(model);
    const MDA_PTR parent = NewPoint(model, child);
    // Five empty lines answer three coordinates, the tag and the reference. The model keeps back
    // pointers, so the dialogue closes with the entities that refer to the child, here its one
    // parent.
    EXPECT_EQ(Edit(child, "\n\n\n\n\n"),
              Xyz({"", "", ""}) +
                  "tag = <7>: ref = <NULL>: \nEntity is referenced 1 time(s) by:\n   " +
                  Ptr(parent) + "\n");
    const Point p = Read<Point>(child);
    EXPECT_EQ(p.xyz[0], 1.0);
    EXPECT_EQ(p.xyz[2], kXyz[2]);
    EXPECT_EQ(p.tag, 7);
    EXPECT_EQ(Locks(child), 0u);
    EXPECT_FALSE(Entry(child)->status & MDA_MODIFIED);  // written back at the unlock
}

TEST_F(EntityEditor, CommandsAndAnswersDriveTheDialogue) {
    struct Case {
        const char* name;
        std::string script;
        std::string dialogue;
        double x0;
        std::int32_t tag;
    };
    // In the first case n is typed at xyz[0]: the other two coordinates are listed, each with a
    // line end, and 42 is then the answer for tag. In the last case the fourth line is longer than
    // the editor takes at once; the 8 behind its 300 blanks is not stored, and tag stays 7.
    const std::vector<Case> cases = {
        {"skip lists the rest of the field", "n\n42\n\n",
         Xyz({"", "\n", "\n"}) + "tag = <7>: ref = <NULL>: ", 1.0, 42},
        {"done lists the rest and keeps the changes", "9.5\nd\n",
         Xyz({"", "", "\n"}) + "tag = <7>: \nref = <NULL>: \n", 9.5, 7},
        {"end of input counts as done", "", Xyz({"", "\n", "\n"}) + "tag = <7>: \nref = <NULL>: \n",
         1.0, 7},
        {"blanks before a value", "  -0.25\n\n\n  \t-3\n\n",
         Xyz({"", "", ""}) + "tag = <7>: ref = <NULL>: ", -0.25, -3},
        {"a cut long line answers one prompt", "\n\n\n" + std::string(300, ' ') + "8\n\n",
         Xyz({"", "", ""}) + "tag = <7>: ref = <NULL>: ", 1.0, 7},
    };
    const int model = NewModel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new point per case keeps the changes of one script out of the next one's prompts.
        const MDA_PTR p = NewPoint(model);
        EXPECT_EQ(Edit(p, c.script), c.dialogue);
        const Point got = Read<Point>(p);
        EXPECT_EQ(got.xyz[0], c.x0);
        EXPECT_EQ(got.tag, c.tag);
        EXPECT_EQ(Locks(p), 0u);
    }
}

TEST_F(EntityEditor, UnrecognizedInputIsReportedAndKeepsANumber) {
    const int model = NewModel();
    const MDA_PTR p = NewPoint(model);
    testing::internal::CaptureStdout();
    // Three empty lines pass the coordinates, so abc is the answer for tag, which keeps its 7. The
    // message goes to stdout and not into the dialogue, hence the separate capture.
    Edit(p, "\n\n\nabc\n\n");
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Ingoring unrecognized input abc\n");
    EXPECT_EQ(Read<Point>(p).tag, 7);
}

TEST_F(EntityEditor, CancelRestoresTheStoredCopy) {
    const int model = NewModel();
    const MDA_PTR p = NewPoint(model);
    // The 9 is already in xyz[0] when c is typed at xyz[1]. The dialogue stops at that prompt:
    // unlike d, a cancel does not list the remaining fields.
    EXPECT_EQ(Edit(p, "9\nc\n"), Xyz({"", ""}));
    EXPECT_EQ(Read<Point>(p).xyz[0], 1.0);
    EXPECT_EQ(mda__EditMode, MDA_EDIT_CANCEL);

    // Locked elsewhere as well: the edits stay visible until the last unlock.
    void* e = nullptr;
    // This lock keeps the entity in use after the editor gives up its own, so the stored value
    // cannot come back yet. The pointer e therefore still shows 9 after the edit, and the next
    // Read finds 1 once the lock is gone.
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    EXPECT_EQ(Edit(p, "9\nc\n"),
              Xyz({"", ""}) +
                  "Warning: Entity already locked, modifications will be visible until\n"
                  "         the entity is completely unlocked.\n");
    EXPECT_EQ(static_cast<Point*>(e)->xyz[0], 9.0);
    mda_UnlockEntity(0, p);
    EXPECT_EQ(Read<Point>(p).xyz[0], 1.0);
    // The mode starts afresh with every edit.
    Edit(p, "5\nd\n");
    EXPECT_EQ(Read<Point>(p).xyz[0], 5.0);
}

TEST_F(EntityEditor, CancelInAMemoryOnlyModel) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    const MDA_PTR p = NewPoint(model);
    // The 12 is stored in tag and the cancel comes at ref, the last prompt. Reading 7 afterwards
    // shows that an edit can be undone in a memory-only model too.
    Edit(p, "\n\n\n12\nc\n");
    EXPECT_EQ(Read<Point>(p).tag, 7);
}

TEST_F(EntityEditor, CancelWithoutAStoredCopyKeepsTheEntity) {
    const int model = NewModel();
    void* e = nullptr;
    MDA_PTR p = 0;
    // The entity stays locked after allocation and has never been written, which the check of Dloc
    // confirms. There is nothing to restore from, so the cancelled 9 survives the edit and is
    // written by the modified unlock further down.
    ASSERT_EQ(mda_AllocateEntity2(MDA_DEFAULTS, model, kPoint, &e, &p), 0);
    ASSERT_EQ(Entry(p)->Dloc, kMdaNotWritten);
    const std::string out = Edit(p, "9\nc\n");
    EXPECT_NE(out.find("Warning: Entity has no stored copy, modifications are kept.\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(static_cast<Point*>(e)->xyz[0], 9.0);
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
    EXPECT_EQ(Read<Point>(p).xyz[0], 9.0);
}

TEST_F(EntityEditor, EditedCountResizesItsArraysInTheSameEdit) {
    const int model = NewModel();
    const MDA_PTR p = NewCurve(model, 3);
    // ncoef 5; skip the coefficients; keep the name; answer the five references; done in grid.
    const std::string out = Edit(p, "5\nn\n\n\n\n\n\n\nd\n");
    // The n is the answer at coefs[0], so coefs[1] is the first one listed with a line end. No
    // prompt appears for order, although it changes with the count.
    EXPECT_EQ(
        out.rfind("ncoef = <3>: coefs[0] = <" + G(0.0) + ">: coefs[1] = <" + G(1.0) + ">: \n", 0),
        0u)
        << out;
    // The new count applies within the running edit: 4 * 5 = 20 coefficients are shown, of which 0
    // to 11 keep their values and 12 to 19 start at zero.
    EXPECT_EQ(Count(out, "coefs["), 20u);
    EXPECT_NE(out.find("coefs[11] = <" + G(11.0) + ">: \ncoefs[12] = <" + G(0.0) + ">: \n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("name = <\"arc\">: refs[0] = <NULL>: "), std::string::npos) << out;
    EXPECT_NE(out.find("refs[4] = <NULL>: grid[0][0] = <"), std::string::npos) << out;
    // The grid has ncoef rows and ncoef + 1 columns, so [4][5] is its last element for a count of
    // 5.
    EXPECT_NE(out.find("grid[4][5] = <" + G(0.0) + ">: \nflags = <5>: \nlabel = <\"L1\">: \n"),
              std::string::npos)
        << out;
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    const auto* c = static_cast<Curve*>(e);
    EXPECT_EQ(c->ncoef, 5);
    EXPECT_EQ(c->order, 6);
    EXPECT_EQ(c->coefs[11], 11.0);
    std::size_t bytes = 0;
    ASSERT_EQ(mda_GetArraySize(MDA_GETSIZE_PLAIN, c->refs, &bytes), 0);
    EXPECT_EQ(bytes, 5 * sizeof(MDA_PTR));
    EXPECT_EQ(c->grid[4][5], 0.0);
    mda_UnlockEntity(0, p);
}

TEST_F(EntityEditor, ShortAndStringAnswers) {
    const int model = NewModel();
    const MDA_PTR p = NewCurve(model, 1);
    // ncoef, 4 coefs, name, refs[0], grid[0][0..1], flags, label. A text is no number: the
    // editor says so, and a string field takes it all the same.
    testing::internal::CaptureStdout();
    Edit(p, "\n\n\n\n\n\"new name\"\n\n\n\n-7\n\"ab\"\n");
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Ingoring unrecognized input \"new name\"\nIngoring unrecognized input \"ab\"\n");
    Curve c = Read<Curve>(p);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    EXPECT_EQ(std::string(static_cast<Curve*>(e)->name), "new name");
    mda_UnlockEntity(0, p);
    EXPECT_EQ(c.flags, -7);
    // The quotes around an answer are removed for the allocated name but stay part of the text in
    // the fixed label.
    EXPECT_EQ(std::string(c.label), "\"ab\"");
    // A fixed string longer than its field is cut to the field less its terminating zero.
    testing::internal::CaptureStdout();
    // Ten empty lines lead up to label: the count, four coefficients, name, one reference, two
    // grid values and flags. The capture only keeps the editor's message off the test's own
    // output.
    Edit(p, "\n\n\n\n\n\n\n\n\n\nabcdefghijk\n");
    testing::internal::GetCapturedStdout();
    c = Read<Curve>(p);
    EXPECT_EQ(c.flags, -7);
    // Seven characters remain of eleven. The bounded length keeps the comparison inside the field
    // even if the terminating zero were absent.
    EXPECT_EQ(std::string(c.label, strnlen(c.label, sizeof c.label)), "abcdefg");
}

TEST_F(EntityEditor, ReferenceAnswersFollowBackPointers) {
    const int model = NewModel(0, true);
    const MDA_PTR a = NewPoint(model);
    const MDA_PTR b = NewPoint(model);
    const MDA_PTR p = NewPoint(model);
    // A reference can be answered in three notations, each used once below: model:number,
    // hexadecimal with 0x, and the plain decimal value of the handle.
    const std::string colon = std::to_string(model) + ":" + std::to_string(mda_PtrNumber(a));
    Edit(p, "\n\n\n\n" + colon + "\n");
    EXPECT_EQ(Read<Point>(p).ref, a);
    EXPECT_EQ(Parents(a), std::vector<MDA_PTR>{p});
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%x", b);
    EXPECT_NE(Edit(p, std::string("\n\n\n\n") + hex + "\n").find("ref = <" + Ptr(a) + ">: "),
              std::string::npos);
    EXPECT_EQ(Read<Point>(p).ref, b);
    // Changing the reference has to update both ends: the old target loses p from its parents and
    // the new target gains it.
    EXPECT_EQ(Parents(a), std::vector<MDA_PTR>{});
    EXPECT_EQ(Parents(b), std::vector<MDA_PTR>{p});
    Edit(p, "\n\n\n\n" + std::to_string(a) + "\n");
    EXPECT_EQ(Read<Point>(p).ref, a);
    // Unreadable and dangling answers keep the reference.
    for (const std::string& answer :
         {std::string("0xzz"), std::to_string(model) + ":x", std::to_string(model) + ":999"}) {
        SCOPED_TRACE(answer);
        const std::string out = Edit(p, "\n\n\n\n" + answer + "\n");
        EXPECT_EQ(Read<Point>(p).ref, a);
        EXPECT_EQ(Parents(a), std::vector<MDA_PTR>{p});
        if (answer.find("999") != std::string::npos) {
            EXPECT_NE(out.find("Invalid pointer " + Ptr(mda_MakePtr(model, 999)) + "\n"),
                      std::string::npos)
                << out;
        }
    }
}

TEST_F(EntityEditor, StructureMembersAndUnions) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    // The face count must be set before the allocating walk, or there would be no faces[1] to
    // fill. Selector 1 makes the double the active union member, which decides the prompt that
    // appears for shape.
    const MDA_PTR p = Make<Body>(model, kBody, [](Body* b, MDA_PTR) {
        b->nfaces = 2;
        ASSERT_EQ(mda_TraverseEntity(MDA_WALK_ALLOCATE, b, NoOp), 0);
        b->faces[1].area = 4.0;
        b->shape.selector = 1;
        b->shape.d = 0.5;
    });
    // nfaces, then per face area, surf, note; the union's double; sub.a, sub.b; c; f.
    const std::string out = Edit(p, "\n\n\n\n2.5\n\n\n\n\n\n66\n\n");
    // Prompts for structure members carry no element index, so the two faces are told apart by
    // order and by their areas, 0.0 and then 4.0. The 2.5 in the script answers the second one.
    EXPECT_NE(out.find("faces.area = <" + G(0.0) +
                       ">: faces.surf = <NULL>: faces.note = <\"<NULL>\">: "
                       "faces.area = <" +
                       G(4.0) + ">: "),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("shape.d = <" + G(0.5) + ">: "), std::string::npos) << out;
    const Body b = Read<Body>(p);
    EXPECT_EQ(b.shape.d, 0.5);
    // The char field takes 66 as a number, not as the two characters typed.
    EXPECT_EQ(b.c, 66);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    EXPECT_EQ(static_cast<Body*>(e)->faces[1].area, 2.5);
    mda_UnlockEntity(0, p);
}

}  // namespace
