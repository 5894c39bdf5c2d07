// LWPOLYLINE: the flag word says which vertex data its stream holds. Files of releases that do
// not know the kind get it from the kit as a POLYLINE.
#include "dxf/dnff.h"

namespace {
KXX_CODE FillLWPolyline(const void* entity) {
    const auto* e = static_cast<const dxf_lwpolyline*>(entity);
    AdEnt& k = *dnff_g.ent;
    AdProps& p = k.props;
    long flags = static_cast<std::uint16_t>(e->pflag);
    if (e->cwidth > 0.0) {
        p.setReal(43, e->cwidth);
        flags |= kLwplConstWidth;
    } else {
        p.setReal(43, 0.0);
    }
    p.setReal(38, e->elev);
    const long n = e->npoints > 0 && e->points != nullptr ? e->npoints : 0;
    p.setInt(90, n);
    for (long i = 0; i < n; ++i) {
        if (e->bulge != nullptr && e->bulge[i] != 0.0) flags |= kLwplBulges;
        if (e->widths != nullptr && (e->widths[i][0] != 0.0 || e->widths[i][1] != 0.0))
            flags |= kLwplWidths;
    }
    AdBlob blob = adCreateBlobEx(4096);
    AdBlobCursor w = adStartBlobWrite(blob);
    for (long i = 0; i < n; ++i) {
        adWriteBlob2Double(w, e->points[i]);
        dnfp__CheckKit();
        if (flags & kLwplBulges) {
            const double bulge = e->bulge != nullptr ? e->bulge[i] : 0.0;
            adWriteBlobDouble(w, &bulge);
            dnfp__CheckKit();
        }
        if (flags & kLwplWidths) {
            const double none[2] = {0.0, 0.0};
            adWriteBlob2Double(w, e->widths != nullptr ? e->widths[i] : none);
            dnfp__CheckKit();
        }
    }
    if ((e->pflag & 1) && n > 0) flags |= kLwplClosed;
    adEndBlobWrite(w);
    k.blob[0] = blob;
    k.count = n;
    k.kitflags = flags;
    return 0;
}
}  // namespace

KXX_CODE dnff__FormatLWPolyline(MDA_PTR ptr) {
    // The drawing's kind number, once had, stays that kind's for the rest of the write: it is
    // asked for once, not for every polyline.
    if (dnff_g.lwpline_kind == 0) dnff_g.lwpline_kind = adLwplineEnttype(dnff_g.dwg);
    const int kind = dnff_g.lwpline_kind;
    return dnff__FormatEntityFrame(ptr, kind, FillLWPolyline);
}
