// The name and identifier of a new view typed in panel 21: the name in upper case, the identifier
// its label shows offered for the view, a name already borne refused, and host failures.
#include <string>

#include "host/drafting/view_identifiers.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;
using Step0 = int (*)();
namespace hd = host::dialogue;

const char* const kModelTextViewNames =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -50 50 50 -50\n";

// Fixture for the step A1TGID. run() fills in the kind and the name as if typed and calls the
// step; text(), automatic() and shown() then read the fields, the IAUTOID setting and the messages
// it left.
class ViewNames : public viewtest::ViewTest {
protected:
    void SetUp() override { begin(); }
    // A fresh model and dialogue.
    void begin() {
        // The first list declares integer fields, the second text fields. A test may call begin()
        // again for a new model, so that names and identifiers from an earlier case cannot clash
        // with the next.
        start(kModelTextViewNames, {"NSEPAR"}, {"VIEW_VLI", "RG1VALU1", "IDENT_ST", "CSEPAR"});
        messages_.clear();
        hd::panels().create("", "PANEL", "PANEL21 ");
        hd::panels().create("PANEL21 ", "FIELD", "RG1VALU1");
        hd::panels().create("PANEL21 ", "FIELD", "IDENT_ST");
        // Default identifiers in digits, so that they stand apart from the letters names give.
        for (const char* key : {"IIDENTP ", "IIDENTS ", "IIDENTSP", "IIDENTD "}) setting(key, 1);
        step_ = viewtest::step_address<Step0>("A1TGID");
        ASSERT_NE(step_, nullptr);
    }
    static std::string text(const char* key) {
        const hd::Field* f = hd::fields().by_key(key);
        return f->values.empty() ? std::string("<none>") : f->values.at(0).text;
    }
    // The setting's name is blank-padded to eight characters, the length passed after the other
    // arguments. The value starts at -1, which differs from the 0 and 1 the tests expect.
    static int automatic() {
        int v = -1, ier = 0;
        a10rst(&kModel, "IAUTOID ", &v, &ier, 8, 4);
        return v;
    }
    bool shown(const std::string& what) const {
        for (const auto& m : messages_)
            if (m.find(what) != std::string::npos) return true;
        return false;
    }
    int run(const std::string& type, const std::string& name) {
        put("VIEW_VLI", type);
        put("RG1VALU1", name);
        return step_();
    }
    Step0 step_ = nullptr;
};

// The table fixes how the name is read. "ABC" is taken whole, while the four letters of "ABCD"
// give the default. "B VIEW" ends in a word of four letters and gives the default too. A closing
// scale such as "(1:2)" is passed over, but "(1:X)" is not and yields "X)". Kind VIEW_PRO0001
// gives the default for a name from which VIEW_PRO0002 takes "A".
TEST_F(ViewNames, TheIdentifierOfTheNameIsOfferedForTheNewView) {
    struct Case {
        const char* type;
        const char* name;
        const char* ident;
    };
    // "1" is the default identifier: the name gave none (or was not analysed).
    const Case cases[] = {
        {"VIEW_SEC0001", "SECTION A-A (1:2)", "A"}, {"VIEW_SEC0001", "VIEW B", "B"},
        {"VIEW_SEC0001", "A-A SECTION", "A"},       {"VIEW_DET0001", "DETAIL C", "C"},
        {"VIEW_SEC0001", "AB", "AB"},               {"VIEW_SEC0001", "ABC", "ABC"},
        {"VIEW_SEC0001", "ABCD", "1"},              {"VIEW_SEC0001", "(1:2)", "1"},
        {"VIEW_SEC0001", "1:2", "2"},               {"VIEW_SEC0001", "B VIEW", "1"},
        {"VIEW_SEC0001", "VIEW A (1:X)", "X)"},     {"VIEW_SEC0001", "VIEW ABCDEFGHI", "1"},
        {"VIEW_SEC0001", "A (1:2)", "A"},           {"VIEW_COU0001", "COUPE D/E", "E"},
        {"VIEW_PRO0001", "SECTION A-A", "1"},       {"VIEW_PRO0002", "SECTION A-A", "A"},
        {"VIEW_SEC0001", "VIEW TOOLONGID", "1"},    {"VIEW_SEC0001", "SCHNITT F-F (10:25)", "F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.name);
        begin();
        EXPECT_EQ(run(c.type, c.name), 0);
        EXPECT_EQ(text("IDENT_ST"), c.ident);
        // The setting is 1 after an accepted name even if the default identifier was offered; a
        // refused name leaves it at 0.
        EXPECT_EQ(automatic(), 1);
        EXPECT_TRUE(messages_.empty()) << messages_.front();
    }
}

TEST_F(ViewNames, TheNameIsWrittenBackInUpperCaseAndMarked) {
    EXPECT_EQ(run("VIEW_SEC0001", "  section b-b (1:2)  "), 0);
    // Leading blanks stay and trailing ones go; the identifier is still found behind the leading
    // blanks.
    EXPECT_EQ(text("RG1VALU1"), "  SECTION B-B (1:2)");
    EXPECT_EQ(text("IDENT_ST"), "B");
    EXPECT_GT(hd::fields().by_key("RG1VALU1")->modified, 0);
}

TEST_F(ViewNames, ABlankNameIsRefusedAndTouchesNothing) {
    // A value is put in beforehand so that an untouched field can be told from one the step has
    // emptied or filled.
    put("IDENT_ST", std::string("Q"));
    EXPECT_EQ(run("VIEW_SEC0001", "     "), 1);
    EXPECT_TRUE(shown("Error 21166 "));
    EXPECT_EQ(text("IDENT_ST"), "Q");
    EXPECT_EQ(automatic(), 0);
}

TEST_F(ViewNames, ANameAnElementBearsGivesBackTheDefaults) {
    const int view = views().at(0);
    int ier = 0;
    const int len = 6;
    // The view bears the name in upper case and the test types it in lower case, so the clash is
    // found only if the name is converted before the look-up.
    ASSERT_EQ(gicide(&kModel, &view, &len, "VIEW B", &ier, 6), 0);
    EXPECT_EQ(run("VIEW_SEC0001", "view b"), 0);
    EXPECT_TRUE(shown("Error 13 "));
    EXPECT_TRUE(shown("VIEW B"));
    // The default name of the kind (no prefix, no separator) and its identifier.
    EXPECT_EQ(text("IDENT_ST"), "1");
    EXPECT_EQ(text("RG1VALU1"), "1");
    EXPECT_EQ(automatic(), 0);
}

TEST_F(ViewNames, AnIdentifierAnotherViewBearsIsShownAndAFreeOneOffered) {
    const int view = views().at(0);
    int ier = 0;
    const int one = 1;
    // No element bears the name "SECTION B-B" here; only the identifier "B" is taken, so the name
    // is accepted and the setting becomes 1.
    ASSERT_EQ(a10mis(&kModel, &view, "B       ", &one, &ier, 8), 0);
    EXPECT_EQ(run("VIEW_SEC0001", "SECTION B-B"), 0);
    EXPECT_TRUE(shown("Error 13 "));
    // The automatic letters pass by B, which the other view bears.
    const std::string offered = text("IDENT_ST");
    EXPECT_NE(offered, "B");
    // Which letter is offered is left open. It must be made of capitals, although the default
    // identifiers were set to digits in begin().
    EXPECT_EQ(offered.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
    EXPECT_EQ(automatic(), 1);
}

TEST_F(ViewNames, AFailingHostCallEndsTheStepWithItsError) {
    int result = 0;
    viewtest::sweep(
        {"GMIQID", "GMIKCH", "KJMAJU", "GMOKCH", "HMKHLT", "GMOMDR", "GIRAD1", "A10RST", "A10AS2", "A10MST", "GMOKEY"},
        [this] {
            begin();
            put("VIEW_VLI", std::string("VIEW_SEC0001"));
            put("RG1VALU1", std::string("SECTION C-C"));
        },
        [this, &result](int*) {
            result = step_();
            return result;
        },
        [this](int r, int, const char* routine) {
            // GIRAD1 looks for an element bearing the name. Its failure is read as "not found", so
            // the step ends normally and offers "C"; the other calls listed end it with 1 and the
            // error shown.
            if (std::string(routine) == "GIRAD1") {
                // A look-up that fails finds no element: the step goes on.
                EXPECT_EQ(r, 0);
                EXPECT_EQ(text("IDENT_ST"), "C");
                return;
            }
            EXPECT_EQ(r, 1);
            EXPECT_TRUE(shown("Error 9708 "));
        });
}

}  // namespace
