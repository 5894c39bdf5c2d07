// Reals no file can hold (NaN, infinities) never enter a drawing, and a drawing that holds one
// anyway is not saved.
#include <cmath>
#include <functional>
#include <limits>

#include "kit/drawing.h"
#include "kit_test_util.h"

using namespace kittest;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Gives each test an open, new drawing, its model space list and one record, hdr_ and ent_, which
// fresh() resets before each use.
class NonFinite : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        d_ = adNewFile(nullptr, nullptr, 0, 7);
        ASSERT_NE(d_, nullptr);
        ms_ = modelSpace(d_);
    }
    void TearDown() override {
        // The drawing is closed while the kit still runs; the base class then stops the kit and
        // removes the folder.
        adCloseFile(d_);
        KitTest::TearDown();
    }
    // A record of the kind with the kit's defaults.
    void fresh(short kind) {
        // Both halves are reset so that no bad value or handle from an earlier case stays in the
        // record. The kind goes in before the defaults are asked for, since they depend on it.
        hdr_ = AdEntHdr{};
        hdr_.enttype = kind;
        ent_ = AdEnt{};
        ASSERT_EQ(adSetEntityDefaults(d_, &hdr_, &ent_), 1);
    }
    // Walks the list from its start and counts what it really yields. This moves the list's read
    // position, so it must not be called in the middle of another walk.
    std::size_t count() {
        std::size_t n = 0;
        AdEntHdr h;
        AdEnt e;
        adStartEntityGet(ms_);
        while (adGetEntity(ms_, &h, &e)) ++n;
        return n;
    }
    AdDrawing d_ = nullptr;
    AdEntityList ms_ = nullptr;
    AdEntHdr hdr_;
    AdEnt ent_;
};

// Each row spoils a single real of an otherwise default record, so a refusal can only come from
// that real. Nine rows with three values each make 27 passes.
TEST_F(NonFinite, EntitiesWithOneInAnyRealAreRefusedAndTheListKeptAsItWas) {
    using Set = std::function<void(AdEntHdr&, AdEnt&, double)>;
    const struct {
        const char* what;
        short kind;
        Set set;
    } cases[] = {
        {"line start x", kEntLine, [](AdEntHdr&, AdEnt& e, double v) { e.props.setPoint(10, {v, 0, 0}); }},
        {"line end z", kEntLine, [](AdEntHdr&, AdEnt& e, double v) { e.props.setPoint(11, {1, 1, v}); }},
        {"circle radius", kEntCircle, [](AdEntHdr&, AdEnt& e, double v) { e.props.setReal(40, v); }},
        {"arc end angle", kEntArc, [](AdEntHdr&, AdEnt& e, double v) { e.props.setReal(51, v); }},
        {"text height", kEntText, [](AdEntHdr&, AdEnt& e, double v) { e.props.setReal(40, v); }},
        {"insert scale", kEntInsert, [](AdEntHdr&, AdEnt& e, double v) { e.props.setReal(41, v); }},
        {"thickness", kEntPoint, [](AdEntHdr& h, AdEnt&, double v) { h.thickness = v; }},
        {"line-type scale", kEntPoint, [](AdEntHdr& h, AdEnt&, double v) { h.ltscale = v; }},
        {"extrusion", kEntPoint, [](AdEntHdr& h, AdEnt&, double v) { h.extrusion.y = v; }},
    };
    for (const auto& c : cases)
        for (double v : {kNaN, kInf, -kInf}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(v));
            // Taken anew in each pass, because a pass leaves its good entity in the list: 0 in the
            // first, 1 in the second, 26 in the last.
            const std::size_t before = count();
            fresh(c.kind);
            c.set(hdr_, ent_, v);
            // Cleared so that the code read below comes from this call and not from the pass
            // before.
            adErrorClear();
            EXPECT_EQ(adAddEntityToList(d_, ms_, &hdr_, &ent_), 0);
            EXPECT_EQ(adError(), kit::kErrBadArgument);
            EXPECT_NE(std::string(adErrorStr(adError())).find("is not finite"), std::string::npos);
            EXPECT_EQ(count(), before);
            // The same record made whole is taken; changed back, its replacement is refused.
            fresh(c.kind);
            // With a null handle the add gives the entity a new one and writes it into hdr_, from
            // where it is taken for the replacement and the seek.
            hdr_.handle = AdHandle{};
            ASSERT_EQ(adAddEntityToList(d_, ms_, &hdr_, &ent_), 1);
            const AdHandle h = hdr_.handle;
            // The bad value goes into copies, so hdr_ and ent_ still match what the list holds.
            AdEntHdr bad = hdr_;
            AdEnt badEnt = ent_;
            c.set(bad, badEnt, v);
            adErrorClear();
            EXPECT_EQ(adReplaceEntity(d_, ms_, &h, &bad, &badEnt), 0);
            EXPECT_EQ(adError(), kit::kErrBadArgument);
            AdEntHdr got;
            AdEnt gotEnt;
            // Reads the stored entity back by its handle: a refused replacement must leave it in
            // place, with the header reals it had.
            ASSERT_EQ(adSeekEntity(d_, ms_, &h, &got, &gotEnt), 1);
            EXPECT_TRUE(std::isfinite(got.thickness) && std::isfinite(got.ltscale) &&
                        std::isfinite(got.extrusion.y));
        }
}

// A refused write leaves two traces: the stream's bytes stay as they were, and the stream itself
// is marked, so that an entity carrying it is refused although the bytes left are good.
TEST_F(NonFinite, DataStreamItemsAreRefusedAndTheirEntityWithThem) {
    const struct {
        const char* what;
        std::function<int(AdBlobCursor)> write;
    } cases[] = {
        {"double", [](AdBlobCursor c) { return adWriteBlobDouble(c, &kNaN); }},
        {"2 doubles", [](AdBlobCursor c) { const double v[2] = {1, kInf}; return adWriteBlob2Double(c, v); }},
        {"3 doubles", [](AdBlobCursor c) { const double v[3] = {1, 2, -kInf}; return adWriteBlob3Double(c, v); }},
        {"xdata point", [](AdBlobCursor c) { AdXdata x; x.code = 1011; x.p = {0, kNaN, 0}; return adWriteExtendeddata(c, &x); }},
        {"xdata real", [](AdBlobCursor c) { AdXdata x; x.code = 1040; x.p.x = kInf; return adWriteExtendeddata(c, &x); }},
        {"style element", [](AdBlobCursor c) { AdMlstyleSeg s; s.offset = kNaN; return adWriteMlstyleSeginfo(c, &s); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AdBlob b = adCreateBlobEx(64);
        AdBlobCursor w = adStartBlobWrite(b);
        const double one = 1;
        // A good item goes in first, so the size below tells "nothing added" from "stream
        // emptied".
        ASSERT_EQ(adWriteBlobDouble(w, &one), 1);
        adErrorClear();
        EXPECT_EQ(c.write(w), 0);
        EXPECT_EQ(adError(), kit::kErrBadArgument);
        adEndBlobWrite(w);
        AdBlobCursor r = adStartBlobRead(b);
        // One double is 8 bytes. For the pair (1, infinity) this also shows that an item goes in
        // whole or not at all: had its finite half been written, the size would be 16.
        EXPECT_EQ(adBlobSize(r), 8);  // the good item alone
        adEndBlobRead(r);
        // Written whole, the stream would have held the refused item: its entity is refused.
        fresh(kEntPoint);
        // The same stream is tried twice, here as extended data and below as the entity's own
        // data, because an entity can carry it in either place.
        hdr_.xdata = b;
        adErrorClear();
        EXPECT_EQ(adAddEntityToList(d_, ms_, &hdr_, &ent_), 0);
        EXPECT_EQ(adError(), kit::kErrBadArgument);
        fresh(kEntLine);
        ent_.blob[0] = b;
        EXPECT_EQ(adAddEntityToList(d_, ms_, &hdr_, &ent_), 0);
    }
    // Every add in this test is refused and a new drawing's model space starts empty, so the list
    // ends with nothing in it.
    EXPECT_EQ(count(), 0u);
}

TEST_F(NonFinite, TableEntriesAndObjectsWithOneAreRefused) {
    AdTableRec ucs;
    adSetDefaultUcs(&ucs);
    ucs.name = "TILTED";
    ucs.props.setPoint(11, {1, kNaN, 0});
    adErrorClear();
    EXPECT_EQ(adAddUcs(d_, &ucs), 0);
    EXPECT_EQ(adError(), kit::kErrBadArgument);
    // The message has to name both the entry and the group, so that a caller can find the value.
    EXPECT_NE(std::string(adErrorStr(adError())).find("\"TILTED\": group 11"), std::string::npos);
    const long before = adNumUcs(d_);
    // The same record with only the bad point mended is taken, which shows that the point alone
    // caused the refusal.
    ucs.props.setPoint(11, {1, 0, 0});
    ASSERT_EQ(adAddUcs(d_, &ucs), 1);
    EXPECT_EQ(adNumUcs(d_), before + 1);
    // Replacing is checked apart from adding, this time with an infinity in another point.
    ucs.props.setPoint(10, {kInf, 0, 0});
    EXPECT_EQ(adReplaceUcs(d_, &ucs), 0);

    AdObjHdr oh;
    oh.objtype = kObjMlinestyle;
    AdObj o;
    // As with entities, the type is set before the defaults are asked for; the bad real then goes
    // over them.
    ASSERT_EQ(adSetObjectDefaults(d_, &oh, &o), 1);
    o.props.setReal(51, kNaN);
    const long objects = adNumObjects(d_);
    adErrorClear();
    EXPECT_EQ(adAddObject(d_, &oh, &o), 0);
    EXPECT_EQ(adError(), kit::kErrBadArgument);
    EXPECT_EQ(adNumObjects(d_), objects);
}

TEST_F(NonFinite, ADrawingHoldingOneIsNotSavedAndAnOldFileStays) {
    const std::string out = path("keep.dxf");
    // Stands in for a user's earlier file: a refused save must leave these bytes untouched,
    // neither emptying the file nor leaving half a drawing in it.
    spit(out, "the old contents");
    // The header is written in place: nothing stops the value before the save.
    adHeaderPointer(d_)->set("$EXTMIN").setPoint(10, {0, kNaN, 0});
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        adErrorClear();
        EXPECT_EQ(adSaveFile(d_, out.c_str(), kind, 7, 0, 6, 1, 1), 0);
        EXPECT_EQ(adError(), kit::kErrBadArgument);
        // In DXF a point's y is written under its first group code plus 10, so the NaN in the y of
        // point 10 is reported as group 20.
        EXPECT_NE(std::string(adErrorStr(adError())).find("group 20 of the HEADER section"),
                  std::string::npos)
            << adErrorStr(adError());
        EXPECT_EQ(slurp(out), "the old contents");
    }
    // A DWG file of any release written is refused the same way, naming the variable.
    const std::string dwg = path("keep.dwg");
    spit(dwg, "the old contents");
    for (int version : {5, 6, 7}) {
        SCOPED_TRACE(version);
        adErrorClear();
        EXPECT_EQ(adSaveFile(d_, dwg.c_str(), 0, version, 0, 6, 1, 1), 0);
        EXPECT_EQ(adError(), kit::kErrBadArgument);
        // Here the message gives the variable and the point's own code, 10, and not the 20 of the
        // DXF message.
        EXPECT_NE(std::string(adErrorStr(adError())).find("$EXTMIN: group 10 is not finite"), std::string::npos)
            << adErrorStr(adError());
        EXPECT_EQ(slurp(dwg), "the old contents");
    }
    // Huge but finite: the test is for finiteness, not size, so the same drawing now saves in both
    // forms.
    adHeaderPointer(d_)->set("$EXTMIN").setPoint(10, {0, -1e300, 0});
    ASSERT_EQ(adSaveFile(d_, out.c_str(), 1, 7, 0, 6, 1, 1), 1);
    ASSERT_EQ(adSaveFile(d_, dwg.c_str(), 0, 7, 0, 6, 1, 1), 1);
    // Also shows that the old contents have now given way to the new file.
    EXPECT_NE(slurp(out).find("-1e+300"), std::string::npos);
}

}  // namespace
