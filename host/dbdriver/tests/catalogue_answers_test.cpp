// The describe service answers the same question again from what it read, and reads anew after
// anything that may have changed the catalogue: each change is seen by the very next question.
#include <functional>

#include "host/dbdriver/tests/driver_fixture.h"

namespace qdbtest {
namespace {

class CatalogueAnswers : public DriverTest {
protected:
    // The objects of a table of the environment as the service gives them, all rows or the first.
    std::string objects(std::string_view table, bool first_only = false) {
        std::string own = env_, tab(table);
        own.resize(8, ' ');
        tab.resize(18, ' ');
        return objects_of(own, tab, first_only);
    }
    std::string objects_of(std::string own, std::string tab, bool first_only = false) {
        dbdsc3(&ca);
        if (ca.dbcod != 0) return "prepare " + std::to_string(ca.dbcod);
        dbosc3(own.data(), tab.data(), &ca, own.size(), tab.size());
        if (ca.dbcod != 0) return "open " + std::to_string(ca.dbcod);
        std::string got;
        for (;;) {
            char n1[8], n2[8], obj[18], param[256];
            dbfsc3(n1, n2, obj, param, &ca, 8, 8, 18, 256);
            if (ca.dbcod == 430) break;
            if (ca.dbcod != 0) return got + " fetch " + std::to_string(ca.dbcod);
            got += std::string(host::rtrim({obj, 18})) + "/" + std::string(param + 2, host::load_be16(param)) + " ";
            if (first_only) break;
        }
        dbcsc3(&ca);
        return got;
    }
    // A trigger that runs the SQLite statement after each insert into PART_LIST; its error, if any.
    std::string on_part_list(const std::string& statement) {
        qdb::drv::DbError e;
        const auto rc = qdb::drv::driver().be->execImmediate(
            "CREATE TRIGGER \"" + env_ + ".T\" AFTER INSERT ON \"" + t("PART_LIST") + "\" BEGIN " +
                statement + "; END",
            e);
        return rc == qdb::drv::Rc::Ok ? "" : "refused: " + e.message;
    }
    std::string object_row(std::string_view table, std::string_view obj, int seq) {
        return "INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO) VALUES ('" + env_ +
               "', '" + std::string(table) + "', 'CO000001', 'CM000001', '" + std::string(obj) + "', 'P', " +
               std::to_string(seq) + ")";
    }
};

TEST_P(CatalogueAnswers, EachChangeIsSeenByTheNextQuestion) {
    ASSERT_EQ(exec(object_row("PARTS", "A", 1)), 0) << sqlerrm();
    ASSERT_EQ(exec(object_row("PARTS", "B", 2)), 0) << sqlerrm();
    dbldcw(&ca);
    ASSERT_EQ(ca.dbcod, 0);
    // A question left after its first row, then asked whole: every row comes.
    EXPECT_EQ(objects("PARTS", true), "A/P ");
    EXPECT_EQ(objects("PARTS"), "A/P B/P ");
    EXPECT_EQ(objects("PARTS"), "A/P B/P ");

    const std::string objs = "QLMSYS.$OBJECTS";
    struct Case {
        const char* what;
        std::function<int()> change;
        const char* after;
    } cases[] = {
        {"an insert run at once", [&]() -> int { return exec(object_row("PARTS", "C", 3)); }, "A/P B/P C/P "},
        {"a prepared update",
         [&]() -> int {
             if (prepare(3, "UPDATE " + objs + " SET $PARAM = 'Q' WHERE $OBJ = ?")) return ca.dbcod;
             Da in(1);
             in.chars(0, "B", 18);
             return run(3, &in);
         },
         "A/P B/Q C/P "},
        {"a delete", [&]() -> int { return exec("DELETE FROM " + objs + " WHERE $OBJ = 'A'"); }, "B/Q C/P "},
        {"a rollback", [&]() -> int { return dbldrw(&ca), ca.dbcod; }, "A/P B/P "},
        {"an insert by another connection after a commit",
         [&]() -> int {
             if (dbldcw(&ca), ca.dbcod) return ca.dbcod;
             return elsewhere({object_row("PARTS", "D", 4)});
         },
         "A/P B/P D/P "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.change(), 0) << sqlerrm();
        EXPECT_EQ(objects("PARTS"), c.after);
        EXPECT_EQ(objects("PARTS"), c.after);
    }
}

// A row of the catalogue written by a trigger of another table is seen as well.
TEST_P(CatalogueAnswers, ARowWrittenByATriggerIsSeen) {
    if (GetParam() != Dialect::Sqlite) GTEST_SKIP() << "the trigger is written for SQLite";
    ASSERT_EQ(exec(object_row("PARTS", "A", 1)), 0) << sqlerrm();
    ASSERT_EQ(
        on_part_list(
            "INSERT INTO \"QLMSYS.$OBJECTS\" (\"$CREATOR\", \"$TABLE\", \"$COID\", \"$COMPID\", "
            "\"$OBJ\", \"$PARAM\", \"$SEQNO\") VALUES ('" +
            env_ + "', 'PARTS', 'CO000001', 'CM000001', 'T', 'P', 2)"),
        "");
    EXPECT_EQ(objects("PARTS"), "A/P ");
    ASSERT_EQ(exec("INSERT INTO " + t("PART_LIST") + " ($COID, $COMPID) VALUES ('X', 'Y')"), 0) << sqlerrm();
    EXPECT_EQ(objects("PARTS"), "A/P T/P ");
}

// Rows of the catalogue taken away all at once by a trigger are seen as gone.
TEST_P(CatalogueAnswers, RowsTakenAwayWholeByATriggerAreSeen) {
    if (GetParam() != Dialect::Sqlite) GTEST_SKIP() << "the trigger is written for SQLite";
    ASSERT_EQ(exec(object_row("PARTS", "A", 1)), 0) << sqlerrm();
    ASSERT_EQ(on_part_list("DELETE FROM \"QLMSYS.$OBJECTS\""), "");
    EXPECT_EQ(objects("PARTS"), "A/P ");
    ASSERT_EQ(exec("INSERT INTO " + t("PART_LIST") + " ($COID, $COMPID) VALUES ('X', 'Y')"), 0)
        << sqlerrm();
    EXPECT_EQ(objects("PARTS"), "");
}

// Two questions whose values differ only in where a zero byte divides them are two questions.
TEST_P(CatalogueAnswers, ValuesWithAZeroByteInsideAreKeptApart) {
    if (GetParam() != Dialect::Sqlite) GTEST_SKIP() << "PostgreSQL takes no zero byte in a text";
    qdb::drv::DbError e;
    ASSERT_EQ(qdb::drv::driver().be->execImmediate(
                  "INSERT INTO \"QLMSYS.$OBJECTS\" (\"$CREATOR\", \"$TABLE\", \"$COID\", "
                  "\"$COMPID\", \"$OBJ\", \"$PARAM\", \"$SEQNO\") VALUES ('Z', '" +
                      env_ + "' || char(0) || 'PARTS', 'C', 'C', 'A', 'P', 1)",
                  e),
              qdb::drv::Rc::Ok)
        << e.message;
    const std::string z(1, '\0');
    EXPECT_EQ(objects_of("Z", env_ + z + "PARTS"), "A/P ");
    EXPECT_EQ(objects_of("Z" + z + env_, "PARTS"), "");
}

INSTANTIATE_TEST_SUITE_P(Backends, CatalogueAnswers, ::testing::Values(Dialect::Sqlite, Dialect::Postgres),
                         dialect_name);

}  // namespace
}  // namespace qdbtest
