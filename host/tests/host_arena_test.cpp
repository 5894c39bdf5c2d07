/*
 * Allocates, converts and frees blocks of the arena, whose 32-bit addresses must map to pointers
 * and back. The arena is shared by the cases of a process, so each case frees its blocks, and the
 * merge case first fills holes left by others. Refused requests give address 0, while misused
 * pointers and addresses end the process, which the death tests check in child processes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/arena/arena.h"

namespace {

TEST(HostArena, AddressesRoundTripAndAreAligned) {
    std::vector<host::A32> blocks;
    // Zero bytes must still give a usable address, and 7, 8 and 9 lie around a multiple of eight.
    for (std::size_t n : {0u, 1u, 7u, 8u, 9u, 100u, 4096u, 70000u}) {
        const host::A32 a = host::arena_alloc(n);
        ASSERT_NE(a, 0u) << n;
        EXPECT_GE(a, host::kArenaNullPage);
        EXPECT_EQ(a % host::kArenaAlign, 0u);
        EXPECT_EQ(host::a32(host::ptr(a)), a);
        EXPECT_EQ(host::a32(host::ptr_as<char>(a) + n / 2), a + n / 2);  // inside a block too
        EXPECT_GE(host::arena_block_size(a), n);
        blocks.push_back(a);
    }
    for (host::A32 a : blocks) host::arena_free(a);
}

TEST(HostArena, NullMapsToZero) {
    EXPECT_EQ(host::ptr(0), nullptr);
    EXPECT_EQ(host::a32(nullptr), 0u);
    EXPECT_FALSE(host::in_arena(nullptr));
}

TEST(HostArena, ReusedStorageIsZeroAgain) {
    const host::A32 a = host::arena_alloc(64);
    // The bytes are made nonzero first, so zeros read later cannot be left over from the first
    // allocation.
    std::memset(host::ptr(a), 0xAB, 64);
    host::arena_free(a);
    const host::A32 b = host::arena_alloc(64);
    const auto* p = host::ptr_as<unsigned char>(b);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(p[i], 0) << i;
    host::arena_free(b);
}

TEST(HostArena, FreedNeighboursMergeAndAreReused) {
    // Holes that earlier cases of the process left are filled first, so that the blocks below
    // come from the top, one after the other.
    std::vector<host::A32> filler;
    for (;;) {
        const std::size_t before = host::arena_stats().top;
        filler.push_back(host::arena_alloc(8));
        // An 8-byte request that raises the top found no hole to use, so the holes are filled.
        if (host::arena_stats().top > before) break;
    }
    const host::A32 keep = host::arena_alloc(8);  // holds the top above the three
    const host::A32 a = host::arena_alloc(32);
    const host::A32 b = host::arena_alloc(32);
    const host::A32 c = host::arena_alloc(32);
    // Stays live above c, so the merged hole lies between two live blocks and not at the top.
    const host::A32 top = host::arena_alloc(8);
    host::arena_free(a);
    host::arena_free(c);
    host::arena_free(b);  // joins a and c into one block of 96
    const std::size_t top_before = host::arena_stats().top;
    // 96 bytes fit at a only if all three 32-byte holes became one; otherwise the top would rise.
    const host::A32 big = host::arena_alloc(96);
    EXPECT_EQ(big, a);
    EXPECT_EQ(host::arena_stats().top, top_before);
    for (host::A32 x : {big, keep, top}) host::arena_free(x);
    for (host::A32 x : filler) host::arena_free(x);
}

TEST(HostArena, RequestBeyondTheArenaIsRefused) {
    EXPECT_EQ(host::arena_alloc(host::kArenaSize), 0u);
    EXPECT_EQ(host::arena_alloc(std::size_t(-1)), 0u);
}

TEST(HostArenaDeathTest, ForeignPointerTraps) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int local = 0;
    EXPECT_DEATH(host::a32(&local), "outside the arena");
    EXPECT_DEATH(host::ptr(host::A32(host::kArenaSize)), "outside the arena");
    EXPECT_DEATH(host::ptr(host::A32(16)), "outside the arena");  // the null page
}

TEST(HostArenaDeathTest, ReleaseOfANonBlockTraps) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const host::A32 a = host::arena_alloc(16);
    // The statement runs in a child process, so the block is still live here and is freed below.
    EXPECT_DEATH(host::arena_free(a + 8), "not a live block");
    host::arena_free(a);
    EXPECT_DEATH(host::arena_free(a), "not a live block");
}

}  // namespace
