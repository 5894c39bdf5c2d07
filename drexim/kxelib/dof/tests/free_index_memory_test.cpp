// The general free list's index takes memory as the heap grows: running out of it while a block
// is freed or split is reported as the paging file's memory error, and the index stays in step
// with the chain either way.
#include <cstdlib>
#include <new>

#include "paging_file_fixture.h"

namespace {
// Allocations fail from the armed one on, until disarmed.
int fail_after = -1;  // -1: never

void* Take(std::size_t n) {
    if (fail_after == 0) throw std::bad_alloc();
    if (fail_after > 0) --fail_after;
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}

// Runs a call with allocations failing from the `after`th on; a throw comes back as -2, so
// that nothing allocates while memory is refused.
template <class Call>
KXX_CODE Failing(int after, Call call) {
    fail_after = after;
    KXX_CODE rc = -2;
    try {
        rc = call();
    } catch (...) {
    }
    fail_after = -1;
    return rc;
}
}  // namespace

void* operator new(std::size_t n) { return Take(n); }
void* operator new[](std::size_t n) { return Take(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Take(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using FreeIndexMemory = PagingFile;

// A free that enters a new block, far enough out that the index must grow to cover it, fails
// with the memory error at each allocation it makes, leaving the block in use; once memory is
// back the same free succeeds.
TEST_F(FreeIndexMemory, OutOfMemoryWhileFreeingIsReportedAndLeavesTheIndexInStep) {
    Open(DOF_FREELISTS | DOF_TEMPORARY, 8, 4096);
    Alloc(100);
    Alloc(3 << 20);  // the next blocks lie past the stretches the index starts with
    const std::int64_t far = Alloc(200);
    Alloc(100);
    for (int after = 0;; ++after) {
        const KXX_CODE rc = Failing(after, [&] { return dof_FreeBlock(file_, far); });
        ExpectIndexFollowsChain();
        if (rc == 0) break;
        ASSERT_EQ(rc, DOF_MALLOC_ERR) << after;
        EXPECT_TRUE(FreeBlocks().empty()) << after;
    }
    EXPECT_EQ(FreeBlocks(), (std::vector<std::pair<std::int64_t, std::int64_t>>{
                                {far - kDofBlockHdr, 200}}));
}

// Frees that merge with their neighbours and allocations that split or take a free block whole
// take no memory for the index once it covers their stretch.
TEST_F(FreeIndexMemory, MergesAndSplitsTakeNoMemory) {
    Open(DOF_FREELISTS | DOF_TEMPORARY, 8, 4096);
    std::vector<std::int32_t> at;
    for (int i = 0; i < 6; ++i) at.push_back(Alloc(20000));  // across 16 KB stretches
    ASSERT_EQ(dof_FreeBlock(file_, at[0]), 0);
    ASSERT_EQ(dof_FreeBlock(file_, at[2]), 0);
    ASSERT_EQ(dof_FreeBlock(file_, at[4]), 0);
    std::int64_t got = -1;
    // Between two free blocks, then after one.
    EXPECT_EQ(Failing(0, [&] { return dof_FreeBlock(file_, at[1]); }), 0);
    EXPECT_EQ(Failing(0, [&] { return dof_FreeBlock(file_, at[5]); }), 0);
    ExpectIndexFollowsChain();
    EXPECT_EQ(Failing(0, [&] { return dof_AllocateBlock(file_, 1000, &got); }), 0);
    EXPECT_EQ(got, at[0]);
    ExpectIndexFollowsChain();
    EXPECT_EQ(Failing(0, [&] { return dof_AllocateBlock(file_, 58900 + kDofBlockHdr, &got); }), 0);
    EXPECT_EQ(got, at[0] + 1000 + kDofBlockHdr);
    ExpectIndexFollowsChain();
    EXPECT_EQ(FreeBlocks(), (std::vector<std::pair<std::int64_t, std::int64_t>>{
                                {at[4] - kDofBlockHdr, 40000 + kDofBlockHdr}}));
}

// A split whose rest lies past the stretches the index covers needs memory for it: without it
// the block is taken from the end of the heap instead, the free block left as it was.
TEST_F(FreeIndexMemory, SplitWithoutMemoryTakesTheBlockFromTheEnd) {
    Open(DOF_FREELISTS | DOF_TEMPORARY, 8, 4096);
    Alloc(1048000);  // the free block below starts in the last stretch first covered
    const std::int64_t y = Alloc(200000);
    Alloc(100);
    ASSERT_EQ(dof_FreeBlock(file_, y), 0);
    const std::int64_t end = file_->end;
    std::int64_t got = -1;
    EXPECT_EQ(Failing(0, [&] { return dof_AllocateBlock(file_, 150000, &got); }), 0);
    EXPECT_EQ(got, end + kDofBlockHdr);
    EXPECT_EQ(FreeBlocks(), (std::vector<std::pair<std::int64_t, std::int64_t>>{
                                {y - kDofBlockHdr, 200000}}));
    ExpectIndexFollowsChain();
    EXPECT_EQ(Alloc(150000), y);
    ExpectIndexFollowsChain();
}

// The room for pages read ahead is taken at the first read from the file: when memory is refused
// there, the page is read alone and comes back whole, and later reads take the stretch as usual.
TEST_F(FreeIndexMemory, PageReadWhileMemoryIsRefusedIsReadAlone) {
    Open(DOF_FREELISTS | DOF_TEMPORARY, 1, 4096);
    DOF_PAGE* page = nullptr;
    for (int p = 0; p < 4; ++p) {
        ASSERT_EQ(dof_GetPage(file_, p, &page), 0);
        page->memory[0] = static_cast<char>('A' + p);
        page->memory[4095] = static_cast<char>('a' + p);
        page->dirty = true;
    }
    const KXX_CODE rc = Failing(0, [&] { return dof_GetPage(file_, 1, &page); });
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(page->page, 1);
    EXPECT_EQ(page->memory[0], 'B');
    EXPECT_EQ(page->memory[4095], 'b');
    for (int p : {2, 3, 0}) {
        ASSERT_EQ(dof_GetPage(file_, p, &page), 0);
        EXPECT_EQ(page->memory[0], static_cast<char>('A' + p)) << p;
        EXPECT_EQ(page->memory[4095], static_cast<char>('a' + p)) << p;
    }
}

// A page taken while the table of the buffers' pages cannot grow to reach it is still found in
// its buffer afterwards: asked for again it is a hit there, with what was written to it, and no
// other buffer takes it.
TEST_F(FreeIndexMemory, PageBeyondATableThatCannotGrowIsFoundInItsBuffer) {
    Open(DOF_FREELISTS | DOF_TEMPORARY, 3, 4096);
    DOF_PAGE* page = nullptr;
    ASSERT_EQ(dof_GetPage(file_, 0, &page), 0);
    const KXX_CODE rc = Failing(0, [&] { return dof_GetPage(file_, 5, &page); });
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(page->page, 5);
    page->memory[9] = 'x';
    page->dirty = true;
    const std::int32_t hits = file_->stats.page_hits;
    for (int p : {0, 5}) ASSERT_EQ(dof_GetPage(file_, p, &page), 0);
    EXPECT_EQ(file_->stats.page_hits - hits, 2);
    EXPECT_EQ(page->memory[9], 'x');
    int holding = 0;
    for (const DOF_PAGE& b : file_->pages) holding += b.page == 5;
    EXPECT_EQ(holding, 1);
}
