/*
 * Writes an attribute definition through the shared entity frame. Blocks call it directly for the
 * definitions they hold.
 */
#include "dxf/dnff.h"

namespace {
KXX_CODE FillAttributeDefinition(const void* entity) {
    auto* e = const_cast<dxf_attribute_definition*>(static_cast<const dxf_attribute_definition*>(entity));
    AdProps& p = dnff_g.ent->props;
    p.setPoint(10, dnfp__Point(e->txtstr));
    p.setText(1, dnff__TextString(e->text, std::string_view::npos));
    p.setText(3, dnff__TextString(e->prompt, std::string_view::npos));
    p.setText(2, dnff__TextString(e->tag, std::string_view::npos));
    // The flags are narrowed to a signed byte, so only the low 8 bits are kept: 0x102 goes in as
    // 2.
    p.setInt(70, static_cast<std::int8_t>(e->aflag));
    p.setInt(73, static_cast<std::int16_t>(e->flen));
    p.setReal(40, e->height);
    p.setReal(50, dnff__ToRadians(e->rang));
    p.setReal(41, e->xscale);
    p.setInt(71, static_cast<std::int8_t>(e->tflag));
    p.setInt(72, static_cast<std::int8_t>(e->hjust));
    p.setInt(74, static_cast<std::int8_t>(e->vjust));
    AdHandle style;
    // The style is looked up from both the entity's pointer field and its style name; a failure
    // ends the filler before any style is set.
    if (KXX_CODE rc = dnff__TextStyleHandle(&e->shapefileobjhandle, e->tstyle, false, &style); rc != 0)
        return rc;
    p.setHandle(7, style);
    p.setReal(51, dnff__ToRadians(e->oang));
    // Only x and y are taken from the alignment point; z is written as 0.
    p.setPoint(11, {e->xyzaln[0], e->xyzaln[1], 0.0});
    return 0;
}
}  // namespace

KXX_CODE dnff__FormatAttributeDefinition(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntAttdef, FillAttributeDefinition);
}
