#include <algorithm>
#include <cstring>
#include <string>

#include "kxelib/dof/tests/write_limit.h"
#include "paging_file_fixture.h"

namespace {
// Every place the paging file writes to disk, made to fail by a file-size limit.
class PagingFileWrites : public PagingFile {
  protected:
    KXX_CODE Write(std::int32_t offset, const char* text) {
        return dof_ReadWrite(1, file_, static_cast<std::int32_t>(std::strlen(text)) + 1, offset,
                             const_cast<char*>(text));
    }
    std::string Read(std::int32_t offset) {
        char back[32] = {};
        EXPECT_EQ(dof_ReadWrite(0, file_, sizeof back - 1, offset, back), 0);
        return back;
    }
};

// The zero pages that extend the file: the ones below the limit are made, the rest not.
TEST_F(PagingFileWrites, ExtensionStopsAtTheFirstPageThatCannotBeWritten) {
    Open(DOF_FREELISTS | DOF_TEMPORARY, 4, 4096);
    WriteLimit limit(8192);
    EXPECT_EQ(Write(3 * 4096 + 10, "far"), DOF_WRITE_ERR);
    EXPECT_EQ(file_->page_count, 2);
    limit.Lift();
    ASSERT_EQ(Write(3 * 4096 + 10, "far"), 0);
    EXPECT_EQ(file_->page_count, 4);
    EXPECT_EQ(file_->last, 0);  // the buffer that failed held no page: it is still idle the longest
    EXPECT_EQ(Read(3 * 4096 + 10), "far");
}

// A temporary file is extended by a stretch of zero pages at once: the pages in it are added
// later without a write, and read as zeros.
TEST_F(PagingFileWrites, PagesWrittenAheadNeedNoWrite) {
    Open(DOF_FREELISTS | DOF_TEMPORARY, 4, 4096);
    ASSERT_EQ(Write(10, "first"), 0);
    WriteLimit limit(4096);
    DOF_PAGE* page = nullptr;
    ASSERT_EQ(dof_GetPage(file_, 9, &page), 0);
    EXPECT_EQ(file_->page_count, 10);
    EXPECT_EQ(file_->stats.pages_written, 10);
    EXPECT_TRUE(
        std::all_of(page->memory, page->memory + 4096, [](unsigned char c) { return c == 0; }));
    limit.Lift();
    EXPECT_EQ(Read(10), "first");
    EXPECT_EQ(Read(5 * 4096), "");
}

// Far beyond the first stretch: each page added counts as written once, pages never written read
// as zeros, and what was written reads back after its buffers were taken by other pages.
TEST_F(PagingFileWrites, PagesFarAheadReadAsZerosAndKeepWhatWasWritten) {
    Open(DOF_FREELISTS | DOF_TEMPORARY, 4, 4096);
    const struct {
        std::int32_t offset;
        const char* text;
    } writes[] = {{10, "first"}, {17 * 4096 + 5, "past the zeros"}, {255 * 4096 + 4090, "across"},
                  {300 * 4096, "second stretch"}, {3 * 4096, "back"}};
    for (const auto& w : writes) ASSERT_EQ(Write(w.offset, w.text), 0) << w.text;
    EXPECT_EQ(file_->page_count, 301);
    // The pages added, and the two dirty pages whose buffers went to later pages.
    EXPECT_EQ(file_->stats.pages_written, 301 + 2);
    for (std::int32_t page = 290; page < 300; ++page) ASSERT_EQ(Read(page * 4096 + 1), "") << page;
    for (const auto& w : writes) EXPECT_EQ(Read(w.offset), w.text) << w.text;
    EXPECT_EQ(Read(200 * 4096), "");
}

// Near the limit the stretch ahead stops at it; past it, zero pages are written one at a time up
// to the first that fails, as without a stretch.
TEST_F(PagingFileWrites, ZerosAheadStopAtTheLimit) {
    Open(DOF_FREELISTS | DOF_TEMPORARY, 4, 4096);
    WriteLimit limit(6 * 4096);
    ASSERT_EQ(Write(3 * 4096 + 10, "near"), 0);
    EXPECT_EQ(file_->page_count, 4);
    EXPECT_EQ(Write(7 * 4096 + 10, "past"), DOF_WRITE_ERR);
    EXPECT_EQ(file_->page_count, 6);
    EXPECT_EQ(file_->stats.pages_written, 6);
    limit.Lift();
    ASSERT_EQ(Write(7 * 4096 + 10, "past"), 0);
    EXPECT_EQ(file_->page_count, 8);
    EXPECT_EQ(Read(3 * 4096 + 10), "near");
    EXPECT_EQ(Read(7 * 4096 + 10), "past");
}

// A block whose header cannot be written is not allocated: the heap's end stays where it was.
TEST_F(PagingFileWrites, BlockWhoseHeaderCannotBeWrittenIsNotAllocated) {
    Open(DOF_FREELISTS | DOF_TEMPORARY, 4, 4096);
    WriteLimit limit(4096);  // set first, so that no zero pages are written ahead beyond it
    std::int64_t at = -1;
    ASSERT_EQ(dof_AllocateBlock(file_, 4096 - kDofBlockHdr, &at), 0);
    EXPECT_EQ(dof_AllocateBlock(file_, 10, &at), DOF_WRITE_ERR);
    EXPECT_EQ(file_->end, 4096);
    EXPECT_EQ(file_->lists[file_->last_list].free_blocks, 0);
    limit.Lift();
    ASSERT_EQ(dof_AllocateBlock(file_, 10, &at), 0);
    EXPECT_EQ(at, 4096 + kDofBlockHdr);
}

// A dirty page that cannot be written back keeps its buffer and its data until it can.
TEST_F(PagingFileWrites, DirtyPageThatCannotBeWrittenBackKeepsItsData) {
    Open(DOF_FREELISTS | DOF_TEMPORARY, 1, 4096);
    ASSERT_EQ(Write(0, "first"), 0);
    ASSERT_EQ(Write(2 * 4096, "third"), 0);  // evicts page 0, writing it back
    WriteLimit limit(4096);
    DOF_PAGE* page = nullptr;
    EXPECT_EQ(dof_GetPage(file_, 0, &page), DOF_WRITE_ERR);
    EXPECT_EQ(file_->pages[0].page, 2);
    EXPECT_TRUE(file_->pages[0].dirty);
    limit.Lift();
    EXPECT_EQ(Read(0), "first");
    EXPECT_EQ(Read(2 * 4096), "third");
}

// Closing a kept file reports a page it could not write back.
TEST_F(PagingFileWrites, CloseReportsAPageItCannotWriteBack) {
    const std::string name = dir_ + "/kept";
    ASSERT_EQ(dof_Open(DOF_FREELISTS, name.c_str(), 4, 4096, &file_), 0);
    ASSERT_EQ(Write(4096 + 8, "second"), 0);
    WriteLimit limit(4096);
    EXPECT_EQ(dof_Close(0, file_), DOF_WRITE_ERR);
    file_ = nullptr;
}

// Dirty pages that go to disk together with an evicted one, the transfer stopped part way by the
// limit: each evicted page is still written alone, the one the limit refuses stays dirty in its
// buffer until the limit is lifted, and every page then reads back, from the file and on disk,
// as last written.
TEST_F(PagingFileWrites, PagesWrittenTogetherThatStopPartWayKeepTheirData) {
    Open(DOF_FREELISTS | DOF_TEMPORARY, 4, 4096);
    const char* texts[] = {"p0", "p1", "p2", "p3"};
    for (int p = 0; p < 4; ++p) ASSERT_EQ(Write(p * 4096 + 8, texts[p]), 0);
    WriteLimit limit(2 * 4096);
    DOF_PAGE* page = nullptr;
    ASSERT_EQ(dof_GetPage(file_, 4, &page), 0);  // page 0 leaves, pages 1-3 stop part way
    ASSERT_EQ(dof_GetPage(file_, 5, &page), 0);  // page 1 leaves
    EXPECT_EQ(dof_GetPage(file_, 6, &page), DOF_WRITE_ERR);  // page 2 cannot
    for (const DOF_PAGE& b : file_->pages) {
        if (b.page == 2 || b.page == 3) {
            EXPECT_TRUE(b.dirty) << b.page;
        }
    }
    limit.Lift();
    for (int p = 0; p < 4; ++p) EXPECT_EQ(Read(p * 4096 + 8), texts[p]) << p;
    for (int p = 4; p < 12; ++p) ASSERT_EQ(dof_GetPage(file_, p, &page), 0);
    for (int p = 0; p < 4; ++p) {
        char disk[3] = {};
        ASSERT_EQ(::pread(file_->fd, disk, 2, p * 4096 + 8), 2);
        EXPECT_STREQ(disk, texts[p]) << p;
        EXPECT_EQ(Read(p * 4096 + 8), texts[p]) << p;
    }
}
}  // namespace
