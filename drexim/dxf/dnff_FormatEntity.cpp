// Entity completion: the entity's kit handle and extended data, then the entity added once to
// paper space, model space or the block being written.
#include "dxf/dnff.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dnff_FormatEntity(MDA_PTR ptr) {
    AdEntHdr& k = *dnff_g.enthdr;
    // A handle made for this entity just now is held by no entity of the drawing: nothing to
    // seek for replacement.
    bool fresh = true;
    if (ptr != 0) {
        std::uint32_t marker = 0;
        if (KXX_CODE rc = mda_ReadAppData(dnff_g.written, ptr, &marker); rc != 0) return rc;
        if (marker == 1) return 0;
        if (KXX_CODE rc = dnff__GetObjhandleFromPtr(ptr, &k.handle, &fresh); rc != 0) return rc;
        void* e = nullptr;
        if (KXX_CODE rc = mda_LockEntity(0, ptr, &e); rc != 0) return rc;
        const MDA_TF tf = dxfi__Header(e)->TF;
        // The registered handle of a block belongs to its block header.
        if (tf == DXF_BLOCK_TF) {
            adGenerateObjhandle(dnff_g.dwg, &k.handle);
            dnfp__CheckKit();
            fresh = true;
        }
        KXX_CODE rc = 0;
        if (tf != DXF_VIEW_PORT_TF) rc = dnff__FormatExtEntData(&dxfi__Entity(e)->dxfxed, &k.xdata);
        const KXX_CODE unlock = mda_UnlockEntity(0, ptr);
        if (rc != 0) return rc;
        if (unlock != 0) return unlock;
        dnff__RemoveEntry(DNFF_DRAWABLE, ptr);
        marker = 1;
        if (KXX_CODE rc2 = mda_WriteAppData(dnff_g.written, ptr, &marker); rc2 != 0) return rc2;
    } else {
        adGenerateObjhandle(dnff_g.dwg, &k.handle);
        dnfp__CheckKit();
    }
    AdEntityList list = (k.flags & kEntPaperSpace) ? dnff_g.pslist : dnff_g.list;
    if (!fresh && adSeekEntity(dnff_g.dwg, list, &k.handle, dnff_g.seekhdr, dnff_g.seekent)) {
        adReplaceEntity(dnff_g.dwg, list, &k.handle, &k, dnff_g.ent);
        dnfp__CheckKit();
        return 0;
    }
    adErrorClear();
    if (adAddEntityToList(dnff_g.dwg, list, &k, dnff_g.ent) == 0) {
        dnfp__CheckKit();
        return mpm__IssueError(0, DNFF_ENT_WRITE_ERR, MPM_ERROR, ptr);
    }
    dnfp__CheckKit();
    return 0;
}
