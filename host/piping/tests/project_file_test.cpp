// A piping project read from its text: the set-ups, translation tables, objects with their tables
// and links that the host's services then answer from, and the lines it refuses.
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "host/callconv.h"
#include "host/extract/standard_tables.h"
#include "host/lists/lists.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/class_labels.h"
#include "host/objects/objects.h"
#include "host/objects/routines.h"
#include "host/piping/piping.h"
#include "host/tests/model_fixture.h"

namespace {

// Gives each test a drafting model in slot 1 and empty object, piping and standard-table state,
// and clears it all again before the model fixture is taken down.
class ProjectFile : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Must come before a load: load_project refuses a slot that holds no model.
        drafting_model(kDocument);
        host::objects::clear();
        host::piping::reset();
        host::extract::reset_standard_tables();
    }
    void TearDown() override {
        host::objects::clear();
        host::objects::clear_class_labels();
        host::piping::reset();
        host::extract::reset_standard_tables();
        ModelTest::TearDown();
    }
    // Returns 0 both for no object and for several of the same name, so a test for nonzero also
    // proves that the name is unique.
    static int named(const char* name) {
        const std::vector<int> found = host::objects::by_name(kDocument, name);
        return found.size() == 1 ? found.front() : 0;
    }
    static constexpr int kDocument = 1;
};

// Lines build on earlier ones: a class comes before its objects, and an object before the tables,
// links and current lines that name it. The mixed case is deliberate test data: "catpart" is used
// as CATPART, and "pipe-1" is later linked as PIPE-1. Quotes keep a blank inside one text.
constexpr const char* kProject = R"(# a standard, a catalogue part and a pipe
setup PROCESS 11 13 4101
class STANDARD
class catpart
class PIPE
translation PRJENDS END_TYPE ENC_ENDS
object STDA STANDARD application=SETUP
table STDA PRJENDS END_TYPE C008 BUTTWELD "SOCKT WD"
table STDA PRJENDS ENC_ENDS C008 BW SW
table STDA PIPEDIM OD R 21.3 60.3
table STDA PIPEDIM COUNT I 2 -3
object CAT-1 CATPART application=setup
object pipe-1 PIPE kind=INSTANCE
link PIPE-1 CATREF REF CAT-1 role=master
column PIPE CNCIDATA CNCNAME C040
current PIPE PIPE-1
)";

TEST_F(ProjectFile, DeclaresWhatTheHostsServicesAnswer) {
    // An empty string means that the whole text was read; otherwise it is the message for the
    // refused line, which the assertion then prints.
    ASSERT_EQ(host::piping::load_project(kProject, kDocument), "");
    // The set-up in the project's document, its other values passed through.
    int first = 0, document = 0, third = 0, ier = 0;
    const host::Fixed<8> process("PROCESS");
    const int one = 1;
    ASSERT_EQ(psussm(&one, process.data(), &first, &document, &third, &ier, process.size()), 0) << ier;
    // The set-up line gives 11 and 13 as first and third, while the document comes from the slot
    // passed to load_project.
    EXPECT_EQ(first, 11);
    EXPECT_EQ(document, kDocument);
    EXPECT_EQ(third, 13);
    // The translation table's columns.
    host::Fixed<8> ends("PRJENDS"), design, element;
    // The two columns come back in the order of the translation line.
    ASSERT_EQ(pu2g2a(ends.data(), design.data(), element.data(), &ier, 8, 8, 8), 0);
    EXPECT_EQ(design.text(), "END_TYPE");
    EXPECT_EQ(element.text(), "ENC_ENDS");
    // Objects by name (held in capitals), their kinds, applications, tables and links.
    const int stda = named("STDA"), cat = named("CAT-1"), pipe = named("PIPE-1");
    // Later checks look objects up by these handles and dereference the result, so the test stops
    // here if one is 0.
    ASSERT_TRUE(stda && cat && pipe);
    EXPECT_EQ(host::objects::find({kDocument, pipe})->type, "INSTANCE");
    EXPECT_EQ(host::objects::find({kDocument, stda})->cls, "STANDARD");
    const auto* t = host::objects::table(kDocument, stda, "PRJENDS");
    ASSERT_TRUE(t);
    // One entry for each table line, which is a column with its values: END_TYPE first, then
    // ENC_ENDS.
    ASSERT_EQ(t->size(), 2u);
    // "SOCKT WD" is eight characters with its blank, which just fits the C008 column.
    EXPECT_EQ((*t)[0].values, (std::vector<host::objects::Value>{std::string("BUTTWELD"), std::string("SOCKT WD")}));
    const auto* dims = host::objects::table(kDocument, stda, "PIPEDIM");
    ASSERT_TRUE(dims);
    EXPECT_EQ((*dims)[0].values, (std::vector<host::objects::Value>{21.3, 60.3}));
    EXPECT_EQ((*dims)[1].values, (std::vector<host::objects::Value>{std::int64_t(2), std::int64_t(-3)}));
    const auto linked = host::objects::related({kDocument, pipe}, "CATREF", "REF");
    ASSERT_EQ(linked.size(), 1u);
    // The link leads from the pipe to the catalogue part, so the related object must be the handle
    // found for CAT-1.
    EXPECT_EQ(linked[0].object, cat);
    // The set-up's objects of a class are listed in its application.
    host::objects::select_model(kDocument);
    int objects = 0, classes = 0, zero = 0;
    const host::Fixed<8> cls("CATPART"), app("SETUP");
    // CAT-1 was declared with application=setup in small letters and is asked for as SETUP, so
    // this also checks that the case does not matter. It is the one CATPART, hence a count of 1.
    ASSERT_EQ(gj0esx(&one, &zero, cls.data(), app.data(), &objects, &classes, &ier, 8, 8), 0) << ier;
    int size = 0, count = 0;
    ASSERT_EQ(gusinf(&objects, &size, &count, &ier), 0);
    EXPECT_EQ(count, 1);
    // Both lists were handed over to the caller and have to be released here.
    gusend(&objects, &ier);
    gusend(&classes, &ier);
    // What the project declared stays when a routine rolls its own changes back.
    host::objects::rollback();
    // The same handle is expected, not merely an object of that name.
    EXPECT_EQ(named("PIPE-1"), pipe);
}

// Compares whole messages, so any change of wording in the loader or in the host errors it quotes
// must be made here too. Lines count from 1. The number 99999999999 is refused because it does not
// fit a 32-bit int, and C8 because a text column needs three digits, as in C008.
TEST_F(ProjectFile, RefusesBadLinesWithTheirNumbers) {
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"class A\nobject X B\n", "line 2: the object X cannot be made: Class B is not known (host error 11202)"},
        {"class A\nobject X A\nobject \"X \" A\n",
         "line 3: the object X  cannot be made: An object with identifier X already exists (host error 11207)"},
        {"frobnicate 1\n", "line 1: cannot read: frobnicate with 1 words"},
        {"class A\nobject X A\nobject X A\n", "line 3: an object named X already"},
        {"class A\nobject X A\ntable X ATT COL C008 TOO-LONG-TEXT\n",
         "line 3: a text longer than its column's 8: TOO-LONG-TEXT"},
        {"class A\nobject X A\ntable X ATT COL I 1.5\n", "line 3: not a whole number: 1.5"},
        {"class A\nobject X A\ntable X ATT COL R abc\n", "line 3: not a real: abc"},
        {"class A\nobject X A\ntable X ATT COL C8 V\n", "line 3: a column type is I, R or Cnnn (such as C040): C8"},
        {"class A\nobject X A\ntable Y ATT COL I 1\n", "line 3: no object named Y before"},
        {"class A\nobject X A\nlink X \"\" REF X\n",
         "line 3: the link cannot be made: Relation or edit word is not valid (host error 11206)"},
        {"class A\nobject X A colour=1\n", "line 2: cannot read: colour=1"},
        {"class TOOLONGNAME\n", "line 1: a class name must have 1 to 8 characters: TOOLONGNAME"},
        {"class A B\n", "line 1: no such class: B"},
        {"setup PROCESS 1 x 3\n", "line 1: not a whole number: x"},
        {"setup PROCESS 1 2 99999999999\n", "line 1: not a whole number: 99999999999"},
        {"table \"open\n", "line 1: unterminated text"},
        {"current NOSUCH X\n", "line 1: no such class: NOSUCH"},
        // A current object that is not there would leave the process without its tables.
        {"class PROCESS\ncurrent PROCESS P-1\n", "line 2: no object named P-1 before"},
        {"class PROCESS\nclass A\nobject X A\ncurrent PROCESS X\n", "line 4: the object X is not of the class PROCESS"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::piping::load_project(c.text, kDocument), c.why) << c.text;
        // Most cases make an object X; without clearing, the next one would fail because X exists
        // already instead of for its own reason.
        host::objects::clear();
    }
    // A word too long to read is quoted only in part.
    const std::string huge(100000, 'a');
    const std::string why = host::piping::load_project("class " + huge + "\n", kDocument);
    EXPECT_EQ(why.rfind("line 1: a class name must have 1 to 8 characters: AAA", 0), 0u) << why.substr(0, 80);
    EXPECT_LT(why.size(), 200u);
    // The text is empty, so nothing but the missing model can be refused.
    EXPECT_EQ(host::piping::load_project("", 7), "no model in slot 7 to hold the project");
    // Checks just the path at the front of the message, not the reason that follows it.
    EXPECT_NE(host::piping::load_project_file("/nonexistent/project.pip", kDocument).find("/nonexistent/project.pip: "),
              std::string::npos);
}

}  // namespace
