// The display values of a generated graphic belong to that graphic: one made later at the same
// element number shows by its own.
#include <gtest/gtest.h>

#include <vector>

#include "host/endian.h"
#include "host/lists/lists.h"
#include "host/model/generated_graphics.h"
#include "host/model/internal.h"
#include "host/tests/model_fixture.h"

namespace {

namespace hm = host::model;

class GeneratedGraphics : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        put(1, "model 1000 1\n");
    }
    // A cylinder graphic through three points, the points erased after.
    int graphic() {
        const double pts[3][3] = {{0, 0, 0}, {10, 0, 0}, {0, 1, 0}};
        const int four = 4, n = 1;
        int list = 0, ier = 0, e = 0;
        EXPECT_EQ(gusini(&four, &list, &ier), 0);
        std::vector<int> made;
        for (const auto& p : pts) {
            int pt = 0, at = 0;
            EXPECT_EQ(giwpt(&n, p, &pt, &ier), 0);
            made.push_back(pt);
            const host::be_i32 w(pt);
            guspus(&list, &w, &at, &ier);
        }
        EXPECT_EQ(gj0dcg(&n, host::Fixed<8>("C_CYL").data(), &list, &e, &ier, 8), 0) << ier;
        for (int& pt : made) gieras(&n, &pt, &ier);
        gusend(&list, &ier);
        return e;
    }
    static std::vector<int> shown(int e) {
        const int n = 1, two = 2;
        int v[2] = {-1, -1}, ier = 0;
        EXPECT_EQ(gj0dvr(&n, &e, &two, v, &ier), 0) << ier;
        return {v[0], v[1]};
    }
};

TEST_F(GeneratedGraphics, AGraphicMadeAtAnEarlierOnesNumberTakesNoneOfItsDisplayValues) {
    const int first = graphic();
    hm::set_display_values(1, first, {0, 1});
    EXPECT_EQ(shown(first), (std::vector<int>{0, 1}));
    put(1, "model 1000 1\n");  // another model in the slot: its elements numbered afresh
    const int again = graphic();
    ASSERT_EQ(again, first);
    EXPECT_EQ(shown(again), (std::vector<int>{1, 1}));
}

}  // namespace
