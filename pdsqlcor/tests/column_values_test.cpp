// The column values of a row as display texts, as literals that stand in a statement, or as
// stored: quotes doubled in literals, nulls and empty values, values at and past their widths,
// refused arguments and failing copies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "pdsqlcor/pdsqlcor.h"

namespace {

constexpr std::size_t kText = 512;

struct Column {
    int type, length, indicator;
    std::string value;
};

struct Row {
    int result = 0, ier = 0;
    std::vector<std::string> texts;
    std::vector<int> lengths;
};

Row format(bool prefixed, int mode, const std::vector<Column>& cols, std::size_t elem = 300) {
    const int n = int(cols.size());
    // One element at least, so that a refused call can be seen to leave it alone.
    const std::size_t m = std::max<std::size_t>(cols.size(), 1);
    std::string values(elem * m, ' ');
    std::vector<int> types(m), lengths(m), indicators(m);
    for (std::size_t i = 0; i < cols.size(); ++i) {
        values.replace(i * elem, std::min(elem, cols[i].value.size()), cols[i].value.substr(0, elem));
        types[i] = cols[i].type;
        lengths[i] = cols[i].length;
        indicators[i] = cols[i].indicator;
    }
    std::string texts(kText * m, 'x');
    std::vector<int> textlengths(m, -9);
    Row r;
    r.ier = -9;
    r.result = (prefixed ? dmufo2 : dmufov)(&mode, &n, values.data(), types.data(), lengths.data(), indicators.data(),
                                             texts.data(), textlengths.data(), &r.ier, elem, 1);
    for (std::size_t i = 0; i < m; ++i) {
        r.texts.push_back(texts.substr(i * kText, kText));
        r.lengths.push_back(textlengths[i]);
    }
    guerjo();
    return r;
}

std::string be16(int v) {
    std::string s(2, '\0');
    host::store_be16(s.data(), std::uint16_t(v));
    return s;
}
std::string be32(std::int32_t v) {
    std::string s(4, '\0');
    host::store_be32(s.data(), std::uint32_t(v));
    return s;
}
std::string padded(const std::string& s) { return (s + std::string(kText, ' ')).substr(0, kText); }

TEST(ColumnValues, EachColumnAsText) {
    struct Case {
        bool prefixed;
        int mode;
        Column col;
        std::string text;
        int length;
    };
    const std::string odd = "it's 100% &$VIEWS_T $NAME";
    const std::string quoted_odd = "'it''s 100% &$VIEWS_T $NAME'";
    const std::vector<Case> cases = {
        {true, 2, {452, 6, 0, "O'Neil"}, "'O''Neil'", 9},
        {true, 1, {452, 6, 0, "O'Neil"}, "O'Neil", 6},
        {true, 3, {452, 6, 0, "O'Neil"}, "'O''Neil'", 9},
        {true, 2, {453, int(odd.size()), 0, odd}, quoted_odd, int(quoted_odd.size())},
        {true, 2, {449, 40, 0, be16(int(odd.size())) + odd}, quoted_odd, int(quoted_odd.size())},
        {false, 2, {452, int(odd.size()), 0, odd}, quoted_odd, int(quoted_odd.size())},
        {true, 3, {448, 40, 0, be16(3) + "A'B"}, "'A''B'", 6},
        // Nulls: the word NULL only through the length-prefixed entry.
        {true, 2, {453, 6, -1, "xxxxxx"}, "NULL", 4},
        {false, 2, {453, 6, -1, "xxxxxx"}, "' '", 3},
        {true, 3, {453, 6, 0xffff, "xxxxxx"}, "NULL", 4},
        {true, 1, {453, 6, -1, "xxxxxx"}, " ", 1},
        {true, 2, {497, 4, -1, be32(5)}, " ", 1},
        {true, 2, {448, 40, 0, be16(0) + "ABC"}, "NULL", 4},
        // Empty values.
        {true, 2, {452, 0, 0, ""}, "' '", 3},
        {true, 1, {452, 0, 0, ""}, " ", 1},
        {true, 2, {496, 0x10000, 0, be32(5)}, " ", 1},
        // Copied between quotes unformatted, blanks kept, a quote inside doubled all the same.
        {true, 2, {-452, 8, 0, "ABC DEF "}, "'ABC DEF '", 10},
        {true, 2, {-452, 8, 0, "AB'CDEFG"}, "'AB''CDEFG'", 11},
        {true, 1, {-453, 3, 0, "A'B"}, "'A''B'", 6},
        // Other types: formatted in modes 1 and 2, raw bytes in mode 3.
        {true, 2, {496, 4, 0, be32(42)}, "     42", 7},
        {true, 1, {497, 4, 0, be32(-7)}, "     -7", 7},
        {true, 3, {496, 4, 0, be32(42)}, be32(42), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.col.type) + " " + c.text);
        const Row r = format(c.prefixed, c.mode, {c.col}, c.mode == 3 && c.col.type == 496 ? 4 : 300);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.ier, 0);
        EXPECT_EQ(r.texts[0], padded(c.text));
        EXPECT_EQ(r.lengths[0], c.length);
    }
}

TEST(ColumnValues, TextPastItsWidthIsCutSoItsQuotedFormFits) {
    const std::string quotes(300, '\'');
    const Row r = format(true, 2, {{452, 300, 0, quotes}});
    ASSERT_EQ(r.result, 0);
    // 255 quotes, each doubled, between two: exactly 512.
    EXPECT_EQ(r.lengths[0], 512);
    EXPECT_EQ(r.texts[0], std::string(512, '\''));
    // Unformatted copies past 510 characters keep their closing quote.
    const Row raw = format(true, 2, {{-452, 600, 0, std::string(299, 'B') + "'"}}, 600);
    EXPECT_EQ(raw.lengths[0], 512);
    EXPECT_EQ(raw.texts[0], "'" + std::string(299, 'B') + "''" + std::string(209, ' ') + "'");
    const Row plain = format(true, 2, {{452, 300, 0, std::string(300, 'A')}});
    EXPECT_EQ(plain.lengths[0], 257);
    EXPECT_EQ(plain.texts[0], padded("'" + std::string(255, 'A') + "'"));
}

TEST(ColumnValues, LongLiteralPastTheTextKeepsItsClosingQuote) {
    struct Case {
        bool prefixed;
        int mode;
        Column col;
        std::size_t elem;
        std::string text;
    };
    const std::string a509(509, 'A');
    const std::vector<Case> cases = {
        {true, 2, {456, 512, 0, std::string(512, 'A')}, 512, "'" + std::string(510, 'A') + "'"},
        // The cut would fall between the two quotes of a doubled one: both go.
        {true, 2, {456, 512, 0, a509 + "'BB"}, 512, "'" + a509 + "'"},
        {true, 3, {456, 512, 0, std::string(300, '\'')}, 512, std::string(512, '\'')},
        {true, 3, {448, 40, 0, be16(400) + std::string(400, 'C')}, 402, "'" + std::string(400, 'C') + "'"},
        {true, 3, {448, 40, 0, be16(600) + std::string(600, 'C')}, 602, "'" + std::string(510, 'C') + "'"},
        // A blank long value quotes its own length, not what the caller left in the length.
        {true, 2, {456, 20, 0, ""}, 20, "'" + std::string(20, ' ') + "'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.col.type) + " " + std::to_string(c.elem));
        const Row r = format(c.prefixed, c.mode, {c.col}, c.elem);
        ASSERT_EQ(r.result, 0);
        EXPECT_EQ(r.texts[0], padded(c.text));
        EXPECT_EQ(r.lengths[0], int(c.text.size()));
    }
}

TEST(ColumnValues, KindOfEachColumnFromItsOwnType) {
    const Row r = format(true, 2, {{452, 3, 0, "A'B"}, {456, 20, 0, "long 'x'"}, {453, 2, 0, "CD"}});
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(r.texts[0], padded("'A''B'"));
    EXPECT_EQ(r.texts[1], padded("'long ''x'''"));
    EXPECT_EQ(r.lengths[1], 12);
    EXPECT_EQ(r.texts[2], padded("'CD'"));
    EXPECT_EQ(r.lengths[2], 4);
}

TEST(ColumnValues, RefusedArgumentsTouchNoText) {
    struct Case {
        int mode;
        std::vector<Column> cols;
    };
    const std::vector<Case> cases = {{2, {}}, {4, {{452, 1, 0, "A"}}}, {0, {{452, 1, 0, "A"}}}};
    for (const Case& c : cases) {
        const Row r = format(true, c.mode, c.cols);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.ier, 16130);
        EXPECT_EQ(r.texts[0], std::string(kText, 'x'));
        EXPECT_EQ(r.lengths[0], -9);
    }
    // A negative length is refused at its column; the columns before keep their texts.
    const Row r = format(true, 1, {{452, 1, 0, "A"}, {496, -4, 0, be32(1)}});
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.ier, 16130);
    EXPECT_EQ(r.texts[0], padded("A"));
    EXPECT_EQ(r.lengths[0], 1);
}

TEST(ColumnValues, NegativeLengthsOfElementAndUnformattedCopy) {
    // An element length that is negative counts as 0: nothing of the values is read.
    const int mode = 2, ncol = 2;
    const int types[] = {456, 452}, lengths[] = {10, 3}, inds[] = {0, 0};
    const char values[] = "ABCDEFGHIJ";
    std::string texts(2 * kText, 'x');
    int textlengths[2] = {-9, -9}, ier = -9;
    EXPECT_EQ(dmufo2(&mode, &ncol, values, types, lengths, inds, texts.data(), textlengths, &ier,
                     std::size_t(-1), kText),
              0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(texts.substr(0, kText), padded("''"));
    EXPECT_EQ(textlengths[0], 2);
    EXPECT_EQ(texts.substr(kText, kText), padded("'   '"));
    guerjo();
    // An unformatted copy of a negative length is a failed copy, not an empty literal.
    const Row r = format(true, 2, {{452, 1, 0, "Q"}, {-452, -5, 0, "ABCDE"}});
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.ier, 16410);
    EXPECT_EQ(r.texts[0], padded("'Q'"));
}

TEST(ColumnValues, FailingCopyStopsAtItsColumn) {
    struct Case {
        const char* routine;
        int nth;
    };
    // Each call hits the second column: the first is done with four copies, two joins, one conversion.
    for (const Case& c : {Case{"CRKCOP", 5}, Case{"CRKCCT", 3}, Case{"DBC2VF", 2}}) {
        SCOPED_TRACE(c.routine);
        host::journal::reset();
        host::journal::fail(c.routine, 5, c.nth);
        const Row r = format(true, 2, {{452, 1, 0, "Q"}, {452, 3, 0, "ABC"}, {452, 1, 0, "Z"}});
        host::journal::reset();
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.ier, 16410);
        EXPECT_EQ(r.texts[0], padded("'Q'"));
        EXPECT_EQ(r.lengths[0], 3);
        EXPECT_EQ(r.texts[2], std::string(kText, 'x'));
    }
}

}  // namespace
