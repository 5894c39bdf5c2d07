// Light-weight polylines keep their kind in every write of a process: as LWPOLYLINE from release
// 2000 on, as POLYLINE in release 12, whatever the write before was.
#include <fstream>
#include <string>

#include "dxf/dnff.h"
#include "dxf/dxcr.h"
#include "dxf/tests/dxf_model_fixture.h"

namespace {

using LwpolylineKind = DxfModelTest;

// How many entities of the kind the file holds, its name standing alone after a 0 code.
int EntitiesNamed(const std::string& path, const std::string& kind) {
    std::ifstream in(path);
    std::string code, value;
    int n = 0;
    while (std::getline(in, code) && std::getline(in, value)) {
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        if (code.find_first_not_of(' ') != std::string::npos &&
            code.substr(code.find_first_not_of(' ')) == "0" && value == kind)
            ++n;
    }
    return n;
}

TEST_F(LwpolylineKind, EachWriteGivesThePolylinesTheKindOfItsRelease) {
    const int m = NewDxfModel();
    for (int k = 0; k < 3; ++k) {
        const double points[] = {0.0, double(k), 1.0, double(k), 1.0, double(k) + 1.0};
        const double bulges[3] = {}, widths[6] = {};
        MDA_PTR p = 0;
        ASSERT_EQ(dxcr_LWPolyline(0, 0, 0, 0.0, 0.0, 0.0, 3, points, bulges, widths, m, &p), 0);
    }
    struct Case {
        int version;
        int lwpolylines, polylines;
    };
    for (const Case c : {Case{2000, 3, 0}, Case{12, 0, 3}, Case{2000, 3, 0}, Case{2004, 3, 0},
                         Case{12, 0, 3}}) {
        SCOPED_TRACE(c.version);
        const std::string out = tmp_ + "/out" + std::to_string(c.version) + ".dxf";
        dxfi__ModelInfo(m)->version = c.version;
        dxfi__ModelInfo(m)->file_type = 2;
        ASSERT_EQ(dxfi_FormatFile(DXFI_FORMAT_OVERWRITE, m, out.c_str(), nullptr), 0);
        EXPECT_EQ(EntitiesNamed(out, "LWPOLYLINE"), c.lwpolylines);
        EXPECT_EQ(EntitiesNamed(out, "POLYLINE"), c.polylines);
    }
}

}  // namespace
