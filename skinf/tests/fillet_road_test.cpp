// The road of FILLET > SKINSKIN > TRIM ALL through the dialogue monitor, with declared kernel
// results for two planar skins meeting at an angle.
#include <string>

#include "host/dialogue/fields.h"
#include "host/dialogue/monitor.h"
#include "skinf_fixture.h"

namespace {

using namespace skinf::area;
using host::kernel::Answer;
using host::kernel::key_of;

class SkinfFilletRoad : public SkinfModuleTest {
  protected:
    bool play(const std::string& script) {
        int ier = 0;
        const bool ok = host::dialogue::play("SKINF", script, "test", &ier) == host::kOk;
        if (!ok) message_ = host::error_message(ier);
        return ok;
    }
    std::string message_;
};

TEST_F(SkinfFilletRoad, AFilletWithoutPiecesRunsToItsEndAndLeavesNoTemporaryElement) {
    Answer vector;
    vector.creates = {{host::model::kind::kLine, 1, std::vector<std::int32_t>(12, 0)}};
    // Picks without a position: each vector is asked of its skin at no pick point.
    host::kernel::declare("SKSBVC", key_of({s_.skin_a, 0}), vector);
    host::kernel::declare("SKSBVC", key_of({s_.skin_b, 0}), vector);
    const std::string skins = "menu FILLET\nmenu SKINSKIN\nmenu TRIM ALL\npick SKIN1 " +
                              std::to_string(s_.skin_a) + "\npick SKIN2 " + std::to_string(s_.skin_b) + "\n";
    host::journal::record(true);
    EXPECT_TRUE(play(skins)) << message_;
    EXPECT_EQ(host::journal::count("SKSBVC"), 2);
    EXPECT_TRUE(lines_.empty()) << lines_.front();
    // The standard radius accepted: the fillet of both skins, side signs 1, gives no piece, so no
    // symbol is left and the result step carries the command out at once.
    Answer none;
    none.lists = {{}, {}, {}, {}, {}};
    host::kernel::declare("GSSTSK", key_of({s_.skin_a, 1, s_.skin_b, 1}), none);
    host::journal::reset();
    host::journal::record(true);
    EXPECT_TRUE(play(skins + "choose YES_STD\n")) << message_;
    EXPECT_EQ(host::journal::count("GSSTSK"), 1);
    EXPECT_EQ(host::journal::count("GSSRSK"), 0);
    EXPECT_TRUE(lines_.empty()) << lines_.front();
    // Both side vectors are gone with the command; the skins stand.
    EXPECT_EQ(host::model::next_element(model(), s_.curve, host::model::kind::kLine), 0);
    EXPECT_TRUE(live(s_.skin_a));
    EXPECT_TRUE(live(s_.skin_b));
}

TEST_F(SkinfFilletRoad, BackingOutOfTheSecondSkinUndoesItsSelectionAndLetsItBePickedAgain) {
    Answer vector;
    vector.creates = {{host::model::kind::kLine, 1, std::vector<std::int32_t>(12, 0)}};
    host::kernel::declare("SKSBVC", key_of({s_.skin_a, 0}), vector);
    host::kernel::declare("SKSBVC", key_of({s_.skin_b, 0}), vector);
    const std::string a = std::to_string(s_.skin_a), b = std::to_string(s_.skin_b);
    host::journal::record(true);
    // Backed out of at the radius stage: the second skin's back step runs at its own stage.
    EXPECT_TRUE(play("menu FILLET\nmenu SKINSKIN\nmenu TRIM ALL\npick SKIN1 " + a + "\npick SKIN2 " + b +
                     "\nback\npick SKIN2 " + b + "\n"))
        << message_;
    std::vector<std::string> road;
    for (const auto& c : host::journal::calls())
        if (c.routine == "SKSBVC" || c.routine == "GIDELT" || (c.routine == "SKSHLT" && c.key == "0"))
            road.push_back(c.routine);
    // The side vector of the second skin is deleted and its highlight taken off before it is picked
    // again; the end of the command then removes what stands.
    ASSERT_GE(road.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(road.begin(), road.begin() + 5),
              (std::vector<std::string>{"SKSBVC", "SKSBVC", "SKSHLT", "GIDELT", "SKSBVC"}));
    EXPECT_TRUE(lines_.empty()) << lines_.front();
    EXPECT_EQ(host::model::next_element(model(), 0, host::model::kind::kLine), s_.edge);
    EXPECT_EQ(host::model::next_element(model(), s_.curve, host::model::kind::kLine), 0);
}

}  // namespace
