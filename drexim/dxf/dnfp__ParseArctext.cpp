// ARCALIGNEDTEXT: a text laid along an arc; its style is kept by pointer only.
#include <string>

#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadArctext(void* entity) {
    auto* e = static_cast<dxf_arctext*>(entity);
    const AdProps& p = dnfp_g.ent->props;
    if (KXX_CODE rc = dnfp__CopyText(entity, p.text(1), 1025, &e->text); rc != 0) return rc;
    dxfi__CopyName(e->fontname, sizeof e->fontname, std::string(p.text(2)).c_str());
    dxfi__CopyName(e->bigfontname, sizeof e->bigfontname, std::string(p.text(3)).c_str());
    dnfp__CopyPoint(p.point(10), e->centerpt);
    double* reals[] = {&e->radius,    &e->widthfactor, &e->height,   &e->charspacing,
                       &e->arcoffset, &e->rightoffset, &e->leftoffset};
    for (int i = 0; i < 7; ++i) *reals[i] = p.real(40 + i);
    e->startangle = dnfp__ToDegrees(p.real(50));
    e->endangle = dnfp__ToDegrees(p.real(51));
    std::int16_t* shorts[] = {&e->charorder, &e->direction, &e->alignment, &e->side,
                              &e->bold,      &e->italic,    &e->underline, &e->charset,
                              &e->pitch,     &e->fonttype};
    for (int i = 0; i < 10; ++i) *shorts[i] = static_cast<std::int16_t>(p.integer(70 + i));
    e->color = static_cast<std::int32_t>(p.integer(90));
    e->wizardflag = static_cast<std::int16_t>(p.integer(280));
    const AdHandle style = p.handle(340), arc = p.handle(330);
    if (KXX_CODE rc = dnfp__GetPtrFromObjHandle(&style, &e->textstyleobjhandle); rc != 0) return rc;
    return dnfp__GetPtrFromObjHandle(&arc, &e->arcobjhandle);
}
}  // namespace

KXX_CODE dnfp__ParseArctext(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_ARCTEXT_TF, DXF_ARCTEXT_EXT_TF, ReadArctext, ptr);
}
