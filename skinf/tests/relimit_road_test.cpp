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
    // The kernels' answers for one road: side vectors, the relimiting elements meeting the skins
    // (the first end asked of the first skin missed when asked), the cuts of the skins.
    void declare_kernels(bool first_missed = false) {
        host::kernel::reset();
        declare_met_ends(s_, 8, first_missed);
        Answer vector, cut;
        vector.creates = {{host::model::kind::kLine, 1, std::vector<std::int32_t>(12, 0)}};
        for (int e : {s_.skin_a, s_.skin_b, s_.plane}) host::kernel::declare("SKSBVC", key_of({e, 0}), vector);
        host::kernel::declare("SKSEVC", "", vector);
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
        declare_joined(s_, s_.b1, {s_.b1});
        declare_joined(s_, s_.b2, {s_.b2});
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

TEST_F(SkinfRelimitRoad, EachRelimitingElementRunsItsRoadToTheEndAndBackStepsUndoTheirSelection) {
    struct Case {
        const char* name;
        std::string script;
        int intersections;  // calls of the intersection kernel: none for a mark
        int command;        // the command code the road ends in
    };
    const std::string a = n(s_.skin_a), ta = "menu RELIMIT\nmenu TRIM ALL\npick SKIN1 " + a,
                      t1 = "menu RELIMIT\nmenu TRIM EL1\npick SKI " + a, br = "menu BREAK\npick SKIN1 " + a;
    const Case cases[] = {
        {"TRIM EL1 by a plane", t1 + "\npick BIPAR " + n(s_.plane) + "\nchoose YES_COMP\n", 1, 12},
        {"TRIM ALL by a skin", ta + "\npick SKIN2 " + n(s_.skin_b) + "\nchoose YES_COMP\n", 1, 11},
        {"BREAK by a skin", br + "\npick BIPAR " + n(s_.skin_b) + "\n", 1, 21},
        {"BREAK by faces", br + "\npick FRST_MNP " + n(s_.b1) + "\npick NEXT_MNP " + n(s_.b2) + "\nchoose END_MNP\n",
         0, 21},
        {"TRIM EL1 by faces", t1 + "\npick FRST_MNP " + n(s_.b1) + "\nchoose END_MNP\nchoose YES_COMP\n", 0, 12},
        // A curve cannot be trimmed: TRIM ALL goes on as TRIM EL1.
        {"TRIM ALL by a curve", ta + "\npick CCV " + n(s_.curve) + "\nchoose YES_COMP\n", 0, 12},
        // The last face backed out, then the first: TRIM ALL again with the first side vector.
        {"faces backed out in TRIM ALL", ta + "\npick FRST_MNP " + n(s_.b1) + "\npick NEXT_MNP " + n(s_.b2) +
                                             "\nback\nback\npick SKIN2 " + n(s_.skin_b) + "\nchoose YES_COMP\n",
         1, 11},
        {"a curve backed out in TRIM ALL",
         ta + "\npick CCV " + n(s_.curve) + "\nback\npick SKIN2 " + n(s_.skin_b) + "\nchoose YES_COMP\n", 1, 11},
        {"a curve backed out in TRIM EL1",
         t1 + "\npick CCV " + n(s_.curve) + "\nback\npick BIPAR " + n(s_.plane) + "\nchoose YES_COMP\n", 1, 12},
        {"a face backed out in BREAK",
         br + "\npick FRST_MNP " + n(s_.b1) + "\npick NEXT_MNP " + n(s_.b2) + "\nback\nchoose END_MNP\n", 0, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        declare_kernels();
        host::journal::reset();
        host::journal::record(true);
        guerjo();
        EXPECT_TRUE(play(c.script)) << message_;
        EXPECT_EQ(host::journal::count("GSCXSK"), c.intersections);
        EXPECT_GE(host::journal::count("GSSRSK"), 1);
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
