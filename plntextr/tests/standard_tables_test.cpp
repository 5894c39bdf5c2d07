// The piping standards of a view: one record per standard, its ends and end-symbol tables in the
// project's codes, and the two lookups made in them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/extract/standard_tables.h"
#include "plntextr/tests/plant_fixture.h"

namespace {

namespace extract = host::extract;
using Code = host::Fixed<40>;

// Builds piping standards whose tables have known rows, runs them through the record builder
// rtstdrd and the table builder rtendtb, and checks the records and what the lookups rtedmfi and
// rtesmfi find in them. A test first calls standard() to set up a named standard, then part() for
// an object that refers to it by name, then build() for the records. Each record holds handles of
// two further lists, ends and symbols, so tables go into tables_ and are freed there with their
// inner lists. The columns and reports live in the host's extract layer, which is reset around
// each test.
class PipingStandards : public PlantFixture {
  protected:
    void SetUp() override {
        PlantFixture::SetUp();
        host::objects::define_class("STANDARD");
        host::objects::define_class("SETUP");
        extract::reset_standard_tables();
        extract::set_project_setup(n_, make("SETUP"));
        // The second name is the column of the project's codes, the third the column of the
        // standard's own codes. A row pairs the two, as STDE "BW" with PRJE "BUTTWELD".
        extract::set_translation_columns("PRJENDS", "PRJE", "STDE");
        extract::set_translation_columns("PRJRATNG", "PRJR", "STDR");
        extract::set_translation_columns("PRJSIZE", "PRJS", "STDS");
    }
    void TearDown() override {
        for (int& t : tables_) free_table(&t);
        extract::reset_standard_tables();
        PlantFixture::TearDown();
    }
    // A standard bearing the name, with its tables.
    int standard(const char* name) {
        // Columns of one table are matched by position: the second ENDDIM row is end BW, rating
        // 150, size 2, diameter 2. END_DIAM equals the row's number, so the diameter a lookup
        // returns tells which row it chose.
        const int s = make("STANDARD");
        extract::set_standard(n_, name, s);
        const auto texts = [&](const char* table, const char* column, std::vector<std::string> v) {
            extract::set_column_texts(n_, s, table, column, std::move(v));
        };
        texts("ENDDIM", "ENDS", {"", "BW", "SW", "ZZ"});
        texts("ENDDIM", "RATG", {"", "150", "", ""});
        texts("ENDDIM", "SIZE", {"2", "2", "4", "4"});
        extract::set_column_values(n_, s, "ENDDIM", "END_DIAM", {1, 2, 3, 4});
        extract::set_column_values(n_, s, "ENDDIM", "END_THK", {0.1, 0.2, 0.3, 0.4});
        extract::set_column_values(n_, s, "ENDDIM", "END_OFF", {5, 6, 7, 8});
        texts("PRJSLDWG", "SYMNAME", {"GATE", "", "GATE"});
        // The three symbol rows are GATE with any end, any part with SW, and GATE with BW. They
        // give the lookup a choice between a match on the part and a match on the end.
        texts("PRJSLDWG", "ENDS", {"", "SW", "BW"});
        texts("PRJSLDWG", "VWTRUE", {"FLANGE", "DOT_EMPTY", "LINE"});
        texts("PRJSLDWG", "VWROLLED", {"NONE", "DOT_FULL", "LINE2"});
        // BW becomes BUTTWELD whatever follows its first 8 characters; SW and ZZ stay.
        texts("PRJENDS", "PRJE", {"BUTTWELD"});
        texts("PRJENDS", "STDE", {"BW      TRAILING"});
        texts("PRJRATNG", "PRJR", {"CL150"});
        texts("PRJRATNG", "STDR", {"150"});
        texts("PRJSIZE", "PRJS", {"DN50", "DN100"});
        texts("PRJSIZE", "STDS", {"2", "4"});
        return s;
    }
    // A part of a standard among the object records.
    plntextr::ObjectRecord part(const char* standard_name, int xflag = 1) {
        // The part doesn't name its standard itself: the name stands in the STANDATA table of the
        // catalogue object it is linked to.
        const int p = make("VALVE"), catalogue = make("CATALOG");
        EXPECT_EQ(host::objects::link({n_, p}, "VALVE", "VALVE", {n_, catalogue}), 0);
        extract::set_column_texts(n_, catalogue, "STANDATA", "STANDARD", {standard_name});
        plntextr::ObjectRecord r{};
        r.obj = p;
        r.xflag = xflag;
        host::copy_out("VALVE", r.objtype, 8);
        return r;
    }
    std::vector<plntextr::StandardRecord> build(const std::vector<plntextr::ObjectRecord>& parts, int* ier) {
        const int objects = list_of(parts);
        // Starts at -1 so that a 0 seen afterwards was written by the routine.
        int table = -1;
        rtstdrd(&n_, &objects, &table, ier);
        tables_.push_back(table);
        return read_list<plntextr::StandardRecord>(table);
    }
    static void free_table(int* table) {
        // The inner handles are known only from the records, so they are read and released before
        // the table itself. Handle 0, of a record without tables, is passed over by release().
        for (const auto& r : read_list<plntextr::StandardRecord>(*table))
            for (int h : {int(r.ends), int(r.symbols)}) release(&h);
        release(table);
    }
    // A table handle of a record, as the lookups take it.
    const int* handle(const host::be_i32& word) {
        // The record's word is big-endian and the lookups take a native int, hence the copy. There
        // is one copy: the pointer shows the new handle after the next call.
        handle_ = word;
        return &handle_;
    }
    std::vector<int> tables_;
    int handle_ = 0;
};

TEST_F(PipingStandards, OneRecordPerStandardWithTheFirstNameMet) {
    standard("ASME B16 CLASS");
    int ier = -1;
    // Four parts give two records. OTHER has flag 0 and is left out, the two ASME B16 names agree
    // in their first 8 characters and share a record under the first full name, and UNKNOWN has no
    // standard behind it, so its handles stay 0.
    const auto t = build({part("OTHER", 0), part("ASME B16 CLASS"), part("ASME B16 OTHER"), part("UNKNOWN")}, &ier);
    ASSERT_EQ(ier, 0);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(std::string(t[0].name, 40), std::string(Code("ASME B16 CLASS").raw()));
    EXPECT_NE(int(t[0].ends), 0);
    EXPECT_NE(int(t[0].symbols), 0);
    EXPECT_EQ(std::string(t[1].name, 7), "UNKNOWN");
    EXPECT_EQ(int(t[1].ends), 0);
    EXPECT_EQ(int(t[1].symbols), 0);
    // No ends table: no dimensions; no symbol table: a blank symbol.
    const Code any("BW");
    double d = 0, th = 0, off = 0;
    EXPECT_NE(rtedmfi(handle(t[1].ends), any.data(), any.data(), any.data(), &d, &th, &off, &ier, 40, 40, 40), 0);
    EXPECT_EQ(ier, 36110);
    char symbol[40];
    const int cls = 2;
    EXPECT_EQ(rtesmfi(handle(t[1].symbols), any.data(), any.data(), &cls, symbol, &ier, 40, 40, 40), 0);
    EXPECT_EQ(std::string(symbol, 40), std::string(40, ' '));
}

TEST_F(PipingStandards, EndsAreFoundInTheProjectsCodes) {
    standard("STD");
    int ier = -1;
    const auto t = build({part("STD")}, &ier);
    ASSERT_EQ(t.size(), 1u);
    const auto rows = read_list<plntextr::EndRecord>(t[0].ends);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(std::string(rows[0].end, 40), std::string(40, ' '));
    EXPECT_EQ(host::rtrim({rows[1].end, 40}), "BUTTWELD");
    EXPECT_EQ(host::rtrim({rows[1].rating, 40}), "CL150");
    EXPECT_EQ(host::rtrim({rows[1].size, 40}), "DN50");
    EXPECT_EQ(host::rtrim({rows[3].end, 40}), "ZZ");
    struct Case {
        const char *end, *rating, *size;
        int ier;
        double diameter;
    };
    // SW with CL300 takes row 3, whose blank rating accepts other ratings. SW with DN50 fails
    // because the SW row is DN100, and the diameter goes from -1 to 0. A blank end finds row 1.
    for (const Case& c : {Case{"BUTTWELD", "CL150", "DN50", 0, 2}, Case{"SW", "CL300", "DN100", 0, 3},
                          Case{"SW", "", "DN50", 36110, 0}, Case{"", "", "DN50", 0, 1}}) {
        const Code e(c.end), r(c.rating), s(c.size);
        double d = -1, th = -1, off = -1;
        rtedmfi(handle(t[0].ends), e.data(), r.data(), s.data(), &d, &th, &off, &ier, 40, 40, 40);
        EXPECT_EQ(ier, c.ier) << c.end << c.size;
        EXPECT_EQ(d, c.diameter) << c.end << c.size;
        if (c.diameter == 3) {
            EXPECT_EQ(th, 0.3);
            EXPECT_EQ(off, 7);
        }
    }
}

TEST_F(PipingStandards, ARatedRowWinsOverTheLastBlankRatedOne) {
    int ends = 0, size = sizeof(plntextr::EndRecord), at = 0, ier = 0;
    ASSERT_EQ(gusini(&size, &ends, &ier), 0);
    lists_.push_back(ends);
    // The rows are pushed directly, already in project codes, with the rated row between two
    // blank-rated ones so that neither the first nor the last position explains the choice.
    for (const auto& [rating, diameter] : std::vector<std::pair<const char*, double>>{{"", 1}, {"R", 2}, {"", 3}}) {
        plntextr::EndRecord r{};
        host::copy_out("A", r.end, 40);
        host::copy_out(rating, r.rating, 40);
        host::copy_out("S", r.size, 40);
        r.diameter = diameter;
        ASSERT_EQ(guspus(&ends, &r, &at, &ier), 0);
    }
    // R takes its own row, diameter 2, although a blank-rated row follows. Q has no row and falls
    // back to the last blank-rated one, diameter 3.
    for (const auto& [rating, diameter] : std::vector<std::pair<const char*, double>>{{"R", 2}, {"Q", 3}}) {
        const Code a("A"), r(rating), s("S");
        double d = 0, th = 0, off = 0;
        ASSERT_EQ(rtedmfi(&ends, a.data(), r.data(), s.data(), &d, &th, &off, &ier, 40, 40, 40), 0);
        EXPECT_EQ(d, diameter) << rating;
    }
}

TEST_F(PipingStandards, EndSymbolsFallBackFromPartToEnd) {
    standard("STD");
    int ier = -1;
    const auto t = build({part("STD")}, &ier);
    ASSERT_EQ(t.size(), 1u);
    struct Case {
        const char *symname, *end;
        int cls;
        const char* symbol;
    };
    // GATE with SW gives FLANGE: the part's row with a blank end goes before the SW row with a
    // blank part. BALL has no row of its own and takes the SW row. Class 2 reads VWTRUE, classes 0
    // and 1 read VWROLLED, and no match leaves a blank symbol with a zero return.
    for (const Case& c : {Case{"GATE", "BUTTWELD", 2, "LINE"}, Case{"GATE", "SW", 2, "FLANGE"},
                          Case{"GATE", "SW", 1, "NONE"}, Case{"BALL", "SW", 0, "DOT_FULL"},
                          Case{"BALL", "SW", 2, "DOT_EMPTY"}, Case{"BALL", "FW", 2, ""}}) {
        const Code name(c.symname), end(c.end);
        char symbol[40];
        ASSERT_EQ(rtesmfi(handle(t[0].symbols), name.data(), end.data(), &c.cls, symbol, &ier, 40, 40, 40), 0);
        EXPECT_EQ(host::rtrim({symbol, 40}), c.symbol) << c.symname << " " << c.end << " " << c.cls;
    }
}

TEST_F(PipingStandards, FailuresReadingAStandardAreReported) {
    const int s = standard("STD");
    extract::set_column_texts(n_, s, "PRJSIZE", "PRJS", {});
    // The size translation now names a column the standard doesn't have, so building the ends
    // table fails.
    extract::set_translation_columns("PRJSIZE", "PRJS", "NOSUCH");
    int ier = -1;
    auto t = build({part("STD")}, &ier);  // dealt with: the record stays without tables
    EXPECT_EQ(ier, 0);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(int(t[0].ends), 0);
    ASSERT_EQ(extract::reports().size(), 1u);
    EXPECT_EQ(extract::reports()[0].code, 33050);
    EXPECT_EQ(extract::reports()[0].routine, "rtendtb");

    extract::set_translation_columns("PRJSIZE", "PRJS", "STDS");
    // With the error left standing, the same kind of build must fail as a whole instead of keeping
    // a record without tables.
    extract::set_error_stands(true);
    host::journal::fail("GJ0PIG", 5000);
    t = build({part("STD")}, &ier);
    EXPECT_EQ(ier, 36220);
    EXPECT_EQ(tables_.back(), 0);  // no half-built table is handed back
    // Reports add up over both builds: one from the first, then two from the second, where the
    // host's code 5000 is carried as the report's integer.
    ASSERT_EQ(extract::reports().size(), 3u);
    EXPECT_EQ(extract::reports()[1].code, 36220);
    EXPECT_EQ(extract::reports()[1].ints, std::vector<int>{5000});
    EXPECT_EQ(extract::reports()[2].routine, "rtstdrd");
}

TEST_F(PipingStandards, NoNamesOrNoProjectSetup) {
    int table = -1, ier = -1, none = 0;
    // List handle 0 means no names: success, and the table handle is set from -1 to 0.
    EXPECT_EQ(rtendtb(&n_, &none, &table, &ier), 0);
    EXPECT_EQ(table, 0);
    const int names = list_of(std::vector<Code>{Code("STD")});
    extract::set_project_setup(n_, 0);
    EXPECT_NE(rtendtb(&n_, &names, &table, &ier), 0);
    EXPECT_EQ(ier, 36110);
    EXPECT_EQ(table, 0);
}

}  // namespace
