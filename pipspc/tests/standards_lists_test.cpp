// Encoded and decoded values of the standards, ranges of them, the names of the standards and
// piping classes of the process set-up, and sizes from the dimension table.
#include <string>
#include <vector>

#include "host/objects/class_labels.h"
#include "pipspc/tests/project_fixture.h"

namespace {

using Lines = std::vector<std::string>;
namespace piping = host::piping;

// Runs the list routines against the fixture's project and compares result, ier and the returned
// list as text. SetUp adds column roles and a dimension table to what the base fixture provides.
// values and range then wrap one call each and hand the list through keep before reading it.
// Several tests also check that kOtherDocument is still current afterwards, because the routines
// read the project and must leave the caller's document as it was.
class StandardsLists : public ProjectFixture {
  protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        // Each row gives an attribute, its column for the pipe_enc role and its column for
        // pipe_dec. For PRJSIZE the encoded values therefore come from ENC_SIZE and the decoded
        // ones from NOM_SIZE. PRJSCH gets no role here, and the tests rely on that for ier 2.
        const char* attributes[][3] = {{"PRJSIZE", "ENC_SIZE", "NOM_SIZE"}, {"PRJWALL", "ENC_WALL", "WALL"},
                                       {"PRJRATNG", "ENC_RATG", "RATING"}};
        for (const auto& a : attributes) {
            host::piping::set_column_role("STANDARD", a[0], "pipe_enc", {a[1]});
            host::piping::set_column_role("STANDARD", a[0], "pipe_dec", {a[2]});
        }
        dims_ = project_table("PDTABLE", "DIMS-1");
        // The table is given by columns, so a row is read across them. Rows two and four share
        // R150 and S050, while rows one and three match only one of the two keys and must be left
        // out.
        table(dims_, "PRJDVALS",
              {texts("RATG", {"R150", "R150", "R300", "R150"}), texts("SIZE1", {"S015", "S050", "S050", "S050"}),
               texts("SIZE2", {"A1", "B1", "C1", "D1"}), texts("SIZE3", {"A2", "B2", "C2", "D2"}),
               texts("SIZE4", {"A3", "B3", "C3", "D3"})});
        host::piping::make_panel_list(30, 1, 1);
    }
    struct Got {
        int result, ier;
        Lines values;
    };
    // decoded picks pcldev over pclenv; both take the same arguments. list and ier start at -1,
    // which no case expects, so an output the routine leaves unset shows up.
    Got values(bool decoded, const char* standard, const char* attribute) {
        const host::Fixed<8> s(standard), a(attribute);
        int list = -1, ier = -1;
        const int r = (decoded ? pcldev : pclenv)(s.data(), a.data(), &list, &ier, 8, 8);
        return {r, ier, list_texts(keep(list))};
    }
    Got range(const char* first, const char* last, const char* attribute = "PRJSIZE") {
        const host::Fixed<8> s("STDA"), a(attribute), f(first), l(last);
        int list = -1, ier = -1;
        const int r = pclrng(s.data(), a.data(), f.data(), l.data(), &list, &ier, 8, 8, 8, 8);
        return {r, ier, list_texts(keep(list))};
    }
    int dims_ = 0;
};

TEST_F(StandardsLists, ValuesOfARoleComeFromTheStandardsColumn) {
    struct Case {
        bool decoded;
        const char* standard;
        const char* attribute;
        int ier;
        Lines values;
    };
    // An unknown standard gives ier 1 and an attribute without a role gives ier 2. Both are
    // outcomes rather than failures, so the result stays 0 and the list is empty.
    const Case cases[] = {
        {false, "STDA", "PRJSIZE", 0, {"S015", "S020", "S025", "S050", "S100"}},
        {true, "STDB", "PRJSIZE", 0, {"DN15", "DN20", "DN25", "DN50"}},
        {true, "STDA", "PRJWALL", 0, {"3.9100", "6.3500"}},
        {false, "NOSTD", "PRJSIZE", 1, {}},
        {false, "STDA", "PRJSCH", 2, {}},
        {false, "STDA", "PRJNONE", 2, {}},
    };
    for (const Case& c : cases) {
        Got g = values(c.decoded, c.standard, c.attribute);
        // Padding is trimmed so that only the value counts. Numbers arrive as text with four
        // decimals, as in 6.3500 for the wall 6.35.
        for (auto& v : g.values) v = std::string(host::trim(v));
        EXPECT_EQ(g.result, 0) << c.attribute;
        EXPECT_EQ(g.ier, c.ier) << c.standard << " " << c.attribute;
        EXPECT_EQ(g.values, c.values) << c.standard << " " << c.attribute;
        EXPECT_EQ(current(), kOtherDocument);
    }
}

// Names passed shorter than eight characters count by their own length, not by what follows.
TEST_F(StandardsLists, ShortNamesCountByTheirLength) {
    // With lengths 4 and 7 the # characters lie just past the counted part. A routine reading a
    // fixed eight characters would look for STDA#### and find no such standard.
    const std::string standard = "STDA####", attribute = "PRJSIZE#";
    for (auto routine : {pclenv, pcldev}) {
        int list = -1, ier = -1;
        EXPECT_EQ(routine(standard.data(), attribute.data(), &list, &ier, 4, 7), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(list_texts(keep(list)).size(), 5u);
    }
}

// Both ends belong to the range and the values keep the order of the standard's list, so S050 to
// S020 still comes out as S020, S025, S050.
TEST_F(StandardsLists, RangeRunsBetweenTheTwoValuesInEitherOrder) {
    EXPECT_EQ(range("S020", "S050").values, (Lines{"S020", "S025", "S050"}));
    EXPECT_EQ(range("S050", "S020").values, (Lines{"S020", "S025", "S050"}));
    EXPECT_EQ(range("S025", "S025").values, (Lines{"S025"}));
    // An end that is not among the values is no error: ier stays 0 and only the empty list tells
    // the caller.
    const Got missing = range("S020", "S999");
    EXPECT_EQ(missing.ier, 0);
    EXPECT_TRUE(missing.values.empty());
    EXPECT_EQ(range("S020", "S050", "PRJSCH").ier, 2);
}

TEST_F(StandardsLists, StandardAndPipingClassNamesAreShown) {
    const int mode = 1, panel = 30, list = 1, extra = 0, height = 10;
    int ier = -1;
    EXPECT_EQ(pclstd(&mode, "P01_SESN", &panel, &list, &extra, &height, &ier, 8), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(host::piping::list_lines(30, 1)[0], (Lines{"STDA", "STDB"}));

    // The name has sixteen characters and is cut to the first eight, AA-LONGE. It is made last but
    // sorts first, which separates the two routines: pclgcl keeps the order of creation, pclcls
    // shows the names sorted.
    make("PSPEC", "AA-LONGER-THAN-8");
    int names = 0;
    EXPECT_EQ(pclgcl(&names, &ier), 0);
    EXPECT_EQ(list_texts(keep(names)), (Lines{"PS-A", "PS-B", "AA-LONGE"}));
    EXPECT_EQ(pclcls(&mode, "P01_SESN", &panel, &list, &extra, &height, &ier, 8), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(host::piping::list_lines(30, 1)[0], (Lines{"AA-LONGE", "PS-A", "PS-B"}));
}

TEST_F(StandardsLists, NoPipingClassesGiveIerOne) {
    host::objects::clear();
    // The classes are defined again without objects, so the test meets empty classes rather than
    // unknown ones.
    host::objects::define_class("PSPEC");
    host::objects::define_class("STANDARD");
    const int mode = 1, panel = 30, list = 1, extra = 0, height = 10;
    int ier = 0, names = -1;
    EXPECT_EQ(pclgcl(&names, &ier), 0);
    EXPECT_EQ(ier, 1);
    EXPECT_EQ(names, 0);
    EXPECT_EQ(pclcls(&mode, "P01_SESN", &panel, &list, &extra, &height, &ier, 8), 0);
    EXPECT_EQ(ier, 1);
    EXPECT_EQ(pclstd(&mode, "P01_SESN", &panel, &list, &extra, &height, &ier, 8), 0);
    EXPECT_EQ(ier, 1);
}

// The answer is a list of lists, one inner list for each of SIZE2, SIZE3 and SIZE4. Each table row
// matching both size and rating adds one entry to every inner list: S050 with R150 takes rows B
// and D.
TEST_F(StandardsLists, SizesOfARatingAndSizeComeAsThreeLists) {
    struct Case {
        const char* table;
        const char* size;
        const char* rating;
        int ier;
        std::vector<Lines> lists;
    };
    // A size and rating that match no row give ier 0 and no inner lists; only a missing table is
    // reported, with 20002.
    const Case cases[] = {
        {"DIMS-1", "S050", "R150", 0, {{"B1", "D1"}, {"B2", "D2"}, {"B3", "D3"}}},
        {"DIMS-1", "S015", "R300", 0, {}},
        {"DIMS-1", "S050", "R600", 0, {}},
        {"NO-SUCH", "S050", "R150", 20002, {}},
    };
    for (const Case& c : cases) {
        const host::Fixed<40> t(c.table);
        const host::Fixed<8> s(c.size), r(c.rating);
        int list = -1, ier = -1;
        EXPECT_EQ(pclrdsz(t.data(), s.data(), r.data(), &list, &ier, 40, 8, 8), 0);
        EXPECT_EQ(ier, c.ier) << c.size << " " << c.rating;
        std::vector<Lines> got;
        int n = 0;
        // Without a list n stays 0 and the loop is skipped, leaving got empty as the cases without
        // sizes expect.
        if (list > 0) pipspc::list_count(list, &n, &ier);
        // List entries are numbered from 1, and each entry of the outer list is the number of an
        // inner list.
        for (int i = 1; i <= n; ++i) {
            int h = 0;
            pipspc::read_integer(list, i, &h, &ier);
            got.push_back(list_texts(h));
        }
        if (list > 0) ibapil(&list, &ier);
        EXPECT_EQ(got, c.lists) << c.size << " " << c.rating;
        EXPECT_EQ(current(), kOtherDocument);
    }
}

// The two routines report a host failure differently. pclenv returns 1 with the code in ier, while
// pclrdsz returns 0 and a caller must look at ier. Both set the list to 0.
TEST_F(StandardsLists, HostFailuresFreeWhatWasTakenAndPutTheDocumentBack) {
    for (const char* routine : {"GTBSUI", "GTBSSA", "GTBRAE", "GJ0EOX"}) {
        // The reset drops the fault of the previous round, so that each round fails in the routine
        // it names.
        host::journal::reset();
        host::journal::fail(routine, 4711);
        int list = -1, ier = 0;
        EXPECT_EQ(pclenv("STDA    ", "PRJSIZE ", &list, &ier, 8, 8), 1) << routine;
        EXPECT_EQ(ier, 4711);
        EXPECT_EQ(list, 0);
        EXPECT_EQ(current(), kOtherDocument) << routine;
    }
    for (const char* routine : {"GTBSAE", "GTBRAE"}) {
        host::journal::reset();
        host::journal::fail(routine, 4712);
        int list = -1, ier = 0;
        EXPECT_EQ(pclrdsz(host::Fixed<40>("DIMS-1").data(), "S050    ", "R150    ", &list, &ier, 40, 8, 8), 0);
        EXPECT_EQ(ier, 4712) << routine;
        EXPECT_EQ(list, 0);
        EXPECT_EQ(current(), kOtherDocument);
    }
}

// Mode 0 lists only the direct components. Mode 1 also lists the components of those, indented by
// two blanks below their owner, so STEM follows BONNET.
TEST_F(StandardsLists, ComponentsAreListedWithTheirOwnIndented) {
    piping::set_components("VALVE", {"BODY", "BONNET"});
    piping::set_components("BONNET", {"STEM"});
    host::objects::set_class_label("BODY", "Valve body");
    host::objects::set_class_label("BONNET", "Bonnet");
    // The label fills all 72 characters of an entry. Behind the two blanks of the indent only 70
    // of them fit, which is the cut the mode 1 case expects.
    host::objects::set_class_label("STEM", std::string(72, 's'));
    struct Case {
        int mode;
        Lines want;
    };
    for (const Case& c : {Case{0, {"Valve body", "Bonnet"}}, Case{1, {"Valve body", "Bonnet", "  " + std::string(70, 's')}}}) {
        int list = -1, ier = -1;
        EXPECT_EQ(pclcfn(&c.mode, "VALVE   ", &list, &ier, 8), 0);
        EXPECT_EQ(ier, 0);
        Lines got;
        int n = 0;
        pipspc::list_count(list, &n, &ier);
        for (int i = 1; i <= n; ++i) {
            host::Fixed<72> t;
            pipspc::read_entry(list, i, t.data(), t.size(), &ier);
            got.emplace_back(t.text());
        }
        release(&list);
        EXPECT_EQ(got, c.want) << c.mode;
    }
    int list = -1, ier = 0;
    const int mode = 1;
    // A class without components is an outcome, not a failure: result 0, ier 1 and no list.
    EXPECT_EQ(pclcfn(&mode, "NOPARTS ", &list, &ier, 8), 0);
    EXPECT_EQ(ier, 1);
    EXPECT_EQ(list, 0);
    // The fault strikes the second call of GJ0PUO, so the routine fails partway through and must
    // still hand back list 0.
    host::journal::fail("GJ0PUO", 4711, 2);
    EXPECT_EQ(pclcfn(&mode, "VALVE   ", &list, &ier, 8), 1);
    EXPECT_EQ(ier, 4711);
    EXPECT_EQ(list, 0);
    host::objects::clear_class_labels();
}

}  // namespace
