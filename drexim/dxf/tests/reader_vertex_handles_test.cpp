// A polyline's vertex list holds the vertex entities read for it and nothing else, whatever
// handles the file gives its vertices: a vertex whose handle an item before it holds is read as a
// vertex of its own, in its place.
#include <fstream>
#include <string>
#include <vector>

#include "dxf_model_fixture.h"

namespace {

class ReaderVertexHandles : public DxfModelTest {
  protected:
    KXX_CODE Parse(int model, const std::string& entities) {
        const std::string path = tmp_ + "/vertices.dxf";
        std::ofstream(path)
            << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$HANDLING\n70\n1\n"
               "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
            << entities << "0\nENDSEC\n0\nEOF\n";
        return dxfi_ParseFile(0, model, path.c_str(), nullptr);
    }
};

std::string Vertex(const char* handle, int x) {
    return std::string("0\nVERTEX\n5\n") + handle + "\n8\n0\n10\n" + std::to_string(x) +
           "\n20\n0\n30\n0\n70\n32\n";
}

TEST_F(ReaderVertexHandles, AVertexWhoseHandleIsTakenKeepsItsPlace) {
    struct Case {
        const char* what;
        std::string before;  // entities ahead of the polyline
        const char* taken;   // the handle the second vertex repeats
        int kind;            // the kind of the item ahead, which stays as it was
    };
    const Case cases[] = {
        {"handle of a point", "0\nPOINT\n5\n1F\n8\n0\n10\n7\n20\n8\n30\n0\n", "1F", DXF_POINT_TFI},
        {"handle of a line", "0\nLINE\n5\n1F\n8\n0\n10\n7\n20\n8\n30\n0\n11\n1\n21\n1\n31\n0\n",
         "1F", DXF_LINE_TFI},
        {"handle of the vertex before", "", "21", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int m = NewDxfModel();
        const std::string polyline =
            "0\nPOLYLINE\n5\n20\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n70\n8\n" + Vertex("21", 1) +
            Vertex(c.taken, 2) + Vertex("22", 3) + "0\nSEQEND\n5\n23\n8\n0\n";
        ASSERT_EQ(Parse(m, c.before + polyline), 0);
        ASSERT_EQ(KindCount(m, DXF_3DPOLYLINE_TFI), 1);
        if (c.kind >= 0) {
            ASSERT_EQ(KindCount(m, c.kind), 1);
            EXPECT_EQ(Read<dxf_point>(All(m, c.kind)[0]).xyzloc[0], 7.0);
        }
        const auto p = Read<dxf_polyline_base1>(All(m, DXF_3DPOLYLINE_TFI)[0]);
        ASSERT_EQ(p.num_vtx, 3);
        std::vector<double> xs;
        for (int i = 0; i < p.num_vtx; ++i) {
            EXPECT_EQ(TF(p.vertex[i]) >> 16, 600u);
            xs.push_back(Read<dxf_vertex>(p.vertex[i]).xyzloc[0]);
        }
        EXPECT_EQ(xs, (std::vector<double>{1, 2, 3}));
        // The geometry made of it goes through its own vertices alone.
        const int geo = NewGdxModel();
        mda_SetCurModel(m);
        MDA_PTR g = 0;
        ASSERT_EQ(dgdx_GetGDXData(DGDX_PLAIN, All(m, DXF_3DPOLYLINE_TFI)[0], nullptr, geo, &g), 0);
        EXPECT_NE(g, 0);
        mpm_ClearStack(0);
    }
}

}  // namespace
