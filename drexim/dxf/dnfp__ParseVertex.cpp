#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadVertex(void* entity) {
    auto* e = static_cast<dxf_vertex*>(entity);
    const AdProps& p = dnfp_g.ent->props;
    dnfp__CopyPoint(p.point(10), e->xyzloc);
    // Widths and face indices count only where the kit marks them as given.
    e->vdswidth = p.has(40) ? p.real(40) : 0.0;
    e->vdewidth = p.has(41) ? p.real(41) : 0.0;
    e->bulge = p.real(42);
    e->vflag = static_cast<std::uint16_t>(p.integer(70));
    e->tandir = p.real(50);
    if (p.has(71))
        for (int i = 0; i < 4; ++i) e->face_mesh[i] = static_cast<std::int16_t>(p.integer(71 + i));
    return 0;
}
}  // namespace

KXX_CODE dnfp__ParseVertex(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_VERTEX_TF, DXF_VERTEX_EXT_TF, ReadVertex, ptr);
}
