// The handle index of an entity list follows its items when a BLOCK takes the front: each handle
// still finds its own item, and of two items of one handle the later one.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kit/drawing.h"

namespace {

kit::EntItem Item(std::int16_t kind, std::uint64_t handle) {
    kit::EntItem it;
    it.hdr.enttype = kind;
    it.hdr.handle = AdHandle::of(handle);
    return it;
}

TEST(EntityListIndex, EachHandleFindsItsItemAfterABlockTakesTheFront) {
    kit::EntityList l;
    for (std::uint64_t h : {0x10, 0x11, 0x12}) l.add(Item(kEntLine, h));
    l.items.push_back(Item(kEntLine, 0x11));  // a second item of one handle, as read
    l.reindex();
    l.add(Item(kEntEndblk, 0x21));
    l.add(Item(kEntBlock, 0x20));
    ASSERT_EQ(l.items.size(), 6u);
    ASSERT_EQ(l.items.front().hdr.enttype, kEntBlock);
    for (std::uint64_t h : {0x20, 0x10, 0x12, 0x21}) {
        const kit::EntItem* it = l.find(AdHandle::of(h));
        ASSERT_NE(it, nullptr) << h;
        EXPECT_EQ(it->hdr.handle.value(), h);
    }
    EXPECT_EQ(l.find(AdHandle::of(0x11)), &l.items[4]);
    const auto index = l.index;
    l.reindex();
    EXPECT_EQ(l.index, index);
}

}  // namespace
