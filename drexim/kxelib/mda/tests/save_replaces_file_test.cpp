#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kxelib/dof/tests/write_limit.h"
#include "store_fixture.h"

namespace {
std::string Contents(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SaveReplacesFile : public StoreTest {
  protected:
    // A memory-only model of `n` points tagged from `first`.
    int Points(int n, int first) {
        const int model = NewModel(MDA_MEMORY_ONLY);
        for (int i = 0; i < n; ++i) {
            void* e = nullptr;
            MDA_PTR p = 0;
            EXPECT_EQ(mda_AllocateEntity2(MDA_DEFAULTS, model, tst::kPoint, &e, &p), 0);
            static_cast<tst::Point*>(e)->tag = first + i;
            EXPECT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
            ptrs_.push_back(p);
        }
        return model;
    }
    // Names in the directory of the saved file other than the file itself.
    std::vector<std::string> Others(const std::string& dir, const std::string& file) const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path() != file) names.push_back(e.path().filename().string());
        return names;
    }
    std::vector<MDA_PTR> ptrs_;
};

// A save that cannot be written in full, at any point of the file, leaves the file it was to
// replace as it was, and nothing beside it.
TEST_F(SaveReplacesFile, FailedSaveLeavesThePreviousFileWhole) {
    const std::string dir = tmp_ + "/out";
    ASSERT_TRUE(std::filesystem::create_directory(dir));
    const std::string file = dir + "/model.sav";
    const int model = Points(40, 0);
    ASSERT_EQ(mda_SaveModel(0, file.c_str(), 1, &model), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const std::string before = Contents(file);
    ASSERT_GT(before.size(), 1000u);

    // Changed, so that a save that went through would write other bytes.
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, ptrs_[0], &e), 0);
    static_cast<tst::Point*>(e)->tag = 999;
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptrs_[0]), 0);

    for (const std::uint64_t bytes : std::initializer_list<std::uint64_t>{0, 1, 40, 600, before.size() - 1}) {
        SCOPED_TRACE(bytes);
        WriteLimit limit(bytes);
        EXPECT_NE(mda_SaveModel(MDA_SM_OVERWRITE, file.c_str(), 1, &model), 0);
        EXPECT_NE(mda_SaveEntities(MDA_SM_OVERWRITE, file.c_str(), 40, ptrs_.data()), 0);
        limit.Lift();
        EXPECT_EQ(Contents(file), before);
        EXPECT_EQ(Others(dir, file), std::vector<std::string>{});
    }

    // Once the file can be written, it is replaced whole and keeps its permissions.
    ASSERT_EQ(mda_SaveModel(MDA_SM_OVERWRITE, file.c_str(), 1, &model), 0);
    const std::string after = Contents(file);
    EXPECT_NE(after, before);
    EXPECT_NE(after.find("999"), std::string::npos);
    EXPECT_EQ(after.substr(after.size() - 12), "END_MODEL " + std::to_string(model) + "\n");
    EXPECT_EQ(Others(dir, file), std::vector<std::string>{});
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A save refused before anything is written (the file exists, the directory is missing) leaves
// no file behind.
TEST_F(SaveReplacesFile, RefusedSaveWritesNothing) {
    const int model = Points(3, 0);
    const std::string file = tmp_ + "/kept.sav";
    ASSERT_EQ(mda_SaveModel(0, file.c_str(), 1, &model), 0);
    const std::string before = Contents(file);
    const std::size_t files = TempFiles();
    EXPECT_EQ(mda_SaveModel(0, file.c_str(), 1, &model), MDA_FILE_EXISTS);
    EXPECT_EQ(mda_SaveModel(0, (tmp_ + "/none/x.sav").c_str(), 1, &model), MDA_OPEN_ERR);
    EXPECT_EQ(Contents(file), before);
    EXPECT_EQ(TempFiles(), files);
}

}  // namespace
