// Host declaration service: the declaration text and the typed query.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "host/decl/decl.h"

namespace {

// Loads declaration text into the host's store and reads it back, mostly through query, which
// wraps dclquv and returns its code together with the raw answer. Both tests work on one store
// that belongs to the process, so they reset it before loading and again at the end. The first
// test loads from a string, the second from the paths in VELKA_DECL, separated by colons.
struct Query {
    int rc;
    std::string text;
    std::int32_t number;
};

// The same 16 bytes come back twice, as text and as the integer in the first four, so the caller
// reads the member that suits the kind it asked for. The three sizes at the end of the call are
// the lengths of the character arguments, in their order.
Query query(const std::string& root, const std::string& key, int kind) {
    char value[16];
    // The filler shows up in the comparison if dclquv leaves part of the field unwritten: SAY "HI"
    // has 8 characters, so the expected text needs 8 blanks after it.
    std::memset(value, '#', sizeof value);
    int len = 0, rc = -1;
    const int kl = static_cast<int>(key.size());
    dclquv(root.data(), key.data(), &kl, &kind, value, &len, &rc, root.size(), key.size(), sizeof value);
    std::int32_t n = 0;
    std::memcpy(&n, value, 4);
    return {rc, std::string(value, sizeof value), n};
}

}  // namespace

TEST(HostDecl, TextAndQueries) {
    host::decl::reset();
    ASSERT_TRUE(host::decl::load_text("# comment\n[QLMNLS]\nQLMNLS.A STRING \"SAY \"\"HI\"\"\"  # note\n"
                                      "QLMNLS.N INTEGER 42\nQLMNLS.B LOGICAL .TRUE.\nQLMNLS.W STRING one two\n"
                                      "[VLKQLM]\nVLKQLM.X STRING first\nVLKQLM.X STRING second\n"));
    EXPECT_EQ(query("QLMNLS", "QLMNLS.A", 97).text, "SAY \"HI\"        ");
    EXPECT_EQ(query("QLMNLS", "QLMNLS.N", 96).number, 42);
    EXPECT_EQ(query("QLMNLS", "QLMNLS.B", 92).number, 1);
    // Without quotes the blank separates two values; the query gives the first, while find below
    // returns both.
    EXPECT_EQ(query("QLMNLS", "QLMNLS.W", 97).text.substr(0, 4), "one ");
    EXPECT_EQ(query("VLKQLM", "VLKQLM.X", 97).text.substr(0, 7), "second ");  // the later one holds
    EXPECT_EQ(query("QLMNLS", "QLMNLS.MISSING", 97).rc, 1);
    EXPECT_EQ(query("VLKQLM", "QLMNLS.A", 97).rc, 1);  // another root
    EXPECT_EQ(query("QLMNLS", "QLMNLS.A", 96).rc, 2);  // not a number
    const auto d = host::decl::find("QLMNLS", "QLMNLS.W");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->values, (std::vector<std::string>{"one", "two"}));
    std::string error;
    // The quote is still open at the end of the second line, and lines are counted from 1.
    EXPECT_FALSE(host::decl::load_text("[R]\nKEY STRING \"open\n", &error));
    EXPECT_EQ(error, "line 2: not a declaration");
    // A key that comes before the first root in brackets is refused as well.
    EXPECT_FALSE(host::decl::load_text("NOROOT STRING x\n", &error));
    host::decl::reset();
}

// VELKA_DECL may name a device, a pipe, a folder or a sparse file of a terabyte in place of a
// file: each is refused, not read without end, and the files beside it are still read.
TEST(HostDecl, FilesThatAreNotRegularAreRefused) {
    const std::string dir = ::testing::TempDir() + "decl_not_regular";
    std::filesystem::create_directories(dir);
    const std::string good = dir + "/good.decl", fifo = dir + "/pipe", sparse = dir + "/sparse";
    std::ofstream(good) << "[QLMNLS]\nQLMNLS.N INTEGER 7\n";
    ::unlink(fifo.c_str());
    // mkfifo fails on a name that exists, hence the unlink first. Opening a pipe to read would
    // wait for a writer.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(sparse) << "[QLMNLS]\n";
    // Extends the file to 2^40 bytes without writing them. It is still a regular file, so a test
    // of the file type alone would let it through.
    ASSERT_EQ(::truncate(sparse.c_str(), off_t{1} << 40), 0);
    // The refused path stands before the good one, so reading 7 afterwards shows that loading went
    // on past the failure.
    for (const std::string& bad : {std::string("/dev/zero"), fifo, dir, sparse}) {
        host::decl::reset();
        ::setenv("VELKA_DECL", (bad + ":" + good).c_str(), 1);
        std::string error;
        EXPECT_FALSE(host::decl::load_files(&error)) << bad;
        EXPECT_EQ(error.rfind(bad + ": cannot be read", 0), 0u) << error;
        EXPECT_EQ(query("QLMNLS", "QLMNLS.N", 96).number, 7) << bad;
    }
    ::unsetenv("VELKA_DECL");
    host::decl::reset();
    std::filesystem::remove_all(dir);
}
