// The generic query on a real database (SQLite, and PostgreSQL beside the private server of
// scripts/pg): rows pushed column by column on the two stacks, date criteria as host variables,
// the widest result the descriptor areas take, refused arguments and every failing host call and
// statement, each leaving no work table and no cursor behind.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/dbdriver/driver.h"
#include "host/dmhost/dmhost.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "pdsqlcor/areas.h"
#include "pdqryobj/tests/module_areas.h"
#include "pdsqlcor/tests/global_pool.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

using Quer = int(const char*, const char*, const int*, const int*, const int*, const char*, const char*, const int*,
                 const int*, const int*, const int*, char*, int*, int*, void*, int*, std::size_t, std::size_t,
                 std::size_t, std::size_t, std::size_t);
const host::Bound<Quer> dmquer{"PDQRYOBJ", "DMQUER"};

const host::Bound<int(const char*, qdb::Dbca*, qdb::Dbca*, std::size_t)> layer_exec{"QDBFRONT", "DBEXEC"};
const host::Bound<int(const char*, void*, const int*, qdb::Dbca*, std::size_t)> layer_dblabw{"QDBFRONT", "DBLABW"};
const host::Bound<int(const char*, qdb::Dbca*, std::size_t)> layer_dblabd{"QDBFRONT", "DBLABD"};

constexpr int kEnvNumber = 3;

std::string fixedGenericQuery(const std::string& s, std::size_t n) {
    return (s + std::string(n, ' ')).substr(0, n);
}

struct Criterion {
    std::string value;
    int type, length;
};

struct Column {
    std::string name;
    int type, length;
};

struct Outcome {
    int result = -1, ier = -1, rows = -1, length = -1;
    std::string statement;
    std::vector<std::string> values, indicators;  // the two stacks, bottom first
};

class GenericQuery : public qdbtest::Connected {
protected:
    void SetUp() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        host::journal::reset();
        host::dm::reset();
        QDB_CONNECT(
            "CREATE TABLE &ENV.ITEMS (K INTEGER NOT NULL, NAME VARCHAR(20), MADE DATE, NOTE CHAR(8));\n"
            "INSERT INTO &ENV.ITEMS VALUES (1, 'O''Brien', '2020-01-05', 'first');\n"
            "INSERT INTO &ENV.ITEMS VALUES (2, '$NAME', '2021-06-01', NULL);\n"
            "INSERT INTO &ENV.ITEMS VALUES (3, 'plain', '2022-03-03', 'third');\n");
        // The view macros outlive a session: each test's names its own environment's tables.
        for (const char* table : {"ITEMS", "WIDE"}) set_global(std::string("$VIEWS_") + table, t(table));
    }
    void TearDown() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        // A failed query leaves its error pending for the caller.
        guerjo();
        // The view macros outlive the session: the next test's tables of these names are its own.
        for (const char* table : {"ITEMS", "WIDE", "PRICES"})
            pdtest::GlobalPool::forget(std::string("$VIEWS_") + table);
        host::journal::reset();
        host::dm::reset();
        qdbtest::Connected::TearDown();
    }

    Outcome query(const std::string& text, const std::vector<Criterion>& criteria, const std::vector<Column>& columns,
                  const std::string& table = "ITEMS") {
        const int n1 = int(criteria.size()), n2 = int(columns.size());
        std::string names, values;
        std::vector<int> ctypes, clens, rtypes, rlens;
        for (const Criterion& c : criteria) {
            values += fixedGenericQuery(c.value, 512);
            ctypes.push_back(c.type);
            clens.push_back(c.length);
        }
        for (const Column& c : columns) {
            names += fixedGenericQuery(c.name, 18);
            rtypes.push_back(c.type);
            rlens.push_back(c.length);
        }
        // One element at least, so that no argument is a null pointer.
        names.resize(std::max<std::size_t>(names.size(), 18), ' ');
        values.resize(std::max<std::size_t>(values.size(), 512), ' ');
        for (auto* v : {&ctypes, &clens, &rtypes, &rlens}) v->resize(std::max<std::size_t>(v->size(), 1));
        std::string buffer = fixedGenericQuery(text, 4096);
        Outcome o;
        o.length = int(text.size());
        const std::string e = fixedGenericQuery(env_, 8), t = fixedGenericQuery(table, 18);
        host::dm::reset();
        o.result = dmquer(e.data(), t.data(), &kEnvNumber, &n1, &n2, names.data(), values.data(), ctypes.data(),
                          clens.data(), rtypes.data(), rlens.data(), buffer.data(), &o.length, &o.rows, &pair, &o.ier,
                          8, 18, 18, 512, 4096);
        o.statement = buffer.substr(0, std::size_t(std::max(o.length, 0)));
        o.values = host::dm::stack(kEnvNumber, "PILE512");
        o.indicators = host::dm::stack(kEnvNumber, "PILE1");
        return o;
    }

    // The integer, character and date columns of ITEMS, in that order.
    static std::vector<Column> key_note_made() {
        return {{"K", 496, 4}, {"NOTE", 453, 8}, {"MADE", 385, 10}};
    }
    static int integer(const std::string& element) { return int(host::load_be32(element.data())); }
    static int indicator(const std::string& element) { return std::int16_t(host::load_be16(element.data())); }

    pdsql::ErrorPair pair{};
};

TEST_P(GenericQuery, RowsLandOnTheStacksColumnByColumn) {
    struct Case {
        const char* label;
        std::string text;
        std::vector<Criterion> criteria;
        std::vector<int> keys;
    };
    const std::vector<Case> cases = {
        {"no criterion", "SELECT K,NOTE,MADE FROM &$VIEWS_ITEMS ORDER BY K ;;", {}, {1, 2, 3}},
        {"one date criterion", "SELECT K,NOTE,MADE FROM &$VIEWS_ITEMS WHERE MADE>=? ORDER BY K ;;",
         {{"2021-01-01", 384, 10}}, {2, 3}},
        // The date stands third among literals that the text carries itself.
        {"mixed criteria", "SELECT K,NOTE,MADE FROM &$VIEWS_ITEMS WHERE K>1 AND NAME='plain' AND MADE<? ;;",
         {{"1", 496, 4}, {"'plain'", 448, 20}, {"2023-01-01", 384, 10}}, {3}},
        {"two dates", "SELECT K,NOTE,MADE FROM &$VIEWS_ITEMS WHERE MADE>? AND MADE<? ;;",
         {{"2020-01-05", 384, 10}, {"2022-03-03", 384, 10}}, {2}},
        {"no row", "SELECT K,NOTE,MADE FROM &$VIEWS_ITEMS WHERE MADE>? ;;", {{"2030-01-01", 384, 10}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Outcome o = query(c.text, c.criteria, key_note_made());
        ASSERT_EQ(o.result, 0) << o.ier;
        EXPECT_EQ(o.ier, 0);
        EXPECT_EQ(o.rows, int(c.keys.size()));
        EXPECT_EQ(o.statement, "DECLARE CURS1 CURSOR FOR  " + c.text);
        // The input descriptor holds the date criteria alone, in their order.
        const qdb::Sqlda* in = pdqrytest::column_area();
        int dates = 0;
        for (const Criterion& k : c.criteria) {
            const int base = k.type & ~1;
            if (base != 384 && base != 388 && base != 392) continue;
            EXPECT_EQ(in->var[dates].sqltype, k.type);
            EXPECT_EQ(in->var[dates].sqllen, k.length);
            ++dates;
        }
        EXPECT_EQ(in->sqld, dates);
        EXPECT_EQ(in->sqln, dates);
        // The output descriptor names each column by its 18 characters and their length without
        // the blanks.
        const qdb::Sqlda* out = pdqrytest::fetch_area();
        ASSERT_EQ(out->sqld, 3);
        for (int j = 0; j < 3; ++j) {
            const std::string name = key_note_made()[std::size_t(j)].name;
            EXPECT_EQ(out->var[j].namelen, int(name.size())) << name;
            EXPECT_EQ(std::string(out->var[j].name, 18), fixedGenericQuery(name, 18));
        }
        ASSERT_EQ(o.values.size(), 3 * c.keys.size());
        ASSERT_EQ(o.indicators.size(), 3 * c.keys.size());
        for (std::size_t r = 0; r < c.keys.size(); ++r) {
            const std::string* v = &o.values[3 * r];
            const std::string* ind = &o.indicators[3 * r];
            EXPECT_EQ(integer(v[0]), c.keys[r]);
            EXPECT_EQ(indicator(ind[0]), 0);
            // The rest of the element is the fetch buffer unchanged.
            EXPECT_EQ(ind[0].substr(2), v[0].substr(2));
            const bool null_note = c.keys[r] == 2;
            EXPECT_EQ(indicator(ind[1]), null_note ? -1 : 0);
            if (!null_note) {
                EXPECT_EQ(v[1].substr(0, 8), c.keys[r] == 1 ? "first   " : "third   ");
            }
            const char* made[] = {"2020-01-05", "2021-06-01", "2022-03-03"};
            EXPECT_EQ(v[2].substr(0, 10), made[c.keys[r] - 1]);
        }
    }
}

TEST_P(GenericQuery, DateValuesNeverChangeTheStatement) {
    // A criterion goes to the database as a value: quotes and dollar names in it select nothing.
    for (const std::string& value : {std::string("2020-01-01' OR '1'='1"), std::string("$NAME"),
                                     std::string("&$VIEWS_ITEMS")}) {
        SCOPED_TRACE(value);
        const Outcome o =
            query("SELECT K FROM &$VIEWS_ITEMS WHERE MADE=? ;;", {{value, 384, int(value.size())}}, {{"K", 496, 4}});
        if (o.result == 0) {
            EXPECT_EQ(o.rows, 0);
        }
        EXPECT_TRUE(o.values.empty());
    }
    // The text's own literals hold quotes and dollar names as the caller wrote them.
    const Outcome o = query("SELECT K FROM &$VIEWS_ITEMS WHERE NAME='O''Brien' OR NAME='$NAME' ORDER BY K ;;", {},
                            {{"K", 496, 4}});
    ASSERT_EQ(o.result, 0) << o.ier << " " << qdbtest::first_param(pair.detail);
    ASSERT_EQ(o.values.size(), 2u);
    EXPECT_EQ(integer(o.values[0]), 1);
    EXPECT_EQ(integer(o.values[1]), 2);
}

TEST_P(GenericQuery, ManyRowsAndTheWidestResult) {
    // 255 result columns fill the entries the labels cover; 300 rows are all fetched.
    std::string create = "CREATE TABLE &ENV.WIDE (";
    std::string select = "SELECT ";
    std::vector<Column> columns;
    for (int i = 1; i <= 255; ++i) {
        const std::string c = "C" + std::to_string(i);
        create += (i > 1 ? ", " : "") + c + " INTEGER";
        select += (i > 1 ? "," : "") + c;
        columns.push_back({c, 497, 4});
    }
    std::string script = create + ");\n";
    for (int r = 1; r <= 300; ++r) {
        std::string values;
        for (int i = 1; i <= 255; ++i) values += (i > 1 ? "," : "") + std::to_string(r * 1000 + i);
        script += "INSERT INTO &ENV.WIDE VALUES (" + values + ");\n";
    }
    const int n = qdb::drv::run_script(script, env_, &ca);
    ASSERT_EQ(ca.dbcod, 0) << "statement " << n + 1 << ": " << first_param(ca);
    Outcome o = query(select + " FROM &$VIEWS_WIDE ORDER BY C1 ;;", {}, columns, "WIDE");
    ASSERT_EQ(o.result, 0) << o.ier;
    EXPECT_EQ(o.rows, 300);
    ASSERT_EQ(o.values.size(), 300u * 255u);
    EXPECT_EQ(integer(o.values[0]), 1001);
    EXPECT_EQ(integer(o.values[254]), 1255);
    EXPECT_EQ(integer(o.values.back()), 300255);

    // A 256th column lies past the registered entries: refused before anything runs.
    columns.push_back({"C1", 497, 4});
    host::journal::record(true);
    o = query(select + ",C1 FROM &$VIEWS_WIDE ;;", {}, columns, "WIDE");
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.ier, 16410);
    EXPECT_EQ(host::journal::count("DMOWTB"), 0);
    EXPECT_TRUE(o.values.empty());
}

TEST_P(GenericQuery, ArgumentsOutsideTheAreasAreRefused) {
    const std::string text = "SELECT K FROM &$VIEWS_ITEMS ;;";
    struct Case {
        const char* label;
        std::vector<Criterion> criteria;
        std::vector<Column> columns;
        int ier;
    };
    const std::vector<Case> cases = {
        {"no result column", {}, {}, 16424},
        {"result longer than its buffer", {}, {{"NOTE", 453, 513}}, 16410},
        {"negative result length", {}, {{"K", 496, -1}}, 16410},
        {"date longer than its buffer", {{"2020-01-01", 384, 600}}, {{"K", 496, 4}}, 16410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Outcome o = query(text, c.criteria, c.columns);
        EXPECT_EQ(o.result, 1);
        EXPECT_EQ(o.ier, c.ier);
        EXPECT_EQ(o.statement, text);
    }
    // A statement that leaves no room for the cursor declaration is not moved past the buffer.
    const Outcome o = query(text + std::string(4096 - 25 - text.size(), ' '), {}, {{"K", 496, 4}});
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.ier, 16410);
    EXPECT_EQ(o.length, 4096 - 25);
}

TEST_P(GenericQuery, ResultsBoundByWhatTheFetchWrites) {
    // A decimal's length holds its precision and scale, not its bytes; a VARCHAR's text follows its
    // two length bytes.
    const int n = qdb::drv::run_script(
        "CREATE TABLE &ENV.PRICES (P DECIMAL(7,2), V VARCHAR(512), K INTEGER);\n"
        "INSERT INTO &ENV.PRICES VALUES (12345.67, 'v', 1);\n",
        env_, &ca);
    ASSERT_EQ(ca.dbcod, 0) << "statement " << n + 1 << ": " << first_param(ca);
    set_global("$VIEWS_PRICES", t("PRICES"));
    const std::string text = "SELECT P,V,K FROM &$VIEWS_PRICES ;;";
    const Outcome o = query(text, {}, {{"P", 485, (7 << 8) | 2}, {"V", 449, 510}, {"K", 497, 4}}, "PRICES");
    ASSERT_EQ(o.result, 0) << o.ier;
    ASSERT_EQ(o.values.size(), 3u);
    EXPECT_EQ(o.values[0].substr(0, 4), std::string("\x12\x34\x56\x7C", 4));
    EXPECT_EQ(o.values[1].substr(0, 3), std::string("\0\x01v", 3));
    EXPECT_EQ(integer(o.values[2]), 1);
    // 511 characters and their length do not fit in an element.
    const Outcome refused = query(text, {}, {{"P", 485, (7 << 8) | 2}, {"V", 449, 511}, {"K", 497, 4}}, "PRICES");
    EXPECT_EQ(refused.result, 1);
    EXPECT_EQ(refused.ier, 16410);
}

TEST_P(GenericQuery, OnlyDateCriteriaTakeDescriptorEntries) {
    // 256 criteria, the last one a date: the literals stand in the text and take no entry.
    std::string text = "SELECT K FROM &$VIEWS_ITEMS WHERE ";
    std::vector<Criterion> criteria;
    for (int k = 1; k <= 255; ++k) {
        text += "K>0 AND ";
        criteria.push_back({"0", 496, 4});
    }
    text += "MADE>=? ORDER BY K ;;";
    criteria.push_back({"2021-01-01", 384, 10});
    const Outcome o = query(text, criteria, {{"K", 496, 4}});
    ASSERT_EQ(o.result, 0) << o.ier;
    EXPECT_EQ(o.rows, 2);
    EXPECT_EQ(pdqrytest::column_area()->sqld, 1);
    // 256 dates are more than the registered entries.
    std::vector<Criterion> dates(256, Criterion{"2021-01-01", 384, 10});
    const Outcome refused = query("SELECT K FROM &$VIEWS_ITEMS ;;", dates, {{"K", 496, 4}});
    EXPECT_EQ(refused.result, 1);
    EXPECT_EQ(refused.ier, 16410);
    EXPECT_TRUE(refused.values.empty());
}

TEST_P(GenericQuery, EachFailingCallEndsTheQueryAndFreesItsTables) {
    const std::string text = "SELECT K,NOTE FROM &$VIEWS_ITEMS WHERE MADE>=? ORDER BY K ;;";
    const std::vector<Criterion> criteria = {{"2020-01-01", 384, 10}};
    const std::vector<Column> columns = {{"K", 496, 4}, {"NOTE", 453, 8}};
    // Host calls: every call of each routine in turn fails (the view macro's own calls among them,
    // which it may survive). A call the query fails on gives the injected code, or the code the
    // query fixes for a work table or a stack; either way nothing stays allocated or open.
    host::journal::record(true);
    ASSERT_EQ(query(text, criteria, columns).result, 0);
    std::map<std::string, int> calls;
    for (const host::journal::Call& c : host::journal::calls()) ++calls[c.routine];
    host::journal::reset();
    const std::map<std::string, int> fixed_codes = {{"ALTES", 16263}, {"DMWXTA", 16423}};
    for (const char* routine : {"DMOWTB", "DMCCEV", "ALTES", "DBC2QO", "CRKSUP", "DMWXTA", "DMCREV"}) {
        int failures = 0;
        for (int nth = 1; nth <= calls[routine]; ++nth) {
            SCOPED_TRACE(std::string(routine) + " " + std::to_string(nth));
            const std::size_t tables = host::host_storage_counts().tables;
            host::journal::fail(routine, 777, nth);
            const Outcome o = query(text, criteria, columns);
            host::journal::reset();
            if (o.result == 0) {
                EXPECT_EQ(o.rows, 3);
            } else {
                ++failures;
                const auto code = fixed_codes.find(routine);
                EXPECT_EQ(o.ier, code != fixed_codes.end() ? code->second : 777);
            }
            EXPECT_EQ(host::host_storage_counts().tables, tables);
            // No cursor is left declared: the same query runs again.
            const Outcome again = query(text, criteria, columns);
            ASSERT_EQ(again.result, 0) << again.ier;
            EXPECT_EQ(again.rows, 3);
        }
        EXPECT_GT(failures, 0) << routine;
    }
    // Statements: each in turn fails, the database refusing the query where the statement reaches
    // it, a close or a purge meeting the cursor ended under it; the caller's pair keeps that
    // statement's code.
    using qdb::drv::Step;
    struct Case {
        const char* statement;
        Step step;  // where the database refuses; not used for a close or a purge
        int ier;
    };
    for (const Case& c : {Case{"DECLARE CURS1", Step::Prepare, 410}, Case{"OPEN CURS1", Step::Run, 410},
                          Case{"FETCH CURS1", Step::Fetch, 410}, Case{"CLOSE CURS1", Step::Run, 948},
                          Case{"PURGE CURS1", Step::Run, 944}}) {
        SCOPED_TRACE(c.statement);
        const std::string_view statement(c.statement);
        const bool ends = statement.starts_with("CLOSE") || statement.starts_with("PURGE");
        const std::size_t tables = host::host_storage_counts().tables;
        bool hit = false;
        if (ends) {
            pdtest::tap("dbexec").before = [&](std::string_view s) {
                if (hit || !s.starts_with(statement)) return;
                hit = true;
                qdb::Dbca a{}, d{};
                const std::string first(s);
                layer_exec(first.data(), &a, &d, first.size());
            };
        } else {
            qdb::drv::Refusal r;
            r.match = "K,NOTE FROM";
            r.step = c.step;
            r.times = 1;
            qdb::drv::refuse_statements(r);
        }
        const Outcome o = query(text, criteria, columns);
        pdtest::clear_taps();
        if (!ends) hit = qdb::drv::refuse_none() == 1;
        EXPECT_TRUE(hit);
        EXPECT_EQ(o.result, 1);
        EXPECT_EQ(o.ier, c.ier);
        EXPECT_EQ(pair.detail.dbcod, c.ier);
        EXPECT_EQ(host::host_storage_counts().tables, tables);
        const Outcome again = query(text, criteria, columns);
        ASSERT_EQ(again.result, 0) << again.ier;
        EXPECT_EQ(again.rows, 3);
    }
    // A label that cannot be registered: the output label, which the queries before left
    // defined, finds the label table full.
    std::vector<std::string> fillers;
    {
        qdb::Dbca d{};
        layer_dblabd(fixedGenericQuery("VLK_SQDAB", 18).data(), &d, 18);
        char area[64] = {};
        const int len = sizeof area;
        for (int i = 0;; ++i) {
            ASSERT_LT(i, 1000);
            std::string name = fixedGenericQuery("FILL" + std::to_string(i), 18);
            d = qdb::Dbca{};
            layer_dblabw(name.data(), area, &len, &d, 18);
            if (d.dbcod != 0) break;
            fillers.push_back(std::move(name));
        }
    }
    const Outcome o = query(text, criteria, columns);
    for (const std::string& name : fillers) {
        qdb::Dbca d{};
        layer_dblabd(name.data(), &d, 18);
    }
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.ier, 855);
    EXPECT_EQ(query(text, criteria, columns).result, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, GenericQuery, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
