// Details as DXF BLOCKs holding their exported elements, and the dittos and symbol occurrences
// that place them as INSERTs; a block is made once and found again through the export's xref
// tree. With views exported as viewports, drafting dittos are exploded in place instead.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <numbers>

#include "aomp/aomp_blocks.h"
#include "aomp/aomp_frame.h"
#include "aotx/aotx.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxcr.h"
#include "dxf/dxfi.h"
#include "host/model/routines.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mpm/mpm.h"

namespace {

constexpr double kDetailOrigin[3] = {0.0, 0.0, 0.0};
// Radians to degrees by the exact factor: a shortened one (360 x 0.159154943) turns a quarter
// turn into 89.99999998 degrees, which the file now keeps.
constexpr double kDetailDegrees = 180.0 / std::numbers::pi;
constexpr MDA_TF kDraftingDetail = ddf_MakeTF(1000, 2);

KXX_CODE DetailHostError(int ier, const char* routine, const char* caller) {
    return mpm__SetError(MPM_ISSUENOW, AOMP_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, routine, caller);
}

MDA_PTR Known(int element) { return aomp_IsDuplicateEntity(element); }

void Remember(int element, MDA_PTR entity) {
    const std::int32_t object[2] = {element, static_cast<std::int32_t>(entity)};
    if (aomp_IsDuplicateEntity(element) == 0) otm_AddObject(0, aotx__GetXrefTree(), object);
}

void Append(OLM_LIST* list, MDA_PTR entity) {
    if (list != nullptr && entity != 0) olm_AddObject(0, list, OLM_LAST, &entity);
}

// The BYBLOCK colouring of a ditto's contents, popped with the scope unless popped before.
struct Colouring {
    bool pushed;
    explicit Colouring(int element) : pushed(aomp_SetBlockColoring(element) == 1) {}
    void pop() {
        if (pushed) olm_RemoveObject(0, dxfi__HeaderStack, OLM_FIRST);
        pushed = false;
    }
    ~Colouring() { pop(); }
};

// The placement matrix of the mapping information record, put back with the scope.
struct SavedPlacement {
    OLM_LIST* map_info;
    double saved[12];
    SavedPlacement(OLM_LIST* info, const double* replacement) : map_info(info) {
        std::memcpy(saved, aomp__Placement(info), sizeof saved);
        if (map_info != nullptr && map_info->user != nullptr) {
            std::memcpy(map_info->user, replacement, sizeof saved);
        }
    }
    ~SavedPlacement() {
        if (map_info != nullptr && map_info->user != nullptr) {
            std::memcpy(map_info->user, saved, sizeof saved);
        }
    }
};

// The last entity of a list when it is a BLOCK.
MDA_PTR LastBlock(const AOMP_INNER_LIST& list) {
    const std::vector<MDA_PTR> made = list.handles();
    if (made.empty()) return 0;
    int type = 0, form = 0;
    if (mda_ReadTypeForm(made.back(), &type, &form) != 0 ||
        ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form)) != DXF_BLOCK_TF) {
        return 0;
    }
    return made.back();
}

// Walks the sets of the current workspace and dispatches each exported element that `take`
// accepts into `list`; with `in_block` the elements are made as entities of a block. A failing
// set walk is reported under `caller` when one is named.
template <class Take>
void WalkDetail(OLM_LIST* list, bool in_block, const char* caller, Take take) {
    int model = axtx_VlkModel, set = 0, end = 0, ier = 0;
    while (gisset(&model, &set, &end, &ier) == 0 && ier == 0 && end == 0) {
        int element = 0, last = 0;
        for (;;) {
            ier = 0;
            if (gisels(&model, &set, &element, &last, &ier) != 0 || ier != 0) {
                if (caller != nullptr) DetailHostError(ier, "gisels", caller);
                break;
            }
            if (last != 0) break;
            if (!aotx_ProcessElement(model, element) || !take(element)) continue;
            if (in_block) {
                const AOMP_ATTRIBUTES inside([](DXF_HDR& r) { r.block_flag = 1; });
                aotx_DispatchEntity(element, list);
            } else {
                aotx_DispatchEntity(element, list);
            }
        }
    }
}

// The name of a detail as the host gives it, ended after its length; bytes above 127 become
// "_" when `plain` is set.
KXX_CODE DetailName(int detail, bool plain, const char* caller, std::string* name) {
    int model = axtx_VlkModel, length = 0, ier = 0;
    char field[16];
    std::memset(field, ' ', sizeof field);
    if (giride(&model, &detail, &length, field, &ier, sizeof field) != 0 || ier != 0) {
        return DetailHostError(ier, "giride", caller);
    }
    name->assign(field, static_cast<std::size_t>(std::clamp(length, 0, 16)));
    if (plain) {
        for (char& c : *name) {
            if (static_cast<unsigned char>(c) >= 128) c = '_';
        }
    }
    return 0;
}

// The export of a detail's elements into its BLOCK; the handle of the record that counted it
// into `counted` when it was made.
KXX_CODE DetailBlock(int detail, OLM_LIST* map_info, bool drafting, MDA_PTR* counted) {
    const char* caller = drafting ? "aomp_DrawDetailToDXFBlock" : "aomp_DetailToDXFBlock";
    *counted = 0;
    int model = axtx_VlkModel, ier = 0;
    if (MDA_PTR block = Known(detail); block != 0) {
        Append(map_info, block);
        if (!drafting) {
            int type = 0, form = 0;
            girtps(&model, &detail, &type, &form, &ier);
            return aomp__Count(ddf_MakeTF(1000, static_cast<unsigned>(std::clamp(form, 2, 4))));
        }
        return 0;
    }
    const AOMP_ACTIVE active(detail);
    if (!active.entered()) return active.refusal();
    AOMP_INNER_LIST inner(map_info, 10);
    if (inner.list == nullptr) return mpm__SetError(MPM_ISSUENOW, AOMP_MEMORY_ERR, MPM_FATAL);
    if (drafting) {
        int outside = 0;
        if (girext(&model, &detail, &outside, &ier) != 0 || ier != 0) {
            if (KXX_CODE code = DetailHostError(ier, "girext", caller); code != 0) return code;
        }
        ier = 0;
        if (outside == 1 && (gicext(&model, &detail, &ier) != 0 || ier != 0)) {
            if (KXX_CODE code = DetailHostError(ier, "gicext", caller); code != 0) return code;
        }
    }
    ier = 0;
    if (gicdet(&model, &detail, &ier) != 0 || ier != 0)
        return DetailHostError(ier, "gicdet", caller);
    if (KXX_CODE code = axtx__PushDetailStack(detail); code != 0) {
        axtx__PopDetailStack();
        return code;
    }
    std::string name;
    KXX_CODE code = DetailName(detail, drafting, caller, &name);
    if (code == 0) WalkDetail(inner.list, true, drafting ? caller : nullptr, [](int) { return true; });
    const std::vector<MDA_PTR> made = inner.handles();
    MDA_PTR block = 0;
    if (code == 0 && !made.empty()) {
        char *first = nullptr, *second = nullptr;
        code = aomp_ProcessBlockName(name.data(), &first, &second);
        // A detail whose name leaves nothing (none, or "*") takes a generated one: a BLOCK
        // needs a name.
        const bool nameless = code == 0 && first[0] == '\0';
        if (nameless) {
            std::free(first);
            std::free(second);
            first = second = nullptr;
            code = aomp_GetBlockName(0, &first, &second);
        }
        // Details of one name get blocks of their own: each later one a number after the name.
        for (int k = 2; code == 0 && !nameless && !aomp__TakeBlockName(first); ++k) {
            std::free(first);
            std::free(second);
            first = second = nullptr;
            std::string numbered = name + "_" + std::to_string(k);
            code = aomp_ProcessBlockName(numbered.data(), &first, &second);
        }
        if (code == 0) {
            code = dxcr_Block(0, 0, 64, first, second, "", kDetailOrigin, nullptr,
                              static_cast<int>(made.size()), 0, made.data(), nullptr, axtx_DXFModel,
                              &block);
        }
        std::free(first);
        std::free(second);
        if (code == 0) {
            aomp_MapAttributes(0, axtx_VlkModel, detail, block);
            Remember(detail, block);
            int type = 0, form = 0;
            girtps(&model, &detail, &type, &form, &ier);
            code = aomp__Count(drafting ? kDraftingDetail
                                        : ddf_MakeTF(1000, static_cast<unsigned>(std::clamp(form, 2, 4))),
                               counted);
        }
    }
    Append(map_info, block);
    const KXX_CODE popped = axtx__PopDetailStack();
    return code != 0 ? code : popped;
}

double BelowFullTurn(double angle) {
    if (angle > 360.0) angle -= std::ceil((angle - 360.0) / 360.0) * 360.0;
    return angle;
}

// What a drafting ditto or a symbol occurrence places (its detail or symbol) and where: its
// transformation after the placement matrix, as an INSERT takes it.
struct Placed {
    int what = 0;
    double combined[12], angle = 0.0, scale = 0.0, x_sign = 1.0, y_sign = 1.0, at[3] = {0, 0, 0};
};
using READ_2D = int (*)(const int* n, const int* element, int* what, double* t, int* ier);

KXX_CODE ReadPlaced(READ_2D read, const char* routine, const char* caller, int element,
                    OLM_LIST* map_info, Placed* p) {
    int model = axtx_VlkModel, ier = 0;
    double t[6], origin[2];
    if (read(&model, &element, &p->what, t, &ier) != 0 || ier != 0) {
        return DetailHostError(ier, routine, caller);
    }
    aomp_GetMatrixInfo2(aomp__Placement(map_info), t, p->combined, &p->angle, &p->scale,
                        &p->x_sign, &p->y_sign, origin);
    p->at[0] = origin[0];
    p->at[1] = origin[1];
    p->angle = BelowFullTurn(p->angle);
    return 0;
}

// The INSERT of a two-dimensional placement: signed scales, z scale the scale, the angle.
KXX_CODE PlacedInsert(MDA_PTR block, const Placed& p, MDA_PTR* insert) {
    return dxcr_Insert(0, 0, nullptr, p.at, p.x_sign * p.scale, p.y_sign * p.scale, p.scale,
                       p.angle, 1, 1, 0.0, 0.0, 0, 0, block, nullptr, axtx_DXFModel, insert);
}

}  // namespace

KXX_CODE aomp_DrawDetailToDXFBlock(int element, OLM_LIST* map_info) {
    MDA_PTR counted = 0;
    return DetailBlock(element, map_info, true, &counted);
}

KXX_CODE aomp_DetailToDXFBlock(int element, OLM_LIST* map_info) {
    MDA_PTR counted = 0;
    return DetailBlock(element, map_info, false, &counted);
}

KXX_CODE aomp_DrawDittoToDXFInsert(int element, OLM_LIST* map_info) {
    // A ditto or occurrence that stands where its own detail or symbol belongs would place
    // itself without end.
    const AOMP_ACTIVE active(element);
    if (!active.entered()) return active.refusal();
    Placed placed;
    if (KXX_CODE code = ReadPlaced(girddi, "girddi", "aomp_DrawDittoToDXFInsert", element, map_info,
                                   &placed);
        code != 0) {
        return code;
    }
    const int detail = placed.what;
    if (KXX_CODE code = axtx__PushDittoStack(placed.combined); code != 0) return code;
    MDA_PTR insert = 0;
    KXX_CODE code = 0;
    {
        AOMP_INNER_LIST inner(map_info, 10);
        Colouring colouring(element);
        {
            const SavedPlacement identity(map_info, gdx__IdentityMatrix);
            aotx_DispatchEntity(detail, inner.list);
        }
        if (const MDA_PTR block = LastBlock(inner); block != 0) {
            Remember(detail, block);
            colouring.pop();
            code = PlacedInsert(block, placed, &insert);
            if (code == 0) aomp_MapAttributes(0, axtx_VlkModel, element, insert);
        }
    }
    Append(map_info, insert);
    const KXX_CODE counted = aomp__Count(ddf_MakeTF(90, 1));
    axtx__PopDittoStack();
    return code != 0 ? code : counted;
}

KXX_CODE aomp_ExplodeDrawDitto(int element, OLM_LIST* map_info) {
    Placed ditto;
    if (KXX_CODE code = ReadPlaced(girddi, "girddi", "aomp_ExplodeDrawDitto", element, map_info,
                                   &ditto);
        code != 0) {
        return code;
    }
    int model = axtx_VlkModel, ier = 0;
    const int detail = ditto.what;
    const AOMP_ACTIVE active(detail);
    if (!active.entered()) return active.refusal();
    const SavedPlacement placed(map_info, ditto.combined);
    if (KXX_CODE code = axtx__PushDetailStack(detail); code != 0) return code;
    if (gicdet(&model, &detail, &ier) != 0 || ier != 0) {
        const KXX_CODE code = DetailHostError(ier, "gicdet", "aomp_ExplodeDrawDitto");
        axtx__PopDetailStack();
        return code;
    }
    const int view = axtx_View;
    WalkDetail(map_info, false, "aomp_ExplodeDrawDitto", [&](int member) {
        const int visible = aotx_IsVisibleThroughDittoFilter(model, view, element, member);
        return visible == 1 || (visible == 2 && aotx_IsVisibleThroughFilters(model, view, member) != 0);
    });
    return axtx__PopDetailStack();
}

KXX_CODE aomp_DittoToDXFInsert(int element, OLM_LIST* map_info) {
    if (MDA_PTR known = Known(element); known != 0) {
        Append(map_info, known);
        return 0;
    }
    const AOMP_ACTIVE active(element);
    if (!active.entered()) return active.refusal();
    int model = axtx_VlkModel, detail = 0, ier = 0;
    double columns[12] = {};
    MDA_PTR insert = 0;
    KXX_CODE code = 0;
    {
        AOMP_INNER_LIST inner(map_info, 10);
        if (girwdi(&model, &element, &detail, columns, &ier) != 0 || ier != 0) {
            code = mpm__SetError(MPM_ISSUENOW, AOMP_VLKGEO_GET_DITTO, MPM_ERROR, ier, element);
        }
        // The placement: the images of the X, Y and Z axes and the translation as columns.
        double m[12];
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c) m[4 * r + c] = columns[3 * c + r];
        }
        double sx = 0.0, sy = 0.0, sz = 0.0, extrusion[3] = {m[2], m[6], m[10]}, object[12];
        if (code == 0) code = gdx_GetMatrixScales(0, m, &sx, &sy, &sz);
        // The block's Z axis is the INSERT's extrusion direction; its X axis seen in the object
        // coordinate system of that direction gives the rotation, a Y axis turned the other way
        // a mirror.
        if (code == 0) code = axtx_ArbitraryAxisAlgorithm(extrusion, object);
        // Left at zero when the ditto cannot be read or has no direction.
        double at[3] = {0.0, 0.0, 0.0}, x[3] = {}, y[3] = {};
        const double x_axis[3] = {m[0], m[4], m[8]}, y_axis[3] = {m[1], m[5], m[9]},
                     shift[3] = {m[3], m[7], m[11]};
        if (code == 0) {
            gdx_ApplyMatrix3D(0, 1, object, shift, at);
            gdx_ApplyMatrix3D(GDX_MATRIX_VECTORS, 1, object, x_axis, x);
            gdx_ApplyMatrix3D(GDX_MATRIX_VECTORS, 1, object, y_axis, y);
        }
        const double rotation = std::atan2(x[1], x[0]);
        const bool mirrored = -std::sin(rotation) * y[0] + std::cos(rotation) * y[1] < 0.0;
        if (code == 0) {
            Colouring colouring(element);
            aotx_DispatchEntity(detail, inner.list);
            if (const MDA_PTR block = LastBlock(inner); block != 0) {
                colouring.pop();
                AOMP_ATTRIBUTES extruded([&](DXF_HDR& r) {
                    for (int k = 0; k < 3; ++k) r.extrusion[k] = extrusion[k];
                });
                code = dxcr_Insert(0, 0, nullptr, at, sx, mirrored ? -sy : sy, sz,
                                   rotation * kDetailDegrees, 1, 1, 0.0, 0.0, 0, 0, block, nullptr,
                                   axtx_DXFModel, &insert);
                if (code == 0) {
                    aomp_MapAttributes(0, axtx_VlkModel, element, insert);
                    Remember(element, insert);
                }
            }
        }
    }
    const KXX_CODE counted = aomp__Count(ddf_MakeTF(28, 1));
    Append(map_info, insert);
    return code != 0 ? code : counted;
}

KXX_CODE aomp_DrawSymbolToDXFBlock(int element, OLM_LIST* map_info) {
    constexpr const char* kCaller = "aomp_DrawSymbolToDXFBlock";
    if (MDA_PTR known = Known(element); known != 0) {
        Append(map_info, known);
        return 0;
    }
    const AOMP_ACTIVE active(element);
    if (!active.entered()) return active.refusal();
    int model = axtx_VlkModel, outside = 0, ier = 0;
    if (girext(&model, &element, &outside, &ier) != 0 || ier != 0) {
        if (KXX_CODE code = DetailHostError(ier, "girext", kCaller); code != 0) return code;
    }
    ier = 0;
    if (outside == 1 && (gicext(&model, &element, &ier) != 0 || ier != 0)) {
        if (KXX_CODE code = DetailHostError(ier, "gicext", kCaller); code != 0) return code;
    }
    std::string name;
    if (KXX_CODE code = DetailName(element, false, kCaller, &name); code != 0) return code;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    char detail_name[17];
    std::snprintf(detail_name, sizeof detail_name, "%d %s", element, name.c_str());
    const int length = static_cast<int>(std::strlen(detail_name));
    int detail = 0;
    ier = 0;
    if (gidcsd(&model, &element, &length, detail_name, &detail, &ier, sizeof detail_name - 1) != 0 ||
        ier != 0) {
        return DetailHostError(ier, "gidcsd", kCaller);
    }
    MDA_PTR counted_detail = 0;
    if (KXX_CODE code = DetailBlock(detail, map_info, true, &counted_detail); code != 0) {
        return code;
    }
    // The symbol counts as a symbol, not as the detail made of it.
    if (counted_detail != 0) {
        void* address = nullptr;
        if (mda_LockEntity(0, counted_detail, &address) == 0) {
            mda_UnlockEntity(MDA_UNLOCK_DELETE, counted_detail);
        }
    }
    if (MDA_PTR block = Known(detail); block != 0) Remember(element, block);
    if (aomp__Count(ddf_MakeTF(94, 1)) != 0) {
        return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, "src/aomp/aomp_DrawSymbolToDXFBlock",
                             __LINE__);
    }
    return 0;
}

KXX_CODE aomp_SymOccurToDXFInsert(int element, OLM_LIST* map_info) {
    const AOMP_ACTIVE active(element);
    if (!active.entered()) return active.refusal();
    Placed placed;
    {
        AOMP_INNER_LIST inner(map_info, 1);
        if (inner.list == nullptr) return mpm__SetError(MPM_ISSUENOW, AOMP_MEMORY_ERR, MPM_FATAL);
        if (KXX_CODE code = ReadPlaced(girdsy, "girdsy", "aomp_SymOccurToDXFInsert", element,
                                       map_info, &placed);
            code != 0) {
            return code;
        }
        const SavedPlacement identity(map_info, gdx__IdentityMatrix);
        const AOMP_ATTRIBUTES inside([](DXF_HDR& r) { r.block_flag = 1; });
        aotx_DispatchEntity(placed.what, inner.list);
    }
    const MDA_PTR block = Known(placed.what);
    if (block == 0) return 0;
    MDA_PTR insert = 0;
    if (KXX_CODE code = PlacedInsert(block, placed, &insert); code != 0) return code;
    aomp_MapAttributes(0, axtx_VlkModel, element, insert);
    Append(map_info, insert);
    if (aomp__Count(ddf_MakeTF(95, 1)) != 0) {
        return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, "src/aomp/aomp_SymOccurToDXFInsert",
                             __LINE__);
    }
    return 0;
}
