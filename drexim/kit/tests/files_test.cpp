// Files: what loading refuses, and saving that replaces a file only with a complete one.
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "kit_test_util.h"

using namespace kittest;
namespace fs = std::filesystem;

namespace {

class Files : public KitTest {
  protected:
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(Files, ADirectoryIsRefusedWithTheKitError) {
    adErrorClear();
    EXPECT_EQ(adLoadFile(dir_.c_str(), 1, 0), nullptr);
    EXPECT_NE(std::string(adErrorStr(adError())).find("is a directory"), std::string::npos)
        << adErrorStr(adError());
}

// A file larger than the machine's memory (a sparse one) is refused before anything is read.
TEST_F(Files, AFileLargerThanMemoryIsRefusedWithTheKitError) {
    const std::uintmax_t memory =
        std::uintmax_t(sysconf(_SC_PHYS_PAGES)) * std::uintmax_t(sysconf(_SC_PAGESIZE));
    const std::string big = path("big.dxf");
    spit(big, "0\nSECTION\n");
    std::error_code ec;
    fs::resize_file(big, 2 * memory, ec);
    if (ec) GTEST_SKIP() << "no sparse file of " << 2 * memory << " bytes here: " << ec.message();
    adErrorClear();
    EXPECT_EQ(adLoadFile(big.c_str(), 1, 0), nullptr);
    EXPECT_STREQ(adErrorStr(adError()), ("Not enough memory for the drawing. \"" + big +
                                         "\" is larger than the memory the drawing may take")
                                            .c_str());
}

// A save that fails on the way (here at the file-size limit) leaves the old file as it was and
// no temporary beside it.
TEST_F(Files, AFailedSaveLeavesTheOldFileUntouched) {
    const std::string out = path("drawing.dxf");
    spit(out, "precious");
    AdDrawing d = adLoadFile(fixture("r2000.dxf").c_str(), 1, 0);
    ASSERT_NE(d, nullptr);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit low = old;
    low.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    adErrorClear();
    const int saved = adSaveFile(d, out.c_str(), 1, 7, 0, 6, 1, 1);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(saved, 0);
    EXPECT_NE(adError(), 0);
    EXPECT_EQ(slurp(out), "precious");
    EXPECT_EQ(names(), std::vector<std::string>{"drawing.dxf"});
    // Without the limit the same save replaces it, keeping its permissions.
    fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(adSaveFile(d, out.c_str(), 1, 7, 0, 6, 1, 1), 1);
    adCloseFile(d);
    EXPECT_EQ(names(), std::vector<std::string>{"drawing.dxf"});
    EXPECT_EQ(slurp(out).substr(0, 12), "  0\nSECTION\n");
    EXPECT_EQ(fs::status(out).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A file the user may not write stays as it is, as when it was written in place.
TEST_F(Files, AReadOnlyFileIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
    const std::string out = path("locked.dxf");
    spit(out, "precious");
    fs::permissions(out, fs::perms::owner_read);
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    adErrorClear();
    EXPECT_EQ(adSaveFile(d, out.c_str(), 1, 7, 0, 6, 1, 1), 0);
    EXPECT_NE(adError(), 0);
    adCloseFile(d);
    EXPECT_EQ(slurp(out), "precious");
    EXPECT_EQ(names(), std::vector<std::string>{"locked.dxf"});
}

}  // namespace
