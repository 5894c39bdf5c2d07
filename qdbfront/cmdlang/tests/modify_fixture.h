#pragma once
// A connected session for the modification commands: a component type PIECE with a long-field
// relation PIECELF, a stream directory of the test's own, the command's pools and options, records
// of an input stream built field by field, and the rows, long fields and files read back.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/endian.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/cmdlang/modify.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "host/dbdriver/state.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/sql/tests/connected_fixture.h"
#include "qdbfront/streams/areas.h"
#include "qdbfront/streams/file_lists.h"
#include "qdbfront/streams/streams.h"
#include "qdbfront/streams/tests/info_session.h"

namespace modtest {

using qdb::cmd::rec;

inline const std::string kSchema =
    "CREATE TABLE &ENV.PIECE ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, N INTEGER NOT NULL, "
    "TXT VARCHAR(20));\n"
    "CREATE UNIQUE INDEX &ENV.PIECE_X ON &ENV.PIECE ($COID, $COMPID);\n"
    "CREATE TABLE &ENV.PIECELF ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, $COMPID_FATHER CHAR(8), "
    "$CUR_ACC_MET CHAR(8), $CUR_ACC_MET_DATA VARCHAR(254));\n"
    "CREATE UNIQUE INDEX &ENV.PIECELF_X ON &ENV.PIECELF ($COID, $COMPID);\n"

    "INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM, $SEQNO) "
    "VALUES ('TYPEPIEC', 'TYPEPIEC', 'PIECE001', '&ENV', 'PIECE', 'CO_COMPONENT', NULL, 1);\n"
    "INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM, $SEQNO) "
    "VALUES ('TYPEPIEC', 'TYPEPIEC', 'PIECELF1', '&ENV', 'PIECELF', 'LF_RELATION', '&ENV.PIECELF', 2);\n"
    "INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM, $SEQNO) "
    "VALUES ('TYPEPIEC', 'TYPEPIEC', 'PIECELF2', '&ENV', 'PIECELF', 'CO_COMPONENT', NULL, 3);\n"
    "INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM, $SEQNO) "
    "VALUES ('TYPEPIEC', 'TYPEPIEC', 'PIECEALL', '&ENV', 'PIECE', 'VCO_ALL_COMPONENTS', '&ENV.PIECE', 4);\n"
    "INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM, $SEQNO) "
    "VALUES ('TYPEPIEC', 'TYPEPIEC', 'PIECELFA', '&ENV', 'PIECELF', 'VCO_ALL_COMPONENTS', '&ENV.PIECELF', 5);\n";

inline std::string be16(int v) {
    std::string s(2, '\0');
    host::store_be16(s.data(), std::uint16_t(v));
    return s;
}
inline std::string be32(int v) {
    std::string s(4, '\0');
    host::store_be32(s.data(), std::uint32_t(v));
    return s;
}

// A description record: instance `coi`, component name `comp` in the structure (blank for the
// instance's own record), identification `kind`; the component identifier is `row`, or the name.
inline std::string desc(const std::string& coi, const std::string& comp, const std::string& kind,
                        const std::string& table = "", const std::string& row = "") {
    std::string r = "DESC" + be32(348) + "TYPEPIEC" + qdb::fixed(coi, 8) + qdb::fixed(row.empty() ? comp : row, 8) +
                    qdb::fixed(table, 27) +
                    qdb::fixed(kind == "LOC_SELF" || kind == "LNGFIELD" ? "" : comp, 8) + qdb::fixed(kind, 8) +
                    "RESERVED";
    r.resize(348, ' ');
    return r;
}

// A long field's own description: its access method and data.
inline std::string lf_desc(const std::string& coi, const std::string& accmet, const std::string& data) {
    std::string r = desc(coi, "LFSYSID1", "LNGFIELD");
    r[83] = '*';
    r.replace(84, 8, qdb::fixed(accmet, 8));
    r.replace(92, 2, be16(int(data.size())));
    r.replace(94, data.size(), data);
    return r;
}

// The long field's information record without information row.
inline std::string lf_info() {
    std::string r = "DBDA" + be32(288) + std::string(8, ' ') + "LFDA    ";
    r.resize(288, ' ');
    return r;
}

struct Column {
    int type, len, pos, ind;
    std::string name;
};
inline std::string dbda(const std::string& name, const std::vector<Column>& cols) {
    std::string da = "SQLDA   " + be32(16 + 44 * int(cols.size())) + be16(int(cols.size())) + be16(int(cols.size()));
    for (const Column& c : cols)
        da += be16(c.type) + be16(c.len) + be32(c.pos) + be32(c.ind) + be16(int(c.name.size())) + qdb::fixed(c.name, 30);
    (void)name;
    const std::string body = std::string(8, ' ') + da;
    return "DBDA" + be32(int(body.size()) + 8) + body;
}

// The columns of PIECE in its data record: $COID 1-8, $COMPID 9-16, N 17-20, TXT 21-42 with its
// indicator at 43.
inline const std::vector<Column> kPieceColumns = {
    {452, 8, 1, 0, "$COID"}, {452, 8, 9, 0, "$COMPID"}, {496, 4, 17, 0, "N"}, {449, 20, 21, 43, "TXT"}};
inline std::string piece_data(const std::string& coid, const std::string& compid, int n,
                              const std::optional<std::string>& name) {
    const std::string s = name.value_or("");
    std::string r = qdb::fixed(coid, 8) + qdb::fixed(compid, 8) + be32(n) + be16(int(s.size())) + qdb::fixed(s, 20);
    r += name ? be16(0) : be16(-1);
    return r;
}
inline const std::vector<Column> kRelationColumns = {
    {452, 8, 1, 0, "$COID"}, {452, 8, 9, 0, "$COMPID"}, {453, 8, 17, 0, "$CUR_ACC_MET"},
    {449, 254, 25, 0, "$CUR_ACC_MET_DATA"}};
inline std::string relation_data(const std::string& coid, const std::string& compid, const std::string& accmet,
                                 const std::string& data) {
    return qdb::fixed(coid, 8) + qdb::fixed(compid, 8) + qdb::fixed(accmet, 8) + be16(int(data.size())) + data;
}

// One record of a stream: a description ('C'), a descriptor ('B') or data ('D').
struct Rec {
    char kind;
    std::string bytes;
};
inline Rec D(std::string s) { return {'D', std::move(s)}; }
inline Rec C(std::string s) { return {'C', std::move(s)}; }
inline Rec B(std::string s) { return {'B', std::move(s)}; }

// An instance of PIECE rows (id, N; TXT "n" + N when N is odd, else null) with their descriptor record once per run.
inline std::vector<Rec> instance(const std::string& coi, const std::vector<std::pair<std::string, int>>& rows) {
    std::vector<Rec> out{C(desc(coi, "", "LOC_SELF"))};
    bool first = true;
    for (const auto& [id, n] : rows) {
        out.push_back(C(desc(coi, "PIECE001", "APPLICAT")));
        if (first) out.push_back(B(dbda("PIECE", kPieceColumns)));
        first = false;
        out.push_back(D(piece_data("????????", id, n, n % 2 ? std::optional<std::string>("n" + std::to_string(n))
                                                             : std::nullopt)));
    }
    return out;
}

// The relation row of an instance and its long field, records of the given contents.
inline std::vector<Rec> long_field(const std::string& coi, const std::string& id, const std::string& data,
                                   const std::vector<std::string>& records) {
    std::vector<Rec> out{C(desc(coi, "PIECELF1", "LGFLDREL")), B(dbda("PIECELF", kRelationColumns)),
                         D(relation_data("????????", id, "DBLFAIX", data)), C(lf_desc(coi, "DBLFAIX", data)),
                         B(lf_info())};
    for (const std::string& r : records) out.push_back(D(r));
    return out;
}

inline std::vector<Rec> join(std::initializer_list<std::vector<Rec>> parts) {
    std::vector<Rec> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A long field's records read back through the front end's read routines given (the module's own,
// or bound to it); nullopt when it cannot be read.
template <class Ir, class Or, class Re, class Cr, class Pr>
std::optional<std::vector<std::string>> read_long_field(const Ir& dblfir, const Or& dblfor, const Re& dblfre,
                                                        const Cr& dblfcr, const Pr& dblfpr, const std::string& accmet,
                                                        const std::string& data) {
    qdb::Dbca g{}, l{};
    std::string acc = qdb::fixed(accmet, 8);
    const std::string op = qdb::fixed("TEST_READ", 18);
    const int n = int(data.size());
    dblfir(acc.data(), op.data(), data.data(), &n, &g, &l, 8, 18, data.size());
    if (g.dbcod != 0) return std::nullopt;
    dblfor(acc.data(), op.data(), &g, &l, 8, 18);
    std::optional<std::vector<std::string>> out;
    if (g.dbcod == 0) {
        out.emplace();
        for (;;) {
            std::string b(70000, '\0');
            int cap = int(b.size()), got = 0;
            dblfre(acc.data(), op.data(), b.data(), &cap, &got, &g, &l, 8, 18, b.size());
            if (g.dbcod != 0) break;
            out->push_back(b.substr(0, std::size_t(got)));
        }
        dblfcr(acc.data(), op.data(), &g, &l, 8, 18);
    }
    dblfpr(acc.data(), op.data(), &g, &l, 8, 18);
    return out;
}

class Modify : public qdbtest::Connected {
protected:
    // Declarations a test adds to those of the connection ("&ENV" for the environment).
    virtual std::string more_declarations() const { return ""; }
    void SetUp() override {
        char tmpl[] = "/tmp/modstreamXXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        streams_ = tmpl;
        QDB_CONNECT(kSchema, "VLKQLM.D_STREAM STRING \"" + streams_.string() + "\"\nVLKQLM.C_STREAM STRING \"" +
                                 streams_.string() + "\"\n" + more_declarations());
        // Long-field files written in a transaction go at its rollback; those deleted, at its commit.
        qdb::sql::sa().exec_mode = 5;
        // The driver reads the statement's tokens back from this process's own front end.
        host::binder::register_routine("QDBFRONT", "DBTKNM", reinterpret_cast<void*>(&dbtknm));
        host::binder::register_routine("QDBFRONT", "DBTKQR", reinterpret_cast<void*>(&dbtkqr));
        host::binder::register_routine("QDBFRONT", "ORTKMJ", reinterpret_cast<void*>(&ortkmj));
        host::binder::register_routine("HMQ01L", "SITEQI", reinterpret_cast<void*>(&streamtest::site_table));
        dbpsym(qdb::fixed("ORQILF", 18).data(), "HMQ01L  ", qdb::fixed("SITEQI", 8).data(), 18, 8, 8);
        qdb::streams::clear_operations();
        qdb::streams::connect_file_lists();
        dbsvpi();
        int ier = 0, rc = 0;
        gspltc(&ier);
        const std::string g = qdb::fixed("$GLOBAL", 27);
        dbswcr(g.data(), &rc, 27);
        dbswdc("GL__", g.data(), &rc, 4, 27);
        gscxtz();
        variable("$VI_" + env_ + ".PIECE", env_ + ".PIECE");
        variable("$VI_" + env_ + ".PIECELF", env_ + ".PIECELF");
        variable("$VD_" + env_ + ".PIECE", env_ + ".PIECE");
        variable("$VD_" + env_ + ".PIECELF", env_ + ".PIECELF");
        variable("$VU_" + env_ + ".PIECE", env_ + ".PIECE");
        variable("$VU_" + env_ + ".PIECELF", env_ + ".PIECELF");
        qdb::cmd::detail()->dbcod = 0;
    }
    void TearDown() override {
        // Every stream the test left open is closed, so that the next test starts clean.
        for (int u = qdb::streams::kUnitMin; u <= qdb::streams::kUnitMax; ++u) {
            if (qdb::streams::reg().ifcopn[u] == 0) continue;
            const std::string name = qdb::fixed(qdb::streams::slot_name(u), 19);
            int n = 0;
            qdb::Dbca d;
            oclos(name.data(), &n, &d, 19);
            qdb::streams::free_slot(u);
        }
        if (connected_) {
            sql("ROLLBACK WORK;");
            int ier = 0, rc = 0;
            gspltd(&ier);
            dbswdr(qdb::fixed("$GLOBAL", 27).data(), &rc, 27);
            gscxtz();
            gsclr1();
        }
        qdb::sql::sa().exec_mode = 0;
        qdb::streams::rollback_files();
        dbesym();
        host::binder::unregister_module("HMQ01L");
        host::binder::unregister_module("QDBFRONT");
        Connected::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(streams_, ec);
    }

    // Stores and commits PIECE rows of two instances: P1 (N 1, TXT n1) and P2 (N 2) of COI00001,
    // P3 (N 3, TXT n3) of COI00002.
    void two_instances() {
        options({});
        ASSERT_EQ(command(gspins, join({instance("COI00001", {{"P1", 1}, {"P2", 2}}), instance("COI00002", {{"P3", 3}})})),
                  0)
            << why();
        ASSERT_EQ(sql("COMMIT WORK;"), 0);
    }

    // Stores and commits the instance COI00001 with the row P1 (N 1) and the relation row L1 of the
    // long field "one" under "BIN PATH D1".
    void one_long_field() {
        options({{"PROCESS_LONG_FIELDS", "YES"}});
        ASSERT_EQ(command(gspins, join({instance("COI00001", {{"P1", 1}}),
                                        long_field("COI00001", "L1", "BIN PATH D1", {"one"})})),
                  0)
            << why();
        ASSERT_EQ(sql("COMMIT WORK;"), 0);
    }

    void option(const std::string& name, const std::string& value) {
        qdb::cmd::Gsccxt& c = rec().cxt;
        qdb::put_fixed(c.name[c.nopt], 36, name);
        qdb::put_fixed(c.value[c.nopt], 14, value);
        ++c.nopt;
    }
    // The options of the command with their defaults, and those given.
    void options(const std::map<std::string, std::string>& given, bool insert = true) {
        rec().rev = qdb::cmd::Gscrev{0, 0, 0, 0};
        gscxtz();
        std::map<std::string, std::string> all = {{"IDENTIFICATION", "LOCAL"},
                                                  {"IF_STRUCTURE_NOT_FOUND", "NEXT_COI"},
                                                  {"PROCESS_LONG_FIELDS", "NO"}};
        if (insert) {
            all["GEN_NEW_COID"] = "NO";
            all["IF_INSERT_FAILS"] = "NEXT_COI";
        }
        for (const auto& [k, v] : given) all[k] = v;
        for (const auto& [k, v] : all)
            if (!v.empty()) option(k, v);
    }
    void variable(const std::string& name, const std::string& value) {
        const std::string p = qdb::fixed("$LOCAL", 27);
        const int ln = int(name.size()), lv = int(value.size());
        int rc = 0;
        dbswwr(p.data(), name.data(), &ln, value.data(), &lv, &rc, 27, name.size(), value.size());
        ASSERT_EQ(rc, 0);
    }
    std::string global(const std::string& name) {
        char v[16];
        const int ln = int(name.size()), lm = 16;
        int lr = 0, rc = 0;
        dbswre(qdb::fixed("$GLOBAL", 27).data(), name.data(), &ln, v, &lm, &lr, &rc, 27, name.size(), sizeof v);
        return rc == 0 ? std::string(v, std::size_t(lr)) : "";
    }

    // Writes the records into a new stream.
    void stream(const std::string& name, const std::vector<Rec>& records) {
        const std::string n = qdb::fixed(name, 19);
        qdb::Dbca d{};
        const int append = 0, mode = 2;
        oopen2(n.data(), &append, &mode, &d, 19);
        ASSERT_EQ(d.dbcod, 0);
        for (const Rec& r : records) {
            int no = 0;
            const int len = int(r.bytes.size());
            if (r.kind == 'C') wdesc(n.data(), r.bytes.data(), &no, &d, 19, r.bytes.size());
            else if (r.kind == 'B') wdbda(n.data(), r.bytes.data(), &d, 19, r.bytes.size());
            else wdata(n.data(), &len, r.bytes.data(), &d, 19, r.bytes.size());
            if (d.dbcod != 0) {
                ADD_FAILURE() << "record not written: " << d.dbcod;
                break;
            }
        }
        int length = 0;
        qdb::Dbca c{};
        oclos(n.data(), &length, &c, 19);
        ASSERT_EQ(c.dbcod, 0);
    }
    // The description records of a stream, as 83-character heads.
    std::vector<std::string> descriptions(const std::string& name) {
        const std::string n = qdb::fixed(name, 19);
        qdb::Dbca d{};
        const int append = 0, mode = 1;
        oopen2(n.data(), &append, &mode, &d, 19);
        std::vector<std::string> out;
        if (d.dbcod != 0) return out;
        for (;;) {
            const qdb::cmd::mod::Read r = qdb::cmd::mod::read(n, true);
            if (r.e != 0) break;
            out.emplace_back(r.text(), std::size_t(std::min(r.len, 83)));
        }
        int length = 0;
        oclos(n.data(), &length, &d, 19);
        return out;
    }
    // Runs the command procedure with the input stream given; gives its answer.
    int command(int (*proc)(int*), const std::vector<Rec>& input) {
        stream("IN.STR", input);
        if (HasFatalFailure()) return -1;
        variable("$CURINSTREAM", "IN.STR");
        variable("$GENERATE_LIST_STREAM", "GEN.STR");
        qdb::cmd::detail()->dbcod = 0;
        int ier = -1;
        proc(&ier);
        return ier;
    }

    // The rows of a table as text: columns joined by "|", null as "-", in order.
    std::vector<std::string> rows(const std::string& table, const std::string& columns) {
        auto& d = qdb::drv::driver();
        qdb::drv::DbError e;
        const bool pg = GetParam() == qdbtest::Dialect::Postgres;
        std::string cols;
        for (std::size_t at = 0; at <= columns.size();) {
            const std::size_t comma = std::min(columns.find(',', at), columns.size());
            const std::string c = columns.substr(at, comma - at);
            cols += (cols.empty() ? "" : ", ") + ("\"" + c + "\"");
            at = comma + 1;
        }
        const std::string q = "SELECT " + cols + " FROM " +
                              (pg ? "\"" + env_ + "\".\"" + table + "\"" : "\"" + env_ + "." + table + "\"") +
                              " ORDER BY 1, 2";
        auto st = d.be->prepare(q, 0, e);
        std::vector<std::string> out;
        if (!st) {
            ADD_FAILURE() << e.message;
            return out;
        }
        st->execute({}, e);
        const int n = int(std::count(columns.begin(), columns.end(), ',')) + 1;
        while (st->fetch(e) == qdb::drv::Rc::Ok) {
            std::string line;
            for (int i = 0; i < n; ++i) {
                const qdb::drv::Value v = st->text_column(i);
                if (i) line += "|";
                line += v.k == qdb::drv::Kind::Null  ? "-"
                        : v.k == qdb::drv::Kind::Int ? std::to_string(v.i)
                                                     : qdbtest::trimmed(std::string(v.s));
            }
            out.push_back(line);
        }
        st->close();
        return out;
    }

    // A long field's records read back; nullopt when it cannot be read.
    std::optional<std::vector<std::string>> read_lf(const std::string& accmet, const std::string& data) {
        return read_long_field(dblfir, dblfor, dblfre, dblfcr, dblfpr, accmet, data);
    }
    // Columns of a long field's information row joined by "|", "-" for null; "no row" without one.
    std::string info_row(const std::string& data, const std::string& columns) {
        auto& d = qdb::drv::driver();
        qdb::drv::DbError e;
        const bool pg = GetParam() == qdbtest::Dialect::Postgres;
        const std::string t = pg ? "\"QLMSYS\".\"LF_INFO\"" : "\"QLMSYS.LF_INFO\"";
        std::string cols;
        int n = 0;
        for (std::size_t at = 0; at <= columns.size(); ++n) {
            const std::size_t comma = std::min(columns.find(',', at), columns.size());
            cols += (cols.empty() ? "\"" : ", \"") + columns.substr(at, comma - at) + "\"";
            at = comma + 1;
        }
        auto st = d.be->prepare("SELECT " + cols + " FROM " + t + " WHERE \"CUR_ACC_MET_DATA\" = '" + data + "'", 0, e);
        if (!st || st->execute({}, e) != qdb::drv::Rc::Ok || st->fetch(e) != qdb::drv::Rc::Ok) return "no row";
        std::string line;
        for (int i = 0; i < n; ++i) {
            const qdb::drv::Value v = st->text_column(i);
            line += (i ? "|" : "") + (v.k == qdb::drv::Kind::Null  ? std::string("-")
                                      : v.k == qdb::drv::Kind::Int ? std::to_string(v.i)
                                                                   : qdbtest::trimmed(std::string(v.s)));
        }
        st->close();
        return line;
    }
    // The bytes of a file of the long-field folder.
    std::string lf_bytes(const std::string& name) {
        std::ifstream f(dir_ / "lf" / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }
    // The files of the long-field folder.
    // The long fields' files of the store; hidden names (files being written, the journals of the
    // transactions) are none.
    std::set<std::string> lf_files() {
        std::set<std::string> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir_ / "lf", ec))
            if (e.path().filename().native().front() != '.') out.insert(e.path().filename());
        return out;
    }

    // A statement through this process's own front end, as the commands run theirs; gives the
    // summary number.
    int sql(const std::string& s) {
        qdb::Dbca a{}, b{};
        ::dbexec(s.data(), &a, &b, s.size());
        if (a.dbcod != 0) std::cerr << s << ": " << b.dbcod << " " << qdbtest::first_param(b) << "\n";
        return a.dbcod;
    }
    // Empties a table through the backend itself, past the front end's rules for component tables.
    void wipe(const std::string& table) {
        qdb::drv::DbError e;
        const bool pg = GetParam() == qdbtest::Dialect::Postgres;
        const std::string t = pg ? "\"" + env_ + "\".\"" + table + "\"" : "\"" + env_ + "." + table + "\"";
        EXPECT_EQ(qdb::drv::driver().be->execImmediate("DELETE FROM " + t, e), qdb::drv::Rc::Ok) << e.message;
    }
    // The command DBCA.
    static qdb::Dbca* area() { return qdb::cmd::detail(); }
    // What the command DBCA says, for failure messages.
    static std::string why() {
        const qdb::Dbca& d = *area();
        auto cut = [](const char* p, int n, int cap) { return std::string(p, std::size_t(std::clamp(n, 0, cap))); };
        return std::to_string(d.dbcod) + " " + std::string(d.dbrtn, 8) + " " + cut(d.dbparm.text, d.dbparm.len, 254) +
               " / " + cut(d.dbor.text, d.dbor.len, 254) + " / " + cut(d.sqlca.sqlerrmc, d.sqlca.sqlerrml, 70);
    }

    std::filesystem::path streams_;
};

}  // namespace modtest
