// The callout panel filled from the current view's callout: what each field shows, which fields
// are offered, and a host failure at each call leaving no work copy behind.
#include <array>
#include <string>

#include "host/drafting/view_identifiers.h"
#include "host/drafting/view_records.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

namespace hd = host::dialogue;
namespace kind = host::model::kind;
using CalloutPanelFill = int (*)(const int*, int*);

constexpr const char* kCalloutPanelModel =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -10 10 10 -10\n"
    "dline 0 0 5 5\n"
    "dpoint 3 4\n"
    "dpoint 5 6\n";

// Fixes the order in which the value and offered arrays of the cases are read, so the three lists
// must be changed together.
constexpr const char* kCalloutFields[] = {"PAN9_RG2", "PAN9_FLE", "PAN9_ANC", "PAN9_LNG", "PAN9_IDE"};

// Sets up by itself what the fill reads: the two variables, the five fields with their panel
// objects, and a view with an identifier.
class CalloutPanelValues : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start(kCalloutPanelModel, {"VAR_VIEW", "VAR_DRXE"});
        // The three option fields hold names. The kinds matter to shown(), which prints a kReal
        // value as a number and the others as text.
        for (const char* k : {"PAN9_RG2", "PAN9_FLE", "PAN9_ANC"}) hd::fields().declare(k, 5, {hd::kName});
        hd::fields().declare("PAN9_LNG", 5, {hd::kReal});
        hd::fields().declare("PAN9_IDE", 5, {hd::kText});
        hd::fields().enter(5);
        hd::panels().create("", "SESSION", "SESSION");
        hd::panels().create("SESSION", "PANEL", "PANEL9");
        for (const char* k : kCalloutFields) hd::panels().create("PANEL9", "FIELD", k);
        const auto& m = *host::model::slot(1);
        view_ = host::model::next_element(m, 0, kind::kView);
        line_ = host::model::next_element(m, 0, kind::kDrawLine);
        // next_element goes on from the element it is given and answers 0 at the end, so starting
        // at 0 visits the points in turn.
        for (int e = 0; (e = host::model::next_element(m, e, kind::kDrawPoint)) != 0;) points_.push_back(e);
        // A point callout is given points_.data(), so exactly two entries must be there before it
        // is used.
        ASSERT_EQ(points_.size(), 2u);
        put("VAR_VIEW", view_);
        put("VAR_DRXE", 2);
        int ier = 0;
        const int len = 1;
        // The fill reads this identifier back: "B" is what the cases expect in PAN9_IDE for a
        // computed view.
        ASSERT_EQ(a10mis(&viewtest::kModel, &view_, "B", &len, &ier, 1), 0);
        fill_ = viewtest::routine<CalloutPanelFill>("A1SIV9");
        ASSERT_TRUE(fill_);
    }
    // A callout of the type with its presentation; a point callout has its two display points.
    void callout(int type, std::array<int, 3> look, double length) {
        const int none = 0, word = 0;
        const double dir[3] = {1, 0, 0}, reals[4] = {1, 0, 0, 0};
        int ier = 0;
        ASSERT_EQ(a10cca(&viewtest::kModel, &view_, &none, &type, &line_, dir, &ier), 0) << ier;
        if (type == 1) {
            ASSERT_EQ(a10mcp(&viewtest::kModel, &view_, reals, points_.data(), &word, &ier), 0) << ier;
        }
        ASSERT_EQ(a10mcr(&viewtest::kModel, &view_, look.data(), &length, &ier), 0) << ier;
    }
    static std::string shown(const char* key) {
        const hd::Field* f = hd::fields().by_key(key);
        if (f->values.empty()) return "-";
        const hd::Value& v = f->values.at(0);
        return v.kind == hd::kReal ? std::to_string(v.real) : v.text;
    }
    // Asks the panel object and not the field, so the key must have been created under PANEL9.
    static bool available(const char* key) { return hd::panels().find(key)->available; }
    // Counts the drawing points of the whole model, which makes a work copy left anywhere show up
    // as a difference of one.
    static int draw_points() {
        int n = 0;
        for (int e = 0; (e = host::model::next_element(*host::model::slot(1), e, kind::kDrawPoint)) != 0;) ++n;
        return n;
    }
    int view_ = 0, line_ = 0;
    std::vector<int> points_;
    CalloutPanelFill fill_ = nullptr;
};

struct CalloutPanelCase {
    const char* name;
    int type;  // 0: no callout
    int drxe;
    int callout_case;
    // What each field shows ("-": nothing written) and whether it is offered, in field order.
    std::array<const char*, 5> values;
    std::array<bool, 5> offered;
};

// A look of 3, 5 and 2 is shown by the options with those endings. With no callout values the
// length is written as zero and reads "0.000000", not a dash. In the last row the callout exists,
// but VAR_DRXE at 1 keeps its values from being shown.
const CalloutPanelCase kCalloutPanelCases[] = {
    {"PointCallout", 1, 2, 2, {"PAN9_TS3", "PAN9_FL5", "PAN9_AN2", "12.500000", "B"}, {true, true, true, true, true}},
    {"SectionCallout", 2, 2, 8, {"PAN9_TS3", "PAN9_FL5", "PAN9_AN2", "12.500000", "B"}, {true, true, true, true, true}},
    {"DetailCalloutShowsItsRadius", 3, 2, 2, {"PAN9_TS3", "PAN9_FL5", "PAN9_AN2", "12.500000", "B"},
     {true, true, true, true, true}},
    {"CaseSixLeavesTheAnchor", 1, 2, 6, {"PAN9_TS3", "PAN9_FL5", "-", "12.500000", "B"}, {true, true, true, true, true}},
    {"NoCallout", 0, 2, 2, {"-", "PAN9_FL1", "PAN9_AN1", "0.000000", "B"}, {false, true, true, false, false}},
    {"NotAComputedView", 1, 1, 2, {"-", "-", "-", "0.000000", "A"}, {false, true, true, false, false}},
};

class CalloutPanelCases : public CalloutPanelValues, public ::testing::WithParamInterface<CalloutPanelCase> {};

TEST_P(CalloutPanelCases, FillTheFieldsFromTheCallout) {
    const CalloutPanelCase& c = GetParam();
    if (c.type != 0) callout(c.type, {3, 5, 2}, 12.5);
    put("VAR_DRXE", c.drxe);
    const int before = draw_points();
    int ier = 0;
    ASSERT_EQ(fill_(&c.callout_case, &ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(shown(kCalloutFields[i]), c.values[i]) << kCalloutFields[i];
        EXPECT_EQ(available(kCalloutFields[i]), c.offered[i]) << kCalloutFields[i];
    }
    // The work copies are gone; the callout's own points stand.
    EXPECT_EQ(draw_points(), before);
    if (c.type == 1) {
        for (int p : points_) EXPECT_TRUE(host::model::is_kind(*host::model::slot(1), p, kind::kDrawPoint));
    }
}
// GoogleTest builds test names from these strings, so a new row needs a unique name of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(A1SIV9, CalloutPanelCases, ::testing::ValuesIn(kCalloutPanelCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(CalloutPanelValues, ValuesOutsideTheirChoicesShowTheFirst) {
    callout(1, {7, 9, 0}, 1.0);
    const int callout_case = 2;
    int ier = 0;
    ASSERT_EQ(fill_(&callout_case, &ier), 0) << ier;
    EXPECT_EQ(shown("PAN9_RG2"), "PAN9_TS1");
    EXPECT_EQ(shown("PAN9_FLE"), "PAN9_FL1");
    EXPECT_EQ(shown("PAN9_ANC"), "PAN9_AN1");
    // The 7 that was out of range as a representation is a valid arrow, so the limits differ by
    // field. The second fill also has to replace what the first one showed.
    callout(1, {2, 7, 1}, 1.0);
    ASSERT_EQ(fill_(&callout_case, &ier), 0) << ier;
    EXPECT_EQ(shown("PAN9_RG2"), "PAN9_TS2");
    EXPECT_EQ(shown("PAN9_FLE"), "PAN9_FL7");
}

TEST_F(CalloutPanelValues, AHostFailureIsHandedBackAndLeavesNoWorkCopy) {
    int before = 0;
    viewtest::sweep(
        {"GMIQID", "GMIKEY", "GMOKEY", "HMKAVL", "HMKHLT", "GMOMDR", "A10RCA", "A10RCT", "GUSINF", "GUSREA", "GIIHLT",
         "GUSEND", "A10RCR", "GIERAS", "A10RIS"},
        [&] {
            callout(1, {3, 5, 2}, 12.5);
            // Taken anew in each setup, so that a point left by the failed erasure of an earlier
            // run would belong to the starting count and not be blamed on this run.
            before = draw_points();
        },
        [&](int* ier) {
            const int callout_case = 2;
            return fill_(&callout_case, ier);
        },
        [&](int r, int ier, const char* routine) {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(ier, 9708);
            // A failed erasure leaves its own copy; every other copy goes.
            EXPECT_EQ(draw_points(), before + (std::string(routine) == "GIERAS" ? 1 : 0));
            for (int p : points_) EXPECT_TRUE(host::model::is_kind(*host::model::slot(1), p, kind::kDrawPoint));
        });
}

}  // namespace
