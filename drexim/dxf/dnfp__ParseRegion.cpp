#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadRegion(void* entity) {
    return dnfp__FillModeler(entity, "REGION");
}
}  // namespace

// Always form 0: a thickness says nothing of a modeler body.
KXX_CODE dnfp__ParseRegion(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_REGION_TF, 0, ReadRegion, ptr);
}
