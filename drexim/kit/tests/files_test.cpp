// Files: what loading refuses, and saving that replaces a file only with a complete one.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <limits>
#include <optional>

#include "kit/drawing.h"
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
    // A drawing whose file runs to megabytes: its file is written a stretch at a time.
    static AdDrawing large() {
        AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
        AdEntityList ms = modelSpace(d);
        for (int k = 0; k < 40000; ++k) {
            AdEntHdr h;
            h.enttype = kEntLine;
            AdEnt e;
            adSetEntityDefaults(d, &h, &e);
            e.props.setPoint(10, {k * 10.0, k * 0.5, 0});
            e.props.setPoint(11, {k * 10.0 + 7.5, k * 0.5 + 2.5, 1.25});
            if (adAddEntityToList(d, ms, &h, &e) != 1) return nullptr;
        }
        return d;
    }
};

// Mirrors a file size limit for one save.
struct SizeLimit {
    explicit SizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old);
        handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit low = old;
        low.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &low);
    }
    ~SizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, handler);
    }
    rlimit old{};
    void (*handler)(int) = nullptr;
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

// Targets a save must write where they lead: a name as long as a file name may be, a link
// (to a file, through another link, or to one not made yet) and a pipe, which stay what they are.
TEST_F(Files, ASaveWritesWhereTheNameLeads) {
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    ASSERT_NE(d, nullptr);
    const std::string head = "  0\nSECTION\n";
    auto save = [&](const std::string& name) {
        return adSaveFile(d, name.c_str(), 1, 7, 0, 6, 1, 1);
    };

    const std::string longName = path(std::string(251, 'a') + ".dxf");
    EXPECT_EQ(save(longName), 1) << adErrorStr(adError());
    EXPECT_EQ(slurp(longName).substr(0, 12), head);

    spit(path("real.dxf"), "old");
    fs::create_symlink("real.dxf", path("link.dxf"));
    fs::create_symlink("link.dxf", path("link2.dxf"));
    fs::create_symlink("later.dxf", path("dangling.dxf"));
    for (const char* link : {"link.dxf", "link2.dxf", "dangling.dxf"}) {
        EXPECT_EQ(save(path(link)), 1) << link << ": " << adErrorStr(adError());
        EXPECT_TRUE(fs::is_symlink(path(link))) << link;
    }
    EXPECT_EQ(slurp(path("real.dxf")).substr(0, 12), head);
    EXPECT_EQ(slurp(path("later.dxf")).substr(0, 12), head);

    // The pipe's reader is open before the save and holds all it writes.
    const std::string pipe = path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int in = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(in, 0);
    ::fcntl(in, F_SETPIPE_SZ, 1 << 20);
    EXPECT_EQ(save(pipe), 1) << adErrorStr(adError());
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = ::read(in, buf, sizeof buf)) > 0;) got.append(buf, std::size_t(n));
    ::close(in);
    EXPECT_EQ(got.substr(0, 12), head);
    EXPECT_TRUE(fs::is_fifo(pipe));
    adCloseFile(d);
    // Nothing is left beside them.
    EXPECT_EQ(names(),
              (std::vector<std::string>{std::string(251, 'a') + ".dxf", "dangling.dxf", "later.dxf",
                                        "link.dxf", "link2.dxf", "pipe", "real.dxf"}));
}

// A file replaced keeps its owner and group, as when it was written in place.
TEST_F(Files, AReplacedFileKeepsItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    const std::string out = path("theirs.dxf");
    spit(out, "old");
    ASSERT_EQ(::chown(out.c_str(), 4321, 4322), 0);
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    ASSERT_EQ(adSaveFile(d, out.c_str(), 1, 7, 0, 6, 1, 1), 1) << adErrorStr(adError());
    adCloseFile(d);
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
}

// A file written as the drawing is made holds the very bytes of the drawing made whole.
TEST_F(Files, ALargeDrawingIsSavedAsTheSameBytes) {
    AdDrawing d = large();
    ASSERT_NE(d, nullptr);
    const std::string out = path("large.dxf");
    for (int kind : {1, 2})
        for (int version : {4, 7}) {
            SCOPED_TRACE(std::to_string(kind) + " at " + std::to_string(version));
            // A first save gives the drawing all it gets on saving: the second is the same file.
            ASSERT_EQ(adSaveFile(d, out.c_str(), kind, version, 0, 6, 1, 1), 1);
            const std::string whole = kit::saveBytes(*d, {kind, version, 6, false, true, true});
            ASSERT_GT(whole.size(), std::size_t(2) << 20);
            ASSERT_EQ(adSaveFile(d, out.c_str(), kind, version, 0, 6, 1, 1), 1)
                << adErrorStr(adError());
            EXPECT_TRUE(slurp(out) == whole);
            EXPECT_EQ(names(), std::vector<std::string>{"large.dxf"});
        }
    adCloseFile(d);
}

// A drawing that is refused when most of its file is written is reported as refused, whatever
// is wrong with the file too; nothing of it stays and an old file is kept. Accepted, the same
// targets give the file's own errors.
TEST_F(Files, ARefusedDrawingIsReportedBeforeWhatIsWrongWithTheFile) {
    AdDrawing d = large();
    ASSERT_NE(d, nullptr);
    const std::string old = path("old.dxf");
    fs::create_symlink("loop2.dxf", path("loop1.dxf"));
    fs::create_symlink("loop1.dxf", path("loop2.dxf"));
    const std::string pipe = path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::vector<std::string> before = {"loop1.dxf", "loop2.dxf", "old.dxf", "pipe"};
    const struct {
        std::string name;
        rlim_t limit;         // of the file's size; 0: none
        kit::Error accepted;  // the error once the drawing is accepted
        std::string says;
    } cases[] = {
        {old, 0, kit::kErrNone, ""},
        // With the system's reason, which the user can act on.
        {old, 64 * 1024, kit::kErrWrite, "Error writing the file. \"" + old + "\": File too large"},
        {path("no/such/folder.dxf"), 0, kit::kErrOpen, "Cannot open the file. \"" + path("no/such/folder.dxf") + "\" (its folder: No such file or directory)"},
        {path("loop1.dxf"), 0, kit::kErrOpen, "leads through too many links"},
        {pipe, 0, kit::kErrNone, ""},
    };
    // Entities are checked as they are added: the value is put in place behind the kit's back.
    // Saving may add entities of its own: the value goes to the last line.
    modelSpace(d)->unpack();  // the records themselves, not packed copies
    const std::uint64_t last = modelSpace(d)->items.back().hdr.handle.value();
    auto setThickness = [&](double v) {
        for (auto& it : modelSpace(d)->items)
            if (it.hdr.handle.value() == last) it.hdr.thickness = v;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.limit));
        spit(old, "precious");
        for (int kind : {1, 2}) {
            setThickness(std::numeric_limits<double>::quiet_NaN());
            adErrorClear();
            {
                std::optional<SizeLimit> limit;
                if (c.limit) limit.emplace(c.limit);
                EXPECT_EQ(adSaveFile(d, c.name.c_str(), kind, 7, 0, 6, 1, 1), 0);
            }
            EXPECT_EQ(adError(), kit::kErrBadArgument);
            EXPECT_NE(std::string(adErrorStr(adError())).find("group 39 of the ENTITIES section"),
                      std::string::npos)
                << adErrorStr(adError());
            EXPECT_EQ(slurp(old), "precious");
            EXPECT_EQ(names(), before);
            char got;
            EXPECT_LE(::read(reader, &got, 1), 0) << "the pipe got the refused drawing";
        }
        if (c.name == pipe) continue;  // written whole, as before
        setThickness(0);
        adErrorClear();
        {
            std::optional<SizeLimit> limit;
            if (c.limit) limit.emplace(c.limit);
            EXPECT_EQ(adSaveFile(d, c.name.c_str(), 1, 7, 0, 6, 1, 1), c.accepted == kit::kErrNone);
        }
        EXPECT_EQ(adError(), c.accepted) << adErrorStr(adError());
        EXPECT_NE(std::string(adErrorStr(adError())).find(c.says), std::string::npos)
            << adErrorStr(adError());
        EXPECT_EQ(names(), before);
        if (c.accepted != kit::kErrNone) {
            EXPECT_EQ(slurp(old), "precious");
        }
    }
    ::close(reader);
    adCloseFile(d);
}

}  // namespace
