// The dialogue program's branches of the view selection, "Dress" and "Filter": each item's calls
// in order (a call that ends an action marked "!", a test step that decides it marked "?").
#include <gtest/gtest.h>

#include "host/callconv.h"
#include "host/dialogue/monitor.h"
#include "host/errors/errors.h"

namespace {

namespace hd = host::dialogue;

class ViewManagementFlows : public ::testing::Test {
protected:
    void SetUp() override {
        hd::reset();
        int ier = 0;
        ASSERT_EQ(hd::register_module("VIEWGEN", &ier), host::kOk) << host::error_message(ier);
        p_ = hd::program("VIEWGEN");
        seg_ = p_->segment_named("VIEW");
        ASSERT_GT(seg_, 0);
    }
    void TearDown() override {
        hd::reset();
        guerjo();
    }
    hd::Instruction at(int k) const {
        const hd::Segment& s = p_->segments[std::size_t(seg_)];
        return p_->code[std::size_t(s.code_first - 1 + k)];
    }
    std::string routine(int k) const { return std::string(host::trim(p_->routines[std::size_t(at(k).operand - 1)])); }
    // The calls of the first branch of the item found after instruction `from` up to the block it
    // opens, after the test step just before the item; where the branch was found in last_.
    std::vector<std::string> item_calls(std::string_view key, int from = 0) {
        const hd::Segment& s = p_->segments[std::size_t(seg_)];
        for (int k = from; k + 1 < s.code_count; ++k) {
            if (at(k).op != hd::kAwait || host::trim(p_->token(seg_, at(k).operand)) != key) continue;
            last_ = k;
            std::vector<std::string> calls;
            if (k >= 2 && at(k - 1).op == hd::kAnswerBranch && at(k - 2).op == hd::kCall)
                calls.push_back(routine(k - 2) + "?");
            const int end = k + 2 + at(k + 1).operand;
            for (int i = k + 2; i < end; ++i) {
                const hd::Instruction in = at(i);
                if (in.op == hd::kBlock) break;  // the items awaited after the branch's own calls
                if (in.op == hd::kCall || in.op == hd::kCallLast)
                    calls.push_back(routine(i) + (in.op == hd::kCallLast ? "!" : ""));
            }
            return calls;
        }
        return {"not found"};
    }
    const hd::Program* p_ = nullptr;
    int seg_ = 0;
    int last_ = 0;
};

using Calls = std::vector<std::string>;

TEST_F(ViewManagementFlows, ThePickBeforeAnyChoiceNamesItsView) {
    EXPECT_EQ(item_calls("VUES"), (Calls{"A1TG99"}));
    EXPECT_EQ(item_calls("VAR_SORT", last_), (Calls{"A1TG95", "A1TZP0"}));
}

TEST_F(ViewManagementFlows, DressShowsTheLevelsAndAttributesPanels) {
    EXPECT_EQ(item_calls("VDRES_C0"), (Calls{"A1TAV6", "A1TG60", "TGORAZ", "TGOSET0", "A1TGMM", "A1TGPR"}));
    const int dress = last_;
    const std::pair<const char*, Calls> items[] = {
        {"PAN18SW1", {"A1TG65"}},
        {"PAN18SW2", {"A1TG62"}},
        {"PAN18SW5", {"A1TG62"}},
        {"PAN19DIS", {"A1TG67"}},
        {"PANEL19", {"A1TG68", "A1TG64"}},
        {"SOLI_DRS", {"A1TG63?", "TGORAZ", "TGOSET0", "A1TGMM", "A1TMV6", "A1TG66!"}},
        {"PRIM_DRS", {"A1TG63?", "A1TMV6", "A1TG66!"}},
        {"FEDG_DRS", {"A1TG63?", "A1TMV6", "A1TG66!"}},
    };
    for (const auto& [key, calls] : items) EXPECT_EQ(item_calls(key, dress), calls) << key;
    // Each group passes itself to the step; the dressing of primitives is decided by its group.
    item_calls("PAN18SW3", dress);
    EXPECT_EQ(hd::parse_call(p_->token(seg_, at(last_ + 2).operand)).params, (std::vector<std::string>{"PAN18SW3"}));
    item_calls("PRIM_DRS", dress);
    EXPECT_EQ(hd::parse_call(p_->token(seg_, at(last_ - 3).operand)).params, (std::vector<std::string>{"PAN18SW3"}));
}

TEST_F(ViewManagementFlows, FilterShowsTheSwitchesAndTheirElements) {
    EXPECT_EQ(item_calls("VPROS_C0"), (Calls{"A1TAV2", "A1TGG1", "TGORAZ", "TGOSET0", "A1TGMM", "A1TG09"}));
    const int filter = last_;
    EXPECT_EQ(item_calls("SOLID_SL", filter), (Calls{"A1TZFV?", "A1TG12", "A1TG97", "A1TMV4", "A1TG10", "A1TG09", "A1TNV2!"}));
    EXPECT_EQ(item_calls("SOLID_SV", filter), (Calls{"A1TZFV1?", "A1TG12", "A1TG97", "A1TMV5", "A1TG10", "A1TG09", "A1TNV2!"}));
    EXPECT_EQ(item_calls("SWI1_SEL", filter), (Calls{"A1TG13", "A1TG14"}));
}

// The move by one position or by two points as the drawing declares, and the identification
// offered before any choice.
TEST_F(ViewManagementFlows, TheMoveAndTheIdentificationFollowTheirPredicates) {
    item_calls("VMOVE_C0");
    EXPECT_EQ(item_calls("ALL_POSI", last_), (Calls{"A1TZ98?", "A1TMV2", "A1TNG0!"}));
    EXPECT_EQ(item_calls("ALL_POSI", last_ + 1), (Calls{"A1TZ99?"}));
    EXPECT_EQ(item_calls("MOVE_VU2", last_), (Calls{"A1TM10", "A1TNG0!"}));
    EXPECT_EQ(item_calls("EVENT_C1"), (Calls{"A1TZ94?", "A1TNG2"}));
    EXPECT_EQ(item_calls("CONTINU5"), (Calls{"A1TZV3?", "TGORAZ", "TGOSET0", "A1TGMM"}));
    EXPECT_EQ(item_calls("CONTINU4"), (Calls{"A1TMV3"}));
    EXPECT_EQ(item_calls("ROT_VALU"), (Calls{"A1TZFD?", "A1TMR2", "A1TMR3"}));
}

TEST_F(ViewManagementFlows, TheCalloutMoveTakesTwoPointsOrOne) {
    seg_ = p_->segment_named("PLANE");
    ASSERT_GT(seg_, 0);
    EXPECT_EQ(item_calls("MOVE_PT1"), (Calls{"A1TZC2?"}));
    EXPECT_EQ(item_calls("MOVE_PT2", last_), (Calls{"A1TMC0"}));
    EXPECT_EQ(item_calls("MOVE_PT0"), (Calls{"A1TZC3?", "A1TMC0"}));
}

}  // namespace
