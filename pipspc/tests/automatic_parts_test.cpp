// The automatic-part rule of the pipe design: which part goes between two joined parts.
#include <string>

#include <gtest/gtest.h>

#include "host/objects/class_labels.h"
#include "pipspc/tests/project_fixture.h"

namespace {

// Exercises ptbaprt, which looks through the rows of the design's PRJTAUTO table for the part that
// goes between two joined parts. The fixture stores a four-row table on a design object and sets
// the class labels by which the design and the pipe and gasket functions are found. The helper
// rule packs the two sides into fixed-width texts, makes the call and hands back return value,
// code and part name, so a test can change the table, a label or the journal and ask again.
class AutomaticParts : public ProjectFixture {
  protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        host::objects::define_class("PIPEDES");
        design_ = make("PIPEDES", "PD-1");
        // Rows are read across the columns. Row 2 is FN-A with FN-B, STDA with STDB, BW with SW,
        // giving REDUCER; row 3 is the same but gives LOSES, which must not appear because the
        // earlier row wins.
        rules({"NON-PIPE", "FN-A", "FN-A", "ALL"}, {"NON-PIPE", "FN-B", "FN-B", "NON-GSK"},
              {"STDA", "STDA", "STDA", "STDA"}, {"STDA", "STDB", "STDB", "STDA"}, {"FL", "BW", "BW", ""},
              {"FL", "SW", "SW", "BW"}, {"GASKET", "REDUCER", "LOSES", "ADAPTER"});
        host::objects::set_class_label("PIPEDES", "PD-1");
        host::objects::set_class_label("PIPE", "PIPE-FN");
        host::objects::set_class_label("GSK", "GSK-FN");
    }
    // The labels are cleared here because they are kept by the host and not by the fixture object,
    // so they would carry over into the next test.
    void TearDown() override {
        host::objects::clear_class_labels();
        ProjectFixture::TearDown();
    }
    using Column = std::vector<std::string>;
    // The part names come last in the arguments but first in the table. The columns are matched by
    // position, so they need the same number of rows.
    void rules(Column f1, Column f2, Column s1, Column s2, Column e1, Column e2, Column fn) {
        table(design_, "PRJTAUTO",
              {texts("FNCNAME", std::move(fn)), texts("FNC1NAME", std::move(f1)), texts("FNC2NAME", std::move(f2)),
               texts("STANDRD1", std::move(s1)), texts("STANDRD2", std::move(s2)), texts("E1STYLE", std::move(e1)),
               texts("E2STYLE", std::move(e2))});
    }
    struct Answer {
        int result, ier;
        std::string part;
    };
    static Answer rule(int mode, const char* f1, const char* f2, const char* s1, const char* s2, const char* e1,
                       const char* e2) {
        const host::Fixed<8> standard("STDA");
        // Pads both texts to 40 characters and joins them into 80, the layout of a two-element
        // text array: the second side starts at offset 40.
        const auto two = [](const char* a, const char* b) {
            return std::string(host::Fixed<40>(a).raw()) + std::string(host::Fixed<40>(b).raw());
        };
        const std::string f = two(f1, f2), s = two(s1, s2), e = two(e1, e2);
        // The x makes a blank answer visible as something the routine wrote.
        host::Fixed<40> out("x");
        Answer a{};
        a.ier = -9;
        // Arrays of texts pass the length of one element, as every caller does.
        a.result = ptbaprt(&mode, standard.data(), f.data(), s.data(), e.data(), out.data(), &a.ier, 8, 40, 40, 40,
                           out.size());
        a.part = out.text();
        // Checked on each call, whatever its outcome: the current document must be the same other
        // one afterwards, not the one that holds the design.
        EXPECT_EQ(current(), kOtherDocument);
        return a;
    }
    int design_ = 0;
};

TEST_F(AutomaticParts, TheFirstRowHoldingEitherWayGivesThePart) {
    struct Case {
        const char* what;
        int mode;
        const char *f1, *f2, *s1, *s2, *e1, *e2;
        int ier;
        const char* part;
    } cases[] = {
        {"neither is a pipe", 1, "VALVE", "FLANGE", "STDA", "STDA", "FL", "FL", 0, "GASKET"},
        {"one is a pipe", 1, "PIPE-FN", "VALVE", "STDA", "STDA", "FL", "FL", -1, ""},
        {"one is a pipe, other order", 1, "VALVE", "PIPE-FN", "STDA", "STDA", "FL", "FL", -1, ""},
        {"direct, the earlier of two rows", 1, "FN-A", "FN-B", "STDA", "STDB", "BW", "SW", 0, "REDUCER"},
        {"crosswise", 1, "FN-B", "FN-A", "STDB", "STDA", "SW", "BW", 0, "REDUCER"},
        {"crosswise functions, direct ends", 1, "FN-B", "FN-A", "STDB", "STDA", "BW", "SW", -1, ""},
        {"a blank end style matches a blank end", 1, "X", "Y", "STDA", "STDA", "", "BW", 0, "ADAPTER"},
        {"a blank end style matches nothing else", 1, "X", "Y", "STDA", "STDA", "SW", "BW", -1, ""},
        {"the gasket function is not NON-GSK", 1, "X", "GSK-FN", "STDA", "STDA", "", "BW", -1, ""},
        {"design values", 2, "FN-A", "FN-B", "STDA", "STDB", "BUTTWELD", "SOCKETWD", 0, "REDUCER"},
        {"a design value the standard does not list", 2, "FN-A", "FN-B", "STDA", "STDB", "WELDOLET", "SW", 3, ""},
        {"bad mode", 3, "FN-A", "FN-B", "STDA", "STDB", "BW", "SW", 5, ""},
    };
    for (const Case& c : cases) {
        // Crosswise means that function, standard and end style are swapped together. FN-B, STDB,
        // SW against FN-A, STDA, BW meets row 2, but with the ends left as BW and SW neither order
        // fits. In mode 2 the end styles are design values, so BUTTWELD and SOCKETWD are first
        // turned into BW and SW.
        const Answer a = rule(c.mode, c.f1, c.f2, c.s1, c.s2, c.e1, c.e2);
        // Finding no part, a bad mode or an unlisted value is an answer and not a failure: the
        // result is 0 and the reason is in ier.
        EXPECT_EQ(a.result, 0) << c.what;
        EXPECT_EQ(a.ier, c.ier) << c.what;
        EXPECT_EQ(a.part, c.part) << c.what;
    }
}

TEST_F(AutomaticParts, NoDesignOrAnIncompleteTableGivesNoPart) {
    // The E2STYLE column is left out. The one row would otherwise be a candidate through ALL, yet
    // an incomplete table counts as having no match, -1.
    table(design_, "PRJTAUTO",
          {texts("FNCNAME", {"GASKET"}), texts("FNC1NAME", {"ALL"}), texts("FNC2NAME", {"ALL"}),
           texts("STANDRD1", {"STDA"}), texts("STANDRD2", {"STDA"}), texts("E1STYLE", {"FL"})});
    EXPECT_EQ(rule(1, "A", "B", "STDA", "STDA", "FL", "FL").ier, -1);
    rules({}, {}, {}, {}, {}, {}, {});
    EXPECT_EQ(rule(1, "A", "B", "STDA", "STDA", "FL", "FL").ier, -1);
    // No design object was made under this name, so the code is 12, distinct from the -1 of a
    // table without a fitting row.
    host::objects::set_class_label("PIPEDES", "PD-9");
    const Answer a = rule(1, "A", "B", "STDA", "STDA", "FL", "FL");
    EXPECT_EQ(a.result, 0);
    EXPECT_EQ(a.ier, 12);
}

TEST_F(AutomaticParts, FailingServicesGiveTheirCode) {
    struct Fault {
        const char* routine;
        int nth;
    } faults[] = {{"PSUSSM", 1}, {"GJ0PUO", 1}, {"GTBSUI", 1}, {"GJ0ERX", 1}, {"GJ0AOI", 1},
                  {"EGPILC", 1}, {"GJ0PUO", 2}, {"GJ0PUO", 3}, {"GUSREA", 12}};
    // The inputs are those that find REDUCER, so the code 925 can come only from the planned
    // failure. Unlike a missing match, a failing service also gives the result 1. GJ0PUO is failed
    // at its first, second and third call to cover different stages.
    for (const Fault& f : faults) {
        host::journal::reset();
        host::journal::fail(f.routine, 925, f.nth);
        const Answer a = rule(1, "FN-A", "FN-B", "STDA", "STDB", "BW", "SW");
        EXPECT_EQ(a.result, 1) << f.routine << " " << f.nth;
        EXPECT_EQ(a.ier, 925) << f.routine << " " << f.nth;
    }
}

}  // namespace
