// Reading and writing DXF, checked against the peer reader.
#include <map>
#include <vector>

#include "kit_test_util.h"

using namespace kittest;

namespace {

// The outputs are named after these files with a release tag and kind put in front, so tag "r12"
// gives "r12_bin_r12.dxf" for a binary save and "r12_r12_bin.dxf" for a text save of the binary
// fixture; no two clash.
const char* const kFixtures[] = {"r12.dxf", "r12_bin.dxf", "r2000.dxf", "r2000_bin.dxf"};

struct Release {
    int version;
    const char* tag;
    int r12header = 1;  // at version 4: the R12 (1) or the R11 (0) header
};
// The first two rows share version 4 and differ only in the header, so the tag, not the version,
// keeps their files apart.
const Release kReleases[] = {{4, "r11", 0}, {4, "r12"}, {5, "r13"}, {6, "r14"}, {7, "r2000"}};

// What a file of release 12 holds of a dump: no entities of release 13 and later, no groups.
std::string heldByR12(const std::string& dump) {
    // The needles match words of a dump line, not substrings of names: the leading space and the
    // closing space or newline bound them, so " KIND 5\n" leaves a line ending in " KIND 50"
    // alone. " MLINE" has no closing bound and also takes longer words that begin with it.
    static const char* const newer[] = {" MTEXT ",    " HATCH ",    " MLINE",     " KIND 5\n",
                                        " KIND 6\n",  " KIND 10\n", " KIND 25\n", " KIND 26\n",
                                        " KIND 27\n", " KIND 29\n", " KIND 30\n", " KIND 35\n"};
    std::string out;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        // getline strips the newline, and the KIND needles end in one, so it is put back before
        // the search.
        const std::string whole = line + "\n";
        // rfind with position 0 is a prefix test: a line is dropped only if it starts with "group
        // ", not if the word stands further in.
        bool held = whole.rfind("group ", 0) != 0;
        for (const char* n : newer) held = held && whole.find(n) == std::string::npos;
        if (held) out += whole;
    }
    return out;
}

class LoadSave : public KitTest {};

TEST_F(LoadSave, ReadingAgreesWithThePeer) {
    std::vector<std::string> files;
    for (const char* f : kFixtures) files.push_back(fixture(f));
    auto verdict = peer(files);
    for (const auto& f : files) {
        const std::string ours = dumpOf(f);
        // Without this, a fixture that both readers found empty would count as agreement.
        EXPECT_NE(ours.find("LINE"), std::string::npos) << f;
        // The peer puts its audit line ahead of the dump. A file it says nothing about yields an
        // empty string from the map, so it fails here and is not skipped.
        EXPECT_EQ("audit-errors 0\n" + ours, verdict[f]) << f;
    }
}

// Four fixtures, five releases and two kinds make 40 files. They are gathered first and handed to
// the peer in one run, since each run starts a Python process.
TEST_F(LoadSave, EveryReleaseWeWriteIsReadByThePeerWithoutAuditErrors) {
    std::vector<std::string> outs;
    std::map<std::string, std::string> expected;
    for (const char* f : kFixtures) {
        const std::string in = fixture(f);
        const std::string original = dumpOf(in);
        for (const auto& r : kReleases)
            for (int kind : {1, 2}) {
                // Loaded afresh for each save, so that whatever a save at an early release does to
                // the drawing in memory cannot reach the next one.
                AdDrawing d = adLoadFile(in.c_str(), 1, 0);
                ASSERT_NE(d, nullptr) << in;
                const std::string out = path(std::string(r.tag) + (kind == 2 ? "_bin_" : "_") + f);
                ASSERT_EQ(adSaveFile(d, out.c_str(), kind, r.version, 0, 6, 1, r.r12header), 1)
                    << adErrorStr(adError());
                adCloseFile(d);
                outs.push_back(out);
                // Our reading of what we wrote: the original, less what the release cannot hold.
                const std::string back = dumpOf(out);
                // Version 4 covers both the r11 and the r12 row, and both lose the same lines;
                // from version 5 on the dump must come back whole.
                EXPECT_EQ(back, r.version == 4 ? heldByR12(original) : original) << out;
                expected[out] = "audit-errors 0\n" + back;
            }
    }
    auto verdict = peer(outs);
    for (const auto& out : outs) EXPECT_EQ(verdict[out], expected[out]) << out;
}

TEST_F(LoadSave, TextToBinaryToTextLosesNothing) {
    for (const char* f : kFixtures) {
        AdDrawing d = adLoadFile(fixture(f).c_str(), 1, 0);
        ASSERT_NE(d, nullptr);
        const std::string bin = path("a.dxf"), text = path("b.dxf");
        // Saved at version 7 whatever the fixture's release, so nothing is dropped for want of
        // room in the format.
        ASSERT_EQ(adSaveFile(d, bin.c_str(), 2, 7, 0, 6, 1, 1), 1);
        adCloseFile(d);
        d = adLoadFile(bin.c_str(), 1, 0);
        ASSERT_NE(d, nullptr);
        // Shows that the middle step really went through the binary reader.
        EXPECT_EQ(adFileTypeLoaded(d), 2);
        ASSERT_EQ(adSaveFile(d, text.c_str(), 1, 7, 0, 6, 1, 1), 1);
        adCloseFile(d);
        // Dumps are compared here because an R12 fixture comes back as a version 7 file, whose
        // bytes differ. Further down both files come from the same writer with the same arguments,
        // so there the bytes must match.
        EXPECT_EQ(dumpOf(text), dumpOf(fixture(f))) << f;
        // A second text save gives the same bytes: nothing drifts.
        d = adLoadFile(text.c_str(), 1, 0);
        const std::string again = path("c.dxf");
        ASSERT_EQ(adSaveFile(d, again.c_str(), 1, 7, 0, 6, 1, 1), 1);
        adCloseFile(d);
        EXPECT_EQ(slurp(again), slurp(text)) << f;
    }
}

TEST_F(LoadSave, ReleaseAndKindOfTheLoadedFile) {
    struct Case {
        const char* file;
        int release, kind;
    } cases[] = {
        {"r12.dxf", 4, 1}, {"r12_bin.dxf", 4, 2}, {"r2000.dxf", 7, 1}, {"r2000_bin.dxf", 7, 2}};
    for (const auto& c : cases) {
        AdDrawing d = adLoadFile(fixture(c.file).c_str(), 1, 0);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(adFileVersionLoaded(d), c.release) << c.file;
        EXPECT_EQ(adFileTypeLoaded(d), c.kind) << c.file;
        adCloseFile(d);
    }
}

TEST_F(LoadSave, SavingAtR12TurnsLightWeightPolylinesIntoPolylines) {
    AdDrawing d = adLoadFile(fixture("r2000.dxf").c_str(), 1, 0);
    ASSERT_NE(d, nullptr);
    const std::string out = path("r12.dxf");
    ASSERT_EQ(adSaveFile(d, out.c_str(), 1, 4, 0, 6, 1, 1), 1);
    adCloseFile(d);
    const std::string text = slurp(out);
    EXPECT_EQ(text.find("LWPOLYLINE"), std::string::npos);
    // "LWPOLYLINE" contains "POLYLINE", so this search proves something only because the one
    // before it found no light-weight polyline.
    EXPECT_NE(text.find("POLYLINE"), std::string::npos);
    EXPECT_EQ(text.find("ELLIPSE"), std::string::npos);
    EXPECT_EQ(text.find("AcDb"), std::string::npos);  // no subclass markers before release 13
    EXPECT_EQ(text.find("OBJECTS"), std::string::npos);
    EXPECT_NE(text.find("AC1009"), std::string::npos);
}

TEST_F(LoadSave, NewDrawingHoldsTheStockObjects) {
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    ASSERT_NE(d, nullptr);
    AdHandle h;
    EXPECT_TRUE(adFindLinetypeByName(d, "continuous", &h));
    EXPECT_TRUE(adFindLayerByName(d, "0", &h));
    EXPECT_TRUE(adFindRegappByName(d, "Acad", &h));
    EXPECT_TRUE(adFindShapefileByName(d, "STANDARD", &h));
    EXPECT_TRUE(adFindDimstyleByName(d, "standard", &h));
    // The last argument picks the space: 1 is model space, 0 paper space.
    EXPECT_TRUE(adGetBlockHandle(d, &h, 1));
    EXPECT_TRUE(adGetBlockHandle(d, &h, 0));
    AdTableRec vp;
    adStartVportGet(d);
    ASSERT_TRUE(adGetVport(d, &vp));
    EXPECT_EQ(vp.name, "*ACTIVE");
    const AdHandle* shadow = adShadowObjhandlePtr(d);
    EXPECT_FALSE(shadow[kShadowGroups].null());
    EXPECT_FALSE(shadow[kShadowMlinestyles].null());
    // No lookup above may have left an error behind, so a call that reports failure without
    // returning it shows up here.
    EXPECT_EQ(adError(), 0);
    // Layouts are found by their class number.
    int layouts = 0;
    AdObjHdr oh;
    AdObj o;
    adStartObjectGet(d);
    while (adGetObject(d, &oh, &o)) layouts += oh.objtype == adLayoutObjtype(d);
    EXPECT_EQ(layouts, 2);
    adCloseFile(d);
}

TEST_F(LoadSave, DrawingBuiltThroughTheRoutinesIsValidForThePeer) {
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    AdTableRec layer;
    // Defaults are filled in first; the name and colour set after them stand.
    adSetDefaultLayer(d, &layer);
    layer.name = "Pipes";
    layer.props.setInt(62, 4);
    ASSERT_EQ(adAddLayer(d, &layer), 1);
    AdEntityList l = modelSpace(d);
    ASSERT_NE(l, nullptr);
    AdEntHdr h;
    AdEnt e;
    h.enttype = kEntLine;
    adSetEntityDefaults(d, &h, &e);
    // Set after the defaults, as they would put the line on layer 0. The polyline below keeps
    // them, and so is expected with layer=0 and color=256.
    h.layer = layer.handle;
    e.props.setPoint(10, {1, 2, 0});
    e.props.setPoint(11, {3, 4, 0});
    ASSERT_EQ(adAddEntityToList(d, l, &h, &e), 1);
    h.enttype = adLwplineEnttype(d);
    adSetEntityDefaults(d, &h, &e);
    e.kitflags = kLwplClosed | kLwplBulges;
    // Must agree with the stream: with bulges, a vertex takes three doubles, x, y and bulge, so
    // the six written below are (0, 0, bulge 1) and (5, 0, bulge 0).
    e.count = 2;
    e.blob[0] = adCreateBlobEx(64);
    AdBlobCursor w = adStartBlobWrite(e.blob[0]);
    for (double v : {0.0, 0.0, 1.0, 5.0, 0.0, 0.0}) adWriteBlobDouble(w, &v);
    adEndBlobWrite(w);
    ASSERT_EQ(adAddEntityToList(d, l, &h, &e), 1);
    std::vector<std::string> outs;
    // One drawing is saved five times without a reload, R11 first. The later files match only if
    // writing the polyline in its old form leaves the drawing in memory as it was.
    for (const auto& r : kReleases) {
        outs.push_back(path(std::string("new_") + r.tag + ".dxf"));
        ASSERT_EQ(adSaveFile(d, outs.back().c_str(), 1, r.version, 0, 6, 1, r.r12header), 1);
    }
    adCloseFile(d);
    auto verdict = peer(outs);
    // One text serves all releases: the dump shows the polyline alike whether the file holds it in
    // the light-weight or the old form.
    const std::string want =
        "audit-errors 0\nlayer 0 7\nlayer PIPES 4\n"
        "model layer=PIPES color=256 LINE (1.0000,2.0000,0.0000) (3.0000,4.0000,0.0000)\n"
        "model layer=0 color=256 PLINE closed=1  (0.0000,0.0000,1.0000) (5.0000,0.0000,0.0000)\n";
    for (const auto& o : outs) {
        EXPECT_EQ(verdict[o], want) << o;
        EXPECT_EQ("audit-errors 0\n" + dumpOf(o), want) << o;
    }
}

}  // namespace
