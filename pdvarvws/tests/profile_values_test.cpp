// Profile values as text: numbers written into fixed widths, fetched rows converted in place,
// and the row of one object read through a compiled profile on a real database (SQLite, and
// PostgreSQL beside the private server of scripts/pg).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/dmdict/dmdict.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "pdsqlcor/areas.h"
#include "pdvarvws/tests/pool_session.h"

namespace {

using pdvtest::fixed;

using Chn = int(const void*, char*, int*, const int*, const int*, std::size_t);
using Cvt = int(const int*, const void*, const void*, const void*, char*, std::size_t);
using Con9 = int(const void*, const int*, const char*, const char*, const int*, int*, int*, std::size_t,
                 std::size_t);
const host::Bound<Chn> csbchn{"PDVARVWS", "CSBCHN"};
const host::Bound<Cvt> csbcvt{"PDVARVWS", "CSBCVT"};
const host::Bound<Con9> csbcon9{"PDVARVWS", "CSBCON9"};

std::string dbl(double v) {
    std::string f(8, '\0');
    host::store_be_f64(f.data(), v);
    return f;
}
// The integer takes the first four of eight bytes and the rest stay zero; row tests cut the field
// to the column's length.
std::string i32(int v) {
    std::string f(8, '\0');
    host::store_be32(f.data(), std::uint32_t(v));
    return f;
}

TEST(ProfileNumbers, WrittenIntoTheirWidths) {
    struct Case {
        const char* what;
        std::string value;
        int kind, width, decimals;
        std::string text;
        int kind_after;
    };
    // A value that does not fit first loses decimals: 123.456 with three needs seven characters,
    // so width 5 gets 123.5. If even that fails, a width above 5 takes the exponent form and a
    // smaller one asterisks: 1.5e12 is 0.15E+13 in width 8 but ***** in width 5. Kind 102 becomes
    // 105 for a negative value and for 0.004, which prints as zero without being zero; a true zero
    // stays 102. Kind 104 drops the fraction, so -3.7 gives -3. In the last case 31 digits, the
    // point and 48 zeros make exactly 80 characters.
    const std::vector<Case> cases = {
        {"integer", i32(42), 103, 6, 0, "    42", 103},
        {"integer past its width", i32(1234567), 103, 4, 0, "****", 103},
        // Past a width above 5 the integer's value goes into the exponent form.
        {"integer in exponent form", i32(12345678), 103, 6, 0, "0.E+08", 103},
        {"decimals", dbl(2.5), 102, 6, 2, "  2.50", 102},
        {"fewer decimals when they do not fit", dbl(123.456), 102, 5, 3, "123.5", 102},
        {"the zero in front of the point first", dbl(0.25), 102, 3, 2, "0.2", 102},
        {"below the decimals' precision", dbl(0.004), 102, 6, 2, "  0.00", 105},
        {"negative", dbl(-5), 102, 6, 2, " -5.00", 105},
        {"zero keeps its kind", dbl(0), 102, 6, 2, "  0.00", 102},
        {"shown as an integer", dbl(-3.7), 104, 4, 0, "  -3", 104},
        {"too wide: exponent form", dbl(1.5e12), 102, 8, 2, "0.15E+13", 102},
        {"negative decimals: exponent form", dbl(1234), 102, 8, -1, "0.12E+04", 102},
        {"too wide and narrow: asterisks", dbl(1.5e12), 102, 5, 2, "*****", 102},
        // Decimals past what 80 characters hold are given up at once, not one at a time.
        {"decimals past the text", dbl(1e30), 102, 0x7fffffff, 0x7ffffffd,
         "1000000000000000019884624838656." + std::string(48, '0'), 102},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        char text[80];
        // The call may overwrite kind, so it gets a copy.
        int kind = k.kind;
        ASSERT_EQ(csbchn(k.value.data(), text, &kind, &k.width, &k.decimals, sizeof text), 0);
        EXPECT_EQ(std::string(text, 80), fixed(k.text, 80));
        EXPECT_EQ(kind, k.kind_after);
    }
}

// A fetched row in the layout of the column area, converted in place.
struct Row {
    // Three parallel arrays describe the columns, with four bytes of type, four of length and two
    // of indicator for each, all big-endian. The fields themselves stand in bytes one after
    // another without gaps, so a column's place follows from the fields before it.
    std::string types, lengths, indicators, bytes;
    int count = 0;
    void add(int type, int length, const std::string& field, bool null = false) {
        types.append(4, '\0');
        host::store_be32(&types[types.size() - 4], std::uint32_t(type));
        lengths.append(4, '\0');
        host::store_be32(&lengths[lengths.size() - 4], std::uint32_t(length));
        indicators.append(2, '\0');
        // Null is told by the indicator -1. An odd type alone does not make a null: the 497 column
        // below has indicator 0 and is converted.
        host::store_be16(&indicators[indicators.size() - 2], std::uint16_t(null ? -1 : 0));
        // The field is appended as given, whatever length claims, which lets a test describe more
        // than the row holds.
        bytes += field;
        ++count;
    }
    std::string converted(std::size_t length = std::string::npos) {
        // The conversion overwrites its row, so it runs on a copy, and the size passed is that of
        // the copy after any cut.
        std::string r = bytes.substr(0, length);
        EXPECT_EQ(csbcvt(&count, types.data(), lengths.data(), indicators.data(), r.data(), r.size()), 0);
        return r;
    }
};
std::string vc(const std::string& s, int room) {
    // The prefix holds the full size of s even when the text is cut to room: vc("ABCDEF", 3) says
    // 6 before the bytes ABC. Room past the text is filled with '?', so a result that failed to
    // blank it would show.
    std::string f(2, '\0');
    host::store_be16(f.data(), std::uint16_t(s.size()));
    return f + (s + std::string(std::size_t(room), '?')).substr(0, std::size_t(room));
}

TEST(ProfileRows, ConvertedInPlaceColumnByColumn) {
    struct Case {
        const char* what;
        Row row;
        std::string text;  // the row's first bytes after the conversion
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, auto fill, std::string text) {
        Case c{what, {}, std::move(text)};
        fill(c.row);
        cases.push_back(std::move(c));
    };
    // The varchar takes 2 + 5 bytes in the row but only 5 as text, so the char after it moves left
    // by two.
    add("varchar, then char moved left", [](Row& r) { r.add(448, 5, vc("AB", 5)), r.add(452, 3, "XYZ"); },
        "AB   XYZ");
    // The junk under a null must turn into blanks of the column's length, and the next column must
    // keep its place.
    add("null of length 4", [](Row& r) { r.add(453, 4, "JUNK", true), r.add(452, 2, "OK"); }, "    OK");
    add("null varchar", [](Row& r) { r.add(449, 3, vc("ABC", 3), true), r.add(452, 1, "Z"); }, "   Z");
    // The text is as wide as the column is long: 42 is right-aligned in 6 characters, while seven
    // digits in 4 become asterisks.
    add("integer", [](Row& r) { r.add(496, 6, i32(42).substr(0, 6)); }, "    42");
    add("integer past its width", [](Row& r) { r.add(497, 4, i32(1234567).substr(0, 4)); }, "****");
    add("smallint widened", [](Row& r) {
        std::string f(2, '\0');
        host::store_be16(f.data(), std::uint16_t(-7));
        r.add(500, 2, f), r.add(452, 1, "Z");
    }, "-7Z");
    add("float", [](Row& r) { r.add(480, 8, dbl(2.5)), r.add(452, 1, "Z"); }, "2.500000Z");
    // The number is an eight-byte double, though the column is nine long; the '?' is the ninth
    // byte, and the text covers all nine.
    add("decimal as a double", [](Row& r) { r.add(484, 9, dbl(-12.25) + "?"); }, "-12.25000");
    add("quotes and macro text pass unchanged",
        [](Row& r) { r.add(448, 10, vc("O'K &$V", 10)), r.add(452, 9, "'&$VIEWS_"); },
        "O'K &$V   '&$VIEWS_");
    add("varchar longer than its length is cut", [](Row& r) { r.add(448, 3, vc("ABCDEF", 3)); }, "ABC");
    for (Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Only the front is compared, because bytes left over behind the shifted columns are not
        // part of the text.
        EXPECT_EQ(k.row.converted().substr(0, k.text.size()), k.text);
    }
}

// A row shorter than its columns claim: nothing is read or written past its end.
TEST(ProfileRows, CopiesStopAtTheRowsEnd) {
    // The columns claim 200, 100 and 6 characters, but the row has 2 + 3 + 3 = 8 bytes. The
    // varchar's text and its blanks fill all eight, so XYZ is overwritten and the later columns
    // find no room.
    Row r;
    r.add(448, 200, vc("AB", 3));
    r.add(452, 100, "XYZ");
    r.add(496, 6, "");
    EXPECT_EQ(r.converted(), "AB      ");
    // Only three of the double's eight bytes are there. All set bits of 1.5 lie in the first two,
    // so the value survives, and its text is cut to the three characters 1.5.
    Row n;
    n.add(480, 8, dbl(1.5).substr(0, 3));
    EXPECT_EQ(n.converted(3), "1.5");
}

// A column entry of a compiled stack, renamed in place.
struct ColumnEntryText {
    ColumnEntryText(int stack, int index) : stack_(stack), index_(index) {}
    void rename(const std::string& name) {
        change([&](std::string& e) { e.replace(0, 18, fixed(name, 18)); });
    }
    template <class F>
    void change(F f) {
        // The stack is read out whole, emptied and pushed back in the same order with one entry
        // changed, so its handle stays valid for the calls that follow. Elements count from 1,
        // hence index_ - 1 for the vector. A failed ASSERT ends only this method.
        int size = 0, n = 0, ier = 0;
        ASSERT_EQ(gusinf(&stack_, &size, &n, &ier), 0);
        std::vector<std::string> all;
        for (int i = 1; i <= n; ++i) {
            std::string e(std::size_t(size), '#');
            ASSERT_EQ(gusrea(&stack_, &i, e.data(), &ier), 0);
            all.push_back(e);
        }
        f(all[std::size_t(index_ - 1)]);
        ASSERT_EQ(gusemp(&stack_, &ier), 0);
        for (const std::string& e : all) {
            int pos = 0;
            ASSERT_EQ(guspus(&stack_, e.data(), &pos, &ier), 0);
        }
    }
    int stack_, index_;
};

class ProfileValues : public pdvtest::PoolSession {
protected:
    using Prof = int(const char*, const char*, int*, int*, int*, std::size_t, std::size_t);
    static inline const host::Bound<Prof> csbprof{"PDVARVWS", "CSBPROF"};

    // Replaces the base SetUp instead of calling it, because the tables are passed to QDB_CONNECT.
    // It therefore has to repeat the journal reset and the making of %%VELKA, which the base
    // TearDown drops.
    void SetUp() override {
        host::journal::reset();
        host::dmdict::reset();
        QDB_CONNECT(
            "CREATE TABLE &ENV.STOCK ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, TITLE VARCHAR(5), "
            "CODE CHAR(3), QTY INTEGER, N SMALLINT, PRICE FLOAT, AMT DECIMAL(10,2), NOTE CHAR(4));\n"
            "CREATE TABLE &ENV.WIDE ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, A CHAR(300), "
            "B VARCHAR(254), C CHAR(3), D CHAR(600));\n");
        make_pool("%%VELKA");
        const int zero = 0;
        int ier = 0;
        const std::string q = fixed(env_ + ".", 27);
        ASSERT_EQ(dmccev(&zero, q.data(), &ier, 27), 0);
        clear_global();
        ASSERT_EQ(exec("INSERT INTO " + env_ +
                      ".STOCK VALUES (X'0102030405060708', X'1112131415161718', 'AB', 'XYZ', 42, -7, 2.5, "
                      "-12.25, NULL)"),
                  0);
        ASSERT_EQ(exec("INSERT INTO " + env_ +
                      ".STOCK VALUES (X'0202030405060708', X'1112131415161718', 'O''K', '&$V', 1234567, 3, "
                      "0.004, 1, 'Q''&$')"),
                  0);
        // D gets 511 + 2 = 513 characters, one more than a value element of 512 holds.
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".WIDE VALUES (X'0102030405060708', X'1112131415161718', 'LEFT', "
                      "'&$VIEWS_X', 'END', '" + std::string(511, 'D') + "EF')"),
                  0);
        ASSERT_EQ(write(2, "STOCK_P", "SELECT TITLE, CODE, QTY, N, PRICE, AMT, NOTE FROM STOCK"), 0);
        ASSERT_EQ(write(2, "WIDE_P", "SELECT A, B, C, D FROM WIDE"), 0);
    }
    int exec(const std::string& s) {
        static const host::Bound<int(const char*, void*, std::size_t)> dmexec{"PDSQLCOR", "DMEXEC"};
        pdsql::ErrorPair pair{};
        return dmexec(s.data(), &pair, s.size());
    }
    void TearDown() override {
        release();
        host::dmdict::reset();
        PoolSession::TearDown();
    }
    void release() {
        int e = 0;
        // A handle of 0 means no stack. All three are zeroed afterwards, so a second release does
        // nothing.
        for (int* h : {&tables, &columns, &values})
            if (*h) gusend(h, &e);
        tables = columns = values = 0;
    }
    int read_row(const std::string& profile, const std::string& coid, int* ier) {
        release();
        const std::string e = fixed(env_, 8), p = fixed(profile, 30);
        // -1 marks a profile that did not compile, apart from what csbcon9 returns. ier is then
        // set to -1, so a zero seen after success was written by the read itself.
        if (csbprof(e.data(), p.data(), &tables, &columns, ier, 8, 30)) return -1;
        const std::string compid("\x11\x12\x13\x14\x15\x16\x17\x18", 8);
        *ier = -1;
        return csbcon9(nullptr, &tables, coid.data(), compid.data(), &columns, &values, ier, 8, 8);
    }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        int size = 0, n = 0, ier = 0;
        EXPECT_EQ(gusinf(&values, &size, &n, &ier), 0);
        EXPECT_EQ(size, 512);
        for (int i = 1; i <= n; ++i) {
            // The '#' filler makes an element that is not blank-padded to its 512 characters fail
            // the comparison.
            std::string e(512, '#');
            EXPECT_EQ(gusrea(&values, &i, e.data(), &ier), 0);
            out.push_back(e);
        }
        return out;
    }
    int tables = 0, columns = 0, values = 0;
    // The same bytes as the $COID literals inserted in SetUp; the length 8 is stated because these
    // are binary keys.
    const std::string first{"\x01\x02\x03\x04\x05\x06\x07\x08", 8};
    const std::string second{"\x02\x02\x03\x04\x05\x06\x07\x08", 8};
};

TEST_P(ProfileValues, RowOfAnObjectAsTexts) {
    struct Case {
        const char* what;
        const std::string& coid;
        std::vector<std::string> texts;
    };
    // The texts follow the columns' own lengths: four characters for QTY, so 42 gets two blanks
    // and 1234567 asterisks, and two for N. The null NOTE becomes blanks. Quotes and &$ come
    // through as plain data.
    const std::vector<Case> cases = {
        {"every column type, a null last", first,
         {"AB   ", "XYZ", "  42", "-7", "2.500000", "-12.2500000000000", "    "}},
        {"quotes and macro text", second,
         {"O'K  ", "&$V", "****", " 3", "0.004000", "1.000000000000000", "Q'&$"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        int ier = 0;
        ASSERT_EQ(read_row("STOCK_P", k.coid, &ier), 0) << ier;
        EXPECT_EQ(ier, 0);
        const std::vector<std::string> got = texts();
        ASSERT_EQ(got.size(), k.texts.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], fixed(k.texts[i], 512)) << i;
    }
}

// A row past the static buffer goes through a dynamic table, released on the way out.
TEST_P(ProfileValues, LongRowThroughADynamicTable) {
    // A fetched row of WIDE takes 300 + (2 + 254) + 3 + 600 = 1159 bytes. The table count must be
    // back at this figure after the read.
    const std::size_t tables_before = host::host_storage_counts().tables;
    int ier = 0;
    ASSERT_EQ(read_row("WIDE_P", first, &ier), 0) << ier;
    const std::vector<std::string> got = texts();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], fixed("LEFT", 512));
    EXPECT_EQ(got[1], fixed("&$VIEWS_X", 512));
    EXPECT_EQ(got[2], fixed("END", 512));
    // A text past the element's 512 characters is cut there.
    EXPECT_EQ(got[3], std::string(511, 'D') + "E");
    EXPECT_EQ(host::host_storage_counts().tables, tables_before);
}

// A column the stack holds as an integer but the table as a long text is fetched as an integer,
// not written as text past its 4-byte field: the fetch fails and the next read works.
TEST_P(ProfileValues, ColumnDescribedOtherwiseThanItsStackIsNotWrittenPastItsField) {
    ASSERT_EQ(write(2, "CD_P", "SELECT C, D FROM WIDE"), 0);
    int ier = 0;
    ASSERT_EQ(read_row("CD_P", first, &ier), 0) << ier;
    // Entry 2 is column D, CHAR(600) in the table. Its length becomes 4 and its type 496, an
    // integer, so the stack now promises a far smaller field than the column needs.
    ColumnEntryText(columns, 2).change([](std::string& e) {
        host::store_be32(&e[36], 4);
        host::store_be32(&e[44], 496);
    });
    const std::string compid("\x11\x12\x13\x14\x15\x16\x17\x18", 8);
    int e2 = 0;
    // Only the values go; tables and the altered columns stay for the direct call. The read_row
    // further down compiles the profile afresh, which discards the alteration.
    gusend(&values, &e2);
    values = 0;
    EXPECT_EQ(csbcon9(nullptr, &tables, first.data(), compid.data(), &columns, &values, &ier, 8, 8), 1);
    EXPECT_NE(ier, 0);
    guerjo();
    ASSERT_EQ(read_row("CD_P", first, &ier), 0) << ier;
    EXPECT_EQ(texts()[0], fixed("END", 512));
}

// A profile of two tables: the row is the first table's, its buffer sized for both.
TEST_P(ProfileValues, FirstTableOfAProfileOfTwo) {
    // One QTY and 147 more make 148 columns, 592 bytes at four each. Column C of the second table
    // must not appear among the texts.
    std::string text = "SELECT ALL QTY";
    for (int k = 0; k < 147; ++k) text += ",QTY";
    text += " FROM STOCK SELECT C FROM WIDE";
    ASSERT_EQ(write(2, "TWO", text), 0);
    int ier = 0;
    ASSERT_EQ(read_row("TWO", first, &ier), 0) << ier;
    const std::vector<std::string> got = texts();
    ASSERT_EQ(got.size(), 148u);
    EXPECT_EQ(got.front(), fixed("  42", 512));
    EXPECT_EQ(got.back(), fixed("  42", 512));
}

TEST_P(ProfileValues, NoRowFailsWithTheCursorClosed) {
    int ier = 0;
    const std::string none(8, '\x7f');
    // No inserted row has this key. The result 1 instead of -1 shows that the profile compiled and
    // the read itself failed, with 36 for the missing row.
    EXPECT_EQ(read_row("STOCK_P", none, &ier), 1);
    EXPECT_EQ(ier, 36);
    EXPECT_EQ(values, 0);
    guerjo();
    // The cursor was closed and purged: the next read declares it again.
    ASSERT_EQ(read_row("STOCK_P", first, &ier), 0) << ier;
    EXPECT_EQ(texts().size(), 7u);
}

// A statement the database refuses reaches ier through the error pair, with the cursor closed and
// purged for the next read.
TEST_P(ProfileValues, RefusedStatementLeavesTheCursorFree) {
    int ier = 0;
    const std::string e = fixed(env_, 8), p = fixed("STOCK_P", 30);
    ASSERT_EQ(csbprof(e.data(), p.data(), &tables, &columns, &ier, 8, 30), 0) << ier;
    // A column the profile names and the table no longer has.
    ColumnEntryText bad(columns, 7);
    bad.rename("GONE");
    const std::string compid("\x11\x12\x13\x14\x15\x16\x17\x18", 8);
    EXPECT_EQ(csbcon9(nullptr, &tables, first.data(), compid.data(), &columns, &values, &ier, 8, 8), 1);
    EXPECT_NE(ier, 0);
    EXPECT_NE(ier, 36);
    EXPECT_EQ(values, 0);
    guerjo();
    ASSERT_EQ(read_row("STOCK_P", first, &ier), 0) << ier;
    EXPECT_EQ(texts()[6], fixed("", 512));
}

// Names from the stacks go into the statement only when they are plain names.
TEST_P(ProfileValues, NamesThatWouldChangeTheStatementAreRefused) {
    // The first name would end the column list early and turn what follows it into a comment; the
    // others bring in a quote, a second column and a macro.
    for (const char* name : {"QTY FROM X --", "N'", "A,B", "&$VIEWS_STOCK"}) {
        SCOPED_TRACE(name);
        int ier = 0;
        const std::string e = fixed(env_, 8), p = fixed("STOCK_P", 30);
        release();
        ASSERT_EQ(csbprof(e.data(), p.data(), &tables, &columns, &ier, 8, 30), 0) << ier;
        ColumnEntryText(columns, 3).rename(name);
        const std::string compid(8, 'C');
        host::journal::record(true);
        // The key of eight C's matches no row, so a lookup that ran would find nothing and give
        // 36; 16410 shows the refusal is for the name.
        EXPECT_EQ(csbcon9(nullptr, &tables, first.data(), compid.data(), &columns, &values, &ier, 8, 8), 1);
        EXPECT_EQ(ier, 16410);
        EXPECT_EQ(values, 0);
        host::journal::reset();
        guerjo();
    }
}

// Each host call of a read failing in turn: the read fails or still reads the row, leaves no
// table behind, and the next read works as the first did.
TEST_P(ProfileValues, EveryFailingCallLeavesTheNextReadWorking) {
    int ier = 0;
    // A complete read comes first, so that anything set up only once is in place before the counts
    // are taken.
    ASSERT_EQ(read_row("WIDE_P", first, &ier), 0) << ier;
    release();
    const std::size_t lists = host::live_lists(), tabs = host::host_storage_counts().tables;
    const std::string e = fixed(env_, 8), p = fixed("WIDE_P", 30);
    ASSERT_EQ(csbprof(e.data(), p.data(), &tables, &columns, &ier, 8, 30), 0) << ier;
    const std::string compid("\x11\x12\x13\x14\x15\x16\x17\x18", 8);
    host::journal::record(true);
    ASSERT_EQ(csbcon9(nullptr, &tables, first.data(), compid.data(), &columns, &values, &ier, 8, 8), 0);
    std::vector<std::pair<std::string, int>> calls;
    for (const host::journal::Call& c : host::journal::calls()) {
        // Numbers the calls for each routine separately: A, B, A becomes (A,1), (B,1), (A,2). The
        // last match in calls has the highest number so far.
        int nth = 1;
        for (const auto& [r, n] : calls)
            if (r == c.routine) nth = n + 1;
        calls.emplace_back(c.routine, nth);
    }
    host::journal::reset();
    ASSERT_FALSE(calls.empty());
    for (const auto& [routine, nth] : calls) {
        SCOPED_TRACE(routine + " #" + std::to_string(nth));
        int e2 = 0;
        if (values) gusend(&values, &e2);
        values = 0;
        host::journal::fail(routine, 61, nth);
        const int r = csbcon9(nullptr, &tables, first.data(), compid.data(), &columns, &values, &ier, 8, 8);
        // Not every failing call has to fail the read, so 0 is accepted too; but a result of 1
        // must come with a reason in ier.
        if (r == 1) {
            EXPECT_NE(ier, 0);
        }
        // Disarms the failure, so that the read below runs without it.
        host::journal::reset();
        guerjo();
        if (values) gusend(&values, &e2);
        values = 0;
        EXPECT_EQ(host::host_storage_counts().tables, tabs);
        // The two lists above the starting count are tables and columns, which are kept through
        // the whole loop.
        EXPECT_EQ(host::live_lists(), lists + 2);
        ASSERT_EQ(csbcon9(nullptr, &tables, first.data(), compid.data(), &columns, &values, &ier, 8, 8), 0) << ier;
        EXPECT_EQ(texts()[2], fixed("END", 512));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ProfileValues,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
