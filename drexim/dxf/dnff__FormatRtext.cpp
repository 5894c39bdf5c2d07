/*
 * Writes an RTEXT entity: location, angle in radians, height, type flag, contents and style
 * handle.
 */
#include "dxf/dnff.h"

namespace {
KXX_CODE FillRtext(const void* entity) {
    auto* e = const_cast<dxf_rtext*>(static_cast<const dxf_rtext*>(entity));
    AdProps& p = dnff_g.ent->props;
    p.setPoint(10, dnfp__Point(e->xyzloc));
    p.setReal(50, dnff__ToRadians(e->rotang));
    p.setReal(40, e->height);
    p.setInt(70, e->typeflag);
    p.setText(1, dnff__TextString(e->contents, 1023));
    AdHandle style;
    if (KXX_CODE rc = dnff__ArcRtextStyle(&e->textstyleobjhandle, &style); rc != 0) return rc;
    p.setHandle(340, style);
    return 0;
}
}  // namespace

KXX_CODE dnff__FormatRtext(MDA_PTR ptr) {
    // This kind has no fixed number like kEntLine; the drawing is asked for it before the frame
    // can start.
    const int kind = adRtextEnttype(dnff_g.dwg);
    dnfp__CheckKit();
    return dnff__FormatEntityFrame(ptr, kind, FillRtext);
}
