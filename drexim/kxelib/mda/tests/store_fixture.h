#pragma once
// A started library, a private temporary directory for paging files, and models of the test
// dictionary.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kxelib/ddf/tests/test_dictionary.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda_int.h"
#include "kxelib/mpm/mpm.h"

// Where byte `within` of the block whose image starts at `at` lies in the paging file. An image
// leaves out the block's zero words, so a kept word's place depends on the words before it.
inline std::int64_t ImagePlace(DOF_HANDLE* file, std::int64_t at, std::size_t within) {
    MDA_MBLOCK head{};
    EXPECT_EQ(dof_ReadWrite(0, file, static_cast<std::int32_t>(kMBlockHdr), at, &head), 0);
    const std::size_t words = (head.size - kMBlockHdr) / 8, map_bytes = (words + 7) / 8;
    std::vector<unsigned char> map(map_bytes);
    EXPECT_EQ(dof_ReadWrite(0, file, static_cast<std::int32_t>(map_bytes),
                            at + static_cast<std::int64_t>(kMBlockHdr), map.data()),
              0);
    const std::size_t word = (within - kMBlockHdr) / 8;
    EXPECT_TRUE((map[word / 8] >> (word % 8)) & 1u) << "the word at " << within << " is zero";
    std::size_t before = 0;
    for (std::size_t i = 0; i < word; ++i) before += (map[i / 8] >> (i % 8)) & 1u;
    return at + static_cast<std::int64_t>(kMBlockHdr + map_bytes + 8 * before +
                                          (within - kMBlockHdr) % 8);
}

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kxestoreXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        tmp_ = pattern;
        ::setenv("KXELIB_TMP", tmp_.c_str(), 1);
        kxx_Initialize();
        mpm__Option |= MPM_NOCONSOLE | MPM_NOLOG;
    }
    void TearDown() override {
        kxx_Terminate();
        mpm__Option = 0;
        std::filesystem::remove_all(tmp_);
        ::unsetenv("KXELIB_TMP");
    }

    static MDA_MODEL_INFO Info(bool backptrs = false) {
        MDA_MODEL_INFO info{};
        mda_GetModelDefaults(0, &info);
        std::snprintf(info.name, sizeof info.name, "test");
        info.ddf = &tst::kDict;
        info.backptrs = backptrs ? 1 : 0;
        return info;
    }
    int NewModel(int options = 0, bool backptrs = false, int buffers = 0, int page = 0) {
        MDA_MODEL_INFO info = Info(backptrs);
        if (buffers > 0) info.page_buffers = buffers;
        if (page > 0) info.page_size = page;
        int model = 0;
        EXPECT_EQ(mda_AllocateModel(options, &info, &model), 0);
        return model;
    }
    // Files in the temporary directory (the paging files of paged models).
    std::size_t TempFiles() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tmp_)) ++n;
        return n;
    }
    static MDA_DIR_ENTRY* Entry(MDA_PTR ptr) { return mda__Entry(ptr); }
    // The entities that reference p, as its back pointers record them.
    static std::vector<MDA_PTR> Parents(MDA_PTR p) {
        std::int32_t n = 0;
        MDA_PTR* a = nullptr;
        EXPECT_EQ(mda_GetParents(0, p, &n, &a), 0);
        std::vector<MDA_PTR> out(a, a + n);
        std::free(a);
        return out;
    }
    static std::uint32_t Locks(MDA_PTR ptr) { return mda_LockCount(Entry(ptr)->status); }

    std::string tmp_;
};
