// Whether the deck's contour has a segment drawn from a sketch: a segment of it carrying a graphic
// contour group.
#include <string>

#include "host/callconv.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

inline const host::Bound<int(const int*)> sh2tskt2{"HULFREEP", "SH2TSKT2"};

class SketchTests : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        objects::define_class("F2CTRGR2");
        objects::define_class("F2CTRGR1");
        objects::define_class("F2SEGMEN");
    }
    // A segment of the deck, with a contour group of a class (none for nullptr).
    void segment(const char* group_cls) {
        const int s = object("F2SEGMEN");
        objects::link({kModel, deck}, "SEGMENT", "", {kModel, s});
        if (group_cls) objects::link({kModel, s}, "HAS", "HAS_GRPH", {kModel, object(group_cls)});
    }
};

TEST_F(SketchTests, ASegmentWithAGraphicContourGroupMakesADrawnContour) {
    struct Case {
        std::vector<const char*> segments;
        int answer;
    };
    const Case cases[] = {
        {{}, 0},
        {{nullptr, "F2CTRGR1"}, 0},
        {{nullptr, "F2CTRGR2"}, 1},
    };
    for (const Case& c : cases) {
        for (const char* g : c.segments) segment(g);
        EXPECT_EQ(sh2tskt2(&deck), c.answer) << c.segments.size();
    }
}

TEST_F(SketchTests, AFailingHostCallEndsTheQuestionRolledBackAndCleared) {
    segment(nullptr);
    segment("F2CTRGR2");
    objects::checkpoint();
    each_call_failing([&](const std::string& failing, int nth) {
        const int answer = sh2tskt2(&deck);
        call_made();
        // The current model's number is no call that can fail.
        if (failing == "GIUNUM") return;
        // The answer found so far is no (the drawn segment comes last); nothing is left pending.
        EXPECT_EQ(answer, failing.empty() ? 1 : 0) << failing << nth;
        int ier = 0;
        EXPECT_EQ(gueror(&ier), 0) << failing << nth;
        EXPECT_EQ(objects::pending_changes(), 0u) << failing << nth;
    });
}

}  // namespace
}  // namespace hulfreep_test
