// The cache directory: purges by file count and by usage ratio, least recently accessed first,
// and the tests, permissions and validation of cache files.
#include <fcntl.h>
#include <sys/stat.h>

#include <set>

#include "qdbfront/streams/cache_directory.h"
#include "qdbfront/streams/tests/fixture.h"

using namespace streamtest;

namespace {

// Each test fills dir with files of known access times, calls a routine and compares what is left.
// purge() drives orpcfr, whose two limits are entry counts when negative and percentages when
// positive; usage() replaces the file system's real fill level for the percentage form.
class CacheDirectory : public StreamDir {
protected:
    // The probe holds a pointer to this fixture, so it is dropped before the object goes away.
    void TearDown() override {
        qdb::streams::set_usage_probe(nullptr);
        StreamDir::TearDown();
    }
    // A file last accessed at the second given.
    void file(const std::string& name, long atime) {
        // Written first, since creating the file stamps it with the current time.
        write_file(dir / name, "x");
        const struct timespec t[2] = {{atime, 0}, {atime, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (dir / name).c_str(), t, 0), 0);
    }
    // A set, because directory order is unspecified; hidden entries and subdirectories are
    // included.
    std::set<std::string> names() const {
        std::set<std::string> s;
        for (const auto& e : fs::directory_iterator(dir)) s.insert(e.path().filename().string());
        return s;
    }
    // The directory's length goes in twice, by pointer and by value at the end. The 99 in ier
    // shows up in a test if the routine leaves it unset.
    int purge(int flush, int free) {
        const std::string d = dir.string();
        const int l = static_cast<int>(d.size());
        int ier = 99;
        orpcfr(&flush, &free, d.data(), &l, nullptr, &ier, d.size());
        return ier;
    }
    // The file system seen as used to the tenth of a percent given by f(files in the directory).
    void usage(std::function<int(int)> tenths) {
        // Each query counts the files anew, so the reading falls as the purge removes them. 855
        // tenths become the pair 1000 and 145, that is 85.5 % used.
        qdb::streams::set_usage_probe([this, tenths](const std::string& d) {
            EXPECT_EQ(d, dir.string() + "/");
            int files = 0;
            for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file() ? 1 : 0;
            const int t = tenths(files);
            // A negative number stands for a failing query and is passed on as an empty optional.
            if (t < 0) return std::optional<std::pair<std::uint64_t, std::uint64_t>>();
            return std::optional(std::pair<std::uint64_t, std::uint64_t>(1000, 1000 - t));
        });
    }
};

TEST_F(CacheDirectory, CountModeKeepsTheMostRecentlyAccessed) {
    struct Case {
        int files;
        std::size_t left;
    };
    // Limits -100 and -20 mean: purge on reaching 100 entries, down to 100 - 20 = 80. So 99 files
    // stay, 100 lose 20, and 150 lose 70, leaving F70 to F149.
    for (const Case c : {Case{99, 99}, Case{100, 80}, Case{150, 80}}) {
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        for (int k = 0; k < c.files; ++k) file("F" + std::to_string(k), 1000 + k);
        EXPECT_EQ(purge(-100, -20), 0) << c.files;
        const auto left = names();
        EXPECT_EQ(left.size(), c.left) << c.files;
        // The oldest are gone.
        for (int k = c.files - static_cast<int>(c.left); k < c.files; ++k)
            EXPECT_TRUE(left.count("F" + std::to_string(k))) << c.files << " " << k;
    }
}

TEST_F(CacheDirectory, HiddenEntriesCountButStay) {
    // Access second 1 makes the hidden files the oldest, so they would go first if they were
    // candidates.
    for (int k = 0; k < 3; ++k) file(".h" + std::to_string(k), 1);
    for (int k = 0; k < 8; ++k) file("F" + std::to_string(k), 100 + k);
    EXPECT_EQ(purge(-10, -4), 0);  // 11 entries: limit 10 reached, 8 candidates, 8 - 6 removed
    EXPECT_EQ(names(), (std::set<std::string>{".h0", ".h1", ".h2", "F2", "F3", "F4", "F5", "F6", "F7"}));
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string()[0] == 'F') fs::remove(e.path());
    EXPECT_EQ(purge(-1, -1), 0);  // only hidden files: nothing removed
    EXPECT_EQ(names().size(), 3u);
}

TEST_F(CacheDirectory, RatioModeAtAndAboveTheThreshold) {
    for (int k = 0; k < 4; ++k) file("F" + std::to_string(k), 100 + k);
    usage([](int) { return 855; });  // 85 %
    // The fraction does not count: 85.5 % is taken as 85, which is not above 85, so no file goes.
    EXPECT_EQ(purge(85, 80), 0);
    EXPECT_EQ(names().size(), 4u);
    usage([](int files) { return 805 + 10 * files; });  // 4 files: 84 %, then one point less per file
    EXPECT_EQ(purge(83, 82), 0);
    // 84 > 83: purge; 3 files 83, 2 files 82, 1 file 81 < 82: stop.
    EXPECT_EQ(names(), (std::set<std::string>{"F3"}));
}

TEST_F(CacheDirectory, RatioModeSkipsWhatCannotBeRemoved) {
    fs::create_directory(dir / "AOLD");
    // A directory with content yields neither to unlink nor to rmdir, and its access second 10
    // puts it ahead of the files in the purge order.
    write_file(dir / "AOLD" / "inside", "x");
    const struct timespec t[2] = {{10, 0}, {10, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "AOLD").c_str(), t, 0), 0);
    for (int k = 0; k < 10; ++k) file("F" + std::to_string(k), 100 + k);
    usage([](int files) { return 805 + 10 * files; });  // 10 files: 90 %
    // The stop value may lie above the threshold. 90 is over 85, so files go until the reading is
    // under 87: nine give 89, eight 88, seven 87, six 86. AOLD staying behind does not change the
    // result code.
    EXPECT_EQ(purge(85, 87), 0);
    EXPECT_EQ(names(), (std::set<std::string>{"AOLD", "F4", "F5", "F6", "F7", "F8", "F9"}));
}

TEST_F(CacheDirectory, FailingUsageQuery) {
    file("F0", 1);
    file("F1", 2);
    Capture out;
    usage([](int) { return -1; });
    EXPECT_EQ(purge(50, 40), 1);
    EXPECT_EQ(out.lines, std::vector<std::string>{"orpcfr : Error statvfs"});
    // A later query that fails stops the purge.
    int calls = 0;
    // The first reading of 99 % costs F0; the second query fails, so F1 survives and the result is
    // 1.
    usage([&calls](int) { return calls++ == 0 ? 990 : -1; });
    EXPECT_EQ(purge(50, 40), 1);
    EXPECT_EQ(names(), (std::set<std::string>{"F1"}));
    const std::string missing = (dir / "none").string();
    const int l = static_cast<int>(missing.size()), flush = -1, free = -1;
    int ier = 0;
    orpcfr(&flush, &free, missing.data(), &l, nullptr, &ier, missing.size());
    EXPECT_EQ(ier, 1);
    EXPECT_EQ(out.lines.back(), "orpcfr : error opendir");
}

TEST_F(CacheDirectory, FileTestsPermissionsAndValidation) {
    const std::string a = (dir / "a").string() + "   ";
    write_file(dir / "a", "x");
    int ier = 5;
    int l = static_cast<int>(a.size()) - 3;
    orgtfi(a.data(), &l, &ier, a.size());
    EXPECT_EQ(ier, 0);
    l += 2;  // the blanks within the length belong to the name
    orgtfi(a.data(), &l, &ier, a.size());
    EXPECT_EQ(ier, -1);
    l -= 2;
    // Widened to read and write for all that the file-creation mask allows.
    for (auto [mask, want] : {std::pair<mode_t, unsigned>{022, 0644}, {077, 0600}, {0, 0666}}) {
        ::chmod((dir / "a").c_str(), 0400);
        // The mask belongs to the whole process, so it is changed just around the call. 0666 less
        // mask 022 gives 0644, less 077 gives 0600.
        const mode_t old = ::umask(mask);
        orchmd(a.data(), &l, &ier, a.size());
        ::umask(old);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(static_cast<unsigned>(fs::status(dir / "a").permissions() & fs::perms::all), want) << mask;
    }
    // Validation renames the file by appending R, so the second call, under the old name, returns
    // -1.
    orvafi(a.data(), &l, &ier, a.size());
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(names(), std::set<std::string>{"aR"});
    orvafi(a.data(), &l, &ier, a.size());
    EXPECT_EQ(ier, -1);
    orchmd(a.data(), &l, &ier, a.size());
    EXPECT_EQ(ier, -1);
}

TEST_F(CacheDirectory, CountAndOldestRemoval) {
    const std::string d = dir.string();
    const int l = static_cast<int>(d.size());
    int n = 0, ier = 0, del = 2;
    ornbfi(d.data(), &l, &n, &ier, d.size());
    EXPECT_EQ(n, 0);
    EXPECT_EQ(ier, 0);
    ordefi(d.data(), &l, &del, &ier, d.size());
    EXPECT_NE(ier, 0);  // an empty directory
    file("F1", 300);
    file("F2", 100);
    file("F3", 200);
    file(".h", 1);
    ornbfi(d.data(), &l, &n, &ier, d.size());
    EXPECT_EQ(n, 4);
    del = 0;
    ordefi(d.data(), &l, &del, &ier, d.size());
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(names().size(), 4u);
    del = 2;
    // F2 at 100 and F3 at 200 go, F1 at 300 stays, and so does .h in spite of its access second 1,
    // although ornbfi counted it.
    ordefi(d.data(), &l, &del, &ier, d.size());
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(names(), (std::set<std::string>{".h", "F1"}));
    const std::string missing = d + "/none";
    const int lm = static_cast<int>(missing.size());
    // A missing directory gives a count of -2, distinct from the 0 of an empty one.
    ornbfi(missing.data(), &lm, &n, &ier, missing.size());
    EXPECT_EQ(n, -2);
    EXPECT_EQ(ier, 1);
}

}  // namespace
