/*
 * Writes a 3D face by giving the shared entity frame a filler for its corners and edge flags.
 */
#include "dxf/dnff.h"

namespace {
KXX_CODE Fill3DFace(const void* entity) {
    dnff__WriteCorners(entity);
    dnff_g.ent->props.setInt(70, static_cast<std::int16_t>(static_cast<const dxf_3dface*>(entity)->iveflg));
    return 0;
}
}  // namespace

KXX_CODE dnff__Format3DFace(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEnt3dFace, Fill3DFace);
}
