/*
 * Writes arc-aligned text through the shared entity frame, with its text style and arc given as
 * handles.
 */
#include "dxf/dnff.h"

namespace {
KXX_CODE FillArctext(const void* entity) {
    auto* e = const_cast<dxf_arctext*>(static_cast<const dxf_arctext*>(entity));
    AdProps& p = dnff_g.ent->props;
    p.setText(1, dnff__TextString(e->text, 1023));
    p.setText(2, e->fontname);
    p.setText(3, e->bigfontname);
    p.setPoint(10, dnfp__Point(e->centerpt));
    const double reals[] = {e->radius,    e->widthfactor, e->height,    e->charspacing,
                            e->arcoffset, e->rightoffset, e->leftoffset};
    // The place in the array decides the property number: radius is 40, height 42, leftoffset 46.
    // Reordering the array would put values under the wrong numbers.
    for (int i = 0; i < 7; ++i) p.setReal(40 + i, reals[i]);
    p.setReal(50, dnff__ToRadians(e->startangle));
    p.setReal(51, dnff__ToRadians(e->endangle));
    const std::int16_t shorts[] = {e->charorder, e->direction, e->alignment, e->side,  e->bold,
                                   e->italic,    e->underline, e->charset,   e->pitch, e->fonttype};
    // Same rule from 70: charorder is 70, bold 74, fonttype 79.
    for (int i = 0; i < 10; ++i) p.setInt(70 + i, shorts[i]);
    p.setInt(90, e->color);
    p.setInt(280, e->wizardflag);
    AdHandle style, arc;
    if (KXX_CODE rc = dnff__ArcRtextStyle(&e->textstyleobjhandle, &style); rc != 0) return rc;
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(e->arcobjhandle, &arc); rc != 0) return rc;
    p.setHandle(340, style);
    p.setHandle(330, arc);
    return 0;
}
}  // namespace

KXX_CODE dnff__FormatArctext(MDA_PTR ptr) {
    // The type number is asked of the drawing, not taken from a constant as for an arc, so it must
    // be fetched before the frame is started.
    const int kind = adArcAlignedTextEnttype(dnff_g.dwg);
    dnfp__CheckKit();
    return dnff__FormatEntityFrame(ptr, kind, FillArctext);
}
