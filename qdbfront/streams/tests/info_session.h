#pragma once
// A connected session whose site exit names the long-field information table, with helpers that
// read, create, update and delete rows and count rows of the system's tables through the backend.
#include <unistd.h>

#include <algorithm>

#include "host/binder/binder.h"
#include "host/dbdriver/tests/driver_fixture.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/sql/tests/session_fixture.h"
#include "qdbfront/streams/tests/fixture.h"

namespace streamtest {

inline int site_table(const char*, const char*, const int*, char* owner, char* table, qdb::Dbca*, std::size_t,
               std::size_t) {
    std::memcpy(owner, "QLMSYS  ", 8);
    std::memcpy(table, "LF_INFO           ", 18);
    return 0;
}

class InfoSession : public qdbtest::ConnectedSession {
protected:
    InfoSession() : ConnectedSession(dbexec, dbconn, dbdisc) {}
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
        qdb::streams::clear_operations();
        // The execution mode in which deletions are deferred and writes undone.
        qdb::sql::sa().exec_mode = 5;
    }
    void TearDown() override {
        qdb::sql::sa().exec_mode = 0;
        qdb::streams::rollback_files();
        for (int& m : qdb::streams::file_lists().mode) m = 0;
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
    int erase(const std::string& data) { return erase_as("DBLFAIX ", data); }
    int erase_as(const std::string& accmet, const std::string& data) {
        const int n = static_cast<int>(data.size());
        qdb::Dbca d{};
        ordeif(accmet.data(), data.data(), &n, &d, 8, data.size());
        return d.dbcod;
    }
    static std::string why(const qdb::Dbca& d) {
        auto cut = [](const char* p, int n, int cap) { return std::string(p, std::size_t(std::clamp(n, 0, cap))); };
        return std::string(d.dbrtn, 8) + " " + cut(d.dbparm.text, d.dbparm.len, 254) + " / " +
               cut(d.dbor.text, d.dbor.len, 254) + " / " + cut(d.sqlca.sqlerrmc, d.sqlca.sqlerrml, 70);
    }
    static std::string op(std::string_view id) { return qdb::fixed(id, 18); }

    fs::path dir;};

}  // namespace streamtest
