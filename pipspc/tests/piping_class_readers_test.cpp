// What is read of a piping class: its standard, a table's names, the project standard
// for a panel, the function pairs its function table allows and the function for a process.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host/dialogue/fields.h"
#include "pipspc/tests/project_fixture.h"

namespace {

using Code = host::Fixed<8>;
using Text = host::Fixed<40>;
using Names = std::vector<std::string>;

class PipingClassReaders : public ProjectFixture {
  protected:
    void TearDown() override {
        host::dialogue::panels().clear();
        ProjectFixture::TearDown();
    }
    std::pair<std::string, int> standard_of(const char* pspec) {
        const Code s(pspec);
        Text out("GARBAGE");
        int ier = -7;
        EXPECT_EQ(ptbstd(s.data(), out.data(), &ier, s.size(), out.size()), 0);
        return {std::string(out.text()), ier};
    }
    struct Pairs {
        int result;
        Names processes, mechs;
        int ier;
    };
    Pairs pairs(const char* size, std::vector<std::string> filters = {}, const char* pspec = "PS-A") {
        const Code st("STDA"), sp(pspec), z(size);
        std::string f;
        for (const std::string& x : filters) f += std::string(Code(x).raw());
        if (f.empty()) f = std::string(8, ' ');
        const int context = 1, count = static_cast<int>(filters.size());
        int a = -1, b = -1, ier = -7;
        const int r = ptbpftb(&context, st.data(), sp.data(), z.data(), f.data(), &count, &a, &b, &ier, 8, 8, 8, 8);
        keep(a);
        keep(b);
        return {r, list_texts(a), list_texts(b), ier};
    }
    std::pair<std::string, int> aty(int mode, const char* pspec, const char* catalogue, const char* size,
                                    const char* process, const char* preferred = "") {
        const Code st("STDA"), sp(pspec);
        const Text c(catalogue), z(size), p(process);
        Text m(preferred);
        int ier = -7;
        EXPECT_EQ(ptbpaty(&mode, st.data(), sp.data(), c.data(), z.data(), p.data(), m.data(), &ier, 8, 8, 40, 40, 40,
                          40),
                  0);
        return {std::string(m.text()), ier};
    }
};

TEST_F(PipingClassReaders, TheStandardOfAPipingClass) {
    make("PSPEC", "PS-C");  // no "SPCDATA"
    using Answer = std::pair<std::string, int>;
    EXPECT_EQ(standard_of("PS-A"), (Answer{"STDA", 0}));
    EXPECT_EQ(standard_of("PS-B"), (Answer{"STDB", 0}));
    EXPECT_EQ(standard_of("PS-C"), (Answer{"", 0}));
    EXPECT_EQ(standard_of("PS-Z"), (Answer{"", 0}));
    EXPECT_EQ(current(), kOtherDocument);
    // A failure is never a true result: the caller tests ier.
    host::journal::fail("GTBRAE", 51);
    EXPECT_EQ(standard_of("PS-A"), (Answer{"", 51}));
    EXPECT_EQ(current(), kOtherDocument);
}

TEST_F(PipingClassReaders, TheNamesOfATableOfAPipingClass) {
    struct Case {
        const char *pspec, *table;
        Names names;
    } cases[] = {{"PS-A", "PRJWNAMS", {"WELD-RULES"}},
                 {"PS-A", "PRJSNAMS", {"SHOP-RULES"}},
                 {"PS-A", "PRJXNAMS", {}},
                 {"PS-Z", "PRJWNAMS", {}}};
    for (const Case& c : cases) {
        const Code s(c.pspec), t(c.table);
        int names = -1, ier = -7;
        EXPECT_EQ(ptbstab(s.data(), t.data(), &names, &ier, 8, 8), 0) << c.pspec << " " << c.table;
        keep(names);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(list_texts(names), c.names) << c.pspec << " " << c.table;
        EXPECT_EQ(names > 0, !c.names.empty()) << c.pspec << " " << c.table;
    }
    host::journal::fail("GJ0EOX", 52, 2);
    int names = -1, ier = 0;
    EXPECT_EQ(ptbstab(Code("PS-A").data(), Code("PRJWNAMS").data(), &names, &ier, 8, 8), 1);
    EXPECT_EQ(ier, 52);
    EXPECT_EQ(names, 0);
}

TEST_F(PipingClassReaders, TheProjectStandardGoesIntoAPanelVariable) {
    const Code var("STDFIELD");
    int ier = -7;
    // No project data at all is a failure; a blank project standard changes nothing.
    EXPECT_EQ(ptbpstd(var.data(), &ier, var.size()), 1);
    EXPECT_EQ(ier, host::piping::kNoPlantData);
    host::piping::set_plant_text(9, "");
    EXPECT_EQ(ptbpstd(var.data(), &ier, var.size()), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_FALSE(host::piping::panel_value("STDFIELD"));
    host::piping::set_plant_text(9, "STDB    THE PROJECT'S STANDARD");
    ASSERT_TRUE(host::dialogue::panels().create("", "FIELD", "STDFIELD"));
    EXPECT_EQ(ptbpstd(var.data(), &ier, var.size()), 0);
    EXPECT_EQ(host::piping::panel_value("STDFIELD"), (std::variant<int, std::string>{std::string("STDB    ")}));
    EXPECT_EQ(host::dialogue::panels().find("STDFIELD")->redisplays, 1);
    // No panel object of that name.
    const Code other("NOFIELD");
    EXPECT_EQ(ptbpstd(other.data(), &ier, other.size()), 1);
}

TEST_F(PipingClassReaders, FunctionPairsOfThePipingClassAtASize) {
    Pairs p = pairs("S020");
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.processes, (Names{"ISOLATE", "CONTROL"}));
    EXPECT_EQ(p.mechs, (Names{"GATE", "GLOBE"}));
    EXPECT_EQ(p.ier, 0);
    // The rule without a range holds at every size; outside the other range only it is left.
    p = pairs("S100");
    EXPECT_EQ(p.processes, (Names{"CONTROL"}));
    // Filters keep the process functions that one of their lists holds, each pair once.
    host::piping::set_value_set("VALVES", {"ISOLATE", "CONTROL"});
    host::piping::set_value_set("BLOCKS", {"ISOLATE"});
    host::piping::set_value_set("DRAINS", {"DRAIN"});
    EXPECT_EQ(pairs("S020", {"BLOCKS", "VALVES"}).processes, (Names{"ISOLATE", "CONTROL"}));
    EXPECT_EQ(pairs("S020", {"BLOCKS"}).processes, (Names{"ISOLATE"}));
    p = pairs("S020", {"DRAINS", "NOTHING"});
    EXPECT_TRUE(p.processes.empty());
    EXPECT_EQ(p.ier, 0);

    make("PSPEC", "PS-C");
    const int d = make("PSPEC", "PS-D");
    table(d, "RHPFNAMS", {texts("NAME", {"PSFN-NONE"})});
    struct Miss {
        const char* pspec;
        int ier;
    } misses[] = {{"PS-Z", -1}, {"PS-C", -2}, {"PS-D", -2}};
    for (const Miss& m : misses) {
        p = pairs("S020", {}, m.pspec);
        EXPECT_EQ(p.result, 0) << m.pspec;
        EXPECT_EQ(p.ier, m.ier) << m.pspec;
    }
    EXPECT_EQ(current(), kOtherDocument);
    host::journal::fail("GUSPUS", 53, 3);
    p = pairs("S020");
    EXPECT_EQ(p.result, 1);
    EXPECT_EQ(p.ier, 53);
    EXPECT_TRUE(p.processes.empty());
    EXPECT_EQ(current(), kOtherDocument);
}

TEST_F(PipingClassReaders, TheMechanicalFunctionThroughThePipingClass) {
    using Answer = std::pair<std::string, int>;
    EXPECT_EQ(aty(1, "PS-A", "CAT-A", "S050", "ISOLATE"), (Answer{"BALL", 0}));
    EXPECT_EQ(aty(2, "PS-A", "CAT-A", "DN20", "ISOLATE"), (Answer{"GATE", 0}));
    EXPECT_EQ(aty(1, "PS-A", "CAT-A", "S050", "DRAIN"), (Answer{"", -1}));
    EXPECT_EQ(aty(1, "PS-B", "CAT-A", "S050", "ISOLATE"), (Answer{"", 8}));
    EXPECT_EQ(aty(1, "PS-A", "CAT-B", "S050", "ISOLATE"), (Answer{"", 8}));
    EXPECT_EQ(current(), kOtherDocument);
}

}  // namespace
