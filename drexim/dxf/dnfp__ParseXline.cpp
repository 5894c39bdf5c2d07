/*
 * Reads an xline through dnfp__ParseEntity, with dnfp__FillTwoPoints as the filler.
 */
#include "dxf/dnfp.h"

KXX_CODE dnfp__ParseXline(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_XLINE_TF, DXF_XLINE_EXT_TF, dnfp__FillTwoPoints, ptr);
}
