// The view of a sheet-metal part in the plane of its flat pattern, the unfolding answered by
// declared results: the view on the pattern's plane at the position picked and linked to the
// part, the isometric axes for a pattern facing the isometric direction, and no view without a
// part or a pattern.
#include <cmath>
#include <string>

#include "host/drafting/services_applications.h"
#include "host/kernel/declared.h"
#include "host/model/internal.h"
#include "view_test_fixture.h"
#include "vlk_test_paths.h"

namespace {

using viewtest::kModel;
using FlatPatternStep = int (*)();
namespace hd = host::dialogue;
namespace hk = host::kernel;

class SheetMetalView : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\nline 0 0 0 10 0 0\n", {});
        open_view_function();
        int ier = 0;
        view_ = views().at(0);
        ASSERT_EQ(gicvie(&kModel, &view_, &ier), 0);
        put("VAR_VIEW", view_);
        part_ = host::model::next_element(*host::model::slot(kModel), 0, host::model::kind::kLine);
        step_ = viewtest::step_address<FlatPatternStep>("A1TCVU");
        ASSERT_NE(step_, nullptr);
    }
    void TearDown() override {
        hk::reset();
        ViewTest::TearDown();
    }
    // The flat pattern's plane element at the origin with axes a and b, as the application gives it.
    int pattern(const double* a, const double* b, int second) {
        const int plane = viewtest::plane_element(a, b);
        hk::Answer answer;
        answer.ints = {plane, second};
        hk::declare("A8PLVW", hk::key_of({part_}), answer);
        hk::declare("A8CPVW", "", hk::Answer{});
        return plane;
    }
    void place_at(double x, double y) {
        int e = 0, ier = 0;
        const double p[2] = {x, y};
        ASSERT_EQ(gidpt(&kModel, p, &e, &ier), 0);
        hd::Field* f = hd::fields().by_key("ALL_POSI");
        f->element = e;
        f->values.assign(1, hd::Value{hd::kInteger, e, 0, ""});
        hd::fields().latest_pick = f->id;
    }
    void pick_part() {
        hd::Field* f = hd::fields().by_key("SHX_PART");
        f->element = part_;
        f->values.assign(1, hd::Value{hd::kInteger, part_, 0, ""});
    }
    bool said(const std::string& what) const {
        for (const auto& m : messages_)
            if (m.find(what) != std::string::npos) return true;
        return false;
    }
    int view_ = 0, part_ = 0;
    FlatPatternStep step_ = nullptr;
};

TEST_F(SheetMetalView, TheViewLiesInThePatternsPlaneAndIsLinkedToThePart) {
    const double r = 1.0 / std::sqrt(2.0), s = 1.0 / std::sqrt(6.0);
    const struct {
        const char* what;
        double a[3], b[3];
        double u[3], v[3];  // the view's plane axes
    } cases[] = {
        {"a vertical pattern", {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 1}},
        // The normal (-1, -1, -1) / sqrt 3: the standard isometric axes.
        {"an isometric pattern", {r, -r, 0}, {-s, -s, 2 * s}, {-r, r, 0}, {-s, -s, 2 * s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hk::reset();
        const int plane = pattern(c.a, c.b, 7);
        pick_part();
        place_at(30, 40);
        host::journal::record(true);
        const auto before = views();
        EXPECT_EQ(step_(), 0);
        EXPECT_EQ(host::journal::count("A8CPVW"), 1);
        host::journal::reset();
        const auto after = views();
        ASSERT_EQ(after.size(), before.size() + 1);
        const int made = after.back();
        int draft = 0, ws = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0, ier = 0;
        double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
        ASSERT_EQ(girvie(&kModel, &made, &draft, &ws, &filter, &bplane, &set, &scale, &mirror, &angle, origin, frame,
                         &flag, &ier), 0);
        EXPECT_EQ(angle, 0.0);
        EXPECT_NEAR(origin[0], 30, 1e-12);
        EXPECT_NEAR(origin[1], 40, 1e-12);
        double o[3], u[3], v[3];
        ASSERT_EQ(gcrbpl(&kModel, &bplane, o, u, v, &ier), 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(u[i], c.u[i], 1e-12) << i;
            EXPECT_NEAR(v[i], c.v[i], 1e-12) << i;
        }
        // The pattern's plane stood only for its data.
        EXPECT_EQ(host::model::record(*host::model::slot(kModel), plane), nullptr);
        EXPECT_TRUE(said("Message 21022 "));
        EXPECT_FALSE(said("Error 9")) << (messages_.empty() ? "" : messages_.back());
        messages_.clear();
    }
}

TEST_F(SheetMetalView, NoPartOrNoPatternMakesNoView) {
    hk::Answer none;
    none.ints = {0, 0};
    hk::declare("A8PART", "", none);
    place_at(30, 40);
    const auto before = views();
    EXPECT_EQ(step_(), 0);
    EXPECT_EQ(views().size(), before.size());
    EXPECT_TRUE(messages_.empty());

    const double a[3] = {1, 0, 0}, b[3] = {0, 0, 1};
    pattern(a, b, 0);
    pick_part();
    EXPECT_EQ(step_(), 0);
    EXPECT_EQ(views().size(), before.size());
    EXPECT_TRUE(said("20117")) << (messages_.empty() ? "" : messages_.back());
}

// A pattern's plane that cannot be read ends the step, and the plane the application made for it
// goes all the same; its error is reported, not shown as a creation error.
TEST_F(SheetMetalView, AnUnreadablePatternPlaneIsErasedAndNoViewMade) {
    const double a[3] = {1, 0, 0}, b[3] = {0, 0, 1};
    const int plane = pattern(a, b, 7);
    pick_part();
    place_at(30, 40);
    const auto before = views();
    host::journal::fail("GIRMAT", host::model::err::kBadValue);
    EXPECT_EQ(step_(), 0);
    EXPECT_EQ(views().size(), before.size());
    EXPECT_EQ(host::model::record(*host::model::slot(kModel), plane), nullptr);
    EXPECT_TRUE(said(std::to_string(host::model::err::kBadValue))) << (messages_.empty() ? "" : messages_.back());
}

// The step's own range of shown errors: 20100 to 20118 without 20115, which is reported.
TEST_F(SheetMetalView, ErrorsOfItsRangeAreShownAndTheLinkMessageReported) {
    for (const auto& [code, shown] : {std::pair{20110, true}, std::pair{20115, false}, std::pair{20118, true}}) {
        SCOPED_TRACE(code);
        hk::reset();
        hk::Answer failing;
        failing.code = code;
        hk::declare("A8PLVW", hk::key_of({part_}), failing);
        pick_part();
        place_at(30, 40);
        host::journal::record(true);
        EXPECT_EQ(step_(), 0);
        const std::string key = std::to_string(code) + " 8";
        bool displayed = false;
        for (const auto& c : host::journal::calls()) displayed = displayed || (c.routine == "GUEDIS" && c.key == key);
        host::journal::reset();
        EXPECT_EQ(displayed, shown);
        EXPECT_TRUE(said(std::to_string(code))) << (messages_.empty() ? "" : messages_.back());
        messages_.clear();
    }
}

// A host call failing anywhere in the creation leaves no view and no plane of one.
TEST_F(SheetMetalView, AFailingCallLeavesNoHalfMadeView) {
    int pattern_plane = 0;
    // The planes but the pattern's, which this host makes before the application hands it over.
    const auto planes = [&pattern_plane] {
        int n = 0;
        const auto& m = *host::model::slot(kModel);
        for (int e = 0; (e = host::model::next_element(m, e, host::model::kind::kPlane)) != 0;) n += e != pattern_plane;
        return n;
    };
    std::size_t views_before = 0;
    int planes_before = 0;
    viewtest::sweep({"GIRTOL", "GMISEL", "GIRTPS", "GIRMAT", "GIERAS", "GIRCUR", "GICAXM", "GCDBPL", "GICBPE",
                     "GCDAXI", "GICDVI", "GBUCOH", "A8PLVW", "A8CPVW"},
                    [&] {
                        hk::reset();
                        const double a[3] = {1, 0, 0}, b[3] = {0, 0, 1};
                        pattern_plane = pattern(a, b, 7);
                        pick_part();
                        place_at(30, 40);
                        views_before = views().size();
                        planes_before = planes();
                        messages_.clear();
                    },
                    [&](int*) { return step_(); },
                    [&](int r, int, const char*) {
                        EXPECT_EQ(r, 0);
                        EXPECT_EQ(views().size(), views_before);
                        EXPECT_EQ(planes(), planes_before);
                        EXPECT_FALSE(messages_.empty());
                    });
}

class SheetMetalRoad : public viewtest::ViewTest {
protected:
    void TearDown() override {
        hk::reset();
        host::drafting::set_sheet_metal(false, false, 0, 0);
        ViewTest::TearDown();
    }
};

// "New", the sheet-metal kind, the part and the position: the view of the part's flat pattern, on
// the plane the application gives (the model's plane through (1, 2, 3) along X and Z), linked.
TEST_F(SheetMetalRoad, TheScriptMakesTheFlatPatternView) {
    start(viewtest::read_script(std::string(kScriptDir) + "/more_view_kinds.vld"), {});
    const int part = host::model::next_element(*host::model::slot(kModel), 0, host::model::kind::kLine);
    ASSERT_EQ(part, 5) << "the script picks element 5";
    host::drafting::set_sheet_metal(true, true, 1, 0);
    hk::Answer answer;
    answer.ints = {20, 7};
    hk::declare("A8PLVW", hk::key_of({part}), answer);
    hk::declare("A8CPVW", "", hk::Answer{});
    int ier = 0;
    ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0) << ier;
    const auto before = views();
    const std::string script = viewtest::read_script(std::string(kScriptDir) + "/new_sheet_metal_view.dlg");
    host::journal::record(true);
    ASSERT_EQ(hd::play("VIEWGEN", script, "new_sheet_metal_view.dlg", &ier), 0) << host::error_message(ier);
    EXPECT_EQ(host::journal::count("A8CPVW"), 1);
    host::journal::reset();
    const auto after = views();
    ASSERT_EQ(after.size(), before.size() + 1);
    int draft = 0, ws = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
    ASSERT_EQ(girvie(&kModel, &after.back(), &draft, &ws, &filter, &bplane, &set, &scale, &mirror, &angle, origin,
                     frame, &flag, &ier), 0);
    EXPECT_NEAR(origin[0], 30, 1e-12);
    EXPECT_NEAR(origin[1], 40, 1e-12);
    double o[3], u[3], v[3];
    ASSERT_EQ(gcrbpl(&kModel, &bplane, o, u, v, &ier), 0);
    const double want_o[3] = {1, 2, 3}, want_u[3] = {1, 0, 0}, want_v[3] = {0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(o[i], want_o[i], 1e-12) << i;
        EXPECT_NEAR(u[i], want_u[i], 1e-12) << i;
        EXPECT_NEAR(v[i], want_v[i], 1e-12) << i;
    }
    std::string all;
    for (const auto& m : messages_) all += m + "\n";
    EXPECT_EQ(all.find("Error 9"), std::string::npos) << all;
}

}  // namespace
