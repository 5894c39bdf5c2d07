#pragma once
// A data-management session opened by this module's own connect, on SQLite or PostgreSQL (the
// test's parameter), with a table of rows to write, and the routines to read them back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/dbdriver/driver.h"
#include "host/dmhost/dmhost.h"
#include "host/journal/journal.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/pdsqlcor.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "qdbfront/sql/tests/session_fixture.h"

namespace pdtest {

using qdb::Dbca;

inline const host::Bound<int(const char*, Dbca*, Dbca*, std::size_t)> layer_exec{"QDBFRONT", "DBEXEC"};

// The database refuses the statements whose text (as the front end hands it over) holds match,
// at a step: after the first `after` of them, `times` of them (-1: all that follow).
inline qdb::drv::Refusal refusal(std::string match, qdb::drv::Step step, int after = 0, int times = -1,
                                 int sqlcode = -911) {
    qdb::drv::Refusal r;
    r.match = std::move(match);
    r.step = step;
    r.err = {sqlcode, "40001", "", "refused"};
    r.after = after;
    r.times = times;
    return r;
}

// The outcome of the module's connect as the session fixture reads it: its ier in the area.
inline int connect_through_module(const char* env, Dbca* ca, std::size_t n) {
    const int zero = 0;
    int ier = 0;
    dmccdb(&zero, env, &ier, n);
    *ca = pdsql::areas().dmcerr.detail;
    if (ier != 0 && ca->dbcod == 0) ca->dbcod = ier;
    return 0;
}

class DmSession : public qdbtest::ConnectedSession {
protected:
    DmSession()
        : ConnectedSession([](const char* s, Dbca* a, Dbca* d, std::size_t n) { return layer_exec(s, a, d, n); },
                           &connect_through_module, [](Dbca* a) {
                               dmexit();
                               a->dbcod = 0;
                               return 0;
                           }) {}

    void SetUp() override {
        clear_taps();
        qdb::drv::refuse_none();
        host::journal::reset();
        host::dm::reset();
        open_session("S", "lf", "CREATE TABLE &ENV.ROWS (K INTEGER);\n");
    }
    void TearDown() override {
        clear_taps();
        qdb::drv::refuse_none();
        host::journal::reset();
        close_session();
        host::dm::reset();
    }

    std::string t(const char* table) const { return env_ + "." + table; }
    int exec(const std::string& s) { return dmexec(s.data(), &pair, s.size()); }
    int insert(int k) { return exec("INSERT INTO " + t("ROWS") + " (K) VALUES (" + std::to_string(k) + ")"); }

    // K of every row, in order.
    std::vector<int> rows() {
        std::vector<int> out;
        qdbtest::Da da(1);
        da.type(0, qdb::kInteger, 4);
        const int len = int(qdb::sqlda_size(1));
        EXPECT_EQ(dmlabw(" ", "ROWS_OUT", da.get(), &len, &pair, 1, 8, std::size_t(len)), 0);
        EXPECT_EQ(exec("DECLARE RR CURSOR FOR SELECT K FROM " + t("ROWS") + " ORDER BY K"), 0);
        EXPECT_EQ(exec("OPEN RR"), 0);
        while (exec("FETCH RR USING DESCRIPTOR :ROWS_OUT") == 0) out.push_back(int(host::load_be32(da.data(0))));
        exec("CLOSE RR");
        exec("PURGE RR");
        dmlabd("ROWS_OUT", &pair, 8);
        return out;
    }

    pdsql::ErrorPair pair{};
};

}  // namespace pdtest
