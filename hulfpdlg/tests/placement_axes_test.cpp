// The placement axes of the members picked drawn again in colour 2 and thickness 6, lasting or
// temporary by the option, in the place of the axis elements; other picks add nothing.
#include <optional>
#include <string>
#include <vector>

#include "host/journal/journal.h"
#include "hulfpdlg/tests/views_fixture.h"
#include "hulparts/tests/model_geometry.h"

namespace hulfpdlg_test {
namespace {

// Runs the step SHHMSHA on a list of picks and checks which axis lines it replaces. give_axes()
// gives the stiffener and the pillar an axis each, and run() fills PROF_SEL and SHOW_OPT and calls
// the step. As a successful run erases the axes it draws again, give_axes() must come before each
// run that is to draw, and last_element() after it, so that the new lines alone count as made.
class PlacementAxes : public ViewsFixture {
protected:
    void SetUp() override {
        ViewsFixture::SetUp();
        // The pillar and the deck are picked by their solids, the stiffener as an object.
        host::objects::attach({kModel, pillar}, geometry[pillar]);
        host::objects::attach({kModel, deck}, geometry[deck]);
        host::objects::checkpoint();
    }
    void give_axes() {
        // The deck gets no axis, so picking it or its solid must add nothing. The end point
        // depends on the member's number, which keeps the two lines different.
        for (int m : {stiffener, pillar}) {
            axes[m] = hulparts_test::space_line({0, 0, 0}, {0, 0, 1000.0 + m});
            host::ship::set_placement_axis(kModel, m, axes[m]);
        }
    }
    int run(const std::vector<int>& picks, std::optional<std::string> option) {
        const int sel = put_picks("PROF_SEL", picks);
        hd::Field& opt = variable("SHOW_OPT", {hd::kText});
        // An option of nullopt leaves the field without a value, which is a different input from
        // an empty text.
        opt.values.clear();
        if (option) opt.values = {hd::Value{hd::kText, 0, 0, *option}};
        const int opt_id = opt.id;
        return step<Step2>("SHHMSHA")(&sel, &opt_id);
    }
    std::map<int, int> axes;
};

TEST_F(PlacementAxes, TheAxesOfThePickedMembersAreDrawnAgainLastingOrTemporary) {
    struct Case {
        std::optional<std::string> option;
        bool temporary;
    };
    // Only no value and PERM_AXS give lasting lines. SOMETHING gives temporary ones, so the step
    // cannot be testing for TEMP_AXS alone.
    const Case cases[] = {{std::nullopt, false}, {"PERM_AXS", false}, {"TEMP_AXS", true}, {"SOMETHING", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option.value_or("no value"));
        give_axes();
        const int line = hulparts_test::space_line({5, 5, 5}, {6, 6, 6});
        const int last = last_element();
        EXPECT_EQ(run({stiffener, geometry[pillar], deck, geometry[deck], line}, c.option), 0);
        EXPECT_FALSE(live(axes[stiffener]));
        EXPECT_FALSE(live(axes[pillar]));
        const std::vector<int> drawn = made_since(last);
        // Five picks give two lines: the stiffener, and the pillar found through its solid. The
        // deck, its solid and the loose line give none.
        ASSERT_EQ(drawn.size(), 2u);
        for (int e : drawn) {
            const host::model::Header h = header_of(e);
            EXPECT_EQ(h.colour, 2);
            EXPECT_EQ(h.thickness, 6);
            EXPECT_EQ((h.state & host::model::kTemporary) != 0, c.temporary);
        }
        EXPECT_TRUE(live(line));
        EXPECT_EQ(host::model::slot(kModel)->g(host::model::ges::kTempMode), 0);
        EXPECT_EQ(host::live_lists(), lists_before_);
    }
}

TEST_F(PlacementAxes, PicksOfNoMemberDrawNothing) {
    give_axes();
    const int last = last_element();
    host::journal::record(true);
    EXPECT_EQ(run({deck, geometry[deck], geometry[bulkhead]}, "PERM_AXS"), 0);
    EXPECT_TRUE(made_since(last).empty());
    EXPECT_EQ(host::journal::count("SH2FWLD"), 0);
    EXPECT_TRUE(live(axes[stiffener]));
}

// The first drawing erases the old axis, so handling the same member again would work on an
// element that is gone. Both orders are tried, since the solid and the member lead to the same
// axis.
TEST_F(PlacementAxes, AMemberPickedTwiceIsDrawnOnce) {
    struct Case {
        const char* what;
        std::vector<int> picks;
    };
    give_axes();
    const Case cases[] = {
        {"by its solid and as itself", {geometry[pillar], pillar}},
        {"as itself, then by its solid", {pillar, geometry[pillar]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        give_axes();
        const int last = last_element();
        messages.clear();
        EXPECT_EQ(run(c.picks, "PERM_AXS"), 0);
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty container.
        EXPECT_TRUE(messages.empty()) << messages.front();
        EXPECT_EQ(made_since(last).size(), 1u);
        EXPECT_FALSE(live(axes[pillar]));
        EXPECT_EQ(host::live_lists(), lists_before_);
    }
}

TEST_F(PlacementAxes, AFailingCallIsReportedWithTheModeSetBackAndTheListsFreed) {
    sweep([&] { give_axes(); },
          [&](const std::string& routine) {
              SCOPED_TRACE(routine);
              const int result = run({stiffener, geometry[pillar]}, "TEMP_AXS");
              made();
              // An empty routine name marks the run in which nothing fails. In the others the step
              // must return 1: no failing call is passed over here.
              EXPECT_EQ(result, routine.empty() ? 0 : 1);
              if (!routine.empty()) {
                  EXPECT_FALSE(messages.empty());
              }
              EXPECT_EQ(host::model::slot(kModel)->g(host::model::ges::kTempMode), 0);
              EXPECT_EQ(host::live_lists(), lists_before_);
          });
}

}  // namespace
}  // namespace hulfpdlg_test
