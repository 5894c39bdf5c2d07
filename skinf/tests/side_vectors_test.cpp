// Each main element gets a side vector after its selection; the back steps delete it again and a
// pick on it reverses it and flips its side sign.
#include <gtest/gtest.h>

#include <string>

#include "../../host/tests/host_fixture.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/monitor.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;
using host::kernel::Answer;
using host::kernel::key_of;

// Elements 11 and 12 are plain numbers, not skins built in the model: the kernels answer from
// declared keys, so a test needs only the selection words and a declaration for the key it
// expects.
class SkinfSideVectors : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        host::journal::reset();
        host::dialogue::reset();
        host::kernel::reset();
        host::model::clear_all();
        // The model is put in slot 1, the slot that live() reads.
        host::model::put(1, host::model::make_model(10000.0, 1.0));
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("SKINF", &ier), host::kOk) << host::error_message(ier);
        p_ = host::dialogue::program("SKINF");
        ASSERT_NE(p_, nullptr);
        // Segment 0 is opened before SKUINI runs and segment 1 after it; TearDown undoes this in
        // reverse, closing 1, running SKUFIN and then closing 0.
        host::dialogue::open_segment(*p_, 0);
        step("SKUINI");
        host::dialogue::open_segment(*p_, 1);
    }
    void TearDown() override {
        host::dialogue::close_segment(1);
        step("SKUFIN");
        host::dialogue::close_segment(0);
        int ier = 0;
        // An area may or may not exist at this point. Reading its first word serves as the probe,
        // and only an area that can be read is deleted.
        for (const char* a : {kStacks, kSelection, kContext, kSettings}) {
            std::int32_t v = 0;
            if (read(a, 1, v, &ier) == 0) giadel(a, &ier, 8);
            guerjo();
        }
        host::dialogue::reset();
        host::kernel::reset();
        host::journal::reset();
        host::model::clear_all();
        HostTest::TearDown();
    }
    // Besides the status, the answer must be 0. This also holds in the tests where a kernel fails,
    // so there the failure shows in the selection words and not in the answer.
    void step(const char* name) {
        int answer = 0, ier = 0;
        EXPECT_EQ(host::dialogue::call_step("SKINF", name, &answer, &ier), host::kOk) << name;
        EXPECT_EQ(answer, 0) << name;
    }
    static std::int32_t get(int word) {
        std::int32_t v = 0;
        int ier = 0;
        EXPECT_EQ(read(kSelection, word, v, &ier), 0) << word;
        return v;
    }
    static void set(int word, std::int32_t v) {
        int ier = 0;
        ASSERT_EQ(write(kSelection, word, v, &ier), 0) << word;
    }
    // Selects element e as main element n (1 or 2) with its pick point and, for the second,
    // its type.
    static void select(int n, int e, int point, int type = 13) {
        using namespace selection;
        set(kNsel, n);
        set(n == 1 ? kElem1 : kElem2, e);
        set(n == 1 ? kPick1 : kPick2, point);
        // The type word belongs to the second element only; for n = 1 the argument is ignored.
        if (n == 2) set(kType2, type);
    }
    // Declares the vector that routine makes for key: a line element.
    static void declare_vector(const char* routine, const std::string& key) {
        Answer a;
        a.creates = {{host::model::kind::kLine, 1, std::vector<std::int32_t>(12, 0)}};
        host::kernel::declare(routine, key, a);
    }
    // Zero in a vector word means no vector, so it counts as not live without a look at the model.
    static bool live(int e) { return e != 0 && host::model::record(*host::model::slot(1), e) != nullptr; }
    // The pick goes through the INVVEC field, which must already be known by its key; marking it
    // as the latest pick lets SKTIVC be run on it.
    void pick(int e) {
        host::dialogue::Field* f = host::dialogue::fields().by_key("INVVEC");
        ASSERT_NE(f, nullptr);
        f->element = e;
        host::dialogue::fields().latest_pick = f->id;
    }

    const host::dialogue::Program* p_ = nullptr;
};

// Types 24 and 130 go by way of the chain that SKGMHN returns, the others by the pick point alone.
// Each case checks that the right word is filled and the other vector word stays 0.
TEST_F(SkinfSideVectors, EachMainElementGetsItsVectorWithSignOne) {
    using namespace selection;
    struct Case {
        const char* name;
        int nsel, type2;
        const char* routine;
        int side_word, vec_word;
    };
    const int skin1 = 11, second = 12, point = 7, curve = 30;
    const Case cases[] = {
        {"first element at its pick point", 1, 13, "SKSBVC", kSide1, kVec1},
        {"second skin at its pick point", 2, 13, "SKSBVC", kSide2, kVec2},
        {"second a curve: towards its chain", 2, 24, "SKSEVC", kSide2, kVec2},
        {"second a set of faces: towards its chain", 2, 130, "SKSEVC", kSide2, kVec2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Answers declared for an earlier case are dropped, so a step asking with a wrong key
        // cannot be served by one of them.
        host::kernel::reset();
        set(kSide1, 0);
        set(kSide2, 0);
        set(kVec1, 0);
        set(kVec2, 0);
        // The first element is selected even when the second is under test, because the SKSEVC key
        // ends with it.
        select(1, skin1, point);
        if (c.nsel == 2) select(2, second, point + 1, c.type2);
        if (std::string(c.routine) == "SKSEVC") {
            Answer chain;
            chain.lists = {{curve, curve + 1}};
            host::kernel::declare("SKGMHN", key_of({second}), chain);
            // With these numbers the key reads "30 31 / 11": the chain's curves, a slash, then the
            // first skin.
            declare_vector("SKSEVC", std::to_string(curve) + " " + std::to_string(curve + 1) + " / " +
                                         std::to_string(skin1));
        } else {
            // The two elements have different pick points, giving keys for 11 with 7 and for 12
            // with 8, so mixing up element or point would miss the declaration.
            declare_vector("SKSBVC", c.nsel == 1 ? key_of({skin1, point}) : key_of({second, point + 1}));
        }
        // Taken after the declarations, so any difference at the end comes from the step itself.
        const std::size_t lists = host::live_lists();
        step("SKTCVC");
        EXPECT_EQ(get(c.side_word), 1);
        EXPECT_TRUE(live(get(c.vec_word)));
        EXPECT_EQ(get(c.vec_word == kVec1 ? kVec2 : kVec1), 0);
        EXPECT_EQ(host::live_lists(), lists);  // the chain is freed
        EXPECT_EQ(host::pending_error(), 0);
    }
}

// The vectors leave by two routes: SKNCVC deletes the second because the count is 2, and SKUMEX
// deletes the first. The exit must report nothing about the one already gone.
TEST_F(SkinfSideVectors, TheVectorsGoWithTheCommand) {
    using namespace selection;
    declare_vector("SKSBVC", key_of({11, 7}));
    declare_vector("SKSBVC", key_of({12, 8}));
    select(1, 11, 7);
    step("SKTCVC");
    const int v1 = get(kVec1);
    select(2, 12, 8);
    step("SKTCVC");
    const int v2 = get(kVec2);
    ASSERT_TRUE(live(v1));
    ASSERT_TRUE(live(v2));
    // The second one is taken back before the command is left: the exit passes it over silently.
    step("SKNCVC");
    EXPECT_FALSE(live(v2));
    step("SKUMEX");
    EXPECT_FALSE(live(v1));
    EXPECT_TRUE(lines_.empty());
    guerjo();
}

// The chain is obtained before SKSEVC refuses, so the step holds a list at the moment of failure.
// The sign and the vector word must both stay 0, and the list count must return to its earlier
// value.
TEST_F(SkinfSideVectors, AFailingKernelLeavesNoVectorAndTheChainFreed) {
    using namespace selection;
    select(1, 11, 7);
    select(2, 12, 8, 24);
    Answer chain;
    chain.lists = {{30}};
    host::kernel::declare("SKGMHN", key_of({12}), chain);
    Answer refused;
    refused.code = 20030;
    host::kernel::declare("SKSEVC", "30 / 11", refused);
    const std::size_t lists = host::live_lists();
    step("SKTCVC");
    EXPECT_EQ(get(kSide2), 0);
    EXPECT_EQ(get(kVec2), 0);
    EXPECT_EQ(host::live_lists(), lists);
    guerjo();
}

// The selected count decides which vector goes: 1 the first, 2 the second. With 0 or 3, SKNCSK
// must leave both alone.
TEST_F(SkinfSideVectors, TheBackStepsDeleteTheLastVector) {
    using namespace selection;
    struct Case {
        const char* step;
        int nsel, word;  // word 0: nothing deleted
    };
    const Case cases[] = {
        {"SKNCVC", 1, kVec1}, {"SKNCVC", 2, kVec2}, {"SKNCSK", 1, kVec1},
        {"SKNCSK", 2, kVec2}, {"SKNCSK", 0, 0},     {"SKNCSK", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " nsel " << c.nsel);
        declare_vector("SKSBVC", "");
        int v1 = 0, v2 = 0, ier = 0;
        const int e = 11, p = 0;
        // Both vectors are made by direct calls and not by SKTCVC, so each case starts with two
        // live ones whatever its count.
        ASSERT_EQ(sksbvc(&e, &p, &v1, &ier), 0);
        ASSERT_EQ(sksbvc(&e, &p, &v2, &ier), 0);
        set(kVec1, v1);
        set(kVec2, v2);
        set(kNsel, c.nsel);
        step(c.step);
        // A vector must be live exactly when the case does not name its word. For word 0 both
        // comparisons expect true, and below both words must keep their numbers.
        EXPECT_EQ(live(v1), c.word != kVec1);
        EXPECT_EQ(live(v2), c.word != kVec2);
        EXPECT_EQ(get(kVec1), c.word == kVec1 ? 0 : v1);
        EXPECT_EQ(get(kVec2), c.word == kVec2 ? 0 : v2);
        EXPECT_EQ(host::pending_error(), 0);
    }
    // No vector: nothing to delete.
    set(kVec1, 0);
    set(kNsel, 1);
    step("SKNCVC");
    EXPECT_EQ(host::pending_error(), 0);
}

// The same pick is used for two steps, taking the sign of the second vector from 1 to -1 and back
// to 1, while the first sign stays at 1. The vector keeps its element number throughout, as it is
// reversed in place.
TEST_F(SkinfSideVectors, PickingAVectorTwiceRestoresItsSign) {
    using namespace selection;
    declare_vector("SKSBVC", "");
    int v1 = 0, v2 = 0, ier = 0;
    const int e = 11, p = 0;
    ASSERT_EQ(sksbvc(&e, &p, &v1, &ier), 0);
    ASSERT_EQ(sksbvc(&e, &p, &v2, &ier), 0);
    set(kVec1, v1);
    set(kVec2, v2);
    set(kSide1, 1);
    set(kSide2, 1);
    Answer done;
    host::kernel::declare("SKSIVC", "", done);
    // Recording must be on before the first reversal for the count of SKSIVC calls to reach 2.
    host::journal::record(true);
    pick(v2);
    step("SKTIVC");
    EXPECT_EQ(get(kSide2), -1);
    EXPECT_EQ(get(kSide1), 1);
    step("SKTIVC");
    EXPECT_EQ(get(kSide2), 1);
    EXPECT_EQ(get(kVec2), v2);
    EXPECT_EQ(host::journal::count("SKSIVC"), 2);
    // An element that is no side vector: nothing reversed, nothing reported.
    pick(e);
    // Element 11 matches neither vector word, so the call count has to stay at 2.
    step("SKTIVC");
    EXPECT_EQ(host::journal::count("SKSIVC"), 2);
    EXPECT_EQ(get(kSide1), 1);
    EXPECT_EQ(get(kSide2), 1);
    EXPECT_TRUE(lines_.empty());
    // A failing reversal keeps the sign.
    host::journal::fail("SKSIVC", 9);
    // The first vector still has sign 1; a step that flipped the sign before checking the kernel's
    // result would leave -1 here.
    pick(v1);
    step("SKTIVC");
    EXPECT_EQ(get(kSide1), 1);
    guerjo();
}

}  // namespace
