// DIMENSION: its style and block by name and pointer, every definition point whatever the type.
#include <string>

#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadDimension(void* entity) {
    auto* e = static_cast<dxf_dimension*>(entity);
    AdProps& p = dnfp_g.ent->props;
    AdTableRec scratch;
    AdHandle style = p.handle(3);
    if (adSeekDimstyle(dnfp_g.dwg, &style, &scratch)) {
        dxfi__CopyName(e->dimstyle, sizeof e->dimstyle, scratch.name.c_str());
    } else {
        // A style the drawing lacks: the dimension takes the one made for that case.
        adErrorClear();
        style = dnfp__UnnamedDimStyle.handle;
        p.setHandle(3, style);
        dxfi__CopyName(e->dimstyle, sizeof e->dimstyle, dnfp__UnnamedDimStyle.name);
    }
    if (KXX_CODE rc = dnfp__GetPtrFromObjHandle(&style, &e->dimstyleobjhandle); rc != 0) return rc;
    const AdHandle block = p.handle(2);
    e->bname[0] = '\0';
    e->block = 0;
    if (!block.null() && adSeekBlockheader(dnfp_g.dwg, &block, &scratch)) {
        dxfi__CopyName(e->bname, sizeof e->bname, scratch.name.c_str());
        if (KXX_CODE rc = dnfp__GetPtrFromObjHandle(&block, &e->block); rc != 0) return rc;
    } else {
        adErrorClear();
    }
    dnfp__CopyPoint(p.point(10), e->xyzdef);
    dnfp__CopyPoint(p.point(11), e->xyzmdp);
    if (p.has(12)) dnfp__CopyPoint(p.point(12), e->xyzcln);
    e->dimtyp = static_cast<std::int32_t>(p.integer(70));
    e->attachpt = static_cast<std::int32_t>(p.integer(71));
    e->linespacingstyle = static_cast<std::int32_t>(p.integer(72));
    e->dimtxt = nullptr;
    if (const std::string_view text = p.text(1); !text.empty())
        if (KXX_CODE rc = dnfp__CopyText(entity, text, 1025, &e->dimtxt); rc != 0) return rc;
    dnfp__CopyPoint(p.point(13), e->xyzdf1);
    dnfp__CopyPoint(p.point(14), e->xyzdf2);
    dnfp__CopyPoint(p.point(15), e->xyzdf3);
    dnfp__CopyPoint(p.point(16), e->xyzdf4);
    e->ldrlen = p.real(40);
    e->linespacingfactor = p.real(41);
    e->actualmeasurement = p.real(42);
    e->rotang = dnfp__ToDegrees(p.real(50));
    e->hordir = dnfp__ToDegrees(p.real(51));
    e->oblang = dnfp__ToDegrees(p.real(52));
    e->txtang = dnfp__ToDegrees(p.real(53));
    return 0;
}
}  // namespace

KXX_CODE dnfp__ParseDimension(MDA_PTR* ptr) {
    const KXX_CODE rc = dnfp__ParseEntity(DXF_DIMENSION_TF, DXF_DIMENSION_EXT_TF, ReadDimension, ptr);
    if (rc == 0 && *ptr != 0 && dnfp__BlockFlag == 1) {
        // The look-up of the dimension's block moved the walk over block headers: it goes on
        // after the block being read.
        AdTableRec scratch;
        adSeekBlockheader(dnfp_g.dwg, &dnfp_g.table->handle, &scratch);
    }
    return rc;
}
