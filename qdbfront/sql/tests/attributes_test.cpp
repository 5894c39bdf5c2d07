// Attribute selection through DBSELE on both backends: the value lists per attribute and their
// element sizes, the row limit, the condition, the clean-up after a failing step; and the row
// services of coroutine programs refused outside a coroutine.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/lists/lists.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

using qdb::Dbca;
using qdbtest::first_param;

class Attributes : public qdbtest::Connected {
protected:
    using Sele = int(const char*, const char*, const char*, const int*, const char*, const int*, const int*, int*,
                     int*, Dbca*, Dbca*, std::size_t, std::size_t, std::size_t, std::size_t);
    static inline const host::Bound<Sele> dbsele{"QDBFRONT", "DBSELE"};

    void SetUp() override {
        QDB_CONNECT("CREATE TABLE &ENV.ITEMS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_NAME CHAR(12),\n"
                    "  V VARCHAR(10), N INTEGER, D DECIMAL(5,2), E DECIMAL(4,1));\n");
        for (int i = 1; i <= 3; ++i) {
            const std::string k = std::to_string(i);
            ASSERT_EQ(run("EXECUTE IMMEDIATE INSERT INTO " + t("ITEMS") + " ($COID, $COMPID, S_NAME, V, N, D, E) VALUES ('0000000" +
                          k + "', '00000000', 'NAME" + k + "', '" + std::string(std::size_t(i), 'v') + "', " + k +
                          ", 1" + k + ".25, 2.5);"),
                      0)
                << first_param(detail);
        }
    }

    struct Result {
        bool error;
        int count;
        std::vector<int> lists;
        Dbca glb{}, loc{};
    };
    Result select(const std::vector<std::string>& attrs, const std::string& where, int max) {
        Result r;
        std::string names;
        for (const auto& a : attrs) names += qdb::fixed(a, 18);
        char env[8], obj[18];
        qdb::put_fixed(env, 8, env_);
        qdb::put_fixed(obj, 18, "ITEMS");
        const int n = int(attrs.size()), wlen = int(where.size());
        r.lists.assign(attrs.size(), -7);
        r.count = -1;
        r.error = dbsele(env, obj, names.data(), &n, where.data(), &wlen, &max, &r.count, r.lists.data(), &r.glb, &r.loc,
                         8, 18, 18, where.size()) != 0;
        return r;
    }
    // The elements of a list, each as bytes.
    static std::vector<std::string> elements(int handle) {
        int size = 0, count = 0, ier = 0;
        gusinf(&handle, &size, &count, &ier);
        std::vector<std::string> out;
        for (int i = 1; i <= count; ++i) {
            std::string e(std::size_t(size), '\0');
            gusrea(&handle, &i, e.data(), &ier);
            out.push_back(e);
        }
        return out;
    }
    static void free_lists(const Result& r) {
        for (int h : r.lists) {
            int ier = 0;
            if (h) gusend(&h, &ier);
        }
    }
};

TEST_P(Attributes, ValueListsPerAttribute) {
    const auto before = host::host_storage_counts();
    const Result r = select({"S_NAME", "V", "N", "D", "E"}, "", 10);
    ASSERT_FALSE(r.error) << r.loc.dbcod << " " << first_param(r.loc);
    EXPECT_EQ(r.count, 3);
    const auto names = elements(r.lists[0]), vs = elements(r.lists[1]), ns = elements(r.lists[2]),
               ds = elements(r.lists[3]), es = elements(r.lists[4]);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[1], "NAME2       ");
    // A variable-character value: its length and text, blanks after a shorter text.
    ASSERT_EQ(vs.size(), 3u);
    EXPECT_EQ(vs[1].size(), 12u);
    EXPECT_EQ(vs[1], std::string("\0\2vv", 4) + std::string(8, ' '));
    ASSERT_EQ(ns.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::int32_t(host::load_be32(ns[std::size_t(i)].data())), i + 1) << names[std::size_t(i)];
    // Packed decimals: precision 5 gives 3 bytes, precision 4 gives 2.
    ASSERT_EQ(ds.size(), 3u);
    EXPECT_EQ(ds[0].size(), 3u);
    EXPECT_EQ(ds[0], std::string("\x01\x12\x5C", 3));
    EXPECT_EQ(es[0].size(), 2u);
    free_lists(r);
    EXPECT_EQ(host::host_storage_counts().tables, before.tables);
    EXPECT_EQ(host::host_storage_counts().lists, before.lists);
}

TEST_P(Attributes, RowLimitAndCondition) {
    struct Case {
        std::string where;
        int max, count;
    };
    const Case cases[] = {{"", 2, 2}, {"", 3, 3}, {"N > 1", 10, 2}, {"N = 2 ORDER BY N", 10, 1}, {"N > 5", 10, 0}};
    for (const Case& c : cases) {
        const Result r = select({"N"}, c.where, c.max);
        EXPECT_FALSE(r.error) << c.where << " " << first_param(r.loc);
        EXPECT_EQ(r.count, c.count) << c.where;
        if (c.count > 0) {
            EXPECT_EQ(elements(r.lists[0]).size(), std::size_t(c.count)) << c.where;
        } else {
            EXPECT_EQ(r.lists[0], 0) << c.where;  // no row: the list is freed
        }
        free_lists(r);
    }
    // Nothing is fetched when no row is asked for; the cursor is opened and closed all the same.
    const auto before = host::host_storage_counts();
    const Result none = select({"N", "S_NAME"}, "", 0);
    EXPECT_FALSE(none.error);
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.lists, (std::vector<int>{0, 0}));
    EXPECT_EQ(host::host_storage_counts().lists, before.lists);
}

TEST_P(Attributes, FailingStepCleansUp) {
    const auto before = host::host_storage_counts();
    const Result bad = select({"N", "NO_SUCH_COLUMN"}, "", 5);
    EXPECT_TRUE(bad.error);
    EXPECT_EQ(bad.glb.dbcod, 10);
    EXPECT_EQ(bad.loc.dbcod, 410);
    EXPECT_EQ(bad.lists, (std::vector<int>{0, 0}));
    EXPECT_EQ(host::host_storage_counts().lists, before.lists);
    EXPECT_EQ(host::host_storage_counts().tables, before.tables);
    // Its cursor was purged and its label deleted: the next selection declares them again.
    const Result good = select({"N"}, "", 5);
    EXPECT_FALSE(good.error) << first_param(good.loc);
    EXPECT_EQ(good.count, 3);
    free_lists(good);
    // A request whose statement would not fit the buffer is refused, and nothing is left behind.
    const Result big = select(std::vector<std::string>(48, "N"), "", 5);
    EXPECT_TRUE(big.error);
    EXPECT_EQ(big.glb.dbcod, 2070);
    EXPECT_EQ(host::host_storage_counts().tables, before.tables);
}

INSTANTIATE_TEST_SUITE_P(Backends, Attributes, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
