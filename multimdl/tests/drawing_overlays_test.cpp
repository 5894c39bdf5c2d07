/*
 * Runs the bound routine OVLGEL in mode 0 and then mode 1 over a model with a chosen set of
 * overlays, and checks the flag, the loaded overlays and the host routines that were journaled. A
 * test first calls overlays(), which links the overlay objects, loads the model and starts the
 * journal. The result depends on whether an overlay is a drawing: without one the host's own
 * overlay calls are expected, with one they are not. The last test instead reads the header words
 * of the loaded models.
 */
#include <string>
#include <vector>

#include "host/mmsession/headers.h"
#include "host/model/routines.h"
#include "scene.h"

namespace {

using mmdl_test::born;
using mmdl_test::SceneTest;
namespace mm = host::mmsession;

constexpr int kNumberOverlays = 3;

inline const host::Bound<int(const int*, int*, int*)> ovlgel{"MULTIMDL", "OVLGEL"};

class DrawingOverlaysTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        host::model::put(kNumberOverlays, host::model::make_model(1000.0, 1.0));
        visu = scene.visu();
        a = scene.model_object();
        scene.link(visu, a);
    }
    // Overlays of the active model; a drawing has no record 414.
    void overlays(std::vector<bool> drawings) {
        // Links one more model object per entry, so {false, true} gives two overlays, the first
        // with record 414 and the second without it.
        for (bool drawing : drawings) {
            const int mo = scene.model_object();
            if (!drawing) {
                const int one = 1;
                mm::write_record(mo, 414, std::span(&one, 1), {});
            }
            scene.link(visu, mo);
        }
        int ier = 0;
        ASSERT_EQ(born(kNumberOverlays, visu, a, &ier), 0) << host::error_message(ier);
        ASSERT_EQ(giuchg(&kNumberOverlays, &ier), 0);
        // Recording starts after the load, so the tests count what OVLGEL calls and not this
        // preparation.
        host::journal::record(true);
    }
    // Gives 0 both for a model that is not loaded and for one loaded without overlays.
    static std::size_t loaded_overlays() {
        const auto l = mm::loaded(kNumberOverlays);
        return l ? l->overlays.size() : 0;
    }
    static int call(int mode, int* flag, int* ier) { return ovlgel(&mode, flag, ier); }
    int visu = 0, a = 0;
};

TEST_F(DrawingOverlaysTest, ModelWithoutOverlaysHasNothingToDo) {
    overlays({});
    // Starting from -1 shows that the routine itself wrote the 0 expected in flag.
    int flag = -1, ier = -1;
    EXPECT_EQ(call(0, &flag, &ier), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(call(1, &flag, &ier), 0);
    EXPECT_EQ(host::journal::count("DATBON"), 0);
    EXPECT_EQ(host::journal::count("OVLRES"), 0);
}

TEST_F(DrawingOverlaysTest, OverlaysWithoutDrawingAreLeftToTheHost) {
    overlays({false, false});
    int flag = -1, ier = -1;
    ASSERT_EQ(call(0, &flag, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(host::journal::count("OVLDEL"), 1);
    EXPECT_EQ(host::journal::count("DATBEVT"), 1);
    // The session still lists both overlays here, although OVLDEL has been called.
    EXPECT_EQ(loaded_overlays(), 2u);
    // Emptied between the modes, so that the counts below belong to mode 1 alone.
    host::journal::reset();
    host::journal::record(true);
    ASSERT_EQ(call(1, &flag, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(host::journal::count("OVLRES"), 1);
    EXPECT_EQ(host::journal::count("MDLOVL"), 0) << "nothing of the session's own";
    EXPECT_EQ(host::journal::count("MDLWA"), 0);
}

// One drawing among the overlays is enough: both leave the session's list in mode 0 and both
// return in mode 1, without OVLDEL or OVLRES.
TEST_F(DrawingOverlaysTest, DrawingOverlayTakesThePassiveOverlaysOffAndBack) {
    overlays({false, true});
    int flag = -1, ier = -1;
    ASSERT_EQ(call(0, &flag, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(loaded_overlays(), 0u);
    EXPECT_EQ(host::journal::count("OVLDEL"), 0);
    EXPECT_EQ(host::model::current(), kNumberOverlays) << "the drawing works on the model";
    ASSERT_EQ(call(1, &flag, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(loaded_overlays(), 2u);
    EXPECT_EQ(host::journal::count("OVLRES"), 0);
    EXPECT_EQ(mm::loaded(kNumberOverlays)->active, a);
}

TEST_F(DrawingOverlaysTest, OtherModesDoNothing) {
    overlays({true});
    // The 7 must survive, which shows that modes outside 0 and 1 leave flag unwritten.
    int flag = 7, ier = 0;
    for (int mode : {-1, 2}) EXPECT_EQ(call(mode, &flag, &ier), 0);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(loaded_overlays(), 1u);
}

TEST_F(DrawingOverlaysTest, InjectedHostFailuresFailTheCallTheyHit) {
    struct Case {
        const char* routine;
        int mode;
        std::vector<bool> drawings;
    } cases[] = {{"LDM4DNO", 0, {false}}, {"MDLDRO", 0, {false}}, {"OVLDEL", 0, {false}},
                 {"OVLRES", 1, {false}},  {"MDLWA", 1, {true}},   {"MDLQRY", 0, {true}}};
    for (const Case& c : cases) {
        SetUp();
        overlays(c.drawings);
        int flag = 0, ier = 0;
        // Mode 1 needs a mode 0 before it, run before the fault is set so that only the call under
        // test can meet it.
        if (c.mode == 1) {
            ASSERT_EQ(call(0, &flag, &ier), 0) << c.routine;
        }
        host::journal::fail(c.routine, 5151);
        EXPECT_EQ(call(c.mode, &flag, &ier), 1) << c.routine;
        EXPECT_EQ(ier, 5151) << c.routine;
        TearDown();
    }
    // The loop ended with TearDown, and the framework runs it once more after the body, so the
    // fixture is set up again for it.
    SetUp();
}

TEST_F(DrawingOverlaysTest, ModelHeadersChainTheLoadedModelsAndCountOverlays) {
    overlays({true, false});
    host::model::put(1, host::model::make_model(1000.0, 1.0));
    mm::set_model_name(kNumberOverlays, "TESTLIB", "A title");
    const auto vir = mm::vir();
    namespace hm = host::model;
    // Header words are numbered from 1, so word 1 lies at the header offset itself.
    auto word = [&](int n, std::size_t w) { return hm::get_int(vir[hm::model_header_offset(n) + w - 1]); };
    // The two loaded models form a ring: slot 1 leads to slot 3 and slot 3 back to slot 1.
    EXPECT_EQ(word(1, mm::header::kNext), hm::model_header_offset(kNumberOverlays));
    EXPECT_EQ(word(kNumberOverlays, mm::header::kNext), hm::model_header_offset(1));
    EXPECT_EQ(word(kNumberOverlays, mm::header::kNumber), kNumberOverlays);
    EXPECT_EQ(word(kNumberOverlays, mm::header::kOverlays), 2);
    EXPECT_EQ(word(1, mm::header::kOverlays), 0);
    EXPECT_EQ(hm::get_text(vir.subspan(hm::model_header_offset(kNumberOverlays) + mm::header::kDdn - 1, 1), 8), "TESTLIB");
    // The title is read as 72 characters from 9 words, 8 to a word.
    EXPECT_EQ(hm::get_text(vir.subspan(hm::model_header_offset(kNumberOverlays) + mm::header::kTitle - 1, 9), 72),
              "A title");
    int ier = 0;
    ASSERT_EQ(giuchg(&kNumberOverlays, &ier), 0);
    EXPECT_EQ(hm::decale(25), hm::model_header_offset(kNumberOverlays));
    EXPECT_EQ(hm::decale(26), hm::model_header_offset(kNumberOverlays));
    // Another model in the slot has a name of its own.
    hm::remove(kNumberOverlays);
    hm::put(kNumberOverlays, hm::make_model(1000.0, 1.0));
    const auto again = mm::vir();
    EXPECT_EQ(hm::get_text(again.subspan(hm::model_header_offset(kNumberOverlays) + mm::header::kDdn - 1, 1), 8), "");
}

}  // namespace
