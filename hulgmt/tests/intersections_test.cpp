// Intersections of planes, planar surfaces, faces and skins, known in closed form.
#include <cmath>

#include "host/kernel/planar_intersections.h"
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

class IntersectionsTest : public HulgmtTest {
  protected:
    // The two ends of a line element.
    std::array<V3, 2> ends(int l) {
        const auto b = hm::block(hm::record(model(), l));
        auto r = [&](std::size_t k) { return hm::get_real(b[k]); };
        const V3 o{r(5), r(6), r(7)}, d{r(2), r(3), r(4)};
        return {V3{o[0] + r(0) * d[0], o[1] + r(0) * d[1], o[2] + r(0) * d[2]},
                V3{o[0] + r(1) * d[0], o[1] + r(1) * d[1], o[2] + r(1) * d[2]}};
    }
    // Whether a line runs from a to b, either way, to 1e-9.
    bool segment_is(int l, V3 a, V3 b) {
        const auto e = ends(l);
        auto same = [](const V3& p, const V3& q) {
            return std::fabs(p[0] - q[0]) < 1e-9 && std::fabs(p[1] - q[1]) < 1e-9 && std::fabs(p[2] - q[2]) < 1e-9;
        };
        return (same(e[0], a) && same(e[1], b)) || (same(e[0], b) && same(e[1], a));
    }
    std::vector<int> cut(int a, int b, int option = 0) {
        int count = -1, curves = -1, ier = -1;
        EXPECT_EQ(sh2xbibi(&m_, &a, &b, &option, &count, &curves, &ier), 0);
        EXPECT_EQ(ier, 0);
        std::vector<int> out = curves ? entries(curves) : std::vector<int>{};
        EXPECT_EQ(static_cast<int>(out.size()), count);
        free_stack(curves);
        return out;
    }
    // Face a on z = 0 whose first edge runs along x; face b stands on that edge in y = 0; the walk
    // of the edges that carry the cut of a by the plane normal to the edge at its middle is declared.
    int faces_on_one_edge(int& a, int& b) {
        const int basis_a = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true);
        const int basis_b = plane({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, true);
        const int edge = line({0, 0, 0}, {2, 0, 0});
        std::vector<int> sides_a{edge, line({2, 0, 0}, {2, 2, 0}), line({2, 2, 0}, {0, 2, 0}), line({0, 2, 0}, {0, 0, 0})};
        std::vector<int> sides_b{edge, line({2, 0, 0}, {2, 0, 2}), line({2, 0, 2}, {0, 0, 2}), line({0, 0, 2}, {0, 0, 0})};
        EXPECT_EQ(hm::make_face(model(), basis_a, sides_a, &a), 0);
        EXPECT_EQ(hm::make_face(model(), basis_b, sides_b, &b), 0);
        hm::set_parent(model(), edge, b);
        host::kernel::Answer walk;
        walk.ints = {edge, 1, 1};
        host::kernel::declare("GISEDG", "", walk);
        return edge;
    }
    int ground() { return face(plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true), {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}); }
};

TEST_F(IntersectionsTest, TwoPlanes) {
    const int z0 = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const int z5 = plane({0, 0, 5}, {1, 0, 0}, {0, 1, 0});
    const int x1 = plane({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    EXPECT_TRUE(cut(z0, z5).empty());
    const auto r = cut(z0, x1);
    ASSERT_EQ(r.size(), 1u);
    const auto e = ends(r[0]);
    EXPECT_NEAR(e[0][0], 1.0, 1e-9);
    EXPECT_NEAR(e[0][2], 0.0, 1e-9);
    EXPECT_NEAR(e[1][0], 1.0, 1e-9);
    EXPECT_GT(std::fabs(e[1][1] - e[0][1]), 1.0);  // runs on along y
}

TEST_F(IntersectionsTest, SupportsCutAFaceInTheSameSegmentWhicheverComesFirst) {
    const int f = ground();
    const int x1 = plane({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    const int sx1 = plane({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, true);
    const int across = face(plane({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, true), {{1, 1, -1}, {1, 3, -1}, {1, 3, 1}, {1, 1, 1}});
    struct Case {
        const char* name;
        int a, b;
        V3 from, to;
    };
    const Case cases[] = {
        {"plane, face", x1, f, {1, 0, 0}, {1, 2, 0}},      {"face, plane", f, x1, {1, 0, 0}, {1, 2, 0}},
        {"surface, face", sx1, f, {1, 0, 0}, {1, 2, 0}},   {"face, surface", f, sx1, {1, 0, 0}, {1, 2, 0}},
        {"face, face", f, across, {1, 1, 0}, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = cut(c.a, c.b);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_TRUE(segment_is(r[0], c.from, c.to));
    }
    host::journal::record(true);
    cut(f, x1);
    EXPECT_EQ(host::journal::count("GSCXPF"), 1);
}

TEST_F(IntersectionsTest, ANonConvexFaceIsCutInTwoPieces) {
    // A U shape: the line y = 3 crosses both of its arms.
    const int u = face(plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true),
                       {{0, 0, 0}, {6, 0, 0}, {6, 4, 0}, {4, 4, 0}, {4, 2, 0}, {2, 2, 0}, {2, 4, 0}, {0, 4, 0}});
    const int y3 = plane({0, 3, 0}, {1, 0, 0}, {0, 0, 1});
    const auto r = cut(y3, u);
    ASSERT_EQ(r.size(), 2u);
    const bool in_order = segment_is(r[0], {0, 3, 0}, {2, 3, 0});
    EXPECT_TRUE(segment_is(r[in_order ? 0 : 1], {0, 3, 0}, {2, 3, 0}));
    EXPECT_TRUE(segment_is(r[in_order ? 1 : 0], {4, 3, 0}, {6, 3, 0}));
}

TEST_F(IntersectionsTest, KindsNotHandledGiveNothing) {
    const int l = line({0, 0, 0}, {1, 0, 0}), pl = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    int volume = 0;
    const std::vector<hm::Word> none;
    ASSERT_EQ(hm::add_element(model(), hm::kind::kVolume, 1, none, &volume), 0);
    for (auto [a, b] : {std::pair{l, pl}, std::pair{pl, volume}}) {
        const int before = geometry_count();
        EXPECT_TRUE(cut(a, b).empty());
        EXPECT_EQ(geometry_count(), before);
    }
}

TEST_F(IntersectionsTest, SkinAgainstAPlaneGivesThePieceOfEachFace) {
    const int basis = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true);
    const int s = skin({face(basis, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}),
                        face(basis, {{0, 2, 0}, {2, 2, 0}, {2, 4, 0}, {0, 4, 0}})});
    const int x1 = plane({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    for (auto [a, b] : {std::pair{s, x1}, std::pair{x1, s}}) {
        const auto r = cut(a, b);
        ASSERT_EQ(r.size(), 2u);
        EXPECT_TRUE(segment_is(r[0], {1, 0, 0}, {1, 2, 0}));
        EXPECT_TRUE(segment_is(r[1], {1, 2, 0}, {1, 4, 0}));
    }
}

TEST_F(IntersectionsTest, EntryForTheStructureOperationsPassesOptionZero) {
    const int f = ground(), x1 = plane({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    int count = 0, curves = 0, ier = -1;
    EXPECT_EQ(gj7xbibi(&m_, &x1, &f, &count, &curves, &ier), 0);
    EXPECT_EQ(count, 1);
    free_stack(curves);
}

TEST_F(IntersectionsTest, FailureLeavesNoResultBehind) {
    const int u = face(plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true),
                       {{0, 0, 0}, {6, 0, 0}, {6, 4, 0}, {4, 4, 0}, {4, 2, 0}, {2, 2, 0}, {2, 4, 0}, {0, 4, 0}});
    const int y3 = plane({0, 3, 0}, {1, 0, 0}, {0, 0, 1});
    for (const char* routine : {"GIRTPS", "GSCXPF", "GUSINI", "GUSPUS", "GUCELE"}) {
        SCOPED_TRACE(routine);
        const int before = geometry_count();
        host::journal::fail(routine, 45, routine == std::string("GUSPUS") ? 2 : 1);
        const int option = 0;
        int count = 0, curves = -1, ier = 0;
        EXPECT_EQ(sh2xbibi(&m_, &y3, &u, &option, &count, &curves, &ier), 1);
        EXPECT_EQ(ier, 45);
        EXPECT_EQ(curves, 0);
        EXPECT_EQ(geometry_count(), before);
        host::journal::reset();
        guerjo();
    }
}

TEST_F(IntersectionsTest, FacesAcrossTheFirstBoundaryEdge) {
    int a = 0, b = 0;
    faces_on_one_edge(a, b);
    const int before = geometry_count();
    int count = -1, faces = -1, ier = -1;
    EXPECT_EQ(sh2bfac(&m_, &a, &count, &faces, &ier), 0);
    EXPECT_EQ(ier, 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(entries(faces), std::vector<int>{b});
    free_stack(faces);
    EXPECT_EQ(geometry_count(), before);  // the middle point, the plane and the cut are gone
}

// The faces found are the model's own: a failure while listing them must not erase them.
TEST_F(IntersectionsTest, FailureWhileListingTheFacesAcrossKeepsThem) {
    int a = 0, b = 0, c = 0;
    const int edge = faces_on_one_edge(a, b);
    const int basis_c = plane({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, true);
    std::vector<int> sides_c{edge, line({2, 0, 0}, {2, 0, -2}), line({2, 0, -2}, {0, 0, -2}), line({0, 0, -2}, {0, 0, 0})};
    ASSERT_EQ(hm::make_face(model(), basis_c, sides_c, &c), 0);
    host::journal::record(true);
    int count = -1, faces = -1, ier = -1;
    ASSERT_EQ(sh2bfac(&m_, &a, &count, &faces, &ier), 0);
    free_stack(faces);
    ASSERT_EQ(count, 2);
    const int pushes = host::journal::count("GUSPUS");  // the last one lists the second face
    host::journal::reset();
    const int before = geometry_count();
    host::journal::fail("GUSPUS", 45, pushes);
    EXPECT_EQ(sh2bfac(&m_, &a, &count, &faces, &ier), 1);
    EXPECT_EQ(ier, 45);
    EXPECT_EQ(faces, 0);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(live(a) && live(b) && live(c));
    EXPECT_EQ(geometry_count(), before);
}

TEST_F(IntersectionsTest, FaceWithNoEdgeAcrossFindsNothing) {
    const int a = ground();
    host::kernel::Answer walk;
    walk.ints = {0, 1, 0};
    host::kernel::declare("GISEDG", "", walk);
    const int before = geometry_count();
    int count = -1, faces = -1, ier = -1;
    EXPECT_EQ(sh2bfac(&m_, &a, &count, &faces, &ier), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(faces, 0);
    EXPECT_EQ(geometry_count(), before);
}

}  // namespace
}  // namespace hulgmt_test
