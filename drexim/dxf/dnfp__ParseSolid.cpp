#include "dxf/dnfp.h"

KXX_CODE dnfp__ParseSolid(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_SOLID_TF, DXF_SOLID_EXT_TF, dnfp__FillCorners, ptr);
}
