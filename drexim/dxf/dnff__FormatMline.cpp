/*
 * Writes a multiline: scale, base, flags, counts and style as properties, then the vertices as a
 * stream in blob[0]. For each vertex the stream holds location, direction and miter, then two
 * counted lists per element.
 */
#include "dxf/dnff.h"

namespace {

KXX_CODE FillMline(const void* entity) {
    const auto* m = static_cast<const dxf_mline*>(entity);
    AdEnt& k = *dnff_g.ent;
    AdProps& p = k.props;
    // A missing vertex array counts as no vertices, so code 72 agrees with what the loop writes.
    const MDA_COUNT vertices = m->vertex != nullptr && m->numvtx > 0 ? m->numvtx : 0;
    const MDA_COUNT elements = m->numlines > 0 ? m->numlines : 0;
    p.setReal(40, m->scale);
    p.setPoint(10, dnfp__Point(m->base));
    p.setInt(70, static_cast<std::int16_t>(m->flag));
    p.setInt(71, static_cast<std::int16_t>(m->isclosed));
    p.setInt(73, static_cast<std::int16_t>(elements));
    p.setInt(72, static_cast<std::int16_t>(vertices));
    AdHandle style;
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(m->style, &style); rc != 0) return rc;
    p.setHandle(340, style);
    k.blob[0] = adCreateBlobEx(4096);
    dnfp__CheckKit();
    AdBlobCursor out = adStartBlobWrite(k.blob[0]);
    dnfp__CheckKit();
    // Writes a short count and then that many doubles. The values 0.0 and 1.5 give 2, 0.0, 1.5; a
    // null or empty list gives just 0.
    const auto counted = [&](MDA_COUNT n, const double* values) {
        const short c = static_cast<short>(values != nullptr && n > 0 ? n : 0);
        adWriteBlobShort(out, &c);
        dnfp__CheckKit();
        for (short i = 0; i < c; ++i) {
            adWriteBlobDouble(out, &values[i]);
            dnfp__CheckKit();
        }
    };
    for (MDA_COUNT v = 0; v < vertices; ++v) {
        const dxf_mline_vertex& x = m->vertex[v];
        for (const double* from : {x.xyzloc, x.direction, x.miter}) {
            adWriteBlob3Double(out, from);
            dnfp__CheckKit();
        }
        for (MDA_COUNT e = 0; e < elements; ++e) {
            // A vertex without line parameters still writes two zero counts per element, because
            // the stream must hold as many pairs as code 73 announces.
            const dxf_mline_vertex_lineparms* lp = x.lineparms != nullptr ? &x.lineparms[e] : nullptr;
            counted(lp ? lp->numparm : 0, lp ? lp->parameter : nullptr);
            counted(lp ? lp->numarea : 0, lp ? lp->areafill : nullptr);
        }
    }
    adEndBlobWrite(out);
    dnfp__CheckKit();
    return 0;
}

}  // namespace

KXX_CODE dnff__FormatMline(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntMline, FillMline);
}
