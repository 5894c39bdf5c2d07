// Roads of the "New" choice whose prompts depend on what was picked before: the section cut, its
// plane picked before the position of the new view, and the detail view, its profile, its end and
// its position offered as the branch's tests answer.
#include <cstring>
#include <fstream>
#include <sstream>

#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "viewgen/dialogue/plane_areas.h"
#include "viewgen/tests/view_test_fixture.h"
#include "vlk_test_paths.h"

namespace {

using viewtest::kModel;
namespace hd = host::dialogue;

std::string guarded_road_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class GuardedRoads : public viewtest::ViewTest {
protected:
    void SetUp() override {
        // The box as a solid too: what the cutting line is limited by.
        start(guarded_road_file(std::string(kScriptDir) + "/box_and_circle.vld") +
                  "solid 0 0 0 10 0 0 10 20 0 0 20 0 0 0 30 10 0 30 10 20 30 0 20 30\n",
              {});
        int ier = 0;
        ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0) << ier;
        defining_ = views().at(0);
        // The plane x = 5 through the middle of the box, at right angles to the view.
        const double a[3] = {0, 1, 0}, b[3] = {0, 0, 1};
        plane_ = viewtest::plane_element(a, b);
        host::model::block(host::model::record(*host::model::slot(kModel), plane_))[0] = host::model::real_word(5.0);
    }
    int play(const std::string& script) {
        messages_.clear();
        int ier = 0;
        hd::play("VIEWGEN", script, "road.dlg", &ier);
        return ier;
    }
    static int drafting_point(double x, double y) {
        int e = 0, ier = 0;
        const double p[2] = {x, y};
        EXPECT_EQ(gidpt(&kModel, p, &e, &ier), 0);
        return e;
    }
    bool reported(int number) const {
        for (const std::string& m : messages_)
            if (viewtest::shows(m, number)) return true;
        return false;
    }
    static bool area_exists(const char* name) {
        const host::Name8 n(name);
        char bytes[4];
        const int len = 4, at = 0;
        int ier = 0;
        host::SilentErrors quiet;
        return giarea(n.data(), &len, &at, bytes, &ier, n.size()) == 0;
    }
    std::string section_script(const std::string& after_plane) const {
        return "menu ACT VIEW\nchoose VCREA_C0\nset VIEW_VLI VIEW_COU0001\nchoose VIEW_COU\npick PLANE1 " +
               std::to_string(plane_) + "\n" + after_plane;
    }
    int defining_ = 0, plane_ = 0;
};

TEST_F(GuardedRoads, ThePlanePickedThenThePositionMakeTheCut) {
    const int position = drafting_point(100, 0);
    const int ier = play(section_script("pick ALL_POSI " + std::to_string(position) + "\nleave\nquit\n"));
    ASSERT_EQ(ier, 0) << host::error_message(ier);
    ASSERT_EQ(views().size(), 2u);
    EXPECT_TRUE(reported(21023));
    // The cut ended the plane definition it used.
    EXPECT_FALSE(area_exists(viewgen::kPlaneWordsArea));
    EXPECT_FALSE(area_exists(viewgen::kPlaneVectorArea));
}

TEST_F(GuardedRoads, APlanePickedThenLeftIsTakenBackByTheItemsCallback) {
    const auto& m = *host::model::slot(kModel);
    const int before = host::model::next_element(m, plane_, 0);
    const int ier = play(section_script("leave\nquit\n"));
    ASSERT_EQ(ier, 0) << host::error_message(ier);
    EXPECT_EQ(views().size(), 1u);
    EXPECT_FALSE(area_exists(viewgen::kPlaneWordsArea));
    EXPECT_FALSE(area_exists(viewgen::kPlaneVectorArea));
    // The origin point and the normal arrow the plane was shown with are gone with it.
    int made = 0;
    for (int e = before; e; e = host::model::next_element(m, e, 0))
        made += !host::model::is_kind(m, e, host::model::kind::kParameter, 0);
    EXPECT_EQ(made, 0);
}

class DetailRoad : public GuardedRoads {
protected:
    std::string detail_script(const std::vector<int>& points, const std::string& then) const {
        std::string s = "menu ACT VIEW\nchoose VCREA_C0\nset VIEW_VLI VIEW_DET0001\nchoose VIEW_DET\n";
        for (int p : points) s += "add PROF_LST " + std::to_string(p) + "\n";
        return s + then;
    }
    static bool exists(int elem) { return host::model::record(*host::model::slot(kModel), elem) != nullptr; }
};

TEST_F(DetailRoad, TheProfileItsEndTheScaleAndThePositionMakeTheDetail) {
    // The drawing's standard gives details a callout.
    for (const char* k : {"ICALLOD ", "IIDENTD "}) setting(k, 1);
    const std::vector<int> profile = {drafting_point(5, 0), drafting_point(15, 0)};
    const int position = drafting_point(100, 0);
    const int ier = play(detail_script(profile, "answer YES_PROF IND_NEC=1 DAT_NEC=20261228\nset ECH_VALU 2\npick ALL_POSI " +
                                                    std::to_string(position) + "\nleave\nquit\n"));
    ASSERT_EQ(ier, 0) << host::error_message(ier);
    const auto v = views();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_TRUE(reported(21022) || reported(21023));  // its creation, by the drawing's update mode
    int draft, ws, filter, plane, axis, mirror, flag, e = 0;
    double scale, angle, origin[2], frame[4];
    ASSERT_EQ(girvie(&kModel, &v[1], &draft, &ws, &filter, &plane, &axis, &scale, &mirror, &angle, origin, frame,
                     &flag, &e),
              0);
    EXPECT_EQ(scale, 2.0);
    EXPECT_NEAR(origin[0], 80.0, 1e-12);
    EXPECT_NEAR(origin[1], 0.0, 1e-12);
    int type = 0;
    ASSERT_EQ(a10rct(&kModel, &v[1], &type, &e), 0);
    EXPECT_EQ(type, 3);
}

// The branch's prompts are offered as its tests answer: the end of the profile from its second
// point on, a face only while the profile has not exactly one point.
TEST_F(DetailRoad, PromptsAreOfferedAsThePointsPickedSoFarAllow) {
    const struct {
        int points;
        const char* step;
        const char* refusal;  // what the script stops with; none when the prompt is offered
    } cases[] = {
        {1, "choose YES_PROF\n", "YES_PROF is not awaited here"},
        {1, "pick FSUR_DR0 1\n", "FSUR_DR0 is not awaited here"},
        // Offered: the face's step runs, and nothing of the view comes from element 1.
        {2, "pick FSUR_DR0 1\n", nullptr},
        {0, "pick FSUR_DR0 1\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " " << c.step);
        std::vector<int> profile;
        for (int i = 0; i < c.points; ++i) profile.push_back(drafting_point(5.0 + 10 * i, 0));
        const int ier = play(detail_script(profile, std::string(c.step) + "quit\n"));
        if (c.refusal) {
            EXPECT_NE(ier, 0);
            EXPECT_NE(host::error_message(ier).find(c.refusal), std::string::npos) << host::error_message(ier);
        } else {
            EXPECT_EQ(ier, 0) << host::error_message(ier);
            EXPECT_TRUE(reported(21164));
        }
        EXPECT_EQ(views().size(), 1u);
    }
}

TEST_F(DetailRoad, AProfileLeftBehindIsTakenBackByTheBranchsCallback) {
    const std::vector<int> profile = {drafting_point(2, 2), drafting_point(12, 2), drafting_point(12, 12)};
    const int ier = play(detail_script(profile, "leave\nquit\n"));
    ASSERT_EQ(ier, 0) << host::error_message(ier);
    EXPECT_EQ(views().size(), 1u);
    for (int p : profile) EXPECT_FALSE(exists(p)) << p;
}

}  // namespace
