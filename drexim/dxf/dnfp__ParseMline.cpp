#include <algorithm>

#include "dxf/dnfp.h"

namespace {

KXX_CODE ReadMline(void* entity) {
    auto* m = static_cast<dxf_mline*>(entity);
    const AdEnt& k = *dnfp_g.ent;
    const AdProps& p = k.props;
    const AdHandle style = p.handle(340);
    adBinaryObjhandleToAscii(&style, m->style_name);
    m->scale = p.real(40);
    m->flag = static_cast<std::int16_t>(p.integer(70));
    m->isclosed = static_cast<std::int16_t>(p.integer(71));
    m->numlines = std::max<MDA_COUNT>(static_cast<std::int16_t>(p.integer(73)), 0);
    dnfp__CopyPoint(p.point(10), m->base);
    if (KXX_CODE rc = dnfp__GetPtrFromObjHandle(&style, &m->style); rc != 0) return rc;
    AdBlobCursor in = adStartBlobRead(k.blob[0]);
    dnfp__CheckKit();
    const long long vertices = p.integer(72);
    // A vertex takes its three vectors and a count of parameters and of fills per element.
    const long long size = vertices * (72 + 4LL * m->numlines);
    if (in == nullptr || vertices < 0 || size > adBlobSize(in)) {
        if (in != nullptr) adEndBlobRead(in);
        if (vertices != 0 || in != nullptr) dnfp__WarnIncomplete("MLINE", dnfp_g.enthdr->handle);
        return 0;
    }
    m->numvtx = static_cast<MDA_COUNT>(vertices);
    KXX_CODE rc = dnfp__Array(entity, m->numvtx, m->vertex);
    const auto counted = [&](MDA_COUNT& n, double*& values) {
        short c = 0;
        adReadBlobShort(in, &c);
        dnfp__CheckKit();
        n = std::max<MDA_COUNT>(c, 0);
        if (KXX_CODE r = dnfp__Array(entity, n, values); r != 0) return r;
        for (MDA_COUNT i = 0; i < n; ++i) {
            adReadBlobDouble(in, &values[i]);
            dnfp__CheckKit();
        }
        return KXX_CODE{0};
    };
    for (MDA_COUNT v = 0; rc == 0 && v < m->numvtx; ++v) {
        dxf_mline_vertex& x = m->vertex[v];
        for (double* to : {x.xyzloc, x.direction, x.miter}) {
            adReadBlob3Double(in, to);
            dnfp__CheckKit();
        }
        rc = dnfp__Array(entity, m->numlines, x.lineparms);
        for (MDA_COUNT e = 0; rc == 0 && e < m->numlines; ++e) {
            rc = counted(x.lineparms[e].numparm, x.lineparms[e].parameter);
            if (rc == 0) rc = counted(x.lineparms[e].numarea, x.lineparms[e].areafill);
        }
    }
    adEndBlobRead(in);
    dnfp__CheckKit();
    return rc;
}

}  // namespace

KXX_CODE dnfp__ParseMline(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_MLINE_TF, DXF_MLINE_EXT_TF, ReadMline, ptr);
}
