// The logon to a project, and the members of a text library: a member takes the place of the old one only when it is closed
// complete, and member names cannot reach beyond the library's folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/report/report.h"

namespace {

namespace fs = std::filesystem;
namespace rp = host::report;

class ProjectLibraries : public ::testing::Test {
protected:
    fs::path root;
    void SetUp() override {
        char tmpl[] = "/tmp/textlib-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
        fs::create_directories(root / "txt");
        std::ofstream(root / "logons") << "# the SHA-256 of the salt and \"secret\"\n"
                                          "G U s4lt 56fb59a0918a8e898cc46532428936acd1717e608c197eef668b7c6ef2f3c655\n";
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
    static int logon(const char* project, const char* group, const char* user, const char* password) {
        int ier = 0;
        const host::Fixed<8> p(project), g(group), u(user), blank, w(password);
        glogon(p.data(), g.data(), u.data(), blank.data(), w.data(), &ier, 8, 8, 8, 8, 8);
        return ier;
    }
    void TearDown() override {
        rp::reset();
        std::error_code ec;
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
