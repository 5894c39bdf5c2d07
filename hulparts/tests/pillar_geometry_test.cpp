// The geometry of a pillar rebuilt from its record: end points moved off the supports by the
// doublers, doublers updated or made, the orientation, the cuts at doubler planes and support
// faces; and the update of a pillar from its record through its geometry to its connections.
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/kernel/frame_transforms.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "pillar_fixture.h"

namespace pillar_geometry_test {

namespace ship = host::ship;
namespace objects = host::objects;

const host::Bound<int(const int*, const int*, int*, int*, int*, int*)> sh2xrup2{"HULPARTS", "SH2XRUP2"};
const host::Bound<int(const int*, const int*, const int*, const int*, int*, int*)> sh2rgpi{"HULPARTS", "SH2RGPI"};
const host::Bound<int(const int*, const int*, int*, int*, int*)> sh2upil{"HULPARTS", "SH2UPIL"};

constexpr double kTight = 1e-9;

class PillarGeometry : public hulparts_test::PillarFixture {
protected:
    void TearDown() override {
        int e = 0;
        hulparts_test::free_held(&stack_);
        if (pile_) gusend(&pile_, &e);
        pile_ = stack_ = 0;
        host::kernel::reset();
        PillarFixture::TearDown();
    }
    // The ship with the pillar's ends on the decks: the upper deck's normal tilted by an angle
    // (degrees) about the y axis, the faces of both decks and the distances to them.
    void ship_with_ends(bool doubler1, bool doubler2, double tilt = 0) {
        build(doubler1, doubler2);
        const double s = std::sin(tilt * M_PI / 180), c = std::cos(tilt * M_PI / 180);
        ship::set_end_axes(kModel, {1, 0, 0, 0, 1, 0, s, 0, c, 0, 0, 3000}, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
        ship::set_support_face(kModel, upper, 0, {0, 0, 3000}, {0, 0, 1});
        ship::set_support_face(kModel, upper, 1, {0, 0, 2990}, {0, 0, -1});
        ship::set_support_face(kModel, lower, 0, {0, 0, 0}, {0, 0, 1});
        ship::set_support_face(kModel, lower, 1, {0, 0, -10}, {0, 0, -1});
        ship::set_geometry_word(kModel, pillar, 777);
        declare_distances();
        objects::checkpoint();
        int count = 0, ier = 0;
        ASSERT_EQ(sh2xrup2(&kModel, &pillar, &pile_, &stack_, &count, &ier), 0);
    }
    // The distances to the lower deck's faces from end 1, then to the upper deck's from end 2.
    static void declare_distances() {
        host::kernel::reset();
        for (double d : {2985.0, 2995.0, 2980.0, 2970.0}) {
            host::kernel::Answer a;
            a.creates = {{1, 1, std::vector<std::int32_t>(6, 0)}, {1, 1, std::vector<std::int32_t>(6, 0)}};
            a.reals = {d};
            host::kernel::declare("GSOIPP", "", a);
        }
    }
    struct Rebuilt {
        int result = -1, ier = -1;
        std::array<int, 2> doublers{-1, -1};
    };
    Rebuilt rebuild() {
        Rebuilt r;
        r.result = sh2rgpi(&kModel, &pillar, &pile_, &stack_, r.doublers.data(), &r.ier);
        return r;
    }
    // The end points of a member's trace: end 1 (k 0) or end 2 (k 1).
    static ship::Point3 end_point(int member, int k) {
        double p[2][3];
        int ier = 0;
        const int one = 1, zero = 0;
        gwrpts(&kModel, &member, &one, &zero, p[0], p[1], &ier);
        return {p[k][0], p[k][1], p[k][2]};
    }
    static ship::Point3 start_of(int member) { return end_point(member, 0); }
    static ship::Point3 end_of(int member) { return end_point(member, 1); }
    static void expect_near(const ship::Point3& got, const ship::Point3& want) {
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[static_cast<std::size_t>(i)], want[static_cast<std::size_t>(i)], kTight) << i;
    }
    int pile_ = 0, stack_ = 0;
};

TEST_F(PillarGeometry, TheEndsMoveOffTheSupportsByTheDoublersAndTheRestIsCutAtTheFaces) {
    struct Case {
        const char* name;
        bool doubler1, doubler2;
        ship::Point3 start, end;
        std::vector<std::pair<int, double>> limits;  // index and the height of the face's plane
    };
    const std::vector<Case> cases = {
        {"no doubler", false, false, {0, 0, 3000}, {0, 0, 0}, {{2, 2990}, {1, 0}}},
        {"a doubler at end 2", false, true, {0, 0, 3000}, {0, 0, 20}, {{2, 2990}}},
        {"doublers at both ends", true, true, {0, 0, 2985}, {0, 0, 20}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ship_with_ends(c.doubler1, c.doubler2);
        const hulparts_test::PillarEnds ends = hulparts_test::pillar_ends();
        const int elements = live_elements();
        const std::size_t lists = host::live_lists();
        const Rebuilt r = rebuild();
        ASSERT_EQ(r.result, 0) << r.ier;
        EXPECT_EQ(r.doublers, (std::array<int, 2>{ends.doubler[0], ends.doubler[1]}));
        expect_near(start_of(pillar), c.start);
        expect_near(end_of(pillar), c.end);
        const ship::PillarPlacement placed = ship::placement(kModel, pillar);
        EXPECT_EQ(placed.catalog, "EURO");
        EXPECT_EQ(placed.index, "IDX-200");
        EXPECT_EQ(placed.name, "HE200A");
        // Orientation R, then Q, from the end 1 axes and the pillar's axis straight down.
        const std::array<double, 6> rq{0, 1, 0, 1, 0, 0};
        for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(placed.numbers[i], rq[i], kTight) << i;
        const auto& limits = ship::limits_made();
        ASSERT_EQ(limits.size(), c.limits.size());
        for (std::size_t i = 0; i < limits.size(); ++i) {
            EXPECT_EQ(limits[i].geometry, 777);
            EXPECT_EQ(limits[i].index, c.limits[i].first);
            EXPECT_NEAR(limits[i].origin[2], c.limits[i].second, kTight);
        }
        // Updated in place, each with the sign its end's normal gives and its axis at the end point.
        const auto& made = ship::doublers_made();
        for (const auto& d : made) {
            EXPECT_FALSE(d.created);
            const bool top = d.doubler == ends.doubler[0];
            EXPECT_EQ(d.thickness, top ? 15.0 : 20.0);
            EXPECT_EQ(d.sign, top ? 1.0 : -1.0);
            EXPECT_EQ(d.catalog, "DBLCAT");
            expect_near(d.origin, top ? c.start : c.end);
        }
        EXPECT_EQ(made.size(), std::size_t(c.doubler1) + std::size_t(c.doubler2));
        EXPECT_EQ(live_elements(), elements);
        EXPECT_EQ(host::live_lists(), lists);
        int transformation = -1, extra = 0, ier = 0;
        girctr(&kModel, &transformation, &extra, &ier);
        EXPECT_EQ(transformation, 0);
        TearDown();
        SetUp();
    }
}

TEST_F(PillarGeometry, AnObliqueEndReachesTheDoublerFurtherAndIsCutAtItsPlane) {
    struct Case {
        const char* name;
        bool refuse_first;
        int index;
    };
    for (const Case& c : {Case{"the first index taken", false, 2}, Case{"the first index refused", true, 1}}) {
        SCOPED_TRACE(c.name);
        ship_with_ends(true, false, 60);
        // A doubler 20 thick at end 1.
        {
            const int entry = 1, key = 25, index = 1, field = 27;
            const double twenty = 20;
            int ier = 0;
            static const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*,
                                         const void*, int*)>
                j70xmaf{"HULPARTS", "J70XMAF"};
            ASSERT_EQ(j70xmaf(&pile_, &stack_, &entry, &key, &index, &field, &twenty, &ier), 0);
        }
        if (c.refuse_first) ship::refuse_limit(2, 7158);
        const Rebuilt r = rebuild();
        ASSERT_EQ(r.result, 0) << r.ier;
        // |A . C1| = 0.5: the end point moves twice the thickness along the axis.
        expect_near(start_of(pillar), {0, 0, 2960});
        const auto& limits = ship::limits_made();
        ASSERT_GE(limits.size(), 1u);
        EXPECT_EQ(limits[0].index, c.index);
        expect_near(limits[0].origin, {0, 0, 2960});
        const double s = std::sin(M_PI / 3);
        expect_near(limits[0].normal, {-s, 0, -0.5});
        TearDown();
        SetUp();
    }
}

TEST_F(PillarGeometry, AMissingDoublerIsMadeAndNamed) {
    ship_with_ends(true, false);
    // The record names the doubler; the pillar's top now stands on the deck itself.
    objects::remove({kModel, end_connection[0]});
    bear(1, upper);
    objects::checkpoint();
    const Rebuilt r = rebuild();
    ASSERT_EQ(r.result, 0) << r.ier;
    ASSERT_NE(r.doublers[0], 0);
    EXPECT_EQ(r.doublers[1], 0);
    const auto& made = ship::doublers_made();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0].created);
    EXPECT_EQ(made[0].doubler, r.doublers[0]);
    EXPECT_EQ(made[0].thickness, 15.0);
    const auto* o = objects::find({kModel, r.doublers[0]});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->type, "J7DOUBL0");
}

TEST_F(PillarGeometry, ASupportNameThatDoesNotResolveFails) {
    ship_with_ends(false, false);
    const int entry = 1, key = 16, index = 1, field = 135;
    host::Fixed<48> unknown("NO-SUCH-DECK");
    int ier = 0;
    static const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*, const void*,
                                 int*)>
        j70xmaf{"HULPARTS", "J70XMAF"};
    ASSERT_EQ(j70xmaf(&pile_, &stack_, &entry, &key, &index, &field, unknown.data(), &ier), 0);
    const int elements = live_elements();
    const Rebuilt r = rebuild();
    EXPECT_EQ(r.result, 1);
    EXPECT_NE(r.ier, 0);
    EXPECT_EQ(live_elements(), elements);
}

TEST_F(PillarGeometry, AFailingHostCallFailsLeavingNoTemporaryAndTheSettingRestored) {
    ship_with_ends(true, false, 60);
    each_call_failing([&](const std::string& routine, int nth) {
        declare_distances();
        const int elements = live_elements();
        const std::size_t lists = host::live_lists();
        const Rebuilt r = rebuild();
        call_made();
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        // A family question that fails is a "no": the doubler read as a plain support is missing,
        // and the rebuild that succeeds makes one.
        if (!(routine == "IBIPVO" && r.result == 0)) {
            EXPECT_EQ(live_elements(), elements);
        }
        EXPECT_EQ(host::live_lists(), lists);
        int transformation = -1, extra = 0, ier = 0;
        girctr(&kModel, &transformation, &extra, &ier);
        EXPECT_EQ(transformation, 0);
        if (routine.empty()) {
            EXPECT_EQ(r.result, 0);
            return;
        }
        // The calls of the rebuild itself fail it; the first limit of an oblique end is asked
        // quietly, and inside the name resolution a failure may be a quiet "no".
        static const std::set<std::string> direct = {
            "GIRTOL", "GIRCTR", "J70XDOUB", "GIWPT", "GIWTRA", "GJ7UPD", "GJ7REPS", "GJ7UPR",
            "GJ0IRM", "J70XPLAG", "J70XAGPL", "GWRSGR", "GSLCOO", "GJ7ICW", "SH2RPFC", "GSOIPP"};
        if (direct.count(routine)) {
            EXPECT_EQ(r.result, 1);
            EXPECT_EQ(r.ier, 9100);
        }
    });
}

TEST_F(PillarGeometry, TheUpdateWritesARecordWhenGivenNoneAndRebuildsFromIt) {
    ship_with_ends(false, true);
    int pile = 0, stack = 0, ier = -1;
    ASSERT_EQ(sh2upil(&kModel, &pillar, &pile, &stack, &ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    std::vector<int> keys;
    for (const auto& g : hulparts_test::groups_of(pile, stack)) keys.push_back(g.key);
    EXPECT_EQ(keys, (std::vector<int>{34, 40, 15, 16, 21, 51}));
    expect_near(end_of(pillar), {0, 0, 20});
    hulparts_test::free_held(&stack);
    int e = 0;
    gusend(&pile, &e);
    // Given a record, the update keeps it as it is.
    const std::size_t lists = host::live_lists();
    int given_pile = pile_, given_stack = stack_;
    ASSERT_EQ(sh2upil(&kModel, &pillar, &given_pile, &given_stack, &ier), 0) << ier;
    EXPECT_EQ(given_pile, pile_);
    EXPECT_EQ(given_stack, stack_);
    EXPECT_EQ(host::live_lists(), lists);
}

TEST_F(PillarGeometry, AnUpdateWithANewDoublerMakesItAndTheEndBearsOnIt) {
    ship_with_ends(false, false);
    // The record asks for a doubler 20 thick at end 2.
    const int one = 1, key = 51;
    int ier = 0;
    ASSERT_EQ(j70xaju(&pile_, &stack_, &one, &key, &ier), 0);
    auto add = [&](int field, const std::array<unsigned char, 48>& slot) {
        ASSERT_EQ(j70xajc(&pile_, &stack_, &one, &key, &one, &field, slot.data(), &ier), 0);
    };
    (void)add;
    std::array<unsigned char, 48> thickness{};
    host::store_be_f64(thickness.data(), 20.0);
    add(27, thickness);
    for (auto [field, text] : {std::pair{171, "J7DOUBL0"}, {231, "DBLCAT"}, {234, "DBL-IDX"}, {31, "PL20"}}) {
        std::array<unsigned char, 48> t;
        t.fill(' ');
        std::copy_n(text, std::strlen(text), t.begin());
        add(field, t);
    }
    ASSERT_EQ(sh2upil(&kModel, &pillar, &pile_, &stack_, &ier), 0) << ier;
    expect_near(end_of(pillar), {0, 0, 20});
    const auto& made = ship::doublers_made();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0].created);
    const int doubler = made[0].doubler;
    ASSERT_NE(objects::find({kModel, doubler}), nullptr);
    int c = 0, on = 0;
    const int two = 2;
    ASSERT_EQ(f8rpcnx(&kModel, &pillar, &two, &c, &on, &ier), 0);
    EXPECT_EQ(on, doubler);
    EXPECT_EQ(ship::connection_side(kModel, c), "BOTTOM");
    std::vector<int> attached;
    for (const auto& l : objects::links())
        if (l.to.object == doubler && host::rtrim(l.role) == "MASTER")
            if (const auto* x = objects::find(l.from); x && x->cls == "F2CXATTD")
                for (const auto& r : objects::related(l.from, "HAS"))
                    if (r.object != doubler) attached.push_back(r.object);
    EXPECT_EQ(attached, (std::vector<int>{lower}));
}

TEST_F(PillarGeometry, AFailingHostCallInAnUpdateLeavesNoTemporaryAndNoStack) {
    ship_with_ends(false, true);
    // Elements other than those of objects: points, planes, faces, lines and axes made for the work.
    auto temporaries = [] {
        const host::model::Model& m = *host::model::slot(kModel);
        int n = 0;
        for (int e = 0; (e = host::model::next_element(m, e, 0)) != 0;) ++n;
        for (int e = 0; (e = host::model::next_element(m, e, host::objects::kObjectType)) != 0;) --n;
        return n;
    };
    const int before = temporaries();
    each_call_failing([&](const std::string& routine, int nth) {
        declare_distances();
        const std::size_t lists = host::live_lists();
        int pile = 0, stack = 0, ier = -1;
        const int r = sh2upil(&kModel, &pillar, &pile, &stack, &ier);
        call_made();
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        hulparts_test::free_held(&stack);
        int e = 0;
        if (pile) gusend(&pile, &e);
        EXPECT_EQ(host::live_lists(), lists);
        EXPECT_EQ(temporaries(), before);
        if (routine.empty()) {
            EXPECT_EQ(r, 0);
        }
        // A class question answered "no" by its failure may resolve a name to no object, and so
        // may an element the session's converter could not take back, which it gives as none.
        if (r == 1 && routine != "IBIPVO") {
            EXPECT_EQ(ier, hulparts_test::converter_lookups().count(routine) ? host::objects::err::kNoSuchObject : 9100);
        }
        // What a failed update changed is the caller's to roll back.
        objects::rollback();
    });
}

}  // namespace pillar_geometry_test

namespace pillar_geometry_test {

// Curved support faces: each end without a doubler is cut at the plane that touches its face
// where the pillar line crosses it.
TEST_F(PillarGeometry, ACurvedSupportFaceIsReplacedByItsTouchingPlane) {
    ship_with_ends(false, false);
    // The faces kept: the upper deck's underside (type 16) for end 1, the lower deck's top
    // (type 5) for end 2.
    ship::set_support_face(kModel, upper, 1, {0, 0, 2990}, {0, 0, -1}, 16);
    ship::set_support_face(kModel, lower, 0, {0, 0, 0}, {0, 0, 1}, 5);
    declare_distances();
    for (const std::array<double, 2> at : {std::array<double, 2>{10, 5}, std::array<double, 2>{3, 4}}) {
        host::kernel::Answer a;
        a.creates = {{1, 1, std::vector<std::int32_t>(6, 0)}};
        a.reals = {at[0], at[1]};
        host::kernel::declare("GSOXLS", "", a);
    }
    const int elements = live_elements();
    const std::size_t lists = host::live_lists();
    const Rebuilt r = rebuild();
    ASSERT_EQ(r.result, 0) << r.ier;
    const auto& limits = ship::limits_made();
    ASSERT_EQ(limits.size(), 2u);
    // Each face's origin moved by u along its first axis and v along its second.
    const struct {
        int index;
        ship::Point3 origin, normal;
    } want[] = {{2, {5, 10, 2990}, {0, 0, -1}}, {1, {4, -3, 0}, {0, 0, 1}}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(limits[i].index, want[i].index);
        expect_near(limits[i].origin, want[i].origin);
        expect_near(limits[i].normal, want[i].normal);
    }
    EXPECT_EQ(live_elements(), elements);
    EXPECT_EQ(host::live_lists(), lists);
}

TEST_F(PillarGeometry, AFailureAtACurvedFaceLeavesNoTemporary) {
    for (const char* routine : {"GSOXLS", "GUCSUR", "GSPISF"}) {
        SCOPED_TRACE(routine);
        ship_with_ends(false, false);
        ship::set_support_face(kModel, upper, 1, {0, 0, 2990}, {0, 0, -1}, 47);
        declare_distances();
        host::kernel::Answer a;
        a.creates = {{1, 1, std::vector<std::int32_t>(6, 0)}};
        a.reals = {1, 2};
        host::kernel::declare("GSOXLS", "", a);
        host::journal::fail(routine, 9100);
        const int elements = live_elements();
        const std::size_t lists = host::live_lists();
        const Rebuilt r = rebuild();
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.ier, 9100);
        EXPECT_EQ(live_elements(), elements);
        EXPECT_EQ(host::live_lists(), lists);
        guerjo();
        TearDown();
        SetUp();
    }
}

}  // namespace pillar_geometry_test
