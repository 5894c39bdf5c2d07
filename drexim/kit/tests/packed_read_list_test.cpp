// A list read from a file holds its entities packed: the walk gives them one at a time, in the
// file's order between the space's BLOCK and ENDBLK, exactly as the same list made records gives
// them, and replacements made in the middle of the walk are seen at their places without the
// list being unpacked or the walk losing its place.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "entity_compare.h"
#include "kit/drawing.h"
#include "kit/tags.h"

namespace {

using entity_compare::ExpectSame;

struct Got {
    AdEntHdr hdr;
    AdEnt ent;
};

std::string Line(int handle, double x) {
    return "0\nLINE\n5\n" + kit::handleText(std::uint64_t(handle)) + "\n330\n1F\n100\nAcDbEntity\n8\n0\n" +
           "100\nAcDbLine\n10\n" + std::to_string(x) + "\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
}

// A release 2000 file: the model space's BLOCK and ENDBLK in the BLOCKS section, then lines, a
// text naming its style (the name becomes a handle once the file is read), a line of extended
// data (which does not pack) and a line of a colour of its own.
std::string File() {
    std::string s =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
        "0\nSECTION\n2\nTABLES\n"
        "0\nTABLE\n2\nLAYER\n5\n2\n0\nLAYER\n5\n10\n2\n0\n70\n0\n0\nENDTAB\n"
        "0\nTABLE\n2\nSTYLE\n5\n3\n0\nSTYLE\n5\n11\n2\nSTANDARD\n70\n0\n40\n0\n0\nSTYLE\n5\n12\n2\nNOTES\n"
        "70\n0\n40\n0\n0\nENDTAB\n"
        "0\nTABLE\n2\nAPPID\n5\n9\n0\nAPPID\n5\n13\n2\nACAD\n70\n0\n0\nAPPID\n5\n14\n2\nMINE\n70\n0\n"
        "0\nENDTAB\n"
        "0\nTABLE\n2\nBLOCK_RECORD\n5\n1\n0\nBLOCK_RECORD\n5\n1F\n2\n*Model_Space\n0\nBLOCK_RECORD\n5\n1E\n2\n*Paper_Space\n"
        "0\nENDTAB\n"
        "0\nENDSEC\n"
        "0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n5\n20\n330\n1F\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\n*Model_Space\n70\n0\n"
        "10\n0\n20\n0\n30\n0\n3\n*Model_Space\n1\n\n"
        "0\nENDBLK\n5\n21\n330\n1F\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n"
        "0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n";
    s += Line(0x100, 1) + Line(0x101, 2);
    s += "0\nTEXT\n5\n102\n330\n1F\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n0\n20\n0\n30\n0\n40\n1\n"
         "1\nhello\n7\nNOTES\n100\nAcDbText\n";
    s += Line(0x103, 3);
    s += "1001\nMINE\n1000\nkept aside\n";  // extended data of the line before
    s += Line(0x104, 4);
    s += "0\nCIRCLE\n5\n105\n330\n1F\n100\nAcDbEntity\n8\n0\n62\n5\n100\nAcDbCircle\n10\n1\n20\n2\n"
         "30\n0\n40\n3\n";
    s += Line(0x106, 6);
    s += "0\nENDSEC\n0\nEOF\n";
    return s;
}

std::vector<Got> Walk(AdEntityList l) {
    std::vector<Got> got;
    adStartEntityGet(l);
    Got g;
    while (adGetEntity(l, &g.hdr, &g.ent)) got.push_back(g);
    return got;
}

// The same file's list made records: what the walk of the packed one must give.
std::vector<Got> Reference(const std::string& text) {
    std::unique_ptr<kit::Drawing> d = kit::loadBytes(text);
    EXPECT_NE(d, nullptr);
    if (!d) return {};
    kit::EntityList& l = *d->modelSpace();
    l.unpack();
    std::vector<Got> out;
    for (const kit::EntItem& it : l.items) out.push_back({it.hdr, it.ent});
    return out;
}

TEST(PackedReadList, IsWalkedInPlaceAsTheRecordsWouldBe) {
    const std::string text = File();
    std::unique_ptr<kit::Drawing> d = kit::loadBytes(text);
    ASSERT_NE(d, nullptr) << adErrorStr(adError());
    AdEntityList ms = d->modelSpace();
    ASSERT_NE(ms, nullptr);
    EXPECT_EQ(ms->packedCount(), 8u);  // the seven and the ENDBLK; the BLOCK stays a record
    const std::vector<Got> ref = Reference(text);
    ASSERT_EQ(ref.size(), 9u);
    EXPECT_EQ(ref.front().hdr.enttype, kEntBlock);
    EXPECT_EQ(ref.back().hdr.enttype, kEntEndblk);
    EXPECT_EQ(ref[3].ent.props.handle(7), AdHandle::of(0x12));  // the style's name resolved
    EXPECT_NE(ref[4].hdr.xdata, nullptr);
    const std::vector<Got> got = Walk(ms);
    ASSERT_EQ(got.size(), ref.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSame(got[i].hdr, got[i].ent, ref[i].hdr, ref[i].ent);
    }
    EXPECT_EQ(ms->packedCount(), 8u);  // walked, still packed
    EXPECT_TRUE(ms->items.size() == 1);
    // A seek finds each by its handle.
    for (const Got& r : ref) {
        Got s;
        ASSERT_EQ(adSeekEntity(d.get(), ms, &r.hdr.handle, &s.hdr, &s.ent), 1);
        ExpectSame(s.hdr, s.ent, r.hdr, r.ent);
    }
    // The closing ENDBLK's handle is below the entities': it alone joins the BLOCK in the
    // index, the entities before it are found where they are (an index of a million lines
    // takes 32 MB).
    EXPECT_EQ(ms->index.size(), 2u);
    for (std::uint64_t h : {0x99u, 0x107u, 0x22u, 0x1Fu}) {
        const AdHandle none = AdHandle::of(h);
        EXPECT_FALSE(ms->holds(none)) << h;
    }
}

// A drawing of many lines is held in less room than its text: a line's handles, layer and
// line type take the bytes they need, its points of z 0 no z.
TEST(PackedReadList, ALineIsHeldInWellUnderTheRoomOfItsText) {
    const std::string file = File();
    const std::size_t at = file.rfind("0\nENDSEC\n");
    std::string text = file.substr(0, at);
    constexpr int kLines = 100000;
    const std::size_t before = text.size();
    for (int k = 0; k < kLines; ++k) text += Line(0x1000 + k, k * 0.5);
    const double perLine = double(text.size() - before) / kLines;
    text += file.substr(at);
    std::unique_ptr<kit::Drawing> d = kit::loadBytes(text);
    ASSERT_NE(d, nullptr) << adErrorStr(adError());
    const kit::EntityList& ms = *d->modelSpace();
    ASSERT_EQ(ms.packedCount(), 8u + kLines);
    // The room of the last chunk, up to a megabyte, is counted whole.
    EXPECT_LT(double(ms.packedRoom()), 0.6 * perLine * kLines + double(1 << 20));
    EXPECT_EQ(ms.index.size(), 2u);
}

TEST(PackedReadList, ReplacedMidWalkIsSeenInItsPlace) {
    const std::string text = File();
    std::unique_ptr<kit::Drawing> d = kit::loadBytes(text);
    ASSERT_NE(d, nullptr) << adErrorStr(adError());
    AdEntityList ms = d->modelSpace();
    const std::vector<Got> read = Reference(text);
    std::vector<Got> want = read;
    ASSERT_EQ(want.size(), 9u);
    adStartEntityGet(ms);
    Got g;
    std::vector<Got> got;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(adGetEntity(ms, &g.hdr, &g.ent), 1);
        got.push_back(g);
    }
    auto replace = [&](std::size_t at, Got by) {
        const AdHandle h = want[at].hdr.handle;
        ASSERT_EQ(adReplaceEntity(d.get(), ms, &h, &by.hdr, &by.ent), 1) << adErrorStr(adError());
        by.hdr.handle = h;
        want[at] = by;
    };
    // One already walked, the next one grown (it no longer fits its place), the one after it made
    // a kind of its own that does not pack, and the record of extended data made one that packs.
    Got walked = want[1];
    walked.ent.props.setPoint(11, {9, 9, 9});
    replace(1, walked);
    Got grown = want[3];
    grown.ent.props.setText(1, std::string(200, 'x'));
    grown.hdr.color = 1;
    replace(3, grown);
    Got odd = want[5];
    odd.hdr.enttype = kEntPoint;
    AdProp& p = odd.ent.props.add(39, AdProp::Real);
    p.p = {1, 2, 3};
    p.s = "more than a real";
    replace(5, odd);
    Got plain = want[4];
    plain.hdr.xdata = nullptr;
    replace(4, plain);
    // The ENDBLK replaced by one of another colour stays the list's end.
    Got end = want[8];
    end.hdr.color = 2;
    replace(8, end);
    while (adGetEntity(ms, &g.hdr, &g.ent)) got.push_back(g);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        // The one replaced behind the walk was given before it changed.
        const Got& w = i == 1 ? read[1] : want[i];
        ExpectSame(got[i].hdr, got[i].ent, w.hdr, w.ent);
    }
    EXPECT_EQ(ms->packedCount(), 8u);
    EXPECT_TRUE(ms->endsWithEndblk());
    const std::vector<Got> again = Walk(ms);
    ASSERT_EQ(again.size(), want.size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSame(again[i].hdr, again[i].ent, want[i].hdr, want[i].ent);
    }
    // The list made records gives the same.
    ms->unpack();
    ASSERT_EQ(ms->items.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSame(ms->items[i].hdr, ms->items[i].ent, want[i].hdr, want[i].ent);
    }
}

}  // namespace

namespace {

// A viewport read after packed entities is still seen by a save at a release before 13, which
// keeps the viewport's view under the application ACAD: the file it writes names that
// application as the file read with the list made records does.
TEST(PackedReadList, AViewportAfterPackedEntitiesIsSeenBySaving) {
    std::string text = File();
    const std::string vp =
        "0\nVIEWPORT\n5\n107\n330\n1F\n100\nAcDbEntity\n8\n0\n100\nAcDbViewport\n10\n0\n20\n0\n30\n"
        "0\n40\n10\n41\n10\n68\n1\n69\n2\n";
    text.insert(text.find("0\nENDSEC\n0\nEOF"), vp);
    const std::string acad = "0\nAPPID\n5\n13\n2\nACAD\n70\n0\n";  // the save is to add it
    text.erase(text.find(acad), acad.size());
    kit::SaveOptions r12;
    r12.version = 4;
    auto saved = [&](bool unpacked) {
        std::unique_ptr<kit::Drawing> d = kit::loadBytes(text);
        EXPECT_NE(d, nullptr) << adErrorStr(adError());
        if (!d) return std::string();
        if (unpacked) d->unpackAll();
        const std::string out = kit::saveBytes(*d, r12);
        kit::freeBlobsOf(d.get());
        return out;
    };
    const std::string records = saved(true);
    ASSERT_NE(records.find("\nACAD\n"), std::string::npos);
    EXPECT_TRUE(saved(false) == records);
}

}  // namespace

namespace {

// A packed entity replaced by one of another kind at a place that matters to a save: a viewport
// (a save before release 13 names the application ACAD for it) and the list's closing ENDBLK
// replaced by a line (the save closes the list with an ENDBLK of its own). The files written are
// those of the same replacement in the list made records.
TEST(PackedReadList, AReplacementOfAnotherKindSavesAsInTheRecords) {
    std::string text = File();
    const std::string acad = "0\nAPPID\n5\n13\n2\nACAD\n70\n0\n";
    text.erase(text.find(acad), acad.size());
    const struct {
        const char* what;
        std::size_t at;  // the place in the walk of the model space
        std::int16_t kind;
    } cases[] = {
        {"a line made a viewport", 2, kEntViewport},
        {"the ENDBLK made a line", 8, kEntLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto saved = [&](bool records, int version) {
            std::unique_ptr<kit::Drawing> d = kit::loadBytes(text);
            EXPECT_NE(d, nullptr) << adErrorStr(adError());
            if (!d) return std::string();
            AdEntityList ms = d->modelSpace();
            if (records) d->unpackAll();
            const std::vector<Got> walked = Walk(ms);
            EXPECT_GT(walked.size(), c.at);
            if (walked.size() <= c.at) return std::string();
            Got by;
            by.hdr.enttype = c.kind;
            adSetEntityDefaults(d.get(), &by.hdr, &by.ent);
            by.hdr.layer = walked[c.at].hdr.layer;
            if (c.kind == kEntViewport) {
                by.ent.props.setPoint(10, {5, 5, 0});
                by.ent.props.setReal(40, 10);
                by.ent.props.setReal(41, 8);
                by.ent.props.setInt(68, 1);
                by.ent.props.setInt(69, 2);
            } else {
                by.ent.props.setPoint(10, {0, 0, 0});
                by.ent.props.setPoint(11, {1, 1, 0});
            }
            const AdHandle h = walked[c.at].hdr.handle;
            EXPECT_EQ(adReplaceEntity(d.get(), ms, &h, &by.hdr, &by.ent), 1) << adErrorStr(adError());
            kit::SaveOptions o;
            o.version = version;
            const std::string out = kit::saveBytes(*d, o);
            kit::freeBlobsOf(d.get());
            return out;
        };
        for (int version : {4, 7}) {
            SCOPED_TRACE(version);
            const std::string want = saved(true, version);
            ASSERT_FALSE(want.empty());
            EXPECT_TRUE(saved(false, version) == want);
        }
    }
}

}  // namespace
