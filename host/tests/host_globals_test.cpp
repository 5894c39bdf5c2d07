/*
 * Checks the byte areas that gmacer, ensor and decalv give access to: where they lie, how word
 * numbers map to bytes, and which bytes the switch and name setters change. A write through one
 * area object is seen by later calls, so the tests put word 5 of decalv, the module block and word
 * 6 of gmacer back when they are done.
 */
#include <gtest/gtest.h>

#include "host/arena/arena.h"
#include "host/globals/globals.h"

namespace {

TEST(HostGlobals, AreasLiveInTheArena) {
    for (const host::HostArea& a : {host::gmacer(), host::ensor(), host::decalv()}) {
        EXPECT_TRUE(host::in_arena(a.bytes().data(), a.size()));
        EXPECT_EQ(host::ptr(a.address()), a.bytes().data());
    }
    EXPECT_EQ(host::gmacer().size(), 592u);
}

TEST(HostGlobals, WordsCountFromOneAndAreBigEndian) {
    const host::HostArea d = host::decalv();
    const std::int32_t old = d.word(5);
    d.set_word(5, 0x01020304);
    // Word n starts at byte (n - 1) * 4, so word 5 covers bytes 16 to 19, with the high byte
    // first.
    EXPECT_EQ(d.byte(16), 0x01);
    EXPECT_EQ(d.byte(19), 0x04);
    EXPECT_EQ(d.int_at(16), 0x01020304);
    d.set_word(5, old);
}

// The module's switches sit at offsets 47 (debug) and 52 (interactive session) after the block
// that word 4 of decalv gives.
TEST(HostGlobals, SwitchBytesFollowTheModuleBlock) {
    const host::HostArea e = host::ensor();
    // A nonzero block shows that the offset is really added: with 100 the debug switch is byte 147
    // of ensor, not 47.
    for (std::int32_t block : {0, 100}) {
        host::set_module_block(block);
        EXPECT_EQ(host::decalv().int_at(12), block);
        host::set_debug_switch(true);
        EXPECT_EQ(e.byte(std::size_t(block) + 47), 1);
        EXPECT_TRUE(host::debug_switch());
        host::set_debug_switch(false);
        EXPECT_EQ(e.byte(std::size_t(block) + 47), 0);

        host::set_interactive_session(true);
        EXPECT_EQ(e.byte(std::size_t(block) + 52), 1);
        // switch_byte counts from 1 within the block, so 53 names the byte at offset 52.
        EXPECT_EQ(host::switch_byte(53), 1);
        host::set_interactive_session(false);
    }
    host::set_module_block(0);
}

TEST(HostGlobals, ErrorContextNameAndParameterWords) {
    host::set_gmacer_name("DMGWZ");
    EXPECT_EQ(host::gmacer_name(), "DMGWZ   ");
    const host::HostArea g = host::gmacer();
    for (std::size_t w : {4u, 5u, 18u, 43u}) g.set_word(w, 7);
    g.set_word(6, 9);
    host::clear_gmacer_params();
    for (std::size_t w : {4u, 5u, 18u, 43u}) EXPECT_EQ(g.word(w), 0) << w;
    EXPECT_EQ(g.word(6), 9);  // values stay; only their counts go
    EXPECT_EQ(host::gmacer_name(), "DMGWZ   ");
    g.set_word(6, 0);
}

TEST(HostGlobalsDeathTest, AccessOutsideAnAreaTraps) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A 4-byte read at 590 would need bytes 590 to 593, but the last byte is 591.
    EXPECT_DEATH(host::gmacer().int_at(590), "outside the area");
    EXPECT_DEATH(host::decalv().word(0), "counted from 1");
}

}  // namespace
