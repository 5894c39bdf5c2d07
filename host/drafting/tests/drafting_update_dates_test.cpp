// The date and time of a view's last update: blanks before the first, read back also from the
// model file, and a record of another form refused.
#include <string>

#include "host/drafting/update_dates.h"
#include "host/tests/model_fixture.h"

namespace {

class DraftingUpdateDates : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        put(1, "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -10 10 10 -10\n");
        view_ = host::model::next_element(*host::model::slot(n_), 0, host::model::kind::kView);
    }
    // Date and time as read, joined by "|"; ier holds the error.
    std::string read_update(int* ier) const {
        char date[22], time[8];
        if (a10red(&n_, &view_, date, time, ier, sizeof date, sizeof time)) return "failed";
        return std::string(date, sizeof date) + "|" + std::string(time, sizeof time);
    }
    const int n_ = 1;
    int view_ = 0;
};

TEST_F(DraftingUpdateDates, AnUpdateTimeIsReadBackAlsoFromTheModelFile) {
    int ier = 0;
    EXPECT_EQ(read_update(&ier), std::string(22, ' ') + "|" + std::string(8, ' '));
    ASSERT_EQ(
        host::drafting::set_update_time(*host::model::slot(n_), view_, "2026.362", "10:15:00"), 0);
    ASSERT_EQ(write(1, "UPD", &ier), 0) << host::error_message(ier);
    host::model::clear_all();
    ASSERT_EQ(read(1, "UPD", &ier), 0) << host::error_message(ier);
    EXPECT_EQ(read_update(&ier), "2026.362" + std::string(14, ' ') + "|10:15:00");
}

TEST_F(DraftingUpdateDates, ARecordOfAnotherFormOrAnElementNotAViewIsRefused) {
    const int word = 7;
    ASSERT_EQ(host::model::set_parameter(*host::model::slot(n_), "A10UPDTM", 4, 1, &word, view_),
              0);
    int ier = 0;
    EXPECT_EQ(read_update(&ier), "failed");
    EXPECT_NE(ier, 0);
    guerjo();
    const int draft =
        host::model::next_element(*host::model::slot(n_), 0, host::model::kind::kDraft);
    char date[22], time[8];
    EXPECT_EQ(a10red(&n_, &draft, date, time, &ier, sizeof date, sizeof time), 1);
    EXPECT_EQ(std::string(date, sizeof date), std::string(22, ' '));
    guerjo();
}

}  // namespace
