// Dispatch of the working lists: each DXF entity handed to the import mapping routine of its
// kind, in space (3D) or drafting form.
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "aimp/aimp.h"
#include "aimp/aimp_dimensions.h"
#include "aimp/aimp_texts.h"
#include "aitx/aitx.h"
#include "axtx/axtx_run.h"
#include "dxf/dnfp.h"
#include "dxf/dxfi.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "kxelib/fmt/fmt.h"
#include "kxelib/mda/mda_int.h"
#include "kxelib/mpm/mpm.h"

namespace {

KXX_CODE Unsupported(MDA_TF tf) {
    const int k = ddf_FindTF(dxfi_ddf.typeforms, dxfi_ddf.tf_count, tf);
    char text[48];
    const char* name = text;
    if (k >= 0) {
        name = dxfi_ddf.ent_names[k];
    } else {
        std::snprintf(text, sizeof text, "Type = %u, Form = %u", tf >> 16, tf & 0xFFFFu);
    }
    return mpm__SetError(MPM_ISSUENOW, AITX_UNSUPPORTED_DXF_ENTITY, MPM_ERROR, name);
}

// The messages of a severity issued so far.
int Issued(KXX_CODE severity) { return mpm__ErrorLevelCount[severity - MPM_INFO]; }

// A code's count record as the last search of the message tree found it, or that there was none:
// kept while the tree stays at the version it had then, which any addition or removal renews.
// The search leaves a record found as the tree's current one; the kept record is left so too.
struct KeptCount {
    const OTM_TREE* tree = nullptr;
    std::uint64_t version = 0;
    const MPM_ERROR_COUNT* record = nullptr;
    OTM_NODE* node = nullptr;
};

const MPM_ERROR_COUNT* CountOf(KXX_CODE code, KeptCount& kept) {
    OTM_TREE* tree = mpm__ErrorTree;
    if (kept.tree == tree && kept.version == tree->version) {
        if (kept.record != nullptr) tree->current = kept.node;
        return kept.record;
    }
    MPM_ERROR_COUNT probe{code, 0, 0, 0};
    kept.record = static_cast<const MPM_ERROR_COUNT*>(otm_GetObject(OTM_QUIET, tree, &probe));
    kept.node = kept.record != nullptr ? tree->current : nullptr;
    kept.tree = tree;
    kept.version = tree->version;
    return kept.record;
}

// The times a message of the codes was issued so far; `kept` is the codes' own.
template <std::size_t N>
long Issued(const KXX_CODE (&codes)[N], KeptCount (&kept)[N]) {
    long n = 0;
    for (std::size_t i = 0; i < N; ++i) {
        if (mpm__ErrorTree == nullptr) return n;
        if (const MPM_ERROR_COUNT* c = CountOf(codes[i], kept[i])) n += c->total;
    }
    return n;
}

// What tells an entity lost for want of room from one the import does not take: a fatal
// message, an array of more copies than the model holds, or the host refusing an element for a
// full model or a point beyond its dimension.
constexpr KXX_CODE kCopies[] = {AIMP_ARRAY_TOO_LARGE};
constexpr KXX_CODE kRefusals[] = {AICR_VLKGEO_GENERIC_ERROR, AIMP_VLKGEO_GENERIC_ERROR,
                                  AITX_VLKGEO_GENERIC_ERROR};
KeptCount g_kept_copies[std::size(kCopies)], g_kept_refusals[std::size(kRefusals)];

struct LossSigns {
    LossSigns()
        : copies(Issued(kCopies, g_kept_copies)), refusals(Issued(kRefusals, g_kept_refusals)) {}
    // The counts of an earlier look that nothing has issued since: each is a search of the
    // message tree, and a list's entities are looked at before and after each.
    explicit LossSigns(const LossSigns& earlier, bool)
        : copies(earlier.copies), refusals(earlier.refusals) {}
    int fatal = Issued(MPM_FATAL);
    long copies;
    long refusals;
    bool Since(const LossSigns& before) const {
        const int host = host::pending_error();
        return fatal != before.fatal || copies != before.copies ||
               (refusals != before.refusals &&
                (host == kHostModelFull || host == kHostOutsideDimension));
    }
    static constexpr int kHostModelFull = 7, kHostOutsideDimension = 1997;
};

bool IsModelSpaceList(OLM_LIST* list) {
    return list != nullptr && list->user != nullptr &&
           std::strcmp(static_cast<const char*>(list->user), "MODEL_SPACE") == 0;
}

}  // namespace

namespace {

// Entities left out, by kind (the place of the kind in the DXF dictionary), and those of kinds no
// reader models by their DXF name; of the entities of the spaces, those imported and left out.
std::vector<long> g_left_by_kind;
std::map<std::string, long> g_left_by_name;
std::vector<long> g_space_made, g_space_left;
// The entity named last: a mapping that names its own entity has said all there is to say.
MDA_PTR g_named_last = 0;
// Entities whose geometry holds a real the kit could not read.
std::unordered_set<MDA_PTR> g_unread;
// The blocks of inserts named as left out (those of a layout not imported, among others): such a
// block has its users, so it is not one that no insert uses.
std::unordered_set<MDA_PTR> g_blocks_of_left_out;

void Grow(std::vector<long>& counts, int k) {
    if (k >= 0 && static_cast<std::size_t>(k) >= counts.size()) counts.resize(static_cast<std::size_t>(k) + 1);
}

// The kind of an entity as the log names it: its description, or the DXF name of a proxy.
const char* KindText(MDA_TF tf, int k, MDA_PTR ptr) {
    const char* proxy = tf == DXF_PROXY_TF ? dnfp__ProxyName(ptr) : "";
    return proxy[0] != '\0' ? proxy : k >= 0 ? dxfi_ddf.ent_descs[k] : "?";
}

void CountLeftOut(MDA_TF tf, int k, MDA_PTR ptr) {
    const char* proxy = tf == DXF_PROXY_TF ? dnfp__ProxyName(ptr) : "";
    if (proxy[0] != '\0') {
        ++g_left_by_name[proxy];
    } else if (k >= 0) {
        Grow(g_left_by_kind, k);
        ++g_left_by_kind[static_cast<std::size_t>(k)];
    }
}

}  // namespace

void aitx__LeftOut(MDA_PTR ptr, bool fatal) {
    if (fatal) ++aitx_EntitiesLost;
    void* e = nullptr;
    if (mda_LockEntity(0, ptr, &e) != 0) return;
    ++aitx_EntitiesNamed;
    g_named_last = ptr;
    const MDA_TF tf = dxfi__Header(e)->TF;
    const int k = ddf_FindTF(dxfi_ddf.typeforms, dxfi_ddf.tf_count, tf);
    const char* handle = dxfi__Entity(e)->dxfhdr.handle;
    CountLeftOut(tf, k, ptr);
    if (tf >> 16 == DXF_INSERT_TF >> 16) {
        const MDA_PTR block = static_cast<const dxf_insert*>(e)->block;
        if (block != 0) g_blocks_of_left_out.insert(block);
    }
    if (tf == DXF_BLOCK_TF) {
        mpm__SetError(MPM_ISSUENOW, AITX_UNUSED_BLOCK_LEFT_OUT, MPM_WARNING,
                      static_cast<const dxf_block*>(e)->bname, handle);
    } else {
        mpm__SetError(MPM_ISSUENOW, AITX_ENTITY_LEFT_OUT, fatal ? MPM_ERROR : MPM_WARNING,
                      KindText(tf, k, ptr), handle);
    }
    mda_UnlockEntity(0, ptr);
}

void aitx__NoteUnread(MDA_PTR ptr) {
    g_unread.insert(ptr);
}

bool aitx__LeftOutUnread(MDA_PTR ptr) {
    if (g_unread.empty() || g_unread.erase(ptr) == 0) return false;
    void* e = nullptr;
    if (mda_LockEntity(0, ptr, &e) != 0) return true;
    ++aitx_EntitiesLost;
    ++aitx_EntitiesNamed;
    g_named_last = ptr;
    const MDA_TF tf = dxfi__Header(e)->TF;
    const int k = ddf_FindTF(dxfi_ddf.typeforms, dxfi_ddf.tf_count, tf);
    const char* handle = dxfi__Entity(e)->dxfhdr.handle;
    CountLeftOut(tf, k, ptr);
    const DNFP_ENTITY_NOTE* n = dnfp__EntityNote(handle);
    mpm__SetError(MPM_ISSUENOW, AITX_REAL_NOT_READ, MPM_ERROR, KindText(tf, k, ptr), handle,
                  n != nullptr ? n->unread_text : "?", n != nullptr ? n->unread_code : 0);
    mda_UnlockEntity(0, ptr);
    return true;
}

void aitx__CountSpaceEntity(MDA_PTR ptr, bool made) {
    int type = 0, form = 0;
    if (mda_ReadTypeForm(ptr, &type, &form) != 0) return;
    const int k = ddf_FindTF(dxfi_ddf.typeforms, dxfi_ddf.tf_count,
                             ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form)));
    if (k < 0) return;
    std::vector<long>& counts = made ? g_space_made : g_space_left;
    Grow(counts, k);
    ++counts[static_cast<std::size_t>(k)];
}

void aitx__ForgetLeftOut() {
    g_left_by_kind.clear();
    g_left_by_name.clear();
    g_space_made.clear();
    g_space_left.clear();
    g_unread.clear();
    g_blocks_of_left_out.clear();
    g_named_last = 0;
}

void aitx_OutputLeftOutSummary() {
    const auto at = [](const std::vector<long>& v, std::size_t k) { return k < v.size() ? v[k] : 0L; };
    const auto as_int = [](long n) { return static_cast<int>(std::min<long>(n, INT_MAX)); };
    const std::size_t kinds = static_cast<std::size_t>(std::max(dxfi_ddf.tf_count, 0));
    // Each table is issued as one message, its rows gathered first.
    char* rows = nullptr;
    long made = 0, left = 0;
    for (std::size_t k = 0; k < kinds; ++k) {
        if (at(g_space_made, k) + at(g_space_left, k) == 0) continue;
        mpm_GetMessage(0, AITX_SPACES_COUNT, &rows, dxfi_ddf.ent_descs[k], as_int(at(g_space_made, k)),
                       as_int(at(g_space_left, k)));
        made += at(g_space_made, k);
        left += at(g_space_left, k);
    }
    if (rows != nullptr) {
        mpm_GetMessage(0, AITX_SPACES_TOTAL, &rows, as_int(made), as_int(left));
        mpm_IssueMessage(0, AITX_SPACES_SUMMARY, rows);
        std::free(rows);
        rows = nullptr;
    }
    // Past the message limit the entities are no longer named one by one; here each is counted.
    long total = 0;
    for (std::size_t k = 0; k < kinds; ++k) {
        if (at(g_left_by_kind, k) == 0) continue;
        if (total == 0) mpm_GetMessage(0, ZFMT__ENTITYHEADER, &rows);
        mpm_GetMessage(0, ZFMT__ENTITYCOUNT, &rows, dxfi_ddf.ent_descs[k], as_int(at(g_left_by_kind, k)));
        total += at(g_left_by_kind, k);
    }
    for (const auto& [name, n] : g_left_by_name) {
        if (total == 0) mpm_GetMessage(0, ZFMT__ENTITYHEADER, &rows);
        mpm_GetMessage(0, ZFMT__ENTITYCOUNT, &rows, name.c_str(), as_int(n));
        total += n;
    }
    if (total == 0) return;
    mpm_GetMessage(0, ZFMT__ENTITYTOTAL, &rows, as_int(total));
    mpm_IssueMessage(0, AITX_LEFT_OUT_SUMMARY, rows);
    std::free(rows);
}

long aitx_EntitiesLost = 0;
long aitx_EntitiesNamed = 0;

void aitx__UnusedBlocksLeftOut() {
    MDA_ENTITY_LIST* lists = mda__Model[axtx_DXFModel].entity_lists;
    const DDF* dict = mda__Model[axtx_DXFModel].ddf;
    const int tfi = lists != nullptr ? ddf_FindTF(dict->typeforms, dict->tf_count, DXF_BLOCK_TF) : -1;
    if (tfi < 0 || lists->counts[tfi] <= 0) return;
    // The blocks that only inserts left out use, and the blocks those hold inserts of, at any
    // depth (each block looked into once).
    std::vector<MDA_PTR> todo(g_blocks_of_left_out.begin(), g_blocks_of_left_out.end());
    while (!todo.empty()) {
        const MDA_PTR block = todo.back();
        todo.pop_back();
        void* e = nullptr;
        if (mda_LockEntity(0, block, &e) != 0) continue;
        std::vector<MDA_PTR> members;
        if (dxfi__Header(e)->TF == DXF_BLOCK_TF) {
            const auto* b = static_cast<const dxf_block*>(e);
            for (MDA_COUNT k = 0; b->ent_ptr != nullptr && k < b->num_ent; ++k) members.push_back(b->ent_ptr[k]);
        }
        mda_UnlockEntity(0, block);
        for (const MDA_PTR m : members) {
            void* me = nullptr;
            if (mda_LockEntity(0, m, &me) != 0) continue;
            const MDA_PTR inner =
                dxfi__Header(me)->TF >> 16 == DXF_INSERT_TF >> 16 ? static_cast<const dxf_insert*>(me)->block : 0;
            mda_UnlockEntity(0, m);
            if (inner != 0 && g_blocks_of_left_out.insert(inner).second) todo.push_back(inner);
        }
    }
    std::vector<MDA_PTR> unused;
    lists->cursors[tfi] = lists->heads[tfi];
    for (MDA_PTR ptr = 0; mda_CycleEntityList(lists, tfi, &ptr) == 0;) {
        void* e = nullptr;
        if (mda_LockEntity(0, ptr, &e) != 0) continue;
        const auto* b = static_cast<const dxf_block*>(e);
        // Blocks of a "*" name are the layouts' and those of dimensions and hatches.
        const bool named = b->bname[0] != '*' && b->bname[0] != '\0';
        const bool holds = b->num_ent > 0 || b->num_attr > 0;
        mda_UnlockEntity(0, ptr);
        if (named && holds && aimp_IsDuplicateEntity(ptr) == 0 && !aimp__BlockCut(ptr) &&
            !g_blocks_of_left_out.contains(ptr))
            unused.push_back(ptr);
    }
    for (MDA_PTR ptr : unused) aitx__LeftOut(ptr, false);
}

KXX_CODE aitx_DispatchEntity(MDA_PTR ptr, OLM_LIST* map_info) {
    int type = 0, form = 0;
    if (KXX_CODE code = mda_ReadTypeForm(ptr, &type, &form); code != 0) return code;
    const MDA_TF tf = ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form));
    switch (type) {
        case DXF_BLOCK_TF >> 16:
            return axtx__Is3D(ptr) ? aimp_DXFBlockToDetail(ptr, map_info)
                                   : aimp_DXFBlockToDrawDetail(ptr, map_info);
        case DXF_INSERT_TF >> 16:
            return axtx__Is3D(ptr) ? aimp_DXFInsertToDitto(ptr, map_info)
                                   : aimp_DXFInsertToDrawDitto(ptr, map_info);
        case DXF_LINE_TF >> 16:
            return axtx__Is3D(ptr) ? aimp_DXFLineToLine(ptr, map_info)
                                   : aimp_DXFLineToDrawLine(ptr, map_info);
        case DXF_POINT_TF >> 16:
            return axtx__Is3D(ptr) ? aimp_DXFPointToPoint(ptr, map_info)
                                   : aimp_DXFPointToDrawPoint(ptr, map_info);
        case DXF_RAY_TF >> 16:
            return axtx__Is3D(ptr) ? aimp_DXFRayToLine(ptr, map_info)
                                   : aimp_DXFRayToDrawLine(ptr, map_info);
        case DXF_XLINE_TF >> 16:
            return aimp_DXFXlineToLine(axtx__Is3D(ptr) ? 1 : 2, ptr, map_info);
        case DXF_CIRCLE_TF >> 16:
            return aimp_DXFCircleToCircle(axtx__Is3D(ptr) ? 1 : 2, ptr, map_info);
        case DXF_ARC_TF >> 16:
            return aimp_DXFArcToCircle(axtx__Is3D(ptr) ? 1 : 2, ptr, map_info);
        case DXF_ELLIPSE_TF >> 16:
            return aimp_DXFEllipseToEllipse(axtx__Is3D(ptr) ? 1 : 2, ptr, map_info);
        case DXF_SOLID_TF >> 16:
            return aimp_DXFSolidToDrawShape(ptr, map_info);
        case DXF_2DPOLYLINE_TF >> 16:
        case DXF_3DPOLYLINE_TF >> 16:
        case DXF_CURVE_FIT_TF >> 16:
            return aitx__DispatchPolyline(ptr, map_info);
        case DXF_LWPOLYLINE_TF >> 16:
            return aitx__DispatchLWPolyline(ptr, map_info);
        case DXF_SPLINE_TF >> 16:
        case DXF_SPLINE_FIT_TF >> 16:
        // Spline-fit 3D polylines (quadratic or cubic, or of the Bezier kind).
        case DXF_BSPLINE_CURVE_TF >> 16:
        case DXF_BEZIER_BSPLINE_CURVE_TF >> 16:
            return aimp_DXFSplineToCurve(axtx__Is3D(ptr) ? 1 : 2, ptr, map_info);
        case DXF_TEXT_TF >> 16:
            return aimp_DXFTextToSimpleText(ptr, map_info);
        case DXF_MTEXT_TF >> 16:
            return aimp_DXFMTextToSimpleText(ptr, map_info);
        case DXF_ATTRIBUTE_DEFINITION_TF >> 16:
            return aimp_DXFAttrDefinitionToSimpleText(ptr, map_info);
        case DXF_ATTRIBUTE_INSTANCE_TF >> 16:
            return aimp_DXFAttrInstanceToSimpleText(ptr, map_info);
        case DXF_DIMENSION_TF >> 16:
            if (axtx__Is3D(ptr) && aitx__IsSpaceOptionSet()) {
                return mpm__SetError(MPM_ISSUENOW, AITX_DIMENSION_UNSUPPORTED_IN_SPACE,
                                     MPM_WARNING);
            }
            return aitx_IsConceptOptionSet() || aitx__IsOutOfScaleOptionSet()
                       ? aimp_DXFDimensionToDimension(ptr, map_info)
                       : aimp_DXFDimensionExplode(ptr, map_info);
        case DXF_LEADER_TF >> 16:
            return tf == DXF_LEADER_TF ? aimp_DXFLeaderToLeader(ptr, map_info) : Unsupported(tf);
        case DXF_TOLERANCE_TF >> 16:
            return aimp_DXFToleranceToGeomTolSym(ptr, map_info);
        case DXF_HATCH_TF >> 16:
            if (aitx__IsSpaceOptionSet()) {
                return mpm__SetError(MPM_ISSUENOW, AITX_DXF_HATCH_UNSUPPORTED_IN_SPACE,
                                     MPM_WARNING);
            }
            return aimp_DXFHatchToPattern(ptr, map_info);
        default:
            // Kinds whose mapping is not built yet are named and left out.
            return Unsupported(tf);
    }
}

namespace {

// aitx__DispatchOrLeftOut, the counts before taken from `carried` when given (those after the
// entity before, with nothing dispatched or issued in between but that entity's own left-out
// message, of another code); those after are left in `left` when given.
KXX_CODE DispatchOrLeftOut(MDA_PTR ptr, OLM_LIST* map_info, const LossSigns* carried,
                           LossSigns* left, bool space) {
    // An entity whose geometry the kit could not read is left out, whatever its kind.
    if (aitx__LeftOutUnread(ptr)) {
        if (space) aitx__CountSpaceEntity(ptr, false);
        if (left != nullptr) *left = LossSigns();
        return 0;
    }
    const long made = aimp__VelkaEntitiesMade, lost = aitx_EntitiesLost;
    const LossSigns before = carried != nullptr ? LossSigns(*carried, true) : LossSigns();
    aimp__InsertDitto = 0;
    const KXX_CODE status = aitx_DispatchEntity(ptr, map_info);
    const LossSigns after;
    if (left != nullptr) *left = after;
    int type = 0, form = 0;
    mda_ReadTypeForm(ptr, &type, &form);
    // An insert that placed its block for the first time has made the block's detail: it is
    // made when its ditto is.
    const bool insert = type == static_cast<int>(DXF_INSERT_TF >> 16);
    const bool none = insert ? aimp__InsertDitto == 0 : aimp__VelkaEntitiesMade == made;
    // An entity that made nothing is named, unless its mapping has named it.
    const bool nothing = none && g_named_last != ptr;
    // An array refused for its copies has made its block's detail all the same; one inside a
    // block has been named there.
    const bool array = after.copies != before.copies && aitx_EntitiesLost == lost;
    if (nothing || array) aitx__LeftOut(ptr, after.Since(before));
    if (space) aitx__CountSpaceEntity(ptr, g_named_last != ptr);
    return status;
}

}  // namespace

KXX_CODE aitx__DispatchOrLeftOut(MDA_PTR ptr, OLM_LIST* map_info) {
    return DispatchOrLeftOut(ptr, map_info, nullptr, nullptr, false);
}

KXX_CODE aitx_DispatchList(OLM_LIST* list, OLM_LIST* map_info, int* bplane, int* view) {
    if (list == nullptr || list->count == 0) return 0;
    int model = axtx__GetVlkModel(), ier = 0, remembered = 0;
    girbpl(&model, &remembered, &ier);
    // Paper space read as drafting goes on a plane and view of its own when there is no current
    // plane, so that the drawing it came from is written again.
    const bool paper = list == axtx_PaperEntityList && remembered == 0;
    const bool plane = aitx_IsViewOptionSet() && (IsModelSpaceList(list) || paper);
    int paper_plane = 0, paper_view = 0;
    if (paper) {
        bplane = &paper_plane;
        view = &paper_view;
    }
    if (plane) {
        const int axis = 1, zero = 0;
        gicaxm(&model, &axis, &ier);
        const double origin[3] = {0, 0, 0}, xaxis[3] = {1, 0, 0}, yaxis[3] = {0, 1, 0};
        int made_plane = 0, made_view = 0, out = 0;
        ier = 0;
        if (gcdbpl(&model, origin, xaxis, yaxis, &zero, &made_plane, &made_view, &out, &ier) == 0 &&
            ier == 0) {
            *bplane = made_plane;
            *view = made_view;
        }
    }
    // The sorting walk put only model space entities in the model lists and only paper space
    // ones in the paper list.
    const int space = list == axtx_PaperEntityList                                    ? 1
                      : list == axtx_ModelEntityList || list == axtx_ModelLeaderList ? 0
                                                                                      : -1;
    KXX_CODE status = 0;
    LossSigns signs;
    for (void* item = olm_CycleList(0, list); item != nullptr; item = olm_CycleList(0, list)) {
        const MDA_PTR ptr = *static_cast<MDA_PTR*>(item);
        if (space >= 0) axtx_ListedSpace = {ptr, space};
        status = DispatchOrLeftOut(ptr, map_info, &signs, &signs, space >= 0);
        axtx_ListedSpace = {};
    }
    if (plane) gicbpl(&model, &remembered, &ier);
    return status;
}
