// A file whose BLOCKS section comes after its ENTITIES section reads as the same drawing as the
// file in the usual order: the model and paper space definitions read last keep the entities
// already read into those spaces, their own entities come first as usual, and every entity is
// found by its handle.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "kit_test_util.h"

using namespace kittest;

namespace {

using Tags = std::vector<std::pair<int, std::string>>;

std::string textOf(const Tags& tags) {
    std::string s;
    for (const auto& [code, value] : tags) s += std::to_string(code) + "\n" + value + "\n";
    return s;
}

// The tags with the BLOCKS section moved to just after the ENTITIES section.
Tags blocksLast(const Tags& tags) {
    auto sectionAt = [&](const char* name) {
        for (std::size_t i = 0; i + 1 < tags.size(); ++i)
            if (tags[i] == std::pair<int, std::string>{0, "SECTION"} &&
                tags[i + 1] == std::pair<int, std::string>{2, name})
                return i;
        ADD_FAILURE() << "no section " << name;
        return tags.size();
    };
    auto endOf = [&](std::size_t from) {
        while (from < tags.size() && tags[from] != std::pair<int, std::string>{0, "ENDSEC"}) ++from;
        return from + 1;
    };
    const std::size_t b = sectionAt("BLOCKS"), be = endOf(b);
    const std::size_t e = sectionAt("ENTITIES"), ee = endOf(e);
    EXPECT_LT(be, ee);
    Tags out(tags.begin(), tags.begin() + std::ptrdiff_t(b));
    out.insert(out.end(), tags.begin() + std::ptrdiff_t(be), tags.begin() + std::ptrdiff_t(ee));
    out.insert(out.end(), tags.begin() + std::ptrdiff_t(b), tags.begin() + std::ptrdiff_t(be));
    out.insert(out.end(), tags.begin() + std::ptrdiff_t(ee), tags.end());
    return out;
}

// LINEs by space, counted from the tags: those of the spaces' block definitions and those of
// the ENTITIES section (group 67 puts one in paper space).
std::pair<int, int> linesBySpace(const Tags& tags) {
    int model = 0, paper = 0;
    std::string section, block;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const auto& [code, value] = tags[i];
        if (code == 2 && i > 0 && tags[i - 1].second == "SECTION") section = value;
        if (code != 0) continue;
        std::size_t end = i + 1;
        bool inPaper = false;
        std::string name;
        for (; end < tags.size() && tags[end].first != 0; ++end) {
            if (tags[end].first == 67 && tags[end].second.find('1') != std::string::npos)
                inPaper = true;
            if (tags[end].first == 2 && name.empty()) name = tags[end].second;
        }
        if (section == "BLOCKS" && value == "BLOCK") {
            block = name;
            for (char& ch : block) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        }
        if (value != "LINE") continue;
        if (section == "ENTITIES") {
            ++(inPaper ? paper : model);
        } else if (section == "BLOCKS") {
            if (block == "*MODEL_SPACE" || block == "$MODEL_SPACE") ++model;
            if (block == "*PAPER_SPACE" || block == "$PAPER_SPACE") ++paper;
        }
    }
    return {model, paper};
}

// The LINEs of a space, and whether each of its entities is found through its handle.
int linesOf(AdDrawing d, int modelSpace) {
    AdHandle bh;
    if (!adGetBlockHandle(d, &bh, modelSpace)) return -1;
    AdEntityList l = adEntityList(d, &bh);
    std::vector<std::pair<AdHandle, short>> seen;
    AdEntHdr h;
    AdEnt e;
    adStartEntityGet(l);
    int lines = 0;
    while (adGetEntity(l, &h, &e)) {
        if (h.enttype == kEntLine) ++lines;
        if (!h.handle.null()) seen.emplace_back(h.handle, h.enttype);
    }
    for (const auto& [handle, kind] : seen) {
        EXPECT_EQ(adSeekEntity(d, l, &handle, &h, &e), 1) << handle.value();
        EXPECT_EQ(h.handle, handle);
        EXPECT_EQ(h.enttype, kind) << handle.value();
    }
    return lines;
}

std::string r12Line(int x) {
    return "0\nLINE\n8\n0\n10\n" + std::to_string(x) + "\n20\n0\n30\n0\n11\n" + std::to_string(x) +
           "\n21\n1\n31\n0\n";
}

// Release 12 names the spaces' blocks with a dollar; the model space's definition has an entity
// of its own, and the ENTITIES section puts some of its LINEs in paper space. No handles: the
// handles the reader would make up for the layer and the block's record, among those of the
// file, would follow the order the sections are read in.
std::string r12WithSpaces() {
    auto line = [](int paper, int x) {
        return std::string("0\nLINE\n8\n0\n") + (paper ? "67\n1\n" : "") + "10\n" +
               std::to_string(x) + "\n20\n0\n30\n0\n11\n" + std::to_string(x) + "\n21\n1\n31\n0\n";
    };
    auto block = [](const char* name) {
        return std::string("0\nBLOCK\n8\n0\n2\n") + name + "\n70\n0\n10\n0\n20\n0\n30\n0\n3\n" +
               name + "\n";
    };
    auto endblk = [] { return std::string("0\nENDBLK\n8\n0\n"); };
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
           "0\nSECTION\n2\nBLOCKS\n" +
           block("$MODEL_SPACE") + line(0, 9) + endblk() + block("$PAPER_SPACE") + endblk() +
           block("B") + line(0, 7) + endblk() + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
           line(0, 1) + line(1, 2) + line(0, 3) + line(1, 4) + line(0, 5) + "0\nENDSEC\n0\nEOF\n";
}

// Release 2000 with entities in both spaces, written by the peer.
std::string r2000WithSpaces(const std::string& file) {
    const std::string script =
        "import ezdxf,sys\n"
        "d=ezdxf.new('R2000')\n"
        "m=d.modelspace()\n"
        "for i in range(3): m.add_line((i,0),(i,1))\n"
        "m.add_circle((0,0),2)\n"
        "p=d.layout('Layout1')\n"
        "for i in range(2): p.add_line((i,5),(i,6))\n"
        "b=d.blocks.new('B')\n"
        "b.add_line((0,0),(1,1))\n"
        "m.add_blockref('B',(4,4))\n"
        "d.saveas(sys.argv[1])\n";
    spit(file + ".py", script);
    run(std::string(KIT_PYTHON) + " " + file + ".py " + file + " 2>&1");
    return slurp(file);
}

class BlocksAfterEntities : public KitTest {};

TEST_F(BlocksAfterEntities, ReadsAsTheUsualOrder) {
    struct Case {
        const char* name;
        std::string text;
        bool handled;  // the file gives every handle: written again, both orders give one file
    };
    const std::vector<Case> cases = {
        {"r12", slurp(fixture("r12.dxf")), true},
        {"r2000", slurp(fixture("r2000.dxf")), true},
        {"owners", slurp(fixture("owners_r2000.dxf")), true},
        {"r12spaces", r12WithSpaces(), false},
        {"r2000spaces", r2000WithSpaces(path("spaces.dxf")), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Tags usual = tagsOf(c.text);
        ASSERT_FALSE(usual.empty());
        const Tags reordered = blocksLast(usual);
        const auto [model, paper] = linesBySpace(usual);
        ASSERT_GT(model, 0);
        const std::string a = path(std::string(c.name) + "_usual.dxf");
        const std::string b = path(std::string(c.name) + "_last.dxf");
        spit(a, textOf(usual));
        spit(b, textOf(reordered));

        AdDrawing d = adLoadFile(b.c_str(), 1, 0);
        ASSERT_NE(d, nullptr) << adErrorStr(adError());
        EXPECT_EQ(linesOf(d, 1), model);
        EXPECT_EQ(linesOf(d, 0), paper);
        adCloseFile(d);

        EXPECT_EQ(dumpOf(b), dumpOf(a));
        if (!c.handled) continue;
        std::string saved[2];
        for (int i = 0; i < 2; ++i) {
            const std::string in = i ? b : a, out = in + ".out";
            AdDrawing s = adLoadFile(in.c_str(), 1, 0);
            ASSERT_NE(s, nullptr) << adErrorStr(adError());
            ASSERT_EQ(adSaveFile(s, out.c_str(), 1, 7, 0, 6, 1, 1), 1);
            adCloseFile(s);
            saved[i] = slurp(out);
        }
        EXPECT_FALSE(saved[0].empty());
        EXPECT_EQ(saved[1], saved[0]);
    }
}

// A model space defined again after its entities were read: the later definition's own entity
// replaces the earlier one's, and the entities of the ENTITIES section stay, as when both
// definitions come first.
TEST_F(BlocksAfterEntities, LaterDefinitionKeepsTheSpacesEntities) {
    auto blocks = [](int own) {
        return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\n$MODEL_SPACE\n70\n0\n10\n0\n20\n0\n30\n"
               "0\n3\n$MODEL_SPACE\n" +
               r12Line(own) + "0\nENDBLK\n8\n0\n0\nENDSEC\n";
    };
    const std::string head = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n";
    const std::string ents =
        "0\nSECTION\n2\nENTITIES\n" + r12Line(1) + r12Line(2) + r12Line(3) + "0\nENDSEC\n";
    spit(path("usual.dxf"), head + blocks(8) + blocks(9) + ents + "0\nEOF\n");
    spit(path("between.dxf"), head + blocks(8) + ents + blocks(9) + "0\nEOF\n");
    spit(path("last.dxf"), head + ents + blocks(8) + blocks(9) + "0\nEOF\n");
    const std::string usual = dumpOf(path("usual.dxf"));
    ASSERT_EQ(usual.find("LOAD-ERROR"), std::string::npos) << usual;
    EXPECT_EQ(dumpOf(path("between.dxf")), usual);
    EXPECT_EQ(dumpOf(path("last.dxf")), usual);
    for (const char* f : {"usual.dxf", "between.dxf", "last.dxf"}) {
        AdDrawing d = adLoadFile(path(f).c_str(), 1, 0);
        ASSERT_NE(d, nullptr) << f;
        EXPECT_EQ(linesOf(d, 1), 4) << f;
        adCloseFile(d);
    }
}

// Sections of one entity each, every one followed by a definition of the model space: each
// entity is set aside once, so eight times the sections take about eight times as long (less
// than half the 64 times of quadratic time, as a busy machine may slow the larger).
TEST_F(BlocksAfterEntities, AlternatingSectionsLoadInLinearTime) {
    const std::string block =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\n$MODEL_SPACE\n70\n0\n10\n0\n"
        "20\n0\n30\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n";
    auto fileOf = [&](int n) {
        std::string s = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n";
        for (int i = 0; i < n; ++i)
            s += "0\nSECTION\n2\nENTITIES\n" + r12Line(i) + "0\nENDSEC\n" + block;
        return s + "0\nEOF\n";
    };
    auto loadTime = [&](const std::string& file, int lines) {
        double best = 1e9;
        for (int i = 0; i < 3; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            AdDrawing d = adLoadFile(file.c_str(), 1, 0);
            const auto t1 = std::chrono::steady_clock::now();
            EXPECT_NE(d, nullptr) << adErrorStr(adError());
            if (!d) return best;
            EXPECT_EQ(linesOf(d, 1), lines);
            adCloseFile(d);
            best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
        }
        return best;
    };
    const int small = 4000, large = 8 * small;
    spit(path("small.dxf"), fileOf(small));
    spit(path("large.dxf"), fileOf(large));
    const double ts = loadTime(path("small.dxf"), small), tl = loadTime(path("large.dxf"), large);
    EXPECT_LT(tl, 32 * std::max(ts, 1e-3)) << ts << " s for " << small << ", " << tl << " s";
}

}  // namespace
