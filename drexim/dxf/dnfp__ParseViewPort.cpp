#include <cmath>
#include <string>

#include "dxf/dnfp.h"
#include "kxelib/mda/mda.h"

namespace {

void Two(const AdPoint& p, double* to) {
    to[0] = p.x;
    to[1] = p.y;
}

KXX_CODE Handle(const AdProps& p, int code, MDA_PTR* ptr) {
    const AdHandle h = p.handle(code);
    return dnfp__GetPtrFromObjHandle(&h, ptr);
}

KXX_CODE Frozen(void* entity, dxf_view_port* v) {
    const AdEnt& k = *dnfp_g.ent;
    if (k.count <= 0) return 0;
    AdBlobCursor in = adStartBlobRead(k.blob[0]);
    dnfp__CheckKit();
    const long count = in != nullptr && k.count * 8LL <= adBlobSize(in) ? k.count : 0;
    KXX_CODE rc = 0;
    if (count > 0) {
        rc = mda_Malloc(0, entity, sizeof *v->lay_name * std::size_t(count), &v->lay_name);
        if (rc == 0) rc = mda_Malloc(0, entity, sizeof(MDA_PTR) * std::size_t(count), &v->lay_ptrs);
        if (rc == 0) v->lay_num = static_cast<MDA_COUNT>(count);
    }
    for (long i = 0; rc == 0 && i < count; ++i) {
        AdHandle h;
        adReadBlobObjhandle(in, &h);
        dnfp__CheckKit();
        rc = dnfp__GetPtrFromObjHandle(&h, &v->lay_ptrs[i]);
        void* layer = nullptr;
        if (rc == 0) rc = mda_LockEntity(0, v->lay_ptrs[i], &layer);
        if (rc == 0) {
            const auto* l = static_cast<dxf_layer_table_data*>(layer);
            dxfi__CopyName(v->lay_name[i], sizeof v->lay_name[i], l->entry_name);
            rc = mda_UnlockEntity(0, v->lay_ptrs[i]);
        }
    }
    if (in != nullptr) adEndBlobRead(in);
    dnfp__CheckKit();
    return rc;
}

KXX_CODE ReadViewPort(void* entity) {
    auto* v = static_cast<dxf_view_port*>(entity);
    const AdProps& p = dnfp_g.ent->props;
    dnfp__CopyPoint(p.point(10), v->xyzloc);
    v->width = p.real(40);
    v->height = p.real(41);
    v->id = static_cast<std::int16_t>(p.integer(69));
    v->status = static_cast<std::int16_t>(p.integer(68));
    dnfp__CopyPoint(p.point(17), v->xyztarget);
    dnfp__CopyPoint(p.point(16), v->xyzdir);
    if (std::hypot(v->xyzdir[0], v->xyzdir[1], v->xyzdir[2]) < 1e-13) v->xyzdir[2] = 1.0;
    v->twist = p.real(51);
    v->vheight = p.real(45);
    Two(p.point(12), v->xycenter);
    v->lens_len = p.real(42);
    v->front_clip = p.real(43);
    v->back_clip = p.real(44);
    v->version = 16;
    v->cir_zoom = static_cast<std::int16_t>(p.integer(72));
    v->rendermode = static_cast<std::int16_t>(p.integer(281));
    v->ucsvp = static_cast<std::int16_t>(p.integer(71));
    v->ucsorthotype = static_cast<std::int16_t>(p.integer(79));
    const auto flags = static_cast<std::int32_t>(p.integer(90));
    v->statusflags = flags;
    v->snap_ang = dnfp__ToDegrees(p.real(50));
    v->elevation = p.real(146);
    Two(p.point(13), v->xysnap);
    Two(p.point(14), v->snapspace);
    Two(p.point(15), v->gridspace);
    dnfp__CopyPoint(p.point(110), v->ucsorg);
    dnfp__CopyPoint(p.point(111), v->ucsxdir);
    dnfp__CopyPoint(p.point(112), v->ucsydir);
    dxfi__CopyName(v->stylesheet, sizeof v->stylesheet, std::string(p.text(1)).c_str());
    if (KXX_CODE rc = Handle(p, 340, &v->clipboundobjhandle); rc != 0) return rc;
    if (KXX_CODE rc = Handle(p, 345, &v->ucsobjhandle); rc != 0) return rc;
    if (KXX_CODE rc = Handle(p, 346, &v->baseucsobjhandle); rc != 0) return rc;
    if (KXX_CODE rc = Frozen(entity, v); rc != 0) return rc;
    v->view_mode = flags & 0x1F;
    v->fast_zoom = (flags & 0x80) ? 1 : 0;
    v->ucsicon = (flags & 0x60) >> 5;
    v->snap_status = (flags & 0x100) ? 1 : 0;
    v->grid_status = (flags & 0x200) ? 1 : 0;
    v->snap_style = (flags & 0x400) ? 1 : 0;
    const int iso = (flags & 0x3000) >> 12;
    v->snap_isopair = iso == 3 ? 0 : iso;
    v->hidden_plot = (flags & 0x800) ? 1 : 0;
    return 0;
}

}  // namespace

KXX_CODE dnfp__ParseViewPort(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_VIEW_PORT_TF, DXF_VIEW_PORT_EXT_TF, ReadViewPort, ptr);
}
