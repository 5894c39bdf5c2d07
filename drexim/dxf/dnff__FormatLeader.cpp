/*
 * Writes a leader: sizes, directions and flags go into the properties, and its vertices go as
 * point triples into the data stream blob[0]. A leader without a usable dimension style handle is
 * changed in the model on the way.
 */
#include "dxf/dnff.h"

namespace {

KXX_CODE FillLeader(const void* entity) {
    const auto* l = static_cast<const dxf_leader*>(entity);
    AdEnt& k = *dnff_g.ent;
    AdProps& p = k.props;
    p.setReal(40, l->height);
    p.setReal(41, l->width);
    p.setPoint(211, dnfp__Point(l->horzdir));
    p.setPoint(212, dnfp__Point(l->offdir));
    p.setPoint(213, dnfp__Point(l->txtoffset));
    p.setInt(71, static_cast<std::uint8_t>(l->arrowhead));
    p.setInt(72, static_cast<std::uint8_t>(l->pathtype));
    p.setInt(74, static_cast<std::uint8_t>(l->hookdir));
    p.setInt(75, static_cast<std::uint8_t>(l->hookline));
    p.setInt(73, static_cast<std::uint16_t>(l->annotation));
    p.setInt(77, static_cast<std::uint16_t>(l->color));
    // A negative count becomes 0, and the same n bounds the loop below, so code 76 always equals
    // the number of points in the stream.
    const MDA_COUNT n = l->numvtx > 0 ? l->numvtx : 0;
    p.setInt(76, n);
    MDA_PTR style = l->dimstyleobjhandle;
    if (style == 0 || !mda_IsValidDbptr(style)) {
        // The style found by its name stays with the leader.
        if (KXX_CODE rc = dxfi_FindDimStyleByName(l->dimstyle, &style); rc != 0) return rc;
        void* w = nullptr;
        // The entity came in as const, so the style is stored through a write lock of its own,
        // released as modified.
        if (KXX_CODE rc = mda_LockEntity(MDA_LOCK_WRITE, l->hdr.db_ptr, &w); rc != 0) return rc;
        static_cast<dxf_leader*>(w)->dimstyleobjhandle = style;
        if (KXX_CODE rc = mda_UnlockEntity(MDA_UNLOCK_MODIFIED, l->hdr.db_ptr); rc != 0) return rc;
    }
    AdHandle h;
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(style, &h); rc != 0) return rc;
    p.setHandle(3, h);
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(l->text, &h); rc != 0) return rc;
    p.setHandle(340, h);
    // The stream is made after the last handle lookup, so an early return above leaves none open.
    k.blob[0] = adCreateBlobEx(4096);
    dnfp__CheckKit();
    AdBlobCursor out = adStartBlobWrite(k.blob[0]);
    dnfp__CheckKit();
    for (MDA_COUNT i = 0; i < n; ++i) {
        adWriteBlob3Double(out, l->vertex[i]);
        dnfp__CheckKit();
    }
    adEndBlobWrite(out);
    dnfp__CheckKit();
    return 0;
}

}  // namespace

KXX_CODE dnff__FormatLeader(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntLeader, FillLeader);
}
