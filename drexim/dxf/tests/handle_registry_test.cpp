// The entity handle of a DXF handle during a read: one per handle text for the whole read, the
// same whether the text is met first as a reference or as the item, whatever the texts share.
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

}  // namespace
