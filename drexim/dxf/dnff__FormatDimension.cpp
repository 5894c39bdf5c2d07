// DIMENSION: block and style by pointer, by name where the pointer is not valid, and the
// drawing's current style where the dimension names none the model has.
#include "dxf/dnff.h"

namespace {
KXX_CODE FillDimension(const void* entity) {
    auto* e = const_cast<dxf_dimension*>(static_cast<const dxf_dimension*>(entity));
    AdProps& p = dnff_g.ent->props;
    MDA_PTR block = e->block;
    if (!mda_IsValidDbptr(block)) {
        block = 0;
        if (KXX_CODE rc = dxfi_FindBlockByName(e->bname, &block); rc != 0) return rc;
    }
    AdHandle h;
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(block, &h); rc != 0) return rc;
    p.setHandle(2, h);
    MDA_PTR style = e->dimstyleobjhandle;
    if (!mda_IsValidDbptr(style)) {
        style = 0;
        if (KXX_CODE rc = dxfi_FindDimStyleByName(e->dimstyle, &style); rc != 0) return rc;
    }
    if (style != 0) {
        if (KXX_CODE rc = dnff__GetObjhandleFromPtr(style, &h); rc != 0) return rc;
    } else {
        h = dnff__CurrentEntry("$DIMSTYLE");
    }
    p.setHandle(3, h);
    p.setPoint(10, dnfp__Point(e->xyzdef));
    p.setPoint(11, dnfp__Point(e->xyzmdp));
    // The clone point is marked given unless all its coordinates are 0.
    if (e->xyzcln[0] != 0.0 || e->xyzcln[1] != 0.0 || e->xyzcln[2] != 0.0)
        p.setPoint(12, dnfp__Point(e->xyzcln));
    else
        p.remove(12);
    p.setInt(70, static_cast<std::uint8_t>(e->dimtyp));
    p.setInt(71, static_cast<std::int16_t>(e->attachpt));
    p.setInt(72, static_cast<std::int16_t>(e->linespacingstyle));
    p.setText(1, e->dimtxt != nullptr ? dnff__TextString(e->dimtxt, 1024) : "<>");
    p.setPoint(13, dnfp__Point(e->xyzdf1));
    p.setPoint(14, dnfp__Point(e->xyzdf2));
    p.setPoint(15, dnfp__Point(e->xyzdf3));
    p.setPoint(16, dnfp__Point(e->xyzdf4));
    p.setReal(40, e->ldrlen);
    p.setReal(41, e->linespacingfactor);
    // The exact factor, as for every other angle written: a shortened one (0.0174532) would turn
    // a 90 degree dimension by 5e-4 degrees, and read back it would no longer be the one written.
    p.setReal(50, dnff__ToRadians(e->rotang));
    p.setReal(51, dnff__ToRadians(e->hordir));
    p.setReal(52, dnff__ToRadians(e->oblang));
    p.setReal(53, dnff__ToRadians(e->txtang));
    return 0;
}
}  // namespace

KXX_CODE dnff__FormatDimension(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntDimension, FillDimension);
}
