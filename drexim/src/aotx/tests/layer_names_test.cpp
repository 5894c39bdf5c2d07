// The layer names table of an export holds every layer an entity named, once, cut to 32
// characters, however often and in whatever order the names come.
#include <set>
#include <string>
#include <vector>

#include "aomp/tests/export_fixture.h"

namespace {

using LayerNames = ExportMappingTest;

std::set<std::string> Held() {
    std::set<std::string> held;
    while (const auto* name = static_cast<const char*>(otm_CycleTree(0, aotx_LayerTable)))
        held.insert(name);
    return held;
}

TEST_F(LayerNames, EveryNameNamedIsHeldOnce) {
    Start("model 100000 10\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\n");
    std::set<std::string> expected = Held();
    const std::string longer(40, 'L');
    const std::string longer2 = longer.substr(0, 32) + "other";
    std::vector<std::string> names;
    for (int round = 0; round < 3; ++round)
        for (int k = 0; k < 300; k += 1 + round) names.push_back(std::to_string(k % (100 + round)));
    names.insert(names.end(), {"", "A", "a", "A", longer, longer2, longer.substr(0, 32), "", "A"});
    for (const std::string& n : names) {
        aotx__AddLayerName(n.c_str());
        expected.insert(n.substr(0, 32));
    }
    EXPECT_EQ(Held(), expected);
    EXPECT_EQ(static_cast<std::size_t>(aotx_LayerTable->count), expected.size());
}

// The names seen belong to one run's table: the next run in the process starts its table empty
// and holds the names named in it again.
TEST_F(LayerNames, ANextRunHoldsTheNamesItNamesAgain) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        if (started_) {
            aotx_Terminate();
            axtx_Terminate();
            started_ = false;
        }
        Start("model 100000 10\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\n");
        std::set<std::string> expected = Held();
        for (const char* n : {"WALLS", "17", "WALLS", "17"}) {
            aotx__AddLayerName(n);
            expected.insert(n);
        }
        EXPECT_EQ(Held(), expected);
    }
}

}  // namespace
