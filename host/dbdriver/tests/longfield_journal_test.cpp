// The journals of the transactions' long-field files: one whose process lives is left to it; a
// dead process's entries are given out to be settled, and its journal goes once they are.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "host/dbdriver/tests/driver_fixture.h"

namespace qdbtest {
namespace {

namespace fs = std::filesystem;

struct Entry {
    int dbcod = 0;
    char kind = ' ';
    std::string data;
};

Entry next_entry() {
    char kind = ' ', accmet[8], data[300], own[300];
    int len = 0, own_len = 0;
    qdb::Dbca ca{};
    dblejn(&kind, accmet, data, &len, own, &own_len, &ca, 1, 8, sizeof data, sizeof own);
    return {ca.dbcod, kind, std::string(data, std::size_t(std::clamp(len, 0, 300)))};
}

TEST(LongFieldJournal, AJournalItsProcessHoldsIsLeftToIt) {
    const fs::path dir = fs::temp_directory_path() / ("qdbdrv_journal_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::setenv("VLK_LF_DIR", dir.c_str(), 1);
    std::ofstream(dir / "LIVE") << "being written";

    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A transaction at work in another process: it wrote LIVE and holds its journal.
        const std::string data = "BIN PATH LIVE";
        const int n = int(data.size());
        qdb::Dbca ca{};
        dblejw("W", "DBLFAIX ", data.data(), &n, data.data(), &n, &ca, 1, 8, data.size(), data.size());
        char c = ca.dbcod == 0 ? 'y' : 'n';
        if (::write(ready[1], &c, 1) != 1) ::_exit(2);
        if (::read(go[0], &c, 1) != 1) ::_exit(3);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    // While it lives, nothing of its journal is given out.
    EXPECT_NE(next_entry().dbcod, 0);
    EXPECT_TRUE(fs::exists(dir / "LIVE"));

    // Killed: its entry is given out, and settled, its journal goes.
    ASSERT_EQ(::write(go[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const Entry e = next_entry();
    ASSERT_EQ(e.dbcod, 0);
    EXPECT_EQ(e.kind, 'W');
    EXPECT_EQ(e.data, "BIN PATH LIVE");
    qdb::Dbca ca{};
    dblejs("D", &ca, 1);
    EXPECT_EQ(ca.dbcod, 0);
    EXPECT_FALSE(fs::exists(dir / "LIVE"));
    EXPECT_NE(next_entry().dbcod, 0);
    EXPECT_TRUE(fs::is_empty(dir / ".journal"));
    for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
    fs::remove_all(dir);
}

// An entry the caller could not settle (its information row could not be looked up) keeps its
// journal, and the next sweep gives it out again.
TEST(LongFieldJournal, AnEntryNotSettledKeepsItsJournal) {
    const fs::path dir = fs::temp_directory_path() / ("qdbdrv_journal_u_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::setenv("VLK_LF_DIR", dir.c_str(), 1);
    std::ofstream(dir / "LEFT") << "left";
    const std::string data = "BIN PATH LEFT";
    const int n = int(data.size()), unsettled = 0;
    qdb::Dbca ca{};
    dblejw("W", "DBLFAIX ", data.data(), &n, data.data(), &n, &ca, 1, 8, data.size(), data.size());
    ASSERT_EQ(ca.dbcod, 0);
    dblejc(&unsettled, &ca);  // given up as a killed run leaves it
    for (const char* action : {"U", "K"}) {
        SCOPED_TRACE(action);
        const Entry e = next_entry();
        ASSERT_EQ(e.dbcod, 0);
        EXPECT_EQ(e.data, data);
        dblejs(action, &ca, 1);
        EXPECT_EQ(next_entry().dbcod, 155);
        EXPECT_TRUE(fs::exists(dir / "LEFT"));
    }
    EXPECT_TRUE(fs::is_empty(dir / ".journal"));
    fs::remove_all(dir);
}

// A dead run's entry names a file that a transaction at work has written anew under that name:
// the file is the live one's, and stays.
TEST(LongFieldJournal, AFileALiveJournalNamesIsNotDeleted) {
    const fs::path dir = fs::temp_directory_path() / ("qdbdrv_journal_l_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::setenv("VLK_LF_DIR", dir.c_str(), 1);
    const std::string data = "BIN PATH AGAIN";
    const int n = int(data.size()), unsettled = 0, settled = 1;
    qdb::Dbca ca{};
    dblejw("W", "DBLFAIX ", data.data(), &n, data.data(), &n, &ca, 1, 8, data.size(), data.size());
    dblejc(&unsettled, &ca);  // the dead run's journal
    dblejw("W", "DBLFAIX ", data.data(), &n, data.data(), &n, &ca, 1, 8, data.size(), data.size());
    ASSERT_EQ(ca.dbcod, 0);  // this process's transaction, at work
    std::ofstream(dir / "AGAIN") << "being written";
    const Entry e = next_entry();
    ASSERT_EQ(e.dbcod, 0);
    EXPECT_EQ(e.data, data);
    dblejs("D", &ca, 1);
    EXPECT_TRUE(fs::exists(dir / "AGAIN"));
    EXPECT_EQ(next_entry().dbcod, 155);
    dblejc(&settled, &ca);
    fs::remove_all(dir);
}

// A write that lost its name to another transaction's file, its process then killed before its
// rollback: the dead run's entry of the name is taken back, and the other's file, not yet
// committed, stays through the sweep.
TEST(LongFieldJournal, AWriteThatLostItsNameLeavesTheWinnersFileToIt) {
    const fs::path dir = fs::temp_directory_path() / ("qdbdrv_journal_c_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::setenv("VLK_LF_DIR", dir.c_str(), 1);
    const std::string data = "BIN PATH WON";
    const char am[] = "DBLFAIX ", op[] = "LOSER             ";
    const int n = int(data.size()), unsettled = 0;
    qdb::Dbca ca{};
    dblejw("W", am, data.data(), &n, data.data(), &n, &ca, 1, 8, data.size(), data.size());
    ASSERT_EQ(ca.dbcod, 0);
    dbleiw(am, op, data.data(), &n, &ca, 8, 18, data.size());
    dbleow(am, op, &ca, 8, 18);
    ASSERT_EQ(ca.dbcod, 0);
    std::ofstream(dir / "WON") << "the winner's";  // written meanwhile in a mode that journals nothing
    dblecw(am, op, &ca, 8, 18);
    EXPECT_EQ(int(ca.sqlca.sqlcode), -601);
    dblepw(am, op, &ca, 8, 18);
    dblejc(&unsettled, &ca);  // killed before its rollback: the journal stays, no longer held
    EXPECT_EQ(next_entry().dbcod, 155);
    std::ifstream in(dir / "WON");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the winner's");
    EXPECT_TRUE(fs::is_empty(dir / ".journal"));
    fs::remove_all(dir);
}

// A run killed while it wrote a long field leaves the file under its working name, which its
// journal's entry does not name: the sweep removes that one too.
TEST(LongFieldJournal, AKilledWritersWorkingFileGoes) {
    const fs::path dir = fs::temp_directory_path() / ("qdbdrv_journal_t_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::setenv("VLK_LF_DIR", dir.c_str(), 1);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string data = "BIN PATH HALF";
        const int n = int(data.size());
        qdb::Dbca ca{};
        dblejw("W", "DBLFAIX ", data.data(), &n, data.data(), &n, &ca, 1, 8, data.size(), data.size());
        std::ofstream(dir / (".HALF.tmp" + std::to_string(::getpid()))) << "half";
        ::_exit(ca.dbcod == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Another process's working file of the same name stays.
    std::ofstream(dir / (".HALF.tmp" + std::to_string(child + 1))) << "other";
    EXPECT_EQ(next_entry().dbcod, 155);
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{".journal", ".HALF.tmp" + std::to_string(child + 1)}));
    EXPECT_TRUE(fs::is_empty(dir / ".journal"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace qdbtest
