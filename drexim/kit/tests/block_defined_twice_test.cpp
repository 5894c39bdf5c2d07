// A block defined twice in one file keeps its later definition: the entities of the earlier one
// are gone from its list, and no handle of theirs finds an item of the later one (or a place past
// the list's end).
#include <string>

#include "kit_test_util.h"

using namespace kittest;

namespace {

class BlockDefinedTwice : public KitTest {};

TEST_F(BlockDefinedTwice, HandlesOfTheEarlierDefinitionFindNothing) {
    auto line = [](const char* h) {
        return std::string("0\nLINE\n5\n") + h + "\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
    };
    auto block = [](const char* h) {
        return std::string("0\nBLOCK\n5\n") + h + "\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n3\nB\n";
    };
    auto endblk = [](const char* h) { return std::string("0\nENDBLK\n5\n") + h + "\n8\n0\n"; };
    spit(path("twice.dxf"),
         "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n"
         "0\nSECTION\n2\nBLOCKS\n" +
             block("20") + line("21") + line("22") + line("23") + endblk("24") + block("30") +
             endblk("31") + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    AdDrawing d = adLoadFile(path("twice.dxf").c_str(), 1, 0);
    ASSERT_NE(d, nullptr) << adErrorStr(adError());
    AdHandle bh;
    ASSERT_TRUE(adFindBlockheaderByName(d, "B", &bh));
    AdEntityList l = adEntityList(d, &bh);
    ASSERT_NE(l, nullptr);
    AdEntHdr h;
    AdEnt e;
    for (const char* gone : {"20", "21", "22", "23", "24"}) {
        const AdHandle g = AdHandle::of(std::stoull(gone, nullptr, 16));
        EXPECT_EQ(adSeekEntity(d, l, &g, &h, &e), 0) << gone;
    }
    for (const char* kept : {"30", "31"}) {
        const AdHandle k = AdHandle::of(std::stoull(kept, nullptr, 16));
        ASSERT_EQ(adSeekEntity(d, l, &k, &h, &e), 1) << kept;
        EXPECT_EQ(h.handle, k) << kept;
    }
    adCloseFile(d);
}

}  // namespace
