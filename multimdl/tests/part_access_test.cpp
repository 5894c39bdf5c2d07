// The part access program started for a part reference, the path of its part file and the file's
// removal; the hexadecimal and character utilities beside them.
#include <unistd.h>

#include <array>
#include <cstring>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/decl/decl.h"
#include "host/lists/lists.h"
#include "session_fixture.h"

namespace {

namespace fs = std::filesystem;

using Mpapre = int(int*, char*, const char*, int*, int*, std::size_t, std::size_t);
using Prtname = int(char*, const int*, const char*, int*, int*, int*, std::size_t, std::size_t);
using Mpadel = int(const int*, const char*, int*, std::size_t);
using Codedec = int(const int*, const int*, const void*, void*);
using Chdecal = int(const char*, const int*, char*, const int*, const char*, const int*, std::size_t, std::size_t,
                    std::size_t);
const host::Bound<Mpapre> mpapre{"MULTIMDL", "MPAPRE"};
const host::Bound<Prtname> prtname{"MULTIMDL", "PRTNAME"};
const host::Bound<Mpadel> mpadel{"MULTIMDL", "MPADEL"};
const host::Bound<Codedec> codedec{"MULTIMDL", "CODEDEC"};
const host::Bound<Chdecal> chdecal{"MULTIMDL", "CHDECAL"};

using mmdl_test::slurp;

// A stand-in part access program: it writes its arguments one a line, makes the part file that
// PART_FILE names and ends with the exit code PTBM_EXIT (a signal with PTBM_KILL).
constexpr const char* kProgram =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$@\" > \"$HOME/args\"\n"
    "mkdir -p \"$HOME/.Part\" && : > \"$HOME/.Part/$PART_FILE\"\n"
    "[ -n \"$PTBM_KILL\" ] && kill -9 $$\n"
    "exit ${PTBM_EXIT:-0}\n";

class PartAccess : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        char tmpl[] = "/tmp/mmdl-part-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        home_ = tmpl;
        saved_home_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        ::setenv("HOME", home_.c_str(), 1);
        const fs::path program = home_ / "ptbm";
        std::ofstream(program) << kProgram;
        fs::permissions(program, fs::perms::owner_all);
        ::setenv("VLK_PART_ACCESS", program.c_str(), 1);
        ::setenv("PART_FILE", "P_1__Q_x_.part", 1);
        ::unsetenv("PTBM_EXIT");
        ::unsetenv("PTBM_KILL");
        Declarations("VELKA.ENVTV5 STRING \"ENV1\"\nVELKA.MACHV5 STRING \"MACH7\"\n");
        std::string why;
        auto m = host::model::build("model 100000 1\ntolerances 0.5 0.25 100000 0.1 0.01\n", &why);
        ASSERT_TRUE(m) << why;
        host::model::put(1, std::move(m));
    }
    void TearDown() override {
        if (desc_[0] != 0) {
            int ier = 0;
            detes(&desc_[0], &ier);
        }
        for (const char* v : {"VELKA_DECL", "VLK_PART_ACCESS", "PART_FILE", "PTBM_EXIT", "PTBM_KILL"}) ::unsetenv(v);
        ::setenv("HOME", saved_home_.c_str(), 1);
        host::decl::reset();
        fs::remove_all(home_);
        SessionTest::TearDown();
    }
    void Declarations(const std::string& body) {
        const fs::path file = home_ / "test.decl";
        std::ofstream(file) << "# velka-decl v1\n[VELKA]\n" << body;
        ::setenv("VELKA_DECL", file.c_str(), 1);
        host::decl::reset();
    }
    // MPAPRE on a reference; the reference as it is afterwards in ref_.
    int run(const std::string& reference, int* ier) {
        ref_ = reference;
        ref_len_ = static_cast<int>(ref_.size());
        return mpapre(&ref_len_, ref_.data(), origin(), desc_.data(), ier, ref_.size(), 1);
    }
    static const char* origin() { return static_cast<const char*>(host::table_anchor()); }
    const char* buffer() const { return host::table_at<const char>(origin(), desc_[1], 1); }
    std::vector<std::string> args() const {
        std::vector<std::string> out;
        std::istringstream in(slurp(home_ / "args"));
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }

    fs::path home_;
    std::string saved_home_, ref_;
    int ref_len_ = 0;
    std::array<int, 5> desc_{};
};

// A reference with quoting characters, a stored blank (code 177) and a closing NUL.
const std::string kReference = std::string("LIB/dir/P(1)") + char(177) + "Q'x`.part" + '\0';

TEST_F(PartAccess, TheProgramGetsItsWordsAndThePartFileIsNamedUnderHome) {
    int ier = -1;
    ASSERT_EQ(run(kReference, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(ref_len_, static_cast<int>(kReference.size()) - 1);
    // Machine, environment, the reference with its quoting characters moved up by 128, then the
    // current model's tolerance block, its first word the curve tolerance 0.5.
    const auto a = args();
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0], "MACH7");
    EXPECT_EQ(a[1], "ENV1");
    EXPECT_EQ(a[2], std::string("LIB/dir/P\xA8" "1\xA9\xB1Q\xA7x\xE0.part"));
    ASSERT_EQ(a[3].size(), 464u);
    EXPECT_EQ(a[3].substr(0, 32), "3fe00000000000003fd0000000000000");
    // The path, its stored blank and quoting characters made underscores; the caller's reference
    // keeps its quoting characters.
    const std::string path = home_.string() + "/.Part/P_1__Q_x_.part";
    EXPECT_EQ(std::string(buffer()), path);
    EXPECT_EQ(desc_[3], static_cast<int>(path.size()));
    EXPECT_EQ(ref_.substr(0, static_cast<std::size_t>(ref_len_)), "LIB/dir/P(1)_Q'x`.part");
    ASSERT_TRUE(fs::exists(path));
    // The part file is removed once; a second removal fails.
    const int unused = 0;
    ASSERT_EQ(mpadel(&unused, buffer(), &ier, static_cast<std::size_t>(desc_[2])), 0);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(mpadel(&unused, buffer(), &ier, static_cast<std::size_t>(desc_[2])), 1);
    EXPECT_EQ(ier, 256);
    ASSERT_FALSE(host::error_trace().empty());
    EXPECT_EQ(host::error_trace().back().code, 25601);
    EXPECT_EQ(host::error_trace().back().text, "MPADEL;");
}

TEST_F(PartAccess, WithoutAMachineTheReferenceIsTheSecondArgument) {
    Declarations("VELKA.ENVTV5 STRING \"ENV1\"\n");
    int ier = -1;
    ASSERT_EQ(run("LIB/dir/PARTNAME.prt", &ier), 0);
    const auto a = args();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0], "ENV1");
    EXPECT_EQ(a[1], "LIB/dir/PARTNAME.prt");
    EXPECT_EQ(std::string(buffer()), home_.string() + "/.Part/PARTNAME.prt");
}

// How the program's end comes back: result, ier, and whether the part file's path was prepared.
TEST_F(PartAccess, TheProgramsExitGivesTheError) {
    struct Case {
        const char* exit;
        bool kill;
        const char* program;
        int result, ier;
        bool path;
    };
    const Case cases[] = {
        {"15", false, nullptr, 0, 1025, true},  // exit codes 10 to 19 are warnings
        {"10", false, nullptr, 0, 1020, true},
        {"1", false, nullptr, 1, 256, false},
        {"2", false, nullptr, 1, 1012, false},
        {"33", false, nullptr, 1, 1043, false},
        {"40", false, nullptr, 1, 1043, false},
        {"0", true, nullptr, 1, 1043, false},          // ended by a signal
        {"0", false, "/no/such/program", 1, 1043, false},  // cannot be started
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.exit) + (c.kill ? " killed" : "") + (c.program ? c.program : ""));
        ::setenv("PTBM_EXIT", c.exit, 1);
        if (c.kill) ::setenv("PTBM_KILL", "1", 1);
        const std::string program = std::getenv("VLK_PART_ACCESS");
        if (c.program) ::setenv("VLK_PART_ACCESS", c.program, 1);
        int ier = -1;
        EXPECT_EQ(run("LIB/dir/PARTNAME.prt", &ier), c.result);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(std::string(buffer()) == home_.string() + "/.Part/PARTNAME.prt", c.path);
        // A failure is recorded as its step (2, the program) and its number.
        const auto trace = host::error_trace();
        if (c.result == 1) {
            ASSERT_FALSE(trace.empty());
            EXPECT_EQ(trace.back().code, 2 + 100 * c.ier);
            EXPECT_EQ(trace.back().text, "MPAPRE;");
        } else {
            EXPECT_TRUE(trace.empty());
        }
        guerjo();
        ::unsetenv("PTBM_KILL");
        ::setenv("VLK_PART_ACCESS", program.c_str(), 1);
        int e = 0;
        ASSERT_EQ(detes(&desc_[0], &e), 0) << "the buffer is the caller's to free";
        desc_[0] = 0;
    }
}

TEST_F(PartAccess, WhatCannotBePreparedFailsWithItsError) {
    struct Case {
        const char* what;
        std::string reference;
        std::function<void()> arrange;
        int ier;
        bool buffer;
    };
    const Case cases[] = {
        {"no environment word", "LIB/dir/PARTNAME.prt", [this] { Declarations(""); }, 1040, false},
        {"declarations refused", "LIB/dir/PARTNAME.prt", [] { host::journal::fail("G7AQUV", 9, 1, "VELKA.ENVTV5"); },
         1040, false},
        {"no storage", "LIB/dir/PARTNAME.prt", [] { host::journal::fail("ALTES", 36); }, 36, false},
        {"no home", "LIB/dir/PARTNAME.prt", [] { host::journal::fail("CFSENV", 1); }, 256, true},
        {"no slash early enough", "LIBRARYPART/ab.prt", [] {}, 14, true},
        {"no slash at all", "LIBRARYPARTNAME", [] {}, 14, true},
        // A last part that climbs out of the part folder would have the removal delete that file.
        {"a path out of the part folder", "X/../../victim", [] {}, 14, true},
        {"no current model", "LIB/dir/PARTNAME.prt", [] { host::model::clear_all(); }, host::model::err::kBadSlot,
         false},
    };
    std::ofstream(home_ / "victim") << "kept";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        int ier = -1;
        EXPECT_EQ(run(c.reference, &ier), 1);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(desc_[0] != 0, c.buffer);
        if (desc_[0] != 0) {
            int e = 0;
            detes(&desc_[0], &e);
            desc_[0] = 0;
        }
        host::journal::reset();
        guerjo();
        Declarations("VELKA.ENVTV5 STRING \"ENV1\"\n");
    }
    EXPECT_EQ(slurp(home_ / "victim"), "kept");
}

TEST_F(PartAccess, ThePathIsPutIntoABufferEnlargedForIt) {
    // A buffer too small for the path is enlarged; position is the place of the last "/".
    const int bytes = 0, four = 4;
    int e = -1;
    ASSERT_EQ(altes(origin(), &bytes, &four, &desc_[1], &desc_[0], &e), 0);
    desc_[2] = 4;
    std::string ref = "LIB/dir/PARTNAME.prt";
    const int len = static_cast<int>(ref.size());
    int position = 0, ier = -1;
    ASSERT_EQ(prtname(ref.data(), &len, origin(), desc_.data(), &position, &ier, ref.size(), 1), 0);
    EXPECT_EQ(position, 8);
    EXPECT_GE(desc_[2], static_cast<int>(home_.string().size()) + 13 + 10);
    EXPECT_EQ(std::string(buffer()), home_.string() + "/.Part/PARTNAME.prt");
    host::journal::fail("ALTES", 36);
    desc_[2] = 4;
    EXPECT_EQ(prtname(ref.data(), &len, origin(), desc_.data(), &position, &ier, ref.size(), 1), 1);
    EXPECT_EQ(ier, 4);
    host::journal::reset();
    guerjo();
}

// The part file lies under the whole home folder and in the part folder: a home folder longer
// than the path takes is no home, and a last part may name a folder inside the part folder but
// not climb out of it.
TEST_F(PartAccess, ThePathStaysInThePartFolderOfTheWholeHome) {
    struct Case {
        const char* what;
        std::string home, reference, path;  // "" for a failure
        int ier;
    };
    const std::string home = home_.string();
    const std::string deep = home + "/" + std::string(255 - home.size(), 'h');  // 256 characters
    const Case cases[] = {
        {"a home of 255 characters", deep.substr(0, 255), "LIB/dir/PARTNAME.prt",
         deep.substr(0, 255) + "/.Part/PARTNAME.prt", 0},
        {"a home of 256 characters", deep, "LIB/dir/PARTNAME.prt", "", 2},
        {"a folder inside the part folder", home, "LIB/dir/x/ab.prt", home + "/.Part/x/ab.prt", 0},
        {"a name beginning with two points", home, "LIB/dir/..PARTNAME", home + "/.Part/..PARTNAME", 0},
        {"a climb out of the part folder", home, "LIB/dir/../victim", "", 3},
        {"a climb at the end", home, "LIB/dir/x/abcde/..", "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::setenv("HOME", c.home.c_str(), 1);
        std::string ref = c.reference;
        const int len = static_cast<int>(ref.size());
        int position = 0, ier = -1;
        EXPECT_EQ(prtname(ref.data(), &len, origin(), desc_.data(), &position, &ier, ref.size(), 1),
                  c.path.empty() ? 1 : 0);
        EXPECT_EQ(ier, c.ier);
        if (!c.path.empty()) {
            EXPECT_EQ(std::string(buffer()), c.path);
        }
    }
}

TEST_F(PartAccess, HexadecimalTextRoundTripsAndReadsPairsFromTheEnd) {
    const unsigned char bytes[] = {0x00, 0x7f, 0x80, 0xff, 0x3c};
    char text[10];
    const int write = 0, read = 1, five = 5, ten = 10, odd = 5;
    codedec(&write, &five, bytes, text);
    EXPECT_EQ(std::string(text, 10), "007f80ff3c");
    unsigned char back[5] = {};
    codedec(&read, &ten, text, back);
    EXPECT_EQ(std::memcmp(back, bytes, 5), 0);
    // Read in place, the text its own output.
    char same[] = "0a0b0c0d";
    const int eight = 8;
    codedec(&read, &eight, same, same);
    EXPECT_EQ(std::string(same, 4), "\x0a\x0b\x0c\x0d");
    // Of "a1b2c", the pairs "1b" and "2c": the first character is left unread.
    unsigned char two[2] = {};
    codedec(&read, &odd, "a1b2c", two);
    EXPECT_EQ(two[0], 0x1b);
    EXPECT_EQ(two[1], 0x2c);
}

TEST_F(PartAccess, CharactersOfASetAreReplacedOrShifted) {
    struct Case {
        const char* set;
        int set_len, shift;
        const char* in;
        std::string out;
    };
    const Case cases[] = {
        {"()", 2, 0, "a(b)c", "a_b_c"},
        {"()", 2, 128, "a(b)c", std::string("a\xA8" "b\xA9" "c")},
        {"()", 0, 0, "a(b)c", "a(b)c"},
        {"(", 1, 1, "((x", "))x"},
    };
    for (const Case& c : cases) {
        std::string buf = c.in;
        const int n = static_cast<int>(buf.size());
        chdecal(c.set, &c.set_len, buf.data(), &n, "_", &c.shift, std::strlen(c.set), buf.size(), 1);
        EXPECT_EQ(buf, c.out) << c.in << " shift " << c.shift;
    }
}

}  // namespace
