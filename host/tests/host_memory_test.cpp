// Host dynamic memory by storage class: offsets from a base, resizing, release and the class end.
#include <gtest/gtest.h>

#include <cstring>

#include "host/arena/arena.h"
#include "host/lists/memory.h"

TEST(HostMemory, OffsetsResizeAndRelease) {
    const host::A32 a = host::arena_alloc(16);
    char* base = static_cast<char*>(host::ptr(a)) + 1;  // an odd base
    const int cls = 7, words = 2, bytes = 0, n = 3, more = 1000;
    int off = 0, h = 0;
    ASSERT_EQ(memall(&cls, base, &words, &n, &off, &h, 1), 0);
    // For this storage kind off counts from 1 in units of 4 bytes, so the block starts 4 * (off -
    // 1) bytes past base, even though base itself is odd.
    char* p = base + 4 * (off - 1);
    EXPECT_EQ(std::string(p, 12), std::string(12, '\0'));  // new storage is zero
    std::memcpy(p, "WORDS", 5);
    // Passing the handle from the first call resizes that block from 3 to 1000 words. The address
    // is worked out again from off, because the block may have moved.
    ASSERT_EQ(memall(&cls, base, &words, &more, &off, &h, 1), 0);
    EXPECT_EQ(std::string(base + 4 * (off - 1), 5), "WORDS");
    int h2 = 0, off2 = 0;
    ASSERT_EQ(memall(&cls, base, &bytes, &n, &off2, &h2, 1), 0);
    EXPECT_EQ(host::memory_live(cls), 2u);
    // This copy outlives the handle that memdel zeroes, to show that a second release is refused
    // and leaves its argument alone.
    int stale = h;
    EXPECT_EQ(memdel(&cls, &h), 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(memdel(&cls, &stale), 1);
    EXPECT_NE(stale, 0);
    memend(&cls);
    EXPECT_EQ(host::memory_live(cls), 0u);
    auto prev = host::set_memory_refusal([](int c, std::size_t) { return c == 7; });
    int h3 = 0;
    EXPECT_EQ(memall(&cls, base, &bytes, &n, &off, &h3, 1), 1);
    EXPECT_EQ(h3, 0);
    host::set_memory_refusal(prev);
    const int zero = 0;
    EXPECT_EQ(memall(&cls, base, &bytes, &zero, &off, &h3, 1), 1);
    host::arena_free(a);
}
