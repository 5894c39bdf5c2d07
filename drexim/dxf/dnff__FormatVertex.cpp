// VERTEX, written after its polyline over what the polyline or the vertex before left in the
// kit records.
#include "dxf/dnff.h"

namespace {
KXX_CODE FillVertex(const void* entity) {
    const auto* e = static_cast<const dxf_vertex*>(entity);
    AdProps& p = dnff_g.ent->props;
    p.setPoint(10, dnfp__Point(e->xyzloc));
    p.setReal(42, e->bulge);
    p.setInt(70, static_cast<std::uint16_t>(e->vflag));
    p.setReal(50, e->tandir);
    // A width of 0 or less is marked absent.
    for (auto [code, width] : {std::pair{40, e->vdswidth}, std::pair{41, e->vdewidth}}) {
        if (width > 0.0)
            p.setReal(code, width);
        else
            p.remove(code);
    }
    // The kit takes as many indices as the face has non-zero ones, from the first position.
    int count = 0;
    for (int i = 0; i < 4; ++i) count += e->face_mesh[i] != 0;
    for (int i = 0; i < 4; ++i) {
        if (i < count)
            p.setInt(71 + i, static_cast<std::int16_t>(e->face_mesh[i]));
        else
            p.remove(71 + i);
    }
    return 0;
}
}  // namespace

KXX_CODE dnff__FormatVertex(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntVertex, FillVertex, nullptr, false);
}
