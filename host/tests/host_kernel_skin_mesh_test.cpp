// The mesher and the fitter of the skin-surface computation where nothing is declared: a skin's
// faces meshed on the grids of their patches, and a patch fitted to the points it can take; and
// the curvatures its analysis scans.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "host/drafting/record_tables.h"
#include "host/kernel/declared.h"
#include "host/kernel/face_sampling.h"
#include "host/kernel/patch_surfaces.h"
#include "host/kernel/skin_mesh.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/skins.h"
#include "host/tests/host_fixture.h"

namespace {

using Vec3 = std::array<double, 3>;

class HostSkinMesh : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        host::model::clear_all();
        host::model::reset_skin_store();
        host::kernel::reset();
        host::model::put(1, host::model::make_model(10000.0, 1.0));
    }
    void TearDown() override {
        host::kernel::reset();
        host::model::clear_all();
        HostTest::TearDown();
    }
    host::model::Model& model() { return *host::model::slot(1); }

    // A skin of faces on planar surfaces of side 10 along x, one after the other, each a gap
    // further on.
    int planar_skin(int faces, double gap = 0.0) {
        std::vector<int> fs, senses;
        for (int f = 0; f < faces; ++f) {
            const double def[9] = {(10.0 + gap) * f, 0, 0, 10, 0, 0, 0, 10, 0};
            int surface = 0, face = 0;
            EXPECT_EQ(host::model::make_planar_surface(model(), def, &surface), 0);
            EXPECT_EQ(host::model::make_face(model(), surface, {}, &face), 0);
            fs.push_back(face);
            senses.push_back(1);
        }
        int skin = 0;
        EXPECT_EQ(host::model::make_skin(model(), fs, senses, false, &skin), 0);
        return skin;
    }
    struct Mesh {
        int failed = 0, ier = 0;
        std::vector<Vec3> boundary, internal;
    };
    Mesh mesh(int skin, double limit = 100000.0) {
        Mesh out;
        const int mode = 0, request = 0;
        const double sag = 0.2;
        int internal[5], boundary[5];
        double x1, y1, x2, y2, y3, y4;
        out.failed = ysymsh(&skin, &mode, &request, &sag, &limit, host::kernel::dynar(), internal, host::kernel::dynar(),
                            boundary, &x1, &y1, &x2, &y2, &y3, &y4, &out.ier);
        for (auto [desc, set] : {std::pair{boundary, &out.boundary}, std::pair{internal, &out.internal}}) {
            const double* c = desc[0] ? host::table_at<double>(host::kernel::dynar(), desc[1], sizeof(double)) : nullptr;
            for (int i = 0; i < desc[3]; ++i) set->push_back({c[3 * i], c[3 * i + 1], c[3 * i + 2]});
            int e = 0;
            if (desc[0]) detes(&desc[0], &e);
        }
        return out;
    }

    // The fit of the flat 3 x 3 patch over [0, 10]^2 under the weights to the points of z over a
    // grid of 5 x 5 (or the first `count` of them) at their own parameters: false with the code
    // when it is refused; the new poles in blocks of 9 and a spare slot per coordinate.
    bool fit(double (*z)(double, double), const double weights[2], std::vector<double>& poles, int& ier,
             int count = 25) {
        host::kernel::Patch flat;
        flat.per_row = flat.rows = 3;
        flat.samples_u = flat.samples_v = 3;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) flat.poles.push_back({5.0 * i, 5.0 * j, 0.0});
        const auto rec = host::kernel::patch_record(1, 1, std::vector<host::kernel::Patch>{flat});
        int desc[4] = {};
        const int kind = -64;
        EXPECT_EQ(altes(host::kernel::dynar(), &kind, &count, &desc[1], &desc[0], &ier), 0);
        desc[2] = desc[3] = count;
        for (int p = 0; p < count; ++p) {
            auto& q = *host::kernel::dynar_at<host::kernel::FitProjection>(desc[1] + p);
            q = {};
            const double u = (p % 5) / 4.0, v = (p / 5) / 4.0;
            q.params[0] = u, q.params[1] = v;
            q.point[0] = 10 * u, q.point[1] = 10 * v, q.point[2] = z(u, v);
            q.kind = 1;
        }
        const int size = 4, elements = 21, one = 1;
        int node = 0, assembly = 0, e = 0;
        EXPECT_EQ(yutini(&size, &elements, &node, &e), 0);
        const int control[12] = {0, 0, 3, 0, 1, count, 0, 0, 0, 0, 0, 2};
        const double reals[2] = {0.01, 0.1};
        poles.assign(3 * 10, -1.0);
        const bool ok = yffdse(weights, &node, rec.data(), desc, reals, control, &ier) == 0 &&
                        yfosap(&node, rec.data(), control, reals, nullptr, poles.data(), &ier) == 0;
        if (ok) {
            EXPECT_EQ(yutrea(&node, &one, &assembly, &e), 0);
            EXPECT_EQ(yfdqcl(&assembly, &e), 0);
        }
        EXPECT_EQ(yutend(&node, &e), 0);
        EXPECT_EQ(detes(&desc[0], &e), 0);
        return ok;
    }
};

// Two faces side by side: their grids of 3 x 3 meet on the shared edge, whose nodes are one; the
// edge's middle node lies inside the skin, the ring around it is the boundary. Faces a gap
// apart that is within the point tolerance (0.01) meet all the same, wherever the gap lies.
TEST_F(HostSkinMesh, FacesMeetOnASharedEdgeWhoseInnerNodesAreInternal) {
    for (const double gap : {0.0, 0.006, 0.004}) {
        SCOPED_TRACE(gap);
        host::model::clear_all();
        host::model::put(1, host::model::make_model(10000.0, 1.0));
        const Mesh m = mesh(planar_skin(2, gap));
        ASSERT_EQ(m.failed, 0) << m.ier;
        EXPECT_EQ(m.boundary.size(), 12u);
        const std::vector<Vec3> internal{{5, 5, 0}, {10, 5, 0}, {15 + gap, 5, 0}};
        ASSERT_EQ(m.internal.size(), internal.size());
        for (std::size_t i = 0; i < internal.size(); ++i)
            for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(m.internal[i][k], internal[i][k], 1e-12) << i;
        const auto at = [](double a, double b) { return std::fabs(a - b) < 1e-12; };
        for (const Vec3& p : m.boundary)
            EXPECT_TRUE(at(p[0], 0) || at(p[0], 20 + gap) || at(p[1], 0) || at(p[1], 10)) << p[0] << " " << p[1];
    }
}

// A face on a surface of 2 x 2 flat patches, each sampled once along u (a grid of 2 at least)
// and three times along v: the seams between the patches lie inside the face, only the border
// of its domain is the boundary.
TEST_F(HostSkinMesh, SeamsBetweenPatchesOfAFaceAreInternal) {
    std::vector<host::kernel::Patch> quadrants;
    for (int iv = 0; iv < 2; ++iv)
        for (int iu = 0; iu < 2; ++iu) {
            host::kernel::Patch p;
            p.per_row = p.rows = 2;
            p.samples_u = 1, p.samples_v = 3;
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) p.poles.push_back({5.0 * (iu + i), 5.0 * (iv + j), 0.0});
            quadrants.push_back(p);
        }
    int surface = 0, face = 0, skin = 0;
    ASSERT_EQ(host::kernel::make_patch_surface(model(), host::kernel::patch_record(2, 2, quadrants), &surface), 0);
    ASSERT_EQ(host::model::make_face(model(), surface, {}, &face), 0);
    const int faces[] = {face}, senses[] = {1};
    ASSERT_EQ(host::model::make_skin(model(), faces, senses, false, &skin), 0);
    const Mesh m = mesh(skin);
    ASSERT_EQ(m.failed, 0) << m.ier;
    EXPECT_EQ(m.internal, (std::vector<Vec3>{{5, 2.5, 0}, {5, 5, 0}, {5, 7.5, 0}}));
    EXPECT_EQ(m.boundary.size(), 12u);
    for (const Vec3& p : m.boundary)
        EXPECT_TRUE(p[0] == 0 || p[0] == 10 || p[1] == 0 || p[1] == 10) << p[0] << " " << p[1];
}

// A mesh of more nodes than its limit is refused before anything is made; a declared answer
// is played in place of the computed mesh.
TEST_F(HostSkinMesh, LimitRefusesAndDeclaredMeshPlays) {
    const int skin = planar_skin(1);
    Mesh m = mesh(skin, 8.0);
    EXPECT_EQ(m.failed, 1);
    EXPECT_EQ(m.ier, host::kernel::kNotComputed);
    guerjo();
    m = mesh(skin, 9.0);  // as many nodes as the limit
    ASSERT_EQ(m.failed, 0) << m.ier;
    EXPECT_EQ(m.boundary.size() + m.internal.size(), 9u);
    host::kernel::Answer a;
    a.ints = {1, 0};
    a.reals = {0.25, 0.75, 1, 2, 3};
    host::kernel::declare("YSYMSH", host::kernel::key_of({skin, 0}), a);
    m = mesh(skin);
    ASSERT_EQ(m.failed, 0) << m.ier;
    EXPECT_EQ(m.boundary, (std::vector<Vec3>{{1, 2, 3}}));
    EXPECT_TRUE(m.internal.empty());
}

// The fit of the flat patch to points of a surface it can take: the new poles are that
// surface's. A tilted plane's displacement has no second differences, so bending holds nothing
// back; the saddle z = 2 u v is reproduced by the points alone. Weights that dwarf the points
// hold the displacement to what they leave free: a heavy stretching to a constant one, the
// plane's mean lift 1.5; a heavy bending to one linear along the rows and the columns, the least
// squares bilinear part of the bowl z = u^2 + v^2 over the grid, u + v - 1/4.
TEST_F(HostSkinMesh, FitFollowsThePointsAsFarAsTheWeightsLetIt) {
    struct Case {
        const char* name;
        double (*z)(double, double);  // over (u, v)
        double weights[2];
        double (*pole_z)(int, int);
        double tol;
    };
    const Case cases[] = {
        {"tilted plane, bending", [](double u, double) { return 1.0 + u; }, {0.0, 10.0},
         [](int i, int) { return 1.0 + i / 2.0; }, 1e-12},
        {"saddle", [](double u, double v) { return 2.0 * u * v; }, {0.0, 0.0},
         [](int i, int j) { return 2.0 * (i / 2.0) * (j / 2.0); }, 1e-12},
        {"tilted plane, heavy stretching", [](double u, double) { return 1.0 + u; }, {1e6, 0.0},
         [](int, int) { return 1.5; }, 2e-6},
        {"bowl, heavy bending", [](double u, double v) { return u * u + v * v; }, {0.0, 1e6},
         [](int i, int j) { return i / 2.0 + j / 2.0 - 0.25; }, 1e-7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<double> poles;
        int ier = 0;
        ASSERT_TRUE(fit(k.z, k.weights, poles, ier)) << ier;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const std::size_t at = std::size_t(3 * j + i);
                EXPECT_NEAR(poles[at], 5.0 * i, k.tol);
                EXPECT_NEAR(poles[10 + at], 5.0 * j, k.tol);
                EXPECT_NEAR(poles[20 + at], k.pole_z(i, j), k.tol) << i << " " << j;
            }
    }
}

// Points and weights that leave the poles open are refused: with no weight, 4 points cannot fix
// 9 poles.
TEST_F(HostSkinMesh, FitThePointsLeaveOpenIsRefused) {
    std::vector<double> poles;
    int ier = 0;
    const double none[2] = {0.0, 0.0};
    EXPECT_FALSE(fit([](double u, double v) { return u + v; }, none, poles, ier, 4));
    EXPECT_EQ(ier, host::kernel::kNotComputed);
}

// The curvature service the analysis scans with, on samples with Su = x, Sv = y and Suu = c z:
// the curvatures are (c, 0) or (0, c) by the sign of c. One no larger than the second tolerance
// is 0; one just beyond it stays.
TEST_F(HostSkinMesh, CurvatureWithinTheSecondToleranceIsNone) {
    const double tol1 = 1e-9, tol2 = 1e-5;
    const double bends[] = {0.9e-5, -0.9e-5, 1e-5, 1.1e-5, -1.1e-5};
    constexpr int count = 5;
    std::array<double, 6 * count> first{};
    std::array<double, 9 * count> second{};
    for (std::size_t s = 0; s < count; ++s) {
        first[6 * s] = 1.0;
        first[6 * s + 4] = 1.0;
        second[9 * s + 2] = bends[s];
    }
    std::array<double, 2 * count> k{};
    int ier = 0;
    ASSERT_EQ(ynucvc(&count, first.data(), second.data(), &tol1, &tol2, k.data(), &ier), 0) << ier;
    const std::array<double, 2 * count> want{0, 0, 0, 0, 0, 0, 1.1e-5, 0, 0, -1.1e-5};
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(k[i], want[i], 1e-20) << i;
}

// The samples of a face are bounded by the limit the sampler is given, counted before any is
// made: a patch's sample counts could ask for a thousand million of them.
TEST_F(HostSkinMesh, FaceSamplesBeyondTheirLimitAreRefused) {
    host::kernel::Patch p;
    p.per_row = p.rows = 2;
    p.samples_u = 20, p.samples_v = 10;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) p.poles.push_back({10.0 * i, 10.0 * j, 0.0});
    int surface = 0, face = 0;
    ASSERT_EQ(host::kernel::make_patch_surface(
                  model(), host::kernel::patch_record(1, 1, std::vector<host::kernel::Patch>{p}),
                  &surface),
              0);
    ASSERT_EQ(host::model::make_face(model(), surface, {}, &face), 0);
    const int one = 1, mode = 33, descriptor[4] = {1, face, 0, 1};
    const double sag = 0.2;
    for (const double limit : {199.0, 200.0}) {
        int table = -1, count = -1, ier = 0;
        const int failed =
            yszrvi(&face, &one, descriptor, &mode, &sag, &limit, &table, &count, &ier);
        if (limit < 200) {
            EXPECT_EQ(failed, 1);
            EXPECT_EQ(ier, host::kernel::kNotComputed);
            EXPECT_EQ(table, 0);
            EXPECT_EQ(count, 0);
            guerjo();
        } else {
            ASSERT_EQ(failed, 0) << ier;
            EXPECT_EQ(count, 200);
            int e = 0;
            yutend(&table, &e);
        }
    }
}

}  // namespace
