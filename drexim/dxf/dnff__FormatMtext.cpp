// MTEXT: a text of more than 255 characters goes into a kit data stream with its end.
#include <cstring>

#include "dxf/dnff.h"

namespace {
// Puts the text in exactly one place, property 1 or the stream blob[0]. Both are cleared first
// because the entity record is shared by the whole write, and both stay empty for an entity
// without text.
void Text(const dxf_mtext* e) {
    AdEnt& k = *dnff_g.ent;
    k.blob[0] = nullptr;
    k.props.remove(1);
    if (e->numstr < 1 || e->text == nullptr) return;
    const std::size_t n = std::strlen(e->text);
    if (n <= 255) {
        k.props.setText(1, e->text);
        return;
    }
    AdBlob blob = adCreateBlobEx(4096);
    AdBlobCursor w = adStartBlobWrite(blob);
    // The end character is written too: 256 characters make 257 bytes, while 255 still fit the
    // property.
    adWriteBlobBytesLong(w, e->text, static_cast<long>(n + 1));
    dnfp__CheckKit();
    adEndBlobWrite(w);
    k.blob[0] = blob;
}

KXX_CODE FillMtext(const void* entity) {
    // The const is dropped because dnff__TextStyleHandle is handed the address of the entity's own
    // style handle.
    auto* e = const_cast<dxf_mtext*>(static_cast<const dxf_mtext*>(entity));
    AdProps& p = dnff_g.ent->props;
    p.setPoint(10, dnfp__Point(e->xyzloc));
    p.setPoint(11, dnfp__Point(e->textdir));
    p.setReal(40, e->height);
    p.setReal(41, e->width);
    p.setInt(71, static_cast<std::int8_t>(e->attpnt));
    p.setInt(72, static_cast<std::int8_t>(e->flowdir));
    p.setReal(43, e->boxht);
    p.setReal(42, e->boxwid);
    p.setReal(44, e->linespacingfactor);
    p.setInt(73, static_cast<std::int16_t>(e->linespacingstyle));
    AdHandle style;
    if (KXX_CODE rc = dnff__TextStyleHandle(&e->shapefileobjhandle, e->style, true, &style); rc != 0)
        return rc;
    p.setHandle(7, style);
    Text(e);
    return 0;
}
}  // namespace

KXX_CODE dnff__FormatMtext(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntMtext, FillMtext);
}
