#pragma once
// A started library, a private temporary directory for the file, and the file under test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kxelib/dof/dof_int.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mpm/mpm.h"

class PagingFile : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kxedofXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ::setenv("KXELIB_TMP", dir_.c_str(), 1);
        kxx_Initialize();
        mpm__Option |= MPM_NOCONSOLE | MPM_NOLOG;
    }
    void TearDown() override {
        if (file_ != nullptr) dof_Close(0, file_);
        kxx_Terminate();
        mpm__Option = 0;
        std::filesystem::remove_all(dir_);
    }
    void Open(int options = DOF_FREELISTS | DOF_TEMPORARY, int buffers = 0, int page = 0) {
        ASSERT_EQ(dof_Open(options, nullptr, buffers, page, &file_), 0);
    }
    std::int32_t Alloc(std::int32_t size) {
        std::int32_t at = -1;
        EXPECT_EQ(dof_AllocateBlock(file_, size, &at), 0);
        return at;
    }
    DOF_BLOCKHDR Header(std::int32_t offset) {
        DOF_BLOCKHDR h{};
        EXPECT_EQ(dof_ReadWrite(0, file_, kDofBlockHdr, offset - kDofBlockHdr, &h), 0);
        return h;
    }
    const DOF_FREELIST& General() const { return file_->lists[file_->last_list]; }
    std::vector<std::pair<std::int32_t, std::int32_t>> FreeBlocks() const {
        std::vector<std::pair<std::int32_t, std::int32_t>> out;
        for (std::int32_t s = General().free_head; s >= 0; s = General().slots[s].next)
            out.emplace_back(General().slots[s].offset, General().slots[s].capacity);
        return out;
    }
    std::string dir_;
    DOF_HANDLE* file_ = nullptr;
};
