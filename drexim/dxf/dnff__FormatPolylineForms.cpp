// POLYLINE of any of the ten kinds, its vertices after it and a sequence end.
#include "dxf/dnff.h"

namespace {

struct Flags {
    int flags;
    int type;
};

Flags ByKind(int kind, int degree) {
    const int bspline = degree == 2 ? 5 : 6;
    switch (kind) {
        case 325:
            return {8, 0};
        case 326:
            return {2, 0};
        case 327:
            return {4, bspline};
        case 328:
            return {8, bspline};
        case 329:
            return {8, 8};
        case 330:
            return {16, 0};
        case 331:
            return {64, 0};
        case 332:
            return {16, bspline};
        case 333:
            return {16, 8};
        default:
            return {0, 0};
    }
}

KXX_CODE FillPolylineForms(const void* entity) {
    const auto* e = static_cast<const dxf_polyline_base1*>(entity);
    AdProps& p = dnff_g.ent->props;
    p.setPoint(10, {0.0, 0.0, e->xyzloc[2]});
    p.setReal(40, e->dswidth);
    p.setReal(41, e->dewidth);
    p.setInt(71, static_cast<std::int16_t>(e->mmcnt));
    p.setInt(72, static_cast<std::int16_t>(e->mncnt));
    p.setInt(73, static_cast<std::int16_t>(e->smdens));
    p.setInt(74, static_cast<std::int16_t>(e->sndens));
    Flags f = ByKind(static_cast<int>(dxfi__Header(const_cast<void*>(entity))->TF >> 16), e->degree);
    if (e->closed_flag1) f.flags |= 1;
    if (e->closed_flag2) f.flags |= 32;
    if (e->linetype_cont) f.flags |= 128;
    p.setInt(70, f.flags);
    p.setInt(75, f.type);
    p.setInt(66, 1);
    return 0;
}

// A POLYLINE always announces a sequence, so even one without vertices gets its sequence end:
// without it readers take the next entity for part of the polyline.
KXX_CODE Vertices(const void* entity) {
    const auto* e = static_cast<const dxf_polyline_base1*>(entity);
    // Only vertex entities are written as vertices.
    for (MDA_COUNT i = 0; e->vertex != nullptr && i < e->num_vtx; ++i)
        if (dnff__IsKind(e->vertex[i], 600))
            if (KXX_CODE rc = dnff__FormatVertex(e->vertex[i]); rc != 0) return rc;
    return dnff__FormatSeqend();
}

}  // namespace

KXX_CODE dnff__FormatPolylineForms(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntPolyline, FillPolylineForms, Vertices);
}
