#pragma once
// The radius-point record of the edge fillet (32 bytes of "SKMBDC" hradpts): the radius text, the
// global face number (negative while inactive), the radius, the skin, the point element and the
// position along the face.
#include <cstdint>

#include "host/endian.h"

namespace skinf::engine {

struct RadiusPoint {
    std::int32_t text = 0, face = 0;
    double radius = 0;
    std::int32_t skin = 0, point = 0;
    double position = 0;

    static RadiusPoint from(const unsigned char* rec) {
        RadiusPoint r;
        r.text = static_cast<std::int32_t>(host::load_be32(rec));
        r.face = static_cast<std::int32_t>(host::load_be32(rec + 4));
        r.radius = host::load_be_f64(rec + 8);
        r.skin = static_cast<std::int32_t>(host::load_be32(rec + 16));
        r.point = static_cast<std::int32_t>(host::load_be32(rec + 20));
        r.position = host::load_be_f64(rec + 24);
        return r;
    }
    void to(unsigned char* rec) const {
        host::store_be32(rec, static_cast<std::uint32_t>(text));
        host::store_be32(rec + 4, static_cast<std::uint32_t>(face));
        host::store_be_f64(rec + 8, radius);
        host::store_be32(rec + 16, static_cast<std::uint32_t>(skin));
        host::store_be32(rec + 20, static_cast<std::uint32_t>(point));
        host::store_be_f64(rec + 24, position);
    }
};

// Record index (1-based) of a stack; push gives the new record's index. True on failure, with
// ier 4 for a stack of another record size.
int read_radius_point(int stack, int index, RadiusPoint& out, int* ier);
int push_radius_point(int stack, const RadiusPoint& r, int& index, int* ier);

}  // namespace skinf::engine
