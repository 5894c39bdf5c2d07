// The fillet option steps played through the monitor: the options panel's switches and the EDGE
// fillet's propagation panel set the settings that outlive the command.
#include "host/decl/decl.h"
#include "host/dialogue/fields.h"
#include "skinf_fixture.h"

namespace {

using namespace skinf::area;

// Plays whole menu scripts through the monitor and then reads the settings words back, so a check
// covers the path from a typed choice to the stored mode. Nothing resets the settings between the
// rows of a table: the rows share one fixture, and some expected values are left over from an
// earlier row.
class SkinfFilletOptions : public SkinfModuleTest {};

TEST_F(SkinfFilletOptions, OptionsPanelSwitchesSetTheirModes) {
    struct Case {
        const char* set;
        int word, want;
    };
    // NONE stands after ALL, so its 0 has to replace the 1 stored by the row before it.
    const Case cases[] = {
        {"CONCATEN NO", settings::kConcatMode, 2},
        {"CONCATEN NOT", settings::kConcatMode, 2},  // two characters compared
        {"CONCATEN BOTH", settings::kConcatMode, 3},
        {"CONCATEN YES", settings::kConcatMode, 1},
        {"EXTRAPOL ALL", settings::kExtrapolMode, 1},
        {"EXTRAPOL NONE", settings::kExtrapolMode, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        ASSERT_TRUE(play(std::string("menu FILLET\nmenu SKINSKIN\nmenu TRIM ALL\nset ") + c.set + "\nquit\n"))
            << message_;
        EXPECT_EQ(get(kSettings, c.word), c.want);
    }
}

TEST_F(SkinfFilletOptions, PropagationPanelShowsAndStoresTheEdgeModes) {
    ASSERT_TRUE(host::decl::load_text("[VLKCMD]\nVLKCMD.PROJ.FORMTOOL_FILLET_RELIMIT LOGICAL .TRUE.\n"));
    struct Case {
        const char* set;
        int propagation, extremity;
    };
    // The order of the rows matters. AUTO leaves propagation at 1, which the MOD_RELF rows then
    // expect unchanged, and UV_LINE has to bring extremity from 2 back to 0. OTHER must stay last,
    // since the -1 it stores would leave a later MOD_RELF row without its switch.
    const Case cases[] = {
        {"MOD_SEL MANU", 0, 0},
        {"MOD_SEL AUTO", 1, 0},
        {"MOD_RELF CONNECT1", 1, 1},
        {"MOD_RELF CONNECT2", 1, 2},
        {"MOD_RELF UV_LINE", 1, 0},
        {"MOD_RELF OTHER", 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        ASSERT_TRUE(play(std::string("menu FILLET\nmenu EDGE\nset ") + c.set + "\nquit\n")) << message_;
        EXPECT_EQ(get(kSettings, settings::kPropagationMode), c.propagation);
        EXPECT_EQ(get(kSettings, settings::kExtremityMode), c.extremity);
    }
    // -1 takes the extremity switch off the panel the next time; 5 shows AUTO.
    host::dialogue::panels().clear();
    set(kSettings, settings::kPropagationMode, 5);
    // The panels were cleared just before, so a field found now was shown by this play and not by
    // the loop above.
    ASSERT_TRUE(play("menu FILLET\nmenu EDGE\nquit\n")) << message_;
    EXPECT_NE(host::dialogue::panels().find("MOD_SEL"), nullptr);
    EXPECT_EQ(host::dialogue::panels().find("MOD_RELF"), nullptr);
    set(kSettings, settings::kExtremityMode, 2);
    ASSERT_TRUE(play("menu FILLET\nmenu EDGE\nquit\n")) << message_;
    ASSERT_NE(host::dialogue::panels().find("CONNECT2"), nullptr);
}

}  // namespace
