// The 3D content of a view over the plant fixture: which elements are drawn, the object list the
// work area keeps for the 2D content, the replacement pairs, and the equipment's nozzle clipping.
#include <string>
#include <vector>

#include "host/extract/clipping_solids.h"
#include "host/model/generated_graphics.h"
#include "plntextr/tests/current_axis.h"
#include "plntextr/tests/plant_fixture.h"

namespace {

using plntextr::ElementEntry;
using Content = int (*)(const int*, const int*, const int*, int*, int*);
using Reset = int (*)(const int*, const int*, int*);

// Runs the 3D content callbacks on hand-made element lists and turns their replacement pairs into
// strings, so that a test compares a whole answer at once. A callback also writes into its
// discipline's work area, which content() leaves standing: the tests read the object list from it
// and then call that discipline's reset.
class PlantContent3d : public PlantFixture {
  protected:
    void SetUp() override {
        PlantFixture::SetUp();
        // The search starts at 0, so this is the first view of model 1. A result of 0 would mean
        // that the model has none.
        view_ = host::model::next_element(*host::model::slot(1), 0, host::model::kind::kView);
    }
    void TearDown() override {
        // The clipping is kept by the host library and not by this fixture, so without this line a
        // cut set by one test would still act in the next.
        host::extract::reset_view_clipping();
        PlantFixture::TearDown();
    }
    // The pairs as "elem>drawn".
    std::vector<std::string> content(Content callback, const std::vector<ElementEntry>& input, int* ier_out = nullptr) {
        const int in = list_of(input);
        int out = -1, ier = 0;
        // The return value and ier must agree on whether the call failed. A test that cares about
        // the code itself takes it through ier_out.
        EXPECT_EQ(callback(&n_, &view_, &in, &out, &ier) != 0, ier != 0);
        if (ier_out) *ier_out = ier;
        std::vector<std::string> got;
        for (const auto& p : read_list<plntextr::ReplacementPair>(out))
            got.push_back(std::to_string(p.elem) + ">" + std::to_string(p.drawn));
        // Only a positive number is a list to be owned. The -1 of an untouched out and the 0 of an
        // empty answer both become 0.
        own(out > 0 ? out : 0);
        return got;
    }
    // A generated element (type 64) with its per-mode display values.
    int generated(std::vector<int> display) {
        // The point list stays without entries; it is made only because the creating call takes
        // one, and is ended once the element exists.
        int ier = 0, points = 0, size = 4, elem = 0;
        gusini(&size, &points, &ier);
        EXPECT_EQ(gj0dcg(&n_, host::Fixed<8>("C_CYL").data(), &points, &elem, &ier, 8), 0);
        gusend(&points, &ier);
        host::model::set_display_values(1, elem, std::move(display));
        return elem;
    }
    int view_ = 0;
};

TEST_F(PlantContent3d, NothingToDoTouchesNoWorkArea) {
    // Recording has to be on before the first call, or the count of GIAREA below would prove
    // nothing.
    host::journal::record(true);
    int out = -1, ier = 0;
    // Two ways of having no input: no list at all (0) and a list without entries. In both cases
    // out must change from -1 to 0.
    const int none = 0, empty = list_of<ElementEntry>({});
    EXPECT_EQ(rtaur3d(&n_, &view_, &none, &out, &ier), 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(rtaur3d(&n_, &view_, &empty, &out, &ier), 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(host::journal::count("GIAREA"), 0);

    // No setup: the area is rewritten with no object list.
    plntextr::WorkArea a{};
    // Recognisable leftovers, so that the zeros read back below can only come from the callback's
    // own writing. The other fields, setup among them, stay zero.
    a.objstk = 4711;
    a.stk7 = 12;
    const int len = 40;
    ASSERT_EQ(giawri(host::Fixed<8>("RTARWCOM").data(), &len, &a, &ier, 8), 0);
    // An area that was never set up gives no pairs at all. This differs from an area set up but
    // inactive, where each input element is answered with a pair such as "11>0".
    EXPECT_TRUE(content(rtaur3d, {entry(1, 2, "R6PHSGRR", p_.tray, "CABLETRY")}).empty());
    EXPECT_EQ(area("RTARWCOM").objstk, 0);
    EXPECT_EQ(area("RTARWCOM").stk7, 0);
}

// The axis system current before a 3D content callback is current again at its end.
TEST_F(PlantContent3d, TheAxisSystemCurrentBeforeIsCurrentAfter) {
    // Each row pairs a content callback with the reset of the same discipline. An empty attr means
    // that no pattern is declared for the object type.
    const struct {
        const char* area;
        Content callback;
        Reset reset;
        const char *objtype, *attr;
    } cases[] = {{"RTARWCOM", rtaur3d, rtaurrz, "CABLETRY", "RTRGRRTP"},
                 {"RTACDCOM", rtauc3d, rtaucrz, "CABLETRY", "RTCGRRTP"},
                 {"RTHVCCOM", rtauh3d, rtauhrz, "CABLETRY", ""},
                 {"RTUSRCOM", rtauu3d, rtauurz, "CABLETRY", ""},
                 {"RTEQTCOM", rtaue3d, rtauerz, "EQUIP", "RTEGRRTP"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        active_area(c.area);
        if (*c.attr) host::extract::declare_pattern(c.objtype, c.attr, std::string("DOUBLE3D"));
        const int view = host::model::next_element(*host::model::slot(1), 0, host::model::kind::kView);
        const int object = std::string(c.objtype) == "EQUIP" ? p_.equip : p_.tray;
        const int in = list_of(std::vector<ElementEntry>{entry(11, 900, "R6PHSGRR", object, c.objtype)});
        // 7 differs from the 0 restored at the end of each round, so a callback that switched to
        // another system and did not switch back would be noticed.
        make_axis_current(n_, 7);
        int ier = 0, out = -1;
        EXPECT_EQ(c.callback(&n_, &view, &in, &out, &ier), 0) << ier;
        EXPECT_EQ(current_axis(), 7);
        own(out > 0 ? out : 0);
        EXPECT_EQ(c.reset(&n_, &n_, &ier), 0);
        make_axis_current(n_, 0);
    }
}

TEST_F(PlantContent3d, TheSelectionOfEachDiscipline) {
    struct Case {
        const char* what;
        Content callback;
        const char* area;
        bool active;
        // A pointer to member, because the table is built once while every case gets a new plant.
        // The object number is read from the current p_ inside the loop.
        int PlantFixture::Plant::*object;
        const char* objtype;
        const char* attr;
        const char* rep;
        std::vector<std::pair<int, const char*>> elements;  // elem (0: a generated one) and grtype
        // The expected pairs, with G standing for the number of the generated element, which is
        // known only once that element has been made.
        std::vector<std::string> pairs;
    };
    const Case cases[] = {
        {"inactive: nothing drawn", rtaur3d, "RTARWCOM", false, &Plant::tray, "CABLETRY", "RTRGRRTP", "DOUBLE3D",
         {{11, "R6PHSGRR"}, {12, "R6PHSGRR"}}, {"11>0", "12>0"}},
        {"raceway double line", rtaur3d, "RTARWCOM", true, &Plant::tray, "CABLETRY", "RTRGRRTP", "DOUBLE3D",
         {{11, "R6PHSGRR"}, {12, "R6INSGRR"}}, {"11>11", "12>0"}},
        {"raceway single line: a generated element by its second display value", rtaur3d, "RTARWCOM", true,
         &Plant::tray, "CABLETRY", "RTRGRRTP", "SINGLE3D", {{0, "R6PHSGRR"}, {11, "R6PHSGRR"}}, {"G>0", "11>11"}},
        {"raceway, another representation", rtaur3d, "RTARWCOM", true, &Plant::tray, "CABLETRY", "RTRGRRTP",
         "SKETCHGR", {{11, "SKETCHGR"}, {0, "SKETCHGR"}, {12, "R6PHSGRR"}}, {"11>11", "G>G", "12>0"}},
        {"conveyor", rtauc3d, "RTACDCOM", true, &Plant::tray, "CABLETRY", "RTCGRRTP", "DOUBLE3D", {{11, "R6PHSGRR"}},
         {"11>11"}},
        {"hvac: user representation drawn, insulation not", rtauh3d, "RTHVCCOM", true, &Plant::tray, "CABLETRY", "",
         "", {{11, "R6USRGRR"}, {12, "R6INSGRR"}, {13, "R6PHSGRR"}}, {"11>11", "12>0", "13>13"}},
        {"user: every element of an extracted type", rtauu3d, "RTUSRCOM", true, &Plant::tray, "CABLETRY", "", "",
         {{11, "R6INSGRR"}}, {"11>11"}},
        {"support is not extracted", rtauu3d, "RTUSRCOM", true, &Plant::support, "SUPPORT", "", "", {{11, "R6PHSGRR"}},
         {"11>0"}},
        {"equipment", rtaue3d, "RTEQTCOM", true, &Plant::equip, "EQUIP", "RTEGRRTP", "DOUBLE3D", {{11, "R6PHSGRR"}},
         {"11>11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts on a fresh plant. The first TearDown ends the setup made by the test
        // framework, and the last SetUp is ended by the framework's own TearDown, so the calls
        // stay balanced.
        TearDown();
        SetUp();
        active_area(c.area);
        // Only the active field is cleared and the rest of the set-up area is written back as
        // read. The callback therefore still answers for each element, with 0 as the drawn one.
        if (!c.active) {
            plntextr::WorkArea a = area(c.area);
            a.active = 0;
            const int len = 40, off = 0;
            int ier = 0;
            giamod(host::Fixed<8>(c.area).data(), &len, &off, &a, &ier, 8);
        }
        if (*c.attr) host::extract::declare_pattern(c.objtype, c.attr, std::string(c.rep));
        const int object = p_.*c.object;
        std::vector<ElementEntry> input;
        int gen = 0;
        for (const auto& [elem, grtype] : c.elements) {
            // The display values are 1 and then 0. Single line goes by the second, so the
            // generated element is dropped (G>0), while with SKETCHGR chosen it is kept (G>G).
            const int e = elem ? elem : (gen = generated({1, 0}));
            input.push_back(entry(e, 900, grtype, object, c.objtype));
        }
        std::vector<std::string> want;
        for (std::string s : c.pairs) {
            // Replaces every G in the pair: if the element is number 57, "G>G" becomes "57>57".
            // The loop ends because digits bring in no new G.
            for (std::size_t at; (at = s.find('G')) != std::string::npos;) s.replace(at, 1, std::to_string(gen));
            want.push_back(s);
        }
        EXPECT_EQ(content(c.callback, input), want);
        // One object record holding the members in input order.
        const plntextr::WorkArea a = area(c.area);
        const auto records = read_list<plntextr::ObjectRecord>(a.objstk);
        ASSERT_EQ(records.size(), 1u);
        // The flag is 0 for the inactive area and for the support, which is not extracted, and 1
        // for the other cases.
        EXPECT_EQ(records[0].xflag, c.active && std::string(c.objtype) != "SUPPORT" ? 1 : 0);
        // Elements that are not drawn are members too: the raceway double line case answers
        // "11>11" and "12>0" and still records two.
        EXPECT_EQ(read_list<plntextr::MemberRecord>(records[0].members).size(), c.elements.size());
        int ier = 0;
        // Here rtaurrz only marks the areas other than RTUSRCOM; the routine really called is then
        // picked by the area's name.
        const Reset reset = std::string(c.area) == "RTUSRCOM" ? rtauurz : rtaurrz;
        if (reset == rtaurrz) {
            // The long reset works on any discipline's area by its routine; take the matching one.
            const std::string ar = c.area;
            const Reset long_reset = ar == "RTARWCOM" ? rtaurrz : ar == "RTACDCOM" ? rtaucrz
                                                                 : ar == "RTHVCCOM" ? rtauhrz
                                                                                    : rtauerz;
            EXPECT_EQ(long_reset(&n_, &n_, &ier), 0);
        } else {
            EXPECT_EQ(reset(&n_, &n_, &ier), 0);
        }
        EXPECT_TRUE(host::extract::reports().empty());
    }
}

TEST_F(PlantContent3d, EquipmentNozzlesOutsideTheClippingAndSmallNozzlesInSingleLine) {
    active_area("RTEQTCOM");
    host::extract::declare_pattern("NOZZLE", "RTPGRRTP", std::string("SKETCHGR"));
    host::extract::declare_pattern("NOZZLE", "RTPSMLPI", 1);
    // The limit is 0.1 and the nozzle's PIPEOD is 0.05, so the small-size rule applies and
    // overrides the declared SKETCHGR. That is why element 12, of the chosen type, is not drawn
    // and the physical element 11 is.
    host::extract::declare_pattern("NOZZLE", "RTPSMLSZ", 0.1);
    host::extract::set_column_values(1, p_.nozzle, "NZIDATA", "PIPEOD", {0.05});
    // This point at (1, 1, 1) falls inside the box set further down. No clipping is set for the
    // first run, so there it hides nothing.
    host::extract::add_connection_point(1, p_.nozzle, "R6FLUCTR", {"N1", {1, 1, 1}, {}, {}});
    const std::vector<ElementEntry> input = {entry(11, 900, "R6PHSGRR", p_.nozzle, "NOZZLE"),
                                             entry(12, 900, "SKETCHGR", p_.nozzle, "NOZZLE")};
    // Below the limit the nozzle is single line, whatever its choice names.
    EXPECT_EQ(content(rtaue3d, input), (std::vector<std::string>{"11>11", "12>0"}));
    int ier = 0;
    EXPECT_EQ(rtauerz(&n_, &n_, &ier), 0);

    // Inside the cut solid it is clipped away; the solid is erased again.
    active_area("RTEQTCOM");
    // Only the clipping changes between the two runs. The input is the same, so the change from
    // "11>11" to "11>0" is due to the box alone.
    host::extract::set_view_clipping(view_, {host::extract::ClipShape::kBox, {0, 0, 0}, {5, 5, 5}}, {});
    EXPECT_EQ(content(rtaue3d, input), (std::vector<std::string>{"11>0", "12>0"}));
    // The search from the start of the model finds no element of type 16, so the callback left
    // none behind.
    EXPECT_EQ(host::model::next_element(*host::model::slot(1), 0, 16), 0);
    EXPECT_EQ(rtauerz(&n_, &n_, &ier), 0);
}

}  // namespace
