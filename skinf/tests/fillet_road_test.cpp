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

TEST_F(SkinfFilletRoad, BothSkinsGetTheirSideVectorsAndTheFilletIsComputedBeforeTheResultStep) {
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
    // The standard radius accepted: the fillet of both skins, side signs 1, is computed (the kernel
    // gives no piece) and the result step is the next the road calls.
    Answer none;
    none.lists = {{}, {}, {}, {}, {}};
    host::kernel::declare("GSSTSK", key_of({s_.skin_a, 1, s_.skin_b, 1}), none);
    host::journal::reset();
    host::journal::record(true);
    EXPECT_FALSE(play(skins + "choose YES_STD\n"));
    EXPECT_EQ(host::journal::count("GSSTSK"), 1);
    EXPECT_NE(message_.find("Routine SKTEST has no address"), std::string::npos) << message_;
    guerjo();
}

}  // namespace
