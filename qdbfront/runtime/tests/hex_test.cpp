// Hexadecimal literals, hexadecimal VARCHARs and the storage dump.
#include "qdbfront/runtime/tests/fixture.h"

using namespace qdbtest;

TEST(Hex, LiteralRoundTrips) {
    // The lengths are given explicitly because the first two values contain NULs, at which a plain
    // literal would end.
    const std::string ids[] = {std::string("\x00\x01\x0A\xFF\x10\x20\x7F\x80", 8), std::string(8, '\0'),
                               std::string(8, '\xFF'), "ABCDEFGH"};
    const std::string wants[] = {"X'00010AFF10207F80'", "X'0000000000000000'", "X'FFFFFFFFFFFFFFFF'",
                                 "X'4142434445464748'"};
    for (int i = 0; i < 4; ++i) {
        // A literal takes 19 characters: X, a quote, 16 digits and a quote. The twentieth is a
        // guard against writing too far.
        std::string lit(20, '#');
        EXPECT_EQ(dbchhx(ids[i].data(), lit.data(), 8, 19), 0);
        EXPECT_EQ(lit, wants[i] + "#");  // nothing written behind the 19 characters
        std::string back(8, '?');
        EXPECT_EQ(dbhxch(lit.data(), back.data(), 19, 8), 0);
        EXPECT_EQ(back, ids[i]);
    }
    std::string back(8, '?');
    EXPECT_EQ(dbhxch("X'00010AFG10207F80'", back.data(), 19, 8), 1);  // G is no digit
    // On a bad digit the output is blanked as a whole; neither the bytes converted so far nor the
    // old contents remain.
    EXPECT_EQ(back, std::string(8, ' '));
}

TEST(Hex, HexadecimalVarcharToBytes) {
    struct Case {
        std::string text;
        std::size_t out;
        std::string want;
        int code;
    };
    // Code 1 means the result was cut: an area of 4 has room for two bytes behind its length
    // prefix, so the 2C is lost. The negative codes are refusals, and they leave the output's text
    // and length alone.
    for (const Case& c : {Case{"X'0A1B'", 10, "\x0A\x1B", 0}, Case{"X''", 10, "", 0},
                          Case{"X'0A1'", 10, "\x0A", 0},  // an odd digit is dropped
                          Case{"X'0A1B2C'", 4, "\x0A\x1B", 1}, Case{"X'0Z'", 10, "keep", -30},
                          Case{"X'", 10, "keep", -12}}) {
        const std::string in = vc(c.text, 24);
        std::string out = vc("keep", c.out);
        int code = 0;
        dbc2xc(in.data(), out.data(), &code, in.size(), out.size());
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(vc_text(out), c.want) << c.text;
    }
    // A stored length beyond the input's area: refused before a digit is read.
    std::string in = vc("X'0A", 6);
    qdb::vc_set_prefix(in.data(), 3000);
    std::string out = vc("keep", 4000);
    int code = 0;
    EXPECT_EQ(dbc2xc(in.data(), out.data(), &code, in.size(), out.size()), 1);
    EXPECT_EQ(code, -12);
    EXPECT_EQ(vc_text(out), "keep");
}

TEST(Hex, DumpLinesRepeatsAndRemainders) {
    Capture cap;
    std::string area(250, 'A');
    // X'01' cannot be printed, so its line shows a period and is followed by two rows of
    // hexadecimal digits. The '|' is put into the remainder, bytes 200 to 249, as its 41st
    // character.
    area[150] = '\x01';
    area[240] = '|';
    const int n = 250;
    shexf(area.data(), &n);
    const auto t = cap.texts();
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[0].substr(0, 8), " +1...|.");
    EXPECT_EQ(t[0].size(), 103u);
    EXPECT_EQ(t[1], " |" + std::string(100, 'A') + "|  100");
    EXPECT_EQ(t[2].substr(0, 54), " |" + std::string(50, 'A') + ".A");
    EXPECT_EQ(t[2].substr(102), "|  200");
    EXPECT_EQ(t[3].substr(51, 4), "4044");  // high nibbles: 4 for A, 0 for X'01'
    EXPECT_EQ(t[4].substr(51, 4), "1111");
    // The remainder keeps its "|" (no digit rows needed) and ends with the total.
    EXPECT_EQ(t[5], " |" + std::string(40, 'A') + "|" + std::string(9, 'A') + "|" + std::string(49, ' ') + "   250");
}

TEST(Hex, RunsOfEqualLines) {
    struct Case {
        int len;
        std::vector<std::string> heads;
    };
    std::string area(400, 'B');
    std::memset(area.data(), 'D', 100);
    // A line equal to its predecessor is folded into the " L" line unless it is the last. At 400
    // bytes the third line is folded and the fourth printed. At 420 both are folded and the
    // 20-byte remainder is printed. At 300 nothing lies in between, so no " L" appears.
    for (const Case& c : {Case{400, {" +", " |D", " |B", " L", " |B"}}, Case{420, {" +", " |D", " |B", " L", " |B"}},
                          Case{300, {" +", " |D", " |B", " |B"}}}) {
        Capture cap;
        // The extra 100 bytes keep the length 420 inside the storage.
        std::string a = area + std::string(100, 'B');
        shexf(a.data(), &c.len);
        std::vector<std::string> heads;
        for (auto& l : cap.texts()) heads.push_back(l.substr(0, 3 - (l[1] == '+' || l[1] == 'L')));
        EXPECT_EQ(heads, c.heads) << c.len;
    }
}

TEST(Hex, DumpOfBadLengths) {
    Capture cap;
    const int zero = 0, big = 40000;
    shexf("x", &zero);
    ASSERT_EQ(cap.texts().size(), 1u);
    EXPECT_EQ(cap.texts()[0].substr(0, 18), " SHEXF: ILINDT = 0");
    // The capture accumulates, so the message for length 0 must go before the indexes below can
    // count from the second dump.
    cap.lines.clear();
    std::string area(40000, 'Q');
    shexf(area.data(), &big);
    EXPECT_EQ(cap.texts()[0], " SHEXF: ILINDT = 40000 ILONG = 32767");
    EXPECT_EQ(cap.texts()[3], " LINE(S) SAME AS ABOVE");
    // 32767 is 327 full lines of 100 and a remainder of 67.
    EXPECT_EQ(cap.texts().back(), " |" + std::string(67, 'Q') + "|" + std::string(32, ' ') + " 32767");
}

TEST(Hex, Addresses) {
    const host::A32 a = host::arena_alloc(64);
    char* p = static_cast<char*>(host::ptr(a));
    host::A32 addr = 0;
    dbaddr(p + 10, &addr);
    // Addresses are 32-bit values within the host's arena, so ten bytes further on in storage is
    // ten more in the address; tsadr then returns that distance from p.
    EXPECT_EQ(addr, a + 10);
    int off = 0;
    tsadr(p, &addr, &off);
    EXPECT_EQ(off, 10);
    host::arena_free(a);
}
