// Display values quoted for the host: quotes doubled, blanks around dropped, values that reach
// the end of the field or would not fit left alone.
#include <gtest/gtest.h>

#include <string>

#include "host/strings/strings.h"
#include "pdhostif/quoted_values.h"

namespace {

std::string padQuotedValues(std::string s, std::size_t n = 512) {
    s.resize(n, ' ');
    return s;
}

// The value as the attribute read quotes it: its non-blank span found first.
std::string quoted(std::string v) {
    v = padQuotedValues(v);
    const int len = 512;
    int first = -1, last = -1, ier = -1;
    EXPECT_EQ(gumchn(v.data(), &len, &first, &last, &ier, v.size()), 0);
    pdhostif::quote_value(v.data(), first, last);
    return v;
}

TEST(QuotedValues, QuotesAreDoubledAndTheSpanKept) {
    const std::string at510 = std::string(509, ' ') + "Z", at511 = std::string(510, 'A');
    const std::string many_quotes(300, '\'');  // 602 characters quoted: it cannot fit
    struct Case {
        std::string in, out;
    } cases[] = {
        {"ABC", "'ABC'"},
        {"O'HARA", "'O''HARA'"},
        {"  50% ", "'50%'"},
        {"&$VIEWS_MODEL", "'&$VIEWS_MODEL'"},
        {"", "''"},
        {std::string(507, 'B'), "'" + std::string(507, 'B') + "'"},
        {at510, at510},
        {at511, at511},
        {many_quotes, many_quotes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.substr(0, 20));
        EXPECT_EQ(quoted(c.in), padQuotedValues(c.out));
    }
}

TEST(QuotedValues, TheSpanOfAText) {
    struct Case {
        std::string text;
        int length, first, last, ier;
    } cases[] = {{"  AB C ", 7, 3, 6, 0}, {"       ", 7, 0, 0, 0}, {"ABC", 2, 1, 2, 0}, {"ABC", -1, 0, 0, 1}};
    for (const Case& c : cases) {
        int first = -1, last = -1, ier = -1;
        gumchn(c.text.data(), &c.length, &first, &last, &ier, c.text.size());
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(last, c.last) << c.text;
        EXPECT_EQ(ier, c.ier) << c.text;
    }
}

}  // namespace
