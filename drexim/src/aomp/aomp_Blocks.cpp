// Blocks of generated and host names, a block with the INSERT placing it, block lines from neutral
// lines, the colouring of block contents and the decomposition of placements into insertion
// point, rotation, scale and mirroring.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <numbers>

#include "aomp/aomp_blocks.h"
#include "aomp/aomp_frame.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxcr.h"
#include "dxf/dxfi.h"
#include "host/model/routines.h"
#include "kxelib/gdx/gdx_entities.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {

// Counters of generated block names: they live as long as the module, so that later exports go
// on numbering where earlier ones stopped.
int g_dimension_blocks = 0, g_x_blocks = 0, g_hatch_blocks = 0, g_udim_blocks = 0,
    g_general_blocks = 0;

// Radians to degrees by the exact factor: a shortened one (360 x 0.159154943) turns a quarter
// turn into 89.99999998 degrees, which the file now keeps.
constexpr double kBlockDegrees = 180.0 / std::numbers::pi;
constexpr double kBlockOrigin[3] = {0.0, 0.0, 0.0};

struct FreeName {
    void operator()(char* p) const { std::free(p); }
};
using Name = std::unique_ptr<char, FreeName>;

KXX_CODE BlockMemoryError() {
    return mpm__SetError(MPM_ISSUENOW, AOMP_MEMORY_ERR, MPM_FATAL);
}

// The block names given in this export, as the file writes them.
std::unordered_set<std::string> g_block_names;

std::string Written(const char* name) {
    std::string s(name);
    dxcr__CheckBlockName(s.data());
    return std::string(s.c_str());
}

}  // namespace

bool aomp__TakeBlockName(const char* name) { return g_block_names.insert(Written(name)).second; }

void aomp__ForgetBlockNames() { g_block_names.clear(); }

KXX_CODE aomp_GetBlockName(int options, char** name, char** name2) {
    *name = static_cast<char*>(std::calloc(32, 1));
    *name2 = static_cast<char*>(std::calloc(32, 1));
    if (*name == nullptr || *name2 == nullptr) {
        std::free(*name);
        std::free(*name2);
        *name = *name2 = nullptr;
        return BlockMemoryError();
    }
    const char* format = "GENERAL%d";
    const char* second = nullptr;
    int* counter = &g_general_blocks;
    if (options & AOMP_BLOCK_DIMENSION) {
        format = "*D%d", second = "*D", counter = &g_dimension_blocks;
    } else if (options & AOMP_BLOCK_X) {
        format = "*X%d", second = "*X", counter = &g_x_blocks;
    } else if (options & AOMP_BLOCK_HATCH) {
        format = "*HATCH%d", counter = &g_hatch_blocks;
    } else if (options & AOMP_BLOCK_UDIM) {
        format = "*UDIM%d", counter = &g_udim_blocks;
    }
    // A host detail may already bear the next name.
    do {
        std::snprintf(*name, 32, format, (*counter)++);
    } while (!aomp__TakeBlockName(*name));
    std::snprintf(*name2, 32, "%s", second != nullptr ? second : *name);
    return 0;
}

KXX_CODE aomp_ProcessBlockName(char* host_name, char** first, char** second) {
    *first = *second = nullptr;
    char* name = host_name[0] == '*' ? host_name + 1 : host_name;
    for (char* c = name; *c != '\0'; ++c) {
        if (*c == ' ') *c = '_';
    }
    const std::size_t length = std::strlen(name) + 1;
    *first = static_cast<char*>(std::malloc(length));
    *second = static_cast<char*>(std::malloc(length));
    if (*first == nullptr || *second == nullptr) {
        std::free(*first);
        std::free(*second);
        *first = *second = nullptr;
        return BlockMemoryError();
    }
    std::memcpy(*first, name, length);
    std::memcpy(*second, name, length);
    return 0;
}

KXX_CODE aomp_CreateInsertBlock(int options, int element, OLM_LIST* map_info, int count,
                                const MDA_PTR* entities, MDA_PTR* insert) {
    *insert = 0;
    char *a = nullptr, *b = nullptr;
    if (KXX_CODE code = aomp_GetBlockName(options, &a, &b); code != 0) return code;
    const Name name(a), name2(b);
    MDA_PTR block = 0;
    if (KXX_CODE code =
            dxcr_Block(0, 0, (options & AOMP_BLOCK_NAMED) ? 64 : 65, name.get(), name2.get(), "",
                       kBlockOrigin, nullptr, count, 0, entities, nullptr, axtx_DXFModel, &block);
        code != 0) {
        return code;
    }
    aomp_MapAttributes(0, axtx_VlkModel, element, block);
    // A mirroring placement (a mirrored view) mirrors the block by a negative scale.
    const double unplaced[6] = {1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    double combined[12], angle = 0.0, scale = 0.0, x_sign = 1.0, y_sign = 1.0, origin[2];
    aomp_GetMatrixInfo2(aomp__Placement(map_info), unplaced, combined, &angle, &scale, &x_sign,
                        &y_sign, origin);
    angle = std::fmod(angle, 360.0);
    const double at[3] = {origin[0], origin[1], 0.0};
    if (KXX_CODE code = dxcr_Insert(0, 0, name.get(), at, x_sign * scale, y_sign * scale, 1.0,
                                    angle, 1, 1, 0.0, 0.0, 0, 0, block, nullptr, axtx_DXFModel,
                                    insert);
        code != 0) {
        return code;
    }
    aomp_MapAttributes(0, axtx_VlkModel, element, *insert);
    return 0;
}

KXX_CODE aomp__CreateBlockLines(int element, OLM_LIST* lines, MDA_PTR* out) {
    // The attribute mapping gives the line the default attributes' extrusion; the DXF layer
    // refuses a zero direction in its place.
    const double up[3] = {0.0, 0.0, 1.0};
    lines->cursor = 0;
    for (int k = 0; k < static_cast<int>(lines->count); ++k) {
        const auto* ptr = static_cast<const MDA_PTR*>(olm_CycleList(0, lines));
        if (ptr == nullptr) break;
        void* address = nullptr;
        if (KXX_CODE code = mda_LockEntity(0, *ptr, &address); code != 0) return code;
        const auto* p = static_cast<const gdx_polyline*>(address);
        KXX_CODE code = p->num_of_pnts >= 2
                            ? dxcr_Line(0, 0, p->points, p->points + 3 * (p->num_of_pnts - 1), up,
                                        0.0, axtx_DXFModel, &out[k])
                            : dxcr__InvalidArg();
        if (code == 0) code = aomp_MapAttributes(0, axtx_VlkModel, element, out[k]);
        mda_UnlockEntity(0, *ptr);
        if (code != 0) return code;
    }
    return 0;
}

int aomp_SetBlockColoring(int element) {
    int model = axtx_VlkModel, show = 0, pick = 0, colour = 0, reserved = 0, width = 0, type = 0,
        ier = 0;
    girvis(&model, &element, &show, &pick, &colour, &reserved, &width, &type, &ier);
    if (colour == 0) return 0;
    DXF_HDR record{};
    dxfi_GetFromHeaderStack(0, &record);
    record.color = 0;
    return olm_AddObject(0, dxfi__HeaderStack, OLM_FIRST, &record) != nullptr ? 1 : 0;
}

KXX_CODE aomp_GetMatrixInfo2(const double* m, const double* t, double* combined, double* angle,
                             double* scale, double* x_sign, double* y_sign, double* origin) {
    *x_sign = *y_sign = 1.0;
    const double placed[12] = {t[0], t[2], 0.0, t[4], t[1], t[3], 0.0, t[5], 0.0, 0.0, 0.0, 0.0};
    gdx_ConcatMatrix(0, m, placed, combined);
    // The whole placement decides: a mirrored view mirrors an unmirrored ditto, and undoes a
    // mirrored one.
    enum { kNone, kRuleA, kRuleB } rule = kNone;
    if (combined[0] * combined[5] - combined[1] * combined[4] < 0.0) {
        const double q[2] = {combined[0], combined[5]}, right[2] = {1.0, -1.0}, left[2] = {-1.0, 1.0};
        const double d1 = mth_GetDistance(2, q, right), d2 = mth_GetDistance(2, q, left);
        // Q as far from both (a mirror turned a quarter) still mirrors: left as it was, the
        // INSERT would turn the block unmirrored. Either rule places it; this one mirrors across
        // the block's own y axis.
        if (d2 < d1) {
            *y_sign = -1.0;
            rule = kRuleA;
        } else {
            *x_sign = -1.0;
            rule = kRuleB;
        }
    }
    aomp_GetMatrixInfo(combined, angle, scale, origin);
    *angle *= kBlockDegrees;
    if (rule == kRuleA) *angle = (270.0 - *angle) + 270.0;
    if (rule == kRuleB) *angle = 360.0 - *angle;
    return 0;
}

AOMP_INNER_LIST::AOMP_INNER_LIST(OLM_LIST* map_info, int per_block)
    : list(olm_CreateList(0, sizeof(MDA_PTR), per_block,
                          map_info != nullptr ? map_info->user : nullptr)) {}

AOMP_INNER_LIST::~AOMP_INNER_LIST() {
    if (list != nullptr) olm_DeleteList(0, list);
}

std::vector<MDA_PTR> AOMP_INNER_LIST::handles() const {
    std::vector<MDA_PTR> out;
    if (list == nullptr) return out;
    list->cursor = 0;
    while (const auto* p = static_cast<const MDA_PTR*>(olm_CycleList(0, list))) out.push_back(*p);
    list->cursor = 0;
    return out;
}

namespace {
std::unordered_set<int> g_active;
}  // namespace

AOMP_ACTIVE::AOMP_ACTIVE(int element)
    : element_(element),
      too_deep_(g_active.size() >= kAompMaxActive),
      entered_(!too_deep_ && g_active.insert(element).second) {}

AOMP_ACTIVE::~AOMP_ACTIVE() {
    if (entered_) g_active.erase(element_);
}

KXX_CODE AOMP_ACTIVE::refusal() const {
    if (too_deep_) return mpm__SetError(MPM_ISSUENOW, AOMP_NESTED_TOO_DEEP, MPM_ERROR, element_);
    return mpm__SetError(MPM_ISSUENOW, AOMP_PLACED_IN_ITSELF, MPM_ERROR, element_);
}

KXX_CODE aomp__Count(MDA_TF kind, MDA_PTR* counted) {
    void* record = nullptr;
    if (KXX_CODE code = mda_MallocEntity2(0, axtx_VELKAModel, kind, &record); code != 0) return code;
    mda_DefaultEntity(0, record);
    MDA_PTR ptr = 0;
    if (KXX_CODE code = mda_CreateEntity(0, record, &ptr); code != 0) return code;
    if (counted != nullptr) *counted = ptr;
    return 0;
}
