// Handles: every item written has its own handle, none is 0, and the seed lies above them all.
#include <algorithm>
#include <set>
#include <vector>

#include "kit/drawing.h"
#include "kit/tags.h"
#include "kit_test_util.h"

using namespace kittest;

namespace {

// The handles (groups 5 and 105) and the seed of a text DXF file of release 13 or later.
struct Handles {
    std::vector<std::uint64_t> all;
    std::uint64_t seed = 0;
};

Handles handlesOf(const std::string& text) {
    Handles h;
    std::string var;
    for (const auto& [code, value] : tagsOf(text)) {
        if (code == 9) var = value;
        if (code == 0) var.clear();
        if (code != 5 && code != 105) continue;
        const std::uint64_t v = std::stoull(value, nullptr, 16);
        if (var == "$HANDSEED")
            h.seed = v;
        else
            h.all.push_back(v);
    }
    return h;
}

// Every handle differs from the others, none is 0, and the seed is above them.
void expectSound(const Handles& h, const std::string& what) {
    std::set<std::uint64_t> seen;
    for (auto v : h.all) {
        EXPECT_NE(v, 0u) << what;
        EXPECT_TRUE(seen.insert(v).second) << what << ": handle " << std::hex << v << " twice";
        EXPECT_LT(v, h.seed) << what << ": handle " << std::hex << v << " not below the seed";
    }
}

// The text with every occurrence of `from` replaced.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class Handles_ : public KitTest {
  protected:
    // Loads and saves at release 2000 `rounds` times; gives the last file's text.
    std::string roundTrips(const std::string& first, int rounds) {
        std::string in = first;
        for (int i = 0; i < rounds; ++i) {
            AdDrawing d = adLoadFile(in.c_str(), 1, 0);
            if (!d) return std::string("LOAD-ERROR ") + adErrorStr(adError());
            in = path("round" + std::to_string(i) + ".dxf");
            const int saved = adSaveFile(d, in.c_str(), 1, 7, 0, 6, 1, 1);
            adCloseFile(d);
            if (!saved) return std::string("SAVE-ERROR ") + adErrorStr(adError());
        }
        return slurp(in);
    }
};

// A drawing read from a file without handles gets its stock items' handles before the header
// is written: the seed is above them, and a handle handed out after loading is never one of them.
TEST_F(Handles_, SeedLiesAboveTheStockItemsOfAFileWithoutHandles) {
    // A file of no BLOCKS section, as small programs write them, and files with one.
    spit(path("bare.dxf"),
         "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
         "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDSEC\n0\nEOF\n");
    for (const std::string& f : {path("bare.dxf"), fixture("r12.dxf"), fixture("tables_r12.dxf")}) {
        AdDrawing d = adLoadFile(f.c_str(), 1, 0);
        ASSERT_NE(d, nullptr);
        AdHandle fresh;
        adGenerateObjhandle(d, &fresh);
        ASSERT_EQ(adSaveFile(d, path("out.dxf").c_str(), 1, 7, 0, 6, 1, 1), 1);
        adCloseFile(d);
        const Handles h = handlesOf(slurp(path("out.dxf")));
        ASSERT_GT(h.all.size(), 15u) << f;
        expectSound(h, f);
        for (auto v : h.all) EXPECT_NE(v, fresh.value()) << f;
    }
}

// Model space and paper space under one handle: the later record gets a new handle on load,
// and each save writes every entity once.
TEST_F(Handles_, DuplicateHandlesAreResolvedOnLoad) {
    // Paper space's block record takes model space's handle 1F, as do its BLOCK and ENDBLK.
    std::string text = slurp(fixture("owners_r2000.dxf"));
    text = replaced(text, "BLOCK_RECORD\r\n  5\r\n1B\r\n", "BLOCK_RECORD\r\n  5\r\n1F\r\n");
    text = replaced(text, "330\r\n1B\r\n", "330\r\n1F\r\n");
    ASSERT_EQ(count(text, "  5\r\n1F\r\n"), 2);
    spit(path("shared.dxf"), text);
    const std::string once = roundTrips(path("shared.dxf"), 1);
    const std::string thrice = roundTrips(path("shared.dxf"), 3);
    // The peer sets up both layouts from what is written.
    spit(path("once.dxf"), once);
    EXPECT_EQ(peer({path("once.dxf")})[path("once.dxf")],
              "audit-errors 0\n" + dumpOf(path("once.dxf")));
    for (const std::string* out : {&once, &thrice}) {
        EXPECT_EQ(count(*out, "\nAcDbLine\r\n") + count(*out, "\nAcDbLine\n"), 1) << *out;
        EXPECT_EQ(count(*out, "\nBLOCK_RECORD\n"), 3);  // the table and its two records
        expectSound(handlesOf(*out), "shared");
        EXPECT_NE(out->find("*Model_Space"), std::string::npos);
        EXPECT_NE(out->find("*Paper_Space"), std::string::npos);
    }
    // The model space record keeps its handle; the line stays in model space.
    AdDrawing d = adLoadFile(path("shared.dxf").c_str(), 1, 0);
    ASSERT_NE(d, nullptr);
    AdHandle ms, ps;
    ASSERT_TRUE(adGetBlockHandle(d, &ms, 1));
    ASSERT_TRUE(adGetBlockHandle(d, &ps, 0));
    EXPECT_EQ(ms, AdHandle::of(0x1F));
    EXPECT_NE(ps, ms);
    AdEntHdr h;
    AdEnt e;
    EXPECT_TRUE(firstEntity(
        d, [](const AdEntHdr& x, const AdEnt&) { return x.enttype == kEntLine; }, h, e));
    adCloseFile(d);
}

// Duplicates within and across kinds of item, and handles at the top of the range: every item
// written has a handle of its own, never 0, below the seed.
TEST_F(Handles_, NoFileWrittenHoldsHandleZeroOrADuplicate) {
    const std::string head = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n";
    auto line = [](const std::string& h) {
        return "0\nLINE\n5\n" + h + "\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
    };
    struct Case {
        const char* name;
        std::string body;
        int lines;
    } cases[] = {
        {"last handle",
         "0\nSECTION\n2\nENTITIES\n" + line("FFFFFFFFFFFFFFFF") + line("") + "0\nENDSEC\n", 2},
        {"last handle but one",
         "0\nSECTION\n2\nENTITIES\n" + line("FFFFFFFFFFFFFFFE") + "0\nENDSEC\n", 1},
        {"two lines of one handle",
         "0\nSECTION\n2\nENTITIES\n" + line("2A") + line("2A") + "0\nENDSEC\n", 2},
        {"a line under a layer's handle",
         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n5\n2\n70\n1\n0\nLAYER\n5\n2A\n2\nWALLS\n"
         "70\n0\n62\n1\n0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
             line("2A") + "0\nENDSEC\n",
         1},
        {"an object under an entity's handle",
         "0\nSECTION\n2\nENTITIES\n" + line("2A") +
             "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n330\n0\n100\n"
             "AcDbDictionary\n3\nMINE\n350\n2A\n0\nDICTIONARY\n5\n2A\n330\nC\n100\nAcDbDictionary\n"
             "0\nENDSEC\n",
         1},
    };
    for (const auto& c : cases) {
        spit(path("in.dxf"), head + c.body + "0\nEOF\n");
        const std::string out = roundTrips(path("in.dxf"), 2);
        ASSERT_EQ(out.find("-ERROR"), std::string::npos) << c.name << ": " << out;
        EXPECT_EQ(count(out, "\nAcDbLine\n"), c.lines) << c.name;
        expectSound(handlesOf(out), c.name);
    }
}

// Handles given through the routines cannot take the last of the range either.
TEST_F(Handles_, RoutinesRefuseAHandleThatLeavesNoneFree) {
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    AdEntityList l = modelSpace(d);
    AdEntHdr h;
    AdEnt e;
    h.enttype = kEntLine;
    adSetEntityDefaults(d, &h, &e);
    h.handle = AdHandle::of(~std::uint64_t(0));
    adErrorClear();
    EXPECT_EQ(adAddEntityToList(d, l, &h, &e), 0);
    EXPECT_NE(adError(), 0);
    AdTableRec layer;
    adSetDefaultLayer(d, &layer);
    layer.name = "TOP";
    layer.handle = AdHandle::of(~std::uint64_t(0));
    EXPECT_EQ(adAddLayer(d, &layer), 0);
    AdObjHdr oh;
    AdObj o;
    oh.objtype = kObjDictionary;
    adSetObjectDefaults(d, &oh, &o);
    oh.handle = AdHandle::of(~std::uint64_t(0));
    EXPECT_EQ(adAddObject(d, &oh, &o), 0);
    const AdHandle seed = AdHandle::of(~std::uint64_t(0));
    adSetHandseed(d, &seed);
    AdHandle fresh;
    adGenerateObjhandle(d, &fresh);
    EXPECT_FALSE(fresh.null());
    h.handle = {};
    ASSERT_EQ(adAddEntityToList(d, l, &h, &e), 1);
    ASSERT_EQ(adSaveFile(d, path("out.dxf").c_str(), 1, 7, 0, 6, 1, 1), 1);
    adCloseFile(d);
    expectSound(handlesOf(slurp(path("out.dxf"))), "routines");
}

// An entry that shares its handle with another table item keeps every item that names it: lines
// stay on their layers and line types, extended data under their applications.
TEST_F(Handles_, ItemsNamingAnEntryOfASharedHandleKeepIt) {
    auto table = [](const std::string& name, const std::string& handle, const std::string& recs) {
        return "0\nTABLE\n2\n" + name + "\n5\n" + handle + "\n70\n1\n" + recs + "0\nENDTAB\n";
    };
    auto layer = [](const std::string& name, const std::string& h, const std::string& lt) {
        return "0\nLAYER\n5\n" + h + "\n2\n" + name + "\n70\n0\n62\n1\n6\n" + lt + "\n";
    };
    auto ltype = [](const std::string& name, const std::string& h) {
        return "0\nLTYPE\n5\n" + h + "\n2\n" + name + "\n70\n0\n3\n\n72\n65\n73\n0\n40\n0\n";
    };
    auto appid = [](const std::string& name, const std::string& h) {
        return "0\nAPPID\n5\n" + h + "\n2\n" + name + "\n70\n0\n";
    };
    auto line = [](const std::string& h, const std::string& layer, const std::string& lt,
                   const std::string& app) {
        return "0\nLINE\n5\n" + h + "\n8\n" + layer + "\n6\n" + lt +
               "\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n1001\n" + app + "\n1000\nx\n";
    };
    const std::string ltypes = table("LTYPE", "5", ltype("DASHED", "14") + ltype("DOTTED", "15"));
    const std::string apps = table("APPID", "9", appid("ONE", "16") + appid("TWO", "17"));
    struct Case {
        const char* name;
        std::string tables;
    } cases[] = {
        {"two layers of one handle",
         ltypes + apps +
             table("LAYER", "2", layer("WALLS", "2A", "DASHED") + layer("DOORS", "2A", "DOTTED"))},
        {"two line types of one handle",
         table("LTYPE", "5", ltype("DASHED", "14") + ltype("DOTTED", "14")) + apps +
             table("LAYER", "2", layer("WALLS", "2A", "DASHED") + layer("DOORS", "2B", "DOTTED"))},
        {"two applications of one handle",
         ltypes + table("APPID", "9", appid("ONE", "16") + appid("TWO", "16")) +
             table("LAYER", "2", layer("WALLS", "2A", "DASHED") + layer("DOORS", "2B", "DOTTED"))},
        {"a layer under a block record's handle",
         ltypes + apps +
             table("LAYER", "2", layer("WALLS", "2A", "DASHED") + layer("DOORS", "2B", "DOTTED")) +
             table("BLOCK_RECORD", "1",
                   "0\nBLOCK_RECORD\n5\n2B\n100\nAcDbSymbolTableRecord\n100\n"
                   "AcDbBlockTableRecord\n2\nB1\n")},
        {"a layer under a table's handle",
         ltypes + apps +
             table("LAYER", "2", layer("WALLS", "2A", "DASHED") + layer("DOORS", "9", "DOTTED"))},
        {"a layer at the top of the range",
         ltypes + apps +
             table("LAYER", "2",
                   layer("WALLS", "2A", "DASHED") + layer("DOORS", "FFFFFFFFFFFFFFFF", "DOTTED"))},
    };
    for (const auto& c : cases) {
        spit(path("in.dxf"),
             "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
             "0\nSECTION\n2\nTABLES\n" +
                 c.tables + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
                 line("40", "WALLS", "DASHED", "ONE") + line("41", "DOORS", "DOTTED", "TWO") +
                 "0\nENDSEC\n0\nEOF\n");
        const std::string out = roundTrips(path("in.dxf"), 2);
        ASSERT_EQ(out.find("-ERROR"), std::string::npos) << c.name << ": " << out;
        std::vector<std::string> named, layerLtypes;
        std::string type, entry;
        for (const auto& [code, value] : tagsOf(out)) {
            if (code == 0) type = value;
            if (type == "LINE" && (code == 8 || code == 6 || code == 1001)) named.push_back(value);
            if (type == "LAYER" && code == 2) entry = value;
            if (type == "LAYER" && code == 6) layerLtypes.push_back(entry + ":" + value);
        }
        EXPECT_EQ(named,
                  (std::vector<std::string>{"WALLS", "DASHED", "ONE", "DOORS", "DOTTED", "TWO"}))
            << c.name;
        EXPECT_NE(std::find(layerLtypes.begin(), layerLtypes.end(), "DOORS:DOTTED"),
                  layerLtypes.end())
            << c.name;
        expectSound(handlesOf(out), c.name);
    }
}

// The text with handle `from` made `to` in every group that holds a handle.
std::string rehandled(const std::string& text, const std::string& from, const std::string& to) {
    std::string out;
    for (const auto& [code, value] : tagsOf(text)) {
        const bool handle =
            code == 5 || code == 105 || code == 330 || code == 340 || code == 350 || code == 360;
        out += std::to_string(code) + "\n" + (handle && value == from ? to : value) + "\n";
    }
    return out;
}

// An object that shares its handle with an item before it gets a new one, and what can only mean
// it follows: its dictionary's entry, its block record's layout, its entries' owners.
TEST_F(Handles_, ReferencesFollowARenumberedObject) {
    const std::string text = slurp(fixture("owners_r2000.dxf"));
    // 28 is the paper-space BLOCK entity of the fixture.
    struct Case {
        const char* name;
        const char* from;
    } cases[] = {
        {"a layout", "2E"},
        {"the multiline style dictionary", "17"},
        {"a multiline style", "18"},
    };
    for (const auto& c : cases) {
        spit(path("in.dxf"), rehandled(text, c.from, "28"));
        const std::string out = roundTrips(path("in.dxf"), 1);
        ASSERT_EQ(out.find("-ERROR"), std::string::npos) << c.name << ": " << out;
        // Every dictionary entry and block record's layout is an object of the right kind,
        // owned by the item that names it (or by none).
        struct Item {
            std::string section, type, owner, layoutOf;
            std::vector<std::string> entries;
            std::string layout;
        };
        std::map<std::string, Item> items;
        std::string cur, marker, section;
        bool reactors = false;
        for (const auto& [code, value] : tagsOf(out)) {
            if (code == 2 && items["?"].type == "SECTION") section = value;
            if (code == 0) {
                cur.clear();
                items["?"].type = value;
                marker.clear();
                continue;
            }
            if (code == 5 || code == 105) {
                cur = value;
                items[cur].type = items["?"].type;
                items[cur].section = section;
                continue;
            }
            if (cur.empty()) continue;
            Item& it = items[cur];
            if (code == 102) reactors = value == "{ACAD_REACTORS";
            if (code == 100) marker = value;
            if (code == 330 && !reactors && marker.empty()) it.owner = value;
            if (code == 330 && marker == "AcDbLayout") it.layoutOf = value;
            if (code == 350 || code == 360) it.entries.push_back(value);
            if (code == 340 && it.type == "BLOCK_RECORD") it.layout = value;
        }
        expectSound(handlesOf(out), c.name);
        for (const auto& [h, it] : items) {
            if (it.type == "DICTIONARY")
                for (const auto& e : it.entries) {
                    EXPECT_TRUE(items.contains(e)) << c.name << ": " << h << " lists " << e;
                    const Item& x = items[e];
                    EXPECT_EQ(x.section, "OBJECTS")
                        << c.name << ": " << h << " lists " << x.type << " " << e;
                    EXPECT_TRUE(x.owner == h || x.owner == "0")
                        << c.name << ": " << e << " in " << h << " is owned by " << x.owner;
                }
            if (it.type == "BLOCK_RECORD" && !it.layout.empty()) {
                EXPECT_EQ(items[it.layout].type, "LAYOUT") << c.name << ": " << h;
                EXPECT_EQ(items[it.layout].layoutOf, h) << c.name << ": " << h;
            }
        }
        spit(path("out.dxf"), out);
        EXPECT_EQ(peer({path("out.dxf")})[path("out.dxf")],
                  "audit-errors 0\n" + dumpOf(path("out.dxf")))
            << c.name;
    }
}

// An entity that shares its handle with one before it: what follows it and names it as owner
// (its vertices and end of sequence, its extension dictionary) follows it.
TEST_F(Handles_, ReferencesFollowARenumberedEntity) {
    const std::string line =
        "0\nLINE\n5\n2A\n330\n1F\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n"
        "11\n1\n21\n1\n31\n0\n";
    auto vertex = [](const std::string& h, const std::string& x) {
        return "0\nVERTEX\n5\n" + h +
               "\n330\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\n"
               "AcDb2dVertex\n10\n" +
               x + "\n20\n0\n30\n0\n";
    };
    spit(
        path("in.dxf"),
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
            line +
            "0\nPOLYLINE\n5\n2A\n330\n1F\n100\nAcDbEntity\n8\n0\n100\nAcDb2dPolyline\n66\n1\n10\n"
            "0\n20\n0\n30\n0\n70\n0\n" +
            vertex("2B", "0") + vertex("2C", "5") +
            "0\nSEQEND\n5\n2D\n330\n2A\n100\nAcDbEntity\n8\n0\n" +
            "0\nLINE\n5\n2A\n102\n{ACAD_XDICTIONARY\n360\n50\n102\n}\n330\n1F\n100\nAcDbEntity\n8\n"
            "0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
            "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n"
            "0\nDICTIONARY\n5\n50\n330\n2A\n100\nAcDbDictionary\n0\nENDSEC\n0\nEOF\n");
    const std::string out = roundTrips(path("in.dxf"), 1);
    ASSERT_EQ(out.find("-ERROR"), std::string::npos) << out;
    expectSound(handlesOf(out), "entities");
    // Each item's handle and owner, in file order.
    std::vector<std::string> seen;
    std::string type, handle, xdict;
    bool inXdict = false;
    for (const auto& [code, value] : tagsOf(out)) {
        if (code == 0) type = value;
        if (code == 5) handle = value;
        if (code == 102) inXdict = value == "{ACAD_XDICTIONARY";
        if (code == 360 && inXdict) xdict = value;
        if (code == 330 && (type == "VERTEX" || type == "SEQEND" || type == "POLYLINE"))
            seen.push_back(type + " " + value + (type == "POLYLINE" ? " " + handle : ""));
        if (code == 330 && type == "DICTIONARY" && handle == "50") seen.push_back("XDICT " + value);
        if (code == 100 && type == "LINE" && !xdict.empty()) {
            seen.push_back("LINE " + handle + " " + xdict);
            xdict.clear();
        }
    }
    ASSERT_EQ(seen.size(), 6u) << ::testing::PrintToString(seen);
    const std::string poly = seen[0].substr(seen[0].rfind(' ') + 1);
    EXPECT_NE(poly, "2A");
    for (int i : {1, 2, 3})
        EXPECT_EQ(seen[std::size_t(i)].substr(seen[std::size_t(i)].find(' ') + 1), poly)
            << seen[std::size_t(i)];
    const std::string lineH = seen[4].substr(5, seen[4].find(' ', 5) - 5);
    EXPECT_NE(lineH, "2A");
    EXPECT_EQ(seen[4], "LINE " + lineH + " 50");
    EXPECT_EQ(seen[5], "XDICT " + lineH);
}

// Entities mostly come in one long run of rising handles: a handle the run shares with an item
// after it, two items after it of one handle, and a run that reaches the top of the handles are
// each found, and the later item renumbered; a drawing of none keeps every handle.
TEST_F(Handles_, ADuplicateBesideALongRunOfHandlesIsFound) {
    std::vector<std::uint64_t> run;
    for (std::uint64_t h = 0x100; h < 0x140; ++h) run.push_back(h);
    auto with = [&](std::vector<std::uint64_t> before, std::vector<std::uint64_t> after) {
        before.insert(before.end(), run.begin(), run.end());
        before.insert(before.end(), after.begin(), after.end());
        return before;
    };
    const struct {
        const char* what;
        std::vector<std::uint64_t> handles;
        bool renumbered;
    } cases[] = {
        {"none shared", with({0x50, 0x40}, {0x60, 0x1000}), false},
        {"one of the run again after it", with({}, {0x60, 0x120}), true},
        {"one of the run before it", with({0x13F, 0x50}, {}), true},
        {"two of one handle after the run", with({}, {0x90, 0x50, 0x90}), true},
        {"the run reaching the top", with({}, {0xFFFFFFFF00000005u}), true},
        {"one at the first handle out of use", with({}, {0xFFFFFFFF00000000u}), true},
        {"one at the last handle in use", with({}, {0xFFFFFFFEFFFFFFFFu}), false},
        // Handles spread far wider than their count are checked another way.
        {"none shared, spread wide", with({0x50}, {0xFFFFFFFE00000000u}), false},
        {"two of one handle, spread wide", with({0x90}, {0xFFFFFFFE00000000u, 0x90}), true},
        {"the last of the run again, spread wide", with({}, {0xFFFFFFFE00000000u, 0x13F}), true},
    };
    for (const auto& c : cases) {
        // The layer of the handle just above the others in use, so that what the reading enters
        // takes no handle of theirs and the range stays as dense as the lines make it.
        std::uint64_t layer = 0;
        for (std::uint64_t h : c.handles)
            if (h < kit::Drawing::kHandleLimit - 1) layer = std::max(layer, h + 1);
        std::string text =
            "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n"
            "0\nTABLE\n2\nLAYER\n5\n2\n0\nLAYER\n5\n" + kit::handleText(layer) +
            "\n2\n0\n70\n0\n0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
        for (std::uint64_t h : c.handles)
            text += "0\nLINE\n5\n" + kit::handleText(h) +
                    "\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
        text += "0\nENDSEC\n0\nEOF\n";
        std::unique_ptr<kit::Drawing> d = kit::loadBytes(text);
        ASSERT_NE(d, nullptr) << c.what;
        // A drawing of nothing to renumber keeps the lines packed as the reading held them.
        if (!c.renumbered) {
            EXPECT_GE(d->modelSpace()->packedCount(), c.handles.size()) << c.what;
        }
        std::vector<std::uint64_t> lines;
        d->modelSpace()->unpack();
        for (const kit::EntItem& it : d->modelSpace()->items)
            if (it.hdr.enttype == kEntLine) lines.push_back(it.hdr.handle.value());
        ASSERT_EQ(lines.size(), c.handles.size()) << c.what;
        std::set<std::uint64_t> seen;
        for (std::uint64_t h : lines) {
            EXPECT_TRUE(h != 0 && h < kit::Drawing::kHandleLimit) << c.what << " " << h;
            EXPECT_TRUE(seen.insert(h).second) << c.what << " " << h;
        }
        EXPECT_EQ(lines != c.handles, c.renumbered) << c.what;
        // Only the later of two items of one handle, or the one of a handle out of use, moves.
        std::size_t moved = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) moved += lines[i] != c.handles[i];
        EXPECT_EQ(moved, c.renumbered ? 1u : 0u) << c.what;
    }
}

// A drawing whose handles reach the top of the range still takes new items: they get handles
// that no item holds, and the files written stay sound from one load to the next.
TEST_F(Handles_, ADrawingWhoseHandlesReachTheTopTakesNewItems) {
    auto line = [](const std::string& h) {
        return "0\nLINE\n5\n" + h + "\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
    };
    spit(path("in.dxf"),
         "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
             line("1") + line("2") + line("FFFFFFFEFFFFFFFF") + "0\nENDSEC\n0\nEOF\n");
    std::string in = path("in.dxf");
    std::vector<std::uint64_t> before;
    for (int round = 0; round < 3; ++round) {
        AdDrawing d = adLoadFile(in.c_str(), 1, 0);
        ASSERT_NE(d, nullptr) << adErrorStr(adError());
        AdEntityList l = modelSpace(d);
        AdEntHdr h;
        AdEnt e;
        h.enttype = kEntLine;
        adSetEntityDefaults(d, &h, &e);
        adErrorClear();
        ASSERT_EQ(adAddEntityToList(d, l, &h, &e), 1) << round << ": " << adErrorStr(adError());
        AdHandle fresh;
        adGenerateObjhandle(d, &fresh);
        in = path("round" + std::to_string(round) + ".dxf");
        ASSERT_EQ(adSaveFile(d, in.c_str(), 1, 7, 0, 6, 1, 1), 1);
        adCloseFile(d);
        const Handles written = handlesOf(slurp(in));
        expectSound(written, "round " + std::to_string(round));
        for (auto v : written.all) {
            EXPECT_NE(v, fresh.value()) << round;
            EXPECT_LT(v, 0xFFFFFFFF00000000u) << round;
        }
        // Items read keep their handles; only the new line adds one.
        std::vector<std::uint64_t> now = written.all;
        std::sort(now.begin(), now.end());
        if (round > 0) {
            std::vector<std::uint64_t> kept;
            std::set_intersection(before.begin(), before.end(), now.begin(), now.end(),
                                  std::back_inserter(kept));
            EXPECT_EQ(kept, before) << round;
            EXPECT_EQ(now.size(), before.size() + 1) << round;
        }
        before = now;
    }
}

// An item that lost its handle after loading takes a new one when the handles are checked again;
// the others keep theirs.
TEST_F(Handles_, AnItemWithoutAHandleIsGivenOneWhenTheHandlesAreChecked) {
    std::string text =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (const char* h : {"30", "31", "32"})
        text += std::string("0\nLINE\n5\n") + h +
                "\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
    text += "0\nENDSEC\n0\nEOF\n";
    std::unique_ptr<kit::Drawing> d = kit::loadBytes(text);
    ASSERT_NE(d, nullptr);
    kit::EntityList& l = *d->modelSpace();
    l.unpack();
    ASSERT_EQ(l.items.size(), 3u);
    l.items[1].hdr.handle = AdHandle{};
    ASSERT_TRUE(d->uniqueHandles());
    EXPECT_EQ(l.items[0].hdr.handle.value(), 0x30u);
    EXPECT_EQ(l.items[2].hdr.handle.value(), 0x32u);
    const std::uint64_t fresh = l.items[1].hdr.handle.value();
    EXPECT_TRUE(fresh != 0 && (fresh < 0x30 || fresh > 0x32) &&
                kit::Drawing::usable(l.items[1].hdr.handle))
        << std::hex << fresh;
}

}  // namespace

