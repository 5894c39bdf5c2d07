// The entity attribute stack.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "kxelib/eam/eam.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mpm/mpm.h"

namespace {
// Two fields, so that a test can tell the one the builder sets from the one it carries over.
struct Attr {
    int colour;
    int layer;
};
// Static storage, because the stacks keep this address and not a copy of their own.
const Attr kDefault{7, 0};
bool gSawApplied = false;

// Takes the colour from the argument, starting from the record in force.
void* Build(int, OLM_LIST* stack, void* argument) {
    // Noted before the null test, so even a refused build records whether EAM_APPLIED was set.
    gSawApplied = (eam__Info(stack)->flags & EAM_APPLIED) != 0;
    if (argument == nullptr) return nullptr;
    // Without EAM_FROM_DEFAULT the new record inherits from the top one; with it, earlier pushes
    // have no influence. Either way it is a malloc'ed copy, as the stack expects.
    auto* r = static_cast<Attr*>((eam__Info(stack)->flags & EAM_FROM_DEFAULT)
                                     ? eam_CopyDefaultAttr(0, stack)
                                     : eam_CopyCurrentAttr(0, stack));
    r->colour = *static_cast<int*>(argument);
    return r;
}

class AttrStackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kxx_Initialize();
        // Set after kxx_Initialize; TearDown puts the options back to 0 for the next test.
        mpm__Option |= MPM_NOCONSOLE | MPM_NOLOG;
    }
    void TearDown() override {
        kxx_Terminate();
        mpm__Option = 0;
    }
    static EAM_ATTR_INFO Info() { return {0, sizeof(Attr), Build, &kDefault}; }
    static Attr Top(OLM_LIST* s) { return *static_cast<Attr*>(olm_Object(s->first)); }
};

TEST_F(AttrStackTest, PushesPopsAndCopies) {
    const EAM_ATTR_INFO info = Info();
    OLM_LIST* s = eam_AllocateAttrStack(0, &info);
    ASSERT_NE(s, nullptr);
    // The default record alone.
    EXPECT_EQ(s->count, 1);
    auto* cur = static_cast<Attr*>(eam_CopyCurrentAttr(0, s));
    auto* def = static_cast<Attr*>(eam_CopyDefaultAttr(0, s));
    // With nothing pushed yet, the record in force and the default are the same.
    EXPECT_EQ(std::memcmp(cur, def, sizeof(Attr)), 0);
    std::free(cur);
    std::free(def);

    int red = 1, green = 3;
    auto* top = static_cast<Attr*>(eam_AddToAttrStack(0, s, &red));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->colour, 1);
    eam_AddToAttrStack(0, s, &green);
    EXPECT_EQ(Top(s).colour, 3);
    olm_RemoveObject(0, s, OLM_FIRST);
    EXPECT_EQ(Top(s).colour, 1);
    EXPECT_EQ(eam_AddToAttrStack(0, s, nullptr), nullptr);  // the builder made nothing
    // The default and red: green was removed, and the refused build added nothing.
    EXPECT_EQ(s->count, 2);
    EXPECT_EQ(eam_FreeAttrStack(0, s), 0);
}

TEST_F(AttrStackTest, AppliedRecordLeavesTheStackAlone) {
    EAM_ATTR_INFO info = Info();
    // Makes the builder start from kDefault although red is on top.
    info.flags = EAM_FROM_DEFAULT;
    OLM_LIST* s = eam_AllocateAttrStack(0, &info);
    int red = 1, blue = 4;
    eam_AddToAttrStack(0, s, &red);
    auto* applied = static_cast<Attr*>(eam_GetAppliedAttr(0, s, &blue));
    ASSERT_NE(applied, nullptr);
    EXPECT_TRUE(gSawApplied);
    EXPECT_EQ(applied->colour, 4);
    EXPECT_EQ(applied->layer, kDefault.layer);
    std::free(applied);
    // Still the default and red; the applied record was never pushed, which is why the test frees
    // it itself.
    EXPECT_EQ(s->count, 2);
    EXPECT_EQ(eam_GetAppliedAttr(0, s, nullptr), nullptr);
    // The flag must be cleared after a refused build too, or a later push would look like an
    // applied request.
    EXPECT_EQ(eam__Info(s)->flags & EAM_APPLIED, 0u);
    EXPECT_EQ(eam_GetAppliedAttr(0, nullptr, &blue), nullptr);
    EXPECT_EQ(mpm__LastError, EAM_NULLPOINTER);
    eam_FreeAttrStack(0, s);
}

TEST_F(AttrStackTest, RefusesBadDescriptors) {
    struct Case {
        EAM_ATTR_INFO info;
        KXX_CODE code;
    };
    // Each case spoils one member of an otherwise good descriptor, so the code reported can only
    // come from that member.
    const Case cases[] = {
        {{0, 0, Build, &kDefault}, EAM_INVALIDSIZE},
        {{0, sizeof(Attr), nullptr, &kDefault}, EAM_NULLPOINTER},
        {{0, sizeof(Attr), Build, nullptr}, EAM_NULLPOINTER},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eam_AllocateAttrStack(0, &c.info), nullptr);
        EXPECT_EQ(mpm__LastError, c.code);
    }
}
}  // namespace
