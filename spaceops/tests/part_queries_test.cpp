// Queries of parts on SQLite and PostgreSQL: representation types, part numbers and models of
// listed parts, the models sharing a type, the attributes a profile names, and parts found by
// typed column conditions.
#include <gtest/gtest.h>

#include <functional>

#include "host/dmtrace/dmtrace.h"
#include "host/journal/journal.h"
#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;

const host::Bound<decltype(csbqrep)> qrep{"SPACEOPS", "CSBQREP"};
const host::Bound<decltype(csbqprt)> qprt{"SPACEOPS", "CSBQPRT"};
const host::Bound<decltype(csbqmdl)> qmdl{"SPACEOPS", "CSBQMDL"};
const host::Bound<decltype(csbqrp2)> qrp2{"SPACEOPS", "CSBQRP2"};
const host::Bound<decltype(csbqmsu)> qmsu{"SPACEOPS", "CSBQMSU"};
const host::Bound<decltype(csbqmda)> qmda{"SPACEOPS", "CSBQMDA"};
const host::Bound<decltype(csbqnam)> qnam{"SPACEOPS", "CSBQNAM"};
const host::Bound<int(const char*, const char*, int*, int*, int*, std::size_t, std::size_t)> csbprof{"PDVARVWS",
                                                                                                    "CSBPROF"};
inline int text_stack(const std::vector<std::string>& v, int size) {
    int s = 0, ier = 0, pos = 0;
    gusini(&size, &s, &ier);
    for (const auto& x : v) guspus(&s, pad(x, std::size_t(size)).data(), &pos, &ier);
    return s;
}

class PartQueries : public SpaceSession {
protected:
    void SetUp() override {
        open_structure();
        if (IsSkipped() || HasFatalFailure()) return;
        // P1: two geometry models and a symbol; P2: one model; P3: none.
        for (const char* p : {"P1", "P2", "P3"}) part(p);
        model_row("P1", "M1", "GEOMETRY");
        model_row("P1", "M2", "GEOMETRY");
        model_row("P1", "M3", "SYMBOL");
        model_row("P2", "M4", "GEOMETRY");
        ASSERT_EQ(exec("UPDATE " + env_ + ".PART_LIST SET S_PART_NUMBER = 'wheel' WHERE $COID = " + hexs(id("P3"))), 0);
        commit();
    }
    void model_row(const std::string& p, const std::string& m, const std::string& type) {
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".VELKA_MODEL ($COID, $COMPID, S_TYPE_REP) VALUES (" + hexs(id(p)) +
                       ", " + hexs(id(m)) + ", '" + type + "')"),
                  0);
    }
    int envs(std::size_t n) { return text_stack(std::vector<std::string>(n, env8_), 8); }
    void set_case(const std::string& value) { set_pool("$CASE", value); }
    // A call run at trace level 4, with what it wrote on standard output.
    int traced(const std::function<int()>& call, std::string* out) {
        host::dmtrace::set_level(4);
        ::testing::internal::CaptureStdout();
        const int r = call();
        *out = ::testing::internal::GetCapturedStdout();
        host::dmtrace::set_level(0);
        return r;
    }
    // The attributes of (model, part) pairs through a profile of that text, asked at trace level 4.
    struct Attributes {
        int r = -1, ier = 0, tables = 0, columns = 0, compids = 0, coids = 0;
        int rows = -1, permodel = -1, types = -1, parts = -1;
        std::string trace;
    };
    void attributes(const std::string& name, const std::string& text, const std::vector<std::string>& models,
                    const std::vector<std::string>& of, Attributes* a) {
        set_pool(name, text);
        const std::string profile = pad(name, 30);
        ASSERT_EQ(csbprof(env8_.data(), profile.data(), &a->tables, &a->columns, &a->ier, 8, 30), 0) << a->ier;
        a->compids = id_stack(models);
        a->coids = id_stack(of);
        a->r = traced([&] { return qmda(env8_.data(), &a->tables, &a->columns, &a->compids, &a->coids, &a->rows,
                                        &a->permodel, &a->types, &a->parts, &a->ier, 8); },
                      &a->trace);
    }
    struct Found {
        int r = -1, ier = -1;
        std::vector<std::string> parts, envs;
    };
    Found by_conditions(const std::vector<std::string>& cols, const std::vector<std::string>& conds,
                        const std::string& env = "") {
        int c = text_stack(cols, 18), k = text_stack(conds, 87), eo = -1, ids = -1, spare = -1;
        Found f;
        const std::string e = env.empty() ? env8_ : pad(env, 8);
        f.r = qnam(e.data(), &c, &k, &eo, &ids, &spare, &f.ier, 8);
        EXPECT_EQ(spare, 0);
        f.parts = elements(ids, true);
        f.envs = elements(eo);
        if (f.r == 0 && f.parts.empty()) {
            EXPECT_EQ(ids, 0);
            EXPECT_EQ(eo, 0);
        }
        drop({&c, &k, &eo, &ids});
        return f;
    }
};

// Each list query with many, one and no answers, results in the input order of the parts;
// a part without models adds a count of 0. The representation types come each once.
TEST_P(PartQueries, ListsOfParts) {
    struct Case {
        std::vector<std::string> parts;
        std::vector<std::string> types, numbers, models;
        std::vector<int> counts;
    };
    for (const Case& c : std::vector<Case>{
             {{"P2", "P1"}, {"GEOMETRY", "SYMBOL"}, {"P2", "P1"}, {"M4", "M1", "M2", "M3"},
              {1, 3}},
             {{"P2"}, {"GEOMETRY"}, {"P2"}, {"M4"}, {1}},
             {{"P3", "P3"}, {}, {"wheel", "wheel"}, {}, {0, 0}},
         }) {
        SCOPED_TRACE(c.parts.front());
        int e = envs(c.parts.size()), ids = id_stack(c.parts), types = -1, numbers = -1, counts = -1, models = -1;
        int ier = -1;
        ASSERT_EQ(qrep(&e, &ids, &types, &ier), 0) << ier;
        ASSERT_EQ(qprt(&e, &ids, &numbers, &ier), 0) << ier;
        ASSERT_EQ(qmdl(&e, &ids, &counts, &models, &ier), 0) << ier;
        auto sorted_in_part = elements(types, true);
        EXPECT_EQ(sorted_in_part.size(), c.types.size());
        std::sort(sorted_in_part.begin(), sorted_in_part.end());
        auto want_types = c.types;
        std::sort(want_types.begin(), want_types.end());
        EXPECT_EQ(sorted_in_part, want_types);
        ASSERT_EQ(elements(numbers).size(), c.numbers.size());
        for (std::size_t i = 0; i < c.numbers.size(); ++i) EXPECT_EQ(elements(numbers)[i], pad(c.numbers[i], 20));
        // Models of one part may come in any order; parts keep theirs.
        auto got = elements(models, true);
        std::vector<std::string> want = c.models;
        std::size_t at = 0;
        for (std::size_t p = 0; p < c.counts.size(); ++p) {
            const auto n = std::size_t(ints(counts)[p]);
            ASSERT_LE(at + n, got.size());
            std::sort(got.begin() + long(at), got.begin() + long(at + n));
            at += n;
        }
        EXPECT_EQ(got, want);
        EXPECT_EQ(ints(counts), c.counts);
        drop({&e, &ids, &types, &numbers, &counts, &models});
    }
}

// Consecutive parts of one environment are asked together, an environment that comes back forms
// a new group, and the results keep the input order.
TEST_P(PartQueries, GroupsFollowTheInput) {
    std::string other = env8_;
    for (char& ch : other) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    struct Case {
        std::vector<std::string> envs;
        int groups;
    };
    for (const Case& c : std::vector<Case>{{{env8_, env8_, other}, 2}, {{env8_, other, env8_}, 3}, {{env8_, env8_, env8_}, 1}}) {
        int e = text_stack(c.envs, 8), ids = id_stack({"P2", "P3", "P2"}), types = -1, ier = -1;
        std::string out;
        const int r = traced([&] { return qrep(&e, &ids, &types, &ier); }, &out);
        ASSERT_EQ(r, 0) << ier;
        int calls = 0;
        for (std::size_t at = out.find("VCORAP"); at != std::string::npos; at = out.find("VCORAP", at + 1)) ++calls;
        EXPECT_EQ(calls, c.groups) << c.envs[1];
        EXPECT_EQ(elements(types, true), (std::vector<std::string>{"GEOMETRY"}));
        drop({&e, &ids, &types});
    }
}

// Parts of one environment listed apart from others form their own group: a failing environment
// between two good ones fails the query, and nothing is left to free.
TEST_P(PartQueries, GroupsByEnvironment) {
    int e = text_stack({env8_, "NOSUCHEN", env8_}, 8), ids = id_stack({"P1", "P2", "P1"}), types = -1, ier = -1;
    const auto before = host::host_storage_counts();
    EXPECT_EQ(qrep(&e, &ids, &types, &ier), 1);
    EXPECT_EQ(host::host_storage_counts().lists, before.lists) << "the work stack and the result are freed";
    EXPECT_NE(ier, 0);
    EXPECT_EQ(types, 0);
    guerjo();
    int bad = text_stack({"EN'V"}, 8), one = id_stack({"P1"}), numbers = -1;
    EXPECT_EQ(qprt(&bad, &one, &numbers, &ier), 1);
    EXPECT_EQ(ier, 16410) << "the environment goes into the text unqualified and is checked";
    EXPECT_EQ(numbers, 0);
    guerjo();
    int empty = text_stack({}, 8), none = id_stack({}), counts = -1, models = -1;
    EXPECT_EQ(qmdl(&empty, &none, &counts, &models, &ier), 1) << "an empty list has no first environment";
    EXPECT_EQ(counts, 0);
    EXPECT_EQ(models, 0);
    guerjo();
    // The host's stack service fails: the query fails and frees its result.
    int good = envs(1);
    host::journal::fail("EGXPIL", 77);
    EXPECT_EQ(qrep(&good, &one, &types, &ier), 1);
    EXPECT_EQ(ier, 77);
    EXPECT_EQ(types, 0);
    guerjo();
    drop({&e, &ids, &bad, &one, &empty, &none, &good});
}

TEST_P(PartQueries, ModelsOfOnePart) {
    int types = -1, models = -1, ier = -1;
    ASSERT_EQ(qrp2(env8_.data(), id("P1").data(), &types, &models, &ier, 8, 8), 0) << ier;
    ASSERT_EQ(elements(models).size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string m = elements(models, true)[i];
        EXPECT_EQ(elements(types, true)[i], m == "M3" ? "SYMBOL" : "GEOMETRY") << m;
    }
    drop({&types, &models});
    ASSERT_EQ(qrp2(env8_.data(), id("P3").data(), &types, &models, &ier, 8, 8), 0) << ier;
    EXPECT_TRUE(elements(types).empty());
    EXPECT_NE(types, 0) << "empty stacks, not none";
    drop({&types, &models});

    struct Case {
        const char* part;
        const char* model;
        std::vector<std::string> same;
    };
    for (const Case& c : std::vector<Case>{{"P1", "M1", {"M2"}}, {"P1", "M3", {}}, {"P2", "M4", {}},
                                           {"P1", "M9", {}}}) {
        SCOPED_TRACE(c.model);
        models = -1;
        ASSERT_EQ(qmsu(env8_.data(), id(c.part).data(), id(c.model).data(), &models, &ier, 8, 8, 8), 0) << ier;
        EXPECT_EQ(elements(models, true), c.same);
        if (c.same.empty()) {
            EXPECT_EQ(models, 0);
        }
        drop({&models});
    }
}

// The profile's columns for each (model, part) pair, one word per pair whatever its rows.
TEST_P(PartQueries, ModelAttributesThroughAProfile) {
    Attributes a;
    ASSERT_NO_FATAL_FAILURE(
        attributes("MODELS", "SELECT S_TYPE_REP FROM VELKA_MODEL", {"M1", "M9", "M4"}, {"P1", "P1", "P2"}, &a));
    ASSERT_EQ(a.r, 0) << a.ier;
    int &ier = a.ier, &tables = a.tables, &columns = a.columns, &compids = a.compids, &coids = a.coids;
    int &rows = a.rows, &permodel = a.permodel, &types = a.types, &parts = a.parts;
    const std::string& out = a.trace;
    // The trace shows the statement and its length, and nothing of the profile's listing.
    const std::string head = "  <-- LVCORAP : ", mid = " ET VOICI VCORAP /\n";
    const std::size_t at = out.find(head), after = out.find(mid, at);
    ASSERT_NE(after, std::string::npos) << out;
    const std::size_t end = out.find("<<<\n", after);
    ASSERT_NE(end, std::string::npos) << out;
    const std::string statement = out.substr(after + mid.size(), end - after - mid.size());
    EXPECT_EQ(out.substr(at + head.size(), after - at - head.size()), std::to_string(statement.size()));
    EXPECT_EQ(statement.rfind("DECLARE CURS1 CURSOR FOR SELECT S_TYPE_REP, ", 0), 0u) << statement;
    EXPECT_NE(statement.find(" WHERE $COID = ? AND $COMPID = ? ; "), std::string::npos) << statement;
    EXPECT_EQ(out.find("TAB_NB"), std::string::npos) << out;
    EXPECT_EQ(ints(permodel), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(elements(parts, true), (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(elements(types, true), (std::vector<std::string>{"GEOMETRY", "GEOMETRY"}));
    ASSERT_EQ(elements(rows).size(), 2u);
    EXPECT_EQ(host::rtrim(elements(rows)[0]), "GEOMETRY");
    drop({&rows, &permodel, &types, &parts});

    // No row at all: the row stack is there, of the row's length, and empty.
    int none = id_stack({"M9"}), p9 = id_stack({"P9"});
    ASSERT_EQ(qmda(env8_.data(), &tables, &columns, &none, &p9, &rows, &permodel, &types, &parts, &ier, 8), 0) << ier;
    int size = 0, count = -1;
    gusinf(&rows, &size, &count, &ier);
    EXPECT_EQ(count, 0);
    EXPECT_GT(size, 0);
    EXPECT_EQ(ints(permodel), (std::vector<int>{1}));
    drop({&rows, &permodel, &types, &parts});

    // The host refuses the row buffer: 36, and no results.
    host::journal::fail("ALTES", 5);
    EXPECT_EQ(qmda(env8_.data(), &tables, &columns, &compids, &coids, &rows, &permodel, &types, &parts, &ier, 8), 1);
    EXPECT_EQ(ier, 36);
    EXPECT_EQ(rows + permodel + types + parts, 0);
    guerjo();
    // A failing statement frees the four results and the row buffer.
    const std::string bad = pad("NOSUCHEN", 8);
    const auto before = host::host_storage_counts();
    EXPECT_EQ(qmda(bad.data(), &tables, &columns, &compids, &coids, &rows, &permodel, &types, &parts, &ier, 8), 1);
    EXPECT_EQ(rows + permodel + types + parts, 0);
    EXPECT_EQ(host::host_storage_counts().lists, before.lists);
    EXPECT_EQ(host::host_storage_counts().tables, before.tables);
    guerjo();
    drop({&compids, &coids, &none, &p9, &tables, &columns});
}

// A profile of two tables: the model's row joined on its part with the part's, each model's
// identifiers reaching their markers.
TEST_P(PartQueries, ModelAttributesOfSeveralTables) {
    // Its first pass fills the analyser's tokens, so that the second table is a pass of its own.
    std::string two = "SELECT ALL $COID";
    for (int k = 0; k < 147; ++k) two += ",$COID";
    Attributes a;
    ASSERT_NO_FATAL_FAILURE(attributes("MODELPART", two + " FROM VELKA_MODEL SELECT S_PART_NUMBER FROM PART_LIST",
                                       {"M4", "M9", "M1"}, {"P2", "P1", "P1"}, &a));
    ASSERT_EQ(a.r, 0) << a.ier;
    EXPECT_NE(a.trace.find(" WHERE A.$COMPID = ? AND A.$COID = B.$COID  AND  A.$COID = ? ;<<<"), std::string::npos)
        << a.trace;
    EXPECT_EQ(elements(a.parts, true), (std::vector<std::string>{"P2", "P1"}));
    EXPECT_EQ(elements(a.types, true), (std::vector<std::string>{"GEOMETRY", "GEOMETRY"}));
    const auto got = elements(a.rows);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(host::rtrim(got[0].substr(148 * 8)), "P2");
    EXPECT_EQ(host::rtrim(got[1].substr(148 * 8)), "P1");
    drop({&a.rows, &a.permodel, &a.types, &a.parts, &a.compids, &a.coids, &a.tables, &a.columns});
}

TEST_P(PartQueries, PartsByColumnConditions) {
    const std::string number = "S_PART_NUMBER";
    struct Case {
        const char* what;
        const char* case_value;  // nullptr: "$CASE" not set
        std::vector<std::string> cols, conds, parts;
    };
    for (const Case& c : std::vector<Case>{
             {"all blank: every part", nullptr, {number}, {""}, {"P1", "P2", "P3"}},
             {"lower case typed, upper case asked", nullptr, {number}, {"= 'p2'"}, {"P2"}},
             {"any other $CASE text is upper case", "WORDS", {number}, {"like 'p%'"}, {"P1", "P2"}},
             {"STRING and more is as typed", "STRINGS", {number}, {"= 'wheel'"}, {"P3"}},
             {"as typed finds no upper-case row", "STRING", {number}, {"= 'p2'"}, {}},
             {"a blank condition is skipped with its column", nullptr, {number, "NOSUCHCOLUMN", number},
              {"<> 'P1'", "", "NOT LIKE 'P2%'"}, {"P3"}},
             {"in a list", nullptr, {number}, {"IN ('P1', 'P3')"}, {"P1"}},
             {"a quote inside a value is a value", nullptr, {number}, {"= 'P1'' OR ''X'' = ''X'"}, {}},
             {"numbers and null tests", nullptr, {"XMIN", number}, {"IS NULL", "BETWEEN 'P1' AND 'P2'"}, {"P1", "P2"}},
         }) {
        SCOPED_TRACE(c.what);
        if (c.case_value) set_case(c.case_value);
        Found f = by_conditions(c.cols, c.conds);
        ASSERT_EQ(f.r, 0) << f.ier;
        std::sort(f.parts.begin(), f.parts.end());
        EXPECT_EQ(f.parts, c.parts);
        for (const auto& e : f.envs) EXPECT_EQ(e, env8_);
    }
}

// Conditions and names that would change the statement are refused before any statement runs.
TEST_P(PartQueries, ConditionsThatAreNotConditions) {
    struct Case {
        std::string col, cond;
    };
    for (const Case& c : std::vector<Case>{
             {"S_PART_NUMBER", "= 'P1' OR 1 = 1"},
             {"S_PART_NUMBER", "= 'P1'; DROP TABLE X"},
             {"S_PART_NUMBER", "= 'P1"},
             {"S_PART_NUMBER", "= P1"},
             {"S_PART_NUMBER", "= (SELECT 1)"},
             {"S_PART_NUMBER", "LIKE 5"},
             {"1=1 OR X", "= 'P1'"},
         }) {
        SCOPED_TRACE(c.col + " " + c.cond);
        const Found f = by_conditions({c.col}, {c.cond});
        EXPECT_EQ(f.r, 1);
        EXPECT_EQ(f.ier, 16410);
        EXPECT_NE(host::error_message(16410).find(env_ + ".PART_LIST"), std::string::npos)
            << "the table searched is the parameter: " << host::error_message(16410);
        guerjo();
    }
    // The host's text check of a condition refuses it: its code and the table, nothing runs.
    host::journal::fail("CRKTST", 41, 3);
    const Found checked = by_conditions({"S_PART_NUMBER"}, {"= 'P1'"});
    EXPECT_EQ(checked.r, 1);
    EXPECT_EQ(checked.ier, 16410);
    EXPECT_EQ(host::error_message(16410), "A host string or name routine refused \"" + env_ + ".PART_LIST\" (code 41)");
    EXPECT_TRUE(checked.parts.empty());
    guerjo();
    host::journal::reset();
    // Conditions that would run the statement past its buffer are refused, not cut.
    std::string list = "IN ('P1'";
    while (list.size() < 80) list += ", 'P1'";
    const Found longer = by_conditions(std::vector<std::string>(40, "S_PART_NUMBER"), std::vector<std::string>(40, list + ")"));
    EXPECT_EQ(longer.r, 1);
    EXPECT_EQ(longer.ier, 16410);
    guerjo();
    const Found env = by_conditions({"S_PART_NUMBER"}, {""}, "EN'V");
    EXPECT_EQ(env.ier, 16410);
    guerjo();
    EXPECT_EQ(by_conditions({"S_PART_NUMBER"}, {"= 'P1'"}).parts, std::vector<std::string>{"P1"});
}

INSTANTIATE_TEST_SUITE_P(Backends, PartQueries, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
