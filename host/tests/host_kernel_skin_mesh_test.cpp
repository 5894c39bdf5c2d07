// The mesher and the fitter of the skin-surface computation where nothing is declared: a skin's
// faces meshed on the grids of their patches, and a patch fitted to the points it can take.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "host/drafting/record_tables.h"
#include "host/kernel/declared.h"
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

// A mesh of more nodes than its limit is refused before anything is made; a declared answer
// is played in place of the computed mesh.
TEST_F(HostSkinMesh, LimitRefusesAndDeclaredMeshPlays) {
    const int skin = planar_skin(1);
    Mesh m = mesh(skin, 8.0);
    EXPECT_EQ(m.failed, 1);
    EXPECT_EQ(m.ier, host::kernel::kNotComputed);
    guerjo();
    host::kernel::Answer a;
    a.ints = {1, 0};
    a.reals = {0.25, 0.75, 1, 2, 3};
    host::kernel::declare("YSYMSH", host::kernel::key_of({skin, 0}), a);
    m = mesh(skin);
    ASSERT_EQ(m.failed, 0) << m.ier;
    EXPECT_EQ(m.boundary, (std::vector<Vec3>{{1, 2, 3}}));
    EXPECT_TRUE(m.internal.empty());
}

// The fit of a flat 3 x 3 patch over [0, 10]^2 to points of a surface it can take, at their
// feet's parameters: the new poles are that surface's. A tilted plane's displacement has no
// second differences, so bending holds nothing back; the saddle z = 2 u v is reproduced by the
// points alone.
TEST_F(HostSkinMesh, FitReproducesThePlaneOrBilinearPatchThePointsLieOn) {
    host::kernel::Patch flat;
    flat.per_row = flat.rows = 3;
    flat.samples_u = flat.samples_v = 3;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) flat.poles.push_back({5.0 * i, 5.0 * j, 0.0});
    const auto rec = host::kernel::patch_record(1, 1, std::vector<host::kernel::Patch>{flat});
    struct Case {
        const char* name;
        double (*z)(double, double);  // over (u, v)
        double weights[2];
    };
    const Case cases[] = {
        {"tilted plane, bending", [](double u, double) { return 1.0 + u; }, {0.0, 10.0}},
        {"saddle", [](double u, double v) { return 2.0 * u * v; }, {0.0, 0.0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        int desc[4] = {}, ier = 0;
        const int kind = -64, count = 25;
        ASSERT_EQ(altes(host::kernel::dynar(), &kind, &count, &desc[1], &desc[0], &ier), 0);
        desc[2] = desc[3] = count;
        for (int p = 0; p < count; ++p) {
            auto& q = *host::kernel::dynar_at<host::kernel::FitProjection>(desc[1] + p);
            q = {};
            const double u = (p % 5) / 4.0, v = (p / 5) / 4.0;
            q.params[0] = u, q.params[1] = v;
            q.point[0] = 10 * u, q.point[1] = 10 * v, q.point[2] = k.z(u, v);
            q.kind = 1;
        }
        const int size = 4, elements = 21, one = 1;
        int node = 0, assembly = 0;
        ASSERT_EQ(yutini(&size, &elements, &node, &ier), 0);
        const int control[12] = {0, 0, 3, 0, 1, count, 0, 0, 0, 0, 0, 2};
        const double reals[2] = {0.01, 0.1};
        ASSERT_EQ(yffdse(k.weights, &node, rec.data(), desc, reals, control, &ier), 0) << ier;
        std::vector<double> poles(3 * 10, -1.0);
        ASSERT_EQ(yfosap(&node, rec.data(), control, reals, nullptr, poles.data(), &ier), 0) << ier;
        // Blocks of 9 poles and a spare slot per coordinate.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const std::size_t at = std::size_t(3 * j + i);
                EXPECT_NEAR(poles[at], 5.0 * i, 1e-12);
                EXPECT_NEAR(poles[10 + at], 5.0 * j, 1e-12);
                // Degree raised: a bilinear patch's poles are its values at the grid of halves.
                EXPECT_NEAR(poles[20 + at], k.z(i / 2.0, j / 2.0), 1e-12) << i << " " << j;
            }
        ASSERT_EQ(yutrea(&node, &one, &assembly, &ier), 0);
        EXPECT_EQ(yfdqcl(&assembly, &ier), 0);
        EXPECT_EQ(yutend(&node, &ier), 0);
        EXPECT_EQ(detes(&desc[0], &ier), 0);
    }
}

}  // namespace
