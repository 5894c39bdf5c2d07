// The reader driver: starts the kit, loads the file, records its release and kind in the model,
// walks the drawing's sections and frees everything it made, whatever happened.
#include <cstring>
#include <iterator>
#include <string>

#include "dxf/dnfp.h"
#include "kit/drawing.h"
#include "kxelib/mpm/mpm.h"

namespace {

template <class T>
void Free(T*& p) {
    delete p;
    p = nullptr;
}

void FreeState() {
    if (dnfp__BlockList != nullptr) olm_DeleteList(0, dnfp__BlockList);
    if (dnfp__EntPtrTree != nullptr) otm_DeleteTree(0, dnfp__EntPtrTree);
    if (dnfp__HandStyleTree != nullptr) otm_DeleteTree(0, dnfp__HandStyleTree);
    dnfp__BlockList = nullptr;
    dnfp__EntPtrTree = dnfp__HandStyleTree = nullptr;
    Free(dnfp_g.enthdr);
    Free(dnfp_g.ent);
    dnfp_g.ltypes_found = {};
    dnfp_g.layers_found = {};
    Free(dnfp_g.table);
    Free(dnfp_g.xdata);
    Free(dnfp_g.objhdr);
    Free(dnfp_g.obj);
    dnfp_g.header = nullptr;
    dnfp_g.list = nullptr;
}

int FileVersion(int release) {
    switch (release) {
        case 0:
        case 1:
        case 2:
            return 9;
        case 3:
            return 10;
        case 4:
            return 11;
        case 5:
            return 13;
        case 6:
            return 14;
        case 7:
            return 2000;
        default:
            return 14;
    }
}

int FileType(int kind) {
    return kind == 0 ? 4 : kind == 2 ? 3 : 2;
}

// Each kind met that has no parser is reported once, after the walk.
void ReportSkipped() {
    for (long count : dnfp__Skipped)
        if (count > 0) mpm__IssueError(0, DNFP_INVALID_ENTITY, MPM_WARNING);
}

}  // namespace

KXX_CODE dnfp_ParseFile(int options, const char* file, void* /*probe*/, DXFI_ENTITY_FUNC func) {
    dnfp_g = DNFP_STATE{};
    dnfp__ForgetProxyNames();
    dnfp__ForgetEntityNotes();
    dnfp__PaperLayoutName.clear();
    dnfp__EntPtrTree = dnfp__HandStyleTree = nullptr;
    dnfp__BlockList = nullptr;
    dnfp__CurStyle = 1;
    dnfp__ReadAhead = 0;
    std::fill(std::begin(dnfp__Skipped), std::end(dnfp__Skipped), 0L);
    const int model = mda__CurModelNum;
    KXX_CODE rc = 0;

    dnfp_g.enthdr = new (std::nothrow) AdEntHdr;
    dnfp_g.ent = new (std::nothrow) AdEnt;
    dnfp_g.table = new (std::nothrow) AdTableRec;
    dnfp_g.xdata = new (std::nothrow) AdXdata;
    dnfp_g.objhdr = new (std::nothrow) AdObjHdr;
    dnfp_g.obj = new (std::nothrow) AdObj;
    if (!dnfp_g.enthdr || !dnfp_g.ent || !dnfp_g.table || !dnfp_g.xdata || !dnfp_g.objhdr ||
        !dnfp_g.obj) {
        FreeState();
        return DNFP_MALLOC_ERR;
    }

    dnfp__InstallInitHooks();
    short status = 0;
    if (adInitAd2(nullptr, 1, &status) == 0) {
        rc = mpm__IssueError(0, DNFP_INITIALIZE_ERROR, MPM_ERROR, adErrorStr(status));
        FreeState();
        return rc;
    }
    adSetupDwgRead();
    adSetupDxfRead();
    adConvertPlinesOnLoad((options & DXFI_CONVERT_POLYLINES) ? 1 : 0);
    dnfp__OnlyAcadXdata = (options & DXFI_ONLY_ACAD_XDATA) ? 1 : 0;
    dnfp__MultiPspaces = (options & DXFI_MULTI_PSPACES) ? 1 : 0;
    dnfp__DNFPFunc = func;
    dnfp__BlockFlag = 0;

    dnfp__EntPtrTree = otm_CreateTree(0, sizeof(DNFP_HANDLE_NODE), dnfp__CompHandles, nullptr);
    dnfp__HandStyleTree = otm_CreateTree(0, sizeof(DNFP_HANDLE_NODE), dnfp__CompHandles, nullptr);
    dnfp__BlockList = olm_CreateList(0, sizeof(DNFP_BLOCK_RECORD), 16, nullptr);
    if (!dnfp__EntPtrTree || !dnfp__HandStyleTree || !dnfp__BlockList) {
        adCloseAd2();
        FreeState();
        return DNFP_MALLOC_ERR;
    }

    dnfp_g.dwg = adLoadFile(file, 1, 0);
    if (dnfp_g.dwg == nullptr) {
        // The kit's own account of the failure first, then the reader's.
        dnfp__CheckKit();
        rc = mpm__IssueError(0, DNFP_READ_ERROR, MPM_ERROR, file);
        adCloseAd2();
        FreeState();
        return rc;
    }
    const int release = adFileVersionLoaded(dnfp_g.dwg);
    if (adError() != 0) {
        const std::string text = adErrorStr(adError());
        mpm_Printf("\n%s\n", text.c_str());
        // A notice of the kit (how it read a DWG file) is gone once told: it goes into the run
        // log as well, uncounted. An error stays pending for the next check.
        if (adError() == 0) mpm__PutString(MPM_NOCONSOLE, (text + "\n\n").c_str(), nullptr);
    }
    if (release < 7) dnfp__MultiPspaces = 0;
    if (options & DXFI_AUDIT) {
        adAudit(dnfp_g.dwg, 0, 2, dnfp__AuditHook);
        dnfp__CheckKit();
    }
    if (DXFI_MODEL_INFO* info = dxfi__ModelInfo(model); info != nullptr) {
        info->version = FileVersion(release);
        info->file_type = FileType(adFileTypeLoaded(dnfp_g.dwg));
        dnfp__CheckKit();
    }

    rc = dnfp__DispatchSection();
    if (rc == 0) ReportSkipped();
    // The drawing is closed and the kit stopped on every path, so the next read starts clean.
    adCloseFile(dnfp_g.dwg);
    adCloseAd2();
    dnfp_g.dwg = nullptr;
    FreeState();
    return rc;
}
