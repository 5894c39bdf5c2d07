// The identification records of the view in work from the drafting standard: the record of how
// it was made, its identification text above or below it, and its update at once when the
// standard asks for it.
#include <algorithm>
#include <string>

#include "host/drafting/records.h"
#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/model/internal.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
using IdentificationRecordsStep = int (*)();

// Fixture on a model with one draft, one plane and one view. The tests run the step found under
// A1TMV3, then read back what it wrote through the a10r routines. Dialogue variables and standard
// values are both filled beforehand, because the step takes no arguments.
class IdentificationRecords : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n",
              {"VAR_VIEW", "IND_NEC", "DAT_NEC", "VAR_POIN"});
        view_ = views().at(0);
        put("VAR_VIEW", view_);
        put("IND_NEC", 1);
        put("DAT_NEC", 20261228);
        // Every key is padded with blanks to eight characters, the length that standard() passes
        // along with its key. All switches start at 0, so a test turns on just the one it is
        // about.
        for (const char* key : {"IIDENTP ", "ISCALEP ", "IROTATP ", "IPOSTXT ", "ICALLOP ", "ICHOO   ", "IWFR    ",
                                "ITHK    ", "ITXT    ", "IEXACTP ", "IGRATT  ", "IAUTOUP ", "IAUTOID "})
            setting(key, 0);
        // Three different values, so that a display code built from them in the wrong order can be
        // told from the right one.
        setting("IWFR    ", 3);
        setting("ITHK    ", 2);
        setting("ITXT    ", 5);
    }
    static IdentificationRecordsStep step() {
        const auto f = viewtest::step_address<IdentificationRecordsStep>("A1TMV3");
        EXPECT_TRUE(f);
        return f;
    }
    // Reads one value of the standard back. It starts at -1, so a call that leaves it untouched
    // cannot pass for a stored 0. The key needs its padding to eight characters.
    static int standard(const char* key) {
        int value = -1, ier = 0;
        EXPECT_EQ(a10rst(&kModel, key, &value, &ier, 8, 4), 0);
        return value;
    }
    // girvie hands out the whole definition of the view at once; the update value is its last
    // output before the error code, and the rest is dropped.
    int view_flag() const {
        int draft, ws, filter, plane, axis, mirror, flag = -1, ier = 0;
        double scale, angle, origin[2], frame[4];
        EXPECT_EQ(girvie(&kModel, &view_, &draft, &ws, &filter, &plane, &axis, &scale, &mirror, &angle, origin, frame,
                         &flag, &ier),
                  0);
        return flag;
    }
    bool shown(const std::string& what) const {
        return std::any_of(messages_.begin(), messages_.end(),
                           [&](const std::string& m) { return m.find(what) != std::string::npos; });
    }
    std::string all() const {
        std::string s;
        for (const auto& m : messages_) s += m + "\n";
        return s;
    }
    int view_ = 0;
};

TEST_F(IdentificationRecords, TheMakingRecordCarriesTheTypeAndDisplayCode) {
    // "ICHOO" is taken as 1 whatever the standard says.
    setting("ICHOO   ", 3);
    EXPECT_EQ(step()(), 0);
    EXPECT_TRUE(messages_.empty()) << all();
    int made[4] = {}, ier = 0, display = 0;
    ASSERT_EQ(a10rop(&kModel, &view_, made, &ier), 0);
    const int one = 1, wfr = 3, thk = 2, txt = 5;
    // The expected code is computed from 1 and the 3, 2 and 5 of SetUp, not from the 3 just stored
    // under ICHOO, which is how the test shows that the stored choice is ignored.
    ASSERT_EQ(gbucoh(&one, &wfr, &thk, &txt, &display, &ier), 0);
    EXPECT_EQ(made[0], 1);
    EXPECT_EQ(made[1], 2201);
    EXPECT_EQ(made[2], display);
    // Nothing shown: no identification text record.
    int flag = -1, values[3] = {};
    ASSERT_EQ(a10rtx(&kModel, &view_, &flag, values, &ier), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(standard("IAUTOID "), 0);
}

TEST_F(IdentificationRecords, TheTextStandsAboveOrBelowTheView) {
    for (int above : {0, 1}) {
        SCOPED_TRACE(above);
        setting("IIDENTP ", 1);
        setting("IPOSTXT ", above);
        // Counted afresh in each pass, since both passes work on the same model and points of the
        // first may still be there.
        const int before = elements_but_parameters();
        EXPECT_EQ(step()(), 0);
        int flag = 0, values[3] = {}, ier = 0;
        ASSERT_EQ(a10rtx(&kModel, &view_, &flag, values, &ier), 0);
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(values[0], 1);
        // The text's point: the one element made, at (0, -40) or (0, 40) for a unit of 1.
        ASSERT_EQ(elements_but_parameters(), before + 1);
        const auto& m = *host::model::slot(kModel);
        // Walks the draw points until next_element gives 0 and keeps the last one, which is taken
        // to be the point the step has just made.
        int last = 0;
        for (int e = host::model::next_element(m, 0, host::model::kind::kDrawPoint); e;
             e = host::model::next_element(m, e, host::model::kind::kDrawPoint))
            last = e;
        ASSERT_NE(last, 0);
        const auto b = host::model::block(host::model::record(m, last));
        EXPECT_EQ(host::model::get_real(b[0]), 0.0);
        EXPECT_EQ(host::model::get_real(b[1]), above ? 40.0 : -40.0);
        ASSERT_EQ(a10dtx(&kModel, &view_, &ier), 0);
    }
}

TEST_F(IdentificationRecords, TheStandardDecidesOnTheUpdate) {
    // Made by hand: the view's update value becomes 1 and no indicator is written.
    EXPECT_EQ(step()(), 0);
    EXPECT_EQ(view_flag(), 1);
    int indicator = -1, date = -1, ier = 0;
    ASSERT_EQ(a10rvi(&kModel, &view_, &indicator, &date, &ier), 0);
    EXPECT_EQ(date, 0);
    // Updated at once: the indicator and date are written and the view computed.
    setting("IAUTOUP ", 1);
    // A second run on the same view, with only IAUTOUP changed, so the difference in the date
    // comes from that switch. The date expected is the one SetUp put in DAT_NEC.
    EXPECT_EQ(step()(), 0);
    EXPECT_TRUE(messages_.empty()) << all();
    ASSERT_EQ(a10rvi(&kModel, &view_, &indicator, &date, &ier), 0);
    EXPECT_EQ(date, 20261228);
}

TEST_F(IdentificationRecords, AFailureSetsTheAutomaticIdentifierBack) {
    for (const char* routine : {"A10AIS", "A10COP", "A10COM"}) {
        SCOPED_TRACE(routine);
        messages_.clear();
        host::journal::fail(routine, 9708, 1);
        // The step still returns 0 when a routine inside it fails; the failure is seen only in the
        // messages, which are cleared before each pass so that an earlier 9708 does not count.
        EXPECT_EQ(step()(), 0);
        host::journal::reset();
        EXPECT_TRUE(shown("9708")) << all();
        EXPECT_EQ(standard("IAUTOID "), 0);
    }
}

}  // namespace
