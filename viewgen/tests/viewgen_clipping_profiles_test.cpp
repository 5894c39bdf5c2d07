// The display of a clipping profile from the picked points of a list, the crossing of a section
// profile's end arrows, and the emptying of a section's definition variables.
#include <cmath>

#include "host/drafting/services.h"
#include "host/endian.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
using Clip = int (*)(const int*, const int*, const int*, int*);
using Pro = int (*)(const double*, int*, int*);
using Bvs = int (*)(const int*, int*);

const char* const kDraft = "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n";
const char* const kSection[] = {"NIVEAUX0", "REFERNCE", "AROW_DIR", "SORTIE", "PILE_CUT",
                                "INFO_ELT", "ARROW_DR", "LIST_IND", "LIST_PTD", "LIST_LND"};

// Drives the profile display through two dialogue variables: PROF_LST holds the handles of the
// picked points and PROF_PIL the stack of the elements drawn for them.
class ClippingProfiles : public viewtest::ViewTest {
protected:
    void SetUp() override {
        std::vector<std::string> keys{"PROF_PIL", "PROF_LST"};
        keys.insert(keys.end(), std::begin(kSection), std::end(kSection));
        start(kDraft, keys);
        clip_ = viewtest::routine<Clip>("A1SCLP");
        ASSERT_NE(clip_, nullptr);
    }
    // A drafting point on the current plane.
    static int point(double x, double y) {
        int e = 0, ier = 0;
        const double p[2] = {x, y};
        EXPECT_EQ(gidpt(&kModel, p, &e, &ier), 0);
        return e;
    }
    // The picked points of the profile list.
    static void pick(std::initializer_list<std::array<double, 2>> points) {
        // Makes new points and puts their handles in the list in picking order. The points of an
        // earlier call leave the list but are not erased here, so a count of elements must not
        // rest on them.
        auto* f = host::dialogue::fields().by_key("PROF_LST");
        f->values.clear();
        for (const auto& p : points) f->values.push_back({host::dialogue::kInteger, point(p[0], p[1]), 0, ""});
        f->pointer = 0;
    }
    void draw(int mode, int kind) {
        int ier = -1;
        // The routine gets the identifier of the list variable, which lets it drop points from
        // that list.
        const int list = id("PROF_LST");
        // The answer is 0 even after a host failure; errors are to be looked for in messages_.
        EXPECT_EQ(clip_(&mode, &kind, &list, &ier), 0);
    }
    // The elements of the display stack, in order.
    static std::vector<int> shown() {
        std::vector<int> out;
        // No variable and an unreadable stack both give an empty result, so a test that cares
        // which it is asks has("PROF_PIL") too.
        if (!has("PROF_PIL")) return out;
        int stack = get("PROF_PIL"), size = 0, count = 0, ier = 0;
        if (gusinf(&stack, &size, &count, &ier)) return out;
        for (int i = 1; i <= count; ++i) {
            int e = 0;
            host::read_handle(stack, i, &e, &ier);
            out.push_back(e);
        }
        return out;
    }
    static int type_of(int e) {
        int type = 0, form = 0, ier = 0;
        girtps(&kModel, &e, &type, &form, &ier);
        return type;
    }
    static int line_type(int e) {
        int show = 0, pick_flag = 0, colour = 0, reserved = 0, width = 0, type = 0, ier = 0;
        girvis(&kModel, &e, &show, &pick_flag, &colour, &reserved, &width, &type, &ier);
        return type;
    }
    // The first reals of an element's data.
    static std::vector<double> reals(int e, int n) {
        // An element's reals are read as eight big-endian bytes each, hence the byte buffer and
        // the conversion.
        std::vector<unsigned char> w(std::size_t(n) * 8);
        int ier = 0;
        EXPECT_EQ(girmat(&kModel, &e, &n, w.data(), &ier), 0);
        std::vector<double> out;
        for (int i = 0; i < n; ++i) out.push_back(host::load_be_f64(w.data() + 8 * i));
        return out;
    }
    static bool live(int e) { return host::model::record(*host::model::slot(1), e) != nullptr; }
    Clip clip_ = nullptr;
};

TEST_F(ClippingProfiles, TwoPointsOfTheDetailProfileShowItsCircle) {
    // The two points are the ends of a diameter: (0, 0) and (10, 0) give the centre (5, 0) and the
    // radius 5, the first three reals of the circle.
    pick({{{0, 0}}, {{10, 0}}});
    draw(2, 3);
    const auto s = shown();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(type_of(s[0]), host::model::kind::kDrawCircle);
    const auto c = reals(s[0], 3);
    EXPECT_EQ(c[0], 5.0);
    EXPECT_EQ(c[1], 0.0);
    EXPECT_EQ(c[2], 5.0);
    EXPECT_TRUE(messages_.empty());
}

// Segments in order, the polygons closed; texts (line types) on those of kinds 1 and 3, the
// closing one of kind 2.
struct Outline {
    const char* name;
    int kind, standard;
    std::vector<int> types;
};
class Outlines : public ClippingProfiles, public ::testing::WithParamInterface<Outline> {};

TEST_P(Outlines, DrawEverySegmentWithItsText) {
    const Outline& c = GetParam();
    setting(c.kind == 2 ? "IUSTXT  " : "IUCTXT  ", c.standard);
    pick({{{0, 0}}, {{10, 0}}, {{10, 10}}});
    draw(2, c.kind);
    const auto s = shown();
    ASSERT_EQ(s.size(), c.types.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(type_of(s[i]), host::model::kind::kDrawLine) << i;
        EXPECT_EQ(line_type(s[i]), c.types[i]) << i;
    }
}
// With the setting at 5 the first two sides get line type 5 and the closing side 2. A setting of
// -1 is taken as 1. For kind 2 the 7 changes nothing and the three sides stay at 1.
const Outline kOutlines[] = {
    {"DetailPolygon", 3, 5, {5, 5, 2}},
    {"StandardMinusOneMeansOne", 1, -1, {1, 1, 2}},
    {"PlainPolylineKeepsItsLineType", 2, 7, {1, 1, 1}},
};
INSTANTIATE_TEST_SUITE_P(A1SCLP, Outlines, ::testing::ValuesIn(kOutlines),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(ClippingProfiles, OnePointRemovesTheOldDisplayAndDrawsNothing) {
    pick({{{0, 0}}, {{10, 0}}});
    draw(2, 3);
    // Kept before the redraw, because the handle is gone from the stack afterwards and the test
    // must still see that the element itself was erased.
    const int circle = shown().at(0);
    pick({{{0, 0}}});
    draw(2, 3);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(live(circle));
}

TEST_F(ClippingProfiles, ARepeatedPointDropsItAndReportsTheProfileError) {
    pick({{{0, 0}}, {{10, 0}}, {{10, 0}}});
    draw(2, 3);
    // The last point goes; the two left are drawn as the circle of their diameter.
    EXPECT_EQ(host::dialogue::fields().by_key("PROF_LST")->values.size(), 2u);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(type_of(shown()[0]), host::model::kind::kDrawCircle);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("Error 21195 "), std::string::npos) << messages_[0];

    messages_.clear();
    // Dropping one of two equal points leaves a single one, which is too few to draw, so nothing
    // is shown.
    pick({{{3, 4}}, {{3, 4}}});
    draw(2, 3);
    EXPECT_EQ(host::dialogue::fields().by_key("PROF_LST")->values.size(), 1u);
    EXPECT_TRUE(shown().empty());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("Error 21195 "), std::string::npos);
}

// A host that keeps answering 5300 where no point can be dropped: one more round, not one per
// answer.
TEST_F(ClippingProfiles, AProfileErrorThatDropsNoPointEndsTheRounds) {
    pick({{{0, 0}}, {{10, 0}}, {{10, 10}}});
    host::journal::record(true);
    // Fifty failures are far more than the two rounds allowed, so a loop that went on with each
    // answer would show in the count.
    for (int i = 0; i < 50; ++i) host::journal::fail("A10RST", 5300);
    draw(2, 3);
    EXPECT_LE(host::journal::count("A10RST"), 2);
    // Comes after the count has been read and before the remaining checks, which must not run into
    // failures still armed.
    host::journal::reset();
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(host::dialogue::fields().by_key("PROF_LST")->values.size(), 3u);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("Error 21195 "), std::string::npos) << messages_[0];
}

TEST_F(ClippingProfiles, ModeOneFreesTheStackAndALaterDrawingMakesANewOne) {
    pick({{{0, 0}}, {{10, 0}}, {{10, 10}}});
    draw(2, 1);
    // Mode 1 empties the variable, so the handle is saved to prove below that the stack itself was
    // freed: gusinf must then refuse it.
    const int stack = get("PROF_PIL");
    const auto old = shown();
    draw(1, 1);
    EXPECT_FALSE(has("PROF_PIL"));
    for (int e : old) EXPECT_FALSE(live(e));
    int size = 0, count = 0, ier = 0;
    EXPECT_EQ(gusinf(&stack, &size, &count, &ier), 1);
    guerjo();
    draw(2, 1);
    EXPECT_TRUE(has("PROF_PIL"));
    EXPECT_EQ(shown().size(), 3u);
}

TEST_F(ClippingProfiles, AnyOtherModeOnlyMakesTheStack) {
    pick({{{0, 0}}, {{10, 0}}});
    draw(0, 3);
    EXPECT_TRUE(has("PROF_PIL"));
    EXPECT_TRUE(shown().empty());
}

TEST_F(ClippingProfiles, AHostFailureIsReportedAndLeavesNoDisplayElementUnlisted) {
    viewtest::sweep(
        {"GMIPTR", "GMISEL", "GDOOOO", "GICTEM", "GCDCI2", "GDLCOO", "A10RST", "GUSINF"},
        [&] { pick({{{0, 0}}, {{10, 0}}, {{10, 10}}, {{0, 10}}}); messages_.clear(); },
        [&](int*) {
            draw(2, 3);
            return 0;
        },
        [&](int, int, const char* routine) {
            EXPECT_FALSE(messages_.empty()) << routine;
            // Whatever was drawn is on the stack, so that the next call takes it away.
            const auto s = shown();
            int lines = 0, circles = 0;
            const auto& m = *host::model::slot(1);
            for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0)) {
                const int t = type_of(e);
                // The check compares the sum of the two counters, so an element adds one whichever
                // counter it goes to. The picked points are of another type and are not counted.
                if (t == host::model::kind::kDrawLine || t == host::model::kind::kDrawCircle) ++(t == 81 ? lines : circles);
            }
            EXPECT_EQ(std::size_t(lines + circles), s.size()) << routine;
            // Takes the display away so that the next run does not start with these elements.
            draw(1, 3);
        });
}

class ArrowCrossing : public ClippingProfiles {
protected:
    // The end arrows of a section profile, read by their first three reals (x, y and the angle):
    // here drafting circles whose centre and radius stand for them.
    void arrows(double angle_a, double angle_b) {
        int stack = 0, ier = 0, at = 0;
        const int size = 4;
        // A sweep sets the arrows up again for every run: the stack of the run before goes.
        viewtest::release_dialogue_stacks({"PROF_PIL"});
        ASSERT_EQ(gusini(&size, &stack, &ier), 0);
        const double a[2] = {0, 0}, b[2] = {10, 0}, zero = 0, full = 360;
        for (auto [p, r] : {std::pair{a, angle_a}, std::pair{b, angle_b}}) {
            int e = 0;
            // The radius carries the angle: for an arrow at pi / 2 a circle of that radius is
            // drawn, and its third real is then the angle the routine reads.
            ASSERT_EQ(gidcir(&kModel, p, &r, &zero, &full, &e, &ier), 0);
            host::push_handle(stack, e, &ier, &at);
        }
        put("PROF_PIL", stack);
        pro_ = viewtest::routine<Pro>("A1SPRO");
        ASSERT_NE(pro_, nullptr);
    }
    int elements() const {
        const auto& m = *host::model::slot(1);
        int n = 0;
        for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0)) ++n;
        return n;
    }
    Pro pro_ = nullptr;
};

struct Crossing {
    const char* name;
    double angle_a, angle_b, point[2];
    int flag;
};
class Crossings : public ArrowCrossing, public ::testing::WithParamInterface<Crossing> {};

// An arrow gives a line through its position at its angle, and the point has to lie between the
// two lines. At pi / 4 and height 3 the lines pass x = 3 and x = 13, so (8, 3) is between them; at
// height 8 they pass 8 and 18, so (3, 8) is not. A point on the first line, such as (0, 4), counts
// as between. Arrows of different angles give 0.
TEST_P(Crossings, TellWhetherThePointLiesAcrossTheArrows) {
    const Crossing& c = GetParam();
    arrows(c.angle_a, c.angle_b);
    const int before = elements();
    // Both start at -1, which no row expects, so the checks see that the routine wrote them.
    int flag = -1, ier = -1;
    EXPECT_EQ(pro_(c.point, &flag, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(flag, c.flag);
    EXPECT_EQ(elements(), before);
}
// The arrows stand at (0, 0) and (10, 0).
const Crossing kCrossings[] = {
    {"Between", M_PI / 2, M_PI / 2, {5, 7}, 1},
    {"OnTheLineThroughTheFirstArrow", M_PI / 2, M_PI / 2, {0, 4}, 1},
    {"Beyond", M_PI / 2, M_PI / 2, {12, 3}, 0},
    {"SlantedArrowsBetween", M_PI / 4, M_PI / 4, {8, 3}, 1},
    {"SlantedArrowsBeyond", M_PI / 4, M_PI / 4, {3, 8}, 0},
    {"ArrowsAlongTheirSegmentCrossNothing", M_PI, M_PI, {5, 3}, 0},
    {"ArrowsOfDifferentAngles", M_PI / 2, M_PI / 3, {5, 7}, 0},
};
INSTANTIATE_TEST_SUITE_P(A1SPRO, Crossings, ::testing::ValuesIn(kCrossings),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(ArrowCrossing, WithoutAProfileStackNothingIsCrossed) {
    // Looked up here because arrows() is not called; calling it would make the stack this test
    // does without.
    pro_ = viewtest::routine<Pro>("A1SPRO");
    const double p[2] = {5, 7};
    int flag = -1, ier = -1;
    EXPECT_EQ(pro_(p, &flag, &ier), 0);
    EXPECT_EQ(flag, 0);
}

TEST_F(ArrowCrossing, AHostFailureGivesItsErrorAndLeavesNoElement) {
    int before = 0;
    viewtest::sweep(
        {"GICTEM", "GCDLN", "GCDTPT", "GDLSAN", "GSOXM2", "GIRMAT", "GUSREA"},
        [&] {
            arrows(M_PI / 2, M_PI / 2);
            // The arrows are elements too, so they must exist before the count is taken.
            before = elements();
        },
        [&](int* ier) {
            const double p[2] = {5, 7};
            int flag = 0;
            const int r = pro_(p, &flag, ier);
            return r;
        },
        [&](int r, int ier, const char* routine) {
            EXPECT_EQ(r, 1) << routine;
            EXPECT_EQ(ier, 9708) << routine;
            EXPECT_EQ(elements(), before) << routine;
        });
}

TEST_F(ClippingProfiles, TheSectionDefinitionIsEmptiedWithWhatItHolds) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        int stack = 0, ier = 0, at = 0;
        const int size = 4;
        ASSERT_EQ(gusini(&size, &stack, &ier), 0);
        const int held = point(1, 1), arrow = point(2, 2);
        host::push_handle(stack, held, &ier, &at);
        // The loop gives the ten variables a value to be emptied. The stack and arrow handles must
        // be put in after it, or the 7 would overwrite them.
        for (const char* k : kSection) put(k, 7);
        put("PILE_CUT", stack);
        put("ARROW_DR", arrow);
        const int marks = host::dialogue::fields().by_key("LIST_IND")->modified;
        int e = -1;
        EXPECT_EQ(viewtest::routine<Bvs>("A1SBVS")(&mode, &e), 0);
        EXPECT_EQ(e, 0);
        // Mode 1 empties the ten variables, while mode 2 leaves SORTIE set.
        for (const char* k : kSection) EXPECT_EQ(has(k), mode == 2 && std::string_view(k) == "SORTIE") << k;
        EXPECT_FALSE(live(held));
        EXPECT_FALSE(live(arrow));
        EXPECT_EQ(host::dialogue::fields().by_key("LIST_IND")->modified, marks + 1);
        int count = 0;
        EXPECT_EQ(gusinf(&stack, &at, &count, &ier), 1);
        guerjo();
    }
}

TEST_F(ClippingProfiles, TheSectionDefinitionStopsAtAFailingHostCall) {
    for (const char* k : kSection) put(k, 7);
    // Lets the first GMORAZ call through and fails the second, which shows that NIVEAUX0 is
    // emptied before REFERNCE and that the routine stops there.
    host::journal::fail("GMORAZ", 9708, 2);
    const int mode = 1;
    int e = 0;
    EXPECT_EQ(viewtest::routine<Bvs>("A1SBVS")(&mode, &e), 0);
    EXPECT_EQ(e, 9708);
    host::journal::reset();
    guerjo();
    // The first was emptied, the second refused, the rest left.
    EXPECT_FALSE(has("NIVEAUX0"));
    EXPECT_TRUE(has("REFERNCE"));
    EXPECT_TRUE(has("LIST_LND"));
}

}  // namespace
