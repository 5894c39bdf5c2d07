// The skin kernels computed for skins of convex planar faces: the crossing with a plane and the
// relimit by it, the crossing's line ends, chain, symbol and the side vectors, with declared
// answers still taking precedence.
#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/declared.h"
#include "host/kernel/distances.h"
#include "host/kernel/relimit_marks.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/skins.h"
#include "host/tests/model_fixture.h"

using namespace host::model;
using host::kernel::Vec;

namespace {

// Checks the skin kernels on geometry small enough to verify by hand: a flat skin of two squares
// that share an edge, and an upright plane that crosses the second square. A test usually takes
// the mark from crossing(), hands it to relimit() with a side, then reads the skin back through
// faces() and corners(). A relimit changes the skin in place, so a test that needs the uncut skin
// again runs TearDown and SetUp. That refills the members with the new model's element numbers,
// while numbers still held in locals belong to the old model.
class PlanarSkinCuts : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        host::kernel::reset();
        // The model has to be in slot 1 before anything is made, since m() dereferences that slot.
        host::model::put(1, make_model(1000.0, 1.0));
        // Two unit squares of z = 0 side by side, [0, 10] x [0, 10] and [10, 20] x [0, 10].
        const std::array<double, 9> z0{0, 0, 0, 1, 0, 0, 0, 1, 0};
        EXPECT_EQ(make_planar_surface(m(), z0, &surface_), 0);
        const int a = line({0, 0, 0}, {10, 0, 0}), shared = line({10, 0, 0}, {10, 10, 0}),
                  c = line({10, 10, 0}, {0, 10, 0}), d = line({0, 10, 0}, {0, 0, 0});
        const int e = line({10, 0, 0}, {20, 0, 0}), f = line({20, 0, 0}, {20, 10, 0}), g = line({20, 10, 0}, {10, 10, 0});
        // The shared line runs up from (10, 0) to (10, 10). The first face follows it that way,
        // while the second comes back down it after g, so a boundary list gives the order of the
        // lines round the face and not their direction.
        const int b1[] = {a, shared, c, d}, b2[] = {e, f, g, shared};
        EXPECT_EQ(make_face(m(), surface_, b1, &face1_), 0);
        EXPECT_EQ(make_face(m(), surface_, b2, &face2_), 0);
        const int faces[] = {face1_, face2_}, senses[] = {1, 1};
        EXPECT_EQ(make_skin(m(), faces, senses, false, &skin_), 0);
        shared_ = shared;
        // Upright through (14, 0, 0) along z and (1, 2, 0): normal (-2, 1, 0).
        const std::array<double, 9> cut{14, 0, 0, 0, 0, 1, 1, 2, 0};
        // A point's side is the sign of -2 (x - 14) + y. The corner (10, 0) gives 8 and (20, 0)
        // gives -12, so the plane separates them. The least value on the first square is that 8,
        // so the square lies wholly on side 1 and only the second is cut.
        EXPECT_EQ(make_plane(m(), cut, &plane_), 0);
    }
    // Declared answers and injected faults are held outside the model, so they are reset here too
    // and do not reach the next test, or the next case of a test that calls TearDown and SetUp
    // itself.
    void TearDown() override {
        host::kernel::reset();
        host::journal::reset();
        ModelTest::TearDown();
    }
    Model& m() { return *slot(1); }
    int line(Vec a, Vec b) {
        int e = 0;
        EXPECT_EQ(make_line(m(), a.data(), 1, b.data(), 1, &e), 0);
        return e;
    }
    // The crossing of the skin with the plane: the mark, freed lists.
    int crossing() {
        int elements = 0, s1 = 0, s2 = 0, ier = 0;
        EXPECT_EQ(gscxsk(&one_, &skin_, &plane_, &elements, &s1, &s2, &ier), 0) << ier;
        const auto e = list_words(elements);
        // Each side list runs parallel to the elements, so a single 1 in each also says that there
        // is one mark.
        EXPECT_EQ(list_words(s1), std::vector<int>{1});
        EXPECT_EQ(list_words(s2), std::vector<int>{1});
        for (int* l : {&elements, &s1, &s2}) gusend(l, &ier);
        // Gives 0 when there is no mark or more than one. The helper therefore suits only cuts
        // that give exactly one mark; a test that expects none, or a failure, calls gscxsk itself.
        return e.size() == 1 ? e[0] : 0;
    }
    // The corners of a face, rounded to 1e-9, as a set.
    std::set<std::array<double, 3>> corners(int face) {
        int basis = 0;
        std::vector<int> bounds;
        EXPECT_TRUE(face_parts(m(), face, basis, bounds));
        // This holds for a cut face as well, because a relimit leaves the new face on the surface
        // of the face it replaces.
        EXPECT_EQ(basis, surface_);
        std::set<std::array<double, 3>> out;
        for (int b : bounds) {
            const auto s = host::kernel::segment_of(m(), b);
            EXPECT_TRUE(s);
            // Neighbouring lines meet, so each corner turns up twice and the set folds the two
            // into one. Rounding lets that work when the ends differ in their last digits:
            // 19.0000000000002 and 19 both become 19. z is taken as it is, so it must be exactly 0
            // to match the expected corners.
            for (const Vec& p : {s->a, s->b}) out.insert({std::round(p[0] * 1e9) / 1e9, std::round(p[1] * 1e9) / 1e9, p[2]});
        }
        return out;
    }
    // The faces come in the order the skin holds them, which the tests rely on through front(),
    // back() and indexes.
    std::vector<SkinFace> faces() {
        std::vector<SkinFace> out;
        EXPECT_TRUE(skin_faces(m(), skin_, out));
        return out;
    }
    // The list in cutting goes in holding the mark and is read again after the call, when it holds
    // the pieces left of the skin. The checks expect a success with one piece, so a cut that
    // should fail or leave nothing calls gssrsk directly. The kernel's code goes to the caller's
    // variable; freeing the lists writes to the local ier and cannot overwrite it.
    int relimit(int mark, int side, int* code) {
        int cutting = 0, sides = 0, o1 = 0, o2 = 0, o3 = 0, ier = 0;
        EXPECT_EQ(element_list({mark}, &cutting, &ier), 0);
        EXPECT_EQ(element_list({side}, &sides, &ier), 0);
        const int r = gssrsk(&one_, &skin_, &cutting, &sides, &o1, &o2, &o3, code);
        // The cut skin comes back as one piece: a mark naming the skin, touching the plane.
        const auto pieces = list_words(cutting);
        EXPECT_EQ(pieces.size(), 1u);
        std::vector<host::kernel::MeshRecord> recs;
        if (!pieces.empty()) {
            EXPECT_TRUE(is_kind(m(), pieces[0], host::kernel::kFilletMesh, host::kernel::kRelimitMarkForm));
            EXPECT_TRUE(host::kernel::mesh_records(m(), pieces[0], recs));
            EXPECT_EQ(recs.size(), 1u);
        }
        if (!recs.empty()) {
            EXPECT_EQ(recs[0].element, skin_);
            EXPECT_EQ(recs[0].items, (std::vector<std::pair<int, int>>{{plane_, 0}}));
        }
        EXPECT_EQ(o1 + o2 + o3, 0);
        gusend(&cutting, &ier);
        gusend(&sides, &ier);
        return r;
    }
    // The elements made since the element `after`.
    int made_after(int after) const {
        int n = 0;
        // An element that has been erased has a null record, so this counts only what still
        // exists: something made and then removed again within the call does not show. Callers
        // pass the value of elements() from just before the call under test.
        for (int e = after + 1; e <= slot(1)->elements(); ++e)
            if (record(*slot(1), e)) ++n;
        return n;
    }
    // The kernel calls take their integers by address, so the constant 1 has to be an object.
    const int one_ = 1;
    int surface_ = 0, face1_ = 0, face2_ = 0, shared_ = 0, skin_ = 0, plane_ = 0;
};

TEST_F(PlanarSkinCuts, TheCrossingIsOneMarkOfTheLineWhereThePlaneCrossesTheSkin) {
    const int mark = crossing();
    ASSERT_TRUE(is_kind(m(), mark, host::kernel::kFilletMesh, host::kernel::kRelimitMarkForm));
    std::vector<host::kernel::MeshRecord> recs;
    ASSERT_TRUE(host::kernel::mesh_records(m(), mark, recs));
    ASSERT_EQ(recs.size(), 1u);
    const int l = recs[0].element;
    // The items are pairs in two groups, the skin and then the plane, each followed by the line
    // that lies on it. The record of a relimited piece looks different: it names the skin as its
    // element and has the plane as its single item.
    EXPECT_EQ(recs[0].items, (std::vector<std::pair<int, int>>{{skin_, 1}, {0, l}, {plane_, 1}, {0, l}}));
    const auto s = host::kernel::segment_of(m(), l);
    ASSERT_TRUE(s);
    // The line may run either way, so its ends are compared without regard to order. They follow
    // from y = 2 (x - 14): x = 14 at y = 0 and x = 19 at y = 10.
    const std::set<Vec> ends{s->a, s->b};
    for (const Vec& want : {Vec{14, 0, 0}, Vec{19, 10, 0}})
        EXPECT_TRUE(std::any_of(ends.begin(), ends.end(), [&](const Vec& p) { return host::kernel::norm(host::kernel::sub(p, want)) < 1e-12; }));
    // Its chain, its ends and its symbol at the middle.
    int chain = 0, ier = 0;
    ASSERT_EQ(skgmhn(&one_, &mark, &chain, &ier), 0);
    EXPECT_EQ(list_words(chain), std::vector<int>{l});
    const int order = 1, kind = 1;
    int symbol = 0;
    ASSERT_EQ(sksmsy(&chain, &order, &kind, &symbol, &ier), 0);
    const auto at = host::kernel::segment_of(m(), symbol);
    ASSERT_TRUE(at);
    // Halfway between (14, 0) and (19, 10) is (33 / 2, 10 / 2).
    EXPECT_LT(host::kernel::norm(host::kernel::sub(at->a, Vec{16.5, 5, 0})), 1e-12);
    gusend(&chain, &ier);
    double positions[2];
    int points[2], flags[2];
    ASSERT_EQ(gslimp(&one_, &l, &one_, positions, points, flags, &ier), 0);
    EXPECT_EQ(flags[0] + flags[1], 0);
    // Here the direction does count: the first limit point is the line's start and the second its
    // end.
    EXPECT_LT(host::kernel::norm(host::kernel::sub(host::kernel::segment_of(m(), points[0])->a, s->a)), 1e-12);
    EXPECT_LT(host::kernel::norm(host::kernel::sub(host::kernel::segment_of(m(), points[1])->a, s->b)), 1e-12);
}

TEST_F(PlanarSkinCuts, ARelimitKeepsTheSideOfItsSignAndReplacesTheCutFaceInPlace) {
    // The fields hold the sign handed to the relimit, the number of faces left, whether the uncut
    // first square is among them, and the corners of what is left of the second square.
    struct Case {
        int side;
        std::size_t faces;
        bool first_kept;
        std::set<std::array<double, 3>> cut_face;
    };
    const Case cases[] = {
        {1, 2, true, {{10, 0, 0}, {14, 0, 0}, {19, 10, 0}, {10, 10, 0}}},
        {-1, 1, false, {{14, 0, 0}, {20, 0, 0}, {20, 10, 0}, {19, 10, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        // The previous case has already cut the skin, so each later one starts from a new model.
        if (&c != cases) TearDown(), SetUp();
        const int mark = crossing();
        int code = -1;
        ASSERT_EQ(relimit(mark, c.side, &code), 0);
        EXPECT_EQ(code, 0);
        const auto fs = faces();
        ASSERT_EQ(fs.size(), c.faces);
        EXPECT_EQ(fs.front().face == face1_, c.first_kept);
        // The cut face is last in both cases: side 1 leaves the first square and then the new
        // face, side -1 leaves the new face alone.
        EXPECT_EQ(corners(fs.back().face), c.cut_face);
        // The face it replaces is gone; the first face with it when it lies on the other side,
        // and the lines only it used; the shared edge stays when a face still uses it.
        EXPECT_EQ(record(m(), face2_), nullptr);
        EXPECT_EQ(record(m(), face1_) != nullptr, c.first_kept);
        EXPECT_EQ(record(m(), shared_) != nullptr, c.first_kept);
        // The new face still lies on this surface, so it must outlive the faces that are erased.
        EXPECT_NE(record(m(), surface_), nullptr);
        EXPECT_EQ(check(m()), "");
    }
}

TEST_F(PlanarSkinCuts, DeclaredAnswersStillWinAndOtherCasesAreNotComputed) {
    host::kernel::Answer none;
    // Three empty lists say that nothing is crossed, which the geometry contradicts. An empty
    // result can therefore only come from the declaration and not from a computed crossing.
    none.lists = {{}, {}, {}};
    host::kernel::declare("GSCXSK", "", none);
    int elements = 0, s1 = 0, s2 = 0, ier = 0;
    ASSERT_EQ(gscxsk(&one_, &skin_, &plane_, &elements, &s1, &s2, &ier), 0);
    EXPECT_TRUE(list_words(elements).empty());
    for (int* l : {&elements, &s1, &s2}) gusend(l, &ier);
    // Drops the declared answer, so that the next call shows what the kernel computes by itself.
    host::kernel::reset();
    // A skin crossed by another skin is not computed: no answer declared.
    EXPECT_NE(gscxsk(&one_, &skin_, &skin_, &elements, &s1, &s2, &ier), 0);
    EXPECT_EQ(ier, host::kernel::kNotDeclared);
    guerjo();
    // A line that is no kernel object's curve has no computed ends.
    double positions[2];
    int points[2], flags[2];
    EXPECT_NE(gslimp(&one_, &shared_, &one_, positions, points, flags, &ier), 0);
    EXPECT_EQ(ier, host::kernel::kNotDeclared);
    guerjo();
}

TEST_F(PlanarSkinCuts, SideVectorsFollowTheNormalFromThePickFoot) {
    // The element field is an index that the loop turns into a number: 0 for the skin, 1 for the
    // plane, 2 for the turned skin.
    struct Case {
        int element;
        Vec pick, from, along;
    };
    // The picks over the skins drop from z = 7 to z = 0. The pick for the plane already lies in
    // it, as -2 (14 - 14) + 0 = 0, so it is its own foot; the direction is the normal (-2, 1, 0)
    // divided by its length, sqrt 5.
    const Case cases[] = {
        {0, {3, 4, 7}, {3, 4, 0}, {0, 0, 1}},
        {1, {14, 0, 5}, {14, 0, 5}, {-2 / std::sqrt(5.0), 1 / std::sqrt(5.0), 0}},
        {2, {3, 4, 7}, {3, 4, 0}, {0, 0, -1}},  // a skin whose first face is turned over
    };
    int turned = 0;
    const int faces[] = {face1_, face2_}, senses[] = {-1, 1};
    // This skin uses the same two faces as skin_. Only the sense of the first differs, so the
    // reversed vector comes from the sense and not from the surface.
    ASSERT_EQ(make_skin(m(), faces, senses, false, &turned), 0);
    for (const Case& c : cases) {
        const int element = c.element == 0 ? skin_ : c.element == 1 ? plane_ : turned;
        const double p[3] = {c.pick[0], c.pick[1], c.pick[2]};
        int pick = 0, vector = 0, ier = 0;
        ASSERT_EQ(make_point(m(), p, &pick), 0);
        ASSERT_EQ(sksbvc(&element, &pick, &vector, &ier), 0) << ier;
        const auto s = host::kernel::segment_of(m(), vector);
        ASSERT_TRUE(s);
        EXPECT_LT(host::kernel::norm(host::kernel::sub(s->a, c.from)), 1e-12);
        const Vec d = host::kernel::sub(s->b, s->a);
        EXPECT_NEAR(host::kernel::norm(d), 10.0, 1e-12);
        // The vector is 10 long, so a tenth of it is the unit direction.
        EXPECT_LT(host::kernel::norm(host::kernel::sub(host::kernel::scale(d, 0.1), c.along)), 1e-12);
    }
}

TEST_F(PlanarSkinCuts, APlaneOnAFaceOrAlongAnEdgeCrossesItOnlyWhereItCuts) {
    struct Case {
        const char* name;
        std::array<double, 9> plane;
        std::vector<std::array<Vec, 2>> lines;  // the mark's lines, none: no mark
    };
    // The second plane has the height z = 1e-4 + 1e-6 x. Over the skin it rises from 1e-4 to
    // 1.2e-4, and it would meet z = 0 only at x = -100, far off the skin. The third plane is x =
    // 10, which both squares touch along their common edge, yet only one line is expected and not
    // one for each square.
    const Case cases[] = {
        {"the skin's own plane", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {}},
        {"a plane all but on the skin", {0, 0, 1e-4, 1, 0, 1e-6, 0, 1, 0}, {}},
        {"along the shared edge", {10, 0, 0, 0, 0, 1, 0, 1, 0}, {{Vec{10, 0, 0}, Vec{10, 10, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int cut = 0;
        ASSERT_EQ(make_plane(m(), c.plane, &cut), 0);
        // Taken after the cutting plane is made, so that the plane does not count as something the
        // crossing made.
        const int last = m().elements();
        int elements = 0, s1 = 0, s2 = 0, ier = 0;
        ASSERT_EQ(gscxsk(&one_, &skin_, &cut, &elements, &s1, &s2, &ier), 0) << ier;
        const auto marks = list_words(elements);
        for (int* l : {&elements, &s1, &s2}) gusend(l, &ier);
        if (c.lines.empty()) {
            EXPECT_TRUE(marks.empty());
            EXPECT_EQ(made_after(last), 0);
            continue;
        }
        ASSERT_EQ(marks.size(), 1u);
        std::vector<host::kernel::MeshRecord> recs;
        ASSERT_TRUE(host::kernel::mesh_records(m(), marks[0], recs));
        ASSERT_EQ(recs.size(), c.lines.size());
        for (std::size_t k = 0; k < recs.size(); ++k) {
            const auto s = host::kernel::segment_of(m(), recs[k].element);
            ASSERT_TRUE(s);
            // The ends are compared exactly, with no tolerance: a crossing along an edge has to
            // give the edge's own corner coordinates.
            const std::set<Vec> got{s->a, s->b}, want{c.lines[k][0], c.lines[k][1]};
            EXPECT_EQ(got, want);
        }
    }
}

TEST_F(PlanarSkinCuts, FacesThatAreNoConvexPolygonOfLinesAreNotComputed) {
    std::vector<int> bounds;
    int basis = 0;
    ASSERT_TRUE(face_parts(m(), face2_, basis, bounds));
    // An L of six lines: [20, 30] x [0, 10] without its corner [25, 30] x [5, 10].
    const std::vector<Vec> ell{{20, 0, 0}, {30, 0, 0}, {30, 5, 0}, {25, 5, 0}, {25, 10, 0}, {20, 10, 0}};
    std::vector<int> ell_lines;
    for (std::size_t i = 0; i < ell.size(); ++i) ell_lines.push_back(line(ell[i], ell[(i + 1) % ell.size()]));
    struct Case {
        const char* name;
        std::vector<int> lines;
    };
    // The boundary of the second square is e, f, g, shared. Swapping the last two puts the shared
    // line after f, which ends at (20, 10) where the shared line has no end, so the chain is
    // broken. The L is properly chained but turns inward at (25, 5).
    const Case cases[] = {
        {"the second square's lines out of their order round it", {bounds[0], bounds[1], bounds[3], bounds[2]}},
        {"an L", ell_lines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int face = 0, skin = 0;
        ASSERT_EQ(make_face(m(), surface_, c.lines, &face), 0);
        const int faces[] = {face1_, face}, senses[] = {1, 1};
        ASSERT_EQ(make_skin(m(), faces, senses, false, &skin), 0);
        const int last = m().elements();
        int elements = 0, s1 = 0, s2 = 0, ier = 0;
        // At x = 20 the plane is already at y = 12, so it passes the L by without touching it. The
        // answer is still a refusal and not an empty crossing: one unsuitable face rules out the
        // whole skin, whether or not the plane reaches it.
        EXPECT_NE(gscxsk(&one_, &skin, &plane_, &elements, &s1, &s2, &ier), 0);
        EXPECT_EQ(ier, host::kernel::kNotDeclared);
        guerjo();
        // A refused crossing must leave no lines or marks behind in the model.
        EXPECT_EQ(made_after(last), 0);
    }
}

TEST_F(PlanarSkinCuts, ACutThroughCornersOrAcrossTheSharedEdgeKeepsWhatItDoesNotCut) {
    std::vector<int> first, second;
    int basis = 0;
    ASSERT_TRUE(face_parts(m(), face1_, basis, first));
    ASSERT_TRUE(face_parts(m(), face2_, basis, second));
    // Through the corners (20, 0) and (10, 10), keeping x + y <= 20: the first square only
    // touches it and stays; the second keeps the triangle under its diagonal, its lines along
    // the bottom and the shared edge with it.
    const std::array<double, 9> diagonal{20, 0, 0, 0, 0, 1, -1, 1, 0};
    // The directions z and (-1, 1, 0) give the normal (-1, -1, 0), so side 1 is where x + y is
    // below 20. The corner (20, 10) gives 30 and is cut away.
    ASSERT_EQ(make_plane(m(), diagonal, &plane_), 0);
    int code = -1;
    ASSERT_EQ(relimit(crossing(), 1, &code), 0);
    auto fs = faces();
    ASSERT_EQ(fs.size(), 2u);
    EXPECT_EQ(fs[0].face, face1_);
    EXPECT_EQ(corners(fs[1].face), (std::set<std::array<double, 3>>{{10, 0, 0}, {20, 0, 0}, {10, 10, 0}}));
    std::vector<int> kept;
    ASSERT_TRUE(face_parts(m(), fs[1].face, basis, kept));
    ASSERT_EQ(kept.size(), 3u);
    // Lines the cut does not shorten are reused under their own numbers, not copied. A copy of the
    // shared edge would leave the two squares without a common line.
    EXPECT_NE(std::find(kept.begin(), kept.end(), second[0]), kept.end());
    EXPECT_NE(std::find(kept.begin(), kept.end(), shared_), kept.end());
    EXPECT_EQ(check(m()), "");
    // Across both squares along y = 5, keeping y >= 5: the crossing runs on from face to face,
    // and the shared edge, cut alike in both, stays one line of both.
    TearDown(), SetUp();
    const std::array<double, 9> across{0, 5, 0, 0, 0, 1, 1, 0, 0};
    // The normal is z cross x, which is +y, so side 1 is the half with y above 5.
    ASSERT_EQ(make_plane(m(), across, &plane_), 0);
    const int mark = crossing();
    std::vector<host::kernel::MeshRecord> recs;
    ASSERT_TRUE(host::kernel::mesh_records(m(), mark, recs));
    ASSERT_EQ(recs.size(), 2u);
    const auto s0 = host::kernel::segment_of(m(), recs[0].element), s1 = host::kernel::segment_of(m(), recs[1].element);
    ASSERT_TRUE(s0 && s1);
    // The records follow one another along the cut: the first line ends where the second begins,
    // on the shared edge at (10, 5).
    EXPECT_LT(host::kernel::norm(host::kernel::sub(s0->b, s1->a)), 1e-12);
    ASSERT_EQ(relimit(mark, 1, &code), 0);
    fs = faces();
    ASSERT_EQ(fs.size(), 2u);
    std::vector<int> left, right;
    ASSERT_TRUE(face_parts(m(), fs[0].face, basis, left));
    ASSERT_TRUE(face_parts(m(), fs[1].face, basis, right));
    int common = 0;
    for (int l : left)
        if (std::find(right.begin(), right.end(), l) != right.end()) common = l;
    // Both new faces must name the same line element. Two separate lines at the same place would
    // leave common at 0.
    ASSERT_NE(common, 0);
    const auto edge = host::kernel::segment_of(m(), common);
    ASSERT_TRUE(edge);
    EXPECT_EQ((std::set<Vec>{edge->a, edge->b}), (std::set<Vec>{{10, 5, 0}, {10, 10, 0}}));
    // No line is left that no face uses.
    for (int e = next_element(m(), 0, kind::kLine); e; e = next_element(m(), e, kind::kLine))
        EXPECT_TRUE(used_by_other_face(m(), e, 0)) << e;
    EXPECT_EQ(check(m()), "");
}

TEST_F(PlanarSkinCuts, ACutOpensAClosedSkinAndACutThatLeavesNothingTakesTheSkinAway) {
    // Sets the closed flag by hand in the first word of the skin's block, since the skin was made
    // without it. The relimit has to write it back to 0, because a skin that has been cut has an
    // open border.
    set32(block(record(m(), skin_))[0], 4, 1);
    const int mark = crossing();
    int code = -1;
    ASSERT_EQ(relimit(mark, 1, &code), 0);
    EXPECT_EQ(get32(block(record(m(), skin_))[0], 4), 0);
    // Kept on both sides of the plane: only the plane itself, no face.
    TearDown(), SetUp();
    const int again = crossing();
    int cutting = 0, sides = 0, o1 = 0, o2 = 0, o3 = 0, ier = 0;
    // The same mark is given twice with opposite signs, so a point would have to lie on both sides
    // at once. The relimit() helper cannot be used here because it expects one piece back.
    ASSERT_EQ(element_list({again, again}, &cutting, &ier), 0);
    ASSERT_EQ(element_list({1, -1}, &sides, &ier), 0);
    // Leaving nothing counts as a success: the code is 0, the list comes back empty, and the skin
    // is erased together with its faces.
    ASSERT_EQ(gssrsk(&one_, &skin_, &cutting, &sides, &o1, &o2, &o3, &code), 0) << code;
    EXPECT_TRUE(list_words(cutting).empty());
    gusend(&cutting, &ier);
    gusend(&sides, &ier);
    EXPECT_EQ(record(m(), skin_), nullptr);
    EXPECT_EQ(next_element(m(), 0, kind::kFace), 0);
    EXPECT_EQ(check(m()), "");
}

TEST_F(PlanarSkinCuts, AFaultInjectedIntoTheRelimitLeavesTheSkinAsItWas) {
    const int mark = crossing();
    // Taken after the crossing, so that the mark and its line are not counted as made by the
    // failed relimit.
    const int last = m().elements();
    host::journal::fail("GSSRSK", 77);
    int cutting = 0, sides = 0, o1 = 0, o2 = 0, o3 = 0, ier = 0;
    ASSERT_EQ(element_list({mark}, &cutting, &ier), 0);
    ASSERT_EQ(element_list({1}, &sides, &ier), 0);
    EXPECT_EQ(gssrsk(&one_, &skin_, &cutting, &sides, &o1, &o2, &o3, &ier), 1);
    EXPECT_EQ(ier, 77);
    guerjo();
    // On failure the list still holds the mark it was given, so the caller does not mistake it for
    // a list of pieces.
    EXPECT_EQ(list_words(cutting), std::vector<int>{mark});
    gusend(&cutting, &ier);
    gusend(&sides, &ier);
    ASSERT_EQ(faces().size(), 2u);
    // The second square is the one this cut would have replaced, so finding its old number in the
    // skin shows that no replacement took place.
    EXPECT_EQ(faces()[1].face, face2_);
    EXPECT_NE(record(m(), face2_), nullptr);
    EXPECT_EQ(made_after(last), 0);
}

}  // namespace
