// The update of the deck as a plate drawn on a sketch: a failing first update counts as a large
// change, written into the design words before the second update, whose failure is the call's.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/journal/journal.h"
#include "host/lists/storage.h"
#include "host/objects/objects.h"
#include "ship_fixture.h"

namespace sketch_plate_update_test {

const host::Bound<int(const int*, const int*, const int*, int*)> sh2plsk{"HULPARTS", "SH2PLSK"};

class SketchPlateUpdate : public hulparts_test::ShipFixture {
protected:
    std::array<int, 9> words() const {
        std::array<int, 9> w{};
        char text[8];
        const int mode = 2, read = 0;
        int ier = 0;
        sh2wrds(&kModel, &deck_.plate, &mode, &read, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8],
                text, &ier, sizeof text);
        return w;
    }
    void drawn_on_a_sketch() {
        const int segment = object("F2PLIMIT");
        host::objects::link({kModel, deck_.plate}, "SEGMENT", "", {kModel, segment});
        host::objects::link({kModel, segment}, "HAS", "HAS_GRPH", {kModel, object("F2CTRGR2")});
        host::objects::checkpoint();
    }
    Deck deck_;
};

TEST_F(SketchPlateUpdate, OnlyASketchPlateWhoseFirstUpdateFailsHasItsWordsWritten) {
    const std::array<int, 9> given = {5, 6, 7, 8, 9, 10, 0, 12, 13};
    struct Case {
        bool sketch;
        int go_on;
        std::array<int, 9> after;
    };
    const Case cases[] = {
        {false, 0, given},
        {true, 1, {5, 6, 7, 8, 9, 10, 1, 12, 13}},
        {true, 0, {1, 1, 0, 8, 0, 10, 0, 12, 13}},
    };
    deck_ = deck();
    for (const Case& c : cases) {
        if (c.sketch && c.go_on == 1) drawn_on_a_sketch();
        std::array<int, 9> w = given;
        w[6] = c.go_on;
        host::ship::set_design_words(kModel, deck_.plate, 2, w);
        // Every update asked for fails.
        host::journal::fail("GJ7ICW1", host::err::kRoutineNotFound, 1);
        host::journal::fail("GJ7ICW1", host::err::kRoutineNotFound, 1);
        int ier = 0;
        const int unused = 0;
        EXPECT_EQ(sh2plsk(&kModel, &deck_.plate, &unused, &ier), 1);
        EXPECT_EQ(ier, host::err::kRoutineNotFound);
        EXPECT_EQ(words(), c.after) << c.sketch << c.go_on;
        guerjo();
        host::journal::reset();
    }
}

TEST_F(SketchPlateUpdate, AFailingHostCallLeavesNoStackAndFailsOnlyWithItsError) {
    deck_ = deck();
    drawn_on_a_sketch();
    const std::size_t lists = host::live_lists();
    each_call_failing([&](const std::string& failing, int nth) {
        int ier = 0;
        const int unused = 0;
        const int r = sh2plsk(&kModel, &deck_.plate, &unused, &ier);
        call_made();
        // A failed first update is retried; what the second cannot get past is the call's failure.
        if (failing.empty()) {
            EXPECT_EQ(r, 0);
        }
        EXPECT_EQ(r != 0, ier != 0) << failing << nth;
        EXPECT_EQ(host::live_lists(), lists) << failing << nth;
    });
}

}  // namespace sketch_plate_update_test
