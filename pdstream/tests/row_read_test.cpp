// A stored object's rows read through a data stream into a dynamic area, its columns found there
// by the table identification, and the area freed; on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "host/arena/arena.h"
#include "host/dbdriver/driver.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/strings/trim.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/tests/front_end_state.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "pdstream/pdstream.h"

namespace {

using pdqtest::pad;

const host::Bound<int(const unsigned char*, const char*, const char*, const char*, int*, int*, int*, void*, int*,
                      std::size_t, std::size_t, std::size_t)>
    brda{"PDSTREAM", "DMBRDA"};
const host::Bound<decltype(dmbida)> bida{"PDSTREAM", "DMBIDA"};
const host::Bound<decltype(dmbse1)> bse1{"PDSTREAM", "DMBSE1"};
using pdsql::dmgcvu;

const host::Bound<int(const char*, const void*, const int*, qdb::Dbca*, std::size_t)> layer_dblabw{"QDBFRONT",
                                                                                                   "DBLABW"};
const host::Bound<int(const char*, qdb::Dbca*, std::size_t)> layer_dblabd{"QDBFRONT", "DBLABD"};

class RowRead : public pdqtest::HostSession {
protected:
    void SetUp() override {
        qdb::drv::refuse_none();
        // The stored object is a component type whose components are the master table and the
        // model table.
        std::string types;
        int seq = 0;
        for (const std::string t : {"PART_LIST", "VELKA_MODEL"}) {
            const std::string c = "COMP" + t.substr(0, 4), n = std::to_string(++seq);
            types += "INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO) VALUES "
                     "('&ENV', '" + t + "', 'OBJTYPE1', '" + c + "', '" + t + "', NULL, " + n + ");\n"
                     "INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM, "
                     "$SEQNO) VALUES ('OBJTYPE1', 'OBJTYPE1', '" + c + "', '&ENV', '" + t + "', 'CO_COMPONENT', NULL, " +
                     n + ");\n";
        }
        open(types);
        current_ = env_ + ".PART_LIST";
        // The dictionary lies elsewhere: the master table is the part list.
        host::dmdict::set_environment("VELKA", "DICTENV");
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".PART_LIST ($COID, $COMPID, S_PART_NUMBER) VALUES ('OBJECT01', "
                       "'PART0001', 'WHEEL-7')"),
                  0);
        for (auto [compid, nick] : {std::pair{"MODEL001", "front"}, {"MODEL002", "rear"}})
            ASSERT_EQ(exec("INSERT INTO " + env_ + ".VELKA_MODEL ($COID, $COMPID, C_NICKNAME, C_VERSION) VALUES "
                           "('OBJECT01', '" + std::string(compid) + "', '" + nick + "', 3)"),
                      0);
        ASSERT_EQ(exec("COMMIT WORK"), 0);
        int ier = 0;
        for (const char* table : {"PART_LIST", "VELKA_MODEL"})
            ASSERT_NE(dmgcvu(env8_.data(), pad(table, 18).data(), "S", &ier, 8, 18, 1), 1) << ier;
        const int replace = 0;
        ASSERT_EQ(dmccev(&replace, current_.data(), &ier, current_.size()), 0) << ier;
        base_ = host::arena_alloc(8);
    }
    void TearDown() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        free_labels();
        if (base_) host::arena_free(base_);
        HostSession::TearDown();
    }
    // Takes every free slot of the front end's labels, until free_labels.
    void fill_labels() {
        full_.emplace();
        ASSERT_TRUE(full_->full()) << "the label table has no end";
    }
    void free_labels() {
        full_.reset();
        for (const std::string& name : bound_) {
            qdb::Dbca ca{};
            layer_dblabd(name.data(), &ca, 18);
        }
        bound_.clear();
    }
    // The labels of a read but the one named bound already, so that only that one needs a free
    // slot; then every free slot taken.
    void leave_no_slot_for(const std::string& label) {
        static const char area[8] = {};
        const int len = 8;
        for (const char* name : {":OUTSTR", ":INTERNA", "dmbrdasqlda1", "dmbrdasqlda2", "LDMBRDA"}) {
            const std::string n = pad(name, 18);
            qdb::Dbca ca{};
            if (name == label) {
                layer_dblabd(n.data(), &ca, 18);
                continue;
            }
            layer_dblabw(n.data(), area, &len, &ca, 18);
            ASSERT_TRUE(ca.dbcod == 0 || ca.dbcod == 845) << name << " " << ca.dbcod;
            bound_.push_back(n);
        }
        fill_labels();
    }
    // A selection of the master row of its own, as the object deletion makes: its ier.
    int select_master() {
        char text[200];
        const std::string select = "SELECT * FROM &$VIEWS_PART_LIST WHERE $COID ='OBJECT01' ;;";
        std::memset(text, ' ', sizeof text);
        std::memcpy(text, select.data(), select.size());
        int status = 0;
        dbc2vf(text, text, &status, sizeof text, sizeof text);
        const int one = 1;
        int handle = 0, ier = -1, err = 0;
        bse1(text, &one, &handle, &ier, sizeof text);
        if (handle != 0) detes(&handle, &err);
        return ier;
    }
    std::optional<pdtest::front::FullLabelTable> full_;
    std::vector<std::string> bound_;  // the read's own labels, bound by leave_no_slot_for
    struct Read {
        int result = -1, ier = -1, handle = 0, start = 0, length = 0;
    };
    Read read(const std::string& coid, const std::string& compid, const std::string& table) {
        Read r;
        r.result = brda(area(), coid.data(), compid.data(), pad(table, 18).data(), &r.handle, &r.start, &r.length,
                        pair_, &r.ier, 8, 8, 18);
        return r;
    }
    std::string column(const Read& r, const std::string& table, const std::string& name, int* ier) {
        char env[8], value[258];
        std::int16_t type = 0, len = 0, ind = 0;
        const int r1 = bida(area(), &r.start, &r.length, pad(table, 18).data(), pad(name, 18).data(), env, &type,
                            &len, &ind, value, ier, 18, 18, 8, sizeof value, 0);
        if (r1) return "";
        // A VARCHAR keeps its length in front; other texts fill their width.
        if ((type & ~1) == 448) {
            const int n = std::int16_t(host::load_be16(value));
            return std::string(value + 2, std::size_t(std::clamp(n, 0, 256)));
        }
        std::string v(value, std::size_t(std::clamp<int>(len, 0, 256)));
        return v.erase(v.find_last_not_of(' ') + 1);
    }
    const unsigned char* area() const { return static_cast<const unsigned char*>(host::ptr(base_)); }
    host::A32 base_ = 0;
    std::string current_ = "";
};

TEST_P(RowRead, TheMasterRowAndTheObjectRowComeBackInADynamicArea) {
    struct Case {
        const char* table;
        const char* compid;
        const char* nickname;  // "": the model table is not in the stream
    };
    for (const Case& c : {Case{"VELKA_MODEL", "MODEL002", "rear"}, Case{"VELKA_MODEL", "MODEL001", "front"},
                          Case{"PART_LIST", "PART0001", ""}}) {
        SCOPED_TRACE(std::string(c.table) + " " + c.compid);
        const Read r = read("OBJECT01", c.compid, c.table);
        ASSERT_EQ(r.result, 0) << r.ier;
        ASSERT_NE(r.handle, 0);
        EXPECT_GT(r.length, 16);
        int ier = -1;
        EXPECT_EQ(column(r, "PART_LIST", "S_PART_NUMBER", &ier), "WHEEL-7") << ier;
        EXPECT_EQ(ier, 0);
        const std::string nick = column(r, "VELKA_MODEL", "C_NICKNAME", &ier);
        if (*c.nickname) {
            EXPECT_EQ(nick, c.nickname) << ier;
        } else {
            EXPECT_EQ(ier, 16157);
        }
        // The head: the version word and the database name.
        const unsigned char* head = area() + (r.start - 1);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(head), 8), pad("1", 8));
        int err = -1;
        EXPECT_EQ(detes(&r.handle, &err), 0);
        EXPECT_EQ(err, 0);
    }
}

TEST_P(RowRead, TheEntryOfAnEnvironmentMadeCurrentReadsItsMasterRow) {
    // The host interface makes an environment current as its name and a point; an entry may also
    // name the environment alone, its master table or the table read.
    for (const std::string& entry : {env_ + ".", env_, env_ + ".PART_LIST", env_ + ".VELKA_MODEL"}) {
        const int replace = 0;
        int ier = 0;
        ASSERT_EQ(dmccev(&replace, pad(entry, 27).data(), &ier, 27), 0) << ier;
        for (auto [table, compid, nickname] : {std::tuple{"VELKA_MODEL", "MODEL002", "rear"},
                                               std::tuple{"PART_LIST", "PART0001", ""}}) {
            SCOPED_TRACE(entry + " " + table);
            const Read r = read("OBJECT01", compid, table);
            ASSERT_EQ(r.result, 0) << r.ier << " " << host::error_message(r.ier);
            EXPECT_EQ(column(r, "PART_LIST", "S_PART_NUMBER", &ier), "WHEEL-7") << ier;
            if (*nickname) {
                EXPECT_EQ(column(r, "VELKA_MODEL", "C_NICKNAME", &ier), nickname) << ier;
            }
            int err = -1;
            EXPECT_EQ(detes(&r.handle, &err), 0);
        }
    }
    // In the dictionary's own environment the master table is the table of projects.
    host::dmdict::set_environment("VELKA", env_);
    pdtest::clear_taps();
    const Read r = read("OBJECT01", "MODEL002", "VELKA_MODEL");
    const std::vector<std::string> sent = pdtest::tap("dbexc").texts;
    pdtest::clear_taps();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(host::rtrim(sent.front()), "DECLARE CDMBRDA CURSOR FOR SELECT * FROM &$VIEWS_" + pad("PROJECT", 27) +
                                             " WHERE 1=0 ;");
    if (r.handle) {
        int err = -1;
        detes(&r.handle, &err);
    }
}

TEST_P(RowRead, TheTablesAreMeasuredByTheirDescriptions) {
    const std::string describe = "DESCRIBE CDMBRDA INTO DESCRIPTOR :" + pad("LDMBRDA", 20) + ";";
    const std::vector<std::string> master = {
        "DECLARE CDMBRDA CURSOR FOR SELECT * FROM &$VIEWS_" + pad("PART_LIST", 27) + " WHERE 1=0 ;", describe,
        "PURGE CDMBRDA ;"};
    std::vector<std::string> both = master;
    for (const std::string& t : {"DECLARE CDMBRDA CURSOR FOR SELECT * FROM &$VIEWS_" + pad("VELKA_MODEL", 18) +
                                     " WHERE 1=0 ;",
                                 describe, std::string("PURGE CDMBRDA ;")})
        both.push_back(t);
    // The master table named as the second table is measured once.
    for (const auto& [table, compid, texts] : {std::tuple{"VELKA_MODEL", "MODEL001", both},
                                               std::tuple{"PART_LIST", "PART0001", master}}) {
        SCOPED_TRACE(table);
        pdtest::clear_taps();
        const Read r = read("OBJECT01", compid, table);
        ASSERT_EQ(r.result, 0) << r.ier;
        int err = -1;
        EXPECT_EQ(detes(&r.handle, &err), 0);
        std::vector<std::string> sent;
        for (const std::string& t : pdtest::tap("dbexc").texts) sent.emplace_back(host::rtrim(t));
        pdtest::clear_taps();
        EXPECT_EQ(sent, texts);
    }
}

TEST_P(RowRead, FailuresGiveTheAreaBack) {
    // No storage for the area.
    host::journal::fail("ALTES", 9);
    Read r = read("OBJECT01", "MODEL001", "VELKA_MODEL");
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.ier, 16263);
    EXPECT_EQ(r.handle, 0);
    host::journal::reset();

    // A table name that would change the statement.
    r = read("OBJECT01", "MODEL001", "VELKA_MODEL;--");
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.ier, 16410);
    EXPECT_EQ(r.handle, 0);

    // A table the object type does not hold: the front end refuses the command, the area is freed.
    r = read("OBJECT01", "MODEL001", "CONAME");
    EXPECT_EQ(r.result, 1);
    EXPECT_NE(r.ier, 0);
    EXPECT_EQ(r.handle, 0);

    // The current environment or the dictionary owner cannot be had.
    for (const char* routine : {"DMCQEV", "DMQDI1"}) {
        SCOPED_TRACE(routine);
        host::journal::fail(routine, 5);
        r = read("OBJECT01", "MODEL001", "VELKA_MODEL");
        host::journal::reset();
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.ier, 16410);
        EXPECT_EQ(r.handle, 0);
    }

    // A read afterwards afterwards still works.
    r = read("OBJECT01", "MODEL001", "VELKA_MODEL");
    ASSERT_EQ(r.result, 0) << r.ier;
    int err = -1;
    EXPECT_EQ(detes(&r.handle, &err), 0);
}

TEST_P(RowRead, AStreamThatCannotBeReadGivesTheAreaBack) {
    struct Case {
        const char* routine;
        int code;
        int ier;
    };
    for (const Case& c : {Case{"DMMOPE", 7, 16156}, Case{"DMMXXX", 9, 16156}, Case{"DMMCLO", 11, 16156},
                          Case{"DBC2EX", 13, 16410}}) {
        SCOPED_TRACE(c.routine);
        host::journal::fail(c.routine, c.code);
        const Read r = read("OBJECT01", "MODEL001", "VELKA_MODEL");
        host::journal::reset();
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.ier, c.ier);
        EXPECT_EQ(r.handle, 0);
        EXPECT_NE(host::error_message(c.ier).find(std::to_string(c.code)), std::string::npos)
            << host::error_message(c.ier);
    }
}

TEST_P(RowRead, AFailingCommandGivesTheAreaBack) {
    // Each call of the command language in turn fails, for real; the binding of each label as
    // well: 855 no free label, 981 the stream declared already, 982 the stream no longer declared,
    // 410 the database refusing the selection.
    const std::string internal = pad(":INTERNA", 19);
    struct Case {
        const char* routine;
        const char* label;  // the label that finds no free slot
        int ier;
    };
    for (const Case& c : {Case{"dblabw", ":OUTSTR", 855}, Case{"dblabw", ":INTERNA", 855},
                          Case{"dblabw", "dmbrdasqlda1", 855}, Case{"dblabw", "dmbrdasqlda2", 855},
                          Case{"dbxdec", "", 981}, Case{"dbxfet", "", 982}, Case{"dbxexe", "", 410},
                          Case{"dbxclo", "", 982}}) {
        SCOPED_TRACE(std::string(c.routine) + " " + c.label);
        const std::string routine = c.routine;
        const std::size_t tables = host::host_storage_counts().tables;
        pdtest::clear_taps();
        if (routine == "dblabw") leave_no_slot_for(c.label);
        if (HasFatalFailure()) return;
        std::vector<std::pair<std::string, int>> bound;
        pdtest::tap("dblabw").outcome = [&](std::string_view name, const qdb::Dbca* ca, const qdb::Dbca*) {
            bound.emplace_back(host::rtrim(name), ca->dbcod);
        };
        if (routine == "dbxdec") {
            ASSERT_EQ(pdtest::front::declare_stream(internal), 0);
        }
        // The stream is gone under the call: its fetch, or its close, finds none of its name.
        if (routine == "dbxfet" || routine == "dbxclo")
            pdtest::tap(routine).before = [](std::string_view name) { EXPECT_EQ(pdtest::front::close_stream(name), 0); };
        if (routine == "dbxexe") {
            qdb::drv::Refusal f;
            f.match = "VELKA_MODEL";
            f.step = qdb::drv::Step::Run;
            qdb::drv::refuse_statements(f);
        }
        const Read r = read("OBJECT01", "MODEL001", "VELKA_MODEL");
        // The close still runs after a failed fetch or execution: a stream left open would hold
        // up the next read.
        const std::size_t closes = pdtest::tap("dbxclo").texts.size();
        const std::size_t declared = pdtest::tap("dbxdec").texts.size();
        pdtest::clear_taps();
        free_labels();
        EXPECT_EQ(qdb::drv::refuse_none(), routine == "dbxexe" ? 1 : 0);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.ier, c.ier);
        EXPECT_EQ(r.handle, 0);
        EXPECT_EQ(host::host_storage_counts().tables, tables);
        if (routine == "dblabw") {
            // The label without a slot is the last one bound, and nothing runs without it.
            ASSERT_FALSE(bound.empty());
            EXPECT_EQ(bound.back(), (std::pair<std::string, int>{c.label, 855}));
            EXPECT_EQ(declared, 0u);
        }
        EXPECT_EQ(closes, routine == "dblabw" || routine == "dbxdec" ? 0u : 1u);
        // The stream of the test's own declaration is still there; no other is left.
        EXPECT_EQ(pdtest::front::close_stream(internal), routine == "dbxdec" ? 0 : 982);
        // Nor are the read's input values: a selection of the master row runs without them.
        EXPECT_EQ(select_master(), 0);
        // The next read is not hindered.
        const Read again = read("OBJECT01", "MODEL001", "VELKA_MODEL");
        ASSERT_EQ(again.result, 0) << again.ier;
        int err = -1;
        EXPECT_EQ(detes(&again.handle, &err), 0);
    }
}

TEST_P(RowRead, ALaterSelectionOfTheTablesRunsWithoutTheReadsInputValues) {
    Read r = read("OBJECT01", "MODEL001", "VELKA_MODEL");
    ASSERT_EQ(r.result, 0) << r.ier;
    int err = -1;
    EXPECT_EQ(detes(&r.handle, &err), 0);
    // A selection of the master row of its own, as the object deletion makes.
    char text[200];
    const std::string select = "SELECT * FROM &$VIEWS_PART_LIST WHERE $COID ='OBJECT01' ;;";
    std::memset(text, ' ', sizeof text);
    std::memcpy(text, select.data(), select.size());
    int status = 0;
    dbc2vf(text, text, &status, sizeof text, sizeof text);
    const int one = 1;
    int handle = 0, ier = -1;
    EXPECT_EQ(bse1(text, &one, &handle, &ier, sizeof text), 0) << ier;
    EXPECT_EQ(ier, 0);
    if (handle != 0) detes(&handle, &err);

    // A count whose list area cannot be sized is refused before anything is allocated or run.
    const std::size_t tables = host::host_storage_counts().tables;
    for (const int maximum : {21474837, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(maximum);
        handle = -1;
        EXPECT_EQ(bse1(text, &maximum, &handle, &ier, sizeof text), 1);
        EXPECT_EQ(ier, 21105);
        EXPECT_EQ(handle, 0);
        EXPECT_EQ(host::host_storage_counts().tables, tables);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RowRead, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
