// Drawings with hostile data in hatches, leaders, multilines, viewports, groups, dictionaries and
// modeler bodies: each reads without harm, and what reads is written into a file that reads again.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "dxf/dnfp.h"
#include "dxf_model_fixture.h"
#include "vlk_test_paths.h"

namespace {

// Read in binary so that the line ends stay as stored, since the edits match "\n" exactly. A file
// that cannot be opened gives an empty string, which makes the next Edit return false.
std::string Source() {
    std::ifstream in(
        std::string(kDxfTestDir) + "/../fuzz/corpus/dxf_model_fuzz/peer_kinds_r2000.dxf",
        std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the first `from` after `anchor` with `to`; false when either is missing.
bool Edit(std::string& text, const std::string& anchor, const std::string& from,
          const std::string& to) {
    // Group pairs such as "340\n3F\n" may stand in several entities, so the search for them starts
    // at the anchor. The anchor itself is part of the range searched.
    const auto a = text.find(anchor);
    if (a == std::string::npos) return false;
    const auto at = text.find(from, a);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    return true;
}

// The output hook below is a lambda without captures, so what it hears has to be kept in a global.
std::string g_said_hostile;

class KindsHostileInput : public DxfModelTest {
  protected:
    KXX_CODE Parse(int model, const std::string& text) {
        const std::string in = tmp_ + "/hostile.dxf";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the parser opens it. Each call overwrites the file of the one before.
        std::ofstream(in, std::ios::binary) << text;
        return dxfi_ParseFile(0, model, in.c_str(), nullptr);
    }
    KXX_CODE Write(int model, const std::string& out) {
        return dxfi_FormatFile(DXFI_FORMAT_OVERWRITE, model, out.c_str(), nullptr);
    }
};

// Every case starts from a fresh copy of the drawing and a new model, so one edit cannot hide or
// cause the result of another.
TEST_F(KindsHostileInput, EditedDrawingsReadAndWhatReadsIsWrittenToAFileThatReadsAgain) {
    struct Case {
        const char* what;
        const char* anchor;
        const char* from;
        const char* to;
        int kind = -1;  // a kind the edit brings in, read once
    };
    // The edits aim at references and at sizes. Dictionary C lists handle 41, the group, so a
    // group that lists C closes the loop C, 41, C, and a walk that follows entries without a stop
    // would not end. 2147483647 and -2147483648 are the ends of a 32-bit int: a degree plus one,
    // or a size rounded up, would overflow. The proxy text ends with the BODY lines it replaced,
    // so the body still follows it.
    const Case cases[] = {
        {"viewport freezes a line type", "AcDbViewport", "331\n2F\n", "331\n24\n"},
        {"viewport freezes an application", "AcDbViewport", "331\n2F\n", "331\n2A\n"},
        {"dictionary lists itself", "\nC\n330\nA\n100\nAcDbDictionary", "350\n41\n", "350\nC\n"},
        {"dictionary lists its owner", "\nC\n330\nA\n100\nAcDbDictionary", "350\n41\n",
         "350\nA\n"},
        {"proxy entity of absurd sizes", "AcDbModelerGeometry", "  0\nBODY\n",
         "  0\nACAD_PROXY_ENTITY\n  5\n3FF\n330\n17\n100\nAcDbEntity\n  8\n0\n"
         "100\nAcDbProxyEntity\n 90\n498\n 91\n2147483647\n 92\n-2147483648\n310\n"
         "00FF\n 93\n2147483647\n310\n0\n 94\n0\n 95\n-1\n 70\n0\n  0\nBODY\n",
         DXF_PROXY_TFI},
        {"group lists itself", "AcDbGroup", "340\n3F\n", "340\n41\n"},
        {"group lists its dictionary", "AcDbGroup", "340\n3F\n", "340\nC\n"},
        {"hatch arc of no radius", "ANSI31", " 40\n5\n", " 40\n0\n"},
        {"hatch ellipse of no axis", "ANSI31", " 11\n5.0\n 21\n0.0\n", " 11\n0.0\n 21\n0.0\n"},
        {"hatch spline knots decrease", "ANSI31", " 96\n4\n 40\n0.0\n", " 96\n4\n 40\n9.0\n"},
        {"hatch spline of the largest degree", "ANSI31", " 94\n3\n", " 94\n2147483647\n"},
        {"hatch spline of the lowest degree", "ANSI31", " 94\n3\n", " 94\n-2147483648\n"},
        {"leader names a missing text", "AcDbLeader", " 73\n3\n", "340\nFFFF\n 73\n3\n"},
        {"leader names itself as its text", "AcDbLeader", " 73\n3\n", "340\n36\n 73\n3\n"},
        {"leader of a missing style", "AcDbLeader", "  3\nStandard\n", "  3\nNOSUCH\n"},
        {"tolerance of a missing style", "AcDbFcf", "  3\nStandard\n", "  3\nNOSUCH\n"},
        {"shape of a missing name", "AcDbShape", "  2\nBOX\n", "  2\nNOSUCH\n"},
        {"multiline of a missing style", "AcDbMline", "340\n39\n", "340\nFFFF\n"},
        {"multiline style is a line", "AcDbMline", "340\n39\n", "340\n3F\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = Source();
        // Without this check a changed source drawing would leave the case passing on unedited
        // text.
        ASSERT_TRUE(Edit(text, c.anchor, c.from, c.to));
        // Hostile values do not make the read fail: it has to return 0, and the write below then
        // works on whatever was kept.
        ASSERT_EQ(Parse(NewDxfModel(), text), 0);
        if (c.kind >= 0) {
            EXPECT_EQ(KindCount(models_.back(), c.kind), 1);
        }
        const std::string out = tmp_ + "/hostile_out.dxf";
        ASSERT_EQ(Write(models_.back(), out), 0);
        // NewDxfModel makes another model here, so the written file is read apart from the one it
        // came from.
        EXPECT_EQ(dxfi_ParseFile(0, NewDxfModel(), out.c_str(), nullptr), 0);
        mpm_ClearStack(0);
    }
}

TEST_F(KindsHostileInput, AModelerLineLongerThanASlotIsCutAndSaidSoOnce) {
    std::string text = Source();
    // One line of 700 characters, as a line and two continuations.
    const std::string a(255, 'a'), b(255, 'b'), c(190, 'c');
    // Group 1 opens the line and each group 3 continues it: 255 + 255 + 190 = 700 characters, to
    // be joined into one slot.
    ASSERT_TRUE(Edit(text, "AcDbModelerGeometry", "  1\nkoo o n o\n",
                     "  1\n" + a + "\n  3\n" + b + "\n  3\n" + c + "\n"));
    mpm__Option &= ~MPM_NOCONSOLE;
    g_said_hostile.clear();
    mpm__Output = [](const char* said, std::FILE*) {
        g_said_hostile += said;
        return 0;
    };
    const int m = NewDxfModel();
    const KXX_CODE rc = Parse(m, text);
    // The hook and the option outlive the test, so both are put back before the first assertion
    // that could leave it early.
    mpm__Output = nullptr;
    mpm__Option |= MPM_NOCONSOLE;
    ASSERT_EQ(rc, 0);
    const std::string cut = "characters was cut.";
    const auto first = g_said_hostile.find(cut);
    ASSERT_NE(first, std::string::npos) << g_said_hostile;
    // Searching on from just past the first hit shows that the message was given once, not once
    // for each continuation.
    EXPECT_EQ(g_said_hostile.find(cut, first + 1), std::string::npos) << g_said_hostile;

    MDA_ENTITY_LIST* lists = mda__Model[m].entity_lists;
    ASSERT_EQ(lists->counts[DXF_3DSOLID_TFI], 1);
    // The walk goes on from the kind's cursor, so it is set to the head to get the first solid.
    lists->cursors[DXF_3DSOLID_TFI] = lists->heads[DXF_3DSOLID_TFI];
    MDA_PTR solid = 0;
    ASSERT_EQ(mda_CycleEntityList(lists, DXF_3DSOLID_TFI, &solid), 0);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, solid, &e), 0);
    const auto* s = static_cast<const dxf_3dsolid*>(e);
    ASSERT_EQ(s->numline, 4);
    // The file's lines are ciphered: the slot holds the first 511 characters deciphered.
    const std::string first_line = s->text[0];
    // 511 characters are the 255 a, the 255 b and a single c; the other 189 are lost. The cipher
    // turns equal letters into equal letters, so the runs survive it: the first change falls at
    // index 255 and the next at 510.
    EXPECT_EQ(first_line.size(), 511u);
    EXPECT_EQ(first_line.find_first_not_of(first_line[0], 0), 255u);
    EXPECT_EQ(first_line.find_first_not_of(first_line[255], 255), 510u);
    mda_UnlockEntity(0, solid);
}

}  // namespace

namespace {

// The name of a kind no reader models is kept for the file it came from: a later file whose
// entities take the same places does not find it.
TEST_F(KindsHostileInput, NamesOfUnmodelledKindsGoWithTheirFile) {
    std::string text = Source();
    // This proxy has sizes of zero, as only its kind's name matters here.
    ASSERT_TRUE(Edit(text, "AcDbModelerGeometry", "  0\nBODY\n",
                     "  0\nACAD_PROXY_ENTITY\n  5\n3FF\n330\n17\n100\nAcDbEntity\n  8\n0\n"
                     "100\nAcDbProxyEntity\n 90\n498\n 91\n0\n 93\n0\n 70\n0\n  0\nBODY\n"));
    const int first = NewDxfModel();
    ASSERT_EQ(Parse(first, text), 0);
    const std::vector<MDA_PTR> proxies = All(first, DXF_PROXY_TFI);
    ASSERT_EQ(proxies.size(), 1u);
    EXPECT_STRNE(dnfp__ProxyName(proxies[0]), "");
    // The second read goes into a model of its own and the test does not delete the first, so it
    // is the new read that empties the name. The old pointer serves only as the key to ask with.
    ASSERT_EQ(Parse(NewDxfModel(), Source()), 0);
    EXPECT_STREQ(dnfp__ProxyName(proxies[0]), "");
    mpm_ClearStack(0);
}

}  // namespace
