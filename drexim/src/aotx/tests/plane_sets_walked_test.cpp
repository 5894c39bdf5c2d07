// The set of an element drawn on a background plane is the set of the plane's view, as the model
// stands at the walk: a view given another set between two walks, or another model walked with
// the same plane numbers, gives the elements of the next walk the set it then has.
#include <vector>

#include "aomp/tests/export_fixture.h"
#include "host/model/layout.h"

namespace {

class PlaneSetsWalked : public ExportMappingTest {
  protected:
    static constexpr const char* kDrawing =
        "model 100000 10\ntolerances 0.1 0.001 100000 0.03 20\ndraft A\n"
        "bplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -500 500 -400 400\n"
        "dline 0 0 10 10\ndline 0 0 20 20\nset S1\nset S2\n";
    // The last view of a model and its sets, the first and the second made.
    struct Parts {
        int view, first, second;
    };
    static Parts PartsOf(int n) {
        const host::model::Model& m = *host::model::slot(n);
        const int second = static_cast<int>(m.g(host::model::ges::kSet));
        return {static_cast<int>(m.g(host::model::ges::kView)), second - 1, second};
    }
    static void GiveSet(int n, int view, int set) {
        host::model::Model& m = *host::model::slot(n);
        host::model::set32(host::model::block(host::model::record(m, view))[0], 4, set);
    }
    // The sets of the entries of plane elements the walk adds to the list.
    static std::vector<int> Walk() {
        std::vector<int> before;
        axtx_EntityList->cursor = 0;
        while (olm_CycleList(0, axtx_EntityList) != nullptr) before.push_back(0);
        EXPECT_EQ(aotx_TraverseVELKA(), 0) << g_said;
        std::vector<int> sets;
        axtx_EntityList->cursor = 0;
        std::size_t at = 0;
        while (auto* e = static_cast<AOTX_ENTRY*>(olm_CycleList(0, axtx_EntityList)))
            if (at++ >= before.size() && e->bplane > 0) sets.push_back(e->set);
        return sets;
    }
};

TEST_F(PlaneSetsWalked, EachWalkTakesTheSetTheViewThenHas) {
    Start(kDrawing);
    const Parts p = PartsOf(1);
    ASSERT_EQ(p.second, p.first + 1);
    EXPECT_EQ(Walk(), (std::vector<int>{0, 0}));
    GiveSet(1, p.view, p.first);
    EXPECT_EQ(Walk(), (std::vector<int>{p.first, p.first}));
    GiveSet(1, p.view, p.second);
    EXPECT_EQ(Walk(), (std::vector<int>{p.second, p.second}));
    // Another model with the same numbers, its view of another set.
    std::string why;
    auto other = host::model::build(kDrawing, &why);
    ASSERT_TRUE(other) << why;
    host::model::put(2, std::move(other));
    GiveSet(2, p.view, p.first);
    axtx_VlkModel = 2;
    EXPECT_EQ(Walk(), (std::vector<int>{p.first, p.first}));
    axtx_VlkModel = 1;
    EXPECT_EQ(Walk(), (std::vector<int>{p.second, p.second}));
}

}  // namespace
