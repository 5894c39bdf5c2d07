// The kit handle of a neutral entity: one per entity for the whole write, told apart by model
// and by number, replaced when one is entered for it, and none left over for the next write.
#include <cstring>

#include "dxf/dnff.h"
#include "dxf/tests/dxf_model_fixture.h"
#include "kxelib/otm/otm.h"

namespace {

class EntityHandles : public DxfModelTest {
  protected:
    void SetUp() override {
        DxfModelTest::SetUp();
        Begin();
    }
    void TearDown() override {
        End();
        DxfModelTest::TearDown();
    }
    // A write's start and end, as the writer makes and frees them.
    void Begin() {
        dnff_g.dwg = adNewFile(nullptr, nullptr, 0, 7);
        ASSERT_NE(dnff_g.dwg, nullptr);
        dnff__EntHandleTree = otm_CreateTree(0, sizeof(DNFF_PTR_NODE), dnff__CompPtrs, nullptr);
        ASSERT_NE(dnff__EntHandleTree, nullptr);
        dnff__ForgetHandles();
    }
    void End() {
        if (dnff__EntHandleTree != nullptr) otm_DeleteTree(0, dnff__EntHandleTree);
        dnff__EntHandleTree = nullptr;
        dnff__ForgetHandles();
        if (dnff_g.dwg != nullptr) adCloseFile(dnff_g.dwg);
        dnff_g.dwg = nullptr;
    }
    static std::uint64_t Handle(MDA_PTR ptr) {
        AdHandle h;
        EXPECT_EQ(dnff__GetObjhandleFromPtr(ptr, &h), 0);
        return h.value();
    }
    // The handle held for an entity, 0 when none.
    static std::uint64_t Indexed(MDA_PTR ptr) {
        AdHandle h;
        return dnff__FindHandle(ptr, &h) ? h.value() : 0;
    }
};

TEST_F(EntityHandles, OnePerEntityOfEveryModelAndNumber) {
    // The first entity asked for is of another model than most: entities of both models share
    // numbers, and the numbers come in no order.
    const MDA_PTR ptrs[] = {mda_MakePtr(3, 5), mda_MakePtr(2, 5), mda_MakePtr(2, 1), mda_MakePtr(2, 0),
                            mda_MakePtr(2, 4000), mda_MakePtr(3, 1), mda_MakePtr(2, kMdaNumberMask),
                            mda_MakePtr(kMdaMaxModels - 1, 5)};
    std::vector<std::uint64_t> first;
    for (MDA_PTR p : ptrs) first.push_back(Handle(p));
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_NE(first[i], 0u) << i;
        EXPECT_EQ(Indexed(ptrs[i]), first[i]) << i;
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(first[i], first[j]) << i << " " << j;
    }
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(Handle(ptrs[i]), first[i]) << i;
}

TEST_F(EntityHandles, AnEnteredHandleReplacesTheOneGivenOut) {
    const MDA_PTR layer = mda_MakePtr(2, 7), other = mda_MakePtr(4, 7);
    const std::uint64_t given = Handle(layer);
    Handle(other);
    for (MDA_PTR p : {layer, other}) {
        dnff__EnterHandle(p, AdHandle::of(0x10));
        EXPECT_EQ(Handle(p), 0x10u);
        dnff__EnterHandle(p, AdHandle::of(0x2A));
        EXPECT_EQ(Handle(p), 0x2Au);
        EXPECT_EQ(Indexed(p), 0x2Au);
    }
    // One entered before any is given out for it is the one given out.
    const MDA_PTR fresh = mda_MakePtr(2, 9);
    dnff__EnterHandle(fresh, AdHandle::of(0xFFFF));
    EXPECT_EQ(Handle(fresh), 0xFFFFu);
    EXPECT_NE(given, 0x2Au);
}

TEST_F(EntityHandles, NoneLeftOverForTheNextWrite) {
    const MDA_PTR a = mda_MakePtr(2, 3), b = mda_MakePtr(5, 3);
    dnff__EnterHandle(a, AdHandle::of(0xABCDE));
    dnff__EnterHandle(b, AdHandle::of(0xABCDF));
    EXPECT_EQ(Handle(a), 0xABCDEu);
    EXPECT_EQ(Handle(b), 0xABCDFu);
    End();
    Begin();
    EXPECT_EQ(Indexed(a), 0u);
    EXPECT_NE(Handle(a), 0xABCDEu);
    EXPECT_NE(Handle(b), 0xABCDFu);
    EXPECT_EQ(Indexed(a), Handle(a));
}

}  // namespace
