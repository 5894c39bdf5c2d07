// A main element built from faces: the skin made by the first piece, pieces toggled into it and
// out again, the end of the build and the back steps, step by step and through the monitor.
#include <array>
#include <string>

#include "host/dialogue/fields.h"
#include "host/dialogue/monitor.h"
#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/kernel/distances.h"
#include "host/model/definition_values.h"
#include "skinf_fixture.h"

namespace {

using namespace skinf::area;
using host::kernel::Answer;

class SkinfFaceSkins : public SkinfStepTest {
  protected:
    // Declares the toggle of a piece: the skin unchanged, result 3 when the piece goes out.
    static void declare_toggle(int skin, bool out) {
        Answer a;
        a.ints = {skin, out ? 3 : 0};
        a.lists = {{}};
        host::kernel::declare("GSFMSK", "", a);
    }
    std::vector<int> faces_of(int skin) {
        std::vector<host::model::SkinFace> fs;
        EXPECT_TRUE(host::model::skin_faces(model(), skin, fs));
        std::vector<int> out;
        for (const auto& f : fs) out.push_back(f.face);
        return out;
    }
    int sel(int word) { return get(kSelection, word); }
    std::vector<int> temp() { return items(stack(stacks::kTemp)); }
    std::vector<int> shown() { return items(stack(stacks::kRadShown)); }
    std::vector<int> built() { return items(stack(stacks::kSelFaces)); }
    // The first element built of face a1 alone.
    int build_first() {
        pick("FST_FAC", s_.a1);
        EXPECT_TRUE(step("SKTSF1"));
        EXPECT_TRUE(step("SKTSF3"));
        return sel(selection::kElem1);
    }
};

TEST_F(SkinfFaceSkins, FacesPickedOneByOneBuildTheFirstElementAndTheEndLeavesTheSeparator) {
    using namespace selection;
    pick("FST_FAC", s_.a1);
    ASSERT_TRUE(step("SKTSF1"));
    const int skin = sel(kElem1);
    EXPECT_EQ(sel(kNsel), 1);
    EXPECT_EQ(sel(kHow1), 1);
    EXPECT_EQ(attributes(skin).type, host::model::kind::kSkin);
    EXPECT_EQ(faces_of(skin), std::vector<int>{s_.a1});
    EXPECT_EQ(temp(), std::vector<int>{skin});
    EXPECT_EQ(shown(), std::vector<int>{skin});
    EXPECT_TRUE(host::model::highlighted(model(), skin));
    // The same face twice: in, then out again, its highlight following it.
    declare_toggle(skin, false);
    declare_toggle(skin, true);
    for (const bool out : {false, true}) {
        SCOPED_TRACE(out);
        pick("NXT_FAC", s_.a2);
        ASSERT_TRUE(step("SKTSF2"));
        EXPECT_EQ(stack(stacks::kLastPiece), s_.a2);
        EXPECT_EQ(host::model::highlighted(model(), s_.a2), !out);
        EXPECT_TRUE(shown().empty());
    }
    ASSERT_TRUE(step("SKTSF3"));
    EXPECT_EQ(built(), std::vector<int>{-1});
    EXPECT_EQ(temp(), std::vector<int>{skin});
    EXPECT_EQ(host::pending_error(), 0);
    EXPECT_TRUE(lines_.empty()) << lines_.front();
}

TEST_F(SkinfFaceSkins, BackingOutOfTheSecondElementsFirstFaceKeepsTheFirstElement) {
    using namespace selection;
    const int first = build_first();
    pick("FST_FAC2", s_.b1);
    ASSERT_TRUE(step("SKTSF1"));
    const int second = sel(kElem2);
    EXPECT_EQ(sel(kNsel), 2);
    EXPECT_EQ(sel(kHow2), 1);
    EXPECT_EQ(sel(kType2), host::model::kind::kSkin);
    EXPECT_EQ(temp(), (std::vector<int>{first, second}));
    EXPECT_EQ(built(), std::vector<int>{-1});
    ASSERT_TRUE(step("SKNSF1"));
    EXPECT_EQ(sel(kNsel), 1);
    EXPECT_FALSE(live(second));
    EXPECT_TRUE(live(first));
    EXPECT_TRUE(live(s_.a1));
    EXPECT_TRUE(live(s_.b1));
    EXPECT_EQ(temp(), std::vector<int>{first});
    EXPECT_TRUE(built().empty());
    EXPECT_TRUE(shown().empty());
    // Backing out of the first element deletes its skin too; the model's faces stay.
    ASSERT_TRUE(step("SKNSF1"));
    EXPECT_EQ(sel(kNsel), 0);
    EXPECT_FALSE(live(first));
    EXPECT_TRUE(temp().empty());
    EXPECT_TRUE(live(s_.a1));
}

TEST_F(SkinfFaceSkins, ASurfaceGivesNewFacesThatItsBackStepDeletesAgain) {
    using namespace selection;
    pick("FST_FAC", s_.surface_b);
    ASSERT_TRUE(step("SKTSF1"));
    const int skin = sel(kElem1);
    const std::vector<int> made = faces_of(skin);
    ASSERT_EQ(made.size(), 2u);
    for (int f : made) {
        int basis = 0;
        std::vector<int> boundary;
        ASSERT_TRUE(host::model::face_parts(model(), f, basis, boundary));
        EXPECT_EQ(basis, s_.surface_b);
        EXPECT_NE(f, s_.b1);
        EXPECT_NE(f, s_.b2);
    }
    EXPECT_EQ(temp(), (std::vector<int>{made[0], made[1], skin}));
    // The next surface goes in through a piece skin of its own new face, which is erased at once.
    declare_toggle(skin, false);
    host::journal::record(true);
    pick("NXT_FAC", s_.surface_a);
    ASSERT_TRUE(step("SKTSF2"));
    ASSERT_EQ(temp().size(), 4u);
    const int face_a = temp().back();
    EXPECT_EQ(shown(), std::vector<int>{face_a});
    EXPECT_EQ(host::model::next_element(model(), skin, host::model::kind::kSkin), 0);
    EXPECT_EQ(stack(stacks::kLastPiece), s_.surface_a);
    ASSERT_TRUE(step("SKNSF2"));
    EXPECT_FALSE(live(face_a));
    EXPECT_EQ(temp(), (std::vector<int>{made[0], made[1], skin}));
    EXPECT_TRUE(live(s_.a1));
    EXPECT_TRUE(live(s_.surface_a));
    EXPECT_EQ(host::pending_error(), 0);
}

TEST_F(SkinfFaceSkins, APieceOfTheFirstElementOrASurfaceThePickMadeIsRefused) {
    using namespace selection;
    const int first = build_first();
    pick("FST_FAC2", s_.a1);
    ASSERT_TRUE(step("SKTSF1"));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_.back().find("20014"), std::string::npos) << lines_.back();
    guerjo();
    // The second element's next surface may not bear a face of the first.
    set(kSelection, kNsel, 2);
    set(kSelection, kElem2, first);
    pick("NXT_FAC2", s_.surface_a);
    ASSERT_TRUE(step("SKTSF2"));
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_NE(lines_.back().find("20014"), std::string::npos) << lines_.back();
    guerjo();
    // A surface made by the pick itself.
    const int on = 1, off = 0;
    int ier = 0, made = 0;
    ASSERT_EQ(gictmm(&on, &ier), 0);
    const std::array<double, 9> z1{0, 0, 1, 1, 0, 0, 0, 1, 0};
    ASSERT_EQ(host::model::make_planar_surface(model(), z1, &made), 0);
    ASSERT_EQ(gictmm(&off, &ier), 0);
    pick("NXT_FAC2", made);
    ASSERT_TRUE(step("SKTSF2"));
    ASSERT_EQ(lines_.size(), 3u);
    EXPECT_NE(lines_.back().find("20026"), std::string::npos) << lines_.back();
    EXPECT_FALSE(live(made));
    guerjo();
}

TEST_F(SkinfFaceSkins, AFirstPieceThatFailsLeavesNoUnlistedSkin) {
    for (const char* routine : {"GIITNS", "GUSPUS"}) {
        SCOPED_TRACE(routine);
        pick("FST_FAC", s_.a1);
        host::journal::fail(routine, 9);
        ASSERT_TRUE(step("SKTSF1"));
        // The skin, not yet listed for the clean-up, went with the failure.
        EXPECT_EQ(host::model::next_element(model(), s_.skin_b, host::model::kind::kSkin), 0);
        EXPECT_TRUE(temp().empty());
        guerjo();
    }
}

// A surface element of type 36 as next piece, whose skin the engine makes and then fails on.
TEST_F(SkinfFaceSkins, ANextPieceWhoseSkinFailsLeavesNoPieceSkin) {
    using namespace host::model;
    build_first();
    int element = 0;
    ASSERT_EQ(add_element(model(), 36, 1, std::vector<Word>(2), &element), 0);
    Answer path, pieces, candidate;
    path.ints = {0, 79, 0};
    host::kernel::declare("GIRPTH", host::kernel::key_of({element}), path);
    pieces.lists = {{700}};
    host::kernel::declare("GIRKRS", host::kernel::key_of({element}), pieces);
    candidate.creates = {{kind::kSkin, 1, {1, 0, s_.a2, 1}}};
    host::kernel::declare("GCWVSF", host::kernel::key_of({79, 700}), candidate);
    pick("NXT_FAC", element);
    // The flag of the engine's skin, after it was made.
    host::journal::fail("GIITNS", 9);
    ASSERT_TRUE(step("SKTSF2"));
    EXPECT_EQ(next_element(model(), sel(selection::kElem1), kind::kSkin), 0);
    guerjo();
}

TEST_F(SkinfFaceSkins, AFailingCallOfTheEndStepRecordsItsGroup) {
    pick("FST_FAC", s_.a1);
    ASSERT_TRUE(step("SKTSF1"));
    struct Case {
        const char* routine;
        int nth, group;
    };
    // The fourth area read is the first of the set-up; the list for the skins made later is its
    // last call.
    for (const Case c : {Case{"GIAREA", 1, 1}, Case{"GIAREA", 4, 2}, Case{"GUSINI", 1, 2}, Case{"SKGVPF", 1, 1},
                         Case{"SKGAMB", 1, 1}}) {
        SCOPED_TRACE(std::string(c.routine) + " " + std::to_string(c.nth));
        const int routine_group = c.group;
        host::journal::fail(c.routine, 9, c.nth);
        ASSERT_TRUE(step("SKTSF3"));
        ASSERT_FALSE(host::error_trace().empty());
        EXPECT_EQ(host::error_trace().back().code, 10000 * routine_group + 9);
        EXPECT_EQ(host::error_trace().back().text, "SKTSF3;");
        guerjo();
    }
}



// Through the monitor: the first skin built from faces, the second picked; the skin built is gone
// with the command, the model's faces stay.
class SkinfFaceSkinRoad : public SkinfModuleTest {};

TEST_F(SkinfFaceSkinRoad, ASkinBuiltFromFacesServesAsFirstElementAndGoesWithTheCommand) {
    Answer vector, toggle;
    vector.creates = {{host::model::kind::kLine, 1, std::vector<std::int32_t>(12, 0)}};
    host::kernel::declare("SKSBVC", "", vector);
    toggle.ints = {0, 0};
    toggle.lists = {{}};
    host::kernel::declare("GSFMSK", "", toggle);
    const std::string start = "menu FILLET\nmenu SKINSKIN\nmenu TRIM ALL\npick FST_FAC " + std::to_string(s_.a1) + "\n";
    struct Case {
        const char* name;
        std::string rest;
        int vectors;  // side vectors asked
    };
    const Case cases[] = {
        {"built, next face, second skin",
         "pick NXT_FAC " + std::to_string(s_.a2) + "\nchoose END_FAC\npick SKIN2 " + std::to_string(s_.skin_b) + "\n",
         2},
        {"backed out of, then a skin picked", "back\npick SKIN1 " + std::to_string(s_.skin_a) + "\n", 1},
        // The side vector taken away by the back step stays listed, deleted, until the command ends.
        {"ended, backed out of and ended again",
         "choose END_FAC\nback\nchoose END_FAC\npick SKIN2 " + std::to_string(s_.skin_b) + "\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::journal::reset();
        host::journal::record(true);
        EXPECT_TRUE(play(start + c.rest)) << message_;
        EXPECT_EQ(host::journal::count("GCWSKI"), 1);
        EXPECT_EQ(host::journal::count("SKSBVC"), c.vectors);
        EXPECT_TRUE(lines_.empty()) << lines_.front();
        EXPECT_TRUE(host::error_trace().empty()) << host::error_trace().front().text;
        // Only the scene's skins stand; its faces and the side vectors' absence as before.
        EXPECT_EQ(host::model::next_element(model(), s_.skin_b, host::model::kind::kSkin), 0);
        for (int f : {s_.a1, s_.a2, s_.b1, s_.b2}) EXPECT_TRUE(live(f));
        EXPECT_EQ(host::model::next_element(model(), s_.curve, host::model::kind::kLine), 0);
    }
}


// The skin of one selected face: its single candidate, the command's surface standards on its
// surface, and a face selected twice.
class SkinfFaceSkinOfFace : public SkinfStepTest {
  protected:
    void SetUp() override {
        SkinfStepTest::SetUp();
        using namespace host::model;
        const std::array<double, 9> z5{0, 0, 5, 1, 0, 0, 0, 1, 0};
        ASSERT_EQ(make_planar_surface(model(), z5, &support_), 0);
        ASSERT_EQ(make_face(model(), support_, std::vector<int>{}, &face_), 0);
        Answer path, pieces, candidate, curves;
        path.ints = {0, 77, 0};
        host::kernel::declare("GIRPTH", host::kernel::key_of({s_.a1}), path);
        pieces.lists = {{500}};
        host::kernel::declare("GIRKRS", host::kernel::key_of({s_.a1}), pieces);
        candidate.creates = {{kind::kSkin, 1, {1, 0, face_, 1}}};
        host::kernel::declare("GCWVSF", host::kernel::key_of({77, 500}), candidate);
        curves.lists = {{}};
        host::kernel::declare("SKGCAS", "", curves);
        // Colour 4, layer 9, shown.
        set(skinf::area::kStacks, stacks::kColStand, 4);
        set(skinf::area::kStacks, stacks::kLayStand, 9);
        set(skinf::area::kStacks, stacks::kShoStand, 1);
    }
    int support_ = 0, face_ = 0;
    const host::Bound<int(skinf_test::I, int*, int*)> skgfsu{"SKINF", "SKGFSU"};
};

TEST_F(SkinfFaceSkinOfFace, TheOnlyCandidateIsTheSkinWithTheStandardsOnItsSurface) {
    int skin = 0, ier = 0;
    ASSERT_EQ(skgfsu(&s_.a1, &skin, &ier), 0) << ier;
    EXPECT_EQ(attributes(skin).type, host::model::kind::kSkin);
    EXPECT_EQ(host::journal::count("GMISEW"), 0);  // one piece: no pick asked
    EXPECT_EQ(attributes(support_).colour, 4);
    EXPECT_EQ(attributes(support_).layer, 9);
    EXPECT_TRUE(shown(support_));
    EXPECT_EQ(items(stack(stacks::kSelFaces)), std::vector<int>{s_.a1});
    EXPECT_EQ(items(stack(stacks::kTemp)), (std::vector<int>{support_, face_}));
    EXPECT_EQ(items(stack(stacks::kRadShown)), (std::vector<int>{support_, face_}));
    EXPECT_EQ(host::pending_error(), 0);
    // The same face again: refused, and not taken twice.
    int again = 0;
    EXPECT_EQ(skgfsu(&s_.a1, &again, &ier), 1);
    EXPECT_EQ(ier, 20014);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_.front().find("20014"), std::string::npos) << lines_.front();
    EXPECT_EQ(items(stack(stacks::kSelFaces)), std::vector<int>{s_.a1});
    guerjo();
}

// Face a2 has two candidate pieces, told apart by one pick; a failure on the way leaves none of
// the candidate skins in the model.
TEST_F(SkinfFaceSkinOfFace, AFailureAmongTheCandidatesLeavesNoneOfThem) {
    using namespace host::model;
    Answer path, pieces, first, second, crossings;
    path.ints = {0, 78, 0};
    host::kernel::declare("GIRPTH", host::kernel::key_of({s_.a2}), path);
    pieces.lists = {{600, 601}};
    host::kernel::declare("GIRKRS", host::kernel::key_of({s_.a2}), pieces);
    first.creates = {{kind::kSkin, 1, {1, 0, face_, 1}}};
    host::kernel::declare("GCWVSF", host::kernel::key_of({78, 600}), first);
    second.creates = {{kind::kSkin, 1, {1, 0, face_, 1}}};
    host::kernel::declare("GCWVSF", host::kernel::key_of({78, 601}), second);
    crossings.lists = {{}};
    host::kernel::declare("GSOPOB", "", crossings);
    for (const char* routine : {"GCWVSF", "GSOPOB"}) {
        SCOPED_TRACE(routine);
        const int h = stack(stacks::kSelFaces);
        int ier = 0;
        ASSERT_EQ(gusemp(&h, &ier), 0);
        pick("FST_FAC", s_.a2);
        host::dialogue::fields().by_key("FST_FAC")->second = 1;
        // The second candidate's creation or crossing fails.
        host::journal::fail(routine, 9, 2);
        int skin = 0;
        EXPECT_EQ(skgfsu(&s_.a2, &skin, &ier), 1);
        EXPECT_EQ(ier, 9);
        EXPECT_EQ(next_element(model(), s_.skin_b, kind::kSkin), 0);
        guerjo();
    }
}

// A point on an element: the projection of the user's pick, a point of a face, or the middle of a
// curve between its limits.
class SkinfFacePoint : public SkinfStepTest {
  protected:
    int point_on(int element, int pick_flag) {
        int point = -1, ier = -1;
        EXPECT_EQ(skgfsp(&element, &pick_flag, &point, &ier), 0) << ier;
        return point;
    }
    std::vector<int> made_since(int after) {
        std::vector<int> out;
        for (int e = host::model::next_element(model(), after, 0); e; e = host::model::next_element(model(), e, 0))
            out.push_back(e);
        return out;
    }
    const host::Bound<int(skinf_test::I, skinf_test::I, int*, int*)> skgfsp{"SKINF", "SKGFSP"};
};

TEST_F(SkinfFacePoint, TheMiddleOfACurveIsEvaluatedOnItsMiddleSegment) {
    // Two segments: (0, 0, 0) to (2, 0, 0), then on to (2, 4, 0).
    const int model_slot = 1, two = 2;
    int pieces[2] = {}, curve = 0, ier = 0;
    const double p0[3] = {0, 0, 0}, p1[3] = {2, 0, 0}, p2[3] = {2, 4, 0};
    ASSERT_EQ(host::model::make_line(model(), p0, 1, p1, 1, &pieces[0]), 0);
    ASSERT_EQ(host::model::make_line(model(), p1, 1, p2, 1, &pieces[1]), 0);
    ASSERT_EQ(gcwccv(&model_slot, &two, pieces, &curve, &ier), 0);
    struct Case {
        int segments[2];
        double t[2];
        const char* evaluated;  // segment and parameter
        std::array<double, 3> at;
    };
    for (const Case c : {Case{{1, 2}, {0.25, 0.75}, "2 0", {2, 0, 0}}, Case{{1, 1}, {0.2, 0.6}, "1 0.4", {0.8, 0, 0}}}) {
        SCOPED_TRACE(c.evaluated);
        host::kernel::reset();
        host::journal::reset();
        host::journal::record(true);
        Answer limits;
        limits.ints = {c.segments[0], c.segments[1], 0, 0};
        limits.reals = {c.t[0], c.t[1]};
        host::kernel::declare("GSLIMP", host::kernel::key_of({curve, 0}), limits);
        const int point = point_on(curve, 0);
        EXPECT_EQ(attributes(point).type, host::model::kind::kPoint);
        const auto at = host::kernel::segment_of(model(), point);
        ASSERT_TRUE(at);
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(at->a[k], c.at[k], 1e-12) << k;
        std::string key;
        for (const auto& call : host::journal::calls())
            if (call.routine == "GSEIMP" && key.empty()) key = call.key;
        EXPECT_EQ(key, c.evaluated);
    }
}

TEST_F(SkinfFacePoint, APickIsProjectedOntoTheFacesSurfaceAndOnlyThePointStays) {
    Answer projection;
    projection.creates = {{host::model::kind::kPoint, 1, skinf_test::point_ints(1, 1, 0)},
                          {host::model::kind::kPoint, 1, skinf_test::point_ints(1, 1, 4)}};
    projection.reals = {4.0};
    host::kernel::declare("GSOIPP", "", projection);
    // No position picked: no point, and no failure.
    pick("FST_FAC", s_.a1);
    EXPECT_EQ(point_on(s_.a1, 1), 0);
    host::dialogue::fields().by_key("FST_FAC")->second = 1;
    const int last = host::model::next_element(model(), s_.skin_b, 0);
    EXPECT_EQ(last, 0);
    const int point = point_on(s_.a1, 1);
    EXPECT_EQ(made_since(s_.skin_b), std::vector<int>{point});
    EXPECT_EQ(host::pending_error(), 0);
}

TEST_F(SkinfFacePoint, AFailingPickProjectionLeavesNoPoint) {
    struct Case {
        const char* name;
        int projection_code;
        int erase_fault;  // the erasure that fails (the second is the pick's), 0: none
        std::size_t left;
    };
    const Case cases[] = {
        {"the projection fails with its points made", 9, 0, 0},
        {"the pick cannot be erased", 0, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::kernel::reset();
        Answer projection;
        projection.code = c.projection_code;
        projection.creates = {{host::model::kind::kPoint, 1, skinf_test::point_ints(1, 1, 0)},
                              {host::model::kind::kPoint, 1, skinf_test::point_ints(1, 1, 4)}};
        projection.reals = {4.0};
        host::kernel::declare("GSOIPP", "", projection);
        pick("FST_FAC", s_.a1);
        host::dialogue::fields().by_key("FST_FAC")->second = 1;
        if (c.erase_fault) host::journal::fail("GIERAS", 9, c.erase_fault);
        const int element = s_.a1, flag = 1;
        int point = -1, ier = 0;
        EXPECT_EQ(skgfsp(&element, &flag, &point, &ier), 1);
        EXPECT_EQ(ier, 9);
        EXPECT_EQ(point, 0);
        // Only the pick whose erasure failed may stay.
        const auto left = made_since(s_.skin_b);
        EXPECT_EQ(left.size(), c.left);
        for (int e : left) host::model::erase_element(model(), e);
        host::journal::reset();
        guerjo();
    }
}

// The display flags of a skin's elements: with the full treatment its fillet curves are recorded
// and the element carrying one of them keeps its flag.
class SkinfFilletCurveFlags : public SkinfStepTest {
  protected:
    void SetUp() override {
        SkinfStepTest::SetUp();
        Answer table, curve, elements;
        // The edge is carried by face a1; the curve by nothing.
        host::model::set_parent(model(), s_.edge, s_.a1);
        table.ints = {2, 11, 12, s_.edge, 7, 0, 13, 14, s_.curve, 8, 0};
        host::kernel::declare("YTCRVI", host::kernel::key_of({s_.skin_a}), table);
        curve.creates = {{host::model::kind::kLine, 1, std::vector<std::int32_t>(16, 0)}};
        host::kernel::declare("GSCOED", "", curve);
        elements.lists = {{s_.a1, s_.a2}};
        host::kernel::declare("SKGCAS", host::kernel::key_of({s_.skin_a, 2}), elements);
    }
    // The elements whose flag was set.
    static std::vector<std::string> flagged() {
        std::vector<std::string> out;
        for (const auto& c : host::journal::calls())
            if (c.routine == "GIITNP") out.push_back(c.key);
        return out;
    }
    const host::Bound<int(skinf_test::I, skinf_test::I, int*)> skgfve{"SKINF", "SKGFVE"};
};

TEST_F(SkinfFilletCurveFlags, TheFullTreatmentRecordsTheCurvesAndSparesTheirCarrier) {
    host::journal::record(true);
    const int full = 1;
    int ier = -1;
    ASSERT_EQ(skgfve(&s_.skin_a, &full, &ier), 0) << ier;
    EXPECT_EQ(flagged(), std::vector<std::string>{std::to_string(s_.a2)});
    // One entry per record: the curve made, the edge, word 4 and the two faces.
    const int edges = stack(stacks::kEdges);
    int size = 0, count = 0;
    ASSERT_EQ(gusinf(&edges, &size, &count, &ier), 0);
    ASSERT_EQ(count, 2);
    const int want[2][4] = {{s_.edge, 7, 11, 12}, {s_.curve, 8, 13, 14}};
    for (int i = 1; i <= 2; ++i) {
        unsigned char e[20];
        ASSERT_EQ(gusrea(&edges, &i, e, &ier), 0);
        EXPECT_EQ(attributes(int(host::load_be32(e))).type, host::model::kind::kLine);
        for (std::size_t w = 0; w < 4; ++w)
            EXPECT_EQ(int(host::load_be32(e + 4 * (w + 1))), want[i - 1][w]) << i << " " << w;
    }
    EXPECT_EQ(host::pending_error(), 0);
}

TEST_F(SkinfFilletCurveFlags, AnyOtherModeFlagsEveryElementAndReadsNoTable) {
    host::journal::record(true);
    const int mode = 0;
    int ier = -1;
    ASSERT_EQ(skgfve(&s_.skin_a, &mode, &ier), 0) << ier;
    EXPECT_EQ(flagged(), (std::vector<std::string>{std::to_string(s_.a1), std::to_string(s_.a2)}));
    EXPECT_EQ(host::journal::count("YTCRVI"), 0);
}

TEST_F(SkinfFilletCurveFlags, ACurveMadeIsListedOrDeletedWhateverFailsAfter) {
    struct Case {
        const char* routine;
        int nth;
        std::size_t listed;
    };
    // The second record's carrier fails: both curves made stand in hedges. The second entry
    // cannot be appended (the fourth append: the table takes the first two): its curve goes,
    // the first one's stays listed. No other line is left.
    for (const Case& c : {Case{"GIRMNP", 2, 2}, Case{"GUSPUS", 4, 1}}) {
        SCOPED_TRACE(c.routine);
        host::journal::fail(c.routine, 9, c.nth);
        const int full = 1;
        int ier = 0;
        EXPECT_EQ(skgfve(&s_.skin_a, &full, &ier), 1);
        EXPECT_EQ(ier, 9);
        const int edges = stack(stacks::kEdges);
        std::vector<int> listed;
        int size = 0, count = 0;
        ASSERT_EQ(gusinf(&edges, &size, &count, &ier), 0);
        for (int i = 1; i <= count; ++i) {
            unsigned char e[20];
            ASSERT_EQ(gusrea(&edges, &i, e, &ier), 0);
            listed.push_back(int(host::load_be32(e)));
        }
        std::vector<int> lines;
        for (int e = host::model::next_element(model(), s_.skin_b, host::model::kind::kLine); e;
             e = host::model::next_element(model(), e, host::model::kind::kLine))
            lines.push_back(e);
        EXPECT_EQ(listed.size(), c.listed);
        EXPECT_EQ(listed, lines);
        for (int e : lines) host::model::erase_element(model(), e);
        host::journal::reset();
        guerjo();
    }
}

TEST_F(SkinfFilletCurveFlags, AFailureIsRecordedByItsStage) {
    struct Case {
        const char* routine;
        int stage;
    };
    for (const Case c : {Case{"SKGCAS", 2}, Case{"GIITNP", 5}, Case{"GSCOED", 0}}) {
        SCOPED_TRACE(c.routine);
        host::journal::fail(c.routine, 9);
        const int full = 1;
        int ier = 0;
        EXPECT_EQ(skgfve(&s_.skin_a, &full, &ier), 1);
        ASSERT_FALSE(host::error_trace().empty());
        EXPECT_EQ(host::error_trace().back().code, 100000 * c.stage + 9);
        EXPECT_EQ(host::error_trace().back().text, "SKGFVE;");
        // Elements made after the failure are not temporary.
        EXPECT_EQ(host::model::slot(1)->g(host::model::ges::kTempMode), 0);
        guerjo();
    }
}

}  // namespace
