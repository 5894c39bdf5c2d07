// 3DSOLID, BODY and REGION: the modeler data's lines handed to the kit in order.
#include "dxf/dnff.h"

KXX_CODE dnff__FormatModeler(const void* entity) {
    const auto* s = static_cast<const dxf_3dsolid*>(entity);
    AdEnt& k = *dnff_g.ent;
    k.blob[0] = nullptr;
    if (s->numline <= 0 || s->text == nullptr) return 0;
    k.blob[0] = adCreateBlobEx(4096);
    dnfp__CheckKit();
    AdBlobCursor out = adStartBlobWrite(k.blob[0]);
    dnfp__CheckKit();
    for (MDA_COUNT i = 0; i < s->numline; ++i) {
        adWriteAcisString(out, s->text[i]);
        dnfp__CheckKit();
    }
    adEndBlobWrite(out);
    dnfp__CheckKit();
    return 0;
}
