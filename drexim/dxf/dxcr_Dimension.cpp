/*
 * Makes a dimension from its points, angles and text, and ties it to the block that draws it. The
 * text is the only separate allocation; its result waits in rc while the other fields are filled,
 * and dxcr__Finish then enters or frees the entity.
 */
#include "dxf/dxcr.h"

KXX_CODE dxcr_Dimension(int /*options*/, MDA_PTR orig, char* block_name, const char* style,
                        const double* def_point, const double* mid_point,
                        const double* clone_point, int type, int attach_point,
                        int line_spacing_style, const char* text, const double* def1,
                        const double* def2, const double* def3, const double* def4,
                        double leader_length, double rotation, double x_axis_angle,
                        double oblique, double text_rotation, double line_spacing_factor,
                        double measurement, MDA_PTR block, int model, MDA_PTR* out) {
    *out = 0;
    dxf_dimension* e = nullptr;
    if (KXX_CODE rc = dxcr__New(model, DXF_DIMENSION_TF, &e); rc != 0) return rc;
    // Comes before the assignments so that the given values win over the defaults; points passed
    // as null are not written.
    mda_DefaultEntity(0, e);
    dxcr__BlockName(block_name, block, e->bname, sizeof e->bname);
    dxfi__CopyName(e->dimstyle, sizeof e->dimstyle, style);
    dxcr__Copy3(e->xyzdef, def_point);
    dxcr__Copy3(e->xyzmdp, mid_point);
    dxcr__Copy3(e->xyzcln, clone_point);
    e->dimtyp = type;
    e->attachpt = attach_point;
    e->linespacingstyle = line_spacing_style;
    KXX_CODE rc = text != nullptr ? mda_Strdup(0, e, text, &e->dimtxt) : 0;
    dxcr__Copy3(e->xyzdf1, def1);
    dxcr__Copy3(e->xyzdf2, def2);
    dxcr__Copy3(e->xyzdf3, def3);
    dxcr__Copy3(e->xyzdf4, def4);
    e->ldrlen = leader_length;
    e->rotang = rotation;
    e->hordir = x_axis_angle;
    e->oblang = oblique;
    e->txtang = text_rotation;
    e->linespacingfactor = line_spacing_factor;
    e->actualmeasurement = measurement;
    // Kept beside the name because dnfp__ResolveInsertBlockName later reads the name again through
    // this db_ptr. As a reference it also rules out DXCR_NO_REFS below.
    e->block = block;
    return dxcr__Finish(rc, e, orig, out, 0, __FILE_NAME__, __LINE__);
}
