// Values written as text turned into the stored forms of their SQL types.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/globals/globals.h"
#include "pdstream/pdstream.h"

namespace {

using Cv = int(char*, const int*, int*, const void*, void*, int*, std::size_t);
const host::Bound<Cv> dmtkcv{"PDSTREAM", "DMTKCV"};

struct Out {
    int r = 0, ier = 0, length = 0;
    std::string text;                 // the caller's text afterwards
    std::vector<unsigned char> area;  // the result area
};

// The text is given in a field of its own length unless room is larger.
Out convert(const std::string& text, int type, int length = -1, std::size_t room = 0) {
    std::string carte = text;
    carte.resize(std::max(room, text.size()), ' ');
    Out o;
    o.length = length < 0 ? int(text.size()) : length;
    o.area.assign(16, 0xEE);
    o.r = dmtkcv(carte.data(), &type, &o.length, nullptr, o.area.data(), &o.ier, carte.size());
    o.text = carte;
    guerjo();
    return o;
}

TEST(ValueConversion, IntegersReadWithBlanksIgnored) {
    struct Case {
        const char* text;
        int type, value;
    } cases[] = {
        {"  42", 496, 42}, {"-2147483648", 497, -2147483647 - 1}, {"1 2 3", 496, 123}, {"+7", 496, 7},
        {"    ", 496, 0},  {"-32768", 500, -32768},                {"32767", 501, 32767}, {" - 5", 500, -5},
    };
    for (const Case& c : cases) {
        const Out o = convert(c.text, c.type);
        ASSERT_EQ(o.r, 0) << c.text << " ier " << o.ier;
        const int v = c.type >= 500 ? std::int16_t(host::load_be16(o.area.data()))
                                    : std::int32_t(host::load_be32(o.area.data()));
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(o.area[c.type >= 500 ? 2 : 4], 0xEE) << c.text;  // nothing past the value
    }
}

TEST(ValueConversion, FloatsHaveTwoImpliedDecimals) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"123", 1.23}, {"12.5", 12.5}, {"-1 234", -12.34}, {"1.5E3", 1500.0}, {"15E1", 1.5},
        {"2.5-1", 0.25}, {"   ", 0.0}, {".", 0.0}, {"1D2", 1.0},
    };
    for (const Case& c : cases) {
        const Out o = convert(c.text, 480);
        ASSERT_EQ(o.r, 0) << c.text << " ier " << o.ier;
        EXPECT_EQ(host::load_be_f64(o.area.data()), c.value) << c.text;
    }
}

TEST(ValueConversion, PackedDecimalsWithTheirSign) {
    struct Case {
        const char* text;
        std::vector<unsigned char> packed;
        const char* after;  // the caller's text afterwards
    } cases[] = {
        {"+123.45", {0x12, 0x34, 0x5C}, "+123.45"},
        {"-1.5", {0x01, 0x5D}, "-1.5"},
        {"12.50", {0x01, 0x25, 0x0C}, "+12.50"},
        {"+.5", {0x5C}, "+.5"},
        {"+12345678901234.5", {0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34, 0x5C}, "+12345678901234.5"},
    };
    for (const Case& c : cases) {
        const std::string given = c.text;
        const Out o = convert(given, 484, -1, given.size() + 1);
        ASSERT_EQ(o.r, 0) << c.text << " ier " << o.ier;
        EXPECT_EQ(o.length, int(std::strlen(c.after))) << c.text;
        EXPECT_EQ(o.text.substr(0, std::size_t(o.length)), c.after);
        std::vector<unsigned char> want = c.packed;
        want.resize(8, ' ');
        EXPECT_EQ(std::vector<unsigned char>(o.area.begin(), o.area.begin() + 8), want) << c.text;
        EXPECT_EQ(o.area[8], 0xEE);
    }
}

TEST(ValueConversion, ASignThatFindsNoRoomLeavesTheLengthWithinTheText) {
    const Out o = convert("12.5", 484);
    ASSERT_EQ(o.r, 0) << o.ier;
    EXPECT_EQ(o.length, 4);
    EXPECT_EQ(o.text, "+12.");
    EXPECT_EQ(o.area[0], 0x12);
    EXPECT_EQ(o.area[1], 0x5C);
}

TEST(ValueConversion, OtherTypesCopyTheText) {
    const Out o = convert("ABCDEFGH", 452, 5);
    EXPECT_EQ(o.r, 0);
    EXPECT_EQ(std::string(o.area.begin(), o.area.begin() + 5), "ABCDE");
    EXPECT_EQ(o.area[5], 0xEE);
}

TEST(ValueConversion, RefusedTextsGiveTheirCodeWithTheText) {
    struct Case {
        const char* text;
        int type, length, ier;
    } cases[] = {
        {"2147483648", 496, -1, host::err::kUnreadableNumber},
        {"-2147483649", 496, -1, host::err::kUnreadableNumber},
        {"99999999999999999999", 496, -1, host::err::kUnreadableNumber},
        {"32768", 500, -1, host::err::kUnreadableNumber},
        {"12a", 496, -1, host::err::kUnreadableNumber},
        {"1-2", 496, -1, host::err::kUnreadableNumber},
        {"1.2.3", 480, -1, host::err::kUnreadableNumber},
        {"1E", 480, -1, host::err::kUnreadableNumber},
        {"E5", 480, -1, host::err::kUnreadableNumber},
        {"1E999999", 480, -1, host::err::kUnreadableNumber},
        {"1E400", 480, -1, host::err::kUnreadableNumber},
        {"7", 484, -1, pdstream::kDecimalNoPoint},
        {"+1A.5", 484, -1, host::err::kUnreadableNumber},
        {"+1.2.3", 484, -1, host::err::kUnreadableNumber},
        {"+123456789012345.6", 484, -1, host::err::kUnreadableNumber},
        {"12", 496, 3, host::err::kPastText},
        {"12", 452, 3, host::err::kPastText},
        {"12", 496, 0, host::err::kPastText},
        {"12", 452, -1 - 1, host::err::kPastText},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        int type = c.type, length = c.length == -1 ? int(text.size()) : c.length, ier = 0;
        std::string carte = text + " ";
        unsigned char area[16];
        std::memset(area, 0xEE, sizeof area);
        EXPECT_EQ(dmtkcv(carte.data(), &type, &length, nullptr, area, &ier, c.length == 3 ? text.size() : carte.size()),
                  1)
            << c.text;
        EXPECT_EQ(ier, c.ier) << c.text;
        EXPECT_EQ(host::pending_error(), c.ier) << c.text;
        EXPECT_EQ(host::gmacer().text(host::gm::kTexts, text.size()), c.type == 484 && c.text[0] != '+'
                                                                            ? ("+" + text).substr(0, text.size())
                                                                            : text)
            << c.text;
        guerjo();
    }
}

TEST(ValueConversion, TraceShowsTheErrorOnTheExitSwitch) {
    std::vector<std::string> lines;
    auto old = host::dmtrace::set_sink([&](std::string_view l) { lines.emplace_back(l); });
    host::dmtrace::set_level(2);
    host::dmtrace::set_switches({0, 1, 0, 0});
    convert("7", 484);
    convert("12", 496);
    host::dmtrace::set_switches({});
    host::dmtrace::set_level(0);
    host::dmtrace::set_sink(std::move(old));
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    for (const char* text : {"CARTE=", "TYPE_CONV=", "SORTIE SUR ERREUR IER= = 16457", "******* ARGUMENTS DE SORTIE",
                             "X'0000000C'", "*** FIN DES ARGUMEMTS DE SORTIE ***"})
        EXPECT_NE(all.find(text), std::string::npos) << text << "\n" << all;
}

}  // namespace
