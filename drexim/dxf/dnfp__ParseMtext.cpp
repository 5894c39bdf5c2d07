// MTEXT: a long text comes in the kit's data stream, a short one in the record.
#include <cmath>
#include <cstring>
#include <numbers>

#include "dxf/dnfp.h"

namespace {
KXX_CODE Text(void* entity, dxf_mtext* e) {
    e->numstr = 0;
    e->text = nullptr;
    const AdBlob blob = dnfp_g.ent->blob[0];
    if (blob == nullptr) {
        if (KXX_CODE rc = dnfp__CopyText(entity, dnfp_g.ent->props.text(1), 0, &e->text); rc != 0)
            return rc;
        e->numstr = 1;
        return 0;
    }
    AdBlobCursor r = adStartBlobRead(blob);
    dnfp__CheckKit();
    if (r == nullptr) {
        dnfp__WarnIncomplete("MTEXT", dnfp_g.enthdr->handle);
        return 0;
    }
    const long size = adBlobSize(r);
    KXX_CODE rc = 0;
    if (size > 0) {
        // One byte more than the stream, so that a text stored without its end is ended.
        rc = mda_Malloc(0, entity, std::size_t(size) + 1, &e->text);
        if (rc == 0) {
            adReadBlobBytesLong(r, e->text, size);
            dnfp__CheckKit();
            e->text[size] = '\0';
            e->numstr = 1;
        }
    }
    adEndBlobRead(r);
    dnfp__CheckKit();
    return rc;
}

KXX_CODE ReadMtext(void* entity) {
    auto* e = static_cast<dxf_mtext*>(entity);
    const AdProps& p = dnfp_g.ent->props;
    dnfp__CopyPoint(p.point(10), e->xyzloc);
    if (p.has(11) || !p.has(50)) {
        dnfp__CopyPoint(p.point(11, {1, 0, 0}), e->textdir);
    } else {
        // Turned by its rotation alone, which files hold in degrees.
        const double turn = p.real(50) * std::numbers::pi / 180.0;
        dnfp__CopyPoint({std::cos(turn), std::sin(turn), 0.0}, e->textdir);
    }
    e->height = p.real(40);
    e->width = p.real(41);
    e->attpnt = static_cast<std::int8_t>(p.integer(71, 1));
    e->flowdir = static_cast<std::int8_t>(p.integer(72, 1));
    e->boxht = p.real(43);
    e->boxwid = p.real(42);
    e->linespacingfactor = p.real(44, 1.0);
    e->linespacingstyle = static_cast<std::int16_t>(p.integer(73, 1));
    const AdHandle style = p.handle(7);
    if (KXX_CODE rc = dnfp__GetPtrFromObjHandle(&style, &e->shapefileobjhandle); rc != 0) return rc;
    dnfp__StyleName(style, e->style);
    return Text(entity, e);
}
}  // namespace

KXX_CODE dnfp__ParseMtext(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_MTEXT_TF, DXF_MTEXT_EXT_TF, ReadMtext, ptr, true);
}
