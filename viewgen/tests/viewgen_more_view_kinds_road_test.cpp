// The auxiliary, copy and isometric kinds of "New" played as scripts: "ACT VIEW", "New", the kind
// in the list of view kinds and its answers make the view, found with its plane and placement.
#include <fstream>
#include <sstream>

#include "host/drafting/internal.h"
#include "host/model/internal.h"
#include "viewgen/tests/view_test_fixture.h"
#include "vlk_test_paths.h"

namespace {

using viewtest::kModel;

std::string kinds_script_text(const std::string& name) {
    std::ifstream in(std::string(kScriptDir) + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct KindRoad {
    const char* name;
    const char* script;
    int message;
    double u[3], v[3], o[3], origin[2];
    bool computed;
    // A statement for the model's plane (element 20) in place of its data words, or none.
    const char* plane = nullptr;
};

// The model of the kinds, its plane (element 20) given by a statement when one is named.
std::string kinds_model(const char* plane) {
    std::string text = kinds_script_text("more_view_kinds.vld");
    if (!plane) return text;
    const std::string words = "element 4:1 1 1 0 2 0 0 3 0 1\n";
    const std::size_t at = text.find(words);
    if (at == std::string::npos) return {};
    return text.replace(at, words.size(), std::string(plane) + "\n");
}

class KindRoads : public viewtest::ViewTest, public ::testing::WithParamInterface<KindRoad> {};
class MoreViewKindsHandOver : public viewtest::ViewTest {};

TEST_P(KindRoads, TheScriptMakesTheViewOfItsKind) {
    const KindRoad& c = GetParam();
    const std::string model = kinds_model(c.plane);
    ASSERT_FALSE(model.empty());
    start(model, {});
    int ier = 0;
    ASSERT_EQ(host::dialogue::register_module("VIEWGEN", &ier), 0) << ier;
    ASSERT_EQ(host::dialogue::play("VIEWGEN", kinds_script_text(c.script), c.script, &ier), 0) << ier;
    EXPECT_TRUE(std::any_of(messages_.begin(), messages_.end(), [&](const std::string& m) {
        return viewtest::shows(m, c.message);
    }));
    const auto after = views();
    ASSERT_EQ(after.size(), 2u);
    const int view = after[1];
    int draft = 0, ws = 0, filter = 0, plane = 0, axis = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
    ASSERT_EQ(girvie(&kModel, &view, &draft, &ws, &filter, &plane, &axis, &scale, &mirror, &angle, origin, frame,
                     &flag, &ier), 0);
    EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(angle, 0.0);
    EXPECT_NEAR(origin[0], c.origin[0], 1e-12);
    EXPECT_NEAR(origin[1], c.origin[1], 1e-12);
    double o[3], u[3], v[3];
    ASSERT_EQ(gcrbpl(&kModel, &plane, o, u, v, &ier), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(o[i], c.o[i], 1e-12) << i;
        EXPECT_NEAR(u[i], c.u[i], 1e-12) << i;
        EXPECT_NEAR(v[i], c.v[i], 1e-12) << i;
    }
    std::vector<int> made;
    ASSERT_TRUE(host::drafting::drawing_of(*host::model::slot(1), view, &made));
    EXPECT_EQ(!made.empty(), c.computed);
}

// The auxiliary view on the fold line x = 10 beside (40, 7); the copy by the offset (120, -30),
// not computed as the user asked for no update; the view of the plane through (1, 2, 3) along X
// and Z at the point (30, 40), with the conventional axes of that principal plane, whether the
// model gives its data words or the description's plane statement; the view of a plane (or a
// planar surface) of no principal direction keeps its origin and axes. The standard computes the new views,
// but no update panel gave them an indicator, so nothing is drawn yet.
const KindRoad kKindRoads[] = {
    {"Auxiliary", "new_auxiliary_view.dlg", 21023, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}, {40, 0}, false},
    {"Copy", "new_view_copy.dlg", 21022, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {120, -30}, false},
    {"Isometric", "new_plane_view.dlg", 21023, {0, 0, 1}, {1, 0, 0}, {1, 2, 3}, {30, 40}, false},
    {"IsometricOfThePlaneStatement", "new_plane_view.dlg", 21023, {0, 0, 1}, {1, 0, 0}, {1, 2, 3}, {30, 40}, false,
     "plane 1 2 3 1 0 0 0 0 1"},
    {"IsometricOfAGeneralPlane", "new_plane_view.dlg", 21023, {0.6, 0.8, 0}, {0, 0, 1}, {5, 5, 5}, {30, 40}, false,
     "plane 5 5 5 0.6 0.8 0 0 0 1"},
    {"IsometricOfAPlanarSurface", "new_plane_view.dlg", 21023, {0.6, 0.8, 0}, {0, 0, 1}, {5, 5, 5}, {30, 40}, false,
     "surface 5 5 5 0.6 0.8 0 0 0 1"},
};
INSTANTIATE_TEST_SUITE_P(NewViewKinds, KindRoads, ::testing::ValuesIn(kKindRoads),
                         [](const auto& i) { return std::string(i.param.name); });

// The steps after a creation are given the segment's variables they read and write, also after a
// creation that failed: here a detail view without its profile. Called without them they would
// read ids from wherever their arguments point.
TEST_F(MoreViewKindsHandOver, TheDetailKindsLastStepsAreGivenTheirVariables) {
    start(kinds_script_text("more_view_kinds.vld"), {});
    int ier = 0;
    ASSERT_EQ(host::dialogue::register_module("VIEWGEN", &ier), 0) << ier;
    const char* script =
        "menu ACT VIEW\nchoose VCREA_C0\nset VIEW_VLI VIEW_DET0001\nchoose VIEW_DET\npick ALL_POSI 19\n"
        "leave\nquit\n";
    ASSERT_EQ(host::dialogue::play("VIEWGEN", script, "detail.dlg", &ier), 0) << host::error_message(ier);
    for (const std::string& m : messages_) EXPECT_EQ(m.find("Error 9441 "), std::string::npos) << m;
}

}  // namespace

namespace {

// With the placement in space declared, the isometric kind takes the plane of the screen window
// picked: the new view lies on the plane through the origin along the window's right and up, at
// the position indicated afterwards.
TEST_F(MoreViewKindsHandOver, TheWindowPickedGivesThePlaneOfTheNewView) {
    start(kinds_script_text("more_view_kinds.vld"), {});
    host::drafting::set_functional_level("VLK_AUXVIEW2_FR6", true);
    int ier = 0;
    ASSERT_EQ(host::dialogue::register_module("VIEWGEN", &ier), 0) << ier;
    const bool played =
        host::dialogue::play("VIEWGEN", kinds_script_text("new_window_plane_view.dlg"), "window.dlg", &ier) == 0;
    host::drafting::set_functional_level("VLK_AUXVIEW2_FR6", false);
    ASSERT_TRUE(played) << host::error_message(ier);
    const auto after = views();
    ASSERT_EQ(after.size(), 2u) << ::testing::PrintToString(messages_);
    int draft = 0, ws = 0, filter = 0, plane = 0, axis = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
    ASSERT_EQ(girvie(&kModel, &after[1], &draft, &ws, &filter, &plane, &axis, &scale, &mirror, &angle, origin,
                     frame, &flag, &ier), 0);
    EXPECT_NEAR(origin[0], 30, 1e-12);
    EXPECT_NEAR(origin[1], 40, 1e-12);
    double o[3], u[3], v[3];
    ASSERT_EQ(gcrbpl(&kModel, &plane, o, u, v, &ier), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(o[i], 0.0, 1e-12) << i;
        EXPECT_NEAR(u[i], i == 0 ? 1.0 : 0.0, 1e-12) << i;
        EXPECT_NEAR(v[i], i == 1 ? 1.0 : 0.0, 1e-12) << i;
    }
    for (const std::string& m : messages_) EXPECT_EQ(m.find("Error 9449 "), std::string::npos) << m;
}

}  // namespace
