// The last modification of a stored detail's row, read on a real database (SQLite, and
// PostgreSQL beside the private server of scripts/pg): the value as stored, the database's code
// for a row that is not there, names that would change the statement refused, and the cursor,
// its label and the dictionary as each read leaves them.
#include <gtest/gtest.h>

#include <string>

#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/journal/journal.h"
#include "pdmodsto/pdmodsto.h"
#include "pdqryobj/tests/host_session.h"

namespace {

using pdqtest::pad;

const host::Bound<decltype(dmldet)> ldet{"PDMODSTO", "DMLDET"};

struct Read {
    int result = -1, ier = -1;
    std::string stamp;
};

class DetailDates : public pdqtest::HostSession {
protected:
    void SetUp() override {
        open("CREATE TABLE &ENV.VELKA_DETAIL ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, "
             "C_NICKNAME VARCHAR(80), C_LASTMOD TIMESTAMP);\n"
             "CREATE TABLE &ENV.DTL ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, C_LASTMOD TIMESTAMP);\n");
        if (IsSkipped() || HasFatalFailure()) return;
        row("VELKA_DETAIL", "DET00001", "CMP00001", "S'2010-01-01-23.59.59.000000'");
        row("VELKA_DETAIL", "DET00002", "CMP00001", "NULL");
        // An identifier with a quote: the read names it by its bytes, never as text.
        row("DTL", "O''NEIL01", "CMP00001", "S'2021-06-30-08.07.06.000000'");
        ASSERT_EQ(exec("COMMIT WORK"), 0);
        home_ = host::dmdict::current();
    }
    void row(const std::string& table, const std::string& coid, const std::string& compid, const std::string& stamp) {
        ASSERT_EQ(exec("INSERT INTO " + env_ + "." + table + " ($COID, $COMPID, C_LASTMOD) VALUES (" +
                       "'" + coid + "', '" + compid + "', " + stamp +
                       ")"),
                  0);
    }
    Read read(const std::string& table, const std::string& coid, const std::string& compid = "CMP00001",
              const std::string& env = "") {
        Read r;
        r.stamp.assign(19, '?');
        const std::string e = pad(env.empty() ? env_ : env, 8), t = pad(table, 18);
        r.result = ldet(e.data(), t.data(), coid.data(), compid.data(), r.stamp.data(), &r.ier, 8, 18, 8, 8, 19);
        return r;
    }
    std::string home_;
};

TEST_P(DetailDates, GivesTheStoredTimestamp) {
    const Read r = read("VELKA_DETAIL", "DET00001");
    EXPECT_EQ(r.result, 0) << r.ier;
    EXPECT_EQ(r.ier, 0);
    EXPECT_EQ(r.stamp, "2010-01-01-23.59.59");
    EXPECT_EQ(host::dmdict::current(), home_);
}

TEST_P(DetailDates, IdentifiersAreBoundByTheirBytes) {
    const Read r = read("DTL", "O'NEIL01");
    EXPECT_EQ(r.result, 0) << r.ier;
    EXPECT_EQ(r.stamp, "2021-06-30-08.07.06");
}

TEST_P(DetailDates, ANullTimestampReadsAsBlanks) {
    const Read r = read("VELKA_DETAIL", "DET00002");
    EXPECT_EQ(r.result, 0) << r.ier;
    EXPECT_EQ(r.stamp, std::string(19, ' '));
}

TEST_P(DetailDates, ARowNotThereFailsWithTheDatabaseCodeAndLeavesTheValue) {
    const Read r = read("VELKA_DETAIL", "NOSUCH00");
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.ier, 430);  // the front end's "no more rows"
    EXPECT_EQ(r.stamp, std::string(19, '?'));
    EXPECT_EQ(host::dmdict::current(), home_);
    // The cursor and the label went with the failure: the next read declares them again.
    EXPECT_EQ(read("VELKA_DETAIL", "DET00001").result, 0);
}

TEST_P(DetailDates, ATableNameThatWouldChangeTheStatementIsRefused) {
    for (const char* bad : {"DTL WHERE 1=1 --", "DTL;DROP", "DTL'", "OTHER.DTL", ""}) {
        host::journal::reset();
        host::journal::record(true);
        const Read r = read(bad, "DET00001");
        EXPECT_EQ(r.result, 1) << bad;
        EXPECT_EQ(r.ier, 16410) << bad;
        EXPECT_EQ(host::journal::count("DMEXEC"), 0) << bad;
        EXPECT_EQ(host::dmdict::current(), home_);
    }
}

TEST_P(DetailDates, AFailedStatementRestoresTheDictionary) {
    // The table has no such column on any backend: the declaration fails.
    const Read r = read("DTLX", "DET00001");
    EXPECT_EQ(r.result, 1);
    EXPECT_NE(r.ier, 0);
    EXPECT_EQ(host::dmdict::current(), home_);
    EXPECT_EQ(read("VELKA_DETAIL", "DET00001").result, 0);
}

TEST_P(DetailDates, TracesTheIdentifiersAndTheValue) {
    std::vector<std::string> lines;
    host::dmtrace::set_level(4);
    auto old = host::dmtrace::set_sink([&](std::string_view l) { lines.emplace_back(l); });
    const Read r = read("DTL", "O'NEIL01");
    host::dmtrace::set_sink(old);
    host::dmtrace::set_level(0);
    EXPECT_EQ(r.result, 0) << r.ier;
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    EXPECT_NE(all.find("$COID   HEXA"), std::string::npos) << all;
    EXPECT_NE(all.find("C_LASTMOD"), std::string::npos) << all;
}

INSTANTIATE_TEST_SUITE_P(Backends, DetailDates, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
