// The version string and handle switch the writer gives the kit's header record, by the model's
// file version, whatever the file read held; and what the written file says of them.
#include <string>

#include "dxf/dnff.h"
#include "dxf_model_fixture.h"

namespace {

// What the header record held when the first drawable entity was written: the header is formatted
// before any of them.
std::string g_acadver;
long long g_handling = -1;
int g_seen = 0;

void Capture(MDA_PTR, void*) {
    if (g_seen++ != 0 || dnff_g.header == nullptr) return;
    if (const AdProps* v = dnff_g.header->var("$ACADVER")) g_acadver = v->text(1);
    if (const AdProps* v = dnff_g.header->var("$HANDLING")) g_handling = v->integer(70, -1);
}

class HeaderRelease : public DxfModelTest {
  protected:
    // A file of another release than any written below, handles off, so that none of its values
    // can pass for the writer's.
    std::string Source() const {
        const std::string f = tmp_ + "/source.dxf";
        std::ofstream(f) << "  0\nSECTION\n  2\nHEADER\n"
                            "  9\n$ACADVER\n  1\nAC1006\n"
                            "  9\n$HANDLING\n 70\n     0\n"
                            "  0\nENDSEC\n"
                            "  0\nSECTION\n  2\nENTITIES\n"
                            "  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n5.0\n 21\n2.0\n 31\n0.0\n"
                            "  0\nENDSEC\n  0\nEOF\n";
        return f;
    }
};

TEST_F(HeaderRelease, VersionStringAndHandlesFollowTheFileVersion) {
    const int m = NewDxfModel();
    ASSERT_EQ(dxfi_ParseFile(0, m, Source().c_str(), nullptr), 0);
    const struct {
        int version;
        const char* acadver;
        int handling;
    } cases[] = {{9, "AC1004", 0},  {10, "AC1006", 0}, {11, "AC1009", 0},   {12, "AC1009", 0},
                 {13, "AC1012", 1}, {14, "AC1014", 1}, {2000, "AC1015", 1}, {15, "AC1014", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        g_acadver.clear();
        g_handling = -1;
        g_seen = 0;
        dxfi__ModelInfo(m)->version = c.version;
        dxfi__ModelInfo(m)->file_type = 2;
        const std::string out = tmp_ + "/out" + std::to_string(c.version) + ".dxf";
        ASSERT_EQ(dxfi_FormatFile(DXFI_FORMAT_OVERWRITE, m, out.c_str(), Capture), 0);
        ASSERT_EQ(g_seen, 1);
        EXPECT_EQ(g_acadver, c.acadver);
        EXPECT_EQ(g_handling, c.handling);
        const std::string text = Slurp(out);
        EXPECT_NE(text.find(std::string("$ACADVER\n  1\n") + c.acadver + "\n"), std::string::npos);
        // A file of release 2000 carries no handle switch: its entities always have handles.
        if (c.version != 2000) {
            EXPECT_NE(text.find("$HANDLING\n 70\n     " + std::to_string(c.handling) + "\n"), std::string::npos);
        }
    }
}

}  // namespace
