// Room reserved for the items of each section read: a drawing of many sections costs what one of
// the same entities costs, as the list grows at least twofold each time it must grow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>

#include "kit/drawing.h"
#include "kit_test_util.h"

using namespace kittest;

namespace {

TEST(EntityListGrowth, RoomForOneMoreAtATimeGrowsTheListTwofold) {
    kit::EntityList l;
    int moves = 0;
    const kit::EntItem* at = nullptr;
    for (std::uint64_t h = 1; h <= 4096; ++h) {
        l.reserve(1);
        if (l.items.data() != at && at != nullptr) ++moves;
        kit::EntItem it;
        it.hdr.enttype = kEntLine;
        it.hdr.handle = AdHandle::of(h);
        l.add(std::move(it));
        at = l.items.data();
    }
    EXPECT_LE(moves, 13);
    for (std::uint64_t h : {1u, 2048u, 4096u}) {
        const kit::EntItem* it = l.find(AdHandle::of(h));
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(it->hdr.handle.value(), h);
    }
}

// Added one by one, with no room reserved, between a closing ENDBLK and a BLOCK that comes last:
// every item keeps its own properties through each move to a larger room.
TEST(EntityListGrowth, ItemsAddedOneByOneKeepTheirPropertiesThroughEachGrowth) {
    kit::EntityList l;
    auto item = [](std::int16_t kind, std::uint64_t h) {
        kit::EntItem it;
        it.hdr.enttype = kind;
        it.hdr.handle = AdHandle::of(h);
        it.ent.props.setReal(40, double(h));
        it.ent.props.setText(1, "item " + std::to_string(h));
        return it;
    };
    l.add(item(kEntEndblk, 1));
    const std::uint64_t n = 5000;  // past several growths and whole stretches of mapped room
    for (std::uint64_t h = 2; h <= n; ++h) l.add(item(kEntLine, h));
    l.add(item(kEntBlock, n + 1));
    ASSERT_EQ(l.items.size(), n + 1);
    EXPECT_EQ(l.items.front().hdr.handle.value(), n + 1);
    EXPECT_EQ(l.items.back().hdr.enttype, kEntEndblk);
    for (std::size_t i = 1; i + 1 < l.items.size(); ++i) {
        const kit::EntItem& it = l.items[i];
        ASSERT_EQ(it.hdr.handle.value(), i + 1);
        ASSERT_EQ(it.ent.props.real(40), double(i + 1));
        ASSERT_EQ(it.ent.props.text(1), "item " + std::to_string(i + 1));
    }
    for (std::uint64_t h = 1; h <= n + 1; ++h) {
        const kit::EntItem* it = l.find(AdHandle::of(h));
        ASSERT_NE(it, nullptr) << h;
        ASSERT_EQ(it->hdr.handle.value(), h);
    }
}

class ManySections : public KitTest {};

// Each line in a section of its own: every one is read, the time linear in their number.
TEST_F(ManySections, EachLineInASectionOfItsOwnIsRead) {
    // Processor time of reading a drawing of n sections of one line each.
    const auto read = [&](int n) {
        std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n";
        for (int i = 0; i < n; ++i)
            text += "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n" + std::to_string(i) +
                    "\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDSEC\n";
        text += "0\nEOF\n";
        spit(path("many.dxf"), text);
        const std::clock_t start = std::clock();
        AdDrawing d = adLoadFile(path("many.dxf").c_str(), 1, 0);
        const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
        EXPECT_NE(d, nullptr) << adErrorStr(adError());
        if (d == nullptr) return seconds;
        AdEntityList l = modelSpace(d);
        AdEntHdr h;
        AdEnt e;
        int lines = 0;
        double sumX = 0;
        adStartEntityGet(l);
        while (adGetEntity(l, &h, &e))
            if (h.enttype == kEntLine) {
                ++lines;
                sumX += e.props.point(10).x;
            }
        adCloseFile(d);
        EXPECT_EQ(lines, n);
        EXPECT_EQ(sumX, double(n) * (n - 1) / 2);
        return seconds;
    };
    read(1000);  // warms the allocator and the caches
    const double small = read(5000), large = read(20000);
    // Copying the list for every section took minutes for 20000: four times the sections took
    // sixteen times as long.
    EXPECT_LT(large, 8.0 * std::max(small, 1e-2)) << small << " s for 5,000 sections, " << large << " s for 20,000";
}

}  // namespace
