#include "dxf/dxcr.h"

KXX_CODE dxcr_Insert(int /*options*/, MDA_PTR orig, char* name, const double* location,
                     double x_scale, double y_scale, double z_scale, double rotation, int columns,
                     int rows, double column_spacing, double row_spacing, int attr_flag,
                     int num_attr, MDA_PTR block, const MDA_PTR* attr_insts, int model,
                     MDA_PTR* out) {
    *out = 0;
    dxf_insert* e = nullptr;
    if (KXX_CODE rc = dxcr__New(model, DXF_INSERT_TF, &e); rc != 0) return rc;
    dxcr__BlockName(name, block, e->name, sizeof e->name);
    dxcr__Copy3(e->xyzloc, location);
    e->xscale = x_scale;
    e->yscale = y_scale;
    e->zscale = z_scale;
    e->rang = rotation;
    e->ccount = columns < 1 ? 1 : columns;
    e->rcount = rows < 1 ? 1 : rows;
    e->cspace = column_spacing;
    e->rspace = row_spacing;
    e->attr_flag = attr_flag;
    e->num_attr = num_attr;
    e->block = block;
    KXX_CODE rc = 0;
    if (num_attr >= 1)
        rc = dxcr__CopyArray(e, attr_insts, static_cast<std::size_t>(num_attr) * sizeof(MDA_PTR),
                             &e->att_inst);
    return dxcr__Finish(rc, e, orig, out, 0, __FILE_NAME__, __LINE__);
}
