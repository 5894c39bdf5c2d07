// The services of the data-management modules: packed decimals as display text, the column and
// value lists of an INSERT, the owner and table of the describe service.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "qdbfront/runtime/internal.h"
#include "qdbfront/sql/sql.h"

namespace {

// Gives the routine a full eight-byte field and returns its 17 characters, which have no
// terminating null. The 99 put in e beforehand shows whether the routine set the error code, zero
// included.
std::string decimal(std::vector<unsigned char> bytes, int p, int s, int* ier, int* failed) {
    bytes.resize(8);
    const std::int16_t pp = std::int16_t(p), ss = std::int16_t(s);
    char text[17];
    std::int32_t e = 99;
    *failed = dbdech(bytes.data(), &pp, &ss, text, &e, sizeof text);
    *ier = e;
    return std::string(text, sizeof text);
}

TEST(PackedDecimal, TextBySignPrecisionAndScale) {
    using B = std::vector<unsigned char>;
    // The low half of the last byte is the sign. In these rows an even value gives plus and an odd
    // one minus, except that 7 and F, with their three low bits set, give plus. The P digits
    // before the sign are shown with the point S places from the right: 12 34 5C with 5 and 2
    // gives +123.45.
    struct Case {
        B bytes;
        int p, s;
        const char* tail;  // the text without its leading blanks
    } cases[] = {
        {{0, 0, 0, 0, 0, 0x12, 0x34, 0x5C}, 5, 2, "+123.45"},
        {{0, 0, 0, 0, 0, 0x12, 0x34, 0x5D}, 5, 2, "-123.45"},
        {{0, 0, 0, 0, 0, 0x12, 0x34, 0x5B}, 5, 2, "-123.45"},
        {{0, 0, 0, 0, 0, 0x12, 0x34, 0x5F}, 5, 2, "+123.45"},
        {{0, 0, 0, 0, 0, 0x12, 0x34, 0x57}, 5, 2, "+123.45"},  // 7: three low bits set
        {{0, 0, 0, 0, 0, 0x12, 0x34, 0x51}, 5, 2, "-123.45"},
        {{0, 0, 0, 0, 0, 0x12, 0x34, 0x59}, 5, 2, "-123.45"},
        {{0, 0, 0, 0, 0, 0x12, 0x34, 0x5A}, 5, 2, "+123.45"},
        {{0, 0, 0, 0, 0, 0x00, 0x04, 0x2C}, 5, 0, "+00042."},  // leading zeros kept
        {{0, 0, 0, 0, 0, 0x00, 0x04, 0x2D}, 3, 3, "-.042"},
        {{0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34, 0x5C}, 15, 0, "+123456789012345."},
        {{0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34, 0x5C}, 15, 15, "+.123456789012345"},
        {{0x99, 0, 0, 0, 0, 0, 0x01, 0x2C}, 3, 1, "+01.2"},  // digits beyond P hidden
        {{0, 0, 0, 0, 0, 0, 0, 0x0C}, 0, 0, "+."},
        {{0, 0, 0, 0, 0, 0, 0xAB, 0x0C}, 3, 0, "+AB0."},  // digits are not validated
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        int ier = 0, failed = 0;
        const std::string tail = c.tail;
        // The padding below is an unsigned subtraction; a tail over 17 characters would wrap it to
        // a huge count. The widest result, a sign, 15 digits and a point, just fits.
        ASSERT_LE(tail.size(), 17u);
        EXPECT_EQ(decimal(c.bytes, c.p, c.s, &ier, &failed), std::string(17 - tail.size(), ' ') + tail);
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(ier, 0);
    }
}

TEST(PackedDecimal, BadPrecisionOrScaleLeavesTextBlank) {
    struct Case {
        int p, s, ier;
    } cases[] = {{-1, 0, -1}, {5, -1, -1}, {16, 0, -2}, {3, 4, -3}};
    // The return value is 1 for each of these; ier tells them apart: -1 for a negative precision
    // or scale, -2 for a precision of 16, more than the 15 digits that eight bytes hold beside the
    // sign, and -3 for a scale above the precision.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ier);
        int ier = 0, failed = 0;
        EXPECT_EQ(decimal({0, 0, 0, 0, 0, 0x12, 0x34, 0x5C}, c.p, c.s, &ier, &failed), std::string(17, ' '));
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(ier, c.ier);
    }
}

// A VARCHAR of a declared size holding a text.
std::vector<char> varchar(std::size_t size, std::string_view text = {}) {
    // The size includes the two-byte length prefix, so 200 leaves 198 characters. The copy is not
    // checked against it: the text must be at most size - 2 long.
    std::vector<char> v(size, ' ');
    qdb::vc_set_prefix(v.data(), int(text.size()));
    text.copy(v.data() + 2, text.size());
    return v;
}
// A negative stored length reads as an empty text, so tests of damaged lists look at the prefix
// itself.
std::string text_of(const std::vector<char>& v) {
    return std::string(v.data() + 2, std::size_t(std::max(0, qdb::vc_prefix(v.data()))));
}

TEST(InsertLists, NameAndValueAppendedWithCommasAndCutWhereTheyDoNotFit) {
    // Trailing blanks of the name and value are dropped before the comma is added. The cuts come
    // from limits on the single item, as both lists still have room: a name gets 28 characters and
    // a value 276, and at that length no comma follows.
    struct Case {
        std::string column, value, columns, values;
    } cases[] = {
        {"S_NAME            ", "'ABCDEFGH'", "A,S_NAME,", "1,'ABCDEFGH',"},
        {std::string(28, 'C'), "7   ", "A," + std::string(28, 'C'), "1,7,"},  // the comma is lost first
        {std::string(40, 'D'), "7", "A," + std::string(28, 'D'), "1,7,"},
        {"N", std::string(300, 'v'), "A,N,", "1," + std::string(276, 'v')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        auto cols = varchar(200, "A,"), vals = varchar(400, "1,");
        qdb::Dbca d{};
        // A leftover code, to prove that a successful call sets it back to zero.
        d.dbcod = 77;
        EXPECT_EQ(dbgcsg(cols.data(), c.column.data(), vals.data(), c.value.data(), &d, cols.size(), c.column.size(),
                         vals.size(), c.value.size()),
                  0);
        EXPECT_EQ(d.dbcod, 0);
        EXPECT_EQ(text_of(cols), c.columns);
        EXPECT_EQ(text_of(vals), c.values);
    }
    // A full list keeps its capacity: cut, not refused.
    auto cols = varchar(6, "ABCD"), vals = varchar(20);
    qdb::Dbca d{};
    EXPECT_EQ(dbgcsg(cols.data(), "XY", vals.data(), "1", &d, cols.size(), 2, vals.size(), 1), 0);
    EXPECT_EQ(text_of(cols), "ABCD");
    EXPECT_EQ(text_of(vals), "1,");
}

TEST(InsertLists, NegativeStoredLengthStopsAtOnce) {
    // The value list is damaged: the column list already took its name.
    auto cols = varchar(40), vals = varchar(40);
    qdb::vc_set_prefix(vals.data(), -3);
    qdb::Dbca d{};
    // The column list is handled before the value list and is not restored when the second fails,
    // so after a return of 1 the two lists may no longer match.
    EXPECT_EQ(dbgcsg(cols.data(), "N", vals.data(), "5", &d, cols.size(), 1, vals.size(), 1), 1);
    EXPECT_EQ(d.dbcod, -2);
    EXPECT_EQ(text_of(cols), "N,");
    EXPECT_EQ(qdb::vc_prefix(vals.data()), -3);
    // The column list damaged: nothing goes to the value list.
    qdb::vc_set_prefix(cols.data(), -1);
    // The value list is made valid again, so that the failure can come from the column list alone;
    // its length staying 0 shows that it was not reached.
    qdb::vc_set_prefix(vals.data(), 0);
    EXPECT_EQ(dbgcsg(cols.data(), "N", vals.data(), "5", &d, cols.size(), 1, vals.size(), 1), 1);
    EXPECT_EQ(d.dbcod, -2);
    EXPECT_EQ(qdb::vc_prefix(vals.data()), 0);
}

TEST(DescribeServiceTable, OwnerAndTableFilledAtTheirWidths) {
    char owner[8], table[18];
    // The question marks show that each position is overwritten: names shorter than their field
    // are padded with blanks to the widths passed, 8 and 18, and no null is added.
    std::memset(owner, '?', sizeof owner);
    std::memset(table, '?', sizeof table);
    EXPECT_EQ(dbcsta(owner, table, sizeof owner, sizeof table), 0);
    EXPECT_EQ(std::string(owner, 8), "QLMSYS  ");
    EXPECT_EQ(std::string(table, 18), "$OBJECTS          ");
}

}  // namespace
