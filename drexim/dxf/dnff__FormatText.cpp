/*
 * Writes a text: location, height, contents, angles in radians, x scale, style, flags and
 * alignment.
 */
#include "dxf/dnff.h"

namespace {
KXX_CODE FillText(const void* entity) {
    auto* e = const_cast<dxf_text*>(static_cast<const dxf_text*>(entity));
    AdProps& p = dnff_g.ent->props;
    p.setPoint(10, dnfp__Point(e->xyzloc));
    p.setReal(40, e->height);
    p.setText(1, dnff__TextString(e->text, 1023));
    p.setReal(50, dnff__ToRadians(e->rang));
    p.setReal(41, e->xscale);
    p.setReal(51, dnff__ToRadians(e->oang));
    AdHandle style;
    // The style is looked up from both the stored handle and the style name; a failure ends the
    // fill before the justification codes are set.
    if (KXX_CODE rc = dnff__TextStyleHandle(&e->shapefileobjhandle, e->tstyle, true, &style); rc != 0)
        return rc;
    p.setHandle(7, style);
    p.setInt(71, static_cast<std::int8_t>(e->tflag));
    p.setInt(72, static_cast<std::int8_t>(e->hjust));
    p.setInt(73, static_cast<std::int8_t>(e->vjust));
    // The alignment point is written flat, with z always 0.
    p.setPoint(11, {e->xyzaln[0], e->xyzaln[1], 0.0});
    return 0;
}
}  // namespace

KXX_CODE dnff__FormatText(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntText, FillText);
}
