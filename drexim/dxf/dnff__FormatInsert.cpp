// INSERT: the block it places found by entity handle, or by name when that handle names no
// block; its attribute instances follow it, closed by a sequence end.
#include "dxf/dnff.h"

namespace {
// The entries of the attribute list that are attribute instances: only they are written.
MDA_COUNT Attributes(const dxf_insert* e) {
    MDA_COUNT n = 0;
    for (MDA_COUNT i = 0; e->att_inst != nullptr && i < e->num_attr; ++i)
        n += dnff__IsKind(e->att_inst[i], 500);
    return n;
}

KXX_CODE FillInsert(const void* entity) {
    auto* e = const_cast<dxf_insert*>(static_cast<const dxf_insert*>(entity));
    AdProps& p = dnff_g.ent->props;
    // The flag announces exactly the attributes written after the insert: a set flag with no
    // attributes and no sequence end, or attributes after a clear flag, makes a file readers take
    // apart wrongly.
    p.setInt(66, Attributes(e) > 0 ? 1 : 0);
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

KXX_CODE WriteAttributes(const void* entity) {
    const auto* e = static_cast<const dxf_insert*>(entity);
    if (Attributes(e) == 0) return 0;
    for (MDA_COUNT i = 0; i < e->num_attr; ++i)
        if (dnff__IsKind(e->att_inst[i], 500))
            if (KXX_CODE rc = dnff__FormatAttributeInstance(e->att_inst[i]); rc != 0) return rc;
    return dnff__FormatSeqend();
}
}  // namespace

KXX_CODE dnff__FormatInsert(MDA_PTR ptr) {
    std::uint32_t marker = 0;
    if (KXX_CODE rc = mda_ReadAppData(dnff_g.written, ptr, &marker); rc != 0) return rc;
    if (marker == 1) return 0;
    return dnff__FormatEntityFrame(ptr, kEntInsert, FillInsert, WriteAttributes);
}
