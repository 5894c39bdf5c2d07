// Model libraries as capture copies them: the models listed, items read and written by records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/capture/capture.h"
#include "host/capture/library.h"
#include "host/endian.h"
#include "host/journal/journal.h"

namespace {

namespace fs = std::filesystem;

class ModelLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        host::capture::reset();
        host::journal::reset();
        dir_ = fs::temp_directory_path() / ("mlib_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        host::capture::assign("LIB", dir_.string());
    }
    void TearDown() override {
        host::capture::reset();
        fs::remove_all(dir_);
    }
    void put(const std::string& file, const std::string& bytes) {
        std::ofstream(dir_ / file, std::ios::binary) << bytes;
    }
    static std::string item(const char* name) {
        std::string s(name);
        s.resize(80, ' ');
        return s;
    }
    fs::path dir_;
};

// Only files the library wrote for a model name are its models; other files are left out.
TEST_F(ModelLibrary, ModelsListedByName) {
    for (const char* f : {"B.vlm", "A%20B.vlm", "%ZZ.vlm", "C%2.vlm", "notes.txt", ".vlm"}) put(f, "x");
    int count = 0, ier = 0;
    ASSERT_EQ(gimnum("LIB     ", &count, &ier, 8), 0);
    EXPECT_EQ(count, 2);
    std::vector<char> names(std::size_t(count) * 80);
    ASSERT_EQ(gimlis("LIB     ", names.data(), &count, &ier, 8, 80), 0);
    EXPECT_EQ(std::string(names.data(), 80), item("A B"));
    EXPECT_EQ(std::string(names.data() + 80, 80), item("B"));
    EXPECT_EQ(gimnum("NOLIB   ", &count, &ier, 8), 1);
}

// An item read as records of at most 32 KiB and written back the same way is the same file; one
// written and not ended leaves the old one of its name untouched.
TEST_F(ModelLibrary, ItemsCopyByRecords) {
    std::string bytes(70000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7);
    put("SRC.vlm", bytes);
    put("DST.vlm", "old");
    for (const bool end : {false, true}) {
        SCOPED_TRACE(end);
        int from = 0, to = 0, ier = 0;
        const int project[2] = {1, 2};
        ASSERT_EQ(itmope("LIB     ", item("SRC").data(), "SHR ", &from, &ier, 8, 80, 4), 0);
        ASSERT_EQ(itmop3("LIB     ", item("DST").data(), "NEW ", project, &to, &ier, 8, 80, 4), 0);
        std::vector<std::uint32_t> records;
        for (;;) {
            unsigned char word[4];
            const int four = 4;
            if (itmlec(&from, word, &four, &ier)) break;
            const int len = int(host::load_be32(word));
            std::vector<char> rec(static_cast<std::size_t>(len));
            ASSERT_EQ(itmlec(&from, rec.data(), &len, &ier), 0);
            ASSERT_EQ(itmecr(&to, word, &four, &ier), 0);
            ASSERT_EQ(itmecr(&to, rec.data(), &len, &ier), 0);
            records.push_back(std::uint32_t(len));
        }
        EXPECT_EQ(ier, 3);
        EXPECT_EQ(records, (std::vector<std::uint32_t>{32768, 32768, 4464}));
        if (end) {
            ASSERT_EQ(itmvde(&to, &ier), 0);
        }
        ASSERT_EQ(itmclo(&from, &ier), 0);
        ASSERT_EQ(itmclo(&to, &ier), 0);
        std::ifstream in(dir_ / "DST.vlm", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), end ? bytes : std::string("old"));
        EXPECT_FALSE(fs::exists(dir_ / "DST.vlm.new"));
    }
}

}  // namespace
