// Input values are taken from the caller's area as they stand at each call: a cursor keeps the
// values it was opened with while the caller reuses its area, and a statement run again reads the
// area again, whatever the caller changed in it (values, types, addresses).
#include "host/dbdriver/tests/driver_fixture.h"

namespace qdbtest {
namespace {

using BoundValues = DriverTest;

TEST_P(BoundValues, ACursorKeepsTheValuesItWasOpenedWith) {
    ASSERT_EQ(exec("CREATE TABLE " + t("T") + " (K INTEGER NOT NULL, S CHAR(8))"), 0) << sqlerrm();
    ASSERT_EQ(exec("INSERT INTO " + t("T") + " (K, S) VALUES (1, 'A'), (2, 'B'), (3, 'A')"), 0) << sqlerrm();
    ASSERT_EQ(prepare(1, "SELECT K FROM " + t("T") + " WHERE S = ? ORDER BY K"), 0) << sqlerrm();
    Da out(1);
    out.type(0, qdb::kInteger + 1, 4);
    std::vector<int> got;
    {
        Da in(1);
        in.chars(0, "A", 8);
        ASSERT_EQ(open(1, &in), 0) << sqlerrm();
        in.chars(0, "B", 8);  // the caller reuses its area at once
        std::memset(in.data(0), 0xFF, Da::kData);
    }  // and frees it
    while (fetch(1, out) == 0) got.push_back(std::int32_t(host::load_be32(out.data(0))));
    EXPECT_EQ(ca.dbcod, 430);
    EXPECT_EQ(got, (std::vector<int>{1, 3}));
    EXPECT_EQ(close(1), 0);
}

TEST_P(BoundValues, AStatementRunAgainReadsTheAreaAgain) {
    ASSERT_EQ(exec("CREATE TABLE " + t("T") + " (K INTEGER NOT NULL, S VARCHAR(8))"), 0) << sqlerrm();
    ASSERT_EQ(prepare(2, "INSERT INTO " + t("T") + " (K, S) VALUES (?, ?)"), 0) << sqlerrm();
    Da in(2), other(2);
    in.i32(0, 1), in.varchar(1, "one", 8);
    ASSERT_EQ(run(2, &in), 0) << sqlerrm();
    in.i32(0, 2), in.varchar(1, "two", 8);  // new values in the same places
    ASSERT_EQ(run(2, &in), 0) << sqlerrm();
    in.chars(0, "3", 4), in.null(1, qdb::kVarchar + 1, 8);  // other types, a null
    ASSERT_EQ(run(2, &in), 0) << sqlerrm();
    other.i16(0, 4), other.chars(1, "four", 4);  // another area
    ASSERT_EQ(run(2, &other), 0) << sqlerrm();
    in.type(0, qdb::kSmallint + 1, 2);
    in.get()->var[0].sqldata = other.var(0).sqldata;  // an entry pointed elsewhere
    in.varchar(1, "five", 8);
    host::store_be16(other.data(0), 5);
    ASSERT_EQ(run(2, &in), 0) << sqlerrm();
    in.get()->sqld = 3;  // more entries than the area holds
    EXPECT_EQ(run(2, &in), 410);
    EXPECT_EQ(ca.sqlca.sqlcode, -822);

    ASSERT_EQ(prepare(1, "SELECT K, S FROM " + t("T") + " ORDER BY K"), 0) << sqlerrm();
    ASSERT_EQ(open(1), 0) << sqlerrm();
    Da out(2);
    out.type(0, qdb::kInteger + 1, 4);
    out.type(1, qdb::kVarchar + 1, 8);
    const char* want[] = {"one", "two", nullptr, "four", "five"};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(fetch(1, out), 0) << sqlerrm();
        EXPECT_EQ(std::int32_t(host::load_be32(out.data(0))), k);
        if (want[k - 1]) EXPECT_EQ(out.vtext(1), want[k - 1]);
        else EXPECT_EQ(out.ind(1), -1);
    }
    EXPECT_EQ(fetch(1, out), 430);
    EXPECT_EQ(close(1), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, BoundValues, ::testing::Values(Dialect::Sqlite, Dialect::Postgres), dialect_name);

}  // namespace
}  // namespace qdbtest
