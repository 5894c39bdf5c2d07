// Host patterns of shapes as DXF geometry in anonymous "*HATCH" blocks: hatchings as their line
// families, dot and colour patterns as the shape's area filled with lines, and from release 14 a
// colour pattern as a solid HATCH.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "aomp/aomp_blocks.h"
#include "aomp/aomp_frame.h"
#include "aopr/aopr.h"
#include "axtx/axtx_fill.h"
#include "axtx/axtx_map.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dgdx.h"
#include "dxf/dxcr.h"
#include "dxf/dxfi.h"
#include "host/endian.h"
#include "host/model/routines.h"
#include "kxelib/gdx/gdx_entities.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {

constexpr double kPatternOrigin[3] = {0.0, 0.0, 0.0};
constexpr double kPatternUp[3] = {0.0, 0.0, 1.0};
// The spacing of the lines that fill a colour pattern, in the shape's own units.
constexpr double kColourFillSpacing = 0.3;

struct FreePatternName {
    void operator()(char* p) const { std::free(p); }
};
using PatternName = std::unique_ptr<char, FreePatternName>;

KXX_CODE HostError(KXX_CODE severity, int ier, const char* routine, const char* caller) {
    return mpm__SetError(MPM_ISSUENOW, AOMP_VLKGEO_GENERIC_ERROR, severity, ier, routine, caller);
}

std::int32_t PatternColour(std::int32_t colour) {
    const void* v = axtx__GetAttribute(0, axtx_ColorTable, AXTX_TF_COLOR, &colour);
    return v != nullptr ? *static_cast<const std::int32_t*>(v) : 256;
}

// The default attributes of the entities of a block, in the colour the table gives the host
// colour and, when given, in a line type of their own.
auto InBlock(std::int32_t colour, const char* line_type) {
    return [colour, line_type](DXF_HDR& record) {
        record.block_flag = 1;
        record.color = PatternColour(colour);
        if (line_type != nullptr)
            dxfi__CopyName(record.line_type, sizeof record.line_type, line_type);
    };
}

// One line family of a hatching definition: its colour and segments (x1, y1, x2, y2 each).
struct Family {
    std::int32_t colour;
    std::vector<double> segments;
};

// The families of a definition of `cells` cells, up to the first whose header is out of range or
// whose segments would run past the definition's end.
std::vector<Family> Families(const std::vector<std::uint64_t>& cells) {
    std::vector<Family> out;
    if (cells.empty()) return out;
    const auto word = [&cells](std::size_t cell, int at) {
        return static_cast<std::int32_t>(
            host::load_be32(reinterpret_cast<const char*>(&cells[cell]) + at));
    };
    const std::int32_t count = word(0, 0);
    std::size_t at = 1;
    for (std::int32_t f = 0; f < count; ++f) {
        if (at + 2 > cells.size()) break;
        const std::int32_t n = word(at, 0), colour = word(at, 4);
        if (n < 1 || n > 1000000 || colour < 1 || colour > 125) break;
        const std::size_t first = at + 2, reals = 4 * static_cast<std::size_t>(n);
        if (reals > cells.size() - first) break;
        Family family{colour, std::vector<double>(reals)};
        for (std::size_t k = 0; k < reals; ++k) {
            family.segments[k] = host::load_be_f64(&cells[first + k]);
        }
        out.push_back(std::move(family));
        at = first + reals;
    }
    return out;
}

// At a view scale of 1/k only every k-th hatch line is drawn.
int ThinningStep(const double* placement) {
    double angle = 0.0, scale = 0.0, shift[2];
    aomp_GetMatrixInfo(placement, &angle, &scale, shift);
    const double inverse = 1.0 / scale;
    if (!(inverse >= 1.0)) return 1;
    return inverse >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(inverse);
}

// The LINEs of one family into `lines`: its segments split into runs of collinear dashes (one
// hatch line each), every step-th run drawn.
KXX_CODE FamilyLines(int element, const Family& family, const double* placement,
                     std::vector<MDA_PTR>* lines) {
    const AOMP_ATTRIBUTES defaults(InBlock(family.colour, nullptr));
    const int step = ThinningStep(placement);
    const std::size_t n = family.segments.size() / 4;
    int counter = 1;
    std::size_t start = 0;
    while (start < n) {
        std::size_t end = start + 1;
        for (; end < n; ++end) {
            const double* last = &family.segments[4 * (end - 1)];
            double four[8];
            std::memcpy(four, last, 4 * sizeof(double));
            std::memcpy(four + 4, &family.segments[4 * end], 4 * sizeof(double));
            if (!mth_PointsCollinear(four, 4, 2, 1e-5, 0.001)) break;
        }
        if (counter == step) {
            for (std::size_t k = start; k < end; ++k) {
                const double* s = &family.segments[4 * k];
                double p[6] = {s[0], s[1], 0.0, s[2], s[3], 0.0};
                gdx_ApplyMatrix3D(0, 2, placement, p, p);
                MDA_PTR line = 0;
                if (KXX_CODE code =
                        dxcr_Line(0, 0, p, p + 3, kPatternUp, 0.0, axtx_DXFModel, &line)) {
                    return code;
                }
                if (KXX_CODE code = aomp_MapAttributes(0, axtx_VlkModel, element, line))
                    return code;
                lines->push_back(line);
            }
            counter = 1;
        } else {
            ++counter;
        }
        start = end;
    }
    return 0;
}

// The boundary LWPOLYLINEs the shape's drawing put into `list`, in its order.
std::vector<MDA_PTR> Boundaries(OLM_LIST* list) {
    std::vector<MDA_PTR> out;
    list->cursor = 0;
    while (const auto* p = static_cast<const MDA_PTR*>(olm_CycleList(0, list))) {
        int type = 0, form = 0;
        mda_ReadTypeForm(*p, &type, &form);
        const MDA_TF tf = ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form));
        if (tf == DXF_LWPOLYLINE_TF || tf == DXF_LWPOLYLINE_EXT_TF) out.push_back(*p);
    }
    list->cursor = 0;
    return out;
}

// The shape's outlines drawn in its own coordinates and turned into neutral polylines of the
// run's geometry model; the LWPOLYLINEs drawn leave the DXF model again.
KXX_CODE ShapeOutlines(int element, OLM_LIST* map_info, std::vector<MDA_PTR>* outlines,
                       const char* source) {
    const AOMP_INNER_LIST drawn(map_info, 16);
    if (drawn.list == nullptr) return mpm__SetError(MPM_ISSUENOW, AOMP_MEMORY_ERR, MPM_FATAL);
    // The outlines in the shape's own coordinates: the INSERT carries the placement.
    double saved[12];
    auto* placement = map_info != nullptr ? static_cast<double*>(map_info->user) : nullptr;
    if (placement != nullptr) {
        std::memcpy(saved, placement, sizeof saved);
        std::memcpy(placement, gdx__IdentityMatrix, sizeof saved);
    }
    KXX_CODE code = aomp_DrawShapeToDXFPolyline(element, drawn.list);
    if (placement != nullptr) std::memcpy(placement, saved, sizeof saved);
    for (MDA_PTR lw : Boundaries(drawn.list)) {
        MDA_PTR outline = 0;
        if (code == 0) code = dgdx__LWPolylineToGDXPolyline(0, lw, axtx_GDXModel, &outline);
        if (outline != 0) outlines->push_back(outline);
    }
    for (MDA_PTR made : drawn.handles()) {
        if (mda__FreePtr(0, made) != 0 && code == 0) {
            code = mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, source, __LINE__);
        }
    }
    return code;
}

// A DXF LINE, in the element's attributes, for each two-point neutral polyline of a fill.
KXX_CODE FillLines(int element, OLM_LIST* fill, std::vector<MDA_PTR>* lines) {
    fill->cursor = 0;
    while (const auto* ptr = static_cast<const MDA_PTR*>(olm_CycleList(0, fill))) {
        void* address = nullptr;
        if (KXX_CODE code = mda_LockEntity(0, *ptr, &address)) return code;
        const auto* p = static_cast<const gdx_polyline*>(address);
        MDA_PTR line = 0;
        KXX_CODE code =
            dxcr_Line(0, 0, p->points, p->points + 3, kPatternUp, 0.0, axtx_DXFModel, &line);
        mda_UnlockEntity(0, *ptr);
        if (code == 0) code = aomp_MapAttributes(0, axtx_VlkModel, element, line);
        if (code != 0) return code;
        lines->push_back(line);
    }
    return 0;
}

// A shape's area filled with lines `spacing` apart in a "*HATCH" block placed at the element's
// placement; `line_type` draws them in a line type of their own.
KXX_CODE FilledShape(int element, OLM_LIST* map_info, double spacing, std::int32_t colour,
                     const char* line_type, const char* source) {
    std::vector<MDA_PTR> outlines;
    KXX_CODE code = ShapeOutlines(element, map_info, &outlines, source);
    int scratch = -1;
    OLM_LIST* fill = nullptr;
    std::vector<MDA_PTR> lines;
    if (code == 0 && !outlines.empty()) {
        fill = olm_CreateList(0, sizeof(MDA_PTR), 256, nullptr);
        code = fill == nullptr ? mpm__SetError(MPM_ISSUENOW, AOMP_MEMORY_ERR, MPM_FATAL)
                               : aomp__CreateGDXModel(&scratch);
        if (code == 0) {
            code = axtx_CreateAreaFill(static_cast<int>(outlines.size()), outlines.data(), spacing,
                                       scratch, fill);
        }
        if (code == 0) {
            const AOMP_ATTRIBUTES defaults(InBlock(colour, line_type));
            code = FillLines(element, fill, &lines);
        }
        if (code == 0) {
            MDA_PTR insert = 0;
            code = aomp_CreateInsertBlock(AOMP_BLOCK_HATCH, element, map_info,
                                          static_cast<int>(lines.size()), lines.data(), &insert);
            if (code == 0 && insert != 0) olm_AddObject(0, map_info, OLM_LAST, &insert);
        }
    }
    for (MDA_PTR outline : outlines) mda__FreePtr(0, outline);
    if (fill != nullptr && olm_DeleteList(0, fill) != 0) {
        code = mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, source, __LINE__);
    }
    if (scratch > 0) aomp__DeleteModel(scratch);
    return code;
}

}  // namespace

KXX_CODE aomp_PatternToDXFInsert(int element, OLM_LIST* map_info, int /*pattern*/) {
    int model = axtx_VlkModel, cells = 0, ier = 5149;
    std::uint64_t size_cell = 0;
    if (girvpa(&model, &element, &cells, &size_cell, &ier) != 0 || ier != 0 || cells < 1) {
        if (KXX_CODE code = HostError(MPM_WARNING, ier, "girvpa", "aomp_PatternToDXFInsert")) {
            return code;
        }
    }
    std::vector<std::uint64_t> definition(static_cast<std::size_t>(cells > 0 ? cells : 0));
    ier = 0;
    if (!definition.empty() &&
        (girvpa(&model, &element, &cells, definition.data(), &ier) != 0 || ier != 0)) {
        if (KXX_CODE code = HostError(MPM_WARNING, ier, "girvpa", "aomp_PatternToDXFInsert")) {
            return code;
        }
    }
    const double* placement = aomp__Placement(map_info);
    for (const Family& family : Families(definition)) {
        std::vector<MDA_PTR> lines;
        if (KXX_CODE code = FamilyLines(element, family, placement, &lines)) return code;
        char *a = nullptr, *b = nullptr;
        if (KXX_CODE code = aomp_GetBlockName(AOMP_BLOCK_HATCH, &a, &b)) return code;
        const PatternName name(a), name2(b);
        MDA_PTR block = 0, insert = 0;
        if (KXX_CODE code = dxcr_Block(0, 0, 65, name.get(), name2.get(), "", kPatternOrigin,
                                       nullptr, static_cast<int>(lines.size()), 0, lines.data(),
                                       nullptr, axtx_DXFModel, &block)) {
            return code;
        }
        aomp_MapAttributes(0, model, element, block);
        if (KXX_CODE code = dxcr_Insert(0, 0, name.get(), kPatternOrigin, 1.0, 1.0, 1.0, 0.0, 1, 1,
                                        0.0, 0.0, 0, 0, block, nullptr, axtx_DXFModel, &insert)) {
            return code;
        }
        if (KXX_CODE code = aomp_MapAttributes(0, model, element, insert)) return code;
        if (map_info != nullptr) olm_AddObject(0, map_info, OLM_LAST, &insert);
    }
    return aomp__Count(VLK_TF_SHAPE_2D);
}

KXX_CODE aomp_ColorPatternToDXFInsert(int element, OLM_LIST* map_info, int pattern) {
    int colour = 0, ier = 0;
    if (girpac(&pattern, &colour, &ier) != 0 || ier != 0) {
        if (KXX_CODE code = HostError(MPM_ERROR, ier, "girpac", "aomp_ColorPatternToDXFInsert")) {
            return code;
        }
    }
    return FilledShape(element, map_info, kColourFillSpacing, colour, nullptr,
                       "src/aomp/aomp_ColorPatternToDXFInsert");
}

KXX_CODE aomp_DotPatternToDXFInsert(int element, OLM_LIST* map_info, int pattern) {
    double spacing = 0.0, unused = 0.0;
    int colour = 0, unused2 = 0, ier = 0;
    if (girpad(&pattern, &spacing, &unused, &colour, &unused2, &ier) != 0 || ier != 0) {
        if (KXX_CODE code = HostError(MPM_ERROR, ier, "girpad", "aomp_DotPatternToDXFInsert")) {
            return code;
        }
    }
    return FilledShape(element, map_info, spacing, colour, "DOT2",
                       "src/aomp/aomp_DotPatternToDXFInsert");
}

KXX_CODE aomp_ColorPatternToDXFHatch(int element, OLM_LIST* map_info, int /*pattern*/) {
    const AOMP_INNER_LIST drawn(map_info, 16);
    if (drawn.list == nullptr) return mpm__SetError(MPM_ISSUENOW, AOMP_MEMORY_ERR, MPM_FATAL);
    KXX_CODE code = aomp_DrawShapeToDXFPolyline(element, drawn.list);
    const std::vector<MDA_PTR> boundaries = Boundaries(drawn.list);
    if (code != 0 || boundaries.empty()) return code;
    double elevation = 0.0, up = 1.0;
    void* first = nullptr;
    if (mda_LockEntity(0, boundaries.front(), &first) == 0) {
        const auto* lw = static_cast<const dxf_lwpolyline*>(first);
        elevation = lw->dxfhdr.elevation;
        up = lw->dxfhdr.extrusion[2];
        mda_UnlockEntity(0, boundaries.front());
    }
    const double at[3] = {0.0, 0.0, elevation}, extrusion[3] = {0.0, 0.0, up};
    MDA_PTR hatch = 0;
    code =
        dxcr_Hatch(0, 0, at, "SOLID", 0, 1, static_cast<int>(boundaries.size()), boundaries.data(),
                   0, 0, 0.0, 0.0, 0, 0, 0.0, 0, nullptr, extrusion, 1.0, axtx_DXFModel, &hatch);
    if (code != 0) {
        // Boundaries the HATCH did not take would be written beside it.
        for (MDA_PTR lw : boundaries) {
            if (mda_IsValidDbptr(lw) && !mda_IsDeleted(lw)) mda__FreePtr(0, lw);
        }
        return code;
    }
    code = aomp_MapAttributes(0, axtx_VlkModel, element, hatch);
    if (code == 0 && map_info != nullptr) olm_AddObject(0, map_info, OLM_LAST, &hatch);
    return code;
}
