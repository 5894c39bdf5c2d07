/*
 * Copies a neutral viewport entity into the kit's entity record held in dnff_g, then passes it on
 * to be formatted. The entity stays locked from before its fields are read until after
 * dnff_FormatEntity returns. The common data goes in first, then the viewport's own groups, then
 * its layer list as a blob of handles. The first error stops the later steps, but the unlock still
 * takes place.
 */
#include "dxf/dnff.h"
#include "kxelib/mpm/mpm.h"

namespace {

// The point has to be set before find(), whose result is used at once to mark the value as
// two-dimensional.
void Two(AdProps& p, int code, const double* v) {
    p.setPoint(code, {v[0], v[1], 0});
    p.find(code)->dims = 2;
}

// With dnff__VportFlags at 1 the stored word goes out unchanged; otherwise it is rebuilt from the
// separate fields. View mode 1, ucsicon 3 and the grid on give 0x1 | 0x60 | 0x200 = 0x261.
std::int32_t Flags(const dxf_view_port& v) {
    if (dnff__VportFlags == 1) return v.statusflags;
    std::int32_t f = v.view_mode & 0x1F;
    if (v.fast_zoom) f |= 0x80;
    f |= v.ucsicon << 5;
    if (v.snap_status) f |= 0x100;
    if (v.grid_status) f |= 0x200;
    if (v.snap_style) f |= 0x400;
    // An isopair of 3 is written as 0, while 1 and 2 give 0x1000 and 0x2000.
    f |= (v.snap_isopair == 3 ? 0 : v.snap_isopair) << 12;
    if (v.hidden_plot) f |= 0x800;
    return f;
}

KXX_CODE FillViewPort(const dxf_view_port& v) {
    AdEnt& k = *dnff_g.ent;
    AdProps& p = k.props;
    p.setPoint(10, dnfp__Point(v.xyzloc));
    p.setReal(40, v.width);
    p.setReal(41, v.height);
    p.setInt(68, v.status);
    p.setInt(69, v.id);
    Two(p, 12, v.xycenter);
    Two(p, 13, v.xysnap);
    Two(p, 14, v.snapspace);
    Two(p, 15, v.gridspace);
    p.setPoint(16, dnfp__Point(v.xyzdir));
    p.setPoint(17, dnfp__Point(v.xyztarget));
    p.setReal(42, v.lens_len);
    p.setReal(43, v.front_clip);
    p.setReal(44, v.back_clip);
    p.setReal(45, v.vheight);
    // The snap angle is converted from degrees, whereas the twist on the next line passes through
    // unchanged.
    p.setReal(50, dnff__ToRadians(v.snap_ang));
    p.setReal(51, v.twist);
    p.setInt(72, v.cir_zoom);
    p.setInt(90, Flags(v));
    AdHandle h;
    // A null pointer yields dnff__ZeroHandle and no error, so a viewport without a clip boundary
    // still gets its group 340.
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(v.clipboundobjhandle, &h); rc != 0) return rc;
    p.setHandle(340, h);
    p.setText(1, v.stylesheet);
    p.setInt(281, v.rendermode);
    p.setInt(71, v.ucsvp);
    p.setPoint(110, dnfp__Point(v.ucsorg));
    p.setPoint(111, dnfp__Point(v.ucsxdir));
    p.setPoint(112, dnfp__Point(v.ucsydir));
    p.setInt(79, v.ucsorthotype);
    p.setReal(146, v.elevation);
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(v.ucsobjhandle, &h); rc != 0) return rc;
    p.setHandle(345, h);
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(v.baseucsobjhandle, &h); rc != 0) return rc;
    p.setHandle(346, h);
    // A negative count is taken as 0, and with no layers no blob is created.
    const MDA_COUNT n = v.lay_num > 0 ? v.lay_num : 0;
    k.count = n;
    if (n == 0) return 0;
    k.blob[0] = adCreateBlobEx(4096);
    dnfp__CheckKit();
    AdBlobCursor out = adStartBlobWrite(k.blob[0]);
    dnfp__CheckKit();
    KXX_CODE rc = 0;
    for (MDA_COUNT i = 0; rc == 0 && i < n; ++i) {
        MDA_PTR layer = v.lay_ptrs != nullptr ? v.lay_ptrs[i] : 0;
        // A missing or invalid pointer falls back on the name at the same index. Without names the
        // layer stays 0 and the zero handle is written, so the blob still holds as many handles as
        // k.count says.
        if (layer == 0 || !mda_IsValidDbptr(layer)) {
            layer = 0;
            if (v.lay_name != nullptr) rc = dxfi_FindLayerByName(v.lay_name[i], &layer);
        }
        if (rc == 0) rc = dnff__GetObjhandleFromPtr(layer, &h);
        if (rc == 0) {
            adWriteBlobObjhandle(out, &h);
            dnfp__CheckKit();
        }
    }
    // The blob is closed even when the loop stopped on an error.
    adEndBlobWrite(out);
    dnfp__CheckKit();
    return rc;
}

}  // namespace

KXX_CODE dnff__FormatViewPort(MDA_PTR ptr) {
    dnff_g.enthdr->enttype = kEntViewport;
    adSetEntityDefaults(dnff_g.dwg, dnff_g.enthdr, dnff_g.ent);
    dnfp__CheckKit();
    void* e = nullptr;
    if (KXX_CODE rc = mda_LockEntity(0, ptr, &e); rc != 0) return rc;
    const auto& v = *static_cast<const dxf_view_port*>(e);
    // This stays 0 for a viewport of a block met while blocks are not being processed: it is
    // passed over as a success.
    KXX_CODE rc = 0;
    // The extrusion stays the kit's: a viewport lies in paper space as it is.
    if (!dnff__InBlock(v.dxfhdr) || dnff__processing_blocks) {
        rc = dnff__FormatSubent(&v.dxfhdr);
        if (rc == 0) rc = FillViewPort(v);
        if (rc == 0) rc = dnff_FormatEntity(ptr);
    }
    const KXX_CODE unlock = mda_UnlockEntity(0, ptr);
    // An error from the formatting takes precedence over one from the unlock.
    if (rc != 0) return rc;
    if (unlock != 0) return mpm__SetError(0, 6, MPM_ERROR, "dnff__FormatViewPort", __LINE__);
    return 0;
}
