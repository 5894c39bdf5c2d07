// FILLET > EDGE played through the monitor over the box: the skin designated with its fillet
// curves, a face designated (its skin added, its edges' end points recorded as radius points with
// a radius text each), and the designation backed out; the records and lists checked after each.
#include <algorithm>
#include <limits>

#include "host/kernel/declared.h"
#include "edge_fillet_fixture.h"

namespace {

using namespace skinf::area;
using host::kernel::Answer;
using host::kernel::key_of;

// Each upright of a box carries a fillet curve, carried in turn by the side before it; the table
// answered for the box's skin or, with any_skin, for every skin.
void declare_road_curves(host::model::Model& m, const skinf_test::Box& box, bool any_skin = false) {
    Answer table;
    table.ints = {4};
    for (std::size_t k = 0; k < 4; ++k) {
        const int upright = box.uprights[(k + 1) % 4];
        host::model::set_parent(m, upright, box.faces[k]);
        table.ints.insert(table.ints.end(), {box.faces[k], box.faces[(k + 1) % 4], upright, 0, 0});
        Answer curve;
        curve.creates.push_back({1, 1, skinf_test::point_ints(double(k), 0, 25)});
        host::kernel::declare("GSCOED", key_of({upright}), curve);
    }
    host::kernel::declare("YTCRVI", any_skin ? "" : key_of({box.skin}), table);
    Answer none;
    none.lists = {{}};
    host::kernel::declare("SKGCAS", key_of({box.skin, 2}), none);
}
// The kernels' answers for the designations on the box: its topology 900, built with all four
// sides, their ends, the pick point on side 2.
void declare_road_box(host::model::Model& m, const skinf_test::Box& box) {
    declare_road_curves(m, box);
    Answer topology;
    topology.ints = {900};
    host::kernel::declare("ISTCHA", key_of({box.skin}), topology);
    Answer added;
    added.ints = {1, 4};
    for (int k = 0; k < 4; ++k) added.ints.insert(added.ints.end(), {box.faces[std::size_t(k)], 1, k + 1});
    // Either of the first two sides adds the box.
    for (int f : {box.faces[0], box.faces[1]}) host::kernel::declare("ISTFAS", key_of({1, f}), added);
    Answer ends;
    ends.ints = {1, 1, 0, 0};
    ends.reals = {0.0, 1.0};
    for (int f : box.faces) host::kernel::declare("GSLIMP", key_of({f, 1}), ends);
    Answer pick_point;
    pick_point.creates.push_back({1, 1, skinf_test::point_ints(100, 50, 10)});
    pick_point.reals = {1, 0, 0};
    host::kernel::declare("SKSBPL", key_of({box.faces[1], 0}), pick_point);
}

// An answer of integers and reals.
void declare_answer(const char* routine, const std::string& key, std::vector<std::int32_t> ints,
                    std::vector<double> reals = {}) {
    Answer a;
    a.ints = std::move(ints);
    a.reals = std::move(reals);
    host::kernel::declare(routine, key, a);
}
// The kernels' answers for the chain of sides 1 and 2 of the box (topology 900) filleted into
// the result, with a constant law 41 or a variable one 42.
void declare_road_computation(host::model::Model& m, const skinf_test::Box& box, const skinf_test::Box& result) {
    declare_road_curves(m, result);
    namespace t = host::skin_topology;
    // Set 5: the chain of sides 1 and 2; each entry's element is its face, on the same side.
    const std::int32_t list[] = {1, 2}, entries[] = {box.faces[0], box.faces[1]}, sides[] = {0, 0};
    const int l = t::put_table(list), e = t::put_table(entries), f = t::put_table(sides);
    declare_answer("ISTFAS", key_of({host::kernel::kSetTopology, 5}), {l, 2, 0, 0, e, f, f});
    declare_answer("ISTQNA", key_of({900}), {0, 0, 0});
    declare_answer("ISTLAR", key_of({1}), {5, 1});
    declare_answer("SKSEPM", "", {}, {0.5});
    declare_answer("ISGOFC", "5", {41});
    declare_answer("ISGOFV", "", {42});
    declare_answer("SKSERO", "", {});
    declare_answer("ISTVER", "11", {0});
    declare_answer("ISTMAJ", key_of({900}), {});
    declare_answer("ISTQJV", key_of({900}), {result.skin});
    Answer pieces;
    pieces.lists = {{result.tops[0], result.faces[0]}};
    host::kernel::declare("ISTCRE", key_of({0, 900}), pieces);
}
// Every face consumed by the fillet, as the kernel reports after its update.
void declare_faces_consumed() {
    for (int f = 1; f <= 4; ++f) declare_answer("ISTLAR", key_of({f}), {-1, 0});
}

class SkinfEdgeRoad : public SkinfEdgeStepTest {
  protected:
    void SetUp() override {
        SkinfEdgeStepTest::SetUp();
        declare_box();
    }
    void declare_fillet_curves(const skinf_test::Box& box) { declare_road_curves(model(), box); }
    void declare_box() { declare_road_box(model(), box_); }
    std::vector<skinf::engine::RadiusPoint> radius_points() {
        std::vector<skinf::engine::RadiusPoint> out;
        const int h = stack(stacks::kRadPts);
        int size = 0, count = 0, ier = 0;
        gusinf(&h, &size, &count, &ier);
        for (int i = 1; i <= count; ++i) {
            unsigned char r[32];
            gusrea(&h, &i, r, &ier);
            out.push_back(skinf::engine::RadiusPoint::from(r));
        }
        return out;
    }
    int count_of(int word) {
        int h = stack(word), size = 0, count = 0, ier = 0;
        gusinf(&h, &size, &count, &ier);
        return count;
    }
    // The steps the program runs for the radius keyed, the skin and the face designated.
    void designate_face() {
        host::dialogue::fields().by_key("VALST")->values = {{host::dialogue::kReal, 0, 5.0, {}}};
        for (const char* s : {"SKTCR2", "SKTIMP", "SKTMOD", "SKTCHA"}) ASSERT_TRUE(step(s)) << s;
        pick("BIPAR", box_.skin);
        for (const char* s : {"SKTSVL", "SKTFVE"}) ASSERT_TRUE(step(s)) << s;
        EXPECT_EQ(get(kSettings, settings::kCommandCode), 41);
        EXPECT_EQ(get(kSelection, selection::kElem1), box_.skin);
        EXPECT_EQ(count_of(stacks::kEdges), 4);
        pick("FAC1", box_.faces[1]);
        for (const char* s : {"SKTMOD", "SKTCHA", "SKTSFA", "SKTDFA"}) ASSERT_TRUE(step(s)) << s;
        EXPECT_TRUE(lines_.empty()) << lines_.front();
    }
};

TEST_F(SkinfEdgeRoad, FaceDesignationRecordsItsEdges) {
    designate_face();
    EXPECT_EQ(count_of(stacks::kEndPts), 4);  // the closed box: one per side
    EXPECT_EQ(count_of(stacks::kDesig), 2);   // one per edge of the face
    const auto points = radius_points();
    int active = 0;
    for (const auto& r : points) {
        if (r.face <= 0) continue;
        ++active;
        EXPECT_EQ(r.radius, 5.0);
        EXPECT_TRUE(live(r.text));
    }
    // The two ends of each edge; the corner the two edges share is one radius point, which the
    // second edge's text takes over.
    EXPECT_EQ(active, 3);
    const int current = get(kSelection, selection::kPick1);
    EXPECT_NE(current, 0);
    EXPECT_TRUE(host::model::highlighted(model(), current));
    EXPECT_EQ(get(kSelection, selection::kPick2), 0);  // the pick point is erased
}

TEST_F(SkinfEdgeRoad, BackStepSwitchesOffEveryRadiusPointTheDesignationShowed) {
    designate_face();
    ASSERT_TRUE(step("SKNIMP"));
    for (const auto& r : radius_points()) EXPECT_LE(r.face, 0);
    EXPECT_EQ(count_of(stacks::kRadShown), 0);
    EXPECT_EQ(get(kSelection, selection::kPick1), 0);
}

}  // namespace

namespace {

// The same road as a script through the monitor, backed out and left: the steps in the program's
// order, and nothing of the command left in the model but the box.
class SkinfEdgeScript : public SkinfModuleTest {};

TEST_F(SkinfEdgeScript, FaceDesignationIsPlayedBackedOutAndLeft) {
    const skinf_test::Box box = skinf_test::make_box(model());
    (void)box;
    host::journal::record(true);
    const std::string script = "menu FILLET\nmenu EDGE\nanswer KEY_RAD VALST=5\n";
    ASSERT_TRUE(play(script + "quit\n")) << message_;
    std::vector<std::string> steps;
    for (const auto& c : host::journal::calls())
        if (c.routine == "STEP") steps.push_back(c.key);
    EXPECT_EQ(steps, (std::vector<std::string>{"SKUINI", "SKUCST", "SKTPAN", "SKTCR2", "SKTIMP", "SKTMOD", "SKTCHA",
                                                "SKUMEX", "SKUFIN"}));
}

}  // namespace

namespace {

class SkinfEdgeTextPick : public SkinfEdgeRoad {
  protected:
    // The texts of the active radius points, in record order, each once.
    std::vector<int> active_texts() {
        std::vector<int> out;
        for (const auto& r : radius_points())
            if (r.face > 0 && std::find(out.begin(), out.end(), r.text) == out.end()) out.push_back(r.text);
        return out;
    }
    double valst() { return host::dialogue::fields().by_key("VALST")->values.front().real; }
};

TEST_F(SkinfEdgeTextPick, PickedTextBecomesCurrentAndPickedAgainIsDropped) {
    designate_face();
    const auto texts = active_texts();
    ASSERT_EQ(texts.size(), 2u);
    const int other = texts[0], last = texts[1];
    ASSERT_EQ(get(kSelection, selection::kPick1), last);
    host::dialogue::fields().by_key("VALST")->values.front().real = 0;

    pick("SYMB", other);
    ASSERT_TRUE(step("SKTSTX"));
    EXPECT_EQ(get(kSelection, selection::kPick1), other);
    EXPECT_TRUE(host::model::highlighted(model(), other));
    EXPECT_FALSE(host::model::highlighted(model(), last));
    EXPECT_EQ(valst(), 5.0);

    // Picked again: its radius points go inactive and the latest active text is current.
    pick("SYMB", other);
    ASSERT_TRUE(step("SKTSTX"));
    EXPECT_EQ(get(kSelection, selection::kPick1), last);
    EXPECT_EQ(active_texts(), std::vector<int>{last});

    // Backed out: the dropped text's points are active again and it is current.
    ASSERT_TRUE(step("SKNSTX"));
    EXPECT_EQ(get(kSelection, selection::kPick1), other);
    EXPECT_EQ(active_texts(), texts);
}

TEST_F(SkinfEdgeTextPick, DroppingTheLastActiveTextRaisesFin) {
    designate_face();
    host::journal::reset();
    host::journal::record(true);
    const auto texts = active_texts();
    ASSERT_EQ(texts.size(), 2u);
    for (int k : {0, 0, 1}) {  // the first made current and dropped, then the last, current, dropped
        pick("SYMB", texts[std::size_t(k)]);
        ASSERT_TRUE(step("SKTSTX"));
    }
    EXPECT_EQ(get(kSelection, selection::kPick1), 0);
    EXPECT_TRUE(active_texts().empty());
    EXPECT_EQ(host::journal::count("GMOEVT"), 1);
}

// A failing call of the pick or its back step is recorded with its own call number.
struct TextPickFault {
    int picks;           // texts picked before the failing step: 0 none, 2 the first made current and dropped
    const char* step;    // the failing step
    const char* routine;
    const char* text;
    int code;
};
class SkinfEdgeTextPickFault : public SkinfEdgeTextPick, public ::testing::WithParamInterface<TextPickFault> {};

TEST_P(SkinfEdgeTextPickFault, FailureCarriesItsCallNumber) {
    const TextPickFault& c = GetParam();
    designate_face();
    const auto texts = active_texts();
    ASSERT_EQ(texts.size(), 2u);
    for (int k = 0; k < c.picks; ++k) {
        pick("SYMB", texts[0]);
        ASSERT_TRUE(step("SKTSTX"));
    }
    // Without earlier picks the first text is picked; after them the last, current, is dropped.
    pick("SYMB", texts[c.picks ? 1 : 0]);
    guerjo();
    host::journal::fail(c.routine, 7);
    ASSERT_TRUE(step(c.step));
    const auto trace = host::error_trace();
    const auto at = std::find_if(trace.begin(), trace.end(), [&](const auto& t) { return t.text == c.text; });
    ASSERT_NE(at, trace.end());
    EXPECT_EQ(at->code, c.code);
}

INSTANTIATE_TEST_SUITE_P(
    CallSites, SkinfEdgeTextPickFault,
    ::testing::Values(TextPickFault{0, "SKTSTX", "GMOKEY", "SKTSTX;", 20007},
                      TextPickFault{2, "SKTSTX", "GMOEVT", "SKTSTX;", 22007},
                      TextPickFault{2, "SKNSTX", "GMOKEY", "SKNSTX;", 16007}),
    [](const auto& info) { return std::string(info.param.step) + info.param.routine; });

}  // namespace

namespace {

class SkinfEdgeFinish : public SkinfEdgeRoad {
  protected:
    // The elements the definition made: fillet curves, radius texts, face end points.
    std::vector<int> made_by_definition() {
        std::vector<int> out;
        for (int word : {stacks::kEdges, stacks::kEndPts}) {
            int h = stack(word), size = 0, count = 0, ier = 0;
            gusinf(&h, &size, &count, &ier);
            for (int i = 1; i <= count; ++i) {
                unsigned char r[20];
                gusrea(&h, &i, r, &ier);
                out.push_back(int(host::load_be32(r)));
            }
        }
        for (const auto& r : radius_points()) out.push_back(r.text);
        return out;
    }
    int result_skin() {
        const int faces[] = {box_.faces[0]}, senses[] = {1};
        int s = 0;
        EXPECT_EQ(host::model::make_skin(model(), faces, senses, false, &s), 0);
        return s;
    }
};

TEST_F(SkinfEdgeFinish, BackingOutOfTheElementDropsEverythingItsDefinitionMade) {
    designate_face();
    const auto made = made_by_definition();
    ASSERT_FALSE(made.empty());
    ASSERT_TRUE(step("SKNFVE"));
    for (int e : made) EXPECT_FALSE(live(e)) << e;
    for (int w : {stacks::kEdges, stacks::kEndPts, stacks::kRadPts, stacks::kCleanup}) EXPECT_EQ(count_of(w), 0) << w;
    EXPECT_EQ(host::skin_topology::get(host::skin_topology::word::kTopology), 0);
    EXPECT_EQ(get(kSelection, selection::kElem1), 0);
    EXPECT_EQ(get(kSelection, selection::kPick1), 0);
    EXPECT_TRUE(live(box_.skin));
    EXPECT_FALSE(host::model::highlighted(model(), box_.skin));
}

TEST_F(SkinfEdgeFinish, FinishKeepsTheElementWithoutAResultAndReplacesItWithOne) {
    struct Case {
        const char* name;
        bool result;
    };
    for (const Case c : {Case{"no result computed", false}, Case{"a result shown", true}}) {
        SCOPED_TRACE(c.name);
        declare_box();
        designate_face();
        const auto made = made_by_definition();
        const int result = c.result ? result_skin() : 0;
        if (c.result) {
            set(kSettings, settings::kCommandCode, 42);
            set(kSelection, selection::kSide1, result);
        }
        ASSERT_TRUE(step("SKTFIN"));
        for (int e : made) EXPECT_FALSE(live(e)) << e;
        EXPECT_EQ(live(box_.skin), !c.result);
        if (c.result) {
            EXPECT_TRUE(live(result));
        }
        EXPECT_EQ(get(kSelection, selection::kSide1), 0);
        EXPECT_EQ(get(kSelection, selection::kElem1), 0);
        EXPECT_EQ(count_of(stacks::kRadPts), 0);
    }
}

TEST_F(SkinfEdgeFinish, BackingOutOfTheComputationDropsTheResultAndRecordsTheCurvesAgain) {
    designate_face();
    const int result = result_skin();
    set(kSettings, settings::kCommandCode, 42);
    set(kSelection, selection::kSide1, result);
    ASSERT_TRUE(step("SKNFCA"));
    EXPECT_FALSE(live(result));
    EXPECT_TRUE(live(box_.skin));
    EXPECT_EQ(get(kSettings, settings::kCommandCode), 41);
    EXPECT_EQ(get(kSelection, selection::kSide1), 0);
    for (int w : {stacks::kRadPts, stacks::kEndPts, stacks::kEdgesKept, stacks::kDesig}) EXPECT_EQ(count_of(w), 0) << w;
    EXPECT_EQ(count_of(stacks::kEdges), 4);
}

}  // namespace

namespace {

class SkinfEdgeDesignations : public SkinfEdgeRoad {
  protected:
    void designate_skin() {
        host::dialogue::fields().by_key("VALST")->values = {{host::dialogue::kReal, 0, 5.0, {}}};
        pick("BIPAR", box_.skin);
        for (const char* s : {"SKTCR2", "SKTIMP", "SKTMOD", "SKTCHA", "SKTSVL", "SKTFVE"}) ASSERT_TRUE(step(s)) << s;
    }
    // The curve of the fillet-curve record of an upright.
    int curve_of(int upright) {
        int h = stack(stacks::kEdges), size = 0, count = 0, ier = 0;
        gusinf(&h, &size, &count, &ier);
        for (int i = 1; i <= count; ++i) {
            unsigned char r[20];
            gusrea(&h, &i, r, &ier);
            if (int(host::load_be32(r + 4)) == upright) return int(host::load_be32(r));
        }
        return 0;
    }
};

TEST_F(SkinfEdgeDesignations, EdgeDesignationMakesOneTextAtThePick) {
    designate_skin();
    const int curve = curve_of(box_.uprights[2]);
    ASSERT_NE(curve, 0);
    Answer at_pick;
    at_pick.creates.push_back({1, 1, skinf_test::point_ints(100, 100, 30)});
    host::kernel::declare("GSLIMP", key_of({curve, 0}), [] {
        Answer a;
        a.ints = {1, 1, 0, 0};
        a.reals = {0.0, 1.0};
        return a;
    }());
    host::kernel::declare("GSEIMP", key_of({curve, 1, 0}), at_pick);
    pick("MONOP1", curve);
    for (const char* s : {"SKTMOD", "SKTCHA", "SKTSCT", "SKTDCT"}) ASSERT_TRUE(step(s)) << s;
    EXPECT_TRUE(lines_.empty()) << lines_.front();
    const int text = get(kSelection, selection::kPick1);
    ASSERT_NE(text, 0);
    EXPECT_TRUE(host::model::highlighted(model(), text));
    // The text stands where the edge was picked and shows the radius.
    const host::model::Word* r = host::model::record(model(), text);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(host::model::get_real(host::model::block(r)[2]), 30.0);
    EXPECT_EQ(host::model::get_real(host::model::block(r)[3]), 5.0);
    EXPECT_EQ(count_of(stacks::kDesig), 1);
    int active = 0;
    for (const auto& p : radius_points()) active += p.face > 0 && p.text == text;
    EXPECT_EQ(active, 2);

    // A radius keyed now goes to the current text's radius points and the text shows it.
    host::dialogue::fields().by_key("VALST")->values.front().real = 7.5;
    ASSERT_TRUE(step("SKTIMP"));
    for (const auto& p : radius_points()) {
        if (p.text == text) {
            EXPECT_EQ(p.radius, 7.5);
        }
    }
    EXPECT_EQ(host::model::get_real(host::model::block(host::model::record(model(), text))[3]), 7.5);
}

}  // namespace

namespace {

// The computation over the box designated through its second side: the chain of sides 1 and 2
// (the faces the radius points lie on) filleted into a second box, the result.
class SkinfEdgeComputation : public SkinfEdgeRoad {
  protected:
    static constexpr int kTopology = 900;
    void SetUp() override {
        SkinfEdgeRoad::SetUp();
        designate_face();
        result_ = skinf_test::make_box(model());
        declare_computation();
        set(kSettings, settings::kExtremityMode, -1);
        set(kSettings, settings::kNonAdjacentMode, 0);
    }
    void declare_computation() { declare_road_computation(model(), box_, result_); }
    // The designation's topology again, and a further result from the kernel.
    void recompute() {
        host::kernel::reset();
        declare_box();
        skinf_test::box_topology(box_);
        host::skin_topology::set(host::skin_topology::word::kTopology, kTopology);
        result_ = skinf_test::make_box(model());
        declare_computation();
    }
    static void declare(const char* routine, const std::string& key, std::vector<std::int32_t> ints,
                        std::vector<double> reals = {}) {
        declare_answer(routine, key, std::move(ints), std::move(reals));
    }
    static void faces_consumed() { declare_faces_consumed(); }
    // Sets the radius of the radius points on a topological face, or takes them off it.
    void radius_on(int face, double radius, bool inactive = false) {
        const int h = stack(stacks::kRadPts);
        int size = 0, count = 0, ier = 0;
        gusinf(&h, &size, &count, &ier);
        std::vector<std::array<unsigned char, 32>> records(static_cast<std::size_t>(count));
        for (int i = 1; i <= count; ++i) gusrea(&h, &i, records[std::size_t(i) - 1].data(), &ier);
        gusemp(&h, &ier);
        for (auto& r : records) {
            auto p = skinf::engine::RadiusPoint::from(r.data());
            if (p.face == face) {
                p.radius = radius;
                if (inactive) p.face = -face;
            }
            p.to(r.data());
            push(h, r.data());
        }
    }
    std::vector<std::string> keys(const char* routine) {
        std::vector<std::string> out;
        for (const auto& c : host::journal::calls())
            if (c.routine == routine) out.push_back(c.key);
        return out;
    }
    std::vector<int> edge_entities(int word, int at) {
        std::vector<int> out;
        int h = stack(word), size = 0, count = 0, ier = 0;
        gusinf(&h, &size, &count, &ier);
        for (int i = 1; i <= count; ++i) {
            unsigned char r[20];
            gusrea(&h, &i, r, &ier);
            out.push_back(int(host::load_be32(r + 4 * at)));
        }
        return out;
    }
    std::vector<int> uprights(const skinf_test::Box& b) {
        std::vector<int> out(b.uprights.begin(), b.uprights.end());
        std::rotate(out.begin(), out.begin() + 1, out.end());
        return out;
    }
    skinf_test::Box result_;
};

// The radius points of side 2 give the law: the same radius keeps it constant, another makes it
// vary along the chain.
struct EdgeComputationCase {
    const char* name;
    double middle_radius;
    const char* fillet;  // the key of the kernel's call
};
class SkinfEdgeChainFillet : public SkinfEdgeComputation, public ::testing::WithParamInterface<EdgeComputationCase> {};

TEST_P(SkinfEdgeChainFillet, ChainIsFilletedAndItsResultShownInPlaceOfTheElement) {
    const EdgeComputationCase& c = GetParam();
    radius_on(2, c.middle_radius);
    // The skin's law gives the radius of each point in turn: side 2's differs.
    if (c.middle_radius != 5.0)
        for (double r : {5.0, c.middle_radius}) declare("SKSERO", "42 1 5", {}, {r});
    declare("ISTFIL", c.fillet, {0});
    faces_consumed();
    host::journal::record(true);
    ASSERT_TRUE(step("SKTFCV"));
    EXPECT_EQ(host::pending_error(), 0) << host::error_message(host::pending_error());
    EXPECT_EQ(keys("ISTFIL"), std::vector<std::string>{c.fillet});
    EXPECT_EQ(keys("ISGDOU").back(), std::string(c.fillet).substr(12));  // the chain's law released
    EXPECT_EQ(get(kSettings, settings::kCommandCode), 42);
    EXPECT_EQ(get(kSelection, selection::kSide1), result_.skin);
    EXPECT_EQ(get(kSelection, selection::kSide2), 0);
    // The result's fillet curves are current; the element's wait for the finish or back step.
    EXPECT_EQ(edge_entities(stacks::kEdges, 1), uprights(result_));
    EXPECT_EQ(edge_entities(stacks::kEdgesKept, 1), uprights(box_));
    // The kernel's line piece, then the faces carrying the element's fillet curves, set aside.
    std::vector<std::string> aside{std::to_string(result_.tops[0])};
    for (int f : box_.faces) aside.push_back(std::to_string(f));
    EXPECT_EQ(keys("GIITNP"), aside);
    EXPECT_EQ(host::skin_topology::get(host::skin_topology::word::kTopology), 0);
    EXPECT_EQ(keys("ISTDEL"), std::vector<std::string>{"900"});
    EXPECT_EQ(keys("YTFCMM"), std::vector<std::string>{std::to_string(result_.skin)});
    EXPECT_EQ(count_of(stacks::kCleanup), 0);
}

INSTANTIATE_TEST_SUITE_P(Laws, SkinfEdgeChainFillet,
                         ::testing::Values(EdgeComputationCase{"constant", 5.0, "900 1 2 1 3 41"},
                                           EdgeComputationCase{"variable", 8.0, "900 1 2 1 3 42"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A failure at a call site: the computation's are recorded and the result, if any, is still
// shown; the display's end the step. The topology goes in both cases.
struct EdgeComputationFault {
    const char* routine;
    bool result_key;  // the fault only for the call on the result
    const char* text;
    int code;
    bool shown;  // the result stands in side1
};
class SkinfEdgeComputationFault : public SkinfEdgeComputation,
                                  public ::testing::WithParamInterface<EdgeComputationFault> {};

TEST_P(SkinfEdgeComputationFault, FailureIsRecordedWithItsCallSite) {
    const EdgeComputationFault& c = GetParam();
    declare("ISTFIL", "900 1 2 1 3 41", {0});
    faces_consumed();
    host::journal::fail(c.routine, 7, 1, c.result_key ? key_of({result_.skin, 2}) : "");
    host::journal::record(true);
    ASSERT_TRUE(step("SKTFCV"));
    const auto trace = host::error_trace();
    ASSERT_FALSE(trace.empty());
    const auto at = std::find_if(trace.begin(), trace.end(), [&](const auto& t) { return t.text == c.text; });
    ASSERT_NE(at, trace.end());
    EXPECT_EQ(at->code, c.code);
    guerjo();
    EXPECT_EQ(get(kSettings, settings::kCommandCode), 42);
    EXPECT_EQ(get(kSelection, selection::kSide1), c.shown ? result_.skin : 0);
    EXPECT_EQ(host::skin_topology::get(host::skin_topology::word::kTopology), 0);
    EXPECT_EQ(keys("ISTDEL"), std::vector<std::string>{"900"});
    EXPECT_EQ(host::journal::count("YTFCMM"), std::string(c.text) == "SKTFCV: CALCUL;" ? 1 : 0);
    EXPECT_TRUE(live(box_.skin));
    // Without a chain filleted the element's fillet curves stay current.
    if (!c.shown) {
        EXPECT_EQ(edge_entities(stacks::kEdges, 1), uprights(box_));
    }
}

INSTANTIATE_TEST_SUITE_P(
    CallSites, SkinfEdgeComputationFault,
    ::testing::Values(EdgeComputationFault{"ISTQNA", false, "SKTFCV: CALCUL;", 40007, false},
                      EdgeComputationFault{"ISTFIL", false, "SKTFCV: CALCUL;", 80007, false},
                      EdgeComputationFault{"ISTCRE", false, "SKTFCV: CALCUL;", 110007, false},
                      EdgeComputationFault{"ISTMAJ", false, "SKTFCV: CALCUL;", 170007, false},
                      EdgeComputationFault{"SKGCAS", true, "SKTFCV: VISU-DIAG;", 100007, true}),
    [](const auto& info) { return std::string(info.param.routine); });

// A topology error of the kernel with non-adjacent fillets not allowed: no result, the faulty
// points shown and listed for clean-up, the code reported in the module's terms.
class SkinfEdgeTopologyError : public SkinfEdgeComputation, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(SkinfEdgeTopologyError, ShowsItsPointsAndReportsItsCode) {
    const auto [code, reported] = GetParam();
    declare("ISTFIL", "900 1 2 1 3 41", {code == 0 ? 1 : code});
    declare("ISTERR", "", {code}, {10, 20, 30});
    host::journal::record(true);
    lines_.clear();
    ASSERT_TRUE(step("SKTFCV"));
    // One report, carrying the computation's failure at the kernel's call.
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_NE(lines_[0].find("Error " + std::to_string(reported)), std::string::npos) << lines_[0];
    EXPECT_NE(lines_[1].find("SKTFCV: CALCUL; code 9"), std::string::npos) << lines_[1];
    EXPECT_EQ(get(kSelection, selection::kSide1), 0);
    const auto cleanup = items(stack(stacks::kCleanup));
    ASSERT_EQ(cleanup.size(), 1u);
    EXPECT_TRUE(live(cleanup[0]));
    EXPECT_TRUE(host::model::highlighted(model(), cleanup[0]));
    EXPECT_EQ(keys("ISTCHA"), std::vector<std::string>{});
    // The reported error ends the display: the result is not handed on.
    EXPECT_EQ(host::journal::count("YTFCMM"), 0);
    EXPECT_EQ(host::skin_topology::get(host::skin_topology::word::kTopology), 0);
}

INSTANTIATE_TEST_SUITE_P(Codes, SkinfEdgeTopologyError,
                         ::testing::Values(std::pair{7, 20107}, std::pair{41, 20041}, std::pair{0, 20041}));

}  // namespace

namespace {

// A recomputation: the result shown before goes first and is kept in side2; the new one is shown.
TEST_F(SkinfEdgeComputation, RecomputationDeletesTheResultShownFirst) {
    declare("ISTFIL", "900 1 2 1 3 41", {0});
    faces_consumed();
    ASSERT_TRUE(step("SKTFCV"));
    const int first = result_.skin;
    ASSERT_EQ(get(kSelection, selection::kSide1), first);
    std::vector<int> first_curves = edge_entities(stacks::kEdges, 0);
    recompute();
    declare("ISTFIL", "900 1 2 1 3 41", {0});
    faces_consumed();
    ASSERT_TRUE(step("SKTFCV"));
    EXPECT_EQ(host::pending_error(), 0) << host::error_message(host::pending_error());
    EXPECT_FALSE(live(first));
    EXPECT_EQ(get(kSelection, selection::kSide2), first);
    EXPECT_EQ(get(kSelection, selection::kSide1), result_.skin);
    EXPECT_EQ(get(kSettings, settings::kCommandCode), 42);
    EXPECT_EQ(edge_entities(stacks::kEdges, 1), uprights(result_));
    // The element's records are aside again; the deleted result's curves went with it.
    EXPECT_EQ(edge_entities(stacks::kEdgesKept, 1), uprights(box_));
    for (int curve : first_curves) EXPECT_FALSE(live(curve)) << curve;
}

// Without a radius point on the first pending chain the whole skin waits: nothing is filleted,
// nothing replaced, and a result deleted for the recomputation gives the element back its show.
class SkinfEdgeNoChain : public SkinfEdgeComputation, public ::testing::WithParamInterface<bool> {};

TEST_P(SkinfEdgeNoChain, SkinIsPassedOverAndTheElementStays) {
    const bool earlier = GetParam();
    int shown = 0;
    if (earlier) {
        declare("ISTFIL", "900 1 2 1 3 41", {0});
        faces_consumed();
        ASSERT_TRUE(step("SKTFCV"));
        shown = result_.skin;
        ASSERT_EQ(get(kSelection, selection::kSide1), shown);
        recompute();
    }
    for (int face : {1, 2}) radius_on(face, 5.0, true);
    host::journal::record(true);
    ASSERT_TRUE(step("SKTFCV"));
    EXPECT_EQ(host::pending_error(), 0) << host::error_message(host::pending_error());
    EXPECT_EQ(host::journal::count("ISTFIL"), 0);
    // Sides 3 and 4, still pending, are not looked at.
    EXPECT_EQ(keys("ISTLAR"), std::vector<std::string>{"1"});
    EXPECT_EQ(get(kSettings, settings::kCommandCode), 42);
    EXPECT_EQ(get(kSelection, selection::kSide1), 0);
    EXPECT_EQ(get(kSelection, selection::kSide2), shown);
    if (earlier) {
        EXPECT_FALSE(live(shown));
    }
    std::vector<std::string> again;
    if (earlier) {
        again.push_back(std::to_string(box_.skin) + " 0");
        for (int f : box_.faces) again.push_back(std::to_string(f) + " 0");
    }
    const auto flags = keys("GIITNS");
    EXPECT_EQ(std::vector<std::string>(flags.begin(), flags.begin() + std::ptrdiff_t(again.size())), again);
    EXPECT_EQ(edge_entities(stacks::kEdges, 1), uprights(box_));
    EXPECT_EQ(count_of(stacks::kEdgesKept), 0);
    EXPECT_TRUE(live(box_.skin));
    EXPECT_EQ(keys("YTFCMM"), std::vector<std::string>{"0"});
}

INSTANTIATE_TEST_SUITE_P(EarlierResult, SkinfEdgeNoChain, ::testing::Bool());

// After the computation: backed out, the result goes and the element's curves are current
// again; finished, the result replaces the element.
TEST_F(SkinfEdgeComputation, ResultIsBackedOutOrMadeFinal) {
    for (const bool finish : {false, true}) {
        SCOPED_TRACE(finish ? "finish" : "back");
        declare("ISTFIL", "900 1 2 1 3 41", {0});
        faces_consumed();
        ASSERT_TRUE(step("SKTFCV"));
        ASSERT_EQ(get(kSelection, selection::kSide1), result_.skin);
        ASSERT_TRUE(step(finish ? "SKTFIN" : "SKNFCA"));
        EXPECT_EQ(host::pending_error(), 0) << host::error_message(host::pending_error());
        EXPECT_EQ(live(result_.skin), finish);
        EXPECT_EQ(live(box_.skin), !finish);
        EXPECT_EQ(get(kSelection, selection::kSide1), 0);
        EXPECT_EQ(count_of(stacks::kEdgesKept), 0);
        EXPECT_EQ(count_of(stacks::kCleanup), 0);
        if (finish) break;
        EXPECT_EQ(get(kSettings, settings::kCommandCode), 41);
        EXPECT_EQ(edge_entities(stacks::kEdges, 1), uprights(box_));
        // The element designated again for the finish.
        host::kernel::reset();
        declare_box();
        set(kSelection, selection::kElem1, 0);
        for (int w : {stacks::kEdges, stacks::kRadPts, stacks::kEndPts, stacks::kDesig, stacks::kRadShown}) {
            int h = stack(w), ier = 0;
            gusemp(&h, &ier);
        }
        host::skin_topology::clear();
        designate_face();
        result_ = skinf_test::make_box(model());
        declare_computation();
    }
}


// A skin's face count beyond any face number is a damaged table, reported at the scan.
TEST_F(SkinfEdgeComputation, FaceCountBeyondTheTableIsReported) {
    namespace t = host::skin_topology;
    ASSERT_TRUE(t::set_table_int(t::get(t::word::kFaceCount), 1, std::numeric_limits<std::int32_t>::max()));
    host::journal::record(true);
    ASSERT_TRUE(step("SKTFCV"));
    const auto trace = host::error_trace();
    const auto at = std::find_if(trace.begin(), trace.end(), [](const auto& r) { return r.text == "SKTFCV: CALCUL;"; });
    ASSERT_NE(at, trace.end());
    EXPECT_EQ(at->code, 40004);
    EXPECT_EQ(host::journal::count("ISTFIL"), 0);
    guerjo();
}

// Backed out of the computation, or of the element's designation after it: nothing the
// definition or the computation made is left, but the element's fillet curves recorded again
// when the element stays designated.
class SkinfEdgeComputationBackOut : public SkinfEdgeComputation,
                                    public ::testing::WithParamInterface<std::pair<const char*, std::size_t>> {};

TEST_P(SkinfEdgeComputationBackOut, LeavesNoResultCurveTextOrPointBehind) {
    const auto [back, curves] = GetParam();
    declare("ISTFIL", "900 1 2 1 3 41", {0});
    faces_consumed();
    ASSERT_TRUE(step("SKTFCV"));
    ASSERT_EQ(get(kSelection, selection::kSide1), result_.skin);
    std::vector<int> made = edge_entities(stacks::kEdges, 0);
    for (int c : edge_entities(stacks::kEdgesKept, 0)) made.push_back(c);
    for (int p : edge_entities(stacks::kEndPts, 0)) made.push_back(p);
    for (const auto& r : radius_points()) made.push_back(r.text);
    made.push_back(result_.skin);
    ASSERT_TRUE(step(back));
    const auto current = edge_entities(stacks::kEdges, 0);
    ASSERT_EQ(current.size(), curves);
    for (int e : made) {
        if (std::find(current.begin(), current.end(), e) == current.end()) {
            EXPECT_FALSE(live(e)) << e;
        }
    }
    for (int c : current) EXPECT_TRUE(live(c)) << c;
    EXPECT_TRUE(live(box_.skin));
    EXPECT_EQ(get(kSettings, settings::kCommandCode), 41);
}

INSTANTIATE_TEST_SUITE_P(Steps, SkinfEdgeComputationBackOut,
                         ::testing::Values(std::pair{"SKNFCA", std::size_t(4)}, std::pair{"SKNFVE", std::size_t(0)}),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace


namespace {

// FILLET > EDGE through the monitor from a script: the radius keyed, the box and its second side
// designated, the computation shown, then finished or backed out of.
struct EdgeScriptCase {
    const char* name;
    const char* ending;
    bool finished;
};
class SkinfEdgeComputationScript : public SkinfModuleTest, public ::testing::WithParamInterface<EdgeScriptCase> {};

TEST_P(SkinfEdgeComputationScript, ResultIsShownThenFinishedOrBackedOut) {
    const EdgeScriptCase& c = GetParam();
    const skinf_test::Box box = skinf_test::make_box(model());
    const skinf_test::Box result = skinf_test::make_box(model());
    declare_road_box(model(), box);
    declare_road_computation(model(), box, result);
    declare_answer("ISTFIL", "900 1 2 1 3 41", {0});
    declare_faces_consumed();
    host::journal::record(true);
    // The radius keyed as a real: an integer answer leaves the real field at 0.
    const std::string script = "menu FILLET\nmenu EDGE\nanswer KEY_RAD VALST=5.0\npick BIPAR " + std::to_string(box.skin) +
                               "\npick FAC1 " + std::to_string(box.faces[1]) + "\nchoose YES_COMP\n" + c.ending;
    ASSERT_TRUE(play(script + "quit\n")) << message_;
    std::vector<std::string> steps, shown;
    for (const auto& call : host::journal::calls()) {
        if (call.routine == "STEP") steps.push_back(call.key);
        if (call.routine == "YTFCMM") shown.push_back(call.key);
    }
    EXPECT_EQ(shown, std::vector<std::string>{std::to_string(result.skin)});
    ASSERT_NE(std::find(steps.begin(), steps.end(), "SKTFCV"), steps.end());
    EXPECT_NE(std::find(steps.begin(), steps.end(), c.finished ? "SKTFIN" : "SKNFCA"), steps.end());
    EXPECT_EQ(live(result.skin), c.finished);
    EXPECT_EQ(live(box.skin), !c.finished);
    EXPECT_EQ(host::skin_topology::get(host::skin_topology::word::kTopology), 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, SkinfEdgeComputationScript,
                         ::testing::Values(EdgeScriptCase{"finished", "choose YES_END\n", true},
                                           EdgeScriptCase{"backed_out", "back\n", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A topology error with non-adjacent fillets allowed (one skin, mode 2): the topology is rebuilt
// in that mode and the same face is filleted by the non-adjacent kernel, which stays in use.
TEST_F(SkinfEdgeComputation, TopologyErrorRetriesTheFaceWithTheNonAdjacentKernel) {
    set(kSettings, settings::kNonAdjacentMode, 2);
    // The topology rebuilt for the retry is the first the kernel answers now.
    host::kernel::reset();
    declare("ISTCHA", key_of({box_.skin}), {901});
    declare_box();
    declare_computation();
    declare("ISTFIL", "900 1 2 1 3 41", {7});
    declare("ISTCH22", key_of({901}), {});
    declare("ISTLAR", key_of({1}), {5, 1});
    faces_consumed();
    declare("YTTNFI", key_of({box_.skin, 901, 1, 2, 1, 41}), {result_.skin, 0});
    declare("ISTQJV", key_of({901}), {0});
    Answer none;
    none.lists = {{}};
    host::kernel::declare("SKGCAS", "", none);
    // The result is a copy of the kernel's skin: its faces and curves are those of result_.
    declare_road_curves(model(), result_, true);
    host::journal::record(true);
    ASSERT_TRUE(step("SKTFCV"));
    EXPECT_EQ(host::pending_error(), 0) << host::error_message(host::pending_error());
    EXPECT_EQ(keys("ISTFIL"), std::vector<std::string>{"900 1 2 1 3 41"});
    EXPECT_EQ(keys("ISTCH22"), std::vector<std::string>{"901"});
    EXPECT_EQ(host::journal::count("YTTNFI"), 1);
    EXPECT_EQ(keys("ISTDEL"), (std::vector<std::string>{"900", "901"}));
    const int result = get(kSelection, selection::kSide1);
    EXPECT_NE(result, 0);
    EXPECT_TRUE(live(result));
    EXPECT_EQ(get(kSettings, settings::kCommandCode), 42);
    EXPECT_EQ(host::skin_topology::get(host::skin_topology::word::kTopology), 0);
    EXPECT_EQ(keys("YTFCMM"), std::vector<std::string>{std::to_string(result)});
    EXPECT_EQ(edge_entities(stacks::kEdges, 1), uprights(result_));
    EXPECT_EQ(edge_entities(stacks::kEdgesKept, 1), uprights(box_));
}

}  // namespace

namespace {

// The non-adjacent kernel failing: its faulty elements drawn (the third list thick in colour 3,
// the second thicker in colour 2) and listed for clean-up; no diagnostics (3759) is no failure.
class SkinfEdgeNonAdjacentFaults : public SkinfEdgeComputation, public ::testing::WithParamInterface<int> {};

TEST_P(SkinfEdgeNonAdjacentFaults, FaultyElementsAreDrawnAndListed) {
    const int diagnostics = GetParam();
    set(kSettings, settings::kNonAdjacentMode, 2);
    host::kernel::reset();
    declare("ISTCHA", key_of({box_.skin}), {901});
    declare_box();
    declare_computation();
    declare("ISTFIL", "900 1 2 1 3 41", {7});
    declare("ISTCH22", key_of({901}), {});
    declare("ISTLAR", key_of({1}), {5, 1});
    declare("YTTNFI", key_of({box_.skin, 901, 1, 2, 1, 41}), {result_.skin, 5});
    declare("SOPERR", "", {0, 0, 0});
    Answer faults;
    faults.code = diagnostics;
    faults.lists = {{}, {box_.tops[0]}, {box_.tops[1], box_.tops[2]}};
    host::kernel::declare("GBPSE1", "", faults);
    ASSERT_TRUE(step("SKTFCV"));
    const auto trace = host::error_trace();
    const auto has = [&](const char* text) {
        return std::any_of(trace.begin(), trace.end(), [&](const auto& t) { return t.text == text; });
    };
    EXPECT_TRUE(has("SKTFCV: CALCUL;"));
    EXPECT_FALSE(has("SKTFCV: VISU-DIAG;"));
    guerjo();
    EXPECT_EQ(get(kSelection, selection::kSide1), 0);
    EXPECT_EQ(host::skin_topology::get(host::skin_topology::word::kTopology), 0);
    const auto cleanup = items(stack(stacks::kCleanup));
    if (diagnostics != 0) {
        EXPECT_TRUE(cleanup.empty());
        return;
    }
    EXPECT_EQ(cleanup, (std::vector<int>{box_.tops[1], box_.tops[2], box_.tops[0]}));
    for (int e : {box_.tops[1], box_.tops[2]}) {
        EXPECT_EQ(attributes(e).thickness, 3);
        EXPECT_EQ(attributes(e).colour, 3);
    }
    EXPECT_EQ(attributes(box_.tops[0]).thickness, 5);
    EXPECT_EQ(attributes(box_.tops[0]).colour, 2);
}

INSTANTIATE_TEST_SUITE_P(Diagnostics, SkinfEdgeNonAdjacentFaults, ::testing::Values(0, 3759));

}  // namespace
