// Values through descriptor areas: written with one type, read back with the same or another.
#include "host/dbdriver/tests/driver_fixture.h"

namespace qdbtest {
namespace {

// The tests here send one row through an input descriptor area into a scratch table, then read it
// back through an output area whose types and lengths may differ. The table has ten columns, and
// entry i of a full area stands for column i in the order K, V, L, F, D, I, S, TS, DT, TM.
// insert() takes statement number 1 and select_one() number 2, so a test that keeps a cursor of
// its own open across these helpers needs another number. Outcomes are read from the shared ca:
// dbcod for the class of result, sqlca.sqlcode for the exact reason.
class RoundTrip : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the CREATE TABLE would run with no usable connection behind it.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(exec("CREATE TABLE " + t("R") +
                       " (K CHAR(8) NOT NULL, V VARCHAR(20), L LONG VARCHAR, F FLOAT, D DECIMAL(9,2), I INTEGER, "
                       "S SMALLINT, TS TIMESTAMP, DT DATE, TM TIME)"),
                  0)
            << sqlerrm();
    }
    // The area must have ten entries, one for each marker in column order. A failed ASSERT leaves
    // only this helper: the calling test is marked as failed but runs on.
    void insert(Da& in) {
        ASSERT_EQ(prepare(1, "INSERT INTO " + t("R") + " (K, V, L, F, D, I, S, TS, DT, TM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), 0)
            << sqlerrm();
        ASSERT_EQ(run(1, &in), 0) << sqlerrm() << " " << ca.sqlca.sqlcode;
    }
    // Fetches a single row, with no ORDER BY, so the result is definite only while the table holds
    // one row. Gives the code of the first step that fails, or else that of the fetch.
    int select_one(Da& out, const std::string& cols) {
        if (prepare(2, "SELECT " + cols + " FROM " + t("R")) || open(2)) return ca.dbcod;
        int rc = fetch(2, out);
        // Closing reports through the same ca. The fetch's result is put back afterwards so that
        // callers can still test its sqlcode, such as the -305 of a null without an indicator.
        qdb::Dbca kept = ca;
        close(2);
        ca = kept;
        return rc;
    }
};

TEST_P(RoundTrip, EveryTypeComesBackAsWritten) {
    Da in(10);
    const std::string id("\x01\x7F\xC8 K'\"Z", 8);  // raw bytes, a quote, a blank and bytes above 127
    // The length is given because the value starts with a zero byte, where a plain C string would
    // end.
    const std::string blob("\x00\x01\xFF\x00zz", 6);
    in.chars(0, id, 8);
    in.varchar(1, "it's; DROP", 20);
    in.varchar(2, blob, 100, qdb::kLongVarchar + 1);
    in.f64(3, -1.0 / 3);
    // A decimal's length entry holds the precision in its high byte and the scale in its low one:
    // 9 << 8 | 2 is DECIMAL(9,2). Nine digits and a sign make ten half-bytes, hence the five bytes
    // copied next.
    in.type(4, qdb::kDecimal + 1, 9 << 8 | 2);
    std::memcpy(in.data(4), "\x00\x12\x34\x56\x7D", 5);  // -1234567.  → -12345.67
    in.i32(5, -2);
    in.i16(6, 32767);
    in.chars(7, "2001-02-03-04.05.06.789012", 26);
    // Only the type changes: the text and length set just before stay, so the timestamp travels as
    // its 26 characters. The date and time below are made the same way.
    in.var(7).sqltype = qdb::kTimestamp + 1;
    in.chars(8, "2001-02-03", 10);
    in.var(8).sqltype = qdb::kDate + 1;
    in.chars(9, "23.59.58", 8);
    in.var(9).sqltype = qdb::kTime + 1;
    insert(in);

    Da out(10);
    for (int i = 0; i < 10; ++i) out.type(i, in.var(i).sqltype, in.var(i).sqllen);
    ASSERT_EQ(select_one(out, "K, V, L, F, D, I, S, TS, DT, TM"), 0) << sqlerrm();
    EXPECT_EQ(out.text(0), id);
    EXPECT_EQ(out.vtext(1), "it's; DROP");
    EXPECT_EQ(out.vtext(2), blob);
    // One third has no finite binary or decimal form, so exact equality shows that no digits were
    // lost on the way through the database.
    EXPECT_EQ(host::load_be_f64(out.data(3)), -1.0 / 3);
    EXPECT_EQ(std::memcmp(out.data(4), "\x00\x12\x34\x56\x7D", 5), 0);
    EXPECT_EQ(std::int32_t(host::load_be32(out.data(5))), -2);
    EXPECT_EQ(std::memcmp(out.data(5), "\xFF\xFF\xFF\xFE", 4), 0);  // big-endian in the data area
    EXPECT_EQ(std::int16_t(host::load_be16(out.data(6))), 32767);
    EXPECT_EQ(out.text(7), "2001-02-03-04.05.06.789012");
    EXPECT_EQ(out.text(8), "2001-02-03");
    EXPECT_EQ(out.text(9), "23.59.58");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(out.ind(i), 0) << i;
}

TEST_P(RoundTrip, NullsNeedAnIndicator) {
    Da in(10);
    in.chars(0, "KEY00001", 8);
    // The leading 0 stands in for K, which cannot be null, so that the index equals the column's
    // position.
    const int types[] = {0, qdb::kVarchar, qdb::kLongVarchar, qdb::kFloat, qdb::kDecimal, qdb::kInteger,
                         qdb::kSmallint, qdb::kTimestamp, qdb::kDate, qdb::kTime};
    for (int i = 1; i < 10; ++i) in.null(i, types[i], types[i] == qdb::kDecimal ? (5 << 8) : 8);
    insert(in);
    Da out(9);
    for (int i = 0; i < 9; ++i) out.type(i, types[i + 1] + 1, 8);
    // The loop's length of 8 would mean precision 0 and scale 8 for a decimal. D is entry 3 here
    // because K is not selected.
    out.type(3, qdb::kDecimal + 1, 5 << 8);
    ASSERT_EQ(select_one(out, "V, L, F, D, I, S, TS, DT, TM"), 0) << sqlerrm();
    for (int i = 0; i < 9; ++i) EXPECT_EQ(out.ind(i), -1) << i;
    // Without an indicator a null is an error.
    Da bare(1);
    bare.type(0, qdb::kVarchar + 1, 8);
    // The odd type still announces an indicator, but a zero address leaves nowhere to store the
    // -1.
    bare.var(0).sqlind = 0;
    EXPECT_EQ(select_one(bare, "V"), 410);
    EXPECT_EQ(ca.sqlca.sqlcode, -305);
}

TEST_P(RoundTrip, RetypedEntriesConvertAndCutWithAWarning) {
    Da in(10);
    in.chars(0, "KEY00002", 8);
    in.varchar(1, "ABCDEFGHIJ", 20);
    in.null(2, qdb::kLongVarchar, 10);
    in.f64(3, 2.5);
    in.type(4, qdb::kDecimal + 1, 9 << 8 | 2);
    std::memcpy(in.data(4), "\x00\x00\x00\x15\x0C", 5);  // 1.50
    // Fits DECIMAL(7,1) but exceeds the SMALLINT maximum of 32767; the end of the test relies on
    // both.
    in.i32(5, 70000);
    in.i16(6, 7);
    in.chars(7, "2001-02-03-04.05.06.000000", 26);
    in.var(7).sqltype = qdb::kTimestamp + 1;
    in.null(8, qdb::kDate, 10);
    in.null(9, qdb::kTime, 8);
    insert(in);

    // DESCRIBE first: the caller then changes types and lengths before FETCH.
    ASSERT_EQ(prepare(3, "SELECT V, F, D, I, S, TS, K FROM " + t("R")), 0);
    Da out(7);
    int n = 3;
    dbldds(&n, out.get());
    ASSERT_EQ(ca.dbcod, 0);
    ASSERT_EQ(out.get()->sqld, 7);
    const std::pair<int, int> described[] = {{qdb::kVarchar, 20}, {qdb::kFloat, 8}, {qdb::kDecimal, 9 << 8 | 2},
                                              {qdb::kInteger, 4},  {qdb::kSmallint, 2}, {qdb::kTimestamp, 26},
                                              {qdb::kChar, 8}};
    for (int i = 0; i < 7; ++i) {
        // The lowest bit of the type says whether the column may be null; it is masked off to
        // compare the base type and tested by itself below.
        EXPECT_EQ(out.var(i).sqltype & ~1, described[i].first) << i;
        EXPECT_EQ(out.var(i).sqllen, described[i].second) << i;
        // Nullable as the table has it: every column but K, the timestamp and texts included.
        EXPECT_EQ(out.var(i).sqltype & 1, i == 6 ? 0 : 1) << i;
    }
    EXPECT_EQ(std::string(out.var(6).name, std::size_t(out.var(6).namelen)), "K");
    EXPECT_EQ(out.var(6).sqltype, qdb::kChar);          // declared NOT NULL
    EXPECT_EQ(out.var(0).sqltype, qdb::kVarchar + 1);   // may be null
    out.type(0, qdb::kChar + 1, 4);       // VARCHAR(20) into CHAR(4): cut
    out.type(1, qdb::kInteger + 1, 4);    // 2.5 into an integer: 2
    out.type(2, qdb::kFloat + 1, 8);      // 1.50 into a double
    out.type(3, qdb::kDecimal + 1, 7 << 8 | 1);  // 70000 into DECIMAL(7,1)
    out.type(4, qdb::kChar + 1, 3);       // 7 into CHAR(3): "7  "
    out.type(5, qdb::kChar + 1, 14);      // a timestamp into 14 characters: cut
    out.type(6, qdb::kVarchar + 1, 8);
    ASSERT_EQ(open(3), 0);
    // The cuts in entries 0 and 5 make this a warning, not a refusal: the whole row is delivered,
    // including the entries that fitted.
    EXPECT_EQ(fetch(3, out), 440);
    EXPECT_EQ(ca.sqlca.sqlcode, 445);
    EXPECT_EQ(ca.sqlca.sqlwarn[1], 'W');
    EXPECT_EQ(out.text(0), "ABCD");
    EXPECT_EQ(out.ind(0), 10);  // the length before the cut
    EXPECT_EQ(std::int32_t(host::load_be32(out.data(1))), 2);
    EXPECT_EQ(host::load_be_f64(out.data(2)), 1.5);
    // 70000 at scale 1 is 70000.0, so the seven digits are 0700000, followed by the plus sign C:
    // 07 00 00 0C.
    EXPECT_EQ(std::memcmp(out.data(3), "\x07\x00\x00\x0C", 4), 0);
    EXPECT_EQ(out.text(4), "7  ");
    EXPECT_EQ(out.text(5), "2001-02-03-04.");
    EXPECT_EQ(out.vtext(6), "KEY00002");
    // The same value into too small a number is an error, not a cut.
    close(3);
    out.type(0, qdb::kSmallint + 1, 2);
    // The new query has one column, so the area is shortened to its first entry.
    out.get()->sqld = 1;
    ASSERT_EQ(prepare(3, "SELECT I FROM " + t("R")), 0);
    ASSERT_EQ(open(3), 0);
    EXPECT_EQ(fetch(3, out), 410);
    EXPECT_EQ(ca.sqlca.sqlcode, -406);
}

TEST_P(RoundTrip, ARefusedRowComesAgain) {
    for (const char* key : {"KEY00001", "KEY00002"}) {
        Da in(10);
        in.chars(0, key, 8);
        // A null carries no value, so INTEGER serves as its type for every column, dates and texts
        // included.
        for (int i = 1; i < 10; ++i) in.null(i, qdb::kInteger, 4);
        if (key[7] == '2') in.varchar(1, "second", 20);
        insert(in);
    }
    ASSERT_EQ(prepare(2, "SELECT K, V FROM " + t("R") + " ORDER BY K"), 0) << sqlerrm();
    ASSERT_EQ(open(2), 0) << sqlerrm();
    Da out(2);
    out.type(0, qdb::kChar + 1, 8);
    out.type(1, qdb::kVarchar + 1, 20);
    const std::uint32_t ind = out.var(1).sqlind;
    out.var(1).sqlind = 0;
    // The first row's null has no indicator to go to: refused, and the row stays the cursor's.
    EXPECT_EQ(fetch(2, out), 410);
    EXPECT_EQ(ca.sqlca.sqlcode, -305);
    out.var(1).sqlind = ind;
    // With the indicator restored, the same fetch gives KEY00001, not KEY00002: the refusal did
    // not move the cursor on.
    ASSERT_EQ(fetch(2, out), 0) << sqlerrm();
    EXPECT_EQ(out.text(0), "KEY00001");
    EXPECT_EQ(out.ind(1), -1);
    ASSERT_EQ(fetch(2, out), 0);
    EXPECT_EQ(out.text(0), "KEY00002");
    EXPECT_EQ(out.vtext(1), "second");
    EXPECT_EQ(fetch(2, out), 430);
    // A row refused and then closed over is gone with its cursor.
    close(2);
    ASSERT_EQ(open(2), 0);
    out.var(1).sqlind = 0;
    EXPECT_EQ(fetch(2, out), 410);
    close(2);
    out.var(1).sqlind = ind;
    ASSERT_EQ(open(2), 0);
    ASSERT_EQ(fetch(2, out), 0);
    EXPECT_EQ(out.text(0), "KEY00001");
    close(2);
}

TEST_P(RoundTrip, InputValuesStayInsideTheirEntries) {
    // Packed decimals and long strings as the caller's bytes give them.
    struct Case {
        const char* what;
        // For a decimal, len is precision and scale packed together; for a long string it is the
        // room for text, not counting the two length bytes in front.
        int type, len;
        std::string bytes;
        int sqlcode;        // 0: accepted
        std::string back;   // D or L read back as text
    };
    // With DECIMAL(5,2), 00 15 0C is the digits 00150 and a plus sign, so 1.50. The long strings
    // begin with a big-endian length: 01 2C claims 300 bytes in an entry of 10, and FF FF is -1 as
    // a signed number. The literals are split after the length because a hex escape would
    // otherwise take in the digits that follow.
    const Case cases[] = {
        {"sign C", qdb::kDecimal, 5 << 8 | 2, std::string("\x00\x15\x0C", 3), 0, "1.50"},
        {"sign F", qdb::kDecimal, 5 << 8 | 2, std::string("\x00\x15\x0F", 3), 0, "1.50"},
        {"sign D", qdb::kDecimal, 5 << 8 | 2, std::string("\x00\x15\x0D", 3), 0, "-1.50"},
        {"sign B", qdb::kDecimal, 5 << 8 | 2, std::string("\x00\x15\x0B", 3), 0, "-1.50"},
        {"a digit as sign", qdb::kDecimal, 5 << 8 | 2, std::string("\x00\x15\x05", 3), -304, ""},
        {"a sign among the digits", qdb::kDecimal, 5 << 8 | 2, std::string("\x0C\x15\x0C", 3), -304, ""},
        {"long string within", qdb::kLongVarchar, 10, std::string("\x00\x0A" "0123456789", 12), 0, "0123456789"},
        {"long string past its entry", qdb::kLongVarchar, 10, std::string("\x01\x2C" "0123456789", 12), -302, ""},
        {"long string of an empty entry", qdb::kLongVarchar, 0, std::string("\x00\x01" "x", 3), -302, ""},
        {"negative length", qdb::kLongVarchar, 10, std::string("\xFF\xFF", 2), -302, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty table changes no row: 430.
        const int emptied = exec("DELETE FROM " + t("R"));
        // An accepted case leaves its row behind, and select_one() would not know it from the next
        // one, so each case starts with an empty table.
        ASSERT_TRUE(emptied == 0 || emptied == 430) << sqlerrm();
        Da in(10);
        in.chars(0, "KEY00003", 8);
        for (int i = 1; i < 10; ++i) in.null(i, qdb::kInteger, 4);
        const int at = c.type == qdb::kDecimal ? 4 : 2;
        in.type(at, c.type + 1, c.len);
        // The bytes are copied in raw, so a wrong sign or length reaches the driver exactly as
        // listed.
        std::memcpy(in.data(at), c.bytes.data(), c.bytes.size());
        ASSERT_EQ(prepare(1, "INSERT INTO " + t("R") + " (K, V, L, F, D, I, S, TS, DT, TM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  0);
        if (c.sqlcode) {
            EXPECT_EQ(run(1, &in), 410);
            EXPECT_EQ(ca.sqlca.sqlcode, c.sqlcode);
            continue;
        }
        ASSERT_EQ(run(1, &in), 0) << sqlerrm();
        Da out(1);
        // Decimals are read as a double and compared with the parsed text; 1.50 is exact in
        // binary, so equality holds.
        out.type(0, c.type == qdb::kDecimal ? qdb::kFloat + 1 : qdb::kVarchar + 1, c.type == qdb::kDecimal ? 8 : 20);
        ASSERT_EQ(select_one(out, c.type == qdb::kDecimal ? "D" : "L"), 0) << sqlerrm();
        if (c.type == qdb::kDecimal) EXPECT_EQ(host::load_be_f64(out.data(0)), std::stod(c.back));
        else EXPECT_EQ(out.vtext(0), c.back);
    }
}

TEST_P(RoundTrip, ALongStringIsCutToItsEntry) {
    Da in(10);
    in.chars(0, "KEY00004", 8);
    for (int i = 1; i < 10; ++i) in.null(i, qdb::kInteger, 4);
    in.varchar(2, "0123456789", 10, qdb::kLongVarchar + 1);
    insert(in);
    for (int len : {4, 0}) {
        Da out(1);
        // The filler makes any byte written past the entry visible.
        std::memset(out.data(0), '#', Da::kData);
        out.type(0, qdb::kLongVarchar + 1, len);
        EXPECT_EQ(select_one(out, "L"), 440) << len;
        // The indicator tells the full length of 10, while the length bytes in the data tell what
        // was stored, 4 or 0.
        EXPECT_EQ(out.ind(0), 10);
        EXPECT_EQ(host::load_be16(out.data(0)), len);
        // For length 4 the six bytes after the prefix are 0123##, for length 0 they are ######.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out.data(0)) + 2, 6), std::string("0123", std::size_t(len)) + std::string(std::size_t(6 - len), '#'));
    }
}

TEST_P(RoundTrip, EntriesOfNoOrNegativeLengthTakeNoBytes) {
    // An empty and a three-character value into character entries of length 0 and -1: nothing is
    // written past the entry, a value that does not fit is cut with the warning.
    for (const char* v : {"", "abc"}) {
        // An empty table changes no row: 430.
        const int emptied = exec("DELETE FROM " + t("R"));
        ASSERT_TRUE(emptied == 0 || emptied == 430) << sqlerrm();
        Da in(10);
        in.chars(0, "KEY00005", 8);
        for (int i = 1; i < 10; ++i) in.null(i, qdb::kInteger, 4);
        in.varchar(1, v, 20);
        insert(in);
        for (int type : {qdb::kChar, qdb::kVarchar}) {
            for (int len : {0, -1}) {
                SCOPED_TRACE(std::string(v) + " " + std::to_string(type) + " " + std::to_string(len));
                Da out(1);
                std::memset(out.data(0), '#', Da::kData);
                out.type(0, type + 1, len);
                // The empty string fits even an entry without room and gives 0; "abc" is cut to
                // nothing and gives 440, with its length of 3 in the indicator.
                EXPECT_EQ(select_one(out, "V"), *v ? 440 : 0) << sqlerrm();
                EXPECT_EQ(out.ind(0), *v ? 3 : 0);
                // A VARCHAR entry still receives its two length bytes, both zero, so the untouched
                // filler starts at offset 2; a CHAR entry has no prefix and it starts at 0.
                const std::string head = type == qdb::kVarchar ? std::string(2, '\0') : std::string();
                EXPECT_EQ(std::string(reinterpret_cast<char*>(out.data(0)), head.size() + 4), head + "####");
            }
        }
    }
}

// Runs every test above once for each dialect, so both databases must give the same codes and
// bytes.
INSTANTIATE_TEST_SUITE_P(Backends, RoundTrip, ::testing::Values(Dialect::Sqlite, Dialect::Postgres), dialect_name);

}  // namespace
}  // namespace qdbtest
