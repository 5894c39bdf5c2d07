// The face, solid, 3D element, primitive and edge behind a drawn element picked in a view.
#include <string>
#include <vector>

#include "host/kernel/declared.h"
#include "host/model/solid_topology.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

namespace hd = host::dialogue;
namespace hm = host::model;

// Follows a pick in a view back to the solid object it was drawn from, running the picking steps
// by name. A test builds a small topology, draws lines tied to 3D sources, selects one in an input
// field and runs a step. It then checks the output field and the error numbers in the messages.
// Fields and messages live on between runs, so loops over cases clear them first. Two-step picks
// also pass data through fields: A1TMU1 leaves an edge in FEDG_EL1 for A1TMU2, and A1TMI1 leaves
// candidates in PRIM_AM1 and PRIM_AM2 for A1TMI2.
class SolidPicks : public viewtest::ViewTest {
protected:
    void SetUp() override {
        // The names listed are the fields these tests reach through by_key, whose result they
        // dereference without a check, so a test that uses another field has to add it here.
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n",
              {"DRAW_EL1", "DRAW_EL2", "DRAW_ELT", "FEDG_EL1", "FSURENDU", "ELTRENDU", "PRMRENDU", "EDGRENDU",
               "PRIM_AM1", "PRIM_AM2"});
        view_ = views().at(0);
        // One face of a cube, F, its neighbours A and B and the edges between them.
        face_ = topology(hm::kFaceForm, 30);
        side_a_ = topology(hm::kFaceForm, 30);
        side_b_ = topology(hm::kFaceForm, 30);
        // edge_a_ and edge_b_ have exactly one face in common, face_, which makes the answer to
        // picking both unambiguous. edge_ab_ joins the two neighbours and does not touch face_.
        edge_a_ = topology(hm::kEdgeForm, 0, face_, side_a_);
        edge_b_ = topology(hm::kEdgeForm, 0, face_, side_b_);
        edge_ab_ = topology(hm::kEdgeForm, 0, side_a_, side_b_);
    }
    // Answers declared for host routines such as GIRPTH outlive the fixture object, so they are
    // dropped here before the base class takes down the rest.
    void TearDown() override {
        host::kernel::reset();
        ViewTest::TearDown();
    }
    // The meaning of the arguments depends on the form: a face is given its class in kind, an edge
    // its two faces in first and second, and components lists the primitives an object comes from.
    // A failed creation is recorded without stopping the test, and the element returned may then
    // be 0.
    static int topology(int form, int kind = 0, int first = 0, int second = 0, const std::vector<int>& components = {}) {
        const hm::SolidTopology t{form, kind, first, second, components};
        int e = 0;
        EXPECT_EQ(hm::make_solid_topology(*hm::slot(1), t, &e), 0);
        return e;
    }
    static int element(int type) {
        int e = 0;
        EXPECT_EQ(hm::add_element(*hm::slot(1), type, 1, {}, &e), 0);
        return e;
    }
    // Drawn lines of the view, each made from the 3D element given (0: from none).
    std::vector<int> drawn(const std::vector<int>& sources) {
        std::vector<int> made;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            // Line i runs from (i, 0) to (i, 1), so no two lines of one call coincide.
            const double a[2] = {double(i), 0}, b[2] = {double(i), 1};
            int e = 0;
            EXPECT_EQ(hm::make_draw_line(*hm::slot(1), a, 1, b, 1, &e), 0);
            made.push_back(e);
        }
        auto& m = *hm::slot(1);
        // The view holds two parallel lists, the drawn elements and their 3D sources, matched by
        // index. With sources {edge_a_, 0} the first line leads back to edge_a_ and the second to
        // nothing. Both lists must keep the same length and order, or a pick would resolve to
        // another line's source.
        EXPECT_EQ(hm::set_parameter(m, "A10VIEWE", 4, int(made.size()), made.data(), view_), 0);
        EXPECT_EQ(hm::set_parameter(m, "A10VIEW3", 4, int(sources.size()), sources.data(), view_), 0);
        return made;
    }
    // A step that cannot be found yields -1, so the caller's comparison with 0 fails as well and
    // no null pointer is called.
    static int run(const char* step) {
        const auto f = viewtest::step_address<int (*)()>(step);
        EXPECT_TRUE(f) << step;
        return f ? f() : -1;
    }
    // An empty field reads as 0, which lets the case tables use 0 for "nothing selected".
    static int selected(const char* key) { return has(key) ? hd::fields().by_key(key)->element : 0; }
    // Takes the number that follows "Error " in each message, in order, and passes over messages
    // without that word. Requests to go on, such as 21155, are counted too, so a step that merely
    // wants a second pick does not give an empty list.
    std::vector<int> errors() const {
        std::vector<int> out;
        for (const auto& m : messages_)
            if (const auto at = m.find("Error "); at != std::string::npos) out.push_back(std::stoi(m.substr(at + 6)));
        return out;
    }
    int view_ = 0, face_ = 0, side_a_ = 0, side_b_ = 0, edge_a_ = 0, edge_b_ = 0, edge_ab_ = 0;
};

// An edge alone leaves two faces to choose from, and A1TMU3 decides by their classes. Two faces of
// class 10, or two of class 30, give the first; of a 10 and a 30 the 30 wins on either side, so
// (10, 30) gives f2. The pairs with a 20 give no face and error 21156.
TEST_F(SolidPicks, TheClassesOfAnEdgesFacesChooseOne) {
    const struct {
        int c1, c2;
        bool first, second;
    } cases[] = {{10, 10, true, false}, {30, 10, true, false}, {30, 30, true, false},
                 {10, 30, false, true}, {20, 20, false, false}, {10, 20, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c1 << " " << c.c2);
        messages_.clear();
        // Without this the face chosen in an earlier case would still be there when a refused case
        // such as (20, 20) expects 0.
        hd::fields().by_key("FSURENDU")->values.clear();
        const int f1 = topology(hm::kFaceForm, c.c1), f2 = topology(hm::kFaceForm, c.c2);
        const int edge = topology(hm::kEdgeForm, 0, f1, f2);
        select_element("DRAW_EL1", drawn({edge})[0]);
        EXPECT_EQ(run("A1TMU3"), 0);
        EXPECT_EQ(selected("FSURENDU"), c.first ? f1 : c.second ? f2 : 0);
        EXPECT_EQ(errors(), (c.first || c.second ? std::vector<int>{} : std::vector<int>{21156}));
    }
}

TEST_F(SolidPicks, AFacePickedOrDrawnIsTheFace) {
    select_element("DRAW_EL1", face_);
    EXPECT_EQ(run("A1TMU3"), 0);
    EXPECT_EQ(selected("FSURENDU"), face_);
    // The drawn line comes from another face than the direct pick before it, so a result left over
    // from the first run could not pass for the second.
    select_element("DRAW_EL1", drawn({side_a_})[0]);
    EXPECT_EQ(run("A1TMU3"), 0);
    EXPECT_EQ(selected("FSURENDU"), side_a_);
    EXPECT_TRUE(errors().empty());
}

// Unlike A1TMU3, the first step does not choose by class, though both faces have class 30: it
// keeps the edge and asks for more with 21155. The second step intersects (face_, side_a_) with
// (face_, side_b_), takes face_ and empties the kept edge.
TEST_F(SolidPicks, TwoEdgesOfOneFaceGiveThatFace) {
    const auto d = drawn({edge_a_, edge_b_});
    select_element("DRAW_EL1", d[0]);
    EXPECT_EQ(run("A1TMU1"), 0);
    // What is kept is the 3D edge, not the drawn line that was picked.
    EXPECT_EQ(selected("FEDG_EL1"), edge_a_);
    EXPECT_EQ(errors(), std::vector<int>{21155});
    messages_.clear();
    select_element("DRAW_EL2", d[1]);
    EXPECT_EQ(run("A1TMU2"), 0);
    EXPECT_EQ(selected("FSURENDU"), face_);
    EXPECT_FALSE(has("FEDG_EL1"));
    EXPECT_TRUE(errors().empty());
}

// The second pick has to single out one face of the kept edge, which lies between face_ and
// side_a_. Picking edge_a_ again shares both faces and is as useless as sharing none. A drawn
// element without a source gets the same 21156 here, whereas the first step reports it as 21157.
TEST_F(SolidPicks, TheSecondPickDecidesAgainstTheKeptEdge) {
    const int far = topology(hm::kFaceForm, 30);
    const int far_edge = topology(hm::kEdgeForm, 0, far, side_b_);
    const struct {
        const char* name;
        int second;  // what the second drawn element is made from
        int face;    // 0: refused
    } cases[] = {
        {"a bordering face", side_a_, side_a_},
        {"a face that does not border it", far, 0},
        {"an edge sharing a face", edge_b_, face_},
        {"an edge sharing both faces", edge_a_, 0},
        {"an edge sharing none", far_edge, 0},
        {"a drawn element of nothing", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        hd::fields().by_key("FSURENDU")->values.clear();
        const auto d = drawn({edge_a_, c.second});
        // The kept edge is put in by hand, so A1TMU2 is tested apart from A1TMU1, and it has to be
        // renewed for each case because an accepted pick empties it.
        select_element("FEDG_EL1", edge_a_);
        select_element("DRAW_EL2", d[1]);
        EXPECT_EQ(run("A1TMU2"), 0);
        EXPECT_EQ(selected("FSURENDU"), c.face);
        // A refused pick keeps the edge for another try.
        EXPECT_EQ(selected("FEDG_EL1"), c.face ? 0 : edge_a_);
        EXPECT_EQ(errors(), (c.face ? std::vector<int>{} : std::vector<int>{21156}));
    }
}

// A1TMU1 passes a face on by writing the 3D face into DRAW_EL2, where the second step looks for
// its pick. The two failures stay distinct: 21157 for a line with no source, 20167 for a source of
// an unsuitable kind, here a point.
TEST_F(SolidPicks, AFirstPickOfAFaceIsHandedOnAndNothingIsToldApart) {
    const int point = element(hm::kind::kPoint);
    const auto d = drawn({face_, 0, point});
    const struct {
        int pick, handed, error;
    } cases[] = {{d[0], face_, 0}, {d[1], 0, 21157}, {d[2], 0, 20167}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pick);
        messages_.clear();
        hd::fields().by_key("DRAW_EL2")->values.clear();
        select_element("DRAW_EL1", c.pick);
        EXPECT_EQ(run("A1TMU1"), 0);
        EXPECT_EQ(selected("DRAW_EL2"), c.handed);
        EXPECT_EQ(errors(), (c.error ? std::vector<int>{c.error} : std::vector<int>{}));
    }
    // With no edge kept the second pick is the face.
    select_element("DRAW_EL2", face_);
    // FEDG_EL1 was never filled in this test, since neither the face nor the failed picks left an
    // edge there.
    EXPECT_EQ(run("A1TMU2"), 0);
    EXPECT_EQ(selected("FSURENDU"), face_);
}

// A1TMS1 accepts a solid as it is and looks up a face's solid through GIRPTH, whose answers are
// declared here for each face.
TEST_F(SolidPicks, TheSolidBehindAPick) {
    const int solid = element(5), other = element(6);
    // The face's path: the solid, then a second word the step falls back on.
    host::kernel::Answer path;
    path.ints = {solid, 0, 0};
    host::kernel::declare("GIRPTH", host::kernel::key_of({face_}), path);
    host::kernel::Answer unplaced;
    // A first word of -1 means the face has no solid there, and the step then takes the second
    // word. Using a different element in that place shows which of the two words was read.
    unplaced.ints = {-1, other, 0};
    host::kernel::declare("GIRPTH", host::kernel::key_of({side_a_}), unplaced);
    const auto d = drawn({face_, side_a_, other, element(hm::kind::kPoint), 0});
    const struct {
        const char* name;
        int pick, solid, error;
    } cases[] = {
        {"a solid itself", solid, solid, 0},        {"made from a face", d[0], solid, 0},
        {"a face of no solid", d[1], other, 0},     {"made from a solid", d[2], other, 0},
        {"made from a point", d[3], 0, 20167},      {"made from nothing", d[4], 0, 21157},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        hd::fields().by_key("ELTRENDU")->values.clear();
        select_element("DRAW_ELT", c.pick);
        EXPECT_EQ(run("A1TMS1"), 0);
        EXPECT_EQ(selected("ELTRENDU"), c.solid);
        EXPECT_EQ(errors(), (c.error ? std::vector<int>{c.error} : std::vector<int>{}));
    }
}

// A1TML2 reads the same kind of path but does not fall back on the second word: {-1, solid, 0}
// gives no element although solid stands in it. It also reports a point as 21157, where A1TMS1
// says 20167.
TEST_F(SolidPicks, TheElementBehindADrawnElement) {
    const int solid = element(63);
    host::kernel::Answer path;
    path.ints = {solid, 0, 0};
    host::kernel::declare("GIRPTH", host::kernel::key_of({face_}), path);
    host::kernel::Answer none;
    none.ints = {-1, solid, 0};
    host::kernel::declare("GIRPTH", host::kernel::key_of({side_a_}), none);
    const auto d = drawn({face_, side_a_, solid, element(hm::kind::kPoint)});
    const struct {
        int pick, result;
    } cases[] = {{d[0], solid}, {d[1], 0}, {d[2], solid}, {d[3], 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pick);
        messages_.clear();
        hd::fields().by_key("ELTRENDU")->values.clear();
        select_element("DRAW_ELT", c.pick);
        EXPECT_EQ(run("A1TML2"), 0);
        EXPECT_EQ(selected("ELTRENDU"), c.result);
        EXPECT_EQ(errors(), (c.result ? std::vector<int>{} : std::vector<int>{21157}));
    }
}

// A1TMI1 puts a single primitive into DRAW_EL2. An edge is resolved through the components of its
// two faces: p1 and p2 are both offered in PRIM_AM1 and PRIM_AM2 with 21155, p1 on both sides
// counts once, and a face without components leaves the decision to the other one.
TEST_F(SolidPicks, ThePrimitiveOfADrawnElementOrTwoToChooseFrom) {
    const int p1 = topology(hm::kPrimitiveForm), p2 = topology(hm::kPrimitiveForm);
    const int of_p1 = topology(hm::kFaceForm, 0, 0, 0, {p1}), of_p2 = topology(hm::kFaceForm, 0, 0, 0, {p2});
    const int bare = topology(hm::kFaceForm, 0);
    const int both = topology(hm::kEdgeForm, 0, of_p1, of_p2);
    const int same = topology(hm::kEdgeForm, 0, of_p1, of_p1);
    const int one_side = topology(hm::kEdgeForm, 0, bare, of_p2);
    const auto d = drawn({p1, of_p2, both, same, one_side, bare, 0});
    const struct {
        const char* name;
        int pick, primitive, am1, am2, error;
    } cases[] = {
        {"a primitive", d[0], p1, 0, 0, 0},
        {"an object of components", d[1], p2, 0, 0, 0},
        {"two operands of two primitives", d[2], 0, p1, p2, 21155},
        {"two operands of one primitive", d[3], p1, 0, 0, 0},
        {"one operand with components", d[4], p2, 0, 0, 0},
        {"an object without components", d[5], 0, 0, 0, 20167},
        {"nothing", d[6], 0, 0, 0, 21157},
        {"a solid element itself", p2, p2, 0, 0, 0},
    };
    // Lists that earlier cases of the process hold are not this one's.
    const auto lists_in_use = [] {
        std::vector<int> held;
        int size = 0, count = 0, ier = 0;
        // A handle counts as held when gusinf returns 0 for it; only handles 1 to 63 are probed,
        // so a list beyond them would go unnoticed.
        for (int h = 1; h < 64; ++h)
            if (gusinf(&h, &size, &count, &ier) == 0) held.push_back(h);
        guerjo();
        return held;
    };
    const std::vector<int> held_before = lists_in_use();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        // All three outputs are emptied because a case fills either DRAW_EL2 or the PRIM_AM pair,
        // and the expected zeros cover the ones it must leave alone.
        for (const char* k : {"DRAW_EL2", "PRIM_AM1", "PRIM_AM2"}) hd::fields().by_key(k)->values.clear();
        select_element("DRAW_EL1", c.pick);
        EXPECT_EQ(run("A1TMI1"), 0);
        EXPECT_EQ(selected("DRAW_EL2"), c.primitive);
        EXPECT_EQ(selected("PRIM_AM1"), c.am1);
        EXPECT_EQ(selected("PRIM_AM2"), c.am2);
        EXPECT_EQ(errors(), (c.error ? std::vector<int>{c.error} : std::vector<int>{}));
    }
    // Every component list taken was given back.
    EXPECT_EQ(lists_in_use(), held_before);
}

// A1TMI2 accepts the choices when exactly one of them is a candidate of the pick. For the edge
// between of_p1 and of_p2, (p1, p3) gives p1, while (p1, p2) settles nothing and (p3, p3) matches
// nothing, so both are refused with 21156. With PRIM_AM2 empty there is no choice to weigh, and
// the pick in DRAW_EL2 is taken unchanged.
TEST_F(SolidPicks, TheUsersChoiceSettlesThePrimitive) {
    const int p1 = topology(hm::kPrimitiveForm), p2 = topology(hm::kPrimitiveForm), p3 = topology(hm::kPrimitiveForm);
    const int of_p1 = topology(hm::kFaceForm, 0, 0, 0, {p1}), of_p2 = topology(hm::kFaceForm, 0, 0, 0, {p2});
    const int both = topology(hm::kEdgeForm, 0, of_p1, of_p2);
    const auto d = drawn({both, of_p1});
    const struct {
        const char* name;
        int pick, choice1, choice2, taken;
    } cases[] = {
        {"the first of two", d[0], p1, p3, p1},
        {"the second of two", d[0], p3, p2, p2},
        {"both of two", d[0], p1, p2, 0},
        {"neither of two", d[0], p3, p3, 0},
        {"the one candidate", d[1], p3, p1, p1},
        {"not the one candidate", d[1], p2, p3, 0},
        {"no second choice", d[0], p3, 0, d[0]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        for (const char* k : {"PRMRENDU", "PRIM_AM1", "PRIM_AM2"}) hd::fields().by_key(k)->values.clear();
        select_element("DRAW_EL2", c.pick);
        // A choice of 0 leaves its field empty, which is how the last case reaches the step
        // without a second choice.
        if (c.choice1) select_element("PRIM_AM1", c.choice1);
        if (c.choice2) select_element("PRIM_AM2", c.choice2);
        EXPECT_EQ(run("A1TMI2"), 0);
        EXPECT_EQ(selected("PRMRENDU"), c.taken);
        // A settled choice is not asked again; a refused one stays for another try.
        const bool reset = c.taken != 0 && c.choice2 != 0;
        EXPECT_EQ(selected("PRIM_AM2"), reset ? 0 : c.choice2);
        EXPECT_EQ(errors(), (c.taken ? std::vector<int>{} : std::vector<int>{21156}));
    }
}

// A1TME1 takes an edge picked directly or through its line, but does not go from a face to one of
// its edges: a face is refused with 20167 just like a point.
TEST_F(SolidPicks, TheEdgeBehindADrawnElement) {
    const auto d = drawn({edge_a_, face_, element(hm::kind::kPoint), 0});
    const struct {
        int pick, edge, error;
    } cases[] = {{d[0], edge_a_, 0}, {edge_b_, edge_b_, 0}, {d[1], 0, 20167}, {d[2], 0, 20167}, {d[3], 0, 21157}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pick);
        messages_.clear();
        hd::fields().by_key("EDGRENDU")->values.clear();
        select_element("DRAW_ELT", c.pick);
        EXPECT_EQ(run("A1TME1"), 0);
        EXPECT_EQ(selected("EDGRENDU"), c.edge);
        EXPECT_EQ(errors(), (c.error ? std::vector<int>{c.error} : std::vector<int>{}));
    }
}

// A failing host call ends the step with its error reported and nothing selected.
TEST_F(SolidPicks, AFailingHostCallEndsTheStep) {
    // Two different primitives make A1TMI1 go all the way to offering a choice, so its reading of
    // component lists and its writing of both candidates come within reach of the failures.
    const int p1 = topology(hm::kPrimitiveForm), p2 = topology(hm::kPrimitiveForm);
    const int both = topology(hm::kEdgeForm, 0, topology(hm::kFaceForm, 0, 0, 0, {p1}), topology(hm::kFaceForm, 0, 0, 0, {p2}));
    const auto d = drawn({edge_a_, edge_b_, both});
    const struct {
        const char* step;
        std::initializer_list<const char*> routines;
        const char* result;
        std::function<void()> picks;
    } cases[] = {
        {"A1TMU3", {"GMISEL", "GIRTPS", "A10LSS", "GIRFST", "GIREFS", "A1IICL", "GMOSEL"}, "FSURENDU",
         [&] { select_element("DRAW_EL1", d[0]); }},
        {"A1TMU2", {"GMISEL", "GMIQVA", "GIREFS", "GIRTPS", "A10LSS", "GIRFST", "GMOSEL", "GMORAZ"}, "FSURENDU",
         [&] {
             // A1TMU2 compares two edges only if one is already kept; without this selection it
             // would take the simpler path of a lone second pick.
             select_element("FEDG_EL1", edge_a_);
             select_element("DRAW_EL2", d[1]);
         }},
        {"A1TMI1", {"GMISEL", "GIRTPS", "A10LSS", "GIRFST", "GIREFS", "GIRCPR", "GUSINF", "GUSREA", "GMOSEL"},
         "PRIM_AM2", [&] { select_element("DRAW_EL1", d[2]); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        viewtest::sweep(
            c.routines,
            [&] {
                messages_.clear();
                // A run may have written its result before the call that failed, so the fields are
                // emptied before the picks are made again; otherwise the check for an empty result
                // could see an older one.
                for (const char* k : {"FSURENDU", "PRIM_AM1", "PRIM_AM2", "FEDG_EL1"}) hd::fields().by_key(k)->values.clear();
                c.picks();
            },
            [&](int*) { return run(c.step); },
            [&](int r, int, const char* routine) {
                EXPECT_EQ(r, 0);
                // One failure must give one report: the step itself returns 0, and the failure
                // shows only as the single error 9708.
                EXPECT_EQ(errors(), std::vector<int>{9708});
                // The last call of the step is the one that writes; before it nothing is written.
                if (std::string(routine) != "GMORAZ" && std::string(routine) != "GMOSEL") {
                    EXPECT_FALSE(has(c.result));
                }
            });
    }
}

// The steps in the picking sub-dialogues the program runs them in, with only the variables the
// program declares there: the kept edge and the two primitives to choose from among them.
class PickingSegments : public SolidPicks {
protected:
    // Replaces the base set-up rather than extending it: no field names are passed to start, so
    // the fields have to come from the registered program. edge_ab_ is not built here and stays 0.
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n", {});
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("VIEWGEN", &ier), 0) << ier;
        view_ = views().at(0);
        face_ = topology(hm::kFaceForm, 30);
        side_a_ = topology(hm::kFaceForm, 30);
        side_b_ = topology(hm::kFaceForm, 30);
        edge_a_ = topology(hm::kEdgeForm, 0, face_, side_a_);
        edge_b_ = topology(hm::kEdgeForm, 0, face_, side_b_);
    }
    // Opens segment 0 before the named one, and requires the name to resolve to a number above 0.
    // A failed assertion leaves only this helper, so the calling test would carry on without the
    // segment open.
    static void enter(const char* segment) {
        const hd::Program* p = hd::program("VIEWGEN");
        ASSERT_NE(p, nullptr);
        hd::open_segment(*p, 0);
        ASSERT_GT(p->segment_named(segment), 0) << segment;
        hd::open_segment(*p, p->segment_named(segment));
    }
};

TEST_F(PickingSegments, TwoEdgesOfOneFaceGiveThatFace) {
    enter("A1I0MF");
    const auto d = drawn({edge_a_, edge_b_});
    select_element("DRAW_EL1", d[0]);
    EXPECT_EQ(run("A1TMU1"), 0);
    EXPECT_EQ(errors(), std::vector<int>{21155});
    // The request 21155 from the first step would otherwise still be found by errors() after the
    // second.
    messages_.clear();
    select_element("DRAW_EL2", d[1]);
    EXPECT_EQ(run("A1TMU2"), 0);
    EXPECT_EQ(selected("FSURENDU"), face_);
    // The message is streamed only when the check fails, and then messages_ has at least one
    // entry, so front() is not evaluated on an empty list.
    EXPECT_TRUE(errors().empty()) << messages_.front();
}

// Runs both primitive steps in one segment, so the candidates A1TMI1 writes are the very fields
// A1TMI2 reads.
TEST_F(PickingSegments, TheUsersChoiceSettlesThePrimitive) {
    enter("A1I0MI");
    const int p1 = topology(hm::kPrimitiveForm), p2 = topology(hm::kPrimitiveForm), p3 = topology(hm::kPrimitiveForm);
    const int both = topology(hm::kEdgeForm, 0, topology(hm::kFaceForm, 0, 0, 0, {p1}),
                              topology(hm::kFaceForm, 0, 0, 0, {p2}));
    const auto d = drawn({both});
    select_element("DRAW_EL1", d[0]);
    EXPECT_EQ(run("A1TMI1"), 0);
    EXPECT_EQ(errors(), std::vector<int>{21155});
    EXPECT_EQ(selected("PRIM_AM1"), p1);
    EXPECT_EQ(selected("PRIM_AM2"), p2);
    messages_.clear();
    // The second candidate kept, the first choice given up for another primitive.
    select_element("DRAW_EL2", d[0]);
    // Only the first candidate is overwritten; PRIM_AM2 still holds p2 from A1TMI1. The choices
    // are then (p3, p2), of which only p2 belongs to the edge, so p2 is taken.
    select_element("PRIM_AM1", p3);
    EXPECT_EQ(run("A1TMI2"), 0);
    EXPECT_EQ(selected("PRMRENDU"), p2);
    EXPECT_TRUE(errors().empty()) << messages_.front();
}

}  // namespace
