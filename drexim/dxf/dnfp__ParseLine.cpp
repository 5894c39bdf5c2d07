#include "dxf/dnfp.h"

KXX_CODE dnfp__ParseLine(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_LINE_TF, DXF_LINE_EXT_TF, dnfp__FillTwoPoints, ptr);
}
