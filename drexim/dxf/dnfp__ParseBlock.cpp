// One block entity per block header, with the entities of its definition; the model and paper
// spaces are read as blocks only when several paper spaces are asked for.
#include <cctype>
#include <string>

#include "dxf/dnfp.h"
#include "kxelib/mpm/mpm.h"

namespace {

struct Lists {
    OLM_LIST* ents = olm_CreateList(0, sizeof(MDA_PTR), 64, nullptr);
    OLM_LIST* attdefs = olm_CreateList(0, sizeof(MDA_PTR), 16, nullptr);
    ~Lists() {
        if (ents) olm_DeleteList(0, ents);
        if (attdefs) olm_DeleteList(0, attdefs);
    }
};

// An entity read already (through another list) is only marked as belonging to a block.
KXX_CODE MarkInBlock(MDA_PTR ptr) {
    void* e = nullptr;
    if (KXX_CODE rc = mda_LockEntity(MDA_LOCK_WRITE, ptr, &e); rc != 0) return rc;
    dxfi__Entity(e)->dxfhdr.block_flag = 1;
    return mda_UnlockEntity(0, ptr);
}

// Walks the entities of one block definition into the block and the two lists.
KXX_CODE WalkBlock(AdEntityList list, dxf_block* block, Lists& lists) {
    dnfp_g.list = list;
    adStartEntityGet(list);
    dnfp__CheckKit();
    dnfp__ReadAhead = 0;
    while (dnfp__NextEntity(list)) {
        const int kind = dnfp_g.enthdr->enttype;
        if (kind == kEntBlock) {
            dnfp__BlockFlag = 0;
            if (KXX_CODE rc = dnfp__MapSubent(&block->dxfhdr); rc != 0) return rc;
            if (KXX_CODE rc = dnfp__MapExtEntData(&block->dxfxed, block, 0); rc != 0) return rc;
            const AdProps& p = dnfp_g.ent->props;
            dxfi__CopyName(block->bname2, sizeof block->bname2, std::string(p.text(3)).c_str());
            dxfi__CopyName(block->xref, sizeof block->xref, std::string(p.text(1)).c_str());
            dnfp__CopyPoint(p.point(10), block->xyzloc);
            continue;
        }
        dnfp__BlockFlag = 1;
        MDA_PTR ptr = dnfp__ObjHandleBeenCreated(&dnfp_g.enthdr->handle);
        if (ptr != 0 && mda_IsValidDbptr(ptr)) {
            if (KXX_CODE rc = MarkInBlock(ptr); rc != 0) return rc;
        } else if (kind == kEntEndblk) {
            break;
        } else {
            ptr = 0;
            if (KXX_CODE rc = dnfp__GetEntityData(&ptr); rc != 0) return rc;
        }
        if (kind == kEntEndblk) break;
        if (ptr != 0)
            olm_AddObject(0, kind == kEntAttdef ? lists.attdefs : lists.ents, OLM_LAST, &ptr);
    }
    dnfp__ReadAhead = 0;
    return 0;
}

bool IsSpace(const std::string& name) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "*model_space" || lower == "*paper_space";
}

KXX_CODE OneBlock(Lists& lists) {
    const AdTableRec hdr = *dnfp_g.table;
    const bool space = IsSpace(hdr.name);
    if (space && !dnfp__MultiPspaces) return 0;
    void* entity = nullptr;
    if (KXX_CODE rc = mda_MallocEntity2(0, mda__CurModelNum, DXF_BLOCK_TF, &entity); rc != 0)
        return rc;
    auto* block = static_cast<dxf_block*>(entity);
    dxfi__CopyName(block->bname, sizeof block->bname, hdr.name.empty() ? "UNNAMED" : hdr.name.c_str());
    block->bflag = static_cast<std::int8_t>(hdr.flags);
    block->purgedflag = static_cast<char>(hdr.purged);
    block->xrefindex = hdr.xrefindex;
    block->xrefblkisoverlaid = static_cast<char>(hdr.overlaid);
    if (adFileVersionLoaded(dnfp_g.dwg) >= 7)
        dxfi__CopyName(block->description, sizeof block->description, hdr.description.c_str());
    KXX_CODE rc = dnfp__GetPtrFromObjHandle(&hdr.xdict, &block->xdictionary);
    if (rc == 0 && !space) {
        AdEntityList list = adEntityList(dnfp_g.dwg, &hdr.handle);
        dnfp__CheckKit();
        if (list != nullptr) rc = WalkBlock(list, block, lists);
    }
    dnfp__BlockFlag = 0;
    if (rc == 0) rc = mda_CopyFromOList(0, entity, lists.attdefs, &block->num_attr, &block->att_def);
    if (rc == 0) rc = mda_CopyFromOList(0, entity, lists.ents, &block->num_ent, &block->ent_ptr);
    olm_RemoveAll(0, lists.attdefs);
    olm_RemoveAll(0, lists.ents);
    MDA_PTR ptr = 0;
    if (rc == 0) rc = dnfp__CreateEntity(0, &hdr.handle, &hdr.owner, entity, &ptr);
    if (rc != 0 || ptr == 0 || dxfi__Header(entity)->db_ptr != ptr) {
        mda_FreeEntity(0, entity);
        return rc;
    }
    dnfp__DefineBlock(ptr, hdr.name.c_str(), &hdr.handle);
    if (dnfp__DNFPFunc != nullptr) dnfp__DNFPFunc(ptr, entity);
    if (mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr) != 0)
        return mpm__SetError(0, 6, MPM_ERROR, "dnfp__ParseBlock", __LINE__);
    return 0;
}

}  // namespace

KXX_CODE dnfp__ParseBlock() {
    const AdEntityList kept = dnfp_g.list;
    Lists lists;
    if (lists.ents == nullptr || lists.attdefs == nullptr) return DNFP_MALLOC_ERR;
    adStartBlockheaderGet(dnfp_g.dwg);
    dnfp__CheckKit();
    const long count = adNumBlockheaders(dnfp_g.dwg);
    dnfp__CheckKit();
    KXX_CODE rc = 0;
    for (long i = 0; i < count && rc == 0; ++i) {
        const int got = adGetBlockheader(dnfp_g.dwg, dnfp_g.table);
        dnfp__CheckKit();
        if (!got) break;
        rc = OneBlock(lists);
    }
    dnfp__BlockFlag = 0;
    dnfp_g.list = kept;
    return rc;
}
