// The header: the variables each release carries, defaults, current entries, shared slots,
// dates, and the dimension style made from the header.
#include <cmath>
#include <set>
#include <vector>

#include "kit_test_util.h"

using namespace kittest;

namespace {

// Adds save-and-read-back and lookup by name to KitTest. The helpers check with EXPECT, so a
// failed save or lookup is reported and the test goes on with whatever text or handle came back.
class Header : public KitTest {
  protected:
    // The text of the drawing saved as text DXF.
    std::string saved(AdDrawing d, int version, int r12 = 1, int negzero = 0) {
        // The name is built from version and r12 alone: version 4 with r12 1 gives h41.dxf. A
        // second save with the same pair reuses that path, which does no harm because the text is
        // read in before the function returns.
        const std::string out = path("h" + std::to_string(version) + std::to_string(r12) + ".dxf");
        // ASSERT_EQ cannot stand here, since it returns without a value and this function returns
        // a string.
        EXPECT_EQ(adSaveFile(d, out.c_str(), 1, version, negzero, 6, 1, r12), 1)
            << adErrorStr(adError());
        return slurp(out);
    }
    // The line breaks on both sides make this a whole-line match, so $DIMBLK is not found inside
    // $DIMBLK1.
    static bool carries(const std::string& text, const std::string& var) {
        return text.find("\n" + var + "\n") != std::string::npos;
    }
    // Takes the kit's find function as an argument, so one helper serves UCSs, blocks, text styles
    // and dimension styles. The name is put in the failure message, because the handle alone would
    // not tell which lookup missed.
    AdHandle entry(AdDrawing d, int (*find)(AdDrawing, const char*, AdHandle*), const char* name) {
        AdHandle h;
        EXPECT_TRUE(find(d, name, &h)) << name;
        return h;
    }
};

// One save to try: version and r12 go to saved(), acadver is the text then expected under
// $ACADVER. Names in carried must be in the file and names in left must not.
struct ReleaseVars {
    int version;
    int r12;
    const char* acadver;
    std::vector<const char*> carried, left;
};

// One drawing is saved in turn at every version listed, so the choice of variables is made on
// saving. Version 4 comes twice because r12 changes the set: $DWGCODEPAGE is left out with 0 and
// carried with 1.
TEST_F(Header, EachReleaseCarriesItsOwnVariablesOnce) {
    const ReleaseVars cases[] = {
        {4,
         0,
         "AC1009",
         {"$DIMSTYLE", "$TILEMODE", "$HANDLING", "$SNAPANG", "$VIEWCTR"},
         {"$DWGCODEPAGE", "$CELWEIGHT", "$HANDSEED", "$DIMJUST", "$CMLSTYLE"}},
        {4,
         1,
         "AC1009",
         {"$DWGCODEPAGE", "$VIEWCTR", "$HANDLING", "$UCSNAME"},
         {"$CMLSTYLE", "$DIMTXSTY", "$HANDSEED", "$DIMFIT", "$PINSBASE"}},
        {5,
         1,
         "AC1012",
         {"$DIMFIT", "$DIMUNIT", "$SAVEIMAGES", "$CMLSTYLE", "$HANDSEED"},
         {"$PROXYGRAPHICS", "$DIMATFIT", "$VIEWCTR", "$CELWEIGHT", "$MEASUREMENT"}},
        {6,
         1,
         "AC1014",
         {"$PROXYGRAPHICS", "$DIMFIT", "$MEASUREMENT", "$HANDLING"},
         {"$SAVEIMAGES", "$DIMATFIT", "$TDUCREATE", "$UCSBASE"}},
        {7,
         1,
         "AC1015",
         {"$DIMATFIT", "$DIMLUNIT", "$CELWEIGHT", "$UCSORGTOP", "$TDUCREATE", "$DIMLDRBLK"},
         {"$DIMFIT", "$DIMUNIT", "$HANDLING", "$COORDS", "$AXISMODE", "$LENSLENGTH"}},
    };
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + (c.r12 ? " R12 header" : " R11 header"));
        const std::string text = saved(d, c.version, c.r12);
        EXPECT_NE(text.find("$ACADVER\n  1\n" + std::string(c.acadver) + "\n"), std::string::npos);
        for (const char* v : c.carried) EXPECT_TRUE(carries(text, v)) << v;
        for (const char* v : c.left) EXPECT_FALSE(carries(text, v)) << v;
        // The lists above prove only that a name is there. For version 4 the value of $HANDLING
        // must also be 0.
        if (c.version < 5) {
            EXPECT_NE(text.find("$HANDLING\n 70\n     0\n"), std::string::npos);
        }
        std::set<std::string> seen;
        // The text is cut at the first ENDSEC, which closes the header section, so that names in
        // later sections do not count. Lines are then read in pairs, code and value, which keeps
        // the loop in step and lets it tell a real group 9 from a value that looks like one.
        std::istringstream in(text.substr(0, text.find("ENDSEC")));
        for (std::string code, value; std::getline(in, code) && std::getline(in, value);)
            if (code == "  9") {
                // insert gives second as false when the name is already in the set, which is how a
                // variable written twice shows up.
                EXPECT_TRUE(seen.insert(value).second) << value << " twice";
            }
    }
    adCloseFile(d);
}

TEST_F(Header, VariablesTheFileLacksHoldTheKitsDefaults) {
    struct Default {
        const char* var;
        int code;
        double value;
    };
    // Integer groups such as 70 and 370 are compared as doubles too, so one table serves them and
    // the real values of group 40.
    const Default cases[] = {{"$DIMADEC", 70, 0},       {"$DIMDSEP", 70, 46},
                             {"$DIMLWD", 70, -2},       {"$CELWEIGHT", 370, -1},
                             {"$PROXYGRAPHICS", 70, 1}, {"$CMLSCALE", 40, 1},
                             {"$LENSLENGTH", 40, 50}};
    AdDrawing d = adLoadFile(fixture("r12.dxf").c_str(), 1, 0);
    ASSERT_NE(d, nullptr);
    const AdHeader* h = adHeaderPointer(d);
    for (const auto& c : cases) {
        const AdProps* v = h->var(c.var);
        ASSERT_NE(v, nullptr) << c.var;
        // 1e9 equals none of the expected values, so getting it back could not pass for a default.
        EXPECT_EQ(v->real(c.code, 1e9), c.value) << c.var;
    }
    adCloseFile(d);
}

// Both files go through the same checks, so a current entry must end up as a handle whichever
// release it was read from.
TEST_F(Header, CurrentEntriesAreHandlesAndSomeKeepTheirNames) {
    for (const char* file : {"tables_r12.dxf", "tables_r2000.dxf"}) {
        SCOPED_TRACE(file);
        AdDrawing d = adLoadFile(fixture(file).c_str(), 1, 0);
        ASSERT_NE(d, nullptr);
        const AdHeader* h = adHeaderPointer(d);
        // One group answers in two forms: handle(2) must equal the handle found by looking up
        // TILTED, and text(2) must still give the name.
        EXPECT_EQ(h->var("$UCSNAME")->handle(2), entry(d, adFindUcsByName, "TILTED"));
        EXPECT_EQ(h->var("$UCSNAME")->text(2), "TILTED");
        EXPECT_EQ(h->var("$DIMBLK")->handle(1), entry(d, adFindBlockheaderByName, "ARROW1"));
        EXPECT_EQ(h->var("$DIMBLK")->text(1), "ARROW1");
        EXPECT_EQ(h->var("$DIMSTYLE")->handle(2), entry(d, adFindDimstyleByName, "ARCH"));
        EXPECT_EQ(h->var("$TEXTSTYLE")->handle(7), entry(d, adFindShapefileByName, "SLANT"));
        EXPECT_TRUE(h->var("$DIMBLK1")->handle(1).null());  // the default arrow
        // A DIMSTYLE entry names its arrow block in older files: the kit holds the handle.
        AdTableRec ds;
        const AdHandle arch = entry(d, adFindDimstyleByName, "ARCH");
        ASSERT_TRUE(adSeekDimstyle(d, &arch, &ds));
        EXPECT_EQ(ds.props.handle(342), entry(d, adFindBlockheaderByName, "ARROW1"));
        if (std::string(file) == "tables_r2000.dxf") {
            EXPECT_EQ(h->var("$DIMTXSTY")->handle(7), entry(d, adFindShapefileByName, "SLANT"));
            // The header's handle is followed to its object, whose kind and name are checked. The
            // first MLINE of the drawing must then hold the very same handle in group 340.
            const AdHandle style = h->var("$CMLSTYLE")->handle(2);
            AdObjHdr oh;
            AdObj o;
            ASSERT_TRUE(adSeekObject(d, &style, &oh, &o));
            EXPECT_EQ(oh.objtype, kObjMlinestyle);
            EXPECT_EQ(o.props.text(2), "DOUBLE");
            AdEntHdr eh;
            AdEnt e;
            ASSERT_TRUE(firstEntity(
                d, [](const AdEntHdr& x, const AdEnt&) { return x.enttype == kEntMline; }, eh, e));
            EXPECT_EQ(e.props.handle(340), style);
            EXPECT_EQ(ds.props.handle(340), entry(d, adFindShapefileByName, "SLANT"));
        }
        adCloseFile(d);
    }
}

// Three references are given as handles and must come out as names: a header variable pointing to
// a table entry, one pointing to a dictionary entry, and an entity pointing to that same
// dictionary entry.
TEST_F(Header, EntriesSetByHandleAreWrittenByName) {
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    AdTableRec rec;
    adSetDefaultLayer(d, &rec);
    rec.name = "WALLS";
    // The layer has to be added before its handle goes into $CLAYER below, so that the save can
    // find WALLS by that handle.
    ASSERT_TRUE(adAddLayer(d, &rec));
    AdHeader h;
    adReadHeaderBlock(d, &h);
    // Clearing first drops whatever name the variable held, so the name in the saved file can come
    // only from the handle. The same is done for $CMLSTYLE.
    h.set("$CLAYER").clear();
    h.set("$CLAYER").setHandle(8, rec.handle);
    // A multiline names its style by handle only.
    AdEntHdr eh;
    AdEnt e;
    eh.enttype = kEntMline;
    adSetEntityDefaults(d, &eh, &e);
    const AdHandle* shadow = adShadowObjhandlePtr(d);
    AdObjHdr oh;
    AdObj o;
    // The shadow array gives the handle of the multiline style dictionary, and the items of a
    // dictionary lie in its first blob. The test takes the first item and expects it to be
    // STANDARD.
    ASSERT_TRUE(adSeekObject(d, &shadow[kShadowMlinestyles], &oh, &o));
    AdBlobCursor c = adStartBlobRead(o.blob[0]);
    AdDicItem standard;
    ASSERT_TRUE(adReadDicItem(c, &standard));
    adEndBlobRead(c);
    e.props.setText(2, "");
    e.props.setHandle(340, standard.handle);
    h.set("$CMLSTYLE").clear();
    h.set("$CMLSTYLE").setHandle(2, standard.handle);
    // h is a local header, so its changes must be handed back to the drawing before the save.
    adWriteHeaderBlock(d, &h);
    ASSERT_EQ(adAddEntityToList(d, modelSpace(d), &eh, &e), 1);
    const std::string text = saved(d, 7);
    EXPECT_NE(text.find("$CLAYER\n  8\nWALLS\n"), std::string::npos);
    EXPECT_NE(text.find("$CMLSTYLE\n  2\nSTANDARD\n"), std::string::npos);
    EXPECT_NE(text.find("AcDbMline\n  2\nSTANDARD\n"), std::string::npos);
    adCloseFile(d);
}

TEST_F(Header, LaterNamesShareTheSlotsOfEarlierOnes) {
    AdDrawing d = adLoadFile(fixture("tables_r2000.dxf").c_str(), 1, 0);
    ASSERT_NE(d, nullptr);
    const AdHeader* h = adHeaderPointer(d);
    // The pointers are compared, not the values: both names must lead to one and the same slot, so
    // a change under either is seen under the other.
    EXPECT_EQ(h->var("$DIMFIT"), h->var("$DIMATFIT"));
    EXPECT_EQ(h->var("$DIMFIT")->integer(70), 1);
    EXPECT_EQ(h->var("$DIMUNIT")->integer(70), 4);
    // The dimension style's DIMATFIT and DIMLUNIT likewise sit in DIMFIT (287), DIMUNIT (270).
    AdTableRec ds;
    const AdHandle arch = entry(d, adFindDimstyleByName, "ARCH");
    ASSERT_TRUE(adSeekDimstyle(d, &arch, &ds));
    EXPECT_EQ(ds.props.integer(287), 1);
    EXPECT_EQ(ds.props.integer(270), 4);
    // The release saved to picks the name and group for a shared slot. The 1 held in slot 287
    // comes out as 287 at version 6 and as 289 at version 7, and the 4 in slot 270 comes out as
    // 277 at version 7.
    const std::string r14 = saved(d, 6);
    EXPECT_NE(r14.find("$DIMFIT\n 70\n     1\n"), std::string::npos);
    EXPECT_NE(r14.find("$DIMUNIT\n 70\n     4\n"), std::string::npos);
    EXPECT_NE(r14.find("\n287\n1\n"), std::string::npos);
    EXPECT_EQ(r14.find("\n289\n"), std::string::npos);
    const std::string r2000 = saved(d, 7);
    EXPECT_NE(r2000.find("$DIMATFIT\n 70\n     1\n"), std::string::npos);
    EXPECT_NE(r2000.find("\n289\n1\n"), std::string::npos);
    EXPECT_NE(r2000.find("\n277\n4\n"), std::string::npos);
    adCloseFile(d);
}

TEST_F(Header, VariablesTheKitDoesNotKnowPassOnlyToTheirOwnRelease) {
    struct Case {
        const char* acadver;
        int version;
        bool carried;
    };
    // $SORTENTS passes when file and save are both of release AC1015. It is dropped when the save
    // is older (version 6), and also when the file is of another release (AC1027) though the save
    // is the same version 7.
    const Case cases[] = {{"AC1015", 7, true}, {"AC1015", 6, false}, {"AC1027", 7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.acadver) + " saved at " + std::to_string(c.version));
        std::string text = slurp(fixture("r2000.dxf"));
        // Each acadver is six characters long, like the text it replaces, so nothing after it
        // moves.
        text.replace(text.find("AC1015"), 6, c.acadver);
        // The new variable goes in just before the group 9 line of $INSBASE, so it lies inside the
        // header and splits no code and value pair. If that text were not found, insert would
        // throw.
        text.insert(text.find("  9\n$INSBASE"), "  9\n$SORTENTS\n280\n127\n");
        spit(path("more.dxf"), text);
        AdDrawing d = adLoadFile(path("more.dxf").c_str(), 1, 0);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(saved(d, c.version).find("$SORTENTS\n280\n127\n") != std::string::npos,
                  c.carried);
        adCloseFile(d);
        // Drops any error this case left behind, so it does not carry over into the next.
        adErrorClear();
    }
}

// A known variable under a name of other case is that variable: held once, written once, under
// its own group, in every kind of file.
TEST_F(Header, VariableNamesAreMatchedWithoutRegardToCase) {
    std::string text = slurp(fixture("r12.dxf"));
    // 26 is the length of the text replaced: 12 for the name, 1 for the line break, 3 for the
    // code, 1 more break and 9 for ANSI_1252. The code page changes along with the case, so an
    // ANSI_1252 kept from elsewhere would fail the check on reload.
    text.replace(text.find("$DWGCODEPAGE\n  3\nANSI_1252"), 26, "$dwgcodepage\n  3\nansi_1251");
    spit(path("lower.dxf"), text);
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        AdDrawing d = adLoadFile(path("lower.dxf").c_str(), 1, 0);
        ASSERT_NE(d, nullptr);
        const std::string out = path(kind == 2 ? "bin.dxf" : "text.dxf");
        ASSERT_EQ(adSaveFile(d, out.c_str(), kind, 4, 0, 6, 1, 1), 1);
        adCloseFile(d);
        // The variable goes through two saves: once in the kind under test, then as text from the
        // drawing read back.
        d = adLoadFile(out.c_str(), 1, 0);
        ASSERT_NE(d, nullptr) << adErrorStr(adError());
        EXPECT_EQ(adHeaderPointer(d)->var("$DWGCODEPAGE")->integer(3), 29);  // ansi_1251
        const std::string again = saved(d, 4);
        adCloseFile(d);
        std::string upper = again;
        // The cast matters because toupper is undefined for a negative char, which bytes above 127
        // can be.
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        // First and last match at one place means the name occurs at most once, in whatever case.
        // This also holds when it is missing, so the next check proves that it is there.
        EXPECT_EQ(upper.find("$DWGCODEPAGE"), upper.rfind("$DWGCODEPAGE"));
        EXPECT_NE(again.find("$DWGCODEPAGE\n  3\nANSI_1251\n"), std::string::npos);
    }
}

TEST_F(Header, DatesAreDayNumberAndMilliseconds) {
    std::string text = slurp(fixture("r12.dxf"));
    const auto at = text.find("$TDCREATE\n 40\n");
    ASSERT_NE(at, std::string::npos);
    const auto value = at + std::string("$TDCREATE\n 40\n").size();
    // Only the characters up to the line break are replaced, so the pairs that follow stay in step
    // whatever length the old value had.
    text.replace(value, text.find('\n', value) - value, "2451544.75");
    spit(path("dated.dxf"), text);
    AdDrawing d = adLoadFile(path("dated.dxf").c_str(), 1, 0);
    ASSERT_NE(d, nullptr);
    const AdProps* v = adHeaderPointer(d)->var("$TDCREATE");
    EXPECT_EQ(v->integer(40), 2451544);
    // The file has one number in group 40, which is split on reading: 2451544.75 gives day 2451544
    // in 40, and 0.75 of a day, 18 hours or 64800000 ms, in 41. The save joins them again.
    EXPECT_EQ(v->integer(41), 18 * 3600 * 1000);
    EXPECT_NE(saved(d, 7).find("$TDCREATE\n 40\n2451544.75\n"), std::string::npos);
    adCloseFile(d);
}

TEST_F(Header, NegativeZeroKeepsItsSignOnlyWhenAsked) {
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    AdEntHdr eh;
    AdEnt e;
    eh.enttype = kEntLine;
    adSetEntityDefaults(d, &eh, &e);
    // The literal must be -0.0, since the integer -0 is plain 0. The second point has its negative
    // zero in y, which is written as group 21.
    e.props.setPoint(10, {-0.0, 1, 0});
    e.props.setPoint(11, {2, -0.0, 0});
    ASSERT_EQ(adAddEntityToList(d, modelSpace(d), &eh, &e), 1);
    // Saving without the sign first and with it second shows that the drawing itself keeps the
    // sign and that it is dropped only in the writing.
    for (int negzero : {0, 1}) {
        const std::string text = saved(d, 7, 1, negzero);
        const auto at = text.find("AcDbLine\n");
        // The text is cut from the line's own marker to the next group 0, so zeros of other
        // entities cannot match.
        const std::string line = text.substr(at, text.find("\n  0\n", at) - at);
        EXPECT_EQ(line.find(" 10\n-0.0\n") != std::string::npos, negzero == 1);
        EXPECT_EQ(line.find(" 21\n-0.0\n") != std::string::npos, negzero == 1);
        EXPECT_EQ(line.find(" 10\n0.0\n") != std::string::npos, negzero == 0);
    }
    adCloseFile(d);
}

TEST_F(Header, DimensionStyleFromTheHeader) {
    AdDrawing d = adLoadFile(fixture("tables_r2000.dxf").c_str(), 1, 0);
    ASSERT_NE(d, nullptr);
    AdHeader h;
    adReadHeaderBlock(d, &h);
    h.set("$DIMADEC").setInt(70, 3);  // release 2000 variables do not pass
    h.set("$DIMLWD").setInt(70, 5);
    h.set("$DIMPOST").setText(1, "<> mm");
    // The style is made from the drawing's header, so the changes must be written back before
    // adSetDefaultDimstyleFromHeader.
    adWriteHeaderBlock(d, &h);
    AdTableRec rec;
    adSetDefaultDimstyleFromHeader(d, &rec);
    struct Value {
        int code;
        double value;
    };
    // $DIMADEC was set to 3 and $DIMLWD to 5, yet groups 179 and 371 are expected at 0 and -2. The
    // table is checked on the new record and again after saving and loading.
    const Value copied[] = {{41, 0.25}, {140, 0.3}, {77, 1},  {287, 1}, {270, 4},
                            {179, 0},   {148, 0},   {79, 0},  {276, 0}, {279, 0},
                            {278, 46},  {371, -2},  {372, -2}};
    for (const auto& c : copied) EXPECT_EQ(rec.props.real(c.code, 1e9), c.value) << c.code;
    EXPECT_EQ(rec.props.text(3), "<> mm");
    EXPECT_EQ(rec.props.handle(342), entry(d, adFindBlockheaderByName, "ARROW1"));
    EXPECT_EQ(rec.props.handle(340), entry(d, adFindShapefileByName, "SLANT"));
    EXPECT_TRUE(rec.props.handle(341).null());
    EXPECT_TRUE(rec.props.handle(343).null());
    // The style joins the drawing and reads back as made.
    rec.name = "UNNAMED";
    ASSERT_TRUE(adAddDimstyle(d, &rec));
    const std::string out = path("unnamed.dxf");
    ASSERT_EQ(adSaveFile(d, out.c_str(), 1, 7, 0, 6, 1, 1), 1);
    adCloseFile(d);
    AdDrawing back = adLoadFile(out.c_str(), 1, 0);
    ASSERT_NE(back, nullptr);
    AdTableRec got;
    // Handles are looked up afresh in the loaded drawing, because the first drawing is closed and
    // its handles say nothing about this one.
    const AdHandle un = entry(back, adFindDimstyleByName, "UNNAMED");
    ASSERT_TRUE(adSeekDimstyle(back, &un, &got));
    for (const auto& c : copied) EXPECT_EQ(got.props.real(c.code, 1e9), c.value) << c.code;
    EXPECT_EQ(got.props.handle(342), entry(back, adFindBlockheaderByName, "ARROW1"));
    adCloseFile(back);
}

}  // namespace
