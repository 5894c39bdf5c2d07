#include "dxf/dnfp.h"

KXX_CODE dnfp__Parse3DLine(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_3DLINE_TF, DXF_3DLINE_EXT_TF, dnfp__FillTwoPoints, ptr);
}
