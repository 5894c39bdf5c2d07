// ATTRIB, written after its insert. The kit records are not reset to the kind's defaults: every
// field of an attribute is written over what the insert or the attribute before left there.
#include "dxf/dnff.h"

namespace {
KXX_CODE FillAttributeInstance(const void* entity) {
    auto* e = const_cast<dxf_attribute_instance*>(static_cast<const dxf_attribute_instance*>(entity));
    AdProps& p = dnff_g.ent->props;
    // Nothing of the insert's own is kept: its fields are no attribute's.
    p.clear();
    for (AdBlob& b : dnff_g.ent->blob) b = nullptr;
    p.setPoint(10, dnfp__Point(e->txtstr));
    p.setInt(70, static_cast<std::int8_t>(e->aflag));
    p.setInt(73, static_cast<std::int16_t>(e->flen));
    p.setText(2, dnff__TextString(e->tag, std::string_view::npos));
    p.setText(1, dnff__TextString(e->text, std::string_view::npos));
    AdHandle style;
    if (KXX_CODE rc = dnff__TextStyleHandle(&e->shapefileobjhandle, e->tstyle, false, &style); rc != 0)
        return rc;
    p.setHandle(7, style);
    p.setReal(40, e->height);
    p.setReal(50, dnff__ToRadians(e->rang));
    p.setReal(41, e->xscale);
    p.setReal(51, dnff__ToRadians(e->oang));
    p.setInt(71, static_cast<std::int8_t>(e->tflag));
    p.setInt(72, static_cast<std::int8_t>(e->hjust));
    p.setInt(74, static_cast<std::int8_t>(e->vjust));
    p.setPoint(11, {e->xyzaln[0], e->xyzaln[1], 0.0});
    return 0;
}
}  // namespace

KXX_CODE dnff__FormatAttributeInstance(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntAttrib, FillAttributeInstance, nullptr, false);
}
