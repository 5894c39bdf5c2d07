// Annotations exploded into plain entities gathered in an anonymous block placed at the origin;
// components cut where a mask or text frame lies over them; the text of a DIMENSION composed
// from the annotation's texts.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "aomp/aomp_annotation.h"
#include "aomp/aomp_blocks.h"
#include "aomp/aomp_dimdata.h"
#include "aomp/aomp_frame.h"
#include "aomp/aomp_texts.h"
#include "aotx/aotx.h"
#include "axtx/axtx.h"
#include "axtx/axtx_clip.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxcr.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mpm/mpm.h"
#include "host/model/routines.h"
#include "kxelib/mth/mth.h"

namespace {

// aomp_DimensionExplode drives the main path: it collects entities in a private list through
// aomp__ProcessDimComps or the roughness routine, then wraps the handles in one block with one
// INSERT. aomp_GetDimensionBlock runs the same path and takes the INSERT back off the caller's
// list, keeping its block. The components travel in the shared AOMP_* records, which are
// initialised, read and deleted inside one aomp__ProcessDimComps call. Lines and arcs under a mask
// go through aomp_ApplyMaskToCurve, which asks aomp_GetMaskIntersectionPnts where to stop and
// resume. The text, anchor and focus functions stand apart from this path.
constexpr double kExplodeOrigin[3] = {0.0, 0.0, 0.0};
// Key under which aomp_DimensionExplode counts an annotation once its INSERT is made.
constexpr MDA_TF kExplodedKind = ddf_MakeTF(99, 1);
// The composed DIMENSION text holds at most this many bytes.
constexpr std::size_t kDimensionTextMax = 1023;

KXX_CODE ExplodeMemoryError() {
    return mpm__SetError(MPM_ISSUENOW, AOMP_MEMORY_ERR, MPM_FATAL);
}

// A read-only typed view of an untyped AOMP_* record. The cast checks nothing, so T must be the
// struct the record really holds; a null record stays null.
template <class T>
const T* Record(void* r) {
    return static_cast<const T*>(r);
}

// Zero stands for a missing record and a missing array alike, so callers need to test only the
// number.
int MaskCount() {
    const auto* m = Record<VLK_DIM_MASK_DATA>(AOMP_DimMasks);
    return m != nullptr && m->masks != nullptr ? m->num_masks : 0;
}
int FrameCount() {
    const auto* f = Record<VLK_DIM_FRAME_DATA>(AOMP_DimFrames);
    return f != nullptr && f->frames != nullptr ? f->num_frames : 0;
}

// The neutral curve of a line (type 1) or arc (type 2) of def_pnts; 0 with no curve for any
// other type.
KXX_CODE MaskCurve(int type, const double* d, int model, MDA_PTR* curve) {
    *curve = 0;
    if (type == 1) {
        // def_pnts hold pairs x, y while the polyline takes triples, so each end gets z = 0.
        const double p[6] = {d[0], d[1], 0.0, d[2], d[3], 0.0};
        return aomp__MakeMaskLine(2, p, model, curve);
    }
    // The six numbers of an arc are start, end and centre, two for each.
    if (type == 2) return aomp__MakeMaskArc(d, d + 2, d + 4, model, curve);
    return 0;
}

}  // namespace

// Decides both the order of the cut points in the tree and which of them count as one point: y
// first, then x, compared exactly, with z ignored. (5, 1) comes before (2, 3), since the lower
// point is first whatever its x.
int aomp__CompareMaskPoints(const void* a, const void* b) {
    const auto* p = static_cast<const double*>(a);
    const auto* q = static_cast<const double*>(b);
    if (p[1] > q[1]) return 1;
    if (p[1] < q[1]) return -1;
    // Points of one height in the order of x, so that a point met twice is stored once.
    if (p[0] > q[0]) return 1;
    if (p[0] < q[0]) return -1;
    return 0;
}

// points holds count triples x, y, z. The new curve belongs to the caller, which has to free it as
// aomp_GetMaskIntersectionPnts does.
KXX_CODE aomp__MakeMaskLine(int count, const double* points, int model, MDA_PTR* out) {
    return gcr_Polyline2(0, 0, count, points, model, out);
}

// Start and end give the directions, but the start alone gives the radius. With centre (0, 0),
// start (2, 0) and end (0, 3) the angles are 0 and pi/2 and the radius is 2, so the arc ends at
// (0, 2).
KXX_CODE aomp__MakeMaskArc(const double* start, const double* end, const double* centre,
                           int model, MDA_PTR* out) {
    double a0 = mth_GetAtan2(start[1] - centre[1], start[0] - centre[0]);
    double a1 = mth_GetAtan2(end[1] - centre[1], end[0] - centre[0]);
    if (KXX_CODE code = mth_NormalizeAngles(0, &a0, &a1, 1e-09); code != 0) return code;
    const double r = mth_GetDistance(2, centre, start);
    const double c[2] = {centre[0], centre[1]};
    return gcr_Arc(0, 0, c, 0.0, r, a0, a1, gdx__IdentityMatrix, model, out);
}

// Gathers in a tree the points where the component meets the outline segments, then copies them
// into one array of x, y, z triples. They come in the order of the tree, not along the component,
// and the caller frees the array. No crossing is a success with *found at 0 and *cuts null.
KXX_CODE aomp_GetMaskIntersectionPnts(int type, const double* points, int count,
                                      const VLK_DIM_SEGMENT* segments, int* found,
                                      double** cuts) {
    *found = 0;
    *cuts = nullptr;
    OTM_TREE* tree = otm_CreateTree(0, 3 * sizeof(double), aomp__CompareMaskPoints, nullptr);
    if (tree == nullptr) return ExplodeMemoryError();
    const int model = axtx__GetGDXModel();
    MDA_PTR component = 0;
    KXX_CODE code = MaskCurve(type, points, model, &component);
    // MaskCurve succeeds without a curve for a type other than 1 or 2. A segment like that is
    // passed over, but a component without a curve leaves nothing to intersect, so it becomes an
    // error.
    if (code == 0 && component == 0) code = dxcr__InvalidArg();
    for (int k = 0; code == 0 && k < count; ++k) {
        // An arc of no radius is no curve to cut with, like a segment of any other type.
        if (segments[k].pnt_type == 2) {
            const double* d = segments[k].def_pnts;
            const double r = std::hypot(d[0] - d[4], d[1] - d[5]);
            // The negated test also catches a radius that is not a number, for which every
            // comparison is false; isfinite catches infinity.
            if (!(r > gdx_Tol(ZERO_TOL)) || !std::isfinite(r)) continue;
        }
        MDA_PTR segment = 0;
        code = MaskCurve(segments[k].pnt_type, segments[k].def_pnts, model, &segment);
        if (code != 0 || segment == 0) continue;  // a segment of no line or arc cuts nothing
        int n = 0;
        double *parms = nullptr, *at = nullptr;
        code = gdx_IntersectCurves(0, component, segment, 0.05, 1e-06, &n, &parms, &at);
        if (code == 0 && n > 0 && otm_AddObject(0, tree, at) == nullptr)
            code = ExplodeMemoryError();
        // Both arrays belong to this turn of the loop, so they are freed after an error too; free
        // accepts the null they start with.
        std::free(parms);
        std::free(at);
        mda__FreePtr(0, segment);
    }
    if (code == 0 && tree->count > 0) {
        *cuts = static_cast<double*>(otm_GetArray(0, tree, found));
        // The count may already be set at this point, so it is taken back: the caller must not see
        // points without an array.
        if (*cuts == nullptr) {
            *found = 0;
            code = ExplodeMemoryError();
        }
    }
    // Success and failure both come through here. The array in *cuts is separate from the tree and
    // outlives it.
    if (component != 0) mda__FreePtr(0, component);
    otm_DeleteTree(0, tree);
    return code;
}

// Writes a line or arc without its covered part: from the start to the first cut, then from the
// second cut to the end. A mask takes precedence over a frame. The line (0, 0)-(10, 0) cut at x =
// 4 and x = 6 gives (0, 0)-(4, 0) and (6, 0)-(10, 0). points must hold six numbers even for a
// line, since both pieces copy points[4] and points[5].
KXX_CODE aomp_ApplyMaskToCurve(int element, OLM_LIST* map_info, int type, const double* points,
                               const void* masks, const void* frames, int /*options*/) {
    const VLK_DIM_SEGMENT* segments = nullptr;
    // With neither a mask nor a frame the count stays 0, no cut is found, and the curve is written
    // whole.
    int count = 0;
    if (const auto* m = static_cast<const VLK_DIM_MASK_DATA*>(masks);
        m != nullptr && m->masks != nullptr && m->num_masks > 0) {
        segments = m->masks[0].segments;
        count = segments != nullptr ? m->masks[0].num_segments : 0;
    } else if (const auto* f = static_cast<const VLK_DIM_FRAME_DATA*>(frames);
               f != nullptr && f->frames != nullptr && f->num_frames > 0) {
        segments = f->frames[0].segments;
        count = segments != nullptr ? f->frames[0].num_segments : 0;
    }
    // A curve cannot be cut here: it is written whole rather than lost.
    if (type != 1 && type != 2) return aomp__CreateDXFEntity(element, type, points, map_info);
    // The cuts arrive by height, which is why they are ordered below. On a line running down from
    // (0, 10) to (0, 0) with cuts at y = 3 and y = 7, the tree gives 3 first; left so, the first
    // piece would run from 10 to 3, across the covered part.
    int found = 0;
    double* cuts = nullptr;
    if (KXX_CODE code = aomp_GetMaskIntersectionPnts(type, points, count, segments, &found, &cuts);
        code != 0) {
        return code;
    }
    // Along a line by the distance from its start, along an arc by the angle from its start.
    if (found > 1) aomp_OrderPoints(type == 2 ? 2 : 1, points, &found, cuts);
    KXX_CODE code = 0;
    if (found == 0) {
        code = aomp__CreateDXFEntity(element, type, points, map_info);
    } else {
        // A cut takes three numbers, so the first is at cuts[0], cuts[1] and the second at
        // cuts[3], cuts[4]. Both pieces of an arc keep its centre.
        const double first[6] = {points[0], points[1], cuts[0], cuts[1], points[4], points[5]};
        code = aomp__CreateDXFEntity(element, type, first, map_info);
        // A single cut gives no point to resume from, so only the piece from the start is written.
        if (found > 1) {
            const double last[6] = {cuts[3], cuts[4], points[2], points[3], points[4], points[5]};
            code = aomp__CreateDXFEntity(element, type, last, map_info);
        }
    }
    std::free(cuts);
    return code;
}

// Reads the definition into the shared records and writes the components in a fixed order, texts
// last. What cuts a line depends on its kind: masks, or else frames, for extension lines; masks,
// or else the texts, for dimension lines. Symbols, frames and other geometry are written whole.
KXX_CODE aomp__ProcessDimComps(int element, OLM_LIST* map_info) {
    KXX_CODE code = aomp_InitDimData();
    if (code == 0) code = aomp__ReadDimensionDefinition(element, map_info);
    if (code == 0) {
        // These pointers look into the shared records and are valid only until aomp_DeleteDimData
        // below.
        const auto* ext = Record<VLK_EXT_LINE_DATA>(AOMP_ExtLines);
        // Not const, unlike the others: the clipping against the texts is handed def_pnts itself,
        // and the line is then written from the same numbers.
        auto* dim = static_cast<VLK_DIM_LINE_DATA*>(AOMP_DimLines);
        const auto* sym = Record<VLK_DIM_SYMBOL_DATA>(AOMP_DimSymbols);
        const auto* fr = Record<VLK_DIM_FRAME_DATA>(AOMP_DimFrames);
        const auto* geo = Record<VLK_DIM_GEOM_COMP_DATA>(AOMP_DimGeomComps);
        const auto* txt = Record<VLK_DIM_TEXT_DATA>(AOMP_DimTexts);
        const int masks = MaskCount(), frames = FrameCount();
        const int texts = txt != nullptr && txt->texts != nullptr ? txt->num_texts : 0;
        for (int k = 0; ext != nullptr && ext->ext_lines != nullptr && k < ext->num_ext_lines; ++k) {
            const VLK_EXT_LINE& e = ext->ext_lines[k];
            if (masks > 0) {
                code = aomp_ApplyMaskToCurve(element, map_info, e.pnt_type, e.def_pnts,
                                             AOMP_DimMasks, nullptr, 0);
            } else if (frames > 0) {
                code = aomp_ApplyMaskToCurve(element, map_info, e.pnt_type, e.def_pnts, nullptr,
                                             AOMP_DimFrames, 0);
            } else {
                code = aomp__CreateDXFEntity(element, e.pnt_type, e.def_pnts, map_info);
            }
        }
        const int annotation = aotx_GetAnnotationType(element);
        for (int k = 0; dim != nullptr && dim->dim_lines != nullptr && k < dim->num_dim_lines; ++k) {
            VLK_DIM_LINE& l = dim->dim_lines[k];
            if (masks == 0) {
                if (texts > 0) axtx__LeaderClipping2(element, texts, l.def_pnts, map_info);
                code = aomp__CreateDXFEntity(element, l.pnt_type, l.def_pnts, map_info);
            } else if (l.pnt_type == 1 && annotation == 15) {
                // No aomp__CreateDXFEntity follows here: the clipping gets the list and is left to
                // write what remains of the line.
                code = axtx__LeaderClipping(element, map_info, l.pnt_type, l.def_pnts,
                                            AOMP_DimMasks);
            } else {
                code = aomp_ApplyMaskToCurve(element, map_info, l.pnt_type, l.def_pnts,
                                             AOMP_DimMasks, nullptr, 0);
            }
        }
        // Writes one outline segment by segment; a null array or a count of 0 writes nothing.
        const auto segments = [&](const VLK_DIM_SEGMENT* s, MDA_COUNT n) {
            for (MDA_COUNT j = 0; s != nullptr && j < n; ++j) {
                code = aomp__CreateDXFEntity(element, s[j].pnt_type, s[j].def_pnts, map_info);
            }
        };
        for (int k = 0; sym != nullptr && sym->symbols != nullptr && k < sym->num_symbols; ++k) {
            segments(sym->symbols[k].segments, sym->symbols[k].num_segments);
        }
        for (int k = 0; fr != nullptr && fr->frames != nullptr && k < fr->num_frames; ++k) {
            segments(fr->frames[k].segments, fr->frames[k].num_segments);
        }
        for (int k = 0; geo != nullptr && geo->comps != nullptr && k < geo->num_comps; ++k) {
            code = aomp__CreateDXFEntity(element, geo->comps[k].pnt_type, geo->comps[k].def_pnts,
                                         map_info);
        }
        if (texts > 0) code = aomp__CreateDXFText(element, texts, map_info);
    }
    // Runs on every path, also when initialising or reading failed, because the records are shared
    // with the next annotation. A failure here replaces the earlier code.
    if (aomp_DeleteDimData() != 0) {
        return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, "src/aomp/aomp__ProcessDimComps",
                             __LINE__);
    }
    return code;
}

// The components go into an inner list, so the caller's list receives one INSERT instead of many
// entities. An annotation that yields no entity returns 0 and adds nothing, which
// aomp_GetDimensionBlock detects by the list's count.
KXX_CODE aomp_DimensionExplode(int element, OLM_LIST* map_info) {
    AOMP_INNER_LIST inner(map_info, 10);
    if (inner.list == nullptr) return ExplodeMemoryError();
    KXX_CODE code = 0;
    {
        // Lives only to the closing brace, so the in-block state ends before the block and its
        // INSERT are created.
        const AOMP_IN_BLOCK in_block(element);
        const int annotation = aotx_GetAnnotationType(element);
        code = annotation == 16 || annotation == 17
                   ? aomp__ProcessRoughnessSymbol(element, inner.list)
                   : aomp__ProcessDimComps(element, inner.list);
    }
    if (code != 0) return code;
    const std::vector<MDA_PTR> made = inner.handles();
    if (made.empty()) return 0;
    // Pop is declared only after this call has succeeded, so a failure here takes nothing off the
    // stack.
    if (code = aomp_SetSpaceFlag(); code != 0) return code;
    // The block's record is popped however the block and its INSERT end.
    struct Pop {
        ~Pop() { olm_RemoveObject(0, dxfi__HeaderStack, OLM_FIRST); }
    } pop;
    char *a = nullptr, *b = nullptr;
    const int option = aotx__IsConceptOptionSet() ? AOMP_BLOCK_DIMENSION : AOMP_BLOCK_UDIM;
    if (code = aomp_GetBlockName(option, &a, &b); code != 0) return code;
    // From here on the two names are freed by their owners on each return.
    const std::unique_ptr<char, decltype(&std::free)> name(a, &std::free), name2(b, &std::free);
    MDA_PTR block = 0, insert = 0;
    code =
        dxcr_Block(0, 0, 65, name.get(), name2.get(), "", kExplodeOrigin, nullptr,
                   static_cast<int>(made.size()), 0, made.data(), nullptr, axtx_DXFModel, &block);
    if (code != 0) return code;
    aomp_MapAttributes(0, axtx_VlkModel, element, block);
    // The INSERT uses the block's own base point, unit scales and no rotation, so the components
    // keep the coordinates they were made with.
    code = dxcr_Insert(0, 0, name.get(), kExplodeOrigin, 1.0, 1.0, 1.0, 0.0, 1, 1, 0.0, 0.0, 0, 0,
                       block, nullptr, axtx_DXFModel, &insert);
    if (code != 0) return code;
    aomp_MapAttributes(0, axtx_VlkModel, element, insert);
    if (map_info != nullptr) olm_AddObject(0, map_info, OLM_LAST, &insert);
    return aomp__Count(kExplodedKind);
}

// Explodes the element and hands back the block alone; the INSERT is taken off the list and freed.
// The result is -1, with *block at 0, when there is no list, when nothing was added, or when the
// last entry is not an INSERT.
KXX_CODE aomp_GetDimensionBlock(int element, OLM_LIST* map_info, MDA_PTR* block) {
    *block = 0;
    if (map_info == nullptr) return -1;
    // Only an INSERT the exploding added is taken: the one before it belongs to another element.
    const auto before = map_info->count;
    if (KXX_CODE code = aomp_DimensionExplode(element, map_info); code != 0) return code;
    if (map_info->count == before) return -1;
    const auto* last = static_cast<const MDA_PTR*>(olm_GetObject(0, map_info, OLM_LAST));
    if (last == nullptr) return -1;
    // The handle is copied out while the list entry still exists; the entry is removed further
    // down.
    const MDA_PTR insert = *last;
    int type = 0, form = 0;
    mda_ReadTypeForm(insert, &type, &form);
    // The cast to dxf_insert below is valid only for this type and form.
    if (ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form)) != DXF_INSERT_TF) {
        return -1;
    }
    void* e = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, insert, &e); code != 0) return code;
    *block = static_cast<const dxf_insert*>(e)->block;
    mda_UnlockEntity(0, insert);
    olm_RemoveObject(0, map_info, OLM_LAST);
    // The entry has left the list by now, so no freed handle stays in it, and the block was read
    // while the INSERT was still locked.
    mda__FreePtr(2, insert);
    return 0;
}

// Joins the texts by text_type in the order 7, 15, 6, 1, 11, 16, 8. Type 1 is written as "<>",
// which DXF reads as the measured value. Types 6 "2x ", 1 "25" and 11 " H7" give "2x <> H7". The
// caller releases *text with free.
KXX_CODE aomp_GetDimensionText(const void* record, char** text) {
    const auto* t = static_cast<const VLK_DIM_TEXT_DATA*>(record);
    const int n = t != nullptr && t->texts != nullptr ? t->num_texts : 0;
    std::string s;
    const auto text_of = [&](int k) {
        const char* b = t->texts[k].text;
        // The length is bounded by the field, so a text that fills it without a terminator is not
        // read past its end.
        return std::string(b, strnlen(b, sizeof t->texts[k].text));
    };
    // Appends the first text of the type only; a type that is missing adds nothing.
    const auto first = [&](int type) {
        for (int k = 0; k < n; ++k) {
            if (t->texts[k].text_type == type) {
                s += text_of(k);
                return;
            }
        }
    };
    if (n == 1) {
        s = t->texts[0].text_type == 1 ? "<>" : text_of(0);
    } else if (n > 1) {
        first(7);
        first(15);
        // Texts of type 6 count only while they stand before the first type 1. Without a type 1
        // all of them are taken and no "<>" is written.
        for (int k = 0; k < n; ++k) {
            if (t->texts[k].text_type == 1) {
                s += "<>";
                break;
            }
            if (t->texts[k].text_type == 6) s += text_of(k);
        }
        first(11);
        first(16);
        first(8);
    }
    // No text, or only empty ones: an empty text would be read as the measure, a blank shows none.
    if (s.empty()) s.push_back(' ');
    // The allocation below therefore never exceeds 1024 bytes with the terminator.
    if (s.size() > kDimensionTextMax) s.resize(kDimensionTextMax);
    *text = static_cast<char*>(std::malloc(s.size() + 1));
    if (*text == nullptr) return ExplodeMemoryError();
    std::memcpy(*text, s.c_str(), s.size() + 1);
    return 0;
}

// Translates anchors 1 to 9 through two tables: each run of three shares a horizontal code, and
// the vertical codes repeat 3, 2, 0. Anchor 8 gives 2 and 2. An anchor that is unreadable or out
// of range gives 1 and 2, the same as anchor 5.
KXX_CODE aomp__GetAnchorPoint(int element, int* horizontal, int* vertical) {
    static constexpr int kHorizontal[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    static constexpr int kVertical[9] = {3, 2, 0, 3, 2, 0, 3, 2, 0};
    int anchor = 0, count = 0;
    if (axtx_ElemReadIntCurStateParam(element, "SPTACT", &anchor, 1, &count, axtx_VlkModel) != 0 ||
        count < 1) {
        anchor = 0;
    }
    *horizontal = anchor >= 1 && anchor <= 9 ? kHorizontal[anchor - 1] : 1;
    *vertical = anchor >= 1 && anchor <= 9 ? kVertical[anchor - 1] : 2;
    return 0;
}

// Reads the geometry from the host, maps it by the placement of map_info and picks a point by
// annotation type. focus is written only when the chosen case finds its geometry; otherwise it
// keeps its content and the code is still 0, so the caller must set it beforehand.
KXX_CODE aomp__GetDimTextFocusPoint(int model, int element, OLM_LIST* map_info,
                                    const void* /*dim_lines*/, double* focus) {
    const auto host_error = [](int ier, const char* routine) {
        return mpm__SetError(MPM_ISSUENOW, AOMP_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, routine,
                             "aomp__GetDimTextFocusPoint");
    };
    const double* matrix = aomp__Placement(map_info);
    // Widens the point to z = 0 and maps it in place. The points compared below have all passed
    // through here, so the coincidence tests work in one coordinate system.
    const auto mapped = [matrix](double x, double y, double* p) {
        p[0] = x, p[1] = y, p[2] = 0.0;
        gdx_ApplyMatrix3D(0, 1, matrix, p, p);
    };
    int texts = 0, ext = 0, lines = 0, symbols = 0, frames = 0, comps = 0, masks = 0, doubles = 0;
    int ier = 0;
    // Host calls report both through the return value and through ier; either one being non-zero
    // is a failure.
    if (gyganl(&model, &element, &texts, &ext, &lines, &symbols, &frames, &comps, &masks, &doubles,
               &ier) != 0 ||
        ier != 0) {
        return host_error(ier, "gyganl");
    }
    double d0[3] = {}, d1[3] = {}, d2[3] = {}, t[3] = {}, e[3] = {};
    if (lines > 0) {
        // Host indices count from 1, and only the first dimension line is read. d0 and d1 are its
        // ends; d2 serves as the centre in case 3.
        int index = 1, comp_type = 0, a = 0, colour = 0, b = 0, type = 0;
        double d[6] = {};
        if (gygadk(&model, &element, &index, &comp_type, &a, &colour, &b, &type, d, &ier) != 0 ||
            ier != 0) {
            return host_error(ier, "gygadk");
        }
        mapped(d[0], d[1], d0), mapped(d[2], d[3], d1), mapped(d[4], d[5], d2);
    }
    // Without texts there is no reference point: the focus stays where it was for type 7.
    const bool has_text = texts > 0;
    if (has_text) {
        int index = 1, kind = 0, count = 0, type = 0, colour = 0, a = 0;
        char text[1024], font[8];
        double refs[4] = {}, geometry[5] = {};
        int ints[4] = {}, more[4] = {};
        if (gygaxg(&model, &element, &index, &kind, &count, text, font, &type, refs, geometry, ints,
                   more, &colour, &a, &ier, sizeof text, sizeof font) != 0 ||
            ier != 0) {
            return host_error(ier, "gygaxg");
        }
        mapped(refs[0], refs[1], t);
    }
    if (ext > 0) {
        int a = 0, b = 0, colour = 0, c = 0, type = 0;
        double d[6] = {};
        // ext itself is the index here, so this reads the last extension line, and e becomes its
        // second point.
        if (gygalg(&model, &element, &ext, &a, &b, &colour, &c, &type, d, &ier) != 0 || ier != 0) {
            return host_error(ier, "gygalg");
        }
        mapped(d[2], d[3], e);
    }
    // Mapped symbol points lie flat, three numbers each: the symbol with k = 1 starts at s[3].
    std::vector<double> s;
    for (int i = 1; i <= symbols; ++i) {
        int type = 0, outline = 0, interior = 0, contour = 0, segments = 0, comp_type = 0, num = 0;
        double thickness = 0.0, v[4] = {};
        if (gygayi(&model, &element, &i, &type, &thickness, &outline, &interior, &contour, v,
                   &segments, &comp_type, &num, &ier) != 0 ||
            ier != 0) {
            return host_error(ier, "gygayi");
        }
        double p[3];
        mapped(v[2], v[3], p);
        s.insert(s.end(), p, p + 3);
    }
    // Reads only two coordinates and sets z to 0, so a pair such as m serves as well as a triple.
    const auto set = [focus](const double* p) {
        focus[0] = p[0], focus[1] = p[1], focus[2] = 0.0;
    };
    const auto middle = [&]() {
        const double m[2] = {(d0[0] + d1[0]) / 2.0, (d0[1] + d1[1]) / 2.0};
        set(m);
    };
    // The symbol at neither end of the dimension line, when there is one.
    const auto free_symbol = [&]() -> const double* {
        // Looks at no more than the first two symbols. When both lie on ends of the line the
        // result is null, and the callers leave the focus alone.
        for (int k = 0; k < 2 && k < symbols; ++k) {
            const double* p = &s[3 * static_cast<std::size_t>(k)];
            if (!mth_CheckCoinPoint(2, p, d0) && !mth_CheckCoinPoint(2, p, d1)) return p;
        }
        return nullptr;
    };
    const bool pair = lines == 2 && symbols == 2;
    const int annotation = aotx_GetAnnotationType(element);
    switch (annotation) {
        case 1:
        case 2:
            if (pair) {
                if (const double* p = free_symbol()) set(p);
            } else if (lines == 0) {
                if (has_text) set(t);
            } else {
                middle();
            }
            break;
        case 3:
            if (symbols == 1) {
                set(s.data());
            } else if (pair) {
                if (const double* p = free_symbol()) set(p);
            } else if (lines > 0) {
                // Directions from the centre d2 to both ends and to the text. A text within 0.005
                // of an end's direction puts the focus on that end; otherwise it goes to the
                // middle of the arc.
                const double b0 = mth_GetAtan2(d0[1] - d2[1], d0[0] - d2[0]);
                const double b1 = mth_GetAtan2(d1[1] - d2[1], d1[0] - d2[0]);
                const double bt = mth_GetAtan2(t[1] - d2[1], t[0] - d2[0]);
                if (mth_CheckCoinPointsTol(0, 0.005, 1, &bt, &b0)) {
                    set(d0);
                } else if (mth_CheckCoinPointsTol(0, 0.005, 1, &bt, &b1)) {
                    set(d1);
                } else {
                    const double r = mth_GetDistance(2, d2, d0);
                    double m = b0 + (b1 - b0) / 2.0;
                    // When the arc runs through the zero direction the plain mean lies on the
                    // opposite side. With b0 at 270 and b1 at 90 degrees the mean is 180; half a
                    // turn more gives 360, the middle of the arc from 270 over 0 to 90.
                    if (b0 >= b1) m += std::numbers::pi;
                    const double p[2] = {d2[0] + r * std::cos(m), d2[1] + r * std::sin(m)};
                    set(p);
                }
            }
            break;
        case 4:
            if (symbols > 0) set(s.data());
            break;
        case 5:
            if (symbols == 1) {
                set(s.data());
            } else if (pair) {
                if (const double* p = free_symbol()) set(p);
            } else if (lines > 0) {
                middle();
            }
            break;
        case 6:
            if (lines > 0) {
                // Two extension lines put the focus halfway along the dimension line, any other
                // number on its first end.
                if (ext == 2) {
                    middle();
                } else {
                    set(d0);
                }
            }
            break;
        case 7:
            if (has_text) set(t);
            break;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            if (ext > 0) {
                set(e);
            } else if (has_text) {
                set(t);
            }
            break;
        default:
            break;
    }
    return 0;
}
