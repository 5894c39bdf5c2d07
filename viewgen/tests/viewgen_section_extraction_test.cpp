// The numeric data of picked elements, and the temporary display of a section profile: its lines
// between the points, its two arrows, and their removal.
#include <vector>

#include "host/drafting/draft_elements.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
using Data = int (*)(const int*, const int*, int*, double*, int*);
using Display = int (*)(const int*, const int*, const double*, int*);

class SectionExtraction : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n", {"PROF_PIL"});
        data_ = viewtest::routine<Data>("A1SSE0X");
        display_ = viewtest::routine<Display>("A1SSED");
        ASSERT_NE(data_, nullptr);
        ASSERT_NE(display_, nullptr);
    }
    static int draft_point(double x, double y) {
        int e = 0, ier = 0;
        const double p[2] = {x, y};
        EXPECT_EQ(gidpt(&kModel, p, &e, &ier), 0);
        return e;
    }
    static int stack_of(std::initializer_list<int> elems) {
        int s = 0, ier = 0, at = 0;
        const int four = 4;
        gusini(&four, &s, &ier);
        for (int e : elems) guspus(&s, &e, &at, &ier);
        return s;
    }
    // The elements the display holds, in its stack's order.
    static std::vector<int> shown() {
        std::vector<int> out;
        if (!has("PROF_PIL")) return out;
        const int s = get("PROF_PIL");
        int size = 0, count = 0, ier = 0;
        gusinf(&s, &size, &count, &ier);
        for (int k = 1; k <= count; ++k) {
            int e = 0;
            gusrea(&s, &k, &e, &ier);
            out.push_back(e);
        }
        return out;
    }
    static bool live(int e) { return host::model::record(*host::model::slot(1), e) != nullptr; }
    Data data_ = nullptr;
    Display display_ = nullptr;
};

TEST_F(SectionExtraction, TheDataOfAnElementComeAsTheHostKeepsThem) {
    int ier = 0, line = 0, circle = 0;
    const double a[2] = {0, 3}, b[2] = {4, 3}, centre[2] = {1, 2}, r = 5, from = 0, to = 360;
    const int ends = 1;
    gcdln(&kModel, a, &ends, b, &ends, &line, &ier);
    gidcir(&kModel, centre, &r, &from, &to, &circle, &ier);
    struct Case {
        int elem, room, result, count;
        std::vector<double> values;
    };
    const Case cases[] = {
        {draft_point(7, -2), 8, 0, 2, {7, -2}},
        // Unit normal (0, 1), distance 3, parameters 0 to 4 along (1, 0).
        {line, 8, 0, 5, {0, 1, 3, 0, 4}},
        {circle, 8, 0, 5, {1, 2, 5, 0, 360}},
        {line, 4, 1, 0, {}},   // more data than room
        {9999, 8, 1, 0, {}},  // no such element
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elem);
        std::vector<double> v(8, -1);
        int count = c.room;
        EXPECT_EQ(data_(&kModel, &c.elem, &count, v.data(), &ier), c.result);
        EXPECT_EQ(ier, c.result);
        EXPECT_EQ(count, c.count);
        v.resize(std::size_t(count));
        EXPECT_EQ(v, c.values);
    }
}

TEST_F(SectionExtraction, TheProfileJoinsItsPointsAndEndsWithTwoArrows) {
    const int a = draft_point(0, 0), twin = draft_point(0, 0), c = draft_point(10, 0);
    const int points = stack_of({a, twin, c});
    const double arrows[4] = {0, 1, 0, -1};
    const int draw = 2;
    int ier = 0;
    ASSERT_EQ(display_(&draw, &points, arrows, &ier), 0) << ier;
    // The coinciding points give no line: one line, then the arrows at the first and last point.
    const std::vector<int> first = shown();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_TRUE(host::model::is_kind(*host::model::slot(1), first[0], host::model::kind::kDrawLine, 0));
    for (int k : {1, 2}) EXPECT_TRUE(host::model::is_kind(*host::model::slot(1), first[std::size_t(k)], host::model::kind::kArrow, 0));
    // Drawn anew, the old display goes.
    ASSERT_EQ(display_(&draw, &points, arrows, &ier), 0);
    for (int e : first) EXPECT_FALSE(live(e));
    const std::vector<int> second = shown();
    EXPECT_EQ(second.size(), 3u);
    const int remove = 1;
    ASSERT_EQ(display_(&remove, &points, arrows, &ier), 0);
    for (int e : second) EXPECT_FALSE(live(e));
    EXPECT_FALSE(has("PROF_PIL"));
    EXPECT_TRUE(live(a) && live(twin) && live(c));
    gusend(&points, &ier);
}

TEST_F(SectionExtraction, AFailedLineIsReportedAndWhatWasDrawnStaysListed) {
    const int points = stack_of({draft_point(0, 0), draft_point(5, 0), draft_point(5, 5)});
    const double arrows[4] = {0, 1, 0, 1};
    const int draw = 2;
    host::journal::fail("GDLCOO", 9708, 2);
    int ier = 0;
    EXPECT_EQ(display_(&draw, &points, arrows, &ier), 1);
    EXPECT_EQ(ier, 9708);
    host::journal::reset();
    EXPECT_EQ(shown().size(), 1u);
    const int remove = 1;
    ASSERT_EQ(display_(&remove, &points, arrows, &ier), 0);
    EXPECT_FALSE(has("PROF_PIL"));
    gusend(&points, &ier);
}

}  // namespace
