// LWPOLYLINE: its vertices come from the kit's data stream, as the flag word says they lie.
#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadLWPolyline(void* entity) {
    auto* e = static_cast<dxf_lwpolyline*>(entity);
    const AdEnt& k = *dnfp_g.ent;
    const AdProps& p = k.props;
    e->pflag = static_cast<std::int16_t>(k.kitflags);
    e->elev = p.real(38);
    e->cwidth = (e->pflag & kLwplConstWidth) ? p.real(43) : 0.0;
    e->npoints = 0;
    AdBlobCursor r = k.blob[0] != nullptr ? adStartBlobRead(k.blob[0]) : nullptr;
    if (r == nullptr) {
        dnfp__WarnIncomplete("LWPOLYLINE", dnfp_g.enthdr->handle);
        return 0;
    }
    // The count is the kit's; the stream bounds it, so a count beyond the data read no further.
    const long size = adBlobSize(r);
    const long per = 16 + ((e->pflag & kLwplBulges) ? 8 : 0) + ((e->pflag & kLwplWidths) ? 16 : 0);
    long n = static_cast<long>(p.integer(90, k.count));
    if (n < 0) n = 0;
    if (n > size / per) n = size / per;
    KXX_CODE rc = 0;
    if (n > 0) {
        const auto un = static_cast<std::size_t>(n);
        rc = mda_Malloc(0, entity, un * sizeof *e->points, &e->points);
        if (rc == 0) rc = mda_Malloc(0, entity, un * sizeof *e->bulge, &e->bulge);
        if (rc == 0) rc = mda_Malloc(0, entity, un * sizeof *e->widths, &e->widths);
    }
    for (long i = 0; i < n && rc == 0; ++i) {
        adReadBlob2Double(r, e->points[i]);
        dnfp__CheckKit();
        e->bulge[i] = 0.0;
        if (e->pflag & kLwplBulges) {
            adReadBlobDouble(r, &e->bulge[i]);
            dnfp__CheckKit();
        }
        e->widths[i][0] = e->widths[i][1] = e->cwidth;
        if (e->pflag & kLwplWidths) {
            adReadBlob2Double(r, e->widths[i]);
            dnfp__CheckKit();
        }
    }
    if (rc == 0) e->npoints = static_cast<MDA_COUNT>(n);
    adEndBlobRead(r);
    return rc;
}
}  // namespace

// Always the plain kind: the thickness travels in the common data.
KXX_CODE dnfp__ParseLWPolyline(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_LWPOLYLINE_TF, 0, ReadLWPolyline, ptr);
}
