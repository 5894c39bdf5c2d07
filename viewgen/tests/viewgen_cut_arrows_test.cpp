// The arrows of a section cut's definition: the directions taken from the first two
// indications, the arrow of the last indication drawn, moved by a distance and reversed, the
// cut's own arrows reversed by a pick, and the indication's arrow removed.
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "host/drafting/draft_elements.h"
#include "host/endian.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

namespace hd = host::dialogue;
using viewtest::kModel;
using P2 = std::array<double, 2>;
using Ids3 = int (*)(const int*, const int*, const int*);
using Ids2 = int (*)(const int*, const int*);
using Ids4 = int (*)(const int*, const int*, const int*, const int*);
using Ids1 = int (*)(const int*);

// One indication as indicate() writes it into "INFO_ELT": nine values, the integers element, kind,
// 0, 0 and then the reals x, y, dx, dy, t. For a line, at (10, 20) with direction (0, 1) and t 5
// means the point (10, 25).
struct CutIndication {
    P2 at;
    int kind = 2;  // 2: a point element at `at`; otherwise a point x0 + t d on a line
    P2 direction{0, 0};
    double t = 0;
};

// Fixture for the steps of the cut's definition. The steps work on dialogue variables and take
// only their numbers, so a test fills the variables, calls a step and reads the variables and the
// drawing back.
class CutArrows : public viewtest::ViewTest {
protected:
    // Also called by hand inside loops, to begin each case with a new draft and empty variables.
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -100 100 100 -100\n",
              {"NIVEAUX0", "ARROW_DR", "PILE_CUT", "ARROW"});
        auto& store = hd::fields();
        // Four integers and five reals, in the order indicate() writes them; a change here must be
        // made there and in last_item_reals() as well.
        store.declare("INFO_ELT", 6,
                      {hd::kInteger, hd::kInteger, hd::kInteger, hd::kInteger, hd::kReal, hd::kReal, hd::kReal,
                       hd::kReal, hd::kReal});
        for (const char* k : {"REFERNCE", "AROW_DIR"}) store.declare(k, 6, {hd::kReal, hd::kReal});
        store.declare("DISTANCE", 6, {hd::kReal});
        store.enter(6);
        int ier = 0;
        // The steps are looked up by name later, so the module is registered before a test calls
        // step().
        ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0) << ier;
        ASSERT_EQ(giruni(&kModel, &unit_, &ier), 0);
        // Keeps 3.0 / unit_ usable in the expectations when the model gives no positive unit.
        if (!(unit_ > 0)) unit_ = 1;
    }
    static hd::Field& field(const char* key) { return *hd::fields().by_key(key); }
    static void set_reals(const char* key, P2 v) {
        field(key).values = {hd::Value{hd::kReal, 0, v[0], ""}, hd::Value{hd::kReal, 0, v[1], ""}};
    }
    // A wrong number of values is reported and gives (0, 0), so the caller's comparison still runs
    // without reading past the end.
    static P2 reals(const char* key) {
        const auto& v = field(key).values;
        EXPECT_EQ(v.size(), 2u) << key;
        return v.size() == 2 ? P2{v[0].real, v[1].real} : P2{};
    }
    // The list of indications; the elements of the point indications.
    std::vector<int> indicate(const std::vector<CutIndication>& items) {
        std::vector<int> elems;
        auto& values = field("INFO_ELT").values;
        values.clear();
        for (const auto& it : items) {
            int elem = 0, ier = 0;
            // Only point indications get an element. The others carry 0 in the list and in the
            // result, and a test that needs a real line puts its number in afterwards.
            if (it.kind == 2) {
                EXPECT_EQ(gidpt(&kModel, it.at.data(), &elem, &ier), 0);
            }
            elems.push_back(elem);
            for (int v : {elem, it.kind, 0, 0}) values.push_back({hd::kInteger, v, 0, ""});
            for (double r : {it.at[0], it.at[1], it.direction[0], it.direction[1], it.t})
                values.push_back({hd::kReal, 0, r, ""});
        }
        field("INFO_ELT").pointer = 1;
        return elems;
    }
    // The five reals x, y, dx, dy, t of the last item. The list must hold at least one item,
    // because the index is unsigned and would wrap below five values.
    static std::vector<double> last_item_reals() {
        const auto& v = field("INFO_ELT").values;
        std::vector<double> out;
        for (std::size_t i = v.size() - 5; i < v.size(); ++i) out.push_back(v[i].real);
        return out;
    }
    // An arrow's base and direction (unit).
    static std::array<double, 4> arrow_of(int elem) {
        unsigned char w[32];
        const int four = 4;
        int ier = 0;
        EXPECT_EQ(girmat(&kModel, &elem, &four, w, &ier), 0) << elem;
        // The third real is the arrow's angle in degrees; 90 gives the direction (0, 1), apart
        // from rounding.
        const double angle = host::load_be_f64(w + 16) * std::numbers::pi / 180.0;
        return {host::load_be_f64(w), host::load_be_f64(w + 8), std::cos(angle), std::sin(angle)};
    }
    // For a deleted element girtps returns nonzero. That is an answer here and not a test failure.
    static bool exists(int elem) {
        int type = 0, form = 0, ier = 0;
        const int r = girtps(&kModel, &elem, &type, &form, &ier);
        guerjo();
        return r == 0;
    }
    // An arrow drawn as the step draws one, standing for an arrow of an earlier step.
    static int some_arrow(P2 at) {
        int point = 0, arrow = 0, ier = 0;
        const int link = 0, head = 4;
        // Points along (0, 1), so it cannot be mistaken for the (1, 0) or (-1, 0) of an
        // indication.
        const double d[2] = {0, 1};
        EXPECT_EQ(gidpt(&kModel, at.data(), &point, &ier), 0);
        EXPECT_EQ(gcdtve(&kModel, &link, &head, &point, d, &arrow, &ier), 0);
        return arrow;
    }
    template <class F>
    static F step(const char* name) {
        F f = viewtest::step_address<F>(name);
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    // The model's unit. Arrows stand 3.0 / unit_ away from the start of their indication.
    double unit_ = 1;
};

// Wide enough for the rounding of sines and cosines: cos(pi / 2) comes out near 6e-17, not 0.
constexpr double kTight = 1e-12;

void expect_near(P2 got, P2 want, const char* what) {
    EXPECT_NEAR(got[0], want[0], kTight) << what;
    EXPECT_NEAR(got[1], want[1], kTight) << what;
}

// Beyond seven degrees the arrow is the reference turned a quarter to the left. When the reference
// is snapped, the arrow points to the side the true direction leaned to: 85 degrees leans towards
// +x and gives (1, 0), 95 leans towards -x and gives (-1, 0).
TEST_F(CutArrows, TwoIndicatedPointsGiveAReferenceSnappedToTheAxesWithinSevenDegrees) {
    const double c10 = std::cos(10 * std::numbers::pi / 180), s10 = std::sin(10 * std::numbers::pi / 180);
    const struct {
        double degrees;
        P2 reference, arrow;
    } cases[] = {
        {5, {1, 0}, {0, 1}},     {-5, {1, 0}, {0, -1}},     {10, {c10, s10}, {-s10, c10}},
        {95, {0, 1}, {-1, 0}},   {85, {0, 1}, {1, 0}},      {178, {-1, 0}, {0, 1}},
        {-178, {-1, 0}, {0, -1}}, {-93, {0, -1}, {-1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        // The reference must be empty for each angle, since one already set would only be checked
        // for its sense and not computed.
        SetUp();
        const double a = c.degrees * std::numbers::pi / 180;
        indicate({{{0, 0}}, {{10 * std::cos(a), 10 * std::sin(a)}}});
        // The number of indications, which the step reads from this variable.
        put("NIVEAUX0", 2);
        const int levels = id("NIVEAUX0"), ref = id("REFERNCE"), arrow = id("AROW_DIR");
        EXPECT_EQ(step<Ids3>("A1TG50")(&levels, &ref, &arrow), 0);
        expect_near(reals("REFERNCE"), c.reference, "reference");
        expect_near(reals("AROW_DIR"), c.arrow, "arrow");
    }
}

// The sign of (second - first) along the reference decides. From (10, 0) to (0, 5) it is -10 and
// the reference turns round; from (0, 0) to (10, 5) it is +10, and to (0, 5) it is 0, and both
// keep it.
TEST_F(CutArrows, AReferenceAlreadySetIsReversedOnlyWhenTheIndicationsRunAgainstIt) {
    const struct {
        P2 first, second;
        bool reversed;
    } cases[] = {{{10, 0}, {0, 5}, true},
                 {{0, 0}, {10, 5}, false},
                 // Side by side across the reference: nothing says which way it should run.
                 {{0, 0}, {0, 5}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reversed);
        SetUp();
        indicate({{c.first}, {c.second}});
        put("NIVEAUX0", 2);
        set_reals("REFERNCE", {1, 0});
        // The length 7 shows which path was taken: an untouched arrow keeps it, while a reversed
        // one comes back as the unit vector (0, -1).
        set_reals("AROW_DIR", {0, 7});
        const int levels = id("NIVEAUX0"), ref = id("REFERNCE"), arrow = id("AROW_DIR");
        EXPECT_EQ(step<Ids3>("A1TG50")(&levels, &ref, &arrow), 0);
        expect_near(reals("REFERNCE"), c.reversed ? P2{-1, 0} : P2{1, 0}, "reference");
        expect_near(reals("AROW_DIR"), c.reversed ? P2{0, -1} : P2{0, 7}, "arrow");
    }
}

TEST_F(CutArrows, ALineIndicationGivesTheReferenceAcrossItTowardsTheSecondPoint) {
    // The second item lies on a line whose data starts with its direction (1, 0): the reference
    // runs along (0, -1) or its opposite, from the first point's foot to the second point.
    int line = 0, ier = 0;
    const double a[2] = {-50, 30}, b[2] = {50, 30};
    const int bounded = 1;
    ASSERT_EQ(gcdln(&kModel, a, &bounded, b, &bounded, &line, &ier), 0);
    indicate({{{0, 0}}, {{5, 30}, 0, {1, 0}, 0}});
    // Index 9 is the first value of the second item, its element, which indicate() left at 0 for a
    // line.
    field("INFO_ELT").values[9].integer = line;
    put("NIVEAUX0", 2);
    double d[2] = {};
    unsigned char w[16];
    const int two = 2;
    ASSERT_EQ(girmat(&kModel, &line, &two, w, &ier), 0);
    // The direction is read from the stored element, so the expected values follow the sense in
    // which the model keeps the line.
    d[0] = host::load_be_f64(w), d[1] = host::load_be_f64(w + 8);
    const int levels = id("NIVEAUX0"), ref = id("REFERNCE"), arrow = id("AROW_DIR");
    EXPECT_EQ(step<Ids3>("A1TG50")(&levels, &ref, &arrow), 0);
    // The foot of (0, 0) on the line through (5, 30) along (d1, -d0) is where that line is
    // nearest the origin; the reference points from it to (5, 30).
    const P2 r0{d[1], -d[0]};
    // With d (1, 0), r0 is (0, -1) and t is 30, so the foot is (5, 0). The way from there to (5,
    // 30) is (0, 30), which gives the reference (0, 1) and the arrow (-1, 0).
    const double t = (-5 * r0[0] - 30 * r0[1]) / (r0[0] * r0[0] + r0[1] * r0[1]);
    const P2 v{-t * r0[0], -t * r0[1]};
    const double len = std::hypot(v[0], v[1]);
    const P2 r{v[0] / len, v[1] / len};
    expect_near(reals("REFERNCE"), r, "reference");
    expect_near(reals("AROW_DIR"), {-r[1], r[0]}, "arrow");
}

TEST_F(CutArrows, NothingIsWrittenUnlessThereAreExactlyTwoIndications) {
    indicate({{{0, 0}}, {{10, 0}}});
    // The list holds two items but the count says one: the step goes by the count, writes nothing
    // and still returns 0.
    put("NIVEAUX0", 1);
    const int levels = id("NIVEAUX0"), ref = id("REFERNCE"), arrow = id("AROW_DIR");
    EXPECT_EQ(step<Ids3>("A1TG50")(&levels, &ref, &arrow), 0);
    EXPECT_TRUE(field("REFERNCE").values.empty());
    EXPECT_TRUE(field("AROW_DIR").values.empty());
}

TEST_F(CutArrows, AFirstIndicationGoneFromTheDrawingIsDroppedAndTheCountStartsAgain) {
    const std::vector<int> elems = indicate({{{0, 0}}, {{10, 0}}});
    // A copy, because gidelt takes a pointer it may write through and elems is needed again below.
    int first = elems[0], ier = 0;
    ASSERT_EQ(gidelt(&kModel, &first, &ier), 0);
    put("NIVEAUX0", 2);
    const int levels = id("NIVEAUX0"), ref = id("REFERNCE"), arrow = id("AROW_DIR");
    EXPECT_EQ(step<Ids3>("A1TG50")(&levels, &ref, &arrow), 0);
    EXPECT_EQ(get("NIVEAUX0"), 1);
    // Eighteen values have become nine: the whole first item is gone and the second has moved to
    // the front.
    ASSERT_EQ(field("INFO_ELT").values.size(), 9u);
    EXPECT_EQ(field("INFO_ELT").values[0].integer, elems[1]);
    EXPECT_TRUE(field("REFERNCE").values.empty());
    // Finding the element missing is handled quietly, with no message to the user.
    EXPECT_TRUE(messages_.empty());
}

TEST_F(CutArrows, TheLastIndicationsArrowStandsBesideItsStartAndReplacesTheOldOne) {
    indicate({{{0, 0}}, {{10, 20}, 0, {0, 1}, 5}});
    const int old = some_arrow({1, 1});
    put("ARROW_DR", old);
    const int arrow_dr = id("ARROW_DR"), info = id("INFO_ELT");
    EXPECT_EQ(step<Ids2>("A1TG54")(&arrow_dr, &info), 0);
    const int arrow = get("ARROW_DR");
    ASSERT_NE(arrow, old);
    EXPECT_FALSE(exists(old));
    const auto a = arrow_of(arrow);
    // The arrow stands at the start (10, 20) and not at the point (10, 25), moved 3 / unit_ to the
    // right of its direction; right of (0, 1) is +x.
    expect_near({a[0], a[1]}, {10 + 3.0 / unit_, 20}, "base");
    expect_near({a[2], a[3]}, {0, 1}, "direction");
}

// The parameter is stored as a positive length and the sign goes into the direction: -20 along (1,
// 0) becomes 20 along (-1, 0). The start (10, 20) does not move.
TEST_F(CutArrows, ADistanceSetsTheParameterAndANegativeOneReversesTheIndication) {
    const struct {
        double distance;
        P2 direction;
        double t;
        bool redrawn;
    } cases[] = {{20, {1, 0}, 20, false}, {-20, {-1, 0}, 20, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        SetUp();
        indicate({{{0, 0}}, {{10, 20}, 0, {1, 0}, 3}});
        // Where the arrow of an indication along (1, 0) stands, to its right and so below the
        // start.
        const int old = some_arrow({10, 20 - 3.0 / unit_});
        put("ARROW_DR", old);
        field("DISTANCE").values = {hd::Value{hd::kReal, 0, c.distance, ""}};
        const int distance = id("DISTANCE"), arrow_dr = id("ARROW_DR");
        EXPECT_EQ(step<Ids2>("A1TG52")(&distance, &arrow_dr), 0);
        const auto r = last_item_reals();
        EXPECT_EQ(r[0], 10);
        EXPECT_EQ(r[1], 20);
        expect_near({r[2], r[3]}, c.direction, "direction");
        EXPECT_EQ(r[4], c.t);
        // The indicated point is x0 - 20 either way.
        EXPECT_NEAR(r[0] + r[4] * r[2], c.redrawn ? -10 : 30, kTight);
        // Only a change of direction needs a new arrow. With +20 the old one stays, as it marks
        // the start and not the indicated point.
        EXPECT_EQ(get("ARROW_DR") != old, c.redrawn);
        EXPECT_EQ(exists(old), !c.redrawn);
        if (c.redrawn) {
            const auto a = arrow_of(get("ARROW_DR"));
            // Right of (-1, 0) is +y, so the new arrow stands on the other side of the start.
            expect_near({a[0], a[1]}, {10, 20 + 3.0 / unit_}, "base");
            expect_near({a[2], a[3]}, {-1, 0}, "direction");
        }
    }
}

TEST_F(CutArrows, AnArrowThatCannotBeDrawnLeavesTheIndicationAndItsArrowAsTheyWere) {
    // Declared outside the three functions because the first sets it on each run and the last
    // compares with it.
    int old = 0;
    viewtest::sweep(
        {"GCDTVE"},
        [&] {
            SetUp();
            indicate({{{0, 0}}, {{10, 20}, 0, {1, 0}, 3}});
            // This arrow is itself drawn with gcdtve and must succeed, so the setup relies on the
            // failure applying only to the step.
            old = some_arrow({10, 17});
            put("ARROW_DR", old);
            field("DISTANCE").values = {hd::Value{hd::kReal, 0, -20, ""}};
        },
        [&](int*) {
            const int distance = id("DISTANCE"), arrow_dr = id("ARROW_DR");
            return step<Ids2>("A1TG52")(&distance, &arrow_dr);
        },
        [&](int r, int, const char*) {
            // The step returns 0 although no arrow could be drawn, so the outcome shows only in
            // the variables and the drawing.
            EXPECT_EQ(r, 0);
            const auto v = last_item_reals();
            expect_near({v[2], v[3]}, {1, 0}, "direction");
            // Still 3 and not 20: direction and parameter change together with the arrow or not at
            // all.
            EXPECT_EQ(v[4], 3);
            EXPECT_EQ(get("ARROW_DR"), old);
            EXPECT_TRUE(exists(old));
            EXPECT_TRUE(messages_.empty());
        });
}

// The second arrow of the pile reverses "AROW_DIR", the arrow in "ARROW_DR" reverses the last
// indication, and the first arrow of the pile changes neither.
TEST_F(CutArrows, PickingAnArrowReversesTheCutOrTheLastIndication) {
    enum Pick { kEndArrow, kIndicationArrow, kOther };
    for (Pick pick : {kEndArrow, kIndicationArrow, kOther}) {
        SCOPED_TRACE(pick);
        SetUp();
        indicate({{{0, 0}}, {{10, 20}, 0, {1, 0}, 3}});
        const int old = some_arrow({10, 20 - 3.0 / unit_});
        put("ARROW_DR", old);
        set_reals("AROW_DIR", {0, 1});
        int pile = 0, ier = 0, position = 0;
        const int four = 4;
        ASSERT_EQ(gusini(&four, &pile, &ier), 0);
        const int ends[3] = {some_arrow({50, 50}), some_arrow({60, 50}), some_arrow({70, 50})};
        // The order of pushing matters, since the picks below rely on ends[0] being first in the
        // pile and ends[1] second.
        for (int e : ends) ASSERT_EQ(host::push_handle(pile, e, &ier, &position), 0);
        put("PILE_CUT", pile);
        const int picked = pick == kEndArrow ? ends[1] : pick == kIndicationArrow ? old : ends[0];
        field("ARROW").element = picked;
        const int arrow = id("ARROW"), pile_id = id("PILE_CUT"), dir = id("AROW_DIR"), arrow_dr = id("ARROW_DR");
        EXPECT_EQ(step<Ids4>("A1TG51")(&arrow, &pile_id, &dir, &arrow_dr), 0);
        expect_near(reals("AROW_DIR"), pick == kEndArrow ? P2{0, -1} : P2{0, 1}, "arrow direction");
        const auto v = last_item_reals();
        expect_near({v[2], v[3]}, pick == kIndicationArrow ? P2{-1, 0} : P2{1, 0}, "indication");
        EXPECT_EQ(get("ARROW_DR") != old, pick == kIndicationArrow);
        if (pick == kIndicationArrow) {
            EXPECT_FALSE(exists(old));
            const auto a = arrow_of(get("ARROW_DR"));
            // A pick turns the arrow on the spot. This differs from a negative distance, where
            // A1TG52 draws it on the other side of the start, at 20 + 3 / unit_.
            expect_near({a[0], a[1]}, {10, 20 - 3.0 / unit_}, "base kept");
            expect_near({a[2], a[3]}, {-1, 0}, "direction");
        }
        EXPECT_TRUE(messages_.empty());
        // Each pass makes its own pile, so it is released before the next one begins.
        gusend(&pile, &ier);
    }
}

TEST_F(CutArrows, RemovingTheIndicationArrowDeletesItAndEmptiesTheVariable) {
    const int arrow_dr = id("ARROW_DR");
    const int before = elements_but_parameters();
    // With "ARROW_DR" empty the step succeeds and deletes nothing, so it can be called whether or
    // not an arrow is drawn.
    EXPECT_EQ(step<Ids1>("A1TG53")(&arrow_dr), 0);
    EXPECT_EQ(elements_but_parameters(), before);
    const int old = some_arrow({1, 1});
    put("ARROW_DR", old);
    EXPECT_EQ(step<Ids1>("A1TG53")(&arrow_dr), 0);
    EXPECT_FALSE(exists(old));
    // The variable is emptied along with the deletion, so no later step is handed the number of a
    // deleted element.
    EXPECT_FALSE(has("ARROW_DR"));
}

}  // namespace
