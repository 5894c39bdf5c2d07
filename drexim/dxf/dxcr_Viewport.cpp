// A paper-space viewport; its frozen layers are looked up by name in the DXF model.
#include "dxf/dxcr.h"

KXX_CODE dxcr_Viewport(int /*options*/, MDA_PTR orig, const double* center, double width,
                       double height, int id, int status, const double* target,
                       const double* view_dir, double twist, double view_height,
                       const double* view_center, double lens_length, double front_clip,
                       double back_clip, int version, int view_mode, int circle_zoom,
                       int fast_zoom, int ucs_icon, int snap_status, int grid_status,
                       int snap_style, int snap_isopair, int hidden_plot, int render_mode,
                       int ucs_vp, int ucs_ortho_type, int status_flags, double snap_angle,
                       double elevation, const double* snap_base, const double* snap_spacing,
                       const double* grid_spacing, const double* ucs_origin,
                       const double* ucs_x_dir, const double* ucs_y_dir, int num_frozen,
                       const char* const* frozen_layers, MDA_PTR clip_boundary, MDA_PTR ucs,
                       MDA_PTR base_ucs, const char* style_sheet, int model, MDA_PTR* out) {
    *out = 0;
    if (num_frozen > 0 && frozen_layers == nullptr) return dxcr__InvalidArg();
    dxf_view_port* e = nullptr;
    if (KXX_CODE rc = dxcr__New(model, DXF_VIEW_PORT_TF, &e); rc != 0) return rc;
    mda_DefaultEntity(0, e);
    dxcr__Copy3(e->xyzloc, center);
    e->width = width;
    e->height = height;
    e->id = id;
    e->status = status;
    dxcr__Copy3(e->xyztarget, target);
    if (view_dir != nullptr) {
        dxcr__Copy3(e->xyzdir, view_dir);
    } else {
        e->xyzdir[2] = 1.0;
    }
    e->twist = twist;
    e->vheight = view_height;
    dxcr__Copy2(e->xycenter, view_center);
    e->lens_len = lens_length;
    e->front_clip = front_clip;
    e->back_clip = back_clip;
    e->version = version;
    e->view_mode = view_mode;
    e->cir_zoom = circle_zoom;
    e->fast_zoom = fast_zoom;
    e->ucsicon = ucs_icon;
    e->snap_status = snap_status;
    e->grid_status = grid_status;
    e->snap_style = snap_style;
    e->snap_isopair = snap_isopair;
    e->hidden_plot = hidden_plot;
    e->rendermode = render_mode;
    e->ucsvp = ucs_vp;
    e->ucsorthotype = ucs_ortho_type;
    e->statusflags = status_flags;
    e->snap_ang = snap_angle;
    e->elevation = elevation;
    dxcr__Copy2(e->xysnap, snap_base);
    dxcr__Copy2(e->snapspace, snap_spacing);
    dxcr__Copy2(e->gridspace, grid_spacing);
    dxcr__Copy3(e->ucsorg, ucs_origin);
    dxcr__Copy3(e->ucsxdir, ucs_x_dir);
    dxcr__Copy3(e->ucsydir, ucs_y_dir);

    const int n = num_frozen > 0 ? num_frozen : 0;
    e->lay_num = n;
    const int saved = mda__CurModelNum;
    mda_SetCurModel(model);
    KXX_CODE rc = 0;
    if (n > 0) {
        rc = mda_Malloc(0, e, static_cast<std::size_t>(n) * sizeof(MDA_PTR), &e->lay_ptrs);
        if (rc == 0)
            rc = mda_Malloc(0, e, static_cast<std::size_t>(n) * sizeof *e->lay_name, &e->lay_name);
    }
    for (int i = 0; rc == 0 && i < n; ++i) {
        dxfi__CopyName(e->lay_name[i], sizeof e->lay_name[i], frozen_layers[i]);
        rc = dxfi_FindLayerByName(e->lay_name[i], &e->lay_ptrs[i]);
    }
    mda_SetCurModel(saved);
    e->clipboundobjhandle = clip_boundary;
    e->ucsobjhandle = ucs;
    e->baseucsobjhandle = base_ucs;
    if (style_sheet != nullptr) dxfi__CopyName(e->stylesheet, sizeof e->stylesheet, style_sheet);
    return dxcr__Finish(rc, e, orig, out, 0, __FILE_NAME__, __LINE__);
}
