// The component records of the annotation being exported: made and freed around each annotation,
// filled by one reader per component kind with every point mapped through the element's
// placement, and the scales at which frames, symbols and dimension lines are drawn.
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "aomp/aomp.h"
#include "aomp/aomp_annotation.h"
#include "aomp/aomp_dimdata.h"
#include "aomp/aomp_frame.h"
#include "aotx/aotx.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "host/model/routines.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

// One record per component kind, shared by the functions here. Each pointer stays null until
// aomp_InitDimData creates its record and goes back to null when aomp_DeleteDimData frees it, so
// null means "no record".
void* AOMP_ExtLines = nullptr;
void* AOMP_DimLines = nullptr;
void* AOMP_DimSymbols = nullptr;
void* AOMP_DimTexts = nullptr;
void* AOMP_DimParents = nullptr;
void* AOMP_DimFrames = nullptr;
void* AOMP_DimMasks = nullptr;
void* AOMP_DimGeomComps = nullptr;
// Nesting depth of annotations: raised by aomp_InitDimData, lowered by aomp_DeleteDimData. At
// depth 1 the records are filled and freed; at greater depths they are left alone.
int AOMP_AnnotCount = 0;

namespace {

// Reports a failed host call with its return code and the routine's name, and hands back the code
// to return. Some callers drop that code on purpose, so that the failure is reported but reading
// goes on.
KXX_CODE DimDataHostError(int ier, const char* routine, const char* caller) {
    return mpm__SetError(MPM_ISSUENOW, AOMP_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, routine, caller);
}
// Gives the code returned when closing the element failed; the host's own error has already been
// reported by DimDataHostError at that point.
KXX_CODE DimDataCleanup(const char* source, int line) {
    return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, source, line);
}

// Pairs a record pointer with the entity type it is created as, so that one loop can create all
// the records.
struct Handle {
    void** var;
    MDA_TF tf;
};

// An array of n elements chained to a record, left absent for none.
template <class T>
KXX_CODE Allocate(void* record, int n, T** array) {
    *array = nullptr;
    // A count of zero or less is no error: the array stays null, and the callers' loops from 1 to
    // n then never touch it.
    if (n <= 0) return 0;
    return mda_Malloc(0, record, static_cast<std::size_t>(n) * sizeof(T), array);
}

// The three points of six doubles mapped through a matrix, z 0.
KXX_CODE MapPoints(const double* m, const double* d, double* out) {
    // The matrix routine works on x, y, z triples, so the pairs are padded with z 0 on the way in
    // and z is dropped on the way out: for k = 2, o[6] and o[7] go to out[4] and out[5].
    const double in[9] = {d[0], d[1], 0.0, d[2], d[3], 0.0, d[4], d[5], 0.0};
    double o[9];
    if (KXX_CODE code = gdx_ApplyMatrix3D(0, 3, m, in, o); code != 0) return code;
    for (int k = 0; k < 3; ++k) {
        out[2 * k] = o[3 * k];
        out[2 * k + 1] = o[3 * k + 1];
    }
    return 0;
}

// Scales the points of six doubles by s about a (x, y).
void ScaleAbout(double* d, int points, double s, const double* a) {
    // The point a itself does not move. With a at x = 10 and s = 0.5, a point at x = 14 comes to
    // 10 + 0.5 * 4 = 12. The count of points lets a caller move a single end of a line by passing
    // an offset pointer.
    for (int k = 0; k < points; ++k) {
        d[2 * k] = a[0] + s * (d[2 * k] - a[0]);
        d[2 * k + 1] = a[1] + s * (d[2 * k + 1] - a[1]);
    }
}

// The number of values found decides the result, not the status of the call: a parameter that is
// absent gives the fallback.
int ReadInt(int element, const char* name, int model, int fallback) {
    int v = fallback, count = 0;
    axtx_ElemReadIntCurStateParam(element, name, &v, 1, &count, model);
    return count > 0 ? v : fallback;
}
double ReadDouble(int element, const char* name, int model, double fallback) {
    double v = fallback;
    int count = 0;
    axtx_ElemReadDoubleCurStateParam(element, name, &v, 1, &count, model);
    return count > 0 ? v : fallback;
}

// The placement matrix of the mapping information record (identity without one); a replacement
// written into the record is put back when the scope ends.
struct Placement {
    // The record is borrowed, not owned, and may be null or carry no matrix. In that case saved
    // holds the identity and replace does nothing.
    OLM_LIST* map_info;
    double saved[12];
    explicit Placement(OLM_LIST* info) : map_info(info) {
        const double* m = info != nullptr && info->user != nullptr ? aomp__Placement(info) : gdx__IdentityMatrix;
        std::memcpy(saved, m, sizeof saved);
    }
    // Gives the live matrix in the record, so after replace it returns the replacement, while
    // saved still holds the matrix found at construction.
    const double* current() const {
        return map_info != nullptr && map_info->user != nullptr ? static_cast<const double*>(map_info->user) : saved;
    }
    void replace(const double* m) {
        if (map_info != nullptr && map_info->user != nullptr) std::memcpy(map_info->user, m, sizeof saved);
    }
    // Runs on early error returns too, so later readers that share the same record do not inherit
    // the matrix of the last symbol or frame.
    ~Placement() { replace(saved); }
};

// The view factor s of the readers and the symbol factor f.
struct Scales {
    double s = 1.0, f = 1.0;
};
// Both factors stay at 1.0 unless a source changes them. A failure in any of the lookups ends the
// calling reader, which has not yet mapped a symbol or frame at that point.
KXX_CODE ViewScales(int model, int element, const double* m, Scales* out) {
    double ws = 1.0, bg = 1.0;
    if (KXX_CODE code = aomp__GetWSDetailScale(model, element, &ws); code != 0) return code;
    if (KXX_CODE code = aomp__GetBackgroundViewScale(model, &bg); code != 0) return code;
    double sx = 1.0, sy = 1.0, sz = 1.0;
    if (KXX_CODE code = gdx_GetMatrixScales(0, m, &sx, &sy, &sz); code != 0) return code;
    // Divides out the scale already present in the placement, taking its x scale alone. With ws =
    // 2, bg = 0.5 and sx = 4, s is 2 * 0.5 / 4 = 0.25; a zero sx would divide by zero and gives
    // 1.0 instead.
    out->s = sx != 0.0 ? ws * bg / sx : 1.0;
    const OLM_LIST* dittos = axtx__GetDittoStack();
    // Inside a ditto the configured symbol scale is ignored, even when it is set; outside one it
    // applies if there is an output configuration.
    out->f = dittos != nullptr && dittos->count > 0 ? 1.0
             : axtx_CfgOutput != nullptr                ? axtx_CfgOutput->symbol_scale
                                                        : 1.0;
    return 0;
}

// The segments of one symbol or frame: the first segment's third point P as read sets the matrix
// that draws the symbol f times its size about P; with "SECHVU" 1 every mapped point is then scaled
// by s about the anchor (the first segment's mapped third point, or the text focus of a frame).
struct SegmentReader {
    SegmentReader(int m, int e, OLM_LIST* info, Placement& p, Scales s, bool scaled, bool is_frame)
        : model(m), element(e), map_info(info), placement(p), scales(s), view_scaled(scaled), frame(is_frame) {
        std::memcpy(matrix, p.saved, sizeof matrix);
    }
    int model, element;
    OLM_LIST* map_info;
    // Held by reference: the Placement has to outlive the reader, which the callers ensure by
    // declaring it first. It also puts the record back after the matrices written here.
    Placement& placement;
    Scales scales;
    bool view_scaled;
    bool frame;
    // Cleared by the first segment of each symbol or frame, so that the anchor is worked out once
    // and then shared by all segments of that symbol or frame.
    bool anchored = false;
    double anchor[2] = {0.0, 0.0};

    // Maps one segment's points; `first` for the first segment of the symbol or frame.
    KXX_CODE Map(const double* d, bool first, VLK_DIM_SEGMENT* out) {
        if (first) {
            const double f = scales.f;
            // Scaling about P is a scale by f plus a shift of P - f * P, kept in the fourth
            // column. With f = 2 and P at x = 10 the shift is -10, so x = 10 stays at 20 - 10 = 10
            // and x = 12 goes to 14.
            const double dm[12] = {f, 0.0, 0.0, d[4] - f * d[4], 0.0, f, 0.0, d[5] - f * d[5], 0.0, 0.0, f, 0.0};
            // Starts from placement.saved and not from the live record, which may still hold the
            // previous symbol's matrix; otherwise the factor f would build up from one symbol to
            // the next.
            if (KXX_CODE code = gdx_ConcatMatrix(0, placement.saved, dm, matrix); code != 0) return code;
            // Puts the symbol's matrix into the shared record, so that code given map_info, such
            // as aomp__GetDimTextFocusPoint, finds the same matrix as the one used here.
            placement.replace(matrix);
            anchored = false;
        }
        if (KXX_CODE code = MapPoints(matrix, d, out->def_pnts); code != 0) return code;
        if (!view_scaled) return 0;
        if (!anchored) {
            // Taken after mapping but before ScaleAbout, so the anchor is in the same coordinates
            // as the points being scaled. For a symbol this leaves the third point of the first
            // segment where it was mapped.
            anchor[0] = out->def_pnts[4];
            anchor[1] = out->def_pnts[5];
            if (frame) {
                // The focus is computed from the dimension lines already read, with the mapped
                // third point as its starting value.
                double focus[3] = {anchor[0], anchor[1], 0.0};
                if (KXX_CODE code = aomp__GetDimTextFocusPoint(model, element, map_info, AOMP_DimLines, focus);
                    code != 0)
                    return code;
                anchor[0] = focus[0];
                anchor[1] = focus[1];
            }
            anchored = true;
        }
        ScaleAbout(out->def_pnts, 3, scales.s, anchor);
        return 0;
    }
    double matrix[12];
};

}  // namespace

// Can be called again while an outer annotation is open: records that exist are kept. The depth
// goes up before anything is allocated, so a call that fails still counts as a level.
KXX_CODE aomp_InitDimData() {
    ++AOMP_AnnotCount;
    const Handle order[] = {{&AOMP_ExtLines, VLK_TF_EXT_LINE_DATA},         {&AOMP_DimLines, VLK_TF_DIM_LINE_DATA},
                            {&AOMP_DimTexts, VLK_TF_DIM_TEXT_DATA},         {&AOMP_DimSymbols, VLK_TF_DIM_SYMBOL_DATA},
                            {&AOMP_DimFrames, VLK_TF_DIM_FRAME_DATA},       {&AOMP_DimMasks, VLK_TF_DIM_MASK_DATA},
                            {&AOMP_DimGeomComps, VLK_TF_DIM_GEOM_COMP_DATA}, {&AOMP_DimParents, VLK_TF_DIM_PARENT_DATA}};
    for (const Handle& h : order) {
        if (*h.var != nullptr) continue;
        void* record = nullptr;
        if (KXX_CODE code = mda_MallocEntity2(0, axtx__GetVELKAModel(), h.tf, &record); code != 0) return code;
        *h.var = record;
        // The pointer is stored before the defaults are set, so a record whose defaults fail is
        // still reachable and can be freed by aomp_DeleteDimData.
        if (KXX_CODE code = mda_DefaultEntity(0, record); code != 0) return code;
    }
    return 0;
}

// Frees the records just when the outermost annotation ends. At depth 2 the call only lowers the
// count to 1, and the outer annotation keeps its data.
KXX_CODE aomp_DeleteDimData() {
    if (AOMP_AnnotCount == 1) {
        void** order[] = {&AOMP_ExtLines, &AOMP_DimLines,   &AOMP_DimTexts,     &AOMP_DimParents,
                          &AOMP_DimSymbols, &AOMP_DimMasks, &AOMP_DimGeomComps, &AOMP_DimFrames};
        for (void** var : order) {
            if (*var == nullptr) continue;
            if (KXX_CODE code = mda_FreeEntity(0, *var); code != 0) return code;
            *var = nullptr;
        }
    }
    // The test keeps the depth from going below zero when there is no matching aomp_InitDimData,
    // which would upset the comparisons with 1.
    if (AOMP_AnnotCount > 0) --AOMP_AnnotCount;
    return 0;
}

// Asks the host for the number of components of each kind, stores each number in its record and
// runs the matching reader. Parents are not among the kinds; aomp__ReadDimParentData handles them
// separately.
KXX_CODE aomp__ReadDimensionDefinition(int element, OLM_LIST* map_info) {
    // A nested annotation, at depth 2 or more, would overwrite the records of the outer one, so it
    // is skipped and counts as success.
    if (AOMP_AnnotCount != 1) return 0;
    int model = axtx__GetVlkModel(), ier = 0;
    // Failing to open is not fatal: reading is tried anyway, and the flag ensures that the element
    // is closed only if this function opened it.
    const bool opened = gygaiv(&model, &element, &ier) == 0;
    KXX_CODE code = 0;
    int texts = 0, ext = 0, dim = 0, sym = 0, frames = 0, comps = 0, masks = 0, curve = 0;
    if (gyganl(&model, &element, &texts, &ext, &dim, &sym, &frames, &comps, &masks, &curve, &ier) != 0) {
        code = DimDataHostError(ier, "gyganl", "aomp__ReadDimensionDefinition");
    } else {
        using Reader = KXX_CODE (*)(int, int, OLM_LIST*, void*);
        struct Kind {
            void* record;
            MDA_COUNT* count;
            int n;
            Reader read;
        };
        // Any of the records may be null; the table below therefore takes a count's address only
        // from a record that exists, and the loop skips the rest.
        auto* x = static_cast<VLK_EXT_LINE_DATA*>(AOMP_ExtLines);
        auto* l = static_cast<VLK_DIM_LINE_DATA*>(AOMP_DimLines);
        auto* y = static_cast<VLK_DIM_SYMBOL_DATA*>(AOMP_DimSymbols);
        auto* t = static_cast<VLK_DIM_TEXT_DATA*>(AOMP_DimTexts);
        auto* f = static_cast<VLK_DIM_FRAME_DATA*>(AOMP_DimFrames);
        auto* k = static_cast<VLK_DIM_MASK_DATA*>(AOMP_DimMasks);
        auto* g = static_cast<VLK_DIM_GEOM_COMP_DATA*>(AOMP_DimGeomComps);
        // Order matters: dimension lines are read before frames, because SegmentReader uses
        // AOMP_DimLines to find the text focus of a frame.
        const Kind kinds[] = {
            {x, x ? &x->num_ext_lines : nullptr, ext, aomp__ReadExtLineData},
            {l, l ? &l->num_dim_lines : nullptr, dim, aomp__ReadDimLineData},
            {y, y ? &y->num_symbols : nullptr, sym, aomp__ReadDimSymbolData},
            {t, t ? &t->num_texts : nullptr, texts, aomp__ReadTextData},
            {f, f ? &f->num_frames : nullptr, frames, aomp__ReadDimFrameData},
            {k, k ? &k->num_masks : nullptr, masks, aomp__ReadDimMaskData},
            {g, g ? &g->num_comps : nullptr, comps, aomp__ReadDimGeomCompData},
        };
        for (const Kind& kind : kinds) {
            if (kind.record == nullptr) continue;
            *kind.count = kind.n;
            // The count is stored before the reader runs, because the reader sizes its array by it
            // and may lower it, as aomp__ReadDimLineData does when it drops a shoulder. With none
            // to read, the zero count alone is recorded.
            if (kind.n > 0) code = kind.read(model, element, map_info, kind.record);
            if (code != 0) break;
        }
    }
    // Closes the element after a failed reader as well, since the loop breaks instead of
    // returning. If closing fails, its code replaces the reader's.
    if (opened && gygaev(&model, &element, &ier) != 0) {
        DimDataHostError(ier, "gygaev", "aomp__ReadDimensionDefinition");
        return DimDataCleanup("src/aomp/aomp__ReadDimensionDefinition", __LINE__);
    }
    return code;
}

KXX_CODE aomp__ReadExtLineData(int model, int element, OLM_LIST* map_info, void* record) {
    auto* r = static_cast<VLK_EXT_LINE_DATA*>(record);
    if (KXX_CODE code = Allocate(r, r->num_ext_lines, &r->ext_lines); code != 0) return code;
    const Placement placement(map_info);
    // The slant of extension lines: "SMODO5" 5 gives the angle "SVALO5".
    const double oblique = ReadInt(element, "SMODO5", model, 0) == 5 ? ReadDouble(element, "SVALO5", model, 0.0) : 0.0;
    // The host numbers components from 1 and takes the number by address, while the array starts
    // at 0; hence the loop from 1 and the index i - 1. The other readers do the same.
    for (int i = 1; i <= r->num_ext_lines; ++i) {
        int a = 0, b = 0, colour = 0, c = 0, pnt_type = 0, ier = 0;
        double d[6];
        if (gygalg(&model, &element, &i, &a, &b, &colour, &c, &pnt_type, d, &ier) != 0)
            return DimDataHostError(ier, "gygalg", "aomp__ReadExtLineData");
        VLK_EXT_LINE& e = r->ext_lines[i - 1];
        e.color = colour;
        e.pnt_type = pnt_type;
        e.oblique_ang = oblique;
        if (KXX_CODE code = MapPoints(placement.current(), d, e.def_pnts); code != 0) return code;
    }
    return 0;
}

// Maps each line through the placement, then scales by s those for which aomp__ScaleVlkDimElem
// returns 1. One focus point serves all the lines, so they keep their positions relative to one
// another.
KXX_CODE aomp__ReadDimLineData(int model, int element, OLM_LIST* map_info, void* record) {
    auto* r = static_cast<VLK_DIM_LINE_DATA*>(record);
    int texts = 0, ext = 0, dim = 0, sym = 0, frames = 0, comps = 0, masks = 0, curve = 0, ier = 0;
    // The counts are asked for again because the record carries only the number of dimension
    // lines, while the steps below also need those of symbols and extension lines.
    if (gyganl(&model, &element, &texts, &ext, &dim, &sym, &frames, &comps, &masks, &curve, &ier) != 0)
        return DimDataHostError(ier, "gyganl", "aomp__ReadDimLineData");
    const Placement placement(map_info);
    const double* m = placement.current();
    // The symbols' positions, mapped: the ends of a dimension line that touch them stay put.
    std::vector<double> symbols(static_cast<std::size_t>(sym > 0 ? sym : 0) * 3);
    for (int i = 1; i <= sym; ++i) {
        int type = 0, o = 0, in = 0, contour = 0, segs = 0, ct = 0, cn = 0;
        double th = 0.0, v[4];
        if (gygayi(&model, &element, &i, &type, &th, &o, &in, &contour, v, &segs, &ct, &cn, &ier) != 0)
            return DimDataHostError(ier, "gygayi", "aomp__ReadDimLineData");
        // The last two of the four values are the symbol's position. It is mapped with the same
        // matrix as the lines, so that the coincidence tests below compare like with like.
        const double p[3] = {v[2], v[3], 0.0};
        if (KXX_CODE code = gdx_ApplyMatrix3D(0, 1, m, p, &symbols[3 * static_cast<std::size_t>(i - 1)]); code != 0)
            return code;
    }
    if (KXX_CODE code = Allocate(r, r->num_dim_lines, &r->dim_lines); code != 0) return code;
    Scales scales;
    if (KXX_CODE code = ViewScales(model, element, m, &scales); code != 0) return code;
    const int type = aotx_GetAnnotationType(element);
    bool have_focus = false;
    double focus[3] = {0.0, 0.0, 0.0};
    for (int i = 1; i <= r->num_dim_lines; ++i) {
        int comp_type = 0, a = 0, colour = 0, b = 0, pnt_type = 0;
        double d[6];
        if (gygadk(&model, &element, &i, &comp_type, &a, &colour, &b, &pnt_type, d, &ier) != 0)
            return DimDataHostError(ier, "gygadk", "aomp__ReadDimLineData");
        VLK_DIM_LINE& e = r->dim_lines[i - 1];
        e.color = colour;
        e.comp_type = comp_type;
        e.pnt_type = pnt_type;
        if (KXX_CODE code = MapPoints(m, d, e.def_pnts); code != 0) return code;
        if (aomp__ScaleVlkDimElem(model, element, type, comp_type) != 1) continue;
        // The focus is fixed by the first line that is rescaled. It starts as that line's mapped
        // first point, before scaling, and is refined from the text for types 1 to 5 with
        // component type 1 or 2.
        if (!have_focus) {
            focus[0] = e.def_pnts[0];
            focus[1] = e.def_pnts[1];
            if (type >= 1 && type <= 5 && (comp_type == 1 || comp_type == 2)) {
                if (KXX_CODE code = aomp__GetDimTextFocusPoint(model, element, map_info, r, focus); code != 0)
                    return code;
            }
            have_focus = true;
        }
        // At least two symbols are required because the tests below read the second position, at
        // symbols + 3. With fewer, all three points of the line are scaled.
        if ((type == 1 || type == 2 || type == 3 || type == 5) && comp_type == 1 && sym >= 2) {
            // Only the end away from the arrows moves.
            const bool on_first = mth_CheckCoinPoint(2, e.def_pnts, symbols.data()) == 1;
            const bool on_second = mth_CheckCoinPoint(2, e.def_pnts, symbols.data() + 3) == 1;
            const bool second = type == 2 || (type == 3 && on_first) || on_second;
            ScaleAbout(e.def_pnts + (second ? 2 : 0), 1, scales.s, focus);
        } else {
            ScaleAbout(e.def_pnts, 3, scales.s, focus);
        }
    }
    // A leader text's shoulder starts where the leader ends: turned round when it ends there, and
    // dropped when it touches the leader with neither end.
    if (type == 15 && r->num_dim_lines == 1 && ext >= 1) {
        int a = 0, b = 0, colour = 0, c = 0, pnt_type = 0;
        double d[6], q[6];
        if (gygalg(&model, &element, &ext, &a, &b, &colour, &c, &pnt_type, d, &ier) != 0)
            return DimDataHostError(ier, "gygalg", "aomp__ReadDimLineData");
        if (KXX_CODE code = MapPoints(m, d, q); code != 0) return code;
        double* p = r->dim_lines[0].def_pnts;
        if (std::hypot(p[0] - q[2], p[1] - q[3]) > axtx_TOLPT) {
            if (std::hypot(p[2] - q[2], p[3] - q[3]) <= axtx_TOLPT) {
                // With the leader ending at (5, 0), a shoulder from (9, 0) to (5, 0) becomes (5,
                // 0) to (9, 0). The third point is left as it is.
                std::swap(p[0], p[2]);
                std::swap(p[1], p[3]);
            } else {
                mda_Free(0, r, r->dim_lines);
                r->dim_lines = nullptr;
                // Pointer and count are cleared together, so that nobody walks an array that is
                // gone.
                r->num_dim_lines = 0;
            }
        }
    }
    return 0;
}

KXX_CODE aomp__ReadDimSymbolData(int model, int element, OLM_LIST* map_info, void* record) {
    auto* r = static_cast<VLK_DIM_SYMBOL_DATA*>(record);
    if (KXX_CODE code = Allocate(r, r->num_symbols, &r->symbols); code != 0) return code;
    Placement placement(map_info);
    Scales scales;
    if (KXX_CODE code = ViewScales(model, element, placement.saved, &scales); code != 0) return code;
    // Only "SECHVU" 1 turns on the scaling by s; an absent parameter reads as 2 and leaves the
    // symbols as mapped.
    SegmentReader reader(model, element, map_info, placement, scales, ReadInt(element, "SECHVU", model, 2) == 1, false);
    for (int i = 1; i <= r->num_symbols; ++i) {
        VLK_DIM_SYMBOL& y = r->symbols[i - 1];
        // Has to come before the read, which writes straight into these fields. It also leaves an
        // unreadable symbol with no segments and a null pointer, although the symbol keeps its
        // slot and still counts in num_symbols.
        std::memset(&y, 0, sizeof y);
        int segs = 0, ier = 0;
        double v[4];
        // A symbol that cannot be read is reported and left out; the others are still read.
        if (gygayi(&model, &element, &i, &y.symbol_type, &y.thickness, &y.outline_color, &y.interior_color,
                   &y.contour, v, &segs, &y.comp_type, &y.comp_num, &ier) != 0) {
            DimDataHostError(ier, "gygayi", "aomp__ReadDimSymbolData");
            continue;
        }
        y.vertex_ang = v[0];
        y.implant_ang = v[1];
        // The position is stored as the host gives it; only the segment points pass through the
        // matrix.
        y.x_pos = v[2];
        y.y_pos = v[3];
        y.num_segments = segs;
        if (KXX_CODE code = Allocate(r, segs, &y.segments); code != 0) return code;
        for (int j = 1; j <= segs; ++j) {
            double d[6];
            VLK_DIM_SEGMENT& s = y.segments[j - 1];
            if (gygayg(&model, &element, &i, &j, &s.pnt_type, d, &ier) != 0) {
                DimDataHostError(ier, "gygayg", "aomp__ReadDimSymbolData");
                continue;
            }
            if (KXX_CODE code = reader.Map(d, j == 1, &s); code != 0) return code;
        }
    }
    return 0;
}

// Works like the symbol reader, but the anchor is the text focus, and a frame or segment that
// cannot be read ends the whole read with an error.
KXX_CODE aomp__ReadDimFrameData(int model, int element, OLM_LIST* map_info, void* record) {
    auto* r = static_cast<VLK_DIM_FRAME_DATA*>(record);
    if (KXX_CODE code = Allocate(r, r->num_frames, &r->frames); code != 0) return code;
    Placement placement(map_info);
    Scales scales;
    if (KXX_CODE code = ViewScales(model, element, placement.saved, &scales); code != 0) return code;
    SegmentReader reader(model, element, map_info, placement, scales, ReadInt(element, "SECHVU", model, 2) == 1, true);
    for (int i = 1; i <= r->num_frames; ++i) {
        VLK_DIM_FRAME& f = r->frames[i - 1];
        std::memset(&f, 0, sizeof f);
        int segs = 0, ier = 0;
        if (gygafi(&model, &element, &i, &f.frame_type, &f.thickness, &f.con_color, &f.int_color, &f.con_texture,
                   &segs, &f.text_jele, &ier) != 0)
            return DimDataHostError(ier, "gygafi", "aomp__ReadDimFrameData");
        f.num_segments = segs;
        if (KXX_CODE code = Allocate(r, segs, &f.segments); code != 0) return code;
        for (int j = 1; j <= segs; ++j) {
            double d[6];
            VLK_DIM_SEGMENT& s = f.segments[j - 1];
            if (gygafg(&model, &element, &i, &j, &s.pnt_type, d, &ier) != 0)
                return DimDataHostError(ier, "gygafg", "aomp__ReadDimFrameData");
            if (KXX_CODE code = reader.Map(d, j == 1, &s); code != 0) return code;
        }
    }
    return 0;
}

// Masks are mapped through the placement alone: neither the symbol factor f nor the view factor s
// is applied to them.
KXX_CODE aomp__ReadDimMaskData(int model, int element, OLM_LIST* map_info, void* record) {
    auto* r = static_cast<VLK_DIM_MASK_DATA*>(record);
    if (KXX_CODE code = Allocate(r, r->num_masks, &r->masks); code != 0) return code;
    const Placement placement(map_info);
    for (int i = 1; i <= r->num_masks; ++i) {
        VLK_DIM_MASK& k = r->masks[i - 1];
        // Cleared first, so that num_segments is 0 and segments is null until each is set below.
        std::memset(&k, 0, sizeof k);
        int segs = 0, ier = 0;
        if (gygami(&model, &element, &i, &k.mask_type, &segs, &k.text_jele, &ier) != 0)
            return DimDataHostError(ier, "gygami", "aomp__ReadDimMaskData");
        k.num_segments = segs;
        if (KXX_CODE code = Allocate(r, segs, &k.segments); code != 0) return code;
        for (int j = 1; j <= segs; ++j) {
            double d[6];
            VLK_DIM_SEGMENT& s = k.segments[j - 1];
            if (gygamg(&model, &element, &i, &j, &s.pnt_type, d, &ier) != 0)
                return DimDataHostError(ier, "gygamg", "aomp__ReadDimMaskData");
            if (KXX_CODE code = MapPoints(placement.current(), d, s.def_pnts); code != 0) return code;
        }
    }
    return 0;
}

// Geometry components hold their three points directly, without segments, and are likewise mapped
// without any rescaling.
KXX_CODE aomp__ReadDimGeomCompData(int model, int element, OLM_LIST* map_info, void* record) {
    auto* r = static_cast<VLK_DIM_GEOM_COMP_DATA*>(record);
    if (KXX_CODE code = Allocate(r, r->num_comps, &r->comps); code != 0) return code;
    const Placement placement(map_info);
    for (int i = 1; i <= r->num_comps; ++i) {
        VLK_DIM_GEOM_COMP& c = r->comps[i - 1];
        int ier = 0;
        double d[6];
        if (gygagg(&model, &element, &i, &c.comp_type, &c.thickness, &c.color, &c.texture, &c.pnt_type, d, &ier) != 0)
            return DimDataHostError(ier, "gygagg", "aomp__ReadDimGeomCompData");
        if (KXX_CODE code = MapPoints(placement.current(), d, c.def_pnts); code != 0) return code;
    }
    return 0;
}

// Opens and closes the element itself, as it does not run under aomp__ReadDimensionDefinition. The
// mapping record is unused because parents have no points to map.
KXX_CODE aomp__ReadDimParentData(int model, int element, OLM_LIST*, void* record) {
    auto* r = static_cast<VLK_DIM_PARENT_DATA*>(record);
    int ier = 0;
    const bool opened = gygaiv(&model, &element, &ier) == 0;
    KXX_CODE code = 0;
    int a = 0, b = 0, c = 0, d = 0, count = 0;
    if (gynanl(&model, &element, &a, &b, &c, &d, &count, &ier) != 0) {
        code = DimDataHostError(ier, "gynanl", "aomp__ReadDimParentData");
    } else {
        // The host gives five parents at most.
        r->num_parents = count < 0 ? 0 : count > 5 ? 5 : count;
        // Sized to match the limit on num_parents: a count of 7 is cut to 5 and a negative one
        // becomes 0, so the copy loop stays inside both arrays.
        int parents[5] = {}, types[5] = {};
        code = Allocate(r, r->num_parents, &r->parents);
        if (code == 0 && gyxapa(&model, &element, parents, types, &ier) != 0)
            code = DimDataHostError(ier, "gyxapa", "aomp__ReadDimParentData");
        // The test of code skips the copy when the allocation or the host call failed, yet still
        // lets control reach the closing of the element.
        for (int k = 0; code == 0 && k < r->num_parents; ++k) {
            r->parents[k].par_type = types[k];
            r->parents[k].par_jele = parents[k];
        }
    }
    if (opened && gygaev(&model, &element, &ier) != 0) {
        DimDataHostError(ier, "gygaev", "aomp__ReadDimParentData");
        return DimDataCleanup("src/aomp/aomp__ReadDimParentData", __LINE__);
    }
    return code;
}

// Returns 1 when a dimension line of this component type is to be scaled by the view factor,
// otherwise 0. A failure to get the counts also means 0, without an error report.
int aomp__ScaleVlkDimElem(int model, int element, int annotation_type, int comp_type) {
    // An absent parameter falls back to 2 and so means no scaling.
    if (ReadInt(element, "SECHVU", model, 2) == 2) return 0;
    int texts = 0, ext = 0, dim = 0, sym = 0, frames = 0, comps = 0, masks = 0, curve = 0, ier = 0;
    if (gyganl(&model, &element, &texts, &ext, &dim, &sym, &frames, &comps, &masks, &curve, &ier) != 0) return 0;
    switch (annotation_type) {
        case 1:
        case 2:
        case 3:
        case 5:
            if (comp_type >= 2 && comp_type <= 4) return 1;
            // The main line is scaled only when it comes in two pieces with two symbols, or one
            // symbol for type 5. So dim = 2, sym = 2 gives 1, while dim = 1, sym = 2 gives 0.
            if (comp_type == 1) return (dim == 2 && sym == 2) || (annotation_type == 5 && dim == 2 && sym == 1) ? 1 : 0;
            return 0;
        case 4: {
            if (comp_type == 2) return 1;
            if (comp_type != 1) return 0;
            if (dim == 2) return 1;
            // Rescaled unless the arrow sits at an end of the line.
            const int one = 1;
            int type = 0, o = 0, in = 0, contour = 0, segs = 0, ct = 0, cn = 0, a = 0, colour = 0, b = 0, pt = 0;
            // Zeroed so that the comparison below works on defined values even if one of the reads
            // fails, which is reported but does not stop the function.
            double th = 0.0, v[4] = {0.0, 0.0, 0.0, 0.0}, d[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
            if (gygayi(&model, &element, &one, &type, &th, &o, &in, &contour, v, &segs, &ct, &cn, &ier) != 0)
                DimDataHostError(ier, "gygayi", "aomp__ScaleVlkDimElem");
            if (gygadk(&model, &element, &one, &ct, &a, &colour, &b, &pt, d, &ier) != 0)
                DimDataHostError(ier, "gygadk", "aomp__ScaleVlkDimElem");
            // Both positions are as the host gave them, unmapped, so they can be compared
            // directly. With the arrow at (3, 0), a line from (0, 0) to (3, 0) gives 0 and one
            // from (0, 0) to (8, 0) gives 1.
            return mth_CheckCoinPoint(2, v + 2, d) != 1 && mth_CheckCoinPoint(2, v + 2, d + 2) != 1 ? 1 : 0;
        }
        case 6:
            // The number of extension lines alone decides: two of them give 0, any other number
            // gives 1.
            return ext != 2 ? 1 : 0;
        default:
            return 0;
    }
}

KXX_CODE aomp__GetBackgroundViewScale(int model, double* scale) {
    *scale = 1.0;
    int ws = 0, master = 0, draft = 0, v = 0, view = 0, layer = 0, ier = 0;
    // A failure here, or in reading the view below, is not treated as an error: the scale stays at
    // 1.0 and the caller carries on.
    if (gircur(&model, &ws, &master, &draft, &v, &view, &layer, &ier) != 0) return 0;
    int vd = 0, vws = 0, filter = 0, set = 0, mirror = 0, flag = 0;
    double s = 1.0, angle = 0.0, origin[2], window[4];
    if (girvie(&model, &view, &vd, &vws, &filter, &v, &set, &s, &mirror, &angle, origin, window, &flag, &ier) != 0)
        return 0;
    *scale = s;
    return 0;
}

// The ratio of the element's reference size to the size in its text geometry. Unlike the
// background scale, a host failure here is reported and returned.
KXX_CODE aomp__GetWSDetailScale(int model, int element, double* scale) {
    *scale = 1.0;
    const OLM_LIST* details = axtx__GetDetailStack();
    // Outside a detail there is nothing to correct for, so 1.0 is returned without asking the
    // host.
    if (details == nullptr || details->count == 0) return 0;
    int type = 0, form = 0, ier = 0;
    if (girtps(&model, &element, &type, &form, &ier) != 0)
        return DimDataHostError(ier, "girtps", "aomp__GetWSDetailScale");
    const int first = 1;
    int kind = 0, count = 0, pnt_type = 0, ints[4], more[4], colour = 0, a = 0;
    char text[1024], font[8];
    double refs[4], geometry[5];
    // The buffer sizes follow the other arguments by value, in the way Fortran passes the lengths
    // of character arguments.
    if (gygaxg(&model, &element, &first, &kind, &count, text, font, &pnt_type, refs, geometry, ints, more, &colour,
               &a, &ier, sizeof text, sizeof font) != 0)
        return DimDataHostError(ier, "gygaxg", "aomp__GetWSDetailScale");
    double reference = 0.0;
    char graphism[16];
    // The two branches differ only in which host routine supplies the reference size; the other
    // values they return are not used.
    if (type == 98 && form == 1) {
        const int sel[4] = {0, 0, 1, 1};
        int l = 0, s = 0;
        double width = 0.0;
        if (gyraxg(&model, &element, sel, &l, &s, graphism, &reference, &width, &ier, sizeof graphism) != 0)
            return mpm__SetError(MPM_ISSUENOW, AXTX_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, "gyraxg",
                                 "aomp__GetWSDetailScale");
    } else {
        int format = 0, x = 0, y = 0;
        double s = 1.0;
        if (gyrdvd(&model, &element, &first, &format, graphism, &x, &y, &s, &reference, &ier, sizeof graphism) != 0)
            return mpm__SetError(MPM_ISSUENOW, AXTX_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, "gyrdvd",
                                 "aomp__GetWSDetailScale");
    }
    // A reference of 7 against a text size of 3.5 gives 2. A zero size would divide by zero, so
    // the scale stays at 1.0.
    if (geometry[1] != 0.0) *scale = reference / geometry[1];
    return 0;
}
