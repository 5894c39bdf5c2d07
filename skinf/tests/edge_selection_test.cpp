// The EDGE fillet's selections over the box: the element to fillet found from what was picked,
// and the designations keeping the first pick point.
#include <functional>

#include "host/kernel/declared.h"
#include "edge_fillet_fixture.h"

namespace {

using namespace skinf::area;
using host::kernel::Answer;
using host::kernel::key_of;

// Fixture for picking the element of an EDGE fillet. Its helpers declare what the kernel routines
// answer for a given key, or build further skins and faces in the same model as the box, so that a
// test decides which skins a picked element belongs to. The step functions then run on those
// answers, and the result is read back from the selection and settings words.
class SkinfEdgeSelection : public SkinfEdgeStepTest {
  protected:
    // The answer holds for this routine with exactly this key, so a test has to declare each key
    // the step will ask for, with the elements in the same order.
    static void answer(const char* routine, std::initializer_list<int> key, std::vector<std::int32_t> ints) {
        Answer a;
        a.ints = std::move(ints);
        host::kernel::declare(routine, key_of(key), a);
    }
    // Declares the list of elements linked to one element, read by rank from 1 and closed by a 0.
    // With two linked faces a and b, ranks 1 and 2 answer a and b, and rank 3 answers 0. Without
    // that last answer the list would have no declared end.
    static void links(int element, std::vector<int> linked) {
        for (std::size_t k = 0; k < linked.size(); ++k) answer("GISLNK", {element, int(k) + 1}, {linked[k]});
        answer("GISLNK", {element, int(linked.size()) + 1}, {0});
    }
    // Makes the routine create one point at (50, 0, 0), which the step can then store as the pick
    // point.
    void made_point(const char* routine, std::initializer_list<int> key) {
        Answer a;
        a.creates.push_back({1, 1, skinf_test::point_ints(50, 0, 0)});
        a.reals = {0, 0, 1};  // a direction, where the routine gives one
        host::kernel::declare(routine, key_of(key), a);
    }
    // A second skin of one box side.
    int other_skin() { return skin_of(box_.faces[0]); }
    // Builds a new skin from the single given face. The face keeps the skins it already had, which
    // is how a face comes to lie on two of them. EXPECT is used because ASSERT cannot return from
    // a function that has a value.
    int skin_of(int face) {
        const int faces[] = {face}, senses[] = {1};
        int s = 0;
        EXPECT_EQ(host::model::make_skin(model(), faces, senses, false, &s), 0);
        return s;
    }
    // A face of no skin: side 3 again, on its basis and boundary.
    int loose_face() {
        // Each call makes a separate face element on the same basis and boundary, so two calls
        // give two faces that can be put in different skins.
        int basis = 0, f = 0;
        std::vector<int> boundary;
        EXPECT_TRUE(host::model::face_parts(model(), box_.faces[2], basis, boundary));
        EXPECT_EQ(host::model::make_face(model(), basis, boundary, &f), 0);
        return f;
    }
};

TEST_F(SkinfEdgeSelection, ElementToFilletIsFoundFromThePick) {
    // The returned skin is not needed: what matters is that side 1 now lies on two skins, which
    // makes picking that face ambiguous.
    other_skin();
    // The bottom of side 1 has sides 1 and 2 of the box on it, and side 1 is also the other
    // skin's face; the top of side 2 has a face of each skin once.
    const int inner = box_.bottoms[0], free_edge = box_.tops[1];
    // The skins of a face are the store's: a face of none, and one of a third skin only.
    const int loose = loose_face(), apart = loose_face();
    // Puts this face in a third skin before the cases run, so the free edge below has one face of
    // that skin and one of the box.
    skin_of(apart);
    struct Case {
        const char* name;
        int picked;
        // Run inside the loop after the kernel reset, since answers declared while the table is
        // built would be lost. The captures are by reference to locals that outlive the loop.
        std::function<void()> declare;
        int elem1, how1, error;
        bool point;
    };
    const Case cases[] = {
        {"a skin itself", box_.skin, [] {}, box_.skin, 4, 0, false},
        {"a face of one skin",
         box_.faces[1],
         [&] { made_point("SKSBPL", {box_.faces[1], 0}); },
         box_.skin, 6, 0, true},
        {"a face of two skins", box_.faces[0], [] {}, 0, 0, 20038, false},
        {"a face of no skin", loose, [] {}, 0, 0, 20043, false},
        {"an inner edge picks its skin over one that only touches it",
         inner,
         [&] {
             // The edge is its own single basis edge here. Its two faces both lie on the box skin,
             // while the other skin holds only side 1, so the count is two against one and the box
             // skin wins.
             answer("GISEDG", {inner, 0}, {inner, 1, 1});
             links(inner, {box_.faces[0], box_.faces[1]});
             Answer ends;
             ends.ints = {1, 1, 0, 0};
             ends.reals = {0.0, 1.0};
             host::kernel::declare("GSLIMP", key_of({inner, 0}), ends);
             made_point("GSEIMP", {inner, 1, 0});
         },
         box_.skin, 5, 0, true},
        {"a curve along two inner edges of one skin",
         box_.tops[0],
         [&] {
             const int curve = box_.tops[0], first = box_.bottoms[0], second = box_.bottoms[1];
             answer("GISEDG", {curve, 0}, {first, 0, 1});
             // The key carries the edge found before: 0 gives the first edge, and the first edge
             // gives the second. Both edges have two faces of the box skin, so the curve as a
             // whole resolves to it.
             answer("GISEDG", {curve, first}, {second, 1, 1});
             links(first, {box_.faces[0], box_.faces[1]});
             links(second, {box_.faces[1], box_.faces[2]});
             Answer ends;
             ends.ints = {1, 1, 0, 0};
             ends.reals = {0.0, 1.0};
             host::kernel::declare("GSLIMP", key_of({curve, 0}), ends);
             made_point("GSEIMP", {curve, 1, 0});
         },
         box_.skin, 5, 0, true},
        {"a free edge between two skins",
         free_edge,
         [&] {
             answer("GISEDG", {free_edge, 0}, {free_edge, 1, 1});
             // One face from each of two skins: no skin has both sides of the edge, so no element
             // is chosen and 20043 is reported.
             links(free_edge, {apart, box_.faces[1]});
         },
         0, 0, 20043, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::kernel::reset();
        // Cleared for each case, otherwise a refused pick could show the element or point of the
        // case before.
        for (int w : {selection::kElem1, selection::kHow1, selection::kPick2}) set(kSelection, w, 0);
        set(kSettings, settings::kCommandCode, 0);
        c.declare();
        pick("BIPAR", c.picked);
        // Drops anything reported while picking, so the count below covers the step alone.
        lines_.clear();
        // The step returns true for a refused pick as well; the refusal shows in the reported line
        // and in the words left at 0.
        ASSERT_TRUE(step("SKTSVL"));
        if (c.error) {
            ASSERT_EQ(lines_.size(), 1u);
            EXPECT_NE(lines_.back().find(std::to_string(c.error)), std::string::npos) << lines_.back();
        } else {
            // The message is only evaluated when the check fails, so front() is not called on an
            // empty list.
            EXPECT_TRUE(lines_.empty()) << lines_.front();
        }
        guerjo();
        EXPECT_EQ(get(kSelection, selection::kElem1), c.elem1);
        EXPECT_EQ(get(kSelection, selection::kHow1), c.how1);
        // The command code becomes 41 only once an element is accepted; a refusal leaves the 0 set
        // above.
        EXPECT_EQ(get(kSettings, settings::kCommandCode), c.error ? 0 : 41);
        const int point = get(kSelection, selection::kPick2);
        EXPECT_EQ(point != 0, c.point);
        if (c.point) {
            // Masked, because the state may hold other bits besides the temporary one.
            EXPECT_EQ(attributes(point).state & host::model::kTemporary, host::model::kTemporary);
        }
        if (!c.error) {
            EXPECT_TRUE(host::model::highlighted(model(), c.elem1));
        }
    }
}

// Runs three designations on one selection without clearing it between them. The face sets
// element, way and point; the curve replaces the element and the way (6 becomes 5) but must leave
// the point alone; the point designation sets way 7.
TEST_F(SkinfEdgeSelection, SecondDesignationKeepsThePickPointOfTheFirst) {
    made_point("SKSBPL", {box_.faces[1], 0});
    pick("FAC1", box_.faces[1]);
    ASSERT_TRUE(step("SKTSFA"));
    const int first = get(kSelection, selection::kPick2);
    // Stops here on 0, since the later comparison with the first point would then prove nothing.
    ASSERT_NE(first, 0);
    EXPECT_EQ(get(kSelection, selection::kElem2), box_.faces[1]);
    EXPECT_EQ(get(kSelection, selection::kHow2), 6);
    pick("MONOP1", box_.uprights[1]);
    ASSERT_TRUE(step("SKTSCT"));
    EXPECT_EQ(get(kSelection, selection::kPick2), first);
    EXPECT_EQ(get(kSelection, selection::kElem2), box_.uprights[1]);
    EXPECT_EQ(get(kSelection, selection::kHow2), 5);
    // A point designation empties what the last designation showed.
    const int shown = 3;
    // Puts one entry on the stack first, so that finding it empty after the step shows it was
    // emptied.
    push_handle(stack(stacks::kRadShown), shown);
    const int p = box_.uprights[2];
    pick("PT", p);
    ASSERT_TRUE(step("SKTSPT"));
    EXPECT_EQ(get(kSelection, selection::kHow2), 7);
    EXPECT_EQ(items_of(stacks::kRadShown), 0);
}

}  // namespace
