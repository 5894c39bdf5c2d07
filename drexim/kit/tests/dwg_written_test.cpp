// DWG files the kit writes, read back by LibreDWG.
#include <string>

#include "kit/drawing.h"
#include "kit_test_util.h"

using namespace kittest;

namespace {

class DwgWritten : public KitTest {};

TEST_F(DwgWritten, SmokeEmpty) {
    for (int v : {7, 6, 5}) {
        AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
        const std::string out = "/tmp/dwgw/empty." + std::to_string(v) + ".dwg";
        EXPECT_TRUE(adSaveFile(d, out.c_str(), 0, v, 0, 0, 1, 1)) << adErrorStr(adError());
        adSaveFile(d, (out + ".dxf").c_str(), 1, v, 0, 0, 1, 1);
        adCloseFile(d);
    }
}

TEST_F(DwgWritten, Smoke) {
    for (const char* fx : {"r2000.dxf", "tables_r2000.dxf", "viewports_r2000.dxf", "owners_r2000.dxf", "solid_r2000.dxf"}) {
        for (int v : {7, 6, 5}) {
            AdDrawing d = adLoadFile(fixture(fx).c_str(), 1, 0);
            ASSERT_NE(d, nullptr);
            const std::string out = "/tmp/dwgw/" + std::string(fx) + "." + std::to_string(v) + ".dwg";
            EXPECT_TRUE(adSaveFile(d, out.c_str(), 0, v, 0, 0, 1, 1)) << adErrorStr(adError());
            adSaveFile(d, (out + ".dxf").c_str(), 1, v, 0, 0, 1, 1);
            adCloseFile(d);
        }
    }
}

}  // namespace
