#include <iterator>
#include <map>
#include <random>

#include "paging_file_fixture.h"

namespace {
// The heap's free space as the allocation rules shape it, kept apart from the file's own lists:
// free stretches by header offset (header included), merged with their neighbours when freed;
// an allocation takes the first stretch in offset order that holds it, whole when no more than
// 144 bytes would be left, else its front.
class FreeSpace {
  public:
    std::int32_t Allocate(std::int32_t size, std::int32_t& end) {
        for (auto it = free_.begin(); it != free_.end(); ++it) {
            const auto [start, stop] = *it;
            const std::int32_t capacity = stop - start - kDofBlockHdr;
            if (capacity < size) continue;
            free_.erase(it);
            if (capacity - size <= kDofSplitSlack) {
                taken_[start + kDofBlockHdr] = capacity;
            } else {
                taken_[start + kDofBlockHdr] = size;
                free_[start + kDofBlockHdr + size] = stop;
            }
            return start + kDofBlockHdr;
        }
        taken_[end + kDofBlockHdr] = size;
        end += size + kDofBlockHdr;
        return end - size;
    }
    void Free(std::int32_t offset) {
        std::int32_t start = offset - kDofBlockHdr, stop = offset + taken_.at(offset);
        taken_.erase(offset);
        if (auto after = free_.find(stop); after != free_.end()) {
            stop = after->second;
            free_.erase(after);
        }
        if (auto before = free_.lower_bound(start); before != free_.begin()) {
            --before;
            if (before->second == start) start = before->first;
        }
        free_[start] = stop;
    }
    std::map<std::int32_t, std::int32_t> Blocks() const {  // offset -> capacity
        std::map<std::int32_t, std::int32_t> out;
        for (const auto& [start, stop] : free_) out[start] = stop - start - kDofBlockHdr;
        return out;
    }
    const std::map<std::int32_t, std::int32_t>& Taken() const { return taken_; }

  private:
    std::map<std::int32_t, std::int32_t> free_;   // header offset -> end
    std::map<std::int32_t, std::int32_t> taken_;  // data offset -> capacity
};
}  // namespace

// Thousands of allocations and frees of mixed sizes, as a model's entities are written, grow and
// are deleted: every block lands where first fit over the free space in offset order puts it,
// and the free blocks after each step are the merged free space, in offset order. Also with a
// few sizes only, so that a stretch's largest free block often has equals beside it.
TEST_F(PagingFile, FirstFitFollowsTheFreeSpaceInOffsetOrder) {
    const struct {
        const char* how;
        unsigned seed;
        bool few_sizes;
    } cases[] = {{"mixed sizes", 7, false}, {"few sizes", 11, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        if (file_ != nullptr) {
            ASSERT_EQ(dof_Close(0, file_), 0);
            file_ = nullptr;
        }
        Open(DOF_FREELISTS | DOF_TEMPORARY, 16, 4096);
        FreeSpace space;
        std::int32_t end = 0;
        std::mt19937 random(c.seed);
        for (int step = 0; step < 6000; ++step) {
            const auto& taken = space.Taken();
            if (!taken.empty() && random() % 5 < 2) {
                auto victim = taken.begin();
                std::advance(victim, random() % taken.size());
                const std::int32_t offset = victim->first;
                ASSERT_EQ(dof_FreeBlock(file_, offset), 0) << step;
                space.Free(offset);
            } else {
                // Mostly entity-sized blocks, now and then one far larger.
                constexpr std::int32_t kFew[] = {64, 64, 200, 416, 5000};
                const auto size =
                    static_cast<std::int32_t>(c.few_sizes ? kFew[random() % std::size(kFew)]
                                              : random() % 10 == 0 ? 20000 + random() % 50000
                                                                   : 24 + random() % 1200);
                const std::int32_t expected = space.Allocate(size, end);
                ASSERT_EQ(Alloc(size), expected) << step;
            }
            ASSERT_EQ(file_->end, end) << step;
            std::map<std::int32_t, std::int32_t> chain;
            for (std::int32_t s = General().free_head; s >= 0; s = General().slots[s].next) {
                ASSERT_TRUE(chain.empty() || General().slots[s].offset > chain.rbegin()->first)
                    << step;
                chain[General().slots[s].offset] = General().slots[s].capacity;
            }
            ASSERT_EQ(chain, space.Blocks()) << step;
            ASSERT_EQ(General().free_blocks, static_cast<std::int32_t>(chain.size())) << step;
            ExpectIndexFollowsChain();
            ASSERT_FALSE(HasFailure()) << step;
        }
    }
}

// Freeing a block that lies inside a free block is refused, whether it is that block's start or
// a place within it, and the free space stays as it was.
TEST_F(PagingFile, FreeingInsideAFreeBlockIsRefused) {
    Open(DOF_FREELISTS | DOF_TEMPORARY, 4, 4096);
    const std::int64_t a = Alloc(100), b = Alloc(300);
    Alloc(50);
    ASSERT_EQ(dof_FreeBlock(file_, b), 0);
    EXPECT_EQ(dof_FreeBlock(file_, b), DOF_BAD_OFFSET);
    ASSERT_EQ(dof_FreeBlock(file_, a), 0);  // merges with b's block
    EXPECT_EQ(dof_FreeBlock(file_, b), DOF_BAD_OFFSET);
    EXPECT_EQ(FreeBlocks(), (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 416}}));
    EXPECT_EQ(Alloc(400), a);  // the merged block is found and used whole
    EXPECT_TRUE(FreeBlocks().empty());
}

// Blocks at the end of a heap that has outgrown the index's first stretches many times over:
// they are merged and found by first fit, and a block that spans every stretch before them is
// merged and split.
TEST_F(PagingFile, FirstFitAtTheEndOfALargeHeap) {
    Open(DOF_FREELISTS | DOF_TEMPORARY, 4, 4096);
    constexpr std::int32_t kBig = 48 << 20;
    const std::int64_t a = Alloc(100), big = Alloc(kBig);
    const std::int64_t c = Alloc(1000), d = Alloc(1000), e = Alloc(1000);
    ASSERT_EQ(dof_FreeBlock(file_, c), 0);
    ASSERT_EQ(dof_FreeBlock(file_, e), 0);
    ASSERT_EQ(dof_FreeBlock(file_, d), 0);
    EXPECT_EQ(FreeBlocks(), (std::vector<std::pair<std::int64_t, std::int64_t>>{
                                {c - kDofBlockHdr, 3000 + 2 * kDofBlockHdr}}));
    ExpectIndexFollowsChain();
    EXPECT_EQ(Alloc(2000), c);
    ASSERT_EQ(dof_FreeBlock(file_, big), 0);
    ASSERT_EQ(dof_FreeBlock(file_, a), 0);
    ExpectIndexFollowsChain();
    EXPECT_EQ(Alloc(kBig - 100), a);
    EXPECT_EQ(Alloc(900), c + 2000 + kDofBlockHdr);  // the rest at the start is too small
    ExpectIndexFollowsChain();
    EXPECT_EQ(FreeBlocks(),
              (std::vector<std::pair<std::int64_t, std::int64_t>>{{a + kBig - 100, 200}}));
}
