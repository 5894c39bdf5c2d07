/*
 * Exercises the module routine MDLOCHG, which adds, replaces or swaps model objects in a visu
 * object. The fixture builds a visu object holding A and B, show() loads it on a host model with A
 * active, and change() calls the routine with one action. Results are read from three sides: what
 * the session says is loaded, the events posted, and the swap events that a registered daemon
 * routine gathers in a static list. That list outlives a test, so SetUp empties it before a new
 * scene is built.
 */
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "host/mmsession/screens.h"
#include "host/model/axis_systems.h"
#include "scene.h"

namespace {

using mmdl_test::born;
using mmdl_test::ev;
using mmdl_test::events;
using mmdl_test::Placement;
using mmdl_test::Scene;
using mmdl_test::SceneTest;
using mmdl_test::shifted;
namespace mm = host::mmsession;

// Number of the host model that SetUp puts in place and show() loads the visu object on.
constexpr int kNumberChange = 3;

// Arguments in order: visu object, model object, value, action array, image flag, axis flag, then
// the shown flag and the error code that come back.
inline const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*, int*, int*)>
    mdlochg{"MULTIMDL", "MDLOCHG"};
// Takes the host model number and a mode; gives back a found flag, 12 placement terms, a fixed
// flag and the error code. The tests read with mode 2 after a swap.
inline const host::Bound<int(const int*, const int*, int*, double*, int*, int*)> mdlaxs_change{"MULTIMDL", "MDLAXS"};

// One call of the swap daemon, copied out of the caller's arguments so that it can be checked
// after MDLOCHG has returned.
struct SwapChange {
    int number, overlay;
    std::string event;
    Placement placement;
};
// The daemon is a plain C function that cannot reach the fixture, so both sides meet in this
// function-local static.
std::vector<SwapChange>& swaps_change() {
    static std::vector<SwapChange> s;
    return s;
}

extern "C" int change_evtswp(const int* number, const char* event, const int* overlay, const double* placement,
                             int* ier) {
    // The name is taken by length, not up to a terminator: SWAP_BEFOR and SWAP_AFTER both fill the
    // 10 characters exactly.
    SwapChange s{*number, *overlay, std::string(event, 10), {}};
    std::copy(placement, placement + 12, s.placement.begin());
    swaps_change().push_back(s);
    *ier = 0;
    return 0;
}

class ModelObjectChangeTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        swaps_change().clear();
        // The daemon entry names the module SWAPA and the binder entry gives its routine EVTSWP.
        // TearDown unregisters the module again.
        host::mmsession::register_daemon("MDLSWAP", "SWAPA");
        host::binder::register_routine("SWAPA", "EVTSWP", reinterpret_cast<void*>(&change_evtswp));
        host::model::put(kNumberChange, host::model::make_model(1000.0, 1.0));
        visu = scene.visu();
        // A stands 10 along x and B 5 along y, so a point given in A's coordinates shifts by (10,
        // -5, 0) when given in B's, and mixing the two up shows in the numbers. A is linked first;
        // B becomes overlay 1.
        a = scene.model_object(shifted(10, 0, 0));
        b = scene.model_object(shifted(0, 5, 0));
        la = scene.link(visu, a);
        lb = scene.link(visu, b);
    }
    void TearDown() override {
        host::binder::unregister_module("SWAPA");
        SceneTest::TearDown();
    }
    // Drops the events of the load itself, so that a test sees those of the change alone.
    void show() {
        int ier = 0;
        ASSERT_EQ(born(kNumberChange, visu, a, &ier), 0) << host::error_message(ier);
        events().clear();
    }
    // The first integer of the action is its code; an action led by 6 is passed with six integers.
    // The value argument stays 0.
    int change(int mo, std::vector<int> action, int image, int axis, int* shown, int* ier) {
        const int value = 0;
        return mdlochg(&visu, &mo, &value, action.data(), &image, &axis, shown, ier);
    }
    int visu = 0, a = 0, b = 0, la = 0, lb = 0;
};

TEST_F(ModelObjectChangeTest, AddedOverlayPostsTheChangeButNoSwap) {
    show();
    const int c = scene.model_object(shifted(0, 0, 7));
    int shown = -1, ier = -1;
    ASSERT_EQ(change(c, {2}, 1, 1, &shown, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(shown, 1);
    const auto loaded = mm::loaded(kNumberChange);
    ASSERT_TRUE(loaded);
    // A stays active and C goes behind B, which holds overlays[0].
    EXPECT_EQ(loaded->active, a);
    ASSERT_EQ(loaded->overlays.size(), 2u);
    EXPECT_EQ(loaded->overlays[1].model_object, c);
    ASSERT_GE(events().size(), 2u);
    EXPECT_EQ(events().front(), ev("BEF_VARR", kNumberChange, visu));
    EXPECT_EQ(events().back(), ev("AFT_V_OK", kNumberChange, visu));
    EXPECT_TRUE(swaps_change().empty());
    EXPECT_EQ(mm::record_ints(visu, 2), std::vector<int>{-1});
}

// A load that ends with a warning is a success: the warning is posted for later.
TEST_F(ModelObjectChangeTest, LoadWarningIsPostedAndTheChangeGoesOn) {
    show();
    const int c = scene.model_object();
    // Armed after show(), so the warning meets the load of C and not those of A and B.
    mm::warn_next_load(282);
    int shown = -1, ier = -1;
    ASSERT_EQ(change(c, {2}, 0, 0, &shown, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(events().back(), ev("AFT_V_OK", kNumberChange, visu));
    EXPECT_EQ(mm::posted_warnings(), std::vector<int>{282});
}

// The old active model that does not load as an overlay after a swap: the activation posted its
// warning already, the change does not post it again.
TEST_F(ModelObjectChangeTest, PassiveModelNotLoadedIsWarnedOnce) {
    show();
    host::journal::fail("MDLOVL", 4322);
    int shown = -1, ier = -1;
    ASSERT_EQ(change(b, {-2}, 0, 0, &shown, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(events().back(), ev("AFT_V_OK", kNumberChange, visu));
    // The injected 4322 does not reach the caller; it shows up as the general warning 285, a
    // single time.
    EXPECT_EQ(mm::posted_warnings(), std::vector<int>{285});
}

TEST_F(ModelObjectChangeTest, SwapPostsItsSwapEventsInOrderAndCarriesScreenAndAxis) {
    show();
    const int n = kNumberChange;
    int ier = 0;
    // A window whose origin and eye the old active model's placement carries, and an axis of its own.
    const std::array<double, 13> window{2, 1, 1, 1, 0, 0, 1, 0, 1, 0, 4, 4, 40};
    const int one = 1, mode = 2;
    // Counted from 0, terms 1 to 3 are the origin, 4 to 6 and 7 to 9 two direction vectors, and 10
    // to 12 the eye.
    ASSERT_EQ(imwxsc(&n, &one, window.data(), &ier), 0);
    ASSERT_EQ(lssmod(&n, &mode, &ier), 0);
    const double o[3] = {1, 2, 3}, x[3] = {0, 1, 0}, y[3] = {-1, 0, 0};
    const int subtype = 0;
    int axis = 0;
    ASSERT_EQ(gcwaxs(&n, o, x, y, &subtype, &axis, &ier), 0);
    // This selects the new axis as the one the swap carries. Without such a selection the model's
    // own axes are carried, as SwapCarriesTheModelsOwnAxes shows.
    ASSERT_EQ(giccax(&n, &axis, &ier), 0);

    int shown = -1;
    // The swap code -2 stands second here, behind a leading 6. Image and axis are both 1, so the
    // windows and the axis go along.
    ASSERT_EQ(change(b, {6, -2, 0, 0, 0, 0}, 1, 1, &shown, &ier), 0) << host::error_message(ier);
    const auto loaded = mm::loaded(kNumberChange);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->active, b);

    ASSERT_EQ(swaps_change().size(), 2u);
    EXPECT_EQ(swaps_change()[0].event, "SWAP_BEFOR");
    EXPECT_EQ(swaps_change()[0].number, kNumberChange);
    // Before the swap the daemon is told B's overlay number, 1; after it, the number A received,
    // read here from A's link.
    EXPECT_EQ(swaps_change()[0].overlay, 1);
    EXPECT_EQ(swaps_change()[1].event, "SWAP_AFTER");
    EXPECT_EQ(swaps_change()[1].overlay, Scene::overlay_of(la));
    EXPECT_EQ(swaps_change()[1].placement, swaps_change()[0].placement);
    EXPECT_EQ(events().front(), ev("BEF_VARR", kNumberChange, visu));
    EXPECT_EQ(events().back(), ev("AFT_V_OK", kNumberChange, visu));

    // The window's points went through the old active model's placement (10 along x).
    std::array<double, 4 * 13> got{};
    int count = 0, got_mode = -1;
    ASSERT_EQ(imrxs1(&n, &count, got.data(), &ier), 0);
    ASSERT_EQ(count, 1);
    // The origin gives 1 + 10 = 11 and the eye 4 + 10 = 14; the eye's z stays 40, since A is
    // shifted along x alone.
    EXPECT_EQ(got[1], 11);
    EXPECT_EQ(got[10], 14);
    EXPECT_EQ(got[12], 40);
    EXPECT_EQ(got[4], 0) << "a vector is not moved";
    ASSERT_EQ(lsqmod(&n, &got_mode, &ier), 0);
    EXPECT_EQ(got_mode, 2);

    // The axis system was taken out of the old model's placement and kept for the new one.
    const int kept_mode = 2;
    int found = 0, fixed = -1;
    std::array<double, 12> kept{};
    ASSERT_EQ(mdlaxs_change(&n, &kept_mode, &found, kept.data(), &fixed, &ier), 0);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(fixed, 0);
}

// The axis system stays where it stood in the work area: the new active model keeps it in its own
// coordinates.
TEST_F(ModelObjectChangeTest, SwapKeepsTheAxisWhereItStoodInTheWorkArea) {
    // A placement holds the x, y and z axes, then the origin. Shifted: the axis origin (1, 2, 3)
    // of A is (11, 2, 3) in the work area and, less B's 5 along y, (11, -3, 3) in B. Turned: it is
    // (10 - 2, 1, 3) = (8, 1, 3), so (8, -4, 3) in B, and the x axis (0, 1, 0) becomes (-1, 0, 0).
    struct Case {
        const char* what;
        Placement old_placement;
        std::array<double, 12> kept;
    } cases[] = {
        {"shifted", shifted(10, 0, 0), {0, 1, 0, -1, 0, 0, 0, 0, 1, 11, -3, 3}},
        // The old model's x axis runs along y of the work area.
        {"turned", {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 0, 0}, {-1, 0, 0, 0, -1, 0, 0, 0, 1, 8, -4, 3}},
    };
    for (const Case& c : cases) {
        SetUp();
        // Record 2 of a model object holds its placement. It is replaced before show(), so that
        // the load already works with the case's placement.
        mm::write_record(a, 2, {}, c.old_placement);
        show();
        const int n = kNumberChange;
        int ier = 0, axis = 0;
        const double o[3] = {1, 2, 3}, x[3] = {0, 1, 0}, y[3] = {-1, 0, 0};
        const int subtype = 0;
        ASSERT_EQ(gcwaxs(&n, o, x, y, &subtype, &axis, &ier), 0);
        ASSERT_EQ(giccax(&n, &axis, &ier), 0);
        int shown = -1;
        ASSERT_EQ(change(b, {-2}, 0, 1, &shown, &ier), 0) << host::error_message(ier);
        const int kept_mode = 2;
        int found = 0, fixed = -1;
        std::array<double, 12> kept{};
        ASSERT_EQ(mdlaxs_change(&n, &kept_mode, &found, kept.data(), &fixed, &ier), 0);
        ASSERT_EQ(found, 1) << c.what;
        for (std::size_t i = 0; i < 12; ++i) EXPECT_NEAR(kept[i], c.kept[i], 1e-12) << c.what << " term " << i + 1;
        TearDown();
    }
    // The framework still runs TearDown after the body, so it is given a scene to take down.
    SetUp();
}

// The old model's own axes, which have no element, are carried as the other axes are.
TEST_F(ModelObjectChangeTest, SwapCarriesTheModelsOwnAxes) {
    show();
    const int n = kNumberChange;
    int shown = -1, ier = 0;
    ASSERT_EQ(change(b, {-2}, 0, 1, &shown, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(events().back(), ev("AFT_V_OK", kNumberChange, visu));
    const int kept_mode = 2;
    int found = 0, fixed = -1;
    std::array<double, 12> kept{};
    ASSERT_EQ(mdlaxs_change(&n, &kept_mode, &found, kept.data(), &fixed, &ier), 0);
    ASSERT_EQ(found, 1);
    // A's axes at 10 along x stand at (10, -5, 0) of B, which lies 5 along y.
    const std::array<double, 12> want{1, 0, 0, 0, 1, 0, 0, 0, 1, 10, -5, 0};
    for (std::size_t i = 0; i < 12; ++i) EXPECT_NEAR(kept[i], want[i], 1e-12) << "term " << i + 1;
}

TEST_F(ModelObjectChangeTest, RefusedChangesLeaveTheVisuObjectAsItWas) {
    show();
    const int c = scene.model_object();
    // B and A are in the visu object already and cannot be brought in anew (6330), C is not in it
    // and cannot be swapped (6323), and 7 is refused as an action (9708).
    struct Case {
        int mo;
        std::vector<int> action;
        int error;
    } cases[] = {{b, {0}, 6330}, {c, {-2}, 6323}, {a, {6, 1, 0, 0, 0, 0}, 6330}, {c, {7}, 9708}};
    const auto before = mm::relations(visu);
    for (const Case& k : cases) {
        int shown = -1, ier = 0;
        EXPECT_EQ(change(k.mo, k.action, 0, 0, &shown, &ier), 1);
        EXPECT_EQ(ier, k.error) << "action " << k.action[0];
        EXPECT_EQ(mm::relations(visu), before);
    }
    // These refusals come before the change is announced, hence no event at all.
    EXPECT_TRUE(events().empty());
    // The active model cannot be swapped with itself.
    int shown = -1, ier = 0;
    // Unlike the cases above, this refusal ends with an AFT_V_KO event, so it stands outside the
    // table.
    EXPECT_EQ(change(a, {-2}, 0, 0, &shown, &ier), 1);
    EXPECT_EQ(ier, 6324);
    EXPECT_EQ(events().back(), ev("AFT_V_KO", kNumberChange, visu));
}

// A host failure after the change was announced posts its failure before the failure exit.
TEST_F(ModelObjectChangeTest, InjectedFailuresAfterTheAnnouncementPostItsFailure) {
    for (const char* routine : {"UAPINI", "IMRXS1", "LSQMOD", "G7MMAT", "GIRCSA", "IMWXSC", "GCWAXS"}) {
        SetUp();
        show();
        host::journal::fail(routine, 4321);
        int shown = -1, ier = 0;
        // Image and axis are both asked for, since the list holds window and axis calls.
        EXPECT_EQ(change(b, {-2}, 1, 1, &shown, &ier), 1) << routine;
        EXPECT_EQ(ier, 4321) << routine;
        ASSERT_FALSE(events().empty()) << routine;
        EXPECT_EQ(events().front(), ev("BEF_VARR", kNumberChange, visu)) << routine;
        EXPECT_EQ(events().back(), ev("AFT_V_KO", kNumberChange, visu)) << routine;
        // The failure exit must also close the bracket the routine opened.
        EXPECT_EQ(host::mmsession::open_brackets(), 0) << routine;
        TearDown();
    }
    SetUp();
}

TEST_F(ModelObjectChangeTest, UnshownVisuObjectOnlyTakesTheNewActiveModel) {
    const int c = scene.model_object();
    int shown = -1, ier = 0;
    ASSERT_EQ(change(c, {1}, 1, 1, &shown, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(shown, 0);
    // Target 0 of a visu object that is not shown is the object itself, so the active model is
    // found at 1.
    EXPECT_EQ(Scene::targets(visu)[1], c);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(mm::record_ints(visu, 2), std::vector<int>{-1});
}

}  // namespace
