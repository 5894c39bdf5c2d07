// Views placed anew, the view of a background plane, detail states, plane axes, composite curves
// and the temporary mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <vector>

#include "host/tests/model_fixture.h"

namespace {

namespace err = host::model::err;
namespace hm = host::model;

// Element numbers follow the statements (the master workspace is 1).
constexpr std::string_view kModelHostModelViews = R"(model 10000 1
draft A                                   # 2
bplane 1 2 3 1 0 0 0 1 0                  # 3
view 2 30 5 6 -10 10 20 -20 mirror=1      # 4
draft B                                   # 5
bplane 0 0 5 0 1 0 -1 0 0 state=0         # 6
view 1 0 0 0 -1 1 1 -1 flag=1             # 7
draft A2                                  # 8
view 3 0 0 0 -1 1 1 -1                    # 9 of plane 6, in the current draft
dline 0 0 1 0                             # 10
dline 1 0 1 1                             # 11
element 24:1 i:2,0 i:10,0 i:11,0          # 12
)";

class ViewsTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        put(n_, kModelHostModelViews);
    }
    struct View {
        int draft, ws, filter, bplane, set, mirror, flag;
        double scale, angle, origin[2], window[4];
    };
    View view(int v) {
        View o{};
        int ier = -1;
        EXPECT_EQ(girvie(&n_, &v, &o.draft, &o.ws, &o.filter, &o.bplane, &o.set, &o.scale, &o.mirror,
                         &o.angle, o.origin, o.window, &o.flag, &ier), 0) << ier;
        return o;
    }
    const int n_ = 1;
};

TEST_F(ViewsTest, ViewValuesComeInTheOrderTheExportReadsThem) {
    const View v = view(4);
    EXPECT_EQ(std::vector<int>({v.draft, v.ws, v.filter, v.bplane, v.set, v.mirror, v.flag}),
              std::vector<int>({2, 1, 0, 3, 0, 1, 0}));
    EXPECT_EQ(std::vector<double>({v.scale, v.angle, v.origin[0], v.origin[1]}), std::vector<double>({2, 30, 5, 6}));
    EXPECT_EQ(std::vector<double>(v.window, v.window + 4), std::vector<double>({-10, 10, 20, -20}));
    // The window of the view as limits: ymax comes third in the view, ymin fourth.
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    int ier = -1;
    const int id = 4;
    ASSERT_EQ(girvif(&n_, &id, &xmin, &xmax, &ymin, &ymax, &ier), 0);
    EXPECT_EQ(std::vector<double>({xmin, xmax, ymin, ymax}), std::vector<double>({-10, 10, -20, 20}));
}

TEST_F(ViewsTest, ViewPlacedAnewGivesBackWhatWasSet) {
    // The values a view gives, from the scale on, set it again unchanged; new values replace them.
    View v = view(4);
    int ier = -1;
    const int id = 4;
    const double origin[2] = {7.5, -2.25}, window[4] = {-1, 3, 4, -5};
    const double scale = 0.5, angle = -45;
    const int mirror = 0, flag = 1;
    ASSERT_EQ(gicdvi(&n_, &id, &scale, &mirror, &angle, origin, window, &flag, &ier), 0);
    v = view(4);
    EXPECT_EQ(std::vector<double>({v.scale, v.angle, v.origin[0], v.origin[1], v.window[0], v.window[1],
                                   v.window[2], v.window[3]}),
              std::vector<double>({0.5, -45, 7.5, -2.25, -1, 3, 4, -5}));
    EXPECT_EQ(v.mirror, 0);
    EXPECT_EQ(v.flag, 1);
    EXPECT_EQ(v.bplane, 3);
    // Refused values leave the view as it was.
    const auto before = hm::slot(n_)->data;
    const double zero = 0.0, nan = std::nan("");
    EXPECT_EQ(gicdvi(&n_, &id, &zero, &mirror, &angle, origin, window, &flag, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    const double bad_window[4] = {0, nan, 0, 0};
    EXPECT_EQ(gicdvi(&n_, &id, &scale, &mirror, &angle, origin, bad_window, &flag, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    const int plane = 3;
    EXPECT_EQ(gicdvi(&n_, &plane, &scale, &mirror, &angle, origin, window, &flag, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    EXPECT_EQ(hm::slot(n_)->data, before);
}

TEST_F(ViewsTest, ViewOfABackgroundPlanePrefersTheCurrentDraft) {
    int ier = -1, v = 0;
    const int zero = 0, plane3 = 3, plane6 = 6, line = 10;
    ASSERT_EQ(gidvie(&n_, &plane6, &zero, &v, &ier), 0);
    EXPECT_EQ(v, 9);  // draft A2 is current
    ASSERT_EQ(gidvie(&n_, &plane3, &zero, &v, &ier), 0);
    EXPECT_EQ(v, 4);  // only draft A shows it
    EXPECT_EQ(gidvie(&n_, &line, &zero, &v, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    // A plane no view shows.
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    const int one = 1;
    int p = 0, pv = 0, out = 0;
    ASSERT_EQ(gcdbpl(&n_, o, x, y, &one, &p, &pv, &out, &ier), 0);
    ASSERT_NE(pv, 0);
    gieras(&n_, &pv, &ier);
    EXPECT_EQ(gidvie(&n_, &p, &zero, &v, &ier), 1);
    EXPECT_EQ(ier, err::kNoSuchElement);
}

TEST_F(ViewsTest, DetailWordsOfAViewReadBackThroughItsPlane) {
    int ier = -1;
    const int view7 = 7, view9 = 9, one = 1, two = 2, zero = 0, plane6 = 6;
    const auto words = [&](int view) {
        std::array<int, 3> w{-1, -1, -1};
        EXPECT_EQ(girdtl(&n_, &view, w.data(), &ier), 0);
        return w;
    };
    EXPECT_EQ(words(view7), (std::array<int, 3>{0, 0, 2}));
    // Views 7 and 9 share plane 6; a second word of 1 is a shown frame.
    ASSERT_EQ(gicdtl(&n_, &view7, &one, &one, &ier), 0);
    EXPECT_EQ(words(view9), (std::array<int, 3>{1, 1, 1}));
    ASSERT_EQ(gicdtl(&n_, &view7, &zero, &two, &ier), 0);
    EXPECT_EQ(words(view7), (std::array<int, 3>{0, 2, 2}));
    std::array<int, 3> w{};
    EXPECT_EQ(girdtl(&n_, &plane6, w.data(), &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
}

// The frame display state is kept per view and handed back; writing the detail words drops it.
TEST_F(ViewsTest, FrameDisplayStateIsKeptPerViewUntilTheDetailWordsAreWritten) {
    int ier = -1;
    const int view7 = 7, view9 = 9, one = 1, zero = 0;
    const auto third = [&](int view) {
        std::array<int, 3> w{};
        EXPECT_EQ(girdtl(&n_, &view, w.data(), &ier), 0);
        return w[2];
    };
    ASSERT_EQ(gicdtl(&n_, &view7, &zero, &one, &ier), 0);
    int state = 0;
    ASSERT_EQ(gicdts(&n_, &view7, &state, &ier), 0);
    EXPECT_EQ(state, 0);  // none kept before
    EXPECT_EQ(third(view7), 2);
    EXPECT_EQ(third(view9), 1);  // the other view of the plane follows its words
    state = 1;
    ASSERT_EQ(gicdts(&n_, &view7, &state, &ier), 0);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(third(view7), 1);
    state = 7;
    EXPECT_EQ(gicdts(&n_, &view7, &state, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    EXPECT_EQ(third(view7), 1);
    ASSERT_EQ(gicdtl(&n_, &view7, &zero, &zero, &ier), 0);
    EXPECT_EQ(third(view7), 2);
    state = 1;
    ASSERT_EQ(gicdts(&n_, &view7, &state, &ier), 0);
    EXPECT_EQ(state, 0);
}

// The views of a plane in a draft; callers ask with the current draft first, then with 0.
TEST_F(ViewsTest, ViewWalkGoesOverThePlanesAndDraftsAsked) {
    struct Case {
        int plane, draft;
        std::vector<int> views;
    } const cases[] = {
        {3, 2, {4}},     {6, 5, {7}},       {6, 8, {9}},  {6, 0, {7, 9}},
        {0, 0, {4, 7, 9}}, {0, 5, {7}},     {3, 5, {}},   {6, 2, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        int at = 0, end = 0, ier = -1;
        while (gisvi1(&n_, &c.plane, &c.draft, &at, &at, &end, &ier) == 0 && !end) got.push_back(at);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(end, 1);
        EXPECT_EQ(at, 0);
        EXPECT_EQ(got, c.views) << "plane " << c.plane << " draft " << c.draft;
    }
    // Starting after a view gives the ones that follow it only.
    const int plane6 = 6, any = 0, after = 7;
    int view = -1, end = -1, ier = -1;
    ASSERT_EQ(gisvi1(&n_, &plane6, &any, &after, &view, &end, &ier), 0);
    EXPECT_EQ(view, 9);
    EXPECT_EQ(end, 0);
}

TEST_F(ViewsTest, RestoredViewIsCurrentAgain) {
    int ier = -1, ws = 0, master = 0, draft = 0, vref = 0, cur = 0, layer = 0;
    const int v4 = 4, v7 = 7, plane = 3;
    ASSERT_EQ(gicvie(&n_, &v7, &ier), 0);
    ASSERT_EQ(givras(&n_, &v4, &ier), 0);
    ASSERT_EQ(gircur(&n_, &ws, &master, &draft, &vref, &cur, &layer, &ier), 0);
    EXPECT_EQ(cur, 4);
    EXPECT_EQ(givras(&n_, &plane, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    ASSERT_EQ(gircur(&n_, &ws, &master, &draft, &vref, &cur, &layer, &ier), 0);
    EXPECT_EQ(cur, 4);
}

TEST_F(ViewsTest, AxesOfABackgroundPlane) {
    int ier = -1;
    const int plane = 6, view = 7;
    std::array<double, 3> o{}, u{}, v{};
    ASSERT_EQ(gcrbpl(&n_, &plane, o.data(), u.data(), v.data(), &ier), 0);
    EXPECT_EQ(o, (std::array<double, 3>{0, 0, 5}));
    EXPECT_EQ(u, (std::array<double, 3>{0, 1, 0}));
    EXPECT_EQ(v, (std::array<double, 3>{-1, 0, 0}));
    o = {9, 9, 9};
    EXPECT_EQ(gcrbpl(&n_, &view, o.data(), u.data(), v.data(), &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    EXPECT_EQ(o, (std::array<double, 3>{9, 9, 9}));
}

TEST_F(ViewsTest, CompositeCurveGivesItsMembersInOrder) {
    int ier = -1, count = -1;
    const int cc = 12, line = 10;
    ASSERT_EQ(gsntcc(&n_, &cc, &count, &ier), 0);
    EXPECT_EQ(count, 2);
    std::array<int, 3> members{-1, -1, -1};
    ASSERT_EQ(gsctcc(&n_, &cc, &count, members.data(), &ier), 0);
    EXPECT_EQ(members, (std::array<int, 3>{10, 11, -1}));
    const int one = 1;
    members = {-1, -1, -1};
    ASSERT_EQ(gsctcc(&n_, &cc, &one, members.data(), &ier), 0);  // no more than asked for
    EXPECT_EQ(members, (std::array<int, 3>{10, -1, -1}));
    EXPECT_EQ(gsntcc(&n_, &line, &count, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    // A count beyond the member words cannot come in through a description or a file.
    std::string why;
    EXPECT_EQ(hm::build("dpoint 0 0\nelement 24:1 i:3,0 i:10,0\n", &why), nullptr);
    EXPECT_EQ(why, "line 2: members outside its record");
    EXPECT_EQ(hm::build("element 24:1\n", &why), nullptr);
}

TEST_F(ViewsTest, ElementsMadeInTemporaryModeAreMarked) {
    int ier = -1, e1 = 0, e2 = 0, e3 = 0;
    const int on = 1, off = 0, bad = 2;
    const double p[2] = {1, 1};
    ASSERT_EQ(gidpt(&n_, p, &e1, &ier), 0);
    ASSERT_EQ(gictmm(&on, &ier), 0);
    ASSERT_EQ(gidpt(&n_, p, &e2, &ier), 0);
    ASSERT_EQ(gictmm(&off, &ier), 0);
    ASSERT_EQ(gidpt(&n_, p, &e3, &ier), 0);
    const hm::Model& m = *hm::slot(n_);
    const auto temporary = [&m](int e) { return (hm::header(hm::record(m, e)).state & hm::kTemporary) != 0; };
    EXPECT_EQ(std::vector<bool>({temporary(e1), temporary(e2), temporary(e3)}), std::vector<bool>({false, true, false}));
    EXPECT_EQ(gictmm(&bad, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    hm::clear_all();
    EXPECT_EQ(gictmm(&on, &ier), 1);
    EXPECT_EQ(ier, err::kBadSlot);
}

}  // namespace

namespace {

TEST_F(ModelTest, AnnotationTypeAndDimensionSetMembers) {
    put(1, "bplane 0 0 0 1 0 0 0 1 0\n"           // 2
           "element 98:1 i:9,0\n"                  // 3 a text
           "element 98:2 i:15,0\n"                 // 4 a dimension
           "element 98:2 i:3,0\n"                  // 5
           "element 98:3 i:0,0 i:2,0 i:5,0 i:4,0\n");  // 6 a set of 5 and 4
    const int n = 1, text = 3, set = 6, plane = 2;
    int ier = -1, type = 0;
    ASSERT_EQ(gyratp(&n, &text, &type, &ier), 0);
    EXPECT_EQ(type, 9);
    EXPECT_EQ(gyratp(&n, &plane, &type, &ier), 1);
    EXPECT_EQ(ier, host::model::err::kWrongKind);
    std::vector<int> members;
    int at = 0, end = 0;
    while (gyssee(&n, &set, &at, &end, &ier) == 0 && !end) members.push_back(at);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(members, (std::vector<int>{5, 4}));
    at = 3;  // not a member
    EXPECT_EQ(gyssee(&n, &set, &at, &end, &ier), 1);
    EXPECT_EQ(ier, host::model::err::kNoSuchElement);
    EXPECT_EQ(gyssee(&n, &text, &at, &end, &ier), 1);
    EXPECT_EQ(ier, host::model::err::kWrongKind);
    // A set whose walk would not end, or whose count runs past its record, is refused.
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"element 98:3 i:0,0 i:2,0 i:5,0 i:5,0\n", "a member listed twice or none"},
        {"element 98:3 i:0,0 i:3,0 i:5,0 i:4,0\n", "members outside its record"},
        {"element 98:3 i:0,0 i:-1,0\n", "members outside its record"},
        {"element 98:3 i:0,0\n", "members outside its record"},
        {"element 98:1\n", "data block too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        EXPECT_EQ(host::model::build(c.text, &why), nullptr);
        EXPECT_EQ(why, std::string("line 1: ") + c.why);  // the statement's own line
    }
}

// Walking a dimension set takes a step per member: a set walked to its end while another set's
// walk runs beside it takes time in proportion to its members, where a walk that looks for each
// member from the front would take their square (minutes at 300,000). The processor time of a
// set four times as large is compared with that of the small one: a step per member gives about
// 4, the looking 16.
TEST_F(ModelTest, DimensionSetWalkIsLinear) {
    const auto walk = [](int count) {
        auto m = hm::make_model(10000, 1);
        std::vector<hm::Word> big(2 + count), small(2 + 2);
        hm::set32(big[0], 0, 1);
        hm::set32(big[1], 0, count);
        for (int i = 0; i < count; ++i) hm::set32(big[2 + static_cast<std::size_t>(i)], 0, 1000000 - i);
        hm::set32(small[0], 0, 1);
        hm::set32(small[1], 0, 2);
        hm::set32(small[2], 0, 7);
        hm::set32(small[3], 0, 8);
        int set = 0, other = 0;
        EXPECT_EQ(hm::add_element(*m, hm::kind::kAnnotation, hm::kind::kDimensionSetForm, big, &set), 0);
        EXPECT_EQ(hm::add_element(*m, hm::kind::kAnnotation, hm::kind::kDimensionSetForm, small, &other), 0);
        hm::put(1, std::move(m));
        const int n = 1;
        int ier = -1, at = 0, end = 0, seen = 0, other_at = 0, other_end = 0, out_of_order = 0;
        std::vector<int> others;
        const std::clock_t start = std::clock();
        // Counted, so that a walk that never ends fails rather than hangs.
        while (seen <= count && gyssee(&n, &set, &at, &end, &ier) == 0 && !end) {
            out_of_order += at != 1000000 - seen;
            ++seen;
            if (seen % (count / 3) == 1 && !other_end && gyssee(&n, &other, &other_at, &other_end, &ier) == 0 &&
                !other_end)
                others.push_back(other_at);
        }
        const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
        SCOPED_TRACE(count);
        EXPECT_EQ(out_of_order, 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(seen, count);
        EXPECT_EQ(others, (std::vector<int>{7, 8}));
        // A member asked for out of the walk's order is still found.
        at = 1000000 - 5;
        EXPECT_EQ(gyssee(&n, &set, &at, &end, &ier), 0);
        EXPECT_EQ(at, 1000000 - 6);
        at = 1000000 - count + 1;  // the last
        EXPECT_EQ(gyssee(&n, &set, &at, &end, &ier), 0);
        EXPECT_EQ(end, 1);
        EXPECT_EQ(at, 0);
        return seconds;
    };
    walk(18750);  // warms the allocator and the caches
    const double small = walk(75000), large = walk(300000);
    EXPECT_LT(large, 8.0 * std::max(small, 1e-2)) << small << " s for 75,000 members, " << large << " s for 300,000";
}

// The members of a dimension set are reached through the set: the walks of a plane and of a
// geometric set give the set and pass its members by, so that each is met once.
TEST_F(ModelTest, DimensionSetMembersAreNotWalkedBesideTheirSet) {
    put(1, "set G\n"                                   // 2
           "bplane 0 0 0 1 0 0 0 1 0\n"                // 3, in G
           "element 98:1 i:9,0\n"                      // 4 a text
           "element 98:2 i:1,0\n"                      // 5
           "element 98:2 i:1,0\n"                      // 6
           "element 98:3 i:0,0 i:2,0 i:6,0 i:5,0\n"    // 7 the set of 6 and 5
           "element 98:2 i:1,0\n");                    // 8 a dimension of its own
    const int n = 1, plane = 3, geometric = 2;
    const auto walked = [&](auto step) {
        std::vector<int> got;
        int at = 0, end = 0, ier = -1;
        while (step(&at, &end, &ier) == 0 && !end) got.push_back(at);
        EXPECT_EQ(ier, 0);
        return got;
    };
    const std::vector<int> want{4, 7, 8};
    EXPECT_EQ(walked([&](int* a, int* e, int* i) { return giselb(&n, &plane, a, e, i); }), want);
    EXPECT_EQ(walked([&](int* a, int* e, int* i) { return gisels(&n, &geometric, a, e, i); }),
              want);
}

// Passing members by costs a look-up per element: a plane of dimensions, all but one in one set,
// is walked in a step per element, where looking for each in the set's list would take their
// square (minutes at 200,000). The processor time of a plane four times as large is compared with
// that of the small one: a look-up per element gives about 4, the looking 16.
TEST_F(ModelTest, PlaneWalkPastALargeDimensionSetIsLinear) {
    const auto walk = [](int count) {
        auto m = hm::make_model(10000, 1, true);
        std::vector<hm::Word> plane(hm::kBplaneWords);
        hm::set_real(plane[3], 1);
        hm::set_real(plane[7], 1);
        int bp = 0;
        EXPECT_EQ(hm::add_element(*m, hm::kind::kPlane, hm::kind::kBplaneForm, plane, &bp), 0);
        m->set_g(hm::ges::kBplane, bp);
        std::vector<hm::Word> dim(1), set(2 + count);
        hm::set32(dim[0], 0, 1);
        hm::set32(set[0], 0, 1);
        hm::set32(set[1], 0, count);
        std::vector<int> dims(count + 1);
        for (int& d : dims) EXPECT_EQ(hm::add_element(*m, hm::kind::kAnnotation, 2, dim, &d), 0);
        // Listed last first, as a walk from the front would find them last.
        for (int i = 0; i < count; ++i)
            hm::set32(set[2 + static_cast<std::size_t>(i)], 0, dims[count - 1 - i]);
        int s = 0;
        EXPECT_EQ(hm::add_element(*m, hm::kind::kAnnotation, hm::kind::kDimensionSetForm, set, &s), 0);
        hm::put(1, std::move(m));
        const int n = 1;
        int at = 0, end = 0, ier = -1;
        std::vector<int> got;
        const std::clock_t start = std::clock();
        while (got.size() <= dims.size() && giselb(&n, &bp, &at, &end, &ier) == 0 && !end) got.push_back(at);
        const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
        SCOPED_TRACE(count);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(got, (std::vector<int>{dims[count], s}));
        return seconds;
    };
    walk(12500);  // warms the allocator and the caches
    const double small = walk(50000), large = walk(200000);
    EXPECT_LT(large, 8.0 * std::max(small, 1e-2)) << small << " s for 50,000 dimensions, " << large << " s for 200,000";
}

}  // namespace
