#include <string>

#include "dxf/dnfp.h"

namespace {

void Two(const AdProp& p, double* to) {
    to[0] = p.p.x;
    to[1] = p.p.y;
}

KXX_CODE ReadLayoutObject(void* object) {
    auto* l = static_cast<dxf_layout_object*>(object);
    // A layout carries its plot settings first; its own groups follow their subclass marker
    // and reuse some of the same codes.
    bool own = false;
    AdHandle block, vport, ucs, base;
    for (const AdProp& p : dnfp_g.obj->props.items) {
        if (p.code == 100) {
            own = p.s == "AcDbLayout";
            continue;
        }
        if (!own) continue;
        switch (p.code) {
            case 1:
                dxfi__CopyName(l->name, sizeof l->name, p.s.c_str());
                break;
            case 70:
                l->flag = static_cast<std::int16_t>(p.i);
                break;
            case 71:
                l->taborder = static_cast<std::int16_t>(p.i);
                break;
            case 10:
                Two(p, l->limmin);
                break;
            case 11:
                Two(p, l->limmax);
                break;
            case 12:
                dnfp__CopyPoint(p.p, l->inspt);
                break;
            case 14:
                dnfp__CopyPoint(p.p, l->extmin);
                break;
            case 15:
                dnfp__CopyPoint(p.p, l->extmax);
                break;
            case 146:
                l->elevation = p.p.x;
                break;
            case 13:
                dnfp__CopyPoint(p.p, l->ucsorg);
                break;
            case 16:
                dnfp__CopyPoint(p.p, l->ucsxdir);
                break;
            case 17:
                dnfp__CopyPoint(p.p, l->ucsydir);
                break;
            case 76:
                l->orthotype = static_cast<std::int16_t>(p.i);
                break;
            case 330:
                block = AdHandle::of(static_cast<std::uint64_t>(p.i));
                break;
            case 331:
                vport = AdHandle::of(static_cast<std::uint64_t>(p.i));
                break;
            case 345:
                ucs = AdHandle::of(static_cast<std::uint64_t>(p.i));
                break;
            case 346:
                base = AdHandle::of(static_cast<std::uint64_t>(p.i));
                break;
            default:
                break;
        }
    }
    dnfp__GetPtrFromObjHandle(&block, &l->pspaceblock);
    dnfp__GetPtrFromObjHandle(&vport, &l->lastvport);
    dnfp__GetPtrFromObjHandle(&ucs, &l->ucsobjhandle);
    dnfp__GetPtrFromObjHandle(&base, &l->baseucsobjhandle);
    return 0;
}

// The layout's block record, when it was read.
AdHandle BlockRecord() {
    bool own = false;
    for (const AdProp& p : dnfp_g.obj->props.items) {
        if (p.code == 100) own = p.s == "AcDbLayout";
        if (own && p.code == 330) return AdHandle::of(static_cast<std::uint64_t>(p.i));
    }
    return {};
}

}  // namespace

std::string dnfp__PaperLayoutName;

KXX_CODE dnfp__ParseLayoutObject() {
    const AdHandle block = BlockRecord();
    // The first layout of paper space draws on no block of the model: only its name is kept.
    AdHandle paper;
    if (adGetBlockHandle(dnfp_g.dwg, &paper, 0) != 0 && paper == block) {
        bool own = false;
        for (const AdProp& p : dnfp_g.obj->props.items) {
            if (p.code == 100) own = p.s == "AcDbLayout";
            if (own && p.code == 1) dnfp__PaperLayoutName = p.s;
        }
    }
    adErrorClear();
    if (dnfp__ObjHandleBeenCreated(&block) == 0) return 0;
    return dnfp__ParseObject(DXF_LAYOUT_OBJECT_TF, ReadLayoutObject);
}
