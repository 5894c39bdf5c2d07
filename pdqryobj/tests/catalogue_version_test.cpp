// The catalogue version read on SQLite and PostgreSQL: each kind reads its own table, a missing
// row or a failed statement leaves the database's error in the caller's one area, and no label
// stays registered.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/endian.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/bindings.h"

namespace {

using pdqtest::pad;

const host::Bound<decltype(dmibsg)> ibsg{"PDQRYOBJ", "DMIBSG"};
using pdsql::dmgcvu;

// The starting values are ones no expected result uses, so an output the routine left alone can be
// told from one it wrote: zero would not do for version, since kind 2 really has version 0. The
// strings are created at 8 and 19 characters because the routine writes into them in place, with
// those lengths.
struct Read {
    int result = -1, ier = -1, version = -7;
    std::string responsible = std::string(8, '?'), lastmod = std::string(19, '?');
    int area_error = -1;
};

class CatalogueVersion : public pdqtest::HostSession {
protected:
    void SetUp() override {
        const std::string cols = " ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, C_VERSION INTEGER, "
                                 "C_RESPONSIBLE CHAR(8), C_LASTMOD TIMESTAMP);\n";
        open("CREATE TABLE &ENV.VELKA_DETAIL" + cols + "CREATE TABLE &ENV.VELKA_PLOT" + cols);
        // A skip or a fatal failure inside open() only leaves open(), so SetUp has to look for it
        // itself before it touches the database.
        if (IsSkipped() || HasFatalFailure()) return;
        row("VELKA_DETAIL", 3, "DETOWNER", "2001-02-03-04.05.06.000000");
        row("VELKA_MODEL", 12, "O'NEIL", "2010-12-31-23.59.59.000000");
        row("VELKA_PLOT", 0, "PLOTTER", "1999-01-01-00.00.00.000000");
        ASSERT_EQ(exec("COMMIT WORK"), 0);
        // The routine names the views its caller has defined.
        for (const char* t : {"VELKA_DETAIL", "VELKA_MODEL", "VELKA_PLOT"}) {
            int ier = 0;
            // Only a result of 1 stops the set-up. The trailing 8, 18 and 1 are the lengths of the
            // three character arguments.
            ASSERT_NE(dmgcvu(env8_.data(), pad(t, 18).data(), "S", &ier, 8, 18, 1), 1) << ier;
        }
    }
    void row(const std::string& table, int version, std::string user, const std::string& stamp) {
        // Doubles each quote for the SQL literal. O'NEIL has one at index 1 and becomes O''NEIL;
        // the search resumes at index 3, past both, as it would otherwise find the inserted pair
        // again and never end.
        for (std::size_t at = user.find('\''); at != std::string::npos; at = user.find('\'', at + 2))
            user.insert(at, "'");
        ASSERT_EQ(exec("INSERT INTO " + env_ + "." + table +
                       " ($COID, $COMPID, C_VERSION, C_RESPONSIBLE, C_LASTMOD) VALUES ('OBJECT01', 'COMP0001', " +
                       std::to_string(version) + ", '" + user + "', S'" + stamp + "')"),
                  0)
            << table;
    }
    // The identifier is passed with a fixed length of 8 and is not padded here, so a caller has to
    // give exactly eight characters.
    Read read(int kind, const std::string& coid = "OBJECT01") {
        Read r;
        // Apart from its leading tag the area starts as zeros, so an area_error of 0 means that no
        // error was stored in it.
        unsigned char area[720] = {};
        std::memcpy(area, "DBCA", 4);
        r.result = ibsg(&kind, coid.data(), "COMP0001", &r.version, r.responsible.data(), r.lastmod.data(), area,
                        &r.ier, 8, 8, 8, 19);
        // The code is the big-endian word at offset 8; the cast keeps the sign of a negative one.
        r.area_error = std::int32_t(host::load_be32(area + 8));
        return r;
    }
    // Looks the label up with an area of its own, so the question cannot disturb the error a test
    // is about to check. Both a zero code and a non-zero address are needed to count as
    // registered.
    static bool registered(const std::string& name) {
        static const host::Bound<int(const char*, host::A32*, int*, qdb::Dbca*, std::size_t)> dblabr{"QDBFRONT",
                                                                                                    "DBLABR"};
        const std::string n = pad(name, 18);
        host::A32 at = 0;
        int len = 0;
        qdb::Dbca ca{};
        dblabr(n.data(), &at, &len, &ca, 18);
        return ca.dbcod == 0 && at != 0;
    }
    void no_labels() {
        EXPECT_FALSE(registered("SQLDIN"));
        EXPECT_FALSE(registered("SQLDOUT"));
    }
};

TEST_P(CatalogueVersion, EachKindReadsItsOwnCatalogue) {
    struct Case {
        int kind, version;
        std::string responsible, lastmod;
    };
    // The text comes back at fixed width: O'NEIL gains two blanks to fill 8, and the 26-character
    // stamps lose their fraction to fit 19.
    const Case cases[] = {
        {0, 3, "DETOWNER", "2001-02-03-04.05.06"},
        {1, 12, "O'NEIL  ", "2010-12-31-23.59.59"},
        {2, 0, "PLOTTER ", "1999-01-01-00.00.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const Read r = read(c.kind);
        ASSERT_EQ(r.result, 0) << r.ier;
        EXPECT_EQ(r.ier, 0);
        EXPECT_EQ(r.version, c.version);
        EXPECT_EQ(r.responsible, c.responsible);
        EXPECT_EQ(r.lastmod, c.lastmod);
        EXPECT_EQ(r.area_error, 0);
        no_labels();
    }
}

TEST_P(CatalogueVersion, FailuresReportTheDatabaseErrorInTheCallersArea) {
    // No catalogue row: the area holds the error of a missing row, and the outputs stay.
    Read r = read(1, "NOSUCH00");
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.ier, 430);
    EXPECT_EQ(r.area_error, 430);
    EXPECT_EQ(r.version, -7);
    EXPECT_EQ(r.responsible, std::string(8, '?'));
    no_labels();
    // A catalogue table that is not there: the declaration fails with the database's error.
    ASSERT_EQ(exec("EXECUTE IMMEDIATE DROP TABLE " + env_ + ".VELKA_PLOT"), 0);
    r = read(2);
    EXPECT_EQ(r.result, 1);
    // The code depends on the database, so the test asks only that there is one and that the
    // caller's area holds the same.
    EXPECT_NE(r.ier, 0);
    EXPECT_EQ(r.area_error, r.ier);
    no_labels();
    // Kind 0 still reads after the failed declaration, so the failure did not leave the session
    // unusable.
    EXPECT_EQ(read(0).result, 0);
    // A kind without a catalogue table runs nothing.
    r = read(3);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.ier, 16267);
    // This code is reported through ier alone; the area keeps its zero because no statement ran.
    EXPECT_EQ(r.area_error, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, CatalogueVersion,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
