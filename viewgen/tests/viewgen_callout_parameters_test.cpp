// The callout parameters of panel 9 applied to the current view: only what the user changed,
// written once, read back from the callout's record; refused lengths and identifiers; and a host
// failure at each call reported with the reader's work copies erased.
#include <array>
#include <string>

#include "viewgen/tests/callout_test_fixture.h"

namespace {

namespace hd = host::dialogue;
namespace kind = host::model::kind;
using CalloutStep = int (*)();

// The second view is there to bear the identifier "D", which the first view is then refused.
constexpr const char* kCalloutParametersModel =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -10 10 10 -10\n"
    "dline 0 0 5 5\n"
    "dpoint 3 4\n"
    "dpoint 5 6\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 100 0 90 110 10 -10\n";

class CalloutParameters : public viewtest::CalloutTest {
protected:
    void SetUp() override {
        start_callout(kCalloutParametersModel);
        ASSERT_EQ(views_.size(), 2u);
        int ier = 0;
        const int len = 1;
        ASSERT_EQ(a10mis(&viewtest::kModel, &views_[1], "D", &len, &ier, 1), 0);
        double c = 0, p = 0, s = 0, d = 0;
        // The third value read is kept as the upper limit for a callout length; the others are not
        // used.
        ASSERT_EQ(girtol(&viewtest::kModel, &c, &p, &largest_, &s, &d, &ier), 0);
        step_ = viewtest::routine<CalloutStep>("A1TGA9");
        ASSERT_TRUE(step_);
    }
    // Imitates an entry by the user: one value in place of the old ones and the changed mark set.
    // The step applies marked fields, so a value written without the mark would be passed over.
    static void user_sets(const char* key, const std::string& option) {
        hd::Field* f = hd::fields().by_key(key);
        f->values.assign(1, hd::Value{f->kind, 0, 0, option});
        f->user_changed = 1;
    }
    static void user_sets(const char* key, double value) {
        hd::Field* f = hd::fields().by_key(key);
        f->values.assign(1, hd::Value{hd::kReal, 0, value, ""});
        f->user_changed = 1;
    }
    // The callout's presentation as its record holds it.
    std::pair<std::array<int, 3>, double> stored() const {
        std::array<int, 3> look{};
        double length = 0;
        // The reader hands back up to two work elements, with 0 for none. They are erased below,
        // since they would otherwise upset the point counts of the tests.
        int work[2] = {}, ier = 0;
        EXPECT_EQ(a10rcr(&viewtest::kModel, &views_[0], look.data(), &length, work, &ier), 0) << ier;
        for (int w : work)
            if (w != 0) gieras(&viewtest::kModel, &w, &ier);
        return {look, length};
    }
    std::string identifier(int view) const {
        char ident[80];
        int len = 0, ier = 0;
        EXPECT_EQ(a10ris(&viewtest::kModel, &view, ident, &len, &ier, sizeof ident), 0);
        // The text is cut by the returned length, as the buffer is not cleared beforehand.
        return std::string(ident, std::size_t(len));
    }
    // Searches the messages shown to the user, not the fields. Callers end a number with a blank,
    // as in "Error 21100 ", so that it cannot match the start of a longer one.
    bool shown(const std::string& what) const {
        for (const auto& m : messages_)
            if (m.find(what) != std::string::npos) return true;
        return false;
    }
    double largest_ = 0;
    CalloutStep step_ = nullptr;
};

struct CalloutChange {
    const char* name;
    int type;
    const char* representation;  // "" for unchanged
    const char* arrow;
    const char* anchor;
    double length;  // 0 for unchanged
    std::array<int, 3> look;
    double stored_length;
    // Decides both the expected count of A10MCR calls and whether the callout's line ends up
    // highlighted.
    bool written;
};

// Each callout starts as representation 1, arrow 2, anchor 1, length 10.
const CalloutChange kCalloutChanges[] = {
    {"OnlyTheArrowOfASection", 2, "", "PAN9_FL5", "", 0, {1, 5, 1}, 10.0, true},
    {"NothingChanged", 1, "", "", "", 0, {1, 2, 1}, 10.0, false},
    {"EverythingOfAPointCallout", 1, "PAN9_TS3", "PAN9_FL8", "PAN9_AN2", 2.5, {3, 8, 2}, 2.5, true},
    {"ADetailIgnoresTheAnchorAndTakesTheRadius", 3, "", "", "PAN9_AN2", 7.5, {1, 2, 1}, 7.5, true},
    {"AnAnchorAloneOfADetailWritesNothing", 3, "", "", "PAN9_AN2", 0, {1, 2, 1}, 10.0, false},
    {"AnOptionOutsideTheListLeavesTheValue", 4, "PAN9_TS9", "", "", 0, {1, 2, 1}, 10.0, false},
};

class CalloutChanges : public CalloutParameters, public ::testing::WithParamInterface<CalloutChange> {};

// A row states what is entered and what the record must hold afterwards. In the fourth row a
// detail gets an anchor and the length 7.5: the anchor stays 1 and 7.5 is stored. With the anchor
// alone nothing is written.
TEST_P(CalloutChanges, AreAppliedOnceAndHighlighted) {
    const CalloutChange& c = GetParam();
    callout(c.type, {1, 2, 1}, 10.0);
    if (*c.representation) user_sets("PAN9_RG2", c.representation);
    if (*c.arrow) user_sets("PAN9_FLE", c.arrow);
    if (*c.anchor) user_sets("PAN9_ANC", c.anchor);
    if (c.length != 0) user_sets("PAN9_LNG", c.length);
    const int before = draw_points();
    // Recording starts after the callout is made, so that the count covers the step and not the
    // calls of the setup.
    host::journal::reset();
    host::journal::record(true);
    EXPECT_EQ(step_(), 0);
    EXPECT_EQ(host::journal::count("A10MCR"), c.written ? 1 : 0);
    host::journal::reset();
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    const auto [look, length] = stored();
    EXPECT_EQ(look, c.look);
    EXPECT_EQ(length, c.stored_length);
    EXPECT_EQ(host::model::highlighted(*host::model::slot(1), line_), c.written);
    // The work copies are gone; the callout's own points stand.
    EXPECT_EQ(draw_points(), before);
    EXPECT_EQ(identifier(views_[0]), "B");
}
INSTANTIATE_TEST_SUITE_P(A1TGA9, CalloutChanges, ::testing::ValuesIn(kCalloutChanges),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(CalloutParameters, ALengthOutsideTheModelIsRefusedAndNothingIsWritten) {
    // Zero, a negative length and the limit itself are refused, so a length must lie strictly
    // between the two ends.
    for (double bad : {0.0, -1.0, largest_}) {
        SCOPED_TRACE(bad);
        callout(1, {1, 2, 1}, 10.0);
        messages_.clear();
        // An arrow and an identifier are entered along with the bad length to show that one
        // refused length holds back the others too.
        user_sets("PAN9_FLE", "PAN9_FL4");
        user_sets("PAN9_LNG", bad);
        user_sets("PAN9_IDE", "q");
        const int before = draw_points();
        // A refusal is shown as a message and the step still answers 0.
        EXPECT_EQ(step_(), 0);
        EXPECT_TRUE(shown("Error 21100 ")) << (messages_.empty() ? "" : messages_.front());
        EXPECT_EQ(stored().first, (std::array<int, 3>{1, 2, 1}));
        EXPECT_EQ(identifier(views_[0]), "B");
        EXPECT_EQ(draw_points(), before);
    }
}

TEST_F(CalloutParameters, AnIdentifierIsUpperCasedShownAndGiven) {
    callout(2, {1, 2, 1}, 10.0);
    // The lower-case entry ends up as "C" in two places, the field and the view.
    user_sets("PAN9_IDE", "c");
    EXPECT_EQ(step_(), 0);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    EXPECT_EQ(hd::fields().by_key("PAN9_IDE")->values.at(0).text, "C");
    EXPECT_EQ(identifier(views_[0]), "C");
}

TEST_F(CalloutParameters, AnIdentifierBorneElsewhereIsShownAndTheRestApplied) {
    callout(2, {1, 2, 1}, 10.0);
    // "d" becomes "D", which the second view bears. Unlike a refused length, a refused identifier
    // does not hold back the rest: the arrow goes from 2 to 3.
    user_sets("PAN9_IDE", "d");
    user_sets("PAN9_FLE", "PAN9_FL3");
    EXPECT_EQ(step_(), 0);
    EXPECT_TRUE(shown("Error 21214 ")) << (messages_.empty() ? "" : messages_.front());
    EXPECT_TRUE(shown("Identifier D is borne by view")) << messages_.front();
    EXPECT_EQ(identifier(views_[0]), "B");
    EXPECT_EQ(stored().first, (std::array<int, 3>{1, 3, 1}));
}

TEST_F(CalloutParameters, ARefusedIdentifierIsShownWithItsLength) {
    callout(2, {1, 2, 1}, 10.0);
    // Ten characters are refused, and the message has to name that 10. The representation entered
    // next is still applied, giving 2, 2, 1.
    user_sets("PAN9_IDE", "abcdefghij");
    user_sets("PAN9_RG2", "PAN9_TS2");
    EXPECT_EQ(step_(), 0);
    EXPECT_TRUE(shown("Error 21163 ")) << (messages_.empty() ? "" : messages_.front());
    EXPECT_TRUE(shown("10")) << messages_.front();
    EXPECT_EQ(identifier(views_[0]), "B");
    EXPECT_EQ(stored().first, (std::array<int, 3>{2, 2, 1}));
}

// The identifier check reads a blank text as a request for an automatic identifier, and checks
// a text without its leading blanks: neither may reach the view.
TEST_F(CalloutParameters, ABlankOrBlankLedIdentifierIsRefusedAndTheViewKeepsItsOwn) {
    for (const char* typed : {"", "   ", " x"}) {
        SCOPED_TRACE(std::string("\"") + typed + "\"");
        callout(2, {1, 2, 1}, 10.0);
        // Dropped so that the error of the round before cannot satisfy this round.
        messages_.clear();
        user_sets("PAN9_IDE", typed);
        EXPECT_EQ(step_(), 0);
        EXPECT_TRUE(shown("Error 21163 ")) << (messages_.empty() ? "" : messages_.front());
        EXPECT_EQ(identifier(views_[0]), "B");
    }
}

TEST_F(CalloutParameters, AViewNotComputedFrom3DIsLeftAlone) {
    callout(1, {1, 2, 1}, 10.0);
    // With 1 the step leaves before it looks for a callout, as the zero A10RCA calls show, though
    // an arrow change is waiting.
    put("VAR_DRXE", 1);
    user_sets("PAN9_FLE", "PAN9_FL6");
    host::journal::reset();
    host::journal::record(true);
    EXPECT_EQ(step_(), 0);
    EXPECT_EQ(host::journal::count("A10RCA"), 0);
    EXPECT_EQ(host::journal::count("A10MCR"), 0);
    host::journal::reset();
    EXPECT_EQ(stored().first, (std::array<int, 3>{1, 2, 1}));
}

TEST_F(CalloutParameters, AHostFailureIsReportedAndTheWorkCopiesGo) {
    int before = 0, failed_calls = 0;
    viewtest::sweep(
        {"GIRTOL", "GMIQID", "GMIKEY", "GMIMDQ", "GMIKCH", "GMOMDR", "A10RCA", "GUSEND", "A10RCT", "A10RCR", "A10AS2",
         "A10MIS", "A10MCR", "GUSINF", "GUSREA", "GIIHLT", "GIERAS"},
        [&] {
            callout(1, {1, 2, 1}, 10.0);
            user_sets("PAN9_FLE", "PAN9_FL4");
            user_sets("PAN9_LNG", 3.0);
            // Arrow, length and identifier are changed together so that the checks and writes of
            // all three lie on the swept path.
            user_sets("PAN9_IDE", "e");
            before = draw_points();
            messages_.clear();
        },
        [&](int* ier) {
            *ier = 0;
            return step_();
        },
        [&](int r, int, const char* routine) {
            ++failed_calls;
            // The step has no error argument and answers 0 even here, so the message is what
            // carries the code.
            EXPECT_EQ(r, 0);
            EXPECT_TRUE(shown("9708")) << (messages_.empty() ? "" : messages_.front());
            // A failed erasure leaves its own copy; every other copy goes.
            EXPECT_EQ(draw_points(), before + (std::string(routine) == "GIERAS" ? 1 : 0));
            for (int p : points_) EXPECT_TRUE(host::model::is_kind(*host::model::slot(1), p, kind::kDrawPoint));
        });
    // The list holds 17 routines; fewer failures than that would mean that at least one was not
    // reached.
    EXPECT_GE(failed_calls, 17);
}

}  // namespace
