// A solid-fill hatch over boundaries drawn as LWPOLYLINEs: each becomes a closed path of straight
// edges through its vertices and leaves the model.
#include "dxf/dxcr.h"
#include "kxelib/mpm/mpm.h"

namespace {
bool IsLWPolyline(MDA_PTR ptr) {
    int type = 0;
    int form = 0;
    mda_ReadTypeForm(ptr, &type, &form);
    return ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form)) == DXF_LWPOLYLINE_TF ||
           ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form)) == DXF_LWPOLYLINE_EXT_TF;
}

// The path of one boundary; *cleanup is set when the boundary could not be released.
KXX_CODE MakePath(dxf_hatch* hatch, dxf_hatch_path& path, MDA_PTR boundary, bool* cleanup) {
    void* b = nullptr;
    if (KXX_CODE rc = mda_LockEntity(0, boundary, &b); rc != 0) return rc;
    const auto* lw = static_cast<const dxf_lwpolyline*>(b);
    const int n = lw->npoints > 0 && lw->points != nullptr ? lw->npoints : 0;
    path.nseg = n;
    KXX_CODE rc = mda_Malloc(0, hatch, static_cast<std::size_t>(n) * sizeof(dxf_hatch_path_seg),
                             &path.seg);
    for (int k = 0; rc == 0 && k < n; ++k) {
        dxf_hatch_path_seg& s = path.seg[k];
        s.selector = 0;  // line
        const int next = (k + 1) % n;
        for (int c = 0; c < 2; ++c) {
            s.line.start[c] = lw->points[k][c];
            s.line.end[c] = lw->points[next][c];
        }
    }
    if (mda_UnlockEntity(0, boundary) != 0) {
        *cleanup = true;
        return rc;
    }
    if (rc == 0) rc = mda__FreePtr(0, boundary);
    return rc;
}
}  // namespace

KXX_CODE dxcr_Hatch(int /*options*/, MDA_PTR orig, const double* elevation_point,
                    const char* pattern, int associative, int solid_fill, int num_paths,
                    const MDA_PTR* boundaries, int style, int pattern_type, double angle,
                    double scale_or_spacing, int double_hatch, int num_def_lines,
                    double pixel_size, int num_seeds, const double* seeds,
                    const double* extrusion, double thickness, int model, MDA_PTR* out) {
    *out = 0;
    // Refused before any boundary is consumed.
    if (dxcr__BadExtrusion(extrusion) || (num_paths > 0 && boundaries == nullptr) ||
        (num_seeds > 0 && seeds == nullptr))
        return dxcr__InvalidArg();
    // A boundary named twice would be consumed by its first path and fail the second.
    for (int i = 0; i < num_paths; ++i) {
        if (boundaries[i] != 0 && !IsLWPolyline(boundaries[i])) return dxcr__InvalidArg();
        for (int j = 0; boundaries[i] != 0 && j < i; ++j)
            if (boundaries[j] == boundaries[i]) return dxcr__InvalidArg();
    }

    dxf_hatch* e = nullptr;
    if (KXX_CODE rc = dxcr__New(model, DXF_HATCH_TF, &e); rc != 0) return rc;
    dxfi_GetDefaultHeader(0, &e->dxfhdr);
    dxcr__Copy3(e->dxfhdr.extrusion, extrusion);
    e->dxfhdr.thickness = thickness;
    dxcr__Copy3(e->pt0, elevation_point);
    dxfi__CopyName(e->name, sizeof e->name, pattern);
    e->assoc = static_cast<std::int16_t>(associative);
    e->solidfill = static_cast<std::int16_t>(solid_fill);
    e->numpath = num_paths > 0 ? num_paths : 0;
    KXX_CODE rc = 0;
    bool cleanup = false;
    if (num_paths >= 1) {
        rc = mda_Malloc(0, e, static_cast<std::size_t>(num_paths) * sizeof(dxf_hatch_path),
                        &e->path);
        for (int i = 0; rc == 0 && i < num_paths; ++i)
            if (boundaries[i] != 0) rc = MakePath(e, e->path[i], boundaries[i], &cleanup);
    }
    e->style = static_cast<std::int16_t>(style);
    e->patterntype = static_cast<std::int16_t>(pattern_type);
    e->angle = angle;
    e->scaleorspacing = scale_or_spacing;
    e->doublehatch = static_cast<std::int16_t>(double_hatch);
    e->numdeflines = num_def_lines;
    e->pixelsize = pixel_size;
    e->numseed = num_seeds > 0 ? num_seeds : 0;
    if (rc == 0 && num_seeds >= 1)
        rc = dxcr__CopyArray(e, seeds, static_cast<std::size_t>(num_seeds) * 2 * sizeof(double),
                             &e->seedpoint);
    rc = dxcr__Finish(rc, e, orig, out, DXCR_CHECK, __FILE_NAME__, __LINE__);
    if (cleanup && rc != KXX_CLEANUP_ERR)
        return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, __FILE_NAME__, __LINE__);
    return rc;
}
