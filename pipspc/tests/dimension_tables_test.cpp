// Dimension-value tables: the size columns a table uses, and the row of a rating and sizes with
// its values and dimension names.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pipspc/tests/project_fixture.h"

namespace {

// Stores small dimension tables in one document, makes another document current and then calls
// ptbpdsz and ptbpdim by table name. size_columns() gives the count of size columns, and lookup()
// gathers a found row with its two lists into a Row that the tests compare. Both helpers also
// check that the other document is still current after the call. A result of 1 goes with a failing
// host service, while a question without an answer gives 0 and a code in ier.
class DimensionTables : public ProjectFixture {
  protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        select(kDocument);
        dims_ = project_table("PDTABLE", "DIMS-A");
        // Rows one and two share rating R150 and size S050, and the second holds nothing but 9 as
        // its values, so an answer from the wrong row is easy to tell. SIZE3 is blank in every row
        // although SIZE4 is not, which matters for the column count.
        table(dims_, "PRJDVALS",
              {texts("RATG", {"R150", "R150", "R300", "R150"}, "C008"), texts("SIZE1", {"S050", "S050", "S050", "S100"}, "C008"),
               texts("SIZE2", {"", "", "S025", ""}, "C008"), texts("SIZE3", {"", "", "", ""}, "C008"),
               texts("SIZE4", {"", "", "", "S015"}, "C008"), texts("STANDARD", {"STDA", "STDB", "STDA", "STDB"}, "C008"),
               reals("BADJL", {1.5, 9, 2.5, 3.5}), reals("DRYWT", {10, 9, 20, 30}), reals("WETWT", {12, 9, 22, 32}),
               reals("DMVAL001", {101, 9, 201, 301}), reals("DMVAL002", {102, 9, 202, 302}),
               reals("DMVAL003", {103, 9, 203, 303})});
        // NUMDIMS counts nine fixed columns as well as the dimensions: 12 - 9 = 3, which fits
        // DMVAL001 to DMVAL003. The names list is laid out the same way, with nine entries before
        // A-LEN, so the first dimension's name is the tenth entry.
        table(dims_, "PRJNDIMS", {integers("NUMDIMS", {12})});
        std::vector<std::string> names(9, "FIXED");
        for (const char* n : {"A-LEN", "B-LEN", "C-LEN"}) names.emplace_back(n);
        table(dims_, "PRJDNAMS", {texts("DIMNAMES", names, "C016")});
        // SIZE2 is blank in its only row, so the count ends at 1 although SIZE3 holds a value.
        const int one = project_table("PDTABLE", "DIMS-1");
        table(one, "PRJDVALS", {texts("SIZE1", {"S050"}, "C008"), texts("SIZE2", {""}, "C008"),
                                texts("SIZE3", {"S025"}, "C008")});
        // There is no SIZE3 column here, yet the expected count is 3: a column that is absent does
        // not end the count as a blank one does. SIZE2 and SIZE4 are each blank in one row only,
        // which is not enough to stop it.
        const int three = project_table("PDTABLE", "DIMS-3");
        table(three, "PRJDVALS", {texts("SIZE1", {"S050", "S050"}, "C008"), texts("SIZE2", {"", "S025"}, "C008"),
                                  texts("SIZE4", {"S015", ""}, "C008")});
        select(kOtherDocument);
    }
    static int size_columns(const char* name, int* ier) {
        const host::Fixed<40> n(name);
        int number = -1;
        *ier = -9;
        EXPECT_EQ(ptbpdsz(n.data(), &number, ier, n.size()), 0) << name;
        EXPECT_EQ(current(), kOtherDocument);
        return number;
    }
    struct Row {
        int result = 0, ier = 0;
        std::string standard;
        std::vector<double> fixed, dimensions;
        int names = 0;
        std::vector<std::string> names_read;
    };
    // Packs the sizes into one text of four 40-character fields, with blanks for those not given.
    // The length passed for it is 40, that of one field and not of the whole text.
    Row lookup(int mode, const char* rating, std::vector<const char*> sizes, const char* name = "DIMS-A") {
        const host::Fixed<8> standard("STDA");
        const host::Fixed<40> t(name), r(rating);
        std::string all;
        for (std::size_t i = 0; i < 4; ++i) all += std::string(host::Fixed<40>(i < sizes.size() ? sizes[i] : "").raw());
        // All outputs start with values no case expects, so an answer of blanks or zeros must have
        // been written by ptbpdim.
        host::Fixed<8> row_standard("x");
        double values[3] = {-1, -1, -1};
        int dimensions = -1, names = -1;
        Row out;
        out.ier = -9;
        out.result = ptbpdim(&mode, standard.data(), t.data(), r.data(), all.data(), row_standard.data(), &values[0],
                             &values[1], &values[2], &dimensions, &names, &out.ier, 8, 40, 40, 40, 8);
        EXPECT_EQ(current(), kOtherDocument);
        out.standard = row_standard.text();
        out.fixed.assign(values, values + 3);
        keep(dimensions);
        keep(names);
        int count = 0, ier = 0;
        // Zero means that there is no list, so only a handle above zero is read. Entries are
        // numbered from 1.
        if (dimensions > 0 && pipspc::list_count(dimensions, &count, &ier) == 0)
            for (int i = 1; i <= count; ++i) {
                double d = 0;
                pipspc::read_real(dimensions, i, &d, &ier);
                out.dimensions.push_back(d);
            }
        out.names = names;
        if (names > 0 && pipspc::list_count(names, &count, &ier) == 0)
            for (int i = 1; i <= count; ++i) {
                char text[16];
                // The entry fills all 16 characters without a closing null, so the text is built
                // from an explicit length and then loses its trailing blanks.
                pipspc::read_entry(names, i, text, sizeof text, &ier);
                out.names_read.emplace_back(host::rtrim(std::string_view(text, 16)));
            }
        return out;
    }
    int dims_ = 0;
};

TEST_F(DimensionTables, SizeColumnsAreCountedUpToTheFirstAllBlankOne) {
    struct Case {
        // An unknown table still gives the number 1, and only ier, here -11, tells it from a real
        // count of one.
        const char* name;
        int number, ier;
    } cases[] = {{"DIMS-A", 2, 0}, {"DIMS-1", 1, 0}, {"DIMS-3", 3, 0}, {"DIMS-X", 1, -11}};
    for (const Case& c : cases) {
        int ier = 0;
        EXPECT_EQ(size_columns(c.name, &ier), c.number) << c.name;
        EXPECT_EQ(ier, c.ier) << c.name;
    }
}

TEST_F(DimensionTables, TheFirstRowOfTheRatingAndEverySizeGivesItsValuesAndNames) {
    const std::vector<std::string> names{"A-LEN", "B-LEN", "C-LEN"};
    // Mode 2 takes design values and mode 1 takes codes: 150 with DN50 finds the same row as R150
    // with S050. The code is -1 if no row fits, 3 for a size that is not listed and 5 for a bad
    // mode. R150 with S050 and S025 fits none, because the only row with S025 carries R300.
    struct Case {
        const char* what;
        int mode;
        const char* rating;
        std::vector<const char*> sizes;
        int ier;
        std::string standard;
        std::vector<double> fixed, dimensions;
    } cases[] = {
        {"design values, the first of two rows", 2, "150", {"DN50"}, 0, "STDA", {1.5, 10, 12}, {101, 102, 103}},
        {"codes with a second size", 1, "R300", {"S050", "S025"}, 0, "STDA", {2.5, 20, 22}, {201, 202, 203}},
        {"a blank second size matches only a blank one", 1, "R150", {"S050", "S025"}, -1, "", {0, 0, 0}, {}},
        {"a fourth size", 1, "R150", {"S100", "", "", "S015"}, 0, "STDB", {3.5, 30, 32}, {301, 302, 303}},
        {"a size the standard does not list", 2, "150", {"DN999"}, 3, "", {0, 0, 0}, {}},
        {"bad mode", 4, "150", {"DN50"}, 5, "", {0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        const Row r = lookup(c.mode, c.rating, c.sizes);
        EXPECT_EQ(r.result, 0) << c.what;
        EXPECT_EQ(r.ier, c.ier) << c.what;
        EXPECT_EQ(r.standard, c.standard) << c.what;
        EXPECT_EQ(r.fixed, c.fixed) << c.what;
        EXPECT_EQ(r.dimensions, c.dimensions) << c.what;
        EXPECT_EQ(r.names_read, c.ier == 0 ? names : std::vector<std::string>{}) << c.what;
    }
    // The row lookup gives 11 for an unknown table, where the column count gives -11.
    EXPECT_EQ(lookup(1, "R150", {"S050"}, "DIMS-X").ier, 11);
}

TEST_F(DimensionTables, MissingNamesOrDimensionColumnsShortenTheAnswer) {
    // Without a DIMNAMES column the lookup still succeeds and gives the three values; only the
    // names handle becomes 0.
    table(dims_, "PRJDNAMS", {});
    Row r = lookup(1, "R150", {"S050"});
    EXPECT_EQ(r.ier, 0);
    EXPECT_EQ(r.dimensions, (std::vector<double>{101, 102, 103}));
    EXPECT_EQ(r.names, 0);
    // Four dimensions declared, three columns there: the three values and no names.
    table(dims_, "PRJNDIMS", {integers("NUMDIMS", {13})});
    r = lookup(1, "R150", {"S050"});
    EXPECT_EQ(r.ier, 0);
    EXPECT_EQ(r.dimensions, (std::vector<double>{101, 102, 103}));
    EXPECT_EQ(r.names, 0);
    // Fewer names than declared dimensions: no names list.
    table(dims_, "PRJNDIMS", {integers("NUMDIMS", {12})});
    table(dims_, "PRJDNAMS", {texts("DIMNAMES", {"ONLY"}, "C016")});
    EXPECT_EQ(lookup(1, "R150", {"S050"}).names, 0);
}

TEST_F(DimensionTables, FailingServicesGiveTheirCodeAndNoLists) {
    for (const char* routine : {"PSUSSM", "GTBSAE", "GJ0AOI", "GJ0PIG", "EGPILC", "GUSREA", "GUSPUS"}) {
        host::journal::reset();
        host::journal::fail(routine, 814, routine == std::string("GTBSAE") ? 3 : 1);
        const Row r = lookup(2, "150", {"DN50"});
        // Here the result is 1, unlike the cases above where nothing fitted and the result stayed
        // 0. Callers can tell a broken service from a missing row this way.
        EXPECT_EQ(r.result, 1) << routine;
        EXPECT_EQ(r.ier, 814) << routine;
        EXPECT_TRUE(r.dimensions.empty()) << routine;
        EXPECT_EQ(r.names, 0) << routine;
    }
}

}  // namespace
