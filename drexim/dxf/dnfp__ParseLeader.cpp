#include "dxf/dnfp.h"

namespace {

KXX_CODE ReadLeader(void* entity) {
    auto* l = static_cast<dxf_leader*>(entity);
    AdEnt& k = *dnfp_g.ent;
    AdProps& p = k.props;
    // A style the drawing does not hold gives way to the UNNAMED style; the failed look-up is
    // reported by the check after the vertex stream is opened.
    const AdHandle style = dnfp__LeaderStyle(p.handle(3), l->dimstyle, sizeof l->dimstyle);
    p.setHandle(3, style);
    l->height = p.real(40);
    l->width = p.real(41);
    l->arrowhead = static_cast<std::uint8_t>(p.integer(71, 1));  // a file without the flag has one
    l->pathtype = static_cast<std::uint8_t>(p.integer(72));
    l->annotation = static_cast<std::uint16_t>(p.integer(73));
    l->hookdir = static_cast<std::uint8_t>(p.integer(74));
    l->hookline = static_cast<std::uint8_t>(p.integer(75));
    l->color = static_cast<std::uint16_t>(p.integer(77));
    dnfp__CopyPoint(p.point(211), l->horzdir);
    dnfp__CopyPoint(p.point(212), l->offdir);
    dnfp__CopyPoint(p.point(213), l->txtoffset);
    if (KXX_CODE rc = dnfp__GetPtrFromObjHandle(&style, &l->dimstyleobjhandle); rc != 0) return rc;
    const AdHandle text = p.handle(340);
    if (KXX_CODE rc = dnfp__GetPtrFromObjHandle(&text, &l->text); rc != 0) return rc;
    AdBlobCursor in = adStartBlobRead(k.blob[0]);
    dnfp__CheckKit();
    const long long n = p.integer(76);
    if (in == nullptr || n < 0 || n * 24 > adBlobSize(in)) {
        if (in != nullptr) adEndBlobRead(in);
        if (in != nullptr || n != 0) dnfp__WarnIncomplete("LEADER", dnfp_g.enthdr->handle);
        return 0;
    }
    KXX_CODE rc = mda_Malloc(0, entity, sizeof *l->vertex * std::size_t(n), &l->vertex);
    if (rc == 0) l->numvtx = static_cast<MDA_COUNT>(n);
    for (MDA_COUNT i = 0; rc == 0 && i < l->numvtx; ++i) {
        adReadBlob3Double(in, l->vertex[i]);
        dnfp__CheckKit();
    }
    adEndBlobRead(in);
    dnfp__CheckKit();
    return rc;
}

}  // namespace

KXX_CODE dnfp__ParseLeader(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_LEADER_TF, DXF_LEADER_EXT_TF, ReadLeader, ptr);
}
