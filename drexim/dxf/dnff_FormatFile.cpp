// The writer driver: a new kit drawing of the model's release, filled from the model's entities
// and saved in the model's kind of file. The kit saves through a temporary file beside the
// target and renames it, so a failed write leaves an existing file as it was.
#include <new>

#include "dxf/dnff.h"
#include "kxelib/mpm/mpm.h"

namespace {

struct Release {
    int save, drawing, r12;
};
Release ReleaseOf(int version) {
    switch (version) {
        case 9:
            return {2, 6, 1};
        case 10:
            return {3, 6, 1};
        case 11:
            return {4, 6, 0};
        case 12:
            return {4, 6, 1};
        case 13:
            return {5, 6, 1};
        case 2000:
            return {7, 7, 1};
        default:
            return {6, 6, 1};
    }
}
int KindOf(int file_type) {
    return file_type == 4 ? 0 : file_type == 3 ? 2 : 1;
}

template <class T>
void Free(T*& p) {
    delete p;
    p = nullptr;
}

void FreeState() {
    if (dnff__EntHandleTree != nullptr) otm_DeleteTree(0, dnff__EntHandleTree);
    dnff__EntHandleTree = nullptr;
    dnff__ForgetHandles();
    if (dnff__EntityList != nullptr) mda_FreeEntityList(dnff__EntityList);
    dnff__EntityList = nullptr;
    if (dnff_g.written != nullptr) mda_FreeAppData(dnff_g.written);
    Free(dnff_g.header);
    Free(dnff_g.enthdr);
    Free(dnff_g.seekhdr);
    Free(dnff_g.ent);
    Free(dnff_g.seekent);
    Free(dnff_g.table);
    Free(dnff_g.xdata);
    Free(dnff_g.objhdr);
    Free(dnff_g.obj);
    dnff_g = DNFF_STATE{};
    dnff__IndexNames(false);
}

KXX_CODE Write(int options, const char* file) {
    const Release rel = ReleaseOf(dnff_g.version);
    DXFI_MODEL_INFO* info = dxfi__ModelInfo(dnff_g.model);
    const int kind = KindOf(info != nullptr ? info->file_type : 2);
    dnff__VportFlags = rel.save == 7 ? 1 : 0;
    // Each file shown in paper space gets its default viewport, whatever was written before.
    dnff__default_viewport_created = 0;
    dnff__MultiPspaces = 0;
    dnff_g.dwg = adNewFile(nullptr, nullptr, 0, rel.drawing);
    dnfp__CheckKit();
    if (dnff_g.dwg == nullptr) return DNFF_OPEN_ERROR;
    adReadHeaderBlock(dnff_g.dwg, dnff_g.header);
    dnfp__CheckKit();
    for (auto [name, list] : {std::pair{"*MODEL_SPACE", &dnff_g.list}, {"*PAPER_SPACE", &dnff_g.pslist}}) {
        AdHandle h;
        adFindBlockheaderByName(dnff_g.dwg, name, &h);
        dnfp__CheckKit();
        *list = adEntityList(dnff_g.dwg, &h);
        dnfp__CheckKit();
    }
    dnff__EntHandleTree = otm_CreateTree(0, sizeof(DNFF_PTR_NODE), dnff__CompPtrs, nullptr);
    if (dnff__EntHandleTree == nullptr) return DNFF_MALLOC_ERR;
    dnff__ForgetHandles();
    dnff__ZeroHandle = AdHandle{};
    if (KXX_CODE rc = mda_AllocateAppData2(MDA_APPDATA_ZERO, 4, dnff_g.model, &dnff_g.written); rc != 0)
        return rc;
    if (KXX_CODE rc = mda_AllocateEntityList2(0, DNFF_LISTS, dnff_g.model, &dnff__EntityList); rc != 0)
        return rc;
    if (KXX_CODE rc = mda_TraverseModel(0, dnff_g.model, [](MDA_PTR p) { return int(dnff__CreateLists(p)); });
        rc != 0)
        return rc;
    if (KXX_CODE rc = dnff__DispatchEntries(); rc != 0) return rc;
    AdProps& seed = dnff_g.header->set("$HANDSEED");
    AdHandle next;
    adGenerateObjhandle(dnff_g.dwg, &next);
    dnfp__CheckKit();
    seed.setHandle(5, next);
    adSetHandseed(dnff_g.dwg, &next);
    dnfp__CheckKit();
    adWriteHeaderBlock(dnff_g.dwg, dnff_g.header);
    dnfp__CheckKit();
    if (options & DXFI_AUDIT) {
        adAudit(dnff_g.dwg, 0, 2, dnfp__AuditHook);
        dnfp__CheckKit();
    }
    KXX_CODE rc = 0;
    // Reals in their shortest exact form (0), not six decimals: a value rounded to six decimals
    // reads back as another one, and a small angle or a near-parallel pair of lines turns
    // degenerate where the drawing's DWG keeps it.
    if (adSaveFile(dnff_g.dwg, file, kind, rel.save, 0, 0, 1, rel.r12) == 0) {
        dnfp__CheckKit();
        rc = mpm__IssueError(0, DNFF_FILE_ERR, MPM_ERROR, file);
    } else if (const int told = adError(); told != 0) {
        // The file is written: what the kit tells of it is what its release could not hold.
        mpm__IssueError(0, DXFI_TRELLIFORM_ERR, MPM_WARNING, adErrorStr(told));
        adErrorClear();
    }
    dnfp__CheckKit();
    return rc;
}

}  // namespace

KXX_CODE dnff_FormatFile(int options, const char* file, DXFI_ENTITY_FUNC func) {
    dnff_g = DNFF_STATE{};
    dnff_g.model = mda__CurModelNum;
    DXFI_MODEL_INFO* info = dxfi__ModelInfo(dnff_g.model);
    dnff_g.version = info != nullptr ? info->version : kDxfiInitialVersion;
    dnff_g.header_ptr = info != nullptr ? info->hdr_ptr : 0;
    dnff__HeaderCount = 0;
    dnff__Link = func;
    dnff__processing_blocks = 0;
    dnff_g.header = new (std::nothrow) AdHeader;
    dnff_g.enthdr = new (std::nothrow) AdEntHdr;
    dnff_g.seekhdr = new (std::nothrow) AdEntHdr;
    dnff_g.ent = new (std::nothrow) AdEnt;
    dnff_g.seekent = new (std::nothrow) AdEnt;
    dnff_g.table = new (std::nothrow) AdTableRec;
    dnff_g.xdata = new (std::nothrow) AdXdata;
    dnff_g.objhdr = new (std::nothrow) AdObjHdr;
    dnff_g.obj = new (std::nothrow) AdObj;
    if (!dnff_g.header || !dnff_g.enthdr || !dnff_g.seekhdr || !dnff_g.ent || !dnff_g.seekent ||
        !dnff_g.table || !dnff_g.xdata || !dnff_g.objhdr || !dnff_g.obj) {
        FreeState();
        return DNFF_MALLOC_ERR;
    }
    // A link routine may change the model between two entities: its names are then looked up
    // in the model itself each time.
    dnff__IndexNames(func == nullptr);
    dnfp__InstallInitHooks();
    short status = 0;
    if (adInitAd2(nullptr, 1, &status) == 0) {
        mpm_Printf("\n%s\n", adErrorStr(status));
        FreeState();
        return DNFF_OPEN_ERROR;
    }
    const KXX_CODE rc = Write(options, file);
    if (dnff_g.dwg != nullptr) adCloseFile(dnff_g.dwg);
    adCloseAd2();
    FreeState();
    return rc;
}
