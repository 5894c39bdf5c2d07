// Named memory environments in `ensor`: cells given once per name, kept apart, freed for reuse.
#include <gtest/gtest.h>

#include <string>

#include "host/dmhost/dmhost.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"

namespace {

// Requests named blocks of 8-byte cells from ensor and checks where they lie and what they hold.
// Positions count cells from 1, so the byte offset is (pos - 1) * 8 throughout. envget gives or
// resizes a block, envinq reports it and envfre gives it back; the blocks outlive the call, so the
// fixture resets them after each test.
struct Got {
    int result, ier, pos;
};

// Takes the name by value because it pads it to the eight bytes envget is told of; a longer name
// would be cut.
Got get(std::string name, int size) {
    name.resize(8, ' ');
    const int kind = 1;
    Got g{};
    g.result = envget(&kind, &size, &g.pos, name.data(), &g.ier, 8);
    return g;
}

class MemoryEnvironments : public ::testing::Test {
protected:
    // Clears the journal too, so an armed failure cannot reach the next test.
    void TearDown() override {
        host::dm::reset();
        host::journal::reset();
    }
};

TEST_F(MemoryEnvironments, GivenKeptApartAndFreed) {
    const Got a = get("DATMGT02", 2402);
    ASSERT_EQ(a.result, 0);
    const Got b = get("DATMGT03", 10);
    ASSERT_EQ(b.result, 0);
    EXPECT_GE(b.pos, a.pos + 2402);  // no overlap
    // The cells lie inside ensor, zero when given.
    const std::size_t at = std::size_t(a.pos - 1) * 8;
    ASSERT_LE(at + 2402 * 8, host::kEnsorSize);
    // Marks the first cell, to tell cells handed back as they are from cells given afresh.
    host::ensor().fill(at, 8, 0x5A);
    // Asked again with the same size: the same cells, as they are.
    const Got again = get("DATMGT02", 2402);
    EXPECT_EQ(again.pos, a.pos);
    EXPECT_EQ(host::ensor().byte(at), 0x5A);
    int kind = 0, size = 0, pos = 0, ier = 0;
    EXPECT_EQ(envinq("DATMGT02", &kind, &size, &pos, &ier, 8), 0);
    EXPECT_EQ(size, 2402);
    EXPECT_EQ(pos, a.pos);
    // Freed, its cells serve the next one, zeroed again.
    EXPECT_EQ(envfre("DATMGT02", &ier, 8), 0);
    EXPECT_EQ(envinq("DATMGT02", &kind, &size, &pos, &ier, 8), 1);
    EXPECT_EQ(ier, 2);
    EXPECT_EQ(envfre("DATMGT02", &ier, 8), 1);
    // 2000 cells fit in the 2402 just freed, so the block starts at the same position, and the
    // mark must be gone.
    const Got c = get("OTHER", 2000);
    EXPECT_EQ(c.pos, a.pos);
    EXPECT_EQ(host::ensor().byte(at), 0);
}

TEST_F(MemoryEnvironments, AnotherSizeKeepsTheContent) {
    const Got a = get("DATMGT03", 4);
    const Got b = get("NEXT", 4);  // right after it: growing must move it
    ASSERT_EQ(a.result | b.result, 0);
    const std::size_t at = std::size_t(a.pos - 1) * 8;
    // Four cells are 32 bytes, filled with 1 to 32 so that a byte copied to the wrong place shows.
    for (std::size_t i = 0; i < 32; ++i) host::ensor().set_byte(at + i, static_cast<unsigned char>(i + 1));
    host::ensor().fill(std::size_t(b.pos - 1) * 8, 8, 0x77);
    const Got grown = get("DATMGT03", 10);
    ASSERT_EQ(grown.result, 0);
    EXPECT_NE(grown.pos, a.pos);
    const std::size_t moved = std::size_t(grown.pos - 1) * 8;
    for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(host::ensor().byte(moved + i), i + 1) << i;
    // The block grew from 4 to 10 cells; the added six are bytes 32 to 79 and must be zero.
    for (std::size_t i = 32; i < 80; ++i) EXPECT_EQ(host::ensor().byte(moved + i), 0) << i;
    EXPECT_EQ(host::ensor().byte(std::size_t(b.pos - 1) * 8), 0x77);  // the neighbour is untouched
    const Got shrunk = get("DATMGT03", 2);
    ASSERT_EQ(shrunk.result, 0);
    // Two cells keep 16 bytes, and the last of them, at index 15, held 16.
    EXPECT_EQ(host::ensor().byte(std::size_t(shrunk.pos - 1) * 8 + 15), 16);
    int kind = 0, size = 0, pos = 0, ier = 0;
    EXPECT_EQ(envinq("DATMGT03", &kind, &size, &pos, &ier, 8), 0);
    EXPECT_EQ(size, 2);
    EXPECT_EQ(pos, shrunk.pos);
    // Resizing a name that exists is refused too when the size cannot be met.
    EXPECT_EQ(get("DATMGT03", int(host::kEnsorSize / 8)).ier, 1);
}

TEST_F(MemoryEnvironments, RefusedRequests) {
    struct Case {
        const char* name;
        int size, ier;
    };
    const Case cases[] = {{"ZERO", 0, 1}, {"NEG", -5, 1}, {"        ", 10, 1},
                          {"HUGE", int(host::kEnsorSize / 8), 1}};
    for (const Case& c : cases) {
        const Got g = get(c.name, c.size);
        EXPECT_EQ(g.result, 1) << c.name;
        EXPECT_EQ(g.ier, c.ier) << c.name;
        // Since positions start at 1, 0 cannot be mistaken for a block.
        EXPECT_EQ(g.pos, 0) << c.name;
    }
    host::journal::fail("ENVGET", 9);
    EXPECT_EQ(get("ANY", 1).ier, 9);
}

}  // namespace
