// The cursor over the components of the current instance in one table, fetched row by row, and the
// delete-view verdict of the current component, on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>
#include <string>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/cmdlang/structure.h"
#include "qdbfront/cmdlang/tests/structure_fixture.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "host/dbdriver/sqlda.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

using qdb::cmd::hr;
using qdb::cmd::rec;

// Components of two instances; the instance the tests work on has the $COID "INSTAAAA".
const std::string kParts =
    "CREATE TABLE &ENV.PRT ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL);\n"
    "INSERT INTO &ENV.PRT ($COID, $COMPID) VALUES ('INSTAAAA', 'COMP0001');\n"
    "INSERT INTO &ENV.PRT ($COID, $COMPID) VALUES ('INSTBBBB', 'COMP0002');\n"
    "INSERT INTO &ENV.PRT ($COID, $COMPID) VALUES ('INSTAAAA', 'COMP0003');\n";

// The caller's 60-byte area, with the value and indicator it points the described column to.
class Area {
public:
    Area() : a_(host::arena_alloc(60)), data_(host::arena_alloc(16)), ind_(host::arena_alloc(2)) {}
    ~Area() {
        host::arena_free(ind_);
        host::arena_free(data_);
        host::arena_free(a_);
    }
    Area(const Area&) = delete;
    Area& operator=(const Area&) = delete;
    char* get() { return static_cast<char*>(host::ptr(a_)); }
    qdb::Sqlda* da() { return host::ptr_as<qdb::Sqlda>(a_); }
    void point() {
        da()->var[0].sqldata = data_;
        da()->var[0].sqlind = ind_;
    }
    std::string value() { return {static_cast<const char*>(host::ptr(data_)), 8}; }

private:
    host::A32 a_, data_, ind_;
};

class ComponentCursor : public qdbtest::Connected {
protected:
    void SetUp() override {
        QDB_CONNECT(cmdtest::kStructureSchema + kParts);
        dbsvpi();
        int ier = 0;
        gspltc(&ier);
        std::memcpy(rec().comm.cdescr + 16, "INSTAAAA", 8);
        qdb::cmd::detail()->dbcod = 0;
    }
    void TearDown() override {
        qdb::Dbca spare{};
        int rc = 0;
        dbclse(&kCursor, &rc, &spare);
        dblabd(label_.data(), &spare, 18);
        int ier = 0;
        gspltd(&ier);
        gsclr1();
        Connected::TearDown();
    }
    int open(const std::string& table, Area& area) {
        const std::string tab = qdb::fixed(table, 27), cur = qdb::fixed("CPRT", 18);
        int ier = -1;
        gscois(tab.data(), &kCursor, cur.data(), label_.data(), area.get(), &ier, 27, 18, 18, 60);
        return ier;
    }
    int fetch() {
        int ier = -1;
        gselcp(&kCursor, label_.data(), nullptr, nullptr, &ier, 18);
        return ier;
    }
    static constexpr int kCursor = 3;
    const std::string label_ = qdb::fixed("LPRT", 18);
};

TEST_P(ComponentCursor, AnswersTheComponentsOfTheCurrentInstance) {
    Area area;
    ASSERT_EQ(open(env_ + ".PRT", area), 0) << qdb::cmd::detail()->dbcod << " " << qdbtest::first_param(*qdb::cmd::detail());
    // The statement as declared: owner and table padded, the instance's $COID as a literal.
    const std::string stmt = qdb::fixed("SELECT $COMPID FROM " + qdb::fixed(env_, 8) + "." + qdb::fixed("PRT", 18) +
                                            " WHERE $COID = X'494E535441414141'",
                                        100);
    EXPECT_EQ(std::string(rec().comm.cordre, 100), stmt);
    // The one column described into the caller's area.
    EXPECT_EQ(std::string(area.get(), 8), "SQLDA   ");
    EXPECT_EQ(area.da()->sqldabc, 60);
    EXPECT_EQ(area.da()->sqld, 1);
    EXPECT_EQ(std::string(area.da()->var[0].name, std::size_t(area.da()->var[0].namelen)), "$COMPID");
    EXPECT_EQ(area.da()->var[0].sqltype & ~1, qdb::kChar);
    area.point();
    std::set<std::string> got;
    while (got.size() < 4) {
        const int ier = fetch();
        if (ier != 0) {
            EXPECT_EQ(ier, 1);
            break;
        }
        got.insert(area.value());
    }
    EXPECT_EQ(got, (std::set<std::string>{"COMP0001", "COMP0003"}));
    // After the last row: still the end, and the detail area untouched.
    EXPECT_EQ(fetch(), 1);
    EXPECT_EQ(qdb::cmd::detail()->dbcod, 0);
}

TEST_P(ComponentCursor, SecondOpenWarnsAndKeepsTheFirst) {
    Area area;
    ASSERT_EQ(open(env_ + ".PRT", area), 0) << qdb::cmd::detail()->dbcod << " " << qdbtest::first_param(*qdb::cmd::detail());
    area.point();
    ASSERT_EQ(fetch(), 0);
    const std::string first = area.value();
    Area again;
    EXPECT_EQ(open(env_ + ".PRT", again), 2) << qdb::cmd::detail()->dbcod << " " << qdbtest::first_param(*qdb::cmd::detail());
    // The first cursor goes on where it was.
    again.point();
    ASSERT_EQ(fetch(), 0);
    EXPECT_NE(again.value(), first);
    EXPECT_EQ(fetch(), 1);
}

TEST_P(ComponentCursor, RefusalsLeaveNothingOpen) {
    struct Case {
        std::string table;
        int ier;
    };
    const Case cases[] = {
        // No such table: the declare fails with the driver's error.
        {env_ + ".NOPE", -1},
        // A name without an owner cannot be split.
        {"NODOT", 14},
    };
    for (const Case& c : cases) {
        Area area;
        qdb::cmd::detail()->dbcod = 0;
        const int ier = open(c.table, area);
        if (c.ier < 0) {
            EXPECT_NE(ier, 0) << c.table;
            EXPECT_EQ(ier, qdb::cmd::detail()->dbcod) << c.table;
        } else {
            EXPECT_EQ(ier, c.ier) << c.table;
        }
        // The same cursor opens afterwards on a good table: nothing was left open.
        EXPECT_EQ(open(env_ + ".PRT", area), 0) << c.table << " " << qdb::cmd::detail()->dbcod;
        qdb::Dbca spare{};
        int rc = 0;
        dbclse(&kCursor, &rc, &spare);
        dblabd(label_.data(), &spare, 18);
    }
    // A fetch on a cursor never opened: the driver's error, copied into the detail area.
    qdb::cmd::detail()->dbcod = 0;
    const int ier = fetch();
    EXPECT_NE(ier, 0);
    EXPECT_NE(ier, 1);
    EXPECT_EQ(ier, qdb::cmd::detail()->dbcod);
}

class LoadedStructure : public qdbtest::Connected {
protected:
    void SetUp() override {
        QDB_CONNECT(cmdtest::kStructureSchema);
        dbsvpi();
        int ier = 0;
        gspltc(&ier);
        gstruc("TYPEAAAA", &ier, &status_, 8);
        ASSERT_EQ(status_, 0);
        std::memcpy(rec().comm.cdescr + 8, "TYPEAAAA", 8);
        std::memcpy(rec().comm.cdescr + 67, "APPLICAT", 8);
    }
    void TearDown() override {
        int ier = 0;
        gspltd(&ier);
        gsclr1();
        Connected::TearDown();
    }
    // Sets $VD_<owner>.T in the local pool.
    void view(const std::string& v) {
        const std::string name = "$VD_" + env_ + ".T", pool = qdb::fixed("$LOCAL", 27);
        const int ln = int(name.size()), lv = int(v.size());
        int rc = 0;
        dbswwr(pool.data(), name.data(), &ln, v.data(), &lv, &rc, 27, name.size(), v.size());
        ASSERT_EQ(rc, 0);
    }
    int status_ = -1;
};

TEST_P(LoadedStructure, DeleteViewVerdictOfTheCurrentComponent) {
    struct Case {
        const char* compid;
        const char* view;  // nullptr: no delete view defined
        const char* verdict;
        int stst;
    };
    const Case cases[] = {
        {"COMPT001", "V", "OK", -1},
        {"COMPT001", nullptr, "PV", 1},
        {"COMPX999", "V", "NC", 1},
    };
    for (const Case& c : cases) {
        std::memcpy(rec().comm.cdescr + 59, c.compid, 8);
        if (c.view) view(env_ + "." + c.view);
        rec().rev.stst = -1;
        char verdict[2] = {'?', '?'};
        gscomv(verdict, 2);
        EXPECT_EQ(std::string(verdict, 2), c.verdict) << c.compid;
        EXPECT_EQ(std::string(qdb::cmd::cache().view_check, 2), c.verdict) << c.compid;
        EXPECT_EQ(rec().rev.stst, c.stst) << c.compid;
        // Each case starts without the variable.
        int rc = 0;
        const std::string name = "$VD_" + env_ + ".T", pool = qdb::fixed("$LOCAL", 27);
        const int ln = int(name.size());
        dbswde(pool.data(), name.data(), &ln, &rc, 27, name.size());
    }
}

TEST_P(LoadedStructure, ObjectLookUpTracesItsStepsAndFailures) {
    // The routine's own level, from the parameter named after it.
    const std::string pool = qdb::fixed("$LOCAL", 27);
    const int ln = 6, lv = 1;
    int rc = 0;
    dbswwr(pool.data(), "GSVUOB", &ln, "3", &lv, &rc, 27, 6, 1);
    ASSERT_EQ(rc, 0);
    struct Case {
        std::string name;
        int ier;
        bool dumped;
    };
    for (const Case& c : {Case{env_ + ".V", 0, false}, Case{env_ + ".NONE", 2, true}}) {
        std::vector<std::string> lines;
        auto prev = qdb::set_output_sink([&](int, std::string_view l) {
            lines.emplace_back(l);
            return true;
        });
        qdb::areas().dbtrac.level = 1;
        qdb::Varchar n(64, c.name);
        char obj[29], sid[8];
        int ier = -1;
        gsvuob(n.data(), obj, sid, &ier, n.size(), sizeof obj, 8);
        qdb::areas().dbtrac.level = 0;
        qdb::set_output_sink(std::move(prev));
        EXPECT_EQ(ier, c.ier) << c.name;
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_EQ(lines[0], "GSVUOB  -187- APPEL GSFIRA") << c.name;
        const auto dump = std::find(lines.begin(), lines.end(), "GSVUOB  -371- DUMP STRUCTURE OBJET COMPLEXE");
        EXPECT_EQ(dump != lines.end(), c.dumped) << c.name;
        // The command context follows the dump line.
        if (c.dumped && dump + 1 != lines.end()) {
            EXPECT_EQ((dump + 1)->rfind(" GSPRCO: DEBUT", 0), 0u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ComponentCursor,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres), qdbtest::dialect_name);
INSTANTIATE_TEST_SUITE_P(Backends, LoadedStructure,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres), qdbtest::dialect_name);

}  // namespace
