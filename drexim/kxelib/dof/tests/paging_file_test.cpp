#include <random>
#include <set>

#include "paging_file_fixture.h"

namespace {
using Blocks = std::vector<std::pair<std::int64_t, std::int64_t>>;
}  // namespace

TEST_F(PagingFile, BlocksFollowEachOtherWithTheirHeaders) {
    Open();
    EXPECT_EQ(Alloc(100), 16);
    EXPECT_EQ(file_->end, 116);
    EXPECT_EQ(Alloc(50), 132);
    const DOF_BLOCKHDR h = Header(16);
    EXPECT_EQ(h.requested, 100);
    EXPECT_EQ(h.capacity, 100);
    EXPECT_EQ(h.list, 1);
    EXPECT_EQ(h.zero, 0);
}

TEST_F(PagingFile, FreedBlockIsReusedWholeOrSplit) {
    Open();
    const std::int64_t first = Alloc(100);
    Alloc(50);
    ASSERT_EQ(dof_FreeBlock(file_, first), 0);
    EXPECT_EQ(Alloc(60), 16);
    EXPECT_EQ(Header(16).requested, 60);
    EXPECT_EQ(Header(16).capacity, 100);
    EXPECT_EQ(General().free_blocks, 0);
    std::int32_t size = 0;
    ASSERT_EQ(dof_GetBlockSize(file_, 16, &size), 0);
    EXPECT_EQ(size, 60);

    const std::int64_t big = Alloc(400);
    Alloc(8);  // keeps the big block from touching the end
    ASSERT_EQ(dof_FreeBlock(file_, big), 0);
    EXPECT_EQ(Alloc(100), big);
    EXPECT_EQ(Header(big).capacity, 100);
    EXPECT_EQ(FreeBlocks(), (Blocks{{big + 100, 284}}));
}

TEST_F(PagingFile, NeighbouringFreeBlocksMerge) {
    Open();
    const std::int64_t a = Alloc(100), b = Alloc(100), c = Alloc(100);
    Alloc(10);
    ASSERT_EQ(dof_FreeBlock(file_, a), 0);
    ASSERT_EQ(dof_FreeBlock(file_, c), 0);
    EXPECT_EQ(FreeBlocks(), (Blocks{{a - 16, 100}, {c - 16, 100}}));
    ASSERT_EQ(dof_FreeBlock(file_, b), 0);
    EXPECT_EQ(FreeBlocks(), (Blocks{{a - 16, 332}}));
    EXPECT_EQ(General().free_blocks, 1);
    EXPECT_EQ(dof_FreeBlock(file_, b), DOF_BAD_OFFSET);  // already free
}

TEST_F(PagingFile, BadSizesAndOffsetsAreRefused) {
    Open();
    std::int64_t at = 0;
    EXPECT_EQ(dof_AllocateBlock(file_, 0, &at), DOF_BAD_SIZE);
    EXPECT_EQ(mpm__LastError, DOF_BAD_SIZE);
    Alloc(20);
    EXPECT_EQ(dof_FreeBlock(file_, file_->end), DOF_BAD_OFFSET);
    EXPECT_EQ(dof_FreeBlock(file_, 4), DOF_BAD_OFFSET);
}

// A block's size is what its reader reads: a header whose sizes do not describe a block inside
// the heap is refused.
TEST_F(PagingFile, BlockSizeOfADamagedHeaderIsRefused) {
    Open();
    const std::int64_t a = Alloc(100), b = Alloc(40);
    DOF_BLOCKHDR saved{};
    ASSERT_EQ(dof_ReadWrite(0, file_, kDofBlockHdr, a - kDofBlockHdr, &saved), 0);
    ASSERT_EQ(saved.requested, 100);
    ASSERT_EQ(saved.capacity, 100);
    struct Case {
        const char* name;
        std::int32_t requested, capacity, list;
    };
    const Case cases[] = {
        {"requested past the capacity", 101, 100, saved.list},
        {"requested negative", -1, 100, saved.list},
        {"capacity past the heap", 100, 0x4000000, saved.list},
        {"both past the heap", 0x4000000, 0x4000000, saved.list},
        {"capacity nothing", 0, 0, saved.list},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DOF_BLOCKHDR damaged{c.requested, c.capacity, c.list, 0};
        ASSERT_EQ(dof_ReadWrite(1, file_, kDofBlockHdr, a - kDofBlockHdr, &damaged), 0);
        std::int32_t size = -7;
        EXPECT_EQ(dof_GetBlockSize(file_, a, &size), DOF_BAD_OFFSET);
        EXPECT_EQ(size, -7);
    }
    ASSERT_EQ(dof_ReadWrite(1, file_, kDofBlockHdr, a - kDofBlockHdr, &saved), 0);
    std::int32_t size = 0;
    EXPECT_EQ(dof_GetBlockSize(file_, a, &size), 0);
    EXPECT_EQ(size, 100);
    EXPECT_EQ(dof_GetBlockSize(file_, b, &size), 0);
    EXPECT_EQ(size, 40);
}

TEST_F(PagingFile, ReadsAndWritesCrossPages) {
    Open(DOF_FREELISTS | DOF_TEMPORARY, 2, 4096);
    char out[20], in[20] = {};
    for (int i = 0; i < 20; ++i) out[i] = static_cast<char>('a' + i);
    ASSERT_EQ(dof_ReadWrite(1, file_, 20, 4090, out), 0);
    EXPECT_EQ(file_->stats.page_requests, 2);
    ASSERT_EQ(dof_ReadWrite(0, file_, 20, 4090, in), 0);
    EXPECT_EQ(std::string(in, 20), std::string(out, 20));
    EXPECT_EQ(file_->page_count, 2);
}

// Every request counts once, as a read or a write, and each page it reaches once as a page
// request (a hit when a buffer holds the page), wherever it lies: in the page of the buffer given
// last, across its end, in another buffer's page or beyond the file; a refused request or one of
// no bytes reaches no page. Pages of a size that is no power of two.
TEST_F(PagingFile, EachRequestAndEachPageItReachesCountOnce) {
    struct Case {
        const char* what;
        int write;
        std::int32_t count;
        std::int32_t offset;
        KXX_CODE rc;
        std::int32_t pages;
        std::int32_t hits;
    };
    // Pages 0 to 2 in buffers, the one of page 1 given last.
    const Case cases[] = {
        {"a header in the page given last", 0, 16, 1100, 0, 1, 1},
        {"a block ending at that page's end", 1, 32, 1968, 0, 1, 1},
        {"the whole page", 0, 1000, 1000, 0, 1, 1},
        {"a block one byte past that page's end", 1, 33, 1968, 0, 2, 2},
        {"the next page's first bytes", 1, 16, 2000, 0, 1, 1},
        {"a page held by another buffer", 0, 16, 100, 0, 1, 1},
        {"a page beyond the file", 1, 16, 5500, 0, 1, 0},
        {"no bytes", 1, 0, 1100, 0, 0, 0},
        {"a negative offset", 0, 16, -16, DOF_BAD_OFFSET, 0, 0},
        {"a negative count", 1, -1, 1100, DOF_BAD_OFFSET, 0, 0},
    };
    std::vector<unsigned char> image(3000);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<unsigned char>(i * 7 + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(DOF_FREELISTS | DOF_TEMPORARY, 4, 1000);
        ASSERT_EQ(dof_ReadWrite(1, file_, 3000, 0, image.data()), 0);
        unsigned char one = 0;
        ASSERT_EQ(dof_ReadWrite(0, file_, 1, 1500, &one), 0);
        ASSERT_EQ(file_->pages[static_cast<std::size_t>(file_->last)].page, 1);
        for (DOF_PAGE& b : file_->pages) {  // clean, so that a write must mark its page
            if (b.page >= 0) {
                ASSERT_EQ(dof_FlushPage(file_, &b), 0);
            }
        }
        const DOF_COUNTERS before = file_->stats;
        const std::int64_t clock = file_->clock;
        std::vector<unsigned char> data(1000, 0xEE);
        EXPECT_EQ(dof_ReadWrite(c.write, file_, c.count, c.offset, data.data()), c.rc);
        EXPECT_EQ(file_->stats.read_requests - before.read_requests, c.write ? 0 : 1);
        EXPECT_EQ(file_->stats.write_requests - before.write_requests, c.write ? 1 : 0);
        EXPECT_EQ(file_->stats.page_requests - before.page_requests, c.pages);
        EXPECT_EQ(file_->stats.page_hits - before.page_hits, c.hits);
        EXPECT_EQ(file_->clock - clock, c.pages);
        if (c.rc == 0 && c.count > 0) {
            const auto n = static_cast<std::size_t>(c.count);
            std::vector<unsigned char> back(n);
            ASSERT_EQ(dof_ReadWrite(0, file_, c.count, c.offset, back.data()), 0);
            if (c.write) {
                EXPECT_EQ(back, std::vector<unsigned char>(n, 0xEE));
                // Written back when other pages take the buffers, and read again from the file.
                auto held = [&] {
                    return std::any_of(file_->pages.begin(), file_->pages.end(), [&](const DOF_PAGE& b) {
                        return b.page >= 0 && b.page * 1000 < c.offset + c.count &&
                               c.offset < (b.page + 1) * 1000;
                    });
                };
                for (std::int32_t p = 10; p < 200 && held(); ++p)
                    ASSERT_EQ(dof_ReadWrite(0, file_, 1, p * 1000, &one), 0);
                ASSERT_FALSE(held());
                const std::int32_t read = file_->stats.pages_read;
                std::fill(back.begin(), back.end(), 0);
                ASSERT_EQ(dof_ReadWrite(0, file_, c.count, c.offset, back.data()), 0);
                EXPECT_GT(file_->stats.pages_read, read);
                EXPECT_EQ(back, std::vector<unsigned char>(n, 0xEE));
            } else {
                EXPECT_TRUE(std::equal(back.begin(), back.end(), data.begin()));
                EXPECT_TRUE(std::equal(back.begin(), back.end(),
                                       image.begin() + static_cast<std::ptrdiff_t>(c.offset)));
            }
        }
        ASSERT_EQ(dof_Close(0, file_), 0);
        file_ = nullptr;
        mpm_ClearError();
    }
}

// A write to a read-only file is refused, also within the page of the buffer given last: counted
// as a write request, reaching no page, the page as it was.
TEST_F(PagingFile, WriteToAReadOnlyFileIsRefusedInThePageGivenLast) {
    const std::string name = dir_ + "/kept";
    ASSERT_EQ(dof_Open(0, name.c_str(), 2, 1000, &file_), 0);
    std::vector<unsigned char> image(2000, 0x11);
    ASSERT_EQ(dof_ReadWrite(1, file_, 2000, 0, image.data()), 0);
    ASSERT_EQ(dof_Close(0, file_), 0);
    ASSERT_EQ(dof_Open(DOF_READONLY, name.c_str(), 2, 1000, &file_), 0);
    unsigned char data[16] = {};
    ASSERT_EQ(dof_ReadWrite(0, file_, 16, 1100, data), 0);
    const DOF_COUNTERS before = file_->stats;
    unsigned char mine[16] = {0x22};
    EXPECT_EQ(dof_ReadWrite(1, file_, 16, 1100, mine), DOF_WRITE_ERR);
    EXPECT_EQ(file_->stats.write_requests, before.write_requests + 1);
    EXPECT_EQ(file_->stats.page_requests, before.page_requests);
    const DOF_PAGE& held = file_->pages[static_cast<std::size_t>(file_->last)];
    EXPECT_EQ(held.page, 1);
    EXPECT_FALSE(held.dirty);
    EXPECT_EQ(held.memory[100], 0x11);
    mpm_ClearError();
}

TEST_F(PagingFile, RequestingABeyondPageExtendsWithZeros) {
    Open();
    DOF_PAGE* page = nullptr;
    ASSERT_EQ(dof_GetPage(file_, 5, &page), 0);
    EXPECT_EQ(file_->page_count, 6);
    EXPECT_EQ(file_->stats.pages_written, 6);
    EXPECT_EQ(page->page, 5);
}

// A kept file grows by the pages asked for and no more: its size is what others read.
TEST_F(PagingFile, KeptFileGrowsByThePagesAskedFor) {
    const std::string name = dir_ + "/kept";
    ASSERT_EQ(dof_Open(DOF_FREELISTS, name.c_str(), 2, 4096, &file_), 0);
    DOF_PAGE* page = nullptr;
    ASSERT_EQ(dof_GetPage(file_, 2, &page), 0);
    EXPECT_EQ(std::filesystem::file_size(name), 3u * 4096);
    EXPECT_EQ(file_->stats.pages_written, 3);
}

TEST_F(PagingFile, TheLeastAgedLongestIdleBufferIsEvicted) {
    Open(DOF_FREELISTS | DOF_TEMPORARY, 2, 4096);
    DOF_PAGE* page = nullptr;
    for (int p : {0, 1, 0}) ASSERT_EQ(dof_GetPage(file_, p, &page), 0);
    ASSERT_EQ(dof_GetPage(file_, 2, &page), 0);
    std::vector<int> held;
    for (const DOF_PAGE& b : file_->pages) held.push_back(b.page);
    EXPECT_EQ(held, (std::vector<int>{0, 2}));
}

// With one buffer, a page asked for again is a hit in it; once another page has taken the buffer,
// the first is read back from the file with what was written to it.
TEST_F(PagingFile, PageAskedForAgainIsAHitUntilAnotherTakesItsBuffer) {
    Open(DOF_FREELISTS | DOF_TEMPORARY, 1, 4096);
    DOF_PAGE* page = nullptr;
    ASSERT_EQ(dof_GetPage(file_, 0, &page), 0);
    page->memory[7] = 'a';
    page->dirty = true;
    DOF_PAGE* again = nullptr;
    ASSERT_EQ(dof_GetPage(file_, 0, &again), 0);
    EXPECT_EQ(again, page);
    EXPECT_EQ(file_->stats.page_hits, 1);
    ASSERT_EQ(dof_GetPage(file_, 1, &page), 0);
    EXPECT_EQ(page->memory[7], 0);
    ASSERT_EQ(dof_GetPage(file_, 0, &page), 0);
    EXPECT_EQ(page->page, 0);
    EXPECT_EQ(page->memory[7], 'a');
    EXPECT_EQ(file_->stats.page_hits, 1);
    EXPECT_EQ(file_->stats.pages_read, 1);
}

// Pages read back in runs, through one buffer so that each is read from the file: every page
// comes back with what was last written to it, also a page written again after the pages past
// it were read, and each counts as a page read, as a page read alone did.
TEST_F(PagingFile, PagesReadBackInRunsKeepWhatWasLastWritten) {
    Open(DOF_FREELISTS | DOF_TEMPORARY, 1, 4096);
    constexpr int kPages = 40;
    DOF_PAGE* page = nullptr;
    auto mark = [&](int p, char c) {
        ASSERT_EQ(dof_GetPage(file_, p, &page), 0);
        page->memory[0] = c;
        page->memory[4095] = static_cast<char>(c + 1);
        page->dirty = true;
    };
    for (int p = 0; p < kPages; ++p) mark(p, static_cast<char>('A' + p));
    std::vector<char> want(kPages);
    for (int p = 0; p < kPages; ++p) want[p] = static_cast<char>('A' + p);
    const struct {
        std::vector<int> reads;  // pages read in turn, each from the file
        int rewritten;           // page written again after the reads, -1 for none
    } rounds[] = {
        {{0, 1, 2, 3}, 2},       // written again inside the stretch read
        {{1, 2, 3, 4, 5}, 30},   // outside it
        {{39, 38, 20, 21}, 21},  // the last page, runs going back, a jump
        {{15, 16, 17, 18}, -1},  // across the end of a stretch
    };
    for (const auto& round : rounds) {
        for (int p : round.reads) {
            const std::int32_t read = file_->stats.pages_read;
            ASSERT_EQ(dof_GetPage(file_, p, &page), 0);
            EXPECT_EQ(page->page, p);
            EXPECT_EQ(page->memory[0], want[p]) << p;
            EXPECT_EQ(page->memory[4095], static_cast<char>(want[p] + 1)) << p;
            EXPECT_EQ(file_->stats.pages_read, read + 1) << p;
        }
        if (round.rewritten >= 0) {
            want[round.rewritten] = static_cast<char>('a' + round.rewritten % 26);
            mark(round.rewritten, want[round.rewritten]);
        }
    }
    for (int p = 0; p < kPages; ++p) {
        ASSERT_EQ(dof_GetPage(file_, p, &page), 0);
        EXPECT_EQ(page->memory[0], want[p]) << p;
    }
}

// A dirty page evicted from a temporary file goes to disk with the dirty pages after it, and
// their own write backs then count as before: a page changed after it went to disk, through a
// write or through the memory of a page asked for, is written again, and every page reads back
// with what was last put in it, from the file and as the file itself holds it.
TEST_F(PagingFile, PagesWrittenBackTogetherKeepWhatWasLastPutInThem) {
    const struct {
        const char* how;
        bool through_page;  // changed through the memory of a page asked for
    } cases[] = {{"write", false}, {"page memory", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Open(DOF_FREELISTS | DOF_TEMPORARY, 4, 4096);
        auto put = [&](int p, char v) {
            ASSERT_EQ(dof_ReadWrite(1, file_, 1, p * 4096 + 100, &v), 0);
        };
        for (int p = 0; p < 4; ++p) put(p, static_cast<char>('A' + p));
        DOF_PAGE* page = nullptr;
        ASSERT_EQ(dof_GetPage(file_, 4, &page), 0);  // evicts page 0, pages 1-3 go with it
        // Each page of the file counts once as a zero page, and each dirty page evicted once.
        EXPECT_EQ(file_->stats.pages_written, file_->page_count + 1);
        if (c.through_page) {
            ASSERT_EQ(dof_GetPage(file_, 2, &page), 0);
            page->memory[100] = 'x';
            page->dirty = true;
        } else {
            put(2, 'x');
        }
        for (int p = 5; p < 24; ++p) ASSERT_EQ(dof_GetPage(file_, p, &page), 0);
        for (const DOF_PAGE& b : file_->pages) ASSERT_GE(b.page, 4);
        EXPECT_EQ(file_->stats.pages_written, file_->page_count + 4);
        const char want[] = {'A', 'B', 'x', 'D'};
        for (int p = 0; p < 4; ++p) {
            char disk = 0, back = 0;
            ASSERT_EQ(::pread(file_->fd, &disk, 1, p * 4096 + 100), 1);
            EXPECT_EQ(disk, want[p]) << p;
            ASSERT_EQ(dof_ReadWrite(0, file_, 1, p * 4096 + 100, &back), 0);
            EXPECT_EQ(back, want[p]) << p;
        }
        ASSERT_EQ(dof_Close(0, file_), 0);
        file_ = nullptr;
    }
}

// Pages read ahead, then changed and written back together, read back as they were written.
TEST_F(PagingFile, PagesReadAheadFollowThePagesWrittenBackTogether) {
    Open(DOF_FREELISTS | DOF_TEMPORARY, 4, 4096);
    auto put = [&](int p, char v) { ASSERT_EQ(dof_ReadWrite(1, file_, 1, p * 4096 + 7, &v), 0); };
    auto get = [&](int p) {
        char v = 0;
        EXPECT_EQ(dof_ReadWrite(0, file_, 1, p * 4096 + 7, &v), 0);
        return v;
    };
    for (int p = 0; p < 20; ++p) put(p, 'a');
    EXPECT_EQ(get(0), 'a');  // pages 0-15 read ahead
    for (int p = 1; p < 5; ++p) put(p, 'b');
    for (int p = 5; p < 10; ++p) get(p);  // from the stretch; pages 1-4 go back together
    for (int p = 0; p < 6; ++p) EXPECT_EQ(get(p), p >= 1 && p < 5 ? 'b' : 'a') << p;
}

// Pages given from the stretch read ahead leave it: each buffer's memory and each page of the
// stretch stay apart, and a page given, changed and written back reads back as written.
TEST_F(PagingFile, PagesGivenFromTheStretchKeepTheirMemoriesApart) {
    Open(DOF_FREELISTS | DOF_TEMPORARY, 3, 4096);
    auto put = [&](int p, char v) { ASSERT_EQ(dof_ReadWrite(1, file_, 1, p * 4096 + 9, &v), 0); };
    auto get = [&](int p) {
        char v = 0;
        EXPECT_EQ(dof_ReadWrite(0, file_, 1, p * 4096 + 9, &v), 0);
        return v;
    };
    auto apart = [&] {
        std::set<const unsigned char*> seen;
        for (const DOF_PAGE& b : file_->pages) seen.insert(b.memory);
        for (const unsigned char* slot : file_->ahead_slots) seen.insert(slot);
        return seen.size() == file_->pages.size() + file_->ahead_slots.size();
    };
    for (int p = 0; p < 20; ++p) put(p, static_cast<char>('a' + p));
    const struct {
        int page;
        char put;  // 0: read only
    } steps[] = {{0, 0}, {1, 'X'}, {2, 0}, {3, 0}, {1, 0}, {4, 'Y'}, {5, 0}, {6, 0}, {4, 0}, {7, 0}};
    char want[20];
    for (int p = 0; p < 20; ++p) want[p] = static_cast<char>('a' + p);
    for (const auto& s : steps) {
        if (s.put != 0) {
            put(s.page, s.put);
            want[s.page] = s.put;
        }
        EXPECT_EQ(get(s.page), want[s.page]) << s.page;
        EXPECT_TRUE(apart()) << s.page;
    }
    for (int p = 0; p < 20; ++p) EXPECT_EQ(get(p), want[p]) << p;
    EXPECT_TRUE(apart());
}

// Reads, writes, walks in file order and pages held and changed through their memories, in a
// random order: every byte read is the byte last put there, and the file on disk holds the same
// once the dirty pages are written back, however the pages read ahead and the buffers trade
// places.
TEST_F(PagingFile, PagesUsedInRandomOrderReadAsAPlainCopyOfTheFile) {
    const struct {
        int options;
        int buffers;
        int page;
        unsigned seed;
    } cases[] = {{DOF_TEMPORARY, 2, 512, 1},  {DOF_TEMPORARY, 5, 4096, 2}, {DOF_TEMPORARY, 7, 512, 3},
                 {0, 3, 512, 4},              {0, 6, 4096, 5},
                 // Large pages, with buffers for less than the file and for all of it.
                 {DOF_TEMPORARY, 24, 16384, 6}, {DOF_TEMPORARY, 64, 16384, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        const std::string name = dir_ + "/kept";
        ASSERT_EQ(dof_Open(c.options, name.c_str(), c.buffers, c.page, &file_), 0);
        std::mt19937 random(c.seed);
        const int pages = 40;
        std::vector<unsigned char> copy(static_cast<std::size_t>(pages * c.page), 0);
        std::vector<unsigned char> bytes(static_cast<std::size_t>(3 * c.page));
        std::vector<std::pair<DOF_PAGE*, std::int32_t>> held;
        for (int step = 0; step < 3000; ++step) {
            const unsigned what = random() % 10;
            if (what < 3) {
                const auto at = static_cast<std::int32_t>(random() % copy.size());
                const auto n = std::min<std::int32_t>(1 + random() % (3 * c.page),
                                                      static_cast<std::int32_t>(copy.size()) - at);
                ASSERT_EQ(dof_ReadWrite(0, file_, n, at, bytes.data()), 0);
                ASSERT_TRUE(std::equal(bytes.begin(), bytes.begin() + n, copy.begin() + at)) << step;
            } else if (what < 6) {
                const auto at = static_cast<std::int32_t>(random() % copy.size());
                const auto n = std::min<std::int32_t>(1 + random() % (2 * c.page),
                                                      static_cast<std::int32_t>(copy.size()) - at);
                for (std::int32_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(random());
                ASSERT_EQ(dof_ReadWrite(1, file_, n, at, bytes.data()), 0);
                std::copy(bytes.begin(), bytes.begin() + n, copy.begin() + at);
            } else if (what < 7) {
                const auto first = static_cast<std::int32_t>(random() % pages);
                for (std::int32_t p = first; p < std::min(first + 12, pages); ++p) {
                    unsigned char b = 0;
                    ASSERT_EQ(dof_ReadWrite(0, file_, 1, p * c.page + 7, &b), 0);
                    ASSERT_EQ(b, copy[static_cast<std::size_t>(p * c.page + 7)]) << step;
                }
            } else if (what < 9) {
                DOF_PAGE* page = nullptr;
                const auto p = static_cast<std::int32_t>(random() % pages);
                ASSERT_EQ(dof_GetPage(file_, p, &page), 0);
                ASSERT_TRUE(std::equal(page->memory, page->memory + c.page,
                                       copy.begin() + p * c.page)) << step;
                held.emplace_back(page, p);
                if (held.size() > 4) held.erase(held.begin());
            } else if (!held.empty()) {
                // A held page changed through its memory while its buffer still holds it as given.
                auto [page, p] = held[random() % held.size()];
                if (page->page != p || !page->lent) continue;
                const auto in = static_cast<std::int32_t>(random() % (c.page - 8));
                for (int i = 0; i < 8; ++i) {
                    page->memory[in + i] = static_cast<unsigned char>(random());
                    copy[static_cast<std::size_t>(p * c.page + in + i)] = page->memory[in + i];
                }
                ASSERT_EQ(dof_FlushPage(file_, page), 0);
            }
        }
        for (DOF_PAGE& b : file_->pages) {
            if (b.dirty && b.page >= 0) {
                ASSERT_EQ(dof_FlushPage(file_, &b), 0);
            }
        }
        std::vector<unsigned char> disk(copy.size(), 0);
        ASSERT_GT(::pread(file_->fd, disk.data(), disk.size(), 0), 0);
        EXPECT_TRUE(disk == copy);
        ASSERT_EQ(dof_Close(0, file_), 0);
        file_ = nullptr;
    }
}

// A page asked for may be changed through its memory for as long as its buffer holds it: each
// write back, and the write of the dirty pages after an evicted one, then writes what the memory
// holds at that time, in a kept file as in a temporary one.
TEST_F(PagingFile, PageChangedWhileHeldIsWrittenAsItIsThen) {
    const std::string name = dir_ + "/kept";
    DOF_PAGE* held = nullptr;
    DOF_PAGE* other = nullptr;
    auto disk = [&](int p) {
        char c = 0;
        EXPECT_EQ(::pread(file_->fd, &c, 1, p * 4096 + 100), 1);
        return c;
    };
    // Kept file: flushed, changed again, flushed again and closed.
    ASSERT_EQ(dof_Open(DOF_FREELISTS, name.c_str(), 4, 4096, &file_), 0);
    ASSERT_EQ(dof_GetPage(file_, 0, &held), 0);
    held->memory[100] = 'a';
    held->dirty = true;
    ASSERT_EQ(dof_FlushPage(file_, held), 0);
    held->memory[100] = 'b';
    held->dirty = true;
    ASSERT_EQ(dof_FlushPage(file_, held), 0);
    EXPECT_EQ(disk(0), 'b');
    held->memory[100] = 'c';
    held->dirty = true;
    ASSERT_EQ(dof_Close(0, file_), 0);
    ASSERT_EQ(dof_Open(DOF_FREELISTS | DOF_READONLY, name.c_str(), 4, 4096, &file_), 0);
    char back = 0;
    ASSERT_EQ(dof_ReadWrite(0, file_, 1, 100, &back), 0);
    EXPECT_EQ(back, 'c');
    ASSERT_EQ(dof_Close(0, file_), 0);
    file_ = nullptr;

    // Temporary file: page 1, held and dirty, goes to disk with the evicted page 0, and is
    // changed after that through the memory still held.
    Open(DOF_FREELISTS | DOF_TEMPORARY, 4, 4096);
    char v = 'A';
    ASSERT_EQ(dof_ReadWrite(1, file_, 1, 100, &v), 0);
    ASSERT_EQ(dof_GetPage(file_, 1, &held), 0);
    held->memory[100] = 'B';
    held->dirty = true;
    for (int p = 2; p < 5; ++p) ASSERT_EQ(dof_GetPage(file_, p, &other), 0);  // page 0 leaves
    ASSERT_EQ(held->page, 1);
    held->memory[100] = 'C';
    for (int p = 5; p < 12; ++p) ASSERT_EQ(dof_GetPage(file_, p, &other), 0);
    for (const DOF_PAGE& b : file_->pages) ASSERT_NE(b.page, 1);
    EXPECT_EQ(disk(1), 'C');
    ASSERT_EQ(dof_ReadWrite(0, file_, 1, 4096 + 100, &back), 0);
    EXPECT_EQ(back, 'C');

    // A page among those read ahead, written back twice while held: read back from the stretch
    // as last written.
    ASSERT_EQ(dof_ReadWrite(0, file_, 1, 100, &back), 0);  // pages 0-11 read ahead
    ASSERT_EQ(dof_GetPage(file_, 3, &held), 0);
    for (const char c : {'D', 'E'}) {
        held->memory[100] = c;
        held->dirty = true;
        ASSERT_EQ(dof_FlushPage(file_, held), 0);
    }
    for (int p = 4; p < 12; ++p) ASSERT_EQ(dof_GetPage(file_, p, &other), 0);
    for (const DOF_PAGE& b : file_->pages) ASSERT_NE(b.page, 3);
    ASSERT_EQ(dof_ReadWrite(0, file_, 1, 3 * 4096 + 100, &back), 0);
    EXPECT_EQ(back, 'E');
}

TEST_F(PagingFile, TemporaryFileIsRemovedUnwrittenOnClose) {
    Open();
    const std::string name = file_->name;
    EXPECT_EQ(name.rfind(dir_ + "/t", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(name));
    char data[8] = "dirty";
    ASSERT_EQ(dof_ReadWrite(1, file_, 8, 0, data), 0);
    const std::int32_t written = file_->stats.pages_written;
    ASSERT_EQ(dof_Close(0, file_), 0);
    file_ = nullptr;
    EXPECT_FALSE(std::filesystem::exists(name));
    EXPECT_EQ(written, 1);  // only the zero page that created the page
}

TEST_F(PagingFile, KeptFileIsWrittenBackAndReopened) {
    const std::string name = dir_ + "/kept";
    ASSERT_EQ(dof_Open(DOF_FREELISTS, name.c_str(), 0, 0, &file_), 0);
    const std::int64_t at = Alloc(10);
    char data[10] = "persisted";
    ASSERT_EQ(dof_ReadWrite(1, file_, 10, at, data), 0);
    ASSERT_EQ(dof_Close(0, file_), 0);
    ASSERT_EQ(dof_Open(DOF_FREELISTS | DOF_READONLY, name.c_str(), 0, 0, &file_), 0);
    EXPECT_EQ(file_->end, 4096);
    char back[10] = {};
    ASSERT_EQ(dof_ReadWrite(0, file_, 10, at, back), 0);
    EXPECT_STREQ(back, "persisted");
    EXPECT_EQ(dof_Open(DOF_READWRITE, (dir_ + "/none").c_str(), 0, 0, &file_), DOF_OPEN_ERR);
}

TEST_F(PagingFile, StatisticsOfAnUnusedFile) {
    Open(DOF_FREELISTS | DOF_TEMPORARY);
    ::testing::internal::CaptureStdout();
    dof_DbgDumpStats(file_);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Statistics for file " + file_->name + ":\n"), std::string::npos);
    EXPECT_NE(out.find("       0       0    0.00       0\n"), std::string::npos);
    EXPECT_NE(
        out.find(
            "Overflow       0       0     0.0    0.00      32       0      32    0.00    384\n"),
        std::string::npos);
}

// The buffer each page request is given, against the rule carried out step by step: every
// buffer's age halved each 16 requests, a hit adding 128, the victim taken in one pass over all
// buffers. Few and many buffers, over files that fit in them and files that outgrow them, with
// pages asked for in runs and at random, for a buffer and through reads; also with a clock that
// passes the 32-bit range, and buffers left unused for longer than that.
TEST_F(PagingFile, BuffersAreGivenAsTheRuleChoosesThem) {
    struct Buffer {
        std::int64_t age = 0, last_use = 0;
        std::int32_t page = -1;
    };
    constexpr std::int64_t kWrap = std::int64_t{1} << 31;
    const struct {
        int buffers;
        int pages;
        unsigned seed;
        std::int64_t start;  // the clock before the first request
    } cases[] = {{2, 5, 11, 0},           {16, 40, 12, 0},           {300, 200, 13, 0},
                 {300, 1000, 14, 0},      {2, 5, 15, kWrap - 3001},  {16, 40, 16, kWrap - 2990},
                 {16, 40, 17, 2 * kWrap - 2990}, {300, 1000, 18, kWrap - 3000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        Open(DOF_FREELISTS | DOF_TEMPORARY, c.buffers, 512);
        file_->clock = c.start;
        std::vector<Buffer> rule(static_cast<std::size_t>(c.buffers));
        std::int64_t clock = c.start;
        std::int32_t page_count = 0, hits = 0;
        std::mt19937 random(c.seed);
        std::int32_t next = 0, stay = 0;
        for (int step = 0; step < 6000; ++step) {
            // Mostly the next page of a run, sometimes a jump; the pages near the start more often;
            // now and then one page over and over, so that its age nears the most it can be.
            const unsigned what = random() % 8;
            if (stay > 0) {
                --stay;
            } else {
                if (what == 0) next = static_cast<std::int32_t>(random() % c.pages);
                if (what == 1) next = static_cast<std::int32_t>(random() % (c.pages / 5 + 1));
                if (what == 2 && random() % 8 == 0) stay = static_cast<std::int32_t>(random() % 300);
            }
            const std::int32_t page = next;
            if (stay == 0) next = (next + 1) % c.pages;
            // Every buffer left idle for longer than the 32-bit range.
            if (step == 3000 && c.start != 0) {
                clock += kWrap + 7;
                file_->clock = clock;
                for (Buffer& b : rule) b.age = 0;  // halved every 16 requests meanwhile
            }

            ++clock;
            if (clock % 16 == 0) {
                for (Buffer& b : rule) b.age >>= 1;
            }
            std::size_t given = rule.size();
            if (page < page_count) {
                for (std::size_t i = 0; i < rule.size(); ++i) {
                    if (rule[i].page == page) given = i;
                }
            }
            if (given < rule.size()) {
                rule[given].age += 128;
                ++hits;
            } else {
                given = 0;
                std::int64_t limit = 32767, best_idle = 0;
                for (std::size_t i = 0; i < rule.size(); ++i) {
                    const std::int64_t idle = clock - rule[i].last_use;
                    if (rule[i].age <= limit && idle > best_idle) {
                        given = i;
                        limit = rule[i].age;
                        best_idle = idle;
                    }
                }
                rule[given].age = 128;
                rule[given].page = page;
                page_count = std::max(page_count, page + 1);
            }
            rule[given].last_use = clock;

            if (random() % 2 == 0) {
                DOF_PAGE* buffer = nullptr;
                ASSERT_EQ(dof_GetPage(file_, page, &buffer), 0);
                ASSERT_EQ(buffer - file_->pages.data(), static_cast<std::ptrdiff_t>(given)) << step;
            } else {
                unsigned char byte = 0;
                ASSERT_EQ(dof_ReadWrite(0, file_, 1, page * 512 + 100, &byte), 0);
                ASSERT_EQ(file_->last, static_cast<std::int32_t>(given)) << step;
            }
        }
        EXPECT_EQ(file_->stats.page_hits, hits);
        EXPECT_EQ(file_->page_count, page_count);
        ASSERT_EQ(dof_Close(0, file_), 0);
        file_ = nullptr;
    }
}
