// The data-management trace and error services, the call journal with its injected failures and
// the string concatenation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/strings/concat.h"

namespace {

// Covers the services around the data-management calls: turning a pair of 720-byte areas into one
// code and message, writing trace lines, injecting failures and joining strings. The trace tests
// put in a sink that collects lines in a local vector, and set the old sink back before they end.
// Trace levels, switches and the journal are shared by the process, so tests that change them
// restore or clear them. A failure is armed with journal::fail and is met by a later call of the
// routine it names.
TEST(DmErrors, PairBecomesANonZeroIer) {
    struct Case {
        int detail, summary, ier;
    };
    // The detail code wins when it is not zero, whatever its sign; otherwise the summary code is
    // taken. With both zero the result is 1, so ier is non-zero in all five cases.
    const Case cases[] = {{5001, 15, 5001}, {0, 10, 10}, {430, 10, 430}, {0, 0, 1}, {-803, 0, -803}};
    for (const Case& c : cases) {
        // Two areas of 720 bytes back to back, each with its code big-endian at byte 8.
        unsigned char pair[1440] = {};
        host::store_be32(pair + 8, std::uint32_t(c.detail));
        host::store_be32(pair + 720 + 8, std::uint32_t(c.summary));
        int ier = 0;
        dmbver(pair, &ier);
        EXPECT_EQ(ier, c.ier) << c.detail << "/" << c.summary;
    }
}

// A refusal of the database is reported with what the database said of it.
TEST(DmTrace, ARefusalOfTheDatabaseCarriesItsReason) {
    unsigned char pair[1440] = {};
    host::store_be32(pair + 8, 410u);
    // The SQL code is at 596, the length of the tokens at 600, their text from 602 and the
    // five-character state at 715, which ends exactly at 720. The length counts the closing 0xFF,
    // but the message must not show it.
    host::store_be32(pair + 596, std::uint32_t(-817));
    const std::string_view tokens = "attempt to write a readonly database\xFF";
    host::store_be16(pair + 600, std::uint16_t(tokens.size()));
    std::memcpy(pair + 602, tokens.data(), tokens.size());
    std::memcpy(pair + 715, "25006", 5);
    int ier = 0;
    dmbver(pair, &ier);
    EXPECT_EQ(ier, 410);
    EXPECT_EQ(host::error_message(ier),
              "The database refused the statement: SQL code -817 (25006): attempt to write a readonly database");
    guerjo();
}

// A refusal of the front end is reported with its words and what to do, as the module that
// passes it on would not word it.
TEST(DmTrace, ARefusalOfTheFrontEndCarriesItsWords) {
    // Each parameter ends with 0xFF. The second case passes two and its message uses only the
    // first; the third passes none.
    const struct {
        int code;
        std::string_view params;
        const char* text;
    } cases[] = {
        {311, "NOWHERE ;\xFF", "The words NOWHERE ; are not expected here: check the command's words up to them"},
        {312, "INSRET\xFFINSRET INTO X\xFF", "No command is named INSRET: check its spelling"},
        {310, "", "The command ends before it is complete: give its missing words"},
    };
    for (const auto& c : cases) {
        unsigned char pair[1440] = {};
        host::store_be32(pair + 8, std::uint32_t(c.code));
        // Here the parameters have their length at 56 and their text from 58, apart from the
        // tokens of a database refusal.
        host::store_be16(pair + 56, std::uint16_t(c.params.size()));
        std::memcpy(pair + 58, c.params.data(), c.params.size());
        int ier = 0;
        dmbver(pair, &ier);
        EXPECT_EQ(ier, c.code);
        EXPECT_EQ(host::error_message(ier), c.text);
        guerjo();
    }
}

TEST(DmTrace, LevelsAndLines) {
    std::vector<std::string> lines;
    // The sink refers to the local vector, so it must not stay in place after the test returns.
    auto old = host::dmtrace::set_sink([&](std::string_view l) { lines.emplace_back(l); });
    auto block = host::dmtrace::block("DMSOME");
    const int six = 6, seven = 7, code = 16410, n = 3;
    host::dmtrace::set_level(2);
    dmtqry(&six, &block);
    EXPECT_EQ(block.level, 2);
    dmtqry(&seven, &block);  // another class is off
    EXPECT_EQ(block.level, 0);
    // Asked again for class 6, because the query for class 7 left the block's level at 0.
    dmtqry(&six, &block);
    dmtdebu();
    // The length n is 3, so only ABC of the six characters is traced.
    dmtwch(&n, "ABCDEF", "Value", 6, 5);
    dmtfini(&code);
    int level = -1;
    dmqtra(&level);
    EXPECT_EQ(level, 2);
    // Sets the level by the name DMTRACE; the value 6 is read back just below.
    gdtron("DMTRACE", &six, 7);
    dmqtra(&level);
    EXPECT_EQ(level, 6);
    // The trace of routines the host calls has a level of its own.
    dmktin("GDIDBA  ", " ", 8, 1);
    // The dmktin before this line leaves no trace although the general level is 6, since the call
    // level is still 0. Only the calls after it appear in the expected lines.
    host::dmtrace::set_call_level(1);
    dmktin("GDIDBA  ", " ", 8, 1);
    dmkter("GDIDBA  ", " ERROR ", &code, 8, 7);
    host::dmtrace::set_call_level(0);
    host::dmtrace::set_level(0);
    host::dmtrace::set_sink(std::move(old));
    const std::vector<std::string> expected = {"DMT -> DMSOME", "DMT    Value = 'ABC'", "DMT <- DMSOME ERROR 16410",
                                               "DMK -> GDIDBA   ", "DMK <- GDIDBA   ERROR 16410"};
    EXPECT_EQ(lines, expected);
}

TEST(DmTrace, SessionStartChecksItsRoll) {
    struct Case {
        int roll, ier;
    };
    // Rolls 1 to 99 are accepted; the cases lie on both sides of each limit.
    for (const Case& c : {Case{1, 0}, Case{99, 0}, Case{0, 6032}, Case{100, 6032}, Case{-1, 6032}}) {
        int ier = -1;
        EXPECT_EQ(dminro(&c.roll, &ier), c.ier ? 1 : 0) << c.roll;
        EXPECT_EQ(ier, c.ier);
    }
    // An injected failure is used up by the call that meets it, so the second dmsero succeeds.
    host::journal::fail("DMSERO", 9999);
    int ier = 0;
    EXPECT_EQ(dmsero(&ier), 1);
    EXPECT_EQ(ier, 9999);
    EXPECT_EQ(dmsero(&ier), 0);
}

TEST(DmTrace, SwitchesAndDump) {
    std::vector<std::string> lines;
    auto old = host::dmtrace::set_sink([&](std::string_view l) { lines.emplace_back(l); });
    int unit = 0, in = -1, out = -1, loc = -1, dump = -1;
    dmtrqe(&unit, &in, &out, &loc, &dump);
    EXPECT_EQ(unit, host::dmtrace::kTraceUnit);
    EXPECT_EQ(in + out + loc + dump, 0);
    // The order is in, out, loc, dump; the different values show a swap when they are read back.
    host::dmtrace::set_switches({1, 0, 3, 4});
    dmtrqe(&unit, &in, &out, &loc, &dump);
    EXPECT_EQ(in, 1);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(loc, 3);
    EXPECT_EQ(dump, 4);
    host::dmtrace::set_switches({});
    // 40 bytes: the title, then a line of 32 bytes and one of the last 8.
    unsigned char area[40];
    // Multiplying by 7 gives neighbouring bytes different values; from index 37 on the product
    // passes 255 and only its low byte is kept.
    for (int i = 0; i < 40; ++i) area[i] = static_cast<unsigned char>(i * 7);
    const int n = 40;
    const std::string title = "DMLBAL  <OUT: DBCA GLOBALE>;  ";
    dmdump(area, &n, title.data(), title.size());
    ASSERT_EQ(lines.size(), 3u);
    // The blanks at the end of the title are dropped.
    EXPECT_EQ(lines[0], "DMP    DMLBAL  <OUT: DBCA GLOBALE>;");
    EXPECT_EQ(lines[1].substr(0, 12), "DMP    0 000");
    // The 9 characters are the prefix with the offset 0 and a blank; 32 bytes then take 64 hex
    // digits.
    EXPECT_EQ(lines[1].size(), 9 + 64u);
    // The offset is decimal, the data hexadecimal: byte 32 is 32 * 7 = 224, E0, and byte 37 is 259
    // - 256 = 3, 03.
    EXPECT_EQ(lines[2], "DMP    32 E0E7EEF5FC030A11");
    host::dmtrace::set_sink(std::move(old));
}

TEST(DmTrace, LibraryReadyPassesInjectedFailure) {
    host::journal::reset();
    const int zero = 0, seven = 7;
    int ier = -1;
    EXPECT_EQ(dmlolb(&zero, &seven, &ier), 0);
    EXPECT_EQ(ier, 0);
    host::journal::fail("DMLOLB", 36);
    EXPECT_EQ(dmlolb(&zero, &seven, &ier), 1);
    EXPECT_EQ(ier, 36);
    host::journal::reset();
}

TEST(Journal, FaultsByCallAndKey) {
    host::journal::reset();
    host::journal::record(true);
    // The third argument says which matching call fails, here the second. The fourth limits the
    // match to one key, so the R2 call with key A does not use up the failure meant for B.
    host::journal::fail("R1", 5, 2);
    host::journal::fail("R2", 6, 1, "B");
    const std::vector<std::pair<const char*, const char*>> calls = {{"R1", ""}, {"r1", ""}, {"R1", ""},
                                                                    {"R2", "A"}, {"R2", "B"}, {"R2", "B"}};
    std::vector<int> codes;
    for (auto [r, k] : calls) codes.push_back(host::journal::enter(r, k));
    // Case does not matter in names: r1 is the second call of R1 and gets 5. The first R2 with key
    // B gets 6, and the next one 0 again.
    EXPECT_EQ(codes, (std::vector<int>{0, 5, 0, 0, 6, 0}));
    EXPECT_EQ(host::journal::count("R1"), 3);
    EXPECT_EQ(host::journal::calls()[4].key, "B");
    host::journal::reset();
    EXPECT_TRUE(host::journal::calls().empty());
    // reset drops the armed failures and also switches recording off, which is why this call
    // leaves the list empty.
    EXPECT_EQ(host::journal::enter("R1"), 0);
    EXPECT_TRUE(host::journal::calls().empty());
}

TEST(Strings, Concatenation) {
    struct Case {
        std::string a;
        int alen;
        std::string b;
        int blen;
        std::size_t room;
        std::string out;
        int outlen, err;
    };
    // The given lengths count, not the size of the text: 7 + 4 = 11 characters in a room of 12
    // leave one blank. If the room is too small, the text is cut to it with error 7. A negative
    // length gives error 1 and leaves the output as it was.
    const Case cases[] = {
        {"&$VIEWS", 7, "_TAB WHERE", 4, 12, "&$VIEWS_TAB ", 11, 0},
        {"ABCxx", 3, "DEF", 3, 6, "ABCDEF", 6, 0},
        {"ABC", 3, "DEF", 3, 4, "ABCD", 4, 7},
        {"ABC", 0, "DEF", 2, 3, "DE ", 2, 0},
        {"ABC", -1, "DEF", 2, 3, "???", 0, 1},
    };
    for (const Case& c : cases) {
        std::string out(c.room, '?');
        int outlen = -1, err = -1;
        const int r = crkcct(c.a.data(), &c.alen, c.b.data(), &c.blen, out.data(), &outlen, &err, c.a.size(),
                             c.b.size(), out.size());
        EXPECT_EQ(out, c.out) << c.a << "+" << c.b;
        EXPECT_EQ(outlen, c.outlen);
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(r, c.err ? 1 : 0);
    }
    // Joined in place behind the first text.
    char buf[10];
    std::memcpy(buf, "HEAD______", 10);
    const int four = 4, three = 3;
    int outlen = 0, err = 0;
    // The output is the first text itself, so its four characters must survive the join; the rest
    // of the ten bytes is blanked, which removes the underscores.
    crkcct(buf, &four, "+++", &three, buf, &outlen, &err, 10, 3, 10);
    EXPECT_EQ(std::string(buf, 10), "HEAD+++   ");
    // The first length may be the joined length of an earlier join, given back in the same word.
    int joined = 7;
    const int one = 1;
    // The same word is read as the first length and written as the joined one, so crkcct must take
    // the 7 before it stores anything there; 7 + 1 gives 8.
    crkcct(buf, &joined, "!", &one, buf, &joined, &err, 10, 1, 10);
    EXPECT_EQ(std::string(buf, 10), "HEAD+++!  ");
    EXPECT_EQ(joined, 8);
    host::journal::fail("CRKCCT", 3);
    EXPECT_EQ(crkcct(buf, &four, "+++", &three, buf, &outlen, &err, 10, 3, 10), 1);
    EXPECT_EQ(err, 3);
}

}  // namespace
