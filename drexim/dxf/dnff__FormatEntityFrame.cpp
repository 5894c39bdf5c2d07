// The frame every per-kind entity writer shares.
#include "dxf/dnff.h"
#include "kxelib/mpm/mpm.h"

// Fills the shared dnff_g.ent and writes it. The first nonzero result stops the chain, yet the
// entity is still unlocked; after runs only once the entity is written, as an insert's attributes
// need.
KXX_CODE dnff__FormatEntityFrame(MDA_PTR ptr, int kind, DNFF_FILL fill, DNFF_FILL after, bool reset) {
    dnff_g.enthdr->enttype = static_cast<std::int16_t>(kind);
    if (reset) {
        adSetEntityDefaults(dnff_g.dwg, dnff_g.enthdr, dnff_g.ent);
        dnfp__CheckKit();
    }
    void* e = nullptr;
    if (KXX_CODE rc = mda_LockEntity(0, ptr, &e); rc != 0) return rc;
    const DXF_HDR& hdr = dxfi__Entity(e)->dxfhdr;
    KXX_CODE rc = 0;
    // An entity inside a block is passed over with result 0 unless blocks are being processed.
    if (!dnff__InBlock(hdr) || dnff__processing_blocks) {
        rc = dnff__FormatSubent(&hdr);
        if (rc == 0) rc = dnff__FormatExtrusions(&hdr);
        if (rc == 0) rc = fill(e);
        if (rc == 0) rc = dnff_FormatEntity(ptr);
        if (rc == 0 && after != nullptr) rc = after(e);
    }
    if (mda_UnlockEntity(0, ptr) != 0)
        return mpm__SetError(0, 6, MPM_ERROR, "dnff__FormatEntityFrame", __LINE__);
    return rc;
}
