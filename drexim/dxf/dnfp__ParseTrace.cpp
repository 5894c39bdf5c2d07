#include "dxf/dnfp.h"

KXX_CODE dnfp__ParseTrace(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_TRACE_TF, DXF_TRACE_EXT_TF, dnfp__FillCorners, ptr);
}
