// The link drawn from a face picked for a detail view to the centre of the profile being
// defined, its elements kept on the profile stack.
#include <algorithm>
#include <array>
#include <vector>

#include "host/endian.h"

#include "host/lists/handle_lists.h"
#include "host/model/skins.h"
#include "host/model/solid_topology.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
namespace hd = host::dialogue;
namespace hm = host::model;

class FaceLink : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n", {"FSUR_DR1", "PROF_PIL", "PROF_LST"});
        int ier = 0;
        view_ = views().at(0);
        ASSERT_EQ(gicvie(&kModel, &view_, &ier), 0);
    }
    void TearDown() override {
        if (has("PROF_PIL")) {
            int stack = get("PROF_PIL"), ier = 0;
            gusend(&stack, &ier);
        }
        ViewTest::TearDown();
    }
    static void profile(const std::vector<std::array<double, 2>>& points) {
        hd::Field* f = hd::fields().by_key("PROF_LST");
        f->values.clear();
        for (const auto& p : points) {
            int e = 0, ier = 0;
            EXPECT_EQ(gidpt(&kModel, p.data(), &e, &ier), 0);
            f->values.push_back(hd::Value{hd::kInteger, e, 0, ""});
        }
        f->pointer = points.empty() ? 0 : 1;
    }
    static int face_of_kind(int kind) {
        int e = 0;
        const hm::SolidTopology t{hm::kFaceForm, kind, 0, 0, {}};
        EXPECT_EQ(hm::make_solid_topology(*hm::slot(kModel), t, &e), 0);
        return e;
    }
    static std::vector<int> stacked() {
        std::vector<int> out;
        if (!has("PROF_PIL")) return out;
        int stack = get("PROF_PIL"), size = 0, count = 0, ier = 0;
        EXPECT_EQ(gusinf(&stack, &size, &count, &ier), 0);
        for (int i = 1; i <= count; ++i) {
            int e = 0;
            host::read_handle(stack, i, &e, &ier);
            out.push_back(e);
        }
        return out;
    }
    static int type_of(int e) {
        int type = 0, form = 0, ier = 0;
        EXPECT_EQ(girtps(&kModel, &e, &type, &form, &ier), 0);
        return type;
    }
    static std::array<double, 2> xy(int e) {
        double p[2] = {};
        int ier = 0;
        const int two = 2;
        unsigned char w[16];
        EXPECT_EQ(girmat(&kModel, &e, &two, w, &ier), 0);
        p[0] = host::load_be_f64(w);
        p[1] = host::load_be_f64(w + 8);
        return {p[0], p[1]};
    }
    int view_ = 0;
};

TEST_F(FaceLink, TheFaceKindChoosesTheLink) {
    const struct {
        int kind;
        std::vector<int> types;  // of the elements stacked: the projected point, the centre, the link
    } cases[] = {{30, {80, 80, 100}}, {20, {80, 80, 100}}, {10, {80, 80, 81}}, {40, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        hd::fields().by_key("PROF_PIL")->values.clear();
        messages_.clear();
        profile({{30, 40}, {50, 60}});
        select_element("FSUR_DR1", face_of_kind(c.kind));
        ASSERT_EQ(viewtest::step_address<int (*)()>("A1TSLK")(), 0);
        std::vector<int> types;
        const std::vector<int> kept = stacked();
        for (int e : kept) types.push_back(type_of(e));
        EXPECT_EQ(types, c.types);
        // The centre of two points is their midpoint.
        if (kept.size() > 1) {
            EXPECT_EQ(xy(kept[1]), (std::array<double, 2>{40, 50}));
        }
        EXPECT_TRUE(messages_.empty()) << messages_.front();
        int stack = get("PROF_PIL"), ier = 0;
        gusend(&stack, &ier);
    }
}

TEST_F(FaceLink, ThreePointsAreAveragedAndAnExistingStackIsUsed) {
    int stack = 0, ier = 0;
    const int size = 4;
    ASSERT_EQ(gusini(&size, &stack, &ier), 0);
    put("PROF_PIL", stack);
    profile({{0, 0}, {30, 0}, {0, 30}});
    select_element("FSUR_DR1", face_of_kind(20));
    ASSERT_EQ(viewtest::step_address<int (*)()>("A1TSLK")(), 0);
    EXPECT_EQ(get("PROF_PIL"), stack);
    const std::vector<int> kept = stacked();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(xy(kept[1]), (std::array<double, 2>{10, 10}));
    // The profile list keeps its position.
    EXPECT_EQ(hd::fields().by_key("PROF_LST")->pointer, 1);
}

TEST_F(FaceLink, AFailureLeavesWhatWasMadeOnTheStack) {
    profile({{30, 40}, {50, 60}});
    const int face = face_of_kind(30);
    std::vector<int> before;
    viewtest::sweep(
        {"GIRTOL", "GMISEL", "A1IICL", "GUSINI", "GIWPT", "GDO2PT", "GIDPT", "GICBLI", "GCDTVE", "GUSPUS"},
        [&] {
            messages_.clear();
            if (has("PROF_PIL")) {
                int s = get("PROF_PIL"), e = 0;
                gusend(&s, &e);
            }
            hd::fields().by_key("PROF_PIL")->values.clear();
            select_element("FSUR_DR1", face);
            before.clear();
            const auto& m = *hm::slot(kModel);
            for (int e = hm::next_element(m, 0, 0); e; e = hm::next_element(m, e, 0)) before.push_back(e);
        },
        [&](int*) { return viewtest::step_address<int (*)()>("A1TSLK")(); },
        [&](int r, int, const char*) {
            EXPECT_EQ(r, 0);
            ASSERT_FALSE(messages_.empty());
            EXPECT_NE(messages_.front().find("Error 9708 "), std::string::npos) << messages_.front();
            // Every element the step made is on the stack or gone: none is left unowned.
            const auto& m = *hm::slot(kModel);
            const std::vector<int> kept = stacked();
            for (int e = hm::next_element(m, 0, 0); e; e = hm::next_element(m, e, 0)) {
                if (std::find(before.begin(), before.end(), e) != before.end()) continue;
                EXPECT_NE(std::find(kept.begin(), kept.end(), e), kept.end()) << e << " of type " << type_of(e);
            }
        });
}

// A face whose reference falls on the profile's centre: no line can join the two points, which
// then show the link alone, with nothing reported.
TEST_F(FaceLink, APointOnTheCentreIsLinkedByTheTwoPointsAlone) {
    profile({{30, 40}, {50, 60}});
    select_element("FSUR_DR1", face_of_kind(10));
    ASSERT_EQ(viewtest::step_address<int (*)()>("A1TSLK")(), 0);
    const std::vector<int> first = stacked();
    ASSERT_EQ(first.size(), 3u);
    const std::array<double, 2> p = xy(first[0]);
    int stack = get("PROF_PIL"), ier = 0;
    gusend(&stack, &ier);
    hd::fields().by_key("PROF_PIL")->values.clear();
    messages_.clear();
    profile({{p[0] - 10, p[1]}, {p[0] + 10, p[1]}});
    ASSERT_EQ(viewtest::step_address<int (*)()>("A1TSLK")(), 0);
    std::vector<int> types;
    for (int e : stacked()) types.push_back(type_of(e));
    EXPECT_EQ(types, (std::vector<int>{80, 80}));
    EXPECT_TRUE(messages_.empty()) << messages_.front();
}

// The temporary space point that would not be erased takes the projected point with it: no draft
// point of the link is left off the stack, where the profile's clean-up would never find it.
TEST_F(FaceLink, APointThatCannotBeErasedLeavesNoDraftPointBehind) {
    for (int kind : {30, 10}) {
        SCOPED_TRACE(kind);
        messages_.clear();
        hd::fields().by_key("PROF_PIL")->values.clear();
        profile({{30, 40}, {50, 60}});
        select_element("FSUR_DR1", face_of_kind(kind));
        std::vector<int> before;
        const auto& m = *hm::slot(kModel);
        for (int e = hm::next_element(m, 0, 0); e; e = hm::next_element(m, e, 0)) before.push_back(e);
        host::journal::reset();
        host::journal::fail("GIERAS", 9708, 1);
        EXPECT_EQ(viewtest::step_address<int (*)()>("A1TSLK")(), 0);
        host::journal::reset();
        guerjo();
        ASSERT_FALSE(messages_.empty());
        EXPECT_NE(messages_.front().find("Error 9708 "), std::string::npos) << messages_.front();
        const std::vector<int> kept = stacked();
        for (int e = hm::next_element(m, 0, 0); e; e = hm::next_element(m, e, 0)) {
            if (std::find(before.begin(), before.end(), e) != before.end() || type_of(e) != 80) continue;
            EXPECT_NE(std::find(kept.begin(), kept.end(), e), kept.end()) << e;
        }
        if (has("PROF_PIL")) {
            int stack = get("PROF_PIL"), ier = 0;
            gusend(&stack, &ier);
        }
    }
}

// A link drawn to a profile of one point is taken back with the profile's display when the
// dialogue is left, and the face is no longer highlighted; a link to a longer profile stays.
TEST_F(FaceLink, ALinkToAOnePointProfileIsTakenBack) {
    for (const auto& points : {std::vector<std::array<double, 2>>{{30, 40}},
                               std::vector<std::array<double, 2>>{{30, 40}, {50, 60}}}) {
        SCOPED_TRACE(testing::Message() << points.size() << " points");
        hd::fields().by_key("PROF_PIL")->values.clear();
        profile(points);
        const int face = face_of_kind(20);
        select_element("FSUR_DR1", face);
        ASSERT_EQ(viewtest::step_address<int (*)()>("A1TSLK")(), 0);
        const std::vector<int> link = stacked();
        ASSERT_EQ(link.size(), 3u);
        ASSERT_TRUE(hm::highlighted(*hm::slot(kModel), face));
        EXPECT_EQ(viewtest::step_address<int (*)()>("A1TNLK")(), 0);
        const bool kept = points.size() != 1;
        for (int e : link) EXPECT_EQ(hm::record(*hm::slot(kModel), e) != nullptr, kept) << e;
        EXPECT_EQ(stacked().size(), kept ? 3u : 0u);
        EXPECT_EQ(hm::highlighted(*hm::slot(kModel), face), kept);
        EXPECT_EQ(hd::fields().by_key("PROF_LST")->values.size(), points.size());
        EXPECT_TRUE(messages_.empty()) << messages_.front();
        int stack = get("PROF_PIL"), ier = 0;
        gusend(&stack, &ier);
    }
}

}  // namespace
