// A file of many megabytes reads from disk as it does from bytes in memory: what the reading gives
// back of the file as it goes is never looked at again.
#include <fstream>
#include <iterator>

#include "entity_compare.h"
#include "kit/drawing.h"
#include "kit_test_util.h"

using namespace kittest;

namespace {

class LargeFile : public KitTest {};

// Lines and texts on many layers, each text its own, with extended data: some 14 MB.
std::string manyEntities() {
    std::string s = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
                    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nAPPID\n0\nAPPID\n2\nACAD\n70\n0\n"
                    "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    char buf[512];
    for (int k = 0; k < 60000; ++k) {
        std::snprintf(buf, sizeof buf,
                      "0\nLINE\n5\n%X\n100\nAcDbEntity\n8\nL%d\n62\n%d\n100\nAcDbLine\n"
                      " 10\n%d.25\n 20\n%d.5\n 30\n0.0\n 11\n%d.75\n 21\n%d.125\n 31\n0.0\n",
                      0x100 + 2 * k, k % 97, 1 + k % 200, k, -k, k + 3, k * 7);
        s += buf;
        std::snprintf(buf, sizeof buf,
                      "0\nTEXT\n5\n%X\n100\nAcDbEntity\n8\nT%d\n100\nAcDbText\n"
                      " 10\n%d.0\n 20\n1.0\n 30\n0.0\n 40\n2.5\n  1\nText number %d of the file\n"
                      "100\nAcDbText\n1001\nACAD\n1000\nnote %d\n1040\n%d.5\n",
                      0x101 + 2 * k, k % 13, k, k, k * 3, k);
        s += buf;
    }
    return s + "0\nENDSEC\n0\nEOF\n";
}

// The same entities, record for record, and the same tables.
void ExpectSameDrawing(kit::Drawing& a, kit::Drawing& b) {
    for (int t = 0; t < kTblCount; ++t) EXPECT_EQ(a.table(t).recs.size(), b.table(t).recs.size()) << t;
    kit::EntityList* x = a.modelSpace();
    kit::EntityList* y = b.modelSpace();
    ASSERT_TRUE(x != nullptr && y != nullptr);
    x->unpack();
    y->unpack();
    ASSERT_EQ(x->items.size(), y->items.size());
    for (std::size_t k = 0; k < x->items.size(); ++k) {
        SCOPED_TRACE(k);
        entity_compare::ExpectSame(x->items[k].hdr, x->items[k].ent, y->items[k].hdr, y->items[k].ent);
    }
}

TEST_F(LargeFile, ReadsFromDiskAsFromMemory) {
    const std::string text = manyEntities();
    ASSERT_GT(text.size(), std::size_t(12) << 20);
    const std::string file = path("large.dxf");
    std::ofstream(file, std::ios::binary) << text;
    auto fromBytes = kit::loadBytes(text);
    ASSERT_NE(fromBytes, nullptr) << adErrorStr(adError());
    AdDrawing fromFile = adLoadFile(file.c_str(), 1, 0);
    ASSERT_NE(fromFile, nullptr) << adErrorStr(adError());
    EXPECT_EQ(fromFile->modelSpace()->size(), 120000u);
    ExpectSameDrawing(*fromBytes, *fromFile);

    // The same drawing in a binary file.
    const std::string binary = path("large_bin.dxf");
    ASSERT_EQ(adSaveFile(fromFile, binary.c_str(), 2, 7, 0, 6, 1, 1), 1) << adErrorStr(adError());
    adCloseFile(fromFile);
    std::ifstream in(binary, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(bytes.size(), std::size_t(8) << 20);
    auto binFromBytes = kit::loadBytes(bytes);
    ASSERT_NE(binFromBytes, nullptr) << adErrorStr(adError());
    AdDrawing binFromFile = adLoadFile(binary.c_str(), 1, 0);
    ASSERT_NE(binFromFile, nullptr) << adErrorStr(adError());
    ExpectSameDrawing(*binFromBytes, *binFromFile);
    adCloseFile(binFromFile);
    kit::freeBlobsOf(fromBytes.get());
    kit::freeBlobsOf(binFromBytes.get());
}

}  // namespace
