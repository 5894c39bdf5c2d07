// The road of FILLET > SKINSKIN > TRIM ALL through the dialogue monitor, with declared kernel
// results for two planar skins meeting at an angle.
#include <algorithm>
#include <string>
#include <vector>

#include "host/decl/user_values.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/monitor.h"
#include "host/kernel/curve_forms.h"
#include "skinf_fixture.h"

namespace {

using namespace skinf::area;
using host::kernel::Answer;
using host::kernel::key_of;
using host::kernel::made;
using host::kernel::MeshRecord;

class SkinfFilletRoad : public SkinfModuleTest {};

TEST_F(SkinfFilletRoad, AFilletWithoutPiecesRunsToItsEndInEveryTrimModeAndLeavesNoTemporaryElement) {
    struct Case {
        const char* mode;
        const char* second;  // the pick of the second skin
    };
    for (const Case c : {Case{"TRIM ALL", "SKIN2"}, Case{"TRIM EL1", "BIPAR"}, Case{"NO TRIM", "BIPAR"}}) {
        SCOPED_TRACE(c.mode);
        host::kernel::reset();
        Answer vector;
        vector.creates = {{host::model::kind::kLine, 1, std::vector<std::int32_t>(12, 0)}};
        // Picks without a position: each vector is asked of its skin at no pick point.
        host::kernel::declare("SKSBVC", key_of({s_.skin_a, 0}), vector);
        host::kernel::declare("SKSBVC", key_of({s_.skin_b, 0}), vector);
        const std::string skins = std::string("menu FILLET\nmenu SKINSKIN\nmenu ") + c.mode + "\npick SKIN1 " +
                                  std::to_string(s_.skin_a) + "\npick " + c.second + " " +
                                  std::to_string(s_.skin_b) + "\n";
        host::journal::reset();
        host::journal::record(true);
        EXPECT_TRUE(play(skins)) << message_;
        EXPECT_EQ(host::journal::count("SKSBVC"), 2);
        EXPECT_TRUE(lines_.empty()) << lines_.front();
        // The standard radius accepted: the fillet of both skins, side signs 1, gives no piece, so
        // no symbol is left and the result step carries the command out at once.
        Answer none;
        none.lists = {{}, {}, {}, {}, {}};
        host::kernel::declare("GSSTSK", key_of({s_.skin_a, 1, s_.skin_b, 1}), none);
        host::journal::reset();
        host::journal::record(true);
        EXPECT_TRUE(play(skins + "choose YES_STD\n")) << message_;
        EXPECT_EQ(host::journal::count("GSSTSK"), 1);
        EXPECT_EQ(host::journal::count("GSSRSK"), 0);
        EXPECT_TRUE(lines_.empty()) << lines_.front();
        // Both side vectors are gone with the command; the skins stand.
        EXPECT_EQ(host::model::next_element(model(), s_.curve, host::model::kind::kLine), 0);
        EXPECT_TRUE(live(s_.skin_a));
        EXPECT_TRUE(live(s_.skin_b));
    }
}

TEST_F(SkinfFilletRoad, BackingOutOfTheSecondSkinUndoesItsSelectionAndLetsItBePickedAgain) {
    Answer vector;
    vector.creates = {{host::model::kind::kLine, 1, std::vector<std::int32_t>(12, 0)}};
    host::kernel::declare("SKSBVC", key_of({s_.skin_a, 0}), vector);
    host::kernel::declare("SKSBVC", key_of({s_.skin_b, 0}), vector);
    const std::string a = std::to_string(s_.skin_a), b = std::to_string(s_.skin_b);
    host::journal::record(true);
    // Backed out of at the radius stage: the second skin's back step runs at its own stage.
    EXPECT_TRUE(play("menu FILLET\nmenu SKINSKIN\nmenu TRIM ALL\npick SKIN1 " + a + "\npick SKIN2 " + b +
                     "\nback\npick SKIN2 " + b + "\n"))
        << message_;
    std::vector<std::string> road;
    for (const auto& c : host::journal::calls())
        if (c.routine == "SKSBVC" || c.routine == "GIDELT" || (c.routine == "SKSHLT" && c.key == "0"))
            road.push_back(c.routine);
    // The side vector of the second skin is deleted and its highlight taken off before it is picked
    // again; the end of the command then removes what stands.
    ASSERT_GE(road.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(road.begin(), road.begin() + 5),
              (std::vector<std::string>{"SKSBVC", "SKSBVC", "SKSHLT", "GIDELT", "SKSBVC"}));
    EXPECT_TRUE(lines_.empty()) << lines_.front();
    EXPECT_EQ(host::model::next_element(model(), 0, host::model::kind::kLine), s_.edge);
    EXPECT_EQ(host::model::next_element(model(), s_.curve, host::model::kind::kLine), 0);
}

// One fillet result on skin B whose ends both meet it: its order and symbol lead to the result
// level; accepting it erases the symbol and carries the command out.
TEST_F(SkinfFilletRoad, AnAcceptedResultIsGeneratedAndCutsTheSecondSkinAtTheEndOfTheRoad) {
    Answer vector;
    vector.creates = {{host::model::kind::kLine, 1, std::vector<std::int32_t>(12, 0)}};
    host::kernel::declare("SKSBVC", key_of({s_.skin_a, 0}), vector);
    host::kernel::declare("SKSBVC", key_of({s_.skin_b, 0}), vector);
    for (double x : {0.0, 50.0, 0.0, 50.0}) {  // the end curves of the result, apart
        Answer e;
        e.creates = {{host::model::kind::kPoint, 1, skinf_test::point_ints(x, 0, 0)}};
        e.creates.push_back(e.creates.front());
        e.ints = {made(1), made(2), 0, 0};
        host::kernel::declare("GSLIMP", "", e);
    }
    Answer meets, plain, unlinked;
    meets.ints = {0};
    meets.lists = {{s_.edge}, {s_.curve}};
    host::kernel::declare("GSWHPB", "", meets);
    plain.ints = {0, 1, 0};
    host::kernel::declare("GISEDG", key_of({s_.edge, 0}), plain);
    unlinked.ints = {0};
    host::kernel::declare("GIRNLK", key_of({s_.curve}), unlinked);
    const std::array<double, 9> tilted{0, 0, 0, 1, 0, 0, 0, 0.7071067811865476, 0.7071067811865476};
    int base = 0;
    ASSERT_EQ(host::model::make_planar_surface(model(), tilted, &base), 0);
    Answer a;
    MeshRecord r{s_.curve, 1, {{s_.skin_b, 1}, {0, s_.curve}, {s_.curve, 1}, {0, s_.curve}}};
    a.creates = {{host::model::kind::kFace, 1, {base, 0}},
                 {host::kernel::kFilletMesh, 1, host::kernel::mesh_ints({r}, {made(1)})}};
    a.lists = {{made(2)}, {}, {}, {made(2)}, {1}};
    host::kernel::declare("GSSTSK", key_of({s_.skin_a, 1, s_.skin_b, 1}), a);
    Answer chain, end_point, symbol;
    chain.lists = {{s_.curve}};
    end_point.creates = {{host::model::kind::kPoint, 1, skinf_test::point_ints(0, 3, 4)}};
    symbol.creates = {{host::model::kind::kPoint, 1, {}}};
    host::kernel::declare("SKSMPL", key_of({s_.curve, 1}), end_point);
    host::kernel::declare("SKSMPL", key_of({s_.curve, 2}), end_point);
    host::kernel::declare("SKSBSY", key_of({s_.curve, 1}), symbol);
    // The two side vectors come first: the face and the result follow them.
    const int result = base + 4;
    host::kernel::declare("SKGMHN", key_of({result}), chain);
    // The second skin is cut by the result into a piece bounded on its three sides; the first skin
    // has no contact curve to be cut by.
    Answer cut;
    MeshRecord piece{s_.edge, 1, {{s_.edge, 0}, {s_.curve, 0}, {result, 0}}};
    cut.creates = {{host::kernel::kFilletMesh, 1, host::kernel::mesh_ints({piece}, {})}};
    cut.lists = {{made(1)}, {}, {}, {}};
    host::kernel::declare("GSSRSK", std::to_string(s_.skin_b) + " / " + std::to_string(result) + " / 1", cut);
    const std::string road = "menu FILLET\nmenu SKINSKIN\nmenu TRIM ALL\npick SKIN1 " +
                             std::to_string(s_.skin_a) + "\npick SKIN2 " + std::to_string(s_.skin_b) +
                             "\nchoose YES_STD\nchoose YES_RELI\n";
    host::journal::record(true);
    EXPECT_TRUE(play(road)) << message_;
    EXPECT_EQ(host::journal::count("SKSBSY"), 1);
    EXPECT_EQ(host::journal::count("GSSRSK"), 1);
    // The first skin had no contact curve to be cut by: reported once, the command ends all the same.
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_.front().find("20050"), std::string::npos) << lines_.front();
    // Left in the model: the skins, the fillet result with its face and the piece of the cut; the
    // side vectors, the symbol and the end points made on the way are gone.
    EXPECT_TRUE(live(s_.skin_a));
    EXPECT_TRUE(live(s_.skin_b));
    EXPECT_EQ(attributes(result).type, host::kernel::kFilletMesh);
    const int cut_piece = host::model::next_element(model(), result, host::kernel::kFilletMesh);
    EXPECT_NE(cut_piece, 0);
    EXPECT_EQ(host::model::next_element(model(), cut_piece, 0), 0);
    EXPECT_EQ(host::model::next_element(model(), s_.curve, host::model::kind::kLine), 0);
    EXPECT_EQ(host::model::next_element(model(), 0, host::model::kind::kPoint), 0);
}

// Nothing declared: a floor and a wall at a right angle are filleted by the kernels' own answers,
// and the result step runs to its end: the skins trimmed back to the contact lines, the fillet
// made a skin of its own, and no mark, result object or point left.
class SkinfComputedFilletRoad : public SkinfModuleTest {
  protected:
    int planar_skin(const std::array<double, 9>& plane, const std::vector<host::kernel::Vec>& corners) {
        using namespace host::model;
        int surface = 0, face = 0, skin = 0;
        EXPECT_EQ(make_planar_surface(model(), plane, &surface), 0);
        std::vector<int> lines;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            int e = 0;
            EXPECT_EQ(make_line(model(), corners[i].data(), 1, corners[(i + 1) % corners.size()].data(), 1, &e), 0);
            lines.push_back(e);
        }
        EXPECT_EQ(make_face(model(), surface, lines, &face), 0);
        const int faces[] = {face}, senses[] = {1};
        EXPECT_EQ(make_skin(model(), faces, senses, false, &skin), 0);
        return skin;
    }
    // The corners of a skin's only face, along one axis: the least and the most.
    std::pair<double, double> extent(int skin, std::size_t axis) {
        std::vector<host::model::SkinFace> faces;
        EXPECT_TRUE(host::model::skin_faces(model(), skin, faces));
        EXPECT_EQ(faces.size(), 1u);
        int basis = 0;
        std::vector<int> bounds;
        EXPECT_TRUE(host::model::face_parts(model(), faces.at(0).face, basis, bounds));
        double lo = 1e9, hi = -1e9;
        for (int b : bounds)
            if (const auto seg = host::kernel::segment_of(model(), b))
                for (const auto& p : {seg->a, seg->b}) lo = std::min(lo, p[axis]), hi = std::max(hi, p[axis]);
        return {lo, hi};
    }
};

TEST_F(SkinfComputedFilletRoad, TheFilletOfTwoPlanarSkinsTrimsThemAndBecomesASkin) {
    struct Case {
        const char* mode;
        const char* second;
        int cuts;          // relimits of the skins
        double wall_foot;  // where the wall starts after the road
        bool erase_curves;  // the curve standard: created curves erased
    };
    for (const Case c : {Case{"TRIM ALL", "SKIN2", 2, 2.0, false}, Case{"TRIM EL1", "BIPAR", 1, 0.0, false},
                         Case{"TRIM ALL", "SKIN2", 2, 2.0, true}}) {
        SCOPED_TRACE(std::string(c.mode) + (c.erase_curves ? ", curves erased" : ""));
        TearDown(), SetUp();
        if (c.erase_curves) {
            const int four = 4, zero = 0;
            int ier = 0;
            ASSERT_EQ(vexput("FORMTOOL", "CRECURVE", &four, &zero, &ier, 8, 8), 0);
        }
        // The floor [0, 20] x [0, 10] of z = 0; the wall x = 20, z in [0, 10], its normal -x.
        const int floor = planar_skin({0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}});
        const int wall = planar_skin({20, 0, 0, 0, 0, 1, 0, 1, 0}, {{20, 0, 0}, {20, 0, 10}, {20, 10, 10}, {20, 10, 0}});
        const int last = model().elements();
        host::journal::reset();
        host::journal::record(true);
        EXPECT_TRUE(play(std::string("menu FILLET\nmenu SKINSKIN\nmenu ") + c.mode + "\npick SKIN1 " +
                         std::to_string(floor) + "\npick " + c.second + " " + std::to_string(wall) +
                         "\nanswer KEY_RAD VALST=2.0\nchoose YES_RELI\n"))
            << message_;
        for (const auto& l : lines_) ADD_FAILURE() << l;
        lines_.clear();
        EXPECT_EQ(host::journal::count("GSSTSK"), 1);
        EXPECT_EQ(host::journal::count("GSSRSK"), c.cuts);
        EXPECT_EQ(host::journal::count("SKSSKI"), 1);
        EXPECT_NEAR(extent(floor, 0).second, 18.0, 1e-9);
        EXPECT_NEAR(extent(wall, 2).first, c.wall_foot, 1e-9);
        // The one new skin holds the fillet's face, on the cylinder.
        std::vector<int> made;
        for (int e = host::model::next_element(model(), last, host::model::kind::kSkin); e;
             e = host::model::next_element(model(), e, host::model::kind::kSkin))
            made.push_back(e);
        ASSERT_EQ(made.size(), 1u);
        std::vector<host::model::SkinFace> faces;
        ASSERT_TRUE(host::model::skin_faces(model(), made[0], faces));
        ASSERT_EQ(faces.size(), 1u);
        int basis = 0;
        std::vector<int> bounds;
        ASSERT_TRUE(host::model::face_parts(model(), faces[0].face, basis, bounds));
        EXPECT_TRUE(host::model::is_kind(model(), basis, host::model::kind::kSurface, host::model::kind::kCylinderForm));
        EXPECT_EQ(host::model::next_element(model(), 0, host::kernel::kFilletMesh), 0);
        EXPECT_EQ(host::model::next_element(model(), 0, host::model::kind::kPoint), 0);
        // Every face is bounded by curves that stand.
        for (int f = host::model::next_element(model(), 0, host::model::kind::kFace); f;
             f = host::model::next_element(model(), f, host::model::kind::kFace)) {
            ASSERT_TRUE(host::model::face_parts(model(), f, basis, bounds));
            for (int b : bounds) EXPECT_TRUE(live(b)) << "face " << f << ", curve " << b;
        }
        EXPECT_EQ(host::model::check(model()), "");
    }
}

}  // namespace
