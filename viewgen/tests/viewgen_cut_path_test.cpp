// The stepped cut path of a section cut: points of the indicated items, the path with its step
// flags, the pile of cuts that shows it and the undo of the last indication.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "host/binder/binder.h"
#include "view_test_fixture.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/monitor.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

namespace hd = host::dialogue;
using P2 = std::array<double, 2>;
using Gv0 = int (*)(const int*, const int*, double*, int*);
using Gv1 = int (*)(const double*, const int*, int*, int*, int*);
using Vv1 = int (*)(const int*, const int*, const int*, int*);
using Nv7 = int (*)(const int*, int*);
using Tv0 = int (*)(const int*, const int*, int*, int*);
using Vv2 = int (*)(const int*, int*);

// The cast is unchecked, so the type asked for must match the parameter list of the routine that
// the name resolves to.
template <class F>
F routine_cut_path(const char* name) {
    int ier = 0;
    return reinterpret_cast<F>(host::binder::resolve("VIEWGEN", name, &ier));
}

// A named object and not a literal, because the host routines take the model number by address.
const int kModelCutPath = 1;

// One indicated item: a point element (kind 2) or a point x0 + t dx on a line.
struct Item {
    // The point itself for kind 2, otherwise the x0 of the line, from which the item lies t times
    // direction away.
    P2 at;
    int step = 0;   // field 3
    int corner = 0; // field 4
    // With the defaults for kind, direction and t the item sits exactly at its position, so the
    // path cases below can give bare coordinates.
    int kind = 0;
    P2 direction{0, 0};
    double t = 0;
};

// Each test runs on one fresh draft with a single view, the dialogue variables declared empty and
// the six steps resolved by name. The steps take variable ids and find their input in the store,
// so a test fills the variables first and then reads back both the store and the elements of the
// model.
class CutPath : public ::testing::Test {
protected:
    void SetUp() override {
        guerjo();
        // Counted before anything else is set up, so that the comparison in TearDown covers the
        // whole test.
        lists_at_start_ = host::host_storage_counts().lists;
        host::model::clear_all();
        hd::reset();
        std::string why;
        auto m = host::model::build("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -100 100 100 -100\n", &why);
        ASSERT_TRUE(m) << why;
        host::model::put(1, std::move(m));
        auto& store = hd::fields();
        // Nine values make one item: element, kind, step flag and corner flag as integers, then x0
        // (two), dx (two) and t as reals. indicate() must write them in this order, and the undo
        // takes nine away at a time.
        store.declare("INFO_ELT", 5,
                      {hd::kInteger, hd::kInteger, hd::kInteger, hd::kInteger, hd::kReal, hd::kReal, hd::kReal,
                       hd::kReal, hd::kReal});
        for (const char* k : {"REFERNCE", "AROW_DIR"}) store.declare(k, 5, {hd::kReal, hd::kReal});
        store.declare("DROITEPP", 5, {hd::kInteger, hd::kInteger});
        for (const char* k : {"SORTIE", "NIVEAUX0", "ARROW_DR", "PILE_CUT", "LST_CUT", "VAR_VIEW"})
            store.declare(k, 5, {hd::kInteger});
        store.enter(5);
        hd::panels().create("", "PANEL", "PANEL14 ");
        // Shown from the start, so that the undo which clears everything can be seen to hide it.
        hd::panels().find("PANEL14 ")->visible = true;
        gv0_ = routine_cut_path<Gv0>("A1SGV0");
        gv1_ = routine_cut_path<Gv1>("A1SGV1");
        vv1_ = routine_cut_path<Vv1>("A1SVV1");
        nv7_ = routine_cut_path<Nv7>("A1SNV7");
        tv0_ = routine_cut_path<Tv0>("A1STV0");
        vv2_ = routine_cut_path<Vv2>("A1SVV2");
        ASSERT_TRUE(gv0_ && gv1_ && vv1_ && nv7_ && tv0_ && vv2_);
    }
    void TearDown() override {
        // Faults go first: one that a test left armed could otherwise strike the release of the
        // pile and show up as a held list.
        host::journal::reset();
        viewtest::release_dialogue_stacks({"PILE_CUT"});
        // The pile of cuts is the only list a step keeps between calls, and it went above.
        EXPECT_EQ(host::host_storage_counts().lists, lists_at_start_) << "host lists left held";
        // The variables are reset only after the pile has been released, since the pile is reached
        // through its variable.
        hd::reset();
        host::model::clear_all();
        guerjo();
    }
    // The result is dereferenced without a check, so a key must have been declared in SetUp.
    hd::Field& field(const char* key) { return *hd::fields().by_key(key); }
    int id(const char* key) { return field(key).id; }
    void set_reals(const char* key, P2 v) {
        field(key).values = {hd::Value{hd::kReal, 0, v[0], ""}, hd::Value{hd::kReal, 0, v[1], ""}};
    }
    void set_int(const char* key, int v) { field(key).values = {hd::Value{hd::kInteger, v, 0, ""}}; }
    // Replaces the whole list. An item of kind 2 gets a real point element and carries its number;
    // the others carry element 0 and are placed by their line values alone. So only items of kind
    // 2 add to the count of points in the model.
    void indicate(const std::vector<Item>& items) {
        auto& values = field("INFO_ELT").values;
        values.clear();
        for (const Item& it : items) {
            int elem = 0;
            if (it.kind == 2) {
                int ier = 0;
                EXPECT_EQ(gidpt(&kModelCutPath, it.at.data(), &elem, &ier), 0);
            }
            for (int v : {elem, it.kind, it.step, it.corner}) values.push_back({hd::kInteger, v, 0, ""});
            const double line[5] = {it.at[0], it.at[1], it.direction[0], it.direction[1], it.t};
            for (double r : line) values.push_back({hd::kReal, 0, r, ""});
        }
        // The position starts on the first item; tests that check its restoration move it
        // elsewhere afterwards.
        field("INFO_ELT").pointer = 1;
    }
    // Reads the two reals of a point from its stored data, 16 bytes holding x and then y as
    // big-endian 8-byte numbers.
    static P2 coords(int elem) {
        unsigned char w[16];
        const int two = 2;
        int ier = 0;
        EXPECT_EQ(girmat(&kModelCutPath, &elem, &two, w, &ier), 0) << elem;
        return {host::load_be_f64(w), host::load_be_f64(w + 8)};
    }
    // Copies a host list into a vector without changing the list. Host positions start at 1, so
    // entry i lands at index i - 1 and the order is kept.
    static std::vector<int> stack(int handle) {
        int size = 0, count = 0, ier = 0;
        gusinf(&handle, &size, &count, &ier);
        std::vector<int> out(std::size_t(count), 0);
        for (int i = 1; i <= count; ++i) host::read_handle(handle, i, &out[std::size_t(i - 1)], &ier);
        return out;
    }
    // Counts the elements of one type now in the model. The walk starts from 0 and ends when the
    // search gives 0 back.
    static int live(int type) {
        const host::model::Model& m = *host::model::slot(kModelCutPath);
        int n = 0;
        for (int e = host::model::next_element(m, 0, type); e; e = host::model::next_element(m, e, type)) ++n;
        return n;
    }
    // The path of the indicated items along (1, 0); its points, freed with their elements.
    struct Built {
        // What the path routine returned: 0 when the path was made, 1 when it failed or had too
        // few items.
        int result = 0;
        std::vector<P2> points;
        std::vector<int> flags;
    };
    // An exit of 2 takes the last item into the path, 1 leaves it out. The caller owns what comes
    // back: the point elements and both lists. Coordinates are therefore read before each element
    // is deleted, and the lists are ended only after their entries have been copied.
    Built build(int exit = 2, P2 ref = {1, 0}) {
        Built b;
        int points = 0, flags = 0, ier = 0;
        b.result = gv1_(ref.data(), &exit, &points, &flags, &ier);
        for (int e : stack(points)) {
            b.points.push_back(coords(e));
            gidelt(&kModelCutPath, &e, &ier);
        }
        b.flags = stack(flags);
        gusend(&points, &ier);
        gusend(&flags, &ier);
        return b;
    }

    // Deletes the lines and arrows of the drawing and forgets the pile.
    void delete_all_shown() {
        // The numbers are gathered before anything is deleted, because the walk goes on from the
        // element it was last given.
        for (int type : {host::model::kind::kDrawLine, host::model::kind::kArrow}) {
            const host::model::Model& m = *host::model::slot(kModelCutPath);
            std::vector<int> all;
            for (int e = host::model::next_element(m, 0, type); e; e = host::model::next_element(m, e, type))
                all.push_back(e);
            int ier = 0;
            for (int e : all) gidelt(&kModelCutPath, &e, &ier);
        }
        viewtest::release_dialogue_stacks({"PILE_CUT"});
    }

    std::size_t lists_at_start_ = 0;
    // Takes the list's id and an item's position, counted from 1, and gives the item's point.
    Gv0 gv0_ = nullptr;
    // Takes the reference direction and the exit mode, and gives one list of point elements and
    // one of step flags, entry for entry.
    Gv1 gv1_ = nullptr;
    // Redraws the cut from the output, reference and arrow variables; a host failure shows in the
    // error word, while the return value stays 0.
    Vv1 vv1_ = nullptr;
    // Undoes the last indication, given the id of the list of cuts.
    Nv7 nv7_ = nullptr;
    // Gives 2 when the last item lies ahead of the path's end or level with it, 1 when it lies
    // behind.
    Tv0 tv0_ = nullptr;
    // Draws the pair of construction lines: 1 replaces the earlier pair, 3 adds a pair and keeps
    // the earlier one, 2 deletes the pair that the variable names.
    Vv2 vv2_ = nullptr;
};

void expect_points(const std::vector<P2>& got, const std::vector<P2>& want) {
    // The sizes must agree before the loop indexes both. A mismatch leaves this helper only; the
    // calling test runs on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i][0], want[i][0], 1e-12) << "point " << i;
        EXPECT_NEAR(got[i][1], want[i][1], 1e-12) << "point " << i;
    }
}

TEST_F(CutPath, PointOfAnItemComesFromItsElementOrItsLine) {
    // The second item is reckoned along its line: (1, 2) + 0.5 * (2, -1) = (2, 1.5). The third has
    // t = 0 and so stays at the line's own (7, 8), whatever the direction.
    indicate({{{3, 4}, 0, 0, 2}, {{1, 2}, 0, 0, 1, {2, -1}, 0.5}, {{7, 8}, 0, 0, 1, {2, -1}, 0.0}});
    const int list = id("INFO_ELT");
    const struct {
        int position;
        P2 want;
    } cases[] = {{1, {3, 4}}, {2, {2, 1.5}}, {3, {7, 8}}};
    for (const auto& c : cases) {
        double p[2] = {-1, -1};
        int ier = 0;
        ASSERT_EQ(gv0_(&list, &c.position, p, &ier), 0) << c.position;
        EXPECT_DOUBLE_EQ(p[0], c.want[0]);
        EXPECT_DOUBLE_EQ(p[1], c.want[1]);
    }
}

// All cases use the reference (1, 0), so ordinary runs are horizontal. In the first, the run
// through (10, 5) is y = 5 and (0, 0) moves to (0, 5); with the corner flag on the second item the
// first point holds instead, and (10, 5) drops to (10, 0).
TEST_F(CutPath, PathsOfTheIndicatedItems) {
    const struct {
        const char* what;
        std::vector<Item> items;
        // As for build(): 1 leaves the last item out, 2 takes it in.
        int exit;
        std::vector<P2> points;
        // One flag for each path point. A step is marked on the point it leaves from: with the
        // step set on the third item, the 1 stands at the second path point.
        std::vector<int> flags;
    } cases[] = {
        {"first point moved onto the reference line of the second", {{{0, 0}}, {{10, 5}}}, 2, {{0, 5}, {10, 5}}, {0, 0}},
        {"second point moved when its corner flag is set", {{{0, 0}}, {{10, 5}, 0, 1}}, 2, {{0, 0}, {10, 0}}, {0, 0}},
        // The second point is dropped; Z-M crosses halfway between the second and third points.
        {"a jog halfway", {{{0, 0}}, {{10, 5}}, {{20, -5}}}, 2, {{0, 5}, {15, 5}, {15, -5}, {20, -5}}, {0, 0, 0, 0}},
        {"a new step adds its point alone", {{{0, 0}}, {{10, 5}}, {{20, -5}, 1}}, 2, {{0, 5}, {10, 5}, {20, -5}},
         {0, 1, 0}},
        {"the exit item is not a path point", {{{0, 0}}, {{10, 5}}, {{20, -5}}}, 1, {{0, 5}, {10, 5}}, {0, 0}},
        {"a point abreast of the last one", {{{0, 0}}, {{10, 5}}, {{10, -5}}}, 2, {{0, 5}, {10, 5}, {10, -5}},
         {0, 0, 0}},
        // A corner flag on the third item turns the path at its foot on the previous run.
        {"a corner at the foot of the next point", {{{0, 0}}, {{10, 5}}, {{20, -5}, 0, 1}}, 2,
         {{0, 5}, {20, 5}, {20, -5}}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        indicate(c.items);
        // Moved off the first item, where indicate() leaves it, so that a list merely rewound to
        // its start would fail the check below.
        field("INFO_ELT").pointer = 2;
        // build() deletes the points that the path hands over, so any surplus over this count is a
        // point the path made and then dropped without deleting.
        const int before = live(host::model::kind::kDrawPoint);
        const Built b = build(c.exit);
        ASSERT_EQ(b.result, 0);
        expect_points(b.points, c.points);
        EXPECT_EQ(b.flags, c.flags);
        EXPECT_EQ(field("INFO_ELT").pointer, 2) << "the list's position is put back";
        EXPECT_EQ(live(host::model::kind::kDrawPoint), before) << "dropped points are deleted";
    }
}

// Two failures are placed where a point exists but is on no list yet, or no longer: there, only
// the routine itself can still delete it.
TEST_F(CutPath, AFailurePartWayLeavesNoPointBehind) {
    indicate({{{0, 0}}, {{10, 5}}, {{20, -5}}});
    field("INFO_ELT").pointer = 3;
    // The fourth point made is M of the jog: Q is made and not yet on the path.
    host::journal::fail("GCDTPT", 9708, 4);
    const int before = live(host::model::kind::kDrawPoint);
    const Built b = build();
    EXPECT_EQ(b.result, 1);
    EXPECT_EQ(live(host::model::kind::kDrawPoint), before);
    EXPECT_EQ(field("INFO_ELT").pointer, 3);
    guerjo();

    // The third point, in line with the first two, takes the second's place; the push that would
    // put it there fails after the second was taken off the path.
    indicate({{{0, 0}}, {{10, 0}}, {{20, 0}}});
    host::journal::fail("GUSPUS", 9708, 5);
    const Built replaced = build();
    EXPECT_EQ(replaced.result, 1);
    EXPECT_EQ(live(host::model::kind::kDrawPoint), before);
    guerjo();
    // The same three items without a fault: the middle point lies in line and is absorbed, leaving
    // one run from (0, 0) to (20, 0).
    expect_points(build().points, {{0, 0}, {20, 0}});

    indicate({{{0, 0}}});
    const Built one = build();
    EXPECT_EQ(one.result, 1) << "a path needs two indications";
}

// A host failure at any call of the path's construction or of the side test comes back with its
// number, the list where it was and no point element left over.
TEST_F(CutPath, EveryHostFailureIsReturnedWithItsNumber) {
    set_reals("REFERNCE", {1, 0});
    // Mode 1 leaves the last item out of the path, so four items are indicated below to keep the
    // three that make a jog.
    const int list = id("INFO_ELT"), mode = 1;
    int points = 0;
    viewtest::sweep(
        {"GMIKEY", "GMOPTR", "GMIPTR", "GCDTPT", "GUSPUS", "GUSINI", "GUSREA", "GIRMAT"},
        [&] {
            // A jog, so that the previous item's fields are read as well.
            indicate({{{0, 0}}, {{10, 5}}, {{20, -5}}, {{30, 0}}});
            field("INFO_ELT").pointer = 2;
            // Taken anew for each run, after the items are in place, as the level that a failed
            // call must come back to.
            points = live(host::model::kind::kDrawPoint);
        },
        [&](int* ier) {
            int side = 0;
            return tv0_(&list, &mode, &side, ier);
        },
        [&](int r, int ier, const char*) {
            // A failure inside the quiet deletion of the path's points is not the test's.
            if (r == 0) return;
            // The number the faults are raised with must come through unchanged.
            EXPECT_EQ(ier, 9708);
            EXPECT_EQ(field("INFO_ELT").pointer, 2);
            EXPECT_EQ(live(host::model::kind::kDrawPoint), points);
        });
}

// Whatever call of a redraw fails, every line and arrow it made is on the pile, where the next
// redraw or the undo finds it, and the path's points are gone.
TEST_F(CutPath, ARedrawThatFailsLeavesNothingOffThePile) {
    set_reals("REFERNCE", {1, 0});
    set_reals("AROW_DIR", {0, 1});
    const int sortie = id("SORTIE"), ref = id("REFERNCE"), dir = id("AROW_DIR");
    int points = 0;
    viewtest::sweep(
        {"GCDTPT", "GUSPUS", "GUSINI", "GUSREA", "GIRMAT", "GIIHLT", "GCDTVE", "GMIKEY", "GMOKEY"},
        [&] {
            // Lines and arrows of the run before must go first, or they would count as shown
            // without being on the new pile.
            delete_all_shown();
            indicate({{{0, 0}}, {{10, 5}}, {{20, -5}, 1}});
            points = live(host::model::kind::kDrawPoint);
        },
        [&](int* ier) { return vv1_(&sortie, &ref, &dir, ier); },
        [&](int r, int, const char* routine_cut_path) {
            // A failed redraw still returns 0; the failure is told through the error word alone.
            EXPECT_EQ(r, 0);
            // A point whose number cannot be read off its stack cannot be deleted.
            if (std::string(routine_cut_path) != "GUSREA") {
                EXPECT_EQ(live(host::model::kind::kDrawPoint), points);
            }
            const std::size_t shown =
                std::size_t(live(host::model::kind::kDrawLine) + live(host::model::kind::kArrow));
            const auto& pile = field("PILE_CUT").values;
            // No pile at all is right only when nothing is shown; otherwise the pile must hold
            // exactly as many entries as there are lines and arrows.
            EXPECT_EQ(pile.empty() ? 0u : stack(pile[0].integer).size(), shown);
            // The next redraw starts afresh.
            int ier = 0;
            ASSERT_EQ(vv1_(&sortie, &ref, &dir, &ier), 0);
            EXPECT_EQ(ier, 0);
            // The path is (0, 5), (10, 5), (20, -5): two segments, with an arrow at either end.
            EXPECT_EQ(live(host::model::kind::kDrawLine), 2);
            EXPECT_EQ(live(host::model::kind::kArrow), 2);
        });
}

// The pile lists the segments in front and the two arrows behind them, the end arrow last. The
// checks below read it by position, so the order matters as much as the count.
TEST_F(CutPath, PileOfCutsShowsThePathAndItsArrows) {
    const struct {
        const char* what;
        std::vector<Item> items;
        P2 arrow;
        // One fewer than the path's points: the jog has four points and three lines, the step
        // three points and two lines.
        int lines;
        // Head minus tail of the end arrow. After a step it is the last segment turned a quarter
        // turn towards the arrow's side: (10, -10) turned left is (10, 10), which agrees with (0,
        // 1), and turned right is (-10, -10), which agrees with (0, -1).
        P2 end_direction;
    } cases[] = {
        {"ordinary end", {{{0, 0}}, {{10, 5}}, {{20, -5}}}, {0, 1}, 3, {0, 1}},
        // The last point starts a step: the end arrow stands across the last segment (10, -10).
        {"step at the end, turned left", {{{0, 0}}, {{10, 5}}, {{20, -5}, 1}}, {0, 1}, 2, {10, 10}},
        {"step at the end, turned right", {{{0, 0}}, {{10, 5}}, {{20, -5}, 1}}, {0, -1}, 2, {-10, -10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        viewtest::release_dialogue_stacks({"PILE_CUT"});
        indicate(c.items);
        set_reals("REFERNCE", {1, 0});
        set_reals("AROW_DIR", c.arrow);
        const int points = live(host::model::kind::kDrawPoint);
        int ier = 0;
        const int sortie = id("SORTIE"), ref = id("REFERNCE"), dir = id("AROW_DIR");
        ASSERT_EQ(vv1_(&sortie, &ref, &dir, &ier), 0);
        EXPECT_EQ(ier, 0);
        ASSERT_EQ(field("PILE_CUT").values.size(), 1u);
        const std::vector<int> pile = stack(field("PILE_CUT").values[0].integer);
        ASSERT_EQ(pile.size(), std::size_t(c.lines + 2));
        for (int i = 0; i < c.lines; ++i) {
            int type = 0, form = 0;
            girtps(&kModelCutPath, &pile[std::size_t(i)], &type, &form, &ier);
            EXPECT_EQ(type, host::model::kind::kDrawLine);
        }
        double tail[2], head[2], scale;
        int head_type, link, position;
        ASSERT_EQ(girnaw(&kModelCutPath, &pile[std::size_t(c.lines + 1)], tail, head, &scale, &head_type, &link, &position,
                         &ier),
                  0);
        EXPECT_NEAR(head[0] - tail[0], c.end_direction[0], 1e-12);
        EXPECT_NEAR(head[1] - tail[1], c.end_direction[1], 1e-12);
        EXPECT_EQ(head_type, 4);
        EXPECT_EQ(live(host::model::kind::kDrawPoint), points) << "the path's points are gone";
        // A second redraw replaces the pile's elements.
        ASSERT_EQ(vv1_(&sortie, &ref, &dir, &ier), 0);
        // The numbers were copied before the second redraw, so each must now fail to be found. The
        // variables that take the type and form serve only as places to write to.
        for (int e : pile) EXPECT_NE(girtps(&kModelCutPath, &e, &head_type, &link, &ier), 0) << e;
        guerjo();
    }
}

// Two undos in a row from three indications. The first leaves two, enough for a path, and redraws;
// the second leaves one, from which no path can be made, and so clears the pile, the directions
// and the panel.
TEST_F(CutPath, UndoRedrawsFromTheRestOrClearsThePile) {
    indicate({{{0, 0}}, {{10, 5}}, {{20, -5}}});
    set_reals("REFERNCE", {1, 0});
    set_reals("AROW_DIR", {0, 1});
    set_int("NIVEAUX0", 3);
    // Plain numbers, not elements of the model; the test looks only at how many remain.
    field("LST_CUT").values = {{hd::kInteger, 11, 0, ""}, {hd::kInteger, 12, 0, ""}, {hd::kInteger, 13, 0, ""}};
    field("LST_CUT").pointer = 3;
    int arrow = 0, ier = 0;
    const double at[2] = {1, 1};
    // A point serves as the last arrow here, since the undo has only to delete the element that
    // the variable names.
    ASSERT_EQ(gidpt(&kModelCutPath, at, &arrow, &ier), 0);
    set_int("ARROW_DR", arrow);
    const int sortie = id("SORTIE"), ref = id("REFERNCE"), dir = id("AROW_DIR");
    ASSERT_EQ(vv1_(&sortie, &ref, &dir, &ier), 0);
    const int list = id("LST_CUT");

    field("INFO_ELT").pointer = 3;
    ASSERT_EQ(nv7_(&list, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(field("LST_CUT").values.size(), 2u);
    // Two items of nine values each are left of the 27.
    EXPECT_EQ(field("INFO_ELT").values.size(), 18u);
    EXPECT_EQ(field("NIVEAUX0").values[0].integer, 2);
    EXPECT_TRUE(field("ARROW_DR").values.empty());
    EXPECT_NE(girtps(&kModelCutPath, &arrow, &ier, &ier, &ier), 0) << "the last arrow is deleted";
    guerjo();
    const int pile = field("PILE_CUT").values.at(0).integer;
    // (0, 0) and (10, 5) give the single run from (0, 5) to (10, 5), hence 1 + 2 entries.
    EXPECT_EQ(stack(pile).size(), 3u) << "one segment and two arrows from the two left";

    field("INFO_ELT").pointer = 2;
    ASSERT_EQ(nv7_(&list, &ier), 0);
    // An emptied variable, one holding no value and a count of 1 are all accepted for the one
    // indication left.
    EXPECT_TRUE(field("NIVEAUX0").values.empty() || field("NIVEAUX0").values[0].kind == hd::kNoValue ||
                field("NIVEAUX0").values[0].integer == 1);
    EXPECT_TRUE(field("PILE_CUT").values.empty());
    EXPECT_TRUE(field("REFERNCE").values.empty());
    EXPECT_TRUE(field("AROW_DIR").values.empty());
    EXPECT_FALSE(hd::panels().find("PANEL14 ")->visible);
    EXPECT_EQ(live(host::model::kind::kDrawLine), 0);
    EXPECT_EQ(live(host::model::kind::kArrow), 0);
}

// An undo that fails at a host call returns it with its number.
TEST_F(CutPath, AnUndoThatFailsReturnsItsError) {
    const int list = id("LST_CUT");
    // The count decides the branch: from 3 the undo redraws, from 2 it clears, so failures are
    // tried on both ways.
    for (int left : {3, 2}) {
        SCOPED_TRACE(left);
        viewtest::sweep(
            {"GMIQID", "GMIPTR", "GMOPTR", "GMORAZ", "GMOMDR", "GMIQVA", "GMIKEY", "GMOKEY", "GUSREA", "HMKOBV"},
            [&] {
                delete_all_shown();
                indicate({{{0, 0}}, {{10, 5}}, {{20, -5}}});
                field("INFO_ELT").pointer = 3;
                set_reals("REFERNCE", {1, 0});
                set_reals("AROW_DIR", {0, 1});
                set_int("NIVEAUX0", left);
                field("LST_CUT").values = {{hd::kInteger, 11, 0, ""}, {hd::kInteger, 12, 0, ""}};
                field("LST_CUT").pointer = 2;
                int ier = 0;
                const int sortie = id("SORTIE"), ref = id("REFERNCE"), dir = id("AROW_DIR");
                // Draws the cut first, so that the undo has a pile to replace or clear.
                ASSERT_EQ(vv1_(&sortie, &ref, &dir, &ier), 0);
                // An earlier run that cleared everything has hidden the panel, so it is shown
                // again for each one.
                hd::panels().find("PANEL14 ")->visible = true;
            },
            [&](int* ier) { return nv7_(&list, ier); },
            [&](int r, int ier, const char*) {
                // The redraw's own failures show in the error word only.
                if (r == 1) {
                    EXPECT_EQ(ier, 9708);
                }
            });
    }
}

// The last item, left out of the path as the exit, lies ahead of the path's end (10, 5) or
// behind it along the reference (1, 0).
TEST_F(CutPath, SideOfTheLastIndicationAgainstThePathsEnd) {
    // Only the distance along the reference counts. (10, -20) is level with (10, 5), difference 0,
    // and gives 2; (9.999, 40) is 0.001 short and gives 1, however far off it lies sideways.
    const struct {
        P2 last;
        int side;
    } cases[] = {{{10, -20}, 2}, {{5, 0}, 1}, {{30, 0}, 2}, {{9.999, 40}, 1}};
    set_reals("REFERNCE", {1, 0});
    const int list = id("INFO_ELT"), mode = 1;
    for (const auto& c : cases) {
        indicate({{{0, 0}}, {{10, 5}}, {c.last}});
        const int points = live(host::model::kind::kDrawPoint);
        int side = 0, ier = 0;
        ASSERT_EQ(tv0_(&list, &mode, &side, &ier), 0);
        EXPECT_EQ(side, c.side) << c.last[0] << " " << c.last[1];
        EXPECT_EQ(live(host::model::kind::kDrawPoint), points) << "the path's points are gone";
    }
    indicate({{{0, 0}}, {{10, 5}}, {{30, 0}}});
    field("INFO_ELT").pointer = 2;
    // Failing at the second point leaves the first already made, which must be deleted on the way
    // out.
    host::journal::fail("GCDTPT", 9708, 2);
    int side = 0, ier = 0;
    EXPECT_EQ(tv0_(&list, &mode, &side, &ier), 1);
    EXPECT_EQ(ier, 9708);
    EXPECT_EQ(field("INFO_ELT").pointer, 2);
    // None of the items here is a point element, so the model must hold no points at all.
    EXPECT_EQ(live(host::model::kind::kDrawPoint), 0);
}

// The direction of a drafting line, in degrees, from its unit normal.
double direction_of(int line) {
    unsigned char w[16];
    const int two = 2;
    int ier = 0;
    EXPECT_EQ(girmat(&kModelCutPath, &line, &two, w, &ier), 0);
    // With the normal (nx, ny) the line runs along (ny, -nx). A normal of (-0.707, 0.707) gives
    // atan2(0.707, 0.707), which is 45 degrees. The sense counts: the opposite normal would give
    // -135.
    return std::atan2(-host::load_be_f64(w), host::load_be_f64(w + 8)) * 180.0 / 3.141592653589793;
}

// The lines stand at 45 and 135 degrees less the view's angle, so a view at 90 has them at -45 and
// 45.
TEST_F(CutPath, ConstructionLinesStandAt45DegreesToTheView) {
    const host::model::Model& m = *host::model::slot(kModelCutPath);
    const int view = host::model::next_element(m, 0, host::model::kind::kView);
    set_int("VAR_VIEW", view);
    const struct {
        double angle;
        double first, second;
    } cases[] = {{0, 45, 135}, {90, -45, 45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        int draft, ws, filter, bplane, set, mirror, flag, ier = 0;
        double scale, angle, origin[2], frame[4];
        // The view's values are read so that they can be written back as they are, with only the
        // angle exchanged.
        ASSERT_EQ(girvie(&kModelCutPath, &view, &draft, &ws, &filter, &bplane, &set, &scale, &mirror, &angle, origin, frame,
                         &flag, &ier),
                  0);
        ASSERT_EQ(gicdvi(&kModelCutPath, &view, &scale, &mirror, &c.angle, origin, frame, &flag, &ier), 0);
        const int redraw = 1;
        ASSERT_EQ(vv2_(&redraw, &ier), 0);
        const auto& lines = field("DROITEPP").values;
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NEAR(direction_of(lines[0].integer), c.first, 1e-12);
        EXPECT_NEAR(direction_of(lines[1].integer), c.second, 1e-12);
        // On the second pass the first pair is still drawn when the step starts, so a pair not
        // removed would make this 4.
        EXPECT_EQ(live(host::model::kind::kDrawLine), 2) << "the earlier lines are gone";
    }
    const int keep = 3, remove = 2;
    int ier = 0;
    ASSERT_EQ(vv2_(&keep, &ier), 0);
    EXPECT_EQ(live(host::model::kind::kDrawLine), 4);
    ASSERT_EQ(vv2_(&remove, &ier), 0);
    // Only the pair named by the variable goes; the pair that the keeping call left unnamed stays
    // in the drawing.
    EXPECT_EQ(live(host::model::kind::kDrawLine), 2);
    EXPECT_TRUE(field("DROITEPP").values.empty());
}

// Construction lines are display elements: one already gone does not hold up the next drawing,
// and a drawing that fails part-way leaves none behind that the variable does not name.
TEST_F(CutPath, ConstructionLinesAreReplacedEvenWhenOneIsGoneAndNeverLeftHalfDrawn) {
    const host::model::Model& m = *host::model::slot(kModelCutPath);
    set_int("VAR_VIEW", host::model::next_element(m, 0, host::model::kind::kView));
    const int redraw = 1;
    int ier = 0;
    ASSERT_EQ(vv2_(&redraw, &ier), 0);
    // The number is copied out, because the variable must go on naming a line that no longer
    // exists.
    int gone = field("DROITEPP").values.at(0).integer;
    ASSERT_EQ(gidelt(&kModelCutPath, &gone, &ier), 0);
    EXPECT_EQ(vv2_(&redraw, &ier), 0);
    EXPECT_EQ(ier, 0);
    ASSERT_EQ(field("DROITEPP").values.size(), 2u);
    EXPECT_EQ(live(host::model::kind::kDrawLine), 2);
    guerjo();

    // The failures fall on the first line, on the second when one is already made, and on a later
    // write to a variable.
    const struct {
        const char* routine;
        int nth;
    } faults[] = {{"GIIHLT", 1}, {"GIIHLT", 2}, {"GMOKEY", 2}};
    for (const auto& f : faults) {
        SCOPED_TRACE(testing::Message() << f.routine << " " << f.nth);
        host::journal::fail(f.routine, 9708, f.nth);
        EXPECT_EQ(vv2_(&redraw, &ier), 1);
        EXPECT_EQ(ier, 9708);
        // A pair is drawn before every round, by the redraw above or by the one that ends the
        // round before. Zero therefore means that the earlier pair went too, along with whatever
        // the failed call had made.
        EXPECT_EQ(live(host::model::kind::kDrawLine), 0) << "no line left that nothing names";
        EXPECT_TRUE(field("DROITEPP").values.empty());
        guerjo();
        // The fault is cleared before the redraw that proves the step works again and draws the
        // pair for the next round.
        host::journal::reset();
        ASSERT_EQ(vv2_(&redraw, &ier), 0);
        EXPECT_EQ(live(host::model::kind::kDrawLine), 2);
    }
}

}  // namespace
