// The link of a library detail checked against its map row, on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/dbdriver/driver.h"
#include "host/dmdict/dmdict.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/bound_routines.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/tests/layer_tap.h"

namespace {

using pdqtest::pad;

const host::Bound<decltype(dmbrlt)> brlt{"PDQRYOBJ", "DMBRLT"};
using pdqtest::mlib;
const host::Bound<int(const int*, const int*, const int*, const int*, int*)> dmwdrp{"PDMODSTO", "DMWDRP"};
using pdsql::dmgcvu;
const host::Bound<int(const int*, const char*, const char*, int*, std::size_t, std::size_t)> dmparw{"PDVARVWS",
                                                                                                     "DMPARW"};
const host::Bound<int(const int*, const char*, char*, int*, std::size_t, std::size_t)> dmparr{"PDVARVWS", "DMPARR"};
const host::Bound<int(const int*, const char*, int*, std::size_t)> dmpard{"PDVARVWS", "DMPARD"};

const std::string kRef("REFCOID1"), kRefComp("REFCOMP1");
// The map's timestamp 2012-03-04-05.06.07 in the host's form, as a detail records it.
const std::string kSame = "12.064 5.06.07  ", kZeroHour = "12.06405.06.07  ", kOther = "12.065 5.06.07  ";

// The start values are none that the tests expect, so an output the routine leaves alone fails the
// comparison. ids and coname are also the buffers it writes to and must keep their 16 and 27
// bytes.
struct Check {
    int result = -1, ier = -1, version = -7;
    std::string ids = std::string(16, '?'), coname = std::string(27, '?');
};

// A VARCHAR of a variable's name or value.
std::string varchar(const std::string& s) {
    // The length goes first in two bytes, high byte first: "NO" becomes 0, 2, 'N', 'O'.
    std::string v(2, '\0');
    v[0] = char(s.size() >> 8);
    v[1] = char(s.size() & 0xff);
    return v + s;
}

class LibraryLinkCheck : public pdqtest::HostSession {
protected:
    void SetUp() override {
        qdb::drv::refuse_none();
        open("CREATE TABLE &ENV.VELKA_DETAIL ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, "
             "C_NICKNAME VARCHAR(80), C_VERSION INTEGER, C_LASTMOD TIMESTAMP, C_CREATE TIMESTAMP);\n"
             "CREATE TABLE &ENV.MAP_LIB (S_CONAME CHAR(27), S_COID_REF CHAR(8), S_COMPID_REF CHAR(8), "
             "C_FILE VARCHAR(254), C_MEMBER CHAR(16), C_VERSION_REF INTEGER, C_TRANSFER CHAR(1), "
             "C_TIMESTAMP TIMESTAMP);\n");
        if (IsSkipped() || HasFatalFailure()) return;
        // The map rows point to the same object and differ in their version, which tells the tests
        // the row that was chosen: DET.B has 4 under LIB.ELSEWHERE and 5 under LIB.LINKED. DET.D
        // carries 3, the version of the object itself.
        for (const std::string& s :
             {"INSERT INTO " + env_ +
                  ".VELKA_DETAIL ($COID, $COMPID, C_NICKNAME, C_VERSION, C_LASTMOD) VALUES ('" + kRef + "', '" +
                  kRefComp + "', 'REFERENCED', 3, S'2012-01-01-00.00.00.000000')",
              map("DET.A", "LIB.HERE", 2), map("DET.B", "LIB.ELSEWHERE", 4), map("DET.B", "LIB.LINKED", 5),
              map("DET.C", "LIB.ELSEWHERE", 6), map("O'HARA", "LIB.HERE", 7), map("DET.D", "LIB.HERE", 3)})
            ASSERT_EQ(exec(s), 0) << s;
        ASSERT_EQ(exec("COMMIT WORK"), 0);
        int ier = 0;
        // The caller has the maps' view defined, as the model storage has when it reads details.
        ASSERT_NE(dmgcvu(env8_.data(), "MAP_LIB           ", "S", &ier, 8, 18, 1), 1) << ier;
        host::dmdict::set_libraries({"LIB.LINKED"});
        ASSERT_EQ(mlib(&ier), 0) << ier;
        set_words(0);
        // Kept so that check can tell whether the routine put the current dictionary back.
        home_ = host::dmdict::current();
    }
    void TearDown() override {
        // Taps, refusals and the third word outlast the fixture object. They go before the base
        // class closes the session, so that its closing statements meet none of them.
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        set_words(0);
        host::dmdict::set_libraries({});
        int ier = 0;
        mlib(&ier);
        pdqtest::HostSession::TearDown();
    }

    std::string map(const std::string& member, const std::string& file, int version) {
        std::string m = member;
        // Doubles each apostrophe for the SQL literal: O'HARA becomes O''HARA. The search goes on
        // at i + 2, past the pair; from i + 1 it would find the original quote again and insert
        // without end.
        for (std::size_t i = m.find('\''); i != std::string::npos; i = m.find('\'', i + 2)) m.insert(i, 1, '\'');
        return "INSERT INTO " + env_ +
               ".MAP_LIB (S_CONAME, S_COID_REF, S_COMPID_REF, C_FILE, C_MEMBER, C_VERSION_REF, C_TIMESTAMP) "
               "VALUES ('" +
               env_ + ".VELKA_DETAIL', '" + kRef + "', '" + kRefComp + "', '" + file + "', '" + m + "', " +
               std::to_string(version) + ", S'2012-03-04-05.06.07.000000')";
    }
    static void set_words(int w3) {
        const int zero = 0;
        int ier = 0;
        dmwdrp(&zero, &zero, &w3, &zero, &ier);
    }
    static void variable(const std::string& name, const std::string& value) {
        const int pool = 2;
        int ier = 0;
        const std::string n = varchar(name), v = varchar(value);
        ASSERT_EQ(dmparw(&pool, n.data(), v.data(), &ier, n.size(), v.size()), 0) << ier;
    }
    static void forget(const std::string& name) {
        const int pool = 2;
        int ier = 0;
        const std::string n = varchar(name);
        dmpard(&pool, n.data(), &ier, n.size());
    }
    // The variable's value, "<none>" when it is not there.
    static std::string value_of(const std::string& name) {
        const int pool = 2;
        int ier = 0;
        const std::string n = varchar(name);
        std::string v(2 + 254, ' ');
        if (dmparr(&pool, n.data(), v.data(), &ier, n.size(), v.size()) != 0 || ier != 0) {
            guerjo();
            return "<none>";
        }
        return v.substr(2, std::size_t((unsigned char)v[0] << 8 | (unsigned char)v[1]));
    }

    Check check(const std::string& detail, const std::string& file, const std::string& stamp) {
        Check c;
        // stamp is passed as it stands, so it must already have 16 bytes; detail and file are
        // padded here. The final lengths follow the order of the texts: 16, 48, 16, 16 and 27.
        c.result = brlt(pad(detail, 16).data(), pad(file, 48).data(), stamp.data(), c.ids.data(), c.coname.data(),
                        &c.version, pair_, &c.ier, 16, 48, 16, 16, 27);
        EXPECT_EQ(host::dmdict::current(), home_);
        return c;
    }
    static std::vector<std::string> params() {
        // Reads the texts of the last error from the host's area: text i has a slot of 80 bytes
        // and its length is the i-th int, so text 2 starts 160 bytes into the texts and its length
        // 8 bytes into the lengths.
        std::vector<std::string> out;
        const host::HostArea g = host::gmacer();
        for (int i = 0; i < g.int_at(host::gm::kTextCount); ++i)
            out.emplace_back(g.text(host::gm::kTexts + std::size_t(i) * 80, std::size_t(g.int_at(host::gm::kTextLens + 4 * std::size_t(i)))));
        return out;
    }

    std::string home_;
};

TEST_P(LibraryLinkCheck, ACurrentLinkGivesTheReferencedObject) {
    // Both variables must be absent at the start: "$CHECK_LINK" chooses the mode, and the end of
    // the test asks that the other has not been written.
    forget("$CHECK_LINK");
    forget("$INCOHERENT_C_VERSION");
    struct Case {
        std::string detail, file, stamp;
        int w3, version;
    };
    for (const Case& c : {
             Case{"DET.A", "LIB.HERE", kSame, 0, 2},
             // The hour's leading zero written either way.
             Case{"DET.A", "LIB.HERE", kZeroHour, 0, 2},
             // The row of a linked library, after a row of another library.
             Case{"DET.B", "LIB.HERE", kSame, 0, 5},
             Case{"O'HARA", "LIB.HERE", kSame, 0, 7},
             // The model storage's third word makes any timestamps agree.
             Case{"DET.A", "LIB.HERE", kOther, 1, 2},
         }) {
        SCOPED_TRACE(c.detail + " " + c.stamp);
        set_words(c.w3);
        const Check r = check(c.detail, c.file, c.stamp);
        ASSERT_EQ(r.result, 0) << r.ier;
        EXPECT_EQ(r.ier, 0);
        EXPECT_EQ(r.ids, kRef + kRefComp);
        EXPECT_EQ(r.coname, pad(env_ + ".VELKA_DETAIL", 27));
        EXPECT_EQ(r.version, c.version);
    }
    // Without "$CHECK_LINK" the referenced object is not read.
    EXPECT_EQ(value_of("$INCOHERENT_C_VERSION"), "<none>");
}

TEST_P(LibraryLinkCheck, AMapRowWithoutReferenceGivesNoneOfAnEarlierRow) {
    ASSERT_EQ(exec("INSERT INTO " + env_ +
                   ".MAP_LIB (S_CONAME, C_FILE, C_MEMBER, C_TIMESTAMP) VALUES ('" + env_ +
                   ".VELKA_DETAIL', 'LIB.HERE', 'DET.NULL', S'2012-03-04-05.06.07.000000')"),
              0);
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    // This read brings in an identifier pair and version 2 that the next one could pick up; the
    // null columns must then give blanks and 0.
    ASSERT_EQ(check("DET.A", "LIB.HERE", kSame).result, 0);
    const Check r = check("DET.NULL", "LIB.HERE", kSame);
    ASSERT_EQ(r.result, 0) << r.ier;
    EXPECT_EQ(r.ids, std::string(16, ' '));
    EXPECT_EQ(r.version, 0);
}

TEST_P(LibraryLinkCheck, AMapTimestampThatCannotBeReadIsNoStatementFailure) {
    ASSERT_EQ(exec("INSERT INTO " + env_ + ".MAP_LIB (S_CONAME, C_FILE, C_MEMBER, C_VERSION_REF) VALUES ('" + env_ +
                   ".VELKA_DETAIL', 'LIB.HERE', 'DET.NOTIME', 1)"),
              0);
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    host::journal::record(true);
    // Recording is switched on before the count is taken. The unreadable timestamp must show in
    // the result and ier alone and add no DMBVER report.
    const int reports = host::journal::count("DMBVER");
    const Check r = check("DET.NOTIME", "LIB.HERE", kSame);
    EXPECT_EQ(r.result, 2);
    EXPECT_EQ(r.ier, 1);
    EXPECT_EQ(host::journal::count("DMBVER"), reports);
    EXPECT_EQ(check("DET.A", "LIB.HERE", kSame).result, 0);
}

TEST_P(LibraryLinkCheck, WithoutAUsableMapRowTheDetailIsNamed) {
    // DET.C has a row, but in a library neither asked for nor linked. The percent sign must not
    // act as a wildcard, which would match DET.A, and the quotes must stay part of the name
    // instead of closing the literal.
    for (const std::string detail : {"DET.NONE", "DET.C", "DET.%", "X' OR '1'='1"}) {
        SCOPED_TRACE(detail);
        const Check r = check(detail, "LIB.HERE", kSame);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.ier, 16115);
        EXPECT_EQ(params(), std::vector<std::string>{pad(detail, 16)});
    }
}

TEST_P(LibraryLinkCheck, AStaleLinkIsToleratedOrRefused) {
    forget("$INCOHERENT_C_VERSION");
    variable("$CHECK_LINK", "NO");
    Check r = check("DET.A", "LIB.HERE", kOther);
    ASSERT_EQ(r.result, 0) << r.ier;
    EXPECT_EQ(r.ier, 0);
    EXPECT_EQ(r.version, -35702);
    EXPECT_EQ(value_of("$INCOHERENT_C_VERSION"), "$C_TIMESTAMP");

    // The empty entry stands for a variable that is not there, which is as strict as "YES".
    for (const std::string strict : {"YES", ""}) {
        SCOPED_TRACE(strict);
        if (strict.empty()) forget("$CHECK_LINK");
        else variable("$CHECK_LINK", strict);
        forget("$INCOHERENT_C_VERSION");
        r = check("DET.A", "LIB.HERE", kOther);
        EXPECT_EQ(r.result, 2);
        EXPECT_EQ(r.ier, 16117);
        EXPECT_EQ(r.version, 2);
        // Day 065 of kOther has become March 5: 65 - 31 - 29 = 5. The detail's timestamp comes
        // before the map's, and the file is given in 44 of its 48 bytes.
        EXPECT_EQ(params(), (std::vector<std::string>{pad("DET.A", 16), pad("LIB.HERE", 44), "2012-03-05-05.06.07",
                                                      "2012-03-04-05.06.07"}));
        EXPECT_EQ(value_of("$INCOHERENT_C_VERSION"), "$C_TIMESTAMP");
    }
}

TEST_P(LibraryLinkCheck, TolerantModeComparesTheReferencedVersion) {
    variable("$CHECK_LINK", "NO LINK CHECK");
    struct Case {
        std::string detail, incoherent;
    };
    // The referenced object is at version 3.
    for (const Case& c : {Case{"DET.D", "<none>"}, Case{"DET.A", pad("DET.A", 16)}}) {
        SCOPED_TRACE(c.detail);
        forget("$INCOHERENT_C_VERSION");
        const Check r = check(c.detail, "LIB.HERE", kSame);
        ASSERT_EQ(r.result, 0) << r.ier;
        EXPECT_EQ(value_of("$INCOHERENT_C_VERSION"), c.incoherent);
    }
}

TEST_P(LibraryLinkCheck, HostFailuresKeepTheirCode) {
    struct Case {
        const char* routine;
        int nth, result, ier;
    };
    // The injected 777 comes back for DMCCEV and DMCREV, while a CRKTAS failure is turned into
    // 16410 with result 1.
    for (const Case& c : {Case{"DMCCEV", 1, 2, 777}, Case{"CRKTAS", 1, 1, 16410}, Case{"DMCREV", 1, 2, 777}}) {
        SCOPED_TRACE(c.routine);
        host::journal::fail(c.routine, 777, c.nth);
        Check r;
        // brlt is called directly because check also demands that the dictionary is back in place,
        // which a failing DMCREV prevents.
        r.result = brlt(pad("DET.A", 16).data(), pad("LIB.HERE", 48).data(), kSame.data(), r.ids.data(),
                        r.coname.data(), &r.version, pair_, &r.ier, 16, 48, 16, 16, 27);
        host::journal::reset();
        // Only a dictionary that could not be put back is left pointing elsewhere.
        if (c.routine == std::string_view("DMCREV")) {
            const int one = 1;
            int ier = 0;
            // The injected failure was removed above, so this call can put the dictionary back for
            // the check that follows.
            dmcrev(&one, &ier);
        }
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.ier, c.ier);
        EXPECT_EQ(check("DET.A", "LIB.HERE", kSame).result, 0);
    }
}

TEST_P(LibraryLinkCheck, AFailingStatementLeavesNoCursor) {
    // The database refuses the maps' query where each statement reaches it; the description meets
    // the cursor purged under it, the close the cursor closed already.
    using qdb::drv::Step;
    struct Case {
        const char* statement;
        Step step;              // where the database refuses, for the others
        const char* under;      // the statement run first, for the description and the close
        int ier;
    };
    // The cases with a statement under them do not use step; they end in 944 and 948, a refusal by
    // the database in 410.
    for (const Case& c : {Case{"DECLARE CURS4", Step::Prepare, nullptr, 410},
                          Case{"DESCRIBE CURS4", Step::Run, "PURGE CURS4 ;", 944},
                          Case{"OPEN CURS4", Step::Run, nullptr, 410}, Case{"FETCH CURS4", Step::Fetch, nullptr, 410},
                          Case{"CLOSE CURS4", Step::Run, "CLOSE CURS4 ;", 948}}) {
        SCOPED_TRACE(c.statement);
        bool hit = false;
        if (c.under) {
            pdtest::tap("dbexec").before = [&](std::string_view s) {
                if (hit || !s.starts_with(c.statement)) return;
                // Set before the extra statement runs, so that it is run once: "CLOSE CURS4 ;"
                // itself starts with the text looked for, and so may the close at the cursor's
                // end.
                hit = true;
                qdb::Dbca a{}, d{};
                pdqtest::layer_exec(c.under, &a, &d, std::strlen(c.under));
            };
        } else {
            qdb::drv::Refusal r;
            // The refusal is tied to a piece of the maps' query and lasts for one statement, so
            // the repeated check below is not refused.
            r.match = "C_VERSION_REF, C_FILE";
            r.step = c.step;
            r.times = 1;
            qdb::drv::refuse_statements(r);
        }
        pdtest::tap("dbexec").texts.clear();
        const Check r = check("DET.A", "LIB.HERE", kSame);
        const std::vector<std::string> texts = pdtest::tap("dbexec").texts;
        // The tap's function refers to hit and c, so it must go before the loop moves on; the
        // texts were copied out first.
        pdtest::clear_taps();
        if (!c.under) hit = qdb::drv::refuse_none() == 1;
        EXPECT_TRUE(hit);
        // Nothing but the cursor's end runs after the failing statement.
        const auto failing = std::find_if(texts.begin(), texts.end(),
                                          [&](const std::string& t) { return t.starts_with(c.statement); });
        // An ASSERT, since failing + 1 below must not be formed from the end.
        ASSERT_NE(failing, texts.end());
        for (auto t = failing + 1; t != texts.end(); ++t) {
            EXPECT_TRUE(t->starts_with("CLOSE CURS4") || t->starts_with("PURGE CURS4")) << *t;
        }
        EXPECT_EQ(r.result, 2);
        EXPECT_EQ(r.ier, c.ier);
        // A cursor left behind would stand in the way of this second DECLARE CURS4.
        const Check again = check("DET.A", "LIB.HERE", kSame);
        EXPECT_EQ(again.result, 0) << again.ier;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LibraryLinkCheck,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
