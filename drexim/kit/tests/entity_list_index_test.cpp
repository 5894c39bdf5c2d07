// The handle index of an entity list follows its items when a BLOCK takes the front: each handle
// still finds its own item, and of two items of one handle the later one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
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
            if (e) {
                EXPECT_EQ(e->second, r->second) << spread << " " << k;
            }
        }
        EXPECT_EQ(index.find(0), nullptr);
    }
}

// Handles read from a file may share their low bits, or differ only in their high ones: a list of
// many of them is still filled in about the time of one of ordinary handles.
TEST(EntityListIndex, HandlesOfOneStrideAreFilledInLinearTime) {
    constexpr std::uint64_t n = 1 << 17;
    auto fill = [&](int shift) {
        const auto start = std::chrono::steady_clock::now();
        kit::HandleIndex index;
        for (std::uint64_t m = 1; m <= n; ++m) index[m << shift] = m;
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(index.size(), n);
        for (std::uint64_t m = 1; m <= n; m += 997) EXPECT_EQ(index.find(m << shift)->second, m) << shift;
        return took;
    };
    const auto dense = fill(0);
    for (const int shift : {16, 40, 46})
        EXPECT_LT(fill(shift), 20 * dense + std::chrono::milliseconds(100)) << "handles " << shift << " bits apart";
}

// A small array kept nearly half full, so that runs reach past its end and wrap, with the top
// handles and handles that share their low bits, emptied once and, for some, grown: after every
// entry and removal each handle finds what a plain map holds, and an absent one nothing.
TEST(EntityListIndex, RunsAcrossTheEndOfTheArrayHoldThroughRemovals) {
    std::vector<std::uint64_t> keys = {~std::uint64_t(0), ~std::uint64_t(0) - 1, std::uint64_t(1) << 63};
    for (std::uint64_t k = 1; k <= 12; ++k) keys.push_back(k * 16), keys.push_back(k * 32), keys.push_back(k);
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        std::mt19937_64 rng(seed);
        kit::HandleIndex index;
        std::unordered_map<std::uint64_t, std::size_t> ref;
        if (seed % 2) index.reserve(seed % 7);
        for (int step = 0; step < 400; ++step) {
            const std::uint64_t key = keys[rng() % keys.size()];
            if (rng() % 3 != 0 && ref.size() < (seed % 4 ? 7u : 12u)) {
                index[key] = std::size_t(step);
                ref[key] = std::size_t(step);
            } else if (kit::HandleIndex::Entry* e = index.find(key)) {
                index.erase(e);
                ref.erase(key);
            } else {
                ASSERT_EQ(ref.count(key), 0u) << seed << " " << step;
            }
            if (step == 200) {
                index.clear();
                ref.clear();
            }
            ASSERT_EQ(index.size(), ref.size());
            for (std::uint64_t k : keys) {
                const kit::HandleIndex::Entry* e = index.find(k);
                const auto r = ref.find(k);
                ASSERT_EQ(e != nullptr, r != ref.end()) << seed << " " << step << " " << k;
                if (e) {
                    ASSERT_EQ(e->second, r->second) << seed << " " << step << " " << k;
                }
            }
            ASSERT_EQ(index.find(0), nullptr);
        }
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

// The text of an item not found, after whatever came between: another error, a clearing, a seek
// in another drawing, handle 0 and the top handle.
TEST_F(EntityListErrors_, ItemNotFoundTextFollowsTheLastError) {
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    AdDrawing d2 = adNewFile(nullptr, nullptr, 0, 7);
    AdEntityList l = kittest::modelSpace(d);
    AdEntityList l2 = kittest::modelSpace(d2);
    AdEntHdr h;
    AdEnt e;
    AdObjHdr oh;
    AdObj o;
    const AdHandle zero = AdHandle::of(0), top = AdHandle::of(~std::uint64_t(0)), a = AdHandle::of(0xA1);
    struct Case {
        const char* what;
        std::function<void()> steps;
        int code;  // the text asked for is of this error, which is pending unless noted
        const char* text;
        int pending = -1;
    };
    const Case cases[] = {
        {"handle 0", [&] { adSeekEntity(d, l, &zero, &h, &e); }, kit::kErrNotFound, "Item not found. entity 0"},
        {"top handle", [&] { adSeekObject(d, &top, &oh, &o); }, kit::kErrNotFound,
         "Item not found. object FFFFFFFFFFFFFFFF"},
        {"another error after", [&] { adSeekEntity(d, l, &a, &h, &e); kit::setError(kit::kErrBadValue, "x"); },
         kit::kErrBadValue, "Invalid group value. x"},
        {"not found asked after another", [&] { adSeekEntity(d, l, &a, &h, &e); kit::setError(kit::kErrBadValue); },
         kit::kErrNotFound, "Item not found.", kit::kErrBadValue},
        {"a detail before", [&] { kit::setError(kit::kErrNotFound, "y"); adSeekObject(d, &a, &oh, &o); },
         kit::kErrNotFound, "Item not found. object A1"},
        {"a handle before a detail", [&] { adSeekObject(d, &a, &oh, &o); kit::setError(kit::kErrNotFound, "y"); },
         kit::kErrNotFound, "Item not found. y"},
        {"other drawing", [&] { adSeekEntity(d, l, &a, &h, &e); adSeekEntity(d2, l2, &top, &h, &e); },
         kit::kErrNotFound, "Item not found. entity FFFFFFFFFFFFFFFF"},
        {"cleared", [&] { adSeekEntity(d, l, &a, &h, &e); adErrorClear(); }, kit::kErrNone, "No error."},
    };
    for (const Case& c : cases) {
        adErrorClear();
        c.steps();
        EXPECT_EQ(adError(), c.pending < 0 ? c.code : c.pending) << c.what;
        EXPECT_STREQ(adErrorStr(c.code), c.text) << c.what;
    }
    adCloseFile(d2);
    adCloseFile(d);
}

// A kit stopped and started again has no error pending, and its text names nothing of the last one.
TEST_F(EntityListErrors_, NoErrorAfterTheKitStartsAgainNamesNothing) {
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    AdEntHdr h;
    AdEnt e;
    const AdHandle missing = AdHandle::of(0xA1);
    EXPECT_EQ(adSeekEntity(d, kittest::modelSpace(d), &missing, &h, &e), 0);
    adCloseFile(d);
    for (int detail : {0, 1}) {
        if (detail) kit::setError(kit::kErrBadValue, "x");
        adCloseAd2();
        EXPECT_STREQ(adErrorStr(adError()), "No error.") << detail;
        short status = 0;
        ASSERT_NE(adInitAd2(nullptr, 1, &status), 0);
        EXPECT_STREQ(adErrorStr(adError()), "No error.") << detail;
    }
}

}  // namespace
