// A plane or a skin picked as the second element: the checks on what was picked, the pair it
// makes, and the back step.
#include <array>

#include "host/dialogue/fields.h"
#include "host/dialogue/monitor.h"
#include "host/lists/storage.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "skinf_fixture.h"

namespace {

using namespace skinf::area;

class SkinfSecondElement : public SkinfTest {
  protected:
    void SetUp() override {
        SkinfTest::SetUp();
        host::dialogue::reset();
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("SKINF", &ier), host::kOk) << host::error_message(ier);
    }
    void TearDown() override {
        host::dialogue::reset();
        SkinfTest::TearDown();
    }
    // Only the status of the call is checked; the step's answer is dropped, so refused picks are
    // recognised by the selection and the reported lines instead.
    static void step(const char* name) {
        int answer = 0, ier = 0;
        EXPECT_EQ(host::dialogue::call_step("SKINF", name, &answer, &ier), host::kOk) << name;
    }
    static void sktsbp() { step("SKTSBP"); }
    static void sknsbp() { step("SKNSBP"); }
    // Imitates a user's pick: the element goes into the BIPAR field and that field is marked as
    // the latest one picked. The second value is zeroed so that nothing carries over from an
    // earlier pick.
    static void pick(int elem) {
        host::dialogue::Field& f = host::dialogue::fields().declare("BIPAR", 0, {});
        f.element = elem;
        f.second = 0;
        host::dialogue::fields().latest_pick = f.id;
    }
    // Returns count, first element, second element and type of the second, in that order; the
    // tests index it, so [0] is the count and [2] the second element.
    static std::array<std::int32_t, 4> pair() {
        using namespace selection;
        return {get(kSelection, kNsel), get(kSelection, kElem1), get(kSelection, kElem2), get(kSelection, kType2)};
    }
    bool lit(int elem) { return host::model::highlighted(model(), elem); }
    // A first skin selected, as the selection of the first skin leaves it.
    void first(int skin) {
        set(kSelection, selection::kNsel, 1);
        set(kSelection, selection::kElem1, skin);
    }
};

// The type tells the two accepted kinds apart, 4 for the plane and 13 for the skin. Only the skin
// is highlighted, so only its back step has a highlight to remove.
TEST_F(SkinfSecondElement, APlaneOrASkinBecomesTheSecondElement) {
    first(s_.skin_a);
    pick(s_.plane);
    sktsbp();
    EXPECT_EQ(pair(), (std::array<std::int32_t, 4>{2, s_.skin_a, s_.plane, 4}));
    EXPECT_FALSE(lit(s_.plane));
    // Its back step only steps the count down.
    sknsbp();
    EXPECT_EQ(get(kSelection, selection::kNsel), 1);

    // The back step left the count at 1 with skin_a still first, so the next pick can follow
    // without calling first() again.
    pick(s_.skin_b);
    sktsbp();
    EXPECT_EQ(pair(), (std::array<std::int32_t, 4>{2, s_.skin_a, s_.skin_b, 13}));
    EXPECT_TRUE(lit(s_.skin_b));
    sknsbp();
    EXPECT_EQ(get(kSelection, selection::kNsel), 1);
    EXPECT_FALSE(lit(s_.skin_b));
    EXPECT_TRUE(lines_.empty());
}

// A refused pick must leave the count at 1 and the second element at 0, and the last reported line
// must contain the code.
TEST_F(SkinfSecondElement, WhatCannotBeTheSecondElementIsReported) {
    struct Case {
        const char* name;
        int element, code;
    };
    const Case cases[] = {
        {"the first skin again", s_.skin_a, 20001},
        {"a face of the first skin", s_.a2, 20014},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared in each round so that back() cannot find a message left by the previous case.
        lines_.clear();
        first(s_.skin_a);
        pick(c.element);
        sktsbp();
        EXPECT_EQ(pair()[0], 1);
        EXPECT_EQ(pair()[2], 0);
        ASSERT_FALSE(lines_.empty());
        EXPECT_NE(lines_.back().find(std::to_string(c.code)), std::string::npos) << lines_.back();
        guerjo();
    }
    // A face of another skin is taken.
    pick(s_.b1);
    // b1 belongs to skin_b, not to the selected skin_a, so it passes the check that refused a2 and
    // is stored with type 6.
    sktsbp();
    EXPECT_EQ(pair(), (std::array<std::int32_t, 4>{2, s_.skin_a, s_.b1, 6}));
}

TEST_F(SkinfSecondElement, AnElementThePickMadeIsKeptOnlyWhenItIsAPlane) {
    const int on = 1, off = 0;
    const std::array<double, 9> z5{0, 0, 5, 1, 0, 0, 0, 1, 0};
    int plane = 0, surface = 0, ier = 0;
    // Creation is bracketed by this switch, on before the two elements are made and off again
    // before any step runs, which marks them as made by the pick. Both are built from the same
    // nine numbers, so only their kind can explain why one is kept and the other erased.
    ASSERT_EQ(gictmm(&on, &ier), 0);
    ASSERT_EQ(host::model::make_plane(model(), z5, &plane), 0);
    ASSERT_EQ(host::model::make_planar_surface(model(), z5, &surface), 0);
    ASSERT_EQ(gictmm(&off, &ier), 0);
    first(s_.skin_a);
    pick(surface);
    sktsbp();
    EXPECT_FALSE(live(surface));
    // The refusal leaves the count at 1, so the plane can be picked next against the same first
    // skin.
    EXPECT_EQ(pair()[0], 1);
    ASSERT_FALSE(lines_.empty());
    EXPECT_NE(lines_.back().find("20026"), std::string::npos) << lines_.back();
    guerjo();
    pick(plane);
    sktsbp();
    EXPECT_EQ(pair(), (std::array<std::int32_t, 4>{2, s_.skin_a, plane, 4}));
}

// Both faults hit the second call of their routine, so the step has already done part of its work
// when it fails. Comparing the number of live lists before and after shows that the lists made up
// to then were given back.
TEST_F(SkinfSecondElement, AFailingCallFreesTheFaceListsAndWritesNothing) {
    // The first skin's lists, and the type read again once all four lists stand.
    const std::pair<const char*, int> calls[] = {{"GSFISK", 2}, {"GIRTPS", 2}};
    for (auto [routine, nth] : calls) {
        SCOPED_TRACE(routine);
        first(s_.skin_a);
        const std::size_t lists = host::live_lists();
        host::journal::fail(routine, 9, nth);
        pick(s_.skin_b);
        sktsbp();
        EXPECT_EQ(pair()[0], 1);
        EXPECT_EQ(host::live_lists(), lists);
        EXPECT_FALSE(lit(s_.skin_b));
        guerjo();
        // Removes the planned fault before the next round sets its own.
        host::journal::reset();
    }
}

}  // namespace
