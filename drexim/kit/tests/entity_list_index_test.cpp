// The handle index of an entity list follows its items when a BLOCK takes the front: each handle
// still finds its own item, and of two items of one handle the later one.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "kit/drawing.h"
#include "kit_test_util.h"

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

// Entries entered, replaced and taken out at random, dense and sparse handles, through several
// growths: every handle finds what a plain map of the same steps holds, and nothing else.
TEST(EntityListIndex, HandleIndexHoldsWhatAMapOfTheSameStepsHolds) {
    for (const std::uint64_t spread : {std::uint64_t(1), std::uint64_t(1) << 32, std::uint64_t(4096)}) {
        std::mt19937_64 rng(spread);
        kit::HandleIndex index;
        std::unordered_map<std::uint64_t, std::size_t> ref;
        for (int step = 0; step < 40000; ++step) {
            const std::uint64_t key = (1 + rng() % 3000) * spread;
            const std::size_t pos = rng() % 100000;
            switch (rng() % 4) {
                case 0:
                    index[key] = pos;
                    ref[key] = pos;
                    break;
                case 1:
                    index.emplace(key, pos);
                    ref.emplace(key, pos);
                    break;
                default:
                    if (kit::HandleIndex::Entry* e = index.find(key)) index.erase(e);
                    ref.erase(key);
                    break;
            }
            if (step % 1000 == 0) index.reserve(rng() % 4000);
        }
        ASSERT_EQ(index.size(), ref.size()) << spread;
        for (std::uint64_t k = 1; k <= 3000; ++k) {
            const kit::HandleIndex::Entry* e = index.find(k * spread);
            const auto r = ref.find(k * spread);
            ASSERT_EQ(e != nullptr, r != ref.end()) << spread << " " << k;
            if (e) EXPECT_EQ(e->second, r->second) << spread << " " << k;
        }
        EXPECT_EQ(index.find(0), nullptr);
    }
}

class EntityListErrors_ : public kittest::KitTest {};

// A handle looked for and not found is named in the error's text; an error after it without a
// name of its own names nothing.
TEST_F(EntityListErrors_, ItemNotFoundNamesTheHandleSought) {
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    AdEntityList l = kittest::modelSpace(d);
    AdEntHdr h;
    AdEnt e;
    const AdHandle missing = AdHandle::of(0xBEEF7A);
    EXPECT_EQ(adSeekEntity(d, l, &missing, &h, &e), 0);
    EXPECT_EQ(adError(), kit::kErrNotFound);
    EXPECT_STREQ(adErrorStr(adError()), "Item not found. entity BEEF7A");
    AdObjHdr oh;
    AdObj o;
    EXPECT_EQ(adSeekObject(d, &missing, &oh, &o), 0);
    EXPECT_STREQ(adErrorStr(adError()), "Item not found. object BEEF7A");
    EXPECT_EQ(adSeekEntity(d, l, nullptr, &h, &e), 0);
    EXPECT_STREQ(adErrorStr(adError()), "Item not found.");
    EXPECT_EQ(adSeekEntity(d, l, &missing, &h, &e), 0);
    adErrorClear();
    EXPECT_STREQ(adErrorStr(kit::kErrNotFound), "Item not found.");
    adCloseFile(d);
}

}  // namespace
