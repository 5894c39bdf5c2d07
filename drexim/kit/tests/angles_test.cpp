// Angles: files hold degrees, the kit radians, for VPORT, VIEW and STYLE entries and MLINESTYLE
// objects as for entities.
#include <cctype>
#include <cmath>

#include "kit_test_util.h"
#include "vlk_test_paths.h"

using namespace kittest;

namespace {

// Radians in one degree: 90 * kDeg is about 1.5708.
constexpr double kDeg = 3.14159265358979323846 / 180;

// The cast keeps a character above 127 from reaching toupper as a negative number, for which it is
// undefined.
std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// One angle to look up: the group `code` of the item `name`, and the degrees the fixture gives it.
// MLINESTYLE names must be in capitals here, as held() compares them with the drawing's name put
// in capitals.
struct Angle {
    const char* what;  // "VPORT", "VIEW", "STYLE" or "MLINESTYLE"
    const char* name;
    int code;
    double degrees;
};
// The order matters: the last test takes the row of STANDARD by its index, 6.
const Angle kAngles[] = {{"VPORT", "TOP", 50, 90},          {"VPORT", "TOP", 51, 30},
                         {"VIEW", "FRONT", 50, 45},         {"STYLE", "SLANT", 50, 30},
                         {"MLINESTYLE", "DOUBLE", 51, 60},  {"MLINESTYLE", "DOUBLE", 52, 120},
                         {"MLINESTYLE", "STANDARD", 51, 90}};

class Angles : public KitTest {
  protected:
    // The angle as the kit holds it; NAN when the drawing lacks the item.
    double held(AdDrawing d, const Angle& a) {
        AdHandle h;
        AdTableRec rec;
        const std::string what = a.what;
        bool found = false;
        if (what == "VPORT")
            found = adFindVportByName(d, a.name, &h) && adSeekVport(d, &h, &rec);
        else if (what == "VIEW")
            found = adFindViewByName(d, a.name, &h) && adSeekView(d, &h, &rec);
        else if (what == "STYLE")
            found = adFindShapefileByName(d, a.name, &h) && adSeekShapefile(d, &h, &rec);
        // A record without the group gives NAN too. NAN is near nothing, so a missing angle fails
        // the comparison instead of passing as 0.
        if (found) return rec.props.real(a.code, NAN);
        adErrorClear();
        AdObjHdr oh;
        AdObj o;
        // Each call starts the walk through the objects afresh, so leaving it early at a match
        // does not disturb the next lookup.
        adStartObjectGet(d);
        while (adGetObject(d, &oh, &o))
            if (oh.objtype == kObjMlinestyle && upper(std::string(o.props.text(2))) == a.name)
                return o.props.real(a.code, NAN);
        return NAN;
    }
};

TEST_F(Angles, TheKitHoldsRadiansAtEveryRelease) {
    for (const char* f : {"tables_r12.dxf", "tables_r2000.dxf"}) {
        const bool r12 = std::string(f) == "tables_r12.dxf";
        AdDrawing d = adLoadFile(fixture(f).c_str(), 1, 0);
        ASSERT_NE(d, nullptr);
        for (int version : {4, 5, 6, 7}) {
            const std::string out = path("a" + std::to_string(version) + ".dxf");
            ASSERT_EQ(adSaveFile(d, out.c_str(), 1, version, 0, 6, 1, 1), 1);
            AdDrawing back = adLoadFile(out.c_str(), 1, 0);
            ASSERT_NE(back, nullptr);
            for (const auto& a : kAngles) {
                SCOPED_TRACE(std::string(f) + " " + a.what + " " + a.name + " " +
                             std::to_string(a.code) + " at " + std::to_string(version));
                const bool objects = std::string(a.what) == "MLINESTYLE";
                // This skip comes before both checks, as the loaded drawing itself lacks the
                // styles. The one below comes between them: the loaded drawing has them, but a
                // file saved as version 4 does not.
                if (objects && r12) continue;  // a file of release 12 has no objects
                EXPECT_NEAR(held(d, a), a.degrees * kDeg, 1e-9);
                if (objects && version < 5) continue;
                // This angle went to degrees and back through a file, hence the wider tolerance.
                EXPECT_NEAR(held(back, a), a.degrees * kDeg, 1e-6);
            }
            adCloseFile(back);
        }
        adCloseFile(d);
    }
}

TEST_F(Angles, ThePeerReadsDegrees) {
    AdDrawing d = adLoadFile(fixture("tables_r2000.dxf").c_str(), 1, 0);
    ASSERT_NE(d, nullptr);
    std::string cmd = std::string(KIT_PYTHON) + " " + kKitTestDir + "/ezangles.py";
    std::string expected;
    for (int version : {4, 7}) {
        const std::string out = path("peer" + std::to_string(version) + ".dxf");
        ASSERT_EQ(adSaveFile(d, out.c_str(), 1, version, 0, 6, 1, 1), 1);
        cmd += " " + out;
        // The script's output is expected as one section for each file, in the order the files are
        // added to the command. The mlinestyle lines are expected of version 7 alone.
        expected += "== " + out + "\nvport 90.0000 30.0000\nview 45.0000\nstyle 30.0000\n" +
                    (version == 7 ? "mlinestyle DOUBLE 60.0000 120.0000\n"
                                    "mlinestyle STANDARD 90.0000 90.0000\n"
                                  : "");
    }
    adCloseFile(d);
    EXPECT_EQ(run(cmd + " 2>&1"), expected);
}

// The largest angles a file holds, of an entity and of a table entry, load finite and save again.
TEST_F(Angles, TheLargestFiniteAnglesLoadAndSave) {
    std::string text = slurp(fixture("tables_r2000.dxf"));
    // The search for TOP starts at the first VPORT, so that an earlier item of that name is not
    // taken.
    const auto top = text.find("\nTOP\n", text.find("\nVPORT\n"));
    ASSERT_NE(top, std::string::npos);
    // The 9 characters replaced are the whole group, code and value with their line ends. The
    // first group 50 after the name is the one changed.
    text.replace(text.find(" 50\n90.0\n", top), 9, " 50\n1e308\n");
    const auto at = text.find("\nENTITIES\n");
    ASSERT_NE(at, std::string::npos);
    // The 10 skips the ENTITIES line itself, which makes the new text the first entity of the
    // section.
    text.insert(at + 10, "  0\nTEXT\n  8\n0\n 10\n0.0\n 20\n0.0\n 40\n1.0\n  1\nhuge\n 50\n-1e308\n");
    spit(path("huge.dxf"), text);
    // About 1.745e306. The order of the arithmetic counts at this size: 1e308 times pi, or this
    // value times 180, is about 3.14e308 and beyond the largest double, 1.8e308. kDeg has its
    // division done already, so the product stays finite.
    const double snap = 1e308 * kDeg;
    // The degrees are 0 because held() does not read them.
    const Angle vport{"VPORT", "TOP", 50, 0};
    const auto rotation = [](AdDrawing d) {
        AdEntHdr h;
        AdEnt e;
        const auto huge = [](const AdEntHdr& x, const AdEnt& y) {
            return x.enttype == kEntText && y.props.text(1) == "huge";
        };
        // NAN is a float, and the returns of a lambda without a stated type must agree, hence the
        // double.
        if (!firstEntity(d, huge, h, e)) return double(NAN);
        return e.props.real(50, NAN);
    };
    // Cleared first, so that the error looked at after the load is not one left from before.
    adErrorClear();
    AdDrawing d = adLoadFile(path("huge.dxf").c_str(), 1, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(adErrorStr(adError()), "No error.");
    EXPECT_DOUBLE_EQ(held(d, vport), snap);
    EXPECT_DOUBLE_EQ(rotation(d), -snap);
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        const std::string out = path("huge_out.dxf");
        ASSERT_EQ(adSaveFile(d, out.c_str(), kind, 7, 0, 6, 1, 1), 1) << adErrorStr(adError());
        AdDrawing back = adLoadFile(out.c_str(), 1, 0);
        ASSERT_NE(back, nullptr);
        // A ratio is compared because neighbouring doubles of this size are more than 1e290 apart,
        // so a small absolute tolerance would demand equality. In the rotation's ratio a lost sign
        // gives -1 and fails.
        EXPECT_NEAR(held(back, vport) / snap, 1.0, 1e-12);
        EXPECT_NEAR(rotation(back) / -snap, 1.0, 1e-12);
        adCloseFile(back);
    }
    adCloseFile(d);
}

TEST_F(Angles, ANewDrawingsStandardMultilineStyleIsSquare) {
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    EXPECT_NEAR(held(d, kAngles[6]), 90 * kDeg, 1e-12);
    adCloseFile(d);
}

}  // namespace
