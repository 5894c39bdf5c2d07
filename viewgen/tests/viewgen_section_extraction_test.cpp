// The numeric data of picked elements, and the temporary display of a section profile: its lines
// between the points, its two arrows, and their removal.
#include <vector>

#include "host/drafting/draft_elements.h"
#include "host/drafting/record_tables.h"
#include "host/endian.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
using Data = int (*)(const int*, const int*, int*, double*, int*);
using Display = int (*)(const int*, const int*, const double*, int*);

// Fixture for two routines fetched by name from the program under test: one reads the numeric data
// of an element, the other draws or removes the profile. Elements are made through the host's own
// calls, so the routines meet real model records. The helpers are static and keep nothing between
// calls; the stacks they make belong to the test.
class SectionExtraction : public viewtest::ViewTest {
protected:
    // Runs before each test body, and is also called directly by AStackOfOtherEntriesIsRefused to
    // start over for each case. A null routine ends the set-up with a fatal failure, so gtest does
    // not run the body.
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
    // Pushes the handles in the order given, which is the order the display joins them in. The
    // entry size 4 is that of an int handle. The caller owns the stack and must end it with
    // gusend.
    static int stack_of(std::initializer_list<int> elems) {
        int s = 0, ier = 0, at = 0;
        const int four = 4;
        gusini(&four, &s, &ier);
        for (int e : elems) host::push_handle(s, e, &ier, &at);
        return s;
    }
    // The elements the display holds, in its stack's order.
    static std::vector<int> shown() {
        // An absent "PROF_PIL" and an empty stack both give an empty vector, so tests that care
        // about the difference ask has("PROF_PIL") as well. Stack positions count from 1.
        std::vector<int> out;
        if (!has("PROF_PIL")) return out;
        const int s = get("PROF_PIL");
        int size = 0, count = 0, ier = 0;
        gusinf(&s, &size, &count, &ier);
        for (int k = 1; k <= count; ++k) {
            int e = 0;
            host::read_handle(s, k, &e, &ier);
            out.push_back(e);
        }
        return out;
    }
    // A deleted element has no record left, so a null record means it is gone from the model in
    // slot 1.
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
    // `room` goes in as the capacity and `count` is what must come back in the same variable.
    // `result` is expected both as the return value and as the error number.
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
        // The buffer has eight places in each case, even where `room` says 4: the refusal must
        // come from the count passed in, not from the buffer's real size.
        std::vector<double> v(8, -1);
        // In: how many values fit. Out: how many were written, 0 on refusal. The line needs five
        // values, so a room of 4 is refused outright instead of being filled in part.
        int count = c.room;
        EXPECT_EQ(data_(&kModel, &c.elem, &count, v.data(), &ier), c.result);
        EXPECT_EQ(ier, c.result);
        EXPECT_EQ(count, c.count);
        // Cuts off the untouched -1 entries so the whole vector can be compared; after a refusal
        // it becomes empty and matches {}.
        v.resize(std::size_t(count));
        EXPECT_EQ(v, c.values);
    }
}

TEST_F(SectionExtraction, TheProfileJoinsItsPointsAndEndsWithTwoArrows) {
    const int a = draft_point(0, 0), twin = draft_point(0, 0), c = draft_point(10, 0);
    const int points = stack_of({a, twin, c});
    const double arrows[4] = {0, 1, 0, -1};
    // The first argument chooses the action: 2 draws the profile, 1 removes it.
    const int draw = 2;
    int ier = 0;
    ASSERT_EQ(display_(&draw, &points, arrows, &ier), 0) << ier;
    // The coinciding points give no line: one line, then the arrows at the first and last point.
    const std::vector<int> first = shown();
    // Fatal on purpose, as the entries 0 to 2 are indexed next. Three points would give two lines;
    // a to twin has no length, so twin to c is the only one, and 1 line + 2 arrows = 3.
    ASSERT_EQ(first.size(), 3u);
    EXPECT_TRUE(host::model::is_kind(*host::model::slot(1), first[0], host::model::kind::kDrawLine, 0));
    for (int k : {1, 2}) EXPECT_TRUE(host::model::is_kind(*host::model::slot(1), first[std::size_t(k)], host::model::kind::kArrow, 0));
    // Drawn anew, the old display goes.
    ASSERT_EQ(display_(&draw, &points, arrows, &ier), 0);
    // `first` was copied out of the stack before the second drawing, so the old handles can still
    // be checked although the display's stack now lists others.
    for (int e : first) EXPECT_FALSE(live(e));
    const std::vector<int> second = shown();
    EXPECT_EQ(second.size(), 3u);
    const int remove = 1;
    ASSERT_EQ(display_(&remove, &points, arrows, &ier), 0);
    for (int e : second) EXPECT_FALSE(live(e));
    EXPECT_FALSE(has("PROF_PIL"));
    // Removal takes only what the display drew. The points and the stack that lists them stay the
    // caller's, which is why the stack is ended here.
    EXPECT_TRUE(live(a) && live(twin) && live(c));
    gusend(&points, &ier);
}

TEST_F(SectionExtraction, AFailedLineIsReportedAndWhatWasDrawnStaysListed) {
    // No two neighbouring points coincide, so this path needs two lines, and the failure set below
    // for the second GDLCOO call falls on the line from (5, 0) to (5, 5).
    const int points = stack_of({draft_point(0, 0), draft_point(5, 0), draft_point(5, 5)});
    const double arrows[4] = {0, 1, 0, 1};
    const int draw = 2;
    host::journal::fail("GDLCOO", 9708, 2);
    int ier = 0;
    EXPECT_EQ(display_(&draw, &points, arrows, &ier), 1);
    EXPECT_EQ(ier, 9708);
    host::journal::reset();
    // Only the line from (0, 0) to (5, 0) was made; after the failure no arrow follows. It must be
    // listed under "PROF_PIL", or the removal below could not find it.
    EXPECT_EQ(shown().size(), 1u);
    const int remove = 1;
    ASSERT_EQ(display_(&remove, &points, arrows, &ier), 0);
    EXPECT_FALSE(has("PROF_PIL"));
    gusend(&points, &ier);
}

// A stack of wider entries, as the point list or as the display's own stack named by a damaged
// "PROF_PIL", is refused before an entry is read: nothing is drawn and nothing deleted.
TEST_F(SectionExtraction, AStackOfOtherEntriesIsRefused) {
    struct Case {
        const char* name;
        bool own;  // the display's stack, else the point list
    };
    for (const Case c : {Case{"point list", false}, Case{"display stack", true}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        const int a = draft_point(0, 0), b = draft_point(10, 0);
        int wide = 0, ier = 0, at = 0;
        const int eight = 8;
        ASSERT_EQ(gusini(&eight, &wide, &ier), 0);
        // The wide stack holds the same valid handles as the narrow one, so the entry size alone
        // can cause the refusal.
        for (int e : {a, b}) {
            const long long entry = e;
            guspus(&wide, &entry, &at, &ier);
        }
        const int narrow = stack_of({a, b});
        // In this case the point list is the valid narrow stack, so the error can only come from
        // the stack named by "PROF_PIL".
        if (c.own) put("PROF_PIL", wide);
        const double arrows[4] = {0, 1, 0, -1};
        const int draw = 2;
        const int points = c.own ? narrow : wide;
        EXPECT_EQ(display_(&draw, &points, arrows, &ier), 1);
        EXPECT_EQ(ier, host::model::err::kBadValue);
        guerjo();
        EXPECT_TRUE(live(a) && live(b));
        // b was made last, so any element drawn by the call would follow it. Kind 0 matches
        // elements of every kind.
        EXPECT_EQ(host::model::next_element(*host::model::slot(1), b, 0), 0);
        for (int s : {wide, narrow}) gusend(&s, &ier);
    }
}

}  // namespace

namespace {

// A section table's record as the host keeps it.
struct TableRecord {
    // yutrea fills this struct directly, so the order and width of its fields must agree with the
    // stored record: six 4-byte integers, then six 8-byte reals, 72 bytes in all. The tests
    // convert each field with int() or double() before comparing it.
    host::be_i32 element, kind, side, role, face, spare;
    host::be_f64 point[2], direction[2], extent[2];
};
using Table = int (*)(const int*, int*, int*);

// Fixture for the routine that turns the picks into a section table, and for the step that draws
// the profile from them. Input goes in through the dialogue fields, and the reference, arrow and
// frame are read back from the same fields, so a value left by one run is input to the next.
class SectionTable : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n", {"LIST_ELT"});
        int ier = 0;
        // Registration must come first: the program looked up next is dereferenced at once to open
        // its segments.
        ASSERT_EQ(host::dialogue::register_module("VIEWGEN", &ier), 0) << ier;
        const host::dialogue::Program* p = host::dialogue::program("VIEWGEN");
        host::dialogue::open_segment(*p, 0);
        host::dialogue::open_segment(*p, p->segment_named("VIEW"));
        put("VAR_VIEW", views().at(0));
        // The starting switch for all tests here; the test with a picked vertical line replaces it
        // with "DROI_SWI" before it builds the table.
        put("SWI1_CUT", std::string("GAUC_SWI"));
        table_ = viewtest::routine<Table>("A1SSE0");
        ASSERT_NE(table_, nullptr);
    }
    // Replaces the field's whole content; an empty list leaves the field without values, which
    // stands for a direction or frame not given.
    static void reals(const char* key, std::initializer_list<double> v) {
        auto& f = host::dialogue::fields().by_key(key)->values;
        f.clear();
        for (double x : v) f.push_back(host::dialogue::Value{host::dialogue::kReal, 0, x, ""});
    }
    static std::vector<double> reals(const char* key) {
        std::vector<double> out;
        for (const auto& v : host::dialogue::fields().by_key(key)->values) out.push_back(v.real);
        return out;
    }
    // Order matters: the records between the first and last one of the table follow the order of
    // the picks, and a first picked line sets the cut's direction.
    static void picks(std::initializer_list<int> elems) {
        auto& f = host::dialogue::fields().by_key("LIST_ELT")->values;
        f.clear();
        for (int e : elems) f.push_back(host::dialogue::Value{host::dialogue::kInteger, e, 0, ""});
    }
    static int line(double x1, double y1, double x2, double y2) {
        int e = 0, ier = 0;
        const double a[2] = {x1, y1}, b[2] = {x2, y2};
        const int ends = 1;
        EXPECT_EQ(gcdln(&kModel, a, &ends, b, &ends, &e, &ier), 0);
        return e;
    }
    static int point(double x, double y) {
        int e = 0, ier = 0;
        const double p[2] = {x, y};
        EXPECT_EQ(gidpt(&kModel, p, &e, &ier), 0);
        return e;
    }
    // Builds the table; its records, in order (none when it failed).
    std::vector<TableRecord> build(int* result, int* error) {
        std::vector<TableRecord> out;
        const int list = id("LIST_ELT");
        // Starts at -1 so that a 0 can only have been written by the routine. Real table ids are
        // above 0.
        int table = -1;
        *result = table_(&list, &table, error);
        if (table <= 0) return out;
        int count = 0, ier = 0;
        yutinf(&table, &count, &ier);
        for (int k = 1; k <= count; ++k) {
            TableRecord r{};
            yutrea(&table, &k, &r, &ier);
            out.push_back(r);
        }
        // The table handed on belongs to the caller. Its records are copied by now, so it can be
        // ended here.
        yutend(&table, &ier);
        return out;
    }
    Table table_ = nullptr;
};

TEST_F(SectionTable, APickedPointCutsAcrossTheWidenedFrame) {
    const int p = point(3, 4);
    picks({p});
    int result = -1, ier = -1;
    const auto t = build(&result, &ier);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(reals("REFERNCE"), (std::vector<double>{1, 0}));
    EXPECT_EQ(reals("AROW_DIR"), (std::vector<double>{0, 1}));
    // The view's frame runs from -50 to 50 both ways; it is widened by 20 on each side.
    EXPECT_EQ(reals("FRAMEVUE"), (std::vector<double>{-70, 70, -70, 70}));
    // One pick gives three records: where the cut enters the widened frame, the pick itself, and
    // where the cut leaves it. With direction (1, 0) through (3, 4) these lie at (-70, 4), (3, 4)
    // and (70, 4).
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(int(t[0].role), 1);
    EXPECT_EQ(double(t[0].point[0]), -70.0);
    EXPECT_EQ(double(t[0].point[1]), 4.0);
    EXPECT_EQ(int(t[1].element), p);
    // Kind 2 marks a picked point; a picked line has kind 1 in the next test.
    EXPECT_EQ(int(t[1].kind), 2);
    EXPECT_EQ(int(t[1].role), 2);
    EXPECT_EQ(int(t[1].side), 0);
    EXPECT_EQ(double(t[1].point[0]), 3.0);
    EXPECT_EQ(double(t[1].direction[0]), 1.0);
    EXPECT_EQ(double(t[2].point[0]), 70.0);
    EXPECT_EQ(double(t[2].point[1]), 4.0);
    // The cut line and the frame's edges are gone; only the picked point stays with the view.
    EXPECT_EQ(host::model::next_element(*host::model::slot(1), p, host::model::kind::kDrawLine), 0);
    EXPECT_EQ(host::model::next_element(*host::model::slot(1), p, host::model::kind::kDrawPoint), 0);
}

TEST_F(SectionTable, AFirstPickedLineGivesTheCutItsDirection) {
    reals("AROW_DIR", {1, 0});
    put("SWI1_CUT", std::string("DROI_SWI"));
    const int l = line(2, -5, 2, 5);
    picks({l});
    int result = -1, ier = -1;
    const auto t = build(&result, &ier);
    ASSERT_EQ(result, 0);
    // The line from (2, -5) to (2, 5) replaces the direction (1, 0) that a picked point led to,
    // while the given arrow stays as it was.
    EXPECT_EQ(reals("REFERNCE"), (std::vector<double>{0, 1}));
    EXPECT_EQ(reals("AROW_DIR"), (std::vector<double>{1, 0}));
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(int(t[1].kind), 1);
    EXPECT_EQ(int(t[1].side), 1);
    EXPECT_EQ(double(t[1].point[0]), 2.0);
    // A line is entered by its midpoint: y = (-5 + 5) / 2 = 0.
    EXPECT_EQ(double(t[1].point[1]), 0.0);
    EXPECT_EQ(double(t[1].extent[0]), -5.0);
    EXPECT_EQ(double(t[1].extent[1]), 5.0);
    // Vertical: it leaves the frame through the bottom and the top edges.
    EXPECT_EQ(double(t[0].point[0]), 2.0);
    EXPECT_EQ(double(t[0].point[1]), -70.0);
    EXPECT_EQ(double(t[2].point[1]), 70.0);
}

TEST_F(SectionTable, CoincidingMidpointsAreSetApartAndACircleGivesItsCentre) {
    // Different lengths, but both midpoints are (0, 0), so the second must be moved to keep the
    // two records distinct.
    const int a = line(-4, 0, 4, 0), b = line(-2, 0, 2, 0);
    int ier = 0, circle = 0;
    const double centre[2] = {6, 7}, r = 1, from = 0, to = 360;
    gidcir(&kModel, centre, &r, &from, &to, &circle, &ier);
    picks({a, b, circle});
    int result = -1;
    const auto t = build(&result, &ier);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(t.size(), 5u);
    double curve = 0, t2 = 0, inf = 0, sag = 0, dist = 0;
    // The model's own tolerances are read so that the expected shift follows them instead of a
    // fixed number.
    girtol(&kModel, &curve, &t2, &inf, &sag, &dist, &ier);
    EXPECT_EQ(double(t[1].point[0]), 0.0);
    // The first line keeps its midpoint; the second is moved along the cut by ten times the
    // tolerance t2.
    EXPECT_NEAR(double(t[2].point[0]), 10 * t2, 1e-15);
    // The circle's record holds a point made at its centre.
    const int centre_point = int(t[3].element);
    EXPECT_NE(centre_point, circle);
    EXPECT_TRUE(host::model::is_kind(*host::model::slot(1), centre_point, host::model::kind::kDrawPoint, 0));
    EXPECT_EQ(double(t[3].point[0]), 6.0);
    EXPECT_EQ(double(t[3].point[1]), 7.0);
}

// A failure at any host call leaves neither the cut line nor an edge of the frame, and hands on
// no table.
TEST_F(SectionTable, AFailureAtAnyHostCallLeavesNothingBehind) {
    // Shared by the lambdas below: set after the picks are made, compared after the call. It is
    // counted afresh for each run, so picks left over from earlier runs do not disturb the
    // comparison.
    int before = 0;
    const auto count = [] {
        const auto& m = *host::model::slot(1);
        int n = 0;
        for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0)) ++n;
        return n;
    };
    viewtest::sweep(
        {"GIRTOL", "GMIKCH", "GMOMDR", "GMIQVA", "GMIKEY", "GMOKEY", "GMIPTR", "YUTINI", "GMOPTR", "GMISEL", "GIRTPS",
         "A10LSS", "GIRITI", "GIRSIZ", "GIRMAT", "GICAXM", "YUTREA", "YUTWRI", "GIRVIF", "GCDLN", "GICTEM", "GDOXLL"},
        [&] {
            // A successful run writes these three fields back. Emptying them makes each run start
            // without a given direction or frame and so take the same path through the host calls.
            reals("REFERNCE", {});
            reals("AROW_DIR", {});
            reals("FRAMEVUE", {});
            picks({point(0, 3), line(-4, 1, 4, 1)});
            before = count();
        },
        [&](int* ier) {
            const int list = id("LIST_ELT");
            int table = -1;
            const int r = table_(&list, &table, ier);
            if (table > 0) {
                // Ending the table needs an error variable of its own; using *ier would overwrite
                // the number that is checked afterwards.
                int ignored = 0;
                yutend(&table, &ignored);
            } else {
                EXPECT_EQ(table, 0);
            }
            return r;
        },
        [&](int r, int ier, const char* routine) {
            EXPECT_EQ(r, 1) << routine;
            EXPECT_EQ(ier, 9708) << routine;
            EXPECT_EQ(count(), before) << routine;
        });
}

// A failure the host withdraws once reported still hands on no table: it is not a success.
TEST_F(SectionTable, AWithdrawnFailureStillFails) {
    int ier = 0, space = 0;
    const double p[3] = {1, 2, 3};
    giwpt(&kModel, p, &space, &ier);
    // A point in space is not an element the table accepts, so this pick provokes the failure
    // without a forced error.
    picks({space});
    const int list = id("LIST_ELT");
    int table = -1;
    host::set_withdraw_errors(true);
    const int r = table_(&list, &table, &ier);
    // The setting is held by the host, not by the fixture, so it is put back before anything is
    // checked.
    host::set_withdraw_errors(false);
    // The error number is left unchecked, as the host may have withdrawn it; the return value and
    // the zeroed table must tell the failure on their own.
    EXPECT_EQ(r, 1);
    EXPECT_EQ(table, 0);
}

TEST_F(SectionTable, AnElementOfAnotherKindIsRefusedAndNoTableIsHandedOn) {
    int ier = 0, space = 0;
    const double p[3] = {1, 2, 3};
    giwpt(&kModel, p, &space, &ier);
    // The acceptable point comes first, so the refusal strikes when one pick has already passed.
    picks({point(1, 1), space});
    int result = -1;
    const int list = id("LIST_ELT");
    int table = -1;
    // Makes sure that a message found below comes from this call.
    messages_.clear();
    EXPECT_EQ(table_(&list, &table, &ier), 1);
    EXPECT_EQ(ier, 9707);
    EXPECT_EQ(table, 0);
    EXPECT_FALSE(messages_.empty());
    (void)result;
}

}  // namespace

namespace {

// The profile drawn again from the picks with the reference and arrow kept: the reference and
// the unit arrow written back, the section's own points gone, the profile's stack holding what
// was drawn.
TEST_F(SectionTable, TheProfileIsDrawnWithItsReferenceAndUnitArrow) {
    // The step takes no arguments: picks, reference and arrow all reach it through the dialogue
    // fields.
    const auto step = viewtest::step_address<int (*)()>("A1TSE0");
    ASSERT_NE(step, nullptr);
    const int p = point(3, 4);
    picks({p});
    // Length 2 on purpose: the value written back must be (0, -2) / 2 = (0, -1), which shows that
    // the arrow was normalised.
    reals("AROW_DIR", {0, -2});
    EXPECT_EQ(step(), 0);
    // gtest evaluates the streamed part only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    EXPECT_EQ(reals("REFERNCE"), (std::vector<double>{1, 0}));
    EXPECT_EQ(reals("AROW_DIR"), (std::vector<double>{0, -1}));
    ASSERT_TRUE(has("PROF_PIL"));
    int stack = get("PROF_PIL"), size = 0, count = 0, ier = 0;
    ASSERT_EQ(gusinf(&stack, &size, &count, &ier), 0);
    EXPECT_GT(count, 0);
    // Only the picked point stays of the points: the section's own are deleted.
    int points = 0;
    const auto& m = *host::model::slot(1);
    // Walks the model's drafting points from the start; 0 as the handle begins the search, and 0
    // as the result ends it.
    for (int e = host::model::next_element(m, 0, host::model::kind::kDrawPoint); e;
         e = host::model::next_element(m, e, host::model::kind::kDrawPoint))
        ++points;
    EXPECT_EQ(points, 1);
    // Removal works from "PROF_PIL" alone, so no point list and only zero arrows are passed. It
    // clears away the display that the step left.
    const int remove = 1, none = 0;
    const double no_arrows[4] = {};
    EXPECT_EQ(viewtest::routine<Display>("A1SSED")(&remove, &none, no_arrows, &ier), 0);
}

TEST_F(SectionTable, WithNoPicksTheProfileIsNotDrawnAndTheFailureShown) {
    const auto step = viewtest::step_address<int (*)()>("A1TSE0");
    ASSERT_NE(step, nullptr);
    picks({});
    reals("AROW_DIR", {0, -2});
    // The step returns 0 here too, as in the successful run; the failure shows only in the one
    // message.
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(messages_.size(), 1u);
    // The arrow keeps its length 2: a failed run does not write back the unit arrow.
    EXPECT_EQ(reals("AROW_DIR"), (std::vector<double>{0, -2}));
    EXPECT_FALSE(has("PROF_PIL"));
}

}  // namespace
