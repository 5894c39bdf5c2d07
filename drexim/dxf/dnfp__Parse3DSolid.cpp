#include "dxf/dnfp.h"

namespace {
KXX_CODE Read3DSolid(void* entity) {
    return dnfp__FillModeler(entity, "3DSOLID");
}
}  // namespace

// Always form 0: a thickness says nothing of a modeler body.
KXX_CODE dnfp__Parse3DSolid(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_3DSOLID_TF, 0, Read3DSolid, ptr);
}
