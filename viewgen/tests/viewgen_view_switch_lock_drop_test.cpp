// The switch lists of the view in work edited from the picked solids, the view locked and freed,
// and the view dropped: its drawing stays as plain drafting elements.
#include <algorithm>
#include <string>
#include <vector>

#include "host/drafting/internal.h"
#include "host/drafting/records.h"
#include "host/drafting/view_records.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
using SwitchLockDropStep = int (*)();
namespace hd = host::dialogue;

using ListReader = int (*)(const int*, const int*, int*, int*);
using ListWriter = int (*)(const int*, const int*, const int*, int*);

// The steps under test take no arguments. They read the view, the switch and the picks from
// dialogue variables, so each test fills the variables, calls a step by name, then reads the
// view's records and the messages to see what it did. One view and three 3D lines, which serve as
// the solids, are enough for every list used here.
class SwitchLockDrop : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n"
              "line 0 0 0 10 0 0\nline 0 0 0 0 10 0\nline 0 0 0 10 10 0\n",
              {"VAR_VIEW", "VAR_UPDA", "VAR_DRXE", "C0M_LAEC", "SOLID_SV", "SOLID_SL", "IND_NEC", "DAT_NEC", "VAR_POIN"},
              {"SWI1_SEL", "SWI1_LOC"});
        // at() throws when the model text gave no view, so no test goes on with view 0.
        view_ = views().at(0);
        put("VAR_VIEW", view_);
        put("VAR_UPDA", 1);
        put("IND_NEC", 1);
        put("DAT_NEC", 20261228);
        const auto& m = *host::model::slot(kModel);
        // The walk starts from 0 and ends when next_element answers 0. The tests name lines by
        // their position here, and they compare lists in order, so this order matters.
        for (int e = host::model::next_element(m, 0, host::model::kind::kLine); e;
             e = host::model::next_element(m, e, host::model::kind::kLine))
            lines_.push_back(e);
        // The tests index lines_[0] to lines_[2] without checking, so a wrong count has to stop
        // here.
        ASSERT_EQ(lines_.size(), 3u);
    }
    // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value.
    static SwitchLockDropStep step(const char* name) {
        const auto f = viewtest::step_address<SwitchLockDropStep>(name);
        EXPECT_TRUE(f) << name;
        return f;
    }
    // The solids picked into a list variable, one row each.
    static void picked(const char* key, const std::vector<int>& elems) {
        // The rows are replaced, not added to, so the picks of an earlier case or pass do not come
        // back in the next one.
        hd::Field* f = hd::fields().by_key(key);
        f->values.clear();
        for (int e : elems) f->values.push_back(hd::Value{hd::kInteger, e, 0, ""});
    }
    // Writes one switch list through a temporary handle stack. The stack belongs to this helper
    // and is freed after the write; the tests read the list back later through a stack of its own.
    void set_list(ListWriter write, const std::vector<int>& elems) {
        int stack = 0, ier = 0, at = 0;
        const int size = 4;
        ASSERT_EQ(gusini(&size, &stack, &ier), 0);
        for (int e : elems) host::push_handle(stack, e, &ier, &at);
        ASSERT_EQ(write(&kModel, &view_, &stack, &ier), 0);
        gusend(&stack, &ier);
    }
    // The reader hands back a new stack, which is freed here once copied. Positions in a stack
    // count from 1 and those in the vector from 0, hence the i - 1. An erased list must still read
    // without error and give an empty vector.
    std::vector<int> list(ListReader read) const {
        int stack = 0, ier = 0, size = 0, count = 0;
        EXPECT_EQ(read(&kModel, &view_, &stack, &ier), 0);
        gusinf(&stack, &size, &count, &ier);
        std::vector<int> out(std::size_t(count), 0);
        for (int i = 1; i <= count; ++i) host::read_handle(stack, i, &out[std::size_t(i - 1)], &ier);
        gusend(&stack, &ier);
        return out;
    }
    // True when at least one message shows the number. It does not tell how often it was reported,
    // or whether others came with it.
    bool shown(int number) const {
        return std::any_of(messages_.begin(), messages_.end(), [number](const std::string& m) {
            return viewtest::shows(m, number);
        });
    }
    std::string all() const {
        std::string s;
        for (const auto& m : messages_) s += m + "\n";
        return s;
    }
    int view_ = 0;
    std::vector<int> lines_;
};

TEST_F(SwitchLockDrop, TheChosenSwitchEditsItsList) {
    // Lines by index into lines_.
    const struct {
        const char* text;
        int list;  // 0 projection, 1 cut, 2 hidden lines
        std::vector<int> before, picks, after;
        int message;
    } cases[] = {
        {"UNPJ_SWI", 0, {}, {0, 1}, {0, 1}, 21015},
        {"REPJ_SWI", 0, {0, 1}, {2}, {0, 1}, 21021},
        {"REPJ_SWI", 0, {0, 1, 2}, {1}, {0, 2}, 21015},
        {"UNCU_SWI", 1, {0}, {1, 2}, {1, 2}, 21015},
        {"RECU_SWI", 1, {0, 1}, {1, 0}, {}, 21015},
        {"HLR_SWI ", 2, {}, {2}, {2}, 21015},
        {"NHR_SWI", 2, {0, 1, 2}, {2, 0}, {1}, 21015},
        {"ANYTHING", 2, {0, 1}, {0}, {1}, 21015},
    };
    // Both arrays follow the numbering of the list member: projection, cut, hidden lines. A change
    // of order in one must be made in the other and in the cases.
    const ListReader readers[] = {a10rsp, a10rss, a10rsh};
    const ListWriter writers[] = {a10msp, a10mss, a10msh};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.before.size() << " " << c.picks.size());
        messages_.clear();
        // All three lists are erased, not just the one edited, because the check below expects the
        // other two to be empty.
        for (auto d : {a10dsp, a10dss, a10dsh}) {
            int ier = 0;
            ASSERT_EQ(d(&kModel, &view_, &ier), 0);
        }
        std::vector<int> before, picks, after;
        for (int i : c.before) before.push_back(lines_[std::size_t(i)]);
        for (int i : c.picks) picks.push_back(lines_[std::size_t(i)]);
        for (int i : c.after) after.push_back(lines_[std::size_t(i)]);
        // With nothing to start from, the list stays erased; no empty stack is written.
        if (!before.empty()) set_list(writers[c.list], before);
        put("SWI1_SEL", c.text);
        picked("SOLID_SV", picks);
        EXPECT_EQ(step("A1TMV5")(), 0);
        // The edited list must match in content and order, and the other two must still be empty,
        // so an edit that reaches the wrong list fails even if the right one is correct.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(list(readers[k]), k == c.list ? after : std::vector<int>{}) << k;
        EXPECT_TRUE(shown(c.message)) << all();
    }
}

// VAR_UPDA 1 only edits the list, with message 21015 and the view's date left at 0. With 2 the
// view is also marked and computed, with message 21016 and the date taken from DAT_NEC.
TEST_F(SwitchLockDrop, AnImmediateUpdateMarksAndComputesTheView) {
    for (int update : {1, 2}) {
        SCOPED_TRACE(update);
        messages_.clear();
        put("VAR_UPDA", update);
        put("SWI1_SEL", "UNPJ_SWI");
        // This step takes its picks from SOLID_SL, where A1TMV5 takes them from SOLID_SV. The list
        // is not erased between the two passes, so the second picks a line already held, and it
        // must still be there only once.
        picked("SOLID_SL", {lines_[0]});
        EXPECT_EQ(step("A1TMV4")(), 0);
        EXPECT_EQ(list(a10rsp), std::vector<int>{lines_[0]});
        EXPECT_TRUE(shown(update == 1 ? 21015 : 21016)) << all();
        int indicator = -1, date = -1, ier = 0;
        ASSERT_EQ(a10rvi(&kModel, &view_, &indicator, &date, &ier), 0);
        // The computation clears the indicator it drew the view for and keeps the date.
        EXPECT_EQ(date, update == 1 ? 0 : 20261228);
    }
}

TEST_F(SwitchLockDrop, PicksOfTheDrawingExtractionGoThroughItsFramework) {
    put("C0M_LAEC", 1);
    put("SWI1_SEL", "UNPJ_SWI");
    picked("SOLID_SV", {lines_[0], lines_[1]});
    host::journal::record(true);
    EXPECT_EQ(step("A1TMV5")(), 0);
    // One framework call for each picked row, so two picks give two. The count is read before the
    // journal is reset.
    EXPECT_EQ(host::journal::count("G6ASEL"), 2);
    host::journal::reset();
    EXPECT_EQ(list(a10rsp), (std::vector<int>{lines_[0], lines_[1]}));
}

// REPJ_SWI on the middle line would leave {0, 2} if it worked, so finding all three lines shows
// that nothing was written. The step answers 0 even when a host call fails; the message with the
// error number is the only sign, which is why it is checked for each routine.
TEST_F(SwitchLockDrop, AFailureLeavesTheListsAsTheyWere) {
    set_list(a10msp, {lines_[0], lines_[1], lines_[2]});
    viewtest::sweep(
        {"GMIKEY", "GMIQVA", "GMIPTR", "GMOPTR", "GMISEL", "GIRIDE", "GUSINI", "GUSPUS", "A10RSP", "A10MSP"},
        [&] {
            set_list(a10msp, {lines_[0], lines_[1], lines_[2]});
            put("SWI1_SEL", "REPJ_SWI");
            picked("SOLID_SV", {lines_[1]});
            messages_.clear();
        },
        [&](int*) { return step("A1TMV5")(); },
        [&](int r, int, const char* routine) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(list(a10rsp), (std::vector<int>{lines_[0], lines_[1], lines_[2]})) << routine;
            EXPECT_TRUE(shown(9708)) << routine << "\n" << all();
        });
}

// FREE_SWI writes lock 0 and HARD_SWI lock 2; blanks after the text make no difference. Success is
// told by 21020, a failed write by the error number alone.
TEST_F(SwitchLockDrop, TheLockIsWrittenFromTheSwitch) {
    const std::pair<const char*, int> cases[] = {{"FREE_SWI", 0}, {"HARD_SWI", 2}, {"", 2}, {"FREE_SWI  ", 0}};
    for (const auto& [text, lock] : cases) {
        SCOPED_TRACE(text);
        messages_.clear();
        put("SWI1_LOC", std::string(text));
        EXPECT_EQ(step("A1TMV1")(), 0);
        int got = -1, ier = 0;
        ASSERT_EQ(a10rlk(&kModel, &view_, &got, &ier), 0);
        EXPECT_EQ(got, lock);
        EXPECT_TRUE(shown(21020)) << all();
    }
    // The last case left 21020 among the messages, which would fail the check that a failed write
    // does not announce success.
    messages_.clear();
    host::journal::fail("A10MLK", 9708, 1);
    put("SWI1_LOC", std::string("FREE_SWI"));
    EXPECT_EQ(step("A1TMV1")(), 0);
    host::journal::reset();
    EXPECT_TRUE(shown(9708)) << all();
    EXPECT_FALSE(shown(21020));
}

TEST_F(SwitchLockDrop, ADroppedViewKeepsItsElementsAsPlainDraftingElements) {
    int ier = 0, status = 0;
    const int indicator = 1, date = 1, two = 2;
    // The view is marked for update before a10com is called; the other tests that compute the view
    // keep the same order.
    ASSERT_EQ(a10mvi(&kModel, &view_, &indicator, &date, &ier), 0);
    ASSERT_EQ(a10com(&kModel, &two, &status, &ier), 0);
    const auto& m = *host::model::slot(kModel);
    std::vector<int> drawn;
    for (int e = host::model::next_element(m, 0, host::model::kind::kDrawLine); e;
         e = host::model::next_element(m, e, host::model::kind::kDrawLine))
        drawn.push_back(e);
    // Without this an empty drawing would compare equal to an empty one below, and the test would
    // show nothing.
    ASSERT_EQ(drawn.size(), 3u);
    put("VAR_DRXE", 2);
    EXPECT_EQ(step("A1TMV0")(), 0);
    // A successful drop also moves VAR_DRXE from 2 to 1; the failed drop below leaves it at 2.
    EXPECT_EQ(get("VAR_DRXE"), 1);
    EXPECT_TRUE(shown(21004)) << all();
    // Computed again, the view neither erases them nor draws them a second time.
    ASSERT_EQ(a10mvi(&kModel, &view_, &indicator, &date, &ier), 0);
    ASSERT_EQ(a10com(&kModel, &two, &status, &ier), 0);
    std::vector<int> after;
    for (int e = host::model::next_element(m, 0, host::model::kind::kDrawLine); e;
         e = host::model::next_element(m, e, host::model::kind::kDrawLine))
        after.push_back(e);
    // The same handles in the same order: erased and redrawn lines would differ, and a second
    // drawing beside the first would make six.
    EXPECT_EQ(after, drawn);
    // No view claims them any more.
    for (int e : drawn) {
        // The source starts at -1 so that the 0 checked below has to come from the call.
        int source = -1, word = 0;
        ASSERT_EQ(a10lss(&kModel, &e, &source, &word, &ier), 0);
        EXPECT_EQ(source, 0);
    }
}

// The drop has to be all or nothing: after the failed host call there is no success message,
// VAR_DRXE keeps its value and the view still owns its drawing.
TEST_F(SwitchLockDrop, AFailedDropChangesNothing) {
    int ier = 0, status = 0;
    const int indicator = 1, date = 1, two = 2;
    ASSERT_EQ(a10mvi(&kModel, &view_, &indicator, &date, &ier), 0);
    ASSERT_EQ(a10com(&kModel, &two, &status, &ier), 0);
    put("VAR_DRXE", 2);
    host::journal::fail("A10IVI", 9708, 1);
    EXPECT_EQ(step("A1TMV0")(), 0);
    host::journal::reset();
    EXPECT_TRUE(shown(9708)) << all();
    EXPECT_FALSE(shown(21004));
    EXPECT_EQ(get("VAR_DRXE"), 2);
    // Still the view's: computed again, its drawing is replaced, not doubled.
    ASSERT_EQ(a10mvi(&kModel, &view_, &indicator, &date, &ier), 0);
    ASSERT_EQ(a10com(&kModel, &two, &status, &ier), 0);
    int lines = 0;
    const auto& m = *host::model::slot(kModel);
    for (int e = host::model::next_element(m, 0, host::model::kind::kDrawLine); e;
         e = host::model::next_element(m, e, host::model::kind::kDrawLine))
        ++lines;
    // Three old lines left unclaimed beside three newly drawn ones would count six.
    EXPECT_EQ(lines, 3);
}

// The lock is tested by what a computation does: the view is marked and computed the same way
// three times, and only the lock and the model change in between.
TEST_F(SwitchLockDrop, ALockedViewKeepsItsDrawingUntilFreed) {
    int ier = 0, status = 0;
    const int indicator = 1, date = 1, two = 2;
    // Asks for the drawing the view itself holds, not for all drafting lines of the model, so the
    // handles can be compared before and after.
    const auto drawn = [&] {
        std::vector<int> d;
        EXPECT_TRUE(host::drafting::drawing_of(*host::model::slot(kModel), view_, &d));
        return d;
    };
    const auto compute = [&] {
        ASSERT_EQ(a10mvi(&kModel, &view_, &indicator, &date, &ier), 0);
        ASSERT_EQ(a10com(&kModel, &two, &status, &ier), 0);
    };
    compute();
    const std::vector<int> before = drawn();
    ASSERT_EQ(before.size(), 3u);
    put("SWI1_LOC", std::string("HARD_SWI"));
    ASSERT_EQ(step("A1TMV1")(), 0);
    // The model changes; the locked view is not drawn again.
    const double a[3] = {0, 0, 0}, b[3] = {-10, 0, 0};
    const int ends = 1;
    int line = 0;
    ASSERT_EQ(gcwln(&kModel, a, &ends, b, &ends, &line, &ier), 0);
    compute();
    // Equal handles show that the drawing was neither redone nor extended, though the model now
    // has a fourth line and the view was marked again.
    EXPECT_EQ(drawn(), before);
    put("SWI1_LOC", std::string("FREE_SWI"));
    ASSERT_EQ(step("A1TMV1")(), 0);
    compute();
    // Once freed, the next computation takes in the line added during the lock: three from the
    // start and one more.
    EXPECT_EQ(drawn().size(), 4u);
}

}  // namespace
