// The columns of one stored row by its identifier, extracted through a memory stream, and of a row
// held in labels; on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/journal/journal.h"
#include "pdqryobj/tests/host_session.h"
#include "pdstream/pdstream.h"
#include "pdstream/tests/written_stream.h"
#include "pdstream/tests/object_dictionary.h"

namespace {

using pdqtest::pad;

const host::Bound<decltype(::dmuqcp)> dmuqcp{"PDSTREAM", "DMUQCP"};
const host::Bound<decltype(::dmuqat)> dmuqat{"PDSTREAM", "DMUQAT"};
using pdstest::dmlbre;
const host::Bound<int()> component_dmtkin{"PDSTREAM", "DMTKIN"};
const host::Bound<int(const char*, const char*, const char*, const char*, char*, int*, std::size_t, std::size_t,
                      std::size_t, std::size_t, std::size_t)>
    dmugid{"PDSQLCOR", "DMUGID"};

// Identifiers with a quote: values of the clause, never part of its text.
const std::string kCoid = "OB'J0001", kCompid = "C'1     ";
constexpr int kWide = 60;

class ComponentQueries : public pdqtest::HostSession {
  protected:
    void SetUp() override {
        std::string wide = "CREATE TABLE &ENV.WIDE ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL";
        for (int i = 3; i <= kWide; ++i) wide += ", C" + std::to_string(i) + " INTEGER";
        const std::string dictionary =
            pdstest::object_dictionary("NOTETYPE", {{"NOTES", "NOTECOMP"}, {"WIDE", "WIDECOMP"}}, true);
        open("CREATE TABLE &ENV.NOTES ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_TEXT VARCHAR(20), "
             "N INTEGER, S_CODE CHAR(4));\n" +
             wide + ");\n" + dictionary);
        if (IsSkipped() || HasFatalFailure()) return;
        // Straight through the driver: the identifiers' quotes are the test's subject, not the executor's.
        auto& d = qdb::drv::driver();
        const bool pg = GetParam() == qdbtest::Dialect::Postgres;
        const auto name = [&](const char* t) {
            return pg ? "\"" + env_ + "\".\"" + t + "\"" : "\"" + env_ + "." + t + "\"";
        };
        for (const std::string& insert :
             {"INSERT INTO " + name("NOTES") + " (\"$COID\", \"$COMPID\", \"S_TEXT\", \"N\") VALUES ('OB''J0001', "
              "'C''1     ', 'it''s', 42)",
              "INSERT INTO " + name("WIDE") + " (\"$COID\", \"$COMPID\", \"C3\") VALUES ('OB''J0001', 'C''1     ', 7)"}) {
            qdb::drv::DbError e;
            ASSERT_EQ(d.be->execImmediate(insert, e), qdb::drv::Rc::Ok) << e.message;
        }
        ASSERT_EQ(exec("COMMIT WORK"), 0);
        // The toolkit started afresh: the identifiers of earlier tables leave the store room.
        pdstest::dmtkof();
        component_dmtkin();
    }
    std::string rowid(const std::string& table, const std::string& coid = kCoid) {
        char id[42];
        int ier = 0;
        EXPECT_EQ(dmugid(coid.data(), kCompid.data(), env8_.data(), pad(table, 18).data(), id, &ier, 8, 8, 8, 18, 42),
                  0)
            << ier;
        return std::string(id, 42);
    }
    struct Columns {
        int result = -1, ier = -1, count = -1;
        std::vector<std::string> names, values;
        std::vector<int> types, lengths, indicators;
    };
    static Columns answer(int capacity) {
        Columns c;
        const std::size_t n = std::size_t(std::max(capacity, 1));
        c.names.assign(1, std::string(30 * n, '?'));
        c.values.assign(1, std::string(256 * n, '?'));
        c.types.assign(n, -1);
        c.lengths.assign(2 * n, -1);  // name lengths, then value lengths
        c.indicators.assign(n, -1);
        return c;
    }
    // The flat outputs cut into one entry per column.
    static void split(Columns& c) {
        const std::string names = c.names[0], values = c.values[0];
        c.names.clear();
        c.values.clear();
        for (int i = 0; i < c.count; ++i) {
            c.names.push_back(std::string(host::rtrim(names.substr(std::size_t(i) * 30, 30))));
            c.values.push_back(values.substr(std::size_t(i) * 256, std::size_t(std::max(c.lengths[c.indicators.size() + i], 0))));
        }
    }
    Columns query(const std::string& id, int capacity) {
        Columns c = answer(capacity);
        c.result = dmuqcp(id.data(), &capacity, &c.count, c.names[0].data(), c.lengths.data(), c.values[0].data(),
                          c.types.data(), c.lengths.data() + c.indicators.size(), c.indicators.data(), &c.ier, 42, 30,
                          256);
        if (c.result == 0) split(c);
        return c;
    }
    // None of the three work labels is left.
    static void no_work_labels() {
        for (const char* part : {"TMP1", "TMP2", "TMP3"}) {
            const std::string name = std::string(":0") + part + "DMUQCP_LABELF";
            int len = 0, address = 0, ier = 0;
            char kind[57];
            EXPECT_EQ(dmlbre(name.data(), &len, kind, &address, &ier, 19, 57), 1) << name;
        }
        guerjo();
    }
};

TEST_P(ComponentQueries, EveryColumnOfTheIdentifiedRow) {
    const Columns c = query(rowid("NOTES"), 10);
    ASSERT_EQ(c.result, 0) << c.ier;
    EXPECT_EQ(c.names, (std::vector<std::string>{"$COID", "$COMPID", "S_TEXT", "N", "S_CODE"}));
    EXPECT_EQ(std::vector<int>(c.types.begin(), c.types.begin() + 5), (std::vector<int>{452, 452, 449, 497, 453}));
    EXPECT_EQ(c.values[0], kCoid);
    EXPECT_EQ(c.values[1], "C'1");
    // A varying text comes with its 2-byte length, cut to its column's declared length.
    EXPECT_EQ(c.values[2], std::string("\0\x04it's", 6) + std::string(14, '\0'));
    EXPECT_EQ(c.values[3], std::string("\0\0\0\x2a", 4));
    // The null code column: its indicator says so.
    EXPECT_LT(c.indicators[4], 0);
    EXPECT_EQ(c.indicators[0], 0);
    no_work_labels();
}

TEST_P(ComponentQueries, RefusedAndFailedQueriesLeaveNoLabel) {
    struct Case {
        const char* what;
        std::string id;
        int capacity, ier;
    };
    const Case cases[] = {
        {"capacity 0", rowid("NOTES"), 0, 16130},
        {"no such row", rowid("NOTES", "NOSUCHID"), 5, 16176},
        // The listing stops at 50 names; the 51st column is then not among them.
        {"60 columns, capacity 50", rowid("WIDE"), 50, 23430},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Columns got = query(c.id, c.capacity);
        EXPECT_EQ(got.result, 1);
        EXPECT_EQ(got.ier, c.ier);
        no_work_labels();
    }
    // Room for all 60: the located lengths go to an allocated array, which the host may refuse.
    host::journal::reset();
    host::journal::record(true);
    const Columns wide = query(rowid("WIDE"), kWide);
    const int allocations = host::journal::count("ALTES");
    host::journal::reset();
    ASSERT_EQ(wide.result, 0) << wide.ier;
    EXPECT_EQ(wide.count, kWide);
    EXPECT_EQ(wide.names.back(), "C60");
    EXPECT_EQ(wide.values[2], std::string("\0\0\0\x07", 4));
    // The last allocation of the query is that array's.
    host::journal::fail("ALTES", 36, allocations);
    const Columns refused = query(rowid("WIDE"), kWide);
    host::journal::reset();
    EXPECT_EQ(refused.result, 1);
    EXPECT_EQ(refused.ier, 16263);
    no_work_labels();
}

// A row held in labels: the row asked for must be one of the data label's.
TEST_P(ComponentQueries, TheColumnsOfARowHeldInLabels) {
    const std::string data = pad(":0QDATA", 19), sqlda = pad(":0QSQLDA", 19);
    std::string names = pad("S_NAME", 30) + pad("N", 30), values = pad("WHEEL", 16) + pad("7", 16);
    int lengths[] = {5, 1}, indicators[] = {0, 0}, types[] = {452, 496}, ier = 0;
    const int two = 2;
    ASSERT_EQ(pdstest::dmdati(&two, names.data(), values.data(), lengths, indicators, types, data.data(), sqlda.data(),
                              &ier, 30, 16, 19, 19),
              0)
        << ier;
    for (const int component : {1, 0, 2}) {
        SCOPED_TRACE(component);
        Columns c = answer(5);
        const int capacity = 5;
        c.result = dmuqat(sqlda.data(), data.data(), &capacity, &component, &c.count, c.names[0].data(),
                          c.lengths.data(), c.values[0].data(), c.types.data(), c.lengths.data() + 5,
                          c.indicators.data(), &c.ier, 19, 19, 30, 256);
        if (component != 1) {
            EXPECT_EQ(c.result, 1);
            EXPECT_EQ(c.ier, component == 0 ? 16130 : pdstream::kNoComponent);
            continue;
        }
        ASSERT_EQ(c.result, 0) << c.ier;
        split(c);
        EXPECT_EQ(c.names, (std::vector<std::string>{"S_NAME", "N"}));
        EXPECT_EQ(c.values, (std::vector<std::string>{"WHEEL", std::string("\0\0\0\x07", 4)}));
    }
    pdstest::dmlbde(data.data(), &ier, 19);
    pdstest::dmlbde(sqlda.data(), &ier, 19);
}

INSTANTIATE_TEST_SUITE_P(Backends, ComponentQueries,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
