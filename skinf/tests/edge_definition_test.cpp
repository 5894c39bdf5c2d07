// The EDGE fillet's definition steps over the box: a fresh definition clears what the previous
// one left and builds the topology of the element once.
#include "host/kernel/declared.h"
#include "edge_fillet_fixture.h"

namespace {

using namespace skinf::area;

class SkinfEdgeDefinition : public SkinfEdgeStepTest {
  protected:
    void declare_box_topology() {
        host::kernel::Answer t;
        t.ints = {900};
        host::kernel::declare("ISTCHA", host::kernel::key_of({box_.skin}), t);
    }
};

TEST_F(SkinfEdgeDefinition, FreshDefinitionClearsTheLastAndBuildsTheTopologyOnce) {
    namespace t = host::skin_topology;
    // What a previous definition left: a radius point with its text, a face end point, a
    // designation, a kept fillet curve, and the clean-up list of a failed designation.
    const double p[3] = {1, 2, 3};
    int text = 0, point = 0, end = 0, curve = 0, lit = 0, temp = 0;
    for (int* e : {&text, &point, &end, &curve, &lit, &temp}) ASSERT_EQ(host::model::make_point(model(), p, e), 0);
    push_words(stacks::kRadPts, {text, 1, 0, 0, 1, point});
    push_words(stacks::kEndPts, {end, 1});
    push_words(stacks::kDesig, {1, 1, 1, 2});
    push_words(stacks::kEdgesKept, {curve, 0, 0, 0, 0});
    int ier = 0;
    const int on = 1;
    ASSERT_EQ(giihlt(&one_, &lit, &on, &ier), 0);
    for (const int e : {-lit, temp}) push_handle(stack(stacks::kCleanup), e);
    set(kSettings, settings::kCommandCode, 41);
    set(kSelection, selection::kElem1, box_.skin);
    declare_box_topology();
    host::journal::record(true);
    ASSERT_TRUE(step("SKTCHA"));
    for (int e : {text, point, end, curve, temp}) EXPECT_FALSE(live(e)) << e;
    EXPECT_TRUE(live(lit));
    EXPECT_FALSE(host::model::highlighted(model(), lit));
    for (int w : {stacks::kRadPts, stacks::kEndPts, stacks::kDesig, stacks::kEdgesKept, stacks::kCleanup})
        EXPECT_EQ(items_of(w), 0) << w;
    EXPECT_EQ(t::get(t::word::kTopology), 900);
    EXPECT_EQ(t::get(t::word::kSkins), 0);
    // Called again with the topology standing: nothing more.
    ASSERT_TRUE(step("SKTCHA"));
    EXPECT_EQ(host::journal::count("ISTCHA"), 1);
}

TEST_F(SkinfEdgeDefinition, AfterAResultTheResultsCurvesBecomeCurrent) {
    const double p[3] = {1, 2, 3};
    int old_curve = 0, new_curve = 0, edge = 0, result = 0;
    for (int* e : {&old_curve, &new_curve, &edge, &result}) ASSERT_EQ(host::model::make_point(model(), p, e), 0);
    host::model::set_parent(model(), edge, box_.faces[0]);
    push_words(stacks::kEdges, {old_curve, edge, 0, 0, 0});
    push_words(stacks::kEdgesKept, {new_curve, 0, 0, 0, 0});
    const int kept_before = stack(stacks::kEdgesKept), edges_before = stack(stacks::kEdges);
    set(kSettings, settings::kCommandCode, 42);
    set(kSelection, selection::kSide1, result);
    ASSERT_TRUE(step("SKTCHA"));
    EXPECT_EQ(stack(stacks::kEdges), kept_before);
    EXPECT_EQ(stack(stacks::kEdgesKept), edges_before);
    EXPECT_EQ(items_of(stacks::kEdgesKept), 0);
    EXPECT_FALSE(live(old_curve));
    EXPECT_TRUE(live(new_curve));
}

}  // namespace
