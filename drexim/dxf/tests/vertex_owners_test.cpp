// Polylines, meshes and spline surfaces with their vertices; hatches over their boundaries and
// paper-space viewports with their frozen layers.
#include "dxf/tests/dxf_model_fixture.h"

namespace {

// Builds multi-vertex entities through the dxcr_ creation routines, then reads the stored headers
// and vertices back to check order, flags and counts. Vertices() is the bridge for polylines,
// meshes and surfaces: it follows the header's pointer list. Hatches and viewports keep nested
// arrays instead, so their tests lock the entity and look inside. Refusal tests compare the
// model's entity count before and after, so that a failed call is seen to leave nothing behind.
class VertexOwners : public DxfModelTest {
  protected:
    // The vertices of a header, in its order.
    std::vector<dxf_vertex> Vertices(MDA_PTR header) {
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, header, &e), 0);
        const auto* h = static_cast<const dxf_polyline_base1*>(e);
        // The pointers are copied while the header is locked, because h points into the locked
        // entity and must not be used after the unlock. The vertices are read afterwards from the
        // copy.
        std::vector<MDA_PTR> ptrs(h->vertex, h->vertex + h->num_vtx);
        mda_UnlockEntity(0, header);
        std::vector<dxf_vertex> out;
        for (MDA_PTR p : ptrs) out.push_back(Read<dxf_vertex>(p));
        return out;
    }
};

TEST_F(VertexOwners, ThreeDPolylineVertices) {
    const double pts[] = {0, 0, 0, 1, 2, 3, 4, 5, 6};
    MDA_PTR p = 0;
    ASSERT_EQ(dxcr_3DPolyline(0, mda_MakePtr(5, 9), 1, 3, pts, model_, &p), 0);
    const auto h = Read<dxf_3dpolyline>(p);
    EXPECT_EQ(h.mmcnt, 3);
    EXPECT_EQ(h.attr_flag, 1);
    EXPECT_EQ(h.closed_flag1, 1);
    const auto v = Vertices(p);
    ASSERT_EQ(v.size(), 3u);
    for (const auto& x : v) {
        // 32 is the DXF flag of a 3D polyline vertex. The original pointer given for the header is
        // expected on its vertices too.
        EXPECT_EQ(x.vflag, 32);
        EXPECT_EQ(x.hdr.orig_db_ptr, mda_MakePtr(5, 9));
    }
    // Points are packed as x, y, z: vertex 2, coordinate 1 is pts[2 * 3 + 1] = 5.
    EXPECT_EQ(v[2].xyzloc[1], 5.0);
    // The vertices know their header.
    std::int32_t parents = 0;
    mda_GetParentCount(0, v[1].hdr.db_ptr, &parents);
    EXPECT_EQ(parents, 1);
}

TEST_F(VertexOwners, PolygonMeshRowByRow) {
    double pts[2][3][3];
    const double* rows[2][3];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            // Each point carries its own row and column as x and y, so a swapped or transposed
            // order shows up in the values.
            pts[i][j][0] = i, pts[i][j][1] = j, pts[i][j][2] = 0;
            rows[i][j] = pts[i][j];
        }
    const double* const* table[] = {rows[0], rows[1]};
    MDA_PTR p = 0;
    ASSERT_EQ(dxcr_PolygonMesh(0, 0, 2, 3, table, model_, &p), 0);
    const auto v = Vertices(p);
    ASSERT_EQ(v.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        // With three columns, vertex 4 must be row 4 / 3 = 1, column 4 % 3 = 1.
        EXPECT_EQ(v[k].xyzloc[0], k / 3);
        EXPECT_EQ(v[k].xyzloc[1], k % 3);
        EXPECT_EQ(v[k].vflag, 64);
    }
    // mncnt holds the second count, the 3 columns, not the 2 rows.
    EXPECT_EQ(Read<dxf_polygon_mesh>(p).mncnt, 3);
}

TEST_F(VertexOwners, PolyfaceFacesCountFromOneAndKeepFourCorners) {
    const double pts[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    const int tri[] = {0, 1, 2};
    // Five corners are one more than a face vertex can hold.
    const int five[] = {0, 1, 2, 3, 0};
    const int counts[] = {3, 5};
    const int* corners[] = {tri, five};
    MDA_PTR p = 0;
    ASSERT_EQ(dxcr_PolyfaceMesh(0, 0, 4, pts, 2, counts, corners, model_, &p), 0);
    const auto v = Vertices(p);
    // Four position vertices come first, then one vertex for each of the two faces.
    ASSERT_EQ(v.size(), 6u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(v[k].vflag, 192);
    EXPECT_EQ(v[4].vflag, 128);
    // Corner 0 of the input is stored as 1, which leaves 0 free to mark the unused fourth corner
    // of the triangle.
    EXPECT_EQ(v[4].face_mesh[0], 1);
    EXPECT_EQ(v[4].face_mesh[2], 3);
    EXPECT_EQ(v[4].face_mesh[3], 0);
    EXPECT_EQ(v[4].xyzloc[0], 0.0);
    // The fifth corner is dropped; the fourth, input index 3, is stored as 4.
    EXPECT_EQ(v[5].face_mesh[3], 4);
    // A corner that names no vertex is refused before anything is made.
    const int outside[] = {0, 1, 4};
    const int* bad[] = {outside};
    const std::int32_t before = Count(model_);
    EXPECT_EQ(dxcr_PolyfaceMesh(0, 0, 4, pts, 1, counts, bad, model_, &p), DXCR_INVALID_ARG);
    EXPECT_EQ(Count(model_), before);
}

TEST_F(VertexOwners, SplineSurfacesPutFittedPointsAfterTheFirstControlPoint) {
    std::vector<double> ctrl(16 * 3);
    for (int i = 0; i < 16; ++i) ctrl[3 * i] = i;
    double fit[5][5][3];
    const double* rows[5][5];
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            // Fitted points have x from 100 to 144 and control points from 0 to 15, so x alone
            // tells which list a vertex came from and its place there.
            fit[i][j][0] = 100 + 10 * i + j;
            rows[i][j] = fit[i][j];
        }
    const double* const* table[] = {rows[0], rows[1], rows[2], rows[3], rows[4]};
    MDA_PTR p = 0, q = 0;
    ASSERT_EQ(dxcr_BSplineSurf(0, 0, 0, 1, 3, 4, 4, 16, ctrl.data(), 5, 5, 25, table, model_, &p),
              0);
    const auto v = Vertices(p);
    // 16 control points and 5 * 5 fitted points make 41: control point 0, the 25 fitted points at
    // 1 to 25, then control points 1 to 15 at 26 to 40.
    ASSERT_EQ(v.size(), 41u);
    // 80 is 64 + 16, a mesh vertex that is a spline control point; 72 below is 64 + 8, a mesh
    // vertex made by spline fitting.
    EXPECT_EQ(v[0].vflag, 80);
    EXPECT_EQ(v[0].xyzloc[0], 0.0);
    EXPECT_EQ(v[1].vflag, 72);
    EXPECT_EQ(v[1].xyzloc[0], 100.0);
    EXPECT_EQ(v[25].xyzloc[0], 144.0);
    EXPECT_EQ(v[26].vflag, 80);
    EXPECT_EQ(v[26].xyzloc[0], 1.0);
    EXPECT_EQ(v[40].xyzloc[0], 15.0);
    const auto h = Read<dxf_bspline_surf>(p);
    EXPECT_EQ(h.degree, 3);
    EXPECT_EQ(h.smdens, 5);
    EXPECT_EQ(h.closed_flag2, 1);
    // Without fitted points the counts are zero and the table may be null; only the 16 control
    // points become vertices.
    ASSERT_EQ(dxcr_BezierBSplineSurf(0, 0, 0, 0, 4, 4, 16, ctrl.data(), 0, 0, 0, nullptr, model_,
                                     &q),
              0);
    EXPECT_EQ(TF(q), DXF_BEZIER_BSPLINE_SURF_TF);
    EXPECT_EQ(Read<dxf_bezier_bspline_surf>(q).degree, 0);
    EXPECT_EQ(Vertices(q).size(), 16u);
}

TEST_F(VertexOwners, TwoDPolylineTakesTheCallersVertices) {
    const double at[3] = {1, 1, 0};
    MDA_PTR v[2] = {};
    ASSERT_EQ(dxcr_Vertex(0, 0, at, 0.5, 0, nullptr, model_, &v[0]), 0);
    // A null position puts the vertex at the origin.
    ASSERT_EQ(dxcr_Vertex(0, 0, nullptr, 0.0, 0, nullptr, model_, &v[1]), 0);
    EXPECT_EQ(Read<dxf_vertex>(v[1]).xyzloc[0], 0.0);
    MDA_PTR p = 0;
    ASSERT_EQ(dxcr_Polyline(0, 0, 1, nullptr, 0.1, 0.2, 0, 0, 0, 0, 0, 1, 2, v, model_, &p), 0);
    const auto h = Read<dxf_2dpolyline>(p);
    EXPECT_EQ(h.closed_flag1, 1);
    EXPECT_EQ(h.dewidth, 0.2);
    EXPECT_EQ(h.dxfhdr.color, 0);  // the caller maps the header
    // The bulge was set on the first vertex alone, so finding it at index 0 shows that the
    // caller's order is kept.
    EXPECT_EQ(Vertices(p)[0].bulge, 0.5);
}

TEST_F(VertexOwners, HatchTurnsItsBoundaryIntoClosedStraightEdges) {
    const double pts[] = {0, 0, 4, 0, 4, 3, 0, 3};
    // The first edge is an arc in the polyline, yet the hatch is expected to hold a straight line
    // from (0, 0) to (4, 0) for it.
    const double bulges[] = {1, 0, 0, 0};
    const double widths[8] = {};
    MDA_PTR boundary = 0, hatch = 0;
    ASSERT_EQ(dxcr_LWPolyline(0, 0, 0, 0, 0, 0, 4, pts, bulges, widths, model_, &boundary), 0);
    const MDA_PTR paths[] = {boundary, 0};
    const double z[3] = {0, 0, 1}, seeds[] = {1, 1};
    ASSERT_EQ(dxcr_Hatch(0, 0, nullptr, "SOLID", 0, 1, 2, paths, 0, 0, 0, 1, 0, 0, 0, 1, seeds,
                         z, 0, model_, &hatch),
              0);
    EXPECT_EQ(KindCount(model_, DXF_LWPOLYLINE_TFI), 0);  // consumed (its number may serve again)
    void* e = nullptr;
    mda_LockEntity(0, hatch, &e);
    const auto* h = static_cast<const dxf_hatch*>(e);
    EXPECT_STREQ(h->name, "SOLID");
    EXPECT_EQ(h->solidfill, 1);
    ASSERT_EQ(h->numpath, 2);
    ASSERT_EQ(h->path[0].nseg, 4);
    // Four points give four edges; the last runs from (0, 3) back to the first point.
    const double want[4][4] = {{0, 0, 4, 0}, {4, 0, 4, 3}, {4, 3, 0, 3}, {0, 3, 0, 0}};
    for (int k = 0; k < 4; ++k) {
        const auto& s = h->path[0].seg[k];
        EXPECT_EQ(s.selector, 0);
        EXPECT_EQ(s.line.start[0], want[k][0]);
        EXPECT_EQ(s.line.start[1], want[k][1]);
        EXPECT_EQ(s.line.end[0], want[k][2]);
        EXPECT_EQ(s.line.end[1], want[k][3]);
    }
    // The null second path still counts in numpath but has no segments.
    EXPECT_EQ(h->path[1].nseg, 0);
    EXPECT_EQ(h->seedpoint[0][1], 1.0);
    mda_UnlockEntity(0, hatch);
    // No paths: no path array. A boundary of another kind is refused and not consumed.
    ASSERT_EQ(dxcr_Hatch(0, 0, nullptr, "SOLID", 0, 1, 0, nullptr, 0, 0, 0, 1, 0, 0, 0, 0, nullptr,
                         z, 0, model_, &hatch),
              0);
    EXPECT_EQ(Read<dxf_hatch>(hatch).path, nullptr);
    MDA_PTR circle = 0;
    ASSERT_EQ(dxcr_Circle(0, 0, pts, 1, z, model_, &circle), 0);
    EXPECT_EQ(dxcr_Hatch(0, 0, nullptr, "SOLID", 0, 1, 1, &circle, 0, 0, 0, 1, 0, 0, 0, 0,
                         nullptr, z, 0, model_, &hatch),
              DXCR_INVALID_ARG);
    EXPECT_TRUE(mda_IsValidDbptr(circle));
}

// A boundary named twice is refused before any boundary is consumed.
TEST_F(VertexOwners, HatchRefusesABoundaryNamedTwice) {
    const double pts[] = {0, 0, 4, 0, 4, 3};
    const double bulges[3] = {}, widths[6] = {};
    MDA_PTR boundary = 0;
    ASSERT_EQ(dxcr_LWPolyline(0, 0, 0, 0, 0, 0, 3, pts, bulges, widths, model_, &boundary), 0);
    const std::int32_t before = Count(model_);
    // The repeat is not next to its first use, so comparing neighbours alone would miss it.
    const MDA_PTR paths[] = {boundary, 0, boundary};
    const double z[3] = {0, 0, 1};
    // A non-zero start value makes it visible that the refused call sets the result to 0.
    MDA_PTR hatch = 7;
    EXPECT_EQ(dxcr_Hatch(0, 0, nullptr, "SOLID", 0, 1, 3, paths, 0, 0, 0, 1, 0, 0, 0, 0, nullptr,
                         z, 0, model_, &hatch),
              DXCR_INVALID_ARG);
    EXPECT_EQ(hatch, 0u);
    EXPECT_TRUE(mda_IsValidDbptr(boundary));
    EXPECT_EQ(Count(model_), before);
}

// Counts whose vertices an int cannot number are refused, not wrapped round.
TEST_F(VertexOwners, VertexCountsBeyondAnIntAreRefused) {
    const double at[3] = {0, 0, 0};
    const double* row[] = {at};
    const double* const* table[] = {row};
    const std::int32_t before = Count(model_);
    MDA_PTR out = 7;
    // 65536 * 65536 is 2^32, which would wrap to 0 in 32 bits. The table has a single point, so
    // the refusal must come before the points are read.
    EXPECT_EQ(dxcr_PolygonMesh(0, 0, 65536, 65536, table, model_, &out), DXCR_INVALID_ARG);
    EXPECT_EQ(out, 0u);
    // The total of 0 passed here equals the wrapped product, so comparing the two in 32 bits would
    // not catch it.
    EXPECT_EQ(dxcr_BSplineSurf(0, 0, 0, 0, 3, 1, 1, 1, at, 65536, 65536, 0, table, model_, &out),
              DXCR_INVALID_ARG);
    // The fitted count alone just fits an int; the two control points added to it do not.
    EXPECT_EQ(dxcr_BSplineSurf(0, 0, 0, 0, 3, 1, 1, 2, at, 1, 2147483647, 2147483647, table,
                               model_, &out),
              DXCR_INVALID_ARG);
    EXPECT_EQ(Count(model_), before);
}

TEST_F(VertexOwners, ViewportFindsItsFrozenLayersInItsModel) {
    const auto layers = AddLayers(model_, {{"WALLS", 1}});
    // Making a second model moves the current model away from model_, so a layer lookup in the
    // current model would not find WALLS.
    const int other = NewDxfModel();  // current now
    const char* frozen[] = {"Walls", "nosuch", nullptr};
    MDA_PTR vp = 0;
    ASSERT_EQ(dxcr_Viewport(0, 0, nullptr, 10, 8, 2, 1, nullptr, nullptr, 0, 8, nullptr, 50, 0,
                            0, 16, 0, 100, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, 3, frozen, 0, 0, 0,
                            nullptr, model_, &vp),
              0);
    EXPECT_EQ(mda__CurModelNum, other);
    void* e = nullptr;
    mda_LockEntity(0, vp, &e);
    const auto* v = static_cast<const dxf_view_port*>(e);
    // No direction was passed, and the stored one has z = 1.
    EXPECT_EQ(v->xyzdir[2], 1.0);
    EXPECT_EQ(v->version, 16);
    EXPECT_EQ(v->ucsicon, 3);
    ASSERT_EQ(v->lay_num, 3);
    // The lookup ignores case, but the stored name keeps the caller's spelling.
    EXPECT_STREQ(v->lay_name[0], "Walls");
    EXPECT_EQ(v->lay_ptrs[0], layers[0]);
    EXPECT_EQ(v->lay_ptrs[1], 0u);  // an unknown layer is no failure
    // A null name keeps its slot as an empty text, so lay_num stays 3.
    EXPECT_STREQ(v->lay_name[2], "");
    EXPECT_EQ(v->dxfhdr.lay_name[0], '\0');
    mda_UnlockEntity(0, vp);
}

}  // namespace
