// An entity's line type name is BYLAYER or BYBLOCK in any case, and only then: names that share
// their first byte, or differ from them past it, are the drawing's own line types.
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "dxf/dnff.h"
#include "dxf/dnfp.h"
#include "dxf_model_fixture.h"

namespace {

using LineTypeNames = DxfModelTest;

// The line type of each LINE written, in file order ("" where the entity names none).
std::vector<std::string> LineTypesWritten(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    std::string code, value;
    bool in_line = false;
    while (std::getline(in, code) && std::getline(in, value)) {
        const auto trim = [](std::string& s) {
            while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
            s.erase(0, s.find_first_not_of(' '));
        };
        trim(code);
        trim(value);
        if (code == "0") {
            in_line = value == "LINE";
            if (in_line) out.emplace_back();
        } else if (in_line && code == "6") {
            out.back() = value;
        }
    }
    return out;
}

TEST_F(LineTypeNames, OnlyNamesEqualToByLayerOrByBlockIgnoringCaseTakeTheirEntries) {
    // The drawing's own line types, some a byte away from the two names.
    const std::vector<std::string> own = {"B",        "BYLAYERS", "BYBLOCKX", "BYLAYE",
                                          "BYBLOC",   "XBYLAYER", "CONTINUOUS", "BYLAYER2",
                                          "bYLAYERZ", "BY"};
    std::string text = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n70\n" +
                       std::to_string(own.size()) + "\n";
    for (const std::string& lt : own)
        text += "0\nLTYPE\n2\n" + lt + "\n70\n0\n3\n\n72\n65\n73\n0\n40\n0.0\n";
    text += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";
    const std::string tables = tmp_ + "/tables.dxf";
    std::ofstream(tables) << text;
    const int m = NewDxfModel();
    ASSERT_EQ(dxfi_ParseFile(0, m, tables.c_str(), nullptr), 0);

    struct Case {
        const char* given;
        const char* written;
    };
    std::vector<Case> cases = {{"BYLAYER", nullptr}, {"bylayer", nullptr}, {"ByLaYeR", nullptr},
                               {"BYBLOCK", nullptr}, {"byblock", nullptr}, {"bYbLOCK", nullptr}};
    for (const std::string& lt : own) cases.push_back({lt.c_str(), lt.c_str()});
    for (std::size_t i = 0; i < cases.size(); ++i) {
        void* e = nullptr;
        MDA_PTR p = 0;
        ASSERT_EQ(mda_AllocateEntity2(MDA_DEFAULTS, m, DXF_LINE_TF, &e, &p), 0);
        auto* line = static_cast<dxf_line*>(e);
        std::strcpy(line->dxfhdr.lay_name, "0");
        std::strcpy(line->dxfhdr.line_type, cases[i].given);
        line->dxfhdr.color = 256;
        line->dxfhdr.extrusion[2] = 1.0;
        line->xyzstr[0] = static_cast<double>(i);
        line->xyzend[0] = static_cast<double>(i);
        line->xyzend[1] = 1.0;
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p);
    }
    const std::string out = tmp_ + "/out.dxf";
    dxfi__ModelInfo(m)->version = 2000;
    dxfi__ModelInfo(m)->file_type = 2;
    ASSERT_EQ(dxfi_FormatFile(DXFI_FORMAT_OVERWRITE, m, out.c_str(), nullptr), 0);
    const std::vector<std::string> written = LineTypesWritten(out);
    ASSERT_EQ(written.size(), cases.size());
    // Each of the two names in any case is written as the name itself is.
    const std::string by_layer = written[0], by_block = written[3];
    EXPECT_NE(by_layer, by_block);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].given);
        const std::string expected =
            cases[i].written != nullptr ? cases[i].written : i < 3 ? by_layer : by_block;
        EXPECT_EQ(written[i], expected);
    }
}

}  // namespace
