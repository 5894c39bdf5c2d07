// A shown visu object whose active model is replaced by a model object new to it: action 1 keeps
// the old active model, so the screen follows it (windows carried through its placement) and the
// host is told that the old model stays (ldmbeg); action 0 drops it and leaves the windows as
// they were.
#include <array>
#include <vector>

#include "host/journal/journal.h"
#include "host/mmsession/screens.h"
#include "scene.h"

namespace {

using mmdl_test::born;
using mmdl_test::ev;
using mmdl_test::events;
using mmdl_test::Scene;
using mmdl_test::SceneTest;
using mmdl_test::shifted;
namespace mm = host::mmsession;

constexpr int kNumberKeep = 3;

inline const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*, int*, int*)>
    mdlochg_keep{"MULTIMDL", "MDLOCHG"};

class KeepOldModelTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        host::model::put(kNumberKeep, host::model::make_model(1000.0, 1.0));
        visu = scene.visu();
        a = scene.model_object(shifted(10, 0, 0));
        la = scene.link(visu, a);
        int ier = 0;
        ASSERT_EQ(born(kNumberKeep, visu, a, &ier), 0) << host::error_message(ier);
        events().clear();
    }
    void TearDown() override {
        host::journal::reset();
        SceneTest::TearDown();
    }
    int visu = 0, a = 0, la = 0;
};

TEST_F(KeepOldModelTest, ScreenFollowsTheOldModelOnlyWhenItIsKept) {
    struct Case {
        int action;
        bool kept;
        double origin_x, eye_x;  // the window's points after the change
    } cases[] = {{1, true, 11, 14}, {0, false, 1, 4}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.action);
        SetUp();
        const int n = kNumberKeep, one = 1, mode = 2;
        int ier = 0;
        // Origin (1, 1, 1), normal z, up y, eye (4, 4, 40).
        const std::array<double, 13> window{2, 1, 1, 1, 0, 0, 1, 0, 1, 0, 4, 4, 40};
        ASSERT_EQ(imwxsc(&n, &one, window.data(), &ier), 0);
        ASSERT_EQ(lssmod(&n, &mode, &ier), 0);
        const int c = scene.model_object();
        host::journal::record(true);
        const int value = 0, image = 1, axis = 0;
        int shown = -1;
        ASSERT_EQ(mdlochg_keep(&visu, &c, &value, &k.action, &image, &axis, &shown, &ier), 0)
            << host::error_message(ier);
        EXPECT_EQ(shown, 1);
        const auto loaded = mm::loaded(kNumberKeep);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->active, c);
        EXPECT_EQ(host::journal::count("LDMBEG"), k.kept ? 1 : 0);
        // The old model stays in the visu object only when it is kept.
        const auto targets = Scene::targets(visu);
        EXPECT_EQ(std::count(targets.begin(), targets.end(), a), k.kept ? 1 : 0);
        EXPECT_EQ(events().back(), ev("AFT_V_OK", kNumberKeep, visu));

        std::array<double, 4 * 13> got{};
        int count = 0, got_mode = -1;
        ASSERT_EQ(imrxs1(&n, &count, got.data(), &ier), 0);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(got[1], k.origin_x);
        EXPECT_EQ(got[10], k.eye_x);
        EXPECT_EQ(got[3], 1);
        EXPECT_EQ(got[12], 40);
        EXPECT_EQ(got[6], 1) << "a vector is not moved";
        ASSERT_EQ(lsqmod(&n, &got_mode, &ier), 0);
        EXPECT_EQ(got_mode, 2);
        TearDown();
    }
    SetUp();
}

}  // namespace
