// A heap past 2 GB: offsets and merged free blocks wider than 32 bits. The file is made sparse
// beforehand and taken to hold its pages, so that nothing of its gigabytes is written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <limits>
#include <string>

#include "paging_file_fixture.h"

namespace {
using Blocks = std::vector<std::pair<std::int64_t, std::int64_t>>;
constexpr std::int64_t kGiB = std::int64_t{1} << 30;
constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max() - 2 * kDofBlockHdr;

class LargeHeap : public PagingFile {
  protected:
    // Skipped where the file system cannot hold a file this large without writing it.
    void OpenSparse(std::int64_t bytes) {
        const std::string name = dir_ + "/large.dof";
        const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        struct stat st {};
        const bool sparse = ::ftruncate(fd, std::int64_t{1} << 20) == 0 && ::fstat(fd, &st) == 0 &&
                            st.st_blocks == 0 && ::ftruncate(fd, bytes) == 0;
        ::close(fd);
        if (!sparse) GTEST_SKIP() << "no sparse file of " << bytes << " bytes in " << dir_;
        ASSERT_EQ(dof_Open(DOF_FREELISTS | DOF_READWRITE, name.c_str(), 4, 4096, &file_), 0);
        ASSERT_EQ(file_->end, bytes);
        // An empty heap over pages that are in the file already.
        file_->end = 0;
    }
};

TEST_F(LargeHeap, BlocksPastTwoGigabytesAreAddressedAndMergedWhole) {
    ASSERT_NO_FATAL_FAILURE(OpenSparse(6 * kGiB));
    if (IsSkipped()) return;
    const std::int64_t a = Alloc(kLargest), b = Alloc(kLargest), c = Alloc(100);
    EXPECT_EQ(a, 16);
    EXPECT_EQ(b, a + kLargest + 16);
    EXPECT_EQ(c, b + kLargest + 16);
    ASSERT_GT(c, 3 * kGiB);
    EXPECT_EQ(file_->end, c + 100);
    EXPECT_EQ(Header(c).requested, 100);
    std::int32_t size = 0;
    ASSERT_EQ(dof_GetBlockSize(file_, b, &size), 0);
    EXPECT_EQ(size, kLargest);
    // A block past 4 GB is freed at its place and taken whole again by first fit.
    Alloc(100);
    ASSERT_EQ(dof_FreeBlock(file_, c), 0);
    EXPECT_EQ(FreeBlocks(), (Blocks{{c - 16, 100}}));
    EXPECT_EQ(Alloc(60), c);
    EXPECT_EQ(Header(c).capacity, 100);
    EXPECT_EQ(FreeBlocks(), Blocks{});

    // Across the page boundary at 5 GB, through the buffers and back from the file.
    char text[] = "across the page";
    const std::int64_t at = 5 * kGiB - 5;
    ASSERT_GT(at, c + 100);
    ASSERT_EQ(dof_ReadWrite(1, file_, sizeof text, at, text), 0);
    for (int p = 0; p < 8; ++p) {  // the four buffers taken by other pages
        char scratch[8];
        ASSERT_EQ(dof_ReadWrite(0, file_, sizeof scratch, p * std::int64_t{4096} * 1000, scratch), 0);
    }
    char back[sizeof text] = {};
    ASSERT_EQ(dof_ReadWrite(0, file_, sizeof back, at, back), 0);
    EXPECT_STREQ(back, text);

    // Two free neighbours of 2 GB each make one free block of more than 4 GB.
    ASSERT_EQ(dof_FreeBlock(file_, a), 0);
    ASSERT_EQ(dof_FreeBlock(file_, b), 0);
    EXPECT_EQ(FreeBlocks(), (Blocks{{0, 2 * std::int64_t{kLargest} + 16}}));
    ExpectIndexFollowsChain();
    // First fit splits it: the largest block and then a small one come from its front.
    EXPECT_EQ(Alloc(kLargest), 16);
    EXPECT_EQ(Alloc(1000), 16 + kLargest + 16);
    EXPECT_EQ(FreeBlocks(), (Blocks{{std::int64_t{kLargest} + 1032, std::int64_t{kLargest} - 1016}}));
    ExpectIndexFollowsChain();
}

// A free block wider than 32 bits that a request nearly fills: its header cannot state the
// whole capacity, so the block is split, and what is handed out can be freed again.
TEST_F(LargeHeap, NearlyFilledFreeBlockWiderThanItsHeaderIsSplit) {
    ASSERT_NO_FATAL_FAILURE(OpenSparse(3 * kGiB));
    if (IsSkipped()) return;
    const std::int64_t a = Alloc(kLargest), b = Alloc(100);
    Alloc(100);  // keeps the free block from the end of the heap
    ASSERT_EQ(dof_FreeBlock(file_, a), 0);
    ASSERT_EQ(dof_FreeBlock(file_, b), 0);
    const std::int64_t wide = std::int64_t{kLargest} + 100 + 16;
    ASSERT_EQ(FreeBlocks(), (Blocks{{0, wide}}));
    ASSERT_GT(wide, std::numeric_limits<std::int32_t>::max());

    EXPECT_EQ(Alloc(kLargest), 16);
    EXPECT_EQ(Header(16).capacity, kLargest);
    EXPECT_EQ(FreeBlocks(), (Blocks{{std::int64_t{kLargest} + 16, wide - kLargest - 16}}));
    ExpectIndexFollowsChain();
    ASSERT_EQ(dof_FreeBlock(file_, 16), 0);
    EXPECT_EQ(FreeBlocks(), (Blocks{{0, wide}}));
}

// An existing file with more pages than page numbers reach: the pages it begins with are read.
TEST_F(LargeHeap, FileWithMorePagesThanNumbersReadsItsFirstPages) {
    const std::string name = dir_ + "/pages.dof";
    const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    const bool made = ::pwrite(fd, "x", 1, 100) == 1 &&
                      ::ftruncate(fd, (std::int64_t{1} << 31) + 4096) == 0;
    ::close(fd);
    if (!made) GTEST_SKIP() << "no sparse file of 2 GB in " << dir_;
    ASSERT_EQ(dof_Open(DOF_READONLY, name.c_str(), 4, 1, &file_), 0);
    char c = 0;
    ASSERT_EQ(dof_ReadWrite(0, file_, 1, 100, &c), 0);
    EXPECT_EQ(c, 'x');
}

// A request whose last byte lies on the page past the last page number is refused whole: nothing
// is written, and the file keeps its size.
TEST_F(LargeHeap, RequestOntoThePagePastTheLastNumberIsRefused) {
    constexpr std::int64_t kPages = std::numeric_limits<std::int32_t>::max();
    const std::string name = dir_ + "/top.dof";
    const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    const bool made = ::ftruncate(fd, 2 * kPages) == 0;
    ::close(fd);
    if (!made) GTEST_SKIP() << "no sparse file of 4 GB in " << dir_;
    ASSERT_EQ(dof_Open(DOF_READWRITE, name.c_str(), 4, 2, &file_), 0);
    ASSERT_EQ(file_->page_count, kPages);
    file_->indexed = false;  // no table of holders by page number for pages this far out
    char bytes[3] = {'a', 'b', 'c'};
    EXPECT_EQ(dof_ReadWrite(1, file_, 2, 2 * kPages - 2, bytes), 0);  // the last page
    EXPECT_EQ(dof_ReadWrite(1, file_, 2, 2 * kPages - 1, bytes), DOF_BAD_OFFSET);
    EXPECT_EQ(dof_ReadWrite(0, file_, 3, 2 * kPages - 2, bytes), DOF_BAD_OFFSET);
    EXPECT_EQ(file_->page_count, kPages);
    ASSERT_EQ(dof_Close(0, file_), 0);
    file_ = nullptr;
    EXPECT_EQ(std::filesystem::file_size(name), static_cast<std::uintmax_t>(2 * kPages));
}

TEST_F(LargeHeap, BlockLargerThanItsHeaderCanStateIsRefused) {
    Open();
    std::int64_t at = -1;
    EXPECT_EQ(dof_AllocateBlock(file_, kLargest + 1, &at), DOF_BAD_SIZE);
    EXPECT_EQ(dof_AllocateBlock(file_, std::numeric_limits<std::int32_t>::max(), &at), DOF_BAD_SIZE);
    EXPECT_EQ(file_->end, 0);
}
}  // namespace
