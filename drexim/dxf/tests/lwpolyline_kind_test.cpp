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

// The kit numbers the kinds of a drawing in the order they are first asked for, so a hatch
// written before the first light-weight polyline moves that polyline's number up by one. Each
// write gives its polylines the number of its own drawing, whatever the write before had.
TEST_F(LwpolylineKind, EachWriteAsksItsOwnDrawingForTheNumber) {
    const std::string pline =
        "0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n10\n0\n20\n0\n10\n3\n20\n4\n";
    const std::string hatch =
        "0\nHATCH\n8\n0\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n2\nSOLID\n70\n1\n"
        "71\n0\n91\n1\n92\n2\n72\n0\n73\n1\n93\n4\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n"
        "10\n0\n20\n1\n97\n0\n75\n0\n76\n1\n98\n0\n";
    const auto model = [&](const std::string& entities) {
        const std::string in = tmp_ + "/in.dxf";
        std::ofstream(in) << "0\nSECTION\n2\nENTITIES\n" << entities << "0\nENDSEC\n0\nEOF\n";
        const int m = NewDxfModel();
        EXPECT_EQ(dxfi_ParseFile(0, m, in.c_str(), nullptr), 0);
        dxfi__ModelInfo(m)->version = 2000;
        dxfi__ModelInfo(m)->file_type = 2;
        return m;
    };
    const int alone = model(pline), after_hatch = model(hatch + pline);
    const auto write = [&](int m, const std::string& name) {
        const std::string out = tmp_ + "/" + name + ".dxf";
        EXPECT_EQ(dxfi_FormatFile(DXFI_FORMAT_OVERWRITE, m, out.c_str(), nullptr), 0);
        return out;
    };
    const std::string first = write(alone, "first"), mixed = write(after_hatch, "mixed"),
                      again = write(alone, "again");
    EXPECT_EQ(EntitiesNamed(first, "LWPOLYLINE"), 1);
    EXPECT_EQ(EntitiesNamed(mixed, "LWPOLYLINE"), 1);
    EXPECT_EQ(EntitiesNamed(mixed, "HATCH"), 1);
    EXPECT_EQ(Slurp(again), Slurp(first));
    const std::string mixed_again = write(after_hatch, "mixed_again");
    EXPECT_EQ(Slurp(mixed_again), Slurp(mixed));
}

}  // namespace
