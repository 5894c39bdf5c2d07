// A long field reported complete is on the disk under its name: the file's bytes are synced
// before its new name is given, and its folder after. The test binary stands between the driver
// and the system's fsync and rename and notes what they were called on.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/dbdriver/tests/driver_fixture.h"

namespace {
struct Event {
    char what;  // 'f' fsync of a file, 'd' fsync of a folder, 'r' rename
    std::string name;
};
bool noting = false;
std::vector<Event>& events() {
    static std::vector<Event> e;
    return e;
}
std::string fd_name(int fd) {
    char link[64], buf[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = ::readlink(link, buf, sizeof buf);
    return n > 0 ? std::string(buf, std::size_t(n)) : std::string();
}
}  // namespace

extern "C" int fsync(int fd) {
    static auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    if (noting) {
        struct stat st {};
        ::fstat(fd, &st);
        events().push_back({S_ISDIR(st.st_mode) ? 'd' : 'f', fd_name(fd)});
    }
    return real(fd);
}

// The driver gives names with renameat2, which refuses to replace what stands at the new name.
extern "C" int renameat2(int fromdir, const char* from, int todir, const char* to, unsigned flags) noexcept {
    static auto real =
        reinterpret_cast<int (*)(int, const char*, int, const char*, unsigned)>(::dlsym(RTLD_NEXT, "renameat2"));
    int rc = real(fromdir, from, todir, to, flags);
    if (noting && rc == 0) events().push_back({'r', to});
    return rc;
}

namespace qdbtest {
namespace {

namespace fs = std::filesystem;

TEST(LongFieldDurability, FileSyncedBeforeItsNameAndFolderAfter) {
    fs::path dir = fs::temp_directory_path() / ("qdbdrv_lfd_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    dir = fs::canonical(dir);
    ::setenv("VLK_LF_DIR", dir.c_str(), 1);
    const char* am = "DBLFAIX ";
    const char* op = "OPD               ";
    qdb::Dbca ca{};
    std::string data = "BIN PATH D1.NEW.model", target = "BIN PATH D1.model", rec = "model bytes";
    int l = int(data.size()), lt = int(target.size()), lr = int(rec.size());

    events().clear();
    noting = true;
    dbleiw(am, op, data.data(), &l, &ca, 8, 18, data.size());
    dbleow(am, op, &ca, 8, 18);
    dblewr(am, op, rec.data(), &lr, &ca, 8, 18, rec.size());
    dblecw(am, op, &ca, 8, 18);
    dblepw(am, op, &ca, 8, 18);
    ASSERT_EQ(ca.dbcod, 0);
    dblern(am, data.data(), &l, target.data(), &lt, &ca, 8, data.size(), target.size());
    noting = false;
    ASSERT_EQ(ca.dbcod, 0);

    // Close: the temporary file synced, renamed to its name, the folder synced; then the move.
    const std::string d = dir.string();
    ASSERT_EQ(events().size(), 5u);
    EXPECT_EQ(events()[0].what, 'f');
    EXPECT_EQ(fs::path(events()[0].name).parent_path(), dir);
    EXPECT_NE(events()[0].name, d + "/D1.NEW.model");  // still under its temporary name
    EXPECT_EQ(events()[1].what, 'r');
    EXPECT_EQ(events()[1].name, d + "/D1.NEW.model");
    EXPECT_EQ(events()[2].what, 'd');
    EXPECT_EQ(events()[2].name, d);
    EXPECT_EQ(events()[3].what, 'r');
    EXPECT_EQ(events()[3].name, d + "/D1.model");
    EXPECT_EQ(events()[4].what, 'd');
    EXPECT_EQ(events()[4].name, d);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

TEST(LongFieldDurability, FoldersMadeForALongFieldAreSyncedIntoTheirParents) {
    fs::path base = fs::temp_directory_path() / ("qdbdrv_lfm_" + std::to_string(::getpid()));
    fs::create_directories(base);
    base = fs::canonical(base);
    const fs::path store = base / "new" / "store";  // two folders still to be made
    ::setenv("VLK_LF_DIR", store.c_str(), 1);
    const char* am = "DBLFAIX ";
    const char* op = "OPM               ";
    qdb::Dbca ca{};
    std::string data = "BIN PATH M1.model", rec = "model bytes";
    int l = int(data.size()), lr = int(rec.size());

    events().clear();
    noting = true;
    dbleiw(am, op, data.data(), &l, &ca, 8, 18, data.size());
    dbleow(am, op, &ca, 8, 18);
    dblewr(am, op, rec.data(), &lr, &ca, 8, 18, rec.size());
    dblecw(am, op, &ca, 8, 18);
    dblepw(am, op, &ca, 8, 18);
    noting = false;
    ASSERT_EQ(ca.dbcod, 0);

    // The outer new folder into its parent, the inner one into the outer; then the file as usual.
    ASSERT_EQ(events().size(), 5u);
    EXPECT_EQ(events()[0].what, 'd');
    EXPECT_EQ(events()[0].name, base.string());
    EXPECT_EQ(events()[1].what, 'd');
    EXPECT_EQ(events()[1].name, (base / "new").string());
    EXPECT_EQ(events()[2].what, 'f');
    EXPECT_EQ(events()[3].what, 'r');
    EXPECT_EQ(events()[3].name, (store / "M1.model").string());
    EXPECT_EQ(events()[4].what, 'd');
    EXPECT_EQ(events()[4].name, store.string());
    std::error_code ec;
    fs::remove_all(base, ec);
}

}  // namespace
}  // namespace qdbtest
