// The view of a sheet-metal part in the plane of its flat pattern, the unfolding answered by
// declared results: the view on the pattern's plane at the position picked and linked to the
// part, the isometric axes for a pattern facing the isometric direction, and no view without a
// part or a pattern.
#include <cmath>
#include <string>

#include "host/kernel/declared.h"
#include "host/model/internal.h"
#include "view_test_fixture.h"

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
        {"an isometric pattern", {r, -r, 0}, {-s, -s, 2 * s}, {-1, 1, 0}, {-1, -1, 2}},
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
        EXPECT_TRUE(said("Error 21022 "));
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

}  // namespace
