// Selects by criteria and the column types they rest on, on SQLite and PostgreSQL: the rows the
// criteria name on the stacks, values that never change the statement, names not found, and
// every failing host call ending the select with nothing left allocated.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/endian.h"
#include "host/lists/lists.h"
#include "pdqryobj/tests/host_session.h"

namespace {

using pdqtest::pad;

using Sele = int(const char*, const char*, const int*, const int*, const char*, const char*, const int*, const char*,
                 int*, void*, int*, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t);
const host::Bound<Sele> dmsele{"PDQRYOBJ", "DMSELE"};
using Qatl = int(const char*, const char*, const int*, const char*, int*, int*, void*, int*, std::size_t, std::size_t,
                 std::size_t);
const host::Bound<Qatl> dmqatl{"PDQRYOBJ", "DMQATL"};

// The number handed to the select and used again to fetch its stacks; the two have to agree or the
// rows would be looked for in the wrong place.
constexpr int kMemoryEnv = 4;

// What one select gave: its codes, the row count it reported, and the raw entries of the value and
// indicator stacks, still in the routine's own layout.
struct Outcome {
    int result = -1, ier = -1, rows = -1;
    std::vector<std::string> values, indicators;
};

// Each test goes through select() or describe(), which turn lists of names into the fixed-width
// fields the routines take and check that the return value and ier agree. The tests then compare
// stacks, codes and the count of host tables.
class CriteriaSelect : public pdqtest::HostSession {
protected:
    void SetUp() override {
        open("CREATE TABLE &ENV.ITEMS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_NAME VARCHAR(20), "
             "U_NOTE CHAR(8), N_SIZE INTEGER, MADE DATE);\n");
        if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
        // The rows are chosen to tell the criteria apart: two share size 5, one name holds a
        // quote, one holds a percent sign that would be a wildcard in LIKE, and one note is null.
        for (const char* row : {"'OBJ00001', 'C0000001', 'O''Brien', 'first', 1, '2020-01-05'",
                                "'OBJ00002', 'C0000001', 'pl%n', NULL, 5, '2021-06-01'",
                                "'OBJ00003', 'C0000001', 'plain', 'third', 5, '2022-03-03'"})
            ASSERT_EQ(exec("INSERT INTO " + env_ + ".ITEMS VALUES (" + row + ")"), 0) << row;
        // Committed, so that a later rollback cannot take the rows away.
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    }

    Outcome select(const std::vector<std::pair<std::string, std::string>>& criteria,
                   const std::vector<std::string>& results, const std::string& table = "ITEMS") {
        std::string cnames, cvalues, rnames;
        // Names and values run in parallel at different widths: criterion k has its name at k * 18
        // and its value at k * 512.
        for (const auto& [c, v] : criteria) {
            cnames += pad(c, 18);
            cvalues += pad(v, 512);
        }
        for (const std::string& r : results) rnames += pad(r, 18);
        const int n1 = int(criteria.size()), n2 = int(results.size());
        // One element at least, so that no argument is a null pointer.
        cnames.resize(std::max<std::size_t>(cnames.size(), 18), ' ');
        cvalues.resize(std::max<std::size_t>(cvalues.size(), 512), ' ');
        rnames.resize(std::max<std::size_t>(rnames.size(), 18), ' ');
        // The stacks are cleared first, so that what is read below was pushed by this call and not
        // by an earlier select.
        host::dm::reset();
        Outcome o;
        // The last three lengths are those of the whole lists, not of one entry. With no criteria
        // they are 0, although the strings still hold one blank element.
        o.result = dmsele(env8_.data(), pad(table, 18).data(), &kMemoryEnv, &n1, cnames.data(), cvalues.data(), &n2,
                          rnames.data(), &o.rows, pair_, &o.ier, 8, 18, std::size_t(n1) * 18,
                          std::size_t(n1) * 512, std::size_t(n2) * 18);
        // Checked on each call, so every test also verifies that a failure carries a code and a
        // success carries none.
        EXPECT_EQ(o.result != 0, o.ier != 0);
        o.values = host::dm::stack(kMemoryEnv, "PILE512");
        o.indicators = host::dm::stack(kMemoryEnv, "PILE1");
        return o;
    }
    // The N_SIZE and S_NAME of each row pushed by a select of those two columns.
    static std::vector<std::pair<int, std::string>> sizes_names(const Outcome& o) {
        // Works only for a select whose result columns are N_SIZE and S_NAME in that order,
        // because values are taken in pairs. The first is a 4-byte big-endian integer, the second
        // a 2-byte length followed by the text: O'Brien is a length of 7 and seven characters.
        std::vector<std::pair<int, std::string>> out;
        for (std::size_t i = 0; i + 1 < o.values.size(); i += 2) {
            const std::string& v = o.values[i + 1];
            const std::size_t len = host::load_be16(v.data());
            out.emplace_back(int(host::load_be32(o.values[i].data())), v.substr(2, len));
        }
        return out;
    }
    int describe(const std::vector<std::string>& names, std::vector<int>& types, std::vector<int>& lengths,
                 const std::string& table = "ITEMS") {
        std::string n;
        for (const std::string& s : names) n += pad(s, 18);
        const int count = int(names.size());
        // The -1 is no answer the routine gives here, so a 0 found afterwards was written by it.
        types.assign(names.size(), -1);
        lengths.assign(names.size(), -1);
        ier = -1;
        const int r = dmqatl(env8_.data(), pad(table, 18).data(), &count, n.data(), types.data(), lengths.data(),
                             pair_, &ier, 8, 18, n.size());
        EXPECT_EQ(r != 0, ier != 0);
        return ier;
    }
    // Counts the whole table by a select without criteria, which also shows that selects still
    // work after a refused one.
    int row_count() {
        const Outcome o = select({}, {"N_SIZE"});
        return o.rows;
    }
    int ier = 0;
};

TEST_P(CriteriaSelect, RowsTheCriteriaName) {
    using Rows = std::vector<std::pair<int, std::string>>;
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::string>> criteria;
        Rows rows;  // in the table's order
    };
    const std::vector<Case> cases = {
        {"no criterion", {}, {{1, "O'Brien"}, {5, "pl%n"}, {5, "plain"}}},
        {"integer, many rows", {{"N_SIZE", "5"}}, {{5, "pl%n"}, {5, "plain"}}},
        {"two criteria, one row", {{"N_SIZE", "5"}, {"S_NAME", "'plain'"}}, {{5, "plain"}}},
        {"quote inside a literal", {{"S_NAME", "'O''Brien'"}}, {{1, "O'Brien"}}},
        // "=" compares: a wildcard is a character like another.
        {"wildcard taken as itself", {{"S_NAME", "'pl%n'"}}, {{5, "pl%n"}}},
        {"wildcard matches nothing else", {{"S_NAME", "'pl%'"}}, {}},
        // A date goes as a host variable, its value bare.
        {"date criterion", {{"MADE", "2021-06-01"}}, {{5, "pl%n"}}},
        {"identifier column", {{"$COID", "'OBJ00003'"}}, {{5, "plain"}}},
        {"no row", {{"N_SIZE", "7"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Outcome o = select(c.criteria, {"N_SIZE", "S_NAME"});
        ASSERT_EQ(o.result, 0) << o.ier;
        EXPECT_EQ(o.rows, int(c.rows.size()));
        Rows got = sizes_names(o);
        // A select without ORDER BY promises no order, so the rows found are sorted before the
        // comparison. The expected rows are not sorted: a new case has to list them by size and
        // then by name, where "pl%n" comes before "plain".
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.rows);
        // There is one indicator for each value, not one for each row.
        EXPECT_EQ(o.indicators.size(), o.values.size());
    }
    // A null value comes back with its indicator.
    const Outcome o = select({{"$COID", "'OBJ00002'"}}, {"U_NOTE"});
    ASSERT_EQ(o.result, 0) << o.ier;
    ASSERT_EQ(o.indicators.size(), 1u);
    // The indicator is a 2-byte big-endian number: FFFF loads as 65535 and becomes -1 once cast to
    // 16 bits.
    EXPECT_EQ(std::int16_t(host::load_be16(o.indicators[0].data())), -1);
}

TEST_P(CriteriaSelect, ValuesNeverChangeTheStatement) {
    // What is not one literal is refused before anything runs; the table keeps its rows.
    for (const std::string& value : {std::string("'x' OR '1'='1'"), std::string("5 OR 1=1"),
                                     std::string("5; DELETE FROM ITEMS"), std::string("'a'--"),
                                     std::string("?"), std::string("NULL")}) {
        SCOPED_TRACE(value);
        // The journal records the host calls of this one select, so that the test can show it was
        // refused before any DMWXTA call.
        host::journal::record(true);
        const Outcome o = select({{"S_NAME", value}}, {"N_SIZE"});
        EXPECT_EQ(o.result, 1);
        EXPECT_EQ(o.ier, 16410);
        EXPECT_EQ(host::journal::count("DMWXTA"), 0);
        // Reset before row_count(), whose own select makes host calls too.
        host::journal::reset();
        EXPECT_TRUE(o.values.empty());
        EXPECT_EQ(row_count(), 3);
    }
    // A date value is bound, never spliced, and bound as long as the column is: the rest of the
    // text selects nothing more.
    const Outcome o = select({{"MADE", "2021-06-01' OR '1'='1"}}, {"N_SIZE"});
    ASSERT_EQ(o.result, 0) << o.ier;
    // The column takes the first 10 characters, 2021-06-01, which match one row. Had the rest
    // become part of the condition, all three would have come back.
    EXPECT_EQ(o.rows, 1);
    EXPECT_EQ(row_count(), 3);
}

TEST_P(CriteriaSelect, ColumnsNotFoundAreRefused) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::string>> criteria;
        std::vector<std::string> results;
        int ier;
    };
    // An unknown name gives 16274 in either list, while an empty result list has its own code,
    // 16424. The name with SQL in it has 13 characters, so it reaches the routine uncut within its
    // field of 18.
    const std::vector<Case> cases = {
        {"unknown criterion", {{"NOSUCH", "1"}}, {"N_SIZE"}, 16274},
        {"unknown result", {}, {"N_SIZE", "NOSUCH"}, 16274},
        {"no result column", {}, {}, 16424},
        // A criterion name is a column name, never text of the statement.
        {"criterion name with SQL", {{"N_SIZE=5 OR 1", "1"}}, {"N_SIZE"}, 16274},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Counted before the call and compared after it, so a refusal that leaves a host table
        // allocated fails the test.
        const std::size_t tables = host::host_storage_counts().tables;
        const Outcome o = select(c.criteria, c.results);
        EXPECT_EQ(o.result, 1);
        EXPECT_EQ(o.ier, c.ier);
        EXPECT_TRUE(o.values.empty());
        EXPECT_EQ(host::host_storage_counts().tables, tables);
    }
}

TEST_P(CriteriaSelect, TypesAndLengthsOfNamedColumns) {
    std::vector<int> types, lengths;
    // The names are asked in an order other than the table's, so the answers have to be matched by
    // name and not by position.
    ASSERT_EQ(describe({"N_SIZE", "S_NAME", "$COID", "U_NOTE", "MADE"}, types, lengths), 0);
    const std::vector<int> base = {496, 448, 452, 452, 384};
    // The lowest bit only says whether the column is nullable and is masked out here; $COID is
    // checked for it separately.
    for (std::size_t k = 0; k < base.size(); ++k) EXPECT_EQ(types[k] & ~1, base[k]) << k;
    EXPECT_EQ(types[2] & 1, 0);  // NOT NULL
    EXPECT_EQ(lengths[0], 4);
    EXPECT_EQ(lengths[1], 20);
    EXPECT_EQ(lengths[2], 8);
    EXPECT_EQ(lengths[3], 8);

    // A name asked twice is answered once; an unknown one is not answered at all.
    EXPECT_EQ(describe({"N_SIZE", "N_SIZE"}, types, lengths), 16274);
    EXPECT_EQ(types[0], 497);
    // The second N_SIZE gets 0 in place of the preset -1, which marks it as not answered and makes
    // the whole call fail with 16274.
    EXPECT_EQ(types[1], 0);
    EXPECT_EQ(describe({"S_NAME", "NOSUCH"}, types, lengths), 16274);
    EXPECT_EQ(types[1], 0);
    // The code for a missing table may differ between databases, so any code but 0 is accepted.
    EXPECT_NE(describe({"N_SIZE"}, types, lengths, "NOSUCH"), 0);
}

TEST_P(CriteriaSelect, TheCallersEnvironmentStaysCurrent) {
    // A declaration the caller made outlives the description.
    const std::string declared = pad(env_ + ".ITEMS", 27);
    const int declare = 1;
    int e = 0;
    ASSERT_EQ(dmccev(&declare, declared.data(), &e, 27), 0);
    std::vector<int> types, lengths;
    ASSERT_EQ(describe({"N_SIZE"}, types, lengths), 0);
    char current[27];
    ASSERT_EQ(dmcqev(current, &e, 27), 0);
    // The name comes back as 27 characters without a terminator, so the length has to be given
    // when the string is built.
    EXPECT_EQ(std::string(current, 27), declared);
    const int restore = 1;
    // Takes back the declaration made above, so that it does not outlast the test.
    dmcrev(&restore, &e);
}

TEST_P(CriteriaSelect, EachFailingCallEndsTheSelectAndFreesItsTables) {
    // One criterion goes into the statement as a literal and the other, a date, as a host
    // variable, so both ways are exercised. Together they select a single row, OBJ00002.
    const std::vector<std::pair<std::string, std::string>> criteria = {{"N_SIZE", "5"}, {"MADE", "2021-06-01"}};
    const std::vector<std::string> results = {"N_SIZE", "S_NAME"};
    host::journal::record(true);
    ASSERT_EQ(select(criteria, results).result, 0);
    std::map<std::string, int> calls;
    // An undisturbed run counts how often each routine is called; the loops below then fail each
    // of those calls in turn. The numbers follow the code, so a call added to the select is
    // covered without a change here.
    for (const host::journal::Call& c : host::journal::calls()) ++calls[c.routine];
    host::journal::reset();
    // The statement builder answers a failed copy with codes of its own.
    const std::map<std::string, int> fixed_codes = {{"ALTES", 16263}, {"DMWXTA", 16423}, {"CRKCOP", 0}};
    for (const char* routine : {"ALTES", "DMCCEV", "DBC2VU", "CRKCOP", "DMOWTB", "DBC2QO", "DMWXTA", "DMCREV"}) {
        // A routine that is no longer called counts as 0 and stops the test here; otherwise its
        // loop would run no times and prove nothing.
        ASSERT_GT(calls[routine], 0) << routine;
        int failures = 0;
        for (int nth = 1; nth <= calls[routine]; ++nth) {
            SCOPED_TRACE(std::string(routine) + " " + std::to_string(nth));
            const std::size_t tables = host::host_storage_counts().tables;
            // Makes the nth call of the routine fail with 777, a number easy to recognise if it is
            // passed on.
            host::journal::fail(routine, 777, nth);
            const Outcome o = select(criteria, results);
            // The injected failure has to be gone before the select is repeated below.
            host::journal::reset();
            // Not every failed call has to end the select. Where it carries on, it must still give
            // the right row.
            if (o.result == 0) {
                EXPECT_EQ(o.rows, 1);
            } else {
                ++failures;
                const auto code = fixed_codes.find(routine);
                // A routine without an entry must have its 777 passed on unchanged. An entry with
                // a number names the code that replaces it, and 0 means that any code is accepted.
                if (code == fixed_codes.end()) {
                    EXPECT_EQ(o.ier, 777);
                } else if (code->second != 0) {
                    EXPECT_EQ(o.ier, code->second);
                }
            }
            // Checked on both outcomes: a select that got past the failure must have freed its
            // tables as well.
            EXPECT_EQ(host::host_storage_counts().tables, tables);
            // The same select again, undisturbed, shows that the failure left nothing behind that
            // stops the next one.
            const Outcome again = select(criteria, results);
            ASSERT_EQ(again.result, 0) << again.ier;
            EXPECT_EQ(again.rows, 1);
        }
        // At least one failing call must have been reported; a routine whose errors were all
        // ignored would otherwise pass.
        EXPECT_GT(failures, 0) << routine;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, CriteriaSelect, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
