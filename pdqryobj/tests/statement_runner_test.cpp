// The write context read back and its queue run on a real database (SQLite, and PostgreSQL beside
// the private server of scripts/pg): statements in the order queued, a failure at any of them
// leaving nothing once rolled back, a violated unique index named, and a queue that reaches past
// its area not run at all.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/dbdriver/driver.h"
#include "host/dmhost/dmhost.h"
#include "host/endian.h"
#include "host/globals/globals.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/host_session.h"
#include "pdqryobj/tests/module_areas.h"
#include "pdqryobj/tests/write_context_support.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/tests/error_params.h"
#include "pdsqlcor/tests/layer_tap.h"

namespace {

using pdqtest::pad;

const host::Bound<decltype(dmgrop)> rop{"PDQRYOBJ", "DMGROP"};
const host::Bound<decltype(dmgrix)> rix{"PDQRYOBJ", "DMGRIX"};
const host::Bound<decltype(dmgric)> ric{"PDQRYOBJ", "DMGRIC"};
const host::Bound<decltype(dmgwap)> wap{"PDQRYOBJ", "DMGWAP"};
using pdsql::dmgcvu;
const host::Bound<int(int*, char*, char*, char*, int*, std::size_t, std::size_t, std::size_t)> dmrvlf{"PDSQLCOR",
                                                                                                  "DMRVLF"};

using pdqrytest::attribute_writer, pdqrytest::ensor_at, pdqrytest::ensor_word;

void keep_last_write(std::string_view table, std::string_view kind) {
    using Keep = void (*)(std::string_view, std::string_view);
    static auto f = reinterpret_cast<Keep>(pdqrytest::module_symbol(
        "_ZN5pdqry15keep_last_writeESt17basic_string_viewIcSt11char_traitsIcEES3_"));
    f(table, kind);
}

// The model writer's backup flag, which the last-write form hands out with the table.
void set_model_backup(bool on) {
    static auto f = reinterpret_cast<void (*)(bool)>(pdqrytest::module_symbol("_ZN5pdqry16set_model_backupEb"));
    f(on);
}

pdqrytest::OpenContext area() { return pdqrytest::open_context(); }

class StatementRunner : public pdqtest::HostSession {
protected:
    void SetUp() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        open("CREATE TABLE &ENV.PARTS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_NUMBER VARCHAR(20), "
             "C_VERSION INTEGER);\n"
             "CREATE UNIQUE INDEX &ENV.PARTS_NUMBER ON &ENV.PARTS (S_NUMBER);\n"
             "CREATE TABLE &ENV.SHEETS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, U_TITLE VARCHAR(60));\n");
        if (HasFatalFailure() || IsSkipped()) return;
        for (const char* t : {"PARTS", "SHEETS"})
            for (const char* m : {"S", "I", "U"})
                ASSERT_EQ(dmgcvu(env8_.data(), pad(t, 18).data(), m, &ier, 8, 18, 1), 0);
    }
    void TearDown() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        int e = 0;
        envfre("DATMGT03", &e, 8);
        HostSession::TearDown();
    }

    // A part and its sheet queued by the attribute writer, then a third statement of the caller's.
    void queue_write(const std::string& number, const std::string& third = "") {
        const std::string names = pad("S_NUMBER", 18) + pad("U_TITLE", 18);
        const std::string values = pad("'" + number + "'", 512) + pad("'sheet'", 512);
        const int n1 = 1, n2 = 1, modes[2] = {1, 1}, flags2[7] = {};
        coid = compid = std::string(8, ' ');
        ASSERT_EQ(attribute_writer()("WRTTABLE", &n1, &n2, names.data(), values.data(), env8_.data(),
                                     pad("PARTS", 18).data(), pad("SHEETS", 18).data(), modes, flags2, coid.data(),
                                     compid.data(), &ier, 8, 18, 512, 8, 18, 18, 8, 8),
                  0)
            << ier;
        if (third.empty()) return;
        char* b = pdqrytest::areas().dmcord;
        std::memset(b, ' ', 4096);
        std::memcpy(b, third.data(), third.size());
        const pdqrytest::OpenContext a = area();
        int count = a.first + 102, at = a.first + 103;
        for (int k = 0; k < ensor_word(count); ++k) at += ensor_word(at);
        const int free = a.first + 2 * a.size - at;
        int pos2 = 0, next2 = 0, free2 = 0, size2 = 0;
        ASSERT_EQ(wap("DATMGT03", &a.pos, &at, &free, &a.size, &pos2, &next2, &free2, &size2, &ier, 8), 0) << ier;
        host::store_be32(ensor_at(2 * pos2 - 1 + 102), std::uint32_t(ensor_word(2 * pos2 - 1 + 102) + 1));
    }
    int run(int release) {
        ier = -1;
        return rop(&release, pair_, &ier);
    }
    std::size_t stored(const std::string& table) { return rows(table, {}, 8).size(); }

    std::string coid, compid;
    int ier = -1;
};

TEST_P(StatementRunner, QueueRunsInOrderAndIsFreed) {
    queue_write("P-1", "UPDATE &$VIEWU_PARTS SET C_VERSION = 7 WHERE S_NUMBER = 'P-1'");
    // Nothing runs before the runner.
    EXPECT_EQ(stored("PARTS"), 0u);
    pdtest::tap("dbexec");
    ASSERT_EQ(run(1), 0) << ier;
    EXPECT_EQ(ier, 0);
    EXPECT_FALSE(area().open);
    std::vector<std::string> ran;
    for (const std::string& s : pdtest::tap("dbexec").texts)
        if (s.find("&$VIEW") != std::string::npos || s.find(env_ + ".") != std::string::npos) ran.push_back(s);
    ASSERT_GE(ran.size(), 3u);
    // The update runs last: it finds the inserted part.
    const auto parts = rows("PARTS", {"S_NUMBER", "C_VERSION"}, 20, coid);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0][2], "7");
    EXPECT_EQ(rows("SHEETS", {"U_TITLE"}, 20, coid).size(), 1u);
}

TEST_P(StatementRunner, AFailureAtAnyStatementLeavesNothingOnceRolledBack) {
    // Each queued statement in turn is refused by the database: by a value only it holds.
    const char* const values[] = {"'P-0'", "'sheet'", "'late'"};
    for (int failing = 0; failing < 3; ++failing) {
        SCOPED_TRACE(failing);
        queue_write("P-" + std::to_string(failing), "UPDATE &$VIEWU_SHEETS SET U_TITLE = 'late'");
        pdtest::tap("dbexec").texts.clear();
        qdb::drv::Refusal r;
        r.match = values[failing];
        r.times = 1;
        qdb::drv::refuse_statements(r);
        EXPECT_EQ(run(1), 1);
        EXPECT_EQ(qdb::drv::refuse_none(), 1);
        int seen = 0;
        for (const std::string& t : pdtest::tap("dbexec").texts)
            if (t.find("VIEW") != std::string::npos || t.find(env_ + ".") != std::string::npos) ++seen;
        pdtest::clear_taps();
        EXPECT_EQ(ier, 410);
        EXPECT_EQ(seen, failing + 1);  // no statement after the failing one ran
        EXPECT_FALSE(area().open);
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
        EXPECT_EQ(stored("PARTS"), 0u);
        EXPECT_EQ(stored("SHEETS"), 0u);
        guerjo();
    }
}

TEST_P(StatementRunner, FailuresAnalysed) {
    queue_write("DUP");
    ASSERT_EQ(run(1), 0) << ier;
    // The same part number again: the violated index is named, as the database's message gives
    // it after the SQL code.
    queue_write("DUP");
    EXPECT_EQ(run(0), 1);
    EXPECT_EQ(ier, 16258);
    const pdtest::Params p = pdtest::error_params();
    ASSERT_EQ(p.texts.size(), 1u);
    EXPECT_NE(p.texts[0].find("PARTS"), std::string::npos) << p.texts[0];
    guerjo();
    // Left in place, the whole queue runs again.
    ASSERT_TRUE(area().open);
    ASSERT_EQ(exec("DELETE FROM " + env_ + ".PARTS WHERE S_NUMBER = 'DUP'"), 0);
    ASSERT_EQ(run(0), 0) << ier;
    EXPECT_TRUE(area().open);
    EXPECT_EQ(stored("PARTS"), 1u);

    // An update that finds no row ends the run with the pair's report.
    queue_write("NEW", "UPDATE &$VIEWU_PARTS SET C_VERSION = 2 WHERE S_NUMBER = 'NONE'");
    EXPECT_EQ(run(1), 1);
    EXPECT_NE(ier, 0);
    EXPECT_NE(ier, 16258);
    guerjo();
}

TEST_P(StatementRunner, UnusableContextsRunNothing) {
    // None at all.
    EXPECT_EQ(run(1), 1);
    EXPECT_EQ(ier, 16268);
    guerjo();
    // An empty queue: nothing runs, the context is freed.
    queue_write("E");
    const pdqrytest::OpenContext a = area();
    host::store_be32(ensor_at(a.first + 102), 0);
    ASSERT_EQ(run(1), 0) << ier;
    EXPECT_FALSE(area().open);
    // A record, or a count, that reaches past the area.
    for (int damage : {0, 1}) {
        SCOPED_TRACE(damage);
        queue_write("D");
        const pdqrytest::OpenContext d = area();
        if (damage == 0) host::store_be32(ensor_at(d.first + 103), std::uint32_t(2 * d.size));
        else host::store_be32(ensor_at(d.first + 102), 1000);
        EXPECT_EQ(run(1), 1);
        EXPECT_EQ(ier, 16268);
        EXPECT_EQ(stored("PARTS"), 0u);
        guerjo();
    }
}

TEST_P(StatementRunner, HeaderReadBack) {
    queue_write("H");
    const pdqrytest::OpenContext a = area();
    char* cells = reinterpret_cast<char*>(ensor_at(a.first));
    std::memcpy(cells + 8 * 5, compid.data(), 8);
    std::memcpy(cells + 8 * 8, pad(env8_ + ".PARTS", 27).data(), 27);
    host::store_be32(ensor_at(a.first + 4), 11);
    host::store_be32(ensor_at(a.first + 7), 44);
    host::store_be32(ensor_at(a.first + 27), 99);
    std::memcpy(cells + 8 * 17, "LFMETHOD", 8);
    host::store_be32(ensor_at(a.first + 36), 3);
    std::memcpy(cells + 8 * 19, "abc", 3);
    int i1 = 0, i2 = 0, i3 = 0, i4 = 0, ia[3] = {}, amlen = 0;
    char kind[8], text[8], co[8], cp[8], data[8], owner[8], qtable[27], accmet[8], amdata[256];
    std::memset(amdata, '#', sizeof amdata);
    ASSERT_EQ(rix(&i1, &i2, &i3, &i4, kind, ia, text, co, cp, data, owner, qtable, accmet, &amlen, amdata, &ier, 8, 8,
                  8, 8, 8, 8, 27, 8, 256),
              0)
        << ier;
    EXPECT_EQ(std::string(kind, 8), "WRTTABLE");
    EXPECT_EQ(i1, 11);
    EXPECT_EQ(i4, 44);
    EXPECT_EQ(ia[2], 99);
    EXPECT_EQ(std::string(co, 8), coid);
    EXPECT_EQ(std::string(cp, 8), compid);
    EXPECT_EQ(std::string(qtable, 27), pad(env8_ + ".PARTS", 27));
    EXPECT_EQ(std::string(accmet, 8), "LFMETHOD");
    EXPECT_EQ(amlen, 3);
    EXPECT_EQ(std::string(amdata, 4), "abc#");  // only amlen bytes written

    // The header form hands the access method on to the long field written next.
    std::string q = pad("", 27);
    ASSERT_EQ(ric(&i1, &i2, &i3, &i4, kind, ia, text, co, cp, data, owner, q.data(), &ier, 8, 8, 8, 8, 8, 8, 27), 0)
        << ier;
    char method[8], mdata[256], father[8];
    int mlen = 0;
    ASSERT_EQ(dmrvlf(&mlen, method, mdata, father, &ier, 8, 256, 8), 0) << ier;
    EXPECT_EQ(std::string(method, 8), "LFMETHOD");
    EXPECT_EQ(mlen, 3);
    EXPECT_EQ(std::string(father, 8), compid);

    // An access-method length beyond the area's data is refused.
    host::store_be32(ensor_at(a.first + 36), 257);
    EXPECT_EQ(rix(&i1, &i2, &i3, &i4, kind, ia, text, co, cp, data, owner, qtable, accmet, &amlen, amdata, &ier, 8, 8,
                  8, 8, 8, 8, 27, 8, 256),
              1);
    EXPECT_EQ(ier, 16128);
    guerjo();
}

TEST_P(StatementRunner, LastModelWriteAndFreshDocumentIdentifier) {
    keep_last_write("DOCS", "WRTMODEL");
    // A model write of an earlier test may have left its backup on.
    set_model_backup(false);
    int i1 = 0, i2 = 0, i3 = 0, i4 = -1, ia[3] = {}, amlen = 0;
    char kind[8], text[8], co[8], cp[8], data[8], owner[8], qtable[27], accmet[8], amdata[256];
    // No context: the last-write form still answers; one character more takes the header form.
    std::string q = pad("recup du catab", 27);
    ASSERT_EQ(ric(&i1, &i2, &i3, &i4, kind, ia, text, co, cp, data, owner, q.data(), &ier, 8, 8, 8, 8, 8, 8, 27), 0);
    EXPECT_EQ(q, pad("DOCS", 27));
    EXPECT_EQ(std::string(kind, 8), "WRTMODEL");
    EXPECT_EQ(i4, 0);
    q = pad("recup du catabx", 27);
    EXPECT_EQ(ric(&i1, &i2, &i3, &i4, kind, ia, text, co, cp, data, owner, q.data(), &ier, 8, 8, 8, 8, 8, 8, 27), 1);
    EXPECT_EQ(ier, 16128);
    guerjo();

    // Two reads of one document write give the same fresh data identifier.
    queue_write("DOC");
    std::string first, second;
    for (std::string* got : {&first, &second}) {
        ASSERT_EQ(rix(&i1, &i2, &i3, &i4, kind, ia, text, co, cp, data, owner, qtable, accmet, &amlen, amdata, &ier,
                      8, 8, 8, 8, 8, 8, 27, 8, 256),
                  0);
        *got = std::string(data, 8);
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ensor_at(area().first + 12)), 8), first);
    keep_last_write("PARTS", "WRTPART ");
}

INSTANTIATE_TEST_SUITE_P(Backends, StatementRunner,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
