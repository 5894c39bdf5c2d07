// The options texts of a catalogue's part records, regenerated group by group.
#include <string>
#include <vector>

#include "host/lists/storage.h"
#include "pipspc/tests/project_fixture.h"

namespace {

namespace piping = host::piping;
using Lines = std::vector<std::string>;

// first and second are the field's dimensions, and their product is its size in characters: 8 by
// default, 40 for part numbers and names.
piping::CatalogueField text(const std::string& v, int first = 8, int second = 1) { return {first, second, v, 0, 0}; }

// Sets up a source catalogue SRC1 with full records and a catalogue UPD1 whose groups mostly hold
// bare part numbers. pclseto takes just an error code, so its input comes from the plant integers,
// file names and catalogues registered here. It finds each part in the source by number, picks the
// values worth showing and writes them into UPD1, where options() reads them back.
class CatalogueOptions : public ProjectFixture {
  protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        // The 7 must agree with the number the catalogue file names are registered under a few
        // lines down.
        piping::set_plant_integer(30, 7);
        // Item 64 is the master switch. While it is 0 the values are chosen by whether they
        // differ, and the switches 65 to 73 play no part.
        piping::set_plant_integer(64, 0);
        piping::set_setup_directories("PRO", "CATALOG", {{dir_, "CATAREA"}});
        const char* names[][2] = {{"1", "SRC1"}, {"2", "SRC2"}, {"5", "UPD1"}, {"6", "UPD2"}};
        for (const auto& n : names) piping::set_catalogue_file_name(std::stoi(n[0]), 7, n[1]);
        // PIPE is the text a group falls back to when no value tells its records apart.
        piping::set_part_category("PIPECODE", "PIPE");
        piping::set_spec_object("PRTNAME", {{"NAME", "name-q", "PARTNAME"}});
        piping::set_spec_object("PRJMATL", {{"MAT", "mat-q", "MATCAT"}});
        piping::set_spec_object("SPEC001", {{"SCHED", "sch-q", "SCH"}, {"WALLQ", "wall-q", "WALL"}, {"ENDQ", "end-q", "ENDS"}});
        piping::set_spec_object("SPEC002", {{"X", "x-q", "RATG"}});
        // The element attribute types the records' own values are read by.
        table(p_.pspec_a, "PIPESPEC", {texts("SCH", {"x"}, "C008"), reals("WALL", {1.0}), texts("ENDS", {"x"}, "C008")});
        // P1 and P2 differ in schedule and wall but agree in end type, name and material, so
        // exactly two values separate them. P3 has a blank part name, which leaves its end type to
        // show.
        source({{"P1", "S40", "3.91", "BW", "Pipe"},
                {"P2", "S80", "5.54", "BW", "Pipe"},
                {"P3", "S40", "3.91", "FL", ""},
                {"P4", "", "", "", "Long part name of thirty-five chars"}});
    }
    // Replaces the whole content of SRC1. The material is CS in each record, so it never separates
    // two parts and appears only when its switch asks for it.
    void source(const std::vector<std::vector<std::string>>& rows) {
        piping::Catalogue c;
        for (const auto& r : rows)
            c["SRC"].push_back(piping::record({{"PARTNUM.PARTNO", text(r[0], 40)},
                                               {"PIPESPEC.SCH", text(r[1])},
                                               {"PIPESPEC.WALL", text(r[2])},
                                               {"PIPESPEC.ENDS", text(r[3])},
                                               {"ELMMATL.MATCAT", text("CS")},
                                               {"PARTNAME.PARTNAME", text(r[4], 40)}}));
        piping::set_catalogue(dir_ + "/SRC1", c);
    }
    // A group key has 32 characters: the group name from position 0 and the category code in the
    // last 8, from position 24. For K1 that is the name, 22 blanks and PIPECODE.
    static std::string key(const char* group) {
        std::string k(32, ' ');
        std::copy_n(group, std::strlen(group), k.begin());
        std::copy_n("PIPECODE", 8, k.begin() + 24);
        return k;
    }
    // The catalogue to update: groups of records by part number (and own fields).
    void target(std::vector<std::pair<const char*, std::vector<piping::CatalogueRecord>>> groups) {
        piping::Catalogue c;
        for (auto& [g, records] : groups) c[std::string(host::rtrim(key(g)))] = std::move(records);
        piping::set_catalogue(dir_ + "/UPD1", c);
    }
    // Holds nothing but the number, so the values in the options text have to come from the source
    // record.
    static piping::CatalogueRecord part(const char* number) { return piping::record({{"PARTNUM.PARTNO", text(number, 40)}}); }
    // Gives one line per record in stored order; a record whose options text is blank gives an
    // empty string.
    Lines options(const char* group) {
        Lines out;
        for (const auto& r : piping::catalogue(dir_ + "/UPD1")->at(std::string(host::rtrim(key(group)))))
            out.push_back(std::string(host::rtrim(piping::options_text(r))));
        return out;
    }
};

TEST_F(CatalogueOptions, EachGroupGetsTheValuesThatTellItsRecordsApart) {
    target({{"K1", {part("P1"), part("P2")}}, {"K2", {part("P3")}}, {"K3", {part("P1"), part("P1")}}});
    int ier = -1;
    EXPECT_EQ(pclseto(&ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(options("K1"), (Lines{"S40 3.91", "S80 5.54"}));
    // One record whose part name is blank: its end type.
    EXPECT_EQ(options("K2"), (Lines{"FL"}));
    // Nothing differs: the part category.
    EXPECT_EQ(options("K3"), (Lines{"PIPE", "PIPE"}));
    EXPECT_EQ(piping::open_catalogue_count(), 0);
}

// For P1, 35 characters, a blank and ABCDEF make 42, which is too long, while XYZ makes 39 and
// fits. For P2 the sums are 41 and 38, so 41 is already too long.
TEST_F(CatalogueOptions, ValuesThatDoNotFitAreSkippedAndLaterOnesStillTried) {
    // Thirty-five characters, then six that do not fit, then three that do.
    source({{"P1", "ABCDEF", "XYZ", "", std::string(35, 'n')}, {"P2", "GHIJKL", "UVW", "", std::string(34, 'm')}});
    target({{"K1", {part("P1"), part("P2")}}});
    int ier = -1;
    EXPECT_EQ(pclseto(&ier), 0);
    EXPECT_EQ(options("K1"), (Lines{std::string(35, 'n') + " XYZ", std::string(34, 'm') + " UVW"}));
}

TEST_F(CatalogueOptions, OversizedSourceValueIsTakenFromTheRecordItself) {
    piping::Catalogue c;
    // 41 characters is over the limit, although the 40 of the part number can be read. P1
    // therefore uses its own field, and P2 still gets OTHER from the source.
    c["SRC"].push_back(piping::record({{"PARTNUM.PARTNO", text("P1", 40)}, {"PIPESPEC.SCH", text("FROM-SOURCE", 41, 1)}}));
    c["SRC"].push_back(piping::record({{"PARTNUM.PARTNO", text("P2", 40)}, {"PIPESPEC.SCH", text("OTHER", 8, 1)}}));
    piping::set_catalogue(dir_ + "/SRC1", c);
    auto own = part("P1");
    // Leading blanks are dropped and runs of blanks become one, so this shows as OWN VALUE.
    own["PIPESPEC.SCH"] = text("  OWN   VALUE", 20, 1);
    target({{"K1", {own, part("P2")}}});
    int ier = -1;
    EXPECT_EQ(pclseto(&ier), 0);
    EXPECT_EQ(options("K1"), (Lines{"OWN VALUE", "OTHER"}));
}

// With item 64 on, the switches alone decide. The schedules S40 and S80 differ between the two
// parts yet stay out of the text, because their switch is off.
TEST_F(CatalogueOptions, SwitchesChooseTheKeysWhenTheMasterIsOn) {
    target({{"K1", {part("P1"), part("P2")}}});
    piping::set_plant_integer(64, 1);
    for (int item = 65; item <= 73; ++item) piping::set_plant_integer(item, 0);
    int ier = -1;
    EXPECT_EQ(pclseto(&ier), 0);
    EXPECT_EQ(options("K1"), (Lines{"PIPE", "PIPE"}));
    // Material and wall enabled: the material shows though it does not differ.
    piping::set_plant_integer(67, 1);
    piping::set_plant_integer(73, 1);
    EXPECT_EQ(pclseto(&ier), 0);
    EXPECT_EQ(options("K1"), (Lines{"CS 3.91", "CS 5.54"}));
}

TEST_F(CatalogueOptions, AGroupThatFailsIsWrittenBackAndTheWalkGoesOn) {
    // P9 is not in the source. That blanks the whole group, including P1, which would have been
    // found, while K2 is still processed.
    target({{"K1", {part("P9"), part("P1")}}, {"K2", {part("P3")}}});
    int ier = -1;
    EXPECT_EQ(pclseto(&ier), 0);
    EXPECT_EQ(options("K1"), (Lines{"", ""}));
    EXPECT_EQ(options("K2"), (Lines{"FL"}));
    int status = 0, records = 0, e = 0;
    const int none = 0;
    EXPECT_EQ(pipspc::new_list(4, &records, &e), 0);
    // Called directly with a list that holds no records: the call itself succeeds and reports the
    // empty group through status -1.
    EXPECT_EQ(pclgeno(&none, "PIPE    ", &records, &status, 8), 0);
    EXPECT_EQ(status, -1);
    gusend(&records, &e);
}

// Failures before or between the groups end the run with result 1, and both catalogues must be
// closed again. Opening has codes of its own, 20301 for the first and 20302 for the second; the
// other routines pass on the 4711 set here.
TEST_F(CatalogueOptions, CatalogueAccessFailuresHaveTheirCodes) {
    target({{"K1", {part("P1")}}});
    struct Case {
        const char* routine;
        int nth;
        int ier;
    };
    for (const Case& c : {Case{"PLADATA", 1, 20301}, Case{"CSGOPEN", 1, 20301}, Case{"CSGOPEN", 2, 20302},
                          Case{"GJ0FRD", 1, 4711}, Case{"CSPGTNKY", 1, 4711}}) {
        host::journal::reset();
        host::journal::fail(c.routine, 4711, c.nth);
        int ier = 0;
        EXPECT_EQ(pclseto(&ier), 1) << c.routine;
        EXPECT_EQ(ier, c.ier) << c.routine << " " << c.nth;
        EXPECT_EQ(piping::open_catalogue_count(), 0) << c.routine;
    }
    // A failing transfer-attribute read ends the group with its code; the group is still written.
    host::journal::reset();
    host::journal::fail("GTBSAS", 4712);
    int ier = 0;
    EXPECT_EQ(pclseto(&ier), 0);
    EXPECT_EQ(options("K1"), (Lines{""}));
}

// The transfer attributes failing part-way leave none of their value lists behind.
TEST_F(CatalogueOptions, TransferAttributesFailingPartWayFreeTheirValueLists) {
    target({{"K1", {part("P1"), part("P2")}}});
    // Counted after the catalogues are set up and before the run, so the comparison sees just the
    // lists the run itself made.
    const std::size_t before = host::live_lists();
    host::journal::reset();
    // Failing on the second call lets the first succeed, so there is already something to free
    // when the error comes.
    host::journal::fail("GJ0AKA", 4713, 2);
    int ier = 0;
    EXPECT_EQ(pclseto(&ier), 0);
    EXPECT_EQ(options("K1"), (Lines{"", ""}));
    EXPECT_EQ(host::live_lists(), before);
}

// Dimensions whose product does not fit an integer are too large, not small.
TEST_F(CatalogueOptions, HugeDimensionsAreTooLargeToRead) {
    piping::Catalogue c;
    // 65536 times 65536 is 2 to the power 32, which wraps to 0 in 32 bits and would pass as a
    // small field. Treated as too large, it makes P1 use its own value OWN.
    c["SRC"].push_back(
        piping::record({{"PARTNUM.PARTNO", text("P1", 40)}, {"PIPESPEC.SCH", text("FROM-SOURCE", 65536, 65536)}}));
    c["SRC"].push_back(piping::record({{"PARTNUM.PARTNO", text("P2", 40)}, {"PIPESPEC.SCH", text("OTHER", 8, 1)}}));
    piping::set_catalogue(dir_ + "/SRC1", c);
    auto own = part("P1");
    own["PIPESPEC.SCH"] = text("OWN", 8, 1);
    target({{"K1", {own, part("P2")}}});
    int ier = -1;
    EXPECT_EQ(pclseto(&ier), 0);
    EXPECT_EQ(options("K1"), (Lines{"OWN", "OTHER"}));
}

}  // namespace
