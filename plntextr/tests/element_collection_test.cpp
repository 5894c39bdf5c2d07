// The collection of a view's elements over the plant fixture: which objects are drawn, the
// elements returned, what is switched on the representation objects and recorded for the reset,
// and a reset after it that leaves the model as it was.
#include <string>
#include <vector>

#include "host/model/generated_graphics.h"
#include "host/objects/representation.h"
#include "plntextr/tests/plant_fixture.h"

namespace {

using plntextr::ElementEntry;
using Collect = int (*)(const int*, const int*, const int*, int*, int*);

// Runs a discipline's collection callback on a hand-made list of the elements already present and
// returns what it adds as short strings. The callback also switches flags and line modes on the
// representation objects and notes the old values in its work area, from which the reset puts them
// back.
class PlantCollection : public PlantFixture {
  protected:
    // Runs a collection; the returned entries as (elem, grobj, grtype) and the list released.
    std::vector<std::string> collect(Collect callback, const std::vector<ElementEntry>& input, int* ier_out = nullptr) {
        const int in = list_of(input);
        host::objects::checkpoint();  // the plant as the user accepted it
        // -1 tells a callback that never wrote out from one that wrote 0; the former shows up as
        // "untouched" in the result.
        int out = -1, ier = 0;
        const int result = callback(&n_, &n_, &in, &out, &ier);
        EXPECT_EQ(result != 0, ier != 0);
        if (ier_out) *ier_out = ier;
        std::vector<std::string> got;
        for (const ElementEntry& e : read_list<ElementEntry>(out)) {
            // The type is a field of eight characters without a terminator, so its length is given
            // explicitly and the padding cut: SOLIDGR fills only seven of them.
            const std::string grtype(host::rtrim({e.grtype, 8}));
            // An entry with neither a representation object nor a type is the marker element that
            // piping adds. Its number is not fixed, so only the word is compared.
            got.push_back(e.grobj == 0 && grtype.empty() ? "marker" : std::to_string(e.elem) + ":" + grtype);
        }
        if (out == -1) got.push_back("untouched");
        own(out > 0 ? out : 0);
        return got;
    }
};

TEST_F(PlantCollection, InactiveDisciplineReturnsNoListAndLeavesTheArea) {
    plntextr::WorkArea a{};
    a.setup = 5;  // set up, but the setup does not enable raceway
    const int len = 40;
    int ier = 0;
    ASSERT_EQ(giawri(host::Fixed<8>("RTARWCOM").data(), &len, &a, &ier, 8), 0);
    // An empty result also proves that out was written, since an untouched one would give one
    // string.
    EXPECT_TRUE(collect(rtaurce, {entry(1, 2, "R6PHSGRR", p_.tray, "CABLETRY")}).empty());
    const plntextr::WorkArea after = area("RTARWCOM");
    EXPECT_EQ(std::memcmp(&after, &a, sizeof a), 0);
}

TEST_F(PlantCollection, EachObjectOnceWithTheElementsTheFrameworkLacks) {
    active_area("RTARWCOM");
    host::extract::declare_pattern("CABLETRY", "RTRGRRTP", std::string("DOUBLE3D"));
    host::extract::declare_pattern("SUPPORT", "RTRGRRTP", std::string("DOUBLE3D"));
    // The representation holds three elements and the input brings only 11 in a usable entry, so
    // 12 and 13 are the ones to be returned.
    const int rep = representation(p_.tray, "R6PHSGRR", {11, 12, 13});
    representation(p_.support, "R6PHSGRR", {21});
    const std::vector<ElementEntry> input = {
        entry(11, rep, "R6PHSGRR", p_.tray, "CABLETRY"),  // already there: never returned
        entry(12, 0, "R6PHSGRR", p_.tray, "CABLETRY"),    // no grobj: ignored, so 12 counts as missing
        entry(11, rep, "R6PHSGRR", p_.tray, "CABLETRY"),  // the same object again
        entry(21, 9, "R6PHSGRR", p_.support, "SUPPORT"),  // not extracted
    };
    // Three entries name the tray, yet 12 and 13 come back once each. Element 21 of the support
    // does not appear, although its representation and choice are declared just like the tray's.
    EXPECT_EQ(collect(rtaurce, input), (std::vector<std::string>{"12:R6PHSGRR", "13:R6PHSGRR"}));
    EXPECT_EQ(host::objects::representation_flag(1, rep), 1);
    // Mode 2 is what double line leaves on a representation; single line leaves 1, as the table of
    // the next test shows.
    EXPECT_EQ(host::objects::line_mode(1, rep), 2);
    const plntextr::WorkArea a = area("RTARWCOM");
    EXPECT_EQ(read_list<plntextr::FlagEntry>(a.grpstk).size(), 1u);
    ASSERT_EQ(read_list<plntextr::LineModeEntry>(a.valstk).size(), 1u);
    // The mode before the switch was 0. The reset goes back to this value, which is checked at the
    // end of the test.
    EXPECT_EQ(read_list<plntextr::LineModeEntry>(a.valstk)[0].previous, 0);

    // A second view: the flag and mode already stand, nothing more is recorded.
    EXPECT_EQ(collect(rtaurce, input), (std::vector<std::string>{"12:R6PHSGRR", "13:R6PHSGRR"}));
    const plntextr::WorkArea b = area("RTARWCOM");
    // Recording again would note the already switched mode 2 as the previous one, and the original
    // 0 would no longer be the only value to go back to.
    EXPECT_EQ(read_list<plntextr::FlagEntry>(b.grpstk).size(), 1u);
    EXPECT_EQ(read_list<plntextr::LineModeEntry>(b.valstk).size(), 1u);
    int ier = 0;
    EXPECT_EQ(rtaurrz(&n_, &n_, &ier), 0);
    EXPECT_EQ(host::objects::representation_flag(1, rep), 0);
    EXPECT_EQ(host::objects::line_mode(1, rep), 0);
}

TEST_F(PlantCollection, TheChoiceOfEachDisciplineSelectsTheRepresentation) {
    struct Case {
        const char* what;
        Collect callback;
        const char* area;
        // A pointer to member, since each case reads the object from a newly built plant.
        int PlantFixture::Plant::*object;
        const char* objtype;
        const char* choice_attr;  // "" none declared
        const char* choice;
        bool small;  // the small-size rule applies and the object is below the limit
        std::vector<std::string> out;
        // It stays 0 where the physical representation is not the one chosen, as with SKETCHGR, or
        // where nothing is collected.
        int mode;  // line mode left on the physical representation
    };
    const Case cases[] = {
        {"raceway single line", rtaurce, "RTARWCOM", &Plant::tray, "CABLETRY", "RTRGRRTP", "SINGLE3D", false,
         {"32:R6PHSGRR"}, 1},
        {"conveyor, a choice that is a type", rtaucce, "RTACDCOM", &Plant::tray, "CABLETRY", "RTCGRRTP", "SKETCHGR",
         false, {"41:SKETCHGR"}, 0},
        {"conveyor, no choice declared: nothing", rtaucce, "RTACDCOM", &Plant::tray, "CABLETRY", "", "", false, {}, 0},
        {"hvac always double line", rtauhce, "RTHVCCOM", &Plant::tray, "CABLETRY", "", "", false, {"31:R6PHSGRR"}, 2},
        {"nozzle below the size limit", rtauece, "RTEQTCOM", &Plant::nozzle, "NOZZLE", "RTPGRRTP", "DOUBLE3D", true,
         {"32:R6PHSGRR"}, 1},
        {"nozzle above it", rtauece, "RTEQTCOM", &Plant::nozzle, "NOZZLE", "RTPGRRTP", "DOUBLE3D", false,
         {"31:R6PHSGRR"}, 2},
        {"equipment", rtauece, "RTEQTCOM", &Plant::equip, "EQUIP", "RTEGRRTP", "DOUBLE3D", false, {"31:R6PHSGRR"}, 2},
        {"equipment ignores other objects", rtauece, "RTEQTCOM", &Plant::tray, "CABLETRY", "", "", false, {}, 0},
        {"piping segment below the limit", rtaupce, "RTPIPCOM", &Plant::seg1, "SEGMNTPI", "RTPGRRTP", "DOUBLE3D", true,
         {"32:R6PHSGRR", "marker"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        active_area(c.area);
        const int object = p_.*c.object;
        if (*c.choice_attr) host::extract::declare_pattern(c.objtype, c.choice_attr, std::string(c.choice));
        // The case above the limit needs the rule declared too, or it would not show that the size
        // decides: 0.2 against the limit 0.1 keeps double line, 0.05 turns it into single line.
        if (c.small || std::string(c.what) == "nozzle above it") {
            host::extract::declare_pattern(c.objtype, "RTPSMLPI", 1);
            host::extract::declare_pattern(c.objtype, "RTPSMLSZ", 0.1);
            host::extract::set_column_values(1, object, c.objtype == std::string("NOZZLE") ? "NZIDATA" : "PIPESIZE",
                                             "PIPEOD", {c.small ? 0.05 : 0.2});
            // For a segment the size is also put on a catalog object linked to its pipe, here with
            // the same 0.05.
            if (std::string(c.objtype) == "SEGMNTPI") {
                const int catalog = make("CATALOG");
                ASSERT_EQ(host::objects::link({1, p_.pipe}, "PIPE", "LOG_LINK", {1, catalog}), 0);
                host::extract::set_column_values(1, catalog, "PIPESIZE", "PIPEOD", {0.05});
            }
        }
        const int phys = make("R6PHSGRR");
        ASSERT_EQ(host::objects::link({1, object}, "HAS", "HAS_GRPH", {1, phys}), 0);
        host::extract::set_representation_elements(1, phys, "R6PHSGRR", 1, {31});
        // The number before the elements is not the line mode. Double line returns 31, stored
        // under 1, and leaves mode 2; single line returns 32, stored under 2, and leaves mode 1.
        host::extract::set_representation_elements(1, phys, "R6PHSGRR", 2, {32});
        representation(object, "SKETCHGR", {41});
        // Element 30 belongs to none of the element sets above, so nothing is held back as already
        // present and the result shows the chosen set in full.
        EXPECT_EQ(collect(c.callback, {entry(30, phys, "R6PHSGRR", object, c.objtype)}), c.out);
        EXPECT_EQ(host::objects::line_mode(1, phys), c.mode);
    }
}

TEST_F(PlantCollection, PipingCollectsInsulationAndLeavesAMarkerThatTheResetErases) {
    active_area("RTPIPCOM");
    host::extract::declare_pattern("PIPE", "RTPINSUL", 1);
    host::extract::declare_pattern("VALVE", "RTPINSUL", 1);
    host::extract::declare_pattern("PIPE", "RTPGRRTP", std::string("DOUBLE3D"));
    host::extract::declare_pattern("SEGMNTPI", "O6XTRACT", 0);  // segments are not drawn ...
    host::extract::declare_pattern("VALVE", "RTPGRRTP", std::string("DOUBLE3D"));
    int occurrence = 0;
    // The INSIDATA group goes on the pipe and the valve, the two types for which RTPINSUL is
    // declared.
    for (int o : {p_.pipe, p_.valve}) ASSERT_EQ(host::objects::add_group({1, o}, "INSIDATA", &occurrence), 0);
    representation(p_.pipe, "R6INSGRR", {51});  // ... but the insulated pipe holding them is
    const int valve_rep = representation(p_.valve, "R6PHSGRR", {61});
    host::extract::set_representation_elements(1, valve_rep, "R6INSGRR", 1, {62});
    // The printed objects serve as a picture of the plant before any switching, to be compared in
    // full after the reset.
    const std::string before = host::objects::print();
    const int elements_before = host::model::next_element(*host::model::slot(1), 0, 0);

    const std::vector<std::string> got = collect(rtaupce, {entry(1, 99, "R6PHSGRR", p_.seg1, "SEGMNTPI"),
                                                           entry(2, valve_rep, "R6PHSGRR", p_.valve, "VALVE")});
    // 51 belongs to the pipe, which is not in the input and is reached through its segment. The
    // valve gives both its physical element 61 and its insulation 62, and the marker comes last.
    EXPECT_EQ(got, (std::vector<std::string>{"51:R6INSGRR", "61:R6PHSGRR", "62:R6INSGRR", "marker"}));
    // The marker's number has to be read before the reset, as it is needed afterwards to show that
    // the element is gone.
    const int marker = area("RTPIPCOM").tmpelt;
    EXPECT_EQ(host::model::generated_kind(1, marker), "C_SPH");
    // Without this check the comparison after the reset would also hold if the collection had
    // switched nothing.
    EXPECT_NE(host::objects::print(), before);

    int ier = 0;
    EXPECT_EQ(rtauprz(&n_, &n_, &ier), 0);
    EXPECT_TRUE(host::extract::reports().empty());
    EXPECT_EQ(host::objects::print(), before);
    EXPECT_EQ(host::model::generated_kind(1, marker), "");
    EXPECT_EQ(host::model::next_element(*host::model::slot(1), 0, 0), elements_before);
}

TEST_F(PlantCollection, EquipmentWithoutItsSketchFallsBackToTheSolidAfterReporting) {
    // With the error not standing, the missing sketch is reported and the solid 71 is taken with
    // ier 0. With it standing, the same code 30270 comes back as ier and nothing is collected.
    for (bool stands : {false, true}) {
        SCOPED_TRACE(stands);
        TearDown();
        SetUp();
        active_area("RTEQTCOM");
        host::extract::declare_pattern("EQUIP", "RTEGRRTP", std::string("SKETCHGR"));
        host::extract::set_error_stands(stands);
        // Only the solid exists, while the choice names SKETCHGR; this gap is what triggers the
        // report.
        representation(p_.equip, "SOLIDGR", {71});
        int ier = 0;
        const auto got = collect(rtauece, {entry(70, 7, "R6PHSGRR", p_.equip, "EQUIP")}, &ier);
        EXPECT_EQ(got, stands ? std::vector<std::string>{} : std::vector<std::string>{"71:SOLIDGR"});
        EXPECT_EQ(ier, stands ? 30270 : 0);
        // At least one report is required because the lines below read the first. Later ones are
        // allowed and not examined.
        ASSERT_GE(host::extract::reports().size(), 1u);
        EXPECT_EQ(host::extract::reports()[0].service, "G6AUERR");
        EXPECT_EQ(host::extract::reports()[0].code, 30270);
        EXPECT_TRUE(host::extract::reports()[0].texts.empty());
        guerjo();
    }
}

TEST_F(PlantCollection, AFailedRepresentationReadFailsRacewayButNotPiping) {
    struct Case {
        Collect callback;
        const char* area;
        int ier;
        std::size_t reports;
    };
    // The same failure has two outcomes: raceway passes 777 on and reports it once, while piping
    // ends with ier 0 and no report.
    for (const Case& c : {Case{rtaurce, "RTARWCOM", 777, 1}, Case{rtaupce, "RTPIPCOM", 0, 0}}) {
        SCOPED_TRACE(c.area);
        TearDown();
        SetUp();
        active_area(c.area);
        // Both attributes are declared in either round, so the two callbacks run under the same
        // conditions.
        for (const char* a : {"RTRGRRTP", "RTPGRRTP"}) host::extract::declare_pattern("VALVE", a, std::string("DOUBLE3D"));
        const int rep = representation(p_.valve, "R6PHSGRR", {61});
        host::journal::fail("GTBGSG", 777);
        int ier = 0;
        const auto got = collect(c.callback, {entry(2, rep, "R6PHSGRR", p_.valve, "VALVE")}, &ier);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(host::extract::reports().size(), c.reports);
        // Holds for both disciplines: a representation whose elements could not be read is not
        // left switched on.
        EXPECT_EQ(host::objects::representation_flag(1, rep), 0);
        // Only piping succeeded and left its marker in the model, so only here is there something
        // for a reset to take away.
        if (c.ier == 0) {
            EXPECT_EQ(got.size(), 1u) << "only the marker";
            int own_ier = 0;
            EXPECT_EQ(rtauprz(&n_, &n_, &own_ier), 0);
        }
        guerjo();
    }
}

}  // namespace
