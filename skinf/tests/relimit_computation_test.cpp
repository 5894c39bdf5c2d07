// The relimit and break computation: the verdict table, and the step over the engine with a plane
// or a relimit mark as the second element and declared kernel results.
#include <string>

#include "relimit_fixture.h"
#include "skinf/dialogue/relimit_judgement.h"

namespace {

using namespace skinf::area;
using host::kernel::Answer;
using host::kernel::key_of;
using host::kernel::made;
using host::kernel::MeshRecord;
using skinf::dialogue::judge_relimit;
using Orders = std::vector<std::array<int, 3>>;

// Verdicts 1, 2 and 3 name the first end, the second end or both ends. An order is the result
// number followed by one word per end, holding 1 or 2 for the element to be cut there and 0 for
// neither. So (2, 1) for result 7 gives {7, 2, 1}: element 2 is cut at the first end and element 1
// at the second.
TEST(RelimitJudgement, EachPairOfVerdictsGivesItsOrdersOrRejectionsInEachCommand) {
    struct Case {
        int v1, v2;
        // In the second column element 2 is never cut: its 2s become 0, and an order left with no
        // cut is dropped. Thus {7, 1, 2} shrinks to {7, 1, 0}, while {7, 2, 0} gives no order at
        // all.
        Orders all, one;  // RELIMIT TRIM ALL; TRIM EL1 and BREAK
        // Counts one rejection per pair when both verdicts claim the same end, even for (3, 3),
        // where both ends clash. If one verdict also claims a free end, that end still gives its
        // order: in (3, 1) the first end cancels and the second remains.
        int rejections;
        bool unexpected;
    };
    const Case cases[] = {
        {1, 2, {{7, 1, 2}}, {{7, 1, 0}}, 0, false},
        {1, 10, {{7, 1, 0}}, {{7, 1, 0}}, 0, false},
        {2, 1, {{7, 2, 1}}, {{7, 0, 1}}, 0, false},
        {2, 10, {{7, 0, 1}}, {{7, 0, 1}}, 0, false},
        {3, 10, {{7, 1, 1}}, {{7, 1, 1}}, 0, false},
        {10, 1, {{7, 2, 0}}, {}, 0, false},
        {10, 2, {{7, 0, 2}}, {}, 0, false},
        {10, 3, {{7, 2, 2}}, {}, 0, false},
        {10, 10, {}, {}, 0, false},
        {11, 11, {}, {}, 0, false},
        {1, 1, {}, {}, 1, false},
        {2, 2, {}, {}, 1, false},
        {3, 3, {}, {}, 1, false},
        // Judged again as (2, 10), (10, 2), (1, 10) and (10, 1).
        {3, 1, {{7, 0, 1}}, {{7, 0, 1}}, 1, false},
        {1, 3, {{7, 0, 2}}, {}, 1, false},
        {3, 2, {{7, 1, 0}}, {{7, 1, 0}}, 1, false},
        {2, 3, {{7, 2, 0}}, {}, 1, false},
        {11, 10, {}, {}, 0, true},
        {0, 2, {}, {}, 0, true},
    };
    for (const Case& c : cases) {
        for (const int command : {11, 12, 21}) {
            SCOPED_TRACE(testing::Message() << c.v1 << "," << c.v2 << " in " << command);
            const auto j = judge_relimit(c.v1, c.v2, 7, command);
            // 11 is TRIM ALL; 12 (TRIM EL1) and 21 (BREAK) must agree on every row.
            EXPECT_EQ(j.orders, command == 11 ? c.all : c.one);
            EXPECT_EQ(j.rejections, c.rejections);
            EXPECT_EQ(j.unexpected, c.unexpected);
            if (c.unexpected) {
                EXPECT_EQ(j.verdicts, (std::array<int, 2>{c.v1, c.v2}));
            }
        }
    }
}

// Runs the computation step on its own: the selection words are written directly instead of
// through picks, the kernel answers are declared beforehand, and the outcome is read back from the
// result, order and symbol stacks.
class SkinfRelimitComputation : public SkinfRelimitTest {
  protected:
    // The plane as second element, cut by skin A along one relimiting element, with a code.
    int declare_plane_cut(int code) {
        Answer cut;
        cut.code = code;
        MeshRecord r{s_.curve, 1, {{s_.skin_a, 1}, {0, s_.curve}}};
        cut.creates = {{host::kernel::kFilletMesh, 1, host::kernel::mesh_ints({r}, {})}};
        cut.lists = {{made(1)}, {1}, {1}};
        host::kernel::declare("GSCXSK", key_of({s_.skin_a, s_.plane}), cut);
        // Predicts the number the cut's mesh will get, one past the elements the model holds now.
        // A test that uses it must create no element between this call and the step.
        return host::model::slot(1)->elements() + 1;
    }
    void select(int second, int type) {
        using namespace selection;
        for (auto [w, v] : {std::pair{kNsel, 2}, {kElem1, s_.skin_a}, {kElem2, second}, {kSide1, 1}, {kSide2, -1},
                            {kType2, type}})
            set(kSelection, w, v);
    }
    // The widths are the record lengths in words: nine for a result, three for an order, four for
    // a symbol. Each row returned is one record.
    std::vector<std::vector<int>> results() { return stack_words(stacks::kResultStack, 9); }
    std::vector<std::vector<int>> orders() { return stack_words(stacks::kOrderStack, 3); }
    std::vector<std::vector<int>> symbols() { return stack_words(stacks::kSymbolStack, 4); }
};

// The expected order {1, 2, 2} has the form the verdict table gives for (10, 3): result 1 cuts
// element 2 at both ends. The other two commands never cut element 2, so the same geometry leaves
// them a result but neither order nor symbol.
TEST_F(SkinfRelimitComputation, AnElementMeetingTheSkinAtBothEndsIsAnOrderOnlyInTrimAll) {
    struct Case {
        RelimitDialogue dialogue;
        std::vector<std::vector<int>> orders;
    };
    for (const Case& c : {Case{kRelimitTrimAll, {{1, 2, 2}}}, Case{kRelimitTrimEl1, {}}, Case{kBreak, {}}}) {
        SCOPED_TRACE(c.dialogue.start);
        // Answers declared for the previous dialogue and not used must not serve this one.
        host::kernel::reset();
        open(c.dialogue);
        declare_met_ends(s_);
        const int limit = declare_plane_cut(0);
        select(s_.plane, host::model::kind::kPlane);
        // Left over from an earlier computation: emptied first.
        const unsigned char stale[36] = {0, 0, 0, 9};
        // The 36 bytes are one record of nine four-byte words, so a step that only appended would
        // leave two results and fail the size check.
        push(stack(stacks::kResultStack), stale);
        ASSERT_TRUE(step("SKTRCP"));
        ASSERT_EQ(results().size(), 1u);
        EXPECT_EQ(results()[0][0], limit);
        EXPECT_EQ(orders(), c.orders);
        const auto shown = symbols();
        ASSERT_EQ(shown.size(), c.orders.size());
        if (!shown.empty()) {
            EXPECT_EQ(shown[0][0], 1);
            EXPECT_EQ(attributes(shown[0][1]).type, host::model::kind::kPoint);
            EXPECT_EQ(shown[0][2], 0);
        }
        EXPECT_EQ(host::pending_error(), 0);
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(lines_.empty()) << lines_.front();
        // Backed out: the pieces, symbols and orders go; a break keeps its plane as it was picked.
        ASSERT_TRUE(step("SKNCPT"));
        EXPECT_TRUE(results().empty());
        EXPECT_TRUE(orders().empty());
        EXPECT_TRUE(symbols().empty());
        // The search starts after the cut's mesh, so it covers the end points and symbol points
        // created during the step.
        EXPECT_EQ(host::model::next_element(model(), limit, host::model::kind::kPoint), 0);
        leave();
    }
}

TEST_F(SkinfRelimitComputation, ARelimitMarkIsTheOneRelimitingElementWithoutAKernelCall) {
    open(kRelimitTrimEl1);
    declare_met_ends(s_);
    int mark = 0, ier = 0;
    const int model_slot = 1;
    ASSERT_EQ(gsmmhn(&model_slot, &s_.b1, &s_.skin_a, &mark, &ier), 0);
    select(mark, 130);
    // Recording starts after the mark is made, so the count covers the step alone.
    host::journal::record(true);
    ASSERT_TRUE(step("SKTRCP"));
    EXPECT_EQ(host::journal::count("GSCXSK"), 0);
    // The mark itself stands as the single result, where a plane or skin would give the meshes
    // made by the intersection kernel.
    EXPECT_EQ(results(), (std::vector<std::vector<int>>{{mark, -1, 0, 0, 0, 0, 0, 0, 0}}));
    // Met at both ends by both elements: nothing to cut.
    EXPECT_TRUE(orders().empty());
    EXPECT_TRUE(symbols().empty());
    EXPECT_EQ(host::pending_error(), 0);
}

TEST_F(SkinfRelimitComputation, AKernelWarningIsReportedAndLeavesNothingPendingWhenNothingCameOfIt) {
    open(kRelimitTrimEl1);
    declare_met_ends(s_);
    // The answer carries code 5 together with a complete mesh, so the step has both a warning to
    // report and a result to judge.
    declare_plane_cut(5);
    select(s_.plane, host::model::kind::kPlane);
    ASSERT_TRUE(step("SKTRCP"));
    // Reported at once, and once only; the record was judged all the same.
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_.front().find("Error 5"), std::string::npos) << lines_.front();
    EXPECT_EQ(results().size(), 1u);
    EXPECT_TRUE(orders().empty());
    EXPECT_EQ(host::pending_error(), 0);
}

TEST_F(SkinfRelimitComputation, SeveralRejectedElementsAreReportedOnce) {
    open(kRelimitTrimAll);
    // Each element misses its first end on both skins: (1, 1), unusable.
    for (int k = 0; k < 4; ++k) {
        // Four rounds serve two relimiting elements on two skins each. The answers have no key and
        // are taken in the order declared, so each round gives a missed first end, then a met
        // second end.
        Answer missed, met;
        missed.ints = met.ints = {0};
        missed.lists = {{s_.curve}, {s_.edge}};
        met.lists = {{s_.edge}, {s_.curve}};
        host::kernel::declare("GSWHPB", "", missed);
        host::kernel::declare("GSWHPB", "", met);
    }
    // Must come after the loop: it declares a met answer of its own for the same routine, which
    // would otherwise be taken first and shift the missed and met pairs.
    declare_met_ends(s_);
    Answer dropped, cut;
    dropped.ints = {s_.edge, 0, 1};
    host::kernel::declare("GISEDG", key_of({s_.curve, 0}), dropped);
    MeshRecord r{s_.curve, 1, {{s_.skin_a, 1}, {0, s_.curve}, {s_.skin_b, 1}, {0, s_.curve}}};
    const auto mesh = host::kernel::mesh_ints({r}, {});
    // Both meshes hold the same record, so both elements are rejected for the same reason and a
    // report per element would show up as two.
    cut.creates = {{host::kernel::kFilletMesh, 1, mesh}, {host::kernel::kFilletMesh, 1, mesh}};
    cut.lists = {{made(1), made(2)}, {1, 1}, {1, 1}};
    host::kernel::declare("GSCXSK", key_of({s_.skin_a, s_.skin_b}), cut);
    select(s_.skin_b, host::model::kind::kSkin);
    host::journal::record(true);
    ASSERT_TRUE(step("SKTRCP"));
    // Rejected elements stay on the result stack; only their orders and symbols are withheld.
    EXPECT_EQ(stack_words(stacks::kResultStack, 9).size(), 2u);
    EXPECT_TRUE(orders().empty());
    EXPECT_TRUE(symbols().empty());
    int reports = 0;
    for (const auto& l : lines_) reports += l.find("20031") != std::string::npos;
    EXPECT_EQ(reports, 1);
    // No preset of the keyed extrapolation after a rejection.
    EXPECT_EQ(host::journal::count("GMOKEY"), 0);
    guerjo();
}

}  // namespace
