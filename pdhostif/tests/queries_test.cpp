// The host's questions about stored queries on a real database (SQLite, and PostgreSQL beside the
// private server of scripts/pg), whose owner check makes environments current: work identifiers
// made and decoded, conditions written with their values as given, a query run and its result
// walked, refused arguments, queries not found or in use, injected host failures.
#include <cstring>
#include <string>
#include <vector>

#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/panel/panel.h"
#include "pdhostif/pdhostif.h"
#include "pdhostif/tests/session_test_support.h"
#include "pdqryobj/bindings.h"
#include "qdbfront/sql/tests/session_fixture.h"

namespace {

using namespace pdhostif_test;
using qdb::Dbca;
namespace journal = host::journal;
namespace panel = host::panel;

using pdqry::dmexec;
// The signature comes from the declared function, while the module and routine names are plain
// strings the compiler cannot compare with it. A function paired with another routine's name would
// still compile.
const host::Bound<decltype(gdqwud)> wud{"PDHOSTIF", "GDQWUD"};
const host::Bound<decltype(gdqwva)> wva{"PDHOSTIF", "GDQWVA"};
const host::Bound<decltype(gdqcva)> cva{"PDHOSTIF", "GDQCVA"};
const host::Bound<decltype(gdqdva)> dva{"PDHOSTIF", "GDQDVA"};
const host::Bound<decltype(gdqeql)> eql{"PDHOSTIF", "GDQEQL"};
const host::Bound<decltype(gdqcud)> cud{"PDHOSTIF", "GDQCUD"};
const host::Bound<decltype(gdqnoq)> noq{"PDHOSTIF", "GDQNOQ"};
const host::Bound<decltype(gdqnao)> nao{"PDHOSTIF", "GDQNAO"};
const host::Bound<decltype(gdqlao)> lao{"PDHOSTIF", "GDQLAO"};
const host::Bound<decltype(gdqilo)> ilo{"PDHOSTIF", "GDQILO"};
const host::Bound<decltype(gdqnat)> nat{"PDHOSTIF", "GDQNAT"};
const host::Bound<decltype(gdqnat2)> nat2{"PDHOSTIF", "GDQNAT2"};
const host::Bound<decltype(gdqidt)> idt{"PDHOSTIF", "GDQIDT"};
const host::Bound<decltype(gdmext)> mext{"PDHOSTIF", "GDMEXT"};
const host::Bound<decltype(gdpart)> part{"PDHOSTIF", "GDPART"};
const host::Bound<decltype(gdenip)> enip{"PDHOSTIF", "GDENIP"};
const host::Bound<decltype(gdqnev)> nev{"PDHOSTIF", "GDQNEV"};
const host::Bound<decltype(gdqlev)> lev{"PDHOSTIF", "GDQLEV"};

// Gives exactly n characters: "OWN1" at 8 becomes "OWN1" and four blanks, and a longer text is cut
// to n without notice. Callers pass the field's declared width, which must match the length given
// at the end of the call.
std::string padQueries(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}
// Reads the first n characters of the text the last call left in the shared message area, so a
// test must ask for it before making another call. The caller picks the width: 19 for a query
// identifier, 17 for an argument name.
std::string parameter(std::size_t n) { return std::string(host::gmacer().text(host::gm::kTexts, n)); }

// A query identifier of its full 19 characters, and a table name of its full 18.
const std::string kQuery = "QUERY_OF_NINETEEN_C", kTable = "TABLE_OF_EIGHTEEN_";

// One condition with its values, as the caller lays them out.
struct ValuesQueries {
    // The lists below run in parallel, one entry per value in the same order.
    std::vector<std::string> values;
    // Size of one slot in texts. A value must not be longer: its text would be cut to 512 while
    // its entry in lengths still gave the full size.
    int width = 512;
    std::string names, first, second, texts;
    std::vector<int> lengths;
    // Lays the values out as fixed-width slots placed end to end. {"ABC"} gives a name slot "V1"
    // padded to 18, "EQ  ", "AND ", one slot of 512 characters and the length 3, so the padding is
    // not taken for part of the value. An empty list leaves every text empty and count() at 0,
    // which is how the refusal of a condition without values is provoked.
    explicit ValuesQueries(std::vector<std::string> v) : values(std::move(v)) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            names += padQueries("V" + std::to_string(i + 1), 18);
            first += "EQ  ";
            second += "AND ";
            texts += padQueries(values[i], std::size_t(width));
            lengths.push_back(int(values[i].size()));
        }
    }
    int count() const { return int(values.size()); }
};

// Fixture run once per database dialect. It opens a session with three small tables and keeps what
// the helpers share: the environment name at its 8 characters and the area handed to each SQL
// statement. The helpers wrap the entries and check that the return value and ier agree, so tests
// mostly compare ier alone.
class Queries : public HostSession {
protected:
    // The host's recorded state is emptied before the session opens, so nothing left by an earlier
    // test is seen while it starts.
    void SetUp() override {
        journal::reset();
        guerjo();
        host::dm::reset();
        host::dmdict::reset();
        panel::reset();
        interactive(true);
        open_session("Q", "qy",
                     "CREATE TABLE &ENV.CONAME ($COID CHAR(8) NOT NULL, S_CONAME CHAR(27));\n"
                     "CREATE TABLE &ENV.ITEMS (S_NAME VARCHAR(60), C_NICKNAME VARCHAR(20), U_NOTE VARCHAR(20), "
                     "K INTEGER);\n"
                     "CREATE TABLE &ENV.OBJS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_NAME VARCHAR(20), "
                     "C_NICKNAME CHAR(10), K INTEGER);\n",
                     "[VLKQLMA]\n");
        // A skip or fatal failure inside open_session only returns from that function, so it has
        // to be tested here before the rest uses the session and env_.
        if (IsSkipped() || HasFatalFailure()) return;
        // Both 720-byte halves start with this four-character mark, copied without a terminating
        // null; the other bytes stay zero.
        std::memcpy(pair_, "DBCA", 4);
        std::memcpy(pair_ + 720, "DBCA", 4);
        host::dmdict::set_environment("VELKA", env_);
        // This row ties the project PRJ00001 to the session's environment, with the name stored
        // followed by a full stop.
        exec("INSERT INTO " + env_ + ".CONAME ($COID, S_CONAME) VALUES ('PRJ00001', '" + env_ + ".')");
        ASSERT_EQ(exec("COMMIT WORK"), 0);
        env8_ = padQueries(env_, 8);
    }
    // GoogleTest calls this even when SetUp skipped or failed. The session is closed first, while
    // the dictionary and panel still hold what it was opened with, and only then is the host state
    // emptied for the next test.
    void TearDown() override {
        close_session();
        interactive(false);
        host::set_withdraw_errors(false);
        panel::reset();
        host::dmdict::reset();
        host::dm::reset();
        journal::reset();
        guerjo();
    }

public:
    // Runs one statement in the session and gives its code, 0 on success. The text goes with its
    // length, so it needs no terminating null.
    int exec(const std::string& s) { return dmexec(s.data(), pair_, s.size()); }

    // A work identifier of the query (blank when the call failed) and the call's ier.
    std::pair<std::string, int> work(const std::string& owner, const std::string& query) {
        // The buffer is filled with 'x' and ier set to -1, so a call that leaves either untouched
        // cannot pass for a success.
        std::string w(19, 'x');
        int ier = -1;
        // The sizes at the end belong to the text arguments in their order: environment 8, owner
        // 8, query 19, identifier 19. The padded temporaries live until the call has returned, so
        // their data() pointers hold.
        const int r = wud(env8_.data(), padQueries(owner, 8).data(), padQueries(query, 19).data(),
                          w.data(), &ier, 8, 8, 19, 19);
        EXPECT_EQ(r != 0, ier != 0);
        return {r ? std::string() : w, ier};
    }
    // Adds one condition to the identifier w and gives the ier. It is public, like work and run,
    // because the table of injected failures calls it through a Queries reference, which protected
    // access would not allow.
    int write(const std::string& w, const std::string& condition, const ValuesQueries& v) {
        const int per = 2, count = v.count();
        int ier = -1;
        // For the names and the two keyword lists the length passed is that of one entry (18, 4,
        // 4), but for the texts it is the whole block: 512 times the number of values.
        const int r = wva(w.data(), &per, padQueries(condition, 18).data(), &count, &v.width,
                          v.names.data(), v.first.data(), v.second.data(), v.lengths.data(),
                          v.texts.data(), &ier, 19, 18, 18, 4, 4, v.texts.size());
        EXPECT_EQ(r != 0, ier != 0);
        return ier;
    }
    int run(const std::string& query, const std::string& w, std::string* result) {
        // The result is brought to its 19 characters before the call, since the entry writes into
        // the string's own storage.
        result->assign(19, ' ');
        int ier = -1;
        const int r = eql(padQueries(query, 19).data(), w.data(), result->data(), &ier, 19, 19, 19);
        EXPECT_EQ(r != 0, ier != 0);
        return ier;
    }

    // Set by SetUp and read by work. A test may replace it to ask for another environment, as each
    // test has a fixture object of its own.
    std::string env8_;
    char pair_[1440] = {};
};

TEST_P(Queries, AQueryIsRunWithTheConditionsWrittenUnderItsWorkIdentifier) {
    panel::set_query(env_, "OWN1", 'B', kQuery, {{kTable, {{"S_NAME", 1, 27}, {"N_SIZE", 2, 4}}}});
    // Part P1 holds one row and P2 holds no table at all. An empty part still counts, which is why
    // two parts are expected at the end.
    panel::set_query_result(kQuery, {{"P1", {{"VELKA_MODEL", {"M1      C1      "}}}}, {"P2", {}}});
    const auto [w, ier] = work("OWN1", kQuery);
    ASSERT_EQ(ier, 0);

    // Decoded back into what it was made from.
    std::string e(8, 'x'), o(8, 'x'), q(19, 'x');
    int err = -1;
    ASSERT_EQ(cud(w.data(), e.data(), o.data(), q.data(), &err, 19, 8, 8, 19), 0);
    EXPECT_EQ(e, env8_);
    EXPECT_EQ(o, padQueries("OWN1", 8));
    EXPECT_EQ(q, kQuery);

    // Values reach the panel as given: the host binds them, no text of ours is built from them.
    const ValuesQueries hostile(
        {"O'HARA", "50%", "&$VIEWS_MODEL", "$PROJECT", std::string(512, 'Z')});
    // The values hold a quote, a percent sign, names starting with & and $, and one text that
    // fills its 512-character slot with no blank to mark its end.
    ASSERT_EQ(write(w, "S_NAME", hostile), 0);
    const auto conditions = panel::conditions(w);
    // The size is asserted before the first element is read, since an index into an empty list
    // would be undefined.
    ASSERT_EQ(conditions.size(), 1u);
    EXPECT_EQ(conditions[0].name, "S_NAME");
    EXPECT_EQ(conditions[0].values, hostile.values);
    EXPECT_EQ(conditions[0].value_names[4], "V5");

    // A condition replaced in place, then all dropped and written again.
    const ValuesQueries one({"ABC"});
    const int per = 2, count = 1, position = 1;
    // Positions count from 1: position 1 is the condition read back at index 0, which turns from
    // S_NAME into N_SIZE.
    ASSERT_EQ(cva(w.data(), &per, padQueries("N_SIZE", 18).data(), &count, &one.width,
                  one.names.data(), one.first.data(), one.second.data(), one.lengths.data(),
                  one.texts.data(), &position, &err, 19, 18, 18, 4, 4, one.texts.size()),
              0);
    EXPECT_EQ(panel::conditions(w).at(0).name, "N_SIZE");
    ASSERT_EQ(dva(w.data(), &err, 19), 0);
    EXPECT_TRUE(panel::conditions(w).empty());
    // Dropping the conditions leaves the identifier itself valid, so the same w takes a new one
    // and is then run.
    ASSERT_EQ(write(w, "S_NAME", one), 0);

    std::string result;
    ASSERT_EQ(run(kQuery, w, &result), 0);
    int parts = -1;
    ASSERT_EQ(enip(result.data(), &parts, &err, 19), 0);
    EXPECT_EQ(parts, 2);
}

TEST_P(Queries, AQueryIsLookedForUnderEachVisibilityButRunOnlyWhenShared) {
    // The visibility it is stored under: the work identifier is made for each; only "B" runs.
    struct Case {
        char visibility;
        std::vector<std::string> tried;
        int run;
    } cases[] = {{'B', {"B"}, 0}, {'P', {"B", "P"}, 16558}, {'A', {"B", "P", "A"}, 16558}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.visibility));
        // The query of the previous case has to go: left under 'B', it would be found at the first
        // look-up and the longer searches would never be seen.
        panel::reset();
        panel::set_query(env_, "OWN1", c.visibility, kQuery, {});
        journal::reset();
        journal::record(true);
        const auto [w, ier] = work("OWN1", kQuery);
        ASSERT_EQ(ier, 0);
        std::vector<std::string> tried;
        // The key of each DMQBSE call is the visibility it looked under. The search goes B, P, A
        // and stops at the first hit, so a query stored under 'P' gives two calls, "B" and "P".
        for (const auto& call : journal::calls())
            if (call.routine == "DMQBSE") tried.push_back(call.key);
        EXPECT_EQ(tried, c.tried);
        std::string result;
        EXPECT_EQ(run(kQuery, w, &result), c.run);
        // When the run is refused, the message text names the query at its full 19 characters. The
        // successful case leaves no such text to compare.
        if (c.run) {
            EXPECT_EQ(parameter(19), kQuery);
        }
        guerjo();
    }
}

TEST_P(Queries, AQueryMissingOrInUseGetsNoWorkIdentifier) {
    panel::set_query(env_, "OWN1", 'B', "USED", {});
    // A query with a user is found but counts as in use, which gives 16559 instead of the 16558 of
    // a query that is not there.
    panel::set_users("USED", {"OTHER"});
    struct Case {
        const char* query;
        int ier;
    } cases[] = {{"NOSUCH", 16558}, {"USED", 16559}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        journal::reset();
        journal::record(true);
        // The refusal writes to standard output, so the output is captured around the call and
        // fetched before any check is made on it.
        testing::internal::CaptureStdout();
        const auto [w, ier] = work("OWN1", c.query);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(parameter(19), padQueries(c.query, 19));
        EXPECT_NE(out.find(" GDQWUD : FIN PB\n"), std::string::npos);
        // The step that would make the identifier is never reached, neither for a missing query
        // nor for one in use.
        EXPECT_EQ(journal::count("DQQWUD"), 0);
        guerjo();
    }
    // An environment that is not the project's fails before any look-up.
    env8_ = padQueries("NOTHERE", 8);
    journal::reset();
    journal::record(true);
    testing::internal::CaptureStdout();
    // "USED" does exist, so the code 16275 can only come from the environment. The journal was
    // emptied just before, so the count of look-ups concerns this call alone.
    EXPECT_EQ(work("OWN1", "USED").second, 16275);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(journal::count("DMQBSE"), 0);
}

TEST_P(Queries, RefusedArgumentsAndInjectedFailuresLoseNothingWritten) {
    panel::set_query(env_, "OWN1", 'B', kQuery, {});
    const auto [w, ier] = work("OWN1", kQuery);
    ASSERT_EQ(ier, 0);
    const ValuesQueries kept({"KEPT"});
    // This condition is the witness for the whole test: each failure below must leave it as the
    // single one, with its value unchanged.
    ASSERT_EQ(write(w, "S_NAME", kept), 0);

    // No values: refused before the work identifier is decoded.
    journal::reset();
    journal::record(true);
    EXPECT_EQ(write(w, "S_NAME", ValuesQueries({})), 16552);
    EXPECT_EQ(parameter(17), padQueries("NBR_COND", 17));
    EXPECT_EQ(journal::count("DQQWIW"), 0);

    // A failing host step of each routine gives its own code; the condition already written stays.
    struct Case {
        const char* routine;
        // A plain function pointer, so the lambdas capture nothing: the fixture and the identifier
        // come in as arguments, and kQuery is reachable because it stands at namespace scope.
        int (*call)(Queries&, const std::string&);
    } cases[] = {
        {"DQQWIW",
         [](Queries& t, const std::string& id) { return t.write(id, "X", ValuesQueries({"A"})); }},
        {"DQQRIW",
         [](Queries& t, const std::string& id) { return t.write(id, "X", ValuesQueries({"A"})); }},
        {"DMCCEV",
         [](Queries& t, const std::string& id) { return t.write(id, "X", ValuesQueries({"A"})); }},
        {"DQQWVA",
         [](Queries& t, const std::string& id) { return t.write(id, "X", ValuesQueries({"A"})); }},
        {"DMQBSE",
         [](Queries& t, const std::string& id) {
             std::string r;
             return t.run(kQuery, id, &r);
         }},
        {"DQQEQL",
         [](Queries& t, const std::string& id) {
             std::string r;
             return t.run(kQuery, id, &r);
         }},
        {"DQFDWC",
         [](Queries& t, const std::string&) {
             testing::internal::CaptureStdout();
             const int e = t.work("OWN1", kQuery).second;
             testing::internal::GetCapturedStdout();
             return e;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        // The named host routine is made to fail with 9401, and the entry must hand on that very
        // code. With DQQWVA, for example, the write of "X" gives 9401 and the list still holds
        // S_NAME alone.
        journal::fail(c.routine, 9401);
        EXPECT_EQ(c.call(*this, w), 9401);
        ASSERT_EQ(panel::conditions(w).size(), 1u);
        EXPECT_EQ(panel::conditions(w)[0].values, kept.values);
        // Takes away what this case set up, so that a failure cannot reach the next routine's
        // case.
        journal::reset();
        guerjo();
    }
    // An identifier the panel never gave.
    EXPECT_EQ(write(padQueries("W000009999", 19), "X", kept), panel::kNoWork);
}

TEST_P(Queries, TheVisibilityOfAStoredListIsChecked) {
    // In these cases visibility "P" is accepted with the owner C_QLMA but refused with OWN1, "X"
    // is refused even with C_QLMA, and "A" and "B" are accepted with OWN1.
    struct Case {
        const char* visibility;
        const char* owner;
        int ier;
    } cases[] = {{"P", "C_QLMA", 0}, {"P", "OWN1", 16552}, {"X", "C_QLMA", 16552}, {"A", "OWN1", 0}, {"B", "OWN1", 0}};
    const std::string names = padQueries("S_NAME", 18) + padQueries("N_SIZE", 18);
    const int types[2] = {1, 2}, lengths[2] = {27, 4}, kind = 0, count = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.visibility) + " " + c.owner);
        int third = 0, ier = -1;
        guerjo();
        // The names, types and lengths are parallel lists of count entries: S_NAME has type 1 and
        // length 27, N_SIZE type 2 and length 4. The names pass the width of one entry, 18, not
        // that of the whole text.
        EXPECT_EQ(ilo(env8_.data(), padQueries(c.owner, 8).data(), c.visibility, &kind,
                      kQuery.data(), kTable.data(), &count, names.data(), types, lengths, &third,
                      &ier, 8, 8, 1, 19, 18, 18),
                  c.ier ? 1 : 0);
        EXPECT_EQ(ier, c.ier);
        if (c.ier) {
            EXPECT_EQ(parameter(17), padQueries("VISIBILITY", 17));
        }
        // A refused list must leave nothing stored. The panel is not emptied between cases, but
        // each accepted case has its own pair of owner and visibility, so each still finds exactly
        // one object.
        EXPECT_EQ(panel::query_objects(env_, c.owner, c.visibility[0], kQuery).size(), c.ier ? 0u : 1u);
    }
}

TEST_P(Queries, TheObjectsAndAttributesOfAQueryAreListedToTheRoomGiven) {
    panel::set_query(env_, "OWN1", 'B', kQuery,
                     {{kTable, {{"S_NAME", 1, 27}, {"N_SIZE", 2, 4}}}, {"VELKA_PLOT", {{"S_TITLE", 1, 80}}}});
    const std::string o = padQueries("OWN1", 8);
    int count = -1, ier = -1;
    char flag = '?';
    ASSERT_EQ(noq(env8_.data(), o.data(), kQuery.data(), &count, &flag, &ier, 8, 8, 19, 1), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(flag, 'B');

    // Room for two names of 18 characters, while the capacity passed is 1. The '#' and -1 marks
    // show whether anything was written past the first entry.
    std::string names(36, '#');
    int integers[2] = {-1, -1}, capacity = 1;
    // Traced at level 3: the entries up to the room given only.
    std::string trace;
    // The sink appends to the local trace by reference, so it is taken out again once the call has
    // been traced.
    host::dmtrace::set_sink([&](std::string_view l) { (trace += l) += "\n"; });
    host::dmtrace::set_call_level(3);
    ASSERT_EQ(nao(env8_.data(), o.data(), kQuery.data(), &capacity, &count, &flag, names.data(), integers, &ier, 8, 8,
                  19, 1, 18),
              0);
    host::dmtrace::set_call_level(0);
    host::dmtrace::set_sink({});
    EXPECT_NE(trace.find("%GDQNAO  '" + kTable + "'"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("VELKA_PLOT"), std::string::npos) << trace;
    // The count tells how many objects the query has, not how many were written: 2 here against a
    // capacity of 1. A caller can compare the two to see that its room was too small.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(names, kTable + std::string(18, '#'));
    // The number beside each table is its count of attributes: S_NAME and N_SIZE for the first
    // one.
    EXPECT_EQ(integers[0], 2);
    EXPECT_EQ(integers[1], -1);

    int types[2] = {}, lens[2] = {};
    capacity = 2;
    ASSERT_EQ(lao(env8_.data(), o.data(), kQuery.data(), &capacity, kTable.data(), &count, &flag, names.data(), types,
                  lens, &ier, 8, 8, 19, 18, 1, 18),
              0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(names, padQueries("S_NAME", 18) + padQueries("N_SIZE", 18));
    EXPECT_EQ(types[1], 2);
    EXPECT_EQ(lens[0], 27);

    // Not there: the panel's error, the outputs cleared beforehand.
    flag = '?';
    EXPECT_EQ(noq(env8_.data(), o.data(), padQueries("NOSUCH", 19).data(), &count, &flag, &ier, 8,
                  8, 19, 1),
              1);
    EXPECT_EQ(ier, panel::kNoQuery);
    // The count held 2 and the flag '?' before the call, so 0 and a blank prove that the failing
    // call wrote both.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(flag, ' ');
}

TEST_P(Queries, AttributeCountsAndTheRelationModule) {
    const std::string table = padQueries("ITEMS", 18);
    int count = -1, ier = -1;
    using Gcvu = int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t);
    static const host::Bound<Gcvu> dmgcvu{"PDVARVWS", "DMGCVU"};
    ASSERT_LE(dmgcvu(env8_.data(), table.data(), "S", &ier, 8, 18, 1), 2);
    ASSERT_EQ(nat(env8_.data(), table.data(), &count, &ier, 8, 18), 0) << ier << host::error_message(ier);
    EXPECT_EQ(count, 2);  // the names that identify a row
    ASSERT_EQ(nat2(env8_.data(), table.data(), &count, &ier, 8, 18), 0);
    // GDQNAT2 counts all the columns of ITEMS: S_NAME, C_NICKNAME, U_NOTE and K.
    EXPECT_EQ(count, 4);
    // Both entries run under the first one's name.
    EXPECT_EQ(std::string(host::gmacer().text(host::gm::kName, 8)), "GDQNAT  ");
    EXPECT_EQ(nat(padQueries("NOTHERE", 8).data(), table.data(), &count, &ier, 8, 18), 1);
    EXPECT_EQ(ier, 16275);
    guerjo();

    // A relation has a direction: the call from VELKA_MODEL to PART_LIST succeeds, and the same
    // two names exchanged give kNoRelation.
    panel::set_relation("VELKA_MODEL", "PART_LIST");
    const std::string text(512, ' '), a(8, ' ');
    const int i = 0, j = 0;
    EXPECT_EQ(
        idt(env8_.data(), padQueries("VELKA_MODEL", 18).data(), padQueries("PART_LIST", 18).data(),
            text.data(), a.data(), a.data(), &i, &j, &ier, 8, 18, 18, 512, 8, 8),
        0);
    EXPECT_EQ(
        idt(env8_.data(), padQueries("PART_LIST", 18).data(), padQueries("VELKA_MODEL", 18).data(),
            text.data(), a.data(), a.data(), &i, &j, &ier, 8, 18, 18, 512, 8, 8),
        1);
    EXPECT_EQ(ier, panel::kNoRelation);
    // An injected failure strikes one call only: the first GDMEXT gives 9402 and the second
    // succeeds with no reset between them.
    journal::fail("DMMEXT", 9402);
    EXPECT_EQ(mext(a.data(), &ier, 8), 1);
    EXPECT_EQ(ier, 9402);
    EXPECT_EQ(mext(a.data(), &ier, 8), 0);
}

TEST_P(Queries, TheAttributesOfARowNeedACurrentEnvironment) {
    const host::Bound<decltype(gdqatt3)> att3{"PDHOSTIF", "GDQATT3"};
    const std::string id(8, 'A');
    std::string names(18, ' '), values(512, ' ');
    const int count = 1;
    int ier = -1;
    // Recording has to be on before the call, or the zero count of GUMCHN would prove nothing.
    journal::record(true);
    EXPECT_EQ(att3(padQueries("NOTHERE", 8).data(), padQueries("ITEMS", 18).data(), id.data(),
                   id.data(), &count, names.data(), values.data(), &ier, 8, 18, 8, 8, 18, 512),
              1);
    EXPECT_EQ(ier, 16275);
    EXPECT_EQ(journal::count("GUMCHN"), 0);
    // All three entries run under the first one's name.
    EXPECT_EQ(std::string(host::gmacer().text(host::gm::kName, 8)), "GDQATT  ");
}

TEST_P(Queries, TheAttributesOfAStoredRow) {
    // The doubled quote is SQL's way of writing one, so the name stored is O'Brien. The third
    // entry below gives the quoted form back.
    ASSERT_EQ(exec("INSERT INTO " + env_ + ".OBJS VALUES ('OBJ00001', 'C0000001', 'O''Brien', 'nick', 7)"), 0);
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    const std::string coid("OBJ00001"), compid("C0000001"), table = padQueries("OBJS", 18);
    // Cuts out slot i, which starts at i times 512, and strips the blanks on both sides, so a
    // number compares equal wherever it stands in its slot. In an all-blank slot the first search
    // finds nothing, and npos + 1 wraps to 0 and empties the text; min then keeps the start at 0,
    // so the result is "".
    const auto value = [](const std::string& values, int i) {
        std::string v = values.substr(std::size_t(i) * 512, 512);
        v.erase(v.find_last_not_of(' ') + 1);
        return v.substr(std::min(v.find_first_not_of(' '), v.size()));
    };
    struct Case {
        const char* label;
        const char* entry;
        int option;
        std::vector<std::string> names, values;
    };
    const std::vector<Case> cases = {
        {"identification columns as text", "GDQATT", 1, {"S_NAME", "C_NICKNAME"}, {"O'Brien", "nick"}},
        {"every column as text", "GDQATT2", 1, {"$COID", "$COMPID", "S_NAME", "C_NICKNAME", "K"},
         {"OBJ00001", "C0000001", "O'Brien", "nick", "7"}},
        {"the first value quoted", "GDQATT3", 1, {"S_NAME", "C_NICKNAME"}, {"'O''Brien'", "nick"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The three entries share one signature, so the type of the first serves for all and only
        // the name changes.
        const host::Bound<decltype(gdqatt)> entry{"PDHOSTIF", c.entry};
        std::string names(256 * 18, ' '), values(8 * 512, ' ');
        int ier = -1;
        ASSERT_EQ(entry(env8_.data(), table.data(), coid.data(), compid.data(), &c.option, names.data(),
                        values.data(), &ier, 8, 18, 8, 8, 18, 512),
                  0)
            << ier;
        // Only the expected columns are compared, in order; what stands in later slots is not
        // looked at.
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            std::string n = names.substr(i * 18, 18);
            n.erase(n.find_last_not_of(' ') + 1);
            EXPECT_EQ(n, c.names[i]);
            EXPECT_EQ(value(values, int(i)), c.values[i]) << c.names[i];
        }
    }
    // A row that is not stored.
    std::string names(256 * 18, ' '), values(8 * 512, ' ');
    const int option = 1;
    int ier = -1;
    const host::Bound<decltype(gdqatt)> entry{"PDHOSTIF", "GDQATT"};
    EXPECT_EQ(entry(env8_.data(), table.data(), "OBJ00009", compid.data(), &option, names.data(), values.data(), &ier,
                    8, 18, 8, 8, 18, 512),
              1);
    // The row's absence has a code of its own, apart from the 16275 given for an environment that
    // is not current.
    EXPECT_EQ(ier, 16278);
}

TEST_P(Queries, TheCountOfPartsIsKeptInTheGlobalPool) {
    using Gp = int(const char*, char*, Dbca*, std::size_t, std::size_t);
    using Re = int(char*, const char*, const int*, char*, const int*, int*, Dbca*, std::size_t, std::size_t,
                   std::size_t);
    static const host::Bound<Gp> dbsvgp{"QDBFRONT", "DBSVGP"};
    static const host::Bound<Re> dbsvre{"QDBFRONT", "DBSVRE"};
    int ier = -1;
    Dbca ca{};
    // The count is kept as text of at most five characters: 99999 just fits, while 123456 needs
    // six and is stored as five asterisks instead of being cut to a wrong number.
    for (const auto& [count, text] : {std::pair{7, "7"}, {-42, "-42"}, {99999, "99999"}, {123456, "*****"}}) {
        SCOPED_TRACE(count);
        ASSERT_EQ(part(&count, &ier), 0);
        char pool[27];
        // The pool is found by its name, blank-padded to 10 characters. Its 27-character
        // identifier has no terminating null and goes on to the read below with its length.
        dbsvgp("GLOBAL    ", pool, &ca, 10, 27);
        const host::Fixed<64> name("$NPART_RESULT");
        // The number of characters in "$NPART_RESULT"; the blanks that fill the 64-character field
        // are not part of the name.
        const int n = 13, room = 80;
        int got = 0;
        std::string value(80, '#');
        dbsvre(pool, name.data(), &n, value.data(), &room, &got, &ca, 27, 64, 80);
        ASSERT_EQ(int(ca.dbcod), 0);
        // Only the first got characters were written by the read; the rest of value still holds
        // '#'.
        EXPECT_EQ(value.substr(0, std::size_t(got)), text);
    }
}

TEST_P(Queries, TheEndOfTheSessionLeavesNoOverflowListOfEnvironmentsCached) {
    std::vector<std::string> many;
    std::string all;
    for (int i = 1; i <= 41; ++i)
        all += many.emplace_back(padQueries("ENV_" + std::to_string(i), 27));
    // 41 names of 27 characters each, in a fixed order, so the list read back can be compared as
    // one text.
    host::dmdict::set_environments("ENDED_SESSION", many);
    const std::string project = padQueries("ENDED_SESSION", 80);
    // Asks for the count first, sizes the buffer to 27 characters per environment, then has the
    // list filled. The order matters, as the second call takes the count from the first.
    const auto listed = [&] {
        int count = -1, ier = -1;
        if (nev(project.data(), &count, &ier, 80)) return std::string("failed");
        std::string out(std::size_t(count) * 27, '#');
        if (lev(&count, out.data(), &ier, 27)) return std::string("failed");
        return out;
    };
    ASSERT_EQ(listed(), all);
    // The session's end releases the storage of the database layer, the overflow table with it.
    close_session();
    journal::record(true);
    EXPECT_EQ(listed(), all);
    // The second listing goes back to the host, with two DMQPEV calls for the count and the list
    // together, instead of relying on storage that the end of the session released.
    EXPECT_EQ(journal::count("DMQPEV"), 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, Queries, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
