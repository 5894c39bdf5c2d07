// The logon to a project, its logons entries, and the members of a text library: a member takes the place of the old one only when it is closed
// complete, and member names cannot reach beyond the library's folder.
#include <gtest/gtest.h>
#include <sodium.h>
#include <stdlib.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/errors/errors.h"

#include "host/callconv.h"
#include "host/report/report.h"

namespace {

namespace fs = std::filesystem;
namespace rp = host::report;

// The least a password hash may cost: the tests log on often.
constexpr rp::HashLimits kQuick{1, 8192};
// A cost well above the logon's other work, so that the hash is what is timed.
constexpr rp::HashLimits kTimed{1, std::size_t{4} << 20};

std::string file_text(const fs::path& p);

// The hash logon-add writes for a password at a cost, in its standard text form.
std::string hash_of(const char* password, const rp::HashLimits& cost) {
    char tmpl[] = "/tmp/hash-XXXXXX";
    if (!::mkdtemp(tmpl)) return {};
    std::string why;
    EXPECT_TRUE(rp::add_logon(tmpl, "G", "U", password, cost, why)) << why;
    const std::string line = file_text(fs::path(tmpl) / "logons");
    fs::remove_all(tmpl);
    return line.substr(4, line.size() - 5);  // after "G U ", before the line end
}

std::string file_text(const fs::path& p) {
    std::ifstream f(p);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class ProjectLibraries : public ::testing::Test {
protected:
    fs::path root;
    void SetUp() override {
        char tmpl[] = "/tmp/textlib-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
        fs::create_directories(root / "txt");
        rp::set_logon_cost(kQuick);
        std::string why;
        ASSERT_TRUE(rp::add_logon(root.string(), "G", "U", "secret", kQuick, why)) << why;
        std::ofstream(root / "libraries") << "TXTUSER TXT txt\n";
        std::ofstream(root / "txt" / "OLD") << "OLD LINE\n";
        ::setenv("VELKA_PROJECTS", ("P=" + root.string()).c_str(), 1);
        ::unsetenv("VELKA_PROJECT");
        rp::reset();
        int ier = 0, w1 = 0, w2 = 0;
        char dsn[44];
        ASSERT_EQ(logon("P", "G", "U", "secret"), 0);
        ASSERT_EQ(ddlib("TXTUSER ", "TXT     ", dsn, nullptr, 8, 8, sizeof dsn, 0), 0);
        ASSERT_EQ(ficall("TXT     ", dsn, "SHR", &ier, &w1, &w2, 8, sizeof dsn, 3), 0) << ier;
    }
    // The logon's outcome, and the message it reported into `message`.
    static int logon(const char* project, const char* group, const char* user, const char* password,
                     std::string& message) {
        message.clear();
        auto was = host::set_message_sink([&](std::string_view m) { message.append(m); });
        const int ier = logon(project, group, user, password);
        host::set_message_sink(std::move(was));
        return ier;
    }
    static int logon(const char* project, const char* group, const char* user, const char* password) {
        int ier = 0;
        const host::Fixed<8> p(project), g(group), u(user), blank, w(password);
        glogon(p.data(), g.data(), u.data(), blank.data(), w.data(), &ier, 8, 8, 8, 8, 8);
        return ier;
    }
    // The median times of seven refused logons of each user with a wrong password, taken in turn.
    // The thread's own processor time: the hash is computing work, and a loaded machine's waits
    // would otherwise weigh on one user more than another.
    static double thread_seconds() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    }
    static std::vector<double> median_refusals(const std::vector<const char*>& users) {
        std::vector<std::vector<double>> t(users.size());
        for (int i = 0; i < 7; ++i)
            for (std::size_t u = 0; u < users.size(); ++u) {
                const double s = thread_seconds();
                EXPECT_EQ(logon("P", "G", users[u], "wrong"), rp::kLogonRefused) << users[u];
                t[u].push_back(thread_seconds() - s);
            }
        std::vector<double> out;
        for (auto& v : t) {
            std::sort(v.begin(), v.end());
            out.push_back(v[3]);
        }
        return out;
    }
    void TearDown() override {
        rp::reset();
        rp::set_logon_cost(rp::interactive_limits());
        std::error_code ec;
        fs::permissions(root, fs::perms::owner_all, ec);
        fs::remove_all(root, ec);
    }
    std::string read(const char* member) const {
        std::ifstream f(root / "txt" / member);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    std::size_t files() const {
        std::size_t n = 0;
        for (const auto& e : fs::directory_iterator(root / "txt")) n += e.is_regular_file() ? 1 : 0;
        return n;
    }
};

TEST_F(ProjectLibraries, TheLogonChecksGroupUserAndPassword) {
    struct Case {
        const char *project, *group, *user, *password;
        int ier;
    };
    const Case cases[] = {
        {"P", "G", "U", "secret", 0},       {"P", "G", "U", "secret1", rp::kLogonRefused},
        {"P", "G", "U", "", rp::kLogonRefused}, {"P", "G", "V", "secret", rp::kLogonRefused},
        {"P", "H", "U", "secret", rp::kLogonRefused}, {"Q", "G", "U", "secret", rp::kNoProject},
    };
    for (const Case& c : cases) EXPECT_EQ(logon(c.project, c.group, c.user, c.password), c.ier) << c.password;
    // A project without a default is none.
    EXPECT_EQ(logon("", "G", "U", "secret"), rp::kNoProject);
}

// A user with two entries (a file edited by hand) is checked against the first: the password of
// the second lets no one in.
TEST_F(ProjectLibraries, TheFirstOfAUsersTwoEntriesIsTheOneThatCounts) {
    std::string why;
    ASSERT_TRUE(rp::add_logon(root.string(), "G", "W", "other", kQuick, why)) << why;
    std::string text = file_text(root / "logons");
    const std::size_t at = text.find("G W ");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 4, "G U ");
    ASSERT_LT(text.find("G U "), at) << "the first entry is the one made with secret";
    {
        std::ofstream f(root / "logons", std::ios::trunc);
        f << text;
    }
    fs::permissions(root / "logons", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(logon("P", "G", "U", "secret"), 0);
    EXPECT_EQ(logon("P", "G", "U", "other"), rp::kLogonRefused);
}

// Project files edited where lines end in CRLF read as those ending in LF.
TEST_F(ProjectLibraries, FilesWithCrlfLineEndsReadAsWithLfOnes) {
    std::string text = file_text(root / "logons");
    text.insert(text.size() - 1, "\r");
    std::ofstream(root / "logons") << text;
    std::ofstream(root / "libraries") << "TXTUSER TXT txt\r\n";
    rp::reset();
    ASSERT_EQ(logon("P", "G", "U", "secret"), 0);
    char dsn[44];
    int ier = 0, w1 = 0, w2 = 0;
    ASSERT_EQ(ddlib("TXTUSER ", "TXT     ", dsn, nullptr, 8, 8, sizeof dsn, 0), 0);
    EXPECT_EQ(ficall("TXT     ", dsn, "SHR", &ier, &w1, &w2, 8, sizeof dsn, 3), 0) << ier;
}

TEST_F(ProjectLibraries, AnEntryIsAnInteractiveArgon2idHashThatReplacesTheUsersOldOne) {
    std::string why;
    ASSERT_TRUE(rp::add_logon(root.string(), "H", "V", "other", kQuick, why)) << why;
    ASSERT_TRUE(rp::add_logon(root.string(), "G", "U", "pw2", rp::interactive_limits(), why)) << why;
    const std::string text = file_text(root / "logons");
    EXPECT_EQ(text.find("secret"), std::string::npos);
    EXPECT_EQ(text.find("pw2"), std::string::npos);
    EXPECT_EQ(text.find("G U $argon2id$v=19$m=8,"), std::string::npos) << text;  // the earlier entry is gone
    EXPECT_NE(text.find("H V $argon2id$v=19$m=8,t=1,p=1$"), std::string::npos) << text;
    EXPECT_NE(text.find("G U $argon2id$v=19$m=65536,t=2,p=1$"), std::string::npos) << text;
    EXPECT_EQ(fs::status(root / "logons").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(logon("P", "H", "V", "other"), 0);
    EXPECT_EQ(logon("P", "G", "U", "pw2"), rp::kLogonRefused);  // not of the entries' cost
    rp::set_logon_cost(rp::interactive_limits());
    EXPECT_EQ(logon("P", "G", "U", "secret"), rp::kLogonRefused);
    EXPECT_EQ(logon("P", "G", "U", "pw2"), 0);
}

// An entry that logon-add would not write is damaged, whatever password it holds: its limits are
// never worked through.
TEST_F(ProjectLibraries, AnEntryOfAnotherCostOrKindIsDamaged) {
    const struct {
        const char* what;
        std::string hash;
    } cases[] = {
        {"more memory", hash_of("pw", {1, 16384})},
        {"more passes", hash_of("pw", {2, 8192})},
        {"both", hash_of("pw", {2, 16384})},
    };
    for (const auto& c : cases) {
        std::ofstream(root / "logons") << "G D " << c.hash << "\n" << "G OK " << hash_of("pw", kQuick) << "\n";
        std::string message;
        EXPECT_EQ(logon("P", "G", "D", "pw", message), rp::kLogonRefused) << c.what << ": " << c.hash;
        EXPECT_NE(message.find("Logon of D to project P refused"), std::string::npos) << message;
        EXPECT_EQ(logon("P", "G", "OK", "pw"), 0) << c.what;
    }
    // Argon2i at the very cost of the entries is another kind all the same (it takes three passes
    // at least, so the entries here take three too).
    constexpr rp::HashLimits kThree{3, 8192};
    rp::set_logon_cost(kThree);
    char argon2i[crypto_pwhash_STRBYTES];
    ASSERT_EQ(::crypto_pwhash_argon2i_str(argon2i, "pw", 2, kThree.ops, kThree.mem), 0);
    std::ofstream(root / "logons") << "G D " << argon2i << "\n"
                                   << "G OK " << hash_of("pw", kThree) << "\n";
    EXPECT_EQ(logon("P", "G", "D", "pw"), rp::kLogonRefused) << argon2i;
    EXPECT_EQ(logon("P", "G", "OK", "pw"), 0);
}

TEST_F(ProjectLibraries, AnEntryTheLogonCouldNotTakeIsNotWritten) {
    const std::string before = file_text(root / "logons");
    struct Case {
        const char *group, *user, *password;
    };
    const Case cases[] = {{"G", "U", ""},       {"G", "U", "ninechars"}, {"G", "U", " lead"},
                          {"G", "U", "trail "}, {"", "U", "pw"},         {"G", "NINECHARS", "pw"},
                          {"G", "A B", "pw"},   {"G\n", "U", "pw"},      {"#G", "U", "pw"}};
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(rp::add_logon(root.string(), c.group, c.user, c.password, kQuick, why)) << c.user;
        EXPECT_FALSE(why.empty());
    }
    // Passwords the reporter's command file can never carry, with the reason.
    const struct {
        std::string_view password;
        const char* why;
    } unsendable[] = {
        {"a\tb", "a tab"}, {std::string_view("a\0b", 3), "a NUL"}, {"a\rb", "a carriage return"},
        {"*RUN", "the reporter's keyword *RUN"}, {"*PRT x", "the reporter's keyword *PRT"},
        {"*PROJECT", "the reporter's keyword *PROJECT"},
    };
    for (const auto& c : unsendable) {
        std::string why;
        EXPECT_FALSE(rp::add_logon(root.string(), "G", "U", c.password, kQuick, why)) << c.why;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    fs::permissions(root, fs::perms::group_write, fs::perm_options::add);
    std::string why;
    EXPECT_FALSE(rp::add_logon(root.string(), "G", "U", "pw", kQuick, why));
    EXPECT_NE(why.find("group or others may write it"), std::string::npos) << why;
    EXPECT_EQ(file_text(root / "logons"), before);
}

TEST_F(ProjectLibraries, AnEntryInTheOldFormRefusesTheFileAndSaysHowToRenewIt) {
    std::ofstream(root / "logons", std::ios::app)
        << "G OLD s4lt 56fb59a0918a8e898cc46532428936acd1717e608c197eef668b7c6ef2f3c655\n";
    std::string message;
    EXPECT_EQ(logon("P", "G", "U", "secret", message), rp::kOldLogons);
    EXPECT_NE(message.find("Logons file " + (root / "logons").string() + " keeps a password in the old form"),
              std::string::npos) << message;
    EXPECT_NE(message.find("\"vlkhost logon-add " + root.string() + " GROUP USER\""), std::string::npos) << message;
    // Renewing the entry puts it right.
    std::string why;
    ASSERT_TRUE(rp::add_logon(root.string(), "G", "OLD", "pw", kQuick, why)) << why;
    EXPECT_EQ(logon("P", "G", "OLD", "pw"), 0);
}

// As ssh takes its own files: nothing that another user could write lets anyone in.
TEST_F(ProjectLibraries, ALogonsFileOrFolderOthersMayWriteOrALinkIsRefused) {
    const fs::path logons = root / "logons";
    const fs::path real = root / "real-logons";
    fs::copy_file(logons, real);
    struct Case {
        const char* what;
        fs::path target;
        fs::perms add;
        bool link;
        int ier;
        const char* why;
    };
    const Case cases[] = {
        {"logons 664", logons, fs::perms::group_write, false, rp::kLogonsRefused, "group or others may write it"},
        {"logons 646", logons, fs::perms::others_write, false, rp::kLogonsRefused, "group or others may write it"},
        {"folder g+w", root, fs::perms::group_write, false, rp::kFolderRefused, "group or others may write it"},
        {"folder o+w", root, fs::perms::others_write, false, rp::kFolderRefused, "group or others may write it"},
        {"logons a link", logons, fs::perms::none, true, rp::kLogonsRefused, "it is a symbolic link"},
    };
    for (const Case& c : cases) {
        const auto was = fs::status(c.target).permissions();
        if (c.link) {
            fs::remove(logons);
            fs::create_symlink(real, logons);
        } else {
            fs::permissions(c.target, c.add, fs::perm_options::add);
        }
        std::string message;
        EXPECT_EQ(logon("P", "G", "U", "secret", message), c.ier) << c.what;
        EXPECT_NE(message.find(c.target.string()), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(c.why), std::string::npos) << c.what << ": " << message;
        if (c.link) {
            fs::remove(logons);
            fs::copy_file(real, logons);
        } else {
            fs::permissions(c.target, was);
        }
        EXPECT_EQ(logon("P", "G", "U", "secret"), 0) << c.what;
    }
}

// A logons file or folder of another owner is refused; root's and the running user's are taken.
TEST_F(ProjectLibraries, ALogonsFileOrFolderOfAnotherOwnerIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another owner takes root";
    for (const fs::path& target : {root / "logons", root}) {
        ASSERT_EQ(::chown(target.c_str(), 54321, 54321), 0);
        std::string message;
        EXPECT_EQ(logon("P", "G", "U", "secret", message), target == root ? rp::kFolderRefused : rp::kLogonsRefused);
        EXPECT_NE(message.find(target.string() + " refused: it belongs to another user"), std::string::npos) << message;
        ASSERT_EQ(::chown(target.c_str(), 0, 0), 0);
        EXPECT_EQ(logon("P", "G", "U", "secret"), 0);
    }
}

// Another user logs on to a project of root's whose folder they may only pass through, as to one
// whose files they may read: the logon needs no listing of the folder.
TEST_F(ProjectLibraries, AUserLogsOnThroughAFolderTheyMayOnlyPass) {
    if (::geteuid() != 0) GTEST_SKIP() << "logging on as another user takes root";
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(root / "logons", fs::perms::owner_read | fs::perms::owner_write |
                                         fs::perms::group_read | fs::perms::others_read);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(9);
        const int ier = logon("P", "G", "U", "secret");
        _exit(ier == 0 ? 0 : ier == rp::kFolderRefused ? 2 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the folder refused, 3: another refusal";
}

// Whoever owns a folder above the project may put a folder of their own in its place, whatever its
// mode says.
TEST_F(ProjectLibraries, AProjectUnderAFolderOfAnotherOwnerIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another owner takes root";
    const fs::path above = root / "above", project = above / "P";
    fs::create_directories(project / "txt");
    fs::copy_file(root / "logons", project / "logons");
    fs::copy_file(root / "libraries", project / "libraries");
    fs::permissions(project, fs::perms::owner_all);
    ::setenv("VELKA_PROJECTS", ("P=" + project.string()).c_str(), 1);
    ASSERT_EQ(::chown(above.c_str(), 54321, 54321), 0);
    std::string message, why;
    EXPECT_EQ(logon("P", "G", "U", "secret", message), rp::kFolderRefused);
    EXPECT_NE(message.find("Project folder " + project.string() + " refused: the folder " +
                           above.string() + " above it belongs to another user"),
              std::string::npos)
        << message;
    EXPECT_FALSE(rp::add_logon(project.string(), "G", "V", "pw", kQuick, why));
    EXPECT_NE(why.find("belongs to another user"), std::string::npos) << why;
    ASSERT_EQ(::chown(above.c_str(), 0, 0), 0);
    EXPECT_EQ(logon("P", "G", "U", "secret"), 0);
}

// An unknown user is answered no sooner than a wrong password: the time does not tell who exists.
TEST_F(ProjectLibraries, AnUnknownUserTakesAsLongAsAWrongPassword) {
    std::string why;
    rp::set_logon_cost(kTimed);
    ASSERT_TRUE(rp::add_logon(root.string(), "G", "U", "secret", kTimed, why)) << why;
    const auto t = median_refusals({"U", "NOBODY"});
    const double wrong = t[0], unknown = t[1];
    EXPECT_GT(unknown, 0.6 * wrong) << unknown << " s against " << wrong << " s";
}

// A damaged entry is no shortcut: before the users, it does not make an unknown user quick to
// refuse, and a user whose own entry is damaged is refused no sooner than a wrong password.
TEST_F(ProjectLibraries, ADamagedEntryTellsNoUserApartByTime) {
    std::string why;
    rp::set_logon_cost(kTimed);
    ASSERT_TRUE(rp::add_logon(root.string(), "G", "U", "secret", kTimed, why)) << why;
    const std::string good = file_text(root / "logons");
    std::ofstream(root / "logons") << "G BROKEN $argon2id$v=19$m=nonsense\nG EMPTY $\n" << good;
    const std::vector<const char*> users = {"U", "NOBODY", "BROKEN", "EMPTY"};
    const auto t = median_refusals(users);
    for (std::size_t u = 1; u < users.size(); ++u)
        EXPECT_GT(t[u], 0.6 * t[0]) << users[u] << ": " << t[u] << " s against " << t[0] << " s";
    EXPECT_EQ(logon("P", "G", "U", "secret"), 0);
}

// No entry sets what a logon costs: one that would cost eight times more, first in the file, makes
// neither its own user nor an unknown one slower than a wrong password.
TEST_F(ProjectLibraries, NoEntryOfTheFileSetsWhatALogonCosts) {
    std::string why;
    rp::set_logon_cost(kTimed);
    ASSERT_TRUE(rp::add_logon(root.string(), "G", "U", "secret", kTimed, why)) << why;
    const std::string good = file_text(root / "logons");
    std::ofstream(root / "logons") << "G COSTLY " << hash_of("pw", {1, std::size_t{32} << 20}) << "\n" << good;
    const std::vector<const char*> users = {"U", "NOBODY", "COSTLY"};
    const auto t = median_refusals(users);
    for (std::size_t u = 1; u < users.size(); ++u) {
        EXPECT_GT(t[u], 0.6 * t[0]) << users[u] << ": " << t[u] << " s against " << t[0] << " s";
        EXPECT_LT(t[u], 2.0 * t[0]) << users[u] << ": " << t[u] << " s against " << t[0] << " s";
    }
}

// A project folder is refused under a folder that others may write, where they could put a folder
// of their own in its place; a sticky bit keeps them to their own entries.
TEST_F(ProjectLibraries, AProjectUnderAFolderOthersMayWriteIsRefusedUnlessItIsSticky) {
    const fs::path shared = root / "shared", project = shared / "P";
    fs::create_directories(project / "txt");
    fs::copy_file(root / "logons", project / "logons");
    fs::copy_file(root / "libraries", project / "libraries");
    fs::permissions(project, fs::perms::owner_all);
    ::setenv("VELKA_PROJECTS", ("P=" + project.string()).c_str(), 1);
    const struct {
        fs::perms mode;
        int ier;
    } cases[] = {
        {fs::perms::all, rp::kFolderRefused},
        {fs::perms::owner_all | fs::perms::group_all, rp::kFolderRefused},
        {fs::perms::all | fs::perms::sticky_bit, 0},
        {fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec, 0},
    };
    for (const auto& c : cases) {
        fs::permissions(shared, c.mode);
        std::string message;
        EXPECT_EQ(logon("P", "G", "U", "secret", message), c.ier) << int(c.mode);
        if (c.ier) {
            EXPECT_NE(message.find("Project folder " + project.string() + " refused: group or others may write the folder " +
                                   shared.string() + " above it"),
                      std::string::npos)
                << message;
        }
        std::string why;
        EXPECT_EQ(rp::add_logon(project.string(), "G", "V", "pw", kQuick, why), c.ier == 0) << int(c.mode) << why;
    }
}

// logon-add holds the folder's lock from its read to its rename: an entry that another writer
// puts in meanwhile is not lost.
// Whether a flock of this process waits, as the kernel's table of locks shows it; given ten
// seconds to show.
bool a_lock_waits() {
    const std::string mine = " " + std::to_string(::getpid()) + " ";
    for (int i = 0; i < 1000; ++i) {
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);)
            if (line.find("-> FLOCK") != std::string::npos && line.find(mine) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST_F(ProjectLibraries, AnEntryAddedWhileTheFolderIsHeldWaitsAndLosesNothing) {
    const int dir = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dir, 0);
    ASSERT_EQ(::flock(dir, LOCK_EX), 0);
    // The other writer read the file before the second one started.
    const std::string read_before = file_text(root / "logons");
    std::string why;
    bool written = false;
    std::thread second([&] { written = rp::add_logon(root.string(), "H", "SECOND", "pw2", kQuick, why); });
    const bool waited = a_lock_waits();
    EXPECT_TRUE(waited) << "logon-add did not wait for the held folder";
    {
        std::ofstream(root / "first") << read_before << "H FIRST " << hash_of("pw1", kQuick) << "\n";
        fs::permissions(root / "first", fs::perms::owner_read | fs::perms::owner_write);
        fs::rename(root / "first", root / "logons");
    }
    ::flock(dir, LOCK_UN);
    ::close(dir);
    second.join();
    ASSERT_TRUE(written) << why;
    EXPECT_EQ(logon("P", "H", "FIRST", "pw1"), 0);
    EXPECT_EQ(logon("P", "H", "SECOND", "pw2"), 0);
    EXPECT_EQ(logon("P", "G", "U", "secret"), 0);
}

// The new file is its owner's alone whatever the old one's mode, and what a killed run left is
// taken away by the next.
TEST_F(ProjectLibraries, TheLogonsFileIsTheOwnersAloneAndAKilledRunLeavesNothing) {
    fs::permissions(root / "logons", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                         fs::perms::others_read);
    for (const char* left : {"logons.new", "logons.new.12345"}) std::ofstream(root / left) << "half\n";
    std::string why;
    ASSERT_TRUE(rp::add_logon(root.string(), "H", "V", "pw", kQuick, why)) << why;
    EXPECT_EQ(fs::status(root / "logons").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"libraries", "logons", "txt"}));
}

TEST_F(ProjectLibraries, AMemberReplacesTheOldOneOnlyWhenClosed) {
    rp::TextFile f;
    int ier = 0;
    const int mode = 2, lrecl = 12, flag = 1;
    ASSERT_EQ(rp::fsouvr(&f, &ier, "TXT     ", "OLD     ", &mode, &lrecl, &flag, 8, 8), 0);
    ASSERT_EQ(rp::fseffa(&f, &ier, "TXT     ", 8), 0);
    ASSERT_EQ(rp::fsouvr(&f, &ier, "TXT     ", "OLD     ", &mode, &lrecl, &flag, 8, 8), 0);
    ASSERT_EQ(rp::fsecri(&f, &ier, "TXT     ", "NEW LINE WIDER THAN THE RECORD", 8, 30), 0);
    // Until the close, the old member stands.
    EXPECT_EQ(read("OLD"), "OLD LINE\n");
    ASSERT_EQ(rp::fsferm(&f, &ier), 0);
    EXPECT_EQ(read("OLD"), "NEW LINE WID\n");
    EXPECT_EQ(files(), 1u);
}

TEST_F(ProjectLibraries, AnAbandonedMemberLeavesTheOldOneAndNoFile) {
    rp::TextFile f;
    int ier = 0;
    const int mode = 2, lrecl = 8, flag = 1;
    ASSERT_EQ(rp::fsouvr(&f, &ier, "TXT     ", "OLD     ", &mode, &lrecl, &flag, 8, 8), 0);
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(rp::fsecri(&f, &ier, "TXT     ", "RECORD  ", 8, 8), 0);
    rp::fsabandon(&f);
    EXPECT_EQ(read("OLD"), "OLD LINE\n");
    EXPECT_EQ(files(), 1u);
    EXPECT_EQ(rp::fsferm(&f, &ier), 1);
}

// A member list is the library as it was when the list began: a member made meanwhile neither
// repeats nor hides one listed.
TEST_F(ProjectLibraries, AMemberListIsTheLibraryAtItsStart) {
    for (const char* m : {"P1", "P2"}) std::ofstream(root / "txt" / m) << "LINE\n";
    rp::TextFile f;
    int ier = 0;
    char member[8];
    std::vector<std::string> listed;
    while (rp::fsuann(&f, &ier, "TXT     ", member, 8, sizeof member) == 0) {
        listed.emplace_back(host::rtrim(std::string_view(member, 8)));
        if (listed.size() == 1) std::ofstream(root / "txt" / "A1") << "LINE\n";
    }
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(listed, (std::vector<std::string>{"OLD", "P1", "P2"}));
    // The next list reads the library again.
    ASSERT_EQ(rp::fsuann(&f, &ier, "TXT     ", member, 8, sizeof member), 0);
    EXPECT_EQ(std::string(member, 8), "A1      ");
}

TEST_F(ProjectLibraries, MemberNamesStayInTheLibrary) {
    int ier = 0;
    const int mode = 2, lrecl = 8, flag = 1;
    for (const char* name : {"../OUT ", "A/B     ", ".HIDDEN ", "        "}) {
        rp::TextFile f;
        EXPECT_EQ(rp::fsouvr(&f, &ier, "TXT     ", name, &mode, &lrecl, &flag, 8, 8), 1) << name;
    }
    rp::TextFile f;
    EXPECT_EQ(rp::fsouvr(&f, &ier, "NOLIB   ", "OLD     ", &mode, &lrecl, &flag, 8, 8), 1);
    EXPECT_FALSE(fs::exists(root / "OUT"));
}

}  // namespace
