// A FETCH repeated through DBEXEC and replayed from the cursor journal, on SQLite and on
// PostgreSQL: each replay reads its label as it stands at that moment, a replay that fails leaves
// the journal as it was, a trace statement in between changes nothing of it, and the summary of
// each replay names that statement's own text before its ";".
#include <gtest/gtest.h>

#include <string>

#include "host/binder/binder.h"
#include "host/endian.h"
#include "qdbfront/runtime/internal.h"
#include "host/dbdriver/tests/driver_fixture.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

using qdb::Dbca;
using qdbtest::Da;

using LabD = int(const char*, Dbca*, std::size_t);
using LabR = int(const char*, host::A32*, int*, Dbca*, std::size_t);
const host::Bound<LabD> dblabd_replayed_fetch{"QDBFRONT", "DBLABD"};
const host::Bound<LabR> dblabr{"QDBFRONT", "DBLABR"};

class ReplayedFetch : public qdbtest::Connected {
protected:
    void SetUp() override {
        QDB_CONNECT("CREATE TABLE &ENV.NUMS (N INTEGER);\n");
        for (int n = 1; n <= kRows; ++n)
            ASSERT_EQ(run("EXECUTE IMMEDIATE INSERT INTO " + t("NUMS") + " (N) VALUES (" + std::to_string(n) + ");"), 0);
        ASSERT_EQ(run("DECLARE R CURSOR FOR SELECT N FROM " + t("NUMS") + " ORDER BY N;"), 0);
        ASSERT_EQ(run("OPEN R;"), 0);
        for (Da* d : {&a, &b}) {
            d->type(0, 496, 4);
            host::store_be32(d->data(0), 0);
        }
    }
    static std::string command(const Dbca& d) { return {d.dbor.text, std::size_t(std::max<int>(0, d.dbor.len))}; }
    static std::int32_t value(Da& d) { return std::int32_t(host::load_be32(d.data(0))); }
    static std::string name18(const char* n) {
        char b[18];
        qdb::put_fixed(b, 18, n);
        return {b, 18};
    }
    void drop_label() {
        Dbca d{};
        dblabd_replayed_fetch(name18("NUMOUT").data(), &d, 18);
        ASSERT_EQ(d.dbcod, 0);
    }
    // The host address and length DBLABR gives for the label, or its error.
    std::string read_label() {
        host::A32 at = 0;
        int len = 0;
        Dbca d{};
        dblabr(name18("NUMOUT").data(), &at, &len, &d, 18);
        return d.dbcod ? "error " + std::to_string(d.dbcod) : std::to_string(at) + " " + std::to_string(len);
    }
    static std::string where(Da& d) {
        return std::to_string(host::a32(d.get())) + " " + std::to_string(qdb::sqlda_size(d.get()->sqln));
    }

    static constexpr int kRows = 12;
    Da a{1}, b{1};
    const std::string fetch = "FETCH R USING DESCRIPTOR :NUMOUT;";
};

TEST_P(ReplayedFetch, LabelMovedDroppedAndDefinedAgainBetweenReplays) {
    label("NUMOUT", a);
    ASSERT_EQ(run(fetch), 0);  // analysed and recorded
    EXPECT_EQ(value(a), 1);
    ASSERT_EQ(run(fetch), 0);  // replayed
    EXPECT_EQ(value(a), 2);
    // Defined again on another area: the next replay fills that one.
    label("NUMOUT", b);
    EXPECT_EQ(read_label(), where(b));
    ASSERT_EQ(run(fetch), 0);
    EXPECT_EQ(value(b), 3);
    EXPECT_EQ(value(a), 2);
    // Dropped: the replay fails in its label read and leaves the journal as it was.
    drop_label();
    EXPECT_EQ(read_label(), "error 840");
    EXPECT_EQ(run(fetch), 10);
    EXPECT_EQ(detail.dbcod, 840);
    EXPECT_EQ(std::string(detail.dbrtn, 8), "DBLABR  ");
    EXPECT_EQ(command(detail), "READ DEFINITION OF LABEL NUMOUT");
    EXPECT_EQ(command(summary), fetch.substr(0, fetch.size() - 1));
    // Defined anew on the first area: the same text, still replayed, fetches the next row there.
    label("NUMOUT", a);
    EXPECT_EQ(read_label(), where(a));
    ASSERT_EQ(run(fetch), 0) << detail.dbcod;
    EXPECT_EQ(value(a), 4);
    EXPECT_EQ(value(b), 3);
}

TEST_P(ReplayedFetch, TraceSwitchedBetweenReplaysLeavesTheSameAreas) {
    label("NUMOUT", a);
    ASSERT_EQ(run(fetch), 0);
    ASSERT_EQ(run(fetch), 0);
    const Dbca quiet_summary = summary, quiet_detail = detail;
    int want = 3;
    for (const char* level : {"SET TRACE ( 1 ) ;", "SET TRACE ( 0 ) ;", "SET TRACE ( 2 ) ;", "SET TRACE ( 0 ) ;"}) {
        ASSERT_EQ(run(level), 0);
        for (int again = 0; again < 2; ++again, ++want) {
            ASSERT_EQ(run(fetch), 0) << level;
            EXPECT_EQ(value(a), want) << level;
            EXPECT_EQ(std::memcmp(&summary, &quiet_summary, sizeof summary), 0) << level;
            EXPECT_EQ(std::memcmp(&detail, &quiet_detail, sizeof detail), 0) << level;
        }
    }
    for (; want <= kRows; ++want) {
        ASSERT_EQ(run(fetch), 0);
        EXPECT_EQ(value(a), want);
    }
    EXPECT_EQ(run(fetch), 10);
    EXPECT_EQ(detail.dbcod, 430);
}

// Texts whose first 80 characters are those of the recorded FETCH are replayed; each one's summary
// names its own text before its first ";", however the texts alternate.
TEST_P(ReplayedFetch, TextsOfOneBeginningWithTheirEndsElsewhere) {
    label("NUMOUT", a);
    const std::string head = fetch.substr(0, fetch.size() - 1) + std::string(80 - (fetch.size() - 1), ' ');
    const std::string recorded = head + ";", late = head + "   MORE;", early = head + ";  MORE",
                      other = head + "   MOR;E";
    const std::string head_text = fetch.substr(0, fetch.size() - 1);
    ASSERT_EQ(run(recorded), 0);
    struct Step {
        const std::string* text;
        std::string summary;
    };
    // The last, the short text, is another statement for the journal and is analysed.
    const Step steps[] = {{&late, head + "   MORE"}, {&early, head_text},         {&other, head + "   MOR"},
                          {&late, head + "   MORE"}, {&recorded, head_text},     {&fetch, head_text}};
    int want = 2;
    for (const Step& s : steps) {
        ASSERT_EQ(run(*s.text), 0) << *s.text << " " << detail.dbcod;
        EXPECT_EQ(value(a), want++) << *s.text;
        EXPECT_EQ(command(summary), s.summary) << *s.text;
    }
}

// After CLOSE and OPEN, after a failed FETCH and after ROLLBACK the FETCH is analysed again.
TEST_P(ReplayedFetch, NotReplayedAcrossCloseFailureAndRollback) {
    label("NUMOUT", a);
    ASSERT_EQ(run(fetch), 0);
    ASSERT_EQ(run(fetch), 0);
    EXPECT_EQ(value(a), 2);
    ASSERT_EQ(run("CLOSE R;"), 0);
    EXPECT_EQ(run(fetch), 10);  // the closed cursor is found by the analysis, not replayed
    EXPECT_EQ(detail.dbcod, 948);
    EXPECT_EQ(run(fetch), 10);  // a failed FETCH is not recorded
    EXPECT_EQ(detail.dbcod, 948);
    ASSERT_EQ(run("OPEN R;"), 0);
    ASSERT_EQ(run(fetch), 0);
    EXPECT_EQ(value(a), 1);
    ASSERT_EQ(run(fetch), 0);
    EXPECT_EQ(value(a), 2);
    ASSERT_EQ(run("ROLLBACK WORK;"), 0);
    host::store_be32(a.data(0), 0);
    EXPECT_NE(run(fetch), 0);
    EXPECT_EQ(value(a), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, ReplayedFetch, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
