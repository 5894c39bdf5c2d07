// Stream areas read by the toolkit: a table's column found, the rows of a stored object taken
// apart by type and selection, the texts of every row tested, and damaged areas refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/dmhost/data_areas.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "pdstream/tests/written_stream.h"

namespace {

using pdstest::fixed;

using host::dmareas::Column;
using host::dmareas::Row;
namespace da = host::dmareas;

using Ida = int(const unsigned char*, const int*, const int*, const char*, const char*, char*, std::int16_t*,
                std::int16_t*, std::int16_t*, char*, int*, std::size_t, std::size_t, std::size_t, std::size_t,
                std::size_t);
using Ima = int(const unsigned char*, const int*, const int*, int*, int*, int*, int*);
using Ada = int(const char*, const char*, int*, char*, int*, std::size_t, std::size_t, std::size_t);
using Ird = int(const unsigned char*, const int*, const int*, const int*, const int*, char*, char*, char*, int*, int*,
                char*, char*, int*, int*, int*, int*, int*, std::size_t, std::size_t, std::size_t, std::size_t,
                std::size_t);
// Each signature ends with one size per character argument. They are passed after all the
// pointers, so a changed argument list needs its sizes changed in step.
const host::Bound<Ida> dmbida{"PDSTREAM", "DMBIDA"};
const host::Bound<Ima> dmbima{"PDSTREAM", "DMBIMA"};
const host::Bound<Ada> dmbada{"PDSTREAM", "DMBADA"};
const host::Bound<int(int*, int*)> dmgada{"PDSTREAM", "DMGADA"};
const host::Bound<Ird> dmbird{"PDSTREAM", "DMBIRD"};

// The length is the room declared for the column, not that of the text: "wheel" with the default
// 20 takes 22 bytes, a 2-byte length and then the room. An indicator of -1 marks the value as null
// while its bytes stay in the row.
Column varchar(const std::string& name, const std::string& text, int length = 20, int indicator = 0) {
    return {name, 449, length, da::varchar(text, length), indicator};
}
Column chars(const std::string& name, const std::string& text, int length) {
    return {name, 453, length, da::fixed(text, length), 0};
}
Column integer(const std::string& name, int v) { return {name, 497, 4, da::int4(v), 0}; }

// The tests rely on the order of these columns: index 2 is the nickname they replace, and the last
// one is dropped by pop_back. Adding or moving a column also changes the counts of 5 and 4
// expected further down.
Row model_row() {
    return {"ENG.VELKA_MODEL", "OBJ00001", "CMP00001",
            {chars("$COID", "OBJ00001", 8), chars("$COMPID", "CMP00001", 8), varchar("C_NICKNAME", "wheel"),
             integer("S_SIZE", 42), varchar("C_LAST_REPOSITORY", "/models/wheel.vlk", 254)}};
}
// Same object as the model row, but with a component and table of its own. C_REVISION occurs only
// here, which lets a test ask for it in the wrong table, and C_MATURITY is the column that
// selection 7 leaves out.
Row part_row() {
    return {"ENG.PART_LIST", "OBJ00001", "PRT00001",
            {chars("$COID", "OBJ00001", 8), chars("$COMPID", "PRT00001", 8), varchar("C_REVISION", "B", 4),
             varchar("C_MATURITY", "draft", 10)}};
}

class StreamAreas : public ::testing::Test {
protected:
    void SetUp() override {
        host::journal::reset();
        guerjo();
    }
    void TearDown() override {
        // Areas put for the host outlive the call that used them, so they are dropped here, or the
        // next test would not start without one.
        da::clear();
        host::journal::reset();
        guerjo();
    }

    struct Found {
        int result = 0, ier = 0;
        std::string environment, value;
        int type = 0, collen = 0, indicator = 0;
    };
    // A length of -1 stands for the whole area. Any other value is handed on as it is, 0 included,
    // so a test can make the stream end early without copying it.
    static Found ida(const std::vector<unsigned char>& area, const std::string& table, const std::string& column,
                     int length = -1) {
        Found f;
        const int start = 1, len = length < 0 ? int(area.size()) : length;
        const std::string t = fixed(table, 18), c = fixed(column, 18);
        // Neither buffer is filled beforehand, so the blanks the tests expect behind a value, or
        // in the environment after a failure, must have been written by the routine.
        char env[8], value[256];
        std::int16_t type = 0, collen = 0, ind = 0;
        f.result = dmbida(area.data(), &start, &len, t.data(), c.data(), env, &type, &collen, &ind, value, &f.ier,
                          18, 18, 8, 256, 256);
        // The buffers carry no terminating null, so their full sizes are given and the trailing
        // blanks stay part of what is compared.
        f.environment.assign(env, 8);
        f.value.assign(value, 256);
        f.type = type;
        f.collen = collen;
        f.indicator = ind;
        return f;
    }
};

// The row of another table comes first and must be passed over. The two model rows differ only in
// the nickname, so "wheel" proves that the search stops at the first match.
TEST_F(StreamAreas, FindsTheColumnOfTheFirstRowOfTheTable) {
    Row first = model_row();
    Row second = model_row();
    second.columns[2] = varchar("C_NICKNAME", "other");
    const auto area = da::area_of({part_row(), first, second}, "TESTDB");
    const Found f = ida(area, "VELKA_MODEL", "C_NICKNAME");
    ASSERT_EQ(f.result, 0) << f.ier;
    EXPECT_EQ(f.environment, "ENG     ");
    EXPECT_EQ(f.type, 449);
    EXPECT_EQ(f.collen, 20);
    EXPECT_EQ(f.indicator, 0);
    // The value's 2-byte length, then its room of 20 characters; blanks after.
    EXPECT_EQ(f.value.substr(0, 22), da::varchar("wheel", 20));
    EXPECT_EQ(f.value.substr(22), std::string(234, ' '));
}

// The environment is the part before the point and has room for 8 characters. ENGINEERS has 9, so
// that row is skipped instead of being cut to fit. Both rows to be skipped hold "wrong", which
// would show up if either were taken.
TEST_F(StreamAreas, PassesOverNamesWithoutPointOrWithLongEnvironment) {
    Row nopoint = model_row(), longenv = model_row(), good = model_row();
    nopoint.table = "VELKA_MODEL";
    longenv.table = "ENGINEERS.VELKA_MODEL";
    good.table = "PRJ.VELKA_MODEL";
    nopoint.columns[2] = longenv.columns[2] = varchar("C_NICKNAME", "wrong");
    const Found f = ida(da::area_of({nopoint, longenv, good}), "VELKA_MODEL", "C_NICKNAME");
    ASSERT_EQ(f.result, 0) << f.ier;
    EXPECT_EQ(f.environment, "PRJ     ");
    // Only 7 bytes are compared, the length 5 and its five characters, so the room of 20 behind
    // them plays no part.
    EXPECT_EQ(f.value.substr(0, 7), da::varchar("wheel", 5));
}

// Both names begin with VELKA_MODEL_HISTOR, which is 18 characters long, and differ only at the
// 21st. Asking for the one ending in B therefore finds the row ending in A.
TEST_F(StreamAreas, ComparesTableNamesOverEighteenCharacters) {
    Row r = model_row();
    r.table = "ENG.VELKA_MODEL_HISTORY_A";
    const Found f = ida(da::area_of({r}), "VELKA_MODEL_HISTORY_B", "S_SIZE");
    ASSERT_EQ(f.result, 0) << f.ier;
    EXPECT_EQ(f.type, 497);
    EXPECT_EQ(host::load_be32(f.value.data()), 42u);
}

TEST_F(StreamAreas, CopiesByTheLengthRule) {
    // Below 256 the length and two; from 256 on the length's high byte and two.
    struct Case {
        // Worked through: 10 gives 12. 255 would give 257 but stops at the 256 bytes of the value
        // buffer. 300 is 1 * 256 + 44 and gives 1 + 2 = 3, and 600 is 2 * 256 + 88 and gives 4.
        int length, copied;
    } cases[] = {{10, 12}, {255, 256}, {300, 3}, {600, 4}};
    for (const Case& c : cases) {
        Row r = model_row();
        // The stored value is as long as the column says plus two, all of it 'x', so the first
        // other character in the result marks where copying stopped.
        r.columns.push_back({"C_WIDE", 448, c.length, std::string(std::size_t(std::min(c.length, 600)) + 2, 'x'), 0});
        const Found f = ida(da::area_of({r}), "VELKA_MODEL", "C_WIDE");
        ASSERT_EQ(f.result, 0) << c.length;
        // When all 256 bytes were copied there is no other character to find, and the search gives
        // npos in place of a position.
        EXPECT_EQ(f.value.find_first_not_of('x'), std::size_t(c.copied) == 256 ? std::string::npos : std::size_t(c.copied))
            << c.length;
    }
}

TEST_F(StreamAreas, CopiesAWideDecimalLastInItsRowAsFarAsTheRowGoes) {
    // DECIMAL(15,2) asks for 17 bytes; its slot, last in the row, holds the 8 value bytes and
    // the length and indicator words behind them.
    Row r = model_row();
    // The length word of a decimal holds the precision in its high byte and the scale in its low
    // byte: 15 * 256 + 2 is 3842. By the length rule that asks for 15 + 2 = 17 bytes, but only 8 +
    // 2 + 2 = 12 are left in the row.
    r.columns.push_back({"S_PRICE", 485, 15 * 256 + 2, std::string(8, '\x12'), 0});
    const Found f = ida(da::area_of({r}), "VELKA_MODEL", "S_PRICE");
    ASSERT_EQ(f.result, 0) << f.ier;
    EXPECT_EQ(f.collen, 15 * 256 + 2);
    EXPECT_EQ(f.value.substr(0, 12), std::string(8, '\x12') + da::int2(15 * 256 + 2) + da::int2(0));
    EXPECT_EQ(f.value.substr(12), std::string(244, ' '));
}

// A null is reported by the indicator alone. The value is neither blanked nor refused, so a caller
// has to look at the indicator before using the bytes.
TEST_F(StreamAreas, GivesTheNullIndicatorAndTheStoredBytes) {
    Row r = model_row();
    r.columns[2] = varchar("C_NICKNAME", "kept", 20, -1);
    const Found f = ida(da::area_of({r}), "VELKA_MODEL", "C_NICKNAME");
    ASSERT_EQ(f.result, 0);
    EXPECT_EQ(f.indicator, -1);
    EXPECT_EQ(f.value.substr(0, 6), da::varchar("kept", 4));
}

TEST_F(StreamAreas, RefusesWhatIsNotFoundOrDamaged) {
    const auto area = da::area_of({part_row(), model_row()});
    // A stream cut before its closing record, at a record's end and inside a record.
    const auto cut_row = std::vector<unsigned char>(area.begin(), area.end() - 60);
    auto wrong_position = da::area_of({model_row()});
    // The codes keep two outcomes apart: 16157 when the stream reads well but has no such table or
    // column, 16156 when the stream itself cannot be followed. A column that exists only in
    // another table's row counts as not found.
    struct Case {
        const char* what;
        std::vector<unsigned char> area;
        std::string table, column;
        int ier;
    } cases[] = {
        {"no table", area, "VELKA_DETAIL", "C_NICKNAME", 16157},
        {"no column", area, "VELKA_MODEL", "C_NAME", 16157},
        {"column of another row", area, "VELKA_MODEL", "C_REVISION", 16157},
        {"truncated", cut_row, "VELKA_MODEL", "C_NICKNAME", 16156},
        {"no stream", std::vector<unsigned char>(64, ' '), "VELKA_MODEL", "C_NICKNAME", 16156},
    };
    // The environment is blanked even when no table matches, so a caller never sees what its
    // buffer held before.
    EXPECT_EQ(ida(area, "VELKA_DETAIL", "C_NICKNAME").environment, std::string(8, ' '));
    for (const Case& c : cases) {
        const Found f = ida(c.area, c.table, c.column);
        EXPECT_EQ(f.result, 1) << c.what;
        EXPECT_EQ(f.ier, c.ier) << c.what;
        guerjo();
    }
    // A length shorter than the area: the stream ends before the row and counts as cut.
    EXPECT_EQ(ida(area, "VELKA_MODEL", "C_NICKNAME", 200).ier, 16156);
    EXPECT_EQ(ida(area, "VELKA_MODEL", "C_NICKNAME", 0).ier, 16156);
}

TEST_F(StreamAreas, RefusesEntriesThatPointOutsideTheirRow) {
    auto area = da::area_of({model_row()});
    // The data position of the first entry, behind the DBDA record's header of the area.
    const std::string s(area.begin(), area.end());
    const std::size_t dbda = s.find("DBDA");
    ASSERT_NE(dbda, std::string::npos);
    // The entries start 32 bytes behind the DBDA mark, and the second word of an entry is its data
    // position. 5000 lies far beyond this small row. The first entry belongs to $COID, which is
    // why that column is asked for.
    host::store_be32(area.data() + dbda + 32 + 4, 5000);
    const Found f = ida(area, "VELKA_MODEL", "$COID");
    EXPECT_EQ(f.result, 1);
    EXPECT_EQ(f.ier, 16156);
}

TEST_F(StreamAreas, HostFailuresEndWithTheToolkitsErrors) {
    const auto area = da::area_of({model_row()});
    struct Case {
        const char* routine;
        // nth picks the call that fails. For DMMXXX it is the third, so the stream is already open
        // and partly read when the failure comes.
        int nth, ier;
    } cases[] = {{"DMMOPE", 1, 16156}, {"DMMXXX", 3, 16156}, {"DMMCLO", 1, 16156}, {"CRKSRC", 1, 16410},
                 {"CRCOMP", 1, 16157}};
    for (const Case& c : cases) {
        // The failure is armed just before the call and cleared after it, so each case meets only
        // its own. The planted 77 never reaches the caller: the routine answers with its own code,
        // and a failed CRCOMP looks the same as a name that was not found.
        host::journal::fail(c.routine, 77, c.nth);
        const Found f = ida(area, "VELKA_MODEL", "C_NICKNAME");
        EXPECT_EQ(f.result, 1) << c.routine;
        EXPECT_EQ(f.ier, c.ier) << c.routine;
        host::journal::reset();
        guerjo();
    }
    // Every stream opened was closed: the next identification finds a free reader.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(ida(area, "VELKA_MODEL", "C_NICKNAME").result, 0);
}

TEST_F(StreamAreas, TextTestPassesEmptyStreamsAndSkipsTheComponentData) {
    int flag = -1, valid = -1, position = -1, ier = -1;
    const int start = 1;
    // A stream without rows is still a complete stream. The test passes it as valid, unlike 64
    // blanks, which the column search refuses.
    const auto empty = da::area_of({});
    int len = int(empty.size());
    EXPECT_EQ(dmbima(empty.data(), &start, &len, &flag, &valid, &position, &ier), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(valid, 1);
    EXPECT_EQ(ier, 0);

    Row r = part_row();
    // The size 8 is given because the bytes contain a null, at which a plain literal would end.
    // They include unprintable characters, so the column would be a poor text if it were tested
    // like the others.
    r.columns.push_back({"C_COMPID_DATA", 453, 8, std::string("\x01\x02 \xff\x00\x7f''", 8), 0});
    Row m = model_row();
    m.columns.pop_back();
    const auto area = da::area_of({r, m});
    len = int(area.size());
    // Recording starts only after the call on the empty stream, so the count below belongs to the
    // one call that follows.
    host::journal::record(true);
    EXPECT_EQ(dmbima(area.data(), &start, &len, &flag, &valid, &position, &ier), 0);
    EXPECT_EQ(flag, 0);
    // Both table names, every column name and the catalogue texts but the component data.
    EXPECT_EQ(host::journal::count("CRKTST"), 2 + 5 + 4 + 2 + 1);
    host::journal::record(false);

    // The test itself failing fails the routine without an error of its own.
    host::journal::fail("CRKTST", 9);
    // The error code stays 0 although the routine fails, so a caller must check the return value
    // and not only ier.
    EXPECT_EQ(dmbima(area.data(), &start, &len, &flag, &valid, &position, &ier), 1);
    EXPECT_EQ(ier, 0);
}

TEST_F(StreamAreas, TextTestPassesOrdinaryCatalogueTexts) {
    // Free texts as a catalogue holds them: blanks, punctuation, a path, an empty value.
    Row r = model_row();
    // These add an empty text and one with brackets, a comma and a full stop to the path already
    // in the model row. None of them may raise the flag or lead to a call of DBERAB.
    r.columns.push_back(varchar("C_DESCRIPTION", "Wheel, front (left) - 2nd rev.", 40));
    r.columns.push_back(varchar("C_COMMENT", "", 10));
    r.columns.push_back(chars("C_OWNER", "J. Doe", 12));
    const auto area = da::area_of({r, part_row()});
    const int start = 1, len = int(area.size());
    int flag = -1, valid = -1, position = -1, ier = -1;
    host::journal::record(true);
    EXPECT_EQ(dmbima(area.data(), &start, &len, &flag, &valid, &position, &ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(valid, 1);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(host::journal::count("DBERAB"), 0);
    host::journal::record(false);
}

TEST_F(StreamAreas, TextTestReadsTheStreamOnceWhateverItsRows) {
    // Every row is tested, and each record is read once: the work grows with the stream.
    const std::vector<Row> rows(300, part_row());
    const auto area = da::area_of(rows);
    const int start = 1, len = int(area.size());
    int flag = -1, valid = -1, position = -1, ier = -1;
    host::journal::record(true);
    EXPECT_EQ(dmbima(area.data(), &start, &len, &flag, &valid, &position, &ier), 0) << ier;
    EXPECT_EQ(flag, 0);
    // Each row gives 7 tests: its table name, 4 column names, and the texts of C_REVISION and
    // C_MATURITY. The two $ columns are tested by name only. Over 300 rows that makes 2100.
    EXPECT_EQ(host::journal::count("CRKTST"), 300 * (1 + 4 + 2));
    EXPECT_EQ(host::journal::count("DMMOPE"), 1);
    // At most 3 records for each row and 2 for the stream's ends, 902 in all. Starting over from
    // the first record for each row would go far beyond this limit.
    EXPECT_LE(host::journal::count("DMMXXX"), 3 * 300 + 2);
    host::journal::record(false);
}

TEST_F(StreamAreas, AttributeColumnAsDisplayText) {
    Row r = model_row();
    r.columns.push_back(varchar("C_COMMENT", "", 10, -1));
    // The area has to be in place before dmgada is called, as that call is given only a handle and
    // an error code and must find the area with the host.
    ASSERT_TRUE(da::put(da::Owner::model, 1, 0, da::area_of({part_row(), r})));
    int handle = 0, ier = 0;
    ASSERT_EQ(dmgada(&handle, &ier), 0) << ier;
    ASSERT_NE(handle, 0);
    const std::string t = fixed("VELKA_MODEL", 18);
    struct Case {
        const char* column;
        std::string text;
    } cases[] = {{"C_NICKNAME", "wheel"}, {"S_SIZE", "42"}, {"C_COMMENT", ""}};
    for (const Case& c : cases) {
        const std::string col = fixed(c.column, 18);
        char text[256];
        int len = -1;
        // dmbada receives neither an area nor the handle, so what it reads depends on the state
        // left by the calls before it. The order put, dmgada, dmbada must be kept.
        ASSERT_EQ(dmbada(t.data(), col.data(), &len, text, &ier, 18, 18, 256), 0) << c.column << " " << ier;
        // The length starts at -1, and max keeps a negative one from turning into a huge size for
        // the view. The null comment comes out as an empty text, not as an error.
        EXPECT_EQ(host::trim(std::string_view(text, std::size_t(std::max(len, 0)))), c.text) << c.column;
    }
    EXPECT_EQ(giares(&handle, &ier), 0);

    // Without an area of the host the copy fails and the column cannot be read.
    da::clear();
    EXPECT_EQ(dmgada(&handle, &ier), 1);
    EXPECT_EQ(handle, 0);
}

// ---- typed row read

struct Rows {
    int result = 0, ier = 0, nbmast = 0, nbobj = 0;
    std::string owner, mstnam, objnam;
    // Filled only when values were asked for. The four number lists below always keep their full
    // capacity, so a test can also see which entries were left alone.
    std::vector<std::string> names, values;
    std::vector<int> types, lengths, indicators, kinds;
};

// With fill 0 the routine only counts, with 1 it also delivers the columns picked by select. It is
// never told the capacity, so the caller must provide enough room: here no more than 16 columns
// may be taken from both rows together.
Rows ird(const std::vector<unsigned char>& area, int fill, int select, int capacity = 16) {
    Rows r;
    const int start = 1, len = int(area.size());
    char owner[8], mst[18], obj[18];
    // The '?' and the -99 are marks that no expected result contains, so an entry the routine did
    // not write can be told from one it did.
    std::vector<char> names(18 * std::size_t(capacity), '?'), values(512 * std::size_t(capacity), '?');
    r.types = r.lengths = r.indicators = r.kinds = std::vector<int>(std::size_t(capacity), -99);
    r.result = dmbird(area.data(), &start, &len, &fill, &select, owner, mst, obj, &r.nbmast, &r.nbobj, names.data(),
                      values.data(), r.types.data(), r.lengths.data(), r.indicators.data(), r.kinds.data(), &r.ier, 8,
                      18, 18, 18, 512);
    r.owner.assign(owner, 8);
    r.mstnam.assign(mst, 18);
    r.objnam.assign(obj, 18);
    // The object's columns follow the master's without a gap, so a single index runs over both:
    // with 3 and 4 taken, the object's first column is entry 3.
    for (int k = 0; k < r.nbmast + r.nbobj && fill > 0; ++k) {
        r.names.emplace_back(host::rtrim(std::string_view(names.data() + 18 * k, 18)));
        r.values.emplace_back(values.data() + 512 * k, 512);
    }
    return r;
}

TEST_F(StreamAreas, CountsThenTakesTheMasterRowFirst) {
    // The object table stands before the master table: the second scan finds it.
    const auto area = da::area_of({model_row(), part_row()});
    const Rows c = ird(area, 0, 7);
    ASSERT_EQ(c.result, 0) << c.ier;
    // Counting ignores the selection and gives all 4 and 5 columns. Filling with selection 7 then
    // leaves out C_MATURITY and C_LAST_REPOSITORY and reports 3 and 4, so the counts are an upper
    // limit for the room needed.
    EXPECT_EQ(c.nbmast, 4);
    EXPECT_EQ(c.nbobj, 5);
    EXPECT_EQ(c.mstnam, fixed("PART_LIST", 18));
    EXPECT_EQ(c.objnam, fixed("VELKA_MODEL", 18));
    EXPECT_EQ(c.owner, "ENG     ");

    const Rows f = ird(area, 1, 7);
    ASSERT_EQ(f.result, 0) << f.ier;
    EXPECT_EQ(f.nbmast, 3);
    EXPECT_EQ(f.nbobj, 4);
    EXPECT_EQ(f.names, (std::vector<std::string>{"$COID", "$COMPID", "C_REVISION", "$COID", "$COMPID", "C_NICKNAME",
                                                 "S_SIZE"}));
    // The kind of a text is 10 plus its length: 10 + 8 here, and 10 + 1 for the revision below.
    // The integer gives its size of 4 instead.
    EXPECT_EQ(f.kinds[0], 18);  // CHAR: its text without trailing blanks, 8 long
    EXPECT_EQ(f.values[0].substr(0, 8), "OBJ00001");
    EXPECT_EQ(f.kinds[2], 11);  // VARCHAR: its own length 1
    EXPECT_EQ(f.values[2].substr(0, 6), da::varchar("B", 4));
    EXPECT_EQ(f.kinds[6], 4);
    EXPECT_EQ(host::load_be32(f.values[6].data()), 42u);
    EXPECT_EQ(f.values[6].substr(4), std::string(508, ' '));
}

TEST_F(StreamAreas, TakesEachTypeByItsRule) {
    Row part = part_row();
    part.columns = {{"S_REAL", 481, 8, da::real8(2.5), 0},     {"S_SHORT", 501, 2, da::int2(-3), -1},
                    {"S_DEC", 485, 31 * 256 + 5, std::string(8, '\x12'), 0},
                    {"S_STAMP", 393, 26, da::fixed("2026-12-27-18.00.00.000000", 26), 0},
                    {"S_LONG", 449, 600, da::varchar(std::string(600, 'L'), 600), 0},
                    {"S_CHAR", 453, 12, da::fixed("ab  cd", 12), 0}};
    const Rows f = ird(da::area_of({part}), 1, 2);
    ASSERT_EQ(f.result, 0) << f.ier;
    ASSERT_EQ(f.nbmast, 6);
    EXPECT_EQ(f.objnam, std::string(18, ' '));
    EXPECT_EQ(f.nbobj, 0);
    // The real and the short integer give their sizes 8 and 2, and the decimal gives 9. The texts
    // give 10 plus their length: 26 makes 36, 600 makes 610, and "ab  cd" makes 16, as inner
    // blanks count and trailing ones do not. The other 10 entries stay untouched.
    EXPECT_EQ(f.kinds, (std::vector<int>{8, 2, 9, 36, 610, 16, -99, -99, -99, -99, -99, -99, -99, -99, -99, -99}));
    EXPECT_EQ(host::load_be_f64(f.values[0].data()), 2.5);
    EXPECT_EQ(f.indicators[1], -1);
    // For a decimal the length returned is the precision alone, the high byte of 31 * 256 + 5.
    EXPECT_EQ(f.lengths[2], 31);
    EXPECT_EQ(f.values[3].substr(0, 26), "2026-12-27-18.00.00.000000");
    // A value has 512 bytes and its length takes 2 of them, so 510 of the 600 characters fit. The
    // kind 610 still tells the full length, which is how a caller can notice the cut.
    EXPECT_EQ(f.values[4].substr(2), std::string(510, 'L'));
    EXPECT_EQ(f.values[5].substr(0, 7), "ab  cd ");
}

// The names come back in the order of the row whatever the selection. C_OTHER is taken only by 5
// and 0, PLAIN only by 3, 4 and 0, and 7 gives what 1 and 6 give together.
TEST_F(StreamAreas, SelectionsTakeTheirColumns) {
    Row part = part_row();
    part.columns = {chars("$COID", "A", 8),          chars("$COMPID", "B", 8), integer("S_X", 1),
                    varchar("C_REVISION_NOTE", "r"), varchar("C_NICKNAME", "n"), varchar("C_PART_VERSION", "v"),
                    varchar("C_OTHER", "o"),         integer("PLAIN", 2)};
    const auto area = da::area_of({part});
    struct Case {
        int select;
        std::vector<std::string> names;
    } cases[] = {
        {1, {"$COID", "$COMPID"}},
        {2, {"S_X", "C_REVISION_NOTE", "C_PART_VERSION"}},
        {3, {"S_X", "C_REVISION_NOTE", "C_PART_VERSION", "PLAIN"}},
        {4, {"S_X", "C_REVISION_NOTE", "C_NICKNAME", "C_PART_VERSION", "PLAIN"}},
        {5, {"C_REVISION_NOTE", "C_NICKNAME", "C_PART_VERSION", "C_OTHER"}},
        {6, {"S_X", "C_REVISION_NOTE", "C_NICKNAME", "C_PART_VERSION"}},
        {7, {"$COID", "$COMPID", "S_X", "C_REVISION_NOTE", "C_NICKNAME", "C_PART_VERSION"}},
        {0, {"$COID", "$COMPID", "S_X", "C_REVISION_NOTE", "C_NICKNAME", "C_PART_VERSION", "C_OTHER", "PLAIN"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ird(area, 1, c.select).names, c.names) << c.select;
}

// The area without the data record of its last row.
std::vector<unsigned char> without_last_values(const std::vector<unsigned char>& area) {
    const std::string s(area.begin(), area.end());
    // Searching from the end finds the last row and the closing record. The area must hold at
    // least one row, and no value may contain either mark, or the cut would fall in the wrong
    // place.
    const std::size_t dbda = s.rfind("DBDA"), end = s.rfind("AQLMAPIV01R02TRAI");
    // The word 4 bytes into the DBDA record is its length, counted from its own start, so adding
    // it leads to the data record behind it. Everything from there to the closing record is
    // dropped, and the stream still ends properly.
    const std::size_t data = dbda + host::load_be32(area.data() + dbda + 4);
    std::vector<unsigned char> cut(area.begin(), area.begin() + std::ptrdiff_t(data));
    cut.insert(cut.end(), area.begin() + std::ptrdiff_t(end), area.end());
    return cut;
}

TEST_F(StreamAreas, TypedReadEndsOrFails) {
    Row nopart = model_row();
    Row nopoint = part_row();
    nopoint.table = "PART_LIST";
    const auto good = da::area_of({part_row(), model_row()});
    const auto master_only = without_last_values(da::area_of({part_row()}));
    const auto object_only = without_last_values(good);
    struct Case {
        const char* what;
        std::vector<unsigned char> area;
        // The counts show how far a fill came. In the truncated stream the master's 3 are already
        // the columns taken, while the object's 5 are still those counted before its values failed
        // to read. Without a master row the object's columns are not counted at all, and that is
        // no error.
        int fill, result, ier, nbmast, nbobj;
    } cases[] = {
        {"no master", da::area_of({nopart}), 1, 0, 0, 0, 0},
        {"no point", da::area_of({nopoint}), 0, 1, 16125, 0, 0},
        // Counting reads no row of values; filling meets the cut one.
        {"truncated, counted", std::vector<unsigned char>(good.begin(), good.end() - 60), 0, 0, 0, 4, 5},
        {"truncated, filled", std::vector<unsigned char>(good.begin(), good.end() - 60), 1, 1, 16156, 3, 5},
        // A row whose values are missing: counted by its entries, filled with none of them.
        {"no values, counted", master_only, 0, 0, 0, 4, 0},
        {"no values, filled", master_only, 1, 0, 0, 0, 0},
        {"no object values, filled", object_only, 1, 0, 0, 3, 0},
    };
    for (const Case& c : cases) {
        const Rows r = ird(c.area, c.fill, 7);
        EXPECT_EQ(r.result, c.result) << c.what;
        EXPECT_EQ(r.ier, c.ier) << c.what;
        EXPECT_EQ(r.nbmast, c.nbmast) << c.what;
        EXPECT_EQ(r.nbobj, c.nbobj) << c.what;
        guerjo();
    }
}

TEST_F(StreamAreas, TypedReadTracesEachColumnTakenWithItsValueAndOutput) {
    std::vector<std::string> lines;
    // The sink writes into a local list, so the old one must be back before the test can leave.
    // That is why the level and the sink are restored ahead of the first ASSERT, which returns
    // when it fails.
    const host::dmtrace::Sink old = host::dmtrace::set_sink([&](std::string_view l) { lines.emplace_back(l); });
    host::dmtrace::set_level(5);
    Row part = part_row();
    part.columns = {varchar("C_REVISION", "B", 4), integer("S_SIZE", 42)};
    const Rows f = ird(da::area_of({part}), 1, 0);
    host::dmtrace::set_level(0);
    host::dmtrace::set_sink(old);
    ASSERT_EQ(f.result, 0) << f.ier;
    const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    // Both values are traced over their length 4 plus two bytes. For the text these are its 2-byte
    // length and its room, for the integer its 4 bytes and the length word stored behind them. The
    // output line shows a text as it is, but only the type for an integer.
    for (const std::string& line : {"DMT     VAL=> = '" + da::varchar("B", 4) + "'", std::string("DMT     OUT=> = 'B'"),
                                    "DMT     VAL=> = '" + da::int4(42) + da::int2(4) + "'",
                                    std::string("DMT     OUT=> = '/INT4/'")})
        EXPECT_TRUE(has(line)) << line;
}

}  // namespace
