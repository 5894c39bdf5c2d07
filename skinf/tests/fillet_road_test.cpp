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

// The dialogue makes the command context itself: the fixture's areas give way to it and stand
// again for the fixture's own clean-up.
class SkinfFilletRoad : public SkinfTest {
  protected:
    void SetUp() override {
        SkinfTest::SetUp();
        for (int word : {stacks::kTemp, stacks::kRadPts, stacks::kEdges, stacks::kResultStack, stacks::kOrderStack,
                         stacks::kExtrapDone, stacks::kRadiusStack})
            free_list(stack(word));
        drop_areas();
        host::dialogue::reset();
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("SKINF", &ier), host::kOk) << host::error_message(ier);
    }
    void TearDown() override {
        host::dialogue::reset();
        drop_areas();
        for (auto [name, words] : {std::pair{kSettings, kSettingsWords}, {kSelection, kSelectionWords},
                                   {skinf::area::kStacks, kStacksWords}, {kContext, kContextWords}})
        {
            std::vector<unsigned char> zero(4 * std::size_t(words));
            int len = words * 4, ier = 0;
            giawri(name, &len, zero.data(), &ier, 8);
        }
        SkinfTest::TearDown();
    }
    static void drop_areas() {
        for (const char* a : {kSettings, kSelection, skinf::area::kStacks, kContext}) {
            int ier = 0;
            std::int32_t v = 0;
            if (read(a, 1, v, &ier) == 0) giadel(a, &ier, 8);
            guerjo();
        }
    }
    bool play(const std::string& script) {
        int ier = 0;
        const bool ok = host::dialogue::play("SKINF", script, "test", &ier) == host::kOk;
        if (!ok) message_ = host::error_message(ier);
        return ok;
    }
    std::string message_;
};

TEST_F(SkinfFilletRoad, BothSkinsGetTheirSideVectorsAndTheRoadReachesTheComputation) {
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
    // The standard radius accepted: the computation step is the next the road calls.
    EXPECT_FALSE(play(skins + "choose YES_STD\n"));
    EXPECT_NE(message_.find("Routine SKTCCP has no address"), std::string::npos) << message_;
    guerjo();
}

}  // namespace
