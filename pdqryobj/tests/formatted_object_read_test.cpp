// An object read as formatted lines on a real database (SQLite, and PostgreSQL beside the private
// server of scripts/pg): headings and first row of each select restricted to the object, lines
// not produced left alone, and failures that use up no formatted cursor.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/dbdriver/driver.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/bound_routines.h"
#include "pdqryobj/tests/host_session.h"

namespace {

using pdqtest::pad;

using pdqtest::ins;
const host::Bound<decltype(dmgrid)> grid{"PDQRYOBJ", "DMGRID"};

struct Shown {
    int result = -1, ier = -1;
    std::vector<std::string> lines;
};

class FormattedObjectRead : public pdqtest::HostSession {
protected:
    void SetUp() override {
        qdb::drv::refuse_none();
        open("");
        if (IsSkipped() || HasFatalFailure()) return;
        for (const auto& [coid, compid, nick, version] :
             {std::tuple{"MODEL001", "COMP0001", "NICK_ONE", "3"}, std::tuple{"MODEL001", "COMP0002", "NICK_TWO", "4"},
              std::tuple{"MODEL002", "COMP0001", "OTHER", "9"}}) {
            std::string o = coid, c = compid;
            const std::string names = pad("C_NICKNAME", 18) + pad("C_VERSION", 18);
            const std::string values = pad(std::string("'") + nick + "'", 512) + pad(version, 512);
            const int two = 2;
            int ier = -1;
            ASSERT_EQ(ins(env8_.data(), pad("VELKA_MODEL", 18).data(), &two, names.data(), values.data(), o.data(),
                          c.data(), &ier, 8, 18, 18, 512, 8, 8),
                      0)
                << ier;
        }
        // The first 22 characters of a formatted line are its margin, here the first nickname's.
        select_ = "SELECT C_NICKNAME, C_NICKNAME, C_VERSION FROM " + env_ + ".VELKA_MODEL";
    }

    Shown show(const std::string& coid, const std::string& compid, const std::string& sel1,
               const std::string& sel2) {
        Shown s;
        std::string lines(4 * 80, '?');
        const std::string t = pad("VELKA_MODEL", 18);
        s.result = grid(sel1.data(), sel2.data(), t.data(), t.data(), coid.data(), compid.data(), lines.data(), pair_,
                        &s.ier, sel1.size(), sel2.size(), 18, 18, 8, 8, 80);
        for (int i = 0; i < 4; ++i) s.lines.push_back(lines.substr(std::size_t(i) * 80, 80));
        return s;
    }
    void TearDown() override {
        qdb::drv::refuse_none();
        pdqtest::HostSession::TearDown();
    }
    static bool has(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

    std::string select_;
};

TEST_P(FormattedObjectRead, HeadingsAndFirstRowOfEachSelect) {
    const Shown s = show("MODEL001", "COMP0002", select_, select_);
    ASSERT_EQ(s.result, 0) << s.ier;
    EXPECT_EQ(s.ier, 0);
    for (int heading : {0, 2}) {
        EXPECT_TRUE(has(s.lines[std::size_t(heading)], "C_NICKNAME")) << s.lines[std::size_t(heading)];
        EXPECT_TRUE(has(s.lines[std::size_t(heading)], "C_VERSI")) << s.lines[std::size_t(heading)];
    }
    // The first select by the object alone: one of its two rows, never another object's.
    EXPECT_TRUE(has(s.lines[1], "NICK_ONE") || has(s.lines[1], "NICK_TWO")) << s.lines[1];
    EXPECT_FALSE(has(s.lines[1], "OTHER"));
    // The second by the object and its component.
    EXPECT_TRUE(has(s.lines[3], "NICK_TWO")) << s.lines[3];
    EXPECT_TRUE(has(s.lines[3], "4")) << s.lines[3];
    EXPECT_FALSE(has(s.lines[3], "NICK_ONE"));
}

TEST_P(FormattedObjectRead, AnObjectWithoutRowsLeavesItsRowLines) {
    const Shown s = show("NOSUCHOB", "COMP0001", select_, select_);
    ASSERT_EQ(s.result, 0) << s.ier;
    EXPECT_TRUE(has(s.lines[0], "C_NICKNAME"));
    EXPECT_EQ(s.lines[1], std::string(80, '?'));
    EXPECT_TRUE(has(s.lines[2], "C_NICKNAME"));
    EXPECT_EQ(s.lines[3], std::string(80, '?'));
}

TEST_P(FormattedObjectRead, FailuresUseUpNoCursor) {
    struct Case {
        const char* what;
        std::string sel1, sel2;
        int ier;  // 0: the database's code, not 0
        // Where the database refuses every select of the object, once it is declared.
        std::optional<qdb::drv::Step> refused = std::nullopt;
    };
    const std::string too_long = select_ + std::string(1990 - select_.size(), ' ') + "  , C_TYPE";
    const std::vector<Case> cases = {
        {"first select fails", "SELECT NO_SUCH_COLUMN FROM " + env_ + ".VELKA_MODEL", select_, 0},
        {"second select fails", select_, "SELECT C_NICKNAME FROM " + env_ + ".NO_SUCH_TABLE", 0},
        {"no room for the condition", too_long, select_, 16412},
        {"the declared cursor does not open", select_, select_, 410, qdb::drv::Step::Run},
        {"its row cannot be fetched", select_, select_, 410, qdb::drv::Step::Fetch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.refused) {
            qdb::drv::Refusal r;
            r.match = "C_NICKNAME, C_NICKNAME, C_VERSION";
            r.step = *c.refused;
            qdb::drv::refuse_statements(r);
        }
        // More often than there are formatted cursors.
        for (int i = 0; i < 12; ++i) {
            const Shown s = show("MODEL002", "COMP0001", c.sel1, c.sel2);
            ASSERT_EQ(s.result, 1);
            if (c.ier) {
                EXPECT_EQ(s.ier, c.ier);
            } else {
                EXPECT_NE(s.ier, 0);
            }
        }
        if (c.refused) {
            EXPECT_EQ(qdb::drv::refuse_none(), 12);
        }
        const Shown good = show("MODEL002", "COMP0001", select_, select_);
        ASSERT_EQ(good.result, 0) << good.ier;
        EXPECT_TRUE(has(good.lines[3], "OTHER"));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, FormattedObjectRead,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
