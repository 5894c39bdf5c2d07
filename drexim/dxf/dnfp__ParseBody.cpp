#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadBody(void* entity) {
    return dnfp__FillModeler(entity, "BODY");
}
}  // namespace

// Always form 0: a thickness says nothing of a modeler body.
KXX_CODE dnfp__ParseBody(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_BODY_TF, 0, ReadBody, ptr);
}
