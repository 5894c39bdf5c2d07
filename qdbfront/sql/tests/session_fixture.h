#pragma once
// A session of the front end connected to a database of its own, on SQLite or on PostgreSQL (the
// test's parameter): an environment named after the process, a folder for the SQLite file and the
// long fields, the schema script run and committed. PostgreSQL runs are serialised by an advisory
// lock held from the connect to the close, and leave no schema behind. The connect, statement and disconnect entries are the test's
// (through the module, or linked into the test).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "host/decl/decl.h"
#include "qdbfront/runtime/internal.h"
#include "host/dbdriver/tests/driver_fixture.h"

namespace qdbtest {

class ConnectedSession : public ::testing::TestWithParam<Dialect> {
protected:
    using Exec = std::function<int(const char*, qdb::Dbca*, qdb::Dbca*, std::size_t)>;
    using Conn = std::function<int(const char*, qdb::Dbca*, std::size_t)>;
    using Disc = std::function<int(qdb::Dbca*)>;

    // The entries the session goes through.
    ConnectedSession(Exec exec, Conn conn, Disc disc)
        : exec_(std::move(exec)), conn_(std::move(conn)), disc_(std::move(disc)) {}

    // Connects a new environment (its name begins with prefix) with the declarations given after
    // its description, runs the schema script and the more statements given, and commits. The
    // long fields go to lf_folder within the test's folder ("" for the folder itself).
    void open_session(const std::string& prefix, const std::string& lf_folder, const std::string& more_schema = "",
                      const std::string& more_decl = "") {
        static int serial = 0;
        ++serial;
        env_ = prefix + std::to_string(::getpid() % 1000) + "_" + std::to_string(serial % 100);
        dir_ = std::filesystem::temp_directory_path() /
               ("qdb" + prefix + "_" + std::to_string(::getpid()) + "_" + std::to_string(serial));
        // A process of a reused pid finds the folder of an earlier one that ended without removing it.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        if (!use_backend(GetParam(), dir_)) GTEST_SKIP() << "PostgreSQL skipped: no server (scripts/pg runs these tests beside one)";
        ::setenv("VLK_LF_DIR", (lf_folder.empty() ? dir_ : dir_ / lf_folder).c_str(), 1);
        declare(more_decl);
        take_turn(GetParam());
        if (HasFatalFailure()) return;
        conn_(env_.c_str(), &ca, env_.size());
        ASSERT_EQ(ca.dbcod, 0) << first_param(ca);
        connected_ = true;
        const int n = qdb::drv::run_script(std::string(qdb::drv::schema_script()) + more_schema, env_, &ca);
        ASSERT_EQ(ca.dbcod, 0) << "statement " << n + 1 << " of the schema: " << first_param(ca) << " "
                               << ca.sqlca.sqlcode;
        ASSERT_EQ(run("COMMIT WORK;"), 0);
    }

    // Rolls back, drops what PostgreSQL keeps, disconnects and removes the folder.
    void close_session() {
        if (connected_) {
            run("ROLLBACK WORK;");
            auto& d = qdb::drv::driver();
            if (GetParam() == Dialect::Postgres && d.be) {
                qdb::drv::DbError e;
                d.be->execImmediate("DROP SCHEMA IF EXISTS \"" + env_ + "\" CASCADE", e);
                d.be->execImmediate("DROP SCHEMA IF EXISTS \"QLMSYS\" CASCADE", e);
                d.be->commit(e);
            }
            disc_(&ca);
            connected_ = false;
        }
        end_turn();
        ::unsetenv("VLK_LF_DIR");
        host::decl::reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Replaces the declarations: the environment's description and the lines given.
    void declare(const std::string& more) {
        host::decl::reset();
        ASSERT_TRUE(host::decl::load_text("[VLKQLM]\nVLKQLM.DBCONN." + env_ + ".RULESET STRING R1\n" + more));
    }

    // Runs a statement; gives the summary number of the first area.
    int run(const std::string& s) {
        exec_(s.data(), &summary, &detail, s.size());
        return summary.dbcod;
    }

    // The first parameter of an area, without the separator and trailing blanks.
    static std::string first_param(const qdb::Dbca& d) {
        std::string p(d.dbparm.text, std::size_t(std::max<int>(0, d.dbparm.len)));
        p = p.substr(0, p.find('\xFF'));
        while (!p.empty() && p.back() == ' ') p.pop_back();
        return p;
    }

    qdb::Dbca ca{}, summary{}, detail{};
    std::string env_;
    std::filesystem::path dir_;
    bool connected_ = false;

private:
    Exec exec_;
    Conn conn_;
    Disc disc_;
};

}  // namespace qdbtest
