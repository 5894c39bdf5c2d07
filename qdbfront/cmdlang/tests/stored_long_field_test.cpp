// A command that names a stored long field as its target leaves it whole, and a commit whose
// renames fail says so.
#include "host/binder/binder.h"
#include "qdbfront/cmdlang/tests/modify_fixture.h"
#include "qdbfront/streams/file_lists.h"

namespace {
using modtest::Modify;

class StoredLongField : public Modify {
protected:
    void write_lf(const std::string& data, const std::vector<std::string>& records) {
        qdb::Dbca g{}, l{};
        const std::string acc = qdb::fixed("DBLFAIX", 8), op = qdb::fixed("TEST_WRITE", 18);
        const int n = int(data.size());
        dblfiw(acc.data(), op.data(), data.data(), &n, &g, &l, 8, 18, data.size());
        ASSERT_EQ(g.dbcod, 0) << l.dbcod;
        dblfow(acc.data(), op.data(), &g, &l, 8, 18);
        for (const std::string& r : records) {
            const int len = int(r.size());
            dblfwr(acc.data(), op.data(), r.data(), &len, &g, &l, 8, 18, r.size());
        }
        dblfcw(acc.data(), op.data(), &g, &l, 8, 18);
        dblfpw(acc.data(), op.data(), &g, &l, 8, 18);
        ASSERT_EQ(g.dbcod, 0) << l.dbcod;
    }
    std::string holds(const std::string& data) {
        auto lf = read_lf("DBLFAIX", data);
        return !lf ? "<missing>" : lf->empty() ? "<empty>" : (*lf)[0];
    }
    void reference(const std::string& prefix, const std::string& data) {
        variable(prefix, "DBLFAIX");
        variable(prefix + "_DATA", data);
    }
};

// An INSERT whose stream carries the reference of a long field a committed row owns.
TEST_P(StoredLongField, AnInsertNamingItLeavesItWhole) {
    using namespace modtest;
    options({{"PROCESS_LONG_FIELDS", "YES"}});
    ASSERT_EQ(command(gspins, join({instance("COI00003", {{"P4", 4}}),
                                    long_field("COI00003", "L1", "BIN PATH F1", {"orig"})})), 0) << why();
    ASSERT_EQ(sql("COMMIT WORK;"), 0);
    const int f = command(gspins, join({instance("COI00009", {{"P9", 9}}),
                                        long_field("COI00009", "L9", "BIN PATH F1", {"newer"})}));
    EXPECT_EQ(holds("BIN PATH F1"), "orig") << "right after the insert (result " << f << ")";
    sql(f ? "ROLLBACK WORK;" : "COMMIT WORK;");
    EXPECT_EQ(holds("BIN PATH F1"), "orig") << "after the " << (f ? "rollback" : "commit");
}

// IMPORT_LF whose target is a long field a committed row owns.
TEST_P(StoredLongField, AnImportOntoItLeavesItWhole) {
    write_lf("BIN PATH OWNED", {"precious"});
    write_lf("BIN PATH SRC", {"intruder"});
    ASSERT_EQ(sql("COMMIT WORK;"), 0);
    reference("$SOURCE_ACCESS_METHOD", "BIN PATH SRC");
    reference("$TARGET_ACCESS_METHOD", "BIN PATH OWNED");
    int rc = -1;
    const int f = gsplfi(&rc);
    EXPECT_EQ(holds("BIN PATH OWNED"), "precious") << "right after the import (result " << f << ", rc " << rc << ")";
    sql(f ? "ROLLBACK WORK;" : "COMMIT WORK;");
    EXPECT_EQ(holds("BIN PATH OWNED"), "precious") << "after the " << (f ? "rollback" : "commit");
}

// DELETE_BM: a written file cannot be renamed to its name at commit (a folder stands there).
TEST_P(StoredLongField, ACommitWhoseRenameFailsSaysSo) {
    auto& a = qdb::streams::file_lists();
    for (int m = 0; m < 6; ++m) a.mode[m] = m == qdb::streams::kDeleteBm ? 1 : 0;
    write_lf("BIN PATH RB.model", {"data"});
    std::filesystem::create_directories(dir_ / "lf" / "RB.model" / "sub");
    const int r = sql("COMMIT WORK;");
    EXPECT_TRUE(r != 0 || holds("BIN PATH RB.model") == "data")
        << "COMMIT answered " << r << " while the long field reads " << holds("BIN PATH RB.model");
}

// The commit does not happen (the site's pre-commit exit refuses it): the long field the
// transaction wrote goes with it, and the rollback after it leaves nothing behind.
int refuse_commit(qdb::Dbca* d) { return d->dbcod = 777, 0; }

TEST_P(StoredLongField, AFailedCommitRemovesTheFilesItWrote) {
    host::binder::register_routine("HMQ04", "DBTRPRWK", reinterpret_cast<void*>(&refuse_commit));
    struct Unregister {
        ~Unregister() { host::binder::unregister_module("HMQ04"); }
    } unregister;
    write_lf("BIN PATH FC", {"data"});
    // A long field of the transactions' access method asks for the exits.
    const std::string acc = qdb::fixed("DBLFTRV", 8), data = "BIN PATH NOTHING";
    const int n = int(data.size());
    qdb::Dbca g{}, l{};
    dblfde(acc.data(), data.data(), &n, &g, &l, 8, data.size());
    ASSERT_TRUE(lf_files().count("FC"));
    EXPECT_NE(sql("COMMIT WORK;"), 0);
    EXPECT_FALSE(lf_files().count("FC"));
    ASSERT_EQ(sql("ROLLBACK WORK;"), 0);
    EXPECT_FALSE(lf_files().count("FC"));
}

INSTANTIATE_TEST_SUITE_P(Backends, StoredLongField,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres), qdbtest::dialect_name);
}  // namespace
