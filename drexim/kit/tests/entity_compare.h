// Entity records compared field by field, reals bit for bit and blobs by their bytes: what the
// packed-list tests hold an entity read back against.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kit/drawing.h"

namespace entity_compare {

// Unlike ==, this tells -0.0 from 0.0 and lets a NaN match a NaN of the same bits, so a lost sign
// or payload shows.
inline bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
inline bool samePoint(const AdPoint& a, const AdPoint& b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}
// A null blob and one of no bytes both give an empty vector, so the comparison can't tell them
// apart.
inline std::vector<unsigned char> bytesOf(AdBlob b) {
    return b ? b->bytes : std::vector<unsigned char>{};
}

// Header a goes with entity e, and b with f.
inline void ExpectSame(const AdEntHdr& a, const AdEnt& e, const AdEntHdr& b, const AdEnt& f) {
    EXPECT_EQ(a.enttype, b.enttype);
    EXPECT_EQ(a.handle, b.handle);
    EXPECT_EQ(a.owner, b.owner);
    EXPECT_EQ(a.layer, b.layer);
    EXPECT_EQ(a.ltype, b.ltype);
    EXPECT_EQ(a.xdict, b.xdict);
    EXPECT_EQ(a.color, b.color);
    EXPECT_TRUE(sameBits(a.thickness, b.thickness));
    EXPECT_TRUE(sameBits(a.ltscale, b.ltscale));
    EXPECT_EQ(a.lineweight, b.lineweight);
    EXPECT_TRUE(samePoint(a.extrusion, b.extrusion));
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(bytesOf(a.xdata), bytesOf(b.xdata));
    EXPECT_EQ(bytesOf(a.reactors), bytesOf(b.reactors));
    EXPECT_EQ(a.numreactors, b.numreactors);
    EXPECT_EQ(e.kitflags, f.kitflags);
    EXPECT_EQ(e.count, f.count);
    for (std::size_t i = 0; i < e.blob.size(); ++i) EXPECT_EQ(bytesOf(e.blob[i]), bytesOf(f.blob[i]));
    // Fatal, as the loop below indexes both lists by the first one's size; it leaves only this
    // function, and the calling test runs on.
    ASSERT_EQ(e.props.items.size(), f.props.items.size());
    for (std::size_t i = 0; i < e.props.items.size(); ++i) {
        const AdProp &p = e.props.items[i], &q = f.props.items[i];
        SCOPED_TRACE(p.code);
        EXPECT_EQ(p.code, q.code);
        EXPECT_EQ(p.type, q.type);
        EXPECT_EQ(p.dims, q.dims);
        // All three coordinates count whatever dims says: with dims 2, a differing z still fails.
        EXPECT_TRUE(samePoint(p.p, q.p));
        EXPECT_EQ(p.i, q.i);
        EXPECT_EQ(p.s, q.s);
    }
}

}  // namespace entity_compare
