// A write leaves every entity of the model locked as often as it found it, and each entity's extended
// data reaches the file, whether the entity is written on its own or inside a block.
#include <fstream>
#include <string>

#include "dxf/dnff.h"
#include "dxf/tests/dxf_model_fixture.h"

namespace {

using HeldEntities = DxfModelTest;
int g_entities = 0, g_locks = 0;
// The locks held on the model's entities, all added up.
int Locks(int model) {
    g_entities = g_locks = 0;
    const KXX_CODE rc = mda_TraverseModel(0, model, [](MDA_PTR p) {
        ++g_entities;
        g_locks += static_cast<int>(mda_LockCount(mda__Entry(p)->status));
        return 0;
    });
    EXPECT_EQ(rc, 0);
    return g_locks;
}

constexpr const char* kDrawing =
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nAPPID\n70\n1\n0\nAPPID\n2\nHELDAPP\n70\n0\n0\nENDTAB\n"
    "0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nPART\n70\n0\n10\n0\n20\n0\n30\n0\n"
    "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n30\n0\n40\n2\n1001\nHELDAPP\n1000\ninside\n"
    "0\nENDBLK\n8\n0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n1001\nHELDAPP\n1000\nfirst\n"
    "1070\n7\n"
    "0\nARC\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n50\n0\n51\n90\n"
    "0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n10\n0\n20\n0\n10\n3\n20\n4\n1001\nHELDAPP\n1000\nsecond\n"
    "0\nINSERT\n8\n0\n2\nPART\n10\n5\n20\n5\n30\n0\n"
    "0\nTEXT\n8\n0\n10\n1\n20\n1\n30\n0\n40\n1\n1\nwords\n1001\nHELDAPP\n1000\nthird\n"
    "0\nENDSEC\n0\nEOF\n";

// How often the text stands as a whole line of the file.
int LinesOf(const std::string& path, const std::string& text) {
    std::ifstream in(path);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        n += line == text;
    }
    return n;
}

TEST_F(HeldEntities, AWriteLeavesNoLockAndWritesEveryEntitysExtendedData) {
    const std::string in = tmp_ + "/in.dxf";
    std::ofstream(in) << kDrawing;
    const int m = NewDxfModel();
    ASSERT_EQ(dxfi_ParseFile(0, m, in.c_str(), nullptr), 0);
    // The model's own header entity stays locked while the model lives.
    const int before = Locks(m);
    for (int version : {2000, 12, 2004}) {
        SCOPED_TRACE(version);
        const std::string out = tmp_ + "/out" + std::to_string(version) + ".dxf";
        dxfi__ModelInfo(m)->version = version;
        dxfi__ModelInfo(m)->file_type = 2;
        ASSERT_EQ(dxfi_FormatFile(DXFI_FORMAT_OVERWRITE, m, out.c_str(), nullptr), 0);
        for (const char* word : {"first", "second", "third", "inside"}) {
            SCOPED_TRACE(word);
            EXPECT_EQ(LinesOf(out, word), 1);
        }
        EXPECT_EQ(Locks(m), before);
        EXPECT_GT(g_entities, 6);
    }
}

}  // namespace
