#include "dxf/dnfp.h"

KXX_CODE dnfp__ParseRay(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_RAY_TF, DXF_RAY_EXT_TF, dnfp__FillTwoPoints, ptr);
}
