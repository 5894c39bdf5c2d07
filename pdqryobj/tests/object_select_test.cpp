// The catalogue facts of one stored object, and the map row that refers to it from a member, on
// a real database (SQLite, and PostgreSQL beside the private server of scripts/pg).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/dbdriver/driver.h"
#include "host/dmdict/dmdict.h"
#include "host/journal/journal.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/tests/layer_tap.h"

namespace {

using pdqtest::pad;

const host::Bound<decltype(dmsobj)> sobj{"PDQRYOBJ", "DMSOBJ"};

const std::string kModelObjectSelect("MODEL001"), kComp("COMP0001");

// What a select gave; the outputs start as "?" so that one left alone shows.
struct Select {
    int result = -1, ier = -1, found = -1, version = -7;
    std::string name, created = std::string(44, '?'), transfer = "?", lastmod = std::string(19, '?'),
                      lastmod14 = std::string(14, '?');
};

class ObjectSelect : public pdqtest::HostSession {
protected:
    void SetUp() override {
        qdb::drv::refuse_none();
        open("CREATE TABLE &ENV.VELKA_DETAIL ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, "
             "C_NICKNAME VARCHAR(80), C_VERSION INTEGER, C_LASTMOD TIMESTAMP, C_CREATE TIMESTAMP);\n"
             "CREATE TABLE &ENV.MAP_LIB (S_CONAME CHAR(27), S_COID_REF CHAR(8), S_COMPID_REF CHAR(8), "
             "C_FILE VARCHAR(254), C_MEMBER CHAR(82), C_VERSION_REF INTEGER, C_TRANSFER CHAR(1), "
             "C_TIMESTAMP TIMESTAMP);\n");
        if (IsSkipped() || HasFatalFailure()) return;
        for (const std::string& s :
             {"INSERT INTO " + env_ +
                  ".VELKA_MODEL ($COID, $COMPID, C_NICKNAME, C_VERSION, C_LASTMOD, C_CREATE) "
                  "VALUES ('" +
                  kModelObjectSelect + "', '" + kComp +
                  "', 'O''HARA NICK', 5, S'2010-01-01-23.59.59.000000', "
                  "S'2009-07-22-09.15.30.000000')",
              "INSERT INTO " + env_ +
                  ".VELKA_DETAIL ($COID, $COMPID, C_NICKNAME, C_VERSION, C_LASTMOD, C_CREATE) "
                  "VALUES ('" +
                  kModelObjectSelect + "', '" + kComp +
                  "', 'DETAIL', 2, S'2011-02-03-04.05.06.000000', S'2011-02-03-04.05.06.000000')",
              map("MEMBER.ONE", "FILE.A", 3, "Y", env_ + ".", "2012-03-04-05.06.07"),
              map("MEMBER.TWO", "FILE.B", 4, "N", env_ + ".", "2012-03-04-05.06.07"),
              map("MEMBER.TWO", "FILE.B", 4, "N", env_ + ".", "2012-03-04-05.06.07"),
              map("O'HARA", "FILE.Q", 6, "Y", env_ + ".", "2013-01-01-00.00.00"),
              map("MEMBER.ONE", "FILE.OTHER", 9, "N", "OTHERENV.", "2014-01-01-00.00.00")})
            ASSERT_EQ(exec(s), 0) << s;
        ASSERT_EQ(exec("COMMIT WORK"), 0);
        home_ = host::dmdict::current();
    }
    void TearDown() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        pdqtest::HostSession::TearDown();
    }

    std::string map(std::string member, const std::string& file, int version, const std::string& transfer,
                    const std::string& coname, const std::string& stamp) {
        for (std::size_t i = member.find('\''); i != std::string::npos; i = member.find('\'', i + 2))
            member.insert(i, 1, '\'');
        return "INSERT INTO " + env_ +
               ".MAP_LIB (S_CONAME, S_COID_REF, S_COMPID_REF, C_FILE, C_MEMBER, C_VERSION_REF, "
               "C_TRANSFER, "
               "C_TIMESTAMP) VALUES ('" +
               coname + "', '" + kModelObjectSelect + "', '" + kComp + "', '" + file + "', '" +
               member + "', " + std::to_string(version) + ", '" + transfer + "', S'" + stamp +
               ".000000')";
    }

    Select select(const std::string& table, const std::string& env,
                  std::string member = std::string(82, '?'),
                  const std::string& coid = kModelObjectSelect) {
        Select r;
        r.name = pad(member, 82);
        r.result = sobj(r.name.data(), coid.data(), kComp.data(), pad(env, 8).data(), pad(table, 18).data(), &r.found,
                        r.created.data(), &r.version, r.transfer.data(), r.lastmod.data(), r.lastmod14.data(), nullptr,
                        &r.ier, 82, 8, 8, 8, 18, 44, 1, 19, 14);
        // Every call leaves the dictionary as it found it.
        EXPECT_EQ(host::dmdict::current(), home_);
        return r;
    }

    std::string home_;
};

TEST_P(ObjectSelect, ObjectTablesGiveTheCatalogueFacts) {
    struct Case {
        const char* table;
        std::string nickname, created, lastmod, lastmod14;
        int version;
    };
    for (const Case& c :
         {Case{"VELKA_MODEL", "O'HARA NICK", "2009-07-22-09.15.30", "2010-01-01-23.59.59", "10.00123.59.59", 5},
          Case{"VELKA_DETAIL", "DETAIL", "2011-02-03-04.05.06", "2011-02-03-04.05.06", "11.034 4.05.06", 2}}) {
        SCOPED_TRACE(c.table);
        const Select r = select(c.table, env_);
        ASSERT_EQ(r.result, 0) << r.ier;
        EXPECT_EQ(r.ier, 0);
        EXPECT_EQ(r.found, 1);
        EXPECT_EQ(r.name, pad(c.nickname, 82));
        EXPECT_EQ(r.created, pad(c.created, 44));
        EXPECT_EQ(r.version, c.version);
        EXPECT_EQ(r.transfer, " ");
        EXPECT_EQ(r.lastmod, c.lastmod);
        EXPECT_EQ(r.lastmod14, c.lastmod14);
    }
}

TEST_P(ObjectSelect, AnObjectWithoutARowIsFoundNot) {
    const Select r = select("VELKA_MODEL", env_, "", "NOSUCH00");
    ASSERT_EQ(r.result, 0) << r.ier;
    EXPECT_EQ(r.found, 0);
    EXPECT_EQ(r.name, std::string(82, ' '));
    EXPECT_EQ(r.created, std::string(44, ' '));
    EXPECT_EQ(r.lastmod14, std::string(14, ' '));
    // What the fetch did not reach keeps what it held.
    EXPECT_EQ(r.version, -7);
    EXPECT_EQ(r.lastmod, std::string(19, '?'));
}

TEST_P(ObjectSelect, MapRowsOfAMemberAndAnEnvironment) {
    struct Case {
        std::string member, env;
        int found;
        std::string file, transfer;
        int version;
        std::string lastmod14;
    };
    const std::string prefix = env_.substr(0, 4);
    for (const Case& c : {
             Case{"MEMBER.ONE", env_, 1, "FILE.A", "Y", 3, "12.064 5.06.07"},
             // Several rows: the first fetched alone.
             Case{"MEMBER.TWO", env_, 1, "FILE.B", "N", 4, "12.064 5.06.07"},
             // Four letters select the environments whose name begins with them.
             Case{"MEMBER.ONE", prefix, 1, "FILE.A", "Y", 3, "12.064 5.06.07"},
             Case{"MEMBER.ONE", "OTHERENV", 1, "FILE.OTHER", "N", 9, "14.001 0.00.00"},
             Case{"O'HARA", env_, 1, "FILE.Q", "Y", 6, "13.001 0.00.00"},
             Case{"MEMBER.THREE", env_, 0, "", "?", -7, "              "},
             // Quotes and wildcards of the caller's texts stay values.
             Case{"X' OR '1'='1", env_, 0, "", "?", -7, "              "},
             Case{"MEMBER.%", env_, 0, "", "?", -7, "              "},
             Case{"MEMBER.ONE", "X' OR 'A", 0, "", "?", -7, "              "},
         }) {
        SCOPED_TRACE(c.member + " in " + c.env);
        const Select r = select("MAP_LIB", c.env, c.member);
        ASSERT_EQ(r.result, 0) << r.ier;
        EXPECT_EQ(r.found, c.found);
        EXPECT_EQ(r.name, pad(c.member, 82));  // the member is read, never written
        EXPECT_EQ(r.created, pad(c.file, 44));
        EXPECT_EQ(r.transfer, c.transfer);
        EXPECT_EQ(r.version, c.version);
        EXPECT_EQ(r.lastmod14, c.lastmod14);
    }
}

TEST_P(ObjectSelect, OtherTablesAreRefused) {
    for (const char* table : {"PART_LIST", "MAP_LIBX", "VELKA_MODEL;", ""}) {
        SCOPED_TRACE(table);
        const Select r = select(table, env_);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.ier, 30253);
        EXPECT_EQ(r.found, 0);
    }
}

TEST_P(ObjectSelect, HostFailuresKeepTheirCode) {
    // The view's definition makes the table's environment current first (DMCCEV's first call),
    // then the select makes its own current (the second).
    struct Case {
        const char* routine;
        int nth;
        int ier;
    };
    for (const char* table : {"VELKA_MODEL", "MAP_LIB"})
        for (const Case& c : {Case{"CRKSUP", 1, 16410}, Case{"CRKTAS", 1, 16410}, Case{"DMCCEV", 1, 777},
                              Case{"DMCCEV", 2, 777}, Case{"DMQDI1", 1, 777}}) {
            const bool map = std::string_view(table) == "MAP_LIB";
            if (!map && c.routine == std::string_view("DMQDI1")) continue;
            SCOPED_TRACE(std::string(c.routine) + " " + std::to_string(c.nth) + " " + table);
            host::journal::fail(c.routine, 777, c.nth);
            const Select r = select(table, env_, "MEMBER.ONE");
            host::journal::reset();
            EXPECT_EQ(r.result, 1);
            EXPECT_EQ(r.ier, c.ier);
            EXPECT_EQ(r.found, 0);
            EXPECT_EQ(select(table, env_, "MEMBER.ONE").found, 1);
        }
}

TEST_P(ObjectSelect, AFailingStatementLeavesNoCursor) {
    // The database refuses the cursor's query where each statement reaches it; a close or a purge
    // fails when the cursor was already closed or purged under it.
    using qdb::drv::Step;
    struct Case {
        const char* statement;
        Step step;  // where the database refuses the query; not used for a close or a purge
        int ier;
    };
    for (const char* table : {"VELKA_MODEL", "MAP_LIB"})
        for (const Case& c : {Case{"DECLARE CURS4", Step::Prepare, 410}, Case{"OPEN CURS4", Step::Run, 410},
                              Case{"FETCH CURS4", Step::Fetch, 410}, Case{"CLOSE CURS4", Step::End, 948},
                              Case{"PURGE CURS4", Step::End, 944}}) {
            SCOPED_TRACE(std::string(table) + " " + c.statement);
            const std::string_view statement(c.statement);
            const bool ends = statement.starts_with("CLOSE") || statement.starts_with("PURGE");
            bool hit = false;
            if (ends) {
                pdtest::tap("dbexec").before = [&](std::string_view s) {
                    if (hit || !s.starts_with(statement)) return;
                    hit = true;
                    qdb::Dbca a{}, d{};
                    const std::string first(s);
                    pdqtest::layer_exec(first.data(), &a, &d, first.size());
                };
            } else {
                qdb::drv::Refusal r;
                r.match = std::string_view(table) == "MAP_LIB" ? "C_FILE,C_VERSION_REF" : "C_NICKNAME,C_VERSION";
                r.step = c.step;
                r.times = 1;
                qdb::drv::refuse_statements(r);
            }
            const Select r = select(table, env_, "MEMBER.ONE");
            pdtest::clear_taps();
            if (!ends) hit = qdb::drv::refuse_none() == 1;
            EXPECT_TRUE(hit);
            EXPECT_EQ(r.result, 1);
            EXPECT_EQ(r.ier, c.ier);
            const Select again = select(table, env_, "MEMBER.ONE");
            ASSERT_EQ(again.result, 0) << again.ier;
            EXPECT_EQ(again.found, 1);
        }
}

INSTANTIATE_TEST_SUITE_P(Backends, ObjectSelect, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
