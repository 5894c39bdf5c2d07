// A drawing built through the creators passes the store's checks and comes back equal from the
// saved-model file.
#include <fstream>
#include <regex>
#include <sstream>

#include "dxf/tests/dxf_model_fixture.h"
#include "kxelib/mda/mda_dbg.h"

namespace {

class ModelRoundTrip : public DxfModelTest {
  protected:
    // Lines, points, circles, arcs, a polyline with bulges, a mesh, a hatch with its boundary, a
    // viewport, a block with an insert and a text.
    std::vector<MDA_PTR> Build(int m) {
        // The order is fixed, since the restore test picks entities by position: made[1] is the
        // tilted line, made[5] the light-weight polyline and made[8] the hatch. Add new kinds at
        // the end. The hatch boundary, the text and the block are made here too but are not in the
        // list.
        std::vector<MDA_PTR> made;
        MDA_PTR p = 0;
        // The creator call is the argument of keep, so it has run and stored its handle in p
        // before the body pushes p.
        auto keep = [&](KXX_CODE rc) {
            EXPECT_EQ(rc, 0);
            made.push_back(p);
        };
        const double z[3] = {0, 0, 1};
        // This is already a unit vector, 0.36 + 0.64 = 1, and the restore test expects the 0.6
        // back exactly.
        const double tilted[3] = {0, 0.6, 0.8};
        const double a[3] = {0, 0, 0}, b[3] = {10, 5, -2.5};
        keep(dxcr_Line(0, 0, a, b, z, 0.0, m, &p));
        keep(dxcr_Line(0, 0, b, a, tilted, 1.25, m, &p));
        keep(dxcr_Point(0, 0, b, m, &p));
        keep(dxcr_Circle(0, 0, b, 3.5, z, m, &p));
        keep(dxcr_Arc(0, 0, a, 2.0, 30.0, 300.0, tilted, m, &p));
        const double pts[] = {0, 0, 4, 0, 4, 3, 0, 3};
        const double bulges[] = {0.5, 0, -1, 0.25};
        // Two widths go with each of the four vertices. The six not named here are zero.
        const double widths[8] = {0.1, 0.2};
        keep(dxcr_LWPolyline(0, 0, 1, 0.0, 0.0, 1.5, 4, pts, bulges, widths, m, &p));
        const double p3[] = {0, 0, 0, 1, 1, 1, 2, 0, 1};
        keep(dxcr_3DPolyline(0, 0, 1, 3, p3, m, &p));
        const double m00[3] = {0, 0, 0}, m01[3] = {0, 1, 0}, m10[3] = {1, 0, 1}, m11[3] = {1, 1, 2};
        // The mesh is passed as rows of pointers to points: table[1][0] is m10, the point (1, 0,
        // 1).
        const double* row0[] = {m00, m01};
        const double* row1[] = {m10, m11};
        const double* const* table[] = {row0, row1};
        keep(dxcr_PolygonMesh(0, 0, 2, 2, table, m, &p));
        // The boundary gets a handle of its own because the hatch uses it up. Afterwards the model
        // holds one light-weight polyline, the one kept above.
        MDA_PTR boundary = 0;
        EXPECT_EQ(dxcr_LWPolyline(0, 0, 1, 0, 0, 0, 4, pts, bulges, widths, m, &boundary), 0);
        keep(dxcr_Hatch(0, 0, a, "SOLID", 0, 1, 1, &boundary, 0, 0, 0.0, 1.0, 0, 0, 0.0, 0,
                        nullptr, z, 0.0, m, &p));
        // The layers are added before the viewport that freezes some of them by name. One frozen
        // name differs from its layer in case and the other names no layer, and the creator has to
        // return 0 all the same.
        AddLayers(m, {{"WALLS", 3}, {"Doors", -5}});
        const char* frozen[] = {"walls", "nosuch"};
        const double center[3] = {5, 4, 0}, view_center[2] = {1, 2};
        keep(dxcr_Viewport(0, 0, center, 10, 8, 2, 1, nullptr, nullptr, 0.5, 8.0, view_center,
                           50, 0, 0, 16, 0, 100, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 2, frozen, 0, 0,
                           0, "plot.ctb", m, &p));
        // The order of the next three calls matters: the text is handed to the block as its
        // content, and the block to the insert.
        MDA_PTR text = 0;
        EXPECT_EQ(dxcr_Text(0, 0, a, 2.5, "Room \"A\"", 15, 1, 0, nullptr, 0, 1, 0, b, m, &text),
                  0);
        char bname[] = "door 1";
        MDA_PTR block = 0;
        EXPECT_EQ(dxcr_Block(0, 0, 0, bname, nullptr, "a door", b, nullptr, 1, 0, &text, nullptr,
                             m, &block),
                  0);
        keep(dxcr_Insert(0, 0, nullptr, b, 2, 2, 2, 45, 0, 0, 0, 0, 0, 0, block, nullptr, m, &p));
        return made;
    }
};

TEST_F(ModelRoundTrip, CreatedDrawingPassesTheStoreChecks) {
    Build(model_);
    EXPECT_EQ(mda_DbgCheckModel(0, model_), 0);
    EXPECT_EQ(mda_DbgCheckBackPtrs(0, model_), 0);
    // The boundary of the hatch was consumed; the header entity stays locked alone.
    EXPECT_EQ(KindCount(model_, DXF_LWPOLYLINE_TFI), 1);
    EXPECT_EQ(mda_DbgGetLockedCount(0, model_), 1);
}

TEST_F(ModelRoundTrip, SavedAndRestoredModelComparesEqual) {
    const std::vector<MDA_PTR> made = Build(model_);
    const std::string a = tmp_ + "/a.sav", b = tmp_ + "/b.sav";
    ASSERT_EQ(mda_SaveModel(0, a.c_str(), 1, &model_), 0);

    // The target already holds the header it got at allocation. Equal counts after the restore
    // show that the saved header takes its place and does not join it as a second one.
    const int copy = NewDxfModel();
    ASSERT_EQ(mda_RestoreModel(0, a.c_str(), 1, &copy), 0);
    EXPECT_EQ(Count(copy), Count(model_));
    EXPECT_EQ(mda_DbgCheckModel(0, copy), 0);
    EXPECT_EQ(mda_DbgCheckBackPtrs(0, copy), 0);
    ASSERT_EQ(mda_SaveModel(0, b.c_str(), 1, &copy), 0);
    // The restored header is the model's header, locked as the one made at allocation.
    const DXFI_MODEL_INFO* info = dxfi__ModelInfo(copy);
    ASSERT_NE(info->hdr_addr, nullptr);
    EXPECT_EQ(TF(info->hdr_ptr), DXF_HEADER_TF);
    EXPECT_EQ(info->hdr_addr->hdr.db_ptr, info->hdr_ptr);
    EXPECT_STREQ(info->hdr_addr->acadver, "AC1014");
    EXPECT_EQ(mda_DbgGetLockedCount(0, copy), mda_DbgGetLockedCount(0, model_));

    // The same text but for the model number in the handles.
    const std::string from = std::to_string(copy), to = std::to_string(model_);
    // The word boundary keeps a number from matching inside a longer one: with the copy numbered
    // 2, "2:" is replaced but the end of "12:" is not. The second pass does the same where the
    // number follows _MODEL.
    std::string again = std::regex_replace(Slurp(b), std::regex("\\b" + from + ":"), to + ":");
    again = std::regex_replace(again, std::regex("_MODEL " + from), "_MODEL " + to);
    EXPECT_EQ(again, Slurp(a));

    // And field by field where the creators put the values.
    auto in_copy = [&](MDA_PTR p) { return mda_MakePtr(copy, mda_PtrNumber(p)); };
    const auto line = Read<dxf_line_ext>(in_copy(made[1]));
    EXPECT_EQ(line.hdr.TF, DXF_LINE_EXT_TF);
    EXPECT_EQ(line.dxfhdr.thickness, 1.25);
    EXPECT_EQ(line.dxfhdr.extrusion[1], 0.6);
    EXPECT_STREQ(line.dxfhdr.lay_name, "0");
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, in_copy(made[5]), &e), 0);
    const auto* lw = static_cast<const dxf_lwpolyline*>(e);
    ASSERT_EQ(lw->npoints, 4);
    EXPECT_EQ(lw->bulge[2], -1.0);
    // Vertex 2 is the pair (4, 3), the fifth and sixth numbers of pts, and its bulge is -1.
    EXPECT_EQ(lw->points[2][1], 3.0);
    mda_UnlockEntity(0, in_copy(made[5]));
    ASSERT_EQ(mda_LockEntity(0, in_copy(made[8]), &e), 0);
    const auto* hatch = static_cast<const dxf_hatch*>(e);
    ASSERT_EQ(hatch->numpath, 1);
    ASSERT_EQ(hatch->path[0].nseg, 4);
    EXPECT_EQ(hatch->path[0].seg[3].selector, 0);
    // Four vertices of a closed boundary give four segments. The last runs from (0, 3) back to (0,
    // 0), so its end has x = 0.
    EXPECT_EQ(hatch->path[0].seg[3].line.end[0], 0.0);
    mda_UnlockEntity(0, in_copy(made[8]));
}

}  // namespace
