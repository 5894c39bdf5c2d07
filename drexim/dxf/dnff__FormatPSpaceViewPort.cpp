// The paper-space viewport every drawing shown in paper space starts with. It is made in the
// model only to be written, and leaves it again, so that writing changes no model.
#include "dxf/dnff.h"
#include "dxf/dxcr.h"

KXX_CODE dnff__FormatPSpaceViewPort() {
    const double origin[3] = {0, 0, 0}, view_center[2] = {0, 0}, snap_base[2] = {0, 0};
    const double spacing[2] = {1, 1}, x_axis[3] = {1, 0, 0}, y_axis[3] = {0, 1, 0};
    MDA_PTR ptr = 0;
    if (KXX_CODE rc = dxcr_Viewport(0, 0, origin, 1000, 1000, 1, 1, nullptr, nullptr, 0, 1000,
                                    view_center, 50, 0, 0, 16, 0, 100, 1, 1, 0, 0, 0, 0, 0, 0,
                                    0, 0, 0, 0, 0, snap_base, spacing, spacing, origin, x_axis,
                                    y_axis, 0, nullptr, 0, 0, 0, nullptr, dnff_g.model, &ptr);
        rc != 0)
        return rc;
    void* e = nullptr;
    if (KXX_CODE rc = mda_LockEntity(MDA_LOCK_WRITE, ptr, &e); rc != 0) return rc;
    auto* v = static_cast<dxf_view_port*>(e);
    v->dxfhdr.space = 1;
    v->dxfhdr.extrusion[2] = 1.0;
    // On layer 0 and by layer, as the drawing's own viewport is.
    dxfi__CopyName(v->dxfhdr.lay_name, sizeof v->dxfhdr.lay_name, "0");
    dxfi__CopyName(v->dxfhdr.line_type, sizeof v->dxfhdr.line_type, "BYLAYER");
    v->dxfhdr.color = 256;
    v->dxfhdr.ltype_scale = 1.0;
    v->dxfhdr.lineweight = -1;
    KXX_CODE rc = mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr);
    if (rc == 0) rc = dnff__FormatViewPort(ptr);
    const KXX_CODE freed = mda__FreePtr(0, ptr);
    return rc != 0 ? rc : freed;
}
