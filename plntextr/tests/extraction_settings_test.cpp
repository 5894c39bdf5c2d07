// A view's extraction setting: its override in the view's application data wins when it holds
// 0 or 1, else the declarations decide; the answer is a list of one value or no list at all.
#include <optional>
#include <string>

#include "host/decl/decl.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/mmsession/objects.h"
#include "host/model/model.h"
#include "host/tests/model_fixture.h"
#include "plntextr/plntextr.h"

namespace {

// Builds a one-view model, puts an extraction setting into declarations, into the view's record or
// into both, and checks what rtbstup answers. A test loads declaration text first, then writes the
// record if the case has one, then asks. The model number and the view found in SetUp are shared
// by the writing and the asking helper. Declarations and journal live outside the fixture, so they
// are cleared both before and after a test.
class ViewExtractionSettings : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        put(1, "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -10 10 10 -10\n");
        view_ = host::model::next_element(*host::model::slot(1), 0, host::model::kind::kView);
        host::decl::reset();
        host::journal::reset();
    }
    void TearDown() override {
        host::decl::reset();
        host::journal::reset();
        ModelTest::TearDown();
    }
    // Writes the view's record selector + 100 with the given integers (none: an empty record).
    void override_record(int selector, std::initializer_list<int> ints) {
        int ier = 0;
        // The application name is given before the write because the write call itself does not
        // name it.
        ASSERT_EQ(gmappl(host::Fixed<8>("AUTO_ARR").data(), &ier, 8), 0);
        // Selector 1 lands in record 101, selector 3 in record 103.
        const int record = selector + 100, ni = static_cast<int>(ints.size()), zero = 0;
        const int* values = ints.begin();
        // An empty initializer list may have a null begin, so a record without integers passes the
        // address of this dummy with a count of 0.
        const int none = 0;
        ASSERT_EQ(gmdwri(&n_, &view_, &record, &ni, ni ? values : &none, &zero, nullptr, &zero, nullptr, &zero, "", &ier,
                         0),
                  0);
    }
    // The value answered, or nothing when no list came back; the list is freed.
    std::optional<int> ask(int selector, int view) {
        // Outputs start at 9 so that one the routine leaves untouched shows up: three untouched l
        // values would add up to 27, not 0.
        int l1 = 9, l2 = 9, l3 = 9, values = 9, ier = 9;
        const int spare = 0;
        EXPECT_EQ(rtbstup(&n_, &view, &selector, &spare, &l1, &l2, &l3, &values, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(l1 + l2 + l3, 0);
        if (values == 0) return std::nullopt;
        int size = 0, count = 0, one = 1;
        unsigned char word[4] = {};
        EXPECT_EQ(gusinf(&values, &size, &count, &ier), 0);
        EXPECT_EQ(size, 4);
        EXPECT_EQ(count, 1);
        // Elements are numbered from 1, and the four bytes read are a big-endian integer, hence
        // the conversion on return.
        gusrea(&values, &one, word, &ier);
        gusend(&values, &ier);
        return static_cast<int>(host::load_be32(word));
    }
    const int n_ = 1;
    int view_ = 0;
};

// Neither the attachment line nor the reference line is declared here, so the table can test their
// absence. The empty last section also marks where an attachment line is inserted.
constexpr const char* kDeclared =
    "[VLKAEC]\n"
    "VLKAEC.SETUP.JQR.BEND_TANGENT_SL LOGICAL .TRUE.\n"
    "VLKAEC.SETUP.JQR.BEND_TANGENT_DL LOGICAL .TRUE.\n"
    "VLKAEC.SETUP.JQR.SL_HULL_ATTP LOGICAL .FALSE.\n"
    "[VLKJQR]\n";

TEST_F(ViewExtractionSettings, TheViewOverrideWinsWhenItHoldsZeroOrOne) {
    struct Case {
        const char* what;
        int selector;
        bool record;
        std::initializer_list<int> ints;
        std::string attachment;  // declared text of the attachment line, "" for none
        std::optional<int> answer;
        int queries;  // declaration queries made
    };
    // Selectors differ in how they treat a record that holds neither 0 nor 1. With 7, selector 1
    // falls back to the declaration and makes one query, while selector 3 gives no list and makes
    // none. Selector 11 answers 0 from the false declaration.
    const Case cases[] = {
        {"override 0 beats a true declaration", 2, true, {0}, "", 0, 0},
        {"override 7: the declaration decides", 1, true, {7}, "", 1, 1},
        {"no record: the declaration decides", 11, false, {}, "", 0, 1},
        {"reference line not declared: no list", 4, false, {}, "", std::nullopt, 1},
        {"attachment record without integers: no list", 3, true, {}, "SINGLE", std::nullopt, 0},
        {"attachment record of 7: no list", 3, true, {7}, "SINGLE", std::nullopt, 0},
        {"attachment override 0", 3, true, {0}, "SINGLE", 0, 0},
        {"attachment not declared: 1", 3, false, {}, "", 1, 1},
        {"attachment SINGLE: 1", 3, false, {}, "SINGLE", 1, 1},
        {"attachment single in lower case: 0", 3, false, {}, "single", 0, 1},
        {"attachment DOUBLE: 0", 3, false, {}, "DOUBLE", 0, 1},
        {"attachment SINGLE_LINE is not SINGLE: 0", 3, false, {}, "SINGLE_LINE", 0, 1},
        {"selector 5: nothing", 5, false, {}, "", std::nullopt, 0},
        {"selector 12: nothing", 12, true, {1}, "", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Running the fixture's own cycle by hand gives each case a new model, so a record written
        // for one case cannot decide the next.
        TearDown();
        SetUp();
        std::string text = kDeclared;
        // The line goes in before the last section header so that it belongs to VLKAEC; appended
        // at the end it would fall under VLKJQR.
        if (!c.attachment.empty())
            text.insert(text.find("[VLKJQR]"), "VLKAEC.SETUP.JQR.ATTACHMENT_LINE STRING \"" + c.attachment + "\"\n");
        ASSERT_TRUE(host::decl::load_text(text));
        if (c.record) override_record(c.selector, c.ints);
        host::journal::record(true);
        testing::internal::CaptureStdout();
        EXPECT_EQ(ask(c.selector, view_), c.answer);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(host::journal::count("G7AQUV"), c.queries);
    }
}

TEST_F(ViewExtractionSettings, ALongOverrideRecordStillGivesItsFirstInteger) {
    host::decl::load_text(kDeclared);
    // Selector 1 is declared true and a 7 would leave that to decide, so an answer of 0 can only
    // come from the first of the 200 integers.
    std::vector<int> ints(200, 7);
    ints[0] = 0;
    int ier = 0;
    ASSERT_EQ(gmappl(host::Fixed<8>("AUTO_ARR").data(), &ier, 8), 0);
    const int record = 101, ni = static_cast<int>(ints.size()), zero = 0;
    ASSERT_EQ(gmdwri(&n_, &view_, &record, &ni, ints.data(), &zero, nullptr, &zero, nullptr, &zero, "", &ier, 0), 0);
    EXPECT_EQ(ask(1, view_), 0);
}

TEST_F(ViewExtractionSettings, ViewZeroIsTheCurrentViewAndAFailedReadGivesNoValue) {
    ASSERT_TRUE(host::decl::load_text(kDeclared));
    override_record(1, {0});
    int view = 0, l1 = 0, l2 = 0, l3 = 0, values = 0, ier = 0;
    const int selector = 1, spare = 0;
    EXPECT_EQ(rtbstup(&n_, &view, &selector, &spare, &l1, &l2, &l3, &values, &ier), 0);
    // The view argument is also an output: the 0 passed in is replaced by the number of the
    // current view.
    EXPECT_EQ(view, view_);
    EXPECT_EQ(ask(1, 0), 0) << "the current view's override";

    // The read fails although the record holds 0 and the declaration says true. Neither is used:
    // no list comes back, ier stays 0 as ask expects, and the code appears only in the printed
    // line.
    host::journal::fail("GMDRDV", 4711);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ask(1, view_), std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " rtbstup : error in customize setup reading 4711\n");
    guerjo();
    // This list came from the direct call above; ask frees its own.
    gusend(&values, &ier);
}

}  // namespace
