// Entities added through the kit's routine are held packed: each comes back from a seek and from
// the walk of its list exactly as it was added, header and properties, and the list keeps its
// order when a BLOCK, an ENDBLK or an entity after the ENDBLK comes.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "entity_compare.h"
#include "kit/drawing.h"

namespace {

using entity_compare::ExpectSame;
using entity_compare::samePoint;

AdEntityList ModelSpace(AdDrawing d) {
    AdHandle h;
    adFindBlockheaderByName(d, "*MODEL_SPACE", &h);
    return adEntityList(d, &h);
}

struct Made {
    AdEntHdr hdr;
    AdEnt ent;
};

Made Entity(AdDrawing d, std::int16_t kind) {
    Made m;
    m.hdr.enttype = kind;
    adSetEntityDefaults(d, &m.hdr, &m.ent);
    return m;
}

TEST(PackedEntities, ComeBackAsTheyWereAdded) {
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    ASSERT_NE(d, nullptr);
    AdEntityList ms = ModelSpace(d);
    std::vector<Made> added;
    auto add = [&](Made m) {
        ASSERT_EQ(adAddEntityToList(d, ms, &m.hdr, &m.ent), 1) << adErrorStr(adError());
        added.push_back(m);
    };
    Made line = Entity(d, kEntLine);
    line.ent.props.setPoint(10, {1, 2, 0});
    line.ent.props.setPoint(11, {-0.0, 1e300, 3.5});
    add(line);
    // Every header field away from a new entity's.
    Made odd = line;
    odd.hdr.handle = AdHandle{};
    odd.hdr.owner = AdHandle::of(0x7777);
    odd.hdr.xdict = AdHandle::of(0x1234);
    odd.hdr.thickness = -0.0;
    odd.hdr.ltscale = 2.5;
    odd.hdr.lineweight = 25;
    odd.hdr.extrusion = {0, 0, -1};
    odd.hdr.color = 3;
    odd.hdr.ltype = AdHandle::of(0x16);
    odd.hdr.flags = kEntPaperSpace | kEntInvisible;
    add(odd);
    // Properties of every type, a point of two coordinates and an empty text.
    Made text = Entity(d, kEntText);
    text.ent.props.setText(1, "a text with \"quotes\" and more than a few characters");
    text.ent.props.setText(7, "");
    text.ent.props.setInt(72, -4);
    text.ent.props.setReal(50, std::numeric_limits<double>::denorm_min());
    text.ent.props.setHandle(340, AdHandle::of(0xABCDEF0123u));
    text.ent.props.add(1011, AdProp::Point).p = {4, 5, 0};
    text.ent.props.items.back().dims = 2;
    add(text);
    // A property holding more than its type keeps is held as a record, and comes back too.
    Made extra = Entity(d, kEntPoint);
    AdProp& r = extra.ent.props.add(39, AdProp::Real);
    r.p = {1, 2, 3};
    r.s = "kept";
    add(extra);
    add(line);  // a second one of new handle after the records
    for (const Made& m : added) {
        SCOPED_TRACE(m.hdr.handle.value());
        Made back;
        ASSERT_EQ(adSeekEntity(d, ms, &m.hdr.handle, &back.hdr, &back.ent), 1);
        ExpectSame(m.hdr, m.ent, back.hdr, back.ent);
    }
    adStartEntityGet(ms);
    for (const Made& m : added) {
        SCOPED_TRACE(m.hdr.handle.value());
        Made back;
        ASSERT_EQ(adGetEntity(ms, &back.hdr, &back.ent), 1);
        ExpectSame(m.hdr, m.ent, back.hdr, back.ent);
    }
    Made none;
    EXPECT_EQ(adGetEntity(ms, &none.hdr, &none.ent), 0);
    adCloseFile(d);
}

TEST(PackedEntities, KeepTheirPlaceBetweenBlockAndEndblk) {
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    ASSERT_NE(d, nullptr);
    AdEntityList ms = ModelSpace(d);
    auto add = [&](std::int16_t kind, double x) {
        Made m = Entity(d, kind);
        if (kind == kEntLine) {
            m.ent.props.setPoint(10, {x, 0, 0});
            m.ent.props.setPoint(11, {x, 1, 0});
        }
        EXPECT_EQ(adAddEntityToList(d, ms, &m.hdr, &m.ent), 1) << adErrorStr(adError());
        return m.hdr.handle;
    };
    const AdHandle a = add(kEntLine, 1), b = add(kEntLine, 2), end = add(kEntEndblk, 0);
    // Found while still packed, and a handle held refused.
    Made seen;
    ASSERT_EQ(adSeekEntity(d, ms, &b, &seen.hdr, &seen.ent), 1);
    EXPECT_TRUE(samePoint(seen.ent.props.point(10), {2, 0, 0}));
    Made again = seen;
    EXPECT_EQ(adAddEntityToList(d, ms, &again.hdr, &again.ent), 0);
    adErrorClear();
    const AdHandle c = add(kEntLine, 3), begin = add(kEntBlock, 0);
    const AdHandle order[] = {begin, a, b, c, end};
    adStartEntityGet(ms);
    for (const AdHandle& h : order) {
        Made m;
        ASSERT_EQ(adGetEntity(ms, &m.hdr, &m.ent), 1);
        EXPECT_EQ(m.hdr.handle, h);
    }
    for (const AdHandle& h : order) EXPECT_EQ(adSeekEntity(d, ms, &h, nullptr, nullptr), 1);
    adCloseFile(d);
}

}  // namespace

// Values are packed in the fewest bytes that hold them: each at either side of where a shorter
// form ends comes back bit for bit, as do handles of every length and data streams in any place.
TEST(PackedEntities, ValuesAtTheEdgesOfTheirShortFormsComeBackExactly) {
    constexpr std::int64_t i32max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t i32min = std::numeric_limits<std::int32_t>::min();
    std::vector<AdProp> cases;
    auto prop = [&](std::int16_t code, AdProp::Type type, std::uint8_t dims = 3) -> AdProp& {
        AdProp& p = cases.emplace_back();
        p.code = code;
        p.type = type;
        p.dims = dims;
        return p;
    };
    for (double z : {0.0, -0.0, std::numeric_limits<double>::denorm_min(), 1.0})
        prop(10, AdProp::Point).p = {1.5, -2.25, z};
    for (std::uint8_t dims : {0, 1, 2, 3, 4, 255}) prop(11, AdProp::Point, dims).p = {1, 2, 0};
    for (std::int64_t v : {std::int64_t(0), i32max, i32max + 1, i32min, i32min - 1,
                           std::numeric_limits<std::int64_t>::min(),
                           std::numeric_limits<std::int64_t>::max()}) {
        prop(90, AdProp::Int).i = v;
        prop(340, AdProp::Handle).i = v;
    }
    for (std::size_t n : {0, 1, 255, 256, 70000}) {
        prop(1, AdProp::Text).s = std::string(n, 'x');
        prop(310, AdProp::Bytes).s = std::string(n, '\0');
    }
    prop(40, AdProp::Real).p.x = -0.0;
    prop(40, AdProp::Real, 0).p.x = std::numeric_limits<double>::quiet_NaN();

    const kit::Drawing owner;
    kit::EntityList list;
    list.block = AdHandle::of(0x1F);
    std::vector<kit::EntItem> packed;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        kit::EntItem it;
        it.hdr.enttype = kEntLine;
        it.hdr.owner = list.block;
        // Handles from one byte to eight, a null and a long layer, a line type of each length.
        const int bytes = int(k % 8) + 1;
        it.hdr.handle = AdHandle::of((std::uint64_t(0x80) << (8 * (bytes - 1))) + k);
        it.hdr.layer = k % 3 == 0 ? AdHandle{} : AdHandle::of(0xFEDCBA9876543210u >> (8 * (k % 8)));
        it.hdr.ltype = AdHandle::of(std::uint64_t(1) << (k % 64));
        it.ent.props.items.push_back(cases[k]);
        it.ent.props.items.push_back(cases[cases.size() - 1 - k]);
        // Data streams in every set of the four places, flags and counts either side of 32 bits.
        for (std::size_t i = 0; i < it.ent.blob.size(); ++i)
            if (k & (std::size_t(1) << i)) it.ent.blob[i] = kit::newBlob(&owner);
        const std::int64_t wide[] = {0, 1, i32max, i32max + 1, i32min, i32min - 1};
        it.ent.kitflags = long(wide[k % std::size(wide)]);
        it.ent.count = long(wide[(k / 2) % std::size(wide)]);
        ASSERT_TRUE(list.pack(it.hdr, it.ent)) << k;
        packed.push_back(std::move(it));
    }
    for (std::size_t k = 0; k < packed.size(); ++k) {
        SCOPED_TRACE(k);
        kit::EntItem back;
        list.unpacked(k, back);
        ExpectSame(packed[k].hdr, packed[k].ent, back.hdr, back.ent);
        EXPECT_EQ(back.ent.blob, packed[k].ent.blob);  // the streams themselves, not copies
        EXPECT_EQ(list.handleAt(k), packed[k].hdr.handle.value());
    }
    kit::freeBlobsOf(&owner);
}

// Handles in any order, repeated or null, in the ordered run the list searches and after it:
// each is found at its last place, before and after a longer replacement moves its bytes, a
// BLOCK comes in front and the list is unpacked; a handle it does not hold is not found.
TEST(PackedEntities, HandlesInAnyOrderAreFoundAtTheirLastPlace) {
    const std::vector<std::vector<std::uint64_t>> orders = {
        {1, 2, 3, 4},
        {4, 3, 2, 1},
        {5, 5, 5},
        {1, 2, 3, 0x20, 2, 3, 0x20},
        {0, 1, 2, 0, 3, 1},
        {0, 0, 0},
        {3, 7, 9, 7, 3, 9, 1},
        {0x10, 0x11, 0x12, 0x0F, 0x13, 0x11},
        {2, 1, 2},
    };
    constexpr std::uint64_t kBlock = 0x2E;  // above every handle of the orders
    for (const auto& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        kit::EntityList list;
        list.block = AdHandle::of(0x2F);
        auto line = [&](std::uint64_t h, bool longer) {
            kit::EntItem it;
            it.hdr.enttype = kEntLine;
            it.hdr.owner = list.block;
            it.hdr.handle = AdHandle::of(h);
            it.ent.props.setPoint(10, {1, 2, 0});
            if (longer) it.ent.props.setPoint(11, {1, 2, 3});
            return it;
        };
        auto expectFound = [&](std::size_t first, const char* when) {
            for (std::uint64_t h = 0; h < kBlock; ++h) {
                std::optional<std::size_t> last;
                for (std::size_t i = 0; i < order.size(); ++i)
                    if (h != 0 && order[i] == h) last = first + i;
                EXPECT_EQ(list.locate(AdHandle::of(h)), last) << when << ", handle " << h;
            }
        };
        for (std::uint64_t h : order) {
            const kit::EntItem it = line(h, false);
            ASSERT_TRUE(list.pack(it.hdr, it.ent));
        }
        expectFound(0, "packed");
        for (std::size_t i = 0; i < order.size(); ++i) list.replace(i, line(order[i], true));
        expectFound(0, "replaced");
        kit::EntItem block;
        block.hdr.enttype = kEntBlock;
        block.hdr.handle = AdHandle::of(kBlock);
        block.hdr.owner = list.block;
        list.add(std::move(block));
        ASSERT_EQ(list.packedCount(), order.size());
        expectFound(1, "a BLOCK in front");
        list.unpack();
        expectFound(1, "unpacked");
    }
}
