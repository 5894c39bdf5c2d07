// INSERT: the block it places found by entity handle, or by name when that handle names no
// block; its attribute instances are not written here.
#include "dxf/dnff.h"

namespace {
KXX_CODE Fill(const void* entity) {
    auto* e = const_cast<dxf_insert*>(static_cast<const dxf_insert*>(entity));
    AdProps& p = dnff_g.ent->props;
    // The attribute instances are not written here, so none is announced: a set flag with no
    // attributes and no sequence end after the insert makes a file readers take apart wrongly.
    p.setInt(66, 0);
    if (!mda_IsValidDbptr(e->block)) {
        MDA_PTR block = 0;
        if (KXX_CODE rc = dxfi_FindBlockByName(e->name, &block); rc != 0) return rc;
        e->block = block;
    }
    AdHandle h;
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(e->block, &h); rc != 0) return rc;
    p.setHandle(2, h);
    p.setPoint(10, dnfp__Point(e->xyzloc));
    p.setReal(41, e->xscale);
    p.setReal(42, e->yscale);
    p.setReal(43, e->zscale);
    p.setReal(50, dnff__ToRadians(e->rang));
    p.setInt(70, static_cast<std::int16_t>(e->ccount));
    p.setInt(71, static_cast<std::int16_t>(e->rcount));
    p.setReal(44, e->cspace);
    p.setReal(45, e->rspace);
    return 0;
}
}  // namespace

KXX_CODE dnff__FormatInsert(MDA_PTR ptr) {
    std::uint32_t marker = 0;
    if (KXX_CODE rc = mda_ReadAppData(dnff_g.written, ptr, &marker); rc != 0) return rc;
    if (marker == 1) return 0;
    return dnff__FormatEntityFrame(ptr, kEntInsert, Fill);
}
