// The entity handle of a DXF handle during a read: one per handle text for the whole read, the
// same whether the text is met first as a reference or as the item, whatever the texts share.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dxf/dnfp.h"
#include "dxf/tests/dxf_model_fixture.h"
#include "kxelib/otm/otm.h"

namespace {

class HandleRegistry : public DxfModelTest {
  protected:
    void SetUp() override {
        DxfModelTest::SetUp();
        mda_SetCurModel(model_);
        dnfp__EntPtrTree = otm_CreateTree(0, sizeof(DNFP_HANDLE_NODE), dnfp__CompHandles, nullptr);
        ASSERT_NE(dnfp__EntPtrTree, nullptr);
    }
    void TearDown() override {
        if (dnfp__EntPtrTree != nullptr) otm_DeleteTree(0, dnfp__EntPtrTree);
        dnfp__EntPtrTree = nullptr;
        DxfModelTest::TearDown();
    }
    static MDA_PTR Ptr(const std::string& text) {
        MDA_PTR p = 0;
        EXPECT_EQ(dnfp__GetPtrFromHandle(text.c_str(), &p), 0) << text;
        return p;
    }
};

TEST_F(HandleRegistry, EachTextKeepsOneEntityHandleThroughTheWholeRead) {
    // Texts that are prefixes of others, differ in one byte or case, or name the same number
    // differently are different handles, as the file spells them.
    std::vector<std::string> texts = {"1A",
                                      "01A",
                                      "1a",
                                      "1A0",
                                      "1",
                                      "FFFFFFFFFFFFFFFF",
                                      "FFFFFFFFFFFFFFFE",
                                      "0000000000000000001",
                                      "A\xC1",
                                      "A1"};
    for (int k = 1; k <= 5000; ++k) {
        char t[kDnfpHandleText];
        std::snprintf(t, sizeof t, "%X", k * 7919);
        texts.emplace_back(t);
    }
    std::vector<MDA_PTR> first;
    for (const std::string& t : texts) first.push_back(Ptr(t));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_NE(first[i], 0) << texts[i];
        EXPECT_EQ(Ptr(texts[i]), first[i]) << texts[i];
    }
    EXPECT_EQ(std::set<MDA_PTR>(first.begin(), first.end()).size(), texts.size());
    EXPECT_EQ(dnfp__EntPtrTree->count, static_cast<int>(texts.size()));
    // The registry keeps its texts in byte order, high bytes after low ones.
    int count = 0;
    const std::unique_ptr<DNFP_HANDLE_NODE, decltype(&std::free)> nodes(
        static_cast<DNFP_HANDLE_NODE*>(otm_GetArray(0, dnfp__EntPtrTree, &count)), &std::free);
    ASSERT_NE(nodes, nullptr);
    ASSERT_EQ(count, static_cast<int>(texts.size()));
    for (int i = 1; i < count; ++i)
        EXPECT_LT(std::strcmp(nodes.get()[i - 1].text, nodes.get()[i].text), 0)
            << nodes.get()[i].text;
    for (const char* none : {"0", "00", ""}) EXPECT_EQ(Ptr(none), 0) << none;
}

TEST_F(HandleRegistry, AnEntityIsEnteredUnderTheEntityHandleOfItsHandleText) {
    // Entities and objects, which have a subheader, and the header and table entries, which have
    // none; handles met first as a reference or not, the largest, and the null handle, which is
    // never registered.
    struct Case {
        MDA_TF tf;
        std::uint64_t handle;
        bool referenced_first;
        const char* text;
    };
    const Case cases[] = {
        {DXF_LINE_TF, 0x1A, false, "1A"},
        {DXF_LINE_TF, 0x2B, true, "2B"},
        {DXF_LAYER_TABLE_DATA_TF, 0x10, true, "10"},
        {DXF_DICTIONARY_OBJECT_TF, 0xFFFFFFFFFFFFFFFF, true, "FFFFFFFFFFFFFFFF"},
        {DXF_POINT_TF, 0xFFFFFFFFFFFFFFFE, false, "FFFFFFFFFFFFFFFE"},
        {DXF_HEADER_TF, 0x3C, true, "3C"},
        {DXF_LAYER_TABLE_DATA_TF, 0x3D, false, "3D"},
        {DXF_POINT_TF, 0, false, "0"},
        {DXF_LAYER_TABLE_DATA_TF, 0, false, nullptr},
    };
    std::set<MDA_PTR> made;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        MDA_PTR reserved = 0;
        if (c.referenced_first) reserved = Ptr(c.text);
        const int registered = dnfp__EntPtrTree->count;
        void* e = nullptr;
        ASSERT_EQ(mda_MallocEntity2(0, model_, c.tf, &e), 0);
        const AdHandle handle = AdHandle::of(c.handle);
        MDA_PTR ptr = 0;
        ASSERT_EQ(dnfp__CreateEntity(0, &handle, &handle, e, &ptr), 0);
        ASSERT_NE(ptr, 0);
        EXPECT_EQ(dxfi__Header(e)->db_ptr, ptr);
        EXPECT_TRUE(made.insert(ptr).second);
        if (c.referenced_first) {
            EXPECT_EQ(ptr, reserved);
        }
        if (c.handle != 0) {
            EXPECT_EQ(Ptr(c.text), ptr);
            EXPECT_EQ(dnfp__EntPtrTree->count, registered + (c.referenced_first ? 0 : 1));
        } else {
            EXPECT_EQ(dnfp__EntPtrTree->count, registered);
        }
        if (c.tf > DXF_HEADER_TF && c.tf <= ddf_MakeTF(10000, 0)) {
            const auto* sub = reinterpret_cast<const DXF_SUBHDR*>(static_cast<const char*>(e) +
                                                                  sizeof(MDA_ENTITY_HEADER));
            EXPECT_STREQ(sub->handle, c.text);
            EXPECT_STREQ(sub->owner_handle, "0");
        }
        ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr), 0);
    }
}

}  // namespace
