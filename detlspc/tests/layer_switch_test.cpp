// LAYER: standard dittos (layer 255) turned compact (the current layer) and back, one or every
// ditto of the detail on the first one's former layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "detlspc/detlspc.h"
#include "host/dialogue/detail_space.h"
#include "host/journal/journal.h"
#include "host/model/model.h"

namespace {

namespace ds = host::detail_space;
namespace hm = host::model;

// Dittos of A (2): 6 and 7 standard, 8 compact on layer 3; 9 of B (4), standard.
constexpr const char* kLayerModel = R"(model 100000 1
detail A form=4
point 0 0 0
master
detail B form=4
point 0 0 0
master
element 28:1 i:2,0 1 0 0 0 1 0 0 0 1 10 0 0 layer=255
element 28:1 i:2,0 1 0 0 0 1 0 0 0 1 20 0 0 layer=255
element 28:1 i:2,0 1 0 0 0 1 0 0 0 1 30 0 0 layer=3
element 28:1 i:4,0 1 0 0 0 1 0 0 0 1 40 0 0 layer=255
)";

class LayerSwitchRun : public ::testing::Test {
protected:
    void SetUp() override {
        hm::clear_all();
        host::journal::reset();
    }
    void TearDown() override { hm::clear_all(); }
    // From DITTO's detail prompt to MANAGE and LAYER, with 4 the current layer.
    void run(const std::string& script) {
        std::string why;
        auto m = hm::build(kLayerModel, &why);
        ASSERT_TRUE(m) << why;
        m->set_g(hm::ges::kLayer, 4);
        hm::put(1, std::move(m));
        int ier = 0;
        ASSERT_EQ(ds::run(&fdet3d, "item 1 7\nitem 2 5\n" + script, "test", &ier), 0);
    }
    std::vector<int> layers() {
        std::vector<int> out;
        for (int e = 6; e <= 9; ++e) out.push_back(hm::header(hm::record(*hm::slot(1), e)).layer);
        return out;
    }
};

TEST_F(LayerSwitchRun, TurnsTheDittosAskedFor) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<int> layers;
    };
    const Case cases[] = {
        {"a standard ditto turned compact", "element 6\nyes\nitem 1 1\n", {4, 255, 3, 255}},
        {"then its fellows on the same layer", "element 6\nyes\nyes\nyes\nitem 1 1\n", {4, 4, 3, 255}},
        {"a compact ditto turned standard", "element 8\nyes\nitem 1 1\n", {255, 255, 255, 255}},
        {"NO keeps it", "element 6\nno\nitem 1 1\n", {255, 255, 3, 255}},
        {"NO to all keeps the others", "element 6\nyes\nyes\nno\nitem 1 1\n", {4, 255, 3, 255}},
        {"not kept unless MANAGE ends", "element 6\nyes\n", {255, 255, 3, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.script);
        EXPECT_EQ(layers(), c.layers);
    }
}

TEST_F(LayerSwitchRun, NoFellowOnTheFormerLayerIsAnnounced) {
    run("element 8\nyes\nyes\nitem 1 1\n");
    const auto& o = ds::output();
    EXPECT_NE(std::find(o.begin(), o.end(), "MESSAGE DETLSPC 30200 CLASS 0"), o.end());
    EXPECT_EQ(layers(), (std::vector<int>{255, 255, 255, 255}));
}

}  // namespace
