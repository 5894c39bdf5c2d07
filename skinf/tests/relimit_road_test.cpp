// RELIMIT and BREAK through the dialogue monitor, with a plane, a skin, faces or a curve as the
// relimiting element and declared kernel results: each road runs to its end, backs out where it
// says, and leaves the model with its skins and nothing the command made on the way.
#include <string>

#include "host/dialogue/monitor.h"
#include "relimit_fixture.h"

namespace {

using namespace skinf::area;
using host::kernel::Answer;
using host::kernel::key_of;
using host::kernel::made;
using host::kernel::MeshRecord;

class SkinfRelimitRoad : public SkinfModuleTest {
  protected:
    // The kernels' answers for one road: side vectors, every relimiting element meeting the
    // skins at both ends, the cuts of the skins and the symbols.
    // With first_missed the first end asked of the first skin is not met (the element's candidate
    // boundary is dropped at the skin's edge): that element is cut on the first skin only.
    void declare_kernels(bool first_missed = false) {
        host::kernel::reset();
        Answer vector, chain, meets, plain, symbol, cut;
        if (first_missed) {
            Answer missed, dropped;
            missed.ints = {0};
            missed.lists = {{s_.curve}, {s_.edge}};
            host::kernel::declare("GSWHPB", "", missed);
            dropped.ints = {s_.edge, 0, 1};
            host::kernel::declare("GISEDG", key_of({s_.curve, 0}), dropped);
        }
        vector.creates = {{host::model::kind::kLine, 1, std::vector<std::int32_t>(12, 0)}};
        for (int e : {s_.skin_a, s_.skin_b, s_.plane}) host::kernel::declare("SKSBVC", key_of({e, 0}), vector);
        chain.lists = {{}};
        host::kernel::declare("SKGMHN", "", chain);
        host::kernel::declare("SKSEVC", "", vector);
        // Each judgement asks for the start of the first and the end of the last record's curve.
        for (int k = 0; k < 16; ++k) {
            Answer ends;
            const double x = k % 2 == 0 ? 0 : 50;
            ends.creates = {{host::model::kind::kPoint, 1, skinf_test::point_ints(x, 0, 0)},
                            {host::model::kind::kPoint, 1, skinf_test::point_ints(50 - x, 0, 0)}};
            ends.ints = {made(1), made(2), 0, 0};
            host::kernel::declare("GSLIMP", "", ends);
        }
        meets.ints = {0};
        meets.lists = {{s_.edge}, {s_.curve}};
        host::kernel::declare("GSWHPB", "", meets);
        plain.ints = {0, 1, 0};
        host::kernel::declare("GISEDG", key_of({s_.edge, 0}), plain);
        symbol.creates = {{host::model::kind::kPoint, 1, {}}};
        host::kernel::declare("SKSMSY", "", symbol);
        // A skin cut gives one piece bounded by the edge.
        MeshRecord piece{s_.edge, 1, {{s_.edge, 0}}};
        cut.creates = {{host::kernel::kFilletMesh, 1, host::kernel::mesh_ints({piece}, {})}};
        cut.lists = {{made(1)}, {}, {}, {}};
        host::kernel::declare("GSSRSK", "", cut);
        // The touching results of TRIM ALL grouped into a skin.
        Answer grouped;
        grouped.creates = {{host::model::kind::kSkin, 1, {1, 0, s_.b1, 1}}};
        host::kernel::declare("SKSSKI", "", grouped);
        declare_cut(s_.plane);
        declare_cut(s_.skin_b);
        declare_joined(s_.b1, {s_.b1});
        declare_joined(s_.b2, {s_.b2});
        declare_curve_mark(s_.curve);
    }
    // The intersection of skin A with another element: one relimiting element along the curve.
    void declare_cut(int other) {
        Answer cut;
        MeshRecord r{s_.curve, 1, {{s_.skin_a, 1}, {0, s_.curve}, {s_.skin_b, 1}, {0, s_.curve}}};
        cut.creates = {{host::kernel::kFilletMesh, 1, host::kernel::mesh_ints({r}, {})}};
        cut.lists = {{made(1)}, {1}, {1}};
        host::kernel::declare("GSCXSK", key_of({s_.skin_a, other}), cut);
    }
    void declare_joined(int face, std::vector<std::int32_t> joined) {
        Answer a;
        a.lists = {std::move(joined)};
        host::kernel::declare("GSCPC3", "1 " + std::to_string(face) + " / " + std::to_string(s_.skin_a), a);
    }
    void declare_curve_mark(int curve) {
        Answer a;
        a.creates = {{host::model::kind::kLine, 1, std::vector<std::int32_t>(12, 0)},
                     {host::kernel::kFilletMesh, host::kernel::kRelimitMarkForm,
                      host::kernel::mesh_ints({{made(1), 1, {}}}, {})}};
        host::kernel::declare("GSCMHN", key_of({curve}), a);
    }
    static std::string n(int e) { return std::to_string(e); }
    // The scene stands; of what the command made on the way (side vectors, marks, symbols and
    // end points) nothing is left.
    void expect_nothing_on_the_way() {
        for (int e : {s_.plane, s_.surface_a, s_.surface_b, s_.edge, s_.curve, s_.a1, s_.a2, s_.b1, s_.b2, s_.skin_a,
                      s_.skin_b})
            EXPECT_TRUE(live(e)) << e;
        EXPECT_EQ(host::model::next_element(model(), s_.curve, host::model::kind::kLine), 0);
        EXPECT_EQ(host::model::next_element(model(), 0, host::model::kind::kPoint), 0);
        EXPECT_EQ(host::model::next_element(model(), 0, host::kernel::kFilletMesh, host::kernel::kRelimitMarkForm), 0);
        for (int e : {s_.a1, s_.a2, s_.b1, s_.b2}) EXPECT_FALSE(host::model::highlighted(model(), e)) << e;
    }
};

TEST_F(SkinfRelimitRoad, EachRelimitingElementRunsItsRoadToTheEnd) {
    struct Case {
        const char* name;
        std::string script;
        const char* kernel;  // the kernel the computation asks, "" for a mark
    };
    const std::string a = n(s_.skin_a);
    const Case cases[] = {
        {"TRIM EL1 by a plane", "menu RELIMIT\nmenu TRIM EL1\npick SKI " + a + "\npick BIPAR " + n(s_.plane) +
                                    "\nchoose YES_COMP\n",
         "GSCXSK"},
        {"TRIM ALL by a skin", "menu RELIMIT\nmenu TRIM ALL\npick SKIN1 " + a + "\npick SKIN2 " + n(s_.skin_b) +
                                   "\nchoose YES_COMP\n",
         "GSCXSK"},
        {"BREAK by a skin", "menu BREAK\npick SKIN1 " + a + "\npick BIPAR " + n(s_.skin_b) + "\n", "GSCXSK"},
        {"BREAK by faces", "menu BREAK\npick SKIN1 " + a + "\npick FRST_MNP " + n(s_.b1) + "\npick NEXT_MNP " +
                               n(s_.b2) + "\nchoose END_MNP\n",
         ""},
        {"TRIM EL1 by faces", "menu RELIMIT\nmenu TRIM EL1\npick SKI " + a + "\npick FRST_MNP " + n(s_.b1) +
                                  "\nchoose END_MNP\nchoose YES_COMP\n",
         ""},
        {"TRIM ALL by a curve", "menu RELIMIT\nmenu TRIM ALL\npick SKIN1 " + a + "\npick CCV " + n(s_.curve) +
                                    "\nchoose YES_COMP\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        declare_kernels();
        host::journal::reset();
        host::journal::record(true);
        guerjo();
        EXPECT_TRUE(play(c.script)) << message_;
        EXPECT_EQ(host::journal::count("GSCXSK"), *c.kernel ? 1 : 0);
        EXPECT_GE(host::journal::count("GSSRSK"), 1);
        for (const auto& l : lines_) ADD_FAILURE() << l;
        // A start after the first finds the settings that outlive the module: that stays pending.
        const int pending = host::pending_error();
        EXPECT_TRUE(pending == 0 || pending == host::err::kAreaExists) << host::error_message(pending);
        expect_nothing_on_the_way();
        lines_.clear();
    }
}

TEST_F(SkinfRelimitRoad, BackStepsUndoTheirSelectionAndTheRoadGoesOnFromThere) {
    struct Case {
        const char* name;
        std::string script;
        int command;  // the command code while the script waits at its end
    };
    const std::string a = n(s_.skin_a);
    const Case cases[] = {
        // The last face backed out, then the first: TRIM ALL again with the first side vector.
        {"faces in TRIM ALL", "menu RELIMIT\nmenu TRIM ALL\npick SKIN1 " + a + "\npick FRST_MNP " + n(s_.b1) +
                                  "\npick NEXT_MNP " + n(s_.b2) + "\nback\nback\npick SKIN2 " + n(s_.skin_b) +
                                  "\nchoose YES_COMP\n",
         11},
        {"a curve in TRIM ALL", "menu RELIMIT\nmenu TRIM ALL\npick SKIN1 " + a + "\npick CCV " + n(s_.curve) +
                                    "\nback\npick SKIN2 " + n(s_.skin_b) + "\nchoose YES_COMP\n",
         11},
        {"a curve in TRIM EL1", "menu RELIMIT\nmenu TRIM EL1\npick SKI " + a + "\npick CCV " + n(s_.curve) +
                                    "\nback\npick BIPAR " + n(s_.plane) + "\nchoose YES_COMP\n",
         12},
        {"faces in BREAK", "menu BREAK\npick SKIN1 " + a + "\npick FRST_MNP " + n(s_.b1) + "\npick NEXT_MNP " +
                               n(s_.b2) + "\nback\nchoose END_MNP\n",
         21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        declare_kernels();
        host::journal::reset();
        host::journal::record(true);
        guerjo();
        EXPECT_TRUE(play(c.script)) << message_;
        EXPECT_EQ(host::journal::count("GSCXSK"), c.command == 21 ? 0 : 1);
        EXPECT_EQ(get(kSettings, settings::kCommandCode), c.command);
        for (const auto& l : lines_) ADD_FAILURE() << l;
        // A start after the first finds the settings that outlive the module: that stays pending.
        const int pending = host::pending_error();
        EXPECT_TRUE(pending == 0 || pending == host::err::kAreaExists) << host::error_message(pending);
        expect_nothing_on_the_way();
        lines_.clear();
    }
}

// The computation of a break that left a symbol is backed out: its piece, its symbol and the
// second element go, and the break goes on with another second element.
TEST_F(SkinfRelimitRoad, BackingOutOfABreaksComputationUndoesItsSecondElement) {
    declare_kernels(true);
    host::journal::record(true);
    EXPECT_TRUE(play("menu BREAK\npick SKIN1 " + n(s_.skin_a) + "\npick BIPAR " + n(s_.skin_b) +
                     "\nback\npick BIPAR " + n(s_.plane) + "\n"))
        << message_;
    std::vector<std::string> road;
    for (const auto& c : host::journal::calls())
        if (c.routine == "GSCXSK" || c.routine == "SKSMSY" || c.routine == "GSSRSK" ||
            (c.routine == "STEP" && (c.key == "SKNCPT" || c.key == "SKNSBP")))
            road.push_back(c.routine == "STEP" ? c.key : c.routine == "GSCXSK" ? c.routine + " " + c.key : c.routine);
    // The skin's cut gave an order and its symbol; backed out, the plane is cut at once.
    const std::string a = n(s_.skin_a);
    EXPECT_EQ(road, (std::vector<std::string>{"GSCXSK " + a + " " + n(s_.skin_b), "SKSMSY", "SKNCPT",
                                              "GSCXSK " + a + " " + n(s_.plane), "GSSRSK"}));
    for (const auto& l : lines_) ADD_FAILURE() << l;
    EXPECT_EQ(host::pending_error(), 0);
    expect_nothing_on_the_way();
    EXPECT_FALSE(host::model::highlighted(model(), s_.skin_b));
}

}  // namespace
