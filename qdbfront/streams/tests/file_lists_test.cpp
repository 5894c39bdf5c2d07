// The file lists of the transaction under each deletion mode: what a write, a deletion, a commit
// and a rollback leave on disk, the new name of a write under DELETE_BM, and DBLFDE's outcomes.
#include <cstdlib>
#include <tuple>

#include "qdbfront/sql/internal.h"
#include "qdbfront/streams/tests/fixture.h"

using namespace streamtest;
namespace st = qdb::streams;

namespace {

class FileLists : public StreamDir {
protected:
    void SetUp() override {
        StreamDir::SetUp();
        ::setenv("VLK_LF_DIR", dir.c_str(), 1);
        st::rollback_files();
        // Only the database's commit or rollback clears the exits an earlier case left pending.
        st::file_lists().trv = 0;
        // No database here: closed writes make no information row.
        qdb::streams::areas().orlfca.cachewrite = 1;
        // The execution mode in which deletions are deferred and writes undone.
        qdb::sql::sa().exec_mode = 5;
    }
    void TearDown() override {
        qdb::sql::sa().exec_mode = 0;
        qdb::streams::areas().orlfca.cachewrite = 0;
        st::rollback_files();
        for (int& m : st::file_lists().mode) m = 0;
        ::unsetenv("VLK_LF_DIR");
        StreamDir::TearDown();
    }
    void connect(const std::string& algo) {
        declare(algo.empty() ? "" : "VLKQLM.DBLFAIX_ALGO STRING " + algo + "\n");
        st::connect_file_lists();
    }
    static std::string op(std::string_view id) { return qdb::fixed(id, 18); }
    // The first step's detail that is not 0, or 0.
    int write(const std::string& name, const std::string& acc = "DBLFAIX ") {
        const std::string data = "BIN PATH " + name;
        const int n = static_cast<int>(data.size()), r = 4;
        dblfiw(acc.data(), op("W").data(), data.data(), &n, &g, &l, 8, 18, data.size());
        if (l.dbcod != 0) {
            const int refused = l.dbcod;
            dblfpw(acc.data(), op("W").data(), &g, &l, 8, 18);
            return refused;
        }
        dblfow(acc.data(), op("W").data(), &g, &l, 8, 18);
        dblfwr(acc.data(), op("W").data(), "DATA", &r, &g, &l, 8, 18, 4);
        dblfcw(acc.data(), op("W").data(), &g, &l, 8, 18);
        dblfpw(acc.data(), op("W").data(), &g, &l, 8, 18);
        return l.dbcod;
    }
    int remove(const std::string& data, const std::string& acc = "DBLFAIX ") {
        const int n = static_cast<int>(data.size());
        dblfde(acc.data(), data.data(), &n, &g, &l, 8, data.size());
        EXPECT_EQ(g.dbcod, l.dbcod == 0 ? 0 : l.dbcod < 1000 ? 10 : 15);
        return l.dbcod;
    }
    bool has(const std::string& name) const { return fs::exists(dir / name); }
    void put(const std::string& name) { std::ofstream(dir / name) << "old"; }

    qdb::Dbca g, l;
};

// What one transaction leaves on disk: a file written in it and a file deleted in it.
TEST_F(FileLists, TransactionEndsUnderEachMode) {
    struct Case {
        const char* algo;
        bool commit;
        bool written_stays, deleted_stays;
    } cases[] = {
        {"DELETE_RR", false, false, true},      {"DELETE_RR", true, true, false},
        {"DELETE_LOG_ROLL", false, false, true}, {"DELETE_LOG_ROLL", true, true, true},
        {"DELETE_YES", false, true, false},     {"DELETE_NO", false, true, true},
        {"DELETE_LOG", true, true, true},       {"ANYTHING", false, false, true},
        {"", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.algo) + (c.commit ? " commit" : " rollback"));
        ::testing::internal::CaptureStdout();
        connect(c.algo);
        ::testing::internal::GetCapturedStdout();
        put("OLD");
        ASSERT_EQ(write("NEW1"), 0);
        ASSERT_TRUE(has("NEW1"));
        ASSERT_EQ(remove("BIN PATH OLD"), 0);
        EXPECT_EQ(std::string(st::areas().dbclfc.operid[10], 18), op("DELETE_QLMLFDB"));
        EXPECT_EQ(st::areas().dbclfc.state[10], 'P');
        EXPECT_EQ(c.commit ? st::commit_files(true) : st::rollback_files(), 0);
        EXPECT_EQ(has("NEW1"), c.written_stays);
        EXPECT_EQ(has("OLD"), c.deleted_stays);
        EXPECT_EQ(st::file_lists().written_count + st::file_lists().delete_count, 0);
        fs::remove(dir / "NEW1");
        fs::remove(dir / "OLD");
    }
}

TEST_F(FileLists, OutsideTheDeferredModeNothingWaitsForTheTransaction) {
    qdb::sql::sa().exec_mode = 0;
    for (const char* algo : {"DELETE_RR", "DELETE_BM", "DELETE_LOG_ROLL", "DELETE_NO"}) {
        SCOPED_TRACE(algo);
        ::testing::internal::CaptureStdout();
        connect(algo);
        ::testing::internal::GetCapturedStdout();
        put("OLD");
        ASSERT_EQ(write("NEW1"), 0);
        EXPECT_TRUE(has("NEW1"));  // under its own name, also under DELETE_BM
        ASSERT_EQ(remove("BIN PATH OLD"), 0);
        EXPECT_FALSE(has("OLD"));  // deleted at once
        EXPECT_EQ(st::file_lists().written_count + st::file_lists().delete_count, 0);
        EXPECT_EQ(st::rollback_files(), 0);
        fs::remove(dir / "NEW1");
    }
}

TEST_F(FileLists, FailedCommitUndoesTheWrites) {
    connect("DELETE_RR");
    put("OLD");
    ASSERT_EQ(write("NEW1"), 0);
    ASSERT_EQ(remove("BIN PATH OLD"), 0);
    EXPECT_EQ(st::commit_files(false), 0);
    EXPECT_FALSE(has("NEW1"));
    EXPECT_TRUE(has("OLD"));
}

// A long field deleted in a transaction keeps its file until the commit, for the rollback to give
// back: a write under its name is refused and changes nothing, and the commit deletes the file.
TEST_F(FileLists, FileDeletedInTheTransactionIsNotWrittenAgain) {
    connect("DELETE_RR");
    put("OLD");
    ASSERT_EQ(remove("BIN PATH OLD"), 0);
    EXPECT_EQ(write("OLD"), 172);
    EXPECT_EQ(read_file(dir / "OLD"), "old");
    EXPECT_EQ(st::file_lists().written_count, 0);
    ASSERT_EQ(remove("BIN PATH GONE"), 0);
    put("GONE");
    EXPECT_EQ(st::commit_files(true), 0);
    EXPECT_FALSE(has("OLD"));
    EXPECT_FALSE(has("GONE"));
}

TEST_F(FileLists, NewNamesUnderDeleteBm) {
    EXPECT_EQ(st::new_name("BIN PATH A.model"), "BIN PATH A.NEW.model");
    EXPECT_EQ(st::new_name("BIN PATH A"), "BIN PATH A.new");
    EXPECT_EQ(st::new_name(".model"), ".NEW.model");
    EXPECT_EQ(st::own_name("BIN PATH A.NEW.model"), "BIN PATH A.model");
    EXPECT_EQ(st::own_name("BIN PATH A.new"), "BIN PATH A");

    connect("DELETE_BM");
    ASSERT_EQ(write("M.model"), 0);
    EXPECT_TRUE(has("M.NEW.model"));
    ASSERT_EQ(st::file_lists().written_count, 1);
    EXPECT_EQ(std::string(st::written_list()[0].name, 20), "BIN PATH M.NEW.model");
    EXPECT_EQ(st::commit_files(true), 0);
    EXPECT_FALSE(has("M.NEW.model"));
    std::ifstream in(dir / "M.model");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("\0\0\0\4DATA\0\0\0\4", 12));

    ASSERT_EQ(write("N"), 0);
    EXPECT_TRUE(has("N.new"));
    EXPECT_EQ(st::rollback_files(), 0);
    EXPECT_FALSE(has("N.new"));
    EXPECT_FALSE(has("N"));

    // A model that stands is not succeeded in place: the write under its name is refused, and
    // nothing is written under the new name either.
    EXPECT_EQ(write("M.model"), 172);
    EXPECT_FALSE(has("M.NEW.model"));
    EXPECT_EQ(st::file_lists().written_count, 0);

    // Another access method is the driver's to refuse, under the new name too, and is not recorded.
    EXPECT_EQ(write("Q", "DBLFQLM "), 410);
    EXPECT_FALSE(has("Q.new"));
    EXPECT_EQ(st::file_lists().written_count, 0);
}

// Another access method's deletion is not deferred but handed to the driver at once, which keeps
// no long field of that method: it refuses, and the file the data names stays.
TEST_F(FileLists, OtherAccessMethodsAreNotDeferred) {
    connect("DELETE_RR");
    put("Q");
    EXPECT_EQ(remove("BIN PATH Q", "DBLFQLM "), 410);
    EXPECT_TRUE(has("Q"));
    EXPECT_EQ(st::file_lists().delete_count, 0);
    EXPECT_EQ(std::string(st::areas().dbclfc.accmet[10], 8), "        ");
}

TEST_F(FileLists, TrvFlagAndFailedDeletion) {
    connect("DELETE_RR");
    EXPECT_EQ(st::file_lists().trv, 0);
    ASSERT_EQ(remove("BIN PATH T", "DBLFTRV "), 0);
    EXPECT_EQ(st::file_lists().trv, 1);
    st::file_lists().trv = 0;
    // A driver that cannot delete: the detail holds its error and slot 11 is free.
    EXPECT_NE(remove("NO KIND OF DATA", "DBLFQLM "), 0);
    EXPECT_EQ(g.dbcod, 10);
    EXPECT_EQ(std::string(st::areas().dbclfc.accmet[10], 8), "        ");
}

TEST_F(FileLists, FailedOpenWriteIsNotUndone) {
    connect("DELETE_RR");
    const std::string acc = "DBLFAIX ", data = "UNIX PATH " + (dir / "plain" / "F").string();
    put("plain");  // a file where the folder should be
    const int n = static_cast<int>(data.size());
    dblfiw(acc.data(), op("W").data(), data.data(), &n, &g, &l, 8, 18, data.size());
    ASSERT_EQ(l.dbcod, 0);
    ASSERT_EQ(st::file_lists().written_count, 1);
    EXPECT_EQ(int(st::written_list()[0].length), n);
    dblfow(acc.data(), op("W").data(), &g, &l, 8, 18);
    ASSERT_NE(l.dbcod, 0);
    EXPECT_EQ(int(st::written_list()[0].length), 0);
}

// Another process completes a long field under the same name while this write is open: the close
// is refused, and the rollback leaves the other's file alone.
TEST_F(FileLists, AWriteThatLosesTheNameToAnotherLeavesItsFileAtRollback) {
    for (const auto& [algo, name, file] : {std::tuple{"DELETE_RR", "R", "R"}, {"DELETE_BM", "B.model", "B.NEW.model"}}) {
        SCOPED_TRACE(algo);
        connect(algo);
        const std::string acc = "DBLFAIX ", data = std::string("BIN PATH ") + name;
        const int n = static_cast<int>(data.size()), r = 4;
        dblfiw(acc.data(), op("W").data(), data.data(), &n, &g, &l, 8, 18, data.size());
        ASSERT_EQ(l.dbcod, 0);
        dblfow(acc.data(), op("W").data(), &g, &l, 8, 18);
        dblfwr(acc.data(), op("W").data(), "DATA", &r, &g, &l, 8, 18, 4);
        ASSERT_EQ(l.dbcod, 0);
        put(file);  // the other's, complete
        dblfcw(acc.data(), op("W").data(), &g, &l, 8, 18);
        EXPECT_NE(l.dbcod, 0);
        dblfpw(acc.data(), op("W").data(), &g, &l, 8, 18);
        EXPECT_EQ(st::rollback_files(), 0);
        EXPECT_TRUE(has(file));
    }
}

// A failed open of a write that is not in the table touches no other write's entry: the finished
// write's file still takes its own name at commit.
TEST_F(FileLists, FailedOpenOfAnUnknownWriteKeepsTheOthers) {
    connect("DELETE_BM");
    ASSERT_EQ(write("K.model"), 0);
    ASSERT_EQ(st::file_lists().written_count, 1);
    const int kept = int(st::written_list()[0].length);
    dblfow("DBLFAIX ", op("NEVER").data(), &g, &l, 8, 18);
    EXPECT_EQ(l.dbcod, 179);
    EXPECT_EQ(int(st::written_list()[0].length), kept);
    EXPECT_EQ(st::commit_files(true), 0);
    EXPECT_TRUE(has("K.model"));
    EXPECT_FALSE(has("K.NEW.model"));
}

// A write that is not recorded takes the slot a finished write left; its failed open must not
// disable that write's entry, or its file keeps the new name at commit.
TEST_F(FileLists, FailedOpenOfAnUnrecordedWriteKeepsTheSlotsOlderEntry) {
    connect("DELETE_BM");
    ASSERT_EQ(write("K.model"), 0);
    ASSERT_EQ(st::file_lists().written_count, 1);
    const int kept = int(st::written_list()[0].length);
    put("plain");  // a file where the folder should be: the open fails
    const std::string acc = "DBLFTRV ", data = "UNIX PATH plain/F";  // a method whose writes are not recorded
    const int n = static_cast<int>(data.size());
    dblfiw(acc.data(), op("Q").data(), data.data(), &n, &g, &l, 8, 18, data.size());
    ASSERT_EQ(l.dbcod, 0);
    ASSERT_EQ(st::file_lists().written_count, 1);
    dblfow(acc.data(), op("Q").data(), &g, &l, 8, 18);
    ASSERT_NE(l.dbcod, 0);
    EXPECT_EQ(int(st::written_list()[0].length), kept);
    EXPECT_EQ(st::commit_files(true), 0);
    EXPECT_TRUE(has("K.model"));
    EXPECT_FALSE(has("K.NEW.model"));
}

// An open of a write already closed fails, but the write's file is complete and stays recorded.
TEST_F(FileLists, FailedOpenOfAClosedWriteKeepsItsEntry) {
    connect("DELETE_BM");
    const std::string acc = "DBLFAIX ", data = "BIN PATH C.model";
    const int n = static_cast<int>(data.size()), r = 4;
    dblfiw(acc.data(), op("C").data(), data.data(), &n, &g, &l, 8, 18, data.size());
    dblfow(acc.data(), op("C").data(), &g, &l, 8, 18);
    dblfwr(acc.data(), op("C").data(), "DATA", &r, &g, &l, 8, 18, 4);
    dblfcw(acc.data(), op("C").data(), &g, &l, 8, 18);
    ASSERT_EQ(l.dbcod, 0);
    ASSERT_EQ(st::file_lists().written_count, 1);
    const int kept = int(st::written_list()[0].length);
    dblfow(acc.data(), op("C").data(), &g, &l, 8, 18);
    EXPECT_EQ(l.dbcod, 179);
    EXPECT_EQ(int(st::written_list()[0].length), kept);
    EXPECT_EQ(st::commit_files(true), 0);
    EXPECT_TRUE(has("C.model"));
}

TEST_F(FileLists, WarningWhenWritesCannotBeUndone) {
    ::testing::internal::CaptureStdout();
    connect("DELETE_NO");
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("* VLKQLM.DBLFAIX_ALGO SHOULD BE EQUAL TO DELETE_RR"), std::string::npos) << out;
    EXPECT_EQ(st::file_lists().mode[st::kDeleteNo], 1);
    ::testing::internal::CaptureStdout();
    connect("DELETE_BM");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

}  // namespace
