/*
 * Gives each test its own temporary directory and a started library, and removes both afterwards.
 * Tests call Open first, since the other helpers work through file_, and then compare the free
 * chain and its index with what they expect. A test that closes the file itself must set file_
 * back to null, or TearDown closes it again.
 */
#pragma once
// A started library, a private temporary directory for the file, and the file under test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kxelib/dof/dof_int.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mpm/mpm.h"

class PagingFile : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kxedofXXXXXX";
        // mkdtemp overwrites the X's in place, so the pattern must be a writable array.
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
    // Returns the offset of the data, just past the header, or -1 if the allocation fails without
    // setting it.
    std::int64_t Alloc(std::int32_t size) {
        std::int64_t at = -1;
        EXPECT_EQ(dof_AllocateBlock(file_, size, &at), 0);
        return at;
    }
    // The header lies directly before the data: for a block at 16 it is read from 0.
    DOF_BLOCKHDR Header(std::int64_t offset) {
        DOF_BLOCKHDR h{};
        EXPECT_EQ(dof_ReadWrite(0, file_, kDofBlockHdr, offset - kDofBlockHdr, &h), 0);
        return h;
    }
    const DOF_FREELIST& General() const { return file_->lists[file_->last_list]; }
    // Pairs of header offset and capacity, in chain order.
    std::vector<std::pair<std::int64_t, std::int64_t>> FreeBlocks() const {
        std::vector<std::pair<std::int64_t, std::int64_t>> out;
        for (std::int32_t s = General().free_head; s >= 0; s = General().slots[s].next)
            out.emplace_back(General().slots[s].offset, General().slots[s].capacity);
        return out;
    }
    // The index holds exactly the chain's blocks, and each stretch's largest capacity.
    void ExpectIndexFollowsChain() {
        const DOF_FREELIST& list = General();
        const DOF_FREEINDEX& x = list.index;
        std::map<std::int64_t, std::int32_t> chain;
        for (std::int32_t s = list.free_head; s >= 0; s = list.slots[s].next)
            chain[list.slots[s].offset] = s;
        EXPECT_EQ(x.by_offset, chain);
        const std::size_t leaves = x.largest.size() / 2;
        std::vector<std::int64_t> most(leaves, 0);
        for (const auto& [at, slot] : chain) {
            // A block counts only in the stretch where its header starts: offset 20016 >> 14 gives
            // stretch 1, however far the block reaches.
            const auto stretch = static_cast<std::size_t>(at) >> DOF_FREEINDEX::kStretchShift;
            ASSERT_LT(stretch, leaves);
            most[stretch] = std::max(most[stretch], list.slots[slot].capacity);
        }
        for (std::size_t s = 0; s < leaves; ++s) EXPECT_EQ(x.largest[leaves + s], most[s]) << s;
        // Node 1 is the root, and node n has children 2n and 2n + 1.
        for (std::size_t n = 1; n < leaves; ++n)
            EXPECT_EQ(x.largest[n], std::max(x.largest[2 * n], x.largest[2 * n + 1])) << n;
    }
    std::string dir_;
    DOF_HANDLE* file_ = nullptr;
};
