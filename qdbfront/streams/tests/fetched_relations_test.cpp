// Long-field relations of the rows that pass to and from a DDCS database, on SQLite and on
// PostgreSQL: the access-method data of a row of a table with relations converted in place with its
// old bytes kept, the relation values of an immediate insert decoded, the answer of a cursor's
// table asked once; and the key of the information table converted alike by every routine.
#include "qdbfront/sql/internal.h"
#include "qdbfront/streams/tests/info_session.h"

using namespace streamtest;
namespace st = qdb::streams;

namespace {

// The length field must agree with the name, which is padded with blanks to the full 30
// characters.
void set_name(qdbtest::Da& da, int i, std::string_view name) {
    da.var(i).namelen = static_cast<std::int16_t>(name.size());
    qdb::put_fixed(da.var(i).name, 30, name);
}

// orpstr2 turns an SQL literal into its bytes: two hexadecimal digits make one byte, so 16 digits
// give 8, while quoted text simply loses its quotes. Both empty forms give length 0.
TEST(RelationLiterals, DecodedFromHexadecimalOrQuotedText) {
    struct Case {
        std::string lit, out;
    } cases[] = {{"X'0123456789ABCDEF'", std::string("\x01\x23\x45\x67\x89\xAB\xCD\xEF", 8)},
                 {"'abc'", "abc"},
                 {"''", ""},
                 {"X''", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lit);
        char out[16];
        int len = -1;
        const int n = static_cast<int>(c.lit.size());
        orpstr2(c.lit.data(), &n, out, &len, c.lit.size(), sizeof out);
        // The guard keeps a length still at -1 from becoming a huge unsigned size.
        EXPECT_EQ(std::string(out, std::size_t(std::max(len, 0))), c.out);
    }
    // A value longer than its buffer is cut to it.
    char small[4];
    int len = 0;
    const std::string lit = "'abcdefgh'";
    const int n = static_cast<int>(lit.size());
    // The buffer's size arrives as the last argument. Eight characters meet four places, and the
    // length returned is 4 as well, so the caller can use it without checking it against the
    // buffer.
    orpstr2(lit.data(), &n, small, &len, lit.size(), sizeof small);
    EXPECT_EQ(std::string(small, std::size_t(len)), "abcd");
}

// orpscv changes the case of a key but leaves 16 bytes from offset 27 as they are. Of the 51
// characters here, 0 to 26 and 43 to 50 are upper-cased, while "stuvwxyz01234567" in between
// stays. With the first argument 0 the whole key is left alone.
TEST(KeyCase, OnlyTheFrontEndsOwnLongFieldsAreConvertedAroundTheirMiddle) {
    const std::string key = "bin path abcdefghijklmnopqrstuvwxyz0123456789abcdef";
    const int n = static_cast<int>(key.size());
    std::string own = key;
    const int qlm = 1, other = 0;
    orpscv(&qlm, "B", own.data(), &n, 1, own.size());
    EXPECT_EQ(own.substr(0, 27), "BIN PATH ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(own.substr(27, 16), key.substr(27, 16));
    EXPECT_EQ(own.substr(43), "89ABCDEF");
    std::string theirs = key;
    orpscv(&other, "B", theirs.data(), &n, 1, theirs.size());
    EXPECT_EQ(theirs, key);
}

// Cursor numbers 7 and 8 stand for open cursors on RELTAB, which has a relation, and NOREL, which
// has none. relate() runs orpstr on a row of such a cursor, and word() reads what the routine
// noted in the area at psd_trg() about the conversion.
class Relations : public InfoSession {
protected:
    void SetUp() override {
        InfoSession::SetUp();
        // The base set-up may have skipped or failed the test; without its session the inserts
        // below cannot run.
        if (IsSkipped() || HasFatalFailure()) return;
        for (int n : {7, 8}) {
            auto& slot = qdb::sql::sa().cursors.slot[n];
            qdb::put_fixed(slot.owner, 8, "OWNR");
            qdb::put_fixed(slot.table, 18, n == 7 ? "RELTAB" : "NOREL");
            // 0 means the cursor's table has not been asked about yet; the next orpstr call asks
            // and keeps the answer here.
            qdb::sql::sa().lf_state[n] = 0;
        }
        relation("RELTAB");
        // The description's answer for the last relation table outlives the session: each test
        // starts with it on a table no test asks about, not on one an earlier test made a relation.
        relation("PRIMED");
        // Room for the varying form of the names: two bytes of length before 8 and 18 characters.
        char vowner[10], vtable[20], coid[8], compid[8];
        int code = 0, found = 0, islf = 0;
        dbk2vf(vowner, "OWNR    ", &code, sizeof vowner, 8);
        dbk2vf(vtable, qdb::fixed("PRIMED", 18).data(), &code, sizeof vtable, 18);
        qdb::Dbca d{};
        // This query makes PRIMED the table last answered for. It must follow the insert above, or
        // the answer would be that PRIMED has no relation.
        dbtypl(vowner, vtable, coid, compid, &found, &islf, &d, 10, 20, 8, 8, 1);
        ASSERT_EQ(islf, 1);
    }
    void TearDown() override {
        // The flag is global and would otherwise switch on key conversion for later tests.
        qdb::sql::sa().ddcs = 0;
        InfoSession::TearDown();
    }
    int count_rows(const std::string& key) { return count("LF_INFO", "\"CUR_ACC_MET_DATA\" = '" + key + "'"); }
    // Makes a table one with relations by adding its LF_RELATION row to the object table.
    // PostgreSQL has that table in a schema of its own, while SQLite has one table whose name
    // contains the dot.
    void relation(const std::string& table) {
        qdb::drv::DbError e;
        const std::string t = GetParam() == qdbtest::Dialect::Postgres ? "\"QLMSYS\".\"$OBJECTS\"" : "\"QLMSYS.$OBJECTS\"";
        ASSERT_EQ(qdb::drv::driver().be->execImmediate(
                      "INSERT INTO " + t +
                          " (\"$CREATOR\", \"$TABLE\", \"$COID\", \"$COMPID\", \"$OBJ\", \"$PARAM\", \"$SEQNO\") VALUES "
                          "('OWNR', '" + table + "', 'C0000001', 'C0000002', 'LF_RELATION', NULL, 1)",
                      e),
                  qdb::drv::Rc::Ok)
            << e.message;
    }
    // Flag 1 makes orpstr take the table from the cursor's slot, so owner and table are passed
    // empty. "A" converts to lower case, for a row just fetched; "B" converts to upper case, for
    // one about to be written.
    int relate(int cursor, qdbtest::Da& da, const char* when = "A") {
        int lfrel = -1, ier = -1;
        const int flag = 1;
        orpstr(&cursor, when, da.get(), &flag, "", "", "", &lfrel, &ier, 1, 0, 8, 18);
        EXPECT_EQ(ier, 0);
        return lfrel;
    }
    // Reads a four-byte big-endian number at a byte offset in the area.
    static int word(std::size_t at) { return static_cast<int>(host::load_be32(qdb::sql::psd_trg() + at)); }
};

// 51 characters, as long as the key in KeyCase, so the same places are converted. The next test
// hides this constant behind an upper-case local of the same name.
const std::string kDataFetchedRelations = "bin path abcdefghijklmnopqrstuvwxyz0123456789abcdef";

TEST_P(Relations, FetchedAccessMethodDataConvertedInPlaceWithItsBytesKept) {
    // As the database keeps it; after the fetch in the program's case, around its middle.
    const std::string kDataFetchedRelations = "BIN PATH ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEF";
    // Type 448 is varying text with a length in front, 452 is fixed text. Both are lower-cased at
    // 0 to 26 and 43 to 50 for DBLFQLM, whereas a DBLFAIX value belongs to another method and
    // stays as fetched.
    struct Case {
        int type;
        const char* method;
        std::string converted;
    } cases[] = {
        {448, "DBLFQLM ", "bin path abcdefghijklmnopqrSTUVWXYZ0123456789abcdef"},
        {452, "DBLFQLM ", "bin path abcdefghijklmnopqrSTUVWXYZ0123456789abcdef"},
        {448, "DBLFAIX ", kDataFetchedRelations},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        qdbtest::Da da(3);
        da.type(0, 452, 8);
        set_name(da, 0, "$CUR_ACC_MET");
        std::memcpy(da.data(0), c.method, 8);
        da.type(1, c.type, static_cast<int>(kDataFetchedRelations.size()));
        set_name(da, 1, "$CUR_ACC_MET_DATA");
        const bool varying = c.type == 448;
        // In varying text the characters begin after the two-byte length, which the conversion
        // must not touch.
        unsigned char* value = da.data(1) + (varying ? 2 : 0);
        if (varying) host::store_be16(da.data(1), std::uint16_t(kDataFetchedRelations.size()));
        std::memcpy(value, kDataFetchedRelations.data(), kDataFetchedRelations.size());
        da.type(2, 452, 4);
        set_name(da, 2, "OTHER");
        std::memcpy(da.data(2), "keep", 4);
        // Each case asks about the table anew instead of using the answer of the case before.
        qdb::sql::sa().lf_state[7] = 0;
        ASSERT_EQ(relate(7, da), 1);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(value), kDataFetchedRelations.size()), c.converted);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(da.data(2)), 4), "keep");
        // Where the converted characters stand in the area, how many, and what they were.
        const auto offset = static_cast<int>(da.var(1).sqldata - host::a32(da.get()));
        // The position counts from 1 and from the start of the descriptor, not of the value: the
        // data offset plus 1 for fixed text, plus 3 where the length comes first. With the count
        // at 880 and the old bytes from 620 on, the value can be put back.
        EXPECT_EQ(word(876), offset + (varying ? 3 : 1));
        EXPECT_EQ(word(880), static_cast<int>(kDataFetchedRelations.size()));
        EXPECT_EQ(std::string(qdb::sql::psd_trg() + 620, kDataFetchedRelations.size()), kDataFetchedRelations);
    }
}

TEST_P(Relations, TableWithoutRelationsIsLeftAloneAndAskedOncePerCursor) {
    qdbtest::Da da(1);
    da.type(0, 448, static_cast<int>(kDataFetchedRelations.size()));
    set_name(da, 0, "$CUR_ACC_MET_DATA");
    host::store_be16(da.data(0), std::uint16_t(kDataFetchedRelations.size()));
    std::memcpy(da.data(0) + 2, kDataFetchedRelations.data(), kDataFetchedRelations.size());
    EXPECT_EQ(relate(8, da, "B"), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(da.data(0)) + 2, kDataFetchedRelations.size()), kDataFetchedRelations);
    // A count of 0 says that there is nothing to put back.
    EXPECT_EQ(word(880), 0);
    // The answer is kept until the cursor is purged.
    relation("NOREL");
    // The table has a relation by now, yet the answer is still 0, because the one kept for cursor
    // 8 is used. Clearing lf_state below brings the new answer.
    EXPECT_EQ(relate(8, da, "B"), 0);
    qdb::sql::sa().lf_state[8] = 0;
    EXPECT_EQ(relate(8, da, "B"), 1);
    // A row without the data column converts nothing: nothing to put back.
    qdbtest::Da none(1);
    none.type(0, 452, 8);
    set_name(none, 0, "$CUR_ACC_MET");
    std::memcpy(none.data(0), "DBLFQLM ", 8);
    EXPECT_EQ(relate(8, none), 1);
    EXPECT_EQ(word(880), 0);
}

// The answer kept for a number is that of one table: the number used for another table asks again.
TEST_P(Relations, AnswerKeptForANumberIsNotReusedForAnotherTable) {
    qdbtest::Da da(1);
    da.type(0, 452, 8);
    set_name(da, 0, "OTHER");
    // lf_state is not cleared between the two calls, so the change of table alone must cause the
    // new question.
    qdb::put_fixed(qdb::sql::sa().cursors.slot[8].table, 18, "PLAINT");
    EXPECT_EQ(relate(8, da), 0);
    qdb::put_fixed(qdb::sql::sa().cursors.slot[8].table, 18, "RELTAB");
    EXPECT_EQ(relate(8, da), 1);
    // The immediate insert names its table itself.
    int lfrel = -1, ier = -1;
    const int number = 9, flag = 0;
    qdb::sql::sa().lf_state[9] = 0;
    // With flag 0 the names come from the arguments, at their full padded width. Number 9 serves
    // all three calls, and going back to RELTAB must give 1 again after the 0 for PLAINT.
    for (const auto& [table, want] : {std::pair{"RELTAB            ", 1}, {"PLAINT            ", 0}, {"RELTAB            ", 1}}) {
        orpstr(&number, "B", da.get(), &flag, "", "OWNR    ", table, &lfrel, &ier, 1, 0, 8, 18);
        EXPECT_EQ(lfrel, want) << table;
    }
}

// The step trace of a fetched row's conversion, line by line (each written with a leading blank).
TEST_P(Relations, ConversionIsTracedStepByStep) {
    qdbtest::Da da(2);
    da.type(0, 452, 8);
    set_name(da, 0, "$CUR_ACC_MET");
    std::memcpy(da.data(0), "DBLFQLM ", 8);
    da.type(1, 452, static_cast<int>(kDataFetchedRelations.size()));
    set_name(da, 1, "$CUR_ACC_MET_DATA");
    std::memcpy(da.data(1), kDataFetchedRelations.data(), kDataFetchedRelations.size());
    std::vector<std::string> out;
    // Keeps the ORPSTR lines without their leading blank. Returning true for every line reports it
    // as handled.
    auto prev = qdb::set_output_sink([&](int, std::string_view text) {
        if (text.starts_with(" ORPSTR")) out.emplace_back(text.substr(1));
        return true;
    });
    qdb::areas().dbtrai.level = 1;
    EXPECT_EQ(relate(7, da), 1);
    // Tracing is switched off before the former sink returns, so no step lines reach it.
    qdb::areas().dbtrai.level = 0;
    qdb::set_output_sink(prev);
    const std::string col = "ORPSTR ==> COLNOM = ";
    // Every column is listed, but the call to ORPSCV follows only the data column. The method
    // column stands before it and has already told that the value is of the kind to convert, shown
    // as LMAQLM = 1.
    EXPECT_EQ(out, (std::vector<std::string>{"ORPSTR ==> VCREAT = OWNR", "ORPSTR ==> VOBJET = RELTAB",
                                             "ORPSTR ==> LF_RELATION = " + qdb::fmt_i(1, 11),
                                             "ORPSTR ==> TABLE LF_RELATION", col + qdb::fixed("$CUR_ACC_MET", 30),
                                             "ORPSTR ==> TABLE LF_RELATION", col + qdb::fixed("$CUR_ACC_MET_DATA", 30),
                                             "ORPSTR ==> CALL --> ORPSCV", "ORPSTR ==> LMAQLM =" + qdb::fmt_i(1, 11),
                                             "ORPSTR ==> CQUAND =A", "ORPSTR ==> LGDMA  =" + qdb::fmt_i(0, 11),
                                             "ORPSTR ==> RETURN --> ORPSCV"}));
}

// In an immediate insert the values are literals in the statement, so orpstr decodes them into the
// area at psd_trg() and builds a descriptor there that points at the results.
TEST_P(Relations, LiteralsOfAnImmediateInsertDecodedIntoTheRelationDescriptor) {
    const std::string text = "X'0123456789ABCDEF','DBLFQLM ','" + kDataFetchedRelations + "'";
    // Entries point at the literals by their offsets in the text.
    qdbtest::Da da(4);
    auto literal = [&](int i, const char* name, std::size_t at, std::size_t len) {
        da.type(i, 452, static_cast<int>(len));
        set_name(da, i, name);
        // Replaces the address by an offset into text. The first literal takes 19 characters, so
        // the method starts at 20 after the comma; its 10 characters, quotes included, put the
        // data at 31.
        da.var(i).sqldata = static_cast<std::uint32_t>(at);
    };
    literal(0, "$COID", 0, 19);
    literal(1, "$CUR_ACC_MET", 20, 10);
    literal(2, "$CUR_ACC_MET_DATA", 31, kDataFetchedRelations.size() + 2);
    // A column that is no part of a relation, to be passed over.
    literal(3, "N", 0, 3);
    int lfrel = -1, ier = -1;
    const int cursor = 9, flag = 0;
    qdb::sql::sa().lf_state[9] = 0;
    orpstr(&cursor, "B", da.get(), &flag, text.data(), "OWNR    ", "RELTAB            ", &lfrel, &ier, 1, text.size(),
           8, 18);
    ASSERT_EQ(lfrel, 1);
    const char* trg = qdb::sql::psd_trg();
    EXPECT_EQ(std::string(trg + 324, 8), std::string("\x01\x23\x45\x67\x89\xAB\xCD\xEF", 8));
    EXPECT_EQ(std::string(trg + 348, 8), "DBLFQLM ");
    // Upper case this time, as the row is on its way to the database; the 16 characters from
    // offset 27 are unchanged.
    EXPECT_EQ(std::string(trg + 364, kDataFetchedRelations.size()), "BIN PATH ABCDEFGHIJKLMNOPQRstuvwxyz0123456789ABCDEF");
    // The descriptor's entries: $COID first, $CUR_ACC_MET_DATA last, each at its value.
    auto entry = [&](int i) { return reinterpret_cast<const qdb::SqlVar*>(trg + 16 + 44 * i); };
    EXPECT_EQ(host::load_be16(trg + 12), 6);
    // Lengths are those of the decoded values: 8 bytes from a literal of 19 characters, and below
    // 51 from one of 53.
    EXPECT_EQ(entry(0)->sqllen, 8);
    EXPECT_EQ(entry(0)->sqldata, host::a32(trg + 324));
    EXPECT_EQ(entry(5)->sqllen, static_cast<int>(kDataFetchedRelations.size()));
    EXPECT_EQ(entry(5)->sqldata, host::a32(trg + 364));
    EXPECT_EQ(std::string(entry(5)->name, 17), "$CUR_ACC_MET_DATA");
}

// Writing, reading and deleting must convert the key in the same way, or a row written through one
// routine could not be found by the others.
TEST_P(Relations, DdcsKeysAreConvertedAlikeWhenWrittenReadAndDeleted) {
    const std::string data = "bin path abcdefghijklmnopqrstuvwxyz0123456789";
    char names[60], values[32];
    qdb::put_fixed(names, 30, "TS");
    qdb::put_fixed(names + 30, 30, "LF_ID");
    std::memset(values, ' ', 16);
    qdb::put_fixed(values + 16, 16, "00112233AABBCCDD");
    // Names stand in columns of 30 characters and values in columns of 16; the lengths say how
    // much of each counts.
    const int lgamd = static_cast<int>(data.size()), count = 2, lgcol[2] = {2, 5}, lgval[2] = {-1, 16}, width = 16;
    qdb::sql::sa().ddcs = 1;
    qdb::Dbca d{};
    orcrif("DBLFQLM ", data.data(), &lgamd, &count, names, lgcol, lgval, &width, values, &d, 8, data.size(), 30, 16);
    ASSERT_EQ(d.dbcod, 0) << why(d);
    // Only the result code matters here, so the values read are dropped. The key is padded to 254
    // characters and its real length passed beside it.
    auto read_key = [&](const std::string& key) {
        char amdata[254], got[52];
        qdb::put_fixed(amdata, 254, key);
        int len = static_cast<int>(key.size()), vals[2] = {0, 0};
        const int w = 26;
        qdb::Dbca r{};
        orreif("DBLFQLM ", amdata, &len, &count, names, lgcol, &w, vals, got, &r, 8, 254, 30, 26);
        return r.dbcod;
    };
    // Found under the lower-case key, so the read converts as the write did; the count below shows
    // that the row itself holds the converted key.
    EXPECT_EQ(read_key(data), 0);
    const std::string stored = "BIN PATH ABCDEFGHIJKLMNOPQRstuvwxyz0123456789";
    EXPECT_EQ(count_rows(stored), 1);
    qdb::sql::sa().ddcs = 0;
    EXPECT_EQ(read_key(data), 5020);  // without the conversion the key is another one
    EXPECT_EQ(read_key(stored), 0);
    qdb::sql::sa().ddcs = 1;
    const int n = static_cast<int>(data.size());
    qdb::Dbca e{};
    // Given the key as the program writes it, so the row is found only if the delete converts too.
    ordeif("DBLFQLM ", data.data(), &n, &e, 8, data.size());
    qdb::sql::sa().ddcs = 0;
    EXPECT_EQ(e.dbcod, 0) << why(e);
    EXPECT_EQ(count_rows(stored), 0);
}

// Each Relations test runs once per database, with the dialect as part of its name.
INSTANTIATE_TEST_SUITE_P(Backends, Relations, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
