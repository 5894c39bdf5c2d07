// The result columns of a select described, and rows tested by their identifiers, on a real
// database (SQLite, and PostgreSQL beside the private server of scripts/pg).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/dbdriver/driver.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/journal/journal.h"
#include "pdsqlcor/tests/front_end_state.h"
#include "pdqryobj/tests/module_areas.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

const host::Bound<int(const char*, const char*, int*, int*, std::size_t, std::size_t)> dmdesc{"PDQRYOBJ", "DMDESC"};
const host::Bound<int(const char*, const char*, const char*, int*, int*, std::size_t, std::size_t, std::size_t)> dmdese{
    "PDQRYOBJ", "DMDESE"};
const host::Bound<int(const char*, const char*, const char*, void*, int*, std::size_t, std::size_t, std::size_t)>
    dmcrib{"PDQRYOBJ", "DMCRIB"};

std::string fixedRowExistence(const std::string& s, std::size_t n) {
    return (s + std::string(n, ' ')).substr(0, n);
}

// The identifier literal of an identifier of eight characters.
std::string literal(const std::string& id) {
    static const char* hex = "0123456789ABCDEF";
    std::string s = "X'";
    for (unsigned char c : id) s += {hex[c >> 4], hex[c & 15]};
    return s + "'";
}

class RowExistence : public qdbtest::Connected {
protected:
    void SetUp() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        host::journal::reset();
        QDB_CONNECT(
            "CREATE TABLE &ENV.OBJS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, K INTEGER);\n"
            "INSERT INTO &ENV.OBJS VALUES ('C0000001', 'P0000001', 1);\n"
            "INSERT INTO &ENV.OBJS VALUES ('C0000001', 'P0000002', 2);\n"
            "INSERT INTO &ENV.OBJS VALUES ('C0000001', 'P0000003', 3);\n"
            "INSERT INTO &ENV.OBJS VALUES ('C0000002', 'P0000001', 4);\n");
        set_global("$VIEWS_OBJS", t("OBJS"));
    }
    void TearDown() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        host::journal::reset();
        qdbtest::Connected::TearDown();
    }
    // DMDESC with an empty compid, else DMDESE.
    // The table of the environment, or the view a macro names.
    int exists(const std::string& coid, const std::string& compid = "", const std::string& table = "OBJS") {
        const std::string q =
            fixedRowExistence(table.starts_with("&") ? table : env_ + "." + table, 27);
        found = -1;
        if (compid.empty()) return dmdesc(q.data(), coid.data(), &found, &ier, 27, coid.size());
        return dmdese(q.data(), coid.data(), compid.data(), &found, &ier, 27, coid.size(), compid.size());
    }
    int describe(const std::string& select) {
        const std::string e = fixedRowExistence(env_, 8), tb = fixedRowExistence("OBJS", 18);
        return dmcrib(e.data(), tb.data(), select.data(), &pair, &ier, 8, 18, select.size());
    }
    int found = -1, ier = -1;
    pdsql::ErrorPair pair{};
};

TEST_P(RowExistence, RowsOfAnIdentifierOrAPair) {
    struct Case {
        const char* coid;
        const char* compid;  // "": the identifier alone
        int found;
    };
    for (const Case& c : {Case{"C0000001", "", 1}, Case{"C0000002", "", 1}, Case{"C0000003", "", 0},
                          Case{"C0000001", "P0000002", 1}, Case{"C0000002", "P0000002", 0},
                          Case{"C0000009", "P0000001", 0}}) {
        SCOPED_TRACE(std::string(c.coid) + "/" + c.compid);
        for (const char* table : {"OBJS", "&$VIEWS_OBJS"}) {
            SCOPED_TRACE(table);
            ASSERT_EQ(exists(literal(c.coid), *c.compid ? literal(c.compid) : "", table), 0) << ier;
            EXPECT_EQ(ier, 0);
            EXPECT_EQ(found, c.found);
        }
    }
}

TEST_P(RowExistence, NamesAndLiteralsThatAreNoneAreRefused) {
    struct Case {
        std::string table, coid, compid;
    };
    const std::string good = literal("C0000001");
    for (const Case& c : {Case{"OBJS;", good, ""}, Case{"OBJS X", good, ""}, Case{"&$VIEWS_OBJS;--", good, ""}, Case{"OBJS", "X'43' OR 1=1 --    ", ""},
                          Case{"OBJS", "'C0000001'         ", ""}, Case{"OBJS", good, "X'50303030303030' --"},
                          Case{"OBJS", good, "X'503030303030303G'"}}) {
        SCOPED_TRACE(c.table + " " + c.coid + " " + c.compid);
        EXPECT_EQ(exists(c.coid, c.compid, c.table), 1);
        EXPECT_EQ(ier, 16410);
        EXPECT_EQ(found, 0);
    }
}

TEST_P(RowExistence, AFailingStatementLeavesNoCursor) {
    const std::string coid = literal("C0000001"), compid = literal("P0000001");
    using qdb::drv::Step;
    // The database refuses the select at a step; the describe meets its descriptor gone and the
    // close a cursor closed already, which the front end itself refuses.
    struct Case {
        const char* statement;
        std::optional<Step> refused;
        int ier;
    };
    for (const Case& c : {Case{"DECLARE CURS2", Step::Prepare, 410}, Case{"OPEN CURS2", Step::Run, 410},
                          Case{"FETCH CURS2", Step::Fetch, 410}, Case{"DESCRIBE CURS2", {}, 840},
                          Case{"CLOSE CURS2", {}, 948}}) {
        SCOPED_TRACE(c.statement);
        bool hit = false;
        if (c.refused) {
            qdb::drv::refuse_statements({.match = "$COMPID= " + compid, .step = *c.refused, .times = 1});
        } else {
            pdtest::tap("dbexec").before = [&](std::string_view s) {
                if (hit || !s.starts_with(c.statement)) return;
                hit = true;
                EXPECT_EQ(s.starts_with("DESCRIBE") ? pdtest::front::drop_label("SQLDA2")
                                                    : pdtest::front::exec("CLOSE CURS2;"),
                          0);
            };
        }
        pdtest::tap("dbexec").texts.clear();
        EXPECT_EQ(exists(coid, compid), 1);
        const std::vector<std::string> ran = pdtest::tap("dbexec").texts;
        pdtest::clear_taps();
        if (c.refused) hit = qdb::drv::refuse_none() == 1;
        EXPECT_TRUE(hit);
        EXPECT_TRUE(pdtest::front::only_cleanup_after(ran, c.statement));
        EXPECT_EQ(ier, c.ier);
        ASSERT_EQ(exists(coid, compid), 0) << ier;
        EXPECT_EQ(found, 1);
    }
}

TEST_P(RowExistence, SelectColumnsDescribed) {
    char before[8];
    int e = 0;
    dmcqow(before, &e, 8);
    ASSERT_EQ(describe("SELECT K,$COMPID FROM &$VIEWS_OBJS WHERE K>1"), 0) << ier;
    const qdb::Sqlda* da = pdqrytest::column_area();
    ASSERT_EQ(da->sqld, 2);
    EXPECT_EQ(std::string(da->var[0].name, std::size_t(std::int16_t(da->var[0].namelen))), "K");
    EXPECT_EQ(da->var[0].sqltype & ~1, 496);
    EXPECT_EQ(std::string(da->var[1].name, std::size_t(std::int16_t(da->var[1].namelen))), "$COMPID");
    EXPECT_EQ(da->var[1].sqllen, 8);
    char after[8];
    dmcqow(after, &e, 8);
    EXPECT_EQ(std::string(after, 8), std::string(before, 8));  // the environment is given back

    // 4071 characters are taken: what stands after them is not part of the select.
    const std::string head = "SELECT K FROM &$VIEWS_OBJS";
    const std::string exact = head + std::string(4071 - head.size(), ' ');
    ASSERT_EQ(describe(exact + "WHERE"), 0) << ier;
    EXPECT_EQ(pdqrytest::column_area()->sqld, 1);
}

TEST_P(RowExistence, DescriptionFailures) {
    const std::string select = "SELECT K FROM &$VIEWS_OBJS";
    for (const char* routine : {"DMOWTB", "DMCCEV", "DMCREV"}) {
        SCOPED_TRACE(routine);
        host::journal::fail(routine, 777);
        EXPECT_EQ(describe(select), 1);
        host::journal::reset();
        EXPECT_EQ(ier, 777);
        ASSERT_EQ(describe(select), 0) << ier;
    }
    // The database refuses the select; the describe meets its descriptor gone; the descriptor
    // finds no room in the label table; the purge finds the cursor purged already.
    struct Case {
        const char* statement;
        int ier;
    };
    for (const Case& c : {Case{"DECLARE CURS1", 410}, Case{"DESCRIBE CURS1", 840}, Case{"SQDA1", 855},
                          Case{"PURGE CURS1", 944}}) {
        SCOPED_TRACE(c.statement);
        const std::string_view st(c.statement);
        bool hit = false;
        std::optional<pdtest::front::FullLabelTable> full;
        if (st.starts_with("DECLARE")) {
            qdb::drv::refuse_statements({.match = "SELECT K FROM", .step = qdb::drv::Step::Prepare, .times = 1});
        } else if (st.starts_with("SQDA1")) {
            ASSERT_EQ(pdtest::front::drop_label("SQDA1"), 0);
            full.emplace();
            ASSERT_TRUE(full->full());
            hit = true;
        } else {
            pdtest::tap("dbexec").before = [&](std::string_view s) {
                if (hit || !s.starts_with(st)) return;
                hit = true;
                EXPECT_EQ(st.starts_with("DESCRIBE") ? pdtest::front::drop_label("SQDA1")
                                                     : pdtest::front::exec("PURGE CURS1;"),
                          0);
            };
        }
        pdtest::tap("dbexec").texts.clear();
        EXPECT_EQ(describe(select), 1);
        const std::vector<std::string> ran = pdtest::tap("dbexec").texts;
        pdtest::clear_taps();
        full.reset();
        if (!hit) hit = qdb::drv::refuse_none() == 1;
        EXPECT_TRUE(hit);
        // After the registration, only the clean-up's purge.
        EXPECT_TRUE(pdtest::front::only_cleanup_after(ran, st.starts_with("SQDA1") ? "DECLARE CURS1" : c.statement));
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(pair.detail.dbcod, c.ier);
        ASSERT_EQ(describe(select), 0) << ier;
    }
    // A select that is none.
    EXPECT_EQ(describe("SELECT FROM WHERE"), 1);
    EXPECT_NE(ier, 0);
    ASSERT_EQ(describe(select), 0) << ier;
}

INSTANTIATE_TEST_SUITE_P(Backends, RowExistence, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
