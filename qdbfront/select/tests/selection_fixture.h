#pragma once
// A small stored structure for the selections, on SQLite and on PostgreSQL: the component type
// TYPEPART with the tables PART and NOTE, the long-field relation LFR (seen through its table of
// all components ALLL), a long-field information table LFINFO, and the instances; a stream folder;
// the command's options and variables set as validation leaves them; and the records of a data
// stream read back as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/decl/decl.h"
#include "host/endian.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/cmdlang/lists.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/select/select.h"
#include "qdbfront/select/tests/stream_text.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/sql/tests/connected_fixture.h"
#include "qdbfront/streams/areas.h"
#include "qdbfront/streams/long_field_ops.h"
#include "qdbfront/streams/streams.h"

namespace seltest {

using qdb::cmd::hr;
using qdb::cmd::rec;

inline std::string structure_row(const std::string& compid, const std::string& table, const std::string& role,
                                 const std::string& parm, int seq) {
    return "INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM, $SEQNO) "
           "VALUES ('TYPEPART', 'TYPEPART', '" + compid + "', '&ENV', '" + table + "', '" + role + "', " +
           (parm.empty() ? std::string("NULL") : "'&ENV." + parm + "'") + ", " + std::to_string(seq) + ");\n";
}
inline std::string object_row(const std::string& table, const std::string& compid) {
    return "INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO) "
           "VALUES ('&ENV', '" + table + "', 'TYPEPART', '" + compid + "', '" + table + "', NULL, 1);\n";
}

// Instance I1 has a part, a note and a long-field row under the part; I2 a part; I3 a note only;
// I4 two notes.
inline const std::string kSchema =
    "CREATE TABLE &ENV.PARTS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, PNAME VARCHAR(20), QTY INTEGER);\n"
    "CREATE TABLE &ENV.NOTE ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, TXT CHAR(6));\n"
    "CREATE TABLE &ENV.LFR ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, $COMPID_FATHER CHAR(8), "
    "$CUR_ACC_MET CHAR(8), $CUR_ACC_MET_DATA VARCHAR(254));\n"
    "CREATE VIEW &ENV.ALLL AS SELECT * FROM &ENV.LFR;\n" +
    object_row("PARTS", "SIDPART1") + object_row("NOTE", "SIDNOTE1") + object_row("LFR", "SIDLFR01") +
    object_row("ALLL", "SIDALLL1") + structure_row("SIDPART1", "PARTS", "CO_COMPONENT", "", 1) +
    structure_row("SIDNOTE1", "NOTE", "CO_COMPONENT", "", 2) + structure_row("SIDLFR01", "LFR", "CO_COMPONENT", "", 3) +
    structure_row("SIDALLP1", "ALLP", "VCO_ALL_COMPONENTS", "PARTS", 4) +
    structure_row("SIDALLN1", "ALLN", "VCO_ALL_COMPONENTS", "NOTE", 5) +
    structure_row("SIDALLL1", "ALLL", "VCO_ALL_COMPONENTS", "LFR", 6) +
    structure_row("SIDLFREL", "LFREL", "LF_RELATION", "LFR", 7) +
    "INSERT INTO &ENV.PARTS VALUES ('I1111111', 'P1111111', 'BOLT', 3);\n"
    "INSERT INTO &ENV.PARTS VALUES ('I2222222', 'P2222222', 'NUT', 5);\n"
    "INSERT INTO &ENV.NOTE VALUES ('I1111111', 'N1111111', 'hello');\n"
    "INSERT INTO &ENV.NOTE VALUES ('I3333333', 'N3333333', 'alone');\n"
    "INSERT INTO &ENV.NOTE VALUES ('I4444444', 'N4444441', 'one');\n"
    "INSERT INTO &ENV.NOTE VALUES ('I4444444', 'N4444442', 'two');\n"
    "INSERT INTO &ENV.LFR VALUES ('I1111111', 'L1111111', 'P1111111', 'DBLFAIX ', 'BIN PATH LF1');\n"
    // Information rows of long fields, one of them stored under a method holding quotes.
    "CREATE TABLE &ENV.LFINFO (CUR_ACC_MET CHAR(8), CUR_ACC_MET_DATA VARCHAR(254), NOTE CHAR(6));\n"
    "INSERT INTO &ENV.LFINFO VALUES ('DBLFAIX ', 'D1', 'plain');\n"
    "INSERT INTO &ENV.LFINFO VALUES ('X'' OR ''1', 'D1', 'quoted');\n";

// A description record: kind "LOC_SELF" (comp empty) or "APPLICAT".
inline std::string desc(const std::string& coid, const std::string& comp = "", const std::string& table = "",
                        const std::string& sid = "") {
    std::string r = "DESC" + std::string("\0\0\0\x53", 4) + "TYPEPART" + coid;
    if (comp.empty()) return r + "!0000000" + std::string(35, ' ') + "LOC_SELF" + "RESERVED";
    return r + comp + qdb::fixed(table, 27) + sid + "APPLICAT" + "RESERVED";
}

class Selection : public qdbtest::Connected {
protected:
    void SetUp() override {
        QDB_CONNECT(kSchema);
        const std::string d = dir_.string();
        ASSERT_TRUE(host::decl::load_text("[VLKQLM]\nVLKQLM.D_STREAM STRING \"" + d + "\"\nVLKQLM.C_STREAM STRING \"" +
                                          d + "\"\n"));
        // The driver reads the statement's tokens back from the front end: from this process's own
        // table, not from the module's copy that has analysed nothing.
        host::binder::register_routine("QDBFRONT", "DBTKNM", reinterpret_cast<void*>(&dbtknm));
        host::binder::register_routine("QDBFRONT", "DBTKQR", reinterpret_cast<void*>(&dbtkqr));
        host::binder::register_routine("QDBFRONT", "ORTKMJ", reinterpret_cast<void*>(&ortkmj));
        dbsvpi();
        int ier = 0, rc = 0;
        gspltc(&ier);
        // The global pool where the closes publish the lengths of the streams.
        const std::string g = qdb::fixed("$GLOBAL", 27);
        dbswcr(g.data(), &rc, 27);
        dbswdc("GL__", g.data(), &rc, 4, 27);
        gscxtz();
        base_a_ = host::arena_alloc(8);
        qdb::streams::clear_operations();
        for (const char* t : {"PARTS", "NOTE", "LFR", "ALLL"}) variable("$VS_" + t_(t), t_(t));
    }
    void TearDown() override {
        for (const char* v : {"$CUROUTSTREAM", "$GENERATE_LIST_STREAM", "$FORCE_LIST_STREAM", "$SUBTRACT_LIST_STREAM"}) {
            int ier = 0;
            gsstrc(v, &ier, std::strlen(v));
        }
        int ier = 0, rc = 0;
        gspltd(&ier);
        dbswdr(qdb::fixed("$GLOBAL", 27).data(), &rc, 27);
        gscxtz();
        gsclr1();
        if (base_a_) host::arena_free(base_a_);
        qdb::streams::clear_operations();
        host::binder::unregister_module("QDBFRONT");
        Connected::TearDown();
    }
    std::string t_(const char* table) const { return env_ + "." + table; }
    void option(const std::string& name, const std::string& value) {
        qdb::cmd::Gsccxt& c = rec().cxt;
        for (int i = 0; i < c.nopt; ++i)
            if (std::string(c.name[i], 36) == qdb::fixed(name, 36)) {
                qdb::put_fixed(c.value[i], 14, value);
                return;
            }
        ASSERT_LT(c.nopt, 14);
        qdb::put_fixed(c.name[c.nopt], 36, name);
        qdb::put_fixed(c.value[c.nopt], 14, value);
        ++c.nopt;
    }
    void variable(const std::string& name, const std::string& value) {
        const std::string p = qdb::fixed("$LOCAL", 27);
        const int ln = int(name.size()), lv = int(value.size());
        int rc = 0;
        dbswwr(p.data(), name.data(), &ln, value.data(), &lv, &rc, 27, name.size(), value.size());
        ASSERT_EQ(rc, 0);
    }
    void drop_variable(const std::string& name) {
        const std::string p = qdb::fixed("$LOCAL", 27);
        const int ln = int(name.size());
        int rc = 0;
        dbswde(p.data(), name.data(), &ln, &rc, 27, name.size());
    }
    // Writes the records into a new stream.
    void stream_of(const std::string& name, const std::vector<std::string>& records) {
        const std::string n = qdb::fixed(name, 19);
        const int append = 0, mode = 2;
        qdb::Dbca d{};
        oopen2(n.data(), &append, &mode, &d, 19);
        ASSERT_EQ(d.dbcod, 0);
        for (const std::string& r : records) {
            int k = 0;
            wdesc(n.data(), r.data(), &k, &d, 19, r.size());
            ASSERT_EQ(d.dbcod, 0);
        }
        int len = 0;
        oclos(n.data(), &len, &d, 19);
        ASSERT_EQ(d.dbcod, 0);
    }
    // The records of a stream as text (see stream_text.h).
    std::vector<std::string> records(const std::string& name) {
        return stream_records(name, static_cast<char*>(host::ptr(base_a_)));
    }
    // Stores the long field that LFR's row refers to.
    void store_long_field(const std::vector<std::string>& recs) {
        const std::string acc = "DBLFAIX ", data = "BIN PATH LF1", op = qdb::fixed("W", 18);
        qdb::Dbca g{}, l{};
        const int n = int(data.size());
        // The long field goes without an information row (this schema has no information
        // table): written as the cache writes its copies.
        struct AsCache {
            AsCache() { qdb::streams::areas().orlfca.cachewrite = 1; }
            ~AsCache() { qdb::streams::areas().orlfca.cachewrite = 0; }
        } as_cache;
        dblfiw(acc.data(), op.data(), data.data(), &n, &g, &l, 8, 18, data.size());
        ASSERT_EQ(l.dbcod, 0);
        dblfow(acc.data(), op.data(), &g, &l, 8, 18);
        ASSERT_EQ(l.dbcod, 0);
        for (const std::string& r : recs) {
            const int k = int(r.size());
            dblfwr(acc.data(), op.data(), r.data(), &k, &g, &l, 8, 18, r.size());
            ASSERT_EQ(l.dbcod, 0);
        }
        dblfcw(acc.data(), op.data(), &g, &l, 8, 18);
        ASSERT_EQ(l.dbcod, 0);
        dblfpw(acc.data(), op.data(), &g, &l, 8, 18);
        ASSERT_EQ(l.dbcod, 0);
    }

    host::A32 base_a_ = 0;
};

}  // namespace seltest
