// Function rules: the function table of a piping class and catalogue, and the process and
// mechanical functions its rules allow at a size.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "pipspc/tests/project_fixture.h"

namespace {

using Code = host::Fixed<8>;
using Text = host::Fixed<40>;
using Names = std::vector<std::string>;

// Calls the four function-rule routines through one helper each and compares their texts, lists
// and codes. ptbftab finds the function table of a piping class and catalogue. ptbfunc, ptbfun2
// and ptbfun3 then answer from the rules in such a table: process functions for given mechanical
// ones, one mechanical function for a process function, or all pairs at a size. ptbfun2 is given
// the table name and works in the current document, so its caller must select that first. The
// others run while another document is current.
class FunctionRules : public ProjectFixture {
  protected:
    std::pair<std::string, int> ftab(const char* pspec, const char* catalogue) {
        const Code s(pspec);
        const Text c(catalogue);
        // The preset text and code must both be replaced, also when there is no table to name.
        Text out("GARBAGE");
        int ier = -7;
        EXPECT_EQ(ptbftab(s.data(), c.data(), out.data(), &ier, s.size(), c.size(), out.size()), 0);
        return {std::string(out.text()), ier};
    }
    // The mechanical functions go in as one text of 40-character fields, with their number in
    // count. An empty list gives count 0, which ptbfunc answers with code 5.
    std::pair<Names, int> func(int mode, const char* size, std::vector<std::string> mechs,
                               const char* pspec = "PS-A", const char* catalogue = "CAT-A") {
        const Code st("STDA"), sp(pspec);
        const Text c(catalogue), z(size);
        std::string m;
        for (const std::string& x : mechs) m += std::string(Text(x).raw());
        const int count = static_cast<int>(mechs.size());
        int result = -1, ier = -7;
        EXPECT_EQ(ptbfunc(&mode, st.data(), sp.data(), c.data(), z.data(), &count, m.data(), &result, &ier, 8, 8, 40,
                          40, 40),
                  0);
        keep(result);
        return {list_texts(result), ier};
    }
    std::pair<std::string, int> fun2(int mode, const char* process, const char* size, const char* preferred,
                                     const char* table = "FUNC-A") {
        const Code st("STDA");
        const Text t(table), c("CAT-A"), p(process), z(size);
        // This buffer works both ways: it brings the preferred function in and takes the answer
        // out. When there is no answer it comes back blank, so the preference is lost.
        Text m(preferred);
        int ier = -7;
        EXPECT_EQ(ptbfun2(&mode, st.data(), t.data(), c.data(), p.data(), z.data(), m.data(), &ier, 8, 40, 40, 40, 40,
                          40),
                  0);
        return {std::string(m.text()), ier};
    }
    // The two lists run in step: entry i of processes belongs to entry i of mechs.
    struct Pairs {
        Names processes, mechs;
        int ier;
    };
    Pairs fun3(int mode, const char* size, const char* pspec = "PS-A") {
        const Code st("STDA"), sp(pspec);
        const Text c("CAT-A"), z(size);
        const int context = 1;
        int a = -1, b = -1, ier = -7;
        EXPECT_EQ(ptbfun3(&mode, &context, st.data(), sp.data(), c.data(), z.data(), &a, &b, &ier, 8, 8, 40, 40), 0);
        keep(a);
        keep(b);
        return {list_texts(a), list_texts(b), ier};
    }
};

TEST_F(FunctionRules, TheFunctionTableOfAPipingClassAndCatalogue) {
    using Answer = std::pair<std::string, int>;
    EXPECT_EQ(ftab("PS-A", "CAT-A"), (Answer{"FUNC-A", 0}));
    EXPECT_EQ(ftab("PS-A", "CAT-B"), (Answer{"FUNC-B", 0}));
    // Names are compared whole, so CAT-A PLUS does not find the entry of CAT-A. No table gives a
    // blank name with code 0 here, while ptbfunc turns the same situation into code 8.
    EXPECT_EQ(ftab("PS-A", "CAT-A PLUS"), (Answer{"", 0}));
    EXPECT_EQ(ftab("PS-B", "CAT-A"), (Answer{"", 0}));
    EXPECT_EQ(ftab("PS-Z", "CAT-A"), (Answer{"", 0}));
}

TEST_F(FunctionRules, ProcessFunctionsOfMechanicalFunctionsAtASize) {
    // The code is -1 if no rule holds at the size, 3 if the size is not listed, and 5 for a bad
    // mode or an empty list of functions. With GATE and BALL the answers come in the order asked,
    // first ISOLATE and DRAIN for GATE, then ISOLATE for BALL. Repeated names are kept.
    struct Case {
        int mode;
        const char* size;
        std::vector<std::string> mechs;
        Names result;
        int ier;
    } cases[] = {
        {1, "S020", {"GATE"}, {"ISOLATE", "DRAIN"}, 0},
        {1, "S050", {"GATE"}, {}, -1},
        {2, "DN50", {"BALL", "GLOBE"}, {"ISOLATE", "CONTROL"}, 0},
        {1, "", {"GATE", "BALL"}, {"ISOLATE", "DRAIN", "ISOLATE"}, 0},
        {1, "S100", {"GLOBE"}, {"CONTROL"}, 0},
        {2, "DN65", {"GATE"}, {}, 3},
        {3, "S020", {"GATE"}, {}, 5},
        {1, "S020", {}, {}, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(func(c.mode, c.size, c.mechs), std::make_pair(c.result, c.ier)) << c.mode << " " << c.size;
        EXPECT_EQ(current(), kOtherDocument);
    }
    // A blank size puts no condition, also after a call with a size.
    EXPECT_EQ(func(1, "S050", {"GATE"}).second, -1);
    EXPECT_EQ(func(1, "", {"GATE"}).first, (Names{"ISOLATE", "DRAIN"}));
    // No function table for the catalogue, or none for the piping class.
    EXPECT_EQ(func(1, "S020", {"GATE"}, "PS-A", "CAT-B").second, 8);
    EXPECT_EQ(func(1, "S020", {"GATE"}, "PS-B").second, 8);
}

TEST_F(FunctionRules, AFailureFreesEverythingAndPutsTheDocumentBack) {
    for (const char* routine : {"GTBRAE", "GUSPUS", "PSUSSM", "GTBSUI"}) {
        host::journal::fail(routine, 71, routine == std::string("GTBRAE") ? 4 : 1);
        const Code st("STDA"), sp("PS-A");
        const Text c("CAT-A"), z("S020"), m("GATE");
        const int mode = 1, count = 1;
        int result = -1, ier = 0;
        EXPECT_EQ(ptbfunc(&mode, st.data(), sp.data(), c.data(), z.data(), &count, m.data(), &result, &ier, 8, 8, 40,
                          40, 40),
                  1)
            << routine;
        EXPECT_EQ(ier, 71) << routine;
        // The handle goes from -1 to 0, so after a failure the caller has no list to read or free.
        EXPECT_EQ(result, 0) << routine;
        EXPECT_EQ(current(), kOtherDocument) << routine;
        // The journal is reset after each round, so the next one meets only its own failing
        // routine.
        host::journal::reset();
    }
}

TEST_F(FunctionRules, TheMechanicalFunctionForAProcessFunction) {
    using Answer = std::pair<std::string, int>;
    // The caller has made the set-up current.
    EXPECT_EQ(fun2(1, "ISOLATE", "S020", ""), (Answer{"", 8}));
    // The same call gave code 8 before this line and finds GATE after it, as nothing but the
    // current document has changed.
    select(kDocument);
    EXPECT_EQ(fun2(1, "ISOLATE", "S020", ""), (Answer{"GATE", 0}));
    // GATE is preferred but its rule does not hold at S050, so the preference is passed over and
    // BALL answers.
    EXPECT_EQ(fun2(1, "ISOLATE", "S050", "GATE"), (Answer{"BALL", 0}));
    EXPECT_EQ(fun2(2, "ISOLATE", "DN100", ""), (Answer{"BALL", 0}));
    // Without a size the first row of the process function answers.
    EXPECT_EQ(fun2(1, "ISOLATE", "", "BALL"), (Answer{"GATE", 0}));
    EXPECT_EQ(fun2(1, "CONTROL", "S050", ""), (Answer{"GLOBE", 0}));
    // The preferred GATE is wiped out when no rule holds, so the caller gets a blank and code -1,
    // not its own input back.
    EXPECT_EQ(fun2(1, "DRAIN", "S050", "GATE"), (Answer{"", -1}));
    EXPECT_EQ(fun2(1, "ISOLATE", "S020", "", "FUNC-Z"), (Answer{"", 8}));
    EXPECT_EQ(fun2(3, "ISOLATE", "S020", ""), (Answer{"", 5}));
    // Mode 3 is refused with code 5 when there is a size, but goes unnoticed with a blank one. The
    // mode matters only if a size has to be looked at.
    EXPECT_EQ(fun2(3, "ISOLATE", "", ""), (Answer{"GATE", 0}));

    // Two rules that hold: the preferred one wins, else the first.
    table(p_.functions, "PRJFRULS",
          {texts("PROCFUNC", {"ISOLATE", "ISOLATE"}), texts("SIZE1", {"S015", "S015"}, "C008"),
           texts("SIZE2", {"S100", "S100"}, "C008"), texts("MECHFUNC", {"GATE", "BALL"})});
    // Both ranges run from S015 to S100, so S050 lies in both and the preference decides. PLUG
    // appears in no rule, so the first row answers in the check that follows.
    EXPECT_EQ(fun2(1, "ISOLATE", "S050", "BALL"), (Answer{"BALL", 0}));
    EXPECT_EQ(fun2(1, "ISOLATE", "S050", "PLUG"), (Answer{"GATE", 0}));
}

TEST_F(FunctionRules, AllPairsAtASize) {
    // GATE stands twice in the second list because it serves both ISOLATE and DRAIN. Joining equal
    // entries would break the pairing of the two lists.
    Pairs p = fun3(1, "S020");
    EXPECT_EQ(p.processes, (Names{"ISOLATE", "CONTROL", "DRAIN"}));
    EXPECT_EQ(p.mechs, (Names{"GATE", "GLOBE", "GATE"}));
    EXPECT_EQ(p.ier, 0);
    p = fun3(2, "DN50");
    EXPECT_EQ(p.processes, (Names{"ISOLATE", "CONTROL"}));
    EXPECT_EQ(p.mechs, (Names{"BALL", "GLOBE"}));
    EXPECT_EQ(p.ier, 0);
    p = fun3(1, "");
    // A blank size drops the range condition, so four pairs come back where S020 gives three.
    EXPECT_EQ(p.processes.size(), 4u);
    EXPECT_EQ(fun3(1, "S020", "PS-B").ier, 8);
    EXPECT_EQ(fun3(4, "S020").ier, 5);
    // Only the rules without a range hold at a size outside every range.
    table(p_.functions, "PRJFRULS",
          {texts("PROCFUNC", {"DRAIN"}), texts("SIZE1", {"S015"}, "C008"), texts("SIZE2", {"S020"}, "C008"),
           texts("MECHFUNC", {"GATE"})});
    // S100 lies above the only range, S015 to S020, so both lists are empty and the code is -1.
    p = fun3(1, "S100");
    EXPECT_TRUE(p.processes.empty());
    EXPECT_EQ(p.ier, -1);
    EXPECT_EQ(current(), kOtherDocument);
}

}  // namespace
