// A write refused after the layer has opened its long field: the open reports the failure and the
// layer's write is purged, so that no file being written is left in the store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "pdsqlcor/pdsqlcor.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "pdsqlcor/tests/lf_site_table.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrontEndRefused = 110, kDriverRefused = 410, kNoAccessRow = 16554;

// A program of the site's that the database runs before a row of $EXT_LF is inserted: it refuses
// the insertion with the front end's diagnostic 3.
const host::Bound<int(const int*, const int*, const char*, const int*, const char*, qdb::Dbca*, int*, std::size_t,
                      std::size_t)>
    dberco{"QDBFRONT", "DBERCO"};
int refusing_program(char*, char*, char*, char*, char*, char*, char*, char*, void*, qdb::Dbca* reply, std::size_t,
                     std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    const int diagnostic = 3, modified = 0, code = 0;
    int ier = 0;
    dberco(&diagnostic, &modified, "CORF    ", &code, " ", reply, &ier, 8, 1);
    return 0;
}

class LongFieldOpenFailures : public qdbtest::Connected {
protected:
    void SetUp() override {
        pdtest::clear_taps();
        host::journal::reset();
        guerjo();
        // No site exits: the method stays as set.
        host::binder::unregister_module("HMQ09");
        QDB_CONNECT();
        forget_views();
        pdtest::name_site_table();
        name_ = env_ + ".$EXT_LF";
        name_.resize(27, ' ');
    }
    void TearDown() override {
        int ier = 0;
        dmbpl2(&ier);
        host::binder::unregister_module("CORLIB");
        pdtest::clear_taps();
        host::journal::reset();
        guerjo();
        close_session();
    }

    // The view macros stay in the session's pool from one environment to the next.
    static void forget_views() {
        static const host::Bound<int(const char*, char*, qdb::Dbca*, std::size_t, std::size_t)> dbsvgp{"QDBFRONT",
                                                                                                  "DBSVGP"};
        static const host::Bound<int(const char*, const char*, const int*, qdb::Dbca*, std::size_t, std::size_t)>
            dbsvde{"QDBFRONT", "DBSVDE"};
        char pool[27];
        qdb::Dbca ca{};
        dbsvgp("GLOBAL    ", pool, &ca, 10, 27);
        for (const char* mode : {"S", "I", "D"}) {
            const std::string name = std::string("$VIEW") + mode + "_$EXT_LF";
            const int n = int(name.size());
            dbsvde(pool, name.data(), &n, &ca, 27, name.size());
        }
    }

    // The site's program, run before each insertion into the environment's $EXT_LF (on), or none.
    void program_on_access_rows(bool on) {
        if (!on) {
            ASSERT_EQ(exec("DELETE FROM QLMSYS.$COROUTINES WHERE $COID = 'CATEXTLF'"), 0);
            ASSERT_EQ(exec("COMMIT WORK"), 0);
            host::binder::unregister_module("CORLIB");
            return;
        }
        host::binder::register_routine("CORLIB", "CORF", reinterpret_cast<void*>(&refusing_program));
        using Psym = int(const char*, const char*, const char*, std::size_t, std::size_t, std::size_t);
        static auto* dbpsym = reinterpret_cast<Psym*>(pdtest::real("dbpsym"));
        ASSERT_EQ(dbpsym("CORF              ", "CORLIB  ", "CORF    ", 18, 8, 8), 0);
        ASSERT_EQ(exec("INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO) VALUES ('" +
                       env_ + "', '$EXT_LF', 'CATEXTLF', '00000000', 'CO_COMPONENT', NULL, 1)"),
                  0);
        ASSERT_EQ(exec("INSERT INTO QLMSYS.$COROUTINES ($COID, $TABLE, $CREATOR, $OPER, $MOMENT, $SEQNO, $NAME, "
                       "$CONDITION, $WORD, $TEXT) VALUES ('CATEXTLF', '$EXT_LF', '" + env_ +
                       "', 'I', 'B', 1, 'CORF', NULL, 'W_CORF', 'REFUSES')"),
                  0);
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    }

    void place(const std::string& data) {
        int ier = -1;
        const int len = int(data.size());
        ASSERT_EQ(dmbilf("DBLFAIX ", &len, data.data(), "FATHER01", &ier, 8, data.size(), 8), 0);
    }
    int open_write(const char* coid, const char* compid, int* ier) {
        return dmbiwf(coid, compid, name_.data(), ier, 8, 8, 27);
    }

    // Every file in the store, those being written included, but for the transactions' journals.
    std::set<std::string> files() const {
        std::set<std::string> out;
        std::error_code ec;
        const fs::path store = dir_ / "lf";
        for (auto it = fs::recursive_directory_iterator(store, ec); !ec && it != fs::end(it); it.increment(ec)) {
            if (it->path().filename() == ".journal") {
                it.disable_recursion_pending();
                continue;
            }
            if (!it->is_directory()) out.insert(fs::relative(it->path(), store).string());
        }
        return out;
    }

    int exec(const std::string& s) { return dmexec(s.data(), &pair_, s.size()); }

    std::string name_;
    pdsql::ErrorPair pair_{};
};

// A write that fails once the layer has taken it on: its access row refused by the site, or its
// long field that cannot be opened once the row stands. Neither leaves a file being written in the
// store, nor an access row.
TEST_P(LongFieldOpenFailures, NothingLeftInTheStoreNorInTheTable) {
    ASSERT_TRUE(fs::create_directories(dir_ / "lf"));
    // As root no folder is kept from being written: a file stands where the folder goes.
    std::ofstream(dir_ / "lf" / "blocked") << "a file where the folder would go";
    struct Case {
        const char* what;
        const char* location;
        bool program;  // the site's program refuses the access row
        int ier;
    };
    const Case cases[] = {
        {"the site's program refuses the access row", "BIN PATH OPF1", true, kFrontEndRefused},
        {"the long field's folder cannot be made", "UNIX PATH blocked/OPF2", false, kDriverRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(place(c.location));
        const std::set<std::string> before = files();
        if (c.program) {
            ASSERT_NO_FATAL_FAILURE(program_on_access_rows(true));
        }
        int ier = 0;
        EXPECT_EQ(open_write("OPF00001", "OPFLF001", &ier), 1);
        EXPECT_EQ(ier, c.ier) << host::error_message(ier);
        EXPECT_EQ(files(), before);
        guerjo();
        if (c.program) {
            ASSERT_NO_FATAL_FAILURE(program_on_access_rows(false));
        }
        EXPECT_EQ(dmbirf("OPF00001", "OPFLF001", name_.data(), &ier, 8, 8, 27), 1);
        EXPECT_EQ(ier, kNoAccessRow);
        guerjo();
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LongFieldOpenFailures,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
