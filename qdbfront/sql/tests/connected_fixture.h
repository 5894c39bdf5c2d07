#pragma once
// A front end connected through the module QDBFRONT to a fresh environment, on SQLite or on
// PostgreSQL, with the schema script run and committed; statements run through DBEXEC.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/sql/driver/tests/driver_fixture.h"

namespace qdbtest {

using qdb::Dbca;

inline std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
inline std::string first_param(const Dbca& d) {
    std::string p(d.dbparm.text, std::size_t(std::max<int>(0, d.dbparm.len)));
    return trimmed(p.substr(0, p.find('\xFF')));
}

// Connects (see Connected::connect) and leaves the test when it was skipped or failed.
#define QDB_CONNECT(...)                                  \
    do {                                                  \
        connect(__VA_ARGS__);                             \
        if (IsSkipped() || HasFatalFailure()) return;     \
    } while (0)

class Connected : public ::testing::TestWithParam<Dialect> {
protected:
    using Exec = int(const char*, Dbca*, Dbca*, std::size_t);
    using Conn = int(const char*, Dbca*, std::size_t);
    using Disc = int(Dbca*);
    using LabW = int(const char*, void*, const int*, Dbca*, std::size_t);
    static inline const host::Bound<Exec> dbexec{"QDBFRONT", "DBEXEC"};
    static inline const host::Bound<Conn> dbconn{"QDBFRONT", "DBCONN"};
    static inline const host::Bound<Disc> dbdisc{"QDBFRONT", "DBDISC"};
    static inline const host::Bound<LabW> dblabw{"QDBFRONT", "DBLABW"};

    // extra: more of the schema, in the dialect ("&ENV" for the environment's owner).
    void connect(const std::string& extra = "") {
        static int serial = 0;
        ++serial;
        env_ = "Q" + std::to_string(::getpid() % 1000) + "_" + std::to_string(serial % 100);
        dir_ = std::filesystem::temp_directory_path() /
               ("qdbsql19_" + std::to_string(::getpid()) + "_" + std::to_string(serial));
        std::filesystem::create_directories(dir_);
        if (GetParam() == Dialect::Postgres) {
            if (!pg_conn()) GTEST_SKIP() << "PostgreSQL skipped: no server (scripts/pg runs these tests beside one)";
            ::setenv("VLK_DB", (std::string("postgresql:") + pg_conn()).c_str(), 1);
        } else {
            ::setenv("VLK_DB", ("sqlite:" + (dir_ / "db.sqlite").string()).c_str(), 1);
        }
        ::setenv("VLK_LF_DIR", (dir_ / "lf").c_str(), 1);
        ASSERT_TRUE(host::decl::load_text("[VLKQLM]\nVLKQLM.DBCONN." + env_ + ".RULESET STRING R1\n"));
        dbconn(env_.c_str(), &ca, env_.size());
        ASSERT_EQ(ca.dbcod, 0) << first_param(ca);
        connected_ = true;
        if (GetParam() == Dialect::Postgres) {
            qdb::drv::DbError e;
            auto lock = qdb::drv::driver().be->prepare("SELECT pg_advisory_lock(727170)", 0, e);
            ASSERT_TRUE(lock);
            ASSERT_EQ(lock->execute({}, e), qdb::drv::Rc::Ok);
            lock->fetch(e);
            lock->close();
        }
        qdb::drv::run_script(std::string(qdb::drv::schema_script()) + extra, env_, &ca);
        ASSERT_EQ(ca.dbcod, 0) << first_param(ca);
        ASSERT_EQ(run("COMMIT WORK;"), 0);
    }
    void TearDown() override {
        if (connected_) {
            run("ROLLBACK WORK;");
            auto& d = qdb::drv::driver();
            if (GetParam() == Dialect::Postgres && d.be) {
                qdb::drv::DbError e;
                d.be->execImmediate("DROP SCHEMA IF EXISTS \"" + env_ + "\" CASCADE", e);
                d.be->execImmediate("DROP SCHEMA IF EXISTS \"QLMSYS\" CASCADE", e);
                d.be->commit(e);
            }
            dbdisc(&ca);
        }
        host::decl::reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Runs a statement; gives the summary number of the first area (the detail in `detail`).
    int run(const std::string& s) {
        dbexec(s.data(), &summary, &detail, s.size());
        return summary.dbcod;
    }
    std::string t(const char* table) const { return env_ + "." + table; }
    void label(const char* name, Da& da) {
        char n[18];
        qdb::put_fixed(n, 18, name);
        const int len = int(qdb::sqlda_size(da.get()->sqln));
        Dbca lab{};
        dblabw(n, da.get(), &len, &lab, 18);
        ASSERT_TRUE(lab.dbcod == 0 || lab.dbcod == 845);
    }

    Dbca ca{}, summary{}, detail{};
    std::string env_;
    std::filesystem::path dir_;
    bool connected_ = false;
};

}  // namespace qdbtest
