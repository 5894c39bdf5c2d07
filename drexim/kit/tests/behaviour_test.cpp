// Behaviours of the kit that the DXF layer relies on.
#include <cstring>
#include <functional>

#include "kit/tags.h"
#include "kit_test_util.h"

using namespace kittest;

namespace {

// Gives each test a freshly loaded r2000.dxf in d, so a test may edit, audit or close the drawing
// without affecting the next one.
class Behaviour : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        d = adLoadFile(fixture("r2000.dxf").c_str(), 1, 0);
        // A fatal failure in SetUp keeps the test body from running, so the tests use d without
        // checking it. TearDown still runs, hence its null check.
        ASSERT_NE(d, nullptr);
    }
    void TearDown() override {
        if (d) adCloseFile(d);
        KitTest::TearDown();
    }
    // Closed by TearDown. A test that closes it early must set it back to null, or it would be
    // closed twice.
    AdDrawing d = nullptr;
};

TEST_F(Behaviour, FailedSeeksAndFindsSetTheKitError) {
    // A well-formed handle that no item of the fixture has, so the seeks fail for want of an item
    // and not because the handle is null.
    AdHandle missing = AdHandle::of(0xFFFFFF);
    AdTableRec rec;
    AdObjHdr oh;
    AdObj o;
    AdEntHdr eh;
    AdEnt e;
    AdHandle ms, h;
    ASSERT_TRUE(adGetBlockHandle(d, &ms, 1));
    struct Case {
        const char* name;
        std::function<int()> call;
    } cases[] = {
        {"seek layer", [&] { return adSeekLayer(d, &missing, &rec); }},
        {"seek block header", [&] { return adSeekBlockheader(d, &missing, &rec); }},
        {"seek object", [&] { return adSeekObject(d, &missing, &oh, &o); }},
        {"seek entity", [&] { return adSeekEntity(d, adEntityList(d, &ms), &missing, &eh, &e); }},
        {"find layer", [&] { return adFindLayerByName(d, "NO SUCH", &h); }},
        {"find style", [&] { return adFindShapefileByName(d, "NO SUCH", &h); }},
        {"find block", [&] { return adFindBlockheaderByName(d, "NO SUCH", &h); }},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so an error left by the case before cannot pass for this one's.
        adErrorClear();
        EXPECT_EQ(c.call(), 0) << c.name;
        EXPECT_NE(adError(), 0) << c.name;
    }
}

TEST_F(Behaviour, NamesCompareWithoutCase) {
    AdHandle a, b;
    ASSERT_TRUE(adFindLayerByName(d, "walls", &a));
    ASSERT_TRUE(adFindLayerByName(d, "WaLLs", &b));
    // Both spellings must lead to the same entry, not merely each find one.
    EXPECT_EQ(a, b);
    ASSERT_TRUE(adFindBlockheaderByName(d, "door", &a));
    EXPECT_FALSE(a.null());
}

TEST_F(Behaviour, SeekingABlockHeaderMovesTheWalk) {
    adStartBlockheaderGet(d);
    AdTableRec first, second, again;
    ASSERT_TRUE(adGetBlockheader(d, &first));
    ASSERT_TRUE(adGetBlockheader(d, &second));
    // Seeks and the walk share one position. After seeking the first header the next get gives the
    // second again, not the third, so code that seeks a header inside a walk has to expect its
    // place to move.
    ASSERT_TRUE(adSeekBlockheader(d, &first.handle, &again));
    EXPECT_EQ(again.name, first.name);
    AdTableRec next;
    ASSERT_TRUE(adGetBlockheader(d, &next));
    EXPECT_EQ(next.name, second.name);
}

TEST_F(Behaviour, BlockListRunsFromBlockToEndblk) {
    AdHandle h;
    ASSERT_TRUE(adFindBlockheaderByName(d, "DOOR", &h));
    AdEntityList l = adEntityList(d, &h);
    adStartEntityGet(l);
    AdEntHdr eh;
    AdEnt e;
    std::vector<int> kinds;
    while (adGetEntity(l, &eh, &e)) kinds.push_back(eh.enttype);
    // The list includes the BLOCK and ENDBLK items themselves, so a caller who wants only the
    // content must skip the first and the last.
    EXPECT_EQ(kinds, (std::vector<int>{kEntBlock, kEntLine, kEntArc, kEntEndblk}));
}

TEST_F(Behaviour, ReferencesAreHandles) {
    AdHandle ms, walls;
    ASSERT_TRUE(adGetBlockHandle(d, &ms, 1));
    ASSERT_TRUE(adFindLayerByName(d, "WALLS", &walls));
    AdEntityList l = adEntityList(d, &ms);
    adStartEntityGet(l);
    AdEntHdr eh;
    AdEnt e;
    bool sawInsert = false;
    while (adGetEntity(l, &eh, &e)) {
        // Picks the line that carries extended data by the x of its end point. 10.5 has an exact
        // binary form, so comparing with == is sound.
        if (eh.enttype == kEntLine && e.props.point(11).x == 10.5) {
            EXPECT_EQ(eh.layer, walls);
            // Extended data: the application by handle, then its values in file order.
            AdBlobCursor c = adStartBlobRead(eh.xdata);
            ASSERT_NE(c, nullptr);
            AdXdata x;
            std::vector<int> codes;
            while (adReadExtendeddata(c, &x)) {
                codes.push_back(x.code);
                if (x.code == 1001) {
                    AdTableRec app;
                    // The 1001 item brings its application as a handle value in the integer field,
                    // not as a name. The name comes from seeking the application's table entry.
                    AdHandle ah = AdHandle::of(std::uint64_t(x.i));
                    ASSERT_TRUE(adSeekRegapp(d, &ah, &app));
                    EXPECT_EQ(app.name, "KITTEST");
                }
                if (x.code == 1010) {
                    EXPECT_EQ(x.p, (AdPoint{1, 2, 3}));
                }
            }
            adEndBlobRead(c);
            // The loop runs until the reader gives 0, so this list also shows that nothing is
            // skipped or added at the end.
            EXPECT_EQ(codes, (std::vector<int>{1001, 1000, 1070, 1040, 1010}));
        }
        if (eh.enttype == kEntInsert) {
            AdTableRec blk;
            // Group 2 is a block name in a DXF file, but the record holds the handle of the block
            // header, which has to be sought for the name.
            AdHandle bh = e.props.handle(2);
            ASSERT_TRUE(adSeekBlockheader(d, &bh, &blk));
            EXPECT_EQ(blk.name, "DOOR");
            sawInsert = true;
        }
    }
    // Without this flag the test would pass on a drawing in which no INSERT was met.
    EXPECT_TRUE(sawInsert);
}

TEST_F(Behaviour, LongMtextTravelsInABlobAndShortInTheRecord) {
    AdEntHdr eh;
    AdEnt e;
    ASSERT_TRUE(firstEntity(
        d, [](const AdEntHdr& h, const AdEnt&) { return h.enttype == kEntMtext; }, eh, e));
    // For long text group 1 is absent from the record, so a caller must test has(1) and turn to
    // the blob when it is missing.
    EXPECT_FALSE(e.props.has(1));
    AdBlobCursor c = adStartBlobRead(e.blob[0]);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(adBlobSize(c), 400);
    adEndBlobRead(c);
}

TEST_F(Behaviour, SplineDataComesInItsItemOrder) {
    AdEntHdr eh;
    AdEnt e;
    ASSERT_TRUE(firstEntity(
        d, [](const AdEntHdr& h, const AdEnt&) { return h.enttype == kEntSpline; }, eh, e));
    // Knots, control points (no weights: not rational), fit points.
    const long nk = long(e.props.integer(72)), nc = long(e.props.integer(73)),
               nf = long(e.props.integer(74));
    EXPECT_EQ(nf, 4);
    AdBlobCursor c = adStartBlobRead(e.blob[0]);
    ASSERT_NE(c, nullptr);
    // 8 bytes per knot and 24 per point; the four fit points take 96. Exact equality also rules
    // out weights, which would add 8 bytes per control point.
    EXPECT_EQ(adBlobSize(c), 8 * nk + 24 * nc + 24 * nf);
    double v, p[3];
    // Steps over the knots and control points one real at a time, three per control point, to
    // reach the fit points. The cursor has no other marker between the parts.
    for (long i = 0; i < nk + 3 * nc; ++i) ASSERT_TRUE(adReadBlobDouble(c, &v));
    ASSERT_TRUE(adReadBlob3Double(c, p));
    EXPECT_EQ(p[0], 0);
    ASSERT_TRUE(adReadBlob3Double(c, p));
    EXPECT_EQ(p[1], 2);
    adEndBlobRead(c);
}

TEST_F(Behaviour, HandlesAsText) {
    // Text is in upper case without leading zeros, zero itself is a single "0", and the widest
    // value fills 16 digits. Each value goes through both writers and back through the reader.
    struct Case {
        std::uint64_t v;
        const char* text;
    } cases[] = {{0, "0"},
                 {0x2A, "2A"},
                 {0xF, "F"},
                 {0x10, "10"},
                 {0xABCDEF, "ABCDEF"},
                 {0xFFFFFFFFFFFFFFFull, "FFFFFFFFFFFFFFF"},
                 {1ull << 60, "1000000000000000"},
                 {0xFFFFFFFFFFFFFFFFull, "FFFFFFFFFFFFFFFF"}};
    for (const auto& c : cases) {
        char buf[kAdHandleText];
        AdHandle h = AdHandle::of(c.v);
        adBinaryObjhandleToAscii(&h, buf);
        EXPECT_STREQ(buf, c.text);
        EXPECT_EQ(kit::handleText(c.v), c.text);
        AdHandle back;
        adAsciiObjhandleToBinary(c.text, &back);
        EXPECT_EQ(back, h);
    }
    AdHandle a = AdHandle::of(1), b = AdHandle::of(0x100);
    // With the low byte first, 1 would begin with 01 and 0x100 with 00, and memcmp would put them
    // the wrong way round.
    EXPECT_LT(std::memcmp(a.b.data(), b.b.data(), 8), 0);  // byte order is numeric order
}

TEST_F(Behaviour, GeneratedHandlesAreNewAndFollowTheSeed) {
    AdHandle a, b;
    adGenerateObjhandle(d, &a);
    adGenerateObjhandle(d, &b);
    EXPECT_GT(b.value(), a.value());
    AdTableRec r;
    // A new handle must not belong to an existing layer. The failed seek sets the kit error, which
    // is why it is cleared next.
    EXPECT_FALSE(adSeekLayer(d, &a, &r));
    adErrorClear();
    AdHandle seed = AdHandle::of(0x5000);
    adSetHandseed(d, &seed);
    adGenerateObjhandle(d, &a);
    // The seed is itself the next handle given out, not the last one used.
    EXPECT_EQ(a.value(), 0x5000u);
}

TEST_F(Behaviour, PlainPolylinesBecomeLightWeightOnRequest) {
    adConvertPlinesOnLoad(1);
    AdDrawing r12 = adLoadFile(fixture("r12.dxf").c_str(), 1, 0);
    // The switch belongs to the kit, not to a drawing. It is turned off before the result is
    // checked, so a failed load cannot leave it on for later loads.
    adConvertPlinesOnLoad(0);
    ASSERT_NE(r12, nullptr);
    AdHandle ms;
    ASSERT_TRUE(adGetBlockHandle(r12, &ms, 1));
    AdEntityList l = adEntityList(r12, &ms);
    adStartEntityGet(l);
    AdEntHdr eh;
    AdEnt e;
    int lw = 0, pl = 0;
    while (adGetEntity(l, &eh, &e)) {
        lw += eh.enttype == adLwplineEnttype(r12);
        // Vertices are counted too, so a conversion that left stray VERTEX items behind would
        // fail.
        pl += eh.enttype == kEntPolyline || eh.enttype == kEntVertex;
        if (eh.enttype == adLwplineEnttype(r12)) {
            EXPECT_EQ(e.count, 3);
            EXPECT_TRUE(e.kitflags & kLwplClosed);
        }
    }
    EXPECT_EQ(lw, 1);
    EXPECT_EQ(pl, 0);
    adCloseFile(r12);
}

TEST_F(Behaviour, NoStateSurvivesAClose) {
    adCloseFile(d);
    // Stops TearDown from closing the drawing a second time.
    d = nullptr;
    // The drawing is closed before the kit is shut down, and the kit has to be started again
    // before the loads below.
    adCloseAd2();
    short status;
    ASSERT_TRUE(adInitAd2(nullptr, 1, &status));
    EXPECT_EQ(adError(), 0);
    AdDrawing a = adLoadFile(fixture("r12.dxf").c_str(), 1, 0);
    AdDrawing b = adLoadFile(fixture("r12.dxf").c_str(), 1, 0);
    // Equal dumps show that the first load left nothing that changes the second, even with both
    // drawings open at once.
    EXPECT_EQ(kitDump(a), kitDump(b));
    adCloseFile(a);
    EXPECT_EQ(adFileVersionLoaded(a), -1);  // a closed drawing is no longer known
    adErrorClear();
    adCloseFile(b);
}

TEST_F(Behaviour, ReplacingAnEntryKeepsItsHandle) {
    AdHandle h;
    ASSERT_TRUE(adFindLayerByName(d, "WALLS", &h));
    AdTableRec rec;
    ASSERT_TRUE(adSeekLayer(d, &h, &rec));
    // Only the colour is changed. The record keeps the handle it was read with, and the old handle
    // must find the new colour afterwards.
    rec.props.setInt(62, 2);
    ASSERT_TRUE(adReplaceLayer(d, &rec));
    AdTableRec back;
    ASSERT_TRUE(adSeekLayer(d, &h, &back));
    EXPECT_EQ(back.props.integer(62), 2);
    AdTableRec dup;
    adSetDefaultLayer(d, &dup);
    // Differs from WALLS only in case, so the add is refused: the rule of one entry per name
    // ignores case as lookups do.
    dup.name = "walls";
    adErrorClear();
    EXPECT_EQ(adAddLayer(d, &dup), 0);  // one entry per name
    EXPECT_NE(adError(), 0);
}

}  // namespace

namespace {

TEST_F(Behaviour, HatchDataComesInItsBlobsInTheirItemOrder) {
    AdHandle ms;
    ASSERT_TRUE(adGetBlockHandle(d, &ms, 1));
    AdEntityList l = adEntityList(d, &ms);
    adStartEntityGet(l);
    AdEntHdr eh;
    AdEnt e;
    // Passes over other entities and solid hatches; group 70 is 0 for a pattern fill, the kind
    // this test needs.
    while (adGetEntity(l, &eh, &e) &&
           !(eh.enttype == adHatchEnttype(d) && e.props.integer(70) == 0)) {
    }
    ASSERT_EQ(eh.enttype, adHatchEnttype(d));
    const double deg = 3.141592653589793 / 180;
    // 15 degrees is about 0.2618. Group 52 in the file is in degrees, so the value is converted on
    // loading.
    EXPECT_NEAR(e.props.real(52), 15 * deg, 1e-9);  // the kit holds angles in radians
    ASSERT_EQ(e.props.integer(91), 2);
    // The paths lie one after another with no offsets. Each field must be read in turn, even when
    // unused, or all later reads are wrong.
    AdBlobCursor c = adStartBlobRead(e.blob[2]);
    ASSERT_NE(c, nullptr);
    long flags, count;
    short bulge, closed;
    double xy[2], v;
    // A polyline path: has-bulge, closed, count, then x, y, bulge per vertex.
    ASSERT_TRUE(adReadBlobLong(c, &flags));
    EXPECT_TRUE(flags & 2);
    adReadBlobShort(c, &bulge), adReadBlobShort(c, &closed), adReadBlobLong(c, &count);
    EXPECT_EQ(bulge, 1);
    EXPECT_EQ(closed, 1);
    ASSERT_EQ(count, 4);
    adReadBlob2Double(c, xy), adReadBlobDouble(c, &v);
    EXPECT_EQ(v, 0.25);
    // The other three vertices are read only to move the cursor on.
    for (int i = 1; i < 4; ++i) adReadBlob2Double(c, xy), adReadBlobDouble(c, &v);
    // Only the count is read. The edge path's flags can follow directly because this path has no
    // source objects.
    adReadBlobLong(c, &count);  // source objects
    // An edge path: line, arc, elliptic arc, spline.
    ASSERT_TRUE(adReadBlobLong(c, &flags));
    EXPECT_FALSE(flags & 2);
    ASSERT_TRUE(adReadBlobLong(c, &count));
    ASSERT_EQ(count, 4);
    unsigned char type;
    ASSERT_TRUE(adReadBlobByte(c, &type));
    EXPECT_EQ(type, 1);
    // A line edge is two points, its start and its end, read to reach the type byte of the next
    // edge.
    adReadBlob2Double(c, xy), adReadBlob2Double(c, xy);
    ASSERT_TRUE(adReadBlobByte(c, &type));
    EXPECT_EQ(type, 2);
    // Centre x and y, radius, then start and end angle, which are in radians here as well: about
    // -1.5708 and 1.5708.
    double arc[5];
    for (double& a : arc) adReadBlobDouble(c, &a);
    EXPECT_NEAR(arc[3], -90 * deg, 1e-9);
    EXPECT_NEAR(arc[4], 90 * deg, 1e-9);
    adEndBlobRead(c);
    c = adStartBlobRead(e.blob[0]);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(adBlobSize(c), 2 * 16);  // two seeds of x, y
    adEndBlobRead(c);
    c = adStartBlobRead(e.blob[1]);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(adReadBlobDouble(c, &v));
    // The blob holds the final angle, 45 + 15 = 60 degrees or about 1.0472, so a caller must not
    // add the hatch's own angle again.
    EXPECT_NEAR(v, 60 * deg, 1e-9);  // the pattern's 45 degrees turned by 15
    adEndBlobRead(c);
}

}  // namespace

namespace {

TEST_F(Behaviour, HeaderHoldsNumbersHandlesAndDefaults) {
    const AdHeader* h = adHeaderPointer(d);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(h->var("$DWGCODEPAGE"), nullptr);
    EXPECT_EQ(h->var("$DWGCODEPAGE")->integer(3), 30);  // ansi_1252
    const AdProps* clayer = h->var("$CLAYER");
    ASSERT_NE(clayer, nullptr);
    AdHandle zero;
    ASSERT_TRUE(adFindLayerByName(d, "0", &zero));
    // The current layer is held as a handle under group 8, though the file gives its name.
    EXPECT_EQ(clayer->handle(8), zero);
    short cp = 0;
    EXPECT_TRUE(adAsciiCodePageToShort("ANSI_1251", &cp));
    EXPECT_EQ(cp, 29);
    adErrorClear();
    EXPECT_FALSE(adAsciiCodePageToShort("klingon", &cp));
    EXPECT_NE(adError(), 0);
    // A drawing of a release that lacks a variable holds the kit's default.
    AdDrawing bare = adLoadFile(fixture("r12.dxf").c_str(), 1, 0);
    ASSERT_NE(bare, nullptr);
    ASSERT_NE(adHeaderPointer(bare)->var("$CELWEIGHT"), nullptr);
    // The header of a release 12 drawing answers for this later variable too, so callers need no
    // check of the release before asking.
    EXPECT_EQ(adHeaderPointer(bare)->var("$CELWEIGHT")->integer(370), -1);
    // Version 4 is release 12. The default filled in at loading must not find its way into a file
    // of a release that lacks the variable.
    ASSERT_EQ(adSaveFile(bare, path("h.dxf").c_str(), 1, 4, 0, 6, 1, 1), 1);
    adCloseFile(bare);
    const std::string text = slurp(path("h.dxf"));
    EXPECT_EQ(text.find("$CELWEIGHT"), std::string::npos);  // not a variable of release 12
    EXPECT_NE(text.find("ANSI_1252"), std::string::npos);
}

}  // namespace

namespace {

// Kept outside the test because the hook is a plain function that is handed only the text and has
// nowhere else to put it.
std::vector<std::string> auditTexts;
int keepAuditText(const char* text) {
    // Stores a copy, so the list does not depend on how long the kit keeps its text.
    auditTexts.emplace_back(text);
    return 1;
}

TEST_F(Behaviour, AuditHandsEachFindingToTheHook) {
    auditTexts.clear();
    EXPECT_EQ(adAudit(d, 0, 2, keepAuditText), 0);
    AdEntHdr h;
    AdEnt e;
    h.enttype = kEntPoint;
    adSetEntityDefaults(d, &h, &e);
    // Set after the defaults, so they cannot replace the bad handle. Adding the entity still
    // succeeds, which leaves the fault for the audit to find.
    h.layer = AdHandle::of(0xABCDEF);  // no such layer
    ASSERT_EQ(adAddEntityToList(d, modelSpace(d), &h, &e), 1);
    EXPECT_EQ(adAudit(d, 0, 2, keepAuditText), 1);
    // The list was not cleared between the audits, so a single text also shows that the first one
    // reported nothing.
    ASSERT_EQ(auditTexts.size(), 1u);
    EXPECT_NE(auditTexts[0].find("no layer"), std::string::npos);
}

}  // namespace
