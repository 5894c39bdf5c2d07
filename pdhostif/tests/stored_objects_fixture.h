#pragma once
// A session on a real database (SQLite, and PostgreSQL beside the private server of scripts/pg)
// with three models and their parts stored in an environment of the current project.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "host/panel/panel.h"
#include "pdhostif/tests/session_test_support.h"
#include "qdbfront/sql/tests/session_fixture.h"

namespace pdhostif_test {

inline const host::Bound<int(const char*, void*, std::size_t)> dmexec{"PDSQLCOR", "DMEXEC"};

using qdb::Dbca;
namespace journal = host::journal;
namespace panel = host::panel;

inline std::string pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}
inline std::string parameter(std::size_t n) { return std::string(host::gmacer().text(host::gm::kTexts, n)); }

class StoredObjects : public HostSession {
protected:
    void SetUp() override {
        journal::reset();
        guerjo();
        host::dm::reset();
        host::dmdict::reset();
        panel::reset();
        interactive(true);
        open_session("OI", "oi",
                     "CREATE TABLE &ENV.CONAME ($COID CHAR(8) NOT NULL, S_CONAME CHAR(27));\n" + more_schema_,
                     "[VLKQLMA]\n");
        if (IsSkipped() || HasFatalFailure()) return;
        std::memcpy(pair_, "DBCA", 4);
        std::memcpy(pair_ + 720, "DBCA", 4);
        host::dmdict::set_environment("VELKA", env_);
        env8_ = pad(env_, 8);
        exec("INSERT INTO " + env_ + ".CONAME ($COID, S_CONAME) VALUES ('PRJ00001', '" + env_ + ".')");
        // Two models of part P1 (one of them also named twice), one of part P2.
        for (const char* row : {"('MODEL001', 'COMP0001', 'ALPHA', 1)", "('MODEL002', 'COMP0002', 'BETA', 2)",
                                "('MODEL003', 'COMP0003', 'BETA', 3)"})
            ASSERT_EQ(exec("INSERT INTO " + env_ + ".VELKA_MODEL ($COID, $COMPID, C_NAME, C_VERSION) VALUES " + row), 0);
        for (const char* row : {"('MODEL001', 'PART0001', 'P1')", "('MODEL002', 'PART0002', 'P1')",
                                "('MODEL003', 'PART0003', 'P2')"})
            ASSERT_EQ(exec("INSERT INTO " + env_ + ".PART_LIST ($COID, $COMPID, S_PART_NUMBER) VALUES " + row), 0);
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    }
    void TearDown() override {
        close_session();
        interactive(false);
        host::set_withdraw_errors(false);
        panel::reset();
        host::dmdict::reset();
        host::dm::reset();
        journal::reset();
        guerjo();
    }

public:
    int exec(const std::string& s) { return dmexec(s.data(), pair_, s.size()); }

    std::string env8_;
    char pair_[1440] = {};

protected:
    std::string more_schema_;  // tables a fixture adds to the environment
};

}  // namespace pdhostif_test
