// Parts filed under their type objects, the connection that joins a part to another object, and
// dialogue integers read by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/dialogue/fields.h"
#include "host/dialogue/interface_values.h"
#include "host/dialogue/monitor.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/part_filing.h"
#include "host/ship/ship_services.h"
#include "host/tests/ship_host_fixture.h"

namespace {

namespace ob = host::objects;

// Defines the classes that the tests create or name. A type word such as J7CWWEB has to be a
// defined class before a part can be filed under it.
class PartFiling : public ShipHostTest {
protected:
    void SetUp() override {
        ShipHostTest::SetUp();
        for (const char* c : {"F2BPLATE", "F2CMPWEB", "F2CXBOUN", "J7CWWEB"}) ob::define_class(c);
        ob::define_inverse("HAS", "BELONGS");
    }
    static int make(const char* cls) {
        int ier = 0;
        return ob::create(kModel, cls, &ier);
    }
    // Lists the objects that hold the part through HAS, one entry per link. A part filed twice
    // under one type object would therefore appear with that object twice, which the tests compare
    // against. Only the object number is matched, not its model, which is enough while all objects
    // are in one model.
    static std::vector<int> holders(int part) {
        std::vector<int> out;
        for (const auto& l : ob::links())
            if (l.to.object == part && l.relation == "HAS") out.push_back(l.from.object);
        return out;
    }
    static constexpr int kModel = 1;
};

TEST_F(PartFiling, PartsOfOneTypeShareItsTypeObjectAndAreFiledOnce) {
    const int a = make("F2CMPWEB"), b = make("F2CMPWEB");
    int type_a = 0, type_b = 0, again = 0, ier = 0;
    // The first filing has to make the type object. The second part must find that one instead of
    // making another, and the third call repeats the first and must change nothing.
    ASSERT_EQ(f8lmif(&kModel, "J7CWWEB ", &a, &type_a, &ier, 8), 0) << ier;
    ASSERT_EQ(f8lmif(&kModel, "J7CWWEB ", &b, &type_b, &ier, 8), 0) << ier;
    ASSERT_EQ(f8lmif(&kModel, "J7CWWEB ", &a, &again, &ier, 8), 0) << ier;
    ASSERT_NE(type_a, 0);
    // The word was passed with a trailing blank to fill 8 characters; the class is found without
    // it.
    EXPECT_EQ(ob::find({kModel, type_a})->cls, "J7CWWEB");
    EXPECT_EQ(type_b, type_a);
    EXPECT_EQ(again, type_a);
    // One entry and not two, although this part was filed twice.
    EXPECT_EQ(holders(a), std::vector<int>{type_a});
    EXPECT_EQ(holders(b), std::vector<int>{type_a});
}

TEST_F(PartFiling, AWordThatNamesNoClassOrAMissingPartIsRefusedAndFilesNothing) {
    const int part = make("F2CMPWEB");
    // Taken after the part is made, so any growth would be a type object left behind by a refused
    // call.
    const std::size_t before = ob::objects_of(kModel).size();
    // In the second case the word is a good class and only the part is missing, so a type object
    // made before the part was checked would show up in the count.
    const struct {
        const char* word;
        int element;
        int code;
    } cases[] = {{"NOCLASS ", part, ob::err::kNoSuchClass}, {"J7CWWEB ", 999, ob::err::kNoSuchObject}};
    for (const auto& c : cases) {
        int type = -1, ier = 0;
        EXPECT_EQ(f8lmif(&kModel, c.word, &c.element, &type, &ier, 8), 1) << c.word;
        EXPECT_EQ(ier, c.code) << c.word;
        // The type starts at -1, so 0 shows that a refusal clears it.
        EXPECT_EQ(type, 0);
        guerjo();
    }
    EXPECT_EQ(ob::objects_of(kModel).size(), before);
    EXPECT_TRUE(holders(part).empty());
}

// Either way round: the connection holds both.
TEST_F(PartFiling, TheConnectionBetweenTwoObjectsIsTheOneThatHoldsTheFirstAndReachesTheOther) {
    const int part = make("F2BPLATE"), frame = make("F2BPLATE"), other = make("F2BPLATE");
    const int joint = make("F2CXBOUN"), elsewhere = make("F2CXBOUN");
    ob::link({kModel, joint}, "HAS", "LOG_LINK", {kModel, part}, "MASTER");
    ob::link({kModel, joint}, "HAS", "PHS_LINK", {kModel, frame}, "SLAVE");
    ob::link({kModel, elsewhere}, "HAS", "PHS_LINK", {kModel, other}, "SLAVE");
    const int declared = make("F2CXBOUN");
    // The declared connection has no links to either object, so it can be found only through this
    // declaration.
    host::ship::set_connection_between(kModel, part, other, declared);
    // The first two cases ask for the same pair in both orders. In the last, each object is held
    // by a connection, but by different ones, so the answer is 0 and the call still succeeds.
    const struct {
        int first, second, want;
    } cases[] = {{part, frame, joint}, {frame, part, joint}, {part, other, declared}, {other, frame, 0}};
    for (const auto& c : cases) {
        int w1 = -1, connection = -1, w2 = -1, ier = 0;
        const int option = 1;
        ASSERT_EQ(sh2rscx(&kModel, &c.first, &c.second, &option, &w1, &connection, &w2, &ier), 0) << ier;
        EXPECT_EQ(connection, c.want) << c.first << " " << c.second;
        EXPECT_EQ(w1, 0);
        EXPECT_EQ(w2, 0);
    }
}

TEST_F(PartFiling, ADialogueIntegerIsReadByNameWithHowManyValuesItHolds) {
    host::dialogue::reset();
    host::dialogue::fields().enter(0);
    host::dialogue::Field& set = host::dialogue::fields().declare("OBJ_PTR", 0, {host::dialogue::kInteger});
    host::dialogue::Value v;
    v.kind = host::dialogue::kInteger;
    v.integer = 42;
    set.values = {v};
    // Declared but given no value, which is not the same as an unknown name: reading it succeeds
    // with a count of 0.
    host::dialogue::fields().declare("EMPTY", 0, {host::dialogue::kInteger});
    const struct {
        // The length counts the name without its padding, 7 for OBJ_PTR in a field of 8. Only
        // NONE, which was never declared, is an error.
        const char* name;
        int length, failed, count, value;
    } cases[] = {{"OBJ_PTR ", 7, 0, 1, 42}, {"EMPTY   ", 5, 0, 0, 0}, {"NONE    ", 4, 1, 0, 0}};
    for (const auto& c : cases) {
        int count = -1, value = -1, ier = 0;
        EXPECT_EQ(ibiki4(&c.length, c.name, &count, &value, &ier, 8), c.failed) << c.name;
        EXPECT_EQ(ier, c.failed ? host::err::kNoSuchVariable : 0) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
        guerjo();
    }
    // The dialogue fields are not part of what this fixture sets up, so the test clears them
    // itself.
    host::dialogue::reset();
}

}  // namespace
