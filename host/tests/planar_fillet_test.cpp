// The skin-skin fillet computed for two planar skins: the tangent cylinder, its face, the contact
// lines and the relimit of each skin along its contact, with declared answers still first.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "host/endian.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/declared.h"
#include "host/kernel/distances.h"
#include "host/kernel/relimit_marks.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/layout.h"
#include "host/model/skins.h"
#include "host/tests/host_fixture.h"
#include "host/tests/model_fixture.h"

using namespace host::model;
using host::kernel::dot;
using host::kernel::norm;
using host::kernel::sub;
using host::kernel::Vec;

namespace {

constexpr double kTight = 1e-9;

class PlanarFillet : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        host::kernel::reset();
        host::model::put(1, make_model(1000.0, 1.0));
        // The floor: [0, 20] x [0, 10] of z = 0, normal +z. The wall: from its foot x = 20, z = 0
        // (y in [2, 12]) 10 up along (-1/2, 0, sqrt 3 / 2), leaning over the floor at 60 degrees;
        // its normal (-sqrt 3 / 2, 0, -1/2) looks into the corner.
        const std::array<double, 9> floor{0, 0, 0, 1, 0, 0, 0, 1, 0};
        const std::array<double, 9> wall{20, 0, 0, -0.5, 0, s3_ / 2, 0, 1, 0};
        floor_ = skin(floor, {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}});
        const Vec up{-5, 0, 5 * s3_};
        wall_ = skin(wall, {{20, 2, 0}, {20, 12, 0}, host::kernel::add({20, 12, 0}, up), host::kernel::add({20, 2, 0}, up)});
        n1_ = {0, 0, 1};
        n2_ = {-s3_ / 2, 0, -0.5};
    }
    void TearDown() override {
        host::kernel::reset();
        ModelTest::TearDown();
    }
    Model& m() { return *slot(1); }
    // A skin of one face on a new planar surface, bounded by lines between the corners.
    int skin(const std::array<double, 9>& plane, const std::vector<Vec>& corners) {
        int surface = 0, face = 0, s = 0;
        EXPECT_EQ(make_planar_surface(m(), plane, &surface), 0);
        std::vector<int> lines;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            int e = 0;
            EXPECT_EQ(make_line(m(), corners[i].data(), 1, corners[(i + 1) % corners.size()].data(), 1, &e), 0);
            lines.push_back(e);
        }
        EXPECT_EQ(make_face(m(), surface, lines, &face), 0);
        const int faces[] = {face}, senses[] = {1};
        EXPECT_EQ(make_skin(m(), faces, senses, false, &s), 0);
        return s;
    }
    // The kernel's fillet of radius r: its code, the five lists' items.
    int fillet(int side1, int side2, double r, std::array<std::vector<int>, 5>& out, int* ier) {
        int radii = 0, at = 0;
        const int eight = 8;
        unsigned char kind[8] = {}, value[8] = {};
        host::store_be32(kind, 1);
        host::store_be_f64(value, r);
        EXPECT_EQ(gusini(&eight, &radii, ier), 0);
        EXPECT_EQ(guspus(&radii, kind, &at, ier), 0);
        EXPECT_EQ(guspus(&radii, value, &at, ier), 0);
        std::array<int, 5> lists{};
        const int code = gsstsk(&one_, &floor_, &side1, &wall_, &side2, &radii, &lists[0], &lists[1], &lists[2],
                                &lists[3], &lists[4], ier);
        int ignored = 0;
        for (std::size_t k = 0; k < 5; ++k) {
            out[k] = lists[k] ? list_words(lists[k]) : std::vector<int>{};
            if (lists[k]) gusend(&lists[k], &ignored);
        }
        gusend(&radii, &ignored);
        return code;
    }
    int relimit(int skin, int contact, int* code) {
        int cutting = 0, sides = 0, o1 = 0, o2 = 0, o3 = 0, ier = 0;
        EXPECT_EQ(element_list({contact}, &cutting, &ier), 0);
        EXPECT_EQ(element_list({1}, &sides, &ier), 0);
        const int r = gssrsk(&one_, &skin, &cutting, &sides, &o1, &o2, &o3, code);
        gusend(&cutting, &ier);
        gusend(&sides, &ier);
        return r;
    }
    // The corners of a skin's only face.
    std::vector<Vec> corners(int skin) {
        std::vector<SkinFace> faces;
        EXPECT_TRUE(skin_faces(m(), skin, faces));
        EXPECT_EQ(faces.size(), 1u);
        int basis = 0;
        std::vector<int> bounds;
        EXPECT_TRUE(face_parts(m(), faces.at(0).face, basis, bounds));
        std::vector<Vec> out;
        for (int b : bounds)
            if (const auto s = host::kernel::segment_of(m(), b)) out.push_back(s->a), out.push_back(s->b);
        return out;
    }
    const double s3_ = std::sqrt(3.0);
    const int one_ = 1;
    int floor_ = 0, wall_ = 0;
    Vec n1_{}, n2_{};
};

Vec real3(std::span<const Word> b, std::size_t at) { return {get_real(b[at]), get_real(b[at + 1]), get_real(b[at + 2])}; }

TEST_F(PlanarFillet, TheFilletIsTheCylinderTangentToBothPlanesOnTheirChosenSides) {
    std::array<std::vector<int>, 5> out;
    int ier = 0;
    ASSERT_EQ(fillet(1, 1, 2.0, out, &ier), 0) << ier;
    ASSERT_EQ(out[0].size(), 1u);
    const int f = out[0][0];
    ASSERT_EQ(out[1].size(), 1u);
    ASSERT_EQ(out[3].size(), 1u);
    EXPECT_EQ(out[2], std::vector<int>{1});
    EXPECT_EQ(out[4], std::vector<int>{1});
    ASSERT_TRUE(is_kind(m(), f, host::kernel::kFilletMesh, 1));
    std::vector<int> faces;
    ASSERT_TRUE(host::kernel::mesh_faces(m(), f, faces));
    ASSERT_EQ(faces.size(), 1u);
    int basis = 0;
    std::vector<int> bounds;
    ASSERT_TRUE(face_parts(m(), faces[0], basis, bounds));
    ASSERT_TRUE(is_kind(m(), basis, kind::kSurface, kind::kCylinderForm));
    const auto b = block(record(m(), basis));
    const Vec centre = real3(b, 0), axis = real3(b, 3);
    const double r = get_real(b[9]), height = get_real(b[10]);
    EXPECT_NEAR(r, 2.0, kTight);
    // The axis runs along the corner, r from both planes on their normals' sides, over the span
    // both skins hold: y from 2 to 10.
    EXPECT_NEAR(std::fabs(axis[1]), 1.0, kTight);
    EXPECT_NEAR(height, 8.0, kTight);
    const Vec top = host::kernel::add(centre, host::kernel::scale(axis, height));
    for (const Vec& p : {centre, top}) {
        EXPECT_NEAR(dot(p, n1_), 2.0, kTight);
        EXPECT_NEAR(dot(sub(p, {20, 0, 0}), n2_), 2.0, kTight);
    }
    EXPECT_NEAR(std::min(centre[1], top[1]), 2.0, kTight);
    // The contacts: each a mark of its skin whose key is the fillet, its line on its plane and on
    // the cylinder, where the radius meets the plane square.
    const std::array<int, 2> skins{floor_, wall_};
    const std::array<Vec, 2> normals{n1_, n2_}, origins{Vec{0, 0, 0}, Vec{20, 0, 0}};
    std::vector<int> lines;
    for (std::size_t k = 0; k < 2; ++k) {
        const int c = out[1 + 2 * k][0];
        ASSERT_TRUE(is_kind(m(), c, host::kernel::kFilletMesh, host::kernel::kRelimitMarkForm));
        std::vector<host::kernel::MeshRecord> recs;
        ASSERT_TRUE(host::kernel::mesh_records(m(), c, recs));
        ASSERT_EQ(recs.size(), 1u);
        const int l = recs[0].element;
        lines.push_back(l);
        EXPECT_EQ(recs[0].items, (std::vector<std::pair<int, int>>{{skins[k], 1}, {0, l}, {f, 1}, {0, l}}));
        const auto s = host::kernel::segment_of(m(), l);
        ASSERT_TRUE(s);
        for (const Vec& p : {s->a, s->b}) {
            EXPECT_NEAR(dot(sub(p, origins[k]), normals[k]), 0.0, kTight);
            const Vec rel = sub(p, centre);
            const Vec radial = sub(rel, host::kernel::scale(axis, dot(rel, axis)));
            EXPECT_NEAR(norm(radial), 2.0, kTight);
            EXPECT_NEAR(norm(host::kernel::add(radial, host::kernel::scale(normals[k], 2.0))), 0.0, kTight);
        }
    }
    // The floor's contact where r / tan 30 from the corner: x = 20 - 2 sqrt 3.
    EXPECT_NEAR(host::kernel::segment_of(m(), lines[0])->a[0], 20 - 2 * s3_, kTight);
    // The face: the two contact lines and an arc at each end, on the cylinder.
    ASSERT_EQ(bounds.size(), 4u);
    EXPECT_EQ(bounds[0], lines[0]);
    EXPECT_EQ(bounds[2], lines[1]);
    std::vector<Vec> line_ends;
    for (int l : lines) line_ends.push_back(host::kernel::segment_of(m(), l)->a), line_ends.push_back(host::kernel::segment_of(m(), l)->b);
    for (int arc : {bounds[1], bounds[3]}) {
        ASSERT_TRUE(is_kind(m(), arc, kind::kCircle));
        const auto form = host::kernel::curve_form(m(), arc);
        ASSERT_TRUE(form);
        for (double s : {0.0, 0.5, 1.0}) {
            const Vec p = form->point(1, s);
            const Vec rel = sub(p, centre);
            EXPECT_NEAR(norm(sub(rel, host::kernel::scale(axis, dot(rel, axis)))), 2.0, kTight);
        }
        // From one contact line to the other: the arc's ends are theirs.
        for (double s : {0.0, 1.0}) {
            const Vec p = form->point(1, s);
            EXPECT_TRUE(std::any_of(line_ends.begin(), line_ends.end(), [&](const Vec& q) { return norm(sub(p, q)) <= kTight; }))
                << s;
        }
    }
    // Both skins stand as they were until they are relimited.
    EXPECT_EQ(corners(floor_).size(), 8u);
}

TEST_F(PlanarFillet, EachSkinIsRelimitedAlongItsContactAwayFromTheFillet) {
    std::array<std::vector<int>, 5> out;
    int ier = 0;
    ASSERT_EQ(fillet(1, 1, 2.0, out, &ier), 0) << ier;
    ASSERT_EQ(out[1].size(), 1u);
    ASSERT_EQ(out[3].size(), 1u);
    int code = 0;
    ASSERT_EQ(relimit(floor_, out[1][0], &code), 0) << code;
    ASSERT_EQ(relimit(wall_, out[3][0], &code), 0) << code;
    // The floor keeps x up to the contact; the wall keeps what lies 2 sqrt 3 or more up from its foot.
    const double xc = 20 - 2 * s3_;
    double most = -1;
    for (const Vec& p : corners(floor_)) most = std::max(most, p[0]);
    EXPECT_NEAR(most, xc, kTight);
    const Vec up{-0.5, 0, s3_ / 2};
    double least = 1e9;
    for (const Vec& p : corners(wall_)) least = std::min(least, dot(sub(p, {20, 0, 0}), up));
    EXPECT_NEAR(least, 2 * s3_, kTight);
    // The wall's cut edge runs along the contact line (the wall reaches past it, to y = 12).
    std::vector<host::kernel::MeshRecord> recs;
    ASSERT_TRUE(host::kernel::mesh_records(m(), out[3][0], recs));
    const auto contact = host::kernel::segment_of(m(), recs[0].element);
    ASSERT_TRUE(contact);
    const Vec d = host::kernel::unit(sub(contact->b, contact->a));
    const auto off_line = [&](const Vec& p) {
        const Vec rel = sub(p, contact->a);
        return norm(sub(rel, host::kernel::scale(d, dot(rel, d))));
    };
    const auto ends = corners(wall_);
    int along = 0;
    for (std::size_t i = 0; i + 1 < ends.size(); i += 2)
        if (off_line(ends[i]) <= kTight && off_line(ends[i + 1]) <= kTight) ++along;
    EXPECT_EQ(along, 1);
}

TEST_F(PlanarFillet, SidesWithNoCommonSpanGiveNoFilletAndDeclaredOrParallelCasesAreNotComputed) {
    std::array<std::vector<int>, 5> out;
    int ier = 0;
    // Under the floor the contact on the wall falls below its foot: no lists, nothing made.
    const int last = next_element(m(), 0, 0);
    int after = last;
    for (int e = last; e; e = next_element(m(), e, 0)) after = e;
    ASSERT_EQ(fillet(-1, 1, 2.0, out, &ier), 0) << ier;
    for (const auto& l : out) EXPECT_TRUE(l.empty());
    EXPECT_EQ(next_element(m(), after, 0), 0);
    // A declared answer is played as it stands.
    host::kernel::Answer a;
    a.lists = {{}, {}, {}, {}, {}};
    a.code = 2997;
    host::kernel::declare("GSSTSK", host::kernel::key_of({floor_, 1, wall_, 1}), a);
    EXPECT_EQ(fillet(1, 1, 2.0, out, &ier), 1);
    EXPECT_EQ(ier, 2997);
    EXPECT_EQ(next_element(m(), after, 0), 0);
    // Parallel planes have no fillet this kernel computes.
    const std::array<double, 9> high{0, 0, 5, 1, 0, 0, 0, 1, 0};
    wall_ = skin(high, {{0, 0, 5}, {20, 0, 5}, {20, 10, 5}, {0, 10, 5}});
    EXPECT_EQ(fillet(1, -1, 2.0, out, &ier), 1);
    EXPECT_EQ(ier, host::kernel::kNotDeclared);
}

// A floor of two faces with a gap between them across the contact: the contact line would leave the
// skin and come back, so no fillet is computed and nothing is made.
TEST_F(PlanarFillet, AContactAcrossAGapBetweenASkinsFacesGivesNoFillet) {
    const std::array<double, 9> floor{0, 0, 0, 1, 0, 0, 0, 1, 0};
    int surface = 0;
    ASSERT_EQ(make_planar_surface(m(), floor, &surface), 0);
    std::vector<int> faces;
    for (const auto& [y0, y1] : {std::pair{0.0, 4.0}, std::pair{6.0, 10.0}}) {
        const std::vector<Vec> c{{0, y0, 0}, {20, y0, 0}, {20, y1, 0}, {0, y1, 0}};
        std::vector<int> lines;
        for (std::size_t i = 0; i < c.size(); ++i) {
            int e = 0;
            ASSERT_EQ(make_line(m(), c[i].data(), 1, c[(i + 1) % c.size()].data(), 1, &e), 0);
            lines.push_back(e);
        }
        int face = 0;
        ASSERT_EQ(make_face(m(), surface, lines, &face), 0);
        faces.push_back(face);
    }
    const int senses[] = {1, 1};
    ASSERT_EQ(make_skin(m(), faces, senses, false, &floor_), 0);
    int after = 0;
    for (int e = next_element(m(), 0, 0); e; e = next_element(m(), e, 0)) after = e;
    std::array<std::vector<int>, 5> out;
    int ier = 0;
    EXPECT_EQ(fillet(1, 1, 2.0, out, &ier), 1);
    EXPECT_EQ(ier, host::kernel::kNotDeclared);
    for (const auto& l : out) EXPECT_TRUE(l.empty());
    EXPECT_EQ(next_element(m(), after, 0), 0);
    guerjo();
}

TEST_F(PlanarFillet, ARadiusThatLeavesASkinNothingPastItsContactGivesNoFillet) {
    // On the wall the contact lies r sqrt 3 up from its foot, and the wall is 10 long: the radius
    // that puts the contact on its top edge is 10 / sqrt 3. The point tolerance is 0.001.
    struct Case {
        double past;  // how far the contact lies past the top edge, along the wall
        bool made;
    };
    for (const Case c : {Case{-0.01, true}, Case{-0.0005, false}, Case{0.0, false}, Case{0.0005, false}}) {
        SCOPED_TRACE(c.past);
        TearDown(), SetUp();
        const int last = m().elements();
        std::array<std::vector<int>, 5> out;
        int ier = 0;
        ASSERT_EQ(fillet(1, 1, (10 + c.past) / s3_, out, &ier), 0) << ier;
        EXPECT_EQ(out[0].size(), c.made ? 1u : 0u);
        if (!c.made) {
            for (const auto& l : out) EXPECT_TRUE(l.empty());
            EXPECT_EQ(next_element(m(), last, 0), 0);
            continue;
        }
        int code = 0;
        ASSERT_EQ(relimit(wall_, out[3][0], &code), 0) << code;
        EXPECT_EQ(corners(wall_).size(), 8u);
    }
}

TEST_F(PlanarFillet, AFilletResultGivesItsCurvesAndIsGroupedIntoASkinOfItsFace) {
    std::array<std::vector<int>, 5> out;
    int ier = 0;
    ASSERT_EQ(fillet(1, 1, 2.0, out, &ier), 0) << ier;
    ASSERT_EQ(out[0].size(), 1u);
    int f = out[0][0];
    std::vector<int> faces;
    ASSERT_TRUE(host::kernel::mesh_faces(m(), f, faces));
    ASSERT_EQ(faces.size(), 1u);
    int basis = 0;
    std::vector<int> bounds;
    ASSERT_TRUE(face_parts(m(), faces[0], basis, bounds));
    // Its curves, the contact lines, bound its face: none is handed out to be styled or erased
    // as a loose curve.
    const int curves_mode = 2;
    int list = 0;
    ASSERT_EQ(skgcas(&one_, &f, &curves_mode, &list, &ier), 0) << ier;
    EXPECT_TRUE(list_words(list).empty());
    gusend(&list, &ier);
    // Grouped, the result makes a skin of its face.
    ASSERT_EQ(element_list({f}, &list, &ier), 0);
    int skin = 0;
    ASSERT_EQ(sksski(&list, &skin, &ier), 0) << ier;
    gusend(&list, &ier);
    std::vector<SkinFace> sf;
    ASSERT_TRUE(skin_faces(m(), skin, sf));
    ASSERT_EQ(sf.size(), 1u);
    EXPECT_EQ(sf[0].face, faces[0]);
    EXPECT_EQ(check(m()), "");
    // A skin is no fillet result: not computed.
    ASSERT_EQ(element_list({floor_}, &list, &ier), 0);
    EXPECT_NE(sksski(&list, &skin, &ier), 0);
    EXPECT_EQ(ier, host::kernel::kNotDeclared);
    guerjo();
    gusend(&list, &ier);
}

TEST_F(PlanarFillet, ASkinWhoseNormalLooksAwayIsFilletedOnItsOtherSideAndSkinsFacingTwoWaysAreNot) {
    // The wall again, its basis turned over: its normal looks out of the corner, so the fillet in
    // the corner lies on its side -1, and that is the value handed out for it.
    const std::array<double, 9> turned{20, 0, 0, 0, 1, 0, -0.5, 0, s3_ / 2};
    const Vec up{-5, 0, 5 * s3_};
    wall_ = skin(turned, {{20, 2, 0}, {20, 12, 0}, host::kernel::add({20, 12, 0}, up), host::kernel::add({20, 2, 0}, up)});
    std::array<std::vector<int>, 5> out;
    int ier = 0;
    ASSERT_EQ(fillet(1, -1, 2.0, out, &ier), 0) << ier;
    ASSERT_EQ(out[0].size(), 1u);
    EXPECT_EQ(out[2], std::vector<int>{1});
    EXPECT_EQ(out[4], std::vector<int>{-1});
    std::vector<host::kernel::MeshRecord> recs;
    ASSERT_TRUE(host::kernel::mesh_records(m(), out[1][0], recs));
    EXPECT_NEAR(host::kernel::segment_of(m(), recs[0].element)->a[0], 20 - 2 * s3_, kTight);
    // A floor whose second face is turned over in the skin faces two ways: not computed.
    std::vector<SkinFace> a, b;
    const int other = skin({0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 10, 0}, {20, 10, 0}, {20, 20, 0}, {0, 20, 0}});
    ASSERT_TRUE(skin_faces(m(), floor_, a));
    ASSERT_TRUE(skin_faces(m(), other, b));
    const int faces[] = {a[0].face, b[0].face}, senses[] = {1, -1};
    ASSERT_EQ(make_skin(m(), faces, senses, false, &floor_), 0);
    EXPECT_EQ(fillet(1, -1, 2.0, out, &ier), 1);
    EXPECT_EQ(ier, host::kernel::kNotDeclared);
    guerjo();
}

TEST_F(PlanarFillet, APointIsOnTheFilletWithinItsTurnAndHeightUnlessAnAnswerIsDeclared) {
    std::array<std::vector<int>, 5> out;
    int ier = 0;
    ASSERT_EQ(fillet(1, 1, 2.0, out, &ier), 0) << ier;
    ASSERT_EQ(out[0].size(), 1u);
    int f = out[0][0];
    // Along the floor's contact line, which runs over y in [2, 10]: on it at y = 6, off it past
    // either end (still on the cylinder), and off the cylinder at the corner.
    const double xc = 20 - 2 * s3_;
    struct Case {
        Vec p;
        int status;
    };
    for (const Case c : {Case{{xc, 6, 0}, 0}, Case{{xc, 11, 0}, 1}, Case{{xc, 1, 0}, 1}, Case{{20, 6, 0}, 1}}) {
        int point = 0, status = -1, candidates = 0, crossings = 0;
        ASSERT_EQ(make_point(m(), c.p.data(), &point), 0);
        ASSERT_EQ(gswhpb(&one_, &point, &f, &status, &candidates, &crossings, &ier), 0) << ier;
        EXPECT_EQ(status, c.status) << c.p[0] << " " << c.p[1];
        EXPECT_TRUE(list_words(candidates).empty());
        EXPECT_TRUE(list_words(crossings).empty());
        gusend(&candidates, &ier);
        gusend(&crossings, &ier);
        if (c.status != 0) continue;
        // A declared answer for the point and the fillet is played instead.
        host::kernel::Answer declared;
        declared.ints = {5};
        declared.lists = {{}, {}};
        host::kernel::declare("GSWHPB", host::kernel::key_of({point, f}), declared);
        ASSERT_EQ(gswhpb(&one_, &point, &f, &status, &candidates, &crossings, &ier), 0) << ier;
        EXPECT_EQ(status, 5);
        gusend(&candidates, &ier);
        gusend(&crossings, &ier);
        host::kernel::reset();
    }
}

}  // namespace
