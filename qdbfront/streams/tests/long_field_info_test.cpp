// The long-field information table on SQLite and PostgreSQL: rows inserted, read by their key and
// deleted; a long field written through the operations gets its row at the close, and its
// deletion removes it.
#include <unistd.h>

#include <algorithm>

#include "host/binder/binder.h"
#include "qdbfront/sql/driver/tests/driver_fixture.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/sql/tests/session_fixture.h"
#include "qdbfront/streams/tests/fixture.h"

using namespace streamtest;
namespace st = qdb::streams;

namespace {

int site_table(const char*, const char*, const int*, char* owner, char* table, qdb::Dbca*, std::size_t,
               std::size_t) {
    std::memcpy(owner, "QLMSYS  ", 8);
    std::memcpy(table, "LF_INFO           ", 18);
    return 0;
}

class LongFieldInfo : public qdbtest::ConnectedSession {
protected:
    LongFieldInfo() : ConnectedSession(dbexec, dbconn, dbdisc) {}
    void SetUp() override {
        open_session("L", "");
        if (IsSkipped() || HasFatalFailure()) return;
        dir = dir_;
        // The driver reads the statement's tokens back from the front end: from this process's own
        // table, not from a second copy of the module that has analysed nothing.
        host::binder::register_routine("QDBFRONT", "DBTKNM", reinterpret_cast<void*>(&dbtknm));
        host::binder::register_routine("QDBFRONT", "DBTKQR", reinterpret_cast<void*>(&dbtkqr));
        host::binder::register_routine("QDBFRONT", "ORTKMJ", reinterpret_cast<void*>(&ortkmj));
        host::binder::register_routine("HMQ01L", "SITEQI", reinterpret_cast<void*>(&site_table));
        dbpsym(qdb::fixed("ORQILF", 18).data(), "HMQ01L  ", qdb::fixed("SITEQI", 8).data(), 18, 8, 8);
        st::clear_operations();
    }
    void TearDown() override {
        st::rollback_files();
        for (int& m : st::file_lists().mode) m = 0;
        dbesym();
        host::binder::unregister_module("HMQ01L");
        host::binder::unregister_module("QDBFRONT");
        close_session();
    }
    // Reads TS and LF_ID of a long field: the DBCA's number, and the two values.
    int read(const std::string& data, std::string* ts = nullptr, std::string* id = nullptr) {
        char names[60], values[52], amdata[254];
        qdb::put_fixed(names, 30, "TS");
        qdb::put_fixed(names + 30, 30, "LF_ID");
        qdb::put_fixed(amdata, 254, data);
        int lgamd = static_cast<int>(data.size());
        const int count = 2, lgcol[2] = {2, 5}, width = 26;
        int lgval[2] = {0, 0};
        qdb::Dbca d{};
        orreif("DBLFAIX ", amdata, &lgamd, &count, names, lgcol, &width, lgval, values, &d, 8, 254, 30, 26);
        if (d.dbcod == 0) {
            if (ts) *ts = std::string(values, std::size_t(lgval[0]));
            if (id) *id = std::string(values + 26, std::size_t(lgval[1]));
        }
        return d.dbcod;
    }
    int create(const std::string& data, const std::string& id) {
        char names[60], values[32];
        qdb::put_fixed(names, 30, "TS");
        qdb::put_fixed(names + 30, 30, "LF_ID");
        std::memset(values, ' ', 16);
        qdb::put_fixed(values + 16, 16, id);
        const int lgamd = static_cast<int>(data.size()), count = 2, lgcol[2] = {2, 5}, lgval[2] = {-1, 16}, width = 16;
        qdb::Dbca d{};
        orcrif("DBLFAIX ", data.data(), &lgamd, &count, names, lgcol, lgval, &width, values, &d, 8, data.size(), 30, 16);
        if (d.dbcod) ADD_FAILURE() << why(d);
        return d.dbcod;
    }
    // A row put in by the backend itself.
    void insert(const std::string& data, const std::string& id) {
        qdb::drv::DbError e;
        auto& be = *qdb::drv::driver().be;
        const std::string sql = "INSERT INTO " + table("LF_INFO") +
                                " (\"CUR_ACC_MET\", \"CUR_ACC_MET_DATA\", \"TS\", \"LF_ID\") VALUES ('DBLFAIX ', '" + data +
                                "', CURRENT_TIMESTAMP, '" + id + "')";
        ASSERT_EQ(be.execImmediate(sql, e), qdb::drv::Rc::Ok) << e.message;
    }
    // A table of the system's owner as the backend names it.
    std::string table(const std::string& name) const {
        return GetParam() == qdbtest::Dialect::Postgres ? "\"QLMSYS\".\"" + name + "\"" : "\"QLMSYS." + name + "\"";
    }
    // The rows of such a table that a condition selects, counted by the backend itself.
    int count(const std::string& name, const std::string& where) {
        qdb::drv::DbError e;
        auto q = qdb::drv::driver().be->prepare("SELECT COUNT(*) FROM " + table(name) + " WHERE " + where, 0, e);
        if (!q || q->execute({}, e) != qdb::drv::Rc::Ok || q->fetch(e) != qdb::drv::Rc::Ok) {
            ADD_FAILURE() << e.message;
            return -1;
        }
        const int n = static_cast<int>(q->column(0).i);
        q->close();
        return n;
    }
    int erase(const std::string& data) {
        const int n = static_cast<int>(data.size());
        qdb::Dbca d{};
        ordeif("DBLFAIX ", data.data(), &n, &d, 8, data.size());
        return d.dbcod;
    }
    static std::string why(const qdb::Dbca& d) {
        auto cut = [](const char* p, int n, int cap) { return std::string(p, std::size_t(std::clamp(n, 0, cap))); };
        return std::string(d.dbrtn, 8) + " " + cut(d.dbparm.text, d.dbparm.len, 254) + " / " +
               cut(d.dbor.text, d.dbor.len, 254) + " / " + cut(d.sqlca.sqlerrmc, d.sqlca.sqlerrml, 70);
    }
    static std::string op(std::string_view id) { return qdb::fixed(id, 18); }

    fs::path dir;
};

TEST_P(LongFieldInfo, RowsCreatedReadAndDeleted) {
    insert("BIN PATH F1", "00112233AABBCCDD");
    std::string ts, id;
    ASSERT_EQ(read("BIN PATH F1", &ts, &id), 0);
    EXPECT_EQ(id, "00112233AABBCCDD");
    ASSERT_EQ(ts.size(), 26u);
    EXPECT_EQ(ts[4], '-');
    EXPECT_EQ(read("BIN PATH F2"), 5020);  // no row
    // A key with trailing blanks still finds the row it was stored without.
    EXPECT_EQ(erase("BIN PATH F1   "), 0);
    EXPECT_EQ(read("BIN PATH F1"), 5020);
}

TEST_P(LongFieldInfo, BadLengthsAndNothingToSelect) {
    struct Case {
        int lgamd, lgmax, lgcol, lgval;
        const char* param;
    } cases[] = {{-1, 0, 2, 0, "LGDMA"}, {3, -1, 2, 0, "LGMAX"}, {3, 4, -1, 0, "LGCOL"}, {3, 4, 2, -2, "LGVAL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        char names[30], values[8] = {};
        qdb::put_fixed(names, 30, "TS");
        const int one = 1;
        qdb::Dbca d{};
        orcrif("DBLFAIX ", "abc", &c.lgamd, &one, names, &c.lgcol, &c.lgval, &c.lgmax, values, &d, 8, 3, 30, 4);
        EXPECT_EQ(d.dbcod, 2072);
        EXPECT_EQ(std::string(d.dbrtn, 8), "ORCRIF  ");
        EXPECT_EQ(std::string(d.dbparm.text, 5), c.param);
    }
    qdb::Dbca d{};
    const int bad = -1;
    ordeif("DBLFAIX ", "abc", &bad, &d, 8, 3);
    EXPECT_EQ(d.dbcod, 2072);
    // No columns and no datalink to read: nothing runs and the call succeeds.
    char amdata[254];
    qdb::put_fixed(amdata, 254, "BIN PATH F");
    int lgamd = 10, lgval = 0;
    const int zero = 0, width = 4;
    qdb::Dbca r{};
    orreif("DBLFQLM ", amdata, &lgamd, &zero, "", nullptr, &width, &lgval, nullptr, &r, 8, 254, 30, 4);
    EXPECT_EQ(r.dbcod, 0);
    EXPECT_EQ(lgamd, 10);
}

TEST_P(LongFieldInfo, WrittenLongFieldGetsItsRowAndLosesItWhenDeleted) {
    declare("VLKQLM.DBLFAIX_ALGO STRING DELETE_RR\n");
    st::connect_file_lists();
    const std::string acc = "DBLFAIX ", data = "BIN PATH DOC1";
    const int n = static_cast<int>(data.size()), r = 3;
    qdb::Dbca g, l;
    dblfiw(acc.data(), op("W").data(), data.data(), &n, &g, &l, 8, 18, data.size());
    dblfow(acc.data(), op("W").data(), &g, &l, 8, 18);
    dblfwr(acc.data(), op("W").data(), "abc", &r, &g, &l, 8, 18, 3);
    dblfcw(acc.data(), op("W").data(), &g, &l, 8, 18);
    ASSERT_EQ(l.dbcod, 0);
    dblfpw(acc.data(), op("W").data(), &g, &l, 8, 18);
    std::string id;
    ASSERT_EQ(read(data, nullptr, &id), 0);
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;
    ASSERT_EQ(run("COMMIT WORK;"), 0);
    st::commit_files(true);
    EXPECT_TRUE(fs::exists(dir / "DOC1"));

    dblfde(acc.data(), data.data(), &n, &g, &l, 8, data.size());
    ASSERT_EQ(l.dbcod, 0);
    EXPECT_EQ(read(data), 5020);
    EXPECT_TRUE(fs::exists(dir / "DOC1"));  // until the commit
    ASSERT_EQ(run("COMMIT WORK;"), 0);
    st::commit_files(true);
    EXPECT_FALSE(fs::exists(dir / "DOC1"));
}

TEST_P(LongFieldInfo, LoggedDeletionKeepsTheFileAndRecordsItInTheRemovalLog) {
    for (const char* mode : {"DELETE_LOG", "DELETE_LOG_ROLL"}) {
        SCOPED_TRACE(mode);
        declare(std::string("VLKQLM.DBLFAIX_ALGO STRING ") + mode + "\n");
        st::connect_file_lists();
        const std::string data = std::string("BIN PATH ") + mode;
        write_file(dir / mode, "bytes");
        insert(data, "00112233AABBCCDD");
        const int n = static_cast<int>(data.size());
        qdb::Dbca g, l;
        dblfde("DBLFAIX ", data.data(), &n, &g, &l, 8, data.size());
        EXPECT_EQ(g.dbcod, 0);
        EXPECT_EQ(read(data), 5020);
        EXPECT_EQ(count("OLD_LF", "\"ACC_MET\" = 'DBLFAIX ' AND \"ACC_MET_DATA\" = '" + data + "'"), 1);
        ASSERT_EQ(run("COMMIT WORK;"), 0);
        st::commit_files(true);
        EXPECT_TRUE(fs::exists(dir / mode));
    }
    // A removal log that cannot take the entry: the deletion still succeeds and the row goes.
    qdb::drv::DbError e;
    ASSERT_EQ(qdb::drv::driver().be->execImmediate("DROP TABLE " + table("OLD_LF"), e), qdb::drv::Rc::Ok) << e.message;
    const std::string data = "BIN PATH NOLOG";
    insert(data, "00112233AABBCCDD");
    const int n = static_cast<int>(data.size());
    qdb::Dbca g, l;
    dblfde("DBLFAIX ", data.data(), &n, &g, &l, 8, data.size());
    EXPECT_EQ(g.dbcod, 0);
    EXPECT_EQ(l.dbcod, 0);
    EXPECT_EQ(read(data), 5020);
}

TEST_P(LongFieldInfo, RowUpdatedByItsKey) {
    insert("BIN PATH U1", "00112233AABBCCDD");
    char names[60], values[32];
    qdb::put_fixed(names, 30, "TS");
    qdb::put_fixed(names + 30, 30, "LF_ID");
    std::memset(values, ' ', 16);
    qdb::put_fixed(values + 16, 16, "FFEEDDCCBBAA9988");
    const int count = 2, lgcol[2] = {2, 5}, lgval[2] = {-1, 16}, width = 16;
    auto update = [&](const std::string& data) {
        const int lgamd = static_cast<int>(data.size());
        qdb::Dbca d{};
        orwrif("DBLFAIX ", data.data(), &lgamd, &count, names, lgcol, lgval, &width, values, &d, 8, data.size(), 30,
               16);
        return d.dbcod;
    };
    ASSERT_EQ(update("BIN PATH U1"), 0);
    std::string id;
    ASSERT_EQ(read("BIN PATH U1", nullptr, &id), 0);
    EXPECT_EQ(id, "FFEEDDCCBBAA9988");
    // An update of a key without a row changes nothing. (The executor reports such an update as
    // done, not as 430.)
    update("BIN PATH U2");
    EXPECT_EQ(read("BIN PATH U2"), 5020);
    // A null value and a bad value length.
    const int nulls[2] = {-1, -2};
    const int lgamd = 11;
    qdb::Dbca d{};
    orwrif("DBLFAIX ", "BIN PATH U1", &lgamd, &count, names, lgcol, nulls, &width, values, &d, 8, 11, 30, 16);
    ASSERT_EQ(d.dbcod, 0);
    std::string ts;
    EXPECT_EQ(read("BIN PATH U1", &ts, &id), 0);
    EXPECT_EQ(ts.size(), 26u);
    const int bad[2] = {-3, 0};
    orwrif("DBLFAIX ", "BIN PATH U1", &lgamd, &count, names, lgcol, bad, &width, values, &d, 8, 11, 30, 16);
    EXPECT_EQ(d.dbcod, 2072);
    EXPECT_EQ(std::string(d.dbparm.text, 5), "LGVAL");
}

TEST_P(LongFieldInfo, DatalinkServerChosenByPathPrefix) {
    struct Case {
        const char* values;
        const char* path;
        const char* server;
    } cases[] = {{"", "/data/a", ""},
                 {"DEF", "/data/a", "DEF"},
                 {"DEF SRVB,/data/ SRVC,/other/", "/data/a", "SRVB"},
                 {"SRVB,/data/ DEF", "/tmp/a", "DEF"},
                 {"SRVB,/data/", "/tmp/a", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        declare(*c.values ? std::string("VLKQLM.DATALINK_SERVER STRING ") + c.values + "\n" : "");
        char path[254], server[64];
        qdb::put_fixed(path, 254, c.path);
        int len = -1;
        orredl(path, "", server, &len, std::strlen(c.path), 0, 64);
        EXPECT_EQ(std::string(server, std::size_t(std::max(len, 0))), c.server);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LongFieldInfo,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
