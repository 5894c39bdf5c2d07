// The ACIS text of 3DSOLID, BODY and REGION entities: the cipher of DXF files and the kit's
// decoded lines.
#include <vector>

#include "kit/codec.h"
#include "kit_test_util.h"

using namespace kittest;

namespace {

// The lines the fixture's solid holds (as tests/fixtures/make_fixtures.py gives them).
const std::vector<std::string> kSat = {
    "400 26 1 0", "16 ACIS 7.0 NT 24 Fri Jan 01 00:00:00 2021", "1 9.9999999999999995e-07 1e-10",
    "body $-1 -1 $-1 $1 $-1 $2 #", std::string(130, 'A') + "  " + std::string(140, 'z') + " end"};

// Each pair is checked in both directions. In "400" the '4' is 52 and 159 - 52 gives 107, 'k'; the
// '0' is 48 and gives 111, 'o'. In "A A" each 'A' brings a blank of its own and the plain blank
// stays, so two blanks follow the first '^'.
TEST(AcisCipher, KnownTextsEncodeAndDecode) {
    struct Pair {
        std::string plain, coded;
    };
    const Pair pairs[] = {
        {"400 26 1 0", "koo mi n o"},  // 159 - c, blanks kept
        {"ACIS", "^ \\VL"},            // 'A' gives '^' and a blank after it
        {"A A", "^  ^ "},
        {"~!", "!~"},
        {"", ""},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(kit::acisEncode(p.plain), p.coded) << p.plain;
        EXPECT_EQ(kit::acisDecode(p.coded), p.plain) << p.coded;
    }
    // The characters 33 to 126 map onto one another, as 159 - 33 is 126. The decoder has to drop
    // the blank after '^' to get the 'A' among them back.
    std::string every;
    for (int c = 33; c < 127; ++c) every.push_back(char(c));
    EXPECT_EQ(kit::acisDecode(kit::acisEncode(every)), every);
}

class Acis : public KitTest {
  protected:
    // Empty when the drawing has no solid, which then differs from kSat and fails the test.
    std::vector<std::string> lines(AdDrawing d) {
        std::vector<std::string> out;
        AdEntHdr h;
        AdEnt e;
        if (!firstEntity(
                d, [](const AdEntHdr& x, const AdEnt&) { return x.enttype == kEnt3dSolid; }, h, e))
            return out;
        AdBlobCursor c = adStartBlobRead(e.blob[0]);
        char line[kAdAcisLine];
        while (c && adReadAcisString(c, line)) out.emplace_back(line);
        if (c) adEndBlobRead(c);
        return out;
    }
    // The groups 1 and 3 of the file's first 3DSOLID, as the file holds them.
    static std::vector<std::string> coded(const std::string& text) {
        std::vector<std::string> out;
        // The 9 is the length of the searched text with both its line ends, so reading starts at a
        // group code and the lines pair up as code and value.
        std::istringstream in(text.substr(text.find("\n3DSOLID\n") + 9));
        std::string code, value;
        // Group 0 opens the next entity and so ends the solid. Codes are kept as written, padding
        // included.
        while (std::getline(in, code) && std::getline(in, value) && std::stoi(code) != 0)
            if (std::stoi(code) == 1 || std::stoi(code) == 3) out.push_back(code + ":" + value);
        return out;
    }
};

TEST_F(Acis, ThePeersSolidReadsAsItsLinesAndIsWrittenAsItWas) {
    AdDrawing d = adLoadFile(fixture("solid_r2000.dxf").c_str(), 1, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(lines(d), kSat);
    for (int version : {5, 6, 7})
        for (int kind : {1, 2}) {
            SCOPED_TRACE(std::to_string(version) + " kind " + std::to_string(kind));
            const std::string out = path("solid.dxf");
            ASSERT_EQ(adSaveFile(d, out.c_str(), kind, version, 0, 6, 1, 1), 1);
            // coded() reads lines of text, so just kind 1 is compared as written; kind 2 is judged
            // by loading it again.
            if (kind == 1) {
                EXPECT_EQ(coded(slurp(out)), coded(slurp(fixture("solid_r2000.dxf"))));
            }
            AdDrawing back = adLoadFile(out.c_str(), 1, 0);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(lines(back), kSat);
            adCloseFile(back);
        }
    // The peer decodes what we wrote to the same lines.
    const std::string out = path("peer.dxf");
    ASSERT_EQ(adSaveFile(d, out.c_str(), 1, 7, 0, 6, 1, 1), 1);
    adCloseFile(d);
    const std::string script =
        "import ezdxf,sys\n"
        "for s in ezdxf.readfile(sys.argv[1]).query('3DSOLID'):\n"
        "    print('\\n'.join(s.sat))\n";
    spit(path("sat.py"), script);
    std::string expected;
    for (const auto& l : kSat) expected += l + "\n";
    // Errors of the script join its output, so a failed run shows in the difference.
    EXPECT_EQ(run(std::string(KIT_PYTHON) + " " + path("sat.py") + " " + out + " 2>&1"), expected);
}

}  // namespace
