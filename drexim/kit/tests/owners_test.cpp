// Owners: only a 330 ahead of the first subclass marker is an item's owner; a 330 inside a
// subclass stays there, in its place, through a load and a save.
#include <vector>

#include "kit/tags.h"
#include "kit_test_util.h"

using namespace kittest;

namespace {

// The tags of the item of that type and handle (group 5 or 105), from its 0 to the next 0.
std::vector<std::pair<int, std::string>> itemOf(const std::vector<std::pair<int, std::string>>& all,
                                                const std::string& type,
                                                const std::string& handle) {
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        if (all[i].first != 0 || all[i].second != type) continue;
        if ((all[i + 1].first != 5 && all[i + 1].first != 105) || all[i + 1].second != handle)
            continue;
        std::size_t j = i + 1;
        while (j < all.size() && all[j].first != 0) ++j;
        return {all.begin() + std::ptrdiff_t(i), all.begin() + std::ptrdiff_t(j)};
    }
    return {};
}

// The 330s of an item, each with the subclass marker it follows ("" before the first one).
std::vector<std::string> ownersOf(const std::vector<std::pair<int, std::string>>& item) {
    std::vector<std::string> out;
    std::string marker;
    bool reactors = false;
    for (const auto& [code, value] : item) {
        if (code == 102) reactors = value == "{ACAD_REACTORS";
        if (code == 100) marker = value;
        if (code == 330 && !reactors) out.push_back(marker + ":" + value);
    }
    return out;
}

class Owners : public KitTest {};

// A drawing in the form common CAD programs write: LAYOUT objects whose only 330 is their
// block record, inside AcDbLayout.
TEST_F(Owners, LayoutsKeepTheirBlockRecordInsideTheirSubclass) {
    const std::string in = fixture("owners_r2000.dxf");
    std::vector<std::string> outs;
    for (int kind : {1, 2}) {
        AdDrawing d = adLoadFile(in.c_str(), 1, 0);
        ASSERT_NE(d, nullptr) << adErrorStr(adError());
        AdObjHdr h;
        AdObj o;
        const AdHandle layout1 = AdHandle::of(0x2E);
        ASSERT_TRUE(adSeekObject(d, &layout1, &h, &o));
        EXPECT_TRUE(h.owner.null());  // the file gives it none
        EXPECT_EQ(o.props.handle(330), AdHandle::of(0x1B));
        outs.push_back(path(kind == 2 ? "bin.dxf" : "text.dxf"));
        ASSERT_EQ(adSaveFile(d, outs.back().c_str(), kind, 7, 0, 6, 1, 1), 1);
        adCloseFile(d);
    }
    const auto tags = tagsOf(slurp(outs[0]));
    EXPECT_EQ(ownersOf(itemOf(tags, "LAYOUT", "2E")),
              (std::vector<std::string>{":0", "AcDbLayout:1B"}));
    EXPECT_EQ(ownersOf(itemOf(tags, "LAYOUT", "2D")),
              (std::vector<std::string>{":0", "AcDbLayout:1F"}));
    EXPECT_EQ(ownersOf(itemOf(tags, "BLOCK_RECORD", "1B")), (std::vector<std::string>{":1"}));
    EXPECT_EQ(ownersOf(itemOf(tags, "DICTIONARY", "17")), (std::vector<std::string>{":C"}));
    // The peer opens both, sets up the layouts and finds nothing to report.
    auto verdict = peer(outs);
    for (const auto& out : outs) {
        EXPECT_EQ(verdict[out], "audit-errors 0\n" + dumpOf(out)) << out;
        EXPECT_EQ(verdict[out].find("READ-ERROR"), std::string::npos) << verdict[out];
    }
    const std::string layouts = run(std::string(KIT_PYTHON) +
                                    " -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
                                    "print(sorted(l.name for l in d.layouts))\" " +
                                    outs[0] + " 2>&1");
    EXPECT_EQ(layouts, "['Layout1', 'Model']\n");
}

// Items of other kinds with a 330 inside a subclass: the owner is the one ahead of the first
// marker, or none; the other stays a property and is written back after its marker.
TEST_F(Owners, A330InsideASubclassIsNeverTheOwner) {
    struct Case {
        const char* type;
        const char* item;  // the item's tags after its handle 77
        std::vector<std::string> written;
    } cases[] = {
        {"BLOCK_RECORD",
         "330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n2\nB1\n330\n1F\n",
         {":1", "AcDbBlockTableRecord:1F"}},
        {"DICTIONARY", "100\nAcDbDictionary\n280\n1\n281\n1\n330\nC\n", {":0", "AcDbDictionary:C"}},
        {"VIEWPORT",
         "330\n1B\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbViewport\n10\n0\n20\n0\n30\n0\n40\n1\n"
         "41\n1\n68\n2\n69\n2\n330\n1F\n",
         {":1B", "AcDbViewport:1F"}},
        {"THING", "100\nAcDbThing\n330\n1F\n90\n3\n", {":0", "AcDbThing:1F"}},
    };
    for (const auto& c : cases) {
        std::string text = slurp(fixture("owners_r2000.dxf"));
        const std::string item = std::string("  0\n") + c.type + "\n  5\n77\n" + c.item;
        const std::string type = c.type;
        std::string at = type == "BLOCK_RECORD" ? "  0\nENDTAB\n  0\nENDSEC\n"
                         : type == "VIEWPORT"   ? "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n"
                                                : "  0\nENDSEC\n  0\nEOF\n";
        // The files of the fixture end lines with CR LF.
        std::string crlf;
        for (char ch : item) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        std::string atCrlf;
        for (char ch : at) atCrlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        const auto pos = text.find(atCrlf);
        ASSERT_NE(pos, std::string::npos) << c.type;
        text.insert(pos, crlf);
        spit(path("in.dxf"), text);
        AdDrawing d = adLoadFile(path("in.dxf").c_str(), 1, 0);
        ASSERT_NE(d, nullptr) << c.type << ": " << adErrorStr(adError());
        ASSERT_EQ(adSaveFile(d, path("out.dxf").c_str(), 1, 7, 0, 6, 1, 1), 1);
        adCloseFile(d);
        const auto written = itemOf(tagsOf(slurp(path("out.dxf"))), c.type, "77");
        ASSERT_FALSE(written.empty()) << c.type;
        EXPECT_EQ(ownersOf(written), c.written) << c.type;
    }
}

}  // namespace

namespace {

// An entity of a kind the kit does not know, whose own subclass holds groups that AcDbEntity also
// has (a colour, a layer): they stay its data, and its layer and colour are those of AcDbEntity.
// Its thickness and extrusion are the entity's, and written back in their place.
TEST_F(Owners, CommonGroupsInsideAnEntitysOwnSubclassStayThere) {
    spit(path("in.dxf"),
         "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
         "0\nTHING\n5\n40\n330\n1F\n100\nAcDbEntity\n8\n0\n62\n3\n100\nAcDbThing\n90\n1\n62\n5\n"
         "8\nCELLS\n91\n2\n62\n6\n39\n2.5\n210\n0\n220\n0\n230\n-1\n0\nENDSEC\n0\nEOF\n");
    for (int kind : {1, 2}) {
        AdDrawing d = adLoadFile(path(kind == 1 ? "in.dxf" : "bin.dxf").c_str(), 1, 0);
        ASSERT_NE(d, nullptr) << adErrorStr(adError());
        AdEntHdr h;
        AdEnt e;
        ASSERT_TRUE(firstEntity(
            d, [](const AdEntHdr& x, const AdEnt&) { return x.enttype >= kFirstClassKind; }, h, e));
        EXPECT_EQ(h.thickness, 2.5);
        EXPECT_EQ(h.extrusion.z, -1);
        ASSERT_EQ(adSaveFile(d, path("out.dxf").c_str(), 1, 7, 0, 6, 1, 1), 1);
        ASSERT_EQ(adSaveFile(d, path("bin.dxf").c_str(), 2, 7, 0, 6, 1, 1), 1);
        adCloseFile(d);
        std::vector<std::string> thing;
        std::string type;
        for (const auto& [code, value] : tagsOf(slurp(path("out.dxf")))) {
            if (code == 0) type = value;
            if (type == "THING" && code != 0 && code != 5 && code != 330)
                thing.push_back(std::to_string(code) + " " + value);
        }
        EXPECT_EQ(thing,
                  (std::vector<std::string>{"100 AcDbEntity", "8 0", "62      3", "100 AcDbThing",
                                            "90 1", "62      5", "8 CELLS", "91 2", "62      6",
                                            "39 2.5", "210 0.0", "220 0.0", "230 -1.0"}))
            << (kind == 1 ? "text" : "binary") << ": " << ::testing::PrintToString(thing);
    }
}

}  // namespace

namespace {

// A mirrored hatch keeps its extrusion, written in its place after the elevation point.
TEST_F(Owners, AHatchKeepsItsExtrusion) {
    spit(path("in.dxf"),
         "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
         "0\nHATCH\n5\n40\n330\n1F\n100\nAcDbEntity\n8\n0\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n"
         "210\n0\n220\n0\n230\n-1\n2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n3\n72\n0\n73\n1\n93\n3\n"
         "10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n97\n0\n75\n0\n76\n1\n98\n0\n0\nENDSEC\n"
         "0\nEOF\n");
    for (const char* in : {"in.dxf", "bin.dxf"}) {
        AdDrawing d = adLoadFile(path(in).c_str(), 1, 0);
        ASSERT_NE(d, nullptr) << adErrorStr(adError());
        AdEntHdr h;
        AdEnt e;
        ASSERT_TRUE(firstEntity(
            d, [](const AdEntHdr& x, const AdEnt&) { return x.enttype >= kFirstClassKind; }, h, e));
        EXPECT_EQ(h.extrusion.z, -1) << in;
        ASSERT_EQ(adSaveFile(d, path("out.dxf").c_str(), 1, 7, 0, 6, 1, 1), 1);
        ASSERT_EQ(adSaveFile(d, path("bin.dxf").c_str(), 2, 7, 0, 6, 1, 1), 1);
        adCloseFile(d);
        std::vector<int> codes;
        std::string type;
        for (const auto& [code, value] : tagsOf(slurp(path("out.dxf")))) {
            if (code == 0) type = value;
            const bool place =
                code == 2 || (code >= 10 && code <= 30) || (code >= 210 && code <= 230);
            if (type == "HATCH" && place && codes.size() < 7) codes.push_back(code);
        }
        EXPECT_EQ(codes, (std::vector<int>{10, 20, 30, 210, 220, 230, 2})) << in;
        const std::string z = run(std::string(KIT_PYTHON) +
                                  " -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
                                  "print(d.modelspace().query('HATCH')[0].dxf.extrusion.z)\" " +
                                  path("out.dxf") + " 2>&1");
        EXPECT_EQ(z, "-1.0\n") << in;
    }
}

// An attribute, vertex or end of sequence goes with the entity it follows, into that one's space,
// when it gives no space of its own or another one.
TEST_F(Owners, PartsOfAnEntityFollowItIntoItsSpace) {
    const std::string text =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n2\n10\n0\n20\n0\n30\n0\n3\nB\n"
        "0\nATTDEF\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\nv\n3\nP\n2\nT\n70\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nINSERT\n5\n10\n67\n1\n8\n0\n66\n1\n2\nB\n10\n1\n20\n2\n30\n0\n"
        "0\nATTRIB\n5\n11\n330\n10\n8\n0\n10\n1\n20\n2\n30\n0\n40\n1\n1\nv\n2\nT\n70\n0\n"
        "0\nSEQEND\n5\n12\n330\n10\n8\n0\n"
        "0\nPOLYLINE\n5\n20\n67\n1\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n70\n0\n"
        "0\nVERTEX\n5\n21\n330\n20\n8\n0\n10\n0\n20\n0\n30\n0\n"
        "0\nVERTEX\n5\n22\n330\n20\n67\n0\n8\n0\n10\n5\n20\n0\n30\n0\n"
        "0\nSEQEND\n5\n23\n330\n20\n8\n0\n"
        "0\nLINE\n5\n30\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
        "0\nENDSEC\n0\nEOF\n";
    spit(path("parts.dxf"), text);
    AdDrawing d = adLoadFile(path("parts.dxf").c_str(), 1, 0);
    ASSERT_NE(d, nullptr) << adErrorStr(adError());
    const auto kinds = [&](int model) {
        AdHandle h;
        std::vector<std::pair<int, bool>> out;  // kind, paper-space flag
        if (!adGetBlockHandle(d, &h, model)) return out;
        AdEntityList l = adEntityList(d, &h);
        AdEntHdr eh{};
        AdEnt e{};
        adStartEntityGet(l);
        while (adGetEntity(l, &eh, &e)) out.emplace_back(eh.enttype, (eh.flags & kEntPaperSpace) != 0);
        return out;
    };
    const std::vector<std::pair<int, bool>> paper = {{14, true}, {16, true}, {17, true}, {19, true},
                                                      {20, true}, {20, true}, {17, true}};
    EXPECT_EQ(kinds(0), paper);
    EXPECT_EQ(kinds(1), (std::vector<std::pair<int, bool>>{{1, false}}));
    adCloseFile(d);
}

// A sort table's sort handles are group 5s inside its subclass, after its own handle: they stay
// its data, in their order, and the item keeps its own handle.
TEST_F(Owners, SortTableKeepsItsHandleAndItsSortHandles) {
    const std::string in = fixture("sort_r2000.dxf");
    const auto before = itemOf(tagsOf(slurp(in)), "SORTENTSTABLE", "33");
    ASSERT_FALSE(before.empty());
    std::vector<std::string> outs;
    for (int kind : {1, 2}) {
        AdDrawing d = adLoadFile(in.c_str(), 1, 0);
        ASSERT_NE(d, nullptr) << adErrorStr(adError());
        outs.push_back(path(kind == 2 ? "bin.dxf" : "text.dxf"));
        ASSERT_EQ(adSaveFile(d, outs.back().c_str(), kind, 7, 0, 6, 1, 1), 1);
        adCloseFile(d);
    }
    const auto after = itemOf(tagsOf(slurp(outs[0])), "SORTENTSTABLE", "33");
    const auto from = [](const std::vector<std::pair<int, std::string>>& item) {
        std::vector<std::pair<int, std::string>> out;
        bool inSubclass = false;
        for (const auto& t : item) {
            inSubclass = inSubclass || (t.first == 100 && t.second == "AcDbSortentsTable");
            if (inSubclass) out.push_back(t);
        }
        return out;
    };
    EXPECT_EQ(from(after), from(before));
    for (const auto& out : outs) {
        const std::string order =
            run(std::string(KIT_PYTHON) +
                " -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
                "print(list(d.modelspace().get_redraw_order()))\" " + out + " 2>&1");
        EXPECT_EQ(order, "[('2F', 'FFFF'), ('30', 'FFFE'), ('31', '100')]\n") << out;
    }
}

// An entity of ENTITIES lies in the space its 67 says, whatever block record its owner (330)
// names: one naming an ordinary block is not filed under that block, and the owner it gave is
// kept aside for the caller. A paper-space entity naming a later layout's block goes there.
TEST_F(Owners, AnEntityOfEntitiesLiesInItsSpaceWhateverOwnerItNames) {
    const std::string text =
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nBLOCK_RECORD\n5\n1\n"
        "0\nBLOCK_RECORD\n5\n1F\n2\n*Model_Space\n0\nBLOCK_RECORD\n5\n1B\n2\n*Paper_Space\n"
        "0\nBLOCK_RECORD\n5\n2A\n2\n*Paper_Space0\n0\nBLOCK_RECORD\n5\n2F\n2\nB\n0\nENDTAB\n0\nENDSEC\n"
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n5\n30\n330\n2F\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n"
        "0\nLINE\n5\n31\n330\n2F\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
        "0\nENDBLK\n5\n32\n330\n2F\n8\n0\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nLINE\n5\n40\n330\n2F\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n"
        "0\nCIRCLE\n5\n41\n330\n2F\n8\n0\n10\n5\n20\n5\n30\n0\n40\n2\n"
        "0\nLINE\n5\n42\n330\n1F\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
        "0\nLINE\n5\n43\n330\n2A\n67\n1\n8\n0\n10\n2\n20\n2\n30\n0\n11\n6\n21\n2\n31\n0\n"
        "0\nLINE\n5\n44\n330\n2F\n67\n1\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
        "0\nENDSEC\n0\nEOF\n";
    spit(path("owned.dxf"), text);
    AdDrawing d = adLoadFile(path("owned.dxf").c_str(), 1, 0);
    ASSERT_NE(d, nullptr) << adErrorStr(adError());
    // The handles of a block record's list, each with whether its owner was set aside.
    const auto list = [&](std::uint64_t block) {
        const AdHandle h = AdHandle::of(block);
        std::vector<std::pair<std::string, bool>> out;
        AdEntityList l = adEntityList(d, &h);
        AdEntHdr eh{};
        AdEnt e{};
        adStartEntityGet(l);
        while (adGetEntity(l, &eh, &e))
            if (eh.enttype != 12 && eh.enttype != 13) {
                out.emplace_back(kit::handleText(eh.handle.value()), (eh.flags & kEntOwnerMoved) != 0);
                EXPECT_EQ(eh.owner, h) << out.back().first;
            }
        return out;
    };
    using Listed = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(list(0x1F), (Listed{{"40", true}, {"41", true}, {"42", false}}));
    EXPECT_EQ(list(0x1B), (Listed{{"44", true}}));
    EXPECT_EQ(list(0x2A), (Listed{{"43", false}}));
    EXPECT_EQ(list(0x2F).size(), 1u);  // its own line only
    for (std::uint64_t moved : {0x40u, 0x41u, 0x44u}) {
        const AdHandle h = AdHandle::of(moved);
        AdHandle owner;
        char name[256];
        ASSERT_EQ(adEntityOwnerRead(d, &h, &owner, name), 1) << moved;
        EXPECT_EQ(owner, AdHandle::of(0x2F));
        EXPECT_STREQ(name, "B");
    }
    adCloseFile(d);
}

}  // namespace
