// Branch rules looked up by run and branch size, and the size slots they fill.
#include <string>

#include <gtest/gtest.h>

#include "pipspc/tests/project_fixture.h"

namespace {

// Puts one branch table into kDocument and leaves kOtherDocument selected, so a lookup has to
// reach the table from another document and come back. lookup() makes the call and checks that
// return; the tests compare the Rule it hands back.
class BranchRules : public ProjectFixture {
  protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        select(kDocument);
        const int t = project_table("BRTABLE", "BRANCH-A");
        // Position i of each column belongs to rule i. Rules 0 and 1 share S050 with S025, and
        // TEE-RED is expected from rule 0, so table order decides. PADTYPE stops after three
        // values, which is why rule 5 (S025 with S015) is expected with a blank pad.
        table(t, "PRJBRULS",
              {texts("R_NOD", {"S050", "S050", "S050", "S100", "S100", "S025", "S999"}, "C008"),
               texts("B_NOD", {"S025", "S025", "S050", "S050", "S100", "S015", "S999"}, "C008"),
               texts("SIZEKEY", {"RB", "BR", "B", "R", "XX", "BR", "RB"}, "C008"),
               texts("B_FUNC", {"TEE-RED", "LOSES", "TEE-EQ", "SOCKOLET", "WELDOLET", "TEE-RED", "TEE"}),
               texts("ENDS", {"BUTTWELD", "X", "SOCKETWD", "FLANGED", "BUTTWELD", "BUTTWELD", "BUTTWELD"}),
               texts("PADTYPE", {"PAD1", "X", "PAD3"})});
        select(kOtherDocument);
    }
    struct Rule {
        int result, ier;
        std::string size1, size2, function, ends, pad;
    };
    static Rule lookup(int mode, const char* run, const char* branch, const char* name = "BRANCH-A") {
        const host::Fixed<8> standard("STDA");
        const host::Fixed<40> t(name), r(run), b(branch);
        // The outputs go in as "x" and ier as -9, so a blank text or a zero code afterwards was
        // written by the call.
        host::Fixed<40> s1("x"), s2("x"), f("x"), e("x"), p("x");
        Rule out{};
        out.ier = -9;
        // The trailing integers are the text lengths in argument order: 8 for the standard, then
        // 40 for each of the eight other texts.
        out.result = ptbsbrh(&mode, standard.data(), t.data(), r.data(), b.data(), s1.data(), s2.data(), f.data(),
                             e.data(), p.data(), &out.ier, 8, 40, 40, 40, 40, 40, 40, 40, 40);
        out.size1 = s1.text();
        out.size2 = s2.text();
        out.function = f.text();
        out.ends = e.text();
        out.pad = p.text();
        EXPECT_EQ(current(), kOtherDocument);
        return out;
    }
};

// Mode 1 takes size codes, mode 2 design values. SIZEKEY gives the slots in order: BR on S025 with
// S015 yields DN15 then DN25, while R on S100 with S050 puts DN100 alone in slot 1. A lookup that
// finds nothing still returns 0 and gives the reason in ier.
TEST_F(BranchRules, TheFirstRuleOfTheSizesFillsTheSlotsByItsKey) {
    struct Case {
        const char* what;
        int mode;
        const char* run;
        const char* branch;
        Rule want;
    } cases[] = {
        {"run then branch", 2, "DN50", "DN25", {0, 0, "DN50", "DN25", "TEE-RED", "BUTTWELD", "PAD1"}},
        {"codes given", 1, "S050", "S025", {0, 0, "DN50", "DN25", "TEE-RED", "BUTTWELD", "PAD1"}},
        {"branch then run", 2, "DN25", "DN15", {0, 0, "DN15", "DN25", "TEE-RED", "BUTTWELD", ""}},
        {"blank branch: an equal branch, branch only", 2, "DN50", "", {0, 0, "DN50", "", "TEE-EQ", "SOCKETWD", "PAD3"}},
        {"run only moves to slot 1, no pad", 2, "DN100", "DN50", {0, 0, "DN100", "", "SOCKOLET", "FLANGED", ""}},
        {"another key fills no slot", 2, "DN100", "DN100", {0, 0, "", "", "WELDOLET", "BUTTWELD", ""}},
        {"no rule", 2, "DN20", "DN15", {0, -1, "", "", "", "", ""}},
        {"a code the standard cannot give back", 1, "S999", "S999", {0, 4, "", "", "", "", ""}},
        {"a design value the standard does not list", 2, "DN999", "DN15", {0, 3, "", "", "", "", ""}},
        {"bad mode", 3, "DN50", "DN25", {0, 5, "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        const Rule r = lookup(c.mode, c.run, c.branch);
        EXPECT_EQ(r.result, c.want.result) << c.what;
        EXPECT_EQ(r.ier, c.want.ier) << c.what;
        EXPECT_EQ(r.size1, c.want.size1) << c.what;
        EXPECT_EQ(r.size2, c.want.size2) << c.what;
        EXPECT_EQ(r.function, c.want.function) << c.what;
        EXPECT_EQ(r.ends, c.want.ends) << c.what;
        EXPECT_EQ(r.pad, c.want.pad) << c.what;
    }
}

TEST_F(BranchRules, AMissingTableIsNotAMissingRule) {
    EXPECT_EQ(lookup(2, "DN50", "DN25", "BRANCH-B").ier, 6);
    // A table without rows has no rule.
    select(kDocument);
    project_table("BRTABLE", "BRANCH-E");
    // lookup() expects kOtherDocument to be current when the call returns, so it must be selected
    // again first.
    select(kOtherDocument);
    EXPECT_EQ(lookup(2, "DN50", "DN25", "BRANCH-E").ier, -1);
}

TEST_F(BranchRules, FailingServicesGiveTheirCodeAndSwitchBack) {
    for (const char* routine : {"PSUSSM", "GJ0EOX", "GJ0ESX", "GTBRAE", "GUSREA", "GUSINI"}) {
        host::journal::reset();
        // GTBRAE fails on its third call, the others on their first. Unlike a missing rule, a
        // failing service turns the result to 1 and its own code comes out in ier.
        host::journal::fail(routine, 612, routine == std::string("GTBRAE") ? 3 : 1);
        const Rule r = lookup(2, "DN50", "DN25");
        EXPECT_EQ(r.result, 1) << routine;
        EXPECT_EQ(r.ier, 612) << routine;
        EXPECT_EQ(r.function, "") << routine;
    }
}

}  // namespace
