// An entity packed where its list already has room is written in one pass; the first of a list,
// and one that may not fit the room left, is measured first. Both ways must take and refuse the
// same entities and give back the same ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "entity_compare.h"
#include "kit/drawing.h"

namespace {

using entity_compare::ExpectSame;

struct Case {
    const char* name;
    std::function<void(AdEntHdr&, AdEnt&)> make;
};

AdEntHdr Line(AdEnt& e, std::uint64_t handle) {
    AdEntHdr h;
    h.enttype = kEntLine;
    h.handle = AdHandle::of(handle);
    h.owner = AdHandle::of(0x1F);
    h.layer = AdHandle::of(0x10);
    e.props.setPoint(10, {1, 2, 0});
    e.props.setPoint(11, {3, 4, 5});
    return h;
}

AdProp& Add(AdEnt& e, int code, AdProp::Type type) { return e.props.add(code, type); }

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"a plain line", [](AdEntHdr&, AdEnt&) {}},
        {"every header field set",
         [](AdEntHdr& h, AdEnt&) {
             h.owner = AdHandle::of(0x7777);
             h.xdict = AdHandle::of(0xFFFFFFFFFFFFFFFFu);
             h.ltype = AdHandle::of(0x0123456789ABCDEFu);
             h.thickness = -0.0;
             h.ltscale = 2.5;
             h.lineweight = 25;
             h.extrusion = {0, 0, -1};
             h.color = 3;
             h.flags = kEntPaperSpace | kEntInvisible;
         }},
        {"no handle", [](AdEntHdr& h, AdEnt&) { h.handle = AdHandle{}; }},
        {"short streams",
         [](AdEntHdr&, AdEnt& e) {
             e.kitflags = 5;
             e.count = -7;
         }},
        {"long streams",
         [](AdEntHdr&, AdEnt& e) {
             e.kitflags = std::numeric_limits<long>::min();
             e.count = 1L << 40;
         }},
        {"values at the edges of their short forms",
         [](AdEntHdr&, AdEnt& e) {
             Add(e, 70, AdProp::Int).i = std::numeric_limits<std::int32_t>::min();
             Add(e, 71, AdProp::Int).i = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
             Add(e, 340, AdProp::Handle).i = -1;
             Add(e, 1, AdProp::Text).s = std::string(255, 'a');
             Add(e, 3, AdProp::Text).s = std::string(256, 'b');
             Add(e, 310, AdProp::Bytes).s = std::string("\0\1\2", 3);
             Add(e, 40, AdProp::Real).p.x = std::numeric_limits<double>::denorm_min();
             Add(e, 12, AdProp::Point).p = {1, 2, -0.0};
         }},
        {"points of odd dimensions",
         [](AdEntHdr&, AdEnt& e) {
             Add(e, 13, AdProp::Point).dims = 2;
             Add(e, 14, AdProp::Point).dims = 0;
             Add(e, 15, AdProp::Point).dims = 200;
         }},
        {"a text longer than the room left in the chunk",
         [](AdEntHdr&, AdEnt& e) { Add(e, 1, AdProp::Text).s = std::string(5000, 't'); }},
        {"a text past the room left after the first properties",
         [](AdEntHdr&, AdEnt& e) {
             for (int k = 0; k < 12; ++k) Add(e, 40 + k % 8, AdProp::Real).p.x = k;
             Add(e, 1, AdProp::Text).s = std::string(330, 'u');
         }},
        {"the largest entity that packs",
         [](AdEntHdr&, AdEnt& e) {
             e.props.items.clear();
             // Kind, mask, flags, lengths, handles of 2 and 1 bytes and the count, then the
             // text's code, form and length.
             Add(e, 1, AdProp::Text).s = std::string((std::size_t(1) << 18) - 18, 'x');
         }},
        {"one byte more than the largest that packs",
         [](AdEntHdr&, AdEnt& e) {
             e.props.items.clear();
             Add(e, 1, AdProp::Text).s = std::string((std::size_t(1) << 18) - 18 + 1, 'x');
         }},
        {"a real holding a text", [](AdEntHdr&, AdEnt& e) { Add(e, 40, AdProp::Real).s = "kept"; }},
        {"a real holding a y", [](AdEntHdr&, AdEnt& e) { Add(e, 40, AdProp::Real).p.y = 1; }},
        {"a point holding an integer", [](AdEntHdr&, AdEnt& e) { Add(e, 10, AdProp::Point).i = 1; }},
        {"an integer holding a point", [](AdEntHdr&, AdEnt& e) { Add(e, 70, AdProp::Int).p.z = 1; }},
        {"a text holding an integer", [](AdEntHdr&, AdEnt& e) { Add(e, 1, AdProp::Text).i = 2; }},
        {"a property of no known type",
         [](AdEntHdr&, AdEnt& e) { Add(e, 1, AdProp::Text).type = static_cast<AdProp::Type>(6); }},
        {"a late property that does not pack after a long text",
         [](AdEntHdr&, AdEnt& e) {
             Add(e, 1, AdProp::Text).s = std::string(300, 'v');
             Add(e, 40, AdProp::Real).s = "kept";
         }},
        {"reactors", [](AdEntHdr& h, AdEnt&) { h.numreactors = 1; }},
        {"a BLOCK", [](AdEntHdr& h, AdEnt&) { h.enttype = kEntBlock; }},
        {"a VIEWPORT", [](AdEntHdr& h, AdEnt&) { h.enttype = kEntViewport; }},
        {"a kind of no number", [](AdEntHdr& h, AdEnt&) { h.enttype = 0; }},
        {"more properties than a count holds",
         [](AdEntHdr&, AdEnt& e) { e.props.items.resize(0x10000); }},
        {"an ENDBLK", [](AdEntHdr& h, AdEnt&) { h.enttype = kEntEndblk; }},
    };
    return cases;
}

// Packs the case's entity into a list that holds `before` lines first, and reads it back.
struct Packed {
    bool taken = false;
    AdEntHdr hdr;
    AdEnt ent;
};
Packed PackAfter(int before, const AdEntHdr& h, const AdEnt& e) {
    kit::EntityList list;
    list.block = AdHandle::of(0x1F);
    for (int k = 0; k < before; ++k) {
        AdEnt le;
        const AdEntHdr lh = Line(le, 0x100 + std::uint64_t(k));
        EXPECT_TRUE(list.pack(lh, le));
    }
    Packed out;
    out.taken = list.pack(h, e);
    EXPECT_EQ(list.packedCount(), std::size_t(before) + (out.taken ? 1 : 0));
    if (out.taken) list.entityAt(list.size() - 1, out.hdr, out.ent);
    return out;
}

TEST(PackedOnce, TakesAndGivesBackWhatTheMeasuredPackingDoes) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        AdEnt e;
        AdEntHdr h = Line(e, 0x9000);
        c.make(h, e);
        // The first entity of a list is measured before it is written; the second, and one
        // after a chunk has grown, is written in one pass where the room allows.
        const Packed measured = PackAfter(0, h, e);
        for (int before : {1, 2, 9, 40}) {
            SCOPED_TRACE(before);
            const Packed once = PackAfter(before, h, e);
            ASSERT_EQ(once.taken, measured.taken);
            if (!once.taken) continue;
            ExpectSame(once.hdr, once.ent, h, e);
            ExpectSame(once.hdr, once.ent, measured.hdr, measured.ent);
        }
    }
}

// Which of the cases pack at all: a table that took or refused all alike would pass above.
TEST(PackedOnce, TheCasesPackAsTheirKindsAndValuesAllow) {
    std::vector<std::string> refused;
    for (const Case& c : Cases()) {
        AdEnt e;
        AdEntHdr h = Line(e, 0x9000);
        c.make(h, e);
        if (!PackAfter(1, h, e).taken) refused.emplace_back(c.name);
    }
    const std::vector<std::string> expected = {
        "one byte more than the largest that packs",
        "a real holding a text",
        "a real holding a y",
        "a point holding an integer",
        "an integer holding a point",
        "a text holding an integer",
        "a property of no known type",
        "a late property that does not pack after a long text",
        "reactors",
        "a BLOCK",
        "a VIEWPORT",
        "a kind of no number",
        "more properties than a count holds",
    };
    EXPECT_EQ(refused, expected);
}

// Lines after lines, many chunks' worth: each reads back as it went in, through chunk ends
// where the room left is short.
TEST(PackedOnce, EntitiesAcrossManyChunksComeBackInOrder) {
    kit::EntityList list;
    list.block = AdHandle::of(0x1F);
    std::vector<std::pair<AdEntHdr, AdEnt>> added;
    for (int k = 0; k < 3000; ++k) {
        AdEnt e;
        AdEntHdr h = Line(e, 0x100 + std::uint64_t(k));
        // Texts of many lengths, so that the chunks end at every place in an entity.
        e.props.add(1, AdProp::Text).s = std::string(std::size_t(k * 37 % 700), char('a' + k % 26));
        ASSERT_TRUE(list.pack(h, e));
        added.emplace_back(h, std::move(e));
    }
    ASSERT_EQ(list.packedCount(), added.size());
    for (std::size_t k = 0; k < added.size(); ++k) {
        SCOPED_TRACE(k);
        AdEntHdr h;
        AdEnt e;
        list.entityAt(k, h, e);
        ExpectSame(h, e, added[k].first, added[k].second);
    }
}

// Entities written in one pass where the room left in the first chunk runs out at every place
// within them: the header with every field and stream, a text in either length form, a point
// and a long integer. Each must come back, the entities around it too (the sanitizers see any
// byte written past the chunk).
TEST(PackedOnce, AnEntityMeetingTheChunksEndAtEveryPlaceComesBack) {
    kit::Blob blobs[4];
    for (int k = 0; k < 4; ++k) blobs[k].bytes.assign(std::size_t(k + 1), static_cast<unsigned char>(k));
    const std::vector<Case> cases = {
        {"every header field and stream",
         [&](AdEntHdr& h, AdEnt& e) {
             h.owner = AdHandle::of(0x7777);
             h.xdict = AdHandle::of(0xFFFFFFFFFFFFFFFFu);
             h.handle = AdHandle::of(0xFEDCBA9876543210u);
             h.layer = AdHandle::of(0x8000000000000001u);
             h.ltype = AdHandle::of(0x0123456789ABCDEFu);
             h.thickness = 1;
             h.ltscale = 2.5;
             h.lineweight = 25;
             h.extrusion = {0, 0, -1};
             h.color = 3;
             e.kitflags = std::numeric_limits<long>::min();
             e.count = 1L << 40;
             for (int k = 0; k < 4; ++k) e.blob[std::size_t(k)] = &blobs[k];
             e.props.items.clear();
         }},
        {"a text of a 1-byte length", [](AdEntHdr&, AdEnt& e) { Add(e, 1, AdProp::Text).s = std::string(255, 's'); }},
        {"a text of a 4-byte length", [](AdEntHdr&, AdEnt& e) { Add(e, 1, AdProp::Text).s = std::string(300, 'l'); }},
        {"bytes of a dimension byte",
         [](AdEntHdr&, AdEnt& e) {
             AdProp& p = Add(e, 310, AdProp::Bytes);
             p.s = std::string(260, '\xFF');
             p.dims = 0;
         }},
        // Past the room a header needs: the room checked before each of these may be short.
        {"points with z and a dimension byte",
         [](AdEntHdr&, AdEnt& e) {
             for (int k = 0; k < 8; ++k) {
                 AdProp& p = Add(e, 12, AdProp::Point);
                 p.p = {1, 2, 3};
                 p.dims = 7;
             }
         }},
        {"64-bit integers",
         [](AdEntHdr&, AdEnt& e) {
             for (int k = 0; k < 16; ++k) Add(e, 160, AdProp::Int).i = 1LL << 40;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdEnt e;
        AdEntHdr h = Line(e, 0x9000);
        c.make(h, e);
        // The first chunk holds 512 bytes: a line, then a filler that leaves less room each time.
        for (std::size_t filler = 0; filler < 480; ++filler) {
            SCOPED_TRACE(filler);
            kit::EntityList list;
            list.block = AdHandle::of(0x1F);
            std::vector<std::pair<AdEntHdr, AdEnt>> added(4);
            added[0].first = Line(added[0].second, 0x100);
            added[1].first = Line(added[1].second, 0x101);
            added[1].second.props.add(1, AdProp::Text).s = std::string(filler, 'f');
            added[2] = {h, e};
            added[3].first = Line(added[3].second, 0x102);
            for (const auto& [ah, ae] : added) ASSERT_TRUE(list.pack(ah, ae));
            for (std::size_t k = 0; k < added.size(); ++k) {
                AdEntHdr bh;
                AdEnt be;
                list.entityAt(k, bh, be);
                ExpectSame(bh, be, added[k].first, added[k].second);
            }
        }
    }
}

// The bound on an entity's size holds where the room left would take it: one a byte over is
// refused, nothing of it counted, and the largest is placed in that room.
TEST(PackedOnce, AnEntityOverTheLimitIsRefusedWhereTheRoomWouldHoldIt) {
    kit::EntityList list;
    list.block = AdHandle::of(0x1F);
    std::uint64_t next = 0x100;
    // Lines until a chunk of the largest size is begun: it has room for far more than the limit.
    while (list.packedRoom() < (std::size_t(1) << 21)) {
        AdEnt le;
        ASSERT_TRUE(list.pack(Line(le, next++), le));
    }
    const std::size_t room = list.packedRoom(), count = list.packedCount();
    AdEnt over;
    AdEntHdr oh = Line(over, next);
    over.props.items.clear();
    Add(over, 1, AdProp::Text).s = std::string((std::size_t(1) << 18) - 18 + 1, 'x');
    EXPECT_FALSE(list.pack(oh, over));
    EXPECT_EQ(list.packedCount(), count);
    EXPECT_EQ(list.packedRoom(), room);
    AdEnt largest = over;
    largest.props.items[0].s.pop_back();
    ASSERT_TRUE(list.pack(oh, largest));
    EXPECT_EQ(list.packedRoom(), room);
    AdEnt le;
    const AdEntHdr lh = Line(le, next + 1);
    ASSERT_TRUE(list.pack(lh, le));
    ASSERT_EQ(list.packedCount(), count + 2);
    AdEntHdr bh;
    AdEnt be;
    list.entityAt(count, bh, be);
    ExpectSame(bh, be, oh, largest);
    list.entityAt(count + 1, bh, be);
    ExpectSame(bh, be, lh, le);
}

}  // namespace
