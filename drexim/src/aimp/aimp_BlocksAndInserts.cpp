// DXF blocks as host details and inserts as host dittos, one ditto for every copy of an insert's
// array: space details placed by a matrix, drafting details by a point, an angle, a scale and a
// mirror code. A block's entities go through the dispatch into its detail, so blocks that hold
// inserts become nested details.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "aimp/aimp.h"
#include "aimp/aimp_frame.h"
#include "aimp/aimp_records.h"
#include "aimp/aimp_texts.h"
#include "aitx/aitx.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxfi.h"
#include "host/model/routines.h"
#include "kxelib/eam/eam.h"
#include "kxelib/mpm/mpm.h"

namespace {

constexpr double kBlockToRadians = 2.0 * 3.14159265358979323846 * 0.00277777777778;
constexpr MDA_TF kDrawDetailKind = ddf_MakeTF(1000, 2);
constexpr MDA_TF kSpaceDetailKind = ddf_MakeTF(1000, 4);
constexpr MDA_TF kSpaceDittoKind = ddf_MakeTF(28, 1);
constexpr MDA_TF kDrawDittoKind = ddf_MakeTF(90, 1);
// Details nested deeper than this are not made: each level takes room on the stack.
constexpr int kMaxNesting = 64;
// An insert makes one ditto per copy of its array: a few bytes of a file must not ask for a
// billion of them.
constexpr long long kMaxCopies = 100000;

// Generated detail names go on counting for as long as the module is loaded.
int g_detail_names = 0;
// The blocks whose details are being filled, outermost first.
std::vector<MDA_PTR> g_filling;
// The second detail of blocks inserted in both spaces, for the run.
std::map<MDA_PTR, int> g_twins;
// Blocks the nesting bound has cut, for the run: their entities are named once.
std::set<MDA_PTR> g_cut;
bool IsBlock(MDA_PTR ptr);

// A block too deep to be made: its entities, and those of the blocks its inserts place, are
// lost and named, each block once (the walk is a list, however deep the nesting goes).
void NameCut(MDA_PTR block) {
    std::vector<MDA_PTR> todo{block};
    while (!todo.empty()) {
        const MDA_PTR b = todo.back();
        todo.pop_back();
        if (!g_cut.insert(b).second) continue;
        void* address = nullptr;
        if (mda_LockEntity(0, b, &address) != 0) continue;
        const auto* d = static_cast<const dxf_block*>(address);
        std::vector<MDA_PTR> members;
        for (MDA_COUNT k = 0; d->ent_ptr != nullptr && k < d->num_ent; ++k) members.push_back(d->ent_ptr[k]);
        for (MDA_COUNT k = 0; d->att_def != nullptr && k < d->num_attr; ++k) members.push_back(d->att_def[k]);
        mda_UnlockEntity(0, b);
        for (const MDA_PTR m : members) {
            aitx__LeftOut(m, true);
            int type = 0, form = 0;
            if (mda_ReadTypeForm(m, &type, &form) != 0 || type != static_cast<int>(DXF_INSERT_TF >> 16)) continue;
            void* in = nullptr;
            if (mda_LockEntity(0, m, &in) != 0) continue;
            const MDA_PTR inner = static_cast<const dxf_insert*>(in)->block;
            mda_UnlockEntity(0, m);
            if (IsBlock(inner)) todo.push_back(inner);
        }
    }
}

KXX_CODE Cleanup(const char* source, int line) {
    return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, source, line);
}

bool IsBlock(MDA_PTR ptr) {
    int type = 0, form = 0;
    if (ptr == 0 || mda_ReadTypeForm(ptr, &type, &form) != 0) return false;
    const MDA_TF tf = ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form));
    return (tf >> 16) == (DXF_BLOCK_TF >> 16);
}

void Append(OLM_LIST* record, int element) {
    if (record != nullptr) olm_AddObject(0, record, OLM_LAST, &element);
}

// A block entering the filling of its detail, and leaving it at the end of the scope.
class Filling {
  public:
    explicit Filling(MDA_PTR block) { g_filling.push_back(block); }
    ~Filling() { g_filling.pop_back(); }
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;
};

// The form of a host detail: 4 space, 2 drafting.
int DetailForm(int detail) {
    int model = axtx__GetVlkModel(), type = 0, form = 0, ier = 0;
    girtps(&model, &detail, &type, &form, &ier);
    return form;
}

KXX_CODE Block(bool space, MDA_PTR entity, OLM_LIST* map_info) {
    // A block inserted in both spaces of a space import has a detail of each kind.
    const int first = aimp_IsDuplicateEntity(entity);
    const bool twin = first != 0 && DetailForm(first) != (space ? 4 : 2);
    const auto known = twin ? g_twins.find(entity) : g_twins.end();
    if (first != 0 && (!twin || known != g_twins.end())) {
        Append(map_info, twin ? known->second : first);
        return 0;
    }
    void* address = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, entity, &address); code != 0) return code;
    auto* b = static_cast<dxf_block*>(address);
    // A block met again while its own detail is being filled would be filled for ever.
    if (std::find(g_filling.begin(), g_filling.end(), entity) != g_filling.end()) {
        const KXX_CODE code = mpm__SetError(MPM_ISSUENOW, AIMP_RECURSIVE_BLOCK, MPM_WARNING, b->bname);
        mda_UnlockEntity(0, entity);
        return code;
    }
    // What the bound cuts is lost: it is named, entity by entity.
    if (g_filling.size() >= static_cast<std::size_t>(kMaxNesting)) {
        const bool named = g_cut.contains(entity);
        const KXX_CODE code =
            named ? KXX_CODE{AITX_NESTING_CUT}
                  : mpm__SetError(MPM_ISSUENOW, AITX_NESTING_CUT, MPM_ERROR, b->bname, kMaxNesting + 1);
        mda_UnlockEntity(0, entity);
        if (!named) NameCut(entity);
        return code;
    }
    if (b->num_ent < 1 && b->num_attr < 1) {
        mpm__SetError(MPM_ISSUENOW, AIMP_EMPTY_BLOCK, MPM_WARNING, b->bname);
    }
    aimp_ProcessBlockName(b->bname);
    const int model = axtx__GetVlkModel();
    int detail = -1;
    const std::vector<MDA_PTR> entities(b->ent_ptr, b->ent_ptr + (b->ent_ptr != nullptr ? std::max<MDA_COUNT>(b->num_ent, 0) : 0));
    KXX_CODE code = 0;
    {
        const Filling filling(entity);
        if (space) {
            code = aicr_Detail(map_info, b->bname, static_cast<int>(entities.size()), entities.data(),
                               model, &detail);
            // A space detail keeps no attribute definition: each is named as left out.
            for (MDA_COUNT k = 0; b->att_def != nullptr && k < b->num_attr; ++k) aitx__LeftOut(b->att_def[k], false);
        } else {
            const std::vector<MDA_PTR> defs(
                b->att_def, b->att_def + (b->att_def != nullptr ? std::max<MDA_COUNT>(b->num_attr, 0) : 0));
            code = aicr_DrawDetail(map_info, b->xyzloc, b->bname, static_cast<int>(entities.size()),
                                   entities.data(), static_cast<int>(defs.size()), defs.data(), model,
                                   &detail);
        }
    }
    const auto record = [&] {
        aimp_MapAttributes(0, entity, model, detail, aimp__AttrStack(map_info));
        const std::int32_t pair[2] = {static_cast<std::int32_t>(entity), detail};
        if (twin) {
            g_twins[entity] = detail;
        } else if (OTM_TREE* tree = aitx__GetXrefTree(); tree != nullptr) {
            otm_AddObject(0, tree, pair);
        }
    };
    KXX_CODE counted = 0;
    if (space) {
        record();
        counted = aimp__IncrementVelkaEntityCount(0, kSpaceDetailKind);
        if (code == 0) code = counted;
    } else if (code == 0) {
        code = counted = aimp__IncrementVelkaEntityCount(0, kDrawDetailKind);
        if (code == 0) record();
    }
    if (counted == 0 && detail != -1 && detail != 0) Append(map_info, detail);
    if (mda_UnlockEntity(0, entity) != 0) {
        return Cleanup(space ? "src/aimp/aimp_DXFBlockToDetail" : "src/aimp/aimp_DXFBlockToDrawDetail",
                       __LINE__);
    }
    return code;
}

// The mirror code and angle of a drafting ditto and whether its point is mirrored in the Y axis:
// the signs of the scales turn or mirror the block, and an extrusion of negative Z sees it from
// below, which mirrors the whole placement.
struct DrawPlacement {
    int mirror = 0;
    double angle = 0;
    bool flip_x = false;
};
DrawPlacement DrawPlacementOf(const dxf_insert& in) {
    DrawPlacement p;
    const bool sx = in.xscale < 0, sy = in.yscale < 0;
    p.angle = in.rang;
    if (sx && sy) {
        p.angle += 180.0;
    } else if (sx) {
        p.mirror = 2;
    } else if (sy) {
        p.mirror = 1;
    }
    if (in.dxfhdr.extrusion[2] < 0) {
        p.flip_x = true;
        p.angle = p.mirror == 2 ? -p.angle : 180.0 - p.angle;
        p.mirror = p.mirror == 0 ? 1 : 0;
    }
    return p;
}

KXX_CODE Insert(bool space, MDA_PTR entity, OLM_LIST* map_info) {
    OLM_LIST* stack = aimp__AttrStack(map_info);
    const int depth = stack != nullptr ? stack->count : 0;
    const int proc = axtx_InsertProcFlag, in_space = axtx_InsertSpaceFlag;
    axtx_InsertProcFlag = 1;
    axtx_InsertSpaceFlag = space ? 0 : 1;
    const char* source = space ? "src/aimp/aimp_DXFInsertToDitto" : "src/aimp/aimp_DXFInsertToDrawDitto";
    const auto restore = [&](KXX_CODE code) {
        axtx_InsertProcFlag = proc;
        axtx_InsertSpaceFlag = in_space;
        if (stack != nullptr && stack->count > depth) {
            olm_RemoveObject(0, stack, OLM_FIRST);
            olm_GetObject(0, stack, OLM_FIRST);
        }
        return code;
    };
    void* address = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, entity, &address); code != 0) return restore(code);
    const auto* in = static_cast<const dxf_insert*>(address);
    const AIMP_SCRATCH_RECORD scratch(map_info);
    if (stack != nullptr) eam_AddToAttrStack(0, stack, address);
    KXX_CODE code = 0;
    double base[3] = {0, 0, 0};
    if (!IsBlock(in->block)) {
        code = mpm__SetError(MPM_ISSUENOW, AIMP_MISSING_BLOCK, MPM_WARNING, in->dxfhdr.handle);
    } else {
        void* b = nullptr;
        if (mda_LockEntity(0, in->block, &b) == 0) {
            std::copy_n(static_cast<const dxf_block*>(b)->xyzloc, 3, base);
            mda_UnlockEntity(0, in->block);
        }
        // The block's detail, new or made before, comes last in the scratch list; what the block
        // reports of itself has been said.
        aitx_DispatchEntity(in->block, scratch.get());
    }
    const int detail = aimp__LastElement(scratch.get());
    const int model = axtx__GetVlkModel();
    int ditto = 0;
    if (detail != 0 && code == 0) {
        const int rows = space ? in->rcount : std::max(in->rcount, 1);
        const int columns = space ? in->ccount : std::max(in->ccount, 1);
        if (static_cast<long long>(std::max(rows, 0)) * std::max(columns, 0) > kMaxCopies) {
            code = mpm__SetError(MPM_ISSUENOW, AIMP_ARRAY_TOO_LARGE, MPM_WARNING, in->dxfhdr.handle, rows,
                                 columns, static_cast<int>(kMaxCopies));
        }
        for (int r = 1; r <= rows && code == 0; ++r) {
            for (int c = 1; c <= columns && code == 0; ++c) {
                double at[3] = {0, 0, 0};
                int made = 0;
                if (space) {
                    aimp__GetInsertPlacement(1, in, r, c, at);
                    double m[12];
                    code = aimp_CreateDittoMatrix(in->dxfhdr.extrusion, in->rang, at, m);
                    if (code != 0) break;
                    const double scale = std::max(std::fabs(in->xscale), 0.001);
                    // Each axis keeps its own scale, relative to the ditto's; a negative one
                    // mirrors the block in its own axis. The base point of the block lands on
                    // the insertion point.
                    const auto axis_scale = [scale](double s) {
                        return (s < 0 ? -1.0 : 1.0) * std::max(std::fabs(s), 0.001) / scale;
                    };
                    const double signs[3] = {axis_scale(in->xscale), axis_scale(in->yscale),
                                             axis_scale(in->zscale)};
                    for (int axis = 0; axis < 3; ++axis) {
                        for (int k = 0; k < 3; ++k) {
                            m[3 * axis + k] *= signs[axis];
                            m[9 + k] -= scale * m[3 * axis + k] * base[axis];
                        }
                    }
                    code = aicr_Ditto(detail, scale, m, model, &made);
                    if (code != 0) continue;
                    aimp__MapLockedAttributes(address, model, made, aimp__AttrStack(map_info));
                    code = aimp__IncrementVelkaEntityCount(0, kSpaceDittoKind);
                } else {
                    aimp__GetInsertPlacement(2, in, r, c, at);
                    const DrawPlacement p = DrawPlacementOf(*in);
                    if (p.flip_x) at[0] = -at[0];
                    code = aicr_DrawDitto(detail, std::fabs(in->xscale), p.mirror, p.angle, at, model, &made);
                    if (code != 0) continue;
                    code = aimp__IncrementVelkaEntityCount(0, kDrawDittoKind);
                    aimp__MapLockedAttributes(address, model, made, aimp__AttrStack(map_info));
                }
                ditto = made;
            }
        }
    }
    for (MDA_COUNT k = 0; in->att_inst != nullptr && k < in->num_attr; ++k) {
        if (aitx__LeftOutUnread(in->att_inst[k])) continue;
        if (!space) {
            // The values of the insert's attributes become texts of their own.
            aimp_DXFAttrInstanceToSimpleText(in->att_inst[k], scratch.get());
            continue;
        }
        // A ditto in space keeps no attribute value: each is named as left out.
        int type = 0, form = 0;
        if (mda_ReadTypeForm(in->att_inst[k], &type, &form) == 0 &&
            type == static_cast<int>(DXF_ATTRIBUTE_INSTANCE_TF >> 16))
            aitx__LeftOut(in->att_inst[k], false);
    }
    if (code == AIMP_MISSING_BLOCK || code == AIMP_ARRAY_TOO_LARGE) code = 0;
    if (ditto != 0) Append(map_info, ditto);
    // Set after the block's own inserts: the first placement of a block makes its detail, and
    // the elements of the detail are no placement of this insert.
    aimp__InsertDitto = ditto;
    if (mda_UnlockEntity(0, entity) != 0) code = Cleanup(source, __LINE__);
    return restore(code);
}

}  // namespace

int aimp__InsertDitto = 0;

bool aimp__BlockCut(MDA_PTR block) { return g_cut.contains(block); }

void aimp__ForgetDetails() {
    g_twins.clear();
    g_cut.clear();
}

KXX_CODE aimp_ProcessBlockName(char* name) {
    const std::string read = name;
    std::size_t skip = 0;
    while (name[skip] == '*' || name[skip] == '$') ++skip;
    std::memmove(name, name + skip, std::strlen(name + skip) + 1);
    // A detail name holds 16 characters; cutting at 15 would lose the last of a name the
    // export wrote at full length.
    if (std::strlen(name) > 16) name[16] = '\0';
    OTM_TREE* tree = aimp__GetDetailNameTree();
    if (tree == nullptr) return 0;
    char object[17] = {};
    std::strncpy(object, name, 16);
    if (otm_GetObject(OTM_QUIET, tree, object) == nullptr) {
        otm_AddObject(0, tree, object);
        return 0;
    }
    char generated[17] = {};
    std::snprintf(generated, sizeof generated, "DETAIL %d", g_detail_names);
    otm_AddObject(0, tree, generated);
    ++g_detail_names;
    mpm__SetError(MPM_ISSUENOW, AIMP_IDENTICAL_BLOCK_NAME, MPM_WARNING, read.c_str(), name, generated);
    std::strcpy(name, generated);
    return 0;
}

KXX_CODE aimp_DXFBlockToDetail(MDA_PTR entity, OLM_LIST* map_info) { return Block(true, entity, map_info); }

KXX_CODE aimp_DXFBlockToDrawDetail(MDA_PTR entity, OLM_LIST* map_info) {
    return Block(false, entity, map_info);
}

KXX_CODE aimp_DXFInsertToDitto(MDA_PTR entity, OLM_LIST* map_info) { return Insert(true, entity, map_info); }

KXX_CODE aimp_DXFInsertToDrawDitto(MDA_PTR entity, OLM_LIST* map_info) {
    return Insert(false, entity, map_info);
}

KXX_CODE aimp__GetInsertPlacement(int options, const void* insert, int row, int column, double* point) {
    const auto* in = static_cast<const dxf_insert*>(insert);
    point[0] = in->xyzloc[0];
    point[1] = in->xyzloc[1];
    point[2] = (options & 1) ? in->xyzloc[2] : 0.0;
    if (row == 1 && column == 1) return 0;
    const double dx = (column - 1) * in->cspace, dy = (row - 1) * in->rspace;
    const double a = in->rang * kBlockToRadians, c = std::cos(a), s = std::sin(a);
    point[0] += c * dx - s * dy;
    point[1] += s * dx + c * dy;
    return 0;
}

KXX_CODE aimp_CreateDittoMatrix(const double* extrusion, double angle, const double* point,
                                double* matrix) {
    double n[3] = {extrusion[0], extrusion[1], extrusion[2]};
    double axes[12];
    if (KXX_CODE code = axtx_ArbitraryAxisAlgorithm(n, axes); code != 0) return code;
    const double* ax = axes;
    const double* ay = axes + 4;
    const double* az = axes + 8;
    const double a = angle * kBlockToRadians, c = std::cos(a), s = std::sin(a);
    // The object system's X and Y axes turned by the angle, its Z axis, and the placement point
    // taken from the object system into the world.
    for (int k = 0; k < 3; ++k) {
        matrix[k] = c * ax[k] + s * ay[k];
        matrix[3 + k] = -s * ax[k] + c * ay[k];
        matrix[6 + k] = az[k];
        matrix[9 + k] = point[0] * ax[k] + point[1] * ay[k] + point[2] * az[k];
    }
    return 0;
}
