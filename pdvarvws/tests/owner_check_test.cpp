// The current object, and the owner check on a real database (SQLite, and PostgreSQL beside the
// private server of scripts/pg): the project of an environment marked in "%%VELKA" from CONAME,
// its names listed, its description written, and failures that leave the check usable.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/globals/globals.h"
#include "host/lists/memory.h"
#include "pdvarvws/tests/pool_session.h"

namespace {

using pdvtest::fixed;
using pdvtest::lp;

// Sets the four fields of the current object once and reads them back into buffers of two
// different sizes, to show that the lengths passed by the caller decide the padding.
TEST(CurrentObject, SetAndReadBack) {
    using Set = int(const char*, const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t,
                    std::size_t);
    using Get = int(char*, char*, char*, char*, int*, std::size_t, std::size_t, std::size_t, std::size_t);
    const host::Bound<Set> dmgsco{"PDVARVWS", "DMGSCO"};
    const host::Bound<Get> dmgrco{"PDVARVWS", "DMGRCO"};
    int ier = -1;
    // The first field has a NUL, a 1 and a 0xff inside its eight bytes: the length argument
    // counts, not a terminator.
    ASSERT_EQ(dmgsco("C1\x00\x01\xff   ", "C2      ", "T   ", "E1  ", &ier, 8, 8, 4, 4), 0);
    EXPECT_EQ(ier, 0);
    char c[8], p[8], t[18], e[8];
    // Filled with "#" first, so a blank found afterwards must have been written by the routine.
    std::memset(t, '#', sizeof t);
    std::memset(e, '#', sizeof e);
    ASSERT_EQ(dmgrco(c, p, t, e, &ier, 8, 8, 18, 8), 0);
    EXPECT_EQ(std::string(c, 8), std::string("C1\x00\x01\xff   ", 8));
    EXPECT_EQ(std::string(p, 8), fixed("C2", 8));
    EXPECT_EQ(std::string(t, 18), fixed("T", 18));
    EXPECT_EQ(std::string(e, 8), fixed("E1", 8));
    // Fields longer than the object's are blank after it.
    char t27[27], e10[10];
    std::memset(t27, '#', sizeof t27);
    std::memset(e10, '#', sizeof e10);
    ASSERT_EQ(dmgrco(c, p, t27, e10, &ier, 8, 8, 27, 10), 0);
    EXPECT_EQ(std::string(t27, 27), fixed("T", 27));
    EXPECT_EQ(std::string(e10, 10), fixed("E1", 10));
}

// Gives each test a fresh CONAME table with two projects and an unmarked pool. P1 has E1., E2. and
// NOPOINT; P2 has E3. and E5.PART. The tests tell the projects apart by which marks end up in the
// pool.
class OwnerCheck : public pdvtest::PoolSession {
protected:
    using Check = int(const char*, void*, int*, std::size_t);
    using Names = int(const int*, int*, char*, int*, std::size_t);
    using All = int(int*, char*, int*, std::size_t);
    using One = int(int*, int*);
    using Project = int(char*, void*, int*, std::size_t);
    using Describe = int(const char*, void*, int*, std::size_t);
    using Exec = int(const char*, void*, std::size_t);
    static inline const host::Bound<Check> dmbica{"PDVARVWS", "DMBICA"};
    static inline const host::Bound<Names> dmbqco{"PDVARVWS", "DMBQCO"};
    static inline const host::Bound<All> dmbrco{"PDVARVWS", "DMBRCO"};
    static inline const host::Bound<One> dmbsco{"PDVARVWS", "DMBSCO"};
    static inline const host::Bound<Project> dmbqpr{"PDVARVWS", "DMBQPR"};
    static inline const host::Bound<Describe> dmlopj{"PDVARVWS", "DMLOPJ"};
    static inline const host::Bound<Exec> dmexec{"PDSQLCOR", "DMEXEC"};

    void SetUp() override {
        host::journal::reset();
        host::dmdict::reset();
        QDB_CONNECT("CREATE TABLE &ENV.CONAME ($COID CHAR(8) NOT NULL, S_CONAME CHAR(27));\n");
        make_pool("%%VELKA");
        // The pair is two areas of 720 bytes, each with its mark at the start.
        std::memcpy(pair, "DBCA", 4);
        std::memcpy(pair + 720, "DBCA", 4);
        host::dmdict::set_environment("VELKA", env_);
        for (const auto& [project, name] : std::vector<std::pair<std::string, std::string>>{
                 {"P1", "E1."}, {"P1", "E2."}, {"P2", "E3."}, {"P1", "NOPOINT"}, {"P2", "E5.PART"}})
            add(project, name);
        // Committed, so that a test can delete the rows and get them back with a rollback.
        commit();
    }
    void TearDown() override {
        // Lifted before anything else is torn down, so a test that stopped halfway cannot pass its
        // refusal of memory on to the next one.
        host::set_memory_refusal(nullptr);
        host::dmdict::reset();
        PoolSession::TearDown();
    }
    void add(const std::string& project, const std::string& name) {
        // The project is padded to the eight characters of its column; the name goes in as given,
        // with its point where it has one.
        const std::string s = "INSERT INTO " + t("CONAME") + " ($COID, S_CONAME) VALUES ('" + fixed(project, 8) +
                              "', '" + name + "')";
        // A failed ASSERT leaves just this helper, not the test that called it; the test still
        // counts as failed.
        ASSERT_EQ(dmexec(s.data(), pair, s.size()), 0) << s;
    }
    void commit() { ASSERT_EQ(dmexec("COMMIT WORK", pair, 11), 0); }
    int check(const std::string& env) {
        const std::string e = fixed(env, 8);
        // Starts at -1, so a 0 seen later was written by the routine.
        ier = -1;
        return dmbica(e.data(), pair, &ier, 8);
    }
    // The variables of "%%VELKA".
    std::map<std::string, std::string> session_pool() {
        static const host::Bound<int(const int*, int*)> dmparb{"PDVARVWS", "DMPARB"};
        static const host::Bound<int(const int*, char*, int*, char*, int*, int*, std::size_t, std::size_t)> dmparf{
            "PDVARVWS", "DMPARF"};
        const int kind = 0;
        int e = 0;
        std::map<std::string, std::string> out;
        // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_EQ(dmparb(&kind, &e), 0);
        char name[64], value[1024];
        int ln = 0, lv = 0;
        // Steps through the variables until a non-zero result ends the list. Names and values are
        // taken by their returned lengths.
        while (dmparf(&kind, name, &ln, value, &lv, &e, 64, 1024) == 0)
            out[std::string(name, std::size_t(ln))] = std::string(value, std::size_t(lv));
        return out;
    }
    // Builds the pool a successful check should leave: a "*" variable for each name given, and the
    // padded project in $PROJECT. Comparing whole maps also catches marks that should not be
    // there.
    static std::map<std::string, std::string> marks(const std::vector<std::string>& names, const std::string& project) {
        std::map<std::string, std::string> m;
        for (const std::string& n : names) m["*" + n] = "QLMA";
        m["$PROJECT"] = fixed(project, 8);
        return m;
    }
    void make_current(const std::string& env) {
        const int zero = 0;
        const std::string q = fixed(env + ".", 27);
        int e = 0;
        ASSERT_EQ(dmccev(&zero, q.data(), &e, 27), 0);
    }
    std::vector<std::string> project_names() {
        // The caller holds room for every name: counted first.
        int count = -1, e = -1;
        EXPECT_EQ(dmbsco(&count, &e), 0);
        // Room for at least one name, so the buffer exists even when the count is 0 or failed and
        // stayed -1.
        std::vector<char> names(27 * std::size_t(std::max(count, 1)));
        EXPECT_EQ(dmbrco(&count, names.data(), &e, 27), 0);
        EXPECT_EQ(e, 0);
        std::vector<std::string> v;
        // The second call writes count again, so the loop is also held to the buffer: with room
        // for 2 names, 54 bytes, it stops at i = 2 whatever the count says.
        for (int i = 0; i < count && 27 * std::size_t(i) < names.size(); ++i)
            v.emplace_back(host::rtrim(std::string_view(&names[27 * std::size_t(i)], 27)));
        // Sorted, so the comparisons do not depend on the order in which the database gives the
        // rows.
        std::sort(v.begin(), v.end());
        return v;
    }

    char pair[1440] = {};
    int ier = 0;
};

TEST_P(OwnerCheck, MarksTheProjectOfTheEnvironment) {
    ASSERT_EQ(check("E1"), 0) << ier;
    EXPECT_EQ(ier, 0);
    // A name with a point is marked twice, with the point and as the part before it. NOPOINT
    // belongs to P1 as well but leaves no mark.
    const auto p1 = marks({"E1.", "E1", "E2.", "E2"}, "P1");
    EXPECT_EQ(session_pool(), p1);

    // E2 is marked: the check stops there, whatever CONAME holds now.
    const std::string del = "DELETE FROM " + t("CONAME");
    // With the rows gone, a check that went to the table would find nothing and fail; success
    // shows that the mark alone was used.
    ASSERT_EQ(dmexec(del.data(), pair, del.size()), 0);
    ASSERT_EQ(check("E2"), 0) << ier;
    EXPECT_EQ(session_pool(), p1);
    ASSERT_EQ(dmexec("ROLLBACK WORK", pair, 13), 0);

    // Another project: the pool is cleared and marked afresh.
    ASSERT_EQ(check("E3"), 0) << ier;
    // The part before the point is marked for E5.PART too, which is why E5 passes below.
    const auto p2 = marks({"E3.", "E3", "E5.PART", "E5"}, "P2");
    EXPECT_EQ(session_pool(), p2);
    // E5 has only a row with a table after its point: marked, so it passes, though it owns nothing.
    ASSERT_EQ(check("E5"), 0) << ier;
    EXPECT_EQ(session_pool(), p2);

    // No row of E4 followed by a point: 16275 with E4, the pool empty.
    guerjo();
    EXPECT_EQ(check("E4"), 1);
    EXPECT_EQ(ier, 16275);
    EXPECT_EQ(std::string(host::rtrim(host::gmacer().text(host::gm::kTexts, 8))), "E4");
    EXPECT_TRUE(session_pool().empty());
    // Its row exists, but without a point it does not name an environment, so the result is the
    // same as for a missing row.
    EXPECT_EQ(check("NOPOINT"), 1);
    EXPECT_EQ(ier, 16275);
}

TEST_P(OwnerCheck, NamesTracedAsReadAndAsMarked) {
    std::vector<std::string> lines;
    host::dmtrace::set_sink([&](std::string_view l) { lines.emplace_back(l); });
    host::dmtrace::set_level(5);
    // The result is kept and tested only after the sink is removed: a failed ASSERT would
    // otherwise leave a sink that refers to a vector already gone.
    const bool checked = check("E1") == 0;
    host::dmtrace::set_level(0);
    host::dmtrace::set_sink({});
    ASSERT_TRUE(checked) << ier;
    for (const char* name : {"*E1.", "*E2."}) {
        // 28 characters are the "*" and the 27 of the name.
        const std::string line = "DMT    *CONAME = '" + fixed(name, 28) + "'";
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 2) << name;
    }
    // E3 belongs to the other project, so its name is traced once, where the names of P1 appear
    // twice.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "DMT    *CONAME = '" + fixed("*E3.", 28) + "'"), 1);
}

TEST_P(OwnerCheck, ProjectNamesAndIdentifier) {
    make_current("E2");
    // Room for one name while the project has two: the call gives 1 and -1, yet count comes back
    // as the full 2, so a caller can learn the room it needs.
    const int max = 1;
    char one[27];
    int count = -1, e = 0;
    EXPECT_EQ(dmbqco(&max, &count, one, &e, 27), 1);
    EXPECT_EQ(e, -1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(dmbsco(&count, &e), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(project_names(), (std::vector<std::string>{"E1.", "E2."}));
    char project[8];
    ASSERT_EQ(dmbqpr(project, pair, &e, 8), 0);
    EXPECT_EQ(std::string(project, 8), fixed("P1", 8));

    // Changing the current environment is enough to change the project; check is not called in
    // between.
    make_current("E3");
    EXPECT_EQ(project_names(), (std::vector<std::string>{"E3.", "E5.PART"}));
    ASSERT_EQ(dmbqpr(project, pair, &e, 8), 0);
    EXPECT_EQ(std::string(project, 8), fixed("P2", 8));
}

TEST_P(OwnerCheck, ProjectTableGrowsPastItsRoom) {
    std::vector<std::string> want;
    for (int i = 0; i < 230; ++i) {
        // The names run from X1000. to X1229., all of one length, so sorting them as text keeps
        // the numeric order.
        const std::string n = "X" + std::to_string(1000 + i) + ".";
        add("P9", n);
        want.push_back(n);
    }
    commit();
    make_current("X1229");
    EXPECT_EQ(project_names().size(), 230u);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(project_names(), want);
    // Each of the 230 names is marked with and without its point, and $PROJECT is one more: 461.
    // No check is called in this test, so the marks come from the calls above.
    EXPECT_EQ(session_pool().size(), 2 * 230u + 1);
}

TEST_P(OwnerCheck, FailuresLeaveTheCheckUsable) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int ier;  // 0: any code from the error pair
    };
    // The third argument of journal::fail picks the call that fails, so "name split" fails at the
    // second one. The dictionary's 17 comes through unchanged, while the two string failures are
    // both reported as 16410.
    const std::vector<Case> cases = {
        {"no CONAME", [] { host::dmdict::set_environment("VELKA", "NOSUCHEN"); }, 0},
        {"dictionary", [] { host::journal::fail("DMQDI1", 17); }, 17},
        {"key", [] { host::journal::fail("CRKCCT", 7); }, 16410},
        {"growth refused", [] { host::set_memory_refusal([](int, std::size_t) { return true; }); }, 0},
        {"name split", [] { host::journal::fail("CRKSRC", 5, 2); }, 16410},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.arrange();
        EXPECT_EQ(check("E1"), 1);
        if (k.ier) {
            EXPECT_EQ(ier, k.ier);
        } else {
            EXPECT_NE(ier, 0);
        }
        // All three kinds of fault are lifted whichever case was run, so the next check meets none
        // of them.
        host::journal::reset();
        host::set_memory_refusal(nullptr);
        host::dmdict::set_environment("VELKA", env_);
        // The cursor and label of a failed load are gone: the next check loads.
        ASSERT_EQ(check("E1"), 0) << ier;
        EXPECT_EQ(session_pool(), marks({"E1.", "E1", "E2.", "E2"}, "P1"));
        // Marks P2 instead of P1. If E1 stayed marked, the next case's check would stop at the
        // mark and never reach the failure arranged for it.
        ASSERT_EQ(check("E3"), 0) << ier;  // back to an unmarked pool
    }
}

TEST_P(OwnerCheck, FailedMarkingLeavesNoMarks) {
    // The name of the third mark cannot be made (the names of the key, "*E1." and "*E1" went
    // before): E1 is marked by then, its project not wholly. Nothing of it stays, so the next
    // check loads again.
    host::journal::fail("DBC2VF", 61, 4);
    EXPECT_EQ(check("E1"), 1);
    EXPECT_EQ(ier, 16410);
    host::journal::reset();
    // $PROJECT must be gone as well, not just the "*" marks: the whole pool is compared with
    // empty.
    EXPECT_TRUE(session_pool().empty());
    ASSERT_EQ(check("E1"), 0) << ier;
    EXPECT_EQ(session_pool(), marks({"E1.", "E1", "E2.", "E2"}, "P1"));
}

// Reads the description that dmlopj leaves in $BUF01 for a project with an answer, for one without
// a lookup of its own, and after two failures.
TEST_P(OwnerCheck, ProjectDescription) {
    host::dmdict::set_lookup("PRJ", "N1", "N2", "P1");
    host::dmdict::set_project_value("P1", ".ATTRIBUT", "ATTR");
    host::dmdict::set_project_value("P1", ".TEXCOT : DESCRIPTIONS", "TEXDESC");
    host::dmdict::set_project_value("P2", ".MATERIAL", "STEEL");
    auto described = [&](const std::string& name, int result) {
        int e = -1;
        EXPECT_EQ(dmlopj(fixed(name, 8).data(), pair, &e, 8), result);
        return read(0, "$BUF01");
    };
    auto expected = [](const std::string& name, int status, std::vector<std::string> values) {
        // The 152 bytes have the name at 8, a big-endian status at 32 and seven values of 16
        // characters from 40 on: 40 + 7 * 16 = 152. TEXDESC, the seventh, starts at 136.
        std::string d(152, '\0');
        d.replace(8, 8, fixed(name, 8));
        host::store_be32(d.data() + 32, std::uint32_t(status));
        for (std::size_t i = 0; i < values.size(); ++i) d.replace(40 + 16 * i, 16, fixed(values[i], 16));
        return d;
    };
    EXPECT_EQ(described("P1", 0), expected("P1", 1, {"ATTR", "", "", "", "", "", "TEXDESC"}));
    EXPECT_EQ(described("P2", 0), expected("P2", 0, {"", "", "", "", "STEEL", "", ""}));
    // No answer for the key: the status says so and the values stay.
    host::dmdict::reset();
    // STEEL was written for P2 by the call before; it shows that a missing answer changes the name
    // and the status but not the values.
    EXPECT_EQ(described("P3", 0), expected("P3", 16103, {"", "", "", "", "STEEL", "", ""}));
    host::dmdict::set_lookup("PRJ", "N1", "N2", "P1");
    // Unlike the missing answer, a failing routine makes the call give 1 and its code reaches the
    // caller unchanged.
    host::journal::fail("DMBRST", 811);
    int e = 0;
    EXPECT_EQ(dmlopj(fixed("P1", 8).data(), pair, &e, 8), 1);
    EXPECT_EQ(e, 811);
    host::journal::fail("DMKRPJ", 12);
    EXPECT_EQ(dmlopj(fixed("P1", 8).data(), pair, &e, 8), 1);
    EXPECT_EQ(e, 12);
}

// Runs the OwnerCheck tests once for each database; CurrentObject is a plain TEST and takes no
// part in this.
INSTANTIATE_TEST_SUITE_P(Backends, OwnerCheck, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
