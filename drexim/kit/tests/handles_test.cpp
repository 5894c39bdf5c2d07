// Handles: every item written has its own handle, none is 0, and the seed lies above them all.
#include <set>
#include <vector>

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
    std::istringstream in(text);
    std::string code, value, prev;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r') value.pop_back();
        const int c = std::stoi(code);
        if (c == 5 || c == 105) {
            const std::uint64_t v = std::stoull(value, nullptr, 16);
            if (prev == "$HANDSEED")
                h.seed = v;
            else
                h.all.push_back(v);
        }
        if (c == 9) prev = value;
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

class Handles_ : public KitTest {};

// A drawing read from a file without handles gets its stock items' handles before the header
// is written: the seed is above them, and a handle handed out after loading is never one of them.
TEST_F(Handles_, SeedLiesAboveTheStockItemsOfAFileWithoutHandles) {
    // A file of no BLOCKS section, as small programs write them, and files with one.
    spit(path("bare.dxf"),
         "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
         "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDSEC\n0\nEOF\n");
    for (const std::string& f :
         {path("bare.dxf"), fixture("r12.dxf"), fixture("tables_r12.dxf")}) {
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

}  // namespace
