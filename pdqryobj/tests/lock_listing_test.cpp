// The objects locked in an environment, on a real database (SQLite, and PostgreSQL beside the
// private server of scripts/pg).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/dbdriver/driver.h"
#include "host/dmtrace/dmtrace.h"
#include "host/journal/journal.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/tests/front_end_state.h"
#include "pdqryobj/tests/host_session.h"
#include "pdqryobj/tests/module_areas.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/tests/layer_tap.h"

namespace {

using pdqtest::pad;

const host::Bound<decltype(dmgglk)> gglk{"PDQRYOBJ", "DMGGLK"};

struct Listing {
    int result = -1, ier = -1, n = -1;
    std::vector<std::string> entries;  // name (trailing blanks dropped), "/", COID, "/", COMPREF
};

class LockListing : public pdqtest::HostSession {
protected:
    void SetUp() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        host::journal::reset();
        open("");
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* row : {"'OBJECT03', 'LOCK0001', 'REF00003', 'O''LOCK'", "'OBJECT01', 'LOCK0002', 'REF00001', 'ALPHA'",
                                "'OBJECT02', 'LOCK0003', 'REF00002', 'BETA'",
                                // The same lock again under another row: one entry.
                                "'OBJECT01', 'LOCK0004', 'REF00001', 'ALPHA'"})
            ASSERT_EQ(exec("INSERT INTO " + env_ + ".$LOCK ($COID, $COMPID, $COMPREF, C_COMPNAME) VALUES (" + row + ")"),
                      0);
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    }
    void TearDown() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        host::journal::reset();
        pdqtest::HostSession::TearDown();
    }

    Listing list(int maxn) {
        Listing l;
        const std::size_t room = std::size_t(std::max(maxn, 0)) + 1;
        std::string names(27 * room, '?'), coids(8 * room, '?'), refs(8 * room, '?');
        l.result = gglk(env8_.data(), &maxn, &l.n, names.data(), coids.data(), refs.data(), pair_, &l.ier, 8,
                        names.size(), coids.size(), refs.size());
        for (int i = 0; i < l.n; ++i)
            l.entries.push_back(std::string(host::rtrim({names.data() + 27 * i, 27})) + "/" + coids.substr(8 * i, 8) +
                                "/" + refs.substr(8 * i, 8));
        // Nothing is written past the entries given.
        if (l.n >= 0) {
            EXPECT_EQ(names.substr(27 * std::size_t(l.n), 27), std::string(27, '?'));
        }
        return l;
    }
};

TEST_P(LockListing, DistinctLocksInTheOrderOfTheNames) {
    const std::vector<std::string> all{"ALPHA/OBJECT01/REF00001", "BETA/OBJECT02/REF00002", "O'LOCK/OBJECT03/REF00003"};
    for (int maxn : {0, 1, 2, 3, 10, -1}) {
        SCOPED_TRACE(maxn);
        const Listing l = list(maxn);
        ASSERT_EQ(l.result, 0) << l.ier;
        EXPECT_EQ(l.ier, 0);
        const std::size_t n = std::min<std::size_t>(std::size_t(std::max(maxn, 0)), all.size());
        EXPECT_EQ(l.n, int(n));
        EXPECT_EQ(l.entries, std::vector<std::string>(all.begin(), all.begin() + std::ptrdiff_t(n)));
    }
    ASSERT_EQ(exec("DELETE FROM " + env_ + ".$LOCK"), 0);
    const Listing none = list(10);
    ASSERT_EQ(none.result, 0) << none.ier;
    EXPECT_EQ(none.n, 0);
}

TEST_P(LockListing, FailuresKeepTheEntriesWritten) {
    using qdb::drv::Step;
    // The database refuses the select at a step (its nth fetch); the describe meets its
    // descriptor gone, the close and the purge a cursor ended already, as the front end itself
    // answers them; "VLK_SQDA1": the descriptor finds no room in the label table.
    struct Case {
        const char* statement;
        std::optional<Step> refused;
        int after, ier, n;
    };
    for (const Case& c : {Case{"DECLARE CURS1", Step::Prepare, 0, 410, 0}, Case{"DESCRIBE CURS1", {}, 0, 840, 0},
                          Case{"OPEN CURS1", Step::Run, 0, 410, 0}, Case{"FETCH CURS1", Step::Fetch, 0, 410, 0},
                          Case{"FETCH CURS1", Step::Fetch, 2, 410, 2}, Case{"CLOSE CURS1", {}, 0, 948, 3},
                          Case{"PURGE CURS1", {}, 0, 944, 3}, Case{"VLK_SQDA1", {}, 0, 855, 0}}) {
        SCOPED_TRACE(std::string(c.statement) + " after " + std::to_string(c.after));
        const std::string_view st(c.statement);
        bool hit = false;
        std::optional<pdtest::front::FullLabelTable> full;
        if (c.refused) {
            qdb::drv::refuse_statements(
                {.match = "C_COMPNAME,$COMPREF FROM", .step = *c.refused, .after = c.after, .times = 1});
        } else if (st == "VLK_SQDA1") {
            pdtest::front::drop_label("VLK_SQDA1");  // when an earlier call left it
            full.emplace();
            hit = full->full();
        } else {
            pdtest::tap("dbexec").before = [&](std::string_view s) {
                if (hit || !s.starts_with(st)) return;
                hit = true;
                EXPECT_EQ(st.starts_with("DESCRIBE") ? pdtest::front::drop_label("VLK_SQDA1")
                                                     : pdtest::front::exec(std::string(st) + ";"),
                          0);
            };
        }
        pdtest::tap("dbexec").texts.clear();
        const Listing l = list(10);
        const std::vector<std::string> ran = pdtest::tap("dbexec").texts;
        pdtest::clear_taps();
        full.reset();
        if (c.refused) hit = qdb::drv::refuse_none() == 1;
        EXPECT_TRUE(hit);
        EXPECT_TRUE(pdtest::front::only_cleanup_after(ran, st == "VLK_SQDA1" ? "DECLARE CURS1" : st, c.after + 1));
        EXPECT_EQ(l.result, 1);
        EXPECT_EQ(l.ier, c.ier);
        // The caller's area keeps the failure: the clean-up runs on the module's own.
        EXPECT_EQ(pdsql::pair(pair_).detail.dbcod, c.ier);
        EXPECT_EQ(l.n, c.n);
        const Listing again = list(10);
        ASSERT_EQ(again.result, 0) << again.ier;
        EXPECT_EQ(again.n, 3);
    }
    host::journal::fail("CRKTAS", 777);
    const Listing refused = list(10);
    host::journal::reset();
    EXPECT_EQ(refused.result, 1);
    EXPECT_NE(refused.ier, 0);
    EXPECT_EQ(list(10).n, 3);
}

TEST_P(LockListing, ANameThatCannotBeConvertedFailsWithTheConversionsCode) {
    // The host's copy service fails under the conversion of the second row's name. Armed once
    // that row is fetched, it hits the conversion and nothing before it.
    int fetches = 0;
    pdtest::tap("dbexec").outcome = [&](std::string_view s, const qdb::Dbca*, const qdb::Dbca*) {
        if (s.starts_with("FETCH CURS1") && ++fetches == 2) host::journal::fail("CRKCOP", -9);
    };
    const int abends = host::dmtrace::abends();
    const Listing l = list(10);
    pdtest::clear_taps();
    host::journal::reset();
    EXPECT_EQ(fetches, 2);
    EXPECT_EQ(l.result, 1);
    EXPECT_EQ(l.ier, -9);  // the conversion's code
    EXPECT_EQ(host::dmtrace::abends(), abends + 1);  // reported as a text routine's failure
    EXPECT_EQ(l.entries, std::vector<std::string>{"ALPHA/OBJECT01/REF00001"});
    EXPECT_EQ(list(10).n, 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, LockListing, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
