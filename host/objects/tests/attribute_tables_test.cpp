// Attribute tables of plant objects: whole tables, row search by a key, column types and the
// objects of a class in an application.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/objects.h"
#include "host/objects/routines.h"
#include "host/tests/model_fixture.h"

namespace {

namespace objects = host::objects;

// Gives each test a STANDARD object whose table has two rows and one column of each type (real,
// text, integer), and a TABLE object that belongs to an application.
class AttributeTables : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        drafting_model(1);
        objects::clear();
        objects::clear_attribute_tables();
        objects::define_class("STANDARD");
        objects::define_class("TABLE");
        int ier = 0;
        standard_ = objects::create(1, "STANDARD", &ier, {}, "STD1");
        table_ = objects::create(1, "TABLE", &ier);
        // Only this object is put into an application; the search by class and setup relies on
        // that.
        objects::set_application(1, table_, "SETUP");
        // The first CODE value keeps its leading blanks, so a search key must have them too.
        // Integers are held as 64-bit values here, although the host form has 32 bits.
        objects::set_table(1, standard_, "PRJWALL",
                           {{"WALL", "R", {objects::Value(6.35), objects::Value(8.0)}},
                            {"CODE", "C008", {objects::Value(std::string("   6.350")), objects::Value(std::string("W8"))}},
                            {"RATING", "I", {objects::Value(std::int64_t(150)), objects::Value(std::int64_t(300))}}});
    }
    void TearDown() override {
        objects::clear_attribute_tables();
        objects::clear();
        host::journal::reset();
        ModelTest::TearDown();
    }
    // Turns a list of 4-byte big-endian numbers into a vector. A handle of 0 or less, or a list
    // that cannot be queried, gives an empty vector, so "no list" compares equal to "no rows".
    static std::vector<int> rows(int list) {
        std::vector<int> out;
        int size = 0, count = 0, ier = 0;
        if (list <= 0 || gusinf(&list, &size, &count, &ier)) return out;
        for (int i = 1; i <= count; ++i) {
            unsigned char w[4];
            gusrea(&list, &i, w, &ier);
            out.push_back(static_cast<int>(host::load_be32(w)));
        }
        return out;
    }
    int standard_ = 0, table_ = 0;
};

// Text keys must match the whole value: "W" does not find "W8". Numeric columns compare by value,
// so "8.0" finds 8 and "30" does not find 300. A key that is no number, or an unknown column,
// finds no row but is still a successful call.
TEST_F(AttributeTables, RowsAreFoundByTheKeyOfTheColumnsType) {
    struct Case {
        const char* column;
        std::string key;
        std::vector<int> rows;
    } cases[] = {{"CODE", "   6.350", {1}}, {"CODE", "W8", {2}},    {"CODE", "W", {}},
                 {"RATING", "300", {2}},  {"RATING", "30", {}},   {"WALL", "8.0", {2}},
                 {"WALL", "eight", {}},   {"NOSUCH", "W8", {}}};
    const int one = 1;
    for (const Case& c : cases) {
        const host::Fixed<8> a("PRJWALL"), col(c.column);
        // The key goes over with its own length and no padding: 8 for "   6.350", 2 for "W8".
        const int len = static_cast<int>(c.key.size());
        int found = -1, second = -1, ier = -1;
        ASSERT_EQ(gtbsae(&one, &standard_, a.data(), col.data(), c.key.data(), &len, &found, &second, &ier, 8, 8,
                         c.key.size()),
                  0);
        EXPECT_EQ(rows(found), c.rows) << c.column << " " << c.key;
        // A list exists exactly when rows were found; a search without a match gives no empty
        // list.
        EXPECT_EQ(found > 0, !c.rows.empty());
        // Either output may hold a list of its own, so both are released, but only where the
        // handle is a real one.
        for (int* h : {&found, &second})
            if (*h > 0) gusend(h, &ier);
    }
}

TEST_F(AttributeTables, AWholeTableAndItsColumnTypes) {
    const int one = 1;
    const host::Fixed<8> a("PRJWALL");
    int names = 0, types = 0, count = 0, values = 0, ier = -1;
    ASSERT_EQ(gj0aoj(&one, &standard_, a.data(), &names, &types, &count, &values, &ier, 8), 0);
    // count is the number of rows (2), while the list of names has one entry per column (3).
    EXPECT_EQ(count, 2);
    int size = 0, n = 0;
    gusinf(&names, &size, &n, &ier);
    EXPECT_EQ(size, 8);
    EXPECT_EQ(n, 3);
    // The text column's values are of its own length.
    unsigned char w[4];
    // values is a list of lists: its entry 2 is the handle of the list that holds the CODE column,
    // and that inner list has the entry size checked below.
    int second = 2;
    gusrea(&values, &second, w, &ier);
    int code = static_cast<int>(host::load_be32(w));
    gusinf(&code, &size, &n, &ier);
    EXPECT_EQ(size, 8);
    gusend(&names, &ier);
    gusend(&types, &ier);
    // Releases the column lists together with the outer list; gusend on values alone would not be
    // the counterpart of what gj0aoj built.
    EXPECT_EQ(ibapil(&values, &ier), 0);

    // A failure half-way leaves no list behind.
    host::journal::fail("GUSPUS", 9, 5);
    EXPECT_EQ(gj0aoj(&one, &standard_, a.data(), &names, &types, &count, &values, &ier, 8), 1);
    EXPECT_EQ(ier, 9);
    EXPECT_EQ(names + types + values + count, 0);

    host::Fixed<8> type;
    const host::Fixed<8> cls("STANDARD"), blank, col("CODE"), none("NONE");
    // gj0art receives only the group and the column, so the class is named beforehand by this
    // call.
    ASSERT_EQ(gj0pig(cls.data(), a.data(), blank.data(), &ier, 8, 8, 8), 0);
    EXPECT_EQ(gj0art(a.data(), col.data(), type.data(), &n, &ier, 8, 8, 8), 0);
    EXPECT_EQ(type.text(), "C008");
    EXPECT_EQ(gj0art(a.data(), none.data(), type.data(), &n, &ier, 8, 8, 8), 1);
    EXPECT_EQ(ier, objects::err::kNoSuchAttribute);
}

TEST_F(AttributeTables, AWholeTableFailingAtAnyStepLeavesNoListBehind) {
    const int one = 1;
    const host::Fixed<8> a("PRJWALL");
    // Taken before the first call, so it also covers the successful run and its releases.
    const std::size_t before = host::live_lists();
    // A recorded successful run tells how many pushes and list creations there are, so the loop
    // below reaches each of them even when the table in SetUp changes.
    host::journal::record(true);
    int names = 0, types = 0, count = 0, values = 0, ier = 0;
    ASSERT_EQ(gj0aoj(&one, &standard_, a.data(), &names, &types, &count, &values, &ier, 8), 0);
    const int pushes = host::journal::count("GUSPUS"), made = host::journal::count("GUSINI");
    gusend(&names, &ier);
    gusend(&types, &ier);
    ibapil(&values, &ier);
    for (const auto& [routine, calls] : {std::pair{"GUSPUS", pushes}, {"GUSINI", made}})
        for (int nth = 1; nth <= calls; ++nth) {
            // The failure set in the round before is dropped first, so that only the nth call of
            // this routine fails.
            host::journal::reset();
            host::journal::fail(routine, 9, nth);
            EXPECT_EQ(gj0aoj(&one, &standard_, a.data(), &names, &types, &count, &values, &ier, 8), 1) << routine << nth;
            EXPECT_EQ(names + types + values + count, 0) << routine << nth;
            // Zero handles alone would not show a leak; the number of live lists also covers inner
            // lists whose handles the caller never saw.
            EXPECT_EQ(host::live_lists(), before) << routine << " " << nth;
        }
}

TEST_F(AttributeTables, ObjectsOfAClassInAnApplicationOfTheCurrentModel) {
    int previous = 0, ier = 0;
    const int one = 1;
    // The search looks in the current model, so model 1 is selected first and the earlier
    // selection is put back at the end.
    gj0eox(&one, &one, &previous, &ier);
    const host::Fixed<8> cls("TABLE"), setup("SETUP"), other("OTHER");
    int list = 0, classes = 0;
    ASSERT_EQ(gj0esx(&one, &one, cls.data(), setup.data(), &list, &classes, &ier, 8, 8), 0);
    EXPECT_EQ(rows(list), std::vector<int>{table_});
    gusend(&list, &ier);
    gusend(&classes, &ier);
    ASSERT_EQ(gj0esx(&one, &one, cls.data(), other.data(), &list, &classes, &ier, 8, 8), 0);
    // No match is a success with both handles 0, so there are no empty lists to release.
    EXPECT_EQ(list, 0);
    EXPECT_EQ(classes, 0);
    gj0eox(&one, &previous, &previous, &ier);
}

}  // namespace
