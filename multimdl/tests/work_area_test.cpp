// The work area: its visu object found or made, and models read from their references into it,
// the new model object taken out again when the instantiation fails.
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"
#include "host/mmsession/references.h"
#include "host/model/model.h"
#include "multimdl/multimdl.h"
#include "scene.h"

namespace {

using mmdl_test::kIdentity;
using mmdl_test::lines_image;
using mmdl_test::Scene;
using mmdl_test::SceneTest;
namespace mm = host::mmsession;

// Taking the types from the declared functions keeps these bindings in step with the header.
const host::Bound<decltype(mwkacre)> work_area{"MULTIMDL", "MWKACRE"};
const host::Bound<decltype(mwkains)> instantiate{"MULTIMDL", "MWKAINS"};

class WorkAreaTest : public SceneTest {
  protected:
    struct Read {
        int r = -1, ier = -1, visu = 0, model_object = 0;
    };
    // Reads a reference of method USER as model 5 and hands back both the return value and the
    // error code. The tests put the image there with mm::store first.
    Read read(const std::string& reference, int kind, std::array<int, 5> options = {}) {
        Read out;
        std::string ref = reference;
        int len = int(ref.size()), number = kNumber;
        const int reuse = 0, draw = 1, image = 0;
        out.r = instantiate(&number, "USER", &len, ref.data(), &reuse, options.data(), kIdentity.data(), &draw, &kind,
                            &image, &out.visu, &out.model_object, &out.ier, 4, ref.size());
        return out;
    }
    static void debugging(bool on) {
        int ier = 0;
        // The module has to be loaded before its block can be asked for. The scope then lasts to
        // the end of the function, so the switch is set in MULTIMDL's block.
        ASSERT_NE(host::binder::load("MULTIMDL", &ier), nullptr);
        host::binder::ModuleScope in(host::binder::block_of("MULTIMDL"));
        host::set_debug_switch(on);
    }
    static constexpr int kNumber = 5;
};

TEST_F(WorkAreaTest, TheWorkAreaVisuObjectIsMadeOnceAndFoundAgain) {
    int first = 0, again = 0, ier = 0;
    ASSERT_EQ(work_area(&first, &ier), 0) << host::error_message(ier);
    ASSERT_EQ(work_area(&again, &ier), 0);
    EXPECT_EQ(again, first);
    // The relation of kind 5 to itself is what marks the work area's object. Any further relation
    // disqualifies it, so the next call makes a new one.
    EXPECT_EQ(mm::relations(first), (std::vector<std::pair<int, int>>{{first, 5}}));
    EXPECT_EQ(mm::record_ints(first, 2), std::vector<int>{0});

    // A visu object with a relation besides the one to itself is not the work area's.
    mm::add_relation(first, Scene::zone(), 3);
    int other = 0;
    ASSERT_EQ(work_area(&other, &ier), 0);
    EXPECT_NE(other, first);
}

TEST_F(WorkAreaTest, AReadOnlyModelIsOnlyAddedAsAnOverlay) {
    mm::store("USER", "ro", lines_image(1));
    // A recognisable name is set beforehand, so the check below can tell whether the failing call
    // left its own name behind.
    host::set_gmacer_name("G7MREA  ");
    debugging(true);
    // The first option at 1 together with kind 0 is refused with 6326, and no model object is
    // made.
    const Read r = read("ro", 0, {1, 0, 0, 0, 0});
    debugging(false);
    EXPECT_EQ(r.r, 1);
    EXPECT_EQ(r.ier, 6326);
    EXPECT_EQ(r.model_object, 0);
    EXPECT_EQ(host::gmacer_name(), "G7MREA  ") << "the caller's name stays";
    EXPECT_EQ(trace_, (std::vector<std::string>{"MWKAINS  INSTANCIATION DANS WORK-AREA",
                                                "MWKAINS  INSTANCIATION KO - IER= 6326"}));
    EXPECT_EQ(mm::open_brackets(), 0);
}

TEST_F(WorkAreaTest, AModelReadIntoTheWorkAreaIsShownThere) {
    mm::store("USER", "shown", lines_image(1));
    const Read r = read("shown", 2);
    ASSERT_EQ(r.r, 0) << host::error_message(r.ier);
    EXPECT_TRUE(mm::object_live(r.model_object));
    bool linked = false;
    // The kind of the relation does not matter here, only that the visu object leads to the model
    // object.
    for (const auto& [target, kind] : mm::relations(r.visu)) linked = linked || target == r.model_object;
    EXPECT_TRUE(linked);
}

TEST_F(WorkAreaTest, AFailureAfterTheModelObjectIsMadeTakesItOutAgain) {
    for (const char* routine : {"MDLAM"}) {
        SCOPED_TRACE(routine);
        mm::store("USER", "gone", lines_image(1));
        host::journal::fail(routine, 91);
        const Read r = read("gone", 2);
        EXPECT_EQ(r.r, 1);
        EXPECT_EQ(r.ier, 91);
        // Without this the next check would prove nothing, as 0 is no object that could have been
        // made. The number is still handed back after the failure, so a non-zero model_object does
        // not mean success.
        ASSERT_NE(r.model_object, 0);
        EXPECT_FALSE(mm::object_live(r.model_object)) << "the model object made is taken out again";
        EXPECT_EQ(mm::open_brackets(), 0);
    }
}

}  // namespace
